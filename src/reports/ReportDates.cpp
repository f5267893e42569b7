/*
 * Settles which weekday, timetable and turn hold on a report date, with -1 as the timetable when
 * none applies, and computes default date ranges.
 */
#include "reports/ReportDates.h"

namespace dd::reports {

void ResolveReportDate(db::Connection& conn, const calendar::TurnList& turns, const QDate& d,
                       ReportDate& date) {
    const calendar::CalendarDay day = calendar::DayResolver(conn, turns).resolve(d);
    // A holiday leaves the weekday and turn as the caller passed them.
    if (day.holiday) {
        date.timetableId = -1;
        return;
    }
    date.weekday = day.weekday;
    if (!day.validity) {
        date.timetableId = -1;
        return;
    }
    if (!day.turn) {
        date.timetableId = -1;
        date.turnId = kNoTurn;
        return;
    }
    date.timetableId = day.timetableId;
    date.turnId = day.turn->id;
}

int DolociTurnus(const QDate& d, const QDate& validFrom, int startTurnId, int turnsInRotation,
                 const calendar::TurnList& turns) {
    return calendar::DolociTurnus(d, validFrom, startTurnId, turnsInRotation, turns)
        .value_or(kNoTurn);
}

std::pair<QDate, QDate> SchoolYearRange(const QDate& today) {
    // 15 July 2024 gives 1 September 2023 to 30 June 2024.
    const int first = today.month() >= 9 ? today.year() : today.year() - 1;
    return {QDate(first, 9, 1), QDate(first + 1, 6, 30)};
}

QDate FirstDayOfPreviousMonth(const QDate& today) {
    // Going to the first of the month before stepping back also handles January: 20 January 2025
    // gives 1 December 2024.
    return QDate(today.year(), today.month(), 1).addMonths(-1);
}

}  // namespace dd::reports
