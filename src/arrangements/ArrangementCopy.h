#pragma once
// The copy of an arrangement: a new PREDMETNIKI row N made from the source S with the parts
// the planner chose. Every table is carried over by one set-based statement (or one UPDATE),
// and each reference to a copied row is translated through the table's scratch column:
// ID_STAR (ID_ORIG in RAZPORED and URNIKI) of a copy holds the ID of the row it was made
// from. Before a table is copied its scratch column is cleared, and in the group and member
// tables the general rows (no arrangement) get their own ID, so that a reference to a
// general group or member translates to itself. A row whose reference does not translate
// is left out. The scratch values stay in the file until the next copy clears them.
//
// The whole copy is one transaction: a failing statement leaves the file as it was, the
// scratch columns included, and the error travels to the caller.

#include <QString>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::arrangements {

// What goes with the copy besides the arrangement row and the unit enrolments (with their
// shifts), which are always copied.
struct CopyOptions {
    bool mentors = false;          // the mentor of each unit enrolment
    bool studentsOfUnits = false;  // students' places in units (and in subject groups)
    bool programs = true;          // elective sets, programs, the arrangement's groups ...
    bool selections = false;       // students' elective choices and reserves
    bool arrangement = true;       // the arrangement rows (RAZPORED), needs programs
    bool timetables = false;       // timetables and their lessons, needs arrangement rows

    bool operator==(const CopyOptions&) const = default;
};

// The options of the copy dialog, in the order in which it shows them.
enum class CopyOption { Mentors, StudentsOfUnits, Programs, Selections, Arrangement, Timetables };

// The rule that follows the planner's change of one option (the option already holds its new
// value): selections need students of units and programs, the arrangement rows need
// programs, the timetables need the arrangement rows. A rule sets everything it needs and
// raises no further rule; the mentors have none.
void ApplyOptionRule(CopyOptions& options, CopyOption changed);

// The name of a new arrangement: refused when empty after trimming, or when it is already the
// name of an arrangement (compared without regard to case).
core::Outcome CheckArrangementName(db::Connection& conn, const QString& name);

// Every arrangement, ordered by name (the list of the selection page; its IME column gives
// the largest length of a name).
void OpenArrangementList(db::Recordset& rs, db::Connection& conn);

// The number of timetables (URNIKI rows) of an arrangement.
int CountTimetables(db::Connection& conn, int arrangementId);

// Copies arrangement sourceId to a new arrangement named name (trimmed) and returns its id.
// Throws DbError; then nothing is written. The name is not checked here.
int CopyArrangementRows(db::Connection& conn, int sourceId, const QString& name,
                        const CopyOptions& options);

// CopyArrangementRows on the project, then the copy becomes the current arrangement with no
// current timetable and turn (its name is set when the selection page shows it).
int CopyArrangement(db::Connection& conn, int sourceId, const QString& name,
                    const CopyOptions& options);

}  // namespace dd::arrangements
