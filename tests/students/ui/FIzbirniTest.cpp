// The electives window and its automatic-assignment page (39), driven by keys through the
// shared command bar: the page's set-up and reset, Assign with its question, result window
// and write-out (old groups replaced only on Save), Delete all, the teacher option and the
// window's own key rules; then the rows read back.

#include <gtest/gtest.h>

#include <QCheckBox>

#include "controls/VoCheckBox.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "core/PageMap.h"
#include "students/ui/AvtomatskoFrame.h"
#include "students/ui/ElectivesWindowFixture.h"

using namespace dd;
using controls::VoComndBar;
using students::ui::FIzbirni;

namespace {

class FIzbirniTest : public test::ElectivesWindowTest {
  protected:
    FIzbirni* open(int pageId = core::page::kAutomaticAssignment) { return ElectivesWindowTest::open(pageId); }
    students::ui::AvtomatskoFrame* tab() { return page->Avtomatsko(); }
    // One unit's students choosing two subjects of one set: one group of two members when
    // assigned (students of two units that share no subject would make two groups).
    void choices() {
        const int unit = project.unit("1A");
        const int set = project.electiveSet();
        project.students(unit, 3, project.electiveSubject(set, "ART", 10, 1, 2));
        project.students(unit, 2, project.electiveSubject(set, "BIO", 10, 1, 2));
    }
    int electivePrograms() { return project.count("PROGRAMI", "ID_IZBIRNEGA_NABORA IS NOT NULL"); }
    // An old elective group with a row in the arrangement; its lesson scheduled on request.
    int oldGroup(bool scheduled = false) {
        const int program = int(project.insert("PROGRAMI", {{"OZNAKA", "OLD"},
                                                            {"ID_RAZ_PREDMETNIKA",
                                                             project.arrangementId},
                                                            {"ID_IZBIRNEGA_NABORA", -1}}));
        const int row = int(project.insert("RAZPORED", {{"ID_PREDMETNIKA", project.arrangementId},
                                                        {"ID_PROGRAMA", program},
                                                        {"ID_UCITELJA", project.teacher("T")},
                                                        {"ID_TURNUSA", 1}}));
        if (scheduled) project.lesson(project.timetable(project.arrangementId, "A", true), row);
        return program;
    }
};

TEST_F(FIzbirniTest, TheAutomaticPageStartsWithoutLimitsAndEnterMovesOn) {
    open();
    EXPECT_EQ(page->CurrentPageId(), core::page::kAutomaticAssignment);
    EXPECT_TRUE(tab()->isVisible());
    EXPECT_EQ(tab()->AvtomatskoCon()->Caption(), "Settings   -    set");
    EXPECT_EQ(driver.bar().KeyCount(), 2);
    EXPECT_FALSE(tab()->AvtomatskoSteviloSkupinE()->isVisible());
    EXPECT_EQ(tab()->AvtomatskoSteviloSkupinE()->Text(), "0");
    EXPECT_EQ(tab()->UpostevajUciteljeCB()->Caption(), "Use teachers assigned to subjects");

    driver.type(tab()->AvtomatskoSteviloPredmetovE(), "5x");
    EXPECT_EQ(tab()->AvtomatskoSteviloPredmetovE()->Text(), "5");
    driver.grab("electives-automatic");
    // Enter is a Tab here: the focus moves on and the bar sees nothing.
    driver.key(Qt::Key_Return);
    EXPECT_EQ(focused(), static_cast<QWidget*>(tab()->UpostevajUciteljeCB()->check()));
    driver.key(Qt::Key_Return);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    EXPECT_TRUE(driver.messages().isEmpty());

    // Shown again: the limit is back at 0, the box shows the setting as it is now.
    core::Settings().electiveUseTeachers = "Y";
    open(core::page::kStudentSelections);
    EXPECT_FALSE(tab()->isVisible());
    EXPECT_EQ(tab()->UpostevajUciteljeCB()->Value(), 1);
    open();
    EXPECT_EQ(tab()->AvtomatskoSteviloPredmetovE()->Text(), "0");
    EXPECT_EQ(tab()->UpostevajUciteljeCB()->Value(), 1);
    EXPECT_EQ(core::Settings().electiveUseTeachers, "Y");  // set by code: nothing stored
}

TEST_F(FIzbirniTest, TheTeacherOptionShowsItsCaptionWholeInsideItsFrame) {
    open();
    controls::VoCheckBox* option = tab()->UpostevajUciteljeCB();
    auto* box = option->findChild<QCheckBox*>("Check");
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    const QRect onPage(option->mapTo(tab(), QPoint(0, 0)), option->size());
    EXPECT_TRUE(tab()->rect().contains(onPage)) << onPage.right() << " > " << tab()->width();
}

TEST_F(FIzbirniTest, AssignShowsTheResultAndWritesTheGroupsOnlyOnSave) {
    choices();
    open();
    // Without groups nothing is asked: the result window comes at once.
    driver.answerConfirm(false);  // Cancel
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_EQ(driver.messages()[0],
              "Result of automatic assignment\r\n\r\nNumber of assigned subjects: 5\r\n"
              "Number of assigned reserves: 0\r\nNumber of unassigned subjects:: 0\r\n\r\n"
              "Number of free periods: 0\r\n");
    EXPECT_EQ(electivePrograms(), 0);

    driver.answerConfirm(true);  // Save
    driver.key(Qt::Key_F5);
    EXPECT_EQ(electivePrograms(), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA"), 5);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
}

TEST_F(FIzbirniTest, OldGroupsGoOnlyWithTheSavedResult) {
    choices();
    const int old = oldGroup();
    open();
    const QString question = "All groups of elective set will be deleted before starting "
                             "assignments.\r\nThe groups will be deleted also from all "
                             "arrangements and timetables";
    // Declined: no run.
    driver.answerConfirm(false);
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.messages(), QStringList{question});
    // Confirmed, then the result cancelled: the old group stays.
    driver.answerConfirm(true);
    driver.answerConfirm(false);
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.messages().size(), 3);
    EXPECT_TRUE(driver.messages()[2].startsWith("Result of automatic assignment"));
    EXPECT_EQ(project.count("PROGRAMI", "ID = ?", {old}), 1);
    EXPECT_EQ(electivePrograms(), 1);

    // A write that fails rolls back and is reported: the old group stays, nothing new.
    project.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON KSV_UCENCI_PREDMETA "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.answerConfirm(true);
    driver.answerConfirm(true);
    driver.answerConfirm(true);  // OK of the error report
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.messages().size(), 6);
    EXPECT_TRUE(driver.messages()[5].contains("refused")) << driver.messages()[5].toStdString();
    EXPECT_EQ(project.count("PROGRAMI", "ID = ?", {old}), 1);
    EXPECT_EQ(electivePrograms(), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA"), 0);

    // Saved: replaced (the new group may take the old one's id, not its label).
    project.db().execute("DROP TRIGGER refuse");
    driver.answerConfirm(true);
    driver.answerConfirm(true);
    driver.key(Qt::Key_F5);
    EXPECT_EQ(project.count("PROGRAMI", "OZNAKA = 'OLD'"), 0);
    EXPECT_EQ(electivePrograms(), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA"), 5);
}

TEST_F(FIzbirniTest, DeleteAllAsksAndScheduledGroupsAreRefused) {
    open();
    // Nothing to delete: nothing shown.
    driver.key(Qt::Key_F10);
    EXPECT_TRUE(driver.messages().isEmpty());
    EXPECT_EQ(driver.status(), "");

    const int old = oldGroup();
    driver.answerConfirm(false);
    driver.key(Qt::Key_F10);
    EXPECT_EQ(driver.messages(),
              QStringList{"Confirm deletion of all elective groups.\r\nThe groups will be "
                          "deleted also from all arrangements and timetables"});
    EXPECT_EQ(project.count("PROGRAMI", "ID = ?", {old}), 1);
    driver.answerConfirm(true);
    driver.key(Qt::Key_F10);
    EXPECT_EQ(electivePrograms(), 0);
    EXPECT_EQ(project.count("RAZPORED"), 0);

    oldGroup(true);
    choices();
    driver.key(Qt::Key_F10);
    EXPECT_EQ(driver.status(), "Some elective groups are already scheduled and cannot be deleted.");
    driver.key(Qt::Key_F5);
    EXPECT_EQ(driver.status(), "Automatic assignement is not possible because some elective "
                               "groups are already scheduled.");
    EXPECT_EQ(driver.messages().size(), 2);  // no question, no result
    EXPECT_EQ(electivePrograms(), 1);
    EXPECT_EQ(project.count("TERMINI"), 1);
}

TEST_F(FIzbirniTest, TheTeacherOptionIsRefusedForSelectedSubjectsWithoutTeacher) {
    const int unit = project.unit("1A");
    const int set = project.electiveSet();
    const int cd = project.electiveSubject(set, "CD", 10, 1);
    const int ab = project.electiveSubject(set, "AB", 10, 1);
    project.students(unit, 1, ab);
    project.students(unit, 1, cd, "R");
    open();
    auto* box = tab()->UpostevajUciteljeCB();
    QTest::mouseClick(box->check(), Qt::LeftButton);
    EXPECT_EQ(driver.status(), "Subjects:  AB, CD has no teacher assigned.");
    EXPECT_EQ(box->Value(), 0);
    EXPECT_EQ(core::Settings().electiveUseTeachers, "N");

    project.teaches(project.teacher("T1"), project.subjectOf(ab));
    project.teaches(project.teacher("T2"), project.subjectOf(cd));
    QTest::mouseClick(box->check(), Qt::LeftButton);
    EXPECT_EQ(box->Value(), 1);
    EXPECT_EQ(core::Settings().electiveUseTeachers, "Y");
    QTest::mouseClick(box->check(), Qt::LeftButton);
    EXPECT_EQ(box->Value(), 0);
    EXPECT_EQ(core::Settings().electiveUseTeachers, "N");
}

TEST_F(FIzbirniTest, APendingNoTeacherWarningOutlivesTheNextKeyOnly) {
    open();
    tab()->AvtomatskoSteviloPredmetovE()->textBox()->setFocus();
    page->setNoTeacherWarningPending(true);
    driver.key(Qt::Key_Down);  // moves on and clears the status line
    EXPECT_EQ(driver.status(), "No teacher is assigned for this subject.");
    EXPECT_FALSE(page->NoTeacherWarningPending());
    driver.key(Qt::Key_Up);
    EXPECT_EQ(driver.status(), "");
}

TEST_F(FIzbirniTest, EveryElectivePageShowsItsOwnFrameAndKeys) {
    using namespace core::page;
    for (int pageId = kElectiveSets; pageId <= kElectiveGroups; ++pageId) {
        open(pageId);
        EXPECT_FALSE(page->EmptyFrame()->isVisible()) << pageId;
        EXPECT_GT(driver.bar().KeyCount(), 0) << pageId;
    }
}

}  // namespace
