#pragma once
// What the mentors-and-shifts page reads and writes: the units of an arrangement with their
// mentor and shift, the teachers offered as mentors and the shifts, and the save of the two
// columns of one unit's row.
//
// Helpers do not catch: a failure travels to the page's handler, which reports it.

#include <QVariant>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::arrangements {

// The shift of a unit must name a row of the shifts' list: refused when its text is empty
// or names no row (listed false).
core::Outcome CheckUnitShift(const QString& shift, bool listed);

// The ODDELKI_V_PREDMETNIKU rows of the arrangement joined to unit, shift and (when set)
// mentor, by the unit's label: OZNAKA, IME_ODDELKA, OZNAKA_RAZREDNIKA, ID_IZMENE, IZMENA,
// ID_RAZREDNIKA, ID_PREDMETNIKA, ID_ODDELKA. A row whose shift is missing is not listed.
void OpenMentorRows(db::Recordset& rs, db::Connection& conn, const QVariant& arrangementId);
// The teachers with RAZREDNIK, their full name (the label without a surname), by that name.
void OpenMentorTeachers(db::Recordset& rs, db::Connection& conn);
// Every shift.
void OpenShifts(db::Recordset& rs, db::Connection& conn);
// Writes the mentor (Null for none) and the shift of the unit's row in the arrangement.
void StoreMentorAndShift(db::Connection& conn, const QVariant& arrangementId,
                         const QVariant& unitId, const QVariant& mentorId, const QVariant& shiftId);

}  // namespace dd::arrangements
