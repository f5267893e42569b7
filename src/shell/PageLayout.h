#pragma once
// The run-time layout of the data pages: a column layout that puts the data grids and the
// input frame side by side across the page, a field layout that stacks label and field
// pairs inside the input frame (binding each field to its column or list and sizing it),
// and the caption of the input frame from the editing state. All measures are twips.
//
// A page creates one PageLayout for each set-up of a tab (the constructor is BeginLayout)
// and lays its grids, its input frame and its fields out through it; the cursor lives in
// that object, so no page depends on another's layout.
//
// Fields are sized by their class: mover boxes and list boxes take the rest of the frame's
// height, an option stands on its label's text line, the others are one 390-twip row. A
// field of a class that takes no binding is placed but not bound.

#include <QString>
#include <QVariant>
#include <optional>

class QWidget;

namespace dd::db {
class Recordset;
}
namespace dd::controls {
class VoDataGrid;
class VoFrame;
class VoLabelNavadna;
}  // namespace dd::controls

namespace dd::shell::ui {

// Where the first column of a page starts, and the margin its last column keeps on the right.
inline constexpr int kFirstColumnX = 30;

struct PageLayoutState {
    // Column layout.
    int areaWidth = 0;
    int areaHeight = 0;
    int columnX = kFirstColumnX;
    int columnY = 0;
    // Field layout.
    int fieldLeft = 50;
    int fieldTop = 600;
    int labelWidth = 1400;
    int columnGap = 0;
    int previousRowHeight = 0;
    int previousWidth = 0;
    int savedLeft = 50;
};
// One label and field pair. label nullptr: no label; field nullptr: a row of the label
// alone. caption and binding are optional (an invalid QVariant is missing).
struct FieldArgs {
    QVariant caption;
    QVariant binding;
    dd::db::Recordset* dataSource = nullptr;
    QString listFieldRight;
    dd::db::Recordset* rowSourceRight = nullptr;
    bool below = false;
    int extraTop = 0;
    int labelIndent = 0;
    int width = 0;
    int height = 0;
};
// The arguments of a field bound to binding (a column, or a list's columns) of source, under
// caption; a null caption gives the label no text of its own.
FieldArgs boundFieldArgs(const QString& caption, const QString& binding, dd::db::Recordset* source);

class PageLayout {
  public:
    // BeginLayout: the frame fills form below a 45-twip strip; the first column starts.
    PageLayout(QWidget* form, QWidget* frame);
    // Fields only, placed by BeginFieldLayout's numbers (a dialog without columns).
    PageLayout() = default;

    const PageLayoutState& State() const { return s_; }

    void LayoutGrid(dd::controls::VoDataGrid* grid, const QString& caption,
                    dd::db::Recordset* dataSource, const QString& dataField,
                    const QString& dataFieldCaption, int width, int height);
    void LayoutControl(QWidget* ctrl, int width, int height);

    void BeginFieldLayout(std::optional<int> left = {}, std::optional<int> top = {},
                          std::optional<int> labelWidth = {});
    void SetFieldColumnMode(int gap);
    void AddLayoutSpace(int height);
    void LayoutField(dd::controls::VoLabelNavadna* label, QWidget* field, const FieldArgs& args);

  private:
    int columnHeight(int height) const;
    void advanceColumn(int width, int height, int heightArgument);

    PageLayoutState s_;
};

void SetEditorCaption(dd::controls::VoFrame* frame, int state, const QString& entityName,
                      const QString& newRecordCaption, const QVariant& code, const QVariant& name);

// Twips geometry of a widget within its parent.
QRect TwipsGeometry(const QWidget* widget);

}  // namespace dd::shell::ui
