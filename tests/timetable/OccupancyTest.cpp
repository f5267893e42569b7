#include <gtest/gtest.h>

#include "HandModel.h"
#include "timetable/Occupancy.h"

namespace dd::timetable {
namespace {

using test::HandModel;

TEST(CellNumbers, MapBetweenCellAndDayPeriod) {
    struct Case {
        int day, period, cell;
    };
    for (const Case c : {Case{1, 0, 0}, Case{2, 0, 16}, Case{3, 7, 39}, Case{5, 15, 79}}) {
        EXPECT_EQ(CellIndex(c.day, c.period), c.cell) << c.day << "/" << c.period;
        EXPECT_EQ(CellDay(c.cell), c.day) << c.cell;
        EXPECT_EQ(CellPeriod(c.cell), c.period) << c.cell;
    }
    for (int cell = 0; cell < kWeekCells; ++cell) {
        EXPECT_EQ(CellIndex(CellDay(cell), CellPeriod(cell)), cell);
    }
}

// Two units 1A and 1B with a shared group; teachers T1, T2; rooms R1, R2 in group $G.
struct School : HandModel {
    int t1, t2, t3, uA, uB, gAB, r1, r2, r3, grp, empty;
    int bA, bB, bAB;  // blocks of 1A (T1, R1), 1B (T2, R2), the group 1A+1B (T3)
    int lA, lB;       // lessons: 1A Mon 1 in R1, 1B Tue 2 in R2
    School() {
        t1 = AddTeacher("T1");
        t2 = AddTeacher("T2");
        t3 = AddTeacher("T3");
        uA = AddUnit("1A");
        uB = AddUnit("1B");
        gAB = AddUnitGroup("$AB", {0, uA, uB});
        r1 = AddRoom("R1");
        r2 = AddRoom("R2");
        r3 = AddRoom("R3");
        grp = AddRoomGroup("$G", {0, r1, r2});
        empty = AddRoomGroup("$E", {0});
        bA = AddBlock(GroupOfUnit(uA), {0, t1}, {0, r1});
        bB = AddBlock(GroupOfUnit(uB), {0, t2}, {0, r2});
        bAB = AddBlock(gAB, {0, t3}, {0, grp});
        lA = Place(bA, 1, 1, {0, r1});
        lB = Place(bB, 2, 2, {0, r2});
    }
    struct Answer {
        bool busy;
        int termin;
        bool fromPending;
    };
    Answer Teacher(int t, int d, int p) const {
        Answer a{false, -7, false};
        a.busy = TeacherBusy(m, d, p, t, a.termin, a.fromPending);
        return a;
    }
    Answer Unit(int u, int d, int p) const {
        Answer a{false, -7, false};
        a.busy = UnitBusy(m, d, p, u, a.termin, a.fromPending);
        return a;
    }
    Answer Room(int r, int d, int p) const {
        Answer a{false, -7, false};
        a.busy = RoomBusy(m, d, p, r, a.termin, a.fromPending);
        return a;
    }
    Answer Group(int r, int d, int p) const {
        Answer a{false, -7, false};
        a.busy = RoomGroupBusy(m, d, p, r, a.termin, a.fromPending);
        return a;
    }
};

void ExpectAnswer(School::Answer a, bool busy, int termin, bool fromPending, const char* what) {
    EXPECT_EQ(a.busy, busy) << what;
    EXPECT_EQ(a.termin, termin) << what;
    EXPECT_EQ(a.fromPending, fromPending) << what;
}

TEST(CellTests, WithoutPendingChangesAnswerFromTheModel) {
    School s;
    ExpectAnswer(s.Teacher(s.t1, 1, 1), true, s.lA, false, "teacher at lesson");
    ExpectAnswer(s.Teacher(s.t1, 1, 2), false, 0, false, "teacher free");
    ExpectAnswer(s.Unit(s.uA, 1, 1), true, s.lA, false, "unit at lesson");
    ExpectAnswer(s.Unit(s.uB, 1, 1), false, 0, false, "other unit");
    ExpectAnswer(s.Room(s.r1, 1, 1), true, s.lA, false, "room at lesson");
    ExpectAnswer(s.Room(s.r2, 1, 1), false, 0, false, "room free");
    // Index 0 is "none": free everywhere and never reserved.
    ExpectAnswer(s.Teacher(0, 1, 1), false, 0, false, "teacher 0");
    ExpectAnswer(s.Room(0, 1, 1), false, -7, false, "room 0 leaves termin alone");
    EXPECT_FALSE(s.Group(0, 1, 1).busy);
    EXPECT_FALSE(RoomGroupProhibited(s.m, 1, 1, 0));
}

TEST(CellTests, RoomGroups) {
    School s;
    // A group with one free member is not busy, however many others are taken.
    EXPECT_FALSE(s.Group(s.grp, 1, 1).busy);
    s.m.ModelRooms[s.r2].Prohibited(1, 1) = true;
    // Every member taken or reserved: busy, termin of the last member (only reserved: 0).
    ExpectAnswer(s.Group(s.grp, 1, 1), true, 0, false, "R1 taken, R2 reserved");
    EXPECT_FALSE(RoomGroupProhibited(s.m, 1, 1, s.grp));
    s.m.ModelRooms[s.r1].Prohibited(1, 1) = true;
    EXPECT_TRUE(RoomGroupProhibited(s.m, 1, 1, s.grp));
    // A single room goes through its one-member list.
    EXPECT_TRUE(s.Group(s.r1, 1, 1).busy);
    EXPECT_FALSE(s.Group(s.r3, 1, 1).busy);
    s.m.ModelRooms[s.r3].Prohibited(3, 3) = true;
    EXPECT_TRUE(s.Group(s.r3, 3, 3).busy);
    // A group without members is busy and reserved everywhere.
    EXPECT_TRUE(s.Group(s.empty, 4, 4).busy);
    EXPECT_TRUE(RoomGroupProhibited(s.m, 4, 4, s.empty));
}

TEST(CellTests, CarriedLessonLeavesItsCell) {
    School s;
    s.Move(s.lA, 0, 0);
    ExpectAnswer(s.Teacher(s.t1, 1, 1), false, 0, false, "teacher");
    ExpectAnswer(s.Unit(s.uA, 1, 1), false, 0, false, "unit");
    ExpectAnswer(s.Room(s.r1, 1, 1), false, 0, false, "room");
    // Other lessons still stand.
    ExpectAnswer(s.Teacher(s.t2, 2, 2), true, s.lB, false, "other lesson");
}

TEST(CellTests, MovedLessonTakesItsTarget) {
    School s;
    s.Move(s.lA, 3, 4);
    ExpectAnswer(s.Teacher(s.t1, 3, 4), true, s.lA, true, "teacher");
    ExpectAnswer(s.Unit(s.uA, 3, 4), true, s.lA, true, "unit");
    ExpectAnswer(s.Room(s.r1, 3, 4), true, s.lA, true, "room");
    ExpectAnswer(s.Teacher(s.t1, 1, 1), false, 0, false, "old cell");
    // A lesson of a group of units occupies every member unit.
    s.m.ModelBlocks[s.bAB].HoursLeft = 3;
    PendingChange c;
    c.Block = s.bAB;
    c.Termin = 0;
    c.Day = 5;
    c.Period = 0;
    c.Rooms = {0, s.r3};
    s.m.AddPendingChange(c);
    EXPECT_TRUE(s.Unit(s.uA, 5, 0).busy);
    EXPECT_TRUE(s.Unit(s.uB, 5, 0).busy);
    EXPECT_TRUE(s.Teacher(s.t3, 5, 0).busy);
}

TEST(CellTests, ChainOfMovesGivesTheStateAfterAllOfThem) {
    School s;
    // 1A's lesson goes to Tue 2 (1B's cell in R2), 1B's lesson to Mon 1, then 1A's lesson
    // is picked up again and put on Wed 3.
    s.MoveWithRooms(s.lA, 2, 2, {0, s.r2});
    s.Move(s.lB, 1, 1);
    s.MoveWithRooms(s.lA, 3, 3, {0, s.r1});
    ExpectAnswer(s.Teacher(s.t1, 2, 2), false, 0, false, "A's first target is empty again");
    ExpectAnswer(s.Room(s.r2, 2, 2), false, 0, false, "B's old room");
    ExpectAnswer(s.Unit(s.uA, 3, 3), true, s.lA, true, "A at its last place");
    ExpectAnswer(s.Room(s.r1, 3, 3), true, s.lA, true, "A's last room");
    ExpectAnswer(s.Unit(s.uB, 1, 1), true, s.lB, true, "B moved into A's old cell");
    ExpectAnswer(s.Room(s.r2, 1, 1), true, s.lB, true, "B keeps its room");
    ExpectAnswer(s.Room(s.r1, 1, 1), false, 0, false, "A's old room");
    ExpectAnswer(s.Unit(s.uA, 1, 1), false, 0, false, "A's old cell");
    // Truncating the history (step back) restores the earlier state.
    s.m.TruncatePendingChanges(2);
    ExpectAnswer(s.Unit(s.uA, 2, 2), true, s.lA, true, "after step back");
    s.m.TruncatePendingChanges(0);
    ExpectAnswer(s.Unit(s.uA, 1, 1), true, s.lA, false, "after cancel");
}

TEST(Obstructions, DropBackOnOwnCellFindsNothing) {
    School s;
    s.Move(s.lA, 0, 0);
    IndexList list{0};
    EXPECT_FALSE(FindObstructions(s.m, 1, 1, list));
    EXPECT_EQ(list, IndexList{0});
}

TEST(Obstructions, EachObstructionListedOnce) {
    School s;
    // A lesson of 1B taught by T1 in R1 obstructs a lesson of 1B with T1 in R1 three times.
    const int bX = s.AddBlock(s.GroupOfUnit(s.uB), {0, s.t1}, {0, s.r1});
    const int lX = s.Place(bX, 4, 0, {0, s.r1});
    PendingChange carried;
    carried.Block = bX;
    carried.Termin = kScratchTermin;
    carried.Rooms = {0, s.r1};
    s.m.AddPendingChange(carried);
    IndexList list{0};
    EXPECT_TRUE(FindObstructions(s.m, 4, 0, list));
    EXPECT_EQ(list, (IndexList{0, lX}));
    // Obstructions gather over several cells in the order found.
    s.m.PendingChanges[1].Block = s.AddBlock(s.GroupOfUnit(s.uA), {0, s.t1}, {0, s.r2});
    s.m.PendingChanges[1].Rooms = {0, s.r2};
    IndexList list2{0};
    EXPECT_TRUE(FindObstructions(s.m, 1, 1, list2));  // lA through T1 and 1A
    EXPECT_EQ(list2, (IndexList{0, s.lA}));
    EXPECT_TRUE(FindObstructions(s.m, 2, 2, list2));  // lB through R2
    EXPECT_EQ(list2, (IndexList{0, s.lA, s.lB}));
    EXPECT_FALSE(FindObstructions(s.m, 2, 3, list2));
}

TEST(Obstructions, RoomGroupFlag) {
    School s;
    PendingChange c;
    c.Block = s.bAB;
    c.Rooms = {0, s.grp};
    s.m.AddPendingChange(c);
    // R1 taken by lA, R2 free: the group is usable.
    IndexList list{0};
    FindObstructions(s.m, 1, 1, list);
    EXPECT_FALSE(s.m.ObstructionInRoomGroup);
    EXPECT_EQ(list, (IndexList{0, s.lA}));  // through 1A only
    // Both members taken: the group obstructs and sets the flag.
    s.m.ModelRooms[s.r2].Prohibited(1, 1) = true;
    IndexList list2{0};
    EXPECT_TRUE(FindObstructions(s.m, 1, 1, list2));
    EXPECT_TRUE(s.m.ObstructionInRoomGroup);
    // A taken single room leaves the flag as it was.
    s.m.ObstructionInRoomGroup = false;
    s.m.PendingChanges[1].Rooms = {0, s.r1};
    IndexList list3{0};
    EXPECT_TRUE(FindObstructions(s.m, 1, 1, list3));
    EXPECT_FALSE(s.m.ObstructionInRoomGroup);
}

TEST(Obstructions, AddUniqueTerminSkipsZeroAndDuplicates) {
    IndexList list{0};
    for (int t : {3, 0, 5, 3, 5}) AddUniqueTermin(t, list);
    EXPECT_EQ(list, (IndexList{0, 3, 5}));
}

}  // namespace
}  // namespace dd::timetable
