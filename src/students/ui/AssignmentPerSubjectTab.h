#pragma once
// Page 40 of the electives window (FIzbirni), the assignment per subject: every subject of
// every elective group of the arrangement in the grid "Subjects" (once per teacher), and
// beside it the mover RazporedUcencevMov with the students who attend the subject in its
// group ("attend subject") and the students of the group's units offered ("Available"). The
// frame frameIzbira1 narrows the offer: "Free only" (or, without it, "Only > Min."),
// "Unas. only", and whose choice of the subject counts ("Selected subj.", "Sel. + res.",
// "All"). F5 unlocks the mover, F12 writes the moves, F11 drops them and reads both lists
// again, F3 searches the grid.
//
// The options keep their state while the window is loaded, work in every state of the bar
// and never mark the page's data as changed; a change refills the offer only, so the moves
// stay. Clearing "Unas. only" or "Only > Min." asks first; declining ticks it again. A save
// runs in one transaction (students/SubjectAssignment.h): a failure is reported and the edit
// stays open with its moves.
//
// The page stands on shell/MasterDetailTab.h without a rows grid: the subjects are the
// owners, the mover is the detail.

#include "platform/db/Recordset.h"
#include "shell/MasterDetailTab.h"
#include "students/SubjectAssignment.h"

namespace dd::controls {
class VoCheckBox;
class VoFrame;
class VoMoverBox;
class VoOption;
}  // namespace dd::controls

namespace dd::students::ui {

class AssignmentPerSubjectTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    explicit AssignmentPerSubjectTab(shell::RecordPage* page);

    controls::VoDataGrid* RazporedUcenciPredmetiDG() const { return OwnerGrid(); }
    controls::VoFrame* RazporedUcencevCon() const { return Editor(); }
    controls::VoMoverBox* RazporedUcencevMov() const { return mover_; }
    controls::VoFrame* frameIzbira1() const { return frameIzbira1_; }
    controls::VoCheckBox* PrikaziNerazporejenePredCB() const { return freeOnly_; }
    controls::VoCheckBox* VecKotMinCB() const { return moreThanMin_; }
    controls::VoCheckBox* PrikaziNedodeljeniPredCB() const { return unassignedOnly_; }
    controls::VoOption* SamoIzbraniOB() const { return choice_[0]; }
    controls::VoOption* IzbraniInRezerveOB() const { return choice_[1]; }
    controls::VoOption* VsiOB() const { return choice_[2]; }

    // PrikaziPredmetSkupine: the editor caption and the mover's title of the current row.
    void PrikaziPredmetSkupine();
    // NapolniUcencePredmeta: the attending students (with refillAttending) and the offer.
    void NapolniUcencePredmeta(bool refillAttending);

    db::Recordset& Subjects() { return subjects_; }

  protected:
    void build() override;
    void afterShow(int pageId) override;
    void ownerChanged() override;
    core::Outcome saveRow(bool adding, bool confirmed) override;
    void editCanceled() override;

  private:
    void layOut();
    void ShowSubject();
    void placeChoices();
    void refillOffer();
    void onFreeOnly();
    void onMoreThanMin();
    void onUnassignedOnly();
    void onChoice(controls::VoOption* chosen);
    ElectiveOffer offer() const;
    bool hasRow() const;

    controls::VoMoverBox* mover_;
    controls::VoFrame* frameIzbira1_;
    controls::VoCheckBox* freeOnly_;
    controls::VoCheckBox* moreThanMin_;
    controls::VoCheckBox* unassignedOnly_;
    controls::VoOption* choice_[3];
    db::Recordset subjects_;
    db::Recordset attending_;
    db::Recordset offered_;
    bool filling_ = false;  // Polnjenje: the page is being laid out
    bool justShown_ = false;
};

}  // namespace dd::students::ui
