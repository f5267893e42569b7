#pragma once
// The board's teacher and unit lists: which teachers and units the page shows beside the
// grid. They are recordsets built in memory (fields Ix and Oznaka, sorted by label) that the
// window binds to its two grids; the current row of the list of the shown view names whose
// week the grid shows.
//
// With an empty history a list holds what the page mode lists (all, those with unscheduled
// periods, those with a gap); while a lesson is carried the teachers and units of its block;
// while a chain waits those of every pending change.

#include <vector>

#include "board/BoardPageState.h"
#include "platform/db/Recordset.h"

namespace dd::board {

class BoardView;

class TeacherUnitLists {
  public:
    TeacherUnitLists(timetable::TimetableModel& model, BoardView& view,
                     const BoardPageState& state);

    db::Recordset& TeacherList() { return teacherList_; }
    db::Recordset& UnitList() { return unitList_; }
    // The list of the shown view.
    db::Recordset& Shown() { return m_.Board.TeacherView ? teacherList_ : unitList_; }

    // Rebuilds both lists for the page mode or the newest pending change.
    void BuildLists();
    // Rebuild one list from the whole history, returning to the viewed row.
    void BuildUnitListFromHistory(int viewedIx);
    void BuildTeacherListFromHistory(int viewedIx);
    // The teachers and units a page mode lists, in index order (before sorting).
    std::vector<int> PageTeachers(int pageMode) const;
    std::vector<int> PageUnits(int pageMode) const;

    // Finds the row of ix forward from the current row; false when it is not there (the
    // list then stands after its last row) or the list cannot be searched.
    static bool FindIx(db::Recordset& list, int ix);

  private:
    void rebuild(db::Recordset& list, const std::vector<int>& indices, bool teachers);

    timetable::TimetableModel& m_;
    BoardView& view_;
    const BoardPageState& s_;
    db::Recordset teacherList_;
    db::Recordset unitList_;
};

}  // namespace dd::board
