// The project's buildings (page 7), rooms (page 9) and room groups (page 10) driven from the
// keyboard: the project's own copy is shown, only "Specialized" of a room can be edited and
// saved (into the project, never into pl.opm), and each page keeps or re-reads its list as
// the planner comes back to it.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include "basicdata/ui/BasicDataPages.h"
#include "basicdata/ui/FProstori.h"
#include "basicdata/ui/FStavbe.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoListBox.h"
#include "controls/VoText.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "shell/FIskanje.h"
#include "shell/Navigation.h"
#include "shell/PageRegistry.h"
#include "support/OptionFixture.h"
#include "support/PageDriver.h"
#include "support/SeededProject.h"

using namespace dd;
using basicdata::FProstori;
using basicdata::FStavbe;
using controls::VoComndBar;

namespace {

// Runs three read-mostly pages against a seeded project database and compares what the controls
// show with what the tables hold. The fixture seeds buildings and rooms, then a test places a
// window through the driver, shows a page by id and sends keys that reach the tab and the shared
// command bar. Rows must be seeded before open() if the page is to list them at once. The driver
// is declared after both databases, so it is destroyed before them. Two plain tests at the end
// skip the fixture and check page registration and the real navigation.
class ProjectInfrastructureViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ClearTabLoaded();
        building = int(project.insert("STAVBE", {{"OZNAKA", "B1"}, {"IME", "Main"}}));
        project.insert("STAVBE", {{"OZNAKA", "B2"}});
        r1 = project.room("R1", "Lab");
        r2 = project.room("R2");
        r3 = project.room("R3");
        // R1 and R3 are put in B1 and R2 is left out, so one room without a building sits between
        // two that have one. The flag starts at 0 everywhere, which makes a later nonzero count
        // proof of a save.
        project.db().execute("UPDATE PROSTORI SET KABINET = 0, ID_STAVBE = ? WHERE ID <> ?",
                             {building, r2});
        // pl.opm holds a room of the same label, not specialized.
        options.room("R1", options.building("B1"));
    }
    void TearDown() override { core::ClearTabLoaded(); }

    // The window is placed before its page is shown, and it stays with the driver. Another page of
    // the same window is reached with driver->show() alone, which keeps the pointer returned here
    // usable.
    template <typename Window>
    Window* open(int pageId) {
        auto* window = driver->place(new Window);
        driver->show(pageId);
        return window;
    }
    // Leaves the group (the window closes, the tab flags are cleared) and comes back.
    FProstori* leaveAndReturnToRooms() {
        driver.reset();
        core::ClearTabLoaded();
        driver = std::make_unique<test::PageDriver>();
        return open<FProstori>(core::page::kRooms);
    }
    // A "$" group of the project; its memberships flattened as pl.opm keeps them.
    void group(int id, const QString& label, const QList<int>& rooms) {
        project.insert("SKUPINE_PROSTOROV", {{"ID", id}, {"OZNAKA", label}});
        for (int room : rooms)
            project.insert("PROSTORI_V_SKUPINI", {{"ID_SKUPINE", id}, {"ID_PROSTORA", room}});
    }
    static QString label(shell::RecordTab* tab) {
        return tab->Records().value("OZNAKA").toString();
    }

    test::SeededProject project;
    test::OptionFixture options;
    std::unique_ptr<test::PageDriver> driver = std::make_unique<test::PageDriver>();
    int building = 0, r1 = 0, r2 = 0, r3 = 0;
};

TEST_F(ProjectInfrastructureViewsTest, OnlySpecializedIsEditedAndItIsSavedInTheProjectAlone) {
    auto* page = open<FProstori>(core::page::kRooms);
    auto* tab = page->Rooms();
    EXPECT_EQ(tab->Grid()->Caption(), "Rooms");
    EXPECT_EQ(driver->bar().KeyCount(), 4);  // Find, Edit, Undo, Save
    EXPECT_EQ(label(tab), "R1");
    EXPECT_EQ(tab->Editor()->Caption(), "Room:  R1 - Lab");
    EXPECT_EQ(tab->ProstoriStavbaDC()->Text(), "B1");
    EXPECT_EQ(tab->ProstoriKabinetCB()->Value(), 0);
    EXPECT_EQ(tab->ProstoriKabinetCB()->Caption(), "Specialized");
    driver->grab("project-rooms");

    driver->key(Qt::Key_F5);
    ASSERT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_FALSE(tab->ProstoriKabinetCB()->Locked());
    EXPECT_TRUE(tab->ProstoriOznakaE()->Locked());
    EXPECT_TRUE(tab->ProstoriImeE()->Locked());
    EXPECT_TRUE(tab->ProstoriStavbaDC()->Locked());
    // Space reaches the check box without any click, so this also shows that Edit puts the focus
    // on the one unlocked field.
    driver->key(Qt::Key_Space);
    ASSERT_EQ(tab->ProstoriKabinetCB()->Value(), 1);
    driver->key(Qt::Key_F12);
    EXPECT_TRUE(driver->messages().isEmpty());
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);  // Save keeps the page editing
    // The label and name are part of the condition, so a save that wrote the flag but damaged the
    // locked fields would fail here.
    EXPECT_EQ(project.count("PROSTORI", "ID = ? AND KABINET <> 0 AND OZNAKA = 'R1' AND IME = 'Lab'",
                            {r1}),
              1);
    // The option database holds a single room, so a count of 1 means its namesake R1 still has the
    // flag at 0.
    EXPECT_EQ(options.count("PROSTORI", "KABINET = 0"), 1);

    // Esc after an unsaved change reloads the stored flag.
    driver->key(Qt::Key_Space);
    // The screen now says 0 while the table says 1. Escape has to bring back 1, and the count
    // below confirms that the dropped change was not written.
    ASSERT_EQ(tab->ProstoriKabinetCB()->Value(), 0);
    driver->key(Qt::Key_Escape);
    EXPECT_EQ(driver->state(), VoComndBar::kBrowse);
    EXPECT_EQ(tab->ProstoriKabinetCB()->Value(), 1);
    EXPECT_TRUE(tab->ProstoriKabinetCB()->Locked());
    EXPECT_EQ(project.count("PROSTORI", "ID = ? AND KABINET <> 0", {r1}), 1);

    // A room without a building shows an empty Building and becomes the remembered room.
    driver->key(Qt::Key_PageDown);
    ASSERT_EQ(label(tab), "R2");
    EXPECT_EQ(tab->ProstoriStavbaDC()->Text(), "");
    EXPECT_EQ(core::RememberedRoomId(), r2);

    // A fresh window would start on the first room, R1, if the remembered id were ignored. Going
    // one row up afterwards shows that the saved flag is read from the database and not left over
    // from the old controls.
    page = leaveAndReturnToRooms();
    EXPECT_EQ(label(page->Rooms()), "R2");
    driver->key(Qt::Key_PageUp);
    EXPECT_EQ(page->Rooms()->ProstoriKabinetCB()->Value(), 1);
}

// Covers the path where the database refuses the write: one message carrying the database's own
// text, the bar still in Edit, and the box still at 1 although no stored room has the flag set.
TEST_F(ProjectInfrastructureViewsTest, AFailedSaveIsReportedAndKeepsThePlannersChoice) {
    auto* tab = open<FProstori>(core::page::kRooms)->Rooms();
    // The trigger aborts any update of PROSTORI, so it has to come after SetUp, which updates that
    // table itself.
    project.db().execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON PROSTORI BEGIN SELECT RAISE(ABORT, 'locked'); "
        "END",
        QVariantList{});
    driver->key(Qt::Key_F5);
    driver->key(Qt::Key_Space);
    driver->key(Qt::Key_F12);
    ASSERT_EQ(driver->messages().size(), 1);
    EXPECT_TRUE(driver->messages().first().contains("locked"));
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(tab->ProstoriKabinetCB()->Value(), 1);
    EXPECT_EQ(project.count("PROSTORI", "KABINET <> 0"), 0);
}

// Shown again in the same visit, the rooms page re-reads its lists and stays on its room.
TEST_F(ProjectInfrastructureViewsTest, RoomsAreReadAgainWhileGroupsKeepTheirList) {
    group(20, "$A", {r1, r2});
    group(21, "$B", {r1, r2, r3});  // holds $A and R3
    auto* page = open<FProstori>(core::page::kRooms);
    driver->key(Qt::Key_PageDown);
    ASSERT_EQ(label(page->Rooms()), "R2");

    driver->show(core::page::kRoomGroups);
    auto* groups = page->RoomGroups();
    EXPECT_EQ(driver->bar().KeyCount(), 1);  // Find alone
    EXPECT_EQ(groups->Grid()->Caption(), "Room groups");
    EXPECT_EQ(groups->Records().recordCount(), 2);  // the rooms' own groups are not listed
    EXPECT_EQ(groups->SkuProOznakaE()->Text(), "$A");
    EXPECT_EQ(groups->SkuProBox()->Caption(), "Rooms");
    EXPECT_EQ(groups->SkuProBox()->items(), QStringList({"R1", "R2"}));
    driver->key(Qt::Key_PageDown);
    // The members appear as plain rooms. $B is shown as R1, R2, R3 and not as $A, R3, because this
    // page lists the flattened memberships as stored.
    EXPECT_EQ(groups->SkuProBox()->items(), QStringList({"R1", "R2", "R3"}));
    driver->grab("project-room-groups");
    // Edit has no key on this page, so F5 must leave the bar in Browse and the label locked.
    driver->key(Qt::Key_F5);
    EXPECT_EQ(driver->state(), VoComndBar::kBrowse);
    EXPECT_TRUE(groups->SkuProOznakaE()->Locked());

    // Three changes are made while the groups tab is showing: one more room, a new label for the
    // building of R1 and R3, and a third "$" group. The first two should become visible on return,
    // the third should not.
    project.room("R0");
    project.db().execute("UPDATE STAVBE SET OZNAKA = 'B9' WHERE ID = ?", {building});
    group(30, "$C", {r3});
    driver->show(core::page::kRooms);
    EXPECT_EQ(page->Rooms()->Records().recordCount(), 4);
    // The page has to find its room again by identity. In a list sorted by label R0 comes first,
    // so keeping the second position would land on R1.
    EXPECT_EQ(label(page->Rooms()), "R2");
    driver->key(Qt::Key_PageDown);
    EXPECT_EQ(page->Rooms()->ProstoriStavbaDC()->Text(), "B9");
    // The text and the row source are checked separately: the combo box's own list of buildings
    // must be read again too, not just the room's row.
    EXPECT_EQ(page->Rooms()->ProstoriStavbaDC()->RowSource()->value("OZNAKA").toString(), "B9");

    driver->show(core::page::kRoomGroups);
    // $C is in the table by now, yet the count stays 2 and the selection stays on $B, where Page
    // Down left it.
    EXPECT_EQ(groups->Records().recordCount(), 2);
    EXPECT_EQ(label(groups), "$B");
}

// Typing a bare lower-case "b" must find "$B". The page opens on $A, so a search that failed would
// leave the wrong label and the wrong member list.
TEST_F(ProjectInfrastructureViewsTest, FindOfARoomGroupSuppliesTheDollar) {
    group(20, "$A", {r1, r2});
    group(21, "$B", {r3});
    auto* groups = open<FProstori>(core::page::kRoomGroups)->RoomGroups();
    shell::ui::InstallFindPopup();
    // F3 does not return while the modal popup is open, so the typing is queued beforehand and
    // runs inside the popup's own event loop. Queued after F3 it would never get its turn. If no
    // popup appears the callback just returns, and the label check after F3 fails instead.
    QTimer::singleShot(0, [] {
        auto* popup = qobject_cast<shell::ui::FIskanje*>(QApplication::activeModalWidget());
        if (!popup) return;
        QApplication::setActiveWindow(popup);
        EXPECT_TRUE(QTest::qWaitForWindowActive(popup));
        EXPECT_EQ(popup->Label()->text(), "Label:");
        QTest::keyClicks(popup->OznakaE()->textBox(), "b");
        QTest::keyClick(popup->OznakaE()->textBox(), Qt::Key_Return);
    });
    driver->key(Qt::Key_F3);
    EXPECT_EQ(label(groups), "$B");
    EXPECT_EQ(groups->SkuProBox()->items(), QStringList({"R3"}));
}

// SetUp has already created three rooms, so a count of 0 also shows that their own groups are
// filtered out. With no current row the label and the member list must be empty, not stale.
TEST_F(ProjectInfrastructureViewsTest, WithoutRoomGroupsTheMemberListIsEmpty) {
    auto* groups = open<FProstori>(core::page::kRoomGroups)->RoomGroups();
    EXPECT_EQ(groups->Records().recordCount(), 0);
    EXPECT_TRUE(groups->SkuProBox()->items().isEmpty());
    EXPECT_EQ(groups->SkuProOznakaE()->Text(), "");
}

TEST_F(ProjectInfrastructureViewsTest, BuildingsAreListedAndFoundButNotEdited) {
    auto* page = open<FStavbe>(core::page::kBuildings);
    auto* tab = page->Buildings();
    EXPECT_EQ(driver->bar().KeyCount(), 1);
    EXPECT_EQ(tab->Grid()->Caption(), "Buildings");
    EXPECT_EQ(tab->StavbeOznakaE()->Text(), "B1");
    EXPECT_EQ(tab->StavbeImeE()->Text(), "Main");
    driver->grab("project-buildings");
    // On editable pages these keys start an edit, add, delete and save. Here each must be ignored
    // silently: no change of state, no message, and still two buildings afterwards.
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F9, Qt::Key_F12}) {
        driver->key(key);
        EXPECT_EQ(driver->state(), VoComndBar::kBrowse);
    }
    EXPECT_TRUE(tab->StavbeOznakaE()->Locked());
    EXPECT_TRUE(driver->messages().isEmpty());
    EXPECT_EQ(project.count("STAVBE"), 2);

    // Shown again, the page keeps its list and its row.
    driver->key(Qt::Key_PageDown);
    ASSERT_EQ(label(tab), "B2");
    // The new building is in the table, but the list keeps its 2 rows and stays on B2. The rooms
    // page behaves differently and reads its list again.
    project.insert("STAVBE", {{"OZNAKA", "B0"}});
    driver->show(core::page::kBuildings);
    EXPECT_EQ(label(tab), "B2");
    EXPECT_EQ(tab->Records().recordCount(), 2);
}

TEST(ProjectInfrastructurePagesTest, TheProgramServesPagesSevenNineAndTen) {
    basicdata::RegisterBasicDataPages();
    EXPECT_EQ(core::PageRowOf(core::page::kBuildings)->window, core::window::kFStavbe);
    EXPECT_EQ(core::PageRowOf(core::page::kRooms)->window, core::window::kFProstori);
    EXPECT_EQ(core::PageRowOf(core::page::kRoomGroups)->window, core::window::kFProstori);
    QWidget parent;
    EXPECT_NE(qobject_cast<FStavbe*>(shell::CreatePageWindow(core::window::kFStavbe, &parent)),
              nullptr);
    EXPECT_NE(qobject_cast<FProstori*>(shell::CreatePageWindow(core::window::kFProstori, &parent)),
              nullptr);
    // Registrations outlive a single test, so both windows are taken out again to leave the
    // registry as other tests expect it.
    for (const QString window :
         {QString(core::window::kFStavbe), QString(core::window::kFProstori)})
        shell::UnregisterPageWindow(window);
}

// The tab strip of the elementary-data group reaches the pages; Rooms and Room groups share
// one window.
TEST(ProjectInfrastructurePagesTest, TheTabStripOpensThemFromTheElementaryDataGroup) {
    test::SeededProject project;
    core::ResetTabGroups();
    core::ClearTabLoaded();
    basicdata::RegisterBasicDataPages();
    QWidget main;
    main.resize(1000, 667);
    auto* client = new QWidget(&main);
    client->setGeometry(0, 0, 1000, 647);
    auto* nav = new shell::Navigation(client);
    // The order of registration matters: the main window, then the background, then the dialog
    // holder, all before the command bar is placed and a tab group is shown.
    nav->RegisterLoadedWindow(&main);
    nav->RegisterLoadedWindow(new QWidget(client));  // background
    nav->RegisterLoadedWindow(new QWidget(client));  // dialog holder
    nav->PlaceCommandBar();
    main.show();
    nav->ShowTabGroup(2, "&Elementary data");

    ASSERT_TRUE(nav->ShowPageWindow(core::page::kRooms));
    auto* rooms = qobject_cast<FProstori*>(nav->CurrentChildForm());
    ASSERT_NE(rooms, nullptr);
    ASSERT_TRUE(nav->ShowPageWindow(core::page::kRoomGroups));
    // Comparing pointers proves that the second page reuses the open window; a second FProstori
    // would pass a mere type check.
    EXPECT_EQ(nav->CurrentChildForm(), rooms);
    ASSERT_TRUE(nav->ShowPageWindow(core::page::kBuildings));
    EXPECT_NE(qobject_cast<FStavbe*>(nav->CurrentChildForm()), nullptr);

    for (const QString window :
         {QString(core::window::kFStavbe), QString(core::window::kFProstori)})
        shell::UnregisterPageWindow(window);
    // The shared command bar pointer outlives this test, so it is cleared before the local widgets
    // are destroyed.
    controls::SetCommandBar(nullptr);
}

}  // namespace
