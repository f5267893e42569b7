// The infrastructure window driven from the keyboard with no project open: the school name,
// buildings and rooms are read from and written to the option database only.

#include <gtest/gtest.h>

#include "basicdata/ui/FInfrastruktura.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "support/OptionFixture.h"
#include "support/PageDriver.h"

using namespace dd;
using basicdata::FInfrastruktura;
using controls::VoComndBar;

namespace {

// Drives one infrastructure window by key presses through a page driver, then checks the outcome
// in the fields, on the status line, in the message boxes and in the option database. open()
// creates the window on its first call and afterwards just switches pages, so a test can move
// between the school, building and room pages of the same window. Rows are mostly seeded before a
// page is opened; a test that adds some later has to requery or show the page again. The tab marks
// and the project state live outside the fixture, so they are reset both before and after a test.
class FInfrastrukturaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ClearTabLoaded();
        // A fresh state also drops the cached school name, so a value left by one test cannot
        // satisfy a check of optionSchoolName in the next.
        core::Project() = core::ProjectState();
    }
    void TearDown() override {
        core::ClearTabLoaded();
        core::Project() = core::ProjectState();
    }

    FInfrastruktura* open(int pageId) {
        // The window is reused while page is set, so a test that destroys the driver must also set
        // page to null before it calls open() again.
        if (!page) page = driver->place(new FInfrastruktura);
        driver->show(pageId);
        return page;
    }
    // Reads the stored row itself, not the copy cached in core::Project(), so that the tests can
    // tell the two apart.
    QString schoolName() { return core::ReadIniAttribute("Ime_Sole", &options.db()); }

    test::OptionFixture options;
    // Held by pointer so that a test can destroy the driver midway and go on with a new one. Being
    // declared after options, it is destroyed first, while the option database still exists.
    std::unique_ptr<test::PageDriver> driver = std::make_unique<test::PageDriver>();
    FInfrastruktura* page = nullptr;
};

TEST_F(FInfrastrukturaTest, SchoolNameIsEditedStoredAndRestoredWithoutAProject) {
    // With no project connection open, the name shown below can come from nowhere but the option
    // database.
    ASSERT_FALSE(core::ProjectConnection().isOpen());
    core::WriteIniAttribute("Ime_Sole", "Hill School", &options.db());
    open(core::page::kSchool);
    auto* field = page->School()->SolaE();
    EXPECT_EQ(field->Text(), "Hill School");
    EXPECT_EQ(core::Project().optionSchoolName, "Hill School");
    EXPECT_EQ(page->School()->SolaCon()->Caption(), "School");
    EXPECT_TRUE(page->School()->findChild<controls::VoLabelNavadna*>("SolaL")->Caption().startsWith(
        "School name:"));
    driver->grab("infrastructure-school");

    driver->key(Qt::Key_F5);
    ASSERT_EQ(driver->state(), VoComndBar::kEdit);
    // The apostrophe would end a quoted SQL text too early if the name were pasted into the
    // statement; it must come back from the row unchanged.
    driver->type(field, "St. Mary's");
    driver->key(Qt::Key_F12);
    EXPECT_TRUE(driver->messages().isEmpty());
    EXPECT_EQ(schoolName(), "St. Mary's");
    // Save itself leaves the cached name; the next filling takes it.
    EXPECT_EQ(core::Project().optionSchoolName, "Hill School");

    // An empty name is refused on the status line: the edit goes on and the row keeps the name
    // saved before.
    driver->type(field, "");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "The name of the school cannot be empty.");
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(schoolName(), "St. Mary's");

    driver->type(field, "Other");
    // Undo reads the row again: the field goes from "Other" to the saved "St. Mary's", not to the
    // "Hill School" still cached. This filling also brings the cache up to date.
    driver->key(Qt::Key_F11);
    EXPECT_EQ(field->Text(), "St. Mary's");
    EXPECT_EQ(core::Project().optionSchoolName, "St. Mary's");
    EXPECT_EQ(schoolName(), "St. Mary's");
}

// Here the row of Ime_Sole is missing at first, so the field opens empty and the first save has to
// insert the row.
TEST_F(FInfrastrukturaTest, SchoolNameOfAFileWithoutItsRowIsAdded) {
    open(core::page::kSchool);
    EXPECT_EQ(page->School()->SolaE()->Text(), "");
    driver->key(Qt::Key_F5);
    driver->type(page->School()->SolaE(), "New School");
    driver->key(Qt::Key_F12);
    EXPECT_TRUE(driver->messages().isEmpty());
    EXPECT_EQ(schoolName(), "New School");
    // A second save updates the row read back.
    driver->type(page->School()->SolaE(), "Newer School");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(schoolName(), "Newer School");
    // Two saves must leave one row; a second insert in place of an update would be caught here.
    EXPECT_EQ(options.count("INI", "ATRIBUT = 'Ime_Sole'"), 1);
}

TEST_F(FInfrastrukturaTest, BuildingsAreAddedInUpperCaseAndADuplicateLabelIsRefused) {
    options.building("B1", "Main");
    open(core::page::kOptionBuildings);
    auto* tab = page->Buildings();
    EXPECT_EQ(tab->Grid()->Caption(), "Buildings");

    driver->key(Qt::Key_F6);
    EXPECT_EQ(tab->Editor()->Caption(), "New building");
    driver->type(tab->StavbeOznakaE(), "b2");
    driver->key(Qt::Key_Return);  // leaving the label copies it into the empty name
    EXPECT_EQ(tab->StavbeImeE()->Text(), "B2");
    driver->key(Qt::Key_F12);
    // The name was never typed: it is the copy of the label, taken after the label had become
    // upper case.
    EXPECT_EQ(options.count("STAVBE", "OZNAKA = 'B2' AND IME = 'B2' AND ID IS NOT NULL"), 1);
    driver->grab("infrastructure-buildings");

    // Saving stayed in edit state, so Esc is needed to get back to browse. The new building is
    // then the current row, which makes the next F5 edit B2 and not B1.
    driver->key(Qt::Key_Escape);
    ASSERT_EQ(driver->state(), VoComndBar::kBrowse);
    ASSERT_EQ(tab->Records().value("OZNAKA").toString(), "B2");
    driver->key(Qt::Key_F5);
    // Relabelling B2 as B1 collides with the seeded building, so the save is refused and both
    // labels stay as they were.
    driver->type(tab->StavbeOznakaE(), "B1");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "This label is already used.");
    EXPECT_EQ(options.labels("STAVBE"), "B1,B2");
}

// The window closed while a label field has the focus: the field loses it while it is being
// destroyed, and nothing may then reach into the fields (the sanitizers see any touch).
TEST_F(FInfrastrukturaTest, ClosingTheWindowWithTheFocusInALabelFieldTouchesNoDestroyedField) {
    options.building("B1");
    for (const int pageId : {core::page::kOptionBuildings, core::page::kOptionRooms}) {
        open(pageId);
        driver->key(Qt::Key_F6);
        controls::VoText* label = pageId == core::page::kOptionBuildings
                                      ? page->Buildings()->StavbeOznakaE()
                                      : page->Rooms()->ProstoriOznakaE();
        // The text is left unsaved in the label. On the buildings page, losing the focus in this
        // state would copy it into the empty name field.
        driver->type(label, "x1");
        // Without the focus in this field, destroying the window would not go through the focus
        // loss that the test is about.
        ASSERT_TRUE(label->textBox()->hasFocus());
        // Destroys the window with its driver. The pointer and the tab marks must be cleared next,
        // so that the second pass builds a new window for the rooms page.
        driver.reset();
        page = nullptr;
        core::ClearTabLoaded();
        driver = std::make_unique<test::PageDriver>();
    }
    // The seeded building is the one row left: neither unfinished new record was stored by the
    // closing.
    EXPECT_EQ(options.count("STAVBE"), 1);
    EXPECT_EQ(options.count("PROSTORI"), 0);
}

TEST_F(FInfrastrukturaTest, TheLastBuildingIsRefusedInABoxAndNothingIsDeleted) {
    const int main = options.building("B1", "Main");
    options.room("R1", main);
    open(core::page::kOptionBuildings);
    driver->key(Qt::Key_F9);
    // The list must hold exactly this text, which also shows that no question about deleting was
    // asked along with the refusal.
    EXPECT_EQ(driver->messages(), QStringList{"The last building cannot be deleted."});
    EXPECT_EQ(driver->status(), "");
    EXPECT_EQ(options.count("STAVBE"), 1);
    EXPECT_EQ(options.count("PROSTORI"), 1);
}

TEST_F(FInfrastrukturaTest, DeletingABuildingAsksAboutItsRoomsAndTakesTheirGroups) {
    const int main = options.building("B1", "Main");
    const int annex = options.building("B2", "Annex");
    const int r1 = options.room("R1", main);
    const int r2 = options.room("R2", main);
    options.room("R3", annex);
    // $MAIN has members from B1 alone, so deleting that building leaves it empty.
    options.group("$MAIN", {r1, r2});
    open(core::page::kOptionBuildings);
    ASSERT_EQ(page->Buildings()->Records().value("OZNAKA").toString(), "B1");

    // The answer is set before the key press, because the question comes up while the key is being
    // handled.
    driver->answerConfirm(false);
    driver->key(Qt::Key_F9);
    const QString question =
        "Confirm deletion of building  'B1 - Main'.\r\n"
        "The rooms in the building will be deleted to.";
    EXPECT_EQ(driver->messages().last(), question);
    EXPECT_EQ(options.count("STAVBE"), 2);

    driver->answerConfirm(true);
    driver->key(Qt::Key_F9);
    EXPECT_EQ(options.labels("STAVBE"), "B2");
    EXPECT_EQ(options.labels("PROSTORI"), "R3");
    // Of the groups R1, R2, R3 and $MAIN only R3 remains: the first two go with their rooms and
    // $MAIN because it lost both members. The single membership row left is that of R3.
    EXPECT_EQ(options.labels("SKUPINE_PROSTOROV"), "R3");
    EXPECT_EQ(options.count("PROSTORI_V_SKUPINI"), 1);

    // A building without rooms is asked about with the title line alone.
    options.building("B3", "Empty");
    // B3 was inserted past the page, so its records must be read again before moveLast() can make
    // B3 current. B2 still exists, so the rule about the last building does not apply.
    page->Buildings()->Records().requery();
    page->Buildings()->Records().moveLast();
    driver->answerConfirm(false);
    driver->key(Qt::Key_F9);
    EXPECT_EQ(driver->messages().last(), "Confirm deletion of building  'B3 - Empty'.");
}

TEST_F(FInfrastrukturaTest, ANewRoomIsTickedTakesTheOnlyBuildingAndGetsItsOwnGroup) {
    const int main = options.building("B1", "Main");
    open(core::page::kOptionRooms);
    auto* tab = page->Rooms();
    EXPECT_EQ(tab->Grid()->Caption(), "Rooms");
    driver->key(Qt::Key_F6);
    EXPECT_EQ(tab->Editor()->Caption(), "New room");
    // A new room starts with the box ticked and, as there is a single building, with that building
    // already chosen.
    EXPECT_EQ(tab->ProstoriKabinetCB()->Value(), 1);
    EXPECT_EQ(tab->ProstoriStavbaDC()->Text(), "B1");
    driver->type(tab->ProstoriOznakaE(), "r1");
    driver->type(tab->ProstoriImeE(), "O'Brien lab");
    driver->key(Qt::Key_F12);
    // The label is stored in upper case, while the name keeps its case and its apostrophe. The
    // room, its own group and the membership row that joins them all carry the ID 2.
    EXPECT_EQ(options.count("PROSTORI",
                            "ID = 2 AND OZNAKA = 'R1' AND IME = ? AND KABINET <> 0 AND "
                            "ID_STAVBE = ?",
                            {"O'Brien lab", main}),
              1);
    EXPECT_EQ(options.count("SKUPINE_PROSTOROV", "ID = 2 AND OZNAKA = 'R1'"), 1);
    EXPECT_EQ(options.count("PROSTORI_V_SKUPINI", "ID_PROSTORA = 2 AND ID_SKUPINE = 2"), 1);
    driver->grab("infrastructure-rooms");
}

TEST_F(FInfrastrukturaTest, WithTwoBuildingsANewRoomMustChooseOne) {
    options.building("B1");
    open(core::page::kOptionRooms);
    // A building added on the Buildings tab is offered when Rooms is shown again.
    options.building("B2");
    open(core::page::kOptionBuildings);
    open(core::page::kOptionRooms);
    auto* tab = page->Rooms();
    // The list held one building when the page was first shown; coming back to the page must read
    // it again, giving 2.
    EXPECT_EQ(tab->Buildings().recordCount(), 2);
    driver->key(Qt::Key_F6);
    // With more than one building nothing is chosen in advance, so the save below is refused until
    // the planner picks one.
    EXPECT_EQ(tab->ProstoriStavbaDC()->Text(), "");
    driver->type(tab->ProstoriOznakaE(), "R1");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "The name of the building an not be empty.");
    EXPECT_EQ(options.count("PROSTORI"), 0);

    tab->ProstoriStavbaDC()->setText("B2");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(options.count("PROSTORI", "OZNAKA = 'R1' AND ID_STAVBE = 2"), 1);
}

TEST_F(FInfrastrukturaTest, RoomsAreRelabelledWithTheirGroupAndDeletedWithTheEmptiedGroups) {
    const int main = options.building("B1");
    const int r1 = options.room("R1", main, "One");
    const int r2 = options.room("R2", main, "Two");
    options.group("$PAIR", {r1, r2});
    open(core::page::kOptionRooms);
    auto* tab = page->Rooms();
    ASSERT_EQ(tab->Records().value("OZNAKA").toString(), "R1");

    driver->key(Qt::Key_F5);
    driver->type(tab->ProstoriOznakaE(), "R2");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "This label is already used.");
    EXPECT_EQ(options.labels("PROSTORI"), "R1,R2");
    driver->type(tab->ProstoriOznakaE(), "R0");
    driver->key(Qt::Key_F12);
    driver->key(Qt::Key_Escape);
    ASSERT_EQ(driver->state(), VoComndBar::kBrowse);
    // The group is looked up by the ID of the room, so this shows the same group relabelled from
    // R1 to R0, not a new one added.
    EXPECT_EQ(options.count("SKUPINE_PROSTOROV", "ID = ? AND OZNAKA = 'R0'", {r1}), 1);

    driver->answerConfirm(true);
    driver->key(Qt::Key_F9);
    EXPECT_EQ(driver->messages().last(), "Confirm deletion of room  'R0 - One'.");
    // $PAIR survives the first deletion because R2 is still its member. Deleting R2 empties it,
    // and then it goes too.
    EXPECT_EQ(options.labels("SKUPINE_PROSTOROV"), "$PAIR,R2");
    driver->answerConfirm(true);
    driver->key(Qt::Key_F9);
    EXPECT_EQ(options.count("PROSTORI"), 0);
    EXPECT_EQ(options.count("SKUPINE_PROSTOROV"), 0);
}

TEST_F(FInfrastrukturaTest, AFailingRoomSaveIsReportedAndLeavesNothingBehind) {
    options.building("B1");
    // The trigger makes the membership insert fail, although the inserts of the room and its group
    // could succeed alone. Finding neither row afterwards shows that the save is undone as a
    // whole.
    options.db().execute(
        "CREATE TRIGGER FAIL_MEMBER BEFORE INSERT ON PROSTORI_V_SKUPINI "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END",
        QVariantList{});
    open(core::page::kOptionRooms);
    driver->key(Qt::Key_F6);
    driver->type(page->Rooms()->ProstoriOznakaE(), "R1");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->messages().size(), 1);
    EXPECT_EQ(driver->state(), VoComndBar::kAdd);
    EXPECT_EQ(options.count("PROSTORI"), 0);
    EXPECT_EQ(options.count("SKUPINE_PROSTOROV"), 0);
}

TEST_F(FInfrastrukturaTest, ImportAsksThenReplacesTheInfrastructureAndShowsTheNewName) {
    test::TempDir dir;
    const QString sourcePath = dir.file("old.plr");
    core::createSchemaFile(sourcePath);
    {
        // The inner block ends the life of this connection before the window opens the same file
        // for the import.
        db::Connection source;
        source.open(sourcePath);
        core::WriteIniAttribute("Ime_Sole", "Old School", &source);
        source.execute("INSERT INTO STAVBE (ID, OZNAKA) VALUES (7, 'S7')", QVariantList{});
    }
    core::WriteIniAttribute("Ime_Sole", "Hill School", &options.db());
    options.building("B1");
    open(core::page::kSchool);
    const QString question =
        "Do you really want to import infrastructure of  'Old School'. \r\n\r\nCurrent "
        "infrastructure will be deleted.";

    driver->answerPath(sourcePath);
    driver->answerConfirm(false);  // Esc "Cancel"
    driver->key(Qt::Key_F7);
    EXPECT_EQ(driver->messages().last(), question);
    EXPECT_EQ(options.labels("STAVBE"), "B1");

    driver->answerPath(sourcePath);
    driver->answerConfirm(true);
    driver->key(Qt::Key_F7);
    // S7 alone is listed: the import replaces the buildings and does not merge them with B1.
    EXPECT_EQ(options.labels("STAVBE"), "S7");
    EXPECT_EQ(page->School()->SolaE()->Text(), "Old School");
    // Unlike Save on this page, the import refreshes the cached name at once.
    EXPECT_EQ(core::Project().optionSchoolName, "Old School");
    EXPECT_EQ(driver->status(), "Infrastructure has been imported.");

    // pl.opm itself is refused, saying that it is the option database, and stays as it is.
    driver->answerPath(options.db().path());
    driver->key(Qt::Key_F7);
    EXPECT_TRUE(driver->status().startsWith("File ")) << driver->status().toStdString();
    EXPECT_TRUE(driver->status().contains("cannot be imported into itself"));
    EXPECT_EQ(options.labels("STAVBE"), "S7");
}

}  // namespace
