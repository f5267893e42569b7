/*
 * Turns a window of twelve months into day cells and keeps the planner's selection as two dates.
 * Paint loads three lists from the database, fillDays lays days, holidays, validity intervals and
 * a selected range over the grid, and Paint then puts the changed days on top. The selection lives
 * in startdate and StopDate; startCell and stopCell are worked out from them again at each
 * painting. The navigation steps change the window and the dates but leave the cells as they were,
 * so a Paint has to follow before the cells match the new window.
 */
#include "calendar/YearCalendar.h"

#include <QLocale>
#include <exception>
#include <vector>

#include "calendar/DayResolution.h"
#include "core/Tables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::calendar {

// The three lists of the shown year, read once per painting.
struct PaintLists {
    struct Validity {
        ValidityRow row;
        // The timetable's name from URNIKI, kept beside the row because the information text needs
        // it.
        QString name;
    };
    struct Holiday {
        int id = -1;
        QDate from, to;
        QString reason;
    };
    struct ChangedDay {
        int id = -1;
        // The number of the weekday this date holds; Paint shows it as the digit and turns it into
        // a name with DayNames.
        int dan = 0;
        QDate date;
    };
    std::vector<Validity> validity;
    std::vector<Holiday> holidays;
    std::vector<ChangedDay> changedDays;
};

namespace {

// The rows of a table whose interval from fromColumn to toColumn reaches into first..end.
QString overlapCondition(const QString& fromColumn, const QString& toColumn) {
    // Three cases joined by OR: the row covers the first day, covers the end, or lies wholly
    // inside. The result has no outer brackets, so it must stand as the whole WHERE clause or be
    // bracketed before an AND. The query has to bind :first and :end. As the end is the day after
    // the last shown one, a row starting exactly there is read too, but matches no cell.
    return QStringLiteral(
               "(%1 <= :first AND %2 >= :first) OR (%1 <= :end AND %2 >= :end) "
               "OR (%1 >= :first AND %2 <= :end)")
        .arg(fromColumn, toColumn);
}

// Reads one list; a list that cannot be read counts as empty, so the painting goes on.
template <typename Read>
void readList(Read read) {
    try {
        // Rows pushed before a failure stay in the list, and each list has its own call, so one
        // failing query does not keep the others from being read.
        read();
    } catch (const std::exception&) {
    }
}

PaintLists readLists(db::Connection& conn, const QDate& first, const QDate& end) {
    PaintLists lists;
    const QVariantMap window{{"first", first}, {"end", end}};
    readList([&] {
        db::Recordset rs;
        // Only IME comes from URNIKI, so ID below is the validity row's own. The order by start
        // date matters: where intervals overlap, fillDays lets the later one overwrite the
        // earlier.
        rs.open(conn,
                "SELECT URNIKI.IME, VELJAVNOST_URNIKA.* FROM URNIKI INNER JOIN VELJAVNOST_URNIKA "
                "ON URNIKI.ID = VELJAVNOST_URNIKA.ID_URNIKA WHERE " +
                    overlapCondition("VELJA_OD", "VELJA_DO") + " ORDER BY VELJA_OD",
                window);
        for (; !rs.eof(); rs.moveNext()) {
            PaintLists::Validity v;
            v.row.id = rs.value("ID").toInt();
            v.row.timetableId = rs.value("ID_URNIKA").toInt();
            v.row.from = rs.value("VELJA_OD").toDate();
            v.row.to = rs.value("VELJA_DO").toDate();
            v.row.turnCount = rs.value("STEVILO_TURNUSOV").toInt();
            v.row.startTurnId = rs.value("ZACETNI_TURNUS_IZMENE_A").toInt();
            v.name = rs.value("IME").toString();
            lists.validity.push_back(v);
        }
    });
    readList([&] {
        db::Recordset rs;
        rs.open(conn,
                "SELECT * FROM PROSTI_DNEVI WHERE " + overlapCondition("DATUM_OD", "DATUM_DO") +
                    " ORDER BY DATUM_OD",
                window);
        for (; !rs.eof(); rs.moveNext()) {
            lists.holidays.push_back({rs.value("ID").toInt(), rs.value("DATUM_OD").toDate(),
                                      rs.value("DATUM_DO").toDate(),
                                      rs.value("RAZLOG").toString()});
        }
    });
    readList([&] {
        db::Recordset rs;
        // The end is exclusive here, unlike in the overlap condition: for a window from 1 August
        // 2024, 31 July 2025 is read and 1 August 2025 is not.
        rs.open(conn,
                "SELECT ID, DAN, DATUM FROM URNIK_DAN WHERE DATUM >= :first AND DATUM < :end "
                "ORDER BY DATUM",
                window);
        for (; !rs.eof(); rs.moveNext()) {
            lists.changedDays.push_back(
                {rs.value("ID").toInt(), rs.value("DAN").toInt(), rs.value("DATUM").toDate()});
        }
    });
    return lists;
}

// Both ends count as inside. An interval with a missing or unreadable date contains no day, so it
// leaves no mark on the grid.
bool within(const QDate& d, const QDate& from, const QDate& to) {
    return from.isValid() && to.isValid() && from <= d && d <= to;
}

QString shortDate(const QDate& d) {
    return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

Rgb textColourOf(const QDate& d) {
    switch (Weekday(d)) {
        case 6:
            return colours::kSaturdayText;
        case 7:
            return colours::kSundayText;
        default:
            return colours::kWeekdayText;
    }
}

QString weekdayLetter(const QDate& d) {
    return QLocale().dayName(Weekday(d), QLocale::ShortFormat).left(1).toUpper();
}

}  // namespace

QString CalendarCaptionFor(int startMonth, int startYear) {
    // Twelve months from January stay in one year; from any other month they run into the next.
    if (startMonth == 1) return QStringLiteral("Calendar %1").arg(startYear);
    return QStringLiteral("Calendar %1 / %2").arg(startYear).arg(startYear + 1);
}

YearCalendar::YearCalendar() {
    // The day numbers of the head row are set once here, because fillDays starts at row 1 and
    // leaves row 0 alone.
    for (int c = 1; c < kCols; ++c) at(0, c).text = QString::number(c);
}

// Unchecked access for writing: row must be 0 to 12 and col 0 to 31. The cells lie row by row, so
// row 2, column 5 is element 2 * 32 + 5 = 69.
CalendarCell& YearCalendar::at(int row, int col) {
    return cells_[static_cast<std::size_t>(row * kCols + col)];
}

// Any position may be asked for: one outside the grid yields a shared empty cell with an invalid
// date, which callers handle like a blank day.
const CalendarCell& YearCalendar::cell(int row, int col) const {
    static const CalendarCell none;
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return none;
    return cells_[static_cast<std::size_t>(row * kCols + col)];
}

// With StartMonth 8, row 5 gives (7 + 4) % 12 + 1 = 12 and row 6 gives (7 + 5) % 12 + 1 = 1, so
// January follows December.
int YearCalendar::monthOfRow(int row) const {
    return (StartMonth - 1 + row - 1) % 12 + 1;
}

// Uses the same sum as monthOfRow, divided instead: with StartMonth 8, row 5 adds 11 / 12 = 0
// years and row 6 adds 12 / 12 = 1.
int YearCalendar::yearOfRow(int row) const {
    return StartYear + (StartMonth - 1 + row - 1) / 12;
}

void YearCalendar::ShowSchoolYear(const QDate& today) {
    StartMonth = 8;
    // 15 March 2025 belongs to the school year that began in 2024; from 1 August 2025 on it is
    // 2025.
    StartYear = today.month() >= 8 ? today.year() : today.year() - 1;
    startdate = StopDate = today;
    RangeShown = false;
}

QDate YearCalendar::FirstShownDay() const {
    return QDate(StartYear, StartMonth, 1);
}

QDate YearCalendar::EndOfWindow() const {
    return FirstShownDay().addYears(1);
}

// The inverse of monthOfRow: with StartMonth 8, 5 March gives (3 + 12 - 8) % 12 + 1 = row 8,
// column 5. The year plays no part, so a caller must check that the cell really holds the date.
CellPos YearCalendar::CellOfDate(const QDate& date) const {
    return {(date.month() + 12 - StartMonth) % 12 + 1, date.day()};
}

void YearCalendar::Paint(db::Connection& conn, const TurnList& turns,
                         const CalendarHighlight& highlight) {
    CalendarCaption = CalendarCaptionFor(StartMonth, StartYear);
    const PaintLists lists = readLists(conn, FirstShownDay(), EndOfWindow());
    fillDays(lists, turns, highlight);

    for (const auto& changed : lists.changedDays) {
        const CellPos pos = CellOfDate(changed.date);
        // Comparing the dates rejects a day of another year that falls on the same cell. The
        // validity test is needed as well: an invalid date leads to column 0, whose date is
        // invalid too and would compare equal.
        if (!changed.date.isValid() || cell(pos.row, pos.col).date != changed.date) continue;
        CalendarCell& c = at(pos.row, pos.col);
        c.newDay = core::DayNames(changed.dan);
        c.fore = colours::kChangedDayText;
        c.text = QString::number(changed.dan);
        // A selected range keeps its background; the changed day still shows through its digit and
        // text colour.
        if (c.back == colours::kSelection) continue;
        const bool current =
            highlight.mode == CalendarMode::DayChange && changed.id == highlight.changedDayId;
        c.back = current ? colours::kChangedDayCurrent : colours::kChangedDay;
    }

    // A selection whose first day is not shown starts again on the first shown day.
    if (!startdate.isValid() || cell(startCell.row, startCell.col).date != startdate) {
        startdate = StopDate = FirstShownDay();
        startCell = stopCell = CellPos{1, 1};
    }
}

void YearCalendar::fillDays(const PaintLists& lists, const TurnList& turns,
                            const CalendarHighlight& highlight) {
    // The range may have been drawn backwards; lo and hi put it in order for colouring while
    // startdate and StopDate keep their direction.
    const QDate lo = std::min(startdate, StopDate);
    const QDate hi = std::max(startdate, StopDate);
    const bool range = startdate.isValid() && StopDate.isValid() && lo != hi;
    const QLocale locale;
    startCell = stopCell = CellPos{1, 1};
    CellPos lastDay{1, 1};
    bool stopFound = false;
    scheduledDayShown = false;
    int lastValidityId = 0;
    bool metValidity = false;
    // Flipped before its first use, so the first interval met gets kValidityFirst, the next one
    // kValidityNext, and so on in turn.
    bool alternate = true;

    QDate running = FirstShownDay();
    for (int r = 1; r < kRows; ++r) {
        const int month = monthOfRow(r);
        at(r, 0).text = locale.standaloneMonthName(month, QLocale::LongFormat);
        for (int c = 1; c < kCols; ++c) {
            CalendarCell& cell = at(r, c);
            cell = CalendarCell{};
            // running moves on only when a cell takes a day. In April's row it already stands on 1
            // May at column 31, so that cell stays blank and May starts in column 1 of the next
            // row.
            if (running.month() != month) {
                cell.fore = colours::kWeekdayText;
                continue;
            }
            const QDate d = running;
            running = running.addDays(1);
            cell.date = d;
            lastDay = {r, c};

            for (const auto& h : lists.holidays) {
                if (!within(d, h.from, h.to)) continue;
                // The fixed heading makes info non-empty even without a reason, and that is what
                // keeps validity intervals off this day below. Of several holidays on one day the
                // last in the list wins.
                cell.info = QStringLiteral("\nFree:\n\n") + h.reason;
                const bool current =
                    highlight.mode == CalendarMode::Holidays && h.id == highlight.holidayId;
                cell.back = current ? colours::kHolidayCurrent : colours::kHoliday;
            }
            if (cell.info.isEmpty()) {
                for (const auto& v : lists.validity) {
                    if (!within(d, v.row.from, v.row.to)) continue;
                    // The shade changes only when another interval is met, so one that resumes
                    // after a holiday keeps its shade. metValidity covers the first interval,
                    // whose id might equal the initial 0.
                    if (!metValidity || v.row.id != lastValidityId) alternate = !alternate;
                    metValidity = true;
                    lastValidityId = v.row.id;
                    scheduledDayShown = true;
                    QString turnLine;
                    if (const auto position = DolociTurnus(d, v.row, turns))
                        turnLine = QStringLiteral("\nTurn: ") + turns.labels[*position];
                    cell.info = QStringLiteral("Time table: \n") + v.name + turnLine +
                                QStringLiteral("\n\n") + shortDate(v.row.from) +
                                QStringLiteral("\n") + shortDate(v.row.to);
                    const bool current = highlight.mode == CalendarMode::Schedule &&
                                         v.row.id == highlight.validityId;
                    cell.back = current     ? colours::kValidityCurrent
                                : alternate ? colours::kValidityNext
                                            : colours::kValidityFirst;
                }
            }
            // Comes after the other backgrounds so that the range covers them; the information
            // text stays. A single selected day gets no selection colour, as range needs two
            // different dates.
            if (range && lo <= d && d <= hi) cell.back = colours::kSelection;
            cell.fore = textColourOf(d);
            cell.text = weekdayLetter(d);
            if (d == startdate) startCell = {r, c};
            if (d == StopDate) {
                stopCell = {r, c};
                stopFound = true;
            }
        }
    }
    // A stop day beyond the window: the selection's corner goes to the last shown day.
    if (!stopFound && StopDate.isValid() && StopDate >= EndOfWindow()) stopCell = lastDay;
}

CalendarCaptionTexts YearCalendar::Caption(const CellPos& current) const {
    CalendarCaptionTexts t;
    t.frameCaption = CalendarCaption;
    if (startdate != StopDate) {
        // Swaps the two dates for display only, so a range drawn from 9 to 4 May reads from 4 to 9
        // May.
        const bool backwards = startdate.isValid() && StopDate.isValid() && StopDate < startdate;
        t.OdL = QStringLiteral("From");
        t.StartDateL = shortDate(backwards ? StopDate : startdate);
        t.DoL = QStringLiteral("To");
        t.StopDateL = shortDate(backwards ? startdate : StopDate);
        return t;
    }
    t.OdL = QStringLiteral("Date:");
    t.DoL = QStringLiteral("Day:");
    t.NovL = QStringLiteral("New day:");
    const CalendarCell& c = cell(current.row, current.col);
    t.NovDanL = c.newDay;
    t.newDayShown = !c.newDay.isEmpty();
    // Without a date both texts stay empty while the labels are still shown.
    if (startdate.isValid()) {
        t.StartDateL = shortDate(startdate);
        t.StopDateL = core::DayNames(Weekday(startdate));
    }
    t.InformacijaL = c.info;
    return t;
}

// RangeShown is left alone, so the next SelectionChanged can still report that a painted range has
// to disappear.
void YearCalendar::CurrentCellChanged(const CellPos& current) {
    startCell = current;
    startdate = StopDate = cell(current.row, current.col).date;
}

bool YearCalendar::SelectionChanged(const CellPos& current, const CellPos& corner) {
    StopDate = cell(corner.row, corner.col).date;
    if (!startdate.isValid()) {
        // Starting on a blank cell means the month's last day: from column 31 of April the search
        // goes left to 30 April.
        for (int c = current.col; c >= 1 && !startdate.isValid(); --c)
            startdate = cell(current.row, c).date;
    }
    if (!StopDate.isValid() && corner.row >= 1 && corner.row < kRows) {
        // A blank corner is replaced by the nearest day on the side of the current cell. Dragging
        // from 10 January down to column 30 of February 2025 ends on 28 February; dragging up to
        // it from 10 March ends on 1 March.
        const bool after =
            corner.row > current.row || (corner.row == current.row && corner.col > current.col);
        const QDate monthStart(yearOfRow(corner.row), monthOfRow(corner.row), 1);
        StopDate = after ? monthStart.addMonths(1).addDays(-1) : monthStart.addMonths(1);
    }
    if (startdate != StopDate) {
        RangeShown = true;
        return true;
    }
    // Dragging from 3 to 5 May returns true, going back to 3 May returns true once more to clear
    // the range, and a further call for that day returns false.
    if (!RangeShown) return false;
    RangeShown = false;
    return true;
}

// A range shrinks to its first day here. An invalid date is accepted; the next Paint replaces it
// with the first shown day.
void YearCalendar::moveSelection(const QDate& start) {
    startdate = StopDate = start;
}

void YearCalendar::NextYear() {
    ++StartYear;
    // The date moves with the window and so keeps its row; 29 February becomes 28 February in a
    // year without a leap day.
    moveSelection(startdate.addYears(1));
}

void YearCalendar::PreviousYear() {
    --StartYear;
    moveSelection(startdate.addYears(-1));
}

void YearCalendar::NextMonth() {
    if (++StartMonth > 12) {
        StartMonth = 1;
        ++StartYear;
    }
    // addMonths cuts to the length of the target month: 31 January 2025 becomes 28 February.
    moveSelection(startdate.addMonths(1));
}

void YearCalendar::PreviousMonth() {
    if (--StartMonth < 1) {
        StartMonth = 12;
        --StartYear;
    }
    // The cut day is not regained: 31 March 2025 goes to 28 February, and NextMonth then gives 28
    // March.
    moveSelection(startdate.addMonths(-1));
}

}  // namespace dd::calendar
