// The Teachers page driven from the keyboard through the shared command bar: adding with the
// typing rules, the label check, editing, the delete question with and without its extra
// line, the refusal of a scheduled teacher, and the remembered teacher across visits.

#include <gtest/gtest.h>

#include "basicdata/ui/BasicDataPages.h"
#include "basicdata/ui/FUcitelji.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "shell/PageRegistry.h"
#include "support/PageDriver.h"
#include "support/SeededProject.h"

using namespace dd;
using basicdata::FUcitelji;
using controls::VoComndBar;

namespace {

// Drives the Teachers tab of a page placed in a driver, over one seeded project. The driver can be
// thrown away and built anew within a test while the database lives on, which is how leaving the
// group and coming back is played. The loaded flags are shared by the process and are cleared
// around each test.
class FUciteljiTest : public ::testing::Test {
  protected:
    void SetUp() override { core::ClearTabLoaded(); }
    void TearDown() override { core::ClearTabLoaded(); }

    // Opens the page as the tab strip does after its group was chosen.
    FUcitelji* open() {
        page = driver->place(new FUcitelji);
        driver->show(core::page::kTeachers);
        return page;
    }
    // Leaves the group (the window closes, the tab flags are cleared) and comes back.
    void leaveAndReturn() {
        // The driver goes first, and the old page pointer must not be used until open() sets a new
        // one. Clearing the flags makes the new page load its tab. The remembered teacher id is
        // left alone, since it is what carries the selection over.
        driver.reset();
        core::ClearTabLoaded();
        driver = std::make_unique<test::PageDriver>();
        open();
    }
    basicdata::TeacherTab* tab() { return page->Teachers(); }
    QString currentLabel() { return tab()->Records().value("OZNAKA").toString(); }
    QString caption() { return tab()->Editor()->Caption(); }

    // Declared first and so destroyed last, after the driver.
    test::SeededProject project;
    std::unique_ptr<test::PageDriver> driver = std::make_unique<test::PageDriver>();
    FUcitelji* page = nullptr;
};

TEST_F(FUciteljiTest, NewTeachersAreTypedInTheirCaseAndStoredOneAfterAnother) {
    open();
    // With no record the caption is the bare word, without a colon or a label.
    EXPECT_EQ(tab()->Records().recordCount(), 0);
    EXPECT_EQ(caption(), "Teacher");
    EXPECT_EQ(tab()->Grid()->Caption(), "Teachers");

    driver->key(Qt::Key_F6);
    ASSERT_EQ(driver->state(), VoComndBar::kAdd);
    EXPECT_EQ(caption(), "New teacher");
    driver->type(tab()->UciteljiOznakaE(), "ab");
    // The name field corrects both ways: the first letter goes up and the others go down. The
    // label field puts everything in upper case.
    driver->type(tab()->UciteljiImeE(), "jOHN");
    EXPECT_EQ(tab()->UciteljiOznakaE()->Text(), "AB");
    EXPECT_EQ(tab()->UciteljiImeE()->Text(), "John");
    driver->grab("teachers-new");
    driver->key(Qt::Key_F12);
    // Name fields left empty are stored as NULL.
    EXPECT_EQ(project.count("UCITELJI",
                            "OZNAKA = 'AB' AND IME = 'John' AND VMESNOIME IS NULL "
                            "AND PRIIMEK IS NULL"),
              1);
    // Ready for the next teacher.
    EXPECT_EQ(driver->state(), VoComndBar::kAdd);
    // After a save in add state the form is emptied and waits for another teacher.
    EXPECT_EQ(caption(), "New teacher");
    EXPECT_EQ(tab()->UciteljiOznakaE()->Text(), "");
    EXPECT_EQ(tab()->UciteljiImeE()->Text(), "");

    // Enter walks the chain; on the last name it saves like F12.
    driver->type(tab()->UciteljiOznakaE(), "cd");
    // Three steps lead from the label over the first and middle names to the last name.
    for (int i = 0; i < 3; ++i) driver->key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), tab()->UciteljiPriimekE()->textBox());
    // The keys go to the focused box, not to a field named by the test, so the walk itself is
    // proved too. Each word gets its capital letter, small ones like "van" included.
    QTest::keyClicks(QApplication::focusWidget(), "van der berg");
    EXPECT_EQ(tab()->UciteljiPriimekE()->Text(), "Van Der Berg");
    driver->key(Qt::Key_Return);
    EXPECT_EQ(project.count("UCITELJI", "OZNAKA = 'CD' AND PRIIMEK = 'Van Der Berg'"), 1);
    // The second save left an empty add form; leaving it stores nothing, so there are two
    // teachers.
    driver->key(Qt::Key_Escape);
    EXPECT_EQ(driver->state(), VoComndBar::kBrowse);
    EXPECT_EQ(project.count("UCITELJI"), 2);
}

TEST_F(FUciteljiTest, AnEmptyLabelIsRefusedAndKeepsTheBarInItsState) {
    project.teacher("JS", "John", "", "Smith");
    open();
    driver->key(Qt::Key_F6);
    // Only the name is filled in, so the missing label is the sole reason to refuse.
    driver->type(tab()->UciteljiImeE(), "Ann");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "Label should not be empty.");
    // The cursor is put into the field that has to be filled, and the bar stays in add state.
    EXPECT_EQ(QApplication::focusWidget(), tab()->UciteljiOznakaE()->textBox());
    EXPECT_EQ(driver->state(), VoComndBar::kAdd);
    EXPECT_EQ(project.count("UCITELJI"), 1);
    // Drops the unsaved teacher and returns to the stored JS, which the edit below works on.
    driver->key(Qt::Key_Escape);

    // Editing: the label emptied is refused the same way, the stored row stays.
    driver->key(Qt::Key_F5);
    driver->type(tab()->UciteljiOznakaE(), "");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "Label should not be empty.");
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(project.count("UCITELJI", "OZNAKA = 'JS'"), 1);
}

TEST_F(FUciteljiTest, SavingAnEditedTeacherStaysInEditOnTheSameRecord) {
    // JS stands between two others, so a save that jumped to the first or last record would be
    // noticed.
    project.teacher("AA");
    project.teacher("JS", "John", "", "Smith");
    project.teacher("ZZ");
    open();
    driver->key(Qt::Key_PageDown);
    ASSERT_EQ(currentLabel(), "JS");
    EXPECT_EQ(caption(), "Teacher:  JS - John  Smith");
    driver->key(Qt::Key_F5);
    driver->type(tab()->UciteljiOznakaE(), "xs");
    driver->type(tab()->UciteljiVmesnoImeE(), "paul");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(currentLabel(), "XS");
    // The middle name now stands between the two spaces that were next to each other in the
    // caption before.
    EXPECT_EQ(caption(), "Teacher:  XS - John Paul Smith");
    EXPECT_EQ(project.count("UCITELJI", "OZNAKA = 'XS' AND VMESNOIME = 'Paul'"), 1);
    // Saving leaves the edited teacher as the one to return to.
    EXPECT_EQ(core::RememberedTeacherId(), tab()->Records().value("ID").toInt());
}

TEST_F(FUciteljiTest, CaptionOfALabelAloneAndOfANameEqualToTheLabel) {
    project.teacher("JS");
    // The name equals the label apart from case, so the caption shows the label alone and does not
    // repeat it.
    project.teacher("KIM", "kim");
    open();
    EXPECT_EQ(caption(), "Teacher:  JS");
    driver->key(Qt::Key_PageDown);
    EXPECT_EQ(caption(), "Teacher:  KIM");
}

TEST_F(FUciteljiTest, DeleteAsksWithTheExtraLineAndTakesTheTeachersRows) {
    // AB comes before JS in the list, so John is the second and last row.
    const int john = project.teacher("JS", "John", "", "Smith");
    project.teacher("AB", "Ann");
    const int arrangement = project.arrangement("2026");
    // Not marked as scheduled, so John's lesson in it does not stop the delete.
    const int draft = project.timetable(arrangement, "Draft");
    const int row = project.arrangementRow(arrangement, john);
    project.lesson(draft, row);
    // One row in each further table that refers to a teacher; the loop after the delete expects
    // all of them gone.
    project.insert("UCITELJ_PREDMET",
                   {{"ID_UCITELJA", john}, {"ID_PREDMETA", project.subject("M")}});
    project.insert("UCITELJ_PROSTOR",
                   {{"ID_UCITELJA", john}, {"ID_SKUPINE_PROSTOROV", project.room("R1")}});
    project.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", john}, {"DAN", 1}, {"URA", 1}});
    open();
    driver->key(Qt::Key_PageDown);
    ASSERT_EQ(currentLabel(), "JS");

    // A teacher with a name is asked about by name and not by label. The second line is there
    // because he has an arrangement row.
    const QString question =
        "Confirm deletion of teacher  'John  Smith'.\r\n"
        "This teacher will be deleted from all arrangements and timetables.";
    // Has to be set before F9, as the question is answered while the key is handled.
    driver->answerConfirm(false);  // Esc
    driver->key(Qt::Key_F9);
    ASSERT_EQ(driver->messages().size(), 1);
    EXPECT_EQ(driver->messages().last(), question);
    EXPECT_EQ(project.count("UCITELJI"), 2);

    driver->answerConfirm(true);
    driver->key(Qt::Key_F9);
    EXPECT_EQ(driver->messages().last(), question);
    EXPECT_EQ(project.count("UCITELJI"), 1);
    // Only John had rows in these tables, so whole tables can be expected to be empty.
    for (const char* table :
         {"RAZPORED", "TERMINI", "UCITELJ_PREDMET", "UCITELJ_PROSTOR", "PREPOVEDI_UCITELJEV"})
        EXPECT_EQ(project.count(table), 0) << table;
    // The last row went: the new last row is current.
    EXPECT_EQ(currentLabel(), "AB");
    EXPECT_EQ(tab()->UciteljiOznakaE()->Text(), "AB");
    EXPECT_EQ(driver->state(), VoComndBar::kBrowse);
}

TEST_F(FUciteljiTest, DeleteWithoutArrangementRowsAsksOneLineAndTheNextRowFollows) {
    project.teacher("AA");
    project.teacher("BB");
    project.teacher("CC");
    open();
    driver->answerConfirm(true);
    driver->key(Qt::Key_F9);
    // No arrangement row, so no second line; without a name the label stands in the question.
    EXPECT_EQ(driver->messages().last(), "Confirm deletion of teacher  'AA'.");
    // The row after the deleted one becomes current; only when there is none does the selection go
    // back, as with AB above.
    EXPECT_EQ(currentLabel(), "BB");
    EXPECT_EQ(project.count("UCITELJI"), 2);
}

TEST_F(FUciteljiTest, ATeacherOfAScheduledTimetableIsNotDeleted) {
    const int john = project.teacher("JS", "John", "", "Smith");
    const int arrangement = project.arrangement("2026");
    // The last argument makes the timetable a scheduled one, which is what blocks the delete.
    const int autumn = project.timetable(arrangement, "Autumn", true);
    project.lesson(autumn, project.arrangementRow(arrangement, john));
    open();
    driver->key(Qt::Key_F9);
    // The refusal appears in the status line without a question, and the teacher and the lesson
    // stay.
    EXPECT_EQ(driver->status(),
              "The teacher cannot be deleted. He appears in a scheduled timetable.");
    EXPECT_TRUE(driver->messages().isEmpty());
    EXPECT_EQ(project.count("UCITELJI"), 1);
    EXPECT_EQ(project.count("TERMINI"), 1);
}

TEST_F(FUciteljiTest, ComingBackOpensOnTheTeacherLastSelected) {
    project.teacher("AA");
    project.teacher("BB");
    project.teacher("CC");
    open();
    EXPECT_EQ(currentLabel(), "AA");
    // Two steps, from AA over BB to CC, so that the return cannot land there by starting on the
    // first row.
    driver->key(Qt::Key_PageDown);
    driver->key(Qt::Key_PageDown);
    ASSERT_EQ(currentLabel(), "CC");

    leaveAndReturn();
    EXPECT_EQ(currentLabel(), "CC");
    // The fields have to follow the restored record, not only the list.
    EXPECT_EQ(tab()->UciteljiOznakaE()->Text(), "CC");

    // No teacher has this id, so the page opens on the first row.
    core::RememberedTeacherId() = -1;
    leaveAndReturn();
    EXPECT_EQ(currentLabel(), "AA");
}

TEST_F(FUciteljiTest, ShownAgainInTheSameVisitItIsRequeriedNotLaidOutAgain) {
    project.teacher("AA");
    open();
    const QRect gridPlace = tab()->Grid()->geometry();
    // An unlikely size as a mark: laying the tab out again would set the grid back to its former
    // place.
    tab()->Grid()->resize(10, 10);
    // Stored after the first show; finding two records proves that the second show ran the query
    // again.
    project.teacher("BB");
    driver->show(core::page::kTeachers);
    EXPECT_EQ(tab()->Records().recordCount(), 2);
    EXPECT_EQ(tab()->Grid()->size(), QSize(10, 10));
    // Makes sure the mark differs from the normal size, or the check above it would say nothing.
    EXPECT_NE(gridPlace.size(), QSize(10, 10));
}

}  // namespace

namespace {

TEST(BasicDataPagesTest, TheTeacherWindowServesItsPagesInTheProgram) {
    basicdata::RegisterBasicDataPages();
    QWidget parent;
    shell::PageWindow* window = shell::CreatePageWindow(core::window::kFUcitelji, &parent);
    // The cast is null for a missing window as well as for one of another class.
    EXPECT_NE(qobject_cast<FUcitelji*>(window), nullptr);
    // The registry is shared by the process, so the entry is removed for the tests that follow.
    shell::UnregisterPageWindow(core::window::kFUcitelji);
}

}  // namespace
