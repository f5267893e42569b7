#pragma once
// What the units page reads and writes. Arrangements, programs and timetables name unit
// groups only, so every unit lives twice: as the ODDELKI row and as its own general group
// in SKUPINE_ODDELKOV with the same ID, label and name, tied by the membership (id, id).
// A new unit is also enrolled in every arrangement (shift 1, no mentor). Storing a unit keeps
// the pair in step; deleting it takes its own group, the unit, and every unit group that is
// left without members.
//
// The caller runs each store and delete inside one transaction (the record tab does), so
// a failing statement leaves none of the rows. Helpers do not catch.

#include <QString>
#include <QVariant>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::basicdata {

// The typed texts of one unit, stored through EmptyToNull (trimmed, "" as Null).
struct UnitFields {
    QString label;  // OZNAKA
    QString name;   // IME
};

// The units (OZNAKA, IME, ID) ordered by label.
void OpenUnits(db::Recordset& rs, db::Connection& conn);
// The id of a new unit: free both among units and among unit groups.
int NextUnitId(db::Connection& conn);
// Writes the fields into the current row of rs and updates it. A new row (adding) first
// takes NextUnitId and then gets its own group, membership and enrolments; an edited one
// rewrites its own group's label and name.
void StoreUnit(db::Recordset& rs, db::Connection& conn, const UnitFields& fields, bool adding);
// Lessons in timetables that have a validity, of arrangement rows of any unit group that
// has the unit as a member (its own group or a "$" group).
int ScheduledUnitLessons(db::Connection& conn, const QVariant& unitId);
// Whether arrangement rows of any unit group with the unit as a member exist.
bool UnitHasArrangementRows(db::Connection& conn, const QVariant& unitId);
// Deletes the rows that name the unit without a cascade (rooms, bans, frames, absences,
// students, elective sets), the own group, the unit and the unit groups left without
// members; the cascades take memberships, enrolments, program links, arrangement rows and
// their lessons.
void DeleteUnit(db::Connection& conn, const QVariant& unitId);

}  // namespace dd::basicdata
