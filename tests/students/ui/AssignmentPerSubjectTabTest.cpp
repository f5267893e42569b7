// The assignment per subject (page 40) driven by keys: the page without groups, the options
// and their questions, moves saved by F12 and read back from the rows, Undo, and a failing
// save that keeps the edit open.

#include <QLabel>
#include <QTest>

#include "controls/MoverList.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "controls/VoOption.h"
#include "students/ElectiveGroups.h"
#include "students/ui/AssignmentPerSubjectTab.h"
#include "students/ui/ElectivesWindowFixture.h"

using namespace dd;
using controls::VoComndBar;
using students::ui::AssignmentPerSubjectTab;

namespace {

// The tests check the mover's lists and the stored KSV_UCENCI_PREDMETA rows separately, so a move
// shown but not stored, or the reverse, is caught. seedGroup runs before open, because the page
// fills its lists from the project's data on opening. An answer to a question is set with
// answerConfirm before the key that raises it, and driver.messages() then holds the texts asked so
// far. The IDs art, ana and bor stay 0 in a test that seeds nothing.
class AssignmentPerSubjectTabTest : public test::ElectivesWindowTest {
  protected:
    AssignmentPerSubjectTab* tab() { return page->AssignmentPerSubject(); }
    controls::VoMoverBox* mover() { return tab()->RazporedUcencevMov(); }
    // Side 0 is the left list with the assigned students, any other value the right list with
    // those who can still be assigned.
    QStringList items(int side) {
        return test::PageDriver::labels(side == 0 ? mover()->ListLeft() : mover()->ListRight());
    }
    void press(QWidget* control) {
        control->setFocus();
        // The key goes to whichever widget holds the focus after setFocus, which need not be the
        // control itself if it passes its focus on to an inner widget.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    // Group $G of ART (2 periods) and BIO (1): ART runs in both cycles; 1A's Ana and Bor
    // chose ART.
    void seedGroup() {
        const int unit = project.unit("1A");
        const int set = project.electiveSet(0);
        art = project.electiveSubject(set, "ART", 10, 1, 2);
        const int bio = project.electiveSubject(set, "BIO", 10, 1, 1);
        ana = project.studentOf(project.student(unit, "Ana"));
        bor = project.studentOf(project.student(unit, "Bor"));
        // choose takes the ID of the student's row in KSV_UCENCI_ODDELKA, not the student's own
        // ID, so that row is looked up by ID_UCENCA first.
        for (int s : {ana, bor})
            project.choose(
                int(project.db()
                        .scalar("SELECT ID FROM KSV_UCENCI_ODDELKA WHERE ID_UCENCA = ?", {s})
                        .toInt()),
                art);
        students::ElectiveGroupInput in;
        in.label = "G";
        in.turnId = 0;
        in.subjectCount = 2;
        in.unitCount = 1;
        in.addedSubjects = {art, bio};
        in.addedUnits = {unit};
        // The empty QVariant stands in the place of a group's ID and makes this a new group. A
        // failed ASSERT leaves just this helper, and the calling test runs on without its group.
        ASSERT_TRUE(students::SaveElectiveGroup(project.db(), project.arrangementId, QVariant(), in)
                        .stored());
    }
    // Rows are counted over all subjects of the student; as the tests move students into ART
    // alone, the number equals the cycles assigned.
    int rowsOf(int student) {
        return project.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ?", {student});
    }

    int art = 0, ana = 0, bor = 0;
};

TEST_F(AssignmentPerSubjectTabTest, WithoutGroupsTheListsAreEmptyAndTheOptionsStandAsLaidOut) {
    open(core::page::kAssignmentPerSubject);
    EXPECT_TRUE(tab()->isVisible());
    EXPECT_EQ(tab()->RazporedUcenciPredmetiDG()->Caption(), "Subjects");
    EXPECT_EQ(driver.bar().KeyCount(), 4);
    EXPECT_EQ(tab()->RazporedUcencevCon()->Caption(), "Students of subjects in groups");
    EXPECT_EQ(mover()->CaptionLabel(0)->text(), "Students of subjects:     Turn ");
    EXPECT_TRUE(items(0).isEmpty());
    EXPECT_TRUE(items(1).isEmpty());
    EXPECT_EQ(tab()->PrikaziNerazporejenePredCB()->Value(), 1);
    EXPECT_EQ(tab()->VecKotMinCB()->Value(), 1);
    // The filter holds the value 1 even while hidden, so value and visibility are checked apart.
    EXPECT_FALSE(tab()->VecKotMinCB()->isVisible());
    EXPECT_EQ(tab()->PrikaziNedodeljeniPredCB()->Value(), 1);
    EXPECT_TRUE(tab()->SamoIzbraniOB()->Value());
    EXPECT_EQ(tab()->VsiOB()->toolTip(),
              "The students are shown regardless of their subject selection.");
}

TEST_F(AssignmentPerSubjectTabTest, TheOptionsAskBeforeWideningAndShowTheMinimumFilter) {
    seedGroup();
    open(core::page::kAssignmentPerSubject);
    driver.answerConfirm(false);
    press(tab()->PrikaziNedodeljeniPredCB());
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages()[0].startsWith(
        "Do you really want to show the students which are already assigned enough subjects?"));
    // The declined question leaves the box at 1, as if it had not been pressed.
    EXPECT_EQ(tab()->PrikaziNedodeljeniPredCB()->Value(), 1);

    press(tab()->PrikaziNerazporejenePredCB());
    EXPECT_TRUE(tab()->VecKotMinCB()->isVisible());
    driver.answerConfirm(true);
    press(tab()->VecKotMinCB());
    EXPECT_EQ(tab()->VecKotMinCB()->Value(), 0);
    // This press hides the filter and the next shows it again; its 0 has to outlast that, since a
    // reset would bring back the 1 it began with.
    press(tab()->PrikaziNerazporejenePredCB());
    EXPECT_FALSE(tab()->VecKotMinCB()->isVisible());
    press(tab()->PrikaziNerazporejenePredCB());
    EXPECT_TRUE(tab()->VecKotMinCB()->isVisible());
    EXPECT_EQ(tab()->VecKotMinCB()->Value(), 0);  // as it was
}

TEST_F(AssignmentPerSubjectTabTest, MovesAreSavedByKeysAndUndoDropsThem) {
    seedGroup();
    open(core::page::kAssignmentPerSubject);
    EXPECT_EQ(mover()->CaptionLabel(0)->text(), "Students of subjects: $G - ART    Turn 0");
    EXPECT_EQ(items(1), (QStringList{"S-1A-Ana", "S-1A-Bor"}));
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    driver.moveItem(mover()->ListRight(), "S-1A-Ana");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(rowsOf(ana), 2);  // both cycles
    EXPECT_EQ(items(0), QStringList{"S-1A-Ana"});

    // No second F5 is needed, because the bar stays in edit after a save.
    driver.moveItem(mover()->ListRight(), "S-1A-Bor");
    driver.key(Qt::Key_F11);
    // Undo goes back to the last save, not to the start of the edit: Ana, saved a moment ago,
    // stays on the left, while Bor's unsaved move is dropped.
    EXPECT_EQ(items(0), QStringList{"S-1A-Ana"});
    EXPECT_EQ(rowsOf(bor), 0);

    ASSERT_EQ(driver.state(), VoComndBar::kEdit);  // Undo keeps the edit
    driver.moveItem(mover()->ListLeft(), "S-1A-Ana");
    driver.key(Qt::Key_F12);
    // Moving Ana back takes away both of her rows, one for each cycle, in a single save.
    EXPECT_EQ(rowsOf(ana), 0);
}

TEST_F(AssignmentPerSubjectTabTest, AFailingSaveIsReportedAndKeepsTheMoves) {
    seedGroup();
    open(core::page::kAssignmentPerSubject);
    // The trigger is made after seeding and opening, so it can disturb nothing but the save under
    // test. SQLite fails the insert with the given text, which must then turn up in the report.
    project.db().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON KSV_UCENCI_PREDMETA "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.key(Qt::Key_F5);
    driver.moveItem(mover()->ListRight(), "S-1A-Ana");
    driver.answerConfirm(true);  // OK of the report
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages()[0].contains("refused"));
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    // The list still shows the move although no row was written, so the user can press F12 again
    // without repeating it.
    EXPECT_EQ(items(0), QStringList{"S-1A-Ana"});
    EXPECT_EQ(rowsOf(ana), 0);
}

}  // namespace
