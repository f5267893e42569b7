// The Units page driven from the keyboard: a new unit with its own group and enrolments, the
// label copied into an empty name, a rename that the own group follows, the duplicate label
// and a failing save that leave no rows, and the delete with its refusal and question.

#include <gtest/gtest.h>

#include "basicdata/ui/BasicDataPages.h"
#include "basicdata/ui/FOddelki.h"
#include "basicdata/ui/FPredmeti.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "shell/PageRegistry.h"
#include "support/PageDriver.h"
#include "support/SeededProject.h"

using namespace dd;
using basicdata::FOddelki;
using controls::VoComndBar;

namespace {

// Holds a seeded project database and a page driver; open() puts a fresh page into the driver and
// shows its Units tab. The tests then press keys and type, and check the outcome twice: on the
// page (texts, caption, bar state, current record) and in the database through project.count().
// Starting rows and triggers are set up before open(), so the page finds them when it is shown.
class FOddelkiTest : public ::testing::Test {
  protected:
    // The loaded flags of the tabs belong to the process, not to a page, so they are cleared on
    // both sides of a test. Otherwise a tab shown by an earlier test could count as loaded for a
    // new page.
    void SetUp() override { core::ClearTabLoaded(); }
    void TearDown() override { core::ClearTabLoaded(); }

    // Has to run before tab(), label(), name(), currentLabel() or caption(), since they all go
    // through the page pointer set here.
    FOddelki* open() {
        page = driver.place(new FOddelki);
        driver.show(core::page::kUnits);
        return page;
    }
    basicdata::UnitsTab* tab() { return page->Units(); }
    controls::VoText* label() { return tab()->OddelkiOznakaE(); }
    controls::VoText* name() { return tab()->OddelkiImeE(); }
    // Reads the record, not the text box. While an edit is unsaved or refused the two differ: the
    // box can hold "1A" while this still gives "2B".
    QString currentLabel() { return tab()->Records().value("OZNAKA").toString(); }
    QString caption() { return tab()->Editor()->Caption(); }
    // Makes every statement on table fail, as a broken file would.
    void breakTable(const QString& table, const QString& event) {
        // Both %1 take the table and %2 the event, so ("SKUPINE_ODDELKOV", "UPDATE") gives
        // BROKEN_SKUPINE_ODDELKOV, fired before an update of that table; other kinds of statement
        // still work. The name lacks the event, so a table can be broken for one event only. ABORT
        // undoes the failing statement but keeps earlier ones of the transaction, so those go only
        // if the save itself rolls back.
        project.db().execute(QString("CREATE TRIGGER BROKEN_%1 BEFORE %2 ON %1 BEGIN "
                                     "SELECT RAISE(ABORT, 'disk I/O failed'); END")
                                 .arg(table, event));
    }

    // Declared before the driver and so destroyed after it: the database is still there while the
    // driver is torn down.
    test::SeededProject project;
    test::PageDriver driver;
    FOddelki* page = nullptr;
};

TEST_F(FOddelkiTest, ANewUnitComesWithItsOwnGroupAndAnEnrolmentInEveryArrangement) {
    // Three arrangements, because the new unit has to get one enrolment row for each; the count of
    // 3 further down comes from here.
    for (const char* name : {"2025", "2026", "2027"}) project.arrangement(name);
    open();
    EXPECT_EQ(tab()->Grid()->Caption(), "Units");
    EXPECT_EQ(caption(), "Unit");

    driver.key(Qt::Key_F6);
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(caption(), "New unit");
    // The label field turns typed text into upper case at once, before any save.
    driver.type(label(), "1a");
    EXPECT_EQ(label()->Text(), "1A");
    // Leaving the label with an empty name copies it.
    driver.key(Qt::Key_Tab);
    EXPECT_EQ(name()->Text(), "1A");
    // Typing replaces the copied "1A" instead of adding to it, and the name keeps the case in
    // which it is typed.
    driver.type(name(), "First a");
    driver.grab("units-new");
    driver.key(Qt::Key_F12);

    // The first unit of this project gets id 2, and the next one below gets 3.
    EXPECT_EQ(project.count("ODDELKI", "ID = 2 AND OZNAKA = '1A' AND IME = 'First a'"), 1);
    // A unit's own group is recognised by having the same id as the unit. It carries the same
    // label and name, and both of these references stay NULL.
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV",
                            "ID = 2 AND OZNAKA = '1A' AND IME = 'First a' AND "
                            "ID_RAZ_PREDMETNIKA IS NULL AND ID_IZBIRNEGA_PROGRAMA IS NULL"),
              1);
    // The membership row is what puts the unit into its own group; here both ids are 2.
    EXPECT_EQ(project.count("ODDELKI_V_SKUPINI", "ID_ODDELKA = 2 AND ID_SKUPINE = 2"), 1);
    EXPECT_EQ(project.count("ODDELKI_V_PREDMETNIKU",
                            "ID_ODDELKA = 2 AND ID_IZMENE = 1 AND ID_RAZREDNIKA IS NULL"),
              3);
    // Ready for the next unit; the label alone goes into the name as well.
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(label()->Text(), "");
    driver.type(label(), "1b");
    // The first Return leaves the label and so copies it into the name, as Tab did; the second
    // one, on the last field, saves.
    driver.key(Qt::Key_Return);
    EXPECT_EQ(name()->Text(), "1B");
    driver.key(Qt::Key_Return);
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "ID = 3 AND OZNAKA = '1B' AND IME = '1B'"), 1);
    // The bar is in add state again after the save. Escape leaves it without storing a third unit,
    // hence two records.
    driver.key(Qt::Key_Escape);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    EXPECT_EQ(tab()->Records().recordCount(), 2);
}

TEST_F(FOddelkiTest, ARenameChangesTheOwnGroupInTheSameSave) {
    // The helper also creates the unit's own group with the same id, so there is a group row for
    // the rename to change.
    const int unit = project.unit("1A", "First A");
    open();
    EXPECT_EQ(caption(), "Unit:  1A - First A");
    driver.key(Qt::Key_F5);
    // The apostrophes would end a quoted SQL text early if the values were put into a statement as
    // they are. They have to reach both tables unchanged, apart from the label's upper case.
    driver.type(label(), "o'neil");
    driver.type(name(), "O'Neil's class");
    driver.key(Qt::Key_F12);
    // Saving an edit stays in edit state on the same record, and the caption is built anew from
    // the saved values.
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(caption(), "Unit:  O'NEIL - O'Neil's class");
    // The same id, label and name must be found in both tables. The values are bound to the
    // question marks because they contain apostrophes.
    for (const char* table : {"ODDELKI", "SKUPINE_ODDELKOV"})
        EXPECT_EQ(project.count(table, "ID = ? AND OZNAKA = ? AND IME = ?",
                                {unit, "O'NEIL", "O'Neil's class"}),
                  1)
            << table;
    EXPECT_EQ(core::RememberedUnitId(), unit);
}

TEST_F(FOddelkiTest, ADuplicateLabelIsRefusedAndWritesNoGroupRow) {
    project.unit("1A", "First A");
    const int other = project.unit("2B", "Second B");
    open();
    // Adding: the bar stays in add state with the typed texts.
    driver.key(Qt::Key_F6);
    // Becomes "1A" in the field, so it meets the stored label although it was typed in lower case.
    driver.type(label(), "1a");
    driver.type(name(), "Again");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "This label is already used.");
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    // A refusal leads the user back to the field to correct and keeps the other texts, so only the
    // label has to be typed again.
    EXPECT_EQ(QApplication::focusWidget(), label()->textBox());
    EXPECT_EQ(name()->Text(), "Again");
    // Two units with a group and a membership each, as before the attempt: the refused save left
    // nothing in any of the three tables.
    EXPECT_EQ(project.count("ODDELKI"), 2);
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV"), 2);
    EXPECT_EQ(project.count("ODDELKI_V_SKUPINI"), 2);
    // A corrected label saves.
    driver.type(label(), "1c");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "OZNAKA = '1C' AND IME = 'Again'"), 1);
    driver.key(Qt::Key_Escape);

    // Editing: the other unit's group keeps its label and name.
    driver.key(Qt::Key_End);
    // The records stand in label order, 1A, 1C, 2B, so End reaches 2B although 1C was stored after
    // it. The edit below is meaningful only on this record.
    ASSERT_EQ(currentLabel(), "2B");
    driver.key(Qt::Key_F5);
    driver.type(label(), "1a");
    driver.type(name(), "Changed");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "This label is already used.");
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(tab()->Records().value("OZNAKA").toString(), "2B");
    EXPECT_EQ(
        project.count("SKUPINE_ODDELKOV", "ID = ? AND OZNAKA = '2B' AND IME = 'Second B'", {other}),
        1);
}

TEST_F(FOddelkiTest, ASaveThatFailsHalfWayLeavesNoRowAndIsReported) {
    // Needed for the failure itself: a new unit is enrolled once per arrangement, so without one
    // there would be no insert for the trigger to stop.
    project.arrangement("2026");
    const int unit = project.unit("1A", "First A");
    // One trigger for each half of the test: the first stops an add at its enrolment, the second
    // stops an edit at its group. The inserts into the unit and group tables still work, so rows
    // written there have to be taken back.
    breakTable("ODDELKI_V_PREDMETNIKU", "INSERT");
    breakTable("SKUPINE_ODDELKOV", "UPDATE");
    open();

    driver.key(Qt::Key_F6);
    driver.type(label(), "2a");
    driver.key(Qt::Key_F12);
    // Fatal when it fails, because last() must not be called on an empty list.
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().last().contains("Internal error of DadadeDeziv."));
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(label()->Text(), "2A");
    // Only the unit from the setup is left, with its own group and its membership.
    EXPECT_EQ(project.count("ODDELKI"), 1);
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV"), 1);
    EXPECT_EQ(project.count("ODDELKI_V_SKUPINI"), 1);
    driver.key(Qt::Key_Escape);

    // An edit whose group statement fails keeps the unit's row as it was.
    driver.key(Qt::Key_F5);
    driver.type(label(), "1X");
    driver.key(Qt::Key_F12);
    // The driver keeps all messages, so the failed edit makes the second one.
    EXPECT_EQ(driver.messages().size(), 2);
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(project.count("ODDELKI", "ID = ? AND OZNAKA = '1A'", {unit}), 1);
}

TEST_F(FOddelkiTest, DeleteRefusesAScheduledUnitAndOtherwiseTakesItsGroups) {
    // Each unit brings its own group. With the "$" groups 50 and 51, whose ids lie well away from
    // those of the units, there are five groups at the start.
    const int scheduledUnit = project.unit("1A", "First A");
    const int unit = project.unit("2A", "Second A");
    const int last = project.unit("3A");
    project.insert("SKUPINE_ODDELKOV", {{"ID", 50}, {"OZNAKA", "$1A"}});
    project.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", scheduledUnit}, {"ID_SKUPINE", 50}});
    project.insert("SKUPINE_ODDELKOV", {{"ID", 51}, {"OZNAKA", "$2A"}});
    project.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", unit}, {"ID_SKUPINE", 51}});
    const int teacher = project.teacher("T");
    const int arrangement = project.arrangement("2026");
    // The last argument marks the timetable as scheduled. A lesson there blocks the delete, while
    // one in the draft below does not.
    const int autumn = project.timetable(arrangement, "Autumn", true);
    const int draft = project.timetable(arrangement, "Draft");
    // Scheduled only through the "$" group.
    project.lesson(autumn, project.arrangementRow(arrangement, teacher, 50));
    project.lesson(draft, project.arrangementRow(arrangement, teacher, 51));
    open();

    // The page opens on 1A. The refusal comes as status text before any question is asked, so the
    // message list stays empty.
    driver.key(Qt::Key_F9);
    EXPECT_EQ(driver.status(), "The unit cannot be deleted. It appears in a scheduled timetable.");
    EXPECT_TRUE(driver.messages().isEmpty());
    EXPECT_EQ(project.count("ODDELKI"), 3);

    driver.key(Qt::Key_PageDown);
    ASSERT_EQ(currentLabel(), "2A");
    // The second line appears because 2A has an arrangement row through group 51.
    const QString question =
        "Confirm deletion of unit  '2A - Second A'.\r\n"
        "The unit will be deleted from all programs, arrangements and timetables.";
    // The answer has to be set before the key, since the question is asked and answered while F9
    // is being handled.
    driver.answerConfirm(false);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(driver.messages().last(), question);
    EXPECT_EQ(project.count("ODDELKI"), 3);
    driver.answerConfirm(true);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(driver.messages().last(), question);
    EXPECT_EQ(project.count("ODDELKI", "ID = ?", {unit}), 0);
    // Both the unit's own group and the "$2A" group it belonged to are gone.
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "ID IN (?, 51)", {unit}), 0);
    // Five groups less the two of 2A: the own groups of 1A and 3A, and group 50.
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV"), 3);
    // What remains is the arrangement row and the lesson of 1A in the scheduled timetable; those
    // of 2A went with it, draft lesson included.
    EXPECT_EQ(project.count("RAZPORED"), 1);
    EXPECT_EQ(project.count("TERMINI"), 1);
    // The row that followed is current.
    EXPECT_EQ(currentLabel(), "3A");
    EXPECT_EQ(core::RememberedUnitId(), last);

    // No arrangement rows: no extra line; the label alone names a unit without a name.
    driver.answerConfirm(false);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(driver.messages().last(), "Confirm deletion of unit  '3A'.");
}

}  // namespace

namespace {

// The registration connects window names with page classes. qobject_cast gives null both for a
// missing window and for one of another class, so one check covers the two cases.
TEST(BasicDataPagesTest, TheUnitAndSubjectWindowsServeTheirPagesInTheProgram) {
    basicdata::RegisterBasicDataPages();
    QWidget parent;
    EXPECT_NE(qobject_cast<FOddelki*>(shell::CreatePageWindow(core::window::kFOddelki, &parent)),
              nullptr);
    EXPECT_NE(qobject_cast<basicdata::FPredmeti*>(
                  shell::CreatePageWindow(core::window::kFPredmeti, &parent)),
              nullptr);
    // The registry outlives the test, so the entries are taken out again, including the teachers'
    // window, which is registered by the same call.
    for (const QString window :
         {QString(core::window::kFUcitelji), QString(core::window::kFOddelki),
          QString(core::window::kFPredmeti)})
        shell::UnregisterPageWindow(window);
}

}  // namespace
