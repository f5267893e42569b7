#include <gtest/gtest.h>

#include <vector>

#include "ReportFixture.h"
#include "printing/ColumnRoom.h"

namespace dd::printing::test {
namespace {

// A column short of its need takes what its neighbours' texts leave empty, the nearest first,
// then the page's unused width in even shares; no column gets less than its texts need.
TEST(ColumnRoomTest, AColumnTakesWhatItsTextsNeedFromItsNeighboursAndThenFromThePage) {
    struct Case {
        const char* what;
        std::vector<int> widths, needs;
        int room;
        std::vector<int> fitted;
    };
    const Case cases[] = {
        {"a long room group beside short teachers",
         {500, 1600, 1600, 3000, 960},
         {300, 1000, 900, 1800, 1500},
         0,
         {500, 1600, 1600, 2460, 1500}},
        {"everything fits", {1000, 1000}, {400, 1000}, 5000, {1000, 1000}},
        {"both sides give, not enough", {1000, 1000, 1000}, {900, 1400, 800}, 0, {900, 1300, 800}},
        {"no neighbour has room", {1000, 1000}, {1000, 1500}, 0, {1000, 1000}},
        {"the room is further away", {1000, 1000, 1000}, {1500, 1000, 500}, 0, {1500, 1000, 500}},
        {"two columns short, one neighbour",
         {1000, 2000, 1000},
         {1300, 800, 1500},
         0,
         {1300, 1200, 1500}},
        // The teachers' arrangements: units and subjects far longer than their columns, the
        // turn and period columns wide for their short texts, the table short of the page.
        {"neighbours first, then the page",
         {1500, 1500, 1500, 1500, 1500},
         {3980, 4480, 900, 600, 880},
         10360,
         {3980, 4000, 900, 600, 880}},
        {"the page's unused width in even shares",
         {1000, 1000, 1000},
         {3000, 1000, 3000},
         4000,
         {1500, 1000, 1500}},
        {"an odd twip goes to the leftmost", {1000, 1000}, {2000, 2000}, 2001, {1001, 1000}},
        {"a share larger than one need", {1000, 1000}, {1200, 5000}, 4000, {1200, 2800}},
        {"a table already wider than the page", {6000, 6000}, {7000, 5000}, 10000, {7000, 5000}},
        {"a room too small for the widths adds nothing",
         {3000, 3000},
         {4000, 4000},
         5000,
         {3000, 3000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitColumns(c.widths, c.needs, c.room), c.fitted) << c.what;
}

TEST(ColumnRoomTest, EqualColumnsWidenTogetherAsFarAsTheRoomHoldsThemAll) {
    EXPECT_EQ(FitEqualColumns(1000, 1500, 4, 8000), 1500);  // room enough
    EXPECT_EQ(FitEqualColumns(1000, 3000, 4, 8000), 2000);  // the room decides
    EXPECT_EQ(FitEqualColumns(1000, 3000, 4, 2000), 1000);  // never below the width asked
    EXPECT_EQ(FitEqualColumns(1000, 800, 4, 8000), 1000);   // texts narrower than the width
    EXPECT_EQ(FitEqualColumns(1000, 3000, 0, 8000), 1000);  // no columns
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
