// The month picker: what a month looks like in its grid, when DateChanged comes (and when it
// does not), the date limits, the month steps and the fixed size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "controls/VoKoledar.h"
#include "controls/VoLabel.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "support/Scoped.h"

using dd::controls::VoKoledar;

namespace {

QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

// A shown picker on a host, today fixed at Saturday 14 September 2024, counting DateChanged.
class Picker : public ::testing::Test {
  protected:
    Picker() : clock(D(2024, 9, 14)) {
        host.resize(400, 300);
        kol = new VoKoledar(&host);
        QObject::connect(kol, &VoKoledar::DateChanged, [this] {
            ++changes;
            seen << kol->GetDate();
        });
        host.show();
        QApplication::setActiveWindow(&host);
        (void)QTest::qWaitForWindowActive(&host);
    }
    QTableWidgetItem* Cell(int row, int col) { return kol->Grid()->item(row, col); }
    QString Text(int row, int col) { return Cell(row, col)->text(); }
    // The rows that hold at least one day.
    int WeekRows() {
        int rows = 0;
        for (int r = 1; r < 7; ++r) {
            for (int c = 0; c < 7; ++c) {
                if (!Text(r, c).isEmpty()) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }
    void Click(int row, int col) {
        QTableWidget* g = kol->Grid();
        const QRect rect = g->visualItemRect(Cell(row, col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
    }

    dd::test::ScopedClock clock;
    QWidget host;
    VoKoledar* kol = nullptr;
    int changes = 0;
    QList<QDate> seen;
};

TEST_F(Picker, DrawsNothingUntilTheHostRefreshesAndThenTheMonthOfItsDate) {
    EXPECT_EQ(kol->GetDate(), D(2024, 9, 14));
    EXPECT_EQ(WeekRows(), 0);
    EXPECT_EQ(Text(0, 0), QLocale().dayName(1).left(1).toUpper());
    EXPECT_EQ(Cell(0, 5)->foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(Cell(0, 6)->foreground().color(), QColor(255, 0, 0));

    kol->SetDate(D(2024, 12, 10), true);  // December 2024 starts on a Sunday
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(WeekRows(), 6);
    EXPECT_EQ(Text(1, 6), "1");
    EXPECT_TRUE(Text(1, 5).isEmpty());
    EXPECT_EQ(Text(6, 1), "31");
    EXPECT_EQ(kol->Label()->Caption(), QLocale().toString(D(2024, 12, 1), "MMMM yyyy"));
    EXPECT_EQ(kol->Grid()->currentRow(), 3);
    EXPECT_EQ(kol->Grid()->currentColumn(), 1);

    kol->SetDate(D(2021, 2, 3), true);  // a non-leap February from a Monday
    EXPECT_EQ(WeekRows(), 4);
    EXPECT_EQ(Text(1, 0), "1");
    EXPECT_EQ(Text(4, 6), "28");
    EXPECT_EQ(changes, 2);  // drawing raised nothing

    kol->SetDate(D(2024, 9, 2), true);
    EXPECT_EQ(kol->Label()->Caption(), "September 2024");
}

TEST_F(Picker, PaintsTodayMarkedDatesAndTheWeekend) {
    kol->SetDate(D(2024, 9, 1), true);
    // Today, a Saturday: bold, blue text on green.
    QTableWidgetItem* today = Cell(3, 5);
    ASSERT_EQ(today->text(), "14");
    EXPECT_TRUE(today->font().bold());
    EXPECT_EQ(today->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(today->foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(Cell(4, 6)->foreground().color(), QColor(255, 0, 0));  // Sunday the 22nd
    EXPECT_EQ(Cell(4, 0)->background().color(), QColor(224, 224, 224));

    // Only positions from 1 up are marked; today marked is bold on yellow.
    kol->SetDates({D(2024, 9, 16)});
    EXPECT_EQ(Cell(4, 0)->background().color(), QColor(224, 224, 224));
    kol->SetDates({QDate(), D(2024, 9, 16), D(2024, 9, 14)});
    EXPECT_EQ(Cell(4, 0)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(today->background().color(), QColor(255, 255, 0));
    EXPECT_TRUE(today->font().bold());
}

TEST_F(Picker, KeepsOnlyDatesFrom1900To2099ButAlwaysRaisesForADate) {
    kol->SetDate(D(2024, 5, 5));
    kol->SetDate(QVariant(QStringLiteral("no date")));
    kol->SetDate(QVariant(42));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(kol->GetDate(), D(2024, 5, 5));
    for (const QDate d : {D(1899, 12, 31), D(2100, 1, 1)}) {
        kol->SetDate(d);
        EXPECT_EQ(kol->GetDate(), D(2024, 5, 5));
    }
    EXPECT_EQ(changes, 3);
    kol->SetDate(QVariant(QLocale().toString(D(2024, 6, 7), QLocale::ShortFormat)));
    EXPECT_EQ(changes, 4);

    kol->SetDate(D(2099, 12, 31), true);
    kol->NextMonth();
    EXPECT_EQ(kol->GetDate(), D(2099, 12, 31));
    kol->SetDate(D(1900, 1, 20), true);
    kol->PreviousMonth();
    EXPECT_EQ(kol->GetDate(), D(1900, 1, 20));
    EXPECT_EQ(changes, 8);
}

TEST_F(Picker, MonthStepsPickTheFirstDay) {
    kol->SetDate(D(2025, 1, 31), true);
    kol->NextMonth();
    EXPECT_EQ(kol->GetDate(), D(2025, 2, 1));
    QTest::mouseClick(kol->NazB(), Qt::LeftButton);
    EXPECT_EQ(kol->GetDate(), D(2025, 1, 1));
    EXPECT_EQ(kol->Grid()->item(kol->Grid()->currentRow(), kol->Grid()->currentColumn())->text(),
              "1");
    EXPECT_TRUE(kol->Grid()->hasFocus());
    QTest::mouseClick(kol->NapB(), Qt::LeftButton);
    kol->PreviousMonth();
    kol->SetDate(D(2024, 12, 25), true);
    kol->PreviousMonth();
    EXPECT_EQ(kol->GetDate(), D(2024, 11, 1));
    EXPECT_EQ(changes, 7);
}

// PgUp and PgDn on the grid are the month buttons, whose tooltips name them; with Shift,
// Ctrl or Alt they are not. A window that sees the keys first hands the two over only while
// the grid has the focus.
TEST_F(Picker, PgUpAndPgDnOnTheGridStepAMonthAsTheButtonsDo) {
    EXPECT_EQ(kol->NazB()->toolTip(), "Key PgUp");
    EXPECT_EQ(kol->NapB()->toolTip(), "Key PgDn");
    kol->SetDate(D(2024, 12, 25), true);
    kol->SetFocus1();
    changes = 0;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QDate date;
    } steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, D(2025, 1, 1)},
        {Qt::Key_PageDown, Qt::KeypadModifier, D(2025, 2, 1)},
        {Qt::Key_PageUp, Qt::NoModifier, D(2025, 1, 1)},
        {Qt::Key_PageUp, Qt::NoModifier, D(2024, 12, 1)},
        {Qt::Key_PageUp, Qt::ControlModifier, D(2024, 12, 1)},
        {Qt::Key_PageDown, Qt::ShiftModifier, D(2024, 12, 1)},
        {Qt::Key_PageDown, Qt::AltModifier, D(2024, 12, 1)},
    };
    int raised = 0;
    for (const auto& step : steps) {
        QTest::keyClick(kol->Grid(), step.key, step.modifiers);
        EXPECT_EQ(kol->GetDate(), step.date) << step.key << " " << step.modifiers;
        if (step.modifiers == Qt::NoModifier || step.modifiers == Qt::KeypadModifier) ++raised;
        EXPECT_EQ(changes, raised);
    }
    EXPECT_EQ(Text(kol->Grid()->currentRow(), kol->Grid()->currentColumn()), "1");
    EXPECT_EQ(kol->Label()->Caption(), QLocale().toString(D(2024, 12, 1), "MMMM yyyy"));

    QLineEdit elsewhere(&host);
    const struct {
        const QWidget* focus;
        int keyCode, shift;
        bool taken;
    } handOffs[] = {
        {kol->Grid(), dd::gui::kVkNext, 0, true},  {kol->Grid(), dd::gui::kVkPrior, 0, true},
        {kol->Grid(), dd::gui::kVkNext, 2, false}, {kol->Grid(), dd::gui::kVkDown, 0, false},
        {kol->NapB(), dd::gui::kVkNext, 0, false}, {&elsewhere, dd::gui::kVkNext, 0, false},
        {kol, dd::gui::kVkPrior, 0, false},        {nullptr, dd::gui::kVkPrior, 0, false},
    };
    // What a window that sees keys first asks the control with the focus.
    dd::controls::KeyBeforeBar& control = *kol;
    for (const auto& h : handOffs) {
        const QDate before = kol->GetDate();
        EXPECT_EQ(control.TakeKeyBeforeBar(h.keyCode, h.shift, h.focus), h.taken);
        EXPECT_EQ(kol->GetDate() != before, h.taken);
    }
}

TEST_F(Picker, ThePlannerPicksDaysWithTheMouseAndTheArrowKeys) {
    kol->SetDate(D(2024, 9, 7), true);  // Saturday, row 2 column 5
    changes = 0;
    seen.clear();
    kol->SetFocus1();
    QTest::keyClick(kol->Grid(), Qt::Key_Right);
    EXPECT_EQ(seen, QList<QDate>{D(2024, 9, 8)});
    QTest::keyClick(kol->Grid(), Qt::Key_Down);
    EXPECT_EQ(kol->GetDate(), D(2024, 9, 15));
    EXPECT_EQ(kol->LastRow(), 3);
    EXPECT_EQ(kol->LastCol(), 6);

    Click(4, 2);
    EXPECT_EQ(kol->GetDate(), D(2024, 9, 18));
    Click(4, 2);  // the current cell again
    EXPECT_EQ(changes, 3);

    // A head cell and the empty cell before the 1st put the current cell back.
    Click(0, 3);
    Click(1, 0);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(kol->Grid()->currentRow(), 4);
    EXPECT_EQ(kol->Grid()->currentColumn(), 2);
    EXPECT_EQ(kol->GetDate(), D(2024, 9, 18));

    // After a change of month the last chosen cell may show another day; the date stays.
    kol->NextMonth();
    changes = 0;
    Click(6, 6);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(kol->GetDate(), D(2024, 10, 1));
    EXPECT_EQ(Text(kol->Grid()->currentRow(), kol->Grid()->currentColumn()), "23");
}

// The first arrow key counts from the date the host set, whatever layout passes came
// between (the host shows the picker after setting it, or resizes it).
TEST_F(Picker, TheCurrentCellIsTheDateTheHostSet) {
    for (int day = 14; day <= 20; ++day) {  // Monday to Sunday, the third week of December 2026
        const QDate date = D(2026, 12, day);
        kol->hide();
        kol->SetDate(date, true);
        kol->show();
        kol->resize(10, 10);
        EXPECT_EQ(kol->Grid()->currentRow(), 3) << day;
        EXPECT_EQ(kol->Grid()->currentColumn(), date.dayOfWeek() - 1) << day;
        kol->SetFocus1();
        QTest::keyClick(kol->Grid(), Qt::Key_Up);
        EXPECT_EQ(kol->GetDate(), date.addDays(-7)) << day;
    }
}

// An arrow that would leave the grid from the first or the last day steps into the
// neighbouring month as the month buttons do; into an empty or head cell the current cell
// goes back to the last chosen day; at the grid's edge inside the month nothing moves.
TEST_F(Picker, ArrowKeysAtTheEdgesOfTheMonth) {
    const auto cellOf = [](const QDate& d) {
        const int first = D(d.year(), d.month(), 1).dayOfWeek() - 1;
        return QPoint(d.dayOfWeek() - 1, 1 + (first + d.day() - 1) / 7);
    };
    const struct {
        QDate from;
        Qt::Key key;
        QDate to;
    } cases[] = {
        {D(2027, 2, 1), Qt::Key_Left, D(2027, 1, 1)},       // the 1st on a Monday
        {D(2027, 1, 31), Qt::Key_Right, D(2027, 2, 1)},     // the last day on a Sunday
        {D(2026, 11, 30), Qt::Key_Down, D(2026, 12, 1)},    // the last day in row 6
        {D(2024, 12, 30), Qt::Key_Down, D(2025, 1, 1)},     // the day before the last, row 6
        {D(2026, 12, 1), Qt::Key_Left, D(2026, 12, 1)},     // the empty cell before the 1st
        {D(2026, 12, 1), Qt::Key_Up, D(2026, 12, 1)},       // the head row
        {D(2026, 12, 31), Qt::Key_Right, D(2026, 12, 31)},  // the empty cell after the last
        {D(2026, 12, 31), Qt::Key_Down, D(2026, 12, 31)},
        {D(2026, 12, 14), Qt::Key_Left, D(2026, 12, 14)},   // Monday: the grid's edge
        {D(2026, 12, 13), Qt::Key_Right, D(2026, 12, 13)},  // Sunday likewise
    };
    kol->SetFocus1();
    // Before the planner's first choice the current cell stays on the date: no head cell
    // takes it, and the next arrow counts from the date.
    kol->SetDate(D(2026, 12, 1), true);
    QTest::keyClick(kol->Grid(), Qt::Key_Up);
    EXPECT_EQ(Text(kol->Grid()->currentRow(), kol->Grid()->currentColumn()), "1");
    QTest::keyClick(kol->Grid(), Qt::Key_Right);
    EXPECT_EQ(kol->GetDate(), D(2026, 12, 2));
    for (const auto& c : cases) {
        // The start is the planner's own choice, so the last chosen cell is the start.
        kol->SetDate(c.from.day() == 1 ? c.from.addDays(1) : c.from.addDays(-1), true);
        const QPoint start = cellOf(c.from);
        Click(start.y(), start.x());
        ASSERT_EQ(kol->GetDate(), c.from);
        changes = 0;
        QTest::keyClick(kol->Grid(), c.key);
        const QString label = c.from.toString(Qt::ISODate) + " " + QString::number(c.key, 16);
        EXPECT_EQ(kol->GetDate(), c.to) << qPrintable(label);
        EXPECT_EQ(changes, c.to == c.from ? 0 : 1) << qPrintable(label);
        const QPoint now = cellOf(c.to);
        EXPECT_EQ(kol->Grid()->currentRow(), now.y()) << qPrintable(label);
        EXPECT_EQ(kol->Grid()->currentColumn(), now.x()) << qPrintable(label);
        EXPECT_EQ(kol->Label()->Caption(), QLocale().toString(c.to, "MMMM yyyy"));
        EXPECT_TRUE(kol->Grid()->hasFocus());
    }
}

// The month buttons take no Tab stop: Tab leads from the grid to the host's next control
// and Shift+Tab back again; a click on a button still leaves the focus on the grid.
TEST_F(Picker, TabLeadsFromTheGridToTheHostsNextControl) {
    QWidget form;
    auto* before = new QLineEdit(&form);
    auto* picker = new VoKoledar(&form);
    auto* after = new QLineEdit(&form);
    picker->move(0, 30);
    after->move(0, 250);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    picker->SetDate(D(2026, 12, 7), true);
    picker->SetFocus1();
    QTest::keyClick(picker->Grid(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), picker->Grid());
    QTest::keyClick(picker->Grid(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);
    QTest::mouseClick(picker->NapB(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), picker->Grid());
    EXPECT_EQ(picker->GetDate(), D(2027, 1, 1));
}

TEST_F(Picker, HeadRowShowsWhetherTheGridHasTheFocus) {
    kol->SetDate(D(2024, 9, 7), true);
    kol->SetFocus1();
    EXPECT_EQ(Cell(0, 0)->background().color(), QColor(74, 115, 159));
    EXPECT_EQ(Cell(0, 0)->foreground().color(), QColor(Qt::white));
    EXPECT_EQ(Cell(0, 5)->foreground().color(), QColor(0, 0, 255));
    kol->NapB()->setFocus();
    EXPECT_EQ(Cell(0, 0)->background().color(), kol->palette().color(QPalette::Button));
}

TEST_F(Picker, KeepsItsSizeWhateverTheHostGivesIt) {
    const QSize fixed(dd::gui::twipsToPixels(2592), dd::gui::twipsToPixels(2335));
    EXPECT_EQ(kol->size(), fixed);
    kol->resize(50, 500);
    kol->setGeometry(10, 10, 300, 40);
    EXPECT_EQ(kol->size(), fixed);
    kol->setColor(Qt::red);
    EXPECT_EQ(kol->palette().color(QPalette::Window), QColor(Qt::red));
}

}  // namespace
