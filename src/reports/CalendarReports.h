#pragma once
// The calendar, absence and substitution reports of one day or one school year (pages 103 to
// 110). BuildCalendarReports begins the document with the standard header and the page footer
// for each of them, prints the five plain lists itself (one query, one table each) and hands
// the three substitution pages to the builders of ReplacementReports.h.
//
//   103 "Schedule"         the validity intervals that reach into From..To, with their own dates
//   104 "Holidays"         the holiday intervals that reach into From..To
//   105 "Absent teachers"  one row per absence of the report date that costs lessons: the
//   106 "Absent units"     labels of its first and last period joined by " - " and the number
//   107 "Occupied rooms"   of the day's lessons (timetable, turn, weekday) inside it
//
// From and To are applied as they stand, also when From is after To. The one-day pages read
// the report date's resolution (ReportDate); a holiday or a day without a timetable matches
// no lesson, so those lists hold their caption row alone. Rows are per absence, so two
// absences of a teacher that day are two rows and two teachers of one name stay apart.
//
// Every date and id is a bound value. Nothing is caught: a failing query travels to the
// output handler.

#include <QDate>
#include <QString>

#include "reports/ReportDates.h"

namespace dd::db {
class Connection;
}

namespace dd::reports {

struct CalendarReportInput {
    int pageId = 0;
    QDate from;            // pages 103 and 104: the pickers as they stand
    QDate to;
    QDate reportDate;      // pages 105 to 110: the working date
    ReportDate resolution; // its timetable, weekday and turn
    QString projectFileName;
    bool details = false;         // "Details" of pages 108 and 109
    bool wholeTimetable = false;  // "Print whole timetable" of page 108
};

// The system's long date form, as the report names carry it.
QString LongDateText(const QDate& date);

// True when the page is one of 103 to 110 (and the document was built); false, with the
// document untouched, for any other page.
bool BuildCalendarReports(db::Connection& conn, const CalendarReportInput& input);

}  // namespace dd::reports
