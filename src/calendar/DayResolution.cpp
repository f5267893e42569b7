/*
 * Turns a date into what the calendar holds for it, through a chain of lookups that stops early on
 * a holiday or when no validity row contains the date. The turn is then plain arithmetic on the
 * row found: the week number, folded into the rotation length, is added to the start turn's
 * position and wrapped at the end of the turn list.
 */
#include "calendar/DayResolution.h"

#include "core/Tables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::calendar {
namespace {

// Floor division and a modulo that is never negative, so that dates before the first day
// of an interval still land on a week and a turn of the rotation.
qint64 floorDiv(qint64 a, qint64 b) {
    // C++ division cuts towards zero, so a negative a is rounded down by hand: floorDiv(-1, 7) is
    // -((1 + 6) / 7) = -1, where plain division gives 0. b must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
qint64 floorMod(qint64 a, qint64 b) {
    // With b = 3, a = -1 gives -1 - (-1 * 3) = 2, the last step of the rotation.
    return a - floorDiv(a, b) * b;
}

ValidityRow validityOf(const db::Recordset& rs) {
    ValidityRow row;
    row.id = rs.value("ID").toInt();
    row.timetableId = rs.value("ID_URNIKA").toInt();
    row.from = rs.value("VELJA_OD").toDate();
    row.to = rs.value("VELJA_DO").toDate();
    row.turnCount = rs.value("STEVILO_TURNUSOV").toInt();
    row.startTurnId = rs.value("ZACETNI_TURNUS_IZMENE_A").toInt();
    return row;
}

}  // namespace

int TurnList::positionOf(int turnId) const {
    const auto i = ids.indexOf(turnId);
    return i < 0 ? size() : static_cast<int>(i);
}

TurnList ReadTurnList(db::Connection& conn) {
    TurnList turns;
    db::Recordset rs;
    rs.open(conn, "SELECT ID, OZNAKA FROM TURNUSI WHERE ID <> 0 ORDER BY ID");
    for (; !rs.eof(); rs.moveNext()) {
        turns.ids << rs.value("ID").toInt();
        turns.labels << rs.value("OZNAKA").toString();
    }
    return turns;
}

int WeekNumber(const QDate& date, const QDate& firstDay) {
    // Moves the count back to the Monday of firstDay's week. For a Wednesday the offset is 2: the
    // Sunday 4 days later gives 6 / 7 = 0, the Monday 5 days later 7 / 7 = 1.
    const qint64 offset = Weekday(firstDay) - 1;
    return static_cast<int>(floorDiv(firstDay.daysTo(date) + offset, 7));
}

std::optional<int> DolociTurnus(const QDate& Datum, const QDate& VeljaOd, int ZacetniTurnus,
                                int SteviloTurnusov, const TurnList& turns) {
    const int m = turns.size();
    if (m == 0 || SteviloTurnusov < 1 || !Datum.isValid() || !VeljaOd.isValid())
        return std::nullopt;
    const qint64 week = WeekNumber(Datum, VeljaOd);
    const qint64 step = floorMod(week, SteviloTurnusov);
    const qint64 start = turns.positionOf(ZacetniTurnus);
    // A start turn missing from the list comes in as m, which the modulo takes to 0. With m = 3,
    // start 2 and step 2, the position is 4 % 3 = 1.
    return static_cast<int>((start + step) % m);
}

std::optional<int> ReanchoredStartTurn(const ValidityRow& row, const QDate& newFirstDay,
                                       const TurnList& turns) {
    const auto position = DolociTurnus(newFirstDay, row, turns);
    if (!position) return std::nullopt;
    return turns.ids[*position];
}

DayResolver::DayResolver(db::Connection& conn) : DayResolver(conn, ReadTurnList(conn)) {}

DayResolver::DayResolver(db::Connection& conn, TurnList turns)
    : conn_(conn), turns_(std::move(turns)) {}

CalendarDay DayResolver::resolve(const QDate& date) const {
    CalendarDay day;
    day.date = date;
    day.weekday = Weekday(date);
    day.weekdayName = core::DayNames(day.weekday);

    // COALESCE turns a null RAZLOG into an empty text, so a holiday without a reason still counts:
    // the check below asks whether there is a value, not whether it has text.
    const QVariant reason = conn_.scalar(
        "SELECT COALESCE(RAZLOG, '') FROM PROSTI_DNEVI WHERE DATUM_OD <= ?1 AND DATUM_DO >= ?1 "
        "ORDER BY DATUM_OD",
        {date});
    if (reason.isValid()) {
        day.holiday = true;
        day.holidayReason = reason.toString();
        day.timetableName = day.holidayReason;
        return day;
    }

    const QVariant changed = conn_.scalar("SELECT DAN FROM URNIK_DAN WHERE DATUM = ?", {date});
    if (!changed.isNull()) {
        day.changedDay = true;
        day.weekday = changed.toInt();
        day.weekdayName = core::DayNames(day.weekday);
    }

    db::Recordset rs;
    rs.open(conn_,
            "SELECT URNIKI.IME, VELJAVNOST_URNIKA.* FROM URNIKI INNER JOIN VELJAVNOST_URNIKA "
            "ON URNIKI.ID = VELJAVNOST_URNIKA.ID_URNIKA "
            "WHERE VELJAVNOST_URNIKA.VELJA_OD <= ?1 AND VELJAVNOST_URNIKA.VELJA_DO >= ?1 "
            "ORDER BY VELJAVNOST_URNIKA.VELJA_OD",
            {date});
    if (rs.eof()) {
        day.timetableName = QString::fromLatin1(kNoTimetableText);
        return day;
    }
    // The query takes just IME from URNIKI, so the plain ID that validityOf reads is the validity
    // row's own.
    const ValidityRow row = validityOf(rs);
    day.validity = row;
    day.timetableId = row.timetableId;
    day.timetableName = rs.value("IME").toString();
    if (const auto position = DolociTurnus(date, row, turns_))
        day.turn = DayTurn{*position, turns_.ids[*position], turns_.labels[*position]};
    return day;
}

CalendarDay ResolveCalendarDay(db::Connection& conn, const QDate& Datum) {
    return DayResolver(conn).resolve(Datum);
}

}  // namespace dd::calendar
