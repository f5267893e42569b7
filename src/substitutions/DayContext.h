#pragma once
// The day of the working date as the absence register and the substitution planner keep it:
// the calendar's resolution of the date (calendar/DayResolution.h) put into the names both
// pages read and bind (DayTimetableId, DayTurnId, DayNumber ...), with the information text
// shown under the month picker.
//
// On a holiday, and without a validity interval, DayTimetableId is -1 so every lesson query
// of the date returns nothing; the turn then keeps the value of the previous date (the
// caller passes the previous context in). A date inside an interval of a project without a
// turn other than 0 has no rotation: its turn is 0 with an empty label, and the information
// text leaves the turn out instead of failing.

#include <QDate>
#include <QString>

namespace dd::db {
class Connection;
}

namespace dd::substitutions {

struct DayContext {
    QDate date;
    int DayTimetableId = -1;
    QString DayTimetableName;
    int DayTurnId = 0;
    QString DayTurnLabel;
    int DayNumber = 0;      // whose lessons are held: URNIK_DAN.DAN or the real weekday
    QString DayName;        // the regional name of DayNumber
    QString DayInfoText;    // the label under the calendar
    int calendarWeekday = 0;  // the real weekday of the date (reservations follow it)
    bool holiday = false;

    // Absences can be added or removed only while a timetable is in force.
    bool timetableInForce() const { return DayTimetableId >= 0; }
};

// ResolveDay: the day of date; previous gives the turn kept on a day without a timetable.
DayContext ResolveDay(db::Connection& conn, const QDate& date,
                      const DayContext& previous = DayContext{});

// The working date of the pages: CurrentDate, set to today (the program's clock) while it is
// still unset.
QDate WorkingDate();

}  // namespace dd::substitutions
