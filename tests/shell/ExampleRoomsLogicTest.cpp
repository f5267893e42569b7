// The example page's logic without a window: storing a room with its memberships and
// deleting it, with values that carry apostrophes.

#include <gtest/gtest.h>

#include "platform/db/Recordset.h"
#include "shell/ExampleRoomsLogic.h"
#include "support/ProjectFixture.h"

using namespace dd;

namespace {

// The tests share a building, two groups and the room R1, which belongs to g1 and has no name or
// building. The building's apostrophe and the dollar signs in the group labels check that values
// are bound, not pasted into SQL.
class ExampleRoomsLogicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hall = int(project.insert("STAVBE", {{"OZNAKA", "O'HARA HALL"}}));
        g1 = int(project.insert("SKUPINE_PROSTOROV", {{"OZNAKA", "$G1"}}));
        g2 = int(project.insert("SKUPINE_PROSTOROV", {{"OZNAKA", "$G2"}}));
        room = int(project.insert("PROSTORI", {{"OZNAKA", "R1"}}));
        project.insert("PROSTORI_V_SKUPINI", {{"ID_SKUPINE", g1}, {"ID_PROSTORA", room}});
        // R1 is the one row of the recordset, so Store and Delete act on it without moving to it
        // first.
        logic.OpenRooms(rooms);
    }
    test::ProjectFixture project;
    test::ExampleRoomsLogic logic;
    db::Recordset rooms;
    int hall = 0, g1 = 0, g2 = 0, room = 0;
};

TEST_F(ExampleRoomsLogicTest, StoreWritesTheRowAndTheChangesOfMembership) {
    // The room joins g2 and leaves g1, and the empty name has to arrive as NULL.
    logic.Store(rooms, {"R1", "", "O'HARA HALL", {QString::number(g2)}, {QString::number(g1)}});
    EXPECT_EQ(project.count("PROSTORI", "OZNAKA = 'R1' AND IME IS NULL AND ID_STAVBE = ?", {hall}),
              1);
    EXPECT_EQ(project.count("PROSTORI_V_SKUPINI", "ID_PROSTORA = ? AND ID_SKUPINE = ?", {room, g2}),
              1);
    // Counted over the whole table: 1 row at the start, plus 1 joined, minus 1 left, gives 1.
    EXPECT_EQ(project.count("PROSTORI_V_SKUPINI"), 1);

    db::Recordset groups;
    logic.OpenGroupsOf(groups, room);
    ASSERT_EQ(groups.recordCount(), 1);
    EXPECT_EQ(groups.value("OZNAKA").toString(), "$G2");
}

TEST_F(ExampleRoomsLogicTest, BuildingsByLabelAndId) {
    EXPECT_EQ(logic.BuildingId("O'HARA HALL").toInt(), hall);
    EXPECT_TRUE(logic.BuildingId("NOWHERE").isNull());
    EXPECT_TRUE(logic.BuildingId("").isNull());
    EXPECT_EQ(logic.BuildingLabel(hall), "O'HARA HALL");
    EXPECT_EQ(logic.BuildingLabel(QVariant()), "");
}

TEST_F(ExampleRoomsLogicTest, DeleteRemovesTheRoomAndItsMemberships) {
    logic.Delete(rooms);
    EXPECT_EQ(project.count("PROSTORI"), 0);
    EXPECT_EQ(project.count("PROSTORI_V_SKUPINI"), 0);
    // Deleting a room takes its memberships but leaves both groups.
    EXPECT_EQ(project.count("SKUPINE_PROSTOROV"), 2);
}

}  // namespace
