#pragma once
// Page 43 of the electives window (FIzbirni): the elective groups of the current arrangement
// in the grid "Elec. gr."; beside it the group's label, difficulty, period length and turn,
// and two movers: the elective subjects the group teaches (a catalogue on the right: a
// subject stays offered, and moving it in again makes a parallel member) and the units whose
// students it serves. F6 starts a new group, F5 edits the current one, F12 saves, F9
// deletes, F11 undoes, F3 searches the grid.
//
// The turn chooses which sets' subjects are offered; it is locked while the group holds a
// subject. A move on a group that is used in the arrangement asks once whether it may be
// dropped from the arrangement (the agreement lasts until another group is shown); a
// scheduled group refuses every move and its deletion.
//
// The page stands on shell/MasterDetailTab.h without a rows grid: the groups are the owners,
// the editor holds the fields and the movers. Every query, rule and statement is in
// students/ElectiveGroups.h.

#include "platform/db/Recordset.h"
#include "shell/MasterDetailTab.h"
#include "students/ElectiveGroups.h"

namespace dd::controls {
class VoComboBox;
class VoLabelNavadna;
class VoMoverBox;
class VoText;
}  // namespace dd::controls

namespace dd::students::ui {

class ElectiveGroupTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    explicit ElectiveGroupTab(shell::RecordPage* page);

    controls::VoDataGrid* IzbirneSkupineDG() const { return OwnerGrid(); }
    controls::VoFrame* IzbirneSkupineCon() const { return Editor(); }
    controls::VoText* OznakaSkupineE() const { return oznaka_; }
    controls::VoComboBox* ZahtevnostDC() const { return zahtevnost_; }
    controls::VoText* DolzinaTerminaE() const { return dolzina_; }
    controls::VoComboBox* TurnusSkupineDC() const { return turnus_; }
    controls::VoLabelNavadna* TurnusSkupineL() const { return turnusL_; }
    controls::VoMoverBox* IzbirneSkupinePredmetiMov() const { return predmeti_; }
    controls::VoMoverBox* IzbirneSkupineOddelkiMov() const { return oddelki_; }
    db::Recordset& Groups() { return groups_; }
    bool ChangeConfirmed() const { return changeConfirmed_; }

  protected:
    void build() override;
    void afterShow(int pageId) override;
    void ownerChanged() override;
    QWidget* fieldOf(int field) const override;
    void startNew() override;
    core::Outcome saveRow(bool adding, bool confirmed) override;
    void afterSave(bool adding, const core::Outcome& saved) override;
    core::Outcome deleteRow(bool confirmed) override;
    void afterDelete() override;
    void addCanceled() override;
    void editCanceled() override;
    void clearNew() override;
    void editBegin() override;

  private:
    void layOut();
    void fitMovers();
    void LoadElectiveGroups(bool show);
    void ShowElectiveGroup();
    void FillGroupSubjects();
    void RefillAvailableSubjects();
    void FillGroupUnits();
    void FillAvailableUnits();
    void UpdateTurnLock();
    void guardMove(GroupList list, bool& cancel);
    bool validateLabel();
    QVariant groupId() const;
    QVariant turnId() const;
    bool adding() const;

    controls::VoLabelNavadna* oznakaL_;
    controls::VoText* oznaka_;
    controls::VoLabelNavadna* zahtevnostL_;
    controls::VoComboBox* zahtevnost_;
    controls::VoLabelNavadna* dolzinaL_;
    controls::VoText* dolzina_;
    controls::VoLabelNavadna* turnusL_;
    controls::VoComboBox* turnus_;
    controls::VoMoverBox* predmeti_;
    controls::VoMoverBox* oddelki_;

    db::Recordset groups_;
    db::Recordset difficulties_;
    db::Recordset turns_;
    db::Recordset groupSubjects_;
    db::Recordset availableSubjects_;
    db::Recordset groupUnits_;
    db::Recordset availableUnits_;

    bool changeConfirmed_ = false;
    bool filling_ = false;
};

}  // namespace dd::students::ui
