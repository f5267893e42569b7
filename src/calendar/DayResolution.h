#pragma once
// The one rule by which a date resolves to its timetable, its weekday and its turn. The year
// calendar paints every day by it, the validity dialogs re-anchor a cut interval by it, and
// the absence register, the substitution planner and the reports resolve their dates by it,
// so that a date has the same turn everywhere.
//
//   TurnList      the turns other than turn 0 (TURNUSI by ID); a turn of a date is a position
//                 in it. Read it once (ReadTurnList) and pass it to every call that needs it.
//   DolociTurnus  the position of the turn of a date inside a validity interval: weeks count
//                 from the Monday-to-Sunday week that contains VELJA_OD (week 0) and rotate
//                 through STEVILO_TURNUSOV consecutive positions of the list from the start
//                 turn's position (a start turn missing from the list counts as position 0).
//   ReanchoredStartTurn  the start turn of the later piece of a cut interval: the turn that
//                 the old row gave to its new first day.
//   DayResolver   ResolveCalendarDay for one date or many: holiday (PROSTI_DNEVI) first, then
//                 the weekday (URNIK_DAN's DAN or the real one), the timetable of the one
//                 VELJAVNOST_URNIKA row that contains the date, and its turn. The week, and so
//                 the turn, always come from the real date, also on a changed day.
//
// "No turn": a project without a turn other than 0, or a stored STEVILO_TURNUSOV below 1, has
// no rotation; the rule then gives no turn (std::nullopt, CalendarDay::turn empty) instead of
// dividing by zero, and the caller shows the day without one.
//
// Weekdays are 1 = Monday to 7 = Sunday throughout. Dates are bound as ISO values. The
// functions do not catch: a database failure travels to the caller's handler.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace dd::db {
class Connection;
}

namespace dd::calendar {

inline constexpr const char* kNoTimetableText = "No timetable is scheduled.";

// The turns other than turn 0, by ID ascending (CalendarTurnIds / CalendarTurnLabels).
struct TurnList {
    QVector<int> ids;
    QStringList labels;

    int size() const { return static_cast<int>(ids.size()); }
    // The first position whose id equals turnId; size() when the id is not in the list.
    int positionOf(int turnId) const;
};
TurnList ReadTurnList(db::Connection& conn);

// One row of VELJAVNOST_URNIKA.
struct ValidityRow {
    int id = -1;
    int timetableId = -1;  // ID_URNIKA
    QDate from;            // VELJA_OD
    QDate to;              // VELJA_DO
    int turnCount = 0;     // STEVILO_TURNUSOV
    int startTurnId = 0;   // ZACETNI_TURNUS_IZMENE_A
};

// 1 = Monday to 7 = Sunday.
inline int Weekday(const QDate& date) {
    return date.dayOfWeek();
}
// The number of the week of date counted from the Monday-to-Sunday week that contains
// firstDay (week 0). Dates before firstDay give negative weeks.
int WeekNumber(const QDate& date, const QDate& firstDay);

// The position in turns of the turn of Datum in the interval that starts on VeljaOd with
// ZacetniTurnus and SteviloTurnusov; no turn for an empty list or a count below 1.
std::optional<int> DolociTurnus(const QDate& Datum, const QDate& VeljaOd, int ZacetniTurnus,
                                int SteviloTurnusov, const TurnList& turns);
inline std::optional<int> DolociTurnus(const QDate& Datum, const ValidityRow& row,
                                       const TurnList& turns) {
    return DolociTurnus(Datum, row.from, row.startTurnId, row.turnCount, turns);
}

// The turn id that row gives to newFirstDay: the start turn of the piece of row that runs
// from newFirstDay on (same STEVILO_TURNUSOV). No turn when the rule gives none.
std::optional<int> ReanchoredStartTurn(const ValidityRow& row, const QDate& newFirstDay,
                                       const TurnList& turns);

// The turn of a resolved day.
struct DayTurn {
    int position = 0;  // in the turn list
    int id = 0;        // TURNUSI.ID
    QString label;     // TURNUSI.OZNAKA
};

// What a date is in the calendar.
struct CalendarDay {
    QDate date;
    bool holiday = false;
    QString holidayReason;    // RAZLOG of the holiday
    int weekday = 0;          // whose lessons are held: URNIK_DAN.DAN or the real weekday
    QString weekdayName;      // the regional name of weekday
    bool changedDay = false;  // weekday comes from URNIK_DAN
    int timetableId = -1;     // ID_URNIKA in force, -1 on a holiday or without one
    // IME of the timetable in force; the holiday's reason on a holiday; kNoTimetableText
    // without a validity row.
    QString timetableName;
    std::optional<ValidityRow> validity;  // the row that contains the date
    std::optional<DayTurn> turn;          // only with a timetable in force
};

// Resolves dates of one project; reads the turn list once, so a range of dates costs three
// small queries a day.
class DayResolver {
  public:
    explicit DayResolver(db::Connection& conn);
    DayResolver(db::Connection& conn, TurnList turns);

    CalendarDay resolve(const QDate& date) const;
    const TurnList& turns() const { return turns_; }

  private:
    db::Connection& conn_;
    TurnList turns_;
};

// The day resolution of one date (reads the turn list itself).
CalendarDay ResolveCalendarDay(db::Connection& conn, const QDate& Datum);

}  // namespace dd::calendar
