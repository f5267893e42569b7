#pragma once
// The queries and statements of the page "Selection" (FUrnikIzbira in ui/), on which the
// planner chooses the current arrangement, timetable and turn and keeps the timetables of an
// arrangement: new, renamed, deleted, and the lessons of one turn unscheduled.
//
// The page holds three lists: every arrangement, the timetables of the chosen arrangement and
// the turns (without the "all turns" row 0 where timetables are managed, with it where they
// are only chosen for printing). A timetable is stored through the page's own recordset, so
// the grid keeps its row; a new one receives the first periods of the arrangement's units in
// the same transaction as its row.
//
// Failures travel to the caller as dd::db::DbError; a unique name refused by the database
// carries dd::db::kNativeDuplicate.

#include <QString>
#include <QStringList>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::timetable {

inline constexpr const char* kTextTurnCopyScheduled =
    "The timetable is already scheduled. Copying of turn is disabled.";
inline constexpr const char* kTextDeleteScheduled =
    "Time table # is already scheduled. It cannot be deleted.";
inline constexpr const char* kTextConfirmTimetableDeletion = "Confirm deletion of timetable #.";
inline constexpr const char* kTextCannotUndoDeletion = "You cannot undo deletion!";

// The warning of subjects without a teacher, entry 0 of the construction options ("Y" or
// "N"): whether the page checks for them each time it is shown.
inline constexpr int kOptionUnassignedWarning = 0;
bool UnassignedWarningOn();
void SetUnassignedWarning(bool on);

// Lessons with a day below 1 belong to no day of the week: they are removed from every
// timetable when the page is first shown (and left where the project is open read-only).
void RemoveLessonsWithoutDay(dd::db::Connection& conn);

// Every arrangement, by name.
void OpenSelectionArrangements(dd::db::Recordset& rs, dd::db::Connection& conn);
// The timetables list before an arrangement is chosen: no row, but every column.
void OpenNoTimetables(dd::db::Recordset& rs, dd::db::Connection& conn);
// The timetables of the arrangement, by name.
void OpenArrangementTimetables(dd::db::Recordset& rs, dd::db::Connection& conn, int arrangementId);
// The turns by label; the row 0 ("all turns") only with withAllTurns.
void OpenSelectionTurns(dd::db::Recordset& rs, dd::db::Connection& conn, bool withAllTurns);

// Moves to the turn turnId, searching the whole list; false (the row unchanged) when it is not
// there.
bool FindTurn(dd::db::Recordset& turns, int turnId);

// Stores the trimmed name in the current row of rs (a new row also gets its arrangement) and
// updates it; a new timetable then gets the first periods of every unit of the current
// arrangement. Runs inside the caller's transaction. Returns the timetable's id.
int StoreTimetable(dd::db::Recordset& rs, const QString& name, int arrangementId, bool adding);

// What a scheduled timetable (one with a validity interval) refuses.
enum class ScheduledRefusal {
    CopyTurn,    // copying a turn into it
    DeleteTurn,  // unscheduling the lessons of a turn
    Delete,      // deleting it
};
// Refused, with the status-line warning of the action naming the timetable, when the
// timetable is scheduled; Unchanged when the action may go on.
core::Outcome CheckTimetableUnscheduled(dd::db::Connection& conn, int timetableId,
                                        const QString& name, ScheduledRefusal action);

// Deletes the timetable; its lessons, validity intervals and unit frames go with it.
void DeleteTimetable(dd::db::Connection& conn, int timetableId);

// Unschedules the automatic and manual lessons of the turn in the timetable, and the
// permanent ones too with includePermanent; lessons of other turns stay. One transaction.
void UnscheduleTurn(dd::db::Connection& conn, int timetableId, int turnId, bool includePermanent);

// The subjects of the arrangement that no teacher teaches in the turn or in all turns, one
// line "<unit> - <subject>" per unit and subject, in the order of the arrangement listing.
QStringList ListUnassignedSubjects(dd::db::Connection& conn, int arrangementId, int turnId);

}  // namespace dd::timetable
