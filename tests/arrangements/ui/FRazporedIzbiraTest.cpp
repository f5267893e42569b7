// The arrangement selection page driven from the keyboard: the first arrangement of an empty
// project, the current arrangement following the cursor (and what that clears), names that
// are empty or taken, deletion with its refusal and question, failures that write nothing,
// and the copy dialog opened with F7.

#include <gtest/gtest.h>

#include <QTimer>

#include "arrangements/ArrangementSeed.h"
#include "arrangements/Arrangements.h"
#include "arrangements/ui/ArrangementPages.h"
#include "arrangements/ui/FKopirajRazpored.h"
#include "arrangements/ui/FPredmetniki.h"
#include "arrangements/ui/FRazporedIzbira.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "shell/PageRegistry.h"
#include "shell/WindowHelpers.h"
#include "support/PageDriver.h"

using namespace dd;
using arrangements::FRazporedIzbira;
using controls::VoComndBar;

namespace {

// Each test seeds the project and core::current() first, then calls open(), and from there works
// through the driver's keys. Results are read in three places: the bar state, status line and
// messages of the driver; the records and fields of the tab; and the rows in the database together
// with core::current().
class FRazporedIzbiraTest : public ::testing::Test {
  protected:
    // The loaded marks and the tab strip are reached through free functions, so they outlive a
    // single test and are set up anew here. The plain widget stands in the place of the strip,
    // which lets a test read from isEnabled() whether the tabs are open to the user.
    void SetUp() override {
        core::ClearTabLoaded();
        shell::ui::SetTabStripWindow(&tabStrip);
    }
    // TearDown runs before the members are destroyed, so the strip pointer is withdrawn while
    // tabStrip still exists.
    void TearDown() override {
        shell::ui::SetTabStripWindow(nullptr);
        core::ClearTabLoaded();
    }

    // Call it after seeding. Calling it again makes page point at the new window, so keep no older
    // pointer from tab() across calls.
    FRazporedIzbira* open(int pageId = core::page::kArrangementSelection) {
        page = driver->place(new FRazporedIzbira);
        driver->show(pageId);
        return page;
    }
    arrangements::ArrangementsTab* tab() { return page->Arrangements(); }
    // Reads the row under the record cursor, not the name field; tests that care about the field
    // compare RazporediImeE() separately.
    QString currentName() { return tab()->Records().value("IME").toString(); }
    QString caption() { return tab()->Editor()->Caption(); }
    // The key at a position of the bar: Edit, New, Copy, Delete, Undo, Save.
    bool keyEnabled(int position) { return driver->bar().Button(position)->Enabled(); }
    // The ids act as markers: a test sets them before an action and then looks whether they were
    // kept or put back to -1.
    void setTimetableAndTurn(int timetable, int turn) {
        core::current().timetableId = timetable;
        core::current().turnId = turn;
    }
    // Both must be -1, so clearing only one of the pair does not pass.
    bool timetableAndTurnCleared() {
        return core::current().timetableId == -1 && core::current().turnId == -1;
    }

    // Members are destroyed in reverse order, so the driver goes before the strip and the project
    // it works on; keep it declared after them.
    test::SeededProject project;
    QWidget tabStrip;
    // Held by pointer so that a test can drop the driver in the middle and start again with a new
    // one.
    std::unique_ptr<test::PageDriver> driver = std::make_unique<test::PageDriver>();
    FRazporedIzbira* page = nullptr;
};

// With no arrangement in the list only New is offered. Saving must do three things at once: write
// the arrangement, enrol the units in it and make it current.
TEST_F(FRazporedIzbiraTest, TheFirstArrangementOfAnEmptyProjectEnrolsEveryUnitAndBecomesCurrent) {
    project.unit("1A");
    project.unit("1B");
    setTimetableAndTurn(5, 1);
    open();
    EXPECT_EQ(tab()->Records().recordCount(), 0);
    EXPECT_EQ(tab()->Grid()->Caption(), "Arrangements");
    EXPECT_EQ(caption(), "Arrangement");
    // Without a current arrangement the tab strip is locked; it opens again after the save below.
    EXPECT_FALSE(tabStrip.isEnabled());
    EXPECT_FALSE(keyEnabled(0));  // Edit
    EXPECT_TRUE(keyEnabled(1));   // New
    EXPECT_FALSE(keyEnabled(2));  // Copy
    EXPECT_FALSE(keyEnabled(3));  // Delete

    driver->key(Qt::Key_F6);
    EXPECT_EQ(caption(), "New arrangement");
    driver->type(tab()->RazporediImeE(), "plan 2024");
    // The field turns the first letter into a capital, so the stored name to look for is "Plan
    // 2024" and not the text as typed.
    EXPECT_EQ(tab()->RazporediImeE()->Text(), "Plan 2024");
    driver->grab("arrangements-new");
    driver->key(Qt::Key_F12);
    // An assertion, because the next query takes the id without a condition and needs exactly one
    // row in the table.
    ASSERT_EQ(project.count("PREDMETNIKI", "IME = 'Plan 2024'"), 1);
    const int id = project.db().scalar("SELECT ID FROM PREDMETNIKI").toInt();
    EXPECT_EQ(core::current().arrangementId, id);
    EXPECT_EQ(core::current().arrangementName, "Plan 2024");
    EXPECT_TRUE(timetableAndTurnCleared());
    EXPECT_TRUE(tabStrip.isEnabled());
    // Two units were seeded, so two enrolment rows are expected, both in turn 1 and without a
    // mentor.
    EXPECT_EQ(project.count("ODDELKI_V_PREDMETNIKU",
                            "ID_PREDMETNIKA = ? AND ID_IZMENE = 1 AND ID_RAZREDNIKA IS NULL", {id}),
              2);
    // Saving a new arrangement leaves the bar in the add state, ready for another. Escape is
    // needed before Edit, Copy and Delete can be checked.
    EXPECT_EQ(driver->state(), VoComndBar::kAdd);
    driver->key(Qt::Key_Escape);
    EXPECT_EQ(currentName(), "Plan 2024");
    EXPECT_TRUE(keyEnabled(0));
    EXPECT_TRUE(keyEnabled(2));
    EXPECT_TRUE(keyEnabled(3));
}

TEST_F(FRazporedIzbiraTest, TheCurrentArrangementFollowsTheCursor) {
    project.arrangement("Autumn");
    // Spring is neither the first nor the last row, so opening on it shows that the page searched
    // for the current id.
    const int spring = project.arrangement("Spring");
    const int winter = project.arrangement("Winter");
    core::current().arrangementId = spring;
    setTimetableAndTurn(5, 1);
    open();
    // The page opens on the current arrangement and keeps its timetable and turn.
    EXPECT_EQ(currentName(), "Spring");
    EXPECT_EQ(caption(), "Arrangement:  Spring");
    EXPECT_EQ(core::current().timetableId, 5);
    EXPECT_TRUE(tabStrip.isEnabled());

    driver->key(Qt::Key_PageDown);
    // One PageDown from Spring reaches Winter; moving the cursor is enough to change the current
    // arrangement, with no key to confirm it.
    EXPECT_EQ(core::current().arrangementId, winter);
    EXPECT_EQ(core::current().arrangementName, "Winter");
    // The timetable and turn were chosen under Spring and do not carry over to another
    // arrangement.
    EXPECT_TRUE(timetableAndTurnCleared());

    // Shown again (also as the reports' page): the same row, nothing cleared.
    setTimetableAndTurn(6, 1);
    driver->show(core::page::kReportArrangementSelection);
    EXPECT_EQ(currentName(), "Winter");
    EXPECT_EQ(core::current().timetableId, 6);

    // A rename requeries the list and lands on the current row again.
    driver->key(Qt::Key_F5);
    driver->type(tab()->RazporediImeE(), "zima");
    driver->key(Qt::Key_F12);
    // A saved edit stays in the edit state, as a saved new row stays in the add state.
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(project.count("PREDMETNIKI", "ID = ? AND IME = 'Zima'", {winter}), 1);
    EXPECT_EQ(core::current().arrangementId, winter);
    EXPECT_EQ(core::current().arrangementName, "Zima");
    // Still 6: the requery ends on the same arrangement, so the rename must not count as a change
    // that clears the timetable.
    EXPECT_EQ(core::current().timetableId, 6);
}

TEST_F(FRazporedIzbiraTest, AnArrangementThatIsGoneGivesTheFirstRow) {
    const int autumn = project.arrangement("Autumn");
    project.arrangement("Spring");
    // -1 means that nothing is chosen, 99 is an id that neither seeded arrangement has; both must
    // end on the first row.
    for (int gone : {-1, 99}) {
        core::current().arrangementId = gone;
        setTimetableAndTurn(5, 1);
        // The old page goes first, then the loaded marks, which do not belong to the driver, and
        // then a new driver is made. This gives the second pass the same start that SetUp gives
        // the first.
        driver.reset();
        core::ClearTabLoaded();
        driver = std::make_unique<test::PageDriver>();
        open(core::page::kReportArrangementSelection);
        // The id added to each check tells in a failure message which pass of the loop it came
        // from.
        EXPECT_EQ(currentName(), "Autumn") << gone;
        EXPECT_EQ(core::current().arrangementId, autumn) << gone;
        EXPECT_EQ(core::current().arrangementName, "Autumn") << gone;
        EXPECT_TRUE(timetableAndTurnCleared()) << gone;
    }
}

TEST_F(FRazporedIzbiraTest, EmptyAndTakenNamesAreRefused) {
    project.arrangement("Autumn");
    const int spring = project.arrangement("Spring");
    core::current().arrangementId = spring;
    open();
    driver->key(Qt::Key_F5);
    // Typed in lower case, the name still collides with the existing Autumn.
    driver->type(tab()->RazporediImeE(), "autumn");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "This name is already used.");
    // A refused save keeps the edit open and the focus in the name field, so the name can be
    // corrected at once.
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(QApplication::focusWidget(), tab()->RazporediImeE()->textBox());
    EXPECT_EQ(project.count("PREDMETNIKI", "ID = ? AND IME = 'Spring'", {spring}), 1);
    EXPECT_EQ(core::current().arrangementName, "Spring");
    driver->key(Qt::Key_Escape);
    EXPECT_EQ(currentName(), "Spring");
    // The record and the field are checked separately: Escape must also remove the refused text
    // from the field.
    EXPECT_EQ(tab()->RazporediImeE()->Text(), "Spring");

    driver->key(Qt::Key_F6);
    driver->key(Qt::Key_F12);  // nothing typed: nothing to save
    // Typing a letter and removing it makes the row count as changed while its name is empty; only
    // then does F12 get as far as the check for an empty name.
    driver->type(tab()->RazporediImeE(), "x");
    driver->type(tab()->RazporediImeE(), "");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "Name should not be empty.");
    EXPECT_EQ(driver->state(), VoComndBar::kAdd);
    EXPECT_EQ(project.count("PREDMETNIKI"), 2);
}

// The three arrangements stand for the three outcomes: Autumn is refused, Spring is asked about
// with a warning on its timetables, Winter with the short question.
TEST_F(FRazporedIzbiraTest, DeleteRefusesAScheduledArrangementAndAsksForTheOthers) {
    const int teacher = project.teacher("T");
    const int autumn = project.arrangement("Autumn");
    const int spring = project.arrangement("Spring");
    const int winter = project.arrangement("Winter");
    // The scheduled mark alone causes the refusal; this timetable has no lesson.
    project.timetable(autumn, "Valid", /*scheduled=*/true);
    // Spring: a timetable with a lesson, everything of an arrangement.
    const int unit = project.unit("1A");
    // Unit 1A has to exist before this call, otherwise Spring would have no enrolment row whose
    // deletion could be checked.
    arrangements::EnrolAllUnits(project.db(), spring);
    const int math = project.subject("MAT");
    const int program = test::program(project, spring, "P");
    test::line(project, program, math, 0, 3);
    test::follows(project, spring, program, unit);
    const int draft = project.timetable(spring, "Draft");
    project.lesson(draft, test::programRow(project, spring, program, math, 0, teacher));
    // Winter: a timetable without lessons.
    project.timetable(winter, "Empty");

    core::current().arrangementId = autumn;
    open();
    driver->key(Qt::Key_F9);
    EXPECT_EQ(driver->status(),
              "The arrangement cannot be deleted. It appears in a scheduled timetable.");
    // The refusal appears in the status line only; no question is asked first.
    EXPECT_TRUE(driver->messages().isEmpty());
    EXPECT_EQ(project.count("PREDMETNIKI"), 3);

    driver->key(Qt::Key_PageDown);
    ASSERT_EQ(currentName(), "Spring");
    const QString question =
        "Confirm deletion of arrangement.\r\nAll the timetables of this arrangement will be "
        "deleted too";
    // The answer is given before the key, since the question comes up and is closed while the key
    // is being handled.
    driver->answerConfirm(false);
    driver->key(Qt::Key_F9);
    EXPECT_EQ(driver->messages().last(), question);
    EXPECT_EQ(project.count("PREDMETNIKI"), 3);

    // Set just before the deletion, so that the check for -1 below cannot pass on values that were
    // empty already.
    setTimetableAndTurn(5, 1);
    driver->answerConfirm(true);
    driver->key(Qt::Key_F9);
    EXPECT_EQ(driver->messages().last(), question);
    const struct {
        const char* table;
        const char* column;
    } ofSpring[] = {{"URNIKI", "ID_PREDMETNIKA"},
                    {"PROGRAMI", "ID_RAZ_PREDMETNIKA"},
                    {"PROGRAM_SKUPINE", "ID_PREDMETNIKA"},
                    {"RAZPORED", "ID_PREDMETNIKA"},
                    {"ODDELKI_V_PREDMETNIKU", "ID_PREDMETNIKA"},
                    {"PREDMETNIKI", "ID"}};
    // Each table is paired with the column that ties it to the arrangement, and no row of Spring
    // may remain in any of them.
    for (const auto& t : ofSpring)
        EXPECT_EQ(project.count(t.table, QString(t.column) + " = ?", {spring}), 0) << t.table;
    // These two tables are counted whole: Spring's lesson and program line are the only rows the
    // test put there.
    EXPECT_EQ(project.count("TERMINI"), 0);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 0);
    // The following row is current now, without timetable and turn.
    EXPECT_EQ(currentName(), "Winter");
    EXPECT_EQ(core::current().arrangementId, winter);
    EXPECT_TRUE(timetableAndTurnCleared());

    // Timetables without lessons: one line, and the timetables go all the same.
    driver->key(Qt::Key_F9);
    // The confirmation given for Spring still holds, as no new answer was set before this F9.
    EXPECT_EQ(driver->messages().last(), "Confirm deletion of arrangement.");
    EXPECT_EQ(project.count("URNIKI", "ID_PREDMETNIKA = ?", {winter}), 0);
    EXPECT_EQ(project.count("PREDMETNIKI"), 1);
    // Winter was the last row, so there is no following one and the cursor falls back to Autumn.
    EXPECT_EQ(currentName(), "Autumn");
    EXPECT_EQ(core::current().arrangementId, autumn);
}

// The triggers make SQLite reject one statement in the middle of a save and of a delete.
// RAISE(ABORT) undoes only that statement, so the counts below show that the page also takes back
// the earlier steps.
TEST_F(FRazporedIzbiraTest, FailuresAreReportedAndWriteNothing) {
    project.unit("1A");
    const int autumn = project.arrangement("Autumn");
    // Gives the delete further below something to remove besides the arrangement row itself.
    project.timetable(autumn, "Draft");
    core::current().arrangementId = autumn;
    open();
    project.db().execute(
        "CREATE TRIGGER refuse_enrolment BEFORE INSERT ON ODDELKI_V_PREDMETNIKU "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver->key(Qt::Key_F6);
    driver->type(tab()->RazporediImeE(), "spring");
    driver->key(Qt::Key_F12);
    ASSERT_EQ(driver->messages().size(), 1);
    EXPECT_TRUE(driver->messages().last().contains("refused"));
    EXPECT_EQ(driver->state(), VoComndBar::kAdd);
    EXPECT_EQ(tab()->RazporediImeE()->Text(), "Spring");
    // The new arrangement must not remain without its enrolments, so only Autumn is left.
    EXPECT_EQ(project.count("PREDMETNIKI"), 1);
    EXPECT_EQ(core::current().arrangementId, autumn);
    // Ends the add state, so that F9 applies to Autumn again.
    driver->key(Qt::Key_Escape);

    project.db().execute(
        "CREATE TRIGGER refuse_delete BEFORE DELETE ON PREDMETNIKI "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver->answerConfirm(true);
    driver->key(Qt::Key_F9);
    EXPECT_TRUE(driver->messages().last().contains("refused"));
    // The timetable is still there although the trigger stops only the deletion from PREDMETNIKI:
    // the delete succeeds as a whole or changes nothing.
    EXPECT_EQ(project.count("URNIKI"), 1);
    EXPECT_EQ(project.count("PREDMETNIKI"), 1);
    EXPECT_EQ(core::current().arrangementId, autumn);
    EXPECT_EQ(currentName(), "Autumn");
}

TEST_F(FRazporedIzbiraTest, CopyMakesTheCopyCurrentAndCancelKeepsTheCurrentOne) {
    const int autumn = project.arrangement("Autumn");
    project.arrangement("Spring");
    core::current().arrangementId = autumn;
    setTimetableAndTurn(5, 1);
    open();

    // The dialog is modal and key() does not return until it closes. The timer is therefore set
    // first and fires inside the dialog's own event loop, where the dialog is the active modal
    // widget.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<arrangements::FKopirajRazpored*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QTest::keyClick(d->nameField()->textBox(), Qt::Key_Escape);
    });
    driver->key(Qt::Key_F7);
    EXPECT_EQ(currentName(), "Autumn");
    EXPECT_EQ(core::current().arrangementId, autumn);
    EXPECT_EQ(core::current().timetableId, 5);

    // Filled inside the timer call, because the dialog is gone by the time the checks run.
    QString shownSource;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<arrangements::FKopirajRazpored*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        shownSource = d->sourceField()->Text();
        QTest::keyClicks(d->nameField()->textBox(), "Autumn b");
        // Inside the dialog F7 carries out the copy, the same key that opened it.
        QTest::keyClick(d->nameField()->textBox(), Qt::Key_F7);
    });
    driver->key(Qt::Key_F7);
    EXPECT_EQ(shownSource, "Autumn");
    ASSERT_EQ(project.count("PREDMETNIKI"), 3);
    EXPECT_EQ(currentName(), "Autumn b");
    EXPECT_EQ(tab()->RazporediImeE()->Text(), "Autumn b");
    EXPECT_EQ(core::current().arrangementName, "Autumn b");
    // The new id is not known beforehand, so it is enough that it differs from the source.
    EXPECT_NE(core::current().arrangementId, autumn);
    EXPECT_TRUE(timetableAndTurnCleared());
}

}  // namespace

namespace {

TEST(ArrangementPagesTest, TheArrangementWindowsServeTheirPagesInTheProgram) {
    // Fills the registry that CreatePageWindow looks names up in, so it has to come first.
    arrangements::RegisterArrangementPages();
    QWidget parent;
    for (const QString name : {core::window::kFRazporedIzbira, core::window::kFPredmetniki}) {
        shell::PageWindow* window = shell::CreatePageWindow(name, &parent);
        EXPECT_NE(window, nullptr) << name.toStdString();
        // Qt reports the class name with its namespaces, so the window constant must be spelled
        // exactly like the class.
        EXPECT_EQ(window->metaObject()->className(), "dd::arrangements::" + name);
        // The registry outlives the test; the names are removed so that later tests do not find
        // them registered.
        shell::UnregisterPageWindow(name);
    }
}

}  // namespace
