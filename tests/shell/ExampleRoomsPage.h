#pragma once
// A small data page on the record tab alone, for the shell's own tests of the record-editing
// protocol: the rooms of the project, listed in a grid, edited in an input frame with text
// fields, a combo of the building the room stands in and a mover box of the room groups it
// belongs to, driven by the shared command bar. It is no model for a page of the program: a
// data page copies the model named in shell/EditingTab.h. What it shows of the record tab:
//   - the window is a RecordPage; its one tab is a RecordTab that states its captions,
//     fields and the few routines of its own (shell/RecordTab.h says which);
//   - what the page reads and writes sits in ExampleRoomsLogic, tested without a window;
//   - Show() is what the tab strip's PrikaziForm does for its page (the rooms, page 9).

#include "core/PageMap.h"
#include "shell/ExampleRoomsLogic.h"
#include "shell/RecordPage.h"
#include "shell/RecordTab.h"

namespace dd::controls {
class VoComndBar;
class VoComboBox;
class VoDataGrid;
class VoFrame;
class VoLabelNavadna;
class VoMoverBox;
class VoText;
}  // namespace dd::controls

namespace dd::test {

class ExampleRoomsTab : public shell::RecordTab {
    Q_OBJECT
  public:
    explicit ExampleRoomsTab(shell::RecordPage* page);

    dd::controls::VoText* LabelField() const { return label_; }
    dd::controls::VoText* NameField() const { return name_; }
    dd::controls::VoComboBox* BuildingField() const { return building_; }
    dd::controls::VoMoverBox* Groups() const { return groups_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    bool checkFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void deleteRecord(db::Recordset& rs) override;
    DeleteQuestion deleteQuestion(const db::Recordset& rs) override;
    QWidget* labelField() const override;

  private:
    void showGroups(const QVariant& roomId);

    ExampleRoomsLogic logic_;
    db::Recordset groupsIn_;
    db::Recordset groupsAll_;
    db::Recordset buildings_;
    dd::controls::VoLabelNavadna* labelCaption_;
    dd::controls::VoLabelNavadna* nameCaption_;
    dd::controls::VoLabelNavadna* buildingCaption_;
    dd::controls::VoText* label_;
    dd::controls::VoText* name_;
    dd::controls::VoComboBox* building_;
    dd::controls::VoMoverBox* groups_;
};

class ExampleRoomsPage : public shell::RecordPage {
    Q_OBJECT
  public:
    ExampleRoomsPage(dd::controls::VoComndBar* bar, QWidget* parent = nullptr);

    // Lays out, binds and hands the bar to the page.
    void Show() { PrikaziForm(core::page::kRooms); }

    dd::db::Recordset& Rooms() { return tab_->Records(); }
    dd::controls::VoDataGrid* Grid() const { return tab_->Grid(); }
    dd::controls::VoFrame* InputFrame() const { return tab_->Editor(); }
    dd::controls::VoText* LabelField() const { return tab_->LabelField(); }
    dd::controls::VoText* NameField() const { return tab_->NameField(); }
    dd::controls::VoComboBox* BuildingField() const { return tab_->BuildingField(); }
    dd::controls::VoMoverBox* Groups() const { return tab_->Groups(); }

  private:
    ExampleRoomsTab* tab_;
};

}  // namespace dd::test
