#include <QDate>
#include <QLocale>
#include <tuple>

#include "ReportFixture.h"
#include "printing/PreviewPages.h"
#include "printing/ReportRowDrawing.h"

namespace dd::printing::test {
namespace {

using Kind = RecordingSurface::Kind;

class ReportRowDrawingTest : public ReportFixture {
  protected:
    void SetUp() override {
        ReportFixture::SetUp();
        PageState().OutputTarget = &printer;
        PageState().PageNumber = 1;
        PageState().HorizontalPage = 1;
        AddBlock(false, 0, false, -1, "", false);
    }

    const ReportRow& lastRow() const { return CurrentReport().Blocks.back().Rows.back(); }

    // Draws the last row from y 400 on the printer; returns its bottom.
    int drawLastRow() {
        int y = 400;
        DrawRow(lastRow(), y, 1, false);
        return y;
    }

    // One row of one cell 1000 wide with one line holding one item.
    void itemRow(const QVariant& value, int style, bool padding, int verticalOffset = 0) {
        AddRow(0, false, false, false);
        AddColumn(0, 1000, false, false);
        AddLine(240, 0);
        AddItem(value, style, padding, 0, verticalOffset);
    }

    // A row of cells of the given widths, each holding its name c0, c1, ...
    void cellRow(const std::vector<int>& widths, int breakAt = -1, bool repeatFirst = false) {
        AddRow(0, false, false, false);
        for (size_t i = 0; i < widths.size(); ++i) {
            AddColumn(2, widths[i], i == 0 && repeatFirst, static_cast<int>(i) == breakAt);
            AddLine(240, 0);
            AddItem(QString("c%1").arg(i), 0, false, 0, 0);
        }
    }
};

TEST_F(ReportRowDrawingTest, RowIsGapTallestCellGapHighAndBoxesSpanIt) {
    AddRow(0, false, false, false);
    AddColumn(2, 1000, false, false);
    AddLine(240, 0);
    AddItem("A", 0, false, 0, 0);
    AddColumn(3, 1000, false, false);
    AddLine(210, 0);
    AddItem("B1", 0, false, 0, 0);
    AddLine(240, 0);
    AddItem("B2", 0, false, 0, 0);

    EXPECT_EQ(drawLastRow(), 400 + 540);
    const auto boxes = printer.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.y1, 400);
        EXPECT_EQ(box.y2, 940);
    }
    EXPECT_EQ(boxes[1].width, 2) << "box style 3 draws a 2-pixel border";
    EXPECT_EQ(printer.findText("A")->y1, 445);
    EXPECT_EQ(printer.findText("B1")->y1, 445);
    EXPECT_EQ(printer.findText("B2")->y1, 655);

    AddRow(100, false, false, false);
    AddCell("T", 0, 0, 1000, 240);
    EXPECT_EQ(drawLastRow(), 400 + 100 + 45 + 240 + 45);
    EXPECT_EQ(printer.findText("T")->y1, 545) << "TopOffset lowers the contents";
}

TEST_F(ReportRowDrawingTest, RunningTextRowIsAsHighAsItsLines) {
    AddRunningTextRow();
    AddCell("line", 2, 0, 1000, 180);
    EXPECT_FALSE(lastRow().RepeatAsHeader || lastRow().NewTable || lastRow().Border);
    EXPECT_EQ(drawLastRow(), 400 + 180);
    EXPECT_EQ(printer.findText("line")->y1, 400) << "its text stands at its top";
    ASSERT_EQ(printer.boxes().size(), 1u);
    EXPECT_EQ(printer.boxes()[0].y2, 580);

    AddRow(0, false, false, false);
    AddCell("table", 2, 0, 1000, 180);
    EXPECT_EQ(drawLastRow(), 400 + 45 + 180 + 45) << "other rows keep their gaps";
}

TEST_F(ReportRowDrawingTest, MeasuringDrawsNothing) {
    AddRow(0, false, false, false);
    AddCell("A", 2, 0, 1000, 240);
    int y = 400;
    DrawRow(lastRow(), y, 1, true);
    EXPECT_EQ(y, 730);
    y = 400;
    DrawRow(lastRow(), y, 2, false);
    EXPECT_EQ(y, 730);
    EXPECT_EQ(printer.drawCount(), 0);
}

TEST_F(ReportRowDrawingTest, ItemsOfWidthZeroShareTheCell) {
    AddRow(0, false, false, false);
    AddColumn(0, 1000, false, false);
    AddLine(240, 0);
    for (const char* t : {"a", "b", "c"}) AddItem(t, 0, false, 0, 0);
    drawLastRow();
    EXPECT_EQ(printer.findText("a")->x1, 400);
    EXPECT_EQ(printer.findText("b")->x1, 733);
    EXPECT_EQ(printer.findText("c")->x1, 1066);
}

TEST_F(ReportRowDrawingTest, FirstItemWithAWidthMakesEveryItemUseItsOwn) {
    AddRow(0, false, false, false);
    AddColumn(0, 1000, false, false);
    AddLine(240, 0);
    AddItem("a", 0, false, 500, 0);
    AddItem("b", 4, false, 0, 0);
    drawLastRow();
    EXPECT_EQ(printer.findText("a")->x1, 400);
    // The second item starts at 900 with width 0: its right-aligned text ends 30 before it.
    EXPECT_EQ(printer.findText("b")->x1, 900 - 30 - 100);
}

TEST_F(ReportRowDrawingTest, HorizontalPlacementByAlignmentPaddingAndSizes) {
    struct Case {
        int style;
        bool padding;
        bool small;
        double x;
        double size;
    };
    // "ab" is 2 x 10 twips per point wide in the recorder's metrics; cells start at 400.
    const Case cases[] = {
        {0, true, false, 400 + 90, 10},                // padded left: 90 in
        {0, true, true, 400 + 60, 10},                 // 60 with the small sizes
        {0, false, false, 400, 10},                    // unpadded left: at the edge
        {4, false, false, 1400 - 30 - 200, 10},        // unpadded right: 30 before the edge
        {4, true, false, 1400 - 90 - 200, 10},         // padded right
        {2, true, false, 400 + (1000 - 200) / 2, 10},  // centred ignores padding
        {13, true, false, 400 + (1000 - 200) / 2, 10},
        {13, true, true, 400 + (1000 - 160) / 2, 8},  // style 13 is 8 points small
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " small " << c.small);
        printer.reset();
        c.small ? UseSmallFont() : UseNormalFont();
        itemRow("ab", c.style, c.padding);
        drawLastRow();
        ASSERT_NE(printer.findText("ab"), nullptr);
        EXPECT_EQ(printer.findText("ab")->x1, c.x);
        EXPECT_EQ(printer.findText("ab")->font.size, c.size);
    }
}

// A text wider than its boxed cell is written smaller so that it stays inside the box; in a
// cell without a box it runs over an empty neighbour but not into the neighbour's text; where
// it fits, it is written as the style says.
TEST_F(ReportRowDrawingTest, TextWiderThanItsBoxIsFittedInside) {
    struct Case {
        const char* text;
        int box;
        int style;
        int width;
        const char* next;
        double x;
        double size;
    };
    // 10 twips per point and character: "Enrolment year" is 1400 wide at 10 points; the next
    // cell's padded text starts at 400 + width + 90.
    const Case cases[] = {
        {"Enrolment year", 4, 13, 1200, "next", 430, 10.0 * 1140 / 1400},  // centred: 30 a side
        {"Enrolment year", 0, 13, 1200, "", 300, 10},                      // no box: runs over
        {"Enrolment year", 0, 13, 1200, "next", 370, 9},   // stops 60 before "next" at 1690
        {"Enrolment year", 4, 13, 1500, "next", 450, 10},  // fits: as it was
        {"abcdefghij", 2, 0, 1000, "next", 490, 8.2},      // padded left: 90 each side
        {"abcdefghij", 2, 4, 1000, "next", 490, 8.2},      // padded right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.text << " box " << c.box << " width " << c.width << " next " << c.next);
        printer.reset();
        AddRow(0, false, false, false);
        AddCell(c.text, c.box, c.style, c.width, 240);
        AddCell(c.next, 2, 0, 1000, 240);
        drawLastRow();
        const auto* text = printer.findText(c.text);
        ASSERT_NE(text, nullptr);
        EXPECT_NEAR(text->x1, c.x, 1);
        EXPECT_NEAR(text->font.size, c.size, 0.01);
        // 23 twips of height per point: a smaller text is lowered by half what it lost.
        EXPECT_NEAR(text->y1, 445 + (10 - c.size) * 23 / 2, 0.01);
        EXPECT_EQ(printer.findText(c.next)->font.size, 10) << "the next cell keeps its size";
    }
}

// A text that would need less than its least size (two thirds of its style's, not below 5
// points) is written at that least size, cut where its room ends, its last character "…".
TEST_F(ReportRowDrawingTest, TextThatWouldNeedLessThanItsLeastSizeIsCut) {
    struct Case {
        const char* text;
        int style;
        bool small;
        int width;
        const char* drawn;
        double size;
    };
    const Case cases[] = {
        // 10 points: least 6.67, 66.7 twips a character in 600 - 2 x 90.
        {"abcdefghijklmnop", 0, false, 600, "abcde\u2026", 20.0 / 3},
        // Courier 8 points: least 5.33, 53.3 a character in 510 - 2 x 90.
        {"WWWWWWWWWW", 8, false, 510, "WWWWW\u2026", 16.0 / 3},
        // Courier 6 points with the small sizes: least 5 points, 50 a character in 670 - 2 x 60.
        {"WWWWWWWWWW", 8, true, 670, "WWWWWWWWWW", 670.0 / 100 - 1.2},
        {"WWWWWWWWWWWW", 8, true, 570, "WWWWWWWW\u2026", 5},
        // Nothing but the ellipsis fits; then not even that.
        {"WWWWWWWWWW", 0, false, 250, "\u2026", 20.0 / 3},
        {"WWWWWWWWWW", 0, false, 200, "", 20.0 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.width);
        printer.reset();
        c.small ? UseSmallFont() : UseNormalFont();
        AddRow(0, false, false, false);
        AddCell(c.text, 2, c.style, c.width, 240);
        drawLastRow();
        const QString drawn = QString::fromUtf8(c.drawn);
        ASSERT_EQ(printer.texts().size(), 1u);
        const auto text = printer.texts().front();
        EXPECT_EQ(text.text, drawn);
        EXPECT_NEAR(text.font.size, c.size, 0.02);
        EXPECT_LE(text.x1 + drawn.size() * text.font.size * 10,
                  400 + c.width - CurrentTextPadding());
    }
    UseNormalFont();
}

// The items of a boxed line share it as a table's columns share a page: where every text fits
// its equal share the line is as it always was; else each text is whole where the line holds
// them all, no text is made smaller while another keeps room it does not need, and the texts
// are made smaller evenly, down to their least size, before any is cut. An empty item needs
// nothing; a right-aligned text stays at its part's right end. The texts never overlap and
// stay inside the box.
TEST_F(ReportRowDrawingTest, ItemsOfOneLineShareItsRoomByTheColumnRule) {
    struct Drawn {
        const char* text;
        double x;
        double size;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> items;  // text and style
        int cell;
        std::vector<Drawn> drawn;  // the texts that are not empty, in their order
    };
    // Recorder metrics, padded items (90 from their part's edges): Courier 8 (styles 8 to 10)
    // 80 twips a character, 53.3 at its least size; Arial 10 (style 4, right-aligned) 100.
    // A text needs its width and 180; its least width is that at the least size and 180,
    // rounded up.
    const char* const w12 = "WWWWWWWWWWWW";          // needs 1140, at least 820
    const char* const w16 = "WWWWWWWWWWWWWWWW";      // needs 1460, at least 1034
    const char* const w20 = "WWWWWWWWWWWWWWWWWWWW";  // needs 1780, at least 1247
    const char* const w10 = "WWWWWWWWWW";            // needs 980, at least 714
    const Case cases[] = {
        {"each fits its share: equal shares, as always",
         {{"matematika", 8}, {"121", 9}},
         2000,
         {{"matematika", 490, 8}, {"121", 1400 + 90, 8}}},
        {"the line holds both: the subject takes what the room label does not need",
         {{"matematika", 8}, {"121", 9}},
         1500,
         {{"matematika", 490, 8}, {"121", 400 + 980 + 90, 8}}},
        // 1080 and 420: the subject then takes what the label leaves of its part, up to 60
        // before it.
        {"a long subject beside a short room label",
         {{w12, 8}, {"121", 9}},
         1500,
         {{w12, 490, 8}, {"121", 1480 + 90, 8}}},
        // 1640, 340 and 420: each label whole and nothing to spare; the subject takes the
        // unit label's padding (2070 - 490 of 1600).
        {"the subject is not made smaller while a label beyond its neighbour has room",
         {{w20, 8}, {"5a", 10}, {"121", 9}},
         2400,
         {{w20, 490, 8.0 * 1580 / 1600}, {"5a", 2040 + 90, 8}, {"121", 2380 + 90, 8}}},
        // Equal shares of 950 would cut the first while the second keeps 7.7 points: 1034
        // and 865 keep both whole, the first at its least size.
        {"both made smaller before either is cut",
         {{w16, 8}, {w10, 9}},
         1899,
         {{w16, 490, 8.0 * 854 / 1280}, {w10, 400 + 1034 + 90, 8.0 * 685 / 800}}},
        {"an empty item on a short line keeps nothing its neighbours need",
         {{w16, 8}, {"", 9}, {w10, 9}},
         1899,
         {{w16, 490, 8.0 * 854 / 1280}, {w10, 400 + 1034 + 90, 8.0 * 685 / 800}}},
        {"a text uses the empty item beside it",
         {{"matematika", 8}, {"", 9}},
         1500,
         {{"matematika", 490, 8}}},
        // 920 and 380: the label ends 90 before the cell's end; the subject takes its padding.
        {"a right-aligned label stays at its part's right end",
         {{w12, 8}, {"ab", 4}},
         1300,
         {{w12, 490, 8.0 * 860 / 960}, {"ab", 1700 - 90 - 200, 10}}},
        // 1140, 460 and 800: what the texts leave goes to the empty item.
        {"a right-aligned label after an empty item ends the line",
         {{w12, 8}, {"", 9}, {"ab", 4}},
         2400,
         {{w12, 490, 8}, {"ab", 2800 - 90 - 200, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printer.reset();
        AddRow(0, false, false, false);
        AddColumn(2, c.cell, false, false);
        AddLine(210, 0);
        for (const auto& [text, style] : c.items)
            AddItem(QString::fromUtf8(text), style, true, 0, 0);
        drawLastRow();
        std::vector<RecordingSurface::Op> texts;
        for (const auto& t : printer.texts())
            if (!t.text.isEmpty()) texts.push_back(t);
        ASSERT_EQ(texts.size(), c.drawn.size());
        double end = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(c.drawn[i].text);
            EXPECT_EQ(texts[i].text, QString::fromUtf8(c.drawn[i].text)) << "whole";
            EXPECT_NEAR(texts[i].x1, c.drawn[i].x, 0.5);
            EXPECT_NEAR(texts[i].font.size, c.drawn[i].size, 0.01);
            EXPECT_LE(end + kTextGap, texts[i].x1 + 0.5) << "clear of the text before";
            end = texts[i].x1 + texts[i].text.size() * texts[i].font.size * 10;
        }
        EXPECT_LE(end, 400 + c.cell - 90 + 0.5) << "inside the box";
    }
}

// Where not even the least sizes fit, each text gets an even part of the line up to its least
// width: the cut falls on the longest, which keeps as much as its part holds, and a short text
// beside it stays whole.
TEST_F(ReportRowDrawingTest, ALineTooShortForTheLeastSizesCutsTheLongestText) {
    AddRow(0, false, false, false);
    AddColumn(2, 1000, false, false);
    AddLine(210, 0);
    AddItem(QString("WWWWWWWWWWWWWWWWWWWW"), 8, true, 0, 0);  // at least 1247
    AddItem(QString("WWWW"), 9, true, 0, 0);                  // at least 394
    drawLastRow();
    const auto texts = printer.texts();
    ASSERT_EQ(texts.size(), 2u);
    // 606 and 394: the long one cut at its least size in 606 - 180, six characters of 53.3
    // and the ellipsis (373; one more would need 427); the short one whole in 394 - 180.
    EXPECT_EQ(texts[0].text, QString("WWWWWW\u2026"));
    EXPECT_NEAR(texts[0].font.size, 16.0 / 3, 0.01);
    EXPECT_EQ(texts[1].text, "WWWW");
    EXPECT_NEAR(texts[1].font.size, 8.0 * 214 / 320, 0.01);
    EXPECT_NEAR(texts[1].x1, 400 + 606 + 90, 0.5);
}

// A boxed text too wide where its alignment holds it first moves over the empty items of its
// line, before it is made smaller: a teacher's name in the right half of a line whose left
// half is empty, a right-aligned number before an empty item, a centred caption beside one.
TEST_F(ReportRowDrawingTest, ATextBesideEmptyItemsUsesTheirRoomBeforeItIsMadeSmaller) {
    struct Case {
        std::vector<const char*> items;  // the text under test is the only one not empty
        int style;
        int cell;
        double x;
        double size;
    };
    // Recorder metrics: 10 twips a character and point. Padded texts keep 90 from the box's
    // edges (490 to 400 + cell - 90), centred and right-aligned unpadded ones 30.
    const Case cases[] = {
        // Courier 8 (80 a character), left-aligned in the right half of 1800: 960 in 720.
        {{"", "GACSADI OLGA"}, 7, 1800, 2110 - 960, 8},
        {{"", "NOVAK"}, 7, 1800, 400 + 900 + 90, 8},  // fits in its half: as it was
        // Wider than the whole line: from its start, as small as the line needs.
        {{"", "GACSADI OLGA MARIJA KOVAC"}, 7, 1800, 490, 8.0 * 1620 / 2000},
        // Arial 10 right-aligned (padded) before an empty item: 1200 wide, its half 720.
        {{"abcdefghijkl", ""}, 4, 1800, 490, 10},
        // Arial 10 centred (unpadded, 30) in the right half: centred on 1750, moved left.
        {{"", "abcdefghijkl"}, 2, 1800, 2170 - 1200, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.items.front() << "|" << c.items.back() << " in " << c.cell);
        printer.reset();
        AddRow(0, false, false, false);
        AddColumn(2, c.cell, false, false);
        AddLine(210, 0);
        for (const char* item : c.items)
            AddItem(QString::fromUtf8(item), c.style, c.style != 2, 0, 0);
        drawLastRow();
        const auto texts = printer.texts();
        const auto drawn = std::find_if(texts.begin(), texts.end(),
                                        [](const auto& t) { return !t.text.isEmpty(); });
        ASSERT_NE(drawn, texts.end());
        EXPECT_FALSE(drawn->text.endsWith(QChar(0x2026)));
        EXPECT_NEAR(drawn->x1, c.x, 0.5);
        EXPECT_NEAR(drawn->font.size, c.size, 0.01);
        EXPECT_LE(drawn->x1 + drawn->text.size() * drawn->font.size * 10,
                  400 + c.cell - (c.style == 2 ? 30 : 90) + 0.5)
            << "inside the box";
    }
}

// A report's title row has no boxes: the title, the caption centred in the middle and the
// date at the right each keep clear of the others, the later ones first keeping what the
// earlier need at their least size; with nothing beside it, a title runs on as written.
TEST_F(ReportRowDrawingTest, TextsOutsideBoxesStopShortOfTheNextText) {
    const QString title = "Gaps in timetables";
    const QString caption = "Time table: School-10-Oradea-2007-2008 - School-10-Oradea-2007-2008";
    const QString date = "16. December 2026";
    AddRow(0, false, false, false);
    for (const auto& [text, style, width] :
         {std::tuple{title, 21, 3000}, std::tuple{caption, 17, 2400}, std::tuple{date, 4, 3000}}) {
        AddColumn(0, width, true, false);
        AddLine(300, 0);
        AddItem(text, style, false, 0, 0);
    }
    drawLastRow();
    const auto texts = printer.texts();
    ASSERT_EQ(texts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto& t = texts[i];
        SCOPED_TRACE(t.text.toStdString());
        EXPECT_GE(t.font.size, 20.0 / 3 - 0.01);
        EXPECT_FALSE(t.text.endsWith(QChar(0x2026)));
        if (i + 1 < 3)
            EXPECT_LE(t.x1 + t.text.size() * t.font.size * 10, texts[i + 1].x1 - kTextGap + 0.5);
    }
    EXPECT_EQ(texts[0].x1, 400);
    EXPECT_NEAR(texts[1].x1 + caption.size() * texts[1].font.size * 5, 4600, 1) << "centred";
    EXPECT_NEAR(texts[2].x1 + date.size() * texts[2].font.size * 10, 8770, 1) << "right-aligned";

    printer.reset();
    AddRow(0, false, false, false);
    AddColumn(0, 1000, true, false);
    AddLine(300, 0);
    AddItem(caption, 21, false, 0, 0);
    AddColumn(0, 1000, false, false);
    AddLine(300, 0);
    AddItem("", 4, false, 0, 0);
    drawLastRow();
    ASSERT_NE(printer.findText(caption), nullptr);
    EXPECT_EQ(printer.findText(caption)->font.size, 10) << "runs over the empty neighbour";
}

// A turn label raised over its cell hangs into the line below: where a text there reaches
// under it, the label is made smaller from its top, so that it ends where that text begins.
TEST_F(ReportRowDrawingTest, LabelHangingIntoTheLineBelowClearsTheTextThere) {
    struct Case {
        const char* below;
        double size;
    };
    // Times 6 points: 138 twips high from 45 above the first line, whose next line starts 75
    // below it; the right-aligned label "WWWW1" stands from 2170 - 300 to 2170.
    const Case cases[] = {
        {"$WWWWWWWWWWWWWWWW4", 6.0 * 120 / 138},  // 1440 wide from 490: under the label
        {"$WWWWWWWWWWWWW4", 6},                   // ends at 1690: beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        printer.reset();
        AddRow(0, false, false, false);
        AddColumn(2, 1800, false, false);
        AddLine(75, 0);
        AddItem("WWWW1", 12, false, 0, 45);
        AddLine(210, 0);
        AddItem(c.below, 11, true, 0, 0);
        AddItem("", 8, true, 0, 0);
        drawLastRow();
        const auto* label = printer.findText("WWWW1");
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->font.size, c.size, 0.01);
        EXPECT_EQ(label->y1, 445 - 45) << "its top stays";
        EXPECT_NEAR(label->x1 + 5 * label->font.size * 10, 400 + 1800 - 30, 0.5) << "and its end";
        EXPECT_EQ(printer.findText(c.below)->font.size, 8);
    }
}

TEST_F(ReportRowDrawingTest, VerticalOffsetRaisesTheText) {
    itemRow("up", 0, true, 30);
    drawLastRow();
    EXPECT_EQ(printer.findText("up")->y1, 445 - 30);
}

TEST_F(ReportRowDrawingTest, NumbersAreWrittenInPrintFormAndAlignedOnTheirDigits) {
    struct Case {
        QVariant value;
        QString written;
        QString measured;
    };
    const QDate day(2026, 12, 14);
    const Case cases[] = {
        {5, " 5 ", "5"},
        {-3, "-3 ", "-3"},
        {2.5, " 2.5 ", "2.5"},
        {0, " 0 ", "0"},
        {QString("5"), "5", "5"},
        {day, QLocale().toString(day, QLocale::ShortFormat),
         QLocale().toString(day, QLocale::ShortFormat)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintForm(c.value).written, c.written) << c.value.toString().toStdString();
        EXPECT_EQ(PrintForm(c.value).measured, c.measured) << c.value.toString().toStdString();
    }
    itemRow(5, 4, false);
    drawLastRow();
    ASSERT_NE(printer.findText(" 5 "), nullptr);
    EXPECT_EQ(printer.findText(" 5 ")->x1, 1400 - 30 - 100);
}

TEST_F(ReportRowDrawingTest, DottedRuleAlongTheTopOfALineOfStyleOne) {
    AddRow(0, false, false, false);
    AddColumn(0, 1000, false, false);
    AddLine(240, 1);
    AddItem("x", 0, false, 0, 0);
    AddLine(240, 0);
    AddItem("y", 0, false, 0, 0);
    drawLastRow();
    std::vector<RecordingSurface::Op> lines;
    for (const auto& op : printer.ops())
        if (op.kind == Kind::Line) lines.push_back(op);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x1, 400);
    EXPECT_EQ(lines[0].x2, 1400);
    EXPECT_EQ(lines[0].y1, 445);
    EXPECT_EQ(lines[0].y2, 445);
    EXPECT_EQ(lines[0].pen, PenStyle::Dotted);
    EXPECT_EQ(lines[0].color, 1052688);
}

TEST_F(ReportRowDrawingTest, BoxStylesFillAndBorder) {
    AddRow(0, false, false, false);
    AddCell("none", 0, 0, 1000, 240);
    AddCell("filled", 5, 0, 1000, 240);
    AddCell("open", 2, 0, 1000, 240);
    drawLastRow();
    const auto boxes = printer.boxes();
    ASSERT_EQ(boxes.size(), 2u) << "box style 0 draws no box";
    EXPECT_EQ(boxes[0].x1, 1400);
    EXPECT_EQ(boxes[0].fill, 15661552);
    EXPECT_EQ(boxes[1].fill, kNoFill);
    EXPECT_EQ(boxes[1].color, 0);
}

TEST_F(ReportRowDrawingTest, AWideRowGoesOnOverPagesThatEndBetweenCells) {
    cellRow({3000, 3000, 3000, 3000, 3000});
    drawLastRow();
    // Cell 3 would end at 12400, past the printable width of 10000: the page ends before it.
    EXPECT_EQ(printer.textsOnSheet(1), QStringList({"c0", "c1", "c2"}));
    EXPECT_EQ(printer.boxes().back().x2, 9400);

    printer.reset();
    PageState().HorizontalPage = 2;
    drawLastRow();
    EXPECT_EQ(printer.textsOnSheet(1), QStringList({"c3", "c4"}));
    EXPECT_EQ(printer.findText("c3")->x1, 400);
    EXPECT_EQ(printer.findText("c4")->x1, 3400);
    const auto boxes = printer.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].x1, 400);
    EXPECT_EQ(boxes[1].x2, 6400);
}

TEST_F(ReportRowDrawingTest, ACellWiderThanAPageIsCutAndEachPartHoldsItsText) {
    cellRow({2000, 14000, 1000});
    drawLastRow();
    // Cell 1 could stand whole on no page: it fills the first to its edge.
    EXPECT_EQ(printer.textsOnSheet(1), QStringList({"c0", "c1"}));
    auto boxes = printer.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].x1, 2400);
    EXPECT_EQ(boxes[1].x2, 10000);

    printer.reset();
    PageState().HorizontalPage = 2;
    drawLastRow();
    EXPECT_EQ(printer.textsOnSheet(1), QStringList({"c1", "c2"}));
    boxes = printer.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].x1, 400);
    EXPECT_EQ(boxes[0].x2, 400 + 16400 - 10000);
    EXPECT_EQ(printer.findText("c2")->x1, 6800);
}

TEST_F(ReportRowDrawingTest, ForcedBreakRepeatsTheFirstCell) {
    cellRow({1500, 2000, 2000}, 2, true);
    PageState().HorizontalPage = 2;
    drawLastRow();
    EXPECT_EQ(printer.textsOnSheet(1), QStringList({"c0", "c2"}));
    EXPECT_EQ(printer.findText("c0")->x1, 400);
    EXPECT_EQ(printer.findText("c2")->x1, 1900);

    BeginReport(false, false);
    AddBlock(false, 0, false, -1, "", false);
    cellRow({1500, 2000, 2000}, 2, false);
    printer.reset();
    drawLastRow();
    EXPECT_EQ(printer.textsOnSheet(1), QStringList({"c2"}));
    EXPECT_EQ(printer.findText("c2")->x1, 400);

    // A first cell that would leave no room beside it is not repeated.
    BeginReport(false, false);
    AddBlock(false, 0, false, -1, "", false);
    cellRow({9800, 2000}, 1, true);
    printer.reset();
    drawLastRow();
    EXPECT_EQ(printer.textsOnSheet(1), QStringList({"c1"}));
    EXPECT_EQ(printer.findText("c1")->x1, 400);
}

TEST_F(ReportRowDrawingTest, CountingHorizontalPages) {
    struct Case {
        std::vector<int> widths;
        int breakAt;
        bool repeatFirst;
        int bands;
    };
    const Case cases[] = {
        {{3000, 3000, 3000}, -1, false, 1},
        {{3000, 3000, 3000, 3000}, -1, false, 2},
        {{3000, 3000, 3000, 3000, 3000, 3000, 3000}, -1, false, 3},
        {{3000, 3000, 3000, 1000}, 3, false, 2},
        {{3000, 3000, 3000, 3000, 1000}, 4, false, 3},  // a page's end and then a break
        {{6000, 3000, 3000, 1000}, 2, true, 3},         // after the break 6000 are repeated
        {{2000, 14000, 1000}, -1, false, 2},            // the wide cell fills its pages
    };
    for (const Case& c : cases) {
        BeginReport(false, false);
        AddBlock(false, 0, false, -1, "", false);
        AddRow(0, false, false, false);
        AddCell("short", 0, 0, 1000, 240);
        cellRow(c.widths, c.breakAt, c.repeatFirst);
        PageState().HorizontalPageCount = 1;
        CountHorizontalPages();
        EXPECT_EQ(PageState().HorizontalPageCount, c.bands) << c.widths.size() << " cells";
    }
}

TEST_F(ReportRowDrawingTest, MeasureTextWidthAlwaysUsesThePrinter) {
    EXPECT_EQ(MeasureTextWidth("", 0), 0);
    EXPECT_EQ(MeasureTextWidth("abc", 0), 300);
    UseSmallFont();
    EXPECT_EQ(MeasureTextWidth("abc", 13), 240);
    UseNormalFont();

    FakePreview& view = openPreview(0.5F);
    GoToPage(1, 1, true);
    EXPECT_EQ(PageState().OutputTarget, &view.paper());
    EXPECT_EQ(MeasureTextWidth("abc", 0), 300) << "not the zoomed preview font";
}

TEST_F(ReportRowDrawingTest, PreviewDrawsFontsAtItsZoom) {
    itemRow("zoomed", 13, true);
    FakePreview& view = openPreview(0.5F);
    GoToPage(1, 1, true);
    const auto* text = view.paper_.findText("zoomed");
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->font.size, 5.0);
    EXPECT_EQ(text->x1, 400 + (1000 - 6 * 5 * 10) / 2) << "positions stay in printer twips";
}

}  // namespace
}  // namespace dd::printing::test
