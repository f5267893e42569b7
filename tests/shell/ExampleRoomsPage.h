#pragma once
// A small data page built the way every page of the program is built: the rooms of the
// project, listed in a grid, edited in an input frame with text fields and a mover box of
// the room groups the room belongs to and a combo of the building it stands in, driven by
// the shared command bar.
//
// The shape to copy:
//   - the page owns its recordsets, its grid, its input frame with labels and fields, a
//     hidden "Past" box that holds the focus while the fields are locked, one command-bar
//     client per editing area and its key preview;
//   - Show() lays the page out (BeginLayout, LayoutGrid, LayoutControl, BeginFieldLayout,
//     LayoutField), builds the focus chain, hands the bar its keys, recordset, grid and
//     input frame (Init) and calls UpdateStatus(false);
//   - RowColChange loads the fields from the current record; the client's events store or
//     drop the changes: one transaction per record, values always bound, then the grid is
//     requeried at the record's key so the same record stays current.

#include <QWidget>

#include "platform/db/Recordset.h"

namespace dd::controls {
class VoComndBar;
class VoComboBox;
class VoComndBarClient;
class VoDataGrid;
class VoFrame;
class VoLabelNavadna;
class VoMoverBox;
class VoText;
}  // namespace dd::controls

namespace dd::test {

class ExampleRoomsPage : public QWidget {
    Q_OBJECT
  public:
    // Catalogue ids of the page's keys: Find, New, Edit, Delete, Save, Undo.
    static constexpr int kKeys[] = {0, 2, 4, 8, 12, 14};

    ExampleRoomsPage(dd::controls::VoComndBar* bar, QWidget* parent = nullptr);
    ~ExampleRoomsPage() override;

    // Lays out, binds and hands the bar to the page.
    void Show();

    dd::db::Recordset& Rooms() { return rooms_; }
    dd::controls::VoDataGrid* Grid() const { return grid_; }
    dd::controls::VoFrame* InputFrame() const { return input_; }
    dd::controls::VoText* LabelField() const { return label_; }
    dd::controls::VoText* NameField() const { return name_; }
    dd::controls::VoComboBox* BuildingField() const { return building_; }
    dd::controls::VoMoverBox* Groups() const { return groups_; }

  private:
    void showRecord();
    void clearFields();
    void acceptEdit(bool& cancel);
    void acceptAddNew(bool& cancel);
    void buttonClick(int type, bool& cancel);
    bool store(bool adding);
    QVariant buildingId() const;
    void writeMembers(int roomId, const QStringList& added, const QStringList& removed);
    void deleteRoom(bool& cancel);

    dd::controls::VoComndBar* bar_;
    dd::db::Recordset rooms_;
    dd::db::Recordset groupsIn_;
    dd::db::Recordset groupsAll_;
    dd::db::Recordset buildings_;
    QWidget* outer_;
    dd::controls::VoDataGrid* grid_;
    dd::controls::VoFrame* input_;
    dd::controls::VoLabelNavadna* labelCaption_;
    dd::controls::VoLabelNavadna* nameCaption_;
    dd::controls::VoLabelNavadna* buildingCaption_;
    dd::controls::VoText* label_;
    dd::controls::VoText* name_;
    dd::controls::VoComboBox* building_;
    dd::controls::VoMoverBox* groups_;
    QWidget* past_;
    dd::controls::VoComndBarClient* client_;
    QObject* keyPreview_;
};

}  // namespace dd::test
