/*
 * Counts school days by walking the dates of each validity interval and adding them up per
 * timetable. walk reads the intervals, loads the holidays and changed days into a PeriodCalendar,
 * fills one table of counts and hands it to a callback whenever the timetable changes.
 * CountSchoolDays and IzacunajRealizacijoUrnikov differ only in that callback: one collects list
 * entries, the other report rows. The grouping rests on the order of the rows from readValidity,
 * where the intervals of one timetable have to stand next to each other.
 */
#include "reports/SchoolDays.h"

#include <QHash>

#include "core/Tables.h"
#include "platform/db/Reader.h"

namespace dd::reports {
namespace {

constexpr int kFriday = 5;

// The holidays and changed days of the period, read once.
class PeriodCalendar {
  public:
    // holiday_ has one flag per date, with from at index 0: 1 to 5 March gives five flags, 0 to 4.
    // A period that ends before it begins gets no flags.
    PeriodCalendar(db::Connection& conn, const QDate& from, const QDate& to)
        : from_(from), holiday_(from <= to ? from.daysTo(to) + 1 : 0, false) {
        // Two ranges overlap when each begins no later than the other ends, hence to is bound
        // first and from second.
        db::Reader holidays(conn,
                            "SELECT DATUM_OD, DATUM_DO FROM PROSTI_DNEVI "
                            "WHERE DATUM_OD <= date(?) AND DATUM_DO >= date(?)",
                            {to, from});
        while (holidays.next()) {
            // Both ends are cut to the period, since the loop writes by index without a bounds
            // check. For a period of 1 to 30 April, a holiday from 27 April to 2 May sets the
            // indexes 26 to 29.
            const QDate first = std::max(QDate::fromString(holidays.text(0).left(10), Qt::ISODate), from);
            const QDate last = std::min(QDate::fromString(holidays.text(1).left(10), Qt::ISODate), to);
            for (qint64 i = from.daysTo(first); i <= from.daysTo(last); ++i)
                holiday_[static_cast<size_t>(i)] = true;
        }
        db::Reader changed(conn, "SELECT DATUM, DAN FROM URNIK_DAN WHERE DATUM >= date(?) AND "
                                 "DATUM <= date(?) ORDER BY ID",
                           {from, to});
        while (changed.next()) {
            const QDate d = QDate::fromString(changed.text(0).left(10), Qt::ISODate);
            // Rows come in ID order and a date already present is skipped, so of several rows for
            // one date the one with the lowest ID counts.
            if (d.isValid() && !changedDays_.contains(d.toJulianDay()))
                changedDays_.insert(d.toJulianDay(), changed.toInt(1));
        }
    }
    // d has to lie inside the period, as the index is not checked; walk cuts each interval to the
    // period before it asks.
    bool holiday(const QDate& d) const { return holiday_[static_cast<size_t>(from_.daysTo(d))]; }
    // The stored DAN is returned unchecked, so the caller has to test its range before using it as
    // an index.
    int weekday(const QDate& d) const {
        return changedDays_.value(d.toJulianDay(), calendar::Weekday(d));
    }

  private:
    QDate from_;
    std::vector<bool> holiday_;
    QHash<qint64, int> changedDays_;
};

struct ValidityRow {
    QString label;  // arrangement " - " timetable
    calendar::ValidityRow row;
};

// The three conditions catch an interval that begins in the period, ends in it or spans it: for
// April, 1 March to 31 May meets only the third. The ids in ORDER BY keep two timetables of the
// same name apart, which walk needs for its grouping. DISTINCT stops identical interval rows from
// counting their days twice.
std::vector<ValidityRow> readValidity(db::Connection& conn, const QDate& from, const QDate& to) {
    db::Reader r(conn,
                 "SELECT DISTINCT PREDMETNIKI.IME AS ImePredmetnika, URNIKI.IME AS ImeUrnika, "
                 "PREDMETNIKI.ID AS IDPredmetnika, URNIKI.ID AS IdUrnika, "
                 "VELJAVNOST_URNIKA.VELJA_OD, VELJAVNOST_URNIKA.VELJA_DO, "
                 "VELJAVNOST_URNIKA.ZACETNI_TURNUS_IZMENE_A, VELJAVNOST_URNIKA.STEVILO_TURNUSOV "
                 "FROM URNIKI INNER JOIN PREDMETNIKI ON URNIKI.ID_PREDMETNIKA = PREDMETNIKI.ID "
                 "INNER JOIN VELJAVNOST_URNIKA ON URNIKI.ID = VELJAVNOST_URNIKA.ID_URNIKA "
                 "WHERE (VELJA_OD >= date(:Od) AND VELJA_OD <= date(:Do)) "
                 "OR (VELJA_DO >= date(:Od) AND VELJA_DO <= date(:Do)) "
                 "OR (VELJA_OD < date(:Od) AND VELJA_DO > date(:Do)) "
                 "ORDER BY ImePredmetnika COLLATE LOCALE, IDPredmetnika, ImeUrnika COLLATE LOCALE, "
                 "IdUrnika, VELJA_OD",
                 QVariantMap{{"Od", from}, {"Do", to}});
    std::vector<ValidityRow> rows;
    while (r.next()) {
        ValidityRow v;
        v.label = r.text(0) + " - " + r.text(1);
        v.row.timetableId = r.toInt(3);
        v.row.from = QDate::fromString(r.text(4).left(10), Qt::ISODate);
        v.row.to = QDate::fromString(r.text(5).left(10), Qt::ISODate);
        v.row.startTurnId = r.toInt(6);
        v.row.turnCount = r.toInt(7);
        rows.push_back(v);
    }
    return rows;
}

}  // namespace

SchoolDayCounter::SchoolDayCounter(db::Connection& conn, calendar::TurnList turns)
    : conn_(conn), turns_(std::move(turns)) {}

void SchoolDayCounter::walk(const QDate& from, const QDate& to, const Flush& flush) {
    const std::vector<ValidityRow> rows = readValidity(conn_, from, to);
    if (rows.empty()) return;
    const PeriodCalendar period(conn_, from, to);
    // Each turn gets eight slots so that weekdays 1 to 7 index directly; slot 0 stays unused.
    DayCounts counts(static_cast<size_t>(turns_.size()), std::array<int, 8>{});
    int previous = -1;
    QString label;
    for (const ValidityRow& v : rows) {
        if (v.row.timetableId != previous) {
            // The finished timetable has to be handed over before the counts are cleared for the
            // next one; -1 marks that none has been started yet.
            if (previous != -1) flush(previous, label, counts);
            counts.assign(counts.size(), std::array<int, 8>{});
            previous = v.row.timetableId;
            label = v.label;
        }
        const QDate start = std::max(v.row.from, from);
        const QDate end = std::min(v.row.to, to);
        // Runs zero times when the cut interval is empty.
        for (QDate d = start; d <= end; d = d.addDays(1)) {
            if (period.holiday(d)) continue;
            // Takes the whole interval row and not the cut start, so the rotation does not shift
            // with the chosen period.
            const std::optional<int> turn = calendar::DolociTurnus(d, v.row, turns_);
            const int weekday = period.weekday(d);
            // Guards both indexes below: a day without a turn has no position, and a changed day
            // may carry a number outside 1 to 7.
            if (!turn || weekday < 1 || weekday > 7) continue;
            ++counts[static_cast<size_t>(*turn)][static_cast<size_t>(weekday)];
        }
    }
    // The loop hands over a timetable only when the next one begins, so the last one is still
    // waiting here.
    flush(previous, label, counts);
}

// Monday to Friday of every turn, in turn and weekday order, where the days are not 0.
void SchoolDayCounter::AppendDayCountEntries(DayCountList& list, int timetableId,
                                             const DayCounts& counts) const {
    for (int t = 0; t < turns_.size(); ++t)
        for (int w = 1; w <= kFriday; ++w)
            if (const int days = counts[size_t(t)][size_t(w)])
                list.push_back({timetableId, turns_.ids[t], w, days});
}

// One row per turn with days: label, turn, the days of Monday to Friday (empty where 0).
void SchoolDayCounter::AppendDayCountRows(printing::ReportArray& table, const QString& label,
                                          const DayCounts& counts) const {
    for (int t = 0; t < turns_.size(); ++t) {
        bool hasRow = false;
        for (int w = 1; w <= kFriday; ++w) {
            const int days = counts[size_t(t)][size_t(w)];
            if (!days) continue;
            // The row is added at the first weekday with days, so a turn without them leaves no
            // blank row. Every column grows together, which keeps them equally long and lets
            // back() address this row.
            if (!hasRow) {
                for (auto& column : table) column.emplace_back();
                table[0].back() = label;
                table[1].back() = turns_.labels.value(t);
                hasRow = true;
            }
            // Columns 0 and 1 hold label and turn, so Monday (1) goes to column 2 and Friday (5)
            // to column 6.
            table[size_t(w + 1)].back() = days;
        }
    }
}

DayCountList SchoolDayCounter::CountSchoolDays(const QDate& from, const QDate& to) {
    DayCountList list;
    walk(from, to, [&](int timetableId, const QString&, const DayCounts& counts) {
        AppendDayCountEntries(list, timetableId, counts);
    });
    return list;
}

printing::ReportArray SchoolDayCounter::IzacunajRealizacijoUrnikov(const QDate& from,
                                                                  const QDate& to) {
    // The caption row is written before the walk, so a period without a timetable in force still
    // returns a table with that one row.
    printing::ReportArray table(7);
    table[0].push_back(QStringLiteral("Time table:   "));
    table[1].push_back(QStringLiteral("Turn"));
    for (int w = 1; w <= kFriday; ++w) table[size_t(w + 1)].push_back(core::DayAbbreviations(w));
    walk(from, to, [&](int, const QString& label, const DayCounts& counts) {
        AppendDayCountRows(table, label, counts);
    });
    return table;
}

}  // namespace dd::reports
