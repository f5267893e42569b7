#include <gtest/gtest.h>

#include "HandModel.h"
#include "platform/db/Recordset.h"
#include "timetable/RoomList.h"

namespace dd::timetable {
namespace {

using test::HandModel;

QStringList Labels(const TimetableModel& m) {
    QStringList out;
    for (const auto& e : m.RoomList) out << e.Oznaka;
    return out;
}

// Rooms added out of label order; "lab" is specialised; $Labs = {lab2, lab1} by id order.
struct Rooms : HandModel {
    int b12, a3, lab1, lab2, labs, emptyGroup, common;
    int teacher, unit, block;
    Rooms() {
        b12 = AddRoom("B12");
        a3 = AddRoom("a3");
        lab2 = AddRoom("Lab2", true);
        lab1 = AddRoom("Lab1", true);
        labs = AddRoomGroup("$Labs", {0, lab2, lab1});
        emptyGroup = AddRoomGroup("$None", {0});
        m.ModelSingleRooms = {0, a3, b12, lab1, lab2};
        common = AddCommonRoomsGroup();
        teacher = AddTeacher("T");
        unit = AddUnit("1A");
        block = AddBlock(GroupOfUnit(unit), {0, teacher}, {0, labs});
        m.Board.ActiveDay = 2;
        m.Board.ActivePeriod = 3;
    }
};

TEST(RoomChooser, FullListStartsWithNoRoomThenCommonThenLabels) {
    Rooms r;
    FillRoomList(r.m, false, 0, {0});
    EXPECT_EQ(Labels(r.m),
              (QStringList{"-----", "--C--", "$Labs", "$None", "a3", "B12", "Lab1", "Lab2"}));
    EXPECT_EQ(r.m.RoomList[0].Ix, 0);
    EXPECT_EQ(r.m.RoomList[1].Ix, r.common);
    // Without general-purpose rooms "--C--" is not offered.
    r.m.CommonRoomsGroupHasMembers = false;
    FillRoomList(r.m, false, 0, {0});
    EXPECT_EQ(Labels(r.m).mid(0, 2), (QStringList{"-----", "$Labs"}));
}

TEST(RoomChooser, AsRecordsetForTheCombo) {
    Rooms r;
    FillRoomList(r.m, false, 0, {0});
    db::Recordset rs;
    RoomListToRecordset(r.m, rs);
    EXPECT_EQ(rs.recordCount(), 8);
    EXPECT_EQ(rs.absolutePosition(), 8);  // left at the last record
    EXPECT_EQ(rs.fieldInfo(1).definedSize, 10);
    rs.moveFirst();
    EXPECT_EQ(rs.value("Oznaka").toString(), "-----");
    EXPECT_EQ(rs.value("Ix").toInt(), 0);
    rs.moveNext();
    EXPECT_EQ(rs.value("Ix").toInt(), r.common);
    // A second fill replaces the records.
    FillRoomList(r.m, true, 0, {0});
    RoomListToRecordset(r.m, rs);
    EXPECT_EQ(rs.recordCount(), 5);
}

TEST(RoomChooser, FreeRoomsAtTheActiveCell) {
    Rooms r;
    r.Place(r.block, 2, 3, {0, r.b12});
    r.m.ModelRooms[r.lab1].Prohibited(2, 3) = true;
    FillRoomList(r.m, true, 0, {0});
    // Taken and reserved rooms are left out; "--C--" never appears here.
    EXPECT_EQ(Labels(r.m), (QStringList{"-----", "a3", "Lab2"}));
    // Rooms the lesson holds now are listed whatever their state.
    FillRoomList(r.m, true, 0, {0, r.b12, r.lab1});
    EXPECT_EQ(Labels(r.m), (QStringList{"-----", "a3", "B12", "Lab1", "Lab2"}));
    // No active cell: nothing is free.
    r.m.Board.ActiveDay = 0;
    FillRoomList(r.m, true, 0, {0});
    EXPECT_EQ(Labels(r.m), (QStringList{"-----"}));
}

TEST(RoomChooser, MembersOfTheCarriedLessonsGroupInMemberOrder) {
    Rooms r;
    PendingChange c;
    c.Block = r.block;
    c.Termin = kScratchTermin;
    c.Rooms = {0, r.labs};
    r.m.AddPendingChange(c);
    FillRoomList(r.m, true, 1, {0});
    EXPECT_EQ(Labels(r.m), (QStringList{"-----", "Lab2", "Lab1"}));  // ascending room id
    r.m.ModelRooms[r.lab2].Prohibited(2, 3) = true;
    r.m.ModelRooms[r.lab1].Prohibited(2, 3) = true;
    FillRoomList(r.m, true, 1, {0});
    EXPECT_EQ(Labels(r.m), (QStringList{"-----"}));
    // A group without members offers nothing.
    r.m.PendingChanges[1].Rooms = {0, r.emptyGroup};
    FillRoomList(r.m, true, 1, {0});
    EXPECT_EQ(Labels(r.m), (QStringList{"-----"}));
}

TEST(RoomChooser, EarlierPendingChangesAreReplayedTheNewestIsNot) {
    Rooms r;
    const int placed = r.Place(r.block, 2, 3, {0, r.b12});
    r.m.ModelRooms[r.b12].Prohibited(2, 3) = true;
    // Change 1 moves the lesson away from B12: the room is free again, reservation or not.
    r.MoveWithRooms(placed, 4, 4, {0, r.b12});
    // Change 2 (the one being given a room) stands at the cell in a3: not consulted.
    PendingChange c;
    c.Block = r.block;
    c.Termin = kScratchTermin;
    c.Day = 2;
    c.Period = 3;
    c.Rooms = {0, r.a3};
    r.m.AddPendingChange(c);
    FillRoomList(r.m, true, 0, {0});
    EXPECT_EQ(Labels(r.m), (QStringList{"-----", "a3", "B12", "Lab1", "Lab2"}));
    // An earlier change that puts the lesson back at the cell into a3 takes a3 and still
    // leaves B12 to whoever wants it.
    r.m.PendingChanges[1].Day = 2;
    r.m.PendingChanges[1].Period = 3;
    r.m.PendingChanges[1].Rooms = {0, r.a3};
    FillRoomList(r.m, true, 0, {0});
    EXPECT_EQ(Labels(r.m), (QStringList{"-----", "B12", "Lab1", "Lab2"}));
    // Back into B12 at the same cell: B12 is taken again.
    r.m.PendingChanges[1].Rooms = {0, r.b12};
    FillRoomList(r.m, true, 0, {0});
    EXPECT_EQ(Labels(r.m), (QStringList{"-----", "a3", "Lab1", "Lab2"}));
}

TEST(RoomChooser, RoomFreeAfterChange) {
    Rooms r;
    r.MoveWithRooms(r.Place(r.block, 1, 1, {0, r.a3}), 2, 3, {0, r.b12, 0});
    struct Case {
        int room, day, period;
        bool free;
        int termin;
    };
    for (const Case c :
         {Case{r.b12, 2, 3, false, 1}, Case{r.a3, 2, 3, true, 1}, Case{r.b12, 2, 4, true, -5}}) {
        bool free = false;
        int termin = -5;
        RoomFreeAfterChange(r.m, c.room, c.day, c.period, 1, free, termin);
        EXPECT_EQ(free, c.free) << c.room << " " << c.period;
        EXPECT_EQ(termin, c.termin) << c.room << " " << c.period;
    }
}

TEST(RoomChooser, ListContainsIgnoresThePlaceholder) {
    EXPECT_FALSE(ListContains(0, {0}));
    EXPECT_FALSE(ListContains(0, {}));
    EXPECT_TRUE(ListContains(4, {0, 2, 4}));
    EXPECT_FALSE(ListContains(3, {0, 2, 4}));
}

TEST(PadText, CutsOrFills) {
    struct Case {
        QVariant value;
        int width;
        bool padRight;
        QString expected;
    };
    for (const Case& c :
         {Case{"ab", 4, true, "ab  "}, Case{"ab", 4, false, "  ab"}, Case{"abcde", 3, true, "abc"},
          Case{"abc", 0, true, ""}, Case{42, 4, false, "  42"}, Case{"abcd", 4, false, "abcd"}}) {
        EXPECT_EQ(PadText(c.value, c.width, c.padRight), c.expected)
            << qPrintable(c.value.toString());
    }
}

}  // namespace
}  // namespace dd::timetable
