#include <gtest/gtest.h>

#include "board/BoardLists.h"
#include "timetable/HandModel.h"

using namespace dd::board;
using namespace dd::timetable;
using dd::timetable::test::HandModel;

namespace {

class ListsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        h.m.ModelSubjectGroups = {QString(), "MAT", "ENGLISHLANG", "PHY"};
        r1 = h.AddRoom("R1");
        r2 = h.AddRoom("R2");
        lab = h.AddRoom("LAB", true);
        anna = h.AddTeacher("ANNA");
        bert = h.AddTeacher("BERTRANDUS");
        u1 = h.AddUnit("1A");
        u2 = h.AddUnit("1B");
        both = h.AddUnitGroup("1AB", {0, u1, u2});
        h.m.ModelSingleRooms = {0, lab, r1, r2};  // label order
        h.m.Board.TeacherView = true;
        h.m.Board.ViewedIndex = anna;
    }
    int Block(int unitGroup, const IndexList& teachers, int subjectGroup,
              const IndexList& rooms = {0}, int hours = 3) {
        const int b = h.AddBlock(unitGroup, teachers, rooms, hours);
        h.m.ModelBlocks[b].SubjectGroup = subjectGroup;
        for (auto& row : h.m.ModelBlocks[b].Rows) row.Subject = subjectGroup;
        return b;
    }
    // A pending change that carries a lesson drawn from the block's unplaced hours.
    void TakeFromList(int block) {
        ModelTermin& scratch = h.m.ModelTermini.Scratch();
        scratch.Block = block;
        scratch.Rows = {ModelTerminRow{}};
        IndexList rooms{0};
        for (int r = 1; r <= LastPosition(h.m.ModelBlocks[block].Rows); ++r) {
            scratch.Rows.push_back({0, r, h.m.ModelBlocks[block].Rows[r].Room});
            rooms.push_back(h.m.ModelBlocks[block].Rows[r].Room);
        }
        PendingChange c;
        c.Block = block;
        c.Termin = kScratchTermin;
        c.Rooms = rooms;
        h.m.AddPendingChange(c);
    }

    HandModel h;
    int r1 = 0, r2 = 0, lab = 0, anna = 0, bert = 0, u1 = 0, u2 = 0, both = 0;
};

TEST_F(ListsFixture, UnscheduledLineColumnsAndBlockIndex) {
    const int eng = Block(both, {0, anna}, 2, {0, r1}, 4);
    h.m.ModelBlocks[eng].BlockLength = 2;
    const QString line = UnscheduledLine(h.m, eng);
    // A group label longer than a label column is cut to it; a blank follows every column.
    EXPECT_EQ(line.left(25), "1AB        ENGLISHLAN  4/");
    EXPECT_EQ(line.size(), 11 + 11 + 2 + 1 + 40 + 10);
    EXPECT_EQ(line.mid(25, 2), "2 ");
    EXPECT_EQ(ShownPartOfLine(line), "1AB        ENGLISHLAN  4/2");
    EXPECT_EQ(line.right(10), QString("%1").arg(eng, 10));
    EXPECT_EQ(BlockOfLine(line), eng);
    EXPECT_EQ(BlockOfLine(""), 0);

    h.m.Board.TeacherView = false;  // the unit view leaves the first column empty
    EXPECT_TRUE(UnscheduledLine(h.m, eng).startsWith("           ENGLISHLAN  4/"));

    h.m.ModelBlocks[eng].HoursLeft = 123;  // three digits: the first two
    EXPECT_EQ(UnscheduledLine(h.m, eng).mid(22, 3), "12/");
    h.m.ModelBlocks[eng].HoursLeft = 0;
    EXPECT_EQ(UnscheduledLine(h.m, eng), "");
}

// Labels of a column's full length stand whole, each apart from the next by a blank, in
// every line of the board's lists.
TEST_F(ListsFixture, FullLengthLabelsStandApart) {
    h.m.ModelSubjectGroups.push_back("MATEMATICA");
    const int subject = LastPosition(h.m.ModelSubjectGroups);
    const int wide = h.AddTeacher("WWWWWWWWWW");
    const int room = h.AddRoom("WWWWWWWWWW");
    const int unit = h.AddUnit("WWWWWWWWWW");
    const int b = Block(h.GroupOfUnit(unit), {0, wide}, subject, {0, room}, 2);
    h.m.Board.ViewedIndex = wide;
    const QString row = "MATEMATICA WWWWWWWWWW WWWWWWWWWW";
    EXPECT_EQ(UnscheduledBlockContent(h.m, b).Rows, QStringList{row});
    EXPECT_EQ(ShownPartOfLine(UnscheduledLine(h.m, b)), "WWWWWWWWWW MATEMATICA  2/1");
    const int t = h.Place(b, 1, 0, {0, room});
    EXPECT_EQ(CellContent(h.m, 1, 0, t, false).Rows, QStringList{row});
    h.Move(t, 0, 0);
    EXPECT_EQ(LessonInHandLines(h.m), QStringList{row});
    EXPECT_EQ(HistoryPickUpLine(h.m), "MON 0  WWWWWWWWWW MATEMATICA");
}

TEST_F(ListsFixture, CountLessTheCarriedPeriods) {
    const int mat = Block(h.GroupOfUnit(u1), {0, anna}, 1, {0, r1}, 2);
    const int other = Block(h.GroupOfUnit(u1), {0, anna}, 3, {0, r1}, 2);
    h.m.Board.CarriedPeriods = 1;
    TakeFromList(mat);
    EXPECT_EQ(UnscheduledCount(h.m, mat), 1);
    EXPECT_EQ(UnscheduledCount(h.m, other), 2);
    h.m.Board.CarriedPeriods = 2;  // its last periods are in the carrier: no line
    EXPECT_EQ(UnscheduledLine(h.m, mat), "");

    // A chain that put a lesson of the block back to the list and waits: one more.
    h.m.Board.CarriedPeriods = 1;
    const int t = h.Place(other, 1, 0, {0, r1});
    h.Move(t, 0, 0);
    h.m.PendingChanges[2].Block = mat;
    h.m.Board.ShowPendingChanges = true;
    EXPECT_EQ(UnscheduledCount(h.m, mat), 2);
    h.m.Board.ShowPendingChanges = false;
    EXPECT_EQ(UnscheduledCount(h.m, mat), 1);
}

TEST_F(ListsFixture, UnscheduledBlocksOfTheViewedTeacherOrUnit) {
    const int twice = Block(both, {0, anna, anna}, 1);
    const int own = Block(h.GroupOfUnit(u1), {0, bert}, 2);
    const int other = Block(h.GroupOfUnit(u2), {0, anna}, 3);
    EXPECT_EQ(UnscheduledBlocks(h.m), (std::vector<int>{twice, twice, other}));
    h.m.Board.TeacherView = false;
    h.m.Board.ViewedIndex = u1;
    EXPECT_EQ(UnscheduledBlocks(h.m), (std::vector<int>{own, twice}));
    h.m.Board.ViewedIndex = 0;
    EXPECT_TRUE(UnscheduledBlocks(h.m).empty());

    const QStringList sorted = {"1A x", "1b y", "2A"};
    EXPECT_EQ(SortedPosition(sorted, "1B a"), 1);
    EXPECT_EQ(SortedPosition(sorted, "1b y"), 2);
    EXPECT_EQ(SortedPosition(sorted, "3"), 3);
}

TEST_F(ListsFixture, LessonInHandRows) {
    EXPECT_TRUE(LessonInHandLines(h.m).isEmpty());
    const int eng = Block(both, {0, anna, bert}, 2, {0, r1, r2});
    const int t = h.Place(eng, 1, 0, {0, r1, r2});
    h.MoveWithRooms(t, 0, 0, {0, r2, 0});
    EXPECT_EQ(LessonInHandLines(h.m),
              (QStringList{"ENGLISHLAN ANNA       R2", "ENGLISHLAN BERTRANDUS "}));

    // A whole block in hand (no termin) lists its rows in the same columns.
    h.m.PendingChanges[1].Termin = 0;
    EXPECT_EQ(LessonInHandLines(h.m),
              (QStringList{"ENGLISHLAN ANNA       R2", "ENGLISHLAN BERTRANDUS "}));
}

TEST_F(ListsFixture, HistoryLines) {
    const int mat = Block(both, {0, anna}, 1, {0, r1});
    const int eng = Block(h.GroupOfUnit(u1), {0, anna}, 2, {0, r1});
    const int a = h.Place(mat, 2, 3, {0, r1});
    const int b = h.Place(eng, 4, 11, {0, r1});
    h.Move(a, 0, 0);
    EXPECT_EQ(HistoryPickUpLine(h.m), "TUE 3  1AB        MAT");
    h.m.PendingChanges[1].Day = 4;  // dropped onto b, which is picked up in turn
    h.m.PendingChanges[1].Period = 11;
    EXPECT_EQ(HistoryPlacementLine(h.m), "THU 11 ");
    h.Move(b, 0, 0);
    EXPECT_EQ(HistoryPickUpLine(h.m), "THU 11 1A         ENGLISHLANG");
    EXPECT_EQ(HistoryPlacementLine(h.m), "Unsched");

    h.m.TruncatePendingChanges(0);
    TakeFromList(eng);
    // A blank keeps the origin apart from the unit.
    EXPECT_EQ(HistoryPickUpLine(h.m), "Unschedul 1A         ENGLISHLANG");
    h.m.PendingChanges[1].Day = 5;
    h.m.PendingChanges[1].Period = 0;
    EXPECT_EQ(HistoryPlacementLine(h.m), "FRI  0 ");
}

TEST_F(ListsFixture, FreeRoomsAfterTheModelAndThePendingChanges) {
    EXPECT_EQ(FreeRoomsText(h.m, 1, 0, false), "LAB R1 R2");
    EXPECT_EQ(FreeRoomsText(h.m, 1, 0, true), "R1 R2");
    h.m.ModelRooms[r2].Prohibited(1, 0) = true;
    const int mat = Block(h.GroupOfUnit(u1), {0, anna}, 1, {0, r1});
    const int t = h.Place(mat, 1, 0, {0, r1});
    EXPECT_EQ(FreeRoomsText(h.m, 1, 0, false), "LAB");

    // The lesson moved away frees R1; the lesson it was put onto at (2, 0) takes R1 there.
    h.Move(t, 2, 0);
    EXPECT_EQ(FreeRoomsText(h.m, 1, 0, false), "LAB R1");
    EXPECT_EQ(FreeRoomsText(h.m, 2, 0, false), "LAB R2");

    // A reserved (or hidden) room whose lesson a change moved away is free again.
    h.m.TruncatePendingChanges(0);
    h.m.ModelRooms[r1].Prohibited(1, 0) = true;
    h.Move(t, 3, 0);
    EXPECT_EQ(FreeRoomsText(h.m, 1, 0, false), "LAB R1");
    const int lesson = h.Place(Block(h.GroupOfUnit(u2), {0, bert}, 3, {0, lab}), 4, 0, {0, lab});
    h.Move(lesson, 3, 1);
    EXPECT_EQ(FreeRoomsText(h.m, 4, 0, true), "LAB R1 R2");
}

TEST_F(ListsFixture, SidePanelContent) {
    const int mat = Block(h.GroupOfUnit(u1), {0, anna}, 1, {0, r1});
    const int eng = Block(both, {0, bert, anna}, 2, {0, r2, 0});
    const int t = h.Place(eng, 1, 0, {0, r2, 0});
    SidePanelContent empty = CellContent(h.m, 2, 0, 0, false);
    EXPECT_TRUE(empty.Units.isEmpty());
    EXPECT_TRUE(empty.Rows.isEmpty());
    EXPECT_EQ(empty.FreeRooms, "LAB R1 R2");

    SidePanelContent shown = CellContent(h.m, 1, 0, t, false);
    EXPECT_EQ(shown.Units, (QStringList{"1A", "1B"}));
    EXPECT_EQ(shown.Rows, (QStringList{"ENGLISHLAN BERTRANDUS R2", "ENGLISHLAN ANNA       "}));
    EXPECT_EQ(shown.FreeRooms, "LAB R1");

    // Carrying MAT (ANNA, 1A, R1) to (3, 2): ANNA teaches a lesson of 1AB there, and a pending
    // change has put another lesson of 1AB into R1 there; 1A and 1B are listed twice. The
    // panel's obstruction search leaves the room-group flag alone.
    h.Place(eng, 3, 2, {0, r2, 0});
    const int eng2 = Block(both, {0, bert}, 2, {0, r1});
    h.Move(h.Place(eng2, 4, 4, {0, r1}), 3, 2);
    h.Move(h.Place(mat, 5, 5, {0, r1}), 0, 0);
    h.m.ObstructionInRoomGroup = false;
    const SidePanelContent target = CellContent(h.m, 3, 2, 0, false);
    EXPECT_EQ(target.Units, (QStringList{"1A", "1B", "1A", "1B"}));
    EXPECT_EQ(target.Rows.size(), 3);
    EXPECT_FALSE(h.m.ObstructionInRoomGroup);
    const SidePanelContent free = CellContent(h.m, 4, 9, 0, false);
    EXPECT_TRUE(free.Units.isEmpty());
    EXPECT_EQ(free.FreeRooms, "LAB R1 R2");

    const SidePanelContent block = UnscheduledBlockContent(h.m, eng);
    EXPECT_EQ(block.Units, (QStringList{"1A", "1B"}));
    EXPECT_EQ(block.Rows, (QStringList{"ENGLISHLAN BERTRANDUS R2", "ENGLISHLAN ANNA       "}));
    EXPECT_EQ(block.FreeRooms, "");
}

}  // namespace
