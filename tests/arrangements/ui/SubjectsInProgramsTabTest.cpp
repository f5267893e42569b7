// Page 22, Subjects in programs, driven from the keyboard: the lines of the selected program
// with the turn filter and the total, the checks of a new line, a duplicate refused by the
// database, the field locks of a line the arrangement uses, the turn proposed during a run of
// additions, and the delete with its second line and the rows it takes.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "arrangements/ArrangementSeed.h"
#include "arrangements/ui/FPredmetniki.h"
#include "arrangements/ui/SubjectsInProgramsTab.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "support/PageDriver.h"

using namespace dd;
using arrangements::FPredmetniki;
using controls::VoComboBox;
using controls::VoComndBar;

namespace {

// Builds programs and their lines in a seeded project, works through them with keys and compares
// the lines shown, the total and the stored rows. The rows are inserted before open(), which
// places the window and loads the page; shown() and total() then read the page, while
// project.count() reads the database. The project runs with several turns unless a test says
// otherwise, and that global setting is put back in TearDown(). Plain PageUp and PageDown change
// the program, and with Shift they change the line within it.
class SubjectsInProgramsTabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ClearTabLoaded();
        core::current().arrangementId = plan;
        core::Project().singleTurn = false;
        project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
    }
    // singleTurn is shared by the whole program, so it must go back to true for the tests that run
    // afterwards.
    void TearDown() override {
        core::ClearTabLoaded();
        core::Project().singleTurn = true;
    }

    arrangements::SubjectsInProgramsTab* open() {
        page = driver->place(new FPredmetniki);
        driver->show(core::page::kSubjectsInPrograms);
        return page->SubjectsInPrograms();
    }
    // Reads through page, so it can be used only after open(), and so do shown() and total().
    arrangements::SubjectsInProgramsTab* tab() { return page->SubjectsInPrograms(); }
    // The old text is selected first, so typing replaces it. Afterwards the page is made active
    // again, because the next key is sent through the driver.
    void choose(VoComboBox* combo, const QString& text) {
        QLineEdit* edit = combo->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);  // the choice from the dropped list
        driver->regainActivation();
    }
    // The lines shown: subject, periods/block and turn of each.
    QStringList shown() {
        QStringList rows;
        // The loop runs over a clone, so the current line of the page stays where it is. Tests
        // depend on that when they call shown() and then read Lines().value() of the selected
        // line.
        db::Recordset rs = tab()->Lines().clone();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            rows << rs.value("OZNAKA").toString() + " " + rs.value("UR").toString() + " " +
                        rs.value("TURNUS").toString();
        return rows;
    }
    QString total() { return tab()->SkupajUrD()->Caption(); }

    // project must come first, since the ids below are made from it as the members are
    // initialised. The driver is destroyed before it, because members go in reverse order.
    test::SeededProject project;
    const int plan = project.arrangement("Plan");
    const int math = project.subject("MAT", "Mathematics");
    const int english = project.subject("ENG", "English");
    const int teacher = project.teacher("T");
    std::unique_ptr<test::PageDriver> driver = std::make_unique<test::PageDriver>();
    FPredmetniki* page = nullptr;
};

TEST_F(SubjectsInProgramsTabTest, TheTurnFilterShowsATurnWithEveryWeekAndTheTotalFollows) {
    const int p1 = test::program(project, plan, "P1");
    const int p2 = test::program(project, plan, "P2");
    test::line(project, p1, math, 0, 3, 1);
    test::line(project, p1, english, 1, 2, 2);
    test::line(project, p1, english, 2, 4, 2);
    test::line(project, p2, math, 1, 5, 1);
    open();
    EXPECT_EQ(tab()->PreVPredPredmetiDG()->Caption(), "Program: P1");
    // The lines are sorted by subject and then by turn, not in the order they were inserted. The
    // total below is 2 + 4 + 3 = 9.
    EXPECT_EQ(shown(), QStringList({"ENG 2/2 I", "ENG 4/2 II", "MAT 3/1 0"}));
    EXPECT_EQ(total(), "9");
    EXPECT_EQ(tab()->VTurnusuDC()->Text(), "0");
    EXPECT_TRUE(tab()->VTurnusuDC()->isVisible());
    driver->grab("subjects-in-programs");
    // The frame of the total is as wide as the lines above it, the total inside it.
    const QWidget* lines = tab()->PreVPredPredmetiDG();
    const QWidget* totalFrame = tab()->SkupajUrD()->parentWidget();
    EXPECT_EQ(totalFrame->x(), lines->x());
    EXPECT_EQ(totalFrame->width(), lines->width());
    // geometry() is measured within the parent, which is the frame itself, so the right edge can
    // be compared directly with the width of the frame.
    EXPECT_LE(tab()->SkupajUrD()->geometry().right(), totalFrame->width());

    choose(tab()->VTurnusuDC(), "I");
    EXPECT_EQ(shown(), QStringList({"ENG 2/2 I", "MAT 3/1 0"}));
    EXPECT_EQ(total(), "5");
    // Choosing 0 does not narrow the list to lines of turn 0; it lifts the filter, so all three
    // lines and the total of 9 return.
    choose(tab()->VTurnusuDC(), "0");
    EXPECT_EQ(shown().size(), 3);
    EXPECT_EQ(total(), "9");

    // Another program: its lines, the filter cleared, and remembered for page 21.
    driver->key(Qt::Key_PageDown);
    EXPECT_EQ(tab()->PreVPredPredmetiDG()->Caption(), "Program: P2");
    EXPECT_EQ(shown(), QStringList({"MAT 5/1 I"}));
    EXPECT_EQ(core::RememberedProgramId(), p2);
    driver->show(core::page::kPrograms);
    EXPECT_EQ(page->Programs()->Records().value("OZNAKA").toString(), "P2");
    // The selection is carried the other way as well: P1 is picked on the programs page, and this
    // page follows when it is shown again.
    driver->key(Qt::Key_PageUp);
    driver->show(core::page::kSubjectsInPrograms);
    EXPECT_EQ(tab()->Programs().value("OZNAKA").toString(), "P1");
    EXPECT_EQ(shown().size(), 3);

    // A project of one turn has no filter.
    core::Project().singleTurn = true;
    // The setting changed while the window was open, so the page has to be shown again before the
    // filter disappears.
    driver->show(core::page::kSubjectsInPrograms);
    EXPECT_FALSE(tab()->VTurnusuDC()->isVisible());
    EXPECT_EQ(shown().size(), 3);
}

TEST_F(SubjectsInProgramsTabTest, ANewLineIsCheckedBeforeItIsStored) {
    const int p1 = test::program(project, plan, "P1");
    open();
    EXPECT_EQ(tab()->PreVPredCon()->Caption(), "Subject");
    driver->key(Qt::Key_F6);
    ASSERT_EQ(driver->state(), VoComndBar::kAdd);
    EXPECT_EQ(tab()->PreVPredCon()->Caption(), "Adding subject");
    EXPECT_EQ(tab()->PreVPredDolzinaTerminaE()->Text(), "1");
    EXPECT_EQ(tab()->PreVPredTurnusDC()->Text(), "0");
    EXPECT_EQ(tab()->PreVPredZahtevnostDC()->Text(), "2");
    // Unlike the block, the turn and ZAHTEVNOST, the number of periods has no default and must be
    // typed.
    EXPECT_EQ(tab()->PreVPredStUrE()->Text(), "");

    choose(tab()->PreVPredOznakaDC(), "MAT");
    // A block of 3 does not fit into 2 periods. The focus goes to the block field, so the planner
    // can correct it at once.
    driver->type(tab()->PreVPredDolzinaTerminaE(), "3");
    driver->type(tab()->PreVPredStUrE(), "2");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "The length of block should be less than number of periods.");
    EXPECT_EQ(QApplication::focusWidget(), tab()->PreVPredDolzinaTerminaE()->textBox());

    // An empty block is refused too: it is never stored as nothing.
    driver->type(tab()->PreVPredDolzinaTerminaE(), "");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "The length of block should be more than 0.");
    EXPECT_EQ(QApplication::focusWidget(), tab()->PreVPredDolzinaTerminaE()->textBox());
    driver->type(tab()->PreVPredDolzinaTerminaE(), "0");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "The length of block should be more than 0.");
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 0);

    // A block of 2 would also be longer than 0 periods, but the message is about the periods, so
    // their check comes before the comparison of the two.
    driver->type(tab()->PreVPredDolzinaTerminaE(), "2");
    driver->type(tab()->PreVPredStUrE(), "0");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "Number of periods should be more than 0.");
    EXPECT_EQ(driver->state(), VoComndBar::kAdd);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 0);

    // The block of 2 is still in its field and equals the 2 periods, which is accepted: only a
    // block longer than the periods is refused.
    driver->type(tab()->PreVPredStUrE(), "2");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "");
    // The condition names every value of the line, including the default turn 0 and ZAHTEVNOST 2,
    // and expects Null in KODA as no code was entered.
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU",
                            "ID_PROGRAMA = ? AND ID_SKUPINE_PREDMETOV = ? AND ID_TURNUSA = 0 AND "
                            "STEVILO_UR = 2 AND DOLZINA_TERMINA = 2 AND ZAHTEVNOST = 2 AND "
                            "KODA IS NULL",
                            {p1, math}),
              1);
    EXPECT_EQ(shown(), QStringList({"MAT 2/2 0"}));
    EXPECT_EQ(total(), "2");
    EXPECT_EQ(driver->state(), VoComndBar::kAdd);

    // The same subject in the same turn: the database refuses, nothing is written.
    choose(tab()->PreVPredOznakaDC(), "MAT");
    // Different periods do not make it a different line: a subject may appear once per turn in a
    // program. The 4 stays in the field after the refusal, and the earlier row remains the only
    // one.
    driver->type(tab()->PreVPredStUrE(), "4");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "Subject  'MAT' already appears in turn  '0'.");
    EXPECT_EQ(driver->state(), VoComndBar::kAdd);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 1);
    EXPECT_EQ(tab()->PreVPredStUrE()->Text(), "4");
}

TEST_F(SubjectsInProgramsTabTest, ARunOfAdditionsProposesTheTurnOfTheLineBefore) {
    test::program(project, plan, "P1");
    open();
    driver->key(Qt::Key_F6);
    choose(tab()->PreVPredOznakaDC(), "ENG");
    driver->type(tab()->PreVPredStUrE(), "1");
    // II is chosen instead of the default so that a turn carried over can be told from a fresh 0.
    choose(tab()->PreVPredTurnusDC(), "II");
    driver->key(Qt::Key_F12);
    ASSERT_EQ(project.count("PREDMETI_V_PROGRAMU", "ID_TURNUSA = 2"), 1);
    EXPECT_EQ(tab()->PreVPredTurnusDC()->Text(), "II");
    // Only the turn is carried to the next line; the periods start empty again.
    EXPECT_EQ(tab()->PreVPredStUrE()->Text(), "");
    driver->key(Qt::Key_Escape);
    EXPECT_EQ(driver->state(), VoComndBar::kBrowse);
    // Esc has ended the run, so a new F6 starts from the default turn 0 and forgets II.
    driver->key(Qt::Key_F6);
    EXPECT_EQ(tab()->PreVPredTurnusDC()->Text(), "0");
}

TEST_F(SubjectsInProgramsTabTest, ALineTheArrangementUsesKeepsPeriodsAndTurnLocked) {
    const int p1 = test::program(project, plan, "P1");
    test::line(project, p1, math, 1, 3, 1, 2);
    test::line(project, p1, english, 0, 2, 1, 2);
    test::line(project, p1, english, 1, 2, 1, 2);
    test::programRow(project, plan, p1, math, 1, teacher);
    open();
    ASSERT_EQ(shown().first(), "ENG 2/1 0");
    driver->key(Qt::Key_PageDown, Qt::ShiftModifier);
    driver->key(Qt::Key_PageDown, Qt::ShiftModifier);
    ASSERT_EQ(tab()->Lines().value("OZNAKA").toString(), "MAT");
    EXPECT_EQ(tab()->PreVPredCon()->Caption(), "Subject:  MAT - Mathematics");
    driver->key(Qt::Key_F5);
    ASSERT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_TRUE(tab()->PreVPredOznakaDC()->Locked());
    EXPECT_TRUE(tab()->PreVPredStUrE()->Locked());
    EXPECT_TRUE(tab()->PreVPredTurnusDC()->Locked());
    EXPECT_FALSE(tab()->PreVPredDolzinaTerminaE()->Locked());
    EXPECT_FALSE(tab()->PreVPredZahtevnostDC()->Locked());
    // The focus skips the locked fields and lands on the block, the first field that can still be
    // changed.
    EXPECT_EQ(QApplication::focusWidget(), tab()->PreVPredDolzinaTerminaE()->textBox());
    // The block may still grow up to the locked 3 periods, so 3 is the largest value that is
    // accepted.
    driver->type(tab()->PreVPredDolzinaTerminaE(), "3");
    choose(tab()->PreVPredZahtevnostDC(), "3");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU",
                            "ID_SKUPINE_PREDMETOV = ? AND ID_TURNUSA = 1 AND STEVILO_UR = 3 AND "
                            "DOLZINA_TERMINA = 3 AND ZAHTEVNOST = 3",
                            {math}),
              1);
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    // Saving leaves the bar in edit state, so the edit is ended before moving to another line.
    driver->key(Qt::Key_Escape);

    // A line the arrangement does not use may change its turn, but not onto another line's.
    driver->key(Qt::Key_PageUp, Qt::ShiftModifier);
    driver->key(Qt::Key_PageUp, Qt::ShiftModifier);
    ASSERT_EQ(shown().first(), "ENG 2/1 0");
    // Both ENG lines have the same periods, so the turn is checked to be sure that the selected
    // one is the line of turn 0.
    ASSERT_EQ(tab()->Lines().value("ID_TURNUSA").toInt(), 0);
    driver->key(Qt::Key_F5);
    EXPECT_FALSE(tab()->PreVPredTurnusDC()->Locked());
    // ENG already has a line in turn I, so moving this one there would give the same subject twice
    // in one turn.
    choose(tab()->PreVPredTurnusDC(), "I");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "Subject  'ENG' already appears in turn  'I'.");
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU", "ID_SKUPINE_PREDMETOV = ?", {english}), 2);
    // The refused turn stays in the field while the record keeps the stored 0, so the edit can go
    // on from what was chosen.
    EXPECT_EQ(tab()->PreVPredTurnusDC()->Text(), "I");
    EXPECT_EQ(tab()->Lines().value("ID_TURNUSA").toInt(), 0);
    // Turn II has no ENG line yet, so the same edit is saved without being started again.
    choose(tab()->PreVPredTurnusDC(), "II");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU", "ID_SKUPINE_PREDMETOV = ? AND ID_TURNUSA = 2",
                            {english}),
              1);
}

TEST_F(SubjectsInProgramsTabTest, DeleteAsksWithTheSecondLineAndTakesTheRowsOfTheLine) {
    const int p1 = test::program(project, plan, "P1");
    test::line(project, p1, math, 0, 3);
    test::line(project, p1, math, 1, 2);
    test::line(project, p1, english, 0, 2);
    const int draft = project.timetable(plan, "Draft");
    // Each MAT line gets an arrangement row and a lesson of its own, which lets the test see
    // whether deleting one turn spares the other. ENG gets neither.
    const int row0 = test::programRow(project, plan, p1, math, 0, teacher);
    project.lesson(draft, row0);
    const int rowI = test::programRow(project, plan, p1, math, 1, teacher);
    project.lesson(draft, rowI);
    open();
    ASSERT_EQ(shown(), QStringList({"ENG 2/1 0", "MAT 3/1 0", "MAT 2/1 I"}));

    driver->answerConfirm(true);
    driver->key(Qt::Key_F9);
    // ENG is selected at the start and is not in the arrangement, so its question comes without
    // the second line.
    EXPECT_EQ(driver->messages().last(),
              "Confirm deletion of subject  'ENG - English' from program.");
    EXPECT_EQ(shown(), QStringList({"MAT 3/1 0", "MAT 2/1 I"}));
    EXPECT_EQ(total(), "5");

    const QString question =
        "Confirm deletion of subject  'MAT - Mathematics' from program.\r\n"
        "Subject will be deleted from corresponding arrangements and timetables too.";
    driver->answerConfirm(false);
    // With ENG gone the selection is on MAT in turn 0, so F9 asks about that line without any key
    // to move there.
    driver->key(Qt::Key_F9);
    EXPECT_EQ(driver->messages().last(), question);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 2);
    driver->answerConfirm(true);
    driver->key(Qt::Key_F9);
    // The delete is bound to the turn of the line: row0 and its lesson go with turn 0, while rowI
    // and the one lesson left belong to turn I.
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU", "ID_TURNUSA = 0"), 0);
    EXPECT_EQ(project.count("RAZPORED", "ID = ?", {row0}), 0);
    EXPECT_EQ(project.count("RAZPORED", "ID = ?", {rowI}), 1);
    EXPECT_EQ(project.count("TERMINI"), 1);
    EXPECT_EQ(shown(), QStringList({"MAT 2/1 I"}));

    // A lesson in a scheduled timetable: refused.
    project.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", draft}, {"VELJA_OD", "2026-09-01"}});
    // Messages add up over the test, so the number is noted first; if it is unchanged after F9,
    // the refusal came without a question.
    const int asked = driver->messages().size();
    driver->key(Qt::Key_F9);
    EXPECT_EQ(driver->status(),
              "Subject  'MAT' cannot be deleted. It appears in a scheduled timetable.");
    EXPECT_EQ(driver->messages().size(), asked);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 1);
}

}  // namespace
