#pragma once
// Holidays (PROSTI_DNEVI): date intervals with a reason on which no timetable runs. Holidays
// never overlap one another and always have a reason; they may lie inside validity intervals.
//
// Adding a holiday over dates with absences of teachers, units or rooms voids them: the first
// press only warns (DeletionWarning()), the next one deletes the substitutions and the
// absences of those dates and adds the holiday, in one transaction. Substitutions on dates
// without absences stay. A reason longer than its column fails as the database would and
// writes nothing. Deleting a holiday deletes that row alone. A range given backwards is stored
// forwards, so the day resolution finds the holiday on every one of its days.

#include <QString>

#include "calendar/DateEntry.h"
#include "calendar/DeletionWarning.h"
#include "core/Outcome.h"

namespace dd::db {
class Connection;
}

namespace dd::calendar {

inline constexpr const char* kTextSpecifyReason = "Specify reason.";
inline constexpr const char* kTextHolidaysOverlap = "Prosti dnevi se prekrivajo z ";

// What the planner typed into "Add holidays".
struct HolidayEntry {
    QString reason;
    QString fromText;
    QString toText;
};
// The typed holiday read: refused with "Specify reason." before the dates are looked at, then
// with "Invalid date format" (field: the DateField of the invalid date); else unchanged, with
// the forward range in range.
core::Outcome CheckHolidayEntry(const HolidayEntry& entry, DateRange& range);

// Absences of teachers, units and rooms dated inside the range.
int AbsencesIn(db::Connection& conn, const DateRange& range);

// Refused with "Prosti dnevi se prekrivajo z " and the reason of the first overlapping
// holiday; the deletion warning when absences lie in the range and the planner was not warned
// yet; else saved, the reason stored as typed.
core::Outcome AddHoliday(db::Connection& conn, const QString& reason, const DateRange& range,
                         bool warned);
void DeleteHoliday(db::Connection& conn, int holidayId);

}  // namespace dd::calendar
