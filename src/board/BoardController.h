#pragma once
// The board page's logic: its state, its teacher and unit lists and every decision the
// planner's clicks and keys lead to, without a window.
//
// The page FUrnikRocno (board/ui) only forwards the events of its controls here and draws
// what the controller asks for through BoardView. The controller works on a timetable model
// (the program's shared one) and its history of pending changes:
// - a pick-up (from the grid or the unscheduled list) opens a pending change and carries
//   the lesson; a drop completes it, swaps with one obstructing lesson (a chain), or refuses
//   with a status warning; a single move is saved at once, a chain waits on the warning bar;
// - step back, cancel all and the warning bar's answers truncate the history; nothing in the
//   model changes while changes are pending, so truncating is all an undo needs;
// - saving writes the history into TERMINI in one transaction, working on a copy of the
//   model that replaces the model only after the commit: a failed save leaves the model,
//   the database and the history as they were, so the planner can retry or cancel;
// - the replacement search tries swaps silently and shows the first that works.
// The reservation question goes through the message interface (core::ShowMessageWithButtons),
// the room dialog and the unscheduling dialog through BoardView, so tests answer them.

#include <QString>
#include <functional>
#include <vector>

#include "platform/db/Recordset.h"
#include "timetable/TimetableModel.h"

namespace dd::db {
class Connection;
}

namespace dd::board {

// The board's page ids.
enum BoardPageId : int {
    kPageAllTimetables = 47,
    kPageUnscheduled = 48,
    kPageGaps = 49,
};

inline constexpr const char* kTextScheduledBoard =
    "The timetable is already scheduled. Editing is disabled.";
inline constexpr const char* kTextGroupOccupied = "All rooms in the group are occupied.";
inline constexpr const char* kTextBlockRefused = "Block of periods can not be put here.";
inline constexpr const char* kTextReserved =
    "The period is reserved.\r\nDo you still want to continue?";
inline constexpr const char* kTextObstructing = "Obstructing units: ";
inline constexpr const char* kTextSelectBlock = "Press Ctrl to select block";
inline constexpr const char* kTextNoReplacement = "Replacement not found.";

// Key codes the board's key handler reads.
enum BoardKey : int {
    kKeyCtrl = 17,
    kKeyEsc = 27,
    kKeyPgUp = 33,
    kKeyPgDn = 34,
    kKeyF2 = 113,
    kKeyF3 = 114,
    kKeyF4 = 115,
    kKeyF5 = 116,
    kKeyF6 = 117,
    kKeyF7 = 118,
    kKeyF10 = 121,
    kKeyF11 = 122,
    kKeyF12 = 123,
};
// Shift states of a key as the platform reports them.
enum ShiftMask : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

// A rectangle in twips (frame coordinates) in which the carrier may move.
struct CarrierZone {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Where the grid and the information panel lie, in twips of the frame, for the zones.
struct ZoneGeometry {
    int gridLeft = 0, gridTop = 0;
    int terminiLeft = 0, terminiRight = 0, terminiTop = 0, terminiBottom = 0;
    int panelLeft = 0, panelTop = 0, panelWidth = 0;
    int nerazporejeniTop = 0, nerazporejeniBottom = 0;
};

// What the controller asks of its window. Every member does nothing by default, so a test
// overrides only what it watches.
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
    // Draws the week and the lesson in hand only (after a room change).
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
    // The search of the list of the shown view.
    virtual void FindInList(bool /*teacherList*/) {}
    // Moves the list of the shown view (RecordMove: 1 next, 2 previous, 3 last, 4 first);
    // the window's grid raises its row change. The default moves the recordset itself.
    virtual bool MoveList(db::Recordset& list, int move);
};

// The page state the handlers share (the board state proper is the model's Board).
struct BoardPageState {
    int PageMode = 0;
    bool EditingEnabled = true;
    bool PopupAllowed = true;
    bool Carrying = false;
    bool CtrlDown = false;
    int HoverDay = 0, HoverPeriod = 0, HoverTermin = 0, HoverBlock = 0;
    bool HoverCleared = false;
    CarrierZone GridZone, ListZone;
    int PickupTeacherIx = 0;
    int PickupUnitIx = 0;
    bool SavedTeacherView = false;
    int ShownIndex = 0;
    bool ShownTeacherView = false;
    bool ShowShift = false;
    int LastTriedCell = 79;
    int ReplacementBase = 0;
    // The warning bar as shown.
    bool WarningBarVisible = false;
    bool WarningBarReplacement = false;
};

class BoardController {
  public:
    BoardController(timetable::TimetableModel& model, BoardView& view);

    timetable::TimetableModel& model() { return m_; }
    BoardPageState& state() { return s_; }
    const BoardPageState& state() const { return s_; }
    db::Recordset& TeacherList() { return teacherList_; }
    db::Recordset& UnitList() { return unitList_; }

    // --- The page ---
    // Shows the page in a mode: empties the history, loads the model of the current
    // arrangement, timetable and turn, builds the lists and shows the first unit (or
    // teacher). Database failures reach the caller.
    void PrikaziForm(int pageId);
    void RefreshView();
    void ShowViewedHeader();
    void SetView(bool teacher);
    void RestoreView();
    int GetSteviloUr(int block, int termin) const;
    void SetSteviloUr(int periods);
    void SetStatus(char status);
    void PrikaziOpozorilo(bool visible, bool fromReplacement);
    void EnableKontrole(bool enabled);
    // Events of the two lists.
    void UnitListFocus() { SetView(false); }
    void TeacherListFocus() { SetView(true); }
    void UnitRowChanged();
    void TeacherRowChanged();
    void SameRecordClick() { RefreshView(); }
    void KeyUp(int keyCode);
    void Activated();

    // --- The lists ---
    void BuildLists();
    void BuildUnitListFromHistory(int viewedIx);
    void BuildTeacherListFromHistory(int viewedIx);
    // The teachers and units a page mode lists, in index order (before sorting).
    std::vector<int> PageTeachers(int pageMode) const;
    std::vector<int> PageUnits(int pageMode) const;

    // --- Picking up and dropping ---
    void ComputeCarrierZones();
    bool InCarrierZone(int x, int y, int offsetX, int offsetY) const;
    void ClearHover();
    // A click on a grid lesson; false when nothing was picked up.
    bool TerminClick(int day, int period, int termin, int block);
    bool NerazporejeniClick(int block);
    // The pointer over a grid cell while nothing is carried.
    void HoverCell(int day, int period, int termin, int block);
    void HoverUnscheduled(int block);
    // A right button on the grid: the cell the pop-up commands act on; true when the menu
    // may open.
    bool GridRightButton(int day, int period, int termin, int block);
    // The drop on the marked cell (day 0: not over a cell; then the marked unscheduled
    // list takes the lesson back).
    void Drop(int day, int period);
    // False when the room check refused and nothing was picked up.
    bool PickUp(int termin, int block, int day, int period, bool show, bool fromReplacement);
    bool CheckRoomGroups(int day);
    bool JePrepoved(int day, int period, int length);
    // The warning text naming the obstructing units.
    QString ObstructionText(const timetable::IndexList& list) const;
    void ShowObstructions(const timetable::IndexList& list);
    void PlaceCarried(int day, int period, bool fromReplacement);
    // Whether the grid shows a reservation marker at the cell.
    bool Prepoved(int day, int period) const;

    // --- Pending changes ---
    void AddPendingChange(int termin, int block, bool withLine);
    void RollBack(int count, bool show);
    void PotrditevSprememb(bool confirm);
    // Writes the history in one transaction; false (reported in mode 5) when it failed,
    // leaving model, database and history as they were.
    bool SavePendingChanges();
    void UpdatePopupMenu();

    // --- Replacement search ---
    void NajdiMenjavo();
    bool IstiPredmetTaDan(int day, int originDay, int block) const;
    bool PreizkusiTerminZaMenjavo(int day, int period, int originDay, int originPeriod);

    // --- Commands and keys ---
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
    // Whether the pop-up item "Find replacement" is enabled.
    bool ReplacementEnabled() const;
    // The deletion of the unscheduling command as a statement with bound values.
    static QString UnscheduleSql(bool teacherView, bool includePermanent);

  private:
    db::Recordset& shownList() { return m_.Board.TeacherView ? teacherList_ : unitList_; }
    void rebuildList(db::Recordset& list, const std::vector<int>& indices, bool teachers);
    bool findIx(db::Recordset& list, int ix);
    int newestBlock() const;
    void refuse(const QString& text);
    // Saving, on the copy w of the model.
    void saveAll(timetable::TimetableModel& w, db::Connection& conn, int carried);
    void saveChange(timetable::TimetableModel& w, db::Connection& conn, int i);
    void saveBlockChange(timetable::TimetableModel& w, db::Connection& conn, int i, int carried);
    void insertNewLesson(timetable::TimetableModel& w, db::Connection& conn, int i, int carried);
    bool historyHasTargets() const;
    void changeRoomsAndSave();

    timetable::TimetableModel& m_;
    BoardView& view_;
    BoardPageState s_;
    db::Recordset teacherList_;
    db::Recordset unitList_;
    bool saveSingleLesson_ = false;
};

// Occupancy setters of the model used by saving.
void SetUnitOccupancy(timetable::TimetableModel& m, int day, int period, int block, int termin);
void SetRowOccupancy(timetable::TimetableModel& m, int day, int period, int room, int block,
                     int termin, int row);
void ClearOldPosition(timetable::TimetableModel& m, int i);

}  // namespace dd::board
