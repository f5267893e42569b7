#pragma once
// What the board's logic asks of its window (FUrnikRocno in board/ui). Every member does
// nothing by default, so a test overrides only what it watches. The logic never speaks to
// the planner itself: a failure it recovers from, a question and a report of the loader go
// through the window (ReportFailure, AskReserved, ShowLoadReport).

#include <QString>
#include <QStringList>
#include <exception>

namespace dd::db {
class Recordset;
}

namespace dd::board {

// Where the grid and the information panel lie, in twips of the frame, for the carrier zones.
struct ZoneGeometry {
    int gridLeft = 0, gridTop = 0;
    int terminiLeft = 0, terminiRight = 0, terminiTop = 0, terminiBottom = 0;
    int panelLeft = 0, panelTop = 0, panelWidth = 0;
    int nerazporejeniTop = 0, nerazporejeniBottom = 0;
};

// The moves of a list as the grid's RecordMove numbers them.
enum ListMove : int { kMoveNext = 1, kMovePrevious = 2, kMoveLast = 3, kMoveFirst = 4 };

class BoardView {
  public:
    virtual ~BoardView() = default;
    // Status line and its two cells.
    virtual void ShowStatusCells() {}
    virtual void SetStatus1(const QString&) {}
    virtual void SetStatus2(const QString&) {}
    virtual void SetStatusText(const QString&) {}
    virtual void SetWarningText(const QString&) {}
    virtual void SetEmphasisedText(const QString&) {}
    // The view caption above the grid.
    virtual void SetCaption(const QString&) {}
    // Draws the week, the unscheduled list and the lesson in hand (RefreshView's step 4).
    virtual void DrawWeek() {}
    // Draws the week and the lesson in hand only, and shows again what the side panel shows
    // (after a room change: the panel names the stored rooms at once).
    virtual void RedrawWeek() {}
    virtual void ClearGrid() {}
    // A list was rebuilt: bind it again with its caption.
    virtual void ListRebuilt(bool /*teacherList*/) {}
    virtual void HighlightList(bool /*teacher*/) {}
    // Pop-up menu: view captions, enabled items, the check mark.
    virtual void SetPopupCaptions(const QString& /*viewSwitch*/, const QString& /*labels*/) {}
    virtual void SetPopupEnabled(bool /*stepBack*/, bool /*replacement*/, bool /*cancelAll*/,
                                 bool /*unschedule*/) {}
    virtual void SetPermanentCheck(bool) {}
    // File, Edit and Reports menus and the tab strip.
    virtual void EnableMainControls(bool) {}
    virtual void ShowWarningBar(bool /*visible*/, bool /*fromReplacement*/) {}
    virtual void EnableInfoPanel(bool) {}
    // The carrier.
    virtual void ShowCarrier(bool) {}
    virtual void SetCarrierLabel(const QString&) {}
    virtual void SetCarrierPeriods(int) {}
    virtual void NudgeCarrier() {}  // 100 twips to the right after a pick-up
    // The information panel's history and unscheduled list.
    virtual void AddHistoryLine() {}
    virtual void AddPlacementLine() {}
    virtual void ClearHistory(int /*keep*/) {}
    virtual void MarkUnscheduledList(bool) {}
    virtual bool UnscheduledListMarked() const { return false; }
    // The side panel.
    virtual void ShowSideCell(int /*day*/, int /*period*/, int /*termin*/) {}
    virtual void ShowSideBlock(int /*block*/) {}
    virtual void ClearSide() {}
    // The grid's drop mark.
    virtual void ClearGridMark() {}
    virtual ZoneGeometry Geometry() const { return {}; }
    virtual void Beep() {}
    // The room assignment dialog (confirmation mode or free); returns its Shrani.
    virtual bool ShowRoomDialog(bool /*potrjevanje*/) { return false; }
    // The unscheduling dialog with the four texts; true when confirmed, includePermanent set.
    virtual bool ShowUnscheduleDialog(const QStringList& /*texts*/, bool& /*includePermanent*/) {
        return false;
    }
    // A failure the logic recovered from (nothing of the work stays): reported to the planner.
    virtual void ReportFailure(const std::exception&) {}
    // The question before a lesson goes onto reserved periods (text); true when agreed.
    virtual bool AskReserved(const QString& /*text*/) { return false; }
    // A report of the timetable's loading (lessons that could not be placed).
    virtual void ShowLoadReport(const QString&) {}
    // The search of the list of the shown view.
    virtual void FindInList(bool /*teacherList*/) {}
    // Moves the list of the shown view (a ListMove); the window's grid raises its row
    // change. The default moves the recordset itself.
    virtual bool MoveList(db::Recordset& list, int move);
};

}  // namespace dd::board
