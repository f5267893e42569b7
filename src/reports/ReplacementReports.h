#pragma once
// What the absences of one day do to its lessons, in three reports that BuildCalendarReports
// (CalendarReports.h) hands its pages to after it has begun the document:
//
//   NapolniNadomescanjaOddelka (109, "Replacements in units"): per unit, every lesson it
//     loses because the planned teacher is absent or the room is occupied at that period, with
//     the stored substitution (teacher, room, subject), "free" when none is stored, "no room"
//     and "engag." for a substitution without room or subject; a unit absent at that period
//     loses nothing. With "Details" the planned teacher and subject follow ("Whom", "What").
//   NapolniNadomescanjaSprosceneUre (110, "Freed teachers"): per present teacher, the lessons
//     whose unit group is absent as a whole (every member unit absent at that period).
//   NapolniNadomescanjaUcitelja (108, "Replacements for teachers"): per teacher whose day
//     changes, that day's lines: released lessons (all units absent), lessons cancelled by an
//     occupied room, the substitutions the teacher takes with their remark, and with "Print
//     whole timetable" the teacher's unchanged lessons ("regular class").
//
// The rows come from one query each, over the saved queries of the date (OdsotnostiUciteljev,
// OdsotnostiProstorov, SuplenceDan) with the date, weekday, timetable and turn bound; a day
// without a timetable lists nothing. A unit group without any member unit never counts as
// absent as a whole. Nothing is caught: a failing query travels to the output handler.

#include <QDate>

#include "reports/ReportDates.h"

namespace dd::db {
class Connection;
}

namespace dd::reports {

// The report date and its resolution.
struct ReplacementDay {
    QDate date;
    ReportDate resolution;
};

void NapolniNadomescanjaOddelka(db::Connection& conn, const ReplacementDay& day, bool details);
void NapolniNadomescanjaSprosceneUre(db::Connection& conn, const ReplacementDay& day);
void NapolniNadomescanjaUcitelja(db::Connection& conn, const ReplacementDay& day, bool details,
                                 bool wholeTimetable);

}  // namespace dd::reports
