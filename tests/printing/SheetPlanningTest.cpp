// How a tabular timetable's period columns go on over sheets, with exact widths: the rule of
// printing/SheetPlanning.h over the columns' demands, and each band of rows planned from its
// own rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "printing/PageSheets.h"
#include "printing/SheetPlanning.h"

namespace dd::printing {
namespace {

PeriodColumn lesson(int day, int need, int least = 0) {
    return PeriodColumn{day, ColumnDemand{least ? least : need / 3, need, 0, true}};
}
// A period the kind's widths give 670 twips.
PeriodColumn kindWide(int day, int need, int least) {
    return PeriodColumn{day, ColumnDemand{least, need, 670, true}};
}
PeriodColumn empty(int day, int heading) {
    return PeriodColumn{day, ColumnDemand{heading, heading, 0, false}};
}

TEST(SheetPlanningTest, SheetsHoldALessonAndOnlyTheLastOfARunKeepsSpare) {
    struct Case {
        const char* what;
        std::vector<PeriodColumn> columns;
        int room;
        int leastPeriods;
        bool newPageEachDay;
        std::vector<size_t> starts;
        std::vector<int> widths;
        std::array<ColumnDemand, 6> dayNames{};
    };
    const Case cases[] = {
        {"the band's last periods are empty: they go with its last lesson onto a sheet of their "
         "own rather than make the texts before them smaller",
         {lesson(1, 3000, 1000), lesson(1, 3000, 1000), lesson(1, 3000, 1000), empty(1, 300),
          empty(2, 300), empty(2, 300), empty(2, 300), empty(2, 300)},
         10000,
         3,
         false,
         {0, 2},
         {5000, 5000, 3000, 300, 300, 300, 300, 300}},
        {"empty periods after a full sheet stay on it; the next lesson starts the next sheet",
         {lesson(1, 3000), lesson(1, 3000), lesson(1, 3000), empty(1, 300), empty(1, 300),
          lesson(2, 2000)},
         10000,
         2,
         false,
         {0, 5},
         {3080, 3080, 3080, 380, 380, 2000}},
        {"periods without a lesson stay beside long texts, which are cut down to the kind's "
         "width where they must",
         {kindWide(1, 2000, 1600), kindWide(1, 2000, 1600), kindWide(1, 2000, 1600), empty(1, 200),
          empty(1, 200), empty(1, 200), empty(1, 200)},
         5000,
         14,
         true,
         {0},
         {1400, 1400, 1400, 200, 200, 200, 200}},
        {"periods without a lesson that the sheet cannot hold even at the least widths: it "
         "ends before its last period with a lesson, which goes on with them",
         {lesson(1, 1000, 800), lesson(1, 1000, 800), lesson(1, 1000, 800), empty(1, 300),
          empty(1, 300), empty(1, 300), empty(2, 300), empty(2, 300), empty(2, 300)},
         4000,
         1,
         false,
         {0, 2},
         {2000, 2000, 1000, 300, 300, 300, 300, 300, 300}},
        {"a row takes no more sheets than at the kind's widths, even where their needs do not "
         "fit",
         {lesson(1, 5000, 1000), lesson(1, 5000, 1000), lesson(1, 5000, 1000),
          lesson(1, 5000, 1000), lesson(1, 5000, 1000)},
         10000,
         3,
         false,
         {0, 3},
         {3334, 3333, 3333, 5000, 5000}},
        {"the spare of a sheet the row goes on after goes evenly to its periods; "
         "the last keeps its own",
         {lesson(1, 3000), empty(1, 300), lesson(1, 3000), lesson(1, 3000), lesson(2, 2000),
          lesson(2, 2000)},
         10000,
         2,
         false,
         {0, 4},
         {3175, 475, 3175, 3175, 2000, 2000}},
        {"a day's name over one narrow period is whole while the period beside it gives room",
         {lesson(1, 500, 300), lesson(2, 2000, 500)},
         3000,
         2,
         false,
         {0},
         {1500, 1500},
         {ColumnDemand{}, ColumnDemand{800, 1500, 0, false}}},
        {"a day's name over periods without a lesson widens them evenly",
         {empty(1, 200), empty(1, 200), lesson(2, 1000)},
         10000,
         3,
         false,
         {0},
         {501, 500, 1000},
         {ColumnDemand{}, ColumnDemand{1001, 1001, 0, false}}},
        {"a new page for each day: every day starts a sheet, one without a lesson too (which is "
         "left off the page)",
         {empty(1, 300), lesson(2, 1000), lesson(2, 1000), empty(3, 300), empty(3, 300),
          lesson(4, 1000), lesson(5, 1000)},
         10000,
         3,
         true,
         {0, 1, 3, 5, 6},
         {300, 1000, 1000, 300, 300, 1000, 1000}},
        {"a new page for each day: a long day goes on over sheets of its own",
         {lesson(1, 1000), lesson(2, 4000), lesson(2, 4000), lesson(2, 4000), lesson(3, 1000)},
         10000,
         2,
         true,
         {0, 1, 3, 4},
         {1000, 5000, 5000, 4000, 1000}},
    };
    for (const Case& c : cases) {
        const SheetPlan plan =
            PlanSheets(c.columns, c.dayNames, c.room, c.leastPeriods, c.newPageEachDay);
        EXPECT_EQ(plan.starts, c.starts) << c.what;
        EXPECT_EQ(plan.widths, c.widths) << c.what;
    }
}

// --- The best breaks, checked against every set of breaks ------------------------------------

// What a plan misses, judged here from the widths alone: the width its sheets take past the
// room, the width the cut texts miss of their least size, then what they miss of their full
// size beyond that, the days left off (on sheets without a lesson), and the sheets it prints.
struct Judged {
    long long past = 0;
    long long cut = 0;
    long long smaller = 0;
    size_t hidden = 0;
    size_t sheets = 0;
    bool bareDayCramped = false;  // a day's part without a lesson on a sheet with a shortfall
    auto key() const { return std::tuple(past, cut, smaller, hidden, sheets); }
};

void addShortfall(Judged& j, long long& sheetShortfall, const ColumnDemand& text, int width) {
    const int least = std::min(text.least, text.need);
    const long long cut = std::max(0, least - width);
    const long long smaller = std::max(0, text.need - width) - cut;
    j.cut += cut;
    j.smaller += smaller;
    sheetShortfall += cut + smaller;
}

// The column rule's widths for the columns [begin, end) on one sheet, each day's name asking
// its part of them for its share.
std::vector<int> ruleWidths(const std::vector<PeriodColumn>& columns,
                            const std::array<ColumnDemand, 6>& dayNames, size_t begin, size_t end,
                            int room) {
    std::vector<ColumnDemand> demands;
    for (size_t i = begin; i < end; ++i) demands.push_back(columns[i].demand);
    for (size_t a = begin; a < end;) {
        size_t b = a;
        while (b < end && columns[b].day == columns[a].day) ++b;
        ShareHeading(demands, a - begin, b - begin, dayNames[size_t(columns[a].day)]);
        a = b;
    }
    return LayOutColumnsOnOnePage(demands, room);
}

// The sheets [starts[s], starts[s + 1]) of the columns [begin, end) at the given widths.
Judged judge(const std::vector<PeriodColumn>& columns, const std::array<ColumnDemand, 6>& dayNames,
             const std::vector<size_t>& starts, size_t end, const std::vector<int>& widths,
             int room) {
    Judged j;
    for (size_t s = 0; s < starts.size(); ++s) {
        const size_t sheetEnd = s + 1 < starts.size() ? starts[s + 1] : end;
        bool anyLesson = false;
        int taken = 0;
        for (size_t i = starts[s]; i < sheetEnd; ++i) {
            anyLesson = anyLesson || columns[i].demand.content;
            taken += widths[i];
        }
        if (!anyLesson) {
            // Left off the page, but within the room like any sheet.
            j.past += std::max(0, taken - room);
            for (size_t i = starts[s]; i < sheetEnd; ++i)
                j.hidden += i == starts[s] || columns[i].day != columns[i - 1].day;
            continue;
        }
        ++j.sheets;
        long long shortfall = std::max(0, taken - room);
        j.past += shortfall;
        bool bareDay = false;
        for (size_t a = starts[s]; a < sheetEnd;) {
            size_t b = a;
            int width = 0;
            bool lesson = false;
            for (; b < sheetEnd && columns[b].day == columns[a].day; ++b) {
                width += widths[b];
                lesson = lesson || columns[b].demand.content;
                for (const ColumnDemand& text : columns[b].texts)
                    addShortfall(j, shortfall, text, widths[b]);
            }
            addShortfall(j, shortfall, dayNames[size_t(columns[a].day)], width);
            bareDay = bareDay || !lesson;
            a = b;
        }
        j.bareDayCramped = j.bareDayCramped || (bareDay && shortfall > 0);
    }
    return j;
}

// Whether sheets starting at starts may hold the columns [begin, end): each a lesson (or,
// across the row, only whole days without one, left off the page), a day's empty periods
// before its first lesson and after its last on that lesson's sheet, a day without a lesson
// whole, no more sheets that print than cap.
bool allowed(const std::vector<PeriodColumn>& columns, const std::vector<size_t>& starts,
             size_t end, size_t cap, bool wholeRow) {
    size_t printed = 0;
    for (size_t s = 0; s < starts.size(); ++s) {
        const size_t sheetEnd = s + 1 < starts.size() ? starts[s + 1] : end;
        bool lesson = false;
        for (size_t i = starts[s]; i < sheetEnd; ++i) lesson = lesson || columns[i].demand.content;
        if (!lesson && !wholeRow) return false;
        printed += lesson;
    }
    if (printed > cap) return false;
    // A sheet that begins inside a day has a lesson of that day before it and one after.
    for (size_t k = 1; k < starts.size(); ++k) {
        const size_t at = starts[k];
        if (columns[at].day != columns[at - 1].day) continue;
        bool before = false;
        bool after = false;
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].day == columns[at].day && columns[i].demand.content)
                (i < at ? before : after) = true;
        if (!before || !after) return false;
    }
    return true;
}

ColumnDemand randomText(std::mt19937& random, int most) {
    std::uniform_int_distribution<int> need(100, most);
    ColumnDemand text;
    text.need = need(random);
    text.least = std::uniform_int_distribution<int>(text.need / 3, text.need)(random);
    text.content = true;
    return text;
}

// Small rows of random demands, planned and checked against every set of breaks: the plan keeps
// every rule of a sheet's breaks and no allowed set of breaks has less text cut, then less made
// smaller, then fewer sheets (where a day's part without a lesson stands on a sheet with a text
// cut or made smaller, only because no allowed set of breaks avoids it).
TEST(SheetPlanningTest, ThePlanIsTheBestOfEveryAllowedSetOfBreaks) {
    std::mt19937 random(20261217);
    const auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int trial = 0; trial < 600; ++trial) {
        std::vector<PeriodColumn> columns;
        const int days = between(1, 3);
        std::array<ColumnDemand, 6> dayNames{};
        for (int d = 1; d <= days; ++d) {
            dayNames[size_t(d)] = ColumnDemand{0, 0, 0, false};
            dayNames[size_t(d)].need = between(200, 2400);
            dayNames[size_t(d)].least =
                between(dayNames[size_t(d)].need / 2, dayNames[size_t(d)].need);
            const bool bare = chance(20);
            for (int p = between(1, 4); p > 0; --p) {
                PeriodColumn column{d, ColumnDemand{}};
                const int heading = between(150, 400);
                column.demand = ColumnDemand{heading, heading, chance(50) ? 670 : 0, false};
                column.texts = {column.demand};
                if (!bare && chance(65))
                    for (int t = between(1, 3); t > 0; --t) {
                        const ColumnDemand text = randomText(random, chance(20) ? 6000 : 2200);
                        column.demand.least = std::max(column.demand.least, text.least);
                        column.demand.need = std::max(column.demand.need, text.need);
                        column.demand.content = true;
                        column.texts.push_back(text);
                    }
                columns.push_back(column);
            }
        }
        const int room = between(1500, 7000);
        const int leastPeriods = between(1, 4);
        const bool newPageEachDay = chance(30);
        const std::string what = "trial " + std::to_string(trial);
        const SheetPlan plan = PlanSheets(columns, dayNames, room, leastPeriods, newPageEachDay);
        ASSERT_EQ(plan.widths.size(), columns.size()) << what;

        // The runs: the whole row, or each day.
        std::vector<std::pair<size_t, size_t>> runs;
        for (size_t i = 0; i < columns.size(); ++i)
            if (runs.empty() || (newPageEachDay && columns[i].day != columns[i - 1].day))
                runs.push_back({i, i + 1});
            else
                runs.back().second = i + 1;
        bool pageLesson = false;
        for (const PeriodColumn& c : columns) pageLesson = pageLesson || c.demand.content;
        for (const auto& [begin, end] : runs) {
            std::vector<size_t> starts;
            for (size_t start : plan.starts)
                if (start >= begin && start < end) starts.push_back(start);
            ASSERT_FALSE(starts.empty()) << what;
            ASSERT_EQ(starts.front(), begin) << what;
            bool lesson = false;
            for (size_t i = begin; i < end; ++i) lesson = lesson || columns[i].demand.content;
            // A run without a lesson is left off, but for the page's first sheet where the
            // page has none.
            for (size_t s = 0; s < starts.size(); ++s) {
                const size_t sheetEnd = s + 1 < starts.size() ? starts[s + 1] : end;
                bool sheetLesson = false;
                for (size_t i = starts[s]; i < sheetEnd; ++i)
                    sheetLesson = sheetLesson || columns[i].demand.content;
                const bool pageFirst = !pageLesson && begin == 0 && s == 0;
                for (size_t i = starts[s]; i < sheetEnd; ++i)
                    EXPECT_EQ(plan.shows(i), sheetLesson || pageFirst) << what << ", column " << i;
            }
            if (!lesson) continue;
            // Every sheet but the run's last spreads what the rule leaves.
            for (size_t s = 0; s + 1 < starts.size(); ++s) {
                int sum = 0;
                for (size_t i = starts[s]; i < starts[s + 1]; ++i) sum += plan.widths[i];
                EXPECT_GE(sum, room) << what << ", sheet " << s;
            }
            const size_t n = end - begin;
            const size_t cap = (n + size_t(leastPeriods) - 1) / size_t(leastPeriods);
            EXPECT_TRUE(allowed(columns, starts, end, cap, !newPageEachDay)) << what;
            const Judged got = judge(columns, dayNames, starts, end, plan.widths, room);
            // Every set of breaks of the run, each sheet at the rule's widths.
            Judged best;
            bool found = false;
            bool foundRoomy = false;
            for (unsigned mask = 0; mask < (1u << (n - 1)); ++mask) {
                std::vector<size_t> breaks{begin};
                for (size_t i = 1; i < n; ++i)
                    if (mask >> (i - 1) & 1) breaks.push_back(begin + i);
                if (!allowed(columns, breaks, end, cap, !newPageEachDay)) continue;
                std::vector<int> widths(columns.size());
                for (size_t s = 0; s < breaks.size(); ++s) {
                    const size_t sheetEnd = s + 1 < breaks.size() ? breaks[s + 1] : end;
                    const std::vector<int> w =
                        ruleWidths(columns, dayNames, breaks[s], sheetEnd, room);
                    std::copy(w.begin(), w.end(), widths.begin() + long(breaks[s]));
                }
                const Judged j = judge(columns, dayNames, breaks, end, widths, room);
                const bool roomy = !j.bareDayCramped;
                if (!found || (roomy && !foundRoomy) ||
                    (roomy == foundRoomy && j.key() < best.key())) {
                    best = j;
                    found = true;
                    foundRoomy = roomy;
                }
            }
            ASSERT_TRUE(found) << what;
            EXPECT_EQ(got.key(), best.key())
                << what << ": cut " << got.cut << " for " << best.cut << ", smaller " << got.smaller
                << " for " << best.smaller << ", sheets " << got.sheets << " for " << best.sheets;
            EXPECT_EQ(got.bareDayCramped, !foundRoomy) << what;
        }
    }
}

// A row as real schools print it: a long first day whose last periods are empty, a day after it
// that begins with empty periods.
std::vector<PeriodColumn> days(const std::vector<std::pair<int, std::vector<int>>>& needs) {
    std::vector<PeriodColumn> columns;
    for (const auto& [day, periods] : needs)
        for (int need : periods)
            columns.push_back(need > 0 ? lesson(day, need, need / 2) : empty(day, -need));
    return columns;
}

// The cases where texts were cut beside room the sheets had: each plan keeps its texts whole
// where the run's sheets can, and its breaks where a reader looks for them.
TEST(SheetPlanningTest, TextsAreCutOnlyWhereNoAllowedSheetsHoldThem) {
    const ColumnDemand tuesday{700, 820, 0, false};
    std::array<ColumnDemand, 6> names{};
    names[1] = ColumnDemand{650, 780, 0, false};
    names[2] = tuesday;
    names[3] = ColumnDemand{800, 1100, 0, false};
    names[4] = ColumnDemand{750, 900, 0, false};
    names[5] = ColumnDemand{600, 700, 0, false};
    struct Case {
        const char* what;
        std::vector<PeriodColumn> columns;
        int room;
        int leastPeriods;
        bool newPageEachDay;
        std::vector<size_t> starts;
    };
    const Case cases[] = {
        {"a day's empty first period goes with its first lesson, not onto the sheet before, "
         "where it would squeeze the texts (Monday's six lessons, nine empty periods, then "
         "Tuesday's empty period 0)",
         days({{1,
                {-250, 1140, 1140, 1140, 1140, 1140, 1140, -250, -250, -250, -250, -250, -250, -250,
                 -250, -250}},
               {2, {-250, 1140, 1140, 1140, 1140, 1140, 1140, -250, -250}}}),
         10500,
         9,
         false,
         {0, 16}},
        {"a day's empty first period beside a sheet's lessons (Wednesday 0): it starts the next "
         "sheet with Wednesday's first lesson",
         days({{2, {-250, 1300, 1300, 1300, 1300, 1300, 1300, 1300}},
               {3, {-250, 1300, 1300, 1300, 1300, 1300, 1300, 1300}}}),
         10500,
         9,
         false,
         {0, 8}},
        {"a sheet need not take the kind's count of periods and squeeze them: the break falls "
         "where no text is made smaller (Wednesday 1 to 5, then Thursday 1 to 5)",
         days({{3, {1200, 1200, 1200, 1200, 1100}}, {4, {2000, 2000, 2000, 2000, 2000}}}),
         8500,
         8,
         false,
         {0, 6}},
        {"no sheet for one period's lessons beside the empty periods after them while the "
         "sheets can share the day (Friday 6 and nine empty periods)",
         days({{5,
                {1000, 1000, 1000, 1000, 1000, 1000, -250, -250, -250, -250, -250, -250, -250, -250,
                 -250}}}),
         6000,
         8,
         false,
         {0, 4}},
        {"a new page for each day: Monday's sheet holds no Tuesday without a lesson",
         days({{1, {900, 900}}, {2, {-300, -300}}, {3, {-300, -300}}}),
         8000,
         14,
         true,
         {0, 2, 4}},
    };
    for (const Case& c : cases) {
        const SheetPlan plan =
            PlanSheets(c.columns, names, c.room, c.leastPeriods, c.newPageEachDay);
        EXPECT_EQ(plan.starts, c.starts) << c.what;
        std::vector<PeriodColumn> judged = c.columns;
        for (PeriodColumn& column : judged) column.texts = {column.demand};
        for (size_t s = 0; s < plan.starts.size(); ++s) {
            const size_t end = s + 1 < plan.starts.size() ? plan.starts[s + 1] : c.columns.size();
            if (!plan.shows(plan.starts[s])) continue;
            const Judged sheet = judge(judged, names, {plan.starts[s]}, end, plan.widths, c.room);
            EXPECT_EQ(sheet.past, 0) << c.what << ", sheet " << s + 1;
            EXPECT_EQ(sheet.cut, 0) << c.what << ", sheet " << s + 1;
            EXPECT_EQ(sheet.smaller, 0) << c.what << ", sheet " << s + 1;
        }
    }
}

// A band whose last day has no lesson, with a new page for each day: where that day cannot
// stand beside the day before it without a sheet more, the page prints no sheet for it; its
// columns are not shown, and the rows of the page have no cells for them. A page with no
// lesson at all prints its first sheet alone.
TEST(SheetPlanningTest, ADayWithoutALessonThatWouldTakeASheetOfItsOwnIsLeftOffThePage) {
    const std::vector<PeriodColumn> columns{lesson(1, 3000), lesson(1, 3000), lesson(2, 3000),
                                            lesson(2, 3000), empty(3, 2500),  empty(3, 2500)};
    const SheetPlan plan = PlanSheets(columns, {}, 6000, 2, true);
    EXPECT_EQ(plan.starts, (std::vector<size_t>{0, 2, 4}));
    EXPECT_EQ(plan.hidden, (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_EQ(plan.sheets(), 2);
    EXPECT_FALSE(plan.cramped);
    // The row of the days' names: the names' column, then each day over its two periods.
    const auto dayRow = [](int days) {
        ReportRow row;
        row.Columns.push_back(ReportColumn{});
        for (int d = 0; d < days; ++d) {
            ReportColumn name;
            name.FirstColumn = 2 * d;
            name.ColumnCount = 2;
            row.Columns.push_back(name);
        }
        return row;
    };
    const ReportRow shown = RowOnSheets(dayRow(3), plan);
    ASSERT_EQ(shown.Columns.size(), 3u);
    EXPECT_EQ(shown.Columns[1].FirstColumn, 0);
    EXPECT_EQ(shown.Columns[2].FirstColumn, 2);
    EXPECT_EQ(shown.Columns[2].Width, 6000);
    EXPECT_TRUE(shown.Columns[2].PageBreakBefore);
    // A day without a lesson before the first with one: the first shown day starts no sheet
    // beside the names' column.
    const std::vector<PeriodColumn> late{empty(1, 2000), empty(1, 2000), lesson(2, 3000),
                                         lesson(2, 3000)};
    const SheetPlan lateStart = PlanSheets(late, {}, 6000, 2, true);
    EXPECT_EQ(lateStart.hidden, (std::vector<bool>{true, true, false, false}));
    const ReportRow lateRow = RowOnSheets(dayRow(2), lateStart);
    ASSERT_EQ(lateRow.Columns.size(), 2u);
    EXPECT_EQ(lateRow.Columns[1].FirstColumn, 2);
    EXPECT_FALSE(lateRow.Columns[1].PageBreakBefore);
    // Across the row a day without a lesson stands beside a day with one where it fits there
    // whole, and is left off the page where it would push that sheet past its room.
    const std::vector<PeriodColumn> roomy{lesson(1, 2000), lesson(1, 2000), empty(2, 500),
                                          empty(2, 500),   lesson(3, 3000), lesson(3, 3000)};
    const SheetPlan beside = PlanSheets(roomy, {}, 6000, 2, false);
    EXPECT_EQ(beside.starts, (std::vector<size_t>{0, 4}));
    EXPECT_EQ(beside.sheets(), 2);
    const std::vector<PeriodColumn> tight{lesson(1, 3000), lesson(1, 3000), empty(2, 2500),
                                          empty(2, 2500),  lesson(3, 3000), lesson(3, 3000)};
    const SheetPlan across = PlanSheets(tight, {}, 6000, 2, false);
    EXPECT_EQ(across.starts, (std::vector<size_t>{0, 2, 4}));
    EXPECT_EQ(across.hidden, (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_EQ(across.sheets(), 2);
    // No lesson on the page: its first sheet prints.
    const std::vector<PeriodColumn> none{empty(1, 4000), empty(1, 4000), empty(2, 4000),
                                         empty(2, 4000)};
    const SheetPlan blank = PlanSheets(none, {}, 6000, 2, true);
    EXPECT_EQ(blank.hidden, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(blank.sheets(), 1);
}

// Two bands of one table whose long texts stand in different periods of one day: each band's
// sheets end where its own texts need, and their widths are its own.
TEST(SheetPlanningTest, EachBandOfRowsGetsTheSheetsOfItsOwnTexts) {
    SheetTable table;
    for (int i = 0; i < 8; ++i) table.headings.push_back({1, ColumnDemand{200, 200, 1000, false}});
    const ColumnDemand longText{1000, 4000, 0, true};
    const ColumnDemand shortText{300, 800, 0, true};
    table.objects = {
        {longText, longText, shortText, shortText, shortText, shortText, shortText, shortText},
        {shortText, shortText, shortText, shortText, shortText, shortText, longText, longText}};
    table.firstRow = 4;
    table.width = 10000;
    table.leastPeriods = 3;
    // The head rows (2 and 3) are on every page; they add their headings only.
    const SheetPlan first = PlanPageSheets(table, {2, 3, 4});
    EXPECT_EQ(first.starts, (std::vector<size_t>{0, 2}));
    EXPECT_EQ(first.widths, (std::vector<int>{5000, 5000, 1000, 1000, 1000, 1000, 1000, 1000}));
    const SheetPlan second = PlanPageSheets(table, {2, 3, 5});
    EXPECT_EQ(second.starts, (std::vector<size_t>{0, 6}));
    EXPECT_EQ(second.widths, (std::vector<int>{1667, 1667, 1667, 1667, 1666, 1666, 4000, 4000}));
}

// An individual timetable's table stays on one sheet: on each page the names' column and the
// days are laid out together over the rows that page shows, so a day with long texts only on
// the first page keeps on the second no more than its heading.
TEST(SheetPlanningTest, ATableKeptOnOneSheetHasOnEachPageTheWidthsOfItsOwnRows) {
    SheetTable table;
    table.oneSheet = true;
    table.namesHeading = ColumnDemand{500, 500, 1650, false};
    for (int d = 1; d <= 5; ++d) table.headings.push_back(PeriodColumn{d, {800, 800, 1800, false}});
    const ColumnDemand none{};
    const ColumnDemand shortText{500, 500, 0, true};
    table.objects = {{none, {2000, 6000, 0, true}, {2000, 6000, 0, true}, none, none},
                     {shortText, none, {2500, 7000, 0, true}, none, none}};
    table.names = {{600, 900, 0, true}, {600, 900, 0, true}};
    table.firstRow = 3;
    table.width = 10000;
    // Row 2, the days' names, stands on both pages; it adds their headings only.
    const SheetPlan first = PlanPageSheets(table, {2, 3});
    EXPECT_EQ(first.lead, 900);
    EXPECT_EQ(first.widths, (std::vector<int>{800, 3350, 3350, 800, 800}));
    EXPECT_EQ(first.starts, (std::vector<size_t>{0}));
    const SheetPlan second = PlanPageSheets(table, {2, 4});
    EXPECT_EQ(second.lead, 900);
    EXPECT_EQ(second.widths, (std::vector<int>{800, 800, 5900, 800, 800}));
    EXPECT_EQ(second.starts, (std::vector<size_t>{0}));
    // Room for every column at the width it asks: each with a text gets that width, each
    // without its heading's.
    table.width = 13000;
    const SheetPlan roomy = PlanPageSheets(table, {2, 4});
    EXPECT_EQ(roomy.lead, 1650);
    EXPECT_EQ(roomy.widths, (std::vector<int>{1800, 800, 7000, 800, 800}));
    // The last object with a lesson is the second: the block's rows end with it.
    EXPECT_EQ(table.lessonRowsEnd(), 5u);
    table.objects.push_back({none, none, none, none, none});
    EXPECT_EQ(table.lessonRowsEnd(), 5u);
}

}  // namespace
}  // namespace dd::printing
