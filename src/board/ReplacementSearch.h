#pragma once
// The search for a replacement: a swap in which the carried lesson goes to a cell held by
// exactly one lesson of the same unit group, and that lesson to the place the carried one
// came from. The week is scanned cell by cell from the cell after the last one found; each
// candidate is tried silently as pending changes and rolled back, and the first that works
// is shown on the warning bar.

#include "board/BoardPageState.h"

namespace dd::board {

class BoardMoves;
class BoardPage;
class BoardView;
class ChangeHistory;

inline constexpr const char* kTextNoReplacement = "Replacement not found.";

class ReplacementSearch {
  public:
    ReplacementSearch(BoardPage& page, ChangeHistory& history, BoardMoves& moves);

    // Scans from the cell after LastTriedCell for the entry ReplacementBase.
    void NajdiMenjavo();
    // Whether the block has a lesson on day (the origin's day excepted).
    bool IstiPredmetTaDan(int day, int originDay, int block) const;
    // Tries the swap with the lesson at (day, period); true leaves it pending.
    bool PreizkusiTerminZaMenjavo(int day, int period, int originDay, int originPeriod);

  private:
    ChangeHistory& history_;
    BoardMoves& moves_;
    timetable::TimetableModel& m_;
    BoardView& view_;
    BoardPageState& s_;
};

}  // namespace dd::board
