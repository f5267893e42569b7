#include <gtest/gtest.h>

#include "board/CarrierMotion.h"

using dd::board::CarrierMotion;

// The grab point at (480, 195) twips; the pointer at (x, y) pixels.
TEST(CarrierMotion, RaisedOnlyBeyondFourteenTwips) {
    struct Case {
        int x, y, tpp;
        bool raised;
        int dX, dY;
    } cases[] = {
        {32, 13, 15, false, 0, 0},  // on the grab point
        {33, 13, 15, true, 15, 0},  // one pixel right: 15 twips
        {31, 13, 15, true, -15, 0}, {32, 12, 15, true, 0, -15},
        {40, 16, 12, false, 0, 0},   // 480 and 192 twips: 3 away
        {41, 16, 12, false, 0, 0},   // one pixel at 12 twips: 12 away
        {42, 16, 12, true, 24, -3},  // two pixels
    };
    for (const Case& c : cases) {
        const auto move = CarrierMotion(480, 195, c.x, c.y, c.tpp, c.tpp);
        EXPECT_EQ(move.Raised, c.raised) << c.x << "," << c.y << " at " << c.tpp;
        if (!c.raised) continue;
        EXPECT_EQ(move.dX, c.dX);
        EXPECT_EQ(move.dY, c.dY);
    }
}
