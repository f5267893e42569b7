#pragma once
// The board page's logic: its state, its teacher and unit lists and every decision the
// planner's clicks and keys lead to, without a window.
//
// The page FUrnikRocno (board/ui) only forwards the events of its controls here and draws
// what the logic asks for through BoardView. The controller works on a timetable model (the
// program's shared one) and its history of pending changes, and is made of the board's parts,
// each in its own pair of files:
// - BoardPage: whose week is shown and how, the status cells, the warning bar's display;
// - TeacherUnitLists: the teacher and unit lists beside the grid;
// - BoardMoves: picking up and dropping lessons, the chain swap, the carrier's zones;
// - ChangeHistory: the pending changes, step back, cancel, confirm and saving (ChangeSaving
//   writes them into TERMINI and the model);
// - ReplacementSearch: the search for a swap with one lesson of the same unit group;
// - BoardCommands: the nine pop-up commands, the key handler and the wheel.
// The parts share BoardPageState and call each other in that order only (commands on top),
// so each can be read without the ones above it. The window reaches a part through its
// accessor: Moves().Drop(day, period), Commands().KeyDown(code, shift).

#include "board/BoardCommands.h"
#include "board/BoardMoves.h"
#include "board/BoardPage.h"
#include "board/BoardPageState.h"
#include "board/BoardView.h"
#include "board/ChangeHistory.h"
#include "board/ReplacementSearch.h"
#include "board/TeacherUnitLists.h"

namespace dd::board {

class BoardController {
  public:
    BoardController(db::Connection& conn, timetable::TimetableModel& model, BoardView& view);

    // Shows the page in a mode: empties the history, loads the model of the current
    // arrangement, timetable and turn, builds the lists and shows the first unit (or
    // teacher). Database failures reach the caller.
    void PrikaziForm(int pageId);

    db::Connection& connection() { return page_.connection(); }
    timetable::TimetableModel& model() { return page_.model(); }
    BoardPageState& state() { return state_; }
    const BoardPageState& state() const { return state_; }

    BoardPage& Page() { return page_; }
    TeacherUnitLists& Lists() { return lists_; }
    ChangeHistory& History() { return history_; }
    BoardMoves& Moves() { return moves_; }
    ReplacementSearch& Search() { return search_; }
    BoardCommands& Commands() { return commands_; }

  private:
    BoardPageState state_;
    TeacherUnitLists lists_;
    BoardPage page_;
    ChangeHistory history_;
    BoardMoves moves_;
    ReplacementSearch search_;
    BoardCommands commands_;
};

}  // namespace dd::board
