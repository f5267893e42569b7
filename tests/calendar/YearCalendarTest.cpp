// The year calendar without its widgets: the window of a school year and its navigation, the
// cells without a date, the colours and texts of the painting, the selection rules.

#include <gtest/gtest.h>

#include <QLocale>

#include "calendar/DayResolution.h"
#include "calendar/YearCalendar.h"
#include "support/ProjectFixture.h"

namespace dd::calendar {
namespace {

// Checks the state of the year grid directly: rows 1 to 12 are months, columns 1 to 31 are days,
// and column 0 holds the month's name. A test inserts rows into the fixture's database, chooses a
// window with ShowSchoolYear and calls Paint, which fills the cells that At then finds by date.
// The selection, startdate and StopDate, lives in the same calendar object, so both navigation and
// painting can move it. Cells show the state of the last Paint, so the tests paint again after
// changing the window or the selection before they read cells.
QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}
// Uses the default locale, as the expected calendar texts do, so the comparisons do not depend on
// the locale the tests run under.
QString Short(const QDate& d) {
    return QLocale().toString(d, QLocale::ShortFormat);
}

class YearCalendarTest : public ::testing::Test {
  protected:
    YearCalendarTest() {
        f.insert("TURNUSI", {{"ID", 0}, {"OZNAKA", "0"}});
        f.insert("TURNUSI", {{"ID", 1}, {"OZNAKA", "I"}});
        f.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        f.insert("URNIKI", {{"ID", 5}, {"ID_PREDMETNIKA", 1}, {"IME", "Autumn"}});
        f.insert("URNIKI", {{"ID", 6}, {"ID_PREDMETNIKA", 1}, {"IME", "Spring"}});
    }
    // Adds one interval for a timetable and returns the new row's id, which a highlight can name.
    // Two turns alternate by week, beginning with turn 1: with a start on Monday 2 September 2024,
    // Monday 9 September is expected in turn II.
    int Validity(int timetable, const QDate& from, const QDate& to) {
        return int(f.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", timetable},
                                                  {"VELJA_OD", from},
                                                  {"VELJA_DO", to},
                                                  {"STEVILO_TURNUSOV", 2},
                                                  {"ZACETNI_TURNUS_IZMENE_A", 1}}));
    }
    // Reads the turn list again on each call, so rows inserted since the last painting are taken
    // in.
    void Paint(const CalendarHighlight& highlight = {}) {
        cal.Paint(f.db(), ReadTurnList(f.db()), highlight);
    }
    // Goes from the date to its position and from there to the cell. The date has to lie in the
    // window now shown.
    const CalendarCell& At(const QDate& d) {
        const CellPos p = cal.CellOfDate(d);
        return cal.cell(p.row, p.col);
    }
    // gtest builds a new fixture object for each test, so neither a moved window nor a selection
    // carries over to the next one.
    test::ProjectFixture f;
    YearCalendar cal;
};

TEST_F(YearCalendarTest, ShowsTheSchoolYearOfTodayAndStepsByMonthsAndYears) {
    // 15 July still belongs to the school year begun the August before: row 1 is August 2024, row
    // 12 is July 2025, and the day falls on row 12, column 15.
    cal.ShowSchoolYear(D(2025, 7, 15));
    Paint();
    EXPECT_EQ(cal.CalendarCaption, "Calendar 2024 / 2025");
    EXPECT_EQ(cal.cell(1, 1).date, D(2024, 8, 1));
    EXPECT_EQ(cal.cell(12, 31).date, D(2025, 7, 31));
    EXPECT_EQ(cal.cell(1, 0).text, QLocale().standaloneMonthName(8));
    EXPECT_EQ(cal.startCell, (CellPos{12, 15}));
    EXPECT_EQ(cal.startdate, D(2025, 7, 15));

    // 1 August already opens the next window, August 2025 to July 2026.
    cal.ShowSchoolYear(D(2025, 8, 1));
    Paint();
    EXPECT_EQ(cal.cell(1, 1).date, D(2025, 8, 1));
    EXPECT_EQ(cal.cell(12, 1).date, D(2026, 7, 1));

    // Eleven steps from August 2025 put July 2026 in row 1. The window then ends in June 2027, so
    // the caption names two years.
    for (int i = 0; i < 11; ++i) cal.NextMonth();
    Paint();
    EXPECT_EQ(cal.cell(1, 1).date, D(2026, 7, 1));
    EXPECT_EQ(cal.CalendarCaption, "Calendar 2026 / 2027");
    cal.NextMonth();
    Paint();
    EXPECT_EQ(cal.cell(1, 1).date, D(2026, 8, 1));
    // The selection moved along: 1 August 2025 plus twelve months.
    EXPECT_EQ(cal.startdate, D(2026, 8, 1));

    cal.ShowSchoolYear(D(2026, 2, 10));
    // Five steps from August 2025 reach January 2026. January to December lie in one year, so the
    // caption has a single number.
    for (int i = 0; i < 5; ++i) cal.NextMonth();
    Paint();
    EXPECT_EQ(cal.cell(1, 1).date, D(2026, 1, 1));
    EXPECT_EQ(cal.CalendarCaption, "Calendar 2026");
    // Stepping back from January has to lower the year too. StartMonth and StartYear change at
    // once, without a Paint.
    cal.PreviousMonth();
    EXPECT_EQ(cal.StartMonth, 12);
    EXPECT_EQ(cal.StartYear, 2025);
}

TEST_F(YearCalendarTest, ShortMonthsEndInCellsWithoutADate) {
    cal.ShowSchoolYear(D(2023, 9, 1));  // August 2023 to July 2024
    Paint();
    // With August in row 1, February is row 7. It is February 2024 here, a leap year, so column 29
    // still has a date.
    const int february = 7;
    EXPECT_EQ(cal.cell(february, 29).date, D(2024, 2, 29));
    EXPECT_FALSE(cal.cell(february, 30).date.isValid());
    EXPECT_TRUE(cal.cell(february, 30).text.isEmpty());
    EXPECT_EQ(cal.cell(february, 30).back, colours::kPlainDay);
    EXPECT_FALSE(cal.cell(4, 31).date.isValid());  // 31 November

    cal.startdate = cal.StopDate = D(2024, 2, 29);
    // 29 February 2024 has no counterpart in 2025, so the year step takes the 28th. Row 7 then
    // shows February 2025 and loses its column 29.
    cal.NextYear();
    EXPECT_EQ(cal.startdate, D(2025, 2, 28));
    Paint();
    EXPECT_FALSE(cal.cell(february, 29).date.isValid());
    // A month step from 31 January ends on the last day of February.
    cal.startdate = D(2025, 1, 31);
    cal.NextMonth();
    EXPECT_EQ(cal.startdate, D(2025, 2, 28));
}

TEST_F(YearCalendarTest, PaintsHolidaysIntervalsAndChangedDaysInTheirColours) {
    // The id is kept for the second Paint below, which names this interval as the current one. The
    // next interval starts the day after this one ends, so a change of colour between them needs
    // no gap.
    const int first = Validity(5, D(2024, 9, 2), D(2024, 12, 20));
    Validity(6, D(2024, 12, 21), D(2025, 6, 20));
    f.insert(
        "PROSTI_DNEVI",
        {{"DATUM_OD", D(2024, 10, 28)}, {"DATUM_DO", D(2024, 11, 1)}, {"RAZLOG", "Autumn break"}});
    f.insert("URNIK_DAN", {{"DATUM", D(2024, 9, 14)}, {"DAN", 1}});
    // 30 October 2024 is itself a Wednesday, so the row gives the day its own weekday number, and
    // it is still painted as changed.
    f.insert("URNIK_DAN", {{"DATUM", D(2024, 10, 30)}, {"DAN", 3}});
    f.insert("URNIK_DAN", {{"DATUM", D(2025, 8, 1)}, {"DAN", 2}});  // a year after the start
    cal.ShowSchoolYear(D(2024, 8, 20));
    Paint();

    EXPECT_EQ(At(D(2024, 8, 26)).back, colours::kPlainDay);
    EXPECT_EQ(At(D(2024, 9, 3)).back, colours::kValidityFirst);
    EXPECT_EQ(At(D(2024, 12, 21)).back, colours::kValidityNext);
    // The holiday wins inside the interval, which keeps one colour on both sides of it.
    EXPECT_EQ(At(D(2024, 10, 28)).back, colours::kHoliday);
    EXPECT_EQ(At(D(2024, 10, 28)).info, "\nFree:\n\nAutumn break");
    EXPECT_EQ(At(D(2024, 11, 4)).back, colours::kValidityFirst);
    // A changed day on a holiday: its colour and digit, and the holiday's text.
    EXPECT_EQ(At(D(2024, 10, 30)).back, colours::kChangedDay);
    EXPECT_EQ(At(D(2024, 10, 30)).text, "3");
    EXPECT_EQ(At(D(2024, 10, 30)).info, "\nFree:\n\nAutumn break");
    // A Saturday changed to Monday: digit in black, the new weekday's name.
    const CalendarCell& saturday = At(D(2024, 9, 14));
    EXPECT_EQ(saturday.text, "1");
    EXPECT_EQ(saturday.fore, colours::kChangedDayText);
    EXPECT_EQ(saturday.back, colours::kChangedDay);
    EXPECT_EQ(saturday.newDay, QLocale().dayName(1));
    // Weekday letters and text colours.
    EXPECT_EQ(At(D(2024, 9, 7)).fore, colours::kSaturdayText);
    EXPECT_EQ(At(D(2024, 9, 8)).fore, colours::kSundayText);
    EXPECT_EQ(At(D(2024, 9, 9)).fore, colours::kWeekdayText);
    EXPECT_EQ(At(D(2024, 9, 9)).text, QLocale().dayName(1, QLocale::ShortFormat).left(1).toUpper());
    // The changed day a year after the first shown day is not painted (its cell is 1 August
    // 2024's).
    EXPECT_EQ(At(D(2024, 8, 1)).newDay, "");
    // The info of a validity day: timetable, turn of the day, the two dates.
    EXPECT_EQ(At(D(2024, 9, 9)).info, "Time table: \nAutumn\nTurn: II\n\n" + Short(D(2024, 9, 2)) +
                                          "\n" + Short(D(2024, 12, 20)));
    EXPECT_TRUE(cal.scheduledDayShown);

    // The current rows of the page's lists paint in their highlight colours.
    Paint({CalendarMode::Schedule, first, -1, -1});
    // Only the interval whose id was passed takes the current colour; the other keeps the one it
    // had.
    EXPECT_EQ(At(D(2024, 9, 3)).back, colours::kValidityCurrent);
    EXPECT_EQ(At(D(2024, 12, 21)).back, colours::kValidityNext);
}

TEST_F(YearCalendarTest, ARangeIsPaintedOverEverythingButKeepsTheChangedDigits) {
    Validity(5, D(2024, 9, 2), D(2024, 12, 20));
    f.insert("URNIK_DAN", {{"DATUM", D(2024, 9, 14)}, {"DAN", 1}});
    cal.ShowSchoolYear(D(2024, 9, 1));
    cal.startdate = D(2024, 9, 20);
    cal.StopDate = D(2024, 9, 10);  // backwards
    Paint();
    // Both ends of the range, and the changed day between them.
    for (const QDate d : {D(2024, 9, 10), D(2024, 9, 14), D(2024, 9, 20)})
        EXPECT_EQ(At(d).back, colours::kSelection) << qPrintable(d.toString());
    EXPECT_EQ(At(D(2024, 9, 14)).text, "1");
    EXPECT_EQ(At(D(2024, 9, 21)).back, colours::kValidityFirst);
    // The cells keep the order in which the range was set, start on the 20th and stop on the 10th,
    // while the caption sorts the dates and gives the 10th first.
    EXPECT_EQ(cal.startCell, cal.CellOfDate(D(2024, 9, 20)));
    EXPECT_EQ(cal.stopCell, cal.CellOfDate(D(2024, 9, 10)));
    const CalendarCaptionTexts t = cal.Caption(cal.startCell);
    EXPECT_EQ(t.OdL, "From");
    EXPECT_EQ(t.StartDateL, Short(D(2024, 9, 10)));
    EXPECT_EQ(t.StopDateL, Short(D(2024, 9, 20)));
    // The texts for a single day are left out for a range, although the 14th inside it is a
    // changed day.
    EXPECT_FALSE(t.newDayShown);
    EXPECT_TRUE(t.InformacijaL.isEmpty());
}

TEST_F(YearCalendarTest, ASelectionOutsideTheWindowMovesToItsFirstDay) {
    Validity(5, D(2024, 9, 2), D(2024, 12, 20));
    cal.ShowSchoolYear(D(2024, 9, 1));
    // 3 March 2026 lies after the window of August 2024 to July 2025. The assignment accepts it,
    // and Paint then brings both ends back.
    cal.startdate = cal.StopDate = D(2026, 3, 3);
    Paint();
    EXPECT_EQ(cal.startdate, D(2024, 8, 1));
    EXPECT_EQ(cal.StopDate, D(2024, 8, 1));
    EXPECT_EQ(cal.startCell, (CellPos{1, 1}));
}

TEST_F(YearCalendarTest, CellsWithoutADateEndASelectionOnTheNearestDays) {
    cal.ShowSchoolYear(D(2024, 9, 1));
    Paint();
    // A click on 31 November: 30 November to 1 December.
    const CellPos november31{4, 31};
    cal.CurrentCellChanged(november31);
    // The start stays invalid between the two calls; SelectionChanged fills it in afterwards.
    EXPECT_FALSE(cal.startdate.isValid());
    EXPECT_TRUE(cal.SelectionChanged(november31, november31));
    EXPECT_EQ(cal.startdate, D(2024, 11, 30));
    EXPECT_EQ(cal.StopDate, D(2024, 12, 1));
    EXPECT_TRUE(cal.RangeShown);

    // From 5 October back to 31 September: 1 October to 5 October.
    const CellPos october5{3, 5};
    cal.CurrentCellChanged(october5);
    // The stop cell 31 September becomes the day after it, 1 October, although the range runs
    // backwards.
    cal.SelectionChanged(october5, CellPos{2, 31});
    EXPECT_EQ(cal.startdate, D(2024, 10, 5));
    EXPECT_EQ(cal.StopDate, D(2024, 10, 1));

    // Back to one day: painted once more, then no more.
    cal.CurrentCellChanged(october5);
    // Reports true because the range shown until now has to disappear; once RangeShown is false,
    // the same call reports false.
    EXPECT_TRUE(cal.SelectionChanged(october5, october5));
    EXPECT_FALSE(cal.RangeShown);
    EXPECT_FALSE(cal.SelectionChanged(october5, october5));
}

TEST_F(YearCalendarTest, TheInformationPanelDescribesOneDay) {
    Validity(5, D(2024, 9, 2), D(2024, 12, 20));
    f.insert("URNIK_DAN", {{"DATUM", D(2024, 9, 14)}, {"DAN", 1}});
    cal.ShowSchoolYear(D(2024, 9, 14));
    Paint();
    CalendarCaptionTexts t = cal.Caption(cal.startCell);
    EXPECT_EQ(t.OdL, "Date:");
    EXPECT_EQ(t.DoL, "Day:");
    EXPECT_EQ(t.NovL, "New day:");
    EXPECT_EQ(t.StartDateL, Short(D(2024, 9, 14)));
    // For one day StopDateL carries a weekday instead of a date: Saturday, although the day is
    // worked as a Monday.
    EXPECT_EQ(t.StopDateL, QLocale().dayName(6));  // the real weekday
    EXPECT_TRUE(t.newDayShown);
    EXPECT_EQ(t.NovDanL, QLocale().dayName(1));
    EXPECT_TRUE(t.InformacijaL.startsWith("Time table: \nAutumn\nTurn: "));
    EXPECT_EQ(t.frameCaption, "Calendar 2024 / 2025");

    // 16 September has no row in URNIK_DAN, so the part about a new day goes away again.
    cal.CurrentCellChanged(cal.CellOfDate(D(2024, 9, 16)));
    t = cal.Caption(cal.CellOfDate(D(2024, 9, 16)));
    EXPECT_FALSE(t.newDayShown);
}

TEST_F(YearCalendarTest, PaintingGoesOnWhenAListCannotBeRead) {
    Validity(5, D(2024, 9, 2), D(2024, 12, 20));
    f.insert("PROSTI_DNEVI",
             {{"DATUM_OD", D(2024, 10, 28)}, {"DATUM_DO", D(2024, 11, 1)}, {"RAZLOG", "Break"}});
    // Reading the changed days now fails. Paint has to go on without that list, so the intervals
    // and the holidays still get their colours.
    f.db().execute("DROP TABLE URNIK_DAN");
    cal.ShowSchoolYear(D(2024, 9, 1));
    Paint();
    EXPECT_EQ(At(D(2024, 9, 3)).back, colours::kValidityFirst);
    EXPECT_EQ(At(D(2024, 10, 29)).back, colours::kHoliday);
}

}  // namespace
}  // namespace dd::calendar
