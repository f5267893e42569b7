#pragma once
// Page 38 of the electives window (FIzbirni): the students' selections of elective subjects.
// The units whose students choose stand in the first grid, the unit's students with their
// numbers of chosen ("Sel") and reserve ("Res") subjects in the second (Shift with the grid
// keys), and the editor holds two movers: the student's chosen subjects and reserve subjects,
// each beside the subjects still on offer. F5 opens the movers, F12 saves the moves, F11
// drops them, F10 deletes every selection of the arrangement after a yes/no question.
//
// A subject is never offered as a reserve while it is chosen, nor the reverse, also within
// one unsaved edit: a move in one mover refills the other's offer. The frame "Sort by"
// orders the students by name, chosen or reserves; every showing starts by name, and a
// click forgets the remembered student, so the list starts on its first row.
//
// The page stands on shell/MasterDetailTab.h (the units are the owners, their students the
// rows); every query and statement is in students/StudentSelections.h.

#include "platform/db/Recordset.h"
#include "shell/MasterDetailTab.h"

namespace dd::controls {
class VoFrame;
class VoMoverBox;
class VoOption;
}  // namespace dd::controls

namespace dd::students {
enum class SelectionOrder;
}

namespace dd::students::ui {

class StudentSelectionsTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    explicit StudentSelectionsTab(shell::RecordPage* page);

    controls::VoDataGrid* IzbirniUcenciOddelkiDG() const { return OwnerGrid(); }
    controls::VoDataGrid* IzbirniUcenciDG() const { return RowsGrid(); }
    controls::VoFrame* IzbirniUcenciCon() const { return Editor(); }
    controls::VoMoverBox* IzbirniUcenciIzbraniMov() const { return chosen_; }
    controls::VoMoverBox* IzbirniUcenciRezerveMov() const { return reserves_; }
    controls::VoFrame* frameSortOrder() const { return sortFrame_; }
    controls::VoOption* PoImenuOB() const { return byName_; }
    controls::VoOption* PoIzbranihOB() const { return byChosen_; }
    controls::VoOption* PoRezervahOB() const { return byReserves_; }
    db::Recordset& Units() { return units_; }
    db::Recordset& Students() { return students_; }
    // Polnjenje: the student list is being filled; its row change leaves the movers alone.
    bool Filling() const { return Quiet(); }

    // NapolniUcenceOddelka: the unit's students in the chosen order, on the remembered one.
    void NapolniUcenceOddelka();
    // NapolniIzbireUcenca: both movers for the current student, pending moves dropped.
    void NapolniIzbireUcenca();
    // NapolniRazpolozljivePredmete: the offer of both movers (0), the chosen one's (1) or the
    // reserve one's (2), pending moves kept.
    void NapolniRazpolozljivePredmete(int which);

  protected:
    void build() override;
    controls::VoDataGrid* findGrid() const override { return RowsGrid(); }
    void afterShow(int pageId) override;
    void ownerChanged() override;
    void rowChanged() override;
    core::Outcome saveRow(bool adding, bool confirmed) override;
    void afterSave(bool adding, const core::Outcome& saved) override;
    core::Outcome deleteRow(bool confirmed) override;
    void afterDelete() override;
    void editCanceled() override;
    void editBegin() override;
    void editEnd() override;

  private:
    void layOut();
    void layOutSortFrame();
    void onSortClick(controls::VoOption* option);
    SelectionOrder order() const;
    QVariant unitId() const;
    QVariant membershipId() const;
    bool onStudent() const;

    controls::VoMoverBox* chosen_;
    controls::VoMoverBox* reserves_;
    controls::VoFrame* sortFrame_;
    controls::VoOption* byName_;
    controls::VoOption* byChosen_;
    controls::VoOption* byReserves_;
    db::Recordset units_;
    db::Recordset students_;
    db::Recordset chosenList_;
    db::Recordset reserveList_;
    db::Recordset offeredChosen_;
    db::Recordset offeredReserves_;
};

}  // namespace dd::students::ui
