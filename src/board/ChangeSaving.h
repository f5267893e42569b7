#pragma once
// Writing the board's pending changes into TERMINI and into the model.
//
// WritePendingChanges walks entries 1..ChangeCount of the model's history and stores each
// move: a lesson from the unscheduled list is inserted (InsertNewLesson), a lesson put back
// there is deleted and its block's HoursLeft rises, any other is updated with its new cell,
// type and rooms (SaveChange), a block period by period (SaveBlockChange). The model's
// occupancy follows row by row: the old place of each entry is cleared (ClearOldPosition)
// before the new one is set. The caller runs it in a transaction on a copy of the model, so a
// failure leaves both the database and the model as they were.

#include "timetable/TimetableModel.h"

namespace dd::db {
class Connection;
}

namespace dd::board {

// carried: the periods each entry moves (1, or the length of a block carried with Ctrl).
void WritePendingChanges(timetable::TimetableModel& w, db::Connection& conn, int carried);

// Occupancy setters of the model used by saving.
void SetUnitOccupancy(timetable::TimetableModel& m, int day, int period, int block, int termin);
void SetRowOccupancy(timetable::TimetableModel& m, int day, int period, int room, int block,
                     int termin, int row);
void ClearOldPosition(timetable::TimetableModel& m, int i);

}  // namespace dd::board
