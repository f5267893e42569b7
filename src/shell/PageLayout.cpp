#include "shell/PageLayout.h"

#include <QWidget>

#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoListBox.h"
#include "controls/VoMoverBox.h"
#include "controls/VoOption.h"
#include "controls/VoText.h"
#include "core/TextHelpers.h"
#include "platform/gui/Twips.h"

namespace dd::shell::ui {

using dd::gui::pixelsToTwips;
using dd::gui::twipsToPixels;

namespace {

constexpr int kRowHeight = 390;
constexpr int kFieldGap = 90;
constexpr int kMoverWidth = 4245;
// The room a field leaves between its right end and its frame's.
constexpr int kFrameMargin = 120;

// The exact twips a widget was placed at; pixels alone lose what is not a whole pixel.
constexpr const char* kTwipsProperty = "dadaTwipsGeometry";

void rememberTwips(QWidget* w, const QRect& r) {
    w->setProperty(kTwipsProperty, r);
}

void moveTwips(QWidget* w, int left, int top, int width, int height) {
    const QRect r(left, top, width, height);
    w->setGeometry(twipsToPixels(r));
    rememberTwips(w, r);
}

int twipsWidth(const QWidget* w) {
    return TwipsGeometry(w).width();
}

int twipsHeight(const QWidget* w) {
    return TwipsGeometry(w).height();
}

// The class part of a control's class name, without its namespace.
QString classOf(const QWidget* w) {
    const QString name = QString::fromLatin1(w->metaObject()->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// The caption of a field that shows its own (an option, a check box, a list box).
void setCaptionOf(QWidget* field, const QString& caption) {
    if (auto* option = qobject_cast<controls::VoOption*>(field))
        option->setCaption(caption);
    else if (auto* check = qobject_cast<controls::VoCheckBox*>(field))
        check->setCaption(caption);
    else if (auto* list = qobject_cast<controls::VoListBox*>(field))
        list->setCaption(caption);
    else if (auto* label = qobject_cast<controls::VoLabelNavadna*>(field))
        label->setCaption(caption);
}

}  // namespace

FieldArgs boundFieldArgs(const QString& caption, const QString& binding,
                         dd::db::Recordset* source) {
    FieldArgs args;
    if (!caption.isNull()) args.caption = caption;
    args.binding = binding;
    args.dataSource = source;
    return args;
}

QRect TwipsGeometry(const QWidget* widget) {
    const QRect placed = widget->property(kTwipsProperty).toRect();
    if (!placed.isNull() && twipsToPixels(placed) == widget->geometry()) return placed;
    return dd::gui::pixelsToTwips(widget->geometry());
}

// --- Column layout ------------------------------------------------------------------------

// Height of a column element: above 0 as given; 0 fills the column, -n leaves n free.
int PageLayout::columnHeight(int height) const {
    return height > 0 ? height : height + s_.areaHeight - s_.columnY;
}

void PageLayout::advanceColumn(int width, int height, int heightArgument) {
    if (heightArgument == 0) {
        s_.columnY = 0;
        s_.columnX += width + 150;
    } else {
        s_.columnY += height + 45;
    }
}

PageLayout::PageLayout(QWidget* form, QWidget* frame) {
    PageLayoutState& s = s_;
    s.areaWidth = twipsWidth(form);
    s.areaHeight = twipsHeight(form) - 45;
    moveTwips(frame, 0, 45, s.areaWidth, s.areaHeight);
    s.columnX = kFirstColumnX;
    s.columnY = 0;
}

void PageLayout::LayoutGrid(controls::VoDataGrid* grid, const QString& caption,
                            db::Recordset* dataSource, const QString& dataField,
                            const QString& dataFieldCaption, int width, int height) {
    PageLayoutState& s = s_;
    const int h = columnHeight(height);
    if (!dataField.isEmpty()) grid->setDataField(dataField);
    if (!dataField.isEmpty() && !dataFieldCaption.isEmpty())
        grid->setDataFieldCaption(dataFieldCaption);
    grid->setDataSource(dataSource);
    const int w = width == 0 ? twipsWidth(grid) : width;
    grid->Move(s.columnX, s.columnY, w, h);
    // The grid narrows itself to its columns: keep the twips of what it took.
    const int taken = grid->width() == twipsToPixels(w) ? w : pixelsToTwips(grid->width());
    rememberTwips(grid, QRect(s.columnX, s.columnY, taken, h));
    if (!caption.isEmpty()) grid->setCaption(caption);
    // The grid may narrow itself to its columns; the next column starts beside what it took.
    advanceColumn(twipsWidth(grid), h, height);
}

void PageLayout::LayoutControl(QWidget* ctrl, int width, int height) {
    PageLayoutState& s = s_;
    // The rest of the area keeps on the right the margin the first column keeps on the left,
    // so the border of a page's last panel stands on the page, not on the frame around it.
    const int w = width == 0 ? s.areaWidth - s.columnX - kFirstColumnX : width;
    const int h = columnHeight(height);
    moveTwips(ctrl, s.columnX, s.columnY, w, h);
    advanceColumn(w, h, height);
}

// --- Field layout -------------------------------------------------------------------------

void PageLayout::BeginFieldLayout(std::optional<int> left, std::optional<int> top,
                                  std::optional<int> labelWidth) {
    PageLayoutState& s = s_;
    s.fieldLeft = left.value_or(50);
    s.fieldTop = top.value_or(600);
    s.labelWidth = labelWidth.value_or(1400);
    s.previousRowHeight = 0;
    s.previousWidth = 0;
    s.columnGap = 0;
}

void PageLayout::SetFieldColumnMode(int gap) {
    PageLayoutState& s = s_;
    s.columnGap = gap;
    if (gap != 0)
        s.savedLeft = s.fieldLeft;
    else
        s.fieldLeft = s.savedLeft;
}

void PageLayout::AddLayoutSpace(int height) {
    s_.fieldTop += height;
}

void PageLayout::LayoutField(controls::VoLabelNavadna* label, QWidget* field, const FieldArgs& a) {
    PageLayoutState& s = s_;
    int labelWidth = 0;
    int offset = 0;
    if (s.columnGap == 0) {
        s.fieldTop += a.extraTop + s.previousRowHeight + kFieldGap;
        labelWidth = s.labelWidth;
        offset = s.labelWidth + kFieldGap;
    } else {
        s.fieldLeft += s.columnGap + s.previousWidth;
    }
    s.previousRowHeight = 0;
    s.previousWidth = 0;
    int rowHeight = kRowHeight;
    int textOffset = 0;
    const QString captionText = a.caption.isValid() ? a.caption.toString() : QString();

    if (!field) {
        if (!label) return;
        moveTwips(label, s.fieldLeft + offset + a.labelIndent, s.fieldTop, twipsWidth(label),
                  kRowHeight);
        label->setCaption(captionText);
        s.previousWidth = offset + twipsWidth(label);
        s.previousRowHeight = kRowHeight;
        return;
    }
    if (label) moveTwips(label, s.fieldLeft + a.labelIndent, s.fieldTop, labelWidth, kRowHeight);

    const QString kind = classOf(field);
    int fieldWidth = twipsWidth(field);
    if (kind == QLatin1String("VoListBox") || kind == QLatin1String("VoMoverBox")) {
        rowHeight = a.height != 0 ? a.height : s.areaHeight - s.fieldTop - 180;
        if (kind == QLatin1String("VoMoverBox")) fieldWidth = a.width != 0 ? a.width : kMoverWidth;
    } else if (kind == QLatin1String("VoOption")) {
        textOffset = label ? label->TextTopOffset() : -45;
        rowHeight = twipsHeight(field);
        setCaptionOf(field, a.binding.isValid() ? a.binding.toString() : QString());
    }

    if (a.below) {
        s.fieldTop = (label ? TwipsGeometry(label).bottom() + 1 : s.fieldTop) + 30;
        moveTwips(field, s.fieldLeft + a.labelIndent, s.fieldTop + textOffset, fieldWidth,
                  rowHeight);
        if (label)
            moveTwips(label, TwipsGeometry(label).left(), TwipsGeometry(label).top(), fieldWidth,
                      twipsHeight(label));
    } else {
        moveTwips(field, s.fieldLeft + offset, s.fieldTop + textOffset, fieldWidth, rowHeight);
    }

    if (!captionText.isEmpty()) {
        if (label)
            label->setCaption(captionText + QLatin1Char(':'));
        else
            setCaptionOf(field, captionText);
    }

    if (kind != QLatin1String("VoOption") && a.binding.isValid()) {
        if (auto* mover = qobject_cast<controls::VoMoverBox*>(field)) {
            mover->setListFieldLeft(a.binding.toString());
            mover->setRowSourceLeft(a.dataSource);
            mover->setListFieldRight(a.listFieldRight);
            mover->setRowSourceRight(a.rowSourceRight);
        } else if (auto* combo = qobject_cast<controls::VoComboBox*>(field)) {
            // Without a list the combo stays unbound.
            if (a.dataSource) {
                combo->setListFields(a.binding.toString());
                combo->setRowSource(a.dataSource);
            }
        } else if (auto* text = qobject_cast<controls::VoText*>(field)) {
            text->setDataField(a.binding.toString());
            text->setDataSource(a.dataSource);
            if (a.width > 0) text->setWidthInChar(a.width);
        }
        // Binding and the width in characters size the field: its place stays as laid out.
        const QRect placed = field->property(kTwipsProperty).toRect();
        // A long column (a name of 50 characters) would size a text field past its frame in
        // a desktop's font: the field ends inside the frame and scrolls its text.
        QWidget* frame = field->parentWidget();
        if (qobject_cast<controls::VoText*>(field) && frame) {
            const int room = twipsToPixels(twipsWidth(frame) - kFrameMargin) - field->x();
            if (field->width() > room && room > 0) field->resize(room, field->height());
        }
        fieldWidth = pixelsToTwips(field->width());
        rememberTwips(field,
                      QRect(placed.topLeft(), QSize(fieldWidth, pixelsToTwips(field->height()))));
    }
    s.previousWidth = offset + fieldWidth;
    s.previousRowHeight = rowHeight + textOffset;
}

// --- Editor caption -----------------------------------------------------------------------

void SetEditorCaption(controls::VoFrame* frame, int editState, const QString& entityName,
                      const QString& newRecordCaption, const QVariant& code, const QVariant& name) {
    if (editState == 2 && !newRecordCaption.isEmpty()) {
        frame->setCaption(newRecordCaption);
        return;
    }
    if (!entityName.isEmpty()) {
        const QString joined = core::JoinCodeName(code, name);
        frame->setCaption(joined.isEmpty() ? entityName
                                           : entityName + QStringLiteral(":  ") + joined);
        return;
    }
    const QString codeText = code.isNull() || !code.isValid() ? QString() : code.toString();
    frame->setCaption(codeText);
}

}  // namespace dd::shell::ui
