#pragma once
// An assignment tab: the owners (teachers, units or subjects) in the owner grid and one mover
// box in the editor frame, whose left list holds the items assigned to the current owner and
// whose right list the items that can still be assigned (a master-detail tab with a mover,
// shell/MasterDetailTab.h). There is no New and no Delete: the planner presses Edit (F5),
// moves items and saves (F12); the bar stays in edit state after a save so further moves can
// follow. Undo (F11) drops the moves and shows what is stored. Moves pending when another
// owner is chosen are stored for the owner being left (the record-editing protocol accepts
// them first). Every show returns to the owner last chosen on any page of its kind.
//
// The items carry their ids, so two items with the same label are told apart. The lists and
// the save are those of basicdata/Assignments.h.

#include "basicdata/Assignments.h"
#include "platform/db/Recordset.h"
#include "shell/MasterDetailTab.h"

namespace dd::controls {
class VoMoverBox;
}

namespace dd::basicdata {

class AssignmentTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    // What tells one assignment tab from another.
    struct Page {
        AssignmentKind kind;
        QString gridCaption;  // "Teachers", "Units", "Subjects"
        QString entity;       // "Teacher", "Unit", "Subject"
        QString title;        // the mover box's title ("Rooms for")
        QString left;         // its left caption ("Preferred")
        int* rememberedId;    // the owner kind's remembered id
        // Object names: page frame, grid, command-bar client, input frame, mover box.
        QString frameName, gridName, clientName, editorName, moverName;
    };

    AssignmentTab(shell::RecordPage* page, Page settings);

    controls::VoMoverBox* Mover() const { return mover_; }
    db::Recordset& Owners() { return owners_; }
    const Assignments& logic() const { return assignments_; }

  protected:
    void build() override;
    void afterShow(int pageId) override;
    void ownerChanged() override;
    core::Outcome saveRow(bool adding, bool confirmed) override;
    void afterSave(bool adding, const core::Outcome& saved) override;
    void editCanceled() override;

  private:
    bool teachers() const;
    bool hasOwner() const;
    // The editor's caption and both lists of the current owner (empty without one).
    void fill();
    QString ownerTitle() const;

    Page page_;
    Assignments assignments_;
    db::Recordset owners_;
    db::Recordset assigned_;
    db::Recordset available_;
    controls::VoMoverBox* mover_;
    bool justBuilt_ = false;
};

}  // namespace dd::basicdata
