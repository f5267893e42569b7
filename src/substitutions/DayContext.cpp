/*
 * Turns a calendar date into the DayContext whose ids the planner's queries bind, and supplies the
 * working date, filling it in on first use.
 */
#include "substitutions/DayContext.h"

#include "calendar/DayResolution.h"
#include "core/WorkingDates.h"
#include "platform/sys/Clock.h"

namespace dd::substitutions {

namespace {
const char* kBreak = "\r\n";
}

DayContext ResolveDay(db::Connection& conn, const QDate& date, const DayContext& previous) {
    const calendar::CalendarDay day = calendar::ResolveCalendarDay(conn, date);
    DayContext c;
    c.date = date;
    // Copied before the early return below, so a holiday keeps the earlier turn; a date with a
    // timetable overwrites both fields.
    c.DayTurnId = previous.DayTurnId;
    c.DayTurnLabel = previous.DayTurnLabel;
    c.DayNumber = day.weekday;
    c.DayName = day.weekdayName;
    c.calendarWeekday = calendar::Weekday(date);
    c.DayTimetableName = day.timetableName;
    c.holiday = day.holiday;
    // Both cases end here, but c.holiday stays false when just the timetable is missing.
    if (day.holiday || day.timetableId < 0) {
        c.DayTimetableId = -1;
        c.DayInfoText = QString::fromLatin1(kBreak) + day.timetableName;
        return c;
    }
    c.DayTimetableId = day.timetableId;
    if (day.turn) {
        c.DayTurnId = day.turn->id;
        c.DayTurnLabel = day.turn->label;
    } else {
        c.DayTurnId = 0;
        c.DayTurnLabel.clear();
    }
    QString text = QString::fromLatin1(kBreak) + "Time table" + ": " + day.timetableName;
    if (day.turn) text += QString::fromLatin1(kBreak) + kBreak + "Turn" + ": " + c.DayTurnLabel;
    text += QString::fromLatin1(kBreak) + kBreak + "Day" + ": " + c.DayName;
    c.DayInfoText = text;
    return c;
}

QDate WorkingDate() {
    // Held by reference, so the assignment below changes CurrentDate itself and not a copy.
    QDate& date = core::CurrentDate();
    if (!date.isValid()) date = sys::today();
    return date;
}

}  // namespace dd::substitutions
