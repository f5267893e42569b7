#pragma once
// Copying a timetable into a new timetable of the same arrangement (the dialog FKopirajUrnik
// in ui/ drives it): the new URNIKI row, the lessons of every turn whose arrangement row still
// exists, and the first periods of the units. The copy takes no validity interval, so it
// starts unscheduled; the printed flags of the copied lessons take their defaults.
//
// Everything runs on the given connection in one transaction: a failure leaves the project
// as it was and travels to the caller as dd::db::DbError.

#include <QString>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
}

namespace dd::timetable {

inline constexpr const char* kTextNameEmpty = "Name should not be empty.";
inline constexpr const char* kTextNameDuplicate = "Time table with same name already exists.";
inline constexpr const char* kTextCopying = "Copying ...";

// A timetable's name as typed: refused when blank after trimming (kTextNameEmpty).
core::Outcome CheckTimetableName(const QString& name);
// Checks the trimmed name against the timetables of the arrangement: refused when blank
// (kTextNameEmpty) or when a timetable of the arrangement has it, letter case ignored
// (kTextNameDuplicate).
core::Outcome CheckCopyName(dd::db::Connection& conn, int arrangementId, const QString& name);

// Copies the timetable under the trimmed name into the arrangement and returns the new
// timetable's id. Throws DbError (a duplicate name included) with nothing written.
int CopyTimetable(dd::db::Connection& conn, int arrangementId, int sourceTimetableId,
                  const QString& name);

}  // namespace dd::timetable
