#pragma once
// Picking up and dropping lessons: the planner's clicks on the grid and the unscheduled
// list, the pointer over them, the carrier's zones and the drop with its tests.
//
// A pick-up (from the grid or the unscheduled list) opens a pending change and carries the
// lesson; a drop completes it, swaps with one obstructing lesson (a chain), or refuses with
// a status warning; a single move is saved at once, a chain waits on the warning bar. The
// reservation question goes through the message interface (core::ShowMessageWithButtons),
// the room dialog through BoardView, so tests answer both.

#include <QString>

#include "board/BoardPageState.h"

namespace dd::board {

class BoardPage;
class BoardView;
class ChangeHistory;

inline constexpr const char* kTextGroupOccupied = "All rooms in the group are occupied.";
inline constexpr const char* kTextBlockRefused = "Block of periods can not be put here.";
inline constexpr const char* kTextReserved =
    "The period is reserved.\r\nDo you still want to continue?";
inline constexpr const char* kTextObstructing = "Obstructing units: ";
inline constexpr const char* kTextSelectBlock = "Press Ctrl to select block";

class BoardMoves {
  public:
    BoardMoves(BoardPage& page, ChangeHistory& history);

    void ComputeCarrierZones();
    bool InCarrierZone(int x, int y, int offsetX, int offsetY) const;
    // The pointer left the cells or the unscheduled list. towardSidePanel: it is on its way
    // from the cell it left to the side panel, or over the panel; the panel then keeps that
    // cell (not while a lesson is carried) until the pointer strays from that way.
    void ClearHover(bool towardSidePanel = false);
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

  private:
    void dropPeriod(int day, int period);
    void dropBlock(int day, int period);
    void refuse(const QString& text);

    BoardPage& page_;
    ChangeHistory& history_;
    timetable::TimetableModel& m_;
    BoardView& view_;
    BoardPageState& s_;
};

}  // namespace dd::board
