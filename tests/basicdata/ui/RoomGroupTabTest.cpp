// The Room groups tab of the infrastructure window driven from the keyboard, with no project
// open: what each group contains and may take, the groups written by F12, the refusals, the
// deletion, and a failed save that keeps the planner's moves.
//
// The school: rooms R1 to R4; $A holds R1 and R2; $B holds $A and R3.

#include <gtest/gtest.h>

#include <QLabel>

#include "basicdata/ui/FInfrastruktura.h"
#include "basicdata/ui/RoomGroupTab.h"
#include "controls/MoverList.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/PageMap.h"
#include "support/OptionFixture.h"
#include "support/PageDriver.h"

using namespace dd;
using basicdata::FInfrastruktura;
using basicdata::RoomGroupTab;
using controls::VoComndBar;

namespace {

// Checks how a tab that shows nested room groups maps them to a table that stores flat
// memberships. Tests fill the option database, open the window and drive it by keys and moves
// between the two lists of the mover box. They then compare the lists on screen with the rows read
// straight from the database. open() must run before contains(), available() or move(), since
// these go through the page pointer that it sets. The database is declared before the driver and
// so outlives it.
class RoomGroupTabTest : public ::testing::Test {
  protected:
    void SetUp() override { core::ClearTabLoaded(); }
    void TearDown() override { core::ClearTabLoaded(); }

    // $B is meant to hold $A and R3 but is stored as R1, R2, R3. Nothing in the data names $A as a
    // member; the tab has to work that out from the room sets.
    void school() {
        const int b = options.building("B1");
        r1 = options.room("R1", b);
        r2 = options.room("R2", b);
        r3 = options.room("R3", b);
        options.room("R4", b);
        a = options.group("$A", {r1, r2});
        bGroup = options.group("$B", {r1, r2, r3});
    }
    // The window is created on the first call and reused later, so a test can visit the Rooms tab
    // and then this one in the same window.
    RoomGroupTab* open(int pageId = core::page::kOptionRoomGroups) {
        if (!page) page = driver.place(new FInfrastruktura);
        driver.show(pageId);
        return page->RoomGroupsTab();
    }
    QString contains() { return labels(0); }
    QString available() { return labels(1); }
    // Side 0 is the left list, what the group contains, and any other value the right list, what
    // may join it. The labels are joined in displayed order, so a comparison also checks the
    // sorting.
    QString labels(int side) {
        const controls::VoMoverBox* mover = page->RoomGroupsTab()->SkuProMov();
        return test::PageDriver::labels(side == 0 ? mover->ListLeft() : mover->ListRight())
            .join(',');
    }
    void move(int side, const QString& label) {
        const controls::VoMoverBox* mover = page->RoomGroupsTab()->SkuProMov();
        driver.moveItem(side == 0 ? mover->ListLeft() : mover->ListRight(), label);
    }
    // The rooms of a group by label.
    QString members(int group) {
        QStringList out;
        for (const QVariantMap& row :
             db::selectRows(options.db(),
                            "SELECT P.OZNAKA FROM PROSTORI_V_SKUPINI M JOIN PROSTORI P ON "
                            "P.ID = M.ID_PROSTORA WHERE M.ID_SKUPINE = ? ORDER BY P.OZNAKA",
                            {group}))
            out << row.value("OZNAKA").toString();
        return out.join(',');
    }

    test::OptionFixture options;
    test::PageDriver driver;
    FInfrastruktura* page = nullptr;
    int r1 = 0, r2 = 0, r3 = 0, a = 0, bGroup = 0;
};

// Follows the rule for what is offered: nothing already inside, nothing that contains the group,
// and nothing reachable through an offered group. $A is therefore not offered $B, which contains
// it, and a new group is offered $B and R4 but not $A or R1 to R3.
TEST_F(RoomGroupTabTest, EachGroupIsOfferedWhatMayJoinItAndANewGroupIsStored) {
    school();
    RoomGroupTab* tab = open();
    EXPECT_EQ(tab->Grid()->Caption(), "Room groups");
    ASSERT_EQ(tab->Records().value("OZNAKA").toString(), "$A");
    EXPECT_EQ(tab->SkuProMov()->CaptionLabel(0)->text(), "Room group $A");
    EXPECT_EQ(contains(), "R1,R2");
    EXPECT_EQ(available(), "R3,R4");
    tab->Records().moveNext();
    EXPECT_EQ(contains(), "$A,R3");
    EXPECT_EQ(available(), "R4");

    driver.key(Qt::Key_F6);
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(tab->Editor()->Caption(), "New room group");
    EXPECT_EQ(contains(), "");
    EXPECT_EQ(available(), "$B,R4");
    driver.type(tab->SkuProOznakaE(), "x");
    driver.key(Qt::Key_Return);  // the label gets its "$" and is copied into the empty name
    EXPECT_EQ(tab->SkuProOznakaE()->Text(), "$X");
    EXPECT_EQ(tab->SkuProImeE()->Text(), "$X");
    move(1, "$B");
    move(1, "R4");
    driver.grab("infrastructure-room-groups");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "");
    const int x = options.value("SELECT ID FROM SKUPINE_PROSTOROV WHERE OZNAKA = '$X'").toInt();
    // $B was the last group inserted, so the new one takes the next id.
    EXPECT_EQ(x, bGroup + 1);
    // Two items were moved, but four rooms are stored: $B is expanded to R1, R2 and R3, and R4 is
    // added. $B's own rows stay as they were.
    EXPECT_EQ(members(x), "R1,R2,R3,R4");
    EXPECT_EQ(members(bGroup), "R1,R2,R3");
    // The bar starts the next group, offered only the new top-level group.
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(available(), "$X");
}

// $B already has R3, so adding it to $A must not insert it a second time into the outer group.
TEST_F(RoomGroupTabTest, SavingAGroupAddsOnlyItsNewRoomAndKeepsItInsideTheOuterGroup) {
    school();
    RoomGroupTab* tab = open();
    driver.key(Qt::Key_F5);
    move(1, "R3");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "");
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(members(a), "R1,R2,R3");
    EXPECT_EQ(members(bGroup), "R1,R2,R3");
    // Four rows come from the rooms' own groups, one each, then three from $A, which gained R3,
    // and three from $B, which is unchanged.
    EXPECT_EQ(options.count("PROSTORI_V_SKUPINI"), 4 + 3 + 3);
    EXPECT_EQ(contains(), "R1,R2,R3");
    EXPECT_EQ(available(), "R4");

    driver.key(Qt::Key_Escape);
    tab->Records().moveNext();
    ASSERT_EQ(tab->Records().value("OZNAKA").toString(), "$B");
    // $A and $B now hold the same three rooms. R3 is covered by $A, so $B shows $A as its one
    // member.
    EXPECT_EQ(contains(), "$A");
    EXPECT_EQ(available(), "R4");
}

TEST_F(RoomGroupTabTest, TooFewMembersAndADuplicateLabelAreRefusedAndNothingIsWritten) {
    school();
    RoomGroupTab* tab = open();
    driver.key(Qt::Key_F5);
    // This leaves R2 alone in $A, one below the minimum of two. The refusal goes to the status
    // line, and the stored group still has both rooms.
    move(0, "R1");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(),
              "A room group should contain at least two rooms and/or room groups.");
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(members(a), "R1,R2");

    driver.key(Qt::Key_F11);  // Undo shows what is stored
    EXPECT_EQ(contains(), "R1,R2");
    driver.type(tab->SkuProOznakaE(), "$B");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "This label is already used.");
    // The list includes the rooms' own groups, which share this table, so it shows that no group
    // was added or renamed.
    EXPECT_EQ(options.labels("SKUPINE_PROSTOROV"), "$A,$B,R1,R2,R3,R4");
}

// Unlike a refusal, a database error is reported as a message. The moved room stays on the left
// while the table keeps R1 and R2, which is what makes a plain second F12 enough.
TEST_F(RoomGroupTabTest, AFailedSaveIsReportedKeepsTheMovesAndCanBeTriedAgain) {
    school();
    options.db().execute(
        "CREATE TRIGGER FAIL_MEMBER BEFORE INSERT ON PROSTORI_V_SKUPINI "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END",
        QVariantList{});
    open();
    driver.key(Qt::Key_F5);
    move(1, "R3");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.messages().size(), 1);
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(members(a), "R1,R2");
    EXPECT_EQ(options.labels("SKUPINE_PROSTOROV"), "$A,$B,R1,R2,R3,R4");
    EXPECT_EQ(contains(), "R1,R2,R3");

    // Once the cause is gone F12 is pressed again with no new move, so R3 can reach the table only
    // if the earlier move was kept.
    options.db().execute("DROP TRIGGER FAIL_MEMBER", QVariantList{});
    driver.key(Qt::Key_F12);
    EXPECT_EQ(members(a), "R1,R2,R3");
    EXPECT_EQ(members(bGroup), "R1,R2,R3");
}

TEST_F(RoomGroupTabTest, AScheduledGroupIsRefusedAndADeletedOneLeavesItsRoomsInTheOuterGroup) {
    school();
    // The group counts as scheduled through a chain: a timetable, an assignment in RAZPORED that
    // names $A, and a TERMINI row that places the assignment at a day and hour.
    options.db().execute("INSERT INTO URNIKI (ID, IME) VALUES (1, 'T')", QVariantList{});
    options.db().execute("INSERT INTO VELJAVNOST_URNIKA (ID, ID_URNIKA) VALUES (1, 1)",
                         QVariantList{});
    options.db().execute("INSERT INTO RAZPORED (ID, ID_SKUPINE_PROSTOROV) VALUES (1, ?)", {a});
    options.db().execute(
        "INSERT INTO TERMINI (ID, ID_URNIKA, ID_RAZPOREDA, DAN, URA) VALUES (1, 1, 1, 1, 1)",
        QVariantList{});
    RoomGroupTab* tab = open();
    driver.key(Qt::Key_F9);
    EXPECT_EQ(driver.status(),
              "The room group cannot be deleted. It appears in a scheduled timetable.");
    EXPECT_EQ(options.count("SKUPINE_PROSTOROV", "ID = ?", {a}), 1);

    // Just the placed hour is removed. The assignment still names $A, yet deletion now gets as far
    // as the confirmation, so an unplaced assignment does not block it.
    options.db().execute("DELETE FROM TERMINI", QVariantList{});
    driver.answerConfirm(false);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(driver.messages().last(), "Confirm deletion of room group  '$A'.");
    EXPECT_EQ(options.count("SKUPINE_PROSTOROV", "ID = ?", {a}), 1);

    driver.answerConfirm(true);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(options.labels("SKUPINE_PROSTOROV"), "$B,R1,R2,R3,R4");
    ASSERT_EQ(tab->Records().value("OZNAKA").toString(), "$B");
    // With $A gone there is no inner group to stand for R1 and R2, so they appear as direct
    // members. $B's stored rooms did not change.
    EXPECT_EQ(contains(), "R1,R2,R3");
    EXPECT_EQ(available(), "R4");
}

TEST_F(RoomGroupTabTest, RoomsDeletedOnTheRoomsTabTakeTheGroupThatTheyEmptied) {
    school();
    open(core::page::kOptionRooms);
    // Each deletion needs its own confirmation. The selection starts on R1 and must move on to R2,
    // which the remaining labels R3 and R4 confirm.
    for (int i = 0; i < 2; ++i) {
        driver.answerConfirm(true);
        driver.key(Qt::Key_F9);
    }
    ASSERT_EQ(options.labels("PROSTORI"), "R3,R4");
    RoomGroupTab* tab = open();
    EXPECT_EQ(tab->Records().recordCount(), 1);
    EXPECT_EQ(tab->Records().value("OZNAKA").toString(), "$B");
    // $A lost both rooms and is gone, but $B survives with R3 alone. The minimum of two is applied
    // when a group is saved, not when rooms are deleted.
    EXPECT_EQ(contains(), "R3");
    EXPECT_EQ(available(), "R4");
}

TEST_F(RoomGroupTabTest, WithFewerThanTwoRoomsNewIsDisabled) {
    options.room("R1", options.building("B1"));
    open();
    driver.key(Qt::Key_F6);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    // The single row is the room's own group, so F6 neither entered Add nor stored anything.
    EXPECT_EQ(options.count("SKUPINE_PROSTOROV"), 1);
}

}  // namespace
