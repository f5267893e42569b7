#pragma once
// What the arrangement selection page reads and writes: the arrangements by name, storing a
// name, a new arrangement with every unit enrolled, the two tests before a delete (validity
// of its timetables, lessons at all) and the delete itself, and the rule of the shared
// context: whenever another arrangement becomes current, no timetable and no turn are.
//
// Helpers do not catch: a failure travels to the page's handler, which reports it. Callers
// that write more than one row run them inside one transaction.

#include <QString>
#include <QVariant>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::arrangements {

// The current timetable and turn become none (-1): they belong to another arrangement.
void ClearTimetableAndTurn();
// The current row of rs (a PREDMETNIKI row) becomes the current arrangement; when its id
// differs from the current one, the timetable and turn are cleared first.
void MakeRowCurrent(const db::Recordset& rs);
// Every arrangement (all columns) ordered by name.
void OpenArrangements(db::Recordset& rs, db::Connection& conn);
// The trimmed name into IME of the current (or new) row of rs, and the update.
void StoreArrangementName(db::Recordset& rs, const QString& name);
// Enrols every unit in the arrangement: shift 1, no mentor, no code.
void EnrolAllUnits(db::Connection& conn, int arrangementId);
// Validity rows of the arrangement's timetables (a scheduled arrangement cannot go).
int ScheduledArrangementRows(db::Connection& conn, const QVariant& arrangementId);
// Lessons of the arrangement's rows, in any timetable.
int ArrangementLessons(db::Connection& conn, const QVariant& arrangementId);
// Deletes the arrangement's timetables, then the arrangement; the cascades take the rest.
void DeleteArrangement(db::Connection& conn, const QVariant& arrangementId);

}  // namespace dd::arrangements
