// The substitution planner driven by keys: the shared working date, the hidden grids of a day
// without affected lessons, storing the chosen candidate with Ins, the refusal of a room
// without a teacher, and a failing store reported with the busy state ended.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "controls/VoKoledar.h"
#include "core/PageMap.h"
#include "core/WorkingDates.h"
#include "core/MGlavni.h"
#include "substitutions/SubstitutionPlanner.h"
#include "substitutions/SubstitutionSchool.h"
#include "substitutions/ui/FSestavljanjeSuplenc.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"
#include "support/PageDriver.h"
#include "support/Scoped.h"

namespace dd::substitutions::ui {
namespace {

using test::kMonday;

// ABS, absent all Monday, teaches MAT to 1A at period 2 in R1; candidates AAA (teaches MAT)
// and BBB; a second room R2.
class PlannerPage : public ::testing::Test {
  protected:
    PlannerPage() : clock(kMonday) {
        absent = school.teacher("ABS");
        a = school.teacher("AAA");
        b = school.teacher("BBB");
        unit = school.unit("1A");
        math = school.subject("MAT");
        r1 = school.room("R1");
        r2 = school.room("R2");
        lessonId = school.lesson(absent, unit, math, 1, 2, r1);
        school.teacherAbsence(absent, kMonday, 0, 15);
        school.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", a}, {"ID_PREDMETA", math}});
        page = driver.place(new FSestavljanjeSuplenc);
        driver.show(core::page::kReplacements);
    }
    // Moves a list to a row with the arrow keys, as the planner does.
    void moveTo(QTableWidget* grid, int row) {
        grid->setFocus();
        while (grid->currentRow() < row) QTest::keyClick(grid, Qt::Key_Down);
        while (grid->currentRow() > row) QTest::keyClick(grid, Qt::Key_Up);
    }

    test::SubstitutionSchool school;
    test::ScopedClock clock;
    test::PageDriver driver;
    FSestavljanjeSuplenc* page = nullptr;
    int absent = 0, a = 0, b = 0, unit = 0, math = 0, r1 = 0, r2 = 0, lessonId = 0;
};

// The period numbers up to 15 and the room list's "no room" show whole, bold as they may be,
// each grid stays inside its group, and the periods' grids show no scroll bar over nothing.
TEST_F(PlannerPage, PeriodNumbersAndTheRoomListShowWhole) {
    struct Case {
        QTableWidget* grid;
        int column;
        QString text;
    };
    const Case cases[] = {{page->OddUreFg(), 0, "15"},
                          {page->UciteljUreFG(), 0, "10"},
                          {page->ProstoriFG(), 1, "no room"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid->objectName().toStdString());
        QFont bold = c.grid->font();
        bold.setBold(true);
        EXPECT_LE(QFontMetrics(bold).horizontalAdvance(c.text) + 6, c.grid->columnWidth(c.column));
        EXPECT_LE(c.grid->geometry().right(), c.grid->parentWidget()->width());
    }
    // The periods' grids fill their width and need no scroll bar: nothing lies beyond.
    for (QTableWidget* grid : {page->OddUreFg(), page->UciteljUreFG()}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
    }
}

// The legend of the criteria shows its four lines and every caption it may take whole,
// inside the teacher's group, which the room group does not cover.
TEST_F(PlannerPage, TheCriteriaLegendShowsWhole) {
    QTableWidget* legend = page->TockeFG();
    driver.grab("substitutions-planner-legend");
    const QFontMetrics metrics(legend->font());
    for (const char* caption :
         {"Teaches unit", "Teaches subj.", "Elsewhere", "Occupied", "Released", "Replacing"}) {
        SCOPED_TRACE(caption);
        EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(caption)) + 6,
                  legend->columnWidth(0));
    }
    EXPECT_LE(legend->columnWidth(0), legend->viewport()->width());
    for (int r = 0; r < 4; ++r) EXPECT_GE(legend->rowHeight(r), metrics.height()) << r;
    EXPECT_LE(legend->rowViewportPosition(3) + legend->rowHeight(3), legend->viewport()->height());
    QWidget* group = legend->parentWidget();
    EXPECT_TRUE(group->rect().contains(legend->geometry()));
    for (QWidget* other : group->parentWidget()->findChildren<QWidget*>(
             QString(), Qt::FindDirectChildrenOnly))
        if (other != group && other->objectName() == QLatin1String("ProstorFrame"))
            EXPECT_FALSE(other->geometry().intersects(group->geometry()));
}

// The page's frame ends where every page's last column does: the page's margin before the edge.
TEST_F(PlannerPage, TheFrameKeepsThePagesMarginOnTheRight) {
    const QRect frame = page->Frame()->geometry();
    EXPECT_EQ(page->width() - 1 - frame.right(), gui::twipsToPixels(shell::ui::kFirstColumnX));
}

TEST_F(PlannerPage, OpensOnTheSharedDateAndHidesTheGridsWithoutAffectedLessons) {
    EXPECT_EQ(page->Kol()->GetDate(), kMonday);
    EXPECT_TRUE(page->OddelkiFG()->isVisible());
    EXPECT_EQ(page->OddelkiFG()->item(0, 1)->text(), "1A");
    EXPECT_EQ(page->OddelkiFG()->item(0, 0)->background().color(), QColor(224, 80, 80));
    EXPECT_EQ(page->OddUreFg()->currentRow(), 2);
    EXPECT_EQ(page->UciteljiFG()->item(0, 1)->text(), "free");
    EXPECT_EQ(page->UciteljiFG()->item(1, 1)->text(), "AAA");
    EXPECT_EQ(page->UciteljiFG()->currentRow(), 1);
    EXPECT_EQ(page->TockeFG()->item(1, 0)->background().color(), QColor(96, 208, 96));

    // A date chosen elsewhere (the absence register) is the date shown here.
    core::CurrentDate() = kMonday.addDays(7);
    driver.show(core::page::kReplacements);
    EXPECT_EQ(page->Kol()->GetDate(), kMonday.addDays(7));
    for (QTableWidget* grid : {page->OddelkiFG(), page->OddUreFg(), page->PreSkuFG(),
                               page->UciteljiFG(), page->UciteljUreFG(),
                               page->PredmetiUciteljaFG(), page->TockeFG(), page->ProstoriFG()})
        EXPECT_FALSE(grid->isVisible()) << grid->objectName().toStdString();
    EXPECT_TRUE(page->InformacijaL()->text().contains("Time table: Autumn"));
}

// The first arrow key on the picker counts from the date the page set when it was shown:
// a day back with Left, a week back with Up, to the Monday of the absent teacher's lesson.
TEST_F(PlannerPage, TheFirstArrowKeyCountsFromTheShownDate) {
    const struct {
        QDate shown;
        Qt::Key key;
    } cases[] = {{kMonday.addDays(1), Qt::Key_Left}, {kMonday.addDays(7), Qt::Key_Up}};
    for (const auto& c : cases) {
        core::CurrentDate() = c.shown;
        driver.show(core::page::kReplacements);
        QTableWidget* grid = page->Kol()->Grid();
        EXPECT_EQ(grid->currentColumn(), c.shown.dayOfWeek() - 1);
        page->Kol()->SetFocus1();
        QTest::keyClick(grid, c.key);
        EXPECT_EQ(core::CurrentDate(), kMonday);
        ASSERT_TRUE(page->OddelkiFG()->isVisible());
        EXPECT_EQ(page->OddelkiFG()->item(0, 1)->text(), "1A");
    }
}

// The first school day of the next month by keys: ABS is also absent on Thursday 1 October,
// where he teaches 1A at period 3; the page shows with the picker focused, PgDn goes there
// and Ins stores the candidate the planner proposes for that day.
TEST_F(PlannerPage, PgDnOnThePickerReachesTheNextMonthWhereInsStores) {
    const QDate thursday(2026, 10, 1);
    const int thursdayLesson = school.lesson(absent, unit, math, 4, 3, r1);
    school.teacherAbsence(absent, thursday, 0, 15);
    driver.show(core::page::kReplacements);
    ASSERT_EQ(QApplication::focusWidget(), page->Kol()->Grid());
    driver.key(Qt::Key_PageDown);
    EXPECT_EQ(core::CurrentDate(), thursday);
    ASSERT_TRUE(page->OddelkiFG()->isVisible());
    EXPECT_EQ(page->OddelkiFG()->item(0, 1)->text(), "1A");
    EXPECT_EQ(page->OddUreFg()->currentRow(), 3);
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(school.count("SUPLENCE", "ID_TERMINA = ? AND VELJA_OD = ? AND URA = 3",
                           {thursdayLesson, thursday}),
              1);
    EXPECT_EQ(school.count("SUPLENCE"), 1);
}

TEST_F(PlannerPage, InsStoresTheChoiceAndKeepsItChosen) {
    moveTo(page->UciteljiFG(), 2);  // BBB
    moveTo(page->ProstoriFG(), 2);  // R2
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(school.count("SUPLENCE", "ID_TERMINA = ? AND ID_UCITELJA = ? AND ID_PROSTORA = ? "
                                       "AND ID_PREDMETA IS NULL AND URA = 2",
                           {lessonId, b, r2}),
              1);
    EXPECT_EQ(page->OddelkiFG()->item(0, 0)->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(page->OddUreFg()->item(2, 0)->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(page->UciteljiFG()->currentRow(), 2);
    EXPECT_EQ(page->UciteljiFG()->item(2, 0)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(page->ProstoriFG()->currentRow(), 2);
    EXPECT_EQ(page->ProstoriFG()->item(2, 0)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(driver.status(), "Stored for 1A, period 2: teacher BBB, engag., room R2.");

    // "free" deletes it.
    moveTo(page->UciteljiFG(), 0);
    EXPECT_FALSE(page->PredmetiUciteljaFG()->isVisible());
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(school.count("SUPLENCE"), 0);
    EXPECT_EQ(driver.status(),
              "Substitution of 1A, period 2 deleted: the teacher is not replaced.");
}

// While the lesson's teacher is present only its room can change: the status line names the
// room stored, and "no room" deletes the row.
TEST_F(PlannerPage, InsOnALessonThatLostItsRoomSaysWhichRoomItStored) {
    school.db().execute("DELETE FROM ODSOTNOSTI_UCITELJEV");
    school.roomAbsence(r1, kMonday, 0, 15);
    driver.show(core::page::kReplacements);
    ASSERT_FALSE(page->UciteljiFG()->isVisible());
    moveTo(page->ProstoriFG(), 1);  // R2, the one room left
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(school.count("SUPLENCE", "ID_PROSTORA = ? AND ID_UCITELJA = ?", {r2, absent}), 1);
    EXPECT_EQ(driver.status(), "Stored for 1A, period 2: room R2.");
    moveTo(page->ProstoriFG(), 0);
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(school.count("SUPLENCE"), 0);
    EXPECT_EQ(driver.status(), "Substitution of 1A, period 2 deleted: the room is as planned.");
}

// A day with two lost periods of one unit, by keys alone: from the picker Tab, Tab reaches the
// periods, Ins stores the first period's substitution, Down goes on to the next lost period
// and Ins stores that one. The periods list keeps the focus after each store, and after the
// warning of a room without a teacher (below).
TEST_F(PlannerPage, TheFocusStaysOnThePeriodsWhileInsStoresPeriodAfterPeriod) {
    const int second = school.lesson(absent, unit, math, 1, 4, r1);
    driver.show(core::page::kReplacements);
    ASSERT_EQ(QApplication::focusWidget(), page->Kol()->Grid());
    driver.key(Qt::Key_Tab);
    driver.key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), page->OddUreFg());
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(QApplication::focusWidget(), page->OddUreFg());
    EXPECT_EQ(page->OddUreFg()->currentRow(), 2);
    EXPECT_EQ(driver.status(), "Stored for 1A, period 2: teacher AAA, subject MAT, room R1.");
    driver.key(Qt::Key_Down);
    EXPECT_EQ(core::CurrentDate(), kMonday);
    EXPECT_EQ(page->OddUreFg()->currentRow(), 4);
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(QApplication::focusWidget(), page->OddUreFg());
    EXPECT_EQ(school.count("SUPLENCE", "ID_TERMINA = ? AND VELJA_OD = ? AND URA = 2 AND ID_UCITELJA = ?",
                           {lessonId, kMonday, a}),
              1);
    EXPECT_EQ(school.count("SUPLENCE", "ID_TERMINA = ? AND VELJA_OD = ? AND URA = 4 AND ID_UCITELJA = ?",
                           {second, kMonday, a}),
              1);
    EXPECT_EQ(page->OddelkiFG()->item(0, 0)->background().color(), QColor(0, 255, 0));
}

// Only lost periods can be chosen: a move onto a period that is not lost goes on in its
// direction to the next lost one, and where none lies that way the highlight stays on the
// chosen period, as do the lists beside it; Ins stores the period the highlight shows. Lost
// periods 2 and 5; a move and the period it ends on.
TEST_F(PlannerPage, TheHighlightStaysOnTheLostPeriodsOfTheUnit) {
    const int second = school.lesson(absent, unit, math, 1, 5, r1);
    driver.show(core::page::kReplacements);
    QTableWidget* periods = page->OddUreFg();
    const auto highlighted = [periods] {
        QList<int> rows;
        for (const QModelIndex& index : periods->selectionModel()->selectedRows(1))
            rows << index.row();
        return rows;
    };
    const auto click = [periods](int row) {
        QTest::mouseClick(periods->viewport(), Qt::LeftButton, {},
                          periods->visualRect(periods->model()->index(row, 1)).center());
    };
    enum Move { Up, Down, Click };
    const struct {
        Move move;
        int row;  // the row clicked
        int period;
    } cases[] = {{Up, 0, 2},    {Down, 0, 5},  {Down, 0, 5},  {Down, 0, 5},   {Click, 9, 5},
                 {Click, 3, 2}, {Click, 0, 2}, {Click, 4, 5}, {Click, 15, 5}, {Up, 0, 2}};
    periods->setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.move << " row " << c.row);
        if (c.move == Click)
            click(c.row);
        else
            driver.key(c.move == Up ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(page->Planner()->SelectedPeriod(), c.period);
        EXPECT_EQ(periods->currentRow(), c.period);
        EXPECT_EQ(highlighted(), QList<int>{c.period});
        EXPECT_EQ(page->UciteljUreFG()->currentRow(), c.period);
    }
    // Period 5 with BBB and R2 chosen: Down, Down past it leaves the choice as it was.
    driver.key(Qt::Key_Down);
    moveTo(page->UciteljiFG(), 2);
    moveTo(page->ProstoriFG(), 2);
    periods->setFocus();
    driver.key(Qt::Key_Down);
    driver.key(Qt::Key_Down);
    EXPECT_EQ(highlighted(), QList<int>{5});
    EXPECT_EQ(page->UciteljiFG()->currentRow(), 2);
    EXPECT_EQ(page->ProstoriFG()->currentRow(), 2);
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(school.count("SUPLENCE",
                           "ID_TERMINA = ? AND URA = 5 AND ID_UCITELJA = ? AND ID_PROSTORA = ?",
                           {second, b, r2}),
              1);
    EXPECT_EQ(school.count("SUPLENCE"), 1);
    EXPECT_EQ(highlighted(), QList<int>{5});
}

// The same among the parallel lessons of a period: ART, taught by BBB beside MAT in one
// subject group, is not lost, so neither a key nor a click chooses it.
TEST_F(PlannerPage, TheHighlightStaysOnTheLostLessonOfAPeriod) {
    const int art = school.subject("ART");
    school.lessonOf(school.row(b, unit, art, math), 1, 2, r2);
    driver.show(core::page::kReplacements);
    QTableWidget* lessons = page->PreSkuFG();
    ASSERT_TRUE(lessons->isVisible());
    ASSERT_EQ(lessons->rowCount(), 2);
    const int lost = lessons->item(0, 1)->text() == "MAT" ? 0 : 1;
    ASSERT_EQ(lessons->currentRow(), lost);
    const auto expectLostChosen = [&] {
        EXPECT_EQ(lessons->currentRow(), lost);
        EXPECT_EQ(lessons->selectionModel()->selectedRows(1).size(), 1);
        EXPECT_TRUE(lessons->selectionModel()->isRowSelected(lost, {}));
    };
    lessons->setFocus();
    driver.key(lost == 0 ? Qt::Key_Down : Qt::Key_Up);
    expectLostChosen();
    QTest::mouseClick(lessons->viewport(), Qt::LeftButton, {},
                      lessons->visualRect(lessons->model()->index(1 - lost, 1)).center());
    expectLostChosen();
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(school.count("SUPLENCE", "ID_TERMINA = ?", {lessonId}), 1);
    EXPECT_EQ(school.count("SUPLENCE"), 1);
}

// Choosing another unit by keys chooses its first lost period and keeps the focus on the units.
TEST_F(PlannerPage, AnotherUnitChoosesItsFirstLostPeriod) {
    const int other = school.unit("1B");
    school.lesson(absent, other, math, 1, 5, r2);
    school.lesson(absent, other, math, 1, 7, r2);
    driver.show(core::page::kReplacements);
    ASSERT_EQ(page->OddelkiFG()->rowCount(), 2);
    moveTo(page->OddelkiFG(), 1);
    EXPECT_EQ(page->Planner()->SelectedUnitId(), other);
    EXPECT_EQ(page->OddUreFg()->currentRow(), 5);
    EXPECT_EQ(QApplication::focusWidget(), page->OddelkiFG());
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(QApplication::focusWidget(), page->OddelkiFG());
    EXPECT_EQ(school.count("SUPLENCE", "URA = 5"), 1);
    EXPECT_EQ(page->OddelkiFG()->currentRow(), 1);
}

TEST_F(PlannerPage, ARoomWithoutATeacherIsRefused) {
    moveTo(page->UciteljiFG(), 0);
    moveTo(page->ProstoriFG(), 2);
    driver.key(Qt::Key_Insert);
    ASSERT_FALSE(driver.messages().isEmpty());
    EXPECT_EQ(driver.messages().last(), "Teacher must be specified when room is specified.");
    EXPECT_EQ(school.count("SUPLENCE"), 0);
    // The warning closes onto the list that had the focus.
    EXPECT_EQ(QApplication::focusWidget(), page->ProstoriFG());
}

TEST_F(PlannerPage, AFailingStoreIsReportedAndEndsTheBusyState) {
    school.db().execute("CREATE TRIGGER no_insert BEFORE INSERT ON SUPLENCE "
                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    driver.key(Qt::Key_Insert);
    ASSERT_FALSE(driver.messages().isEmpty());
    EXPECT_TRUE(driver.messages().last().contains("disk full"));
    EXPECT_FALSE(core::Busy());
    EXPECT_EQ(page->BusyDepth(), 0);
    EXPECT_EQ(school.count("SUPLENCE"), 0);
    EXPECT_TRUE(page->OddelkiFG()->isVisible()) << "the page shows what is stored";
}

TEST_F(PlannerPage, EnterMovesToTheNextControl) {
    page->UciteljiFG()->setFocus();
    QWidget* before = QApplication::focusWidget();
    driver.key(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), before);
}

// Ins refills every list of the page while the list the planner stored from keeps the focus:
// that list shows its current row highlighted, and Down moves on from it.
TEST_F(PlannerPage, AListRefilledByInsShowsItsRowAndDownMovesOnFromIt) {
    school.lesson(absent, school.unit("1B"), math, 1, 5, r2);
    driver.show(core::page::kReplacements);
    const auto highlighted = [](QTableWidget* grid) {
        QList<int> rows;
        for (const QModelIndex& index : grid->selectionModel()->selectedRows(1))
            rows << index.row();
        return rows;
    };
    const struct {
        QTableWidget* grid;
        int row;  // where the planner stores from
    } cases[] = {{page->OddelkiFG(), 0},
                 {page->UciteljiFG(), 1},
                 {page->PredmetiUciteljaFG(), 0},
                 {page->ProstoriFG(), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid->objectName().toStdString());
        moveTo(page->UciteljiFG(), 1);  // AAA, who shows his subjects
        moveTo(c.grid, c.row);
        driver.key(Qt::Key_Insert);
        ASSERT_EQ(QApplication::focusWidget(), c.grid);
        const int row = c.grid->currentRow();
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(highlighted(c.grid), QList<int>{row});
        driver.key(Qt::Key_Down);
        EXPECT_EQ(c.grid->currentRow(), row + 1);
        EXPECT_EQ(highlighted(c.grid), QList<int>{row + 1});
    }
}

}  // namespace
}  // namespace dd::substitutions::ui
