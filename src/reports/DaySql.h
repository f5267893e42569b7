#pragma once
// SQL fragments of the day and realization reports over the lessons of one date: a lesson
// of the date (its weekday, timetable and turn as the bound :IzbranDan, :IzbranUrnik,
// :IzbranTurnus) and whether a unit, a teacher, a room or a whole unit group is absent at a
// period of a date. The arguments are our own column expressions, never typed text; every
// value stays a bound parameter.

#include <QString>

namespace dd::reports::sql {

// The bound report date.
inline constexpr const char* kDatum = "date(:Datum)";

// TERMINI row t is a lesson of the day.
QString LessonOfDay(const QString& t);
// An absence row of the object on date covers period.
QString UnitAbsent(const QString& unit, const QString& period, const QString& date = kDatum);
QString TeacherAbsent(const QString& teacher, const QString& period,
                      const QString& date = kDatum);
QString RoomAbsent(const QString& room, const QString& period, const QString& date = kDatum);
// Every member unit of the unit group is absent at period (a group without members never is).
QString GroupAbsent(const QString& group, const QString& period, const QString& date = kDatum);

}  // namespace dd::reports::sql
