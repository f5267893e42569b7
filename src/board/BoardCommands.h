#pragma once
// The board's nine pop-up commands, its key handler and the mouse wheel. The main window's
// pop-up menu and the page's keys both land here; the commands start what the other parts
// do (moves, history, replacement search) or act on the page's view. The unscheduling
// dialog and the list search go through BoardView, so tests answer them.

#include <QString>

#include "board/BoardPageState.h"

namespace dd::board {

class BoardPage;
class BoardView;
class ChangeHistory;
class ReplacementSearch;

class BoardCommands {
  public:
    BoardCommands(BoardPage& page, ChangeHistory& history, ReplacementSearch& search);

    void PopUpMenuNovProstor();
    void PopUpMenuNajdi();
    void PopUpMenuMenjava();
    void PopUpMenuStalenVnos();
    void PopUpMenuPreklopUrnikov();
    void PopUpMenuPreklopOznak();
    void PopUpMenuBrisiUrnikOddelka();
    void PopUpMenuKorakNazaj();
    void PopUpMenuPrekliciVse();
    // The key handler; true when the key was the board's.
    bool KeyDown(int keyCode, int shift);
    void MouseWheel(int delta);
    // The deletion of the unscheduling command as a statement with bound values.
    static QString UnscheduleSql(bool teacherView, bool includePermanent);

  private:
    void changeRoomsAndSave();
    void roomKey();
    void moveList(int keyCode, int shift);

    BoardPage& page_;
    ChangeHistory& history_;
    ReplacementSearch& search_;
    timetable::TimetableModel& m_;
    BoardView& view_;
    BoardPageState& s_;
};

}  // namespace dd::board
