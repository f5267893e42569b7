#pragma once
// The board page as a whole: whose week is shown and how, the carried length, the placement
// type, the status cells, the warning bar's display and the main window's menus. The other
// parts of the board's logic (BoardMoves, ChangeHistory, ReplacementSearch, BoardCommands)
// work through these operations and the shared BoardPageState; BoardController shows the
// page and owns them all.

#include <functional>

#include "board/BoardPageState.h"

namespace dd::db {
class Connection;
}

namespace dd::board {

class BoardView;
class TeacherUnitLists;

inline constexpr const char* kTextScheduledBoard =
    "The timetable is already scheduled. Editing is disabled.";

// Loads the current arrangement, timetable and turn into the board's model, every block with
// its full hours; the planner is shown the overlap report.
void LoadCurrentTimetable(db::Connection& conn, timetable::TimetableModel& m,
                          const std::function<void(const QString&)>& report);

class BoardPage {
  public:
    BoardPage(db::Connection& conn, timetable::TimetableModel& model, BoardView& view,
              BoardPageState& state, TeacherUnitLists& lists);

    // The project the board reads and saves.
    db::Connection& connection() { return conn_; }
    timetable::TimetableModel& model() { return m_; }
    BoardView& view() { return view_; }
    BoardPageState& state() { return s_; }
    TeacherUnitLists& lists() { return lists_; }

    // The caption and the status cell of the viewed teacher or unit; ViewedIndex follows
    // the current row of the shown list.
    void ShowViewedHeader();
    // Draws the week when the viewed teacher or unit or the view changed.
    void RefreshView();
    void SetView(bool teacher);
    // The view and list rows of the first pick-up; failures leave the lists as they are.
    void RestoreView();
    // The number of periods a lesson picked up with Ctrl carries.
    int GetSteviloUr(int block, int termin) const;
    void SetSteviloUr(int periods);
    void SetStatus(char status);
    void PrikaziOpozorilo(bool visible, bool fromReplacement);
    void EnableKontrole(bool enabled);

    // Events of the page and its two lists.
    void UnitListFocus() { SetView(false); }
    void TeacherListFocus() { SetView(true); }
    void UnitRowChanged();
    void TeacherRowChanged();
    void SameRecordClick() { RefreshView(); }
    void KeyUp(int keyCode);
    void Activated();

  private:
    db::Connection& conn_;
    timetable::TimetableModel& m_;
    BoardView& view_;
    BoardPageState& s_;
    TeacherUnitLists& lists_;
};

}  // namespace dd::board
