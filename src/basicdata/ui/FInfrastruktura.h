#pragma once
// The infrastructure window: pages 0 School, 1 Buildings, 2 Rooms and 3 Room groups of menu
// group 0. Unlike every other data page it works on the option database pl.opm (the option
// connection), never on the open project, so its pages behave the same with or without a
// project open; a project receives this infrastructure only when it is created from pl.opm.
//
// School edits the school name in place (Edit, Import, Undo, Save; no grid). Buildings and
// Rooms are standard editing tabs without remembered rows: each starts where its list
// stands. Buildings are read once per visit of the group; Rooms re-reads its rooms and the
// buildings of its Building field on every later showing, starting on the first room. Every
// deletion removes the room groups left without rooms in the same transaction. Room groups
// (page 3) edits the planner's nested "$" groups (basicdata/ui/RoomGroupTab.h).

#include "basicdata/Infrastructure.h"
#include "platform/db/Recordset.h"
#include "shell/EditingTab.h"
#include "shell/FormTab.h"
#include "shell/RecordPage.h"

namespace dd::controls {
class VoCheckBox;
class VoComboBox;
class VoComndBar;
class VoComndBarClient;
class VoFrame;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::basicdata {

class RoomGroupTab;

// The School tab (frame SolaFrame): the school name of the option database, on the form tab
// of the shell (no grid); the name's rule is Infrastructure::SaveSchoolName.
class SchoolTab : public shell::FormTab {
    Q_OBJECT
  public:
    SchoolTab(shell::RecordPage* page, const Infrastructure& infra);

    controls::VoText* SolaE() const { return solaE_; }
    controls::VoFrame* SolaCon() const { return Editor(); }
    db::Recordset& SchoolRow() { return settings_; }

    // Replaces the option database's infrastructure by another file's (F7).
    void ImportInfrastructure();

  protected:
    void build() override;
    void fill() override;
    core::Outcome save(bool confirmed) override;
    QWidget* fieldOf(int field) const override;
    void afterSave(const core::Outcome& saved) override;
    db::Recordset* barRecords() override;
    void buttonClick(int type, bool& cancel) override;

  private:
    const Infrastructure& infra_;
    db::Recordset settings_;
    controls::VoLabelNavadna* solaL_;
    controls::VoText* solaE_;
};

// The name field takes the label when the planner leaves the label with no name typed, through
// the editing tab's own filter: once the tab is being destroyed it no longer runs, so a
// field that loses the focus as it goes reaches nothing.
class InfrastructureTab : public shell::EditingTab {
    Q_OBJECT
  public:
    InfrastructureTab(shell::RecordPage* page, Settings settings, EditingSettings basic,
                      const Infrastructure& infra);

  protected:
    db::Connection* ownConnection() const override;
    // No remembered row: the tab stays where its list stands.
    void afterShow(int) override {}
    QVariant displayText(const db::Recordset& rs) const override;

    const Infrastructure& infra_;
};

// The Buildings tab (frame VnosStavbFrame).
class BuildingsTab : public InfrastructureTab {
    Q_OBJECT
  public:
    BuildingsTab(shell::RecordPage* page, const Infrastructure& infra);

    controls::VoText* StavbeOznakaE() const { return oznaka_; }
    controls::VoText* StavbeImeE() const { return ime_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void refreshRecords() override {}
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void deleteRecord(db::Recordset& rs) override;
    bool hasDependants(const db::Recordset& rs) override;
    std::optional<QString> deleteRefusal(const db::Recordset& rs) override;

  private:
    controls::VoLabelNavadna* captions_[2];
    controls::VoText* oznaka_;
    controls::VoText* ime_;
};

// The Rooms tab (frame VnosProstoriFrame).
class RoomsTab : public InfrastructureTab {
    Q_OBJECT
  public:
    RoomsTab(shell::RecordPage* page, const Infrastructure& infra);

    controls::VoText* ProstoriOznakaE() const { return oznaka_; }
    controls::VoText* ProstoriImeE() const { return ime_; }
    controls::VoComboBox* ProstoriStavbaDC() const { return stavba_; }
    controls::VoCheckBox* ProstoriKabinetCB() const { return kabinet_; }
    db::Recordset& Buildings() { return buildings_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void refreshRecords() override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    bool checkFields() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void deleteRecord(db::Recordset& rs) override;

  private:
    bool buildingCheck(bool focus);
    QVariant chosenBuildingId() const;

    db::Recordset buildings_;
    controls::VoLabelNavadna* captions_[3];
    controls::VoText* oznaka_;
    controls::VoText* ime_;
    controls::VoComboBox* stavba_;
    controls::VoCheckBox* kabinet_;
};

class FInfrastruktura : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FInfrastruktura(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);
    ~FInfrastruktura() override;

    SchoolTab* School() const { return school_; }
    BuildingsTab* Buildings() const { return buildings_; }
    RoomsTab* Rooms() const { return rooms_; }
    RoomGroupTab* RoomGroupsTab() const { return roomGroups_; }

    void PrikaziForm(int pageId) override;

  protected:
    void showPage(int pageId) override;

  private:
    Infrastructure infra_;
    SchoolTab* school_;
    BuildingsTab* buildings_;
    RoomsTab* rooms_;
    RoomGroupTab* roomGroups_;
};

}  // namespace dd::basicdata
