/*
 * Builds the board's parts around one shared state and brings them to a known start for a newly
 * shown page. PrikaziForm empties the history and resets the state first, then loads the model,
 * and after that builds the lists and draws the week. Editing is granted early and withdrawn at
 * the end when the timetable has a validity.
 */
#include "board/BoardController.h"

#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "platform/db/Connection.h"

namespace dd::board {

// Members are initialised in declaration order, and later parts take references to earlier ones,
// so the order in the class must stay.
BoardController::BoardController(db::Connection& conn, timetable::TimetableModel& model,
                                 BoardView& view)
    : lists_(model, view, state_),
      page_(conn, model, view, state_, lists_),
      history_(page_),
      moves_(page_, history_),
      search_(page_, history_, moves_),
      commands_(page_, history_, search_) {}

void BoardController::PrikaziForm(int pageId) {
    timetable::TimetableModel& m = page_.model();
    BoardView& view = page_.view();
    BoardPageState& s = state_;
    s.PageMode = pageId;
    // Slot 0 must exist before the rollback, since entries count from 1 and slot 0 stands for no
    // change.
    m.PendingChanges.resize(1);
    m.PendingChanges[0].Rooms = timetable::EmptyIndexList();
    history_.RollBack(0, true);
    view.ShowStatusCells();
    view.SetStatus2(QString());
    s.PopupAllowed = true;
    s.ShownIndex = 0;
    s.PickupTeacherIx = 0;
    s.PickupUnitIx = 0;
    s.Carrying = false;
    s.EditingEnabled = true;
    m.Board.UnitLabelMode = 0;
    m.Board.TeacherLabelMode = 0;
    db::Connection& conn = page_.connection();
    db::Recordset shifts;
    shifts.open(conn, QStringLiteral("SELECT count(*) AS Stevilo FROM IZMENE"));
    s.ShowShift = shifts.value(QStringLiteral("Stevilo")).toInt() > 1;
    page_.SetStatus(timetable::kTypeManual);
    moves_.ComputeCarrierZones();
    LoadCurrentTimetable(conn, m, [&view](const QString& report) { view.ShowLoadReport(report); });
    lists_.BuildLists();
    page_.SetView(false);
    if (lists_.UnitList().recordCount() > 0) {
        page_.RefreshView();
    } else if (lists_.TeacherList().recordCount() > 0) {
        page_.SetView(true);
        page_.RefreshView();
    } else {
        view.ClearGrid();
    }
    page_.PrikaziOpozorilo(false, false);
    history_.UpdatePopupMenu();
    if (!core::TimetableHasValidity()) {
        view.SetStatusText(QString());
        return;
    }
    view.SetEmphasisedText(QString::fromLatin1(kTextScheduledBoard));
    s.EditingEnabled = false;
    view.EnableInfoPanel(false);
    s.PopupAllowed = false;
}

}  // namespace dd::board
