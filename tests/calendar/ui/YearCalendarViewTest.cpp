// The year grid as the planner uses it: the cells show the calendar's colours, the arrow keys
// move the day and stretch a range, the panel describes the selection, the buttons move the
// window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "calendar/ui/YearCalendarView.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelSunken.h"
#include "support/ProjectFixture.h"
#include "support/Scoped.h"

namespace dd::calendar::ui {
namespace {

// The tests put the view on a fixed day, 11 September 2024, over one timetable running from 2
// September to 20 December and a one-day holiday on the 12th. Keys and clicks change the selection
// in the view's calendar object, and the tests compare that selection with the cell colours and
// the labels of the panel. Dates are turned into cells through the calendar itself, so the checks
// follow the window when it moves.
QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

class YearCalendarViewTest : public ::testing::Test {
  protected:
    // The turns are handed over and the window is set to the school year before the grid is
    // filled. The grid gets the focus last, ready for the arrow keys.
    YearCalendarViewTest() : clock(D(2024, 9, 11)) {
        f.seedTimeStructure();
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        f.insert("URNIKI", {{"ID", 5}, {"ID_PREDMETNIKA", 1}, {"IME", "Autumn"}});
        f.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", 5},
                                       {"VELJA_OD", D(2024, 9, 2)},
                                       {"VELJA_DO", D(2024, 12, 20)},
                                       {"STEVILO_TURNUSOV", 1},
                                       {"ZACETNI_TURNUS_IZMENE_A", 1}});
        f.insert("PROSTI_DNEVI",
                 {{"DATUM_OD", D(2024, 9, 12)}, {"DATUM_DO", D(2024, 9, 12)}, {"RAZLOG", "Fair"}});
        view.setTurns(ReadTurnList(f.db()));
        view.resize(1000, 400);
        view.show();
        QApplication::setActiveWindow(&view);
        (void)QTest::qWaitForWindowActive(&view);
        view.ShowSchoolYearOfToday();
        view.NapolniKoledar();
        view.KoledarFG()->setFocus();
    }
    // Looks the cell up at the moment of the call, so the date has to lie inside the window then
    // shown.
    QTableWidgetItem* Item(const QDate& d) {
        const CellPos p = view.calendar().CellOfDate(d);
        return view.KoledarFG()->item(p.row, p.col);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(view.KoledarFG(), key, mods);
    }

    // The order of these members matters: the clock is fixed before the view exists, and the view
    // is built from the fixture's database and destroyed before it.
    test::ScopedClock clock;
    test::ProjectFixture f;
    YearCalendarView view{f.db()};
};

TEST_F(YearCalendarViewTest, ShowsTheCalendarsCellsAndDescribesTheSelectedDay) {
    EXPECT_EQ(view.Koledarframe()->Caption(), "Calendar 2024 / 2025");
    // Row 1 holds the first month of the window, August; column 0 holds the month names.
    EXPECT_EQ(view.KoledarFG()->item(1, 0)->text(), QLocale().standaloneMonthName(8));
    // Three kinds of day: the holiday on the 12th, a scheduled day on the 3rd, and Saturday the
    // 14th, which is told by its text colour.
    EXPECT_EQ(Item(D(2024, 9, 12))->background().color(), QColor(255, 176, 176));
    EXPECT_EQ(Item(D(2024, 9, 3))->background().color(), QColor(208, 255, 208));
    EXPECT_EQ(Item(D(2024, 9, 14))->foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(view.OdL()->text(), "Date:");
    EXPECT_EQ(view.StartDateL()->Caption(),
              QLocale().toString(D(2024, 9, 11), QLocale::ShortFormat));
    EXPECT_TRUE(view.InformacijaL()->text().startsWith("Time table: \nAutumn\nTurn: I"));

    Key(Qt::Key_Right);  // the holiday
    EXPECT_EQ(view.calendar().startdate, D(2024, 9, 12));
    EXPECT_EQ(view.InformacijaL()->text(), "\nFree:\n\nFair");
    // For a single day the second label shows the weekday, here Thursday, day 4; for a range it
    // shows the end date.
    EXPECT_EQ(view.StopDateL()->Caption(), QLocale().dayName(4));
}

TEST_F(YearCalendarViewTest, ShiftAndArrowsStretchARangeThatThePaintingShows) {
    // Right moves the end by one day to 12 September, and Down by one month to 12 October, while
    // the start stays on the 11th.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);  // to 12 October
    EXPECT_EQ(view.calendar().startdate, D(2024, 9, 11));
    EXPECT_EQ(view.calendar().StopDate, D(2024, 10, 12));
    EXPECT_EQ(Item(D(2024, 9, 30))->background().color(), QColor(74, 115, 159));
    EXPECT_EQ(view.OdL()->text(), "From");
    EXPECT_EQ(view.StopDateL()->Caption(),
              QLocale().toString(D(2024, 10, 12), QLocale::ShortFormat));
    EXPECT_FALSE(view.NovL()->isVisible());

    Key(Qt::Key_Left);  // one day again, the range painted away
    // The plain arrow counts from the start of the range, not its end: the 11th becomes the 10th.
    EXPECT_EQ(view.calendar().startdate, D(2024, 9, 10));
    EXPECT_EQ(view.calendar().StopDate, D(2024, 9, 10));
    EXPECT_EQ(Item(D(2024, 9, 30))->background().color(), QColor(208, 255, 208));
}

TEST_F(YearCalendarViewTest, NavigationButtonsMoveTheWindowAndTheDay) {
    int moved = 0;
    // Connected after the constructor has set the window, so only the moves made by clicks are
    // counted.
    QObject::connect(&view, &YearCalendarView::windowMoved, [&] { ++moved; });
    QTest::mouseClick(view.NaslednjeLeto(), Qt::LeftButton);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(view.calendar().startdate, D(2025, 9, 11));
    EXPECT_EQ(view.Koledarframe()->Caption(), "Calendar 2025 / 2026");
    // The window began in August 2025, so one month back puts July in its first row, and the
    // selected day goes from 11 September to 11 August.
    QTest::mouseClick(view.PrejsnjiMesec(), Qt::LeftButton);
    EXPECT_EQ(view.KoledarFG()->item(1, 0)->text(), QLocale().standaloneMonthName(7));
    EXPECT_EQ(view.calendar().startdate, D(2025, 8, 11));
    // The grid has the focus after a mouse click on a button, so the arrow keys go on working.
    EXPECT_TRUE(view.KoledarFG()->hasFocus());
}

}  // namespace
}  // namespace dd::calendar::ui
