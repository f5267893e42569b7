// The month picker: what a month looks like in its grid, when DateChanged comes (and when it
// does not), the date limits, the month steps and the fixed size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "controls/VoKoledar.h"
#include "controls/VoLabel.h"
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
