/*
 * Checks the numbered text, box and line styles of printed reports against literal expected
 * values. Two tests loop over tables of cases and look up each style by its number. The size tests
 * cover the normal and small sizes held by a text style, and the shared small font switch that
 * decides which of them TextStyleSize returns. That switch outlives a single test, so the code
 * that turns it on also resets it.
 */
#include <gtest/gtest.h>

#include "printing/ReportStyles.h"

namespace dd::printing {
namespace {

struct StyleCase {
    int number;
    const char* font;
    int normal;
    int small;
    bool bold;
    bool italic;
    int color;
    int alignment;
    const char* css;
    // Attribute text with its own spaces at both ends, as in " ColSpan = 2 "; the comparison is
    // exact, so the spaces count.
    const char* extra;
};

TEST(ReportStylesTest, TextStylesAsTabled) {
    InitReportStyles();
    const StyleCase cases[] = {
        {0, "Arial", 10, 10, false, false, 0, kAlignLeft, "TextLeft", ""},
        {5, "Arial", 10, 10, false, false, 4210688, kAlignLeft, "TextLeft", ""},
        {6, "Arial", 10, 10, false, false, 255, kAlignLeft, "TextLeft", ""},
        {8, "Courier New", 8, 6, true, false, 187, kAlignLeft, "Subject", ""},
        {9, "Courier New", 8, 6, false, true, 7798784, kAlignLeft, "Room", ""},
        {10, "Courier New", 8, 6, false, false, 21760, kAlignLeft, "Unit", ""},
        {11, "Courier New", 8, 6, true, false, 7368816, kAlignLeft, "Group", ""},
        {12, "Times New Roman", 6, 5, true, false, 6316128, kAlignRight, "Turn", " ColSpan = 2 "},
        {13, "Arial", 10, 8, false, false, 0, kAlignCenter, "TableHeader", ""},
        {18, "Arial", 8, 8, false, false, 0, kAlignRight, "PageFooterRight", ""},
        {23, "Arial", 12, 12, true, false, 0, kAlignCenter, "SecondHeaderCenter", ""},
        {24, "Arial", 8, 6, false, false, 0, kAlignLeft, "RowHeader", ""},
    };
    for (const StyleCase& c : cases) {
        // A failed EXPECT does not stop the loop, so the trace tells which style number a failure
        // belongs to.
        SCOPED_TRACE(c.number);
        const TextStyle& s = TextStyles(c.number);
        EXPECT_EQ(s.FontName, c.font);
        EXPECT_EQ(s.NormalSize, c.normal);
        EXPECT_EQ(s.SmallSize, c.small);
        EXPECT_EQ(s.Bold, c.bold);
        EXPECT_EQ(s.Italic, c.italic);
        EXPECT_EQ(s.ForeColor, c.color);
        EXPECT_EQ(s.Alignment, c.alignment);
        EXPECT_EQ(s.CssClass, c.css);
        EXPECT_EQ(s.ExtraAttributes, c.extra);
    }
}

TEST(ReportStylesTest, FootersAndHeadersDoNotShrink) {
    // Both ends count: 16 and 23 are checked too. Style 13, just below the range, does shrink,
    // from 10 to 8.
    for (int n = 16; n <= 23; ++n)
        EXPECT_EQ(TextStyles(n).NormalSize, TextStyles(n).SmallSize) << n;
}

TEST(ReportStylesTest, SizeColumnChoosesSizeAndPadding) {
    InitReportStyles();
    EXPECT_EQ(TextStyleSize(13), 10);
    EXPECT_EQ(CurrentTextPadding(), 90);
    // From here the same style number gives its small size: style 13 goes from 10 to 8, and the
    // padding from 90 to 60.
    UseSmallFont();
    EXPECT_EQ(TextStyleSize(13), 8);
    EXPECT_EQ(CurrentTextPadding(), 60);
    // Initialising again must switch the small font off, which also leaves normal sizes for tests
    // that run later in the process.
    InitReportStyles();
    EXPECT_EQ(ReportSmallFont(), 0);
}

TEST(ReportStylesTest, BoxAndLineStyles) {
    struct BoxCase {
        int number, fill, width, border;
        const char* css;
    };
    // Boxes 2 and 3 differ only in draw width, 1 against 2. Box 1 alone has a border colour other
    // than 0, equal to its fill.
    const BoxCase boxes[] = {
        {0, kNoFill, 0, 0, ""},
        {1, 16053492, 1, 16053492, " Class=MarkBorder "},
        {2, kNoFill, 1, 0, " Class=NormalBackground "},
        {3, kNoFill, 2, 0, " Class=NormalBackground "},
        {4, 15662073, 1, 0, " Class=Full "},
        {5, 15661552, 1, 0, ""},
        {6, 255, 1, 0, " Class=Full "},
    };
    for (const BoxCase& c : boxes) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(BoxStyles(c.number).FillColor, c.fill);
        EXPECT_EQ(BoxStyles(c.number).DrawWidth, c.width);
        EXPECT_EQ(BoxStyles(c.number).BorderColor, c.border);
        EXPECT_EQ(BoxStyles(c.number).CssClass, c.css);
    }
    EXPECT_FALSE(LineStyles(0).Visible);
    EXPECT_TRUE(LineStyles(1).Visible);
    EXPECT_EQ(LineStyles(1).Color, 1052688);
    EXPECT_EQ(LineStyles(1).CssClass, " Class=Overline ");
    EXPECT_EQ(TextStyles(99).CssClass, "TextLeft") << "out of the table falls back to entry 0";
}

}  // namespace
}  // namespace dd::printing
