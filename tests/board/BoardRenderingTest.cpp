#include <gtest/gtest.h>

#include "board/BoardRendering.h"
#include "timetable/HandModel.h"

using namespace dd::board;
using namespace dd::timetable;
using dd::timetable::test::HandModel;

namespace {

// Two teachers, two units (1A, 1B) and a group of both, three rooms; subject groups MAT,
// ENG and PHY. Each block's rows teach its subject group.
class BoardFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& sg = h.m.ModelSubjectGroups;
        sg = {QString(), "MAT", "ENG", "PHY"};
        r1 = h.AddRoom("R1");
        r2 = h.AddRoom("R2");
        r3 = h.AddRoom("R3");
        anna = h.AddTeacher("ANNA");
        bert = h.AddTeacher("BERT");
        u1 = h.AddUnit("1A");
        u2 = h.AddUnit("1B");
        both = h.AddUnitGroup("1AB", {0, u1, u2});
    }
    int Block(int unitGroup, const IndexList& teachers, int subjectGroup,
              const IndexList& rooms = {0}) {
        const int b = h.AddBlock(unitGroup, teachers, rooms);
        h.m.ModelBlocks[b].SubjectGroup = subjectGroup;
        h.m.ModelBlocks[b].AllTurns = true;
        for (auto& row : h.m.ModelBlocks[b].Rows) row.Subject = subjectGroup;
        return b;
    }
    void ViewTeacher(int t, int mode = 0) {
        h.m.Board.TeacherView = true;
        h.m.Board.ViewedIndex = t;
        h.m.Board.TeacherLabelMode = mode;
    }
    void ViewUnit(int u, int mode = 0) {
        h.m.Board.TeacherView = false;
        h.m.Board.ViewedIndex = u;
        h.m.Board.UnitLabelMode = mode;
    }
    // Picks the termin up: a pending change that carries it (day 0).
    void PickUp(int termin) { h.Move(termin, 0, 0); }
    const CellRecord& At(const BoardCells& cells, int day, int period) {
        return cells[CellIndex(day, period)];
    }

    HandModel h;
    int r1 = 0, r2 = 0, r3 = 0, anna = 0, bert = 0, u1 = 0, u2 = 0, both = 0;
};

TEST_F(BoardFixture, WithoutPendingChangesTheModelStatesShow) {
    const int mat = Block(h.GroupOfUnit(u1), {0, anna}, 1, {0, r1});
    const int eng = Block(both, {0, anna, bert}, 2, {0, r2, 0});
    const int phy = Block(h.GroupOfUnit(u1), {0, anna}, 3, {0, r3});
    h.m.ModelBlocks[phy].AllTurns = false;
    h.Place(mat, 1, 0, {0, r1});
    h.Place(eng, 1, 1, {0, r2, 0});
    const int perm = h.Place(phy, 2, 3, {0, r3});
    h.m.ModelTermini[perm].Type = kTypePermanent;
    ViewTeacher(anna);

    const BoardCells cells = RenderBoard(h.m);
    const CellRecord& plain = At(cells, 1, 0);
    EXPECT_EQ(plain.Caption, "MAT");
    EXPECT_EQ(plain.Block, mat);
    for (CellFlag f : ApplyOrder) EXPECT_FALSE(plain.flag(f)) << static_cast<int>(f);

    const CellRecord& shared = At(cells, 1, 1);  // a row without room, two units, two rows
    EXPECT_TRUE(shared.flag(CellFlag::BrezProstora));
    EXPECT_TRUE(shared.flag(CellFlag::DvojniPredmet));
    EXPECT_FALSE(shared.flag(CellFlag::SamoTaTurnus));

    const CellRecord& permanent = At(cells, 2, 3);
    EXPECT_TRUE(permanent.flag(CellFlag::StalenPredmet));
    EXPECT_TRUE(permanent.flag(CellFlag::SamoTaTurnus));  // the current turn only
    EXPECT_FALSE(permanent.flag(CellFlag::VeckratZaseden));

    EXPECT_EQ(At(cells, 3, 0).Caption, "");
    EXPECT_EQ(At(cells, 3, 0).Lesson, 0);
}

TEST_F(BoardFixture, CaptionByViewAndLabelMode) {
    const int eng = Block(both, {0, anna, bert}, 2, {0, r2, r3});
    const int t = h.Place(eng, 1, 0, {0, r2, r3});
    const int lone = Block(h.GroupOfUnit(u2), {0, 0}, 1);  // no teacher, no room
    const int t2 = h.Place(lone, 1, 2, {0, 0});
    struct Case {
        bool teacherView;
        int viewed;  // 1 anna / bert, 2 unit 1B
        int mode;
        int termin;
        QString caption;
    } cases[] = {
        {true, anna, 0, t, "ENG"}, {true, anna, 1, t, "1AB"}, {true, anna, 2, t, "R2"},
        {true, bert, 2, t, "R3"},  {true, anna, 3, t, ""},    {false, u1, 0, t, "ENG"},
        {false, u1, 1, t, "ANNA"}, {false, u1, 2, t, "R2"},   {false, u2, 1, t2, ""},
        {false, u2, 2, t2, "---"},
    };
    for (const Case& c : cases) {
        h.m.Board.TeacherView = c.teacherView;
        h.m.Board.ViewedIndex = c.viewed;
        h.m.Board.TeacherLabelMode = h.m.Board.UnitLabelMode = c.mode;
        EXPECT_EQ(CellCaption(h.m, c.termin, h.m.ModelTermini[c.termin].Block), c.caption)
            << c.teacherView << " " << c.viewed << " " << c.mode;
    }
    // The teacher view names the room of the viewed teacher's row, "---" when it has none.
    h.m.ModelTermini[t].Rows[2].Room = 0;
    ViewTeacher(bert, 2);
    EXPECT_EQ(CellCaption(h.m, t, eng), "---");
}

// A free period where the carried lesson's teacher is reserved shows the red marker: the
// empty cell is tested as well as the occupied ones.
TEST_F(BoardFixture, EmptyCellStillShowsWhatBlocksTheCarriedLesson) {
    const int mat = Block(h.GroupOfUnit(u1), {0, anna}, 1, {0, r1});
    const int t = h.Place(mat, 1, 0, {0, r1});
    h.m.ModelTeachers[anna].Prohibited(2, 5) = true;
    h.m.ModelRooms[r1].Prohibited(3, 5) = true;
    h.m.ModelUnits[u1].Prohibited(4, 5) = true;
    ViewTeacher(anna);
    PickUp(t);

    const BoardCells cells = RenderBoard(h.m);
    EXPECT_TRUE(At(cells, 2, 5).flag(CellFlag::UciteljPrepovedan));
    EXPECT_EQ(At(cells, 2, 5).Caption, "");
    EXPECT_TRUE(At(cells, 3, 5).flag(CellFlag::ProstorPrepovedan));
    EXPECT_TRUE(At(cells, 4, 5).flag(CellFlag::OddelekPrepovedan));
    EXPECT_FALSE(At(cells, 5, 5).flag(CellFlag::UciteljPrepovedan));
    // The cell it was taken from is emptied; the teacher is free there now.
    EXPECT_TRUE(At(cells, 1, 0).flag(CellFlag::IzpraznjenTermin));
    EXPECT_EQ(At(cells, 1, 0).Caption, "");
}

TEST_F(BoardFixture, OccupantsOfTheCarriedLessonsTarget) {
    const int mat = Block(h.GroupOfUnit(u1), {0, anna}, 1, {0, r1});
    const int carried = h.Place(mat, 1, 0, {0, r1});
    // (2,1): unit 1A taken by one lesson, room R1 by another lesson (of 1B).
    h.Place(Block(h.GroupOfUnit(u1), {0, bert}, 2, {0, r2}), 2, 1, {0, r2});
    h.Place(Block(h.GroupOfUnit(u2), {0, 0}, 3, {0, r1}), 2, 1, {0, r1});
    // (3,1): only the room, by one lesson.
    h.Place(Block(h.GroupOfUnit(u2), {0, bert}, 3, {0, r1}), 3, 1, {0, r1});
    // (4,1): a permanent lesson of 1A alone.
    const int perm = h.Place(Block(h.GroupOfUnit(u1), {0, 0}, 2), 4, 1);
    h.m.ModelTermini[perm].Type = kTypePermanent;
    // (5,1): ANNA teaches 1B.
    h.Place(Block(h.GroupOfUnit(u2), {0, anna}, 2, {0, r2}), 5, 1, {0, r2});

    ViewUnit(u1);
    PickUp(carried);
    BoardCells cells = RenderBoard(h.m);
    const CellRecord& twoLessons = At(cells, 2, 1);
    EXPECT_EQ(twoLessons.Caption, "ENG");
    EXPECT_TRUE(twoLessons.flag(CellFlag::ProstorZaseden));
    EXPECT_FALSE(twoLessons.flag(CellFlag::OddelekZaseden));  // the viewed unit's own
    EXPECT_TRUE(twoLessons.flag(CellFlag::VeckratZaseden));
    EXPECT_FALSE(twoLessons.flag(CellFlag::PodobenPredmet));
    EXPECT_TRUE(At(cells, 3, 1).flag(CellFlag::ProstorZaseden));
    EXPECT_FALSE(At(cells, 3, 1).flag(CellFlag::VeckratZaseden));  // one lesson only
    EXPECT_TRUE(At(cells, 4, 1).flag(CellFlag::VeckratZaseden));   // a permanent one
    EXPECT_FALSE(At(cells, 4, 1).flag(CellFlag::BrezProstora));    // roomless, not shown now
    EXPECT_TRUE(At(cells, 5, 1).flag(CellFlag::UciteljZaseden));
    EXPECT_FALSE(At(cells, 5, 1).flag(CellFlag::NizjiNivo));  // all from the model

    // In the teacher view the viewed teacher's own lesson shows no blue "T"; the unit's does.
    ViewTeacher(anna);
    cells = RenderBoard(h.m);
    EXPECT_FALSE(At(cells, 5, 1).flag(CellFlag::UciteljZaseden));
    EXPECT_TRUE(At(cells, 2, 1).flag(CellFlag::OddelekZaseden));
}

TEST_F(BoardFixture, SimilarSelectedAndPendingLessons) {
    const int mat = Block(h.GroupOfUnit(u1), {0, anna}, 1, {0, r1});
    const int t1 = h.Place(mat, 1, 0, {0, r1});
    h.Place(mat, 1, 1, {0, r1});
    const int other = Block(both, {0, anna}, 1);  // same subject group
    h.Place(other, 1, 2);
    const int eng = Block(h.GroupOfUnit(u2), {0, anna}, 2);
    h.m.ModelBlocks[eng].Rows[1].Subject = 1;  // a row that teaches MAT
    h.Place(eng, 1, 3);
    const int phy = Block(h.GroupOfUnit(u2), {0, anna}, 3);
    h.Place(phy, 1, 4);
    ViewTeacher(anna);
    h.Move(t1, 2, 7);  // placed, still the newest change

    const BoardCells cells = RenderBoard(h.m);
    EXPECT_TRUE(At(cells, 1, 1).flag(CellFlag::IzbranPredmet));
    EXPECT_TRUE(At(cells, 1, 2).flag(CellFlag::PodobenPredmet));
    EXPECT_TRUE(At(cells, 1, 3).flag(CellFlag::PodobenPredmet));
    EXPECT_FALSE(At(cells, 1, 4).flag(CellFlag::PodobenPredmet));
    const CellRecord& moved = At(cells, 2, 7);  // occupancy from a pending change
    EXPECT_EQ(moved.Lesson, t1);
    EXPECT_TRUE(moved.flag(CellFlag::NizjiNivo));
    EXPECT_TRUE(moved.flag(CellFlag::IzbranPredmet));
    EXPECT_FALSE(At(cells, 1, 1).flag(CellFlag::NizjiNivo));
    EXPECT_TRUE(At(cells, 1, 0).flag(CellFlag::IzpraznjenTermin));
}

TEST_F(BoardFixture, CarriedBlockEmptiesItsPeriodsUpToTheLastOne) {
    const int mat = Block(h.GroupOfUnit(u1), {0, anna}, 1, {0, r1});
    h.Place(mat, 1, 13, {0, r1});
    const int t = h.Place(mat, 1, 14, {0, r1});
    h.Place(mat, 1, 15, {0, r1});
    ViewTeacher(anna);
    h.m.Board.CarriedPeriods = 3;
    h.MoveWithRooms(t, 0, 0, {0, r1});

    const BoardCells cells = RenderBoard(h.m);
    EXPECT_FALSE(At(cells, 1, 13).flag(CellFlag::IzpraznjenTermin));
    for (int p : {14, 15}) {
        EXPECT_TRUE(At(cells, 1, p).flag(CellFlag::IzpraznjenTermin));
        EXPECT_EQ(At(cells, 1, p).Caption, "");
        EXPECT_FALSE(At(cells, 1, p).flag(CellFlag::UciteljZaseden));
        EXPECT_FALSE(At(cells, 1, p).flag(CellFlag::ProstorZaseden));
    }
    EXPECT_EQ(At(cells, 1, 15).Lesson, h.m.ModelTermini.Last());  // the lesson stays known
}

TEST_F(BoardFixture, LessonPickedUpAgainIsEmptiedWhereTheChainPutIt) {
    const int mat = Block(h.GroupOfUnit(u1), {0, anna}, 1, {0, r1});
    const int t = h.Place(mat, 1, 0, {0, r1});
    ViewTeacher(anna);
    h.Move(t, 3, 4);
    PickUp(t);
    const BoardCells cells = RenderBoard(h.m);
    EXPECT_TRUE(At(cells, 3, 4).flag(CellFlag::IzpraznjenTermin));
    EXPECT_FALSE(At(cells, 1, 0).flag(CellFlag::IzpraznjenTermin));

    // A lesson from the unscheduled list marks no cell.
    h.m.TruncatePendingChanges(0);
    PendingChange scratch;
    scratch.Block = mat;
    scratch.Termin = kScratchTermin;
    h.m.AddPendingChange(scratch);
    for (const CellRecord& rec : RenderBoard(h.m)) {
        EXPECT_FALSE(rec.flag(CellFlag::IzpraznjenTermin));
    }
}

TEST_F(BoardFixture, ChangeMarksOfAChain) {
    const int a = h.Place(Block(h.GroupOfUnit(u1), {0, anna}, 1), 1, 0);
    const int b = h.Place(Block(h.GroupOfUnit(u1), {0, bert}, 2), 1, 1);
    const int c = h.Place(Block(h.GroupOfUnit(u1), {0, bert}, 3), 1, 2);
    ViewUnit(u1);
    h.m.PendingChanges[0].Day = 1;  // where the chain began
    h.m.PendingChanges[0].Period = 0;
    h.Move(a, 1, 1);
    h.Move(b, 1, 2);
    h.Move(c, 1, 3);
    using K = ChangeMarkKind;
    auto last = [](const std::vector<ChangeMark>& marks, int cell) {
        K kind = K::NizjiNivo;
        bool any = false;
        for (const ChangeMark& m : marks) {
            if (m.Cell == cell) kind = m.Kind, any = true;
        }
        EXPECT_TRUE(any) << cell;
        return kind;
    };
    std::vector<ChangeMark> marks = ChangeMarks(h.m);
    EXPECT_EQ(last(marks, 3), K::ZadnjiTermin);
    EXPECT_EQ(last(marks, 2), K::PredZadnjiTermin);
    EXPECT_EQ(last(marks, 1), K::NizjiNivo);
    EXPECT_EQ(last(marks, 0), K::NizjiNivo);

    // The third lesson put where the chain began: that cell shows the newest mark.
    h.m.PendingChanges[3].Period = 0;
    marks = ChangeMarks(h.m);
    EXPECT_EQ(last(marks, 0), K::ZadnjiTermin);

    // Changes of other units leave this unit's board alone.
    ViewUnit(u2);
    EXPECT_TRUE(ChangeMarks(h.m).empty());
}

}  // namespace
