// The calendar page driven by its keys: which arrangement and timetable it shows and makes
// current, the enabled states of its keys, the dialogs it opens for the selection and what the
// page shows after them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "calendar/DateEntry.h"
#include "calendar/ui/FBrisiProsteDni.h"
#include "calendar/ui/FBrisiVeljavnost.h"
#include "calendar/ui/FBrisiVeljavnostBloka.h"
#include "calendar/ui/FDodajProsteDni.h"
#include "calendar/ui/FDodajVeljavnost.h"
#include "calendar/ui/FKoledar.h"
#include "calendar/ui/FSpremeniDan.h"
#include "calendar/ui/YearCalendarView.h"
#include "controls/VoExtraTxt.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/MBaza.h"
#include "core/Tables.h"
#include "support/ModalLoop.h"
#include "support/PageDriver.h"
#include "support/ProjectFixture.h"
#include "support/Scoped.h"

namespace dd::calendar::ui {
namespace {

// Sends keys and clicks to a real page in a host window and compares the page's widgets, the rows
// in the database and the shared core::current(). The fixture fixes the date, seeds the rows and
// sets the current timetable before it builds the page; tests then add their own rows and call
// driver.show to display them. A modal dialog holds up the key that opens it, so OnDialog has to
// queue the dialog's actions first and DialogKey sends the key afterwards. Press works inside the
// dialog, and the test's checks follow once it has closed.
QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

// Runs act on the next modal calendar dialog once it shows, and closes it when act left it
// open, so a test never hangs on a dialog.
template <typename Dialog>
void OnDialog(std::function<void(Dialog&)> act, bool* seen = nullptr) {
    // Both values are captured by copy because the callback runs after OnDialog has returned. What
    // seen points to must therefore still exist at that later turn.
    test::AtNextTurn([act, seen] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // Written before the early return, so a caller also learns that no dialog of this type was
        // open; act is not run in that case.
        if (seen) *seen = dialog != nullptr;
        if (!dialog) return;
        // Key presses go to the focus widget, so the dialog's window is made active before act
        // sends any.
        QApplication::setActiveWindow(dialog);
        (void)QTest::qWaitForWindowActive(dialog);
        act(*dialog);
        // act may have closed the dialog itself, for example with a confirming key; only one that
        // is still visible is rejected.
        if (dialog->isVisible()) dialog->reject();
    });
}
// Falls back to the dialog itself when no widget in it has the focus, so the key is still
// delivered.
void Press(QWidget& dialog, Qt::Key key) {
    QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, key);
}

// Arrangements "Main" (timetables T1 with lessons in turns I and II, T2) and "Alpha" (none);
// today Wednesday 11 September 2024.
class CalendarPage : public ::testing::Test {
  protected:
    CalendarPage() : clock(D(2024, 9, 11)) {
        f.seedTimeStructure();
        f.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        f.insert("PREDMETNIKI", {{"ID", 2}, {"IME", "Alpha"}});
        f.insert("URNIKI", {{"ID", 5}, {"ID_PREDMETNIKA", 1}, {"IME", "T1"}});
        f.insert("URNIKI", {{"ID", 6}, {"ID_PREDMETNIKA", 1}, {"IME", "T2"}});
        for (const int turn : {1, 2})
            f.insert("TERMINI", {{"ID_URNIKA", 5}, {"DAN", 1}, {"URA", 1}, {"ID_TURNUSA", turn}});
        // Tests change this shared record, so the fixture sets it anew each time: arrangement 1,
        // timetable 5, turn 2. It has to be in place before the page is built and shown.
        core::current() = {1, "Main", 5, "T1", 2, "II"};
        page = driver.place(new FKoledar);
    }
    int Validity(int timetable, const QDate& from, const QDate& to) {
        return int(f.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", timetable},
                                                  {"VELJA_OD", from},
                                                  {"VELJA_DO", to},
                                                  {"STEVILO_TURNUSOV", 2},
                                                  {"ZACETNI_TURNUS_IZMENE_A", 1}}));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { driver.key(key, mods); }
    // A key that opens a dialog; the page's window is active again afterwards, as the main
    // window is when a dialog closes.
    void DialogKey(Qt::Key key) {
        driver.key(key);
        // Later keys and focus checks depend on this. The F11 test, for example, goes on with
        // Shift+Right after a dialog without setting the focus again.
        QApplication::setActiveWindow(&driver.host());
        (void)QTest::qWaitForWindowActive(&driver.host());
    }
    static int Rows(QTableView* view) { return view->model()->rowCount(); }
    // Reads the display text of the cell, so dates and weekdays are compared as the list shows
    // them.
    static QString Cell(QTableView* view, int row, int col) {
        return view->model()->index(row, col).data().toString();
    }

    // Members are built in this order and destroyed in reverse: the date is fixed before the page
    // exists, and the driver goes before the database and the clock.
    test::ScopedClock clock;
    test::ProjectFixture f;
    test::PageDriver driver;
    FKoledar* page = nullptr;
};

TEST_F(CalendarPage, ScheduleShowsTheCurrentTimetableAndChoosingOneMakesItCurrent) {
    Validity(5, D(2024, 9, 2), D(2024, 12, 20));
    driver.show(core::page::kSchedule);
    EXPECT_EQ(Rows(page->PredmetnikiDG()), 2);
    EXPECT_EQ(page->PredmetnikiDG()->currentIndex().row(), 1);  // Main after Alpha
    EXPECT_EQ(Cell(page->UrnikiDG(), page->UrnikiDG()->currentIndex().row(), 0), "T1");
    EXPECT_EQ(Rows(page->VeljavnostDG()), 1);
    // T1 has an interval in the shown year, so all three keys are enabled; the step to T2 below
    // separates their conditions.
    EXPECT_TRUE(page->GumbVeljavnost(0)->Enabled());
    EXPECT_TRUE(page->GumbVeljavnost(1)->Enabled());
    EXPECT_TRUE(page->GumbVeljavnost(2)->Enabled());
    EXPECT_TRUE(page->ProstiFrame()->isHidden());
    EXPECT_EQ(page->startdate(), D(2024, 9, 11));

    page->UrnikiDG()->setFocus();
    // Moving the row is enough to make T2 current; no confirming key is needed.
    Key(Qt::Key_Down);
    EXPECT_EQ(core::current().timetableId, 6);
    EXPECT_EQ(core::current().timetableName, "T2");
    EXPECT_EQ(core::current().arrangementName, "Main");
    EXPECT_EQ(core::current().turnId, 2);  // the turn stays
    EXPECT_EQ(Rows(page->VeljavnostDG()), 0);
    // This key depends on the rows of the validity list, which is empty for T2, while the key
    // checked next depends on the whole year.
    EXPECT_FALSE(page->GumbVeljavnost(2)->Enabled());
    EXPECT_TRUE(page->GumbVeljavnost(1)->Enabled());  // the year still has T1's days
}

TEST_F(CalendarPage, AGoneArrangementGivesWayToTheFirstAndAnEmptyOneDisablesItsKeys) {
    // No arrangement has the id 99, so the page has to choose another one when it is shown.
    core::current() = {99, "Gone", 5, "T1", 1, "I"};
    driver.show(core::page::kSchedule);
    // Alpha, first by name, is current now; it has no timetables.
    EXPECT_EQ(core::current().arrangementId, 2);
    // The empty arrangement leaves the timetable id as it was, and it is still 5 after the step
    // down to Main.
    EXPECT_EQ(core::current().timetableId, 5);
    EXPECT_EQ(Rows(page->UrnikiDG()), 0);
    EXPECT_FALSE(page->GumbVeljavnost(0)->Enabled());
    EXPECT_FALSE(page->GumbVeljavnost(1)->Enabled());
    EXPECT_FALSE(page->GumbVeljavnost(2)->Enabled());
    bool opened = false;
    // Queued before the keys are sent. The base type matches whichever calendar dialog might open.
    OnDialog<shell::ModalDialog>([](shell::ModalDialog&) {}, &opened);
    for (const Qt::Key key : {Qt::Key_Insert, Qt::Key_F9, Qt::Key_F11}) Key(key);
    // Gives the queued callback its turn while opened is still in scope; without it, the flag
    // could be false only because nothing had looked.
    QApplication::processEvents();
    EXPECT_FALSE(opened);

    page->PredmetnikiDG()->setFocus();
    Key(Qt::Key_Down);  // Main
    EXPECT_EQ(core::current().arrangementId, 1);
    EXPECT_EQ(core::current().timetableId, 5);
    EXPECT_TRUE(page->GumbVeljavnost(0)->Enabled());
}

TEST_F(CalendarPage, InsAddsTheMarkedDaysAndTheSelectionIsItsStartDayAfterwards) {
    driver.show(core::page::kSchedule);
    page->Calendar()->KoledarFG()->setFocus();
    // Rows are months, so one step down keeps the day and moves a month on: from row 2, column 11
    // to row 3, column 11.
    Key(Qt::Key_Down, Qt::ShiftModifier);  // 11 September to 11 October
    EXPECT_EQ(page->StopDate(), D(2024, 10, 11));
    // Has to come before DialogKey, which does not return until the dialog has closed. T1 has
    // lessons in turns 1 and 2, which agrees with the two turns expected here.
    OnDialog<FDodajVeljavnost>([](FDodajVeljavnost& d) {
        EXPECT_EQ(d.ZacTurnusCB()->currentText(), "I");
        EXPECT_EQ(d.SteTurCB()->currentText(), "2");
        Press(d, Qt::Key_Insert);
    });
    DialogKey(Qt::Key_Insert);
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA", "ID_URNIKA = 5 AND VELJA_OD = ? AND VELJA_DO = ?",
                      {D(2024, 9, 11), D(2024, 10, 11)}),
              1);
    // The marked range shrinks to its first day once the dialog is done.
    EXPECT_EQ(page->StopDate(), D(2024, 9, 11));
    EXPECT_EQ(Rows(page->VeljavnostDG()), 1);
    EXPECT_TRUE(page->GumbVeljavnost(2)->Enabled());
    EXPECT_TRUE(page->Calendar()->KoledarFG()->hasFocus());
}

TEST_F(CalendarPage, F9DeletesTheSelectedRowAndF11UnschedulesTheMarkedDaysAfterAWarning) {
    Validity(5, D(2024, 9, 2), D(2024, 9, 6));
    Validity(5, D(2024, 9, 9), D(2024, 12, 20));
    // A replacement on Thursday 12 September lies inside the days marked later, 11 to 13
    // September, and so brings up the warning.
    f.insert("SUPLENCE", {{"VELJA_OD", D(2024, 9, 12)}, {"DAN", 4}});
    driver.show(core::page::kSchedule);
    ASSERT_EQ(Rows(page->VeljavnostDG()), 2);
    // The first row is the interval of 2 to 6 September, so F9 removes that one and leaves the
    // interval from 9 September on.
    EXPECT_EQ(page->VeljavnostDG()->currentIndex().row(), 0);
    OnDialog<FBrisiVeljavnost>([](FBrisiVeljavnost& d) {
        EXPECT_TRUE(d.VeljaOdE()->Locked());
        Press(d, Qt::Key_F9);
    });
    DialogKey(Qt::Key_F9);
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA"), 1);
    EXPECT_EQ(Rows(page->VeljavnostDG()), 1);

    // 11 to 13 September: the first F11 warns and locks, Esc changes nothing.
    page->Calendar()->KoledarFG()->setFocus();
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    OnDialog<FBrisiVeljavnostBloka>([](FBrisiVeljavnostBloka& d) {
        Press(d, Qt::Key_F11);
        EXPECT_EQ(d.StatusText(), "All replacements in this interval will be deleted to.");
        EXPECT_EQ(d.Gumb(0)->Caption(), "Confirm");
        EXPECT_TRUE(d.VeljaDoE()->Locked());
        Press(d, Qt::Key_Escape);
    });
    DialogKey(Qt::Key_F11);
    EXPECT_EQ(f.count("SUPLENCE"), 1);
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA"), 1);
    // Cancelling also shrinks the selection to its first day, which is why the two Shift+Right
    // steps are repeated below.
    EXPECT_EQ(page->StopDate(), page->startdate());

    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    OnDialog<FBrisiVeljavnostBloka>([](FBrisiVeljavnostBloka& d) {
        // The first F11 only warns and the second one confirms; both go to the same dialog.
        Press(d, Qt::Key_F11);
        Press(d, Qt::Key_F11);
    });
    DialogKey(Qt::Key_F11);
    EXPECT_EQ(f.count("SUPLENCE"), 0);
    // Taking 11 to 13 September out of 9 September to 20 December leaves two intervals, 9 to 10
    // September and 14 September to 20 December.
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA"), 2);
    EXPECT_EQ(Rows(page->VeljavnostDG()), 2);
}

TEST_F(CalendarPage, HolidaysAndChangedDaysListFromTheFirstShownDayOn) {
    // The window begins on 1 August 2024. Summer began before it but ends on 20 August, so it is
    // listed; Old ended on 5 July and is not. Later is listed although it lies after the window,
    // as the list has no upper limit.
    f.insert("PROSTI_DNEVI",
             {{"DATUM_OD", D(2024, 7, 20)}, {"DATUM_DO", D(2024, 8, 20)}, {"RAZLOG", "Summer"}});
    f.insert("PROSTI_DNEVI",
             {{"DATUM_OD", D(2024, 7, 1)}, {"DATUM_DO", D(2024, 7, 5)}, {"RAZLOG", "Old"}});
    f.insert("PROSTI_DNEVI",
             {{"DATUM_OD", D(2026, 1, 1)}, {"DATUM_DO", D(2026, 1, 2)}, {"RAZLOG", "Later"}});
    f.insert("URNIK_DAN", {{"DATUM", D(2024, 9, 14)}, {"DAN", 1}});
    driver.show(core::page::kHolidays);
    EXPECT_TRUE(page->UrnikiFrame()->isHidden());
    ASSERT_EQ(Rows(page->ProstiDG()), 2);
    EXPECT_EQ(Cell(page->ProstiDG(), 0, 0), "Summer");
    EXPECT_EQ(Cell(page->ProstiDG(), 1, 0), "Later");
    // The first shown day becomes 1 August 2025, which also drops Summer and leaves Later.
    QTest::mouseClick(page->Calendar()->NaslednjeLeto(), Qt::LeftButton);
    EXPECT_EQ(Rows(page->ProstiDG()), 1);

    driver.show(core::page::kDayChange);
    // Showing another page undoes the step to the next year. Otherwise the changed day of 14
    // September 2024 would fall before the first shown day and be missing from the list.
    EXPECT_EQ(page->startdate(), D(2024, 9, 11));  // the school year of today again
    ASSERT_EQ(Rows(page->SprememenjeniDneviDg()), 1);
    EXPECT_EQ(Cell(page->SprememenjeniDneviDg(), 0, 1), QLocale().dayName(1));
}

// The command keys show their captions whole, also in a font wider than the table's (here
// the fixed one), and stay inside their frames.
TEST_F(CalendarPage, TheCommandKeysFitTheirCaptions) {
    struct Case {
        int page;
        controls::VoTipka* key;
    };
    const Case cases[] = {{core::page::kSchedule, page->GumbVeljavnost(0)},
                          {core::page::kSchedule, page->GumbVeljavnost(1)},
                          {core::page::kSchedule, page->GumbVeljavnost(2)},
                          {core::page::kHolidays, page->GumbProsto(0)},
                          {core::page::kHolidays, page->GumbProsto(1)},
                          {core::page::kDayChange, page->GumbSpremeniDan()}};
    // The pass with the normal font has to come first, since the wide font set on a label is not
    // taken back.
    for (bool wide : {false, true}) {
        for (const Case& c : cases) {
            if (wide) c.key->label()->setFontType(core::kFontFixed);
            driver.show(c.page);
            // Qt sends no resize event for an unchanged size, so the width goes down by one pixel
            // to force a new layout with the label's present font.
            page->resize(page->width() - 1, page->height());  // lays the page out again
            SCOPED_TRACE(c.key->Caption().toStdString() + (wide ? " wide" : ""));
            const controls::VoExtraTxt* label = c.key->label();
            // Measures with the font type the label has now, so the second pass uses the wide
            // font's widths. A caption exactly as wide as its label still passes.
            EXPECT_LE(QFontMetrics(controls::FontOfType(label->FontType()))
                          .horizontalAdvance(c.key->Caption()),
                      label->width());
            // A key's geometry is given in its parent's coordinates, so it can be compared
            // directly with the parent's own rectangle.
            EXPECT_TRUE(c.key->parentWidget()->rect().contains(c.key->geometry()));
        }
    }
}

// The dates of the lists show whole in the system's short form (here the C locale's
// "28 Sep 2024"), under captions that show whole, and every list shows all its columns.
TEST_F(CalendarPage, TheListsShowTheirDatesAndCaptionsWhole) {
    const test::ScopedLocale locale(QLocale::c());
    // The page was first laid out under the earlier locale. The new one has to be set before this
    // resize, or the columns would keep widths meant for other date texts.
    page->resize(page->width() - 1, page->height());  // lays the page out in that locale
    struct Case {
        const char* name;
        int page;
        QTableView* view;
        // Index of the first date column. It is 1 for the holidays, whose column 0 holds the
        // reason.
        int firstDate;
    };
    const Case cases[] = {
        {"validity", core::page::kSchedule, page->VeljavnostDG(), 0},
        {"holidays", core::page::kHolidays, page->ProstiDG(), 1},
        {"changed days", core::page::kDayChange, page->SprememenjeniDneviDg(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.show(c.page);
        QTableView* v = c.view;
        const QFontMetrics metrics(v->font());
        // The row header counts towards the total here and is added to the viewport's width in the
        // last check, because a viewport does not include its headers.
        int total = v->verticalHeader()->width();
        for (int col = 0; col < v->model()->columnCount(); ++col) {
            const QString caption = v->model()->headerData(col, Qt::Horizontal).toString();
            EXPECT_LT(QFontMetrics(v->horizontalHeader()->font()).horizontalAdvance(caption),
                      v->columnWidth(col))
                << col;
            total += v->columnWidth(col);
        }
        // Checks two neighbouring columns, 0 and 1 for the validity list and 1 and 2 for the
        // holidays. Month names differ in width, so three of them are tried, each with a two-digit
        // day and 6 pixels to spare.
        for (int col = c.firstDate; col < c.firstDate + 2; ++col)
            for (int month : {5, 9, 12})
                EXPECT_LT(metrics.horizontalAdvance(DateText(D(2024, month, 28))) + 6,
                          v->columnWidth(col))
                    << col << " " << month;
        // A larger sum would push the last column out of view or call for scrolling.
        EXPECT_LE(total, v->viewport()->width() + v->verticalHeader()->width());
    }
}

TEST_F(CalendarPage, HolidaysAreAddedForTheMarkedDaysAndDeletedFromTheList) {
    driver.show(core::page::kHolidays);
    bool opened = false;
    OnDialog<shell::ModalDialog>([](shell::ModalDialog&) {}, &opened);
    Key(Qt::Key_F9);  // no holiday in the list: nothing opens
    QApplication::processEvents();
    EXPECT_FALSE(opened);

    page->Calendar()->KoledarFG()->setFocus();
    // Marks two days, 11 and 12 September; the dialog takes the second one as its end date.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    OnDialog<FDodajProsteDni>([](FDodajProsteDni& d) {
        EXPECT_EQ(d.VeljaDoE()->Text(), DateText(D(2024, 9, 12)));
        QTest::keyClicks(d.RazlogE()->textBox(), "Fair");
        Press(d, Qt::Key_Insert);
    });
    DialogKey(Qt::Key_Insert);
    EXPECT_EQ(f.count("PROSTI_DNEVI", "RAZLOG = 'Fair'"), 1);
    // Stops the test here if the list is wrong, since deleting from it further down needs this
    // row.
    ASSERT_EQ(Rows(page->ProstiDG()), 1);
    EXPECT_EQ(page->StopDate(), page->startdate());
    // Row 2 is September and column 12 the holiday's second day. The selection has gone back to
    // the 11th, so it does not cover this cell.
    EXPECT_EQ(page->Calendar()->KoledarFG()->item(2, 12)->background().color(),
              QColor(255, 128, 128));  // the list's current holiday

    // The focus moves from the calendar to the list, whose only row is the holiday just added.
    page->ProstiDG()->setFocus();
    OnDialog<FBrisiProsteDni>([](FBrisiProsteDni& d) {
        EXPECT_EQ(d.Podlaga()->Caption(), "Delete: Fair");
        Press(d, Qt::Key_F9);
    });
    DialogKey(Qt::Key_F9);
    EXPECT_EQ(f.count("PROSTI_DNEVI"), 0);
    EXPECT_EQ(Rows(page->ProstiDG()), 0);
}

TEST_F(CalendarPage, DayChangeSelectsSingleDaysAndFollowsTheList) {
    f.insert("URNIK_DAN", {{"DATUM", D(2024, 9, 14)}, {"DAN", 1}});
    f.insert("URNIK_DAN", {{"DATUM", D(2024, 9, 18)}, {"DAN", 2}});
    driver.show(core::page::kDayChange);
    page->Calendar()->KoledarFG()->setFocus();
    // The key neither opens a range nor moves the day, so the steps below still count from 11
    // September.
    Key(Qt::Key_Right, Qt::ShiftModifier);  // no range on this page
    EXPECT_EQ(page->StopDate(), page->startdate());
    EXPECT_EQ(page->startdate(), D(2024, 9, 11));
    // The arrow onto 14 September moves the list to its row.
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(page->startdate(), D(2024, 9, 14));
    EXPECT_EQ(page->SprememenjeniDneviDg()->currentIndex().row(), 0);
    // Four more steps go from the 14th to the 18th, the date of the second row.
    for (int i = 0; i < 4; ++i) Key(Qt::Key_Right);
    EXPECT_EQ(page->SprememenjeniDneviDg()->currentIndex().row(), 1);

    OnDialog<FSpremeniDan>([](FSpremeniDan& d) {
        // The box counts from 0 while DAN counts from 1, so index 2 is Wednesday. 18 September
        // 2024 is a Wednesday, which makes the change pointless, and its row is deleted instead of
        // updated.
        d.Novdancb()->setCurrentIndex(2);  // its own weekday, Wednesday: the row goes
        Press(d, Qt::Key_Insert);
    });
    DialogKey(Qt::Key_Insert);
    // What remains is the row for 14 September, which the dialog did not touch.
    EXPECT_EQ(f.count("URNIK_DAN"), 1);
    EXPECT_EQ(Rows(page->SprememenjeniDneviDg()), 1);
}

}  // namespace
}  // namespace dd::calendar::ui
