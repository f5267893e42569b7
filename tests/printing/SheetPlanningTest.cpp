// How a tabular timetable's period columns go on over sheets, with exact widths: the rule of
// printing/SheetPlanning.h over the columns' demands, and each band of rows planned from its
// own rows.

#include <gtest/gtest.h>

#include <array>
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

TEST(SheetPlanningTest, SheetsTakeWhatFitsNeverStartWithoutALessonAndOnlyTheLastKeepsSpare) {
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
        {"the band's last periods are empty: they stay beside the periods before them, whose "
         "texts are made smaller",
         {lesson(1, 3000, 1000), lesson(1, 3000, 1000), lesson(1, 3000, 1000), empty(1, 300),
          empty(2, 300), empty(2, 300), empty(2, 300), empty(2, 300)},
         10000,
         3,
         false,
         {0},
         {2834, 2833, 2833, 300, 300, 300, 300, 300}},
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
        {"a sheet takes at least the kind's count even where their needs do not fit",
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
        {"a new page for each day: a day without a lesson stands beside the day before it, the "
         "first such day beside the day after it",
         {empty(1, 300), lesson(2, 1000), lesson(2, 1000), empty(3, 300), empty(3, 300),
          lesson(4, 1000), lesson(5, 1000)},
         10000,
         3,
         true,
         {0, 5, 6},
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
    // No lesson on the page: its first sheet prints.
    const std::vector<PeriodColumn> none{empty(1, 4000), empty(1, 4000), empty(2, 4000),
                                         empty(2, 4000)};
    const SheetPlan blank = PlanSheets(none, {}, 6000, 2, true);
    EXPECT_EQ(blank.hidden, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(blank.sheets(), 1);
}

// Two bands of one table whose long texts stand in different periods: each band's sheets
// end where its own texts need, and their widths are its own.
TEST(SheetPlanningTest, EachBandOfRowsGetsTheSheetsOfItsOwnTexts) {
    SheetTable table;
    for (int i = 0; i < 8; ++i)
        table.headings.push_back({i < 4 ? 1 : 2, ColumnDemand{200, 200, 1000, false}});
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
    EXPECT_EQ(first.starts, (std::vector<size_t>{0, 4}));
    EXPECT_EQ(first.widths, (std::vector<int>{4000, 4000, 1000, 1000, 1000, 1000, 1000, 1000}));
    const SheetPlan second = PlanPageSheets(table, {2, 3, 5});
    EXPECT_EQ(second.starts, (std::vector<size_t>{0, 7}));
    EXPECT_EQ(second.widths, (std::vector<int>{1000, 1000, 1000, 1000, 1000, 1000, 4000, 4000}));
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
