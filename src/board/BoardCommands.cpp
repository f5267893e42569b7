/*
 * Turns a pop-up choice, a key press or a wheel step into calls on the history, the replacement
 * search, the page and the view. KeyDown maps keys to the same PopUpMenu methods the menu calls,
 * and MouseWheel goes through KeyDown as well. What is allowed depends on shared state:
 * EditingEnabled, WarningBarVisible and ChangeCount. Some commands test it themselves, while
 * others, such as PopUpMenuPrekliciVse, rely on the tests KeyDown makes before calling them.
 */
#include "board/BoardCommands.h"

#include "board/BoardPage.h"
#include "board/BoardView.h"
#include "board/ChangeHistory.h"
#include "board/ReplacementSearch.h"
#include "board/TeacherUnitLists.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "platform/db/Connection.h"

namespace dd::board {

BoardCommands::BoardCommands(BoardPage& page, ChangeHistory& history, ReplacementSearch& search)
    : page_(page),
      history_(history),
      search_(search),
      m_(page.model()),
      view_(page.view()),
      s_(page.state()) {}

// Reads the count before the dialog opens, so both the kind of save and the clean-up after a
// failure follow from whether a change was pending when the command began, not from what the
// dialog left in the model.
void BoardCommands::changeRoomsAndSave() {
    const int changesAtOpen = m_.ChangeCount;
    if (!view_.ShowRoomDialog(false)) return;
    // A room change of a lesson that was not carried writes that lesson alone, whatever
    // length was carried last.
    const bool saved =
        changesAtOpen == 0 ? history_.SaveOneLesson() : history_.SavePendingChanges();
    if (!saved && changesAtOpen == 0) {
        m_.ChangeCount = 0;
        // Entries count from 1, so a size of 1 means an empty history with slot 0 still in place.
        m_.PendingChanges.resize(1);
        return;
    }
    history_.RollBack(0, true);
    m_.PendingChanges.resize(1);
}

void BoardCommands::PopUpMenuNovProstor() {
    if (!s_.EditingEnabled) return;
    // ActiveBlock comes from the last right click or from roomKey; with a change pending the
    // carried lesson is meant, so no cell is needed.
    if (m_.Board.ActiveBlock <= 0 && m_.ChangeCount == 0) return;
    if (s_.WarningBarVisible) return;
    changeRoomsAndSave();
    view_.RedrawWeek();
}

void BoardCommands::PopUpMenuNajdi() {
    view_.FindInList(m_.Board.TeacherView);
}

// The first call notes the present number of changes as the base and starts a search. A repeated
// call, made while the bar shows a proposal, rolls back to that base and searches on: with one
// lesson in hand the base is 1, so the proposal's further changes go and that lesson stays.
void BoardCommands::PopUpMenuMenjava() {
    if (!s_.EditingEnabled || !history_.ReplacementEnabled()) return;
    if (s_.WarningBarVisible && s_.WarningBarReplacement) {
        s_.Carrying = true;
        history_.RollBack(s_.ReplacementBase, false);
        view_.ClearHistory(m_.ChangeCount);
    } else {
        s_.LastTriedCell = timetable::kWeekCells - 1;
        s_.ReplacementBase = m_.ChangeCount;
    }
    search_.NajdiMenjavo();
}

void BoardCommands::PopUpMenuStalenVnos() {
    page_.SetStatus(m_.Board.PlacementType != timetable::kTypeManual ? timetable::kTypeManual
                                                                     : timetable::kTypePermanent);
}

void BoardCommands::PopUpMenuPreklopUrnikov() {
    page_.SetView(!m_.Board.TeacherView);
    page_.RefreshView();
}

void BoardCommands::PopUpMenuPreklopOznak() {
    // The reference picks the mode of the view being shown, so teacher and unit view keep separate
    // label modes; a call steps 0, 1, 2 and back to 0.
    int& mode = m_.Board.TeacherView ? m_.Board.TeacherLabelMode : m_.Board.UnitLabelMode;
    mode = (mode + 1) % 3;
    s_.ShownIndex = 0;
    page_.RefreshView();
}

// The placeholders stand for turn, timetable, and teacher or unit, and must be bound in that
// order. The unit view goes through the group's members, so a lesson shared by units 1A and 1B is
// deleted when either one is unscheduled.
QString BoardCommands::UnscheduleSql(bool teacherView, bool includePermanent) {
    QString sql = QStringLiteral(
        "DELETE FROM TERMINI WHERE TERMINI.ID_TURNUSA = ? AND TERMINI.ID_URNIKA = ?");
    if (!includePermanent) sql += QStringLiteral(" AND TERMINI.TIP <> 's'");
    sql += QStringLiteral(" AND TERMINI.ID_RAZPOREDA IN (SELECT RAZPORED.ID FROM RAZPORED");
    if (teacherView)
        sql += QStringLiteral(" WHERE RAZPORED.ID_UCITELJA = ?)");
    else
        sql += QStringLiteral(
            " INNER JOIN ODDELKI_V_SKUPINI ON RAZPORED.ID_SKUPINE_ODDELKOV = "
            "ODDELKI_V_SKUPINI.ID_SKUPINE WHERE ODDELKI_V_SKUPINI.ID_ODDELKA = ?)");
    return sql;
}

void BoardCommands::PopUpMenuBrisiUrnikOddelka() {
    // Pending changes point into the loaded model by index, and the reload below would replace it,
    // so the command waits for an empty history.
    if (!s_.EditingEnabled || m_.ChangeCount > 0) return;
    const auto& b = m_.Board;
    if (b.ViewedIndex <= 0) return;
    const QString name = b.TeacherView ? m_.ModelTeachers[b.ViewedIndex].FullName
                                       : m_.ModelUnits[b.ViewedIndex].Label;
    const int id =
        b.TeacherView ? m_.ModelTeachers[b.ViewedIndex].Id : m_.ModelUnits[b.ViewedIndex].Id;
    const core::CurrentContext& context = core::current();
    bool includePermanent = false;
    if (!view_.ShowUnscheduleDialog(
            {context.arrangementName, context.timetableName, context.turnLabel, name},
            includePermanent))
        return;
    core::ScopedBusy busy;
    try {
        db::Connection& conn = page_.connection();
        conn.execute(UnscheduleSql(b.TeacherView, includePermanent),
                     {context.turnId, context.timetableId, id});
        s_.ShownIndex = 0;
        LoadCurrentTimetable(conn, m_,
                             [this](const QString& report) { view_.ShowLoadReport(report); });
        page_.RefreshView();
    } catch (const std::exception& error) {
        view_.ReportFailure(error);
    }
}

void BoardCommands::PopUpMenuKorakNazaj() {
    history_.RollBack(m_.ChangeCount - 1, true);
}

void BoardCommands::PopUpMenuPrekliciVse() {
    history_.RollBack(0, true);
}

// F2: the rooms of the carried lesson, or with an empty history of the lesson under the
// pointer.
void BoardCommands::roomKey() {
    if (s_.WarningBarVisible || !s_.EditingEnabled) return;
    auto& b = m_.Board;
    if (m_.ChangeCount > 0) {
        b.ActiveDay = 0;
        b.ActivePeriod = 0;
        PopUpMenuNovProstor();
    } else if (s_.HoverDay >= 1 && s_.HoverTermin >= 1) {
        // The command reads the Active fields that a right click would fill, so the hovered cell
        // is copied there. HoverDay is tested because ClearHover zeroes it and leaves HoverTermin
        // as it was.
        b.ActiveDay = s_.HoverDay;
        b.ActivePeriod = s_.HoverPeriod;
        b.ActiveTermin = s_.HoverTermin;
        b.ActiveBlock = s_.HoverBlock;
        PopUpMenuNovProstor();
    }
}

// PgUp and PgDn; with Ctrl alone, to the first or the last row.
void BoardCommands::moveList(int keyCode, int shift) {
    const bool ctrlOnly = shift == kCtrlMask;
    const int move = keyCode == kKeyPgUp ? (ctrlOnly ? kMoveFirst : kMovePrevious)
                                         : (ctrlOnly ? kMoveLast : kMoveNext);
    if (view_.MoveList(page_.lists().Shown(), move)) page_.RefreshView();
}

bool BoardCommands::KeyDown(int keyCode, int shift) {
    if (s_.EditingEnabled) view_.SetStatusText(QString());
    bool handled = true;
    switch (keyCode) {
        case kKeyCtrl:
            // PickUp reads this flag to decide between one period and a longer block.
            s_.CtrlDown = true;
            break;
        case kKeyEsc:
            if (!s_.WarningBarVisible) PopUpMenuKorakNazaj();
            break;
        case kKeyPgUp:
        case kKeyPgDn:
            moveList(keyCode, shift);
            break;
        case kKeyF2:
            roomKey();
            break;
        case kKeyF3:
            PopUpMenuNajdi();
            break;
        case kKeyF4:
            if (history_.ReplacementEnabled()) PopUpMenuMenjava();
            break;
        case kKeyF5:
            PopUpMenuStalenVnos();
            break;
        case kKeyF6:
            PopUpMenuPreklopUrnikov();
            break;
        case kKeyF7:
            PopUpMenuPreklopOznak();
            break;
        case kKeyF10:
            if (m_.ChangeCount == 0 && s_.EditingEnabled) PopUpMenuBrisiUrnikOddelka();
            break;
        case kKeyF11:
            if (m_.ChangeCount >= 1 && !s_.WarningBarVisible) PopUpMenuPrekliciVse();
            break;
        default:
            handled = false;
            break;
    }
    // The warning bar's buttons: F12 confirms, Esc cancels.
    if (s_.WarningBarVisible) {
        if (keyCode == kKeyF12) {
            history_.PotrditevSprememb(true);
            handled = true;
        } else if (keyCode == kKeyEsc) {
            history_.PotrditevSprememb(false);
            handled = true;
        }
    }
    return handled;
}

// The size of delta is ignored: one event moves the list by one row, with no modifier passed on.
void BoardCommands::MouseWheel(int delta) {
    KeyDown(delta > 0 ? kKeyPgUp : kKeyPgDn, 0);
}

}  // namespace dd::board
