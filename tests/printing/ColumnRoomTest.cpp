#include <gtest/gtest.h>

#include <vector>

#include "ReportFixture.h"
#include "printing/ColumnRoom.h"

namespace dd::printing::test {
namespace {

ColumnDemand col(int least, int need, int want = 0) {
    return {least, need, want, true};
}
ColumnDemand emptyCol(int heading) {
    return {heading / 2, heading, 1000, false};
}

// A table's automatic layout: an empty column takes its heading's width, the others their
// own width where the room holds them all, else their needs and an even share of the rest,
// else a fair share of the room (a column needing less than an equal share gets its need),
// never below their least widths.
TEST(ColumnRoomTest, ColumnsShareTheRoomByNeedAsATablesAutomaticLayoutDoes) {
    struct Case {
        const char* what;
        std::vector<ColumnDemand> columns;
        int room;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"every own width fits", {col(100, 400, 1000), col(100, 900, 1000)}, 5000, {1000, 1000}},
        {"a need above the own width",
         {col(100, 1500, 1000), col(100, 300, 1000)},
         5000,
         {1500, 1000}},
        {"needs fit, the rest shared evenly towards the own widths",
         {col(100, 1500, 1000), col(100, 300, 1000), col(100, 300, 1000)},
         2500,
         {1500, 500, 500}},
        {"empty columns take their headings",
         {emptyCol(250), col(100, 3000), emptyCol(300)},
         2000,
         {250, 1450, 300}},
        {"one wide column among narrow ones",
         {col(200, 500), col(200, 600), col(300, 4000), col(200, 400)},
         4000,
         {500, 600, 2500, 400}},
        {"every column wide: equal shares",
         {col(300, 3000), col(300, 3000), col(300, 3000)},
         3000,
         {1000, 1000, 1000}},
        {"a share above one need", {col(100, 1200), col(100, 5000)}, 4000, {1200, 2800}},
        {"the least widths hold", {col(900, 3000), col(200, 3000)}, 1500, {900, 600}},
        {"a page too narrow for the least widths",
         {col(900, 3000), col(800, 3000)},
         1000,
         {900, 800}},
        {"odd twips go to the leftmost",
         {col(0, 2000), col(0, 2000), col(0, 2000)},
         3002,
         {1001, 1001, 1000}},
        {"no column", {}, 1000, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LayOutColumns(c.columns, c.room), c.widths) << c.what;
}

// No column is wider than its texts need while another's texts are made smaller: when the
// room is short of the needs, every column is at its need or at the common level.
TEST(ColumnRoomTest, NoColumnKeepsSpareWidthWhileAnotherIsShort) {
    const std::vector<ColumnDemand> columns{col(200, 700), col(300, 5200), col(250, 1900),
                                            col(100, 350), col(400, 2600)};
    for (int room = 1250; room <= 10750; room += 500) {
        const std::vector<int> widths = LayOutColumns(columns, room);
        int total = 0;
        int shortLevel = -1;
        for (size_t i = 0; i < columns.size(); ++i) {
            total += widths[i];
            EXPECT_LE(widths[i], columns[i].need);
            EXPECT_GE(widths[i], columns[i].least);
            if (widths[i] < columns[i].need) shortLevel = std::max(shortLevel, widths[i]);
        }
        EXPECT_EQ(total, room) << room;
        for (size_t i = 0; i < columns.size() && shortLevel >= 0; ++i)
            EXPECT_LE(widths[i], shortLevel + 1) << "a column kept spare width at room " << room;
    }
}

// A timetable stays on its sheet: below the least widths its columns share the room fairly, each
// made smaller to its least size before a text of another is cut.
TEST(ColumnRoomTest, OnOnePageTheColumnsShareARoomBelowTheirLeastWidths) {
    EXPECT_EQ(LayOutColumnsOnOnePage({col(900, 3000), col(800, 3000)}, 1000),
              (std::vector<int>{500, 500}));
    // None keeps more than its least width while a text of another is cut.
    EXPECT_EQ(LayOutColumnsOnOnePage({emptyCol(300), col(900, 3000), col(200, 400)}, 1000),
              (std::vector<int>{300, 500, 200}));
    EXPECT_EQ(LayOutColumnsOnOnePage({col(900, 3000), col(200, 400)}, 1500),
              (std::vector<int>{1100, 400}));
}

// A heading over several columns shares what they miss among those with content, at full and
// at least size alike; columns that already hold it change nothing.
TEST(ColumnRoomTest, AHeadingOverSeveralColumnsAsksEachWithContentForAnEvenShare) {
    struct Case {
        const char* what;
        std::vector<ColumnDemand> columns;
        ColumnDemand heading;
        std::vector<int> needs;
        std::vector<int> leasts;
    };
    const Case cases[] = {
        {"the columns hold its full size, not its least",
         {col(100, 600), col(100, 600)},
         col(300, 1000),
         {600, 600},
         {150, 150}},
        {"the missing need split evenly, the odd twip from the left",
         {col(100, 300), col(100, 300), col(100, 300)},
         col(900, 1301),
         {434, 434, 433},
         {300, 300, 300}},
        {"a column without content keeps its heading's width",
         {emptyCol(200), col(100, 300)},
         col(600, 900),
         {200, 700},
         {100, 400}},
        {"no column with content: every one takes a share",
         {emptyCol(200), emptyCol(200)},
         col(300, 1000),
         {500, 500},
         {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ColumnDemand> columns = c.columns;
        ShareHeading(columns, 0, columns.size(), c.heading);
        std::vector<int> needs, leasts;
        for (const ColumnDemand& d : columns) {
            needs.push_back(d.need);
            leasts.push_back(d.least);
        }
        EXPECT_EQ(needs, c.needs);
        EXPECT_EQ(leasts, c.leasts);
    }
}

// A list is one table on its page's width: its bars ask their columns for their share
// before the columns are laid out, and below the least widths the columns share the room
// fairly (their texts then made smaller and cut), never wider than the room.
TEST(ColumnRoomTest, AListStaysOnItsPageWidthWithItsBarsOverItsColumns) {
    const auto bar = [](int least, int need, size_t begin = 0, size_t end = 99) {
        return ColumnSpan{begin, end, {least, need, 0, false}};
    };
    struct Case {
        const char* what;
        std::vector<ColumnDemand> columns;
        std::vector<ColumnSpan> bars;
        int room;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"own widths fit", {col(100, 400, 1000), col(100, 900, 1000)}, {}, 5000, {1000, 1000}},
        {"a bar longer than the columns widens those with content",
         {col(100, 400, 1000), emptyCol(300), col(100, 900, 1000)},
         {bar(800, 3100)},
         5000,
         {1150, 300, 1650}},
        {"a row of totals under the first two columns",
         {col(100, 300), col(100, 300), col(100, 300)},
         {bar(500, 1000, 0, 2)},
         5000,
         {500, 500, 300}},
        {"least widths above the page: each at most its least, fair shares within it",
         {col(3000, 6000), col(2500, 5000), col(200, 400), col(1800, 3600)},
         {},
         6000,
         {2000, 2000, 200, 1800}},
        {"a bar's least widths above the page: the room, no more",
         {col(100, 300), col(100, 300)},
         {bar(7000, 9000)},
         5000,
         {2500, 2500}},
    };
    for (const Case& c : cases) {
        const std::vector<int> widths = LayOutList(c.columns, c.bars, c.room);
        EXPECT_EQ(widths, c.widths) << c.what;
        EXPECT_LE(SpanWidth(widths), c.room) << c.what;
    }
    EXPECT_EQ(SpanWidth({1150, 300, 1650}), 3100);
    EXPECT_EQ(SpanWidth({500, 500, 300}, 0, 2), 1000);
}

class PageColumnRoomTest : public ReportFixture {};

// The margin of the rows at the left is kept at the right as well.
TEST_F(PageColumnRoomTest, IsThePrintableWidthLessBothMargins) {
    EXPECT_EQ(PageColumnRoom(), 10000 - 800);
    SetReportPrinter(nullptr);
    EXPECT_EQ(PageColumnRoom(), 0);
}

}  // namespace
}  // namespace dd::printing::test
