#pragma once
// Occupancy and obstruction tests: is a room, room group, teacher or unit taken or reserved
// at one cell of the week, and which lessons stand in the way of the carried lesson?
//
// The answers describe the state after every pending change of the board: a lesson that
// the planner has picked up or moved but not saved counts at its new place and no longer at
// its old one. The walk goes from the newest change down to the oldest; an older change of
// a lesson that a newer change moved again is passed over, so a chain that picks the same
// lesson up several times counts only where the lesson was put last. With no pending change
// (the construction) every test reads the model's matrices alone.
//
// Out arguments follow one rule: termin receives the occupying termin (0 for none), and
// fromPending is only ever set to true, so the caller initialises it.

#include "timetable/TimetableModel.h"

namespace dd::timetable {

bool RoomBusy(const TimetableModel& m, int day, int period, int room, int& termin,
              bool& fromPending);
// True when no member of the room (or room group) is usable at the cell; a group without
// members is always busy, room index 0 never.
bool RoomGroupBusy(const TimetableModel& m, int day, int period, int room, int& termin,
                   bool& fromPending);
// True when every member of the room (or room group) is reserved at the cell.
bool RoomGroupProhibited(const TimetableModel& m, int day, int period, int room);
bool TeacherBusy(const TimetableModel& m, int day, int period, int teacher, int& termin,
                 bool& fromPending);
bool UnitBusy(const TimetableModel& m, int day, int period, int unit, int& termin,
              bool& fromPending);

// Collects into list (position 0 a placeholder holding 0) every distinct termin that
// obstructs the lesson of the newest pending change at the cell, through its teachers, its
// rooms and the units of its unit group; true when anything obstructs. Needs ChangeCount >= 1.
bool FindObstructions(TimetableModel& m, int day, int period, IndexList& list);
bool FindTeacherObstructions(TimetableModel& m, int day, int period, IndexList& list);
bool FindRoomObstructions(TimetableModel& m, int day, int period, IndexList& list);
bool FindUnitObstructions(TimetableModel& m, int day, int period, IndexList& list);

// Appends termin unless the list already holds it (0 is never added).
void AddUniqueTermin(int termin, IndexList& list);

}  // namespace dd::timetable
