#pragma once
// An assignment tab: the owners (teachers, units or subjects) in the grid and one mover box
// in the input frame, whose left list holds the items assigned to the current owner and
// whose right list the items that can still be assigned. There is no New and no Delete: the
// planner presses Edit (F5), moves items and saves (F12); the bar stays in edit state after
// a save so further moves can follow. Undo (F11) drops the moves and shows what is stored.
// Moves pending when another owner is chosen are stored for the owner being left (the
// record-editing protocol accepts them first).
//
// The items carry their ids, so two items with the same label are told apart. The lists and
// the save are those of basicdata/Assignments.h.

#include "basicdata/Assignments.h"
#include "shell/EditingTab.h"

namespace dd::controls {
class VoMoverBox;
}

namespace dd::basicdata {

class AssignmentTab : public shell::EditingTab {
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
    const Assignments& logic() const { return assignments_; }

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    bool save(bool adding) override;
    void storeRecord(db::Recordset&, bool) override {}
    void deleteRecord(db::Recordset&) override {}
    QVariant captionName(const db::Recordset& rs) const override;
    int scheduledUses(const db::Recordset&) override { return 0; }
    bool hasDependants(const db::Recordset&) override { return false; }
    QVariant displayText(const db::Recordset&) const override { return {}; }

  private:
    bool teachers() const;
    QString ownerTitle(const db::Recordset& rs) const;

    Page page_;
    Assignments assignments_;
    db::Recordset assigned_;
    db::Recordset available_;
    controls::VoMoverBox* mover_;
};

}  // namespace dd::basicdata
