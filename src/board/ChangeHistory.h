#pragma once
// The history of pending changes: every pick-up opens an entry, a drop completes it; step
// back, cancel all, a double click on a history line and the warning bar's cancel truncate
// it; confirming saves it.
//
// Nothing in the model changes while changes are pending (the occupancy tests lay the
// history over the model), so truncating is all an undo needs. Saving writes the history
// into TERMINI in one transaction, working on a copy of the model that replaces the model
// only after the commit: a failed save leaves the model, the database and the history as
// they were, so the planner can retry or cancel.

#include "board/BoardPageState.h"

namespace dd::board {

class BoardPage;
class BoardView;

class ChangeHistory {
  public:
    explicit ChangeHistory(BoardPage& page);

    // Fills the newest entry (ChangeCount) for a lesson; withLine adds its history line.
    void AddPendingChange(int termin, int block, bool withLine);
    // Truncates the history to count entries (a negative count does nothing); show redraws
    // the board and, with an empty history, returns to the view of the first pick-up.
    void RollBack(int count, bool show);
    // The warning bar's answer: save the waiting changes, or take the last lesson back
    // into the carrier (all of a shown replacement).
    void PotrditevSprememb(bool confirm);
    // Writes the history in one transaction; false (reported in mode 5) when it failed,
    // leaving model, database and history as they were.
    bool SavePendingChanges();
    // The same for a one-entry history made by the room dialog: that lesson alone is
    // written, whatever length was carried last.
    bool SaveOneLesson();
    void UpdatePopupMenu();
    // Whether the pop-up item "Find replacement" is enabled.
    bool ReplacementEnabled() const;

  private:
    bool save(int carried);
    bool historyHasTargets() const;

    BoardPage& page_;
    timetable::TimetableModel& m_;
    BoardView& view_;
    BoardPageState& s_;
};

}  // namespace dd::board
