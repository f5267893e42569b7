#include <gtest/gtest.h>

#include "board/SidePanelWay.h"

using dd::board::OnTheWayTo;

// The side panel and the point where the pointer left a cell high up on the grid, in
// pixels of the page as the board lays them out.
TEST(SidePanelWay, OnTheStraightWayFromTheCellToThePanel) {
    const QRect panel(0, 388, 280, 203);
    const QPoint left(331, 152);
    struct Case {
        QPoint at;
        bool on;
        const char* what;
    } cases[] = {
        {{100, 500}, true, "over the panel"},
        {{250, 386}, true, "just above it, coming down"},
        {{320, 170}, true, "the first step down and left"},
        {{200, 300}, true, "across the teacher list"},
        {{290, 250}, true, "steeply down, still towards its corner"},
        {{300, 152}, false, "straight left: passes above it"},
        {{331, 300}, false, "straight down the grid's edge"},
        {{340, 160}, false, "back to the right"},
        {{331, 152}, false, "not moved"},
        {{-10, 600}, false, "past the panel"},
    };
    for (const Case& c : cases) EXPECT_EQ(OnTheWayTo(left, c.at, panel), c.on) << c.what;
}
