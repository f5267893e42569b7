// Pages 33 "Students in units" and 34 "Students of subjects" driven from the keyboard: the
// filters beside the mover, the question before placed students are offered, the moves
// saved by F12 and read back from the rows, and a save the database refuses.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "controls/MoverList.h"
#include "controls/VoCBText.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoMoverBox.h"
#include "controls/VoOption.h"
#include "core/Context.h"
#include "core/PageMap.h"
#include "students/StudentsSeed.h"
#include "students/ui/FUcenci.h"
#include "students/ui/StudentsOfSubjectsTab.h"
#include "students/ui/StudentsInUnitsTab.h"
#include "support/PageDriver.h"

using namespace dd;
using controls::VoComndBar;
using students::ui::FUcenci;

namespace {

// Runs the two student mover pages of FUcenci against a freshly seeded database for each test and
// sends them keys as a user would. open() places the window once and then switches pages, and
// mover() picks the mover of whichever page is visible, so the same helpers serve both fixtures. A
// typical test seeds rows, opens a page, narrows the offer with the filters, moves names between
// F5 and F12, and then compares the lists with row counts taken straight from the tables. Rows and
// remembered ids that a page should start with have to be in place before open().
class StudentMoverPagesTest : public ::testing::Test {
  protected:
    // The marks of loaded tabs are kept outside the window, so they are reset before and after
    // each test; otherwise one test would start from what another had loaded.
    void SetUp() override { core::ClearTabLoaded(); }
    void TearDown() override { core::ClearTabLoaded(); }

    // The window is created by the first call only and later calls just change the page. A test
    // that needs a new window has to delete the old one and set page back to null.
    void open(int pageId) {
        if (!page) page = driver.place(new FUcenci);
        driver.show(pageId);
    }
    // Usable only after open(), since page is null until then. Page 34's mover is the answer
    // whenever page 33 is not visible.
    controls::VoMoverBox* mover() {
        return page->StudentsInUnits()->isVisible()
                   ? page->StudentsInUnits()->UcenciOddelkiMov()
                   : page->StudentsOfSubjects()->RazporedUcencevMov();
    }
    // Side 0 gives the members on the left; any other number gives the students on offer on the
    // right.
    QStringList items(int side) {
        return test::PageDriver::labels(side == 0 ? mover()->ListLeft() : mover()->ListRight());
    }
    // Space on a filter control, as the planner ticks or chooses it from the keyboard.
    void press(QWidget* control) {
        // The key goes to whatever holds the focus after this call, not to the control itself,
        // because a composite control may hand its focus to an inner widget.
        control->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    // Types over the selected old text and confirms with Enter. An empty text takes the other
    // path: Backspace deletes the selection and no Enter follows, so clearing a filter has to take
    // effect by itself.
    void choose(controls::VoComboBox* combo, const QString& text) {
        QLineEdit* edit = combo->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Backspace);
            return;
        }
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    int unitRows(int student) { return seed.units(student); }

    // The order of these members matters: seed is built on project, so project comes first, and
    // destruction runs backwards, with the driver going before the data.
    test::SeededProject project;
    test::StudentsSeed seed{project};
    test::PageDriver driver;
    FUcenci* page = nullptr;
};

// --- Page 33 ------------------------------------------------------------------------------

TEST_F(StudentMoverPagesTest, APlacedStudentMovesIntoAnotherUnitAfterTheQuestion) {
    // Has to be set before open(), which reads it to choose the starting unit; the page then
    // stands on 1B.
    core::RememberedUnitId() = seed.u1B;
    // Abel gets two subject rows that differ only in their unit group: one for 1A alone, one for
    // $G12, which spans 1A and 1B. The move to 1B must treat them differently.
    seed.attend(seed.s1, seed.u1A, seed.mAng, seed.programP, 0);
    seed.attend(seed.s1, seed.g12, seed.mAng, seed.programP, 0);
    open(core::page::kStudentsInUnits);
    auto* tab = page->StudentsInUnits();
    EXPECT_EQ(tab->OwnerGrid()->Caption(), "Units");
    EXPECT_EQ(tab->Editor()->Caption(), "Unit:  1B");
    EXPECT_EQ(tab->Units().value("OZNAKA").toString(), "1B");
    EXPECT_EQ(mover()->CaptionLabel(0)->text(), "Students in units:  1B");
    EXPECT_EQ(mover()->CaptionLabel(1)->text(), "In unit");
    EXPECT_EQ(mover()->CaptionLabel(2)->text(), "Available");
    EXPECT_EQ(items(0), QStringList{"Cene"});
    EXPECT_EQ(items(1), QStringList{"Dolenc"});
    driver.grab("students-in-units");

    const QString question =
        "Do you really want to show also the students already assigned to other units?\r\n"
        "If you assign this student to this unit, the current assignment will be deleted.";
    // With No as the answer the tick returns to 1, the value under which only unplaced students
    // are offered, and the list stays as it was.
    driver.answerConfirm(false);
    press(tab->PrikaziNerazporejeneOddCB());
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_EQ(driver.messages().last(), question);
    EXPECT_EQ(tab->PrikaziNerazporejeneOddCB()->Value(), 1);
    EXPECT_EQ(items(1), QStringList{"Dolenc"});

    // With Yes the value becomes 0 and the placed students join the offer. Cene is still missing
    // from it because she is already a member of 1B, the current unit.
    driver.answerConfirm(true);
    press(tab->PrikaziNerazporejeneOddCB());
    EXPECT_EQ(tab->PrikaziNerazporejeneOddCB()->Value(), 0);
    EXPECT_EQ(items(1), (QStringList{"Abel", "Bolt", "Dolenc", "Erjavec"}));
    // Changing a filter is not an edit: the bar is still browsing, and the moves wait for F5.
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);

    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    driver.moveItem(mover()->ListRight(), "Abel");
    EXPECT_EQ(items(0), (QStringList{"Abel", "Cene"}));
    driver.key(Qt::Key_F12);
    // One row, not two: saving Abel into 1B also deletes the placement in 1A, as the question
    // announced.
    EXPECT_EQ(unitRows(seed.s1), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_ODDELKA", "ID_UCENCA = ? AND ID_ODDELKA = ?",
                            {seed.s1, seed.u1B}),
              1);
    // The subject row of 1A's own group went; the one of $G12, which holds 1B, stayed.
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ?", {seed.s1}), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA", "ID_SKUPINE_ODDELKOV = ?", {seed.g12}), 1);
}

TEST_F(StudentMoverPagesTest, AStudentMovedInAndOutAgainLeavesNoTrace) {
    open(core::page::kStudentsInUnits);
    ASSERT_EQ(page->StudentsInUnits()->Units().value("OZNAKA").toString(), "1A");
    driver.key(Qt::Key_F5);
    driver.moveItem(mover()->ListRight(), "Dolenc");
    driver.moveItem(mover()->ListLeft(), "Dolenc");
    // The counts are the net difference from the stored members, not a log of moves, so in and out
    // again gives 0 and 0.
    EXPECT_EQ(mover()->AddedItemsCount(), 0);
    EXPECT_EQ(mover()->RemovedItemsCount(), 0);
    driver.key(Qt::Key_F12);
    EXPECT_EQ(unitRows(seed.s4), 0);
    // The table still holds the five placements of the seed, so the save neither added a row nor
    // dropped somebody else's.
    EXPECT_EQ(project.count("KSV_UCENCI_ODDELKA"), 5);
}

// Two students of one name are told apart by their labels, and the one moved by the keys
// is the one placed.
TEST_F(StudentMoverPagesTest, TwoStudentsOfOneNameShowTheirLabels) {
    // Added before open() so that the first load already meets two students called Dolenc. Only
    // shared names get the label in brackets; Abel and Bolt are shown plain.
    const int namesake = seed.student("S6", "Dolenc", "Z", "");
    open(core::page::kStudentsInUnits);
    EXPECT_EQ(items(0), (QStringList{"Abel", "Bolt"}));
    EXPECT_TRUE(items(1).contains("Dolenc (S4)"));
    EXPECT_TRUE(items(1).contains("Dolenc (S6)"));
    driver.key(Qt::Key_F5);
    driver.moveItem(mover()->ListRight(), "Dolenc (S6)");
    driver.key(Qt::Key_F12);
    // Checks both namesakes: the row must belong to S6, and S4 must still have none.
    EXPECT_EQ(unitRows(namesake), 1);
    EXPECT_EQ(unitRows(seed.s4), 0);
    EXPECT_EQ(items(0), (QStringList{"Abel", "Bolt", "Dolenc (S6)"}));
}

TEST_F(StudentMoverPagesTest, TheSourceListsNarrowTheOffer) {
    open(core::page::kStudentsInUnits);
    auto* tab = page->StudentsInUnits();
    // The placed students are brought in first to give the filters something to remove. Without
    // them Dolenc would be the only candidate, and the year 2009, which also leaves just Dolenc,
    // would prove nothing.
    driver.answerConfirm(true);
    press(tab->PrikaziNerazporejeneOddCB());
    EXPECT_EQ(tab->Label1()->Caption(), "Enrolment year:");
    // The second list depends on the first: it is locked while the first is empty, opens once a
    // year is chosen, and locks again when the year is cleared.
    EXPECT_TRUE(tab->VoComboBox2()->Locked());
    choose(tab->VoComboBox1(), "2009");
    EXPECT_FALSE(tab->VoComboBox2()->Locked());
    EXPECT_EQ(items(1), QStringList{"Dolenc"});
    EXPECT_EQ(mover()->CaptionLabel(2)->text(), "Available - 2009");
    choose(tab->VoComboBox1(), "");
    EXPECT_TRUE(tab->VoComboBox2()->Locked());
    EXPECT_EQ(items(1).size(), 3);  // all but the two of 1A

    // From an arrangement: 2025 places only S5, in 2A.
    press(tab->IzRazporedaOB());
    // The two source options exclude each other, and both reuse the same pair of combos, so the
    // labels have to change along with the choice.
    EXPECT_TRUE(tab->IzRazporedaOB()->Value());
    EXPECT_FALSE(tab->IzSeznamaOB()->Value());
    EXPECT_EQ(tab->Label1()->Caption(), "Arrangement:");
    EXPECT_EQ(tab->Label2()->Caption(), "Unit:");
    choose(tab->VoComboBox1(), "2025");
    EXPECT_FALSE(tab->VoComboBox2()->Locked());
    EXPECT_EQ(items(1), QStringList{"Erjavec"});
    EXPECT_EQ(mover()->CaptionLabel(2)->text(), "Available - 2025");
    // Choosing the chosen option again keeps it.
    press(tab->IzRazporedaOB());
    EXPECT_TRUE(tab->IzRazporedaOB()->Value());
    // Enter while browsing moves on from a source list.
    tab->VoComboBox2()->inner()->textBox()->setFocus();
    driver.key(Qt::Key_Return);
    EXPECT_FALSE(tab->VoComboBox2()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
}

// The source combos by keys alone: Alt+Down or F4 opens the list, Down and Enter choose,
// and Tab moves on from each.
TEST_F(StudentMoverPagesTest, TheSourceCombosOpenAndLeaveByKeys) {
    open(core::page::kStudentsInUnits);
    auto* tab = page->StudentsInUnits();
    controls::VoComboBox* year = tab->VoComboBox1();
    year->inner()->textBox()->setFocus();
    driver.key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(year->ListDropped());
    driver.key(Qt::Key_Down);
    driver.key(Qt::Key_Return);
    // Qt reports a focus widget only while one of its windows is active, so the activation is
    // taken back after the dropped list closes and before focus is relied on again.
    driver.regainActivation();
    EXPECT_FALSE(year->ListDropped());
    EXPECT_FALSE(year->Text().isEmpty());
    EXPECT_FALSE(tab->VoComboBox2()->Locked());
    year->inner()->textBox()->setFocus();
    driver.key(Qt::Key_F4);
    EXPECT_TRUE(year->ListDropped());
    // Escape only closes the list; the focus stays with the year, which is why the following Tab
    // lands on the second combo.
    driver.key(Qt::Key_Escape);
    driver.regainActivation();
    driver.key(Qt::Key_Tab);
    EXPECT_TRUE(tab->VoComboBox2()->isAncestorOf(QApplication::focusWidget()));
    driver.key(Qt::Key_Tab);
    EXPECT_FALSE(tab->VoComboBox2()->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(StudentMoverPagesTest, ARefusedSaveIsReportedAndTheListsShowWhatIsStored) {
    open(core::page::kStudentsInUnits);
    // Created after the page has loaded, so only the save meets it. It refuses inserts but not
    // deletes, which lets the test see whether Bolt's removal goes through without Dolenc's
    // placement.
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON KSV_UCENCI_ODDELKA "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.key(Qt::Key_F5);
    driver.moveItem(mover()->ListRight(), "Dolenc");
    driver.moveItem(mover()->ListLeft(), "Bolt");
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().last().contains("refused"));
    // The save did not go through: the bar stays in edit with the data marked changed.
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_TRUE(driver.bar().DataChanged());
    // Both moves are gone from the lists and from the table: Bolt is still stored in 1A and Dolenc
    // is still unplaced, so the save counts as a whole or not at all.
    EXPECT_EQ(items(0), (QStringList{"Abel", "Bolt"}));
    EXPECT_EQ(unitRows(seed.s2), 1);
    EXPECT_EQ(unitRows(seed.s4), 0);
}

// --- Page 34 ------------------------------------------------------------------------------

class StudentsOfSubjectsPageTest : public StudentMoverPagesTest {
  protected:
    students::ui::StudentsOfSubjectsTab* tab() { return page->StudentsOfSubjects(); }
    // Down the grid by keys to the row of a unit group, member, program and turn.
    void goTo(int unitGroup, int member, int program, int turn) {
        // This is the page's own recordset, and its position follows the grid, so each turn tests
        // the row the keys have reached. The search only presses PageDown: the wanted row must be
        // the current one or lie below it.
        db::Recordset& rs = tab()->SubjectRows();
        for (int i = 0; i < rs.recordCount(); ++i) {
            if (rs.value("ID_SkuOdd").toInt() == unitGroup &&
                rs.value("ID_PreVSku").toInt() == member &&
                rs.value("ID_PROGRAMA").toInt() == program &&
                rs.value("ID_Turnusa").toInt() == turn)
                return;
            driver.key(Qt::Key_PageDown);
        }
        // FAIL leaves this helper only. The calling test continues on whatever row the grid
        // stopped at, so checks that fail after this message may be mere consequences.
        FAIL() << "no such row";
    }
};

TEST_F(StudentsOfSubjectsPageTest, AStudentSavedIntoAMemberAttendsItAloneInThatRow) {
    // Three attendances of ANG that differ in one respect each: turn 0 of program P, turn 1 of P,
    // and turn 0 of Q. Only the first may change when Abel is saved into NEM for program P, turn
    // 0.
    seed.attend(seed.s1, seed.u1A, seed.mAng, seed.programP, 0);
    seed.attend(seed.s1, seed.u1A, seed.mAng, seed.programP, 1);
    seed.attend(seed.s1, seed.u1A, seed.mAng, seed.programQ, 0);
    open(core::page::kStudentsOfSubjects);
    EXPECT_EQ(tab()->OwnerGrid()->Caption(), "Subjects");
    goTo(seed.u1A, seed.mAng, seed.programP, 0);
    EXPECT_EQ(tab()->Editor()->Caption(), "Unit:  1A");
    EXPECT_TRUE(mover()->CaptionLabel(0)->text().startsWith(
        "Students of subjects: $JEZ - ANG    Turn 0    ("));
    EXPECT_EQ(items(0), QStringList{"1A - Abel"});

    // Reached by going further down from the ANG row, as goTo() cannot go back up.
    goTo(seed.u1A, seed.mNem, seed.programP, 0);
    EXPECT_EQ(mover()->CaptionLabel(0)->text(), "Students of subjects: $JEZ - NEM    Turn 0");
    EXPECT_EQ(items(0), QStringList{});
    EXPECT_EQ(items(1), QStringList{"1A - Bolt"});  // Abel attends ANG of the group
    // Abel attends ANG in the same row group, so offering him for NEM needs the tick and a Yes to
    // its question.
    driver.answerConfirm(true);
    press(tab()->PrikaziNerazporejenePredCB());
    EXPECT_EQ(items(1), (QStringList{"1A - Abel", "1A - Bolt"}));
    driver.key(Qt::Key_F5);
    driver.moveItem(mover()->ListRight(), "1A - Abel");
    driver.key(Qt::Key_F12);
    // Still three: the ANG row for program P, turn 0 gave way to a NEM row, and the other two were
    // left alone. The next two counts pin down which one was exchanged.
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ?", {seed.s1}), 3);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA",
                            "ID_UCENCA = ? AND ID_PREDMETI_V_SKUPINI = ? AND ID_PROGRAMA = ? "
                            "AND ID_TURNUSA = 0",
                            {seed.s1, seed.mNem, seed.programP}),
              1);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA",
                            "ID_UCENCA = ? AND ID_PREDMETI_V_SKUPINI = ? AND ID_PROGRAMA = ? "
                            "AND ID_TURNUSA = 0",
                            {seed.s1, seed.mAng, seed.programP}),
              0);
}

TEST_F(StudentsOfSubjectsPageTest, ARefusedSaveIsReportedAndKeepsTheEditOpen) {
    open(core::page::kStudentsOfSubjects);
    goTo(seed.u1A, seed.mNem, seed.programP, 0);
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON KSV_UCENCI_PREDMETA "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.key(Qt::Key_F5);
    driver.moveItem(mover()->ListRight(), "1A - Bolt");
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().last().contains("refused"));
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_TRUE(driver.bar().DataChanged());
    EXPECT_EQ(items(0), QStringList{});  // as stored
    // Bolt had no subject row before the edit, so zero means that nothing of the refused save
    // stayed behind.
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ?", {seed.s2}), 0);
}

TEST_F(StudentsOfSubjectsPageTest, FilterListsLockWithFewerThanTwoChoicesAndNarrowTheOffer) {
    open(core::page::kStudentsOfSubjects);
    goTo(seed.u1A, seed.mNem, seed.programP, 0);
    // A list with fewer than two choices has nothing to narrow and is locked. The group of 1A
    // holds a single unit, while $G12 below holds 1A and 1B and unlocks the same list.
    EXPECT_TRUE(tab()->OddelekCB()->Locked());     // 1A alone
    EXPECT_FALSE(tab()->UsmeritevCB()->Locked());  // NAT and TEC
    goTo(seed.g12, seed.mNem, seed.programP, 0);
    EXPECT_EQ(tab()->Editor()->Caption(), "Unit group:  $G12");
    EXPECT_FALSE(tab()->OddelekCB()->Locked());
    EXPECT_EQ(items(1), (QStringList{"1A - Abel", "1A - Bolt", "1B - Cene"}));
    // The filters add up. Girls only turns Abel, Bolt and Cene into Abel and Cene, and unit 1B
    // then leaves Cene alone.
    press(tab()->SamoDekletaOB());
    EXPECT_TRUE(tab()->SamoDekletaOB()->Value());
    EXPECT_FALSE(tab()->FantjeInDekletaOB()->Value());
    EXPECT_EQ(items(1), (QStringList{"1A - Abel", "1B - Cene"}));
    choose(tab()->OddelekCB(), "1B");
    EXPECT_EQ(items(1), QStringList{"1B - Cene"});
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);

    // One field for everybody: the field list is empty and locked on the next window.
    project.db().execute("UPDATE KSV_UCENEC SET USMERITEV = 'NAT'");
    // open() builds a new window only when page is null, so the pointer is cleared together with
    // the delete. The tab marks go as well, so that the new window reads its filter lists from the
    // updated rows.
    delete page;
    page = nullptr;
    core::ClearTabLoaded();
    open(core::page::kStudentsOfSubjects);
    EXPECT_TRUE(tab()->UsmeritevCB()->Locked());
    EXPECT_EQ(tab()->UsmeritevCB()->Text(), "");
}

}  // namespace
