// Frames, teacher profiles and room loads of the automatic construction.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "HandModel.h"
#include "timetable/ConstructionFrames.h"

namespace dd::timetable {
namespace {

using Cell = std::pair<int, int>;  // day, period
using test::HandModel;

std::array<int, kDays> AllDays(int first) {
    return {first, first, first, first, first, first};
}

std::set<Cell> CellsWith(const ConstructionFrame& f, int value) {
    std::set<Cell> cells;
    for (int d = 1; d <= 5; ++d) {
        for (int p = 0; p < kPeriods; ++p) {
            if (f.Cells(d, p) == value) cells.insert({d, p});
        }
    }
    return cells;
}

std::set<Cell> Rows(std::initializer_list<int> periods,
                    std::initializer_list<int> days = {1, 2, 3, 4, 5}) {
    std::set<Cell> cells;
    for (int d : days) {
        for (int p : periods) cells.insert({d, p});
    }
    return cells;
}

std::set<Cell> Union(std::set<Cell> a, const std::set<Cell>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

struct FrameCase {
    const char* name;
    std::array<int, kDays> first;
    std::vector<Cell> reserved;
    int weekly;
    std::set<Cell> usable;
};
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(UnitFrameTest, DealsTheWeeklyPeriods) {
    const FrameCase& c = GetParam();
    DayMatrix<bool> prohibited;
    for (const Cell& r : c.reserved) prohibited(r.first, r.second) = true;
    ConstructionFrame frame;
    BuildUnitFrame(frame, prohibited, c.first, c.weekly);
    EXPECT_EQ(CellsWith(frame, kFrameUsable), c.usable);
    EXPECT_EQ(frame.CellCount, static_cast<int>(c.usable.size()));
    EXPECT_EQ(CellsWith(frame, kFrameReserved),
              std::set<Cell>(c.reserved.begin(), c.reserved.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnitFrameTest,
    ::testing::Values(
        // Level 0 on every day, level 1 dealt on Monday and Tuesday, filled Wednesday to Friday.
        FrameCase{"SevenFromPeriodOne", AllDays(1), {}, 7, Rows({1, 2})},
        FrameCase{"NoWeeklyPeriods", AllDays(1), {}, 0, {}},
        // The reserved Monday cell passes its period on to Tuesday; Monday gets level 1 only.
        FrameCase{"ReservedCellPassesOn",
                  AllDays(1),
                  {{1, 1}},
                  6,
                  Union(Rows({1}, {2, 3, 4, 5}), Rows({2}))},
        // Monday starts at 14: periods 14 and 15 only, the third level skips Monday.
        FrameCase{"LateStartStopsAtFifteen",
                  {1, 14, 1, 1, 1, 1},
                  {},
                  15,
                  Union(Rows({14, 15}, {1}), Rows({1, 2, 3, 4}, {2, 3, 4, 5}))},
        // A break reserved every day: the empty level is passed over, not counted.
        FrameCase{"BreakEveryDayIsNotCounted",
                  AllDays(1),
                  {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}},
                  15,
                  Rows({1, 2, 4})},
        // More weekly periods than cells up to period 15: the dealing stops when none is left.
        FrameCase{"RunsOutOfPeriods", AllDays(12), {}, 40, Rows({12, 13, 14, 15})}),
    [](const auto& info) { return std::string(info.param.name); });

class FramesFixture : public ::testing::Test {
  protected:
    FirstPeriods Firsts(std::initializer_list<std::array<int, kDays>> perUnit) {
        FirstPeriods fp(1);
        for (const auto& f : perUnit) fp.push_back(f);
        return fp;
    }
    HandModel h;
    ConstructionFrames frames;
};

TEST_F(FramesFixture, UnitGroupFrameKeepsCellsCommonToAllMembers) {
    const int a = h.AddUnit("1A");
    const int b = h.AddUnit("1B");
    const int t = h.AddTeacher("T");
    const int both = h.AddUnitGroup("$AB", {0, a, b});
    h.AddBlock(both, {0, t}, {0}, 5);
    // 1B starts Monday at period 2, so Monday period 1 is 1A's only.
    DolociOkvire(h.m, Firsts({AllDays(1), {1, 2, 1, 1, 1, 1}}), frames);
    EXPECT_EQ(CellsWith(frames.UnitGroupFrames[both], kFrameUsable), Rows({1}, {2, 3, 4, 5}));
    EXPECT_EQ(frames.UnitGroupFrames[both].CellCount, 4);

    const int empty = h.AddUnit("2A");  // no weekly periods: empty frame, and so its group
    const int mixed = h.AddUnitGroup("$A2", {0, a, empty});
    DolociOkvire(h.m, Firsts({AllDays(1), AllDays(1), AllDays(1)}), frames);
    EXPECT_EQ(frames.UnitFrames[empty].CellCount, 0);
    EXPECT_EQ(frames.UnitGroupFrames[mixed].CellCount, 0);
}

TEST_F(FramesFixture, TeacherProfilesSpreadAndCentre) {
    const int a = h.AddUnit("1A");
    const int b = h.AddUnit("1B");
    const int t = h.AddTeacher("T");
    const int idle = h.AddTeacher("I");
    h.AddBlock(h.GroupOfUnit(a), {0, t}, {0}, 10);
    h.AddBlock(h.GroupOfUnit(b), {0, t}, {0}, 0);  // no periods, still shapes the profile
    DolociOkvire(h.m, Firsts({AllDays(1), {3, 3, 3, 3, 3, 3}}), frames);
    const TeacherProfile& p = frames.TeacherProfiles[t];
    EXPECT_EQ(p.EarliestFirst, 1);
    EXPECT_EQ(p.LatestFirst, 3);
    EXPECT_EQ(p.Spread, 2);
    // 1A: 1 + 10 \ 5 + 1 = 4; 1B: 3 + 0 + 1 = 4.
    EXPECT_EQ(p.LatestEnd, 4);
    EXPECT_FLOAT_EQ(p.Centre, 2.5f);
    EXPECT_EQ(frames.TeacherProfiles[idle].Spread, 0);
    EXPECT_FLOAT_EQ(frames.TeacherProfiles[idle].Centre, 7.5f);
}

TEST_F(FramesFixture, RoomLoadsFillTheLeastLoadedMemberSinglesFirst) {
    const int a = h.AddUnit("1A");
    const int b = h.AddUnit("1B");
    const int t = h.AddTeacher("T");
    const int r1 = h.AddRoom("R1");
    const int r2 = h.AddRoom("R2");
    const int pair = h.AddRoomGroup("$P", {0, r1, r2});
    const int none = h.AddRoomGroup("$NONE", {0});
    // The group's candidate comes first in block order but is taken after the single room.
    h.AddBlock(h.GroupOfUnit(a), {0, t}, {0, pair}, 5);
    h.AddBlock(h.GroupOfUnit(b), {0, t}, {0, r1}, 5);
    h.AddBlock(h.GroupOfUnit(b), {0, t}, {0, none}, 5);
    DolociOkvire(h.m, Firsts({AllDays(1), AllDays(1)}), frames);
    DolociObremenitveProstorov(h.m, frames);
    // Unit 1B has 10 weekly periods in 10 cells: its single room is loaded 5 / 10 per cell.
    EXPECT_FLOAT_EQ(frames.RoomLoads[r1].MaxLoad, 0.5f);
    // 1A's 5 periods in its 5 cells went to R2, whose load was lower than R1's.
    EXPECT_FLOAT_EQ(frames.RoomLoads[r2].MaxLoad, 1.0f);
    EXPECT_FLOAT_EQ(frames.RoomLoads[pair].MaxLoad, 0.0f);
    EXPECT_FLOAT_EQ(frames.RoomLoads[none].MaxLoad, 0.0f);
}

TEST_F(FramesFixture, OverbookedRoomsAreLoadedAboveOne) {
    const int a = h.AddUnit("1A");
    const int t = h.AddTeacher("T");
    const int r = h.AddRoom("R");
    h.AddRoom("S");
    h.AddBlock(h.GroupOfUnit(a), {0, t}, {0, r}, 5);
    h.AddBlock(h.GroupOfUnit(a), {0, t}, {0, r}, 5);
    DolociOkvire(h.m, Firsts({AllDays(1)}), frames);
    DolociObremenitveProstorov(h.m, frames);
    EXPECT_FLOAT_EQ(frames.RoomLoads[r].MaxLoad, 1.0f);
    EXPECT_TRUE(OverbookedRooms(h.m, frames).isEmpty());

    const int b = h.AddUnit("1B");
    h.AddBlock(h.GroupOfUnit(b), {0, t}, {0, r}, 1);
    DolociOkvire(h.m, Firsts({AllDays(1), AllDays(1)}), frames);
    DolociObremenitveProstorov(h.m, frames);
    EXPECT_EQ(OverbookedRooms(h.m, frames), QStringList({"R"}));
}

TEST_F(FramesFixture, TotalsCountOnlyHoursStillLacking) {
    const int a = h.AddUnit("1A");
    const int t = h.AddTeacher("T");
    const int full = h.AddBlock(h.GroupOfUnit(a), {0, t}, {0}, 2);
    h.AddBlock(h.GroupOfUnit(a), {0, t}, {0}, 4);
    h.m.ModelBlocks[full].HoursLeft = -1;  // three lessons stored for two periods
    DolociOkvire(h.m, Firsts({AllDays(1)}), frames);
    DolociObremenitveProstorov(h.m, frames);
    EXPECT_EQ(frames.TotalHours, 6);
    EXPECT_EQ(frames.HoursToPlace, 4);
}

}  // namespace
}  // namespace dd::timetable
