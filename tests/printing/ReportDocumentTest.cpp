/*
 * Checks the calls that build the current report and reads the result back through
 * CurrentReport(). The report is shared state: no builder takes a target, so AddRow, AddColumn,
 * AddLine and AddItem each attach to the last element of the level above, and the order of calls
 * decides the shape. BeginReport starts an empty document, while the font size choice lives
 * outside it.
 */
#include <gtest/gtest.h>

#include "printing/ReportDocument.h"
#include "printing/ReportStyles.h"

namespace dd::printing {
namespace {

class ReportDocumentTest : public ::testing::Test {
  protected:
    // The document outlives a single test, so each one begins a new report; otherwise Blocks[0]
    // could be a block left by an earlier test.
    void SetUp() override {
        InitReportStyles();
        BeginReport(false, false);
    }
};

TEST_F(ReportDocumentTest, AddCellBuildsOnePaddedSharingItem) {
    AddBlock(false, 0, false, -1, "", false);
    AddRow(0, false, false, false);
    // One call makes the column, its line and its item: 2 is the box style, 0 the text style, 1500
    // the column width and 240 the line height.
    AddCell("", 2, 0, 1500, 240, "");

    const ReportColumn& cell = CurrentReport().Blocks[0].Rows[0].Columns[0];
    EXPECT_EQ(cell.Width, 1500);
    EXPECT_EQ(cell.BoxStyle, 2);
    EXPECT_FALSE(cell.PageBreakBefore);
    EXPECT_FALSE(cell.RepeatFirstColumn);
    ASSERT_EQ(cell.Lines.size(), 1u);
    EXPECT_EQ(cell.Lines[0].Height, 240);
    EXPECT_EQ(cell.Lines[0].LineStyle, 0);
    ASSERT_EQ(cell.Lines[0].Items.size(), 1u);
    const ReportItem& item = cell.Lines[0].Items[0];
    EXPECT_TRUE(item.Padding);
    // The width of 1500 stays on the column; the item itself gets 0.
    EXPECT_EQ(item.Width, 0);
    EXPECT_EQ(item.TextStyle, 0);
    EXPECT_EQ(item.VerticalOffset, 0);
}

TEST_F(ReportDocumentTest, WidthsAndTextStylesRoundHalfToEven) {
    struct Case {
        QVariant given;
        int stored;
    };
    // A half goes to the even neighbour: 1500.5 falls to 1500 but 1501.5 rises to 1502. 1499.6
    // tells rounding from truncation, which would give 1499, and text is converted to a number
    // first.
    const Case cases[] = {{1500.5, 1500}, {1501.5, 1502}, {2.5, 2},
                          {-0.5, 0},      {1499.6, 1500}, {QString("1000"), 1000}};
    AddBlock(false, 0, false, -1, "", false);
    AddRow(0, false, false, false);
    for (const Case& c : cases) {
        AddColumn(0, c.given, false, false);
        // Every pass adds a column to the same row, so back() is the one just added.
        EXPECT_EQ(CurrentReport().Blocks[0].Rows[0].Columns.back().Width, c.stored)
            << c.given.toString().toStdString();
        AddLine(200, 0);
        AddItem("x", c.given, false, 0, 0);
        EXPECT_EQ(CurrentReport().Blocks[0].Rows[0].Columns.back().Lines[0].Items[0].TextStyle,
                  c.stored);
    }
}

TEST_F(ReportDocumentTest, BuildersAppendToTheLastElementOnly) {
    AddBlock(true, 120, false, 1, "first", true, "B1");
    AddRow(30, true, true, false, "R");
    AddCell("a", 2, 0, 1000, 240);
    AddBlock(false, 0, true, -1, "", false);
    AddRow(0, false, false, false);
    AddCell("b", 0, 1, 800, 200);
    AddColumn(3, 900, true, true, "C");
    AddLine(180, 1, "L");
    AddItem(42, 4, false, 300, 15, "I");

    const ReportDocument& doc = CurrentReport();
    ASSERT_EQ(doc.Blocks.size(), 2u);
    const ReportBlock& first = doc.Blocks[0];
    // Still one row, although AddRow was called again after the second block began.
    EXPECT_EQ(first.Rows.size(), 1u);
    EXPECT_EQ(first.Name, "first");
    EXPECT_TRUE(first.KeepTogether);
    EXPECT_EQ(first.SpacingAfter, 120);
    EXPECT_EQ(first.HeaderRows, 1);
    EXPECT_TRUE(first.Border);
    EXPECT_EQ(first.XmlTag, "B1");
    EXPECT_EQ(first.Rows[0].TopOffset, 30);
    EXPECT_TRUE(first.Rows[0].RepeatAsHeader);
    EXPECT_TRUE(first.Rows[0].NewTable);

    const ReportRow& row = doc.Blocks[1].Rows[0];
    ASSERT_EQ(row.Columns.size(), 2u);
    const ReportColumn& cell = row.Columns[1];
    EXPECT_TRUE(cell.RepeatFirstColumn);
    EXPECT_TRUE(cell.PageBreakBefore);
    EXPECT_EQ(cell.Lines[0].LineStyle, 1);
    const ReportItem& item = cell.Lines[0].Items[0];
    EXPECT_EQ(item.Value, QVariant(42));
    EXPECT_EQ(item.Width, 300);
    EXPECT_EQ(item.VerticalOffset, 15);
    EXPECT_EQ(item.XmlTag, "I");

    // Indexes count from 0 within the parent: cell "b" is column 0 of the second block's row and
    // the added column is 1, with cell "a" not counted.
    EXPECT_EQ(CurrentBlockIndex(), 1);
    EXPECT_EQ(CurrentRowIndex(), 0);
    EXPECT_EQ(CurrentColumnIndex(), 1);
    EXPECT_EQ(CurrentLineIndex(), 0);
    EXPECT_EQ(CurrentItemIndex(), 0);
}

TEST_F(ReportDocumentTest, ItemKeepsItsOwnCopyOfTheValue) {
    AddBlock(false, 0, false, -1, "", false);
    AddRow(0, false, false, false);
    AddColumn(0, 100, false, false);
    AddLine(100, 0);
    QString text = "before";
    AddItem(text, 0, false, 0, 0);
    text = "after";
    EXPECT_EQ(CurrentReport().Blocks[0].Rows[0].Columns[0].Lines[0].Items[0].Value.toString(),
              "before");
}

TEST_F(ReportDocumentTest, FooterFlagsAndTheNextReport) {
    BeginReport(false, true);
    EXPECT_FALSE(CurrentReport().FooterOn);
    // Two empty texts still turn the footer on, so the flag follows the call and not the text.
    SetPageFooter("", "");
    EXPECT_TRUE(CurrentReport().FooterOn);
    EXPECT_TRUE(CurrentReport().NoContinuationMarks);
    SetPageFooter("plan.plr", "Teachers");
    EXPECT_EQ(CurrentReport().FooterLeft, "plan.plr");
    EXPECT_EQ(CurrentReport().FooterRight, "Teachers");

    AddBlock(false, 0, false, -1, "", false);
    UseSmallFont();
    BeginReport(true, false);
    EXPECT_TRUE(CurrentReport().Blocks.empty());
    EXPECT_TRUE(CurrentReport().FooterLeft.isEmpty());
    // -1 stands for no element yet at that level.
    EXPECT_EQ(CurrentBlockIndex(), -1);
    EXPECT_EQ(ReportSmallFont(), 1) << "the size choice outlives documents";
    EXPECT_EQ(TextPadding(0), 90);
    EXPECT_EQ(TextPadding(1), 60);
    // BeginReport leaves the size choice alone, so the test puts the normal font back itself.
    UseNormalFont();
}

TEST_F(ReportDocumentTest, BuilderWithoutItsLevelAboveChangesNothing) {
    AddRow(0, false, false, false);
    AddColumn(0, 100, false, false);
    AddLine(100, 0);
    AddItem("lost", 0, false, 0, 0);
    EXPECT_TRUE(CurrentReport().Blocks.empty());
    AddBlock(false, 0, false, -1, "", false);
    // A block exists but has no row, so the line and item are dropped and no missing level is
    // created for them.
    AddLine(100, 0);
    AddItem("lost", 0, false, 0, 0);
    EXPECT_TRUE(CurrentReport().Blocks[0].Rows.empty());
    EXPECT_EQ(CurrentRowIndex(), -1);
}

}  // namespace
}  // namespace dd::printing
