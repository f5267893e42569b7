// The Periods page of the time-structure window, driven from the keyboard: the sixteen
// periods in order with only Edit, Undo and Save, the label and name checks, the label in
// upper case and copied into an empty name, repeated labels, and a failed save reported as it
// is.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "basicdata/TimeStructure.h"
#include "basicdata/ui/FNastavitve.h"
#include "controls/VoCBText.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "support/PageDriver.h"
#include "support/SeededProject.h"

using namespace dd;
using basicdata::FNastavitve;
using controls::VoComndBar;

namespace {

// Drives the time-structure window over a seeded project and compares what it shows with the rows
// in the tables. This fixture opens the window on the Periods page; the two fixtures below build
// on it and on each other, switching the same window to the turns and shifts and then to the
// starting periods. They inherit the extra period row numbered 16, which serves them as a label
// that no page may accept. The tab marks live outside the fixture and are cleared on both sides of
// a test.
class FNastavitveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ClearTabLoaded();
        // A row past the day's sixteen periods, which the page must neither show nor change.
        project.insert("URE", {{"URA", 16}, {"OZNAKA", "X"}, {"IME", "Extra"}});
        // The window comes after the extra row, so its first reading of the table would show that
        // row if it were not left out.
        page = driver.place(new FNastavitve);
        driver.show(core::page::kPeriods);
    }
    void TearDown() override { core::ClearTabLoaded(); }

    basicdata::PeriodsTab* tab() { return page->Periods(); }
    controls::VoText* label() { return tab()->UreOznakaE(); }
    controls::VoText* name() { return tab()->UreImeE(); }
    // Number of the current period, counted from 0: the sixteen periods run from 0 to 15.
    int period() { return tab()->Records().value("URA").toInt(); }

    test::SeededProject project;
    test::PageDriver driver;
    FNastavitve* page = nullptr;
};

TEST_F(FNastavitveTest, ShowsTheSixteenPeriodsInOrderAndOnlyEdits) {
    EXPECT_EQ(tab()->Grid()->Caption(), "Periods");
    EXPECT_EQ(tab()->Records().recordCount(), 16);
    EXPECT_EQ(period(), 0);
    // Ctrl+PageDown goes to the last row, which must be 15 and not the extra 16.
    driver.key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(period(), 15);
    // New and Delete are no keys of this page.
    driver.key(Qt::Key_F6);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    driver.key(Qt::Key_F9);
    EXPECT_TRUE(driver.messages().isEmpty());
    // Seventeen rows are the sixteen periods and the extra one, so F6 added nothing and F9 removed
    // nothing.
    EXPECT_EQ(project.count("URE"), 17);
}

TEST_F(FNastavitveTest, BothTextsAreCheckedAndTheLabelIsStoredInUpperCase) {
    driver.key(Qt::Key_PageDown);
    ASSERT_EQ(period(), 1);
    driver.key(Qt::Key_F5);
    // The name is emptied first, since leaving the label fills the name just when it is empty.
    driver.type(name(), "");
    driver.type(label(), "1st");
    EXPECT_EQ(label()->Text(), "1ST");
    // Leaving the label with an empty name copies it.
    driver.key(Qt::Key_Tab);
    EXPECT_EQ(name()->Text(), "1ST");
    // Spaces alone count as an empty name.
    driver.type(name(), "   ");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "Name should not be empty.");
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    // The name is still blank at this point, yet the message is about the label: the label is
    // checked before the name.
    driver.type(label(), "");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "Label should not be empty.");
    // Period 1 still has its old label '1', so neither refused save wrote anything.
    EXPECT_EQ(project.count("URE", "URA = 1 AND OZNAKA = '1'"), 1);

    // Period 0's label again: labels may repeat.
    driver.type(label(), "0");
    driver.type(name(), "First period");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    // Two rows now have the label '0': period 0 itself and the period just saved.
    EXPECT_EQ(project.count("URE", "OZNAKA = '0'"), 2);
    EXPECT_EQ(project.count("URE", "URA = 1 AND IME = 'First period'"), 1);
    // The saved period stays current although period 0 has the same label.
    EXPECT_EQ(period(), 1);
    // The 0 in the caption is the label just typed, not the number of the period, which is 1.
    EXPECT_EQ(tab()->Editor()->Caption(), "Period:  0 - First period");
    driver.grab("periods-edit");
    EXPECT_EQ(project.count("URE", "URA = 16 AND OZNAKA = 'X'"), 1);
}

TEST_F(FNastavitveTest, AFailedSaveIsReportedAndKeepsTheEdit) {
    // The trigger aborts every update of a period, so the save fails in the database after the
    // texts have passed their checks.
    project.db().execute(
        "CREATE TRIGGER BROKEN BEFORE UPDATE ON URE BEGIN SELECT RAISE(ABORT, 'no'); END");
    driver.key(Qt::Key_F5);
    driver.type(label(), "z");
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().last().contains("Internal error of DadadeDeziv."));
    // A database failure must not be passed off as a repeated label, which this page allows
    // anyway.
    EXPECT_NE(driver.status(), "This label is already used.");
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    // The typed text stays in the field after the failure, so the planner can try again without
    // typing it anew.
    EXPECT_EQ(label()->Text(), "Z");
    EXPECT_EQ(project.count("URE", "OZNAKA = 'Z'"), 0);
}

// Page 5: the boxes of the turns and shifts.
class TurnsShiftsTest : public FNastavitveTest {
  protected:
    void showTurns() { driver.show(core::page::kTurnsShifts); }
    controls::VoCheckBox* turn(int i) { return page->TurnsShifts()->TurnusiCB(i); }
    controls::VoCheckBox* shift(int i) { return page->TurnsShifts()->IzmeneCB(i); }
    // Clicks the inner check box with the mouse, so that the questions and refusals of the page
    // come up as they would for the planner.
    void click(controls::VoCheckBox* box) { QTest::mouseClick(box->check(), Qt::LeftButton); }
    // Turn II and shift B stored as the page itself would store them.
    void storeTurnIIAndShiftB() {
        // Starts from what is stored, so that the save adds to the turns and shifts already there
        // instead of dropping them.
        basicdata::TurnsAndShifts chosen = basicdata::StoredTurnsAndShifts(project.db());
        // The two indexes differ in meaning: turns count from turn 0, so 2 is turn II, while
        // shifts count from A, so 1 is shift B.
        chosen.turns[2] = chosen.shifts[1] = true;
        basicdata::SaveTurnsAndShifts(project.db(), chosen, {});
    }
};

TEST_F(TurnsShiftsTest, CheckingTurnIIStoresItWithAFirstPeriodRowPerShift) {
    core::UpdateSingleTurnFlag();
    showTurns();
    EXPECT_EQ(page->TurnsShifts()->TurnIzmeCon()->Caption(), "Turns, shifts and students");
    EXPECT_EQ(turn(2)->Caption(), "Turn II");
    EXPECT_EQ(shift(8)->Caption(), "Shift I");
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    // Turn 0, turn I and shift A stay checked and locked.
    for (controls::VoCheckBox* fixed : {turn(0), turn(1), shift(0)}) {
        EXPECT_EQ(fixed->Value(), 1);
        EXPECT_TRUE(fixed->Locked());
    }
    EXPECT_FALSE(turn(2)->Locked());
    click(turn(2));
    EXPECT_EQ(turn(2)->Value(), 1);
    driver.grab("turns-shifts");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("TURNUSI", "OZNAKA = 'II'"), 1);
    // Shift A is the only shift here, so the new turn gets one row, whose first periods start out
    // as 1.
    EXPECT_EQ(project.count("IZMENA_TURNUS",
                            "ID_TURNUSA = ? AND PRVA_URA_PON = 1 AND "
                            "PRVA_URA_PET = 1",
                            {basicdata::TurnId(project.db(), 2)}),
              1);
    EXPECT_FALSE(core::Project().singleTurn);
    EXPECT_EQ(turn(2)->Value(), 1);
}

TEST_F(TurnsShiftsTest, UncheckingAskedOrRefusedBoxesSpringsBack) {
    storeTurnIIAndShiftB();
    const int arrangement = project.arrangement("2026");
    // A program that uses turn II, and below it a unit placed in shift B, give both boxes
    // something that their removal would affect.
    const int program = int(project.insert("PROGRAMI", {{"OZNAKA", "P"}}));
    project.insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", program},
                                           {"ID_SKUPINE_PREDMETOV", project.subject("MAT")},
                                           {"ID_TURNUSA", basicdata::TurnId(project.db(), 2)}});
    const int unit = project.unit("1A");
    project.insert("ODDELKI_V_PREDMETNIKU", {{"ID_ODDELKA", unit},
                                             {"ID_PREDMETNIKA", arrangement},
                                             {"ID_IZMENE", basicdata::ShiftId(project.db(), 1)}});
    showTurns();
    driver.key(Qt::Key_F5);

    // Answering no must leave turn II checked, so the save further down has no turn to remove.
    driver.answerConfirm(false);
    click(turn(2));
    EXPECT_EQ(driver.messages().last(),
              "Confirm deletion of turn  'II'.\r\n"
              "It will be deleted from all programs, arrangements, and timetables.");
    EXPECT_EQ(turn(2)->Value(), 1);

    driver.answerConfirm(true);
    click(shift(1));
    EXPECT_EQ(driver.messages().last(),
              "Confirm deletion of shift  'B'.\r\nThis shift will be changed to A in all "
              "arrangements.\r\nThe timetables will remain unchanged.");
    EXPECT_EQ(shift(1)->Value(), 0);
    driver.key(Qt::Key_F12);
    // Only shift A is left of the two, and the unit that was in B now points to A, whose ID is 1.
    EXPECT_EQ(project.count("IZMENE"), 1);
    EXPECT_EQ(project.count("ODDELKI_V_PREDMETNIKU", "ID_ODDELKA = ? AND ID_IZMENE = 1", {unit}),
              1);
    // The turn whose removal was declined outlives the save that removed the shift.
    EXPECT_EQ(project.count("TURNUSI", "OZNAKA = 'II'"), 1);

    // Lessons of a scheduled timetable in turn II: a warning box, and the box checks again.
    project.insert("TERMINI",
                   {{"ID_URNIKA", project.timetable(arrangement, "Autumn", true)},
                    {"ID_RAZPOREDA", project.arrangementRow(arrangement, project.teacher("T"))},
                    {"DAN", 1},
                    {"URA", 1},
                    {"ID_TURNUSA", basicdata::TurnId(project.db(), 2)}});
    // The boxes can be changed in edit state only, so F5 is pressed just when the save has not
    // left the page there.
    if (driver.state() != VoComndBar::kEdit) driver.key(Qt::Key_F5);
    // The messages are counted beforehand so that exactly one new box is accepted: the warning,
    // with no question about deleting.
    const int asked = driver.messages().size();
    click(turn(2));
    ASSERT_EQ(driver.messages().size(), asked + 1);
    EXPECT_EQ(driver.messages().last(),
              "Turn can not be removed. It appears in a scheduled timetable.");
    EXPECT_EQ(turn(2)->Value(), 1);
}

// Page 6: the first periods of each turn and shift.
class StartingPeriodsTest : public TurnsShiftsTest {
  protected:
    basicdata::StartingPeriodsTab* start() { return page->StartingPeriods(); }
    QString shownShift() { return start()->ShiftRows().value("OZNAKA").toString(); }
    QStringList days() {
        QStringList out;
        for (int i = 0; i < basicdata::StartingPeriodsTab::kDays; ++i)
            out << start()->PUraDanDC(i)->Text();
        return out;
    }
    void typeDay(int day, const QString& text) {
        // Typing goes to the text box inside the field, as it would from the keyboard, so a label
        // that names no period can be entered as well.
        QLineEdit* edit = start()->PUraDanDC(day)->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        // Sending an empty text would press no key and leave the selected old label in place, so
        // clearing needs Backspace.
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Backspace);
            return;
        }
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(StartingPeriodsTest, PairsShowTheirFirstPeriodsAndTheShiftGridKeepsItsPlace) {
    storeTurnIIAndShiftB();
    driver.show(core::page::kStartingPeriods);
    EXPECT_EQ(start()->OwnerGrid()->Caption(), "Turns");
    EXPECT_EQ(start()->Turns().recordCount(), 2);  // I and II, never 0
    EXPECT_EQ(start()->Editor()->Caption(), "Starting periods:  turn I - shift A");
    EXPECT_EQ(days(), QStringList({"1", "1", "1", "1", "1"}));
    // The shift grid holds its column inside its frame, the editor beside it.
    const controls::VoDataGrid* shifts = start()->PUraIzmeneDG();
    const QRect rows = shifts->GridRect();
    EXPECT_GE(rows.left(), 0);
    // The width of the widget is multiplied by 15 before the comparison: a frame 200 wide allows a
    // right edge of the rows up to 3000.
    EXPECT_LE(rows.left() + rows.width(), shifts->width() * 15);
    // In Qt right() is the last column inside the rectangle, so the editor has to start at least
    // one pixel further on.
    EXPECT_GT(start()->Editor()->x(), shifts->geometry().right());
    // With Shift, PageDown moves in the shift grid; without it, as below, it moves in the grid of
    // turns.
    driver.key(Qt::Key_PageDown, Qt::ShiftModifier);
    ASSERT_EQ(shownShift(), "B");
    // Another turn: the second shift stays the second.
    driver.key(Qt::Key_PageDown);
    EXPECT_EQ(start()->Turns().value("OZNAKA").toString(), "II");
    EXPECT_EQ(shownShift(), "B");
    EXPECT_EQ(start()->Editor()->Caption(), "Starting periods:  turn II - shift B");
    driver.grab("starting-periods");
}

TEST_F(StartingPeriodsTest, EveryDayIsCheckedBeforeTheRowIsWritten) {
    driver.show(core::page::kStartingPeriods);
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    // Day 1 gets a valid period while day 4 is emptied. If the days were written as they are
    // checked, the 3 would already be stored when day 4 is refused.
    typeDay(1, "3");
    typeDay(4, "");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "Label should not be empty.");
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(project.count("IZMENA_TURNUS", "PRVA_URA_TOR = 1"), 1);
    // X, the row past the day's periods, names no period: refused on the status line.
    typeDay(4, "X");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "There is no period with the label  'X'.");
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(project.count("IZMENA_TURNUS", "PRVA_URA_TOR = 3"), 0);
    typeDay(4, "2");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("IZMENA_TURNUS",
                            "ID_TURNUSA = 1 AND ID_IZMENE = 1 AND PRVA_URA_PON = 1 AND "
                            "PRVA_URA_TOR = 3 AND PRVA_URA_PET = 2"),
              1);
    // Counting the days from 0, places 1 and 4 show the new periods and the other three keep their
    // 1.
    EXPECT_EQ(days(), QStringList({"1", "3", "1", "1", "2"}));
}

}  // namespace
