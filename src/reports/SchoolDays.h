#pragma once
// The school days of the timetables in force over a period, per timetable, turn and weekday:
// the base of every realization report. SchoolDayCounter walks each validity interval of
// every timetable (all arrangements) that overlaps the period, date by date inside the
// period, leaves out the holidays (also on changed days) and counts each remaining date
// under the turn the interval's rotation gives it (anchored at the interval's own first
// day, not at the period's) and under its weekday (a changed day's DAN, else the real one).
//
//   CountSchoolDays  the day-count list: one entry per timetable, turn and weekday Monday
//                    to Friday with days, timetables in the order of their arrangement's and
//                    their own name, turns in list order, weekdays ascending; two intervals
//                    of one timetable add up into one set of entries.
//   IzacunajRealizacijoUrnikov  the same walk as the table of page 111: per timetable one
//                    row per turn with days, the days of Monday to Friday in columns 2 to 6
//                    (empty where 0).
//
// The day counts of one timetable are sized by the project's turns, so any number of turns
// counts; a project without a turn other than 0, or an interval whose number of turns is
// below 1, has no rotation and counts nothing. Saturdays and Sundays count under weekdays 6
// and 7 and never leave the counts, unless a changed day gives them a weekday's number.
//
// The period comes from the caller (the report window's pickers, which follow the clock);
// the holidays and changed days of the period are read once per run and looked up in
// memory, which answers every date as the per-date holiday test would. Dates are bound.
// Nothing is caught: a failing query travels to the caller.

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "calendar/DayResolution.h"
#include "printing/ReportTables.h"

namespace dd::db {
class Connection;
}

namespace dd::reports {

struct DayCountEntry {
    int TimetableId = 0;
    int TurnId = 0;
    int Weekday = 0;  // 1 Monday to 5 Friday
    int Days = 0;     // always above 0
};
using DayCountList = std::vector<DayCountEntry>;

class SchoolDayCounter {
  public:
    SchoolDayCounter(db::Connection& conn, calendar::TurnList turns);

    DayCountList CountSchoolDays(const QDate& from, const QDate& to);
    // Page 111: caption row "Time table:   ", "Turn" and the three-letter names of Monday
    // to Friday, then the rows of every timetable in force.
    printing::ReportArray IzacunajRealizacijoUrnikov(const QDate& from, const QDate& to);

  private:
    // DayCounts: [turn position][weekday 1..7] of one timetable.
    using DayCounts = std::vector<std::array<int, 8>>;
    // Called once per timetable with its id, its label (arrangement " - " timetable) and
    // its counts.
    using Flush = std::function<void(int timetableId, const QString& label, const DayCounts&)>;
    void walk(const QDate& from, const QDate& to, const Flush& flush);
    void AppendDayCountEntries(DayCountList& list, int timetableId, const DayCounts& counts) const;
    void AppendDayCountRows(printing::ReportArray& table, const QString& label,
                            const DayCounts& counts) const;

    db::Connection& conn_;
    calendar::TurnList turns_;
};

}  // namespace dd::reports
