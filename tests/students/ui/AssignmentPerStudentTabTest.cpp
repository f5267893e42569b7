// The assignment per student (pages 41 and 42) driven by keys: the information label, a
// subject chosen and saved (page 42 then drops the balanced student), the chooser's offer,
// a cleared chooser, the removal from a group with its question, and a failing save.

#include <QLabel>
#include <QLineEdit>

#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "students/ElectiveGroupSeed.h"
#include "students/StudentElectiveRows.h"
#include "students/ui/ElectivesWindowFixture.h"
#include "students/ui/AssignmentPerStudentTab.h"

using namespace dd;
using controls::VoComndBar;
using students::ui::AssignmentPerStudentTab;

namespace {

class AssignmentPerStudentTabTest : public test::ElectivesWindowTest {
  protected:
    void SetUp() override {
        ElectivesWindowTest::SetUp();
        core::RememberedStudentId() = 0;
        u1A = project.unit("1A");
        const int set = project.electiveSet();
        x1 = project.electiveSubject(set, "X1", 20, 1);
        x2 = project.electiveSubject(set, "X2", 20, 1);
        x3 = project.electiveSubject(set, "X3", 20, 1, 3);
        g1 = test::electiveGroup(project, "G1", {u1A}, {{x1, 1}, {x2, 1}});
        g2 = test::electiveGroup(project, "G2", {u1A}, {{x3, 3}, {x2, 1}});
        abel = project.student(u1A, "Abel");  // 2 selected, 1 assigned
        project.choose(abel, x1);
        project.choose(abel, x3);
        test::attend(project, g1, 0, project.studentOf(abel));
        bolt = project.student(u1A, "Bolt");  // 1 selected, 1 assigned: balanced
        project.choose(bolt, x2);
        test::attend(project, g1, 1, project.studentOf(bolt));
    }
    AssignmentPerStudentTab* tab() { return page->AssignmentPerStudent(); }
    QString group(const char* column) { return tab()->StudentGroupList().value(column).toString(); }
    QString student() { return tab()->StudentList().value("OZNAKA").toString(); }
    void choose(const QString& label) {
        QLineEdit* edit = tab()->RazporedIzbirniPredmetDC()->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        if (label.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, label);
        if (!label.isEmpty()) QTest::keyClick(edit, Qt::Key_Return);  // takes the entry
    }
    QStringList offered() {
        QStringList out;
        db::Recordset& rs = tab()->GroupSubjectChoices();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.value("OZNAKA").toString() + ":" + rs.value("TipPredmeta").toString();
        return out;
    }
    int in(const test::ElectiveGroupRows& g, int enrolment) {
        return project.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ? AND ID_SKUPINE_ODDELKOV = ?",
                             {project.studentOf(enrolment), g.unitGroup});
    }

    int u1A = 0, x1 = 0, x2 = 0, x3 = 0, abel = 0, bolt = 0;
    test::ElectiveGroupRows g1, g2;
};

TEST_F(AssignmentPerStudentTabTest, Page42DropsTheStudentThatASaveBalances) {
    const int cene = project.student(u1A, "Cene");  // 1 selected, no assignment
    project.choose(cene, x2);
    open(core::page::kAssignmentDifferences);
    EXPECT_EQ(tab()->RazporedIzbirniUcenciDG()->Caption(), "Students");
    EXPECT_EQ(tab()->RazporedIzbirniPredmetiDG()->Caption(), "Subjects");
    EXPECT_EQ(driver.bar().KeyCount(), 5);
    ASSERT_EQ(tab()->StudentList().recordCount(), 2);  // Bolt is balanced
    EXPECT_EQ(student(), "Abel");
    EXPECT_EQ(group("OznakaSkuPre"), "G1");
    EXPECT_EQ(tab()->RazporedIzbirniPredmetDC()->Text(), "X1");
    EXPECT_EQ(tab()->IzbranUcenecL()->text(),
              "Elective group: G1\r\n\r\nAbel\r\nLabel: Abel\r\nUnit: 1A\r\n\r\n"
              "Number of selected: 2\r\nNumber of assigned: 1");

    // G2 gets X3 in its three cycles; G1's X1 stays; Abel is balanced and leaves page 42,
    // whose first row becomes current.
    driver.key(Qt::Key_PageDown, Qt::ShiftModifier);  // the group grid: Shift with the grid keys
    ASSERT_EQ(group("OznakaSkuPre"), "G2");
    EXPECT_EQ(offered(), (QStringList{"X3:S", "X2:"}));
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    choose("X3");
    driver.grab("electives-assignment-per-student");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(in(g2, abel), 3);
    EXPECT_EQ(in(g1, abel), 1);
    ASSERT_EQ(tab()->StudentList().recordCount(), 1);
    EXPECT_EQ(student(), "Cene");
    EXPECT_EQ(core::RememberedStudentId(), project.studentOf(cene));
    EXPECT_TRUE(tab()->IzbranUcenecL()->text().endsWith("Number of assigned: 0"));

    // Cene balanced too, in the group shown last: an empty list, an empty chooser and a
    // label of empty texts.
    EXPECT_EQ(group("OznakaSkuPre"), "G2");
    if (driver.state() != VoComndBar::kEdit) driver.key(Qt::Key_F5);
    choose("X2");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(in(g2, cene), 1);
    EXPECT_EQ(tab()->StudentList().recordCount(), 0);
    EXPECT_EQ(tab()->RazporedIzbirniPredmetDC()->Text(), "");
    EXPECT_EQ(tab()->IzbranUcenecL()->text(),
              "Elective group: \r\n\r\n\r\nLabel: \r\nUnit: \r\n\r\n"
              "Number of selected: 0\r\nNumber of assigned: 0");

    // Page 41 lists all three, on its first row (the remembered student is gone).
    open(core::page::kAssignmentPerStudent);
    EXPECT_EQ(tab()->StudentList().recordCount(), 3);
    EXPECT_EQ(student(), "Abel");
}

TEST_F(AssignmentPerStudentTabTest, AnySubjectMayBeSavedAndAClearedChooserOnlyLeavesTheGroup) {
    core::RememberedStudentId() = project.studentOf(bolt);
    open(core::page::kAssignmentPerStudent);
    ASSERT_EQ(student(), "Bolt");
    driver.key(Qt::Key_PageDown, Qt::ShiftModifier);  // the group grid: Shift with the grid keys
    ASSERT_EQ(group("OznakaSkuPre"), "G2");
    EXPECT_EQ(offered(), (QStringList{"X2:S", "X3:"}));  // the unchosen after the chosen

    // X3 was not chosen by Bolt, and may still be saved; X2 leaves G1 to make room.
    driver.key(Qt::Key_F5);
    choose("X3");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(in(g2, bolt), 3);
    EXPECT_EQ(in(g1, bolt), 0);
    ASSERT_EQ(group("OznakaSkuPre"), "G2");
    EXPECT_EQ(group("OznakaPre"), "X3");

    // Cleared and saved: Bolt leaves G2, Abel keeps his rows.
    if (driver.state() != VoComndBar::kEdit) driver.key(Qt::Key_F5);
    choose("");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(in(g2, bolt), 0);
    EXPECT_EQ(in(g1, abel), 1);
}

TEST_F(AssignmentPerStudentTabTest, RemovingFromAGroupAsksFirstAndAFailingSaveKeepsTheEdit) {
    open(core::page::kAssignmentPerStudent);
    ASSERT_EQ(student(), "Abel");
    driver.answerConfirm(false);
    driver.key(Qt::Key_F9);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_EQ(driver.messages()[0], "Confirm deletion of the student from the elective group.");
    EXPECT_EQ(in(g1, abel), 1);
    driver.answerConfirm(true);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(in(g1, abel), 0);
    EXPECT_EQ(in(g1, bolt), 1);
    EXPECT_EQ(tab()->RazporedIzbirniPredmetDC()->Text(), "");

    test::attend(project, g2, 0, project.studentOf(abel));
    project.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON KSV_UCENCI_PREDMETA "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.key(Qt::Key_F5);
    choose("X1");
    driver.answerConfirm(true);  // OK of the report
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 3);
    EXPECT_TRUE(driver.messages()[2].contains("refused"));
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(in(g2, abel), 3);
    EXPECT_EQ(in(g1, abel), 0);
}

}  // namespace
