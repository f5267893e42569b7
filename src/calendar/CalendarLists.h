#pragma once
// The lists of the calendar page: arrangements, the timetables of an arrangement, the
// validity rows of a timetable (page "Schedule"), the holidays (page "Holidays") and the
// changed days (page "Day change") from the first shown day of the year calendar on.

#include <QDate>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::calendar {

// ID, IME of every arrangement by name.
void OpenArrangements(db::Recordset& rs, db::Connection& conn);
// ID, Ime of the arrangement's timetables by name.
void OpenTimetables(db::Recordset& rs, db::Connection& conn, int arrangementId);
// The validity rows of the timetable by their first day (-1: none, an empty list).
void OpenValidities(db::Recordset& rs, db::Connection& conn, int timetableId);
// The holidays that end on or after firstShownDay, by their first day.
void OpenHolidays(db::Recordset& rs, db::Connection& conn, const QDate& firstShownDay);
// ID, DATUM and NovDan (the name of weekday DAN) of the changed days from firstShownDay on.
void OpenChangedDays(db::Recordset& rs, db::Connection& conn, const QDate& firstShownDay);

}  // namespace dd::calendar
