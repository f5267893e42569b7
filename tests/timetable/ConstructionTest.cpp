// The construction rounds on small models built by hand.

#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "HandModel.h"
#include "platform/db/Connection.h"
#include "timetable/Construction.h"
#include "support/Scoped.h"

namespace dd::timetable {
namespace {

using test::HandModel;

// ---- arithmetic -------------------------------------------------------------------------

TEST(ConstructionArithmetic, LessonLengths) {
    // A lesson takes its length from the weekly hours, the hours still to place and the block's
    // own length. The expected lengths spread the hours over five days: 11 hours need a lesson of
    // 3, since five lessons of 2 hold just 10. A block length above 1 takes the place of that
    // spread but is cut to what is left, as with 3 asked for and 2 remaining.
    struct Case {
        int hours, left, blockLength, expected;
    };
    const Case cases[] = {
        {7, 7, 1, 2},   {7, 5, 1, 2},  {7, 3, 1, 1}, {7, 1, 1, 1},  // 7 periods: 2, 2, 1, 1, 1
        {5, 5, 1, 1},   {4, 4, 2, 2},  {3, 2, 3, 2},                // block length above the rest
        {10, 10, 1, 2}, {10, 1, 1, 1},                              // never more than is left
        {11, 11, 1, 3}, {4, 4, 0, 0},                               // a block length of 0 stays 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LessonLength(c.hours, c.left, c.blockLength), c.expected)
            << c.hours << " hours, " << c.left << " left, block length " << c.blockLength;
    }
}

// The first argument is the total and the second what is still unplaced: (401 - 11) / 401 =
// 0.97257, shown as 97.26. Trailing zeros are dropped, so 388 of 400 reads 97% and 7 of 8 reads
// 87.5%.
TEST(ConstructionArithmetic, ConstructedShareIsRoundedToTwoDecimalsInItsShortestForm) {
    // The default locale is global to the process and decides the decimal sign, so it is set here
    // instead of relying on the machine or on an earlier test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ConstructedPercentText(401, 11), "Constructed: 97.26%");
    EXPECT_EQ(ConstructedPercentText(400, 12), "Constructed: 97%");
    EXPECT_EQ(ConstructedPercentText(400, 0), "Constructed: 100%");
    EXPECT_EQ(ConstructedPercentText(400, 400), "Constructed: 0%");
    EXPECT_EQ(ConstructedPercentText(8, 1), "Constructed: 87.5%");
    // The same numbers must now come out with a comma, which shows that the text follows the
    // locale in force at the call.
    dd::test::ScopedLocale slovenian(QLocale(QLocale::Slovenian, QLocale::Slovenia));
    EXPECT_EQ(ConstructedPercentText(401, 11), "Constructed: 97,26%");
}

TEST(ConstructionArithmetic, RoundingAndDraws) {
    // Of these three halves only 2.5 tells the rule apart from rounding away from zero, which
    // would give 3; 3.5 and -1.5 round to 4 and -2 under both.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    // Both figures fit a margin of 3 percent rounded to a whole number: 43 x 1.03 = 44.29 and 100
    // x 1.03 = 103.
    EXPECT_EQ(ProgressTotal(43), 44);
    EXPECT_EQ(ProgressTotal(100), 103);
    // Members are counted from 1, so a group of one must yield 1 whatever the draw, including the
    // lowest value 0.
    for (double r : {0.0, 0.3, 0.999}) EXPECT_EQ(RandomMemberOf(r, 1), 1);
    // The remainder runs from 0 to 3 and 1 is added to reach a member position, hence 3.
    EXPECT_EQ(RandomMemberOf(0.5, 4), 3);  // 382718 mod 4 = 2
    EXPECT_EQ(RandomMemberOf(0.5, 0), 0);  // a group without members draws nothing
}

TEST(ConstructionArithmetic, ElapsedTimesNeverRunBackwards) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The argument is in milliseconds: 3725 s = 3600 + 120 + 5.
    EXPECT_EQ(ElapsedText(3725000), "01:02:05");
    // Part seconds are cut off, not rounded up.
    EXPECT_EQ(ElapsedText(999), "00:00:00");
    // A clock set back during a run gives a negative difference, which is shown as zero.
    EXPECT_EQ(ElapsedText(-5000), "00:00:00");
}

// ---- a construction on a hand-built model -----------------------------------------------

// Records what the engine reports.
class RecordingSink : public ConstructionSink {
  public:
    // Runs in the middle of a construction, so a test can inspect or change the model between two
    // steps of the engine. Left empty, it does nothing.
    std::function<void()> onYield;
    // Pairs of value and total, in the order they were reported.
    std::vector<std::pair<int, int>> progress;
    int yields = 0;
    void ShowProgress(int value, int total) override { progress.emplace_back(value, total); }
    void Yield() override {
        ++yields;
        if (onYield) onYield();
    }
};

// A test fills the hand model, calls Start, adjusts the frames of the new engine and then runs it.
// The engine works directly on the model held here, so its results are read back from the model,
// and changes a test makes after Start reach the engine too.
class ConstructionFixture : public ::testing::Test {
  protected:
    // Builds the engine over the hand model, every unit starting at period 1.
    Construction& Start(ConstructionOptions options = {}) {
        // Options without a seed get a fixed one, so the random part of the position scores
        // repeats from run to run.
        if (!options.Seed) options.Seed = 7;
        // This destroys the engine of an earlier Start, so a reference returned by that call must
        // not be used any more. Frames and profiles set by hand belong to one engine and have to
        // be set again after each Start.
        engine = std::make_unique<Construction>(conn, h.m, 1, 1, 1, options, &sink);
        // Sized like the unit list itself, so that a unit's index can be used directly.
        FirstPeriods firsts(h.m.ModelUnits.size());
        for (auto& f : firsts) f.fill(1);
        engine->PrepareLoaded(&firsts);
        return *engine;
    }
    // Opens every cell of a unit group's frame.
    void OpenFrame(int group) {
        // Days count from 1 and periods from 0. Five days of 16 periods, 0 to 15, make the 80 free
        // cells that the block scores below divide by.
        ConstructionFrame& f = engine->Frames().UnitGroupFrames[group];
        for (int d = 1; d <= 5; ++d) {
            for (int p = 0; p < kPeriods; ++p) f.Cells(d, p) = kFrameUsable;
        }
    }
    // Periods of the block's lessons, by day.
    std::map<int, std::vector<int>> LessonsOf(int block) const {
        std::map<int, std::vector<int>> byDay;
        // Positions in the model's lists start at 1, so the last one is included.
        for (int i = 1; i <= h.m.ModelTermini.Last(); ++i) {
            const ModelTermin& t = h.m.ModelTermini[i];
            // A displaced lesson keeps its entry with day 0 and no longer stands in the timetable,
            // so it is left out. Each entry covers a single period; a double lesson shows up as
            // two periods on one day.
            if (t.Block == block && t.Day > 0) byDay[t.Day].push_back(t.Period);
        }
        // Entries come in the order they were written, which need not be the order of the periods.
        for (auto& [day, periods] : byDay) std::sort(periods.begin(), periods.end());
        return byDay;
    }

    // Tests assign a fresh or saved model to this same object, so what the engine refers to stays
    // in place.
    HandModel h;
    db::Connection conn;  // never opened: these tests do not read the database
    RecordingSink sink;
    // Declared last and therefore destroyed first: the engine never outlives the model, connection
    // and sink it was given.
    std::unique_ptr<Construction> engine;
};

TEST_F(ConstructionFixture, SevenSinglePeriodsBecomeTwoTwoOneOneOneOnFiveDays) {
    const int u = h.AddUnit("1A");
    const int t = h.AddTeacher("T");
    // The teacher and room lists carry one entry per row, starting at position 1; the leading 0
    // fills the unused position 0. A room of 0 from there on, as {0} leaves it here, means no
    // room.
    const int b = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0}, 7);
    Construction& c = Start();
    c.Construct();
    const auto byDay = LessonsOf(b);
    // Five days for seven periods means that no day received two separate lessons of the block.
    ASSERT_EQ(byDay.size(), 5u);
    std::vector<int> lengths;
    for (const auto& [day, periods] : byDay) {
        lengths.push_back(static_cast<int>(periods.size()));
        // Without a gap, last minus first plus 1 equals the count: periods 3 and 4 give 4 - 3 + 1
        // = 2.
        EXPECT_EQ(periods.back() - periods.front() + 1, static_cast<int>(periods.size()))
            << "periods of day " << day << " are consecutive";
    }
    // Sorted from longest to shortest, because the day that gets a double lesson is not fixed.
    std::sort(lengths.rbegin(), lengths.rend());
    EXPECT_EQ(lengths, (std::vector<int>{2, 2, 1, 1, 1}));
    EXPECT_EQ(h.m.ModelBlocks[b].HoursLeft, 0);
    EXPECT_EQ(c.HoursToPlace(), 0);
    EXPECT_EQ(c.ProgressLeft(), 0);
    // Every new lesson waits, unsaved, in the model.
    EXPECT_EQ(h.m.ModelTermini[1].Type, kTypeUnsaved);
}

// The scan keeps the chosen block's score rounded to a whole number (a half to even), so a
// later block whose score lies above that whole number is taken instead. A block's score is
// (3 + rows) x hours / free cells here: one unit, no room, every teacher its own.
TEST_F(ConstructionFixture, ScanComparesWithTheChosenScoreRoundedHalfToEven) {
    // The three figures that enter the score of a block, chosen freely for each of the two
    // competing blocks.
    struct Side {
        int rows, hours, free;
    };
    struct Case {
        const char* what;
        Side first, second;
        bool secondTaken;
    };
    // First case: (3 + 1) x 3 / 5 = 2.4 is kept as 2, and (3 + 1) x 4 / 7 = 2.29 beats 2 although
    // it is below 2.4. Third case: (3 + 4) x 1 / 2 = 3.5 is kept as 4, so (3 + 2) x 3 / 4 = 3.75
    // loses although it is above 3.5. The middle case needs the half to go down to the even 2.
    const Case cases[] = {
        {"2.4 kept as 2, then 2.29", {1, 3, 5}, {1, 4, 7}, true},
        {"2.5 kept as 2, then 2.4", {1, 5, 8}, {1, 3, 5}, true},
        {"3.5 kept as 4, then 3.75", {4, 1, 2}, {2, 3, 4}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        h = HandModel();
        std::vector<std::pair<int, int>> blocks;  // block, free cells
        for (const Side& side : {k.first, k.second}) {
            const int u = h.AddUnit(QString("U%1").arg(blocks.size()));
            IndexList teachers = EmptyIndexList();
            // Every row gets a teacher of its own, so the two blocks do not influence each other
            // through a shared one.
            for (int r = 0; r < side.rows; ++r) teachers.push_back(h.AddTeacher("T"));
            blocks.emplace_back(h.AddBlock(h.GroupOfUnit(u), teachers, {0}, side.hours), side.free);
        }
        Construction& c = Start();
        for (const auto& [block, free] : blocks) {
            ConstructionFrame& f = c.Frames().UnitGroupFrames[h.m.ModelBlocks[block].UnitGroup];
            // Shutting the frame and opening an exact number of Monday cells fixes the divisor of
            // the score.
            f.Cells.Clear();
            for (int p = 0; p < free; ++p) f.Cells(1, p) = kFrameUsable;
        }
        c.Construct();
        ASSERT_GE(h.m.ModelTermini.Last(), 1);
        // The first entry written belongs to the block the scan chose first, which makes the
        // choice visible after the whole run.
        EXPECT_EQ(h.m.ModelTermini[1].Block, k.secondTaken ? blocks[1].first : blocks[0].first);
    }
}

// The score of one position, Monday period 4 for a lesson of one period, in a unit that
// starts at period 1: each case adds one thing around it and the figure it must add.
TEST_F(ConstructionFixture, PositionScoreTerms) {
    struct Case {
        const char* what;
        std::vector<int> unitLessons;     // periods of the unit's other lessons that Monday
        std::vector<int> teacherLessons;  // periods of the teacher's lessons in another unit
        int spread;
        float centre;
        float roomLoad;  // the load of the block's room at the cell; below 0: no room
        double added;
    };
    // A unit lesson directly beside the position adds 100 per side. The teacher's nearest lesson
    // on each side adds 40 less 20 for each free period between: a lesson at 9 leaves 5 to 8 free,
    // so 40 - 80 = -40, and lessons at 3 and 6 give 40 + 20 = 60.
    const Case cases[] = {
        {"nothing around", {}, {}, 0, 0, -1, 0},
        {"unit lessons just before and after", {3, 5}, {}, 0, 0, -1, 200},
        {"unit lesson two periods before", {2}, {}, 0, 0, -1, 0},
        {"teacher directly before", {}, {3}, 0, 0, -1, 40},
        {"teacher one free period before", {}, {2}, 0, 0, -1, 20},
        {"teacher two free periods before", {}, {1}, 0, 0, -1, 0},
        {"teacher three free periods before", {}, {0}, 0, 0, -1, -20},
        {"only the nearest lesson before counts", {}, {0, 3}, 0, 0, -1, 40},
        {"teacher directly after", {}, {5}, 0, 0, -1, 40},
        {"teacher four free periods after", {}, {9}, 0, 0, -1, -40},
        {"teacher before and after", {}, {3, 6}, 0, 0, -1, 60},
        {"teacher's spread around the centre", {}, {}, 2, 4.0f, -1, 20 * 2 * (15 - 0.5)},
        {"least loaded free room", {}, {}, 0, 0, 0.2f, 10 / (0.2 + 0.8)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        h = HandModel();
        const int u = h.AddUnit("1A");
        const int v = h.AddUnit("1B");
        const int t = h.AddTeacher("T");
        const int s = h.AddTeacher("S");
        const int room = h.AddRoom("R");
        const int b = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0, k.roomLoad < 0 ? 0 : room}, 1);
        // The two helper blocks keep the terms apart: teacher S in the same unit touches the unit
        // term alone, and teacher T in the other unit touches the teacher term alone.
        const int unitLessons = h.AddBlock(h.GroupOfUnit(u), {0, s}, {0}, 5);
        const int teacherLessons = h.AddBlock(h.GroupOfUnit(v), {0, t}, {0}, 5);
        for (int p : k.unitLessons) h.Place(unitLessons, 1, p);
        for (int p : k.teacherLessons) h.Place(teacherLessons, 1, p);
        Construction& c = Start();
        // Set after Start, replacing what the preparation left there, so that the lessons placed
        // above count through their distance and not through the teacher's profile.
        c.Frames().TeacherProfiles[t].Spread = k.spread;
        c.Frames().TeacherProfiles[t].Centre = k.centre;
        if (k.roomLoad >= 0) c.Frames().RoomLoads[room].Load(1, 4) = k.roomLoad;
        // A copy of the generator: drawing from it yields the number the engine will draw next,
        // without advancing the engine's own sequence. It has to be taken before the score is
        // asked for.
        dd::sys::Random next = c.RandomGenerator();
        const double r = static_cast<float>(next.next());
        // The random part lies between 5.5 and 10.5, and each period after the unit's first costs
        // 50, here 150 for period 4 after period 1.
        const double base = 100000 + 5 * (r + 1.1) - 50 * (4 - 1);
        // Floats near 100000 are about 0.0078 apart, so the tolerance leaves room for a few
        // roundings in single precision while the smallest term tested, 10, stays far above it.
        EXPECT_NEAR(c.TockeTermina(b, 1, 4, 1), base + k.added, 0.03);
    }
}

// x = 3 per unit + 1 per row, + 5 x the teacher's spread, + 2 / members for a room group,
// + 2 for a single room not named by an earlier row; the score is x x hours left / free
// positions, every one of the 80 cells being free here.
TEST_F(ConstructionFixture, BlockScoreTerms) {
    struct Case {
        const char* what;
        int units;
        std::vector<int> rooms;  // per row: 0 none, 1 room A, 2 room B, 3 group of A and B
        int spread;
        float x;
    };
    // Two rows in two single rooms give 3 + 2 + 2 + 2 = 9, and in one shared room 3 + 2 + 2 = 7,
    // as a repeated room counts once. A group of two adds 2 / 2 = 1, and a spread of 2 adds 10.
    const Case cases[] = {
        {"one unit, one row", 1, {0}, 0, 4},
        {"a single room", 1, {1}, 0, 6},
        {"two rows in one single room", 1, {1, 1}, 0, 7},
        {"two rows in two single rooms", 1, {1, 2}, 0, 9},
        {"a room group of two", 1, {3}, 0, 5},
        {"a teacher's spread", 1, {0}, 2, 14},
        {"two units", 2, {0}, 0, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        h = HandModel();
        IndexList units = EmptyIndexList();
        for (int i = 0; i < k.units; ++i) units.push_back(h.AddUnit(QString("U%1").arg(i)));
        // One unit has a group of its own; several units need a group built for them. The first
        // unit stands at position 1.
        const int group = k.units == 1 ? h.GroupOfUnit(units[1]) : h.AddUnitGroup("$U", units);
        const int a = h.AddRoom("A");
        const int b = h.AddRoom("B");
        const int pair = h.AddRoomGroup("$AB", {0, a, b});
        IndexList teachers = EmptyIndexList();
        IndexList rooms = EmptyIndexList();
        for (int room : k.rooms) {
            teachers.push_back(h.AddTeacher("T"));
            rooms.push_back(room == 0 ? 0 : room == 1 ? a : room == 2 ? b : pair);
        }
        const int block = h.AddBlock(group, teachers, rooms, 3);
        Construction& c = Start();
        OpenFrame(group);
        // Each row has a different teacher, so the spread enters through the first row alone.
        c.Frames().TeacherProfiles[teachers[1]].Spread = k.spread;
        // Checks the divisor on its own first, so that a wrong score below points to x. A single
        // room, for example, gives 6 x 3 / 80 = 0.225.
        EXPECT_EQ(c.GetSteviloProstihTerminov(block), 80);
        EXPECT_FLOAT_EQ(c.TockeRazporeda(block), k.x * 3 / 80);
    }
}

// A displaced lesson is put back by plain placement in the first pass; a chain of two
// displacements needs the second. P stands where Q must go, R where P can go next.
TEST_F(ConstructionFixture, EachPassAllowsAChainOneDisplacementLonger) {
    const int u = h.AddUnit("1A");
    const int tq = h.AddTeacher("TQ");
    const int tp = h.AddTeacher("TP");
    const int tr = h.AddTeacher("TR");
    const int q = h.AddBlock(h.GroupOfUnit(u), {0, tq}, {0}, 1);
    const int p = h.AddBlock(h.GroupOfUnit(u), {0, tp}, {0}, 1);
    const int r = h.AddBlock(h.GroupOfUnit(u), {0, tr}, {0}, 1);
    h.Place(p, 1, 1);
    h.Place(r, 2, 1);
    // The prohibitions leave Q just Monday, and P Monday or Tuesday. With R on Tuesday, Q can
    // enter only if P moves to Tuesday and R to Wednesday, which is the chain of two.
    for (int day : {2, 3}) h.m.ModelTeachers[tq].Prohibited(day, 1) = true;
    h.m.ModelTeachers[tp].Prohibited(3, 1) = true;
    // Both ways of taking back a failed attempt must lead to the same timetable.
    for (auto restore : {ThirdRoundRestore::UndoLog, ThirdRoundRestore::CopyModel}) {
        HandModel before = h;
        // The options are, in order: building brake, round two, round three, seed and way of
        // restoring.
        Construction& c = Start({false, false, true, 3, restore});
        ConstructionFrame& f = c.Frames().UnitGroupFrames[h.GroupOfUnit(u)];
        f.Cells.Clear();
        for (int day : {1, 2, 3}) f.Cells(day, 1) = kFrameUsable;
        c.Construct();
        // In the first pass P finds Tuesday taken by R and the attempt is undone; in the second P
        // may displace R, which then finds Wednesday free.
        EXPECT_EQ(c.Passes(), 2);
        EXPECT_EQ(c.HoursToPlace(), 0);
        EXPECT_EQ(LessonsOf(q), (std::map<int, std::vector<int>>{{1, {1}}}));
        EXPECT_EQ(LessonsOf(p), (std::map<int, std::vector<int>>{{2, {1}}}));
        EXPECT_EQ(LessonsOf(r), (std::map<int, std::vector<int>>{{3, {1}}}));
        // The second way must start from the same lessons as the first.
        h = before;
    }
}

TEST_F(ConstructionFixture, BlockWithoutUsableCellIsGivenUpBeforeAnythingIsPlaced) {
    const int u = h.AddUnit("1A");
    const int v = h.AddUnit("1B");
    const int t = h.AddTeacher("T");
    const int s = h.AddTeacher("S");
    const int fine = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0}, 2);
    const int stuck = h.AddBlock(h.GroupOfUnit(v), {0, s}, {0}, 3);
    // Set before Start, so that the unit has no usable cell when the engine prepares its data.
    for (int d = 1; d <= 5; ++d) {
        for (int p = 0; p < kPeriods; ++p) h.m.ModelUnits[v].Prohibited(d, p) = true;
    }
    // -1 means nothing recorded yet.
    int givenUpAtFirstStep = -1;
    int terminiAtFirstStep = -1;
    sink.onYield = [&] {
        // Waits until the progress has moved for the first time and then records once; later
        // yields must not overwrite the values.
        if (givenUpAtFirstStep >= 0 || engine->ProgressLeft() == engine->ProgressBase()) return;
        givenUpAtFirstStep = h.m.ModelBlocks[stuck].HoursGivenUp;
        terminiAtFirstStep = h.m.ModelTermini.Last();
    };
    Construction& c = Start();
    c.Construct();
    // Periods are given up a step at a time: one of the three after the first step, with no lesson
    // of the other block written yet.
    EXPECT_EQ(givenUpAtFirstStep, 1);
    EXPECT_EQ(terminiAtFirstStep, 0);
    EXPECT_EQ(h.m.ModelBlocks[stuck].HoursGivenUp, 3);
    EXPECT_EQ(h.m.ModelBlocks[fine].HoursLeft, 0);
    // Given-up periods are still periods to place.
    EXPECT_EQ(c.HoursToPlace(), 3);
    // Progress counts given-up periods as dealt with, so it reaches 0 while three periods remain
    // to place.
    EXPECT_EQ(c.ProgressLeft(), 0);
}

TEST_F(ConstructionFixture, PositionTests) {
    const int u = h.AddUnit("1A");
    const int w = h.AddUnit("1B");
    const int t = h.AddTeacher("T");
    const int other = h.AddBlock(h.GroupOfUnit(w), {0, t}, {0}, 1);
    const int b = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0}, 3);
    h.m.ModelBlocks[b].BlockLength = 3;
    h.Place(other, 1, 1);  // the teacher teaches Monday period 1
    Construction& c = Start();
    OpenFrame(h.GroupOfUnit(u));
    // A lesson of three periods never crosses period 15.
    EXPECT_TRUE(c.BlokProst(b, 2, 13, 3));
    // 14 + 3 - 1 = 16 lies past the last period, while a start at 13 ends exactly on 15.
    EXPECT_FALSE(c.BlokProst(b, 2, 14, 3));
    // Seven or more periods after the teacher's Monday lesson are out of reach.
    EXPECT_TRUE(c.TerminProst(b, 1, 7));
    // Period 8 is seven after period 1, and 7 is six after. The limit holds within one day, so the
    // same period on Tuesday passes.
    EXPECT_FALSE(c.TerminProst(b, 1, 8));
    EXPECT_TRUE(c.TerminProst(b, 2, 8));
    EXPECT_FALSE(c.TerminProst(b, 1, 1));  // the teacher is busy there
    // The frame is fully open here, so the refusal shows that the unit's own prohibitions are
    // consulted separately, even when set after Start.
    h.m.ModelUnits[u].Prohibited(3, 4) = true;
    EXPECT_FALSE(c.TerminProst(b, 3, 4));
    // A reserved cell counts as not free, just like a shut one.
    c.Frames().UnitGroupFrames[h.GroupOfUnit(u)].Cells(3, 5) = kFrameReserved;
    EXPECT_FALSE(c.TerminProst(b, 3, 5));
}

TEST_F(ConstructionFixture, RoomsOfBlocksWithSeveralRows) {
    const int u = h.AddUnit("1A");
    const int t1 = h.AddTeacher("T1");
    const int t2 = h.AddTeacher("T2");
    const int single = h.AddRoom("S");
    const int g1 = h.AddRoom("G1");
    const int g2 = h.AddRoom("G2");
    const int pair = h.AddRoomGroup("$G", {0, g1, g2});
    const int sameRoom = h.AddBlock(h.GroupOfUnit(u), {0, t1, t2}, {0, single, single}, 1);
    const int twoOfGroup = h.AddBlock(h.GroupOfUnit(u), {0, t1, t2}, {0, pair, pair}, 1);
    Construction& c = Start();
    OpenFrame(h.GroupOfUnit(u));

    // Two rows in one single room both pass and both get it.
    EXPECT_TRUE(c.ProsteVseSkupineProstorov(sameRoom, 1, 1));
    c.VpisiNovTermin(sameRoom, 1, 1);
    const ModelTermin& shared = h.m.ModelTermini[1];
    EXPECT_EQ(shared.Rows[1].Room, single);
    EXPECT_EQ(shared.Rows[2].Room, single);

    // Two rows in a group of two free rooms get one each; with one free the cell is not free.
    EXPECT_TRUE(c.ProsteVseSkupineProstorov(twoOfGroup, 2, 1));
    c.VpisiNovTermin(twoOfGroup, 2, 1);
    const ModelTermin& split = h.m.ModelTermini[2];
    // Which row gets which room is left open; the smaller and larger index together must be
    // exactly the two members.
    EXPECT_NE(split.Rows[1].Room, split.Rows[2].Room);
    EXPECT_EQ(std::min(split.Rows[1].Room, split.Rows[2].Room), g1);
    EXPECT_EQ(std::max(split.Rows[1].Room, split.Rows[2].Room), g2);
    // G1 alone remains on Wednesday, too few for two rows that need a room each.
    h.m.ModelRooms[g2].Prohibited(3, 1) = true;
    EXPECT_FALSE(c.ProsteVseSkupineProstorov(twoOfGroup, 3, 1));
}

// The room of a group row is its least-loaded usable member at the cell, the earlier member
// on equal loads; the engine keeps the members in load order between calls, so loads and
// lessons changed from outside must still be seen.
TEST_F(ConstructionFixture, LeastLoadedMemberOfAGroupFollowsLoadsAndLessons) {
    const int u = h.AddUnit("1A");
    const int v = h.AddUnit("1B");
    const int t = h.AddTeacher("T");
    const int s = h.AddTeacher("S");
    const int a = h.AddRoom("A");
    const int b = h.AddRoom("B");
    const int c3 = h.AddRoom("C");
    const int group = h.AddRoomGroup("$G", {0, a, b, c3});
    const int block = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0, group}, 1);
    const int other = h.AddBlock(h.GroupOfUnit(v), {0, s}, {0, c3}, 1);
    Construction& c = Start();
    // Writes straight into the engine's load table, without telling the engine that its stored
    // order may be out of date.
    const auto load = [&](int room, float value) { c.Frames().RoomLoads[room].Load(1, 4) = value; };

    EXPECT_EQ(c.NajdiProstor(block, group, 1, 4), a) << "equal loads: the first member";
    load(a, 0.5f);
    load(b, 0.25f);
    load(c3, 0.25f);
    EXPECT_EQ(c.NajdiProstor(block, group, 1, 4), b) << "the lowest load, the earlier of two";
    // A load of 1000 or more rules a room out altogether, so C with 0.25 is next, ahead of A with
    // 0.5.
    load(b, 2000.0f);
    EXPECT_EQ(c.NajdiProstor(block, group, 1, 4), c3);
    // This block has a different unit and teacher, so writing it changes nothing for the tested
    // block except that C is occupied.
    c.VpisiNovTermin(other, 1, 4);  // C is taken
    EXPECT_EQ(c.NajdiProstor(block, group, 1, 4), a);
    h.m.ModelRooms[a].Prohibited(1, 4) = true;
    // 0 is the answer when no member can be used.
    EXPECT_EQ(c.NajdiProstor(block, group, 1, 4), 0) << "B alone is left, loaded 1000 or more";
    load(b, 0.0f);
    // Once its load is back below the limit, B must be found again: being ruled out is not
    // remembered.
    EXPECT_EQ(c.NajdiProstor(block, group, 1, 4), b);
    // A is prohibited at period 4 only, and at period 5 the loads were left alone, so the first
    // member wins there.
    EXPECT_EQ(c.NajdiProstor(block, group, 1, 5), a) << "another cell keeps its own order";
}

TEST_F(ConstructionFixture, DifficultyDrawsHighToLightDaysAndLowToHeavyDays) {
    const int u = h.AddUnit("1A");
    const int t = h.AddTeacher("T");
    const int heavy = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0}, 4);
    h.m.ModelBlocks[heavy].Difficulty = kHigh;
    // Three difficult lessons on Monday, one on Tuesday and none on the other days.
    h.Place(heavy, 1, 1);
    h.Place(heavy, 1, 2);
    h.Place(heavy, 1, 3);
    h.Place(heavy, 2, 1);
    const int s = h.AddTeacher("S");
    // The lesson placed in the first turn stays in the model for the second, but it stands on
    // Wednesday or later and Monday with three remains the heaviest day.
    for (int difficulty : {kHigh, kLow}) {
        const int b = h.AddBlock(h.GroupOfUnit(u), {0, s}, {0}, 1);
        h.m.ModelBlocks[b].Difficulty = difficulty;
        Construction& c = Start();
        OpenFrame(h.GroupOfUnit(u));
        c.RazporediTermin(b);
        const auto byDay = LessonsOf(b);
        ASSERT_EQ(byDay.size(), 1u);
        if (difficulty == kHigh) {
            EXPECT_GE(byDay.begin()->first, 3) << "a high difficulty goes to a day without any";
        } else {
            EXPECT_EQ(byDay.begin()->first, 1) << "a low difficulty goes to the heaviest day";
        }
        // The next turn builds a new engine over the same model, and this block must not appear
        // there with periods to place.
        h.m.ModelBlocks[b].HoursLeft = 0;
    }
}

TEST_F(ConstructionFixture, BlocksThatCouldLoopForEverAreGivenUp) {
    const int u = h.AddUnit("1A");
    const int t = h.AddTeacher("T");
    // A list with nothing but the unused position 0, so the group has no members.
    const int empty = h.AddRoomGroup("$EMPTY", {0});
    const int noMembers = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0, empty}, 2);
    const int noLength = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0}, 3);
    // A length of 0 gives lessons of 0 periods, which would never bring the hours left down to 0.
    h.m.ModelBlocks[noLength].BlockLength = 0;
    const int s = h.AddTeacher("S");
    const int scoresBelowZero = h.AddBlock(h.GroupOfUnit(u), {0, s}, {0}, 1);
    Construction& c = Start();
    OpenFrame(h.GroupOfUnit(u));
    // A teacher whose centre lies far beyond the day makes every position score below 0.
    c.Frames().TeacherProfiles[s].Spread = 15;
    // The distance term comes to roughly 20 x 15 x (15 - 985) = -291000, far more than the base of
    // about 100000 can make up for.
    c.Frames().TeacherProfiles[s].Centre = 1000.0f;
    c.Construct();
    EXPECT_EQ(h.m.ModelBlocks[noMembers].HoursGivenUp, 2);
    EXPECT_EQ(h.m.ModelBlocks[noLength].HoursGivenUp, 3);
    EXPECT_EQ(h.m.ModelBlocks[scoresBelowZero].HoursGivenUp, 1);
    EXPECT_EQ(h.m.ModelTermini.Last(), 0);
    // The same data through rounds two and three still end.
    c.SetOptions({false, true, true, 7});
    // Runs the same engine again on blocks already given up. Coming back from this call is the
    // main point, since an endless loop would hang the test.
    c.Construct();
    EXPECT_FALSE(c.ThirdRoundRunning());
}

// An empty group in the only row of a block leads to giving the block up; beside other rows it is
// treated like a row without a room, and the lesson is written with room 0.
TEST_F(ConstructionFixture, RoomGroupWithoutMembersIsNoRoomInARowOfSeveral) {
    const int u = h.AddUnit("1A");
    const int t1 = h.AddTeacher("T1");
    const int t2 = h.AddTeacher("T2");
    const int empty = h.AddRoomGroup("$EMPTY", {0});
    const int r = h.AddRoom("R");
    const int b = h.AddBlock(h.GroupOfUnit(u), {0, t1, t2}, {0, r, empty}, 1);
    Construction& c = Start();
    OpenFrame(h.GroupOfUnit(u));
    EXPECT_TRUE(c.ProsteVseSkupineProstorov(b, 1, 1));
    const float score = c.TockeRazporeda(b);
    // A room group adds 2 / members to the score, so a group with none must not be divided by,
    // which would give infinity.
    EXPECT_TRUE(std::isfinite(score));
    EXPECT_GT(score, 0.0f);
    c.Construct();
    EXPECT_EQ(h.m.ModelBlocks[b].HoursLeft, 0);
    EXPECT_EQ(h.m.ModelTermini[1].Rows[2].Room, 0);
}

TEST_F(ConstructionFixture, BuildingBrakeRefusesARoomInAnotherBuildingNextToALesson) {
    const int u = h.AddUnit("1A");
    const int t = h.AddTeacher("T");
    const int home = h.AddRoom("A1");
    const int near = h.AddRoom("A2");
    const int far = h.AddRoom("B1");
    h.m.ModelRooms[home].BuildingId = 1;
    h.m.ModelRooms[near].BuildingId = 1;
    h.m.ModelRooms[far].BuildingId = 2;
    // The far room comes first, so with equal loads it wins unless the brake rules it out.
    const int either = h.AddRoomGroup("$E", {0, far, near});
    const int before = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0, home}, 1);
    const int b = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0, either}, 1);
    h.Place(before, 1, 1, {0, home});
    // These calls ask questions and write nothing, so both turns can share one model.
    for (bool brake : {false, true}) {
        Construction& c = Start({brake, false, false, 7});
        EXPECT_EQ(c.ProstProstor(b, far, 1, 2), !brake);
        EXPECT_TRUE(c.ProstProstor(b, near, 1, 2));
        // Periods 2 and 3 lie between this cell and the lesson in the other building, so the brake
        // does not apply.
        EXPECT_TRUE(c.ProstProstor(b, far, 1, 4)) << "no lesson next to it";
        EXPECT_EQ(c.NajdiProstor(b, either, 1, 2), brake ? near : far);
    }
}

TEST_F(ConstructionFixture, RoundTwoWidensOnlyGivenUpRowsOnSingleGeneralRooms) {
    const int u = h.AddUnit("1A");
    const int t = h.AddTeacher("T");
    const int blocked = h.AddRoom("R1");
    const int spare = h.AddRoom("R2");
    // The flag marks a specialised room, which round two must not swap for a general one.
    const int lab = h.AddRoom("LAB", true);
    const int g1 = h.AddRoom("G1");
    const int g2 = h.AddRoom("G2");
    const int pair = h.AddRoomGroup("$G", {0, g1, g2});
    const int common = h.AddCommonRoomsGroup();
    // Shutting these rooms makes the three blocks that need them fail in round one. R2 stays open,
    // both for the widened row and for the block that is placed at once.
    for (int room : {blocked, lab, g1, g2}) {
        for (int d = 1; d <= 5; ++d) {
            for (int p = 0; p < kPeriods; ++p) h.m.ModelRooms[room].Prohibited(d, p) = true;
        }
    }
    const int widened = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0, blocked}, 1);
    const int specialised = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0, lab}, 1);
    const int group = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0, pair}, 1);
    const int placed = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0}, 1);
    // A second row on a single general room, the kind round two would widen. It has to stay as it
    // is because the block is placed in round one.
    h.m.ModelBlocks[placed].Rows.push_back({0, 0, t, spare});  // never given up
    Construction& c = Start({false, true, false, 7});
    c.Construct();
    // Round two rewrites the row in the model itself: the single room is replaced by the group of
    // common rooms.
    EXPECT_EQ(h.m.ModelBlocks[widened].Rows[1].Room, common);
    EXPECT_EQ(h.m.ModelBlocks[widened].HoursLeft, 0);
    EXPECT_EQ(h.m.ModelBlocks[specialised].Rows[1].Room, lab);
    EXPECT_EQ(h.m.ModelBlocks[specialised].HoursGivenUp, 1);
    EXPECT_EQ(h.m.ModelBlocks[group].Rows[1].Room, pair);
    EXPECT_EQ(h.m.ModelBlocks[placed].Rows[2].Room, spare);
    EXPECT_EQ(h.m.ModelBlocks[placed].HoursLeft, 0);
    // One period each of the specialised block and the group block.
    EXPECT_EQ(c.HoursToPlace(), 2);
}

// Round three: a lesson of block P stands on the one cell where block Q can go; P could
// move to Tuesday. Whether it may be displaced depends on its kind.
struct DisplaceCase {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores
    // and requires each name to be unique.
    const char* name;
    char type;
    // Length set on P's block. At 2 the lesson must stay where it is, even though the one placed
    // covers a single period.
    int blockLength;
    bool displaced;
};
// GoogleTest finds this through the namespace of the argument, so it must stay beside the struct;
// without it a failure would print the raw bytes of the case.
void PrintTo(const DisplaceCase& c, std::ostream* os) {
    *os << c.name;
}

class ThirdRoundTest : public ConstructionFixture,
                       public ::testing::WithParamInterface<DisplaceCase> {};

TEST_P(ThirdRoundTest, DisplacesOnlyMovableLessons) {
    const DisplaceCase& k = GetParam();
    const int u = h.AddUnit("1A");
    const int tp = h.AddTeacher("TP");
    const int tq = h.AddTeacher("TQ");
    const int p = h.AddBlock(h.GroupOfUnit(u), {0, tp}, {0}, 1);
    h.m.ModelBlocks[p].BlockLength = k.blockLength;
    const int q = h.AddBlock(h.GroupOfUnit(u), {0, tq}, {0}, 1);
    // Returns the lesson's position in the list of lessons, which is also the value the occupancy
    // tables hold.
    const int lesson = h.Place(p, 1, 1);
    h.m.ModelTermini[lesson].Type = k.type;
    h.m.ModelTeachers[tq].Prohibited(2, 1) = true;  // Q cannot go to Tuesday
    for (auto restore : {ThirdRoundRestore::UndoLog, ThirdRoundRestore::CopyModel}) {
        HandModel before = h;
        ConstructionOptions options{false, false, true, 11, restore};
        Construction& c = Start(options);
        ConstructionFrame& f = c.Frames().UnitGroupFrames[h.GroupOfUnit(u)];
        f.Cells.Clear();
        // Monday is the one cell open to Q, and Tuesday the one place P can move to.
        f.Cells(1, 1) = f.Cells(2, 1) = kFrameUsable;
        c.Construct();
        if (k.displaced) {
            EXPECT_EQ(LessonsOf(q), (std::map<int, std::vector<int>>{{1, {1}}}));
            EXPECT_EQ(LessonsOf(p), (std::map<int, std::vector<int>>{{2, {1}}}));
            // The entry is kept with day 0 instead of being removed; P's new lesson is a separate
            // entry.
            EXPECT_EQ(h.m.ModelTermini[lesson].Day, 0) << "its stored rows go when saved";
            EXPECT_EQ(c.HoursToPlace(), 0);
            const ThirdRoundProgress shown = c.ShowThirdRoundProgress();
            EXPECT_EQ(shown.Changes, "1");
            EXPECT_EQ(shown.Constructed, "2 / 2 = 100.00%");
        } else {
            EXPECT_EQ(LessonsOf(q).size(), 0u);
            EXPECT_EQ(h.m.ModelTermini.Last(), 1);
            EXPECT_EQ(h.m.ModelTermini[lesson].Day, 1);
            // The cell must point to the same lesson as before, not to a copy under another
            // number.
            EXPECT_EQ(h.m.ModelUnits[u].Occupancy(1, 1), lesson);
            EXPECT_EQ(h.m.ModelBlocks[q].HoursLeft, 1);
            EXPECT_EQ(c.HoursToPlace(), 1);
        }
        // One pass is enough when P can move. When it cannot, the search goes on through its
        // passes and ends at 99.
        EXPECT_EQ(c.Passes(), k.displaced ? 1 : 99);
        h = before;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ThirdRoundTest,
                         ::testing::Values(DisplaceCase{"Automatic", kTypeAutomatic, 1, true},
                                           DisplaceCase{"Manual", kTypeManual, 1, true},
                                           DisplaceCase{"Permanent", kTypePermanent, 1, false},
                                           DisplaceCase{"LongBlock", kTypeAutomatic, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConstructionFixture, FailedDisplacementLeavesTheModelAsItWas) {
    const int u = h.AddUnit("1A");
    const int tp = h.AddTeacher("TP");
    const int tq = h.AddTeacher("TQ");
    const int room = h.AddRoom("R");
    const int p = h.AddBlock(h.GroupOfUnit(u), {0, tp}, {0, room}, 1);
    const int q = h.AddBlock(h.GroupOfUnit(u), {0, tq}, {0, room}, 1);
    h.Place(p, 1, 1, {0, room});
    // The model is not put back between the two ways, so anything the first one left behind would
    // show up in the second.
    for (auto restore : {ThirdRoundRestore::UndoLog, ThirdRoundRestore::CopyModel}) {
        Construction& c = Start({false, false, true, 3, restore});
        ConstructionFrame& f = c.Frames().UnitGroupFrames[h.GroupOfUnit(u)];
        f.Cells.Clear();
        f.Cells(1, 1) = kFrameUsable;  // one cell for two blocks
        c.Construct();
        // Neither the trial lesson of Q nor a second one for P may remain in the list.
        EXPECT_EQ(h.m.ModelTermini.Last(), 1);
        EXPECT_EQ(h.m.ModelTermini[1].Day, 1);
        EXPECT_EQ(h.m.ModelUnits[u].Occupancy(1, 1), 1);
        EXPECT_EQ(h.m.ModelRooms[room].Occupancy(1, 1).Termin, 1);
        EXPECT_EQ(h.m.ModelTeachers[tp].Occupancy(1, 1).Termin, 1);
        // Q's teacher was entered in the cell during an attempt at most; 0 means that no lesson is
        // recorded there.
        EXPECT_EQ(h.m.ModelTeachers[tq].Occupancy(1, 1).Termin, 0);
        EXPECT_EQ(h.m.ModelBlocks[p].HoursLeft, 0);
        EXPECT_EQ(h.m.ModelBlocks[q].HoursLeft, 1);
        EXPECT_EQ(c.HoursToPlace(), 1);
    }
}

TEST_F(ConstructionFixture, StoppingRoundThreeKeepsTheHoursConsistent) {
    const int u = h.AddUnit("1A");
    const int t = h.AddTeacher("T");
    const int b = h.AddBlock(h.GroupOfUnit(u), {0, t}, {0}, 3);
    Construction& c = Start({false, false, true, 5});
    // Round one has no room: the frame is shut, and opened once round three has started.
    ConstructionFrame& f = c.Frames().UnitGroupFrames[h.GroupOfUnit(u)];
    // With no open cell, round one gives up all three periods and hands them to round three.
    f.Cells.Clear();
    int calls = 0;
    sink.onYield = [&] {
        // Yields before round three are not counted, so the frame stays shut throughout round one.
        if (!c.ThirdRoundRunning()) return;
        if (++calls == 1) {
            OpenFrame(h.GroupOfUnit(u));
            // The frame was changed from outside in the middle of a run, and the engine has to be
            // told.
            c.ModelChanged();
        }
        if (calls == 3) c.Stop();
    };
    c.Construct();
    EXPECT_FALSE(c.ThirdRoundRunning());
    int left = 0;
    for (int k = 1; k <= LastPosition(h.m.ModelBlocks); ++k) {
        // The total must match the blocks' own counts, where hours left and hours given up are
        // held separately. A count below 0 is taken as 0 so that it cannot hide periods missing
        // elsewhere.
        left += std::max(0, h.m.ModelBlocks[k].HoursLeft) + h.m.ModelBlocks[k].HoursGivenUp;
    }
    EXPECT_EQ(c.HoursToPlace(), left);
    EXPECT_EQ(h.m.ModelBlocks[b].HoursLeft, 1) << "two lessons placed before the stop";
}

TEST_F(ConstructionFixture, EverythingPlacedByRoundOneLeavesRoundsTwoAndThreeNothing) {
    const int u = h.AddUnit("1A");
    const int t = h.AddTeacher("T");
    h.AddBlock(h.GroupOfUnit(u), {0, t}, {0}, 3);
    Construction& c = Start({false, true, true, 5});
    c.Construct();
    EXPECT_EQ(c.HoursToPlace(), 0);
    // With nothing left to place, round three does not begin a single pass.
    EXPECT_EQ(c.Passes(), 0);
    // Three periods make three entries, and the later rounds add none.
    EXPECT_EQ(h.m.ModelTermini.Last(), 3);
}

}  // namespace
}  // namespace dd::timetable
