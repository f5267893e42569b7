// Pages 29 "Units in programs" and 30 "Programs in units" driven from the keyboard: the
// captions and lists, the offer following every move, Save writing only real changes, the
// removal tests of a saved pairing with their refusal and question, Undo, and a failing save
// that keeps the planner's moves.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "arrangements/UnitsInProgramsSeed.h"
#include "arrangements/ui/ArrangementPages.h"
#include "arrangements/ui/FPredmetnikiOddelki.h"
#include "controls/MoverList.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "shell/PageRegistry.h"
#include "support/PageDriver.h"

using namespace dd;
using arrangements::FPredmetnikiOddelki;
using controls::VoComndBar;
using controls::VoMoverBox;

namespace {

// Fixture for both pages of the window. A test calls open() for page 29 or openUnits() for page
// 30, and either one points active at that page's mover, through which the list helpers then work.
// Extra seed rows go in before the page is opened.
class FPredmetnikiOddelkiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The loaded-tab marks and the remembered ids outlive a page, so they are reset here.
        // Otherwise the row chosen in one test could decide where the next one opens.
        core::ClearTabLoaded();
        core::RememberedProgramId() = -1;
        core::RememberedUnitId() = -1;
    }
    void TearDown() override { core::ClearTabLoaded(); }

    // With no remembered program the grid opens on P1, the program the page 29 tests rely on.
    void open() {
        page = driver.place(new FPredmetnikiOddelki);
        driver.show(core::page::kUnitsInPrograms);
        active = page->UnitsInPrograms()->OddVPredmMov();
    }
    // Page 30 on unit 2A, which follows P1 and may join P2 (followed by 1AB).
    void openUnits() {
        seed.line(seed.p1);
        seed.line(seed.p2);
        seed.pair(seed.p2, seed.g1AB);
        project.db().execute("UPDATE ODDELKI SET IME = 'Second A' WHERE ID = ?", {seed.u2A});
        // Has to be set before the page is shown, since it makes the grid open on 2A. The name
        // stored above is what turns the captions into "2A - Second A".
        core::RememberedUnitId() = seed.u2A;
        page = driver.place(new FPredmetnikiOddelki);
        driver.show(core::page::kProgramsInUnits);
        active = page->ProgramsInUnits()->PredmVOddMov();
    }
    VoMoverBox* mover() { return active; }
    // Side 0 is the left list, with what is already paired; side 1 is the right list, with what is
    // on offer.
    controls::MoverList* list(int side) {
        return side == 0 ? mover()->ListLeft() : mover()->ListRight();
    }
    QStringList items(int side) {
        QStringList out;
        // An item's text may carry more behind a run of 100 blanks. Cutting at that run leaves the
        // visible label, such as "1AB".
        for (const QString& text : list(side)->ItemTexts())
            out << text.split(QString(100, QLatin1Char(' '))).first();
        return out;
    }
    // The planner picks the item in a list and presses Ins (with Shift: all of them).
    void move(int side, const QString& label, Qt::KeyboardModifiers mods = {}) {
        // The item is looked up by label because positions shift after a move. A label that is not
        // in the list gives index -1, so nothing is selected.
        list(side)->setFocus();
        list(side)->setListIndex(int(items(side).indexOf(label)));
        QTest::keyClick(list(side), Qt::Key_Insert, mods);
    }
    // Counts the rows that join a group to a program in the seeded arrangement. Program 0 stands
    // for P1, so pairing(seed.u2A) asks about 2A in P1.
    int pairing(int group, int program = 0) {
        return project.count("PROGRAM_SKUPINE",
                             "ID_PREDMETNIKA = ? AND ID_PROGRAMA = ? AND ID_SKUPINE_ODDELKOV = ?",
                             {seed.arrangement, program ? program : seed.p1, group});
    }

    // The order of these members matters: seed is built from project, and driver, declared after
    // both, is destroyed before the database goes.
    test::SeededProject project;
    test::UnitsInProgramsSeed seed{project};
    test::PageDriver driver;
    FPredmetnikiOddelki* page = nullptr;
    VoMoverBox* active = nullptr;
};

TEST_F(FPredmetnikiOddelkiTest, TheOfferFollowsEveryMoveAndSaveWritesOnlyRealChanges) {
    open();
    auto* tab = page->UnitsInPrograms();
    EXPECT_EQ(tab->Grid()->Caption(), "Programs");
    // The program column is 13 characters wide, so that a long label shows whole.
    controls::VoDataGrid probe;
    // A second grid given the same 13 characters supplies the expected width, so the test does not
    // depend on the pixel size of the font.
    probe.setDataFieldLenChrs("13");
    probe.setDataField("OZNAKA");
    EXPECT_EQ(tab->Grid()->ColumnWidth(0), probe.ColumnWidth(0));
    EXPECT_EQ(tab->Records().recordCount(), 2);
    EXPECT_EQ(tab->Editor()->Caption(), "Program:  P1");
    EXPECT_EQ(mover()->CaptionLabel(0)->text(), "Units in programs:  P1");
    EXPECT_EQ(mover()->CaptionLabel(1)->text(), "In program");
    EXPECT_EQ(mover()->CaptionLabel(2)->text(), "Available");
    EXPECT_FALSE(mover()->Button(1)->isVisible());
    EXPECT_FALSE(mover()->Button(3)->isVisible());
    // Groups of the arrangement or of an elective program appear in neither list.
    EXPECT_EQ(items(0), QStringList{"2A"});
    EXPECT_EQ(items(1), (QStringList{"1A", "1AB", "1B", "NOONE"}));
    driver.grab("units-in-programs");

    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    move(1, "1A");
    // Taking 1A also withdraws 1AB from the offer, as that group contains 1A. 1B remains because
    // it shares no unit with the program.
    EXPECT_EQ(items(0), (QStringList{"1A", "2A"}));
    EXPECT_EQ(items(1), (QStringList{"1B", "NOONE"}));
    move(1, "NOONE", Qt::ShiftModifier);  // no move of all on this page
    EXPECT_EQ(items(1), (QStringList{"1B", "NOONE"}));
    move(0, "1A");  // back: nothing to write
    EXPECT_EQ(items(1), (QStringList{"1A", "1AB", "1B", "NOONE"}));
    driver.key(Qt::Key_F12);
    // 1A went in and came back before Save, so the two moves cancel out and 2A is still the one
    // pairing of P1.
    EXPECT_EQ(seed.pairings(seed.p1), 1);

    // No second F5 is needed, as the page stays in its editing state after Save. 1AB covers both
    // 1A and 1B, so NOONE is all that remains on offer.
    move(1, "1AB");
    EXPECT_EQ(items(1), QStringList{"NOONE"});
    driver.key(Qt::Key_F12);
    EXPECT_EQ(pairing(seed.g1AB), 1);
    EXPECT_EQ(seed.pairings(seed.p1), 2);
    // A successful Save empties the list of pending moves, so another F12 would not insert 1AB
    // again.
    EXPECT_EQ(mover()->AddedItemsCount(), 0);
    EXPECT_EQ(items(0), (QStringList{"1AB", "2A"}));
}

TEST_F(FPredmetnikiOddelkiTest, AGroupWithScheduledLessonsStaysInTheProgram) {
    // The last argument makes the timetable a scheduled one. That alone turns the removal into a
    // refusal on the status line, without a question.
    seed.row(seed.p1, seed.u2A, project.timetable(seed.arrangement, "S", true));
    open();
    driver.key(Qt::Key_F5);
    move(0, "2A");
    EXPECT_EQ(driver.status(), "The unit cannot be deleted. It appears in a scheduled timetable.");
    EXPECT_EQ(items(0), QStringList{"2A"});
    EXPECT_TRUE(driver.messages().isEmpty());
}

TEST_F(FPredmetnikiOddelkiTest, RemovingAGroupWithArrangementRowsIsAskedAndTakesThemAtSave) {
    // The same row in a timetable that is not scheduled: the removal is allowed, but has to be
    // confirmed.
    const int row = seed.row(seed.p1, seed.u2A, project.timetable(seed.arrangement, "D", false));
    open();
    driver.key(Qt::Key_F5);
    // The answer is set before the move because the question comes up, and is answered, while the
    // key press is being handled.
    driver.answerConfirm(false);
    move(0, "2A");
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().first().contains("Confirm removal of unit from program."));
    EXPECT_TRUE(driver.messages().first().contains(
        "Subjects from this program will be deleted from arrangement and timetables!"));
    EXPECT_EQ(items(0), QStringList{"2A"});

    // Delete moves it; Undo brings it back and nothing was deleted.
    driver.answerConfirm(true);
    move(0, "2A");
    EXPECT_TRUE(items(0).isEmpty());
    // A confirmed move changes just the lists. The pairing stays in the database until Save, which
    // is why Undo has nothing to restore there.
    EXPECT_EQ(pairing(seed.u2A), 1);
    driver.key(Qt::Key_F11);
    EXPECT_EQ(items(0), QStringList{"2A"});
    EXPECT_EQ(pairing(seed.u2A), 1);

    // Undo leaves the page in its editing state, so the group can be moved out again without
    // another F5.
    driver.answerConfirm(true);
    move(0, "2A");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(pairing(seed.u2A), 0);
    EXPECT_EQ(project.count("RAZPORED", "ID = ?", {row}), 0);
    EXPECT_EQ(project.count("TERMINI", "ID_RAZPOREDA = ?", {row}), 0);
}

TEST_F(FPredmetnikiOddelkiTest, AGroupWithoutArrangementRowsLeavesWithoutAQuestion) {
    open();
    driver.key(Qt::Key_F5);
    move(0, "2A");
    EXPECT_TRUE(driver.messages().isEmpty());
    EXPECT_TRUE(items(0).isEmpty());
    driver.key(Qt::Key_F12);
    EXPECT_EQ(seed.pairings(seed.p1), 0);
}

TEST_F(FPredmetnikiOddelkiTest, AFailingSaveIsReportedAndKeepsTheMoves) {
    open();
    driver.key(Qt::Key_F5);
    move(1, "1B");
    move(0, "2A");
    // The pending moves are one insert, 1B, and one delete, 2A. Refusing just the delete shows
    // whether both belong to one transaction.
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE DELETE ON PROGRAM_SKUPINE "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().first().contains("refused"));
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(pairing(seed.u1B), 0);  // the insert went back with the failed delete
    EXPECT_EQ(pairing(seed.u2A), 1);
    EXPECT_EQ(items(0), QStringList{"1B"});
    EXPECT_EQ(mover()->AddedItemsCount(), 1);
    // Both counters survive the failure. They are what the next F12 works from once the trigger is
    // gone, without the planner repeating a move.
    EXPECT_EQ(mover()->RemovedItemsCount(), 1);

    project.db().execute("DROP TRIGGER REFUSE");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(pairing(seed.u1B), 1);
    EXPECT_EQ(pairing(seed.u2A), 0);
}

TEST_F(FPredmetnikiOddelkiTest, TheProgramShowsTheWindowForPages29And30) {
    // Registration comes first, because CreatePageWindow can build only windows that have been
    // registered.
    arrangements::RegisterArrangementPages();
    for (int pageId : {core::page::kUnitsInPrograms, core::page::kProgramsInUnits}) {
        const core::PageRow* row = core::PageRowOf(pageId);
        ASSERT_NE(row, nullptr) << pageId;
        // The window has no parent, so the unique_ptr owns it and deletes it at the end of each
        // pass.
        std::unique_ptr<QWidget> window(shell::CreatePageWindow(row->window, nullptr));
        EXPECT_NE(qobject_cast<FPredmetnikiOddelki*>(window.get()), nullptr) << pageId;
    }
}

// --- Page 30 ------------------------------------------------------------------------------

TEST_F(FPredmetnikiOddelkiTest, AUnitJoinsAndLeavesProgramsWithItsOwnGroup) {
    openUnits();
    auto* tab = page->ProgramsInUnits();
    // Both pages live in one window, so opening page 30 must leave the tab of page 29 hidden.
    EXPECT_FALSE(page->UnitsInPrograms()->isVisible());
    EXPECT_EQ(tab->Grid()->Caption(), "Units");
    EXPECT_EQ(tab->Records().recordCount(), 3);
    EXPECT_EQ(tab->Editor()->Caption(), "Unit:  2A - Second A");
    EXPECT_EQ(mover()->CaptionLabel(0)->text(), "Programs in units:  2A - Second A");
    EXPECT_EQ(mover()->CaptionLabel(1)->text(), "In unit");
    EXPECT_EQ(mover()->CaptionLabel(2)->text(), "Available");
    EXPECT_EQ(items(0), QStringList{"P1"});
    EXPECT_EQ(items(1), QStringList{"P2"});
    driver.grab("programs-in-units");

    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    // Keys alone: F5 gave the mover the focus (its left list); Right, then Ins.
    driver.key(Qt::Key_Right);
    ASSERT_TRUE(list(1)->hasFocus());
    EXPECT_TRUE(mover()->Button(3)->isVisible());  // move-all offered on this page
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(items(0), (QStringList{"P1", "P2"}));
    driver.key(Qt::Key_F12);
    EXPECT_EQ(pairing(seed.u2A, seed.p2), 1);
    // Adding P2 must not disturb the pairing with P1, which existed before the page was opened.
    EXPECT_EQ(pairing(seed.u2A, seed.p1), 1);
    EXPECT_EQ(items(1), QStringList{});

    // Everything out at once, without arrangement rows: no question.
    move(0, "P1", Qt::ShiftModifier);
    EXPECT_TRUE(driver.messages().isEmpty());
    // With Shift the label merely picks the current item; P1 and P2 both leave in one key press.
    EXPECT_TRUE(items(0).isEmpty());
    driver.key(Qt::Key_F12);
    EXPECT_EQ(pairing(seed.u2A, seed.p1), 0);
    EXPECT_EQ(pairing(seed.u2A, seed.p2), 0);
    EXPECT_EQ(pairing(seed.g1AB, seed.p2), 1);  // the other group's pairing stays
}

TEST_F(FPredmetnikiOddelkiTest, AUnitsProgramWithScheduledLessonsStays) {
    seed.row(seed.p1, seed.u2A, project.timetable(seed.arrangement, "S", true));
    openUnits();
    driver.key(Qt::Key_F5);
    // The refusal has to hold for a single move and for the move of all, so both go through the
    // same checks.
    for (Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ShiftModifier}}) {
        // Without this the text of the first pass would still be there, and the second pass would
        // succeed even if it reported nothing.
        core::ClearStatusText();
        move(0, "P1", mods);
        EXPECT_EQ(driver.status(),
                  "The program cannot be deleted. It appears in a scheduled timetable.");
        EXPECT_EQ(items(0), QStringList{"P1"});
    }
    EXPECT_TRUE(driver.messages().isEmpty());
}

TEST_F(FPredmetnikiOddelkiTest, RemovingAUnitsProgramIsAskedAndTakesItsRowsAtSave) {
    const int row = seed.row(seed.p1, seed.u2A, project.timetable(seed.arrangement, "D", false));
    openUnits();
    driver.key(Qt::Key_F5);
    driver.answerConfirm(false);
    move(0, "P1");
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().first().contains("Confirm removal of program."));
    EXPECT_TRUE(driver.messages().first().contains(
        "Subjects from this program will be deleted from arrangement and timetables!"));
    EXPECT_EQ(items(0), QStringList{"P1"});

    // The move of all asks too; Delete moves, Save deletes the pairing, its rows and lessons.
    driver.answerConfirm(true);
    move(0, "P1", Qt::ShiftModifier);
    // Messages accumulate, so 2 means the refused question from before plus one for the move of
    // all.
    EXPECT_EQ(driver.messages().size(), 2);
    EXPECT_TRUE(items(0).isEmpty());
    // As on page 29, confirming moves the program between the lists and leaves the database alone
    // until F12.
    EXPECT_EQ(pairing(seed.u2A), 1);
    driver.key(Qt::Key_F12);
    EXPECT_EQ(pairing(seed.u2A), 0);
    EXPECT_EQ(project.count("RAZPORED", "ID = ?", {row}), 0);
    EXPECT_EQ(project.count("TERMINI", "ID_RAZPOREDA = ?", {row}), 0);
}

TEST_F(FPredmetnikiOddelkiTest, AFailingSaveOfAUnitsProgramsKeepsTheMoves) {
    openUnits();
    driver.key(Qt::Key_F5);
    move(1, "P2");
    // The one pending move here is an insert, so the trigger refuses inserts instead of deletes.
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON PROGRAM_SKUPINE "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().first().contains("refused"));
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(items(0), (QStringList{"P1", "P2"}));
    // The move of P2 is still pending after the failure, so the F12 after the trigger is dropped
    // can write it. The count then falls to 0.
    EXPECT_EQ(mover()->AddedItemsCount(), 1);

    project.db().execute("DROP TRIGGER REFUSE");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(pairing(seed.u2A, seed.p2), 1);
    EXPECT_EQ(mover()->AddedItemsCount(), 0);
}

}  // namespace
