#pragma once
// The dates of the report pages: the resolution of one report date (whose lessons the day
// has), the turn of a date inside a validity interval, and the periods the date pages start
// with. "Today" is the program's clock (platform/sys/Clock.h), so tests fix it.
//
// ResolveReportDate and DolociTurnus are thin calls of the calendar's day resolver
// (calendar/DayResolution.h): a date has the same timetable, weekday and turn in the reports
// as in the calendar, the absences and the substitutions. What the report pages keep of a
// resolution is the three members of ReportDate, and a resolution that ends early leaves
// the later members as they were:
//   holiday                 timetableId := -1 (weekday and turn untouched)
//   no validity interval    weekday := the date's, timetableId := -1 (turn untouched)
//   interval without turns  (a stored number of turns below 1, or a project without a turn
//                           other than 0) weekday set, timetableId := -1, turnId := -1: the
//                           day has no turn of the rotation and so no lessons, where the
//                           turn arithmetic would divide by zero
//   otherwise               all three from the interval's row
// Weekdays are 1 = Monday to 7 = Sunday.

#include <QDate>
#include <utility>

#include "calendar/DayResolution.h"

namespace dd::db {
class Connection;
}

namespace dd::reports {

inline constexpr int kNoTurn = -1;

struct ReportDate {
    int timetableId = -1;  // DateTimetableId: URNIKI.ID in force, -1 for none
    int weekday = 0;       // DateWeekday: whose lessons the day follows
    int turnId = kNoTurn;  // DateTurnId: TURNUSI.ID of the day's turn
};

// Resolves d into date (see above); turns is the window's turn list.
void ResolveReportDate(db::Connection& conn, const calendar::TurnList& turns, const QDate& d,
                       ReportDate& date);

// The index into turns of the turn of d inside the interval that begins on validFrom with
// startTurnId and rotates every turnsInRotation weeks; kNoTurn where the rotation has no turn.
int DolociTurnus(const QDate& d, const QDate& validFrom, int startTurnId, int turnsInRotation,
                 const calendar::TurnList& turns);

// 1 September to 30 June of the school year that today lies in (it begins in September).
std::pair<QDate, QDate> SchoolYearRange(const QDate& today);
// The first day of the month before today's month.
QDate FirstDayOfPreviousMonth(const QDate& today);

}  // namespace dd::reports
