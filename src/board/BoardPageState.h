#pragma once
// What the parts of the board's logic share: the page ids, the key codes, the page state
// proper (the board state of the model, Board, is the timetable module's) and the newest
// pending change.

#include "core/PageMap.h"
#include "timetable/TimetableModel.h"

namespace dd::board {

// The board's page ids.
enum BoardPageId : int {
    kPageAllTimetables = core::page::kAllTimetables,
    kPageUnscheduled = core::page::kUnscheduled,
    kPageGaps = core::page::kGaps,
};

// Key codes the board's key handlers read.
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

inline constexpr int kLastPeriod = timetable::kPeriods - 1;

// A rectangle in twips (frame coordinates) in which the carrier may move.
struct CarrierZone {
    int left = 0, right = 0, top = 0, bottom = 0;
};

struct BoardPageState {
    int PageMode = 0;
    bool EditingEnabled = true;
    bool PopupAllowed = true;
    bool Carrying = false;
    bool CtrlDown = false;
    int HoverDay = 0, HoverPeriod = 0, HoverTermin = 0, HoverBlock = 0;
    bool HoverCleared = false;
    // The side panel still shows the cell the pointer left, while the pointer is on its way
    // to the panel or over it (its free rooms may need scrolling there).
    bool SideKept = false;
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

// The block of the newest pending change: the lesson in the carrier while one is carried.
inline int NewestBlock(const timetable::TimetableModel& m) {
    return m.PendingChanges[m.ChangeCount].Block;
}

}  // namespace dd::board
