#include <algorithm>
#include <memory>

#include "ReportFixture.h"
#include "printing/PreviewPages.h"
#include "printing/ReportRowDrawing.h"
#include "printing/SheetPlanning.h"

namespace dd::printing::test {
namespace {

// Adds lookups that work by drawing. They overwrite what the printer recorded before, so a test
// has to read its own results from the printer before it calls pageOf or topOf.
class ReportLayoutTest : public ReportFixture {
  protected:
    // The page on which the text was drawn, found by drawing page after page on the printer.
    int pageOf(const QString& text) {
        // The count is taken afresh because rows may have been added since the last one.
        // drawOnPrinter resets the recording, so a hit can only come from page n, and the first
        // page showing the text wins. It draws band 1, so a text further right is not found.
        const int pages = CountPages();
        for (int n = 1; n <= pages; ++n) {
            drawOnPrinter(n);
            if (printer.findText(text)) return n;
        }
        // Zero cannot be mistaken for a page, as pages start at 1.
        return 0;
    }

    // Gives the top of the row, not of its text: the text is drawn 45 below the row's upper edge,
    // so a text at 445 yields 400. A text that is on no page yields -1.
    double topOf(const QString& text) {
        const int n = pageOf(text);
        if (n == 0) return -1;
        drawOnPrinter(n);
        return printer.findText(text)->y1 - 45;
    }

    // The right footer text of the sheet drawn last.
    QString rightFooter() {
        // Both footer texts are set in size 8, so the word "Page" tells the right one from the
        // left. A left text containing that word would be ambiguous here.
        for (const auto& op : printer.texts())
            if (op.font.size == 8 && op.text.contains("Page")) return op.text;
        return QString();
    }
};

// 15000 high: without the footer rows end by 14910, with it by 14690. Each of 14 rows of
// 1000 fills a page to 14400.
TEST_F(ReportLayoutTest, RowsBreakAtTheBottomReserve) {
    struct Case {
        bool footer;
        int lastRowHeight;
        int pages;
    };
    const Case cases[] = {
        {false, 510, 1},  // 14400 + 510 = 14910 fits exactly
        {false, 511, 2},
        {true, 290, 1},  // 14690 with the footer on
        {true, 291, 2},
    };
    for (const Case& c : cases) {
        // The footer flag moves the limit from 14910 to 14690. The 14 rows end at 14400 either
        // way, so a last row of 291 reaches 14691 and needs a second page, while 290 still fits.
        BeginReport(c.footer, false);
        AddBlock(false, 0, false, -1, "", false);
        addRows(14, 1000);
        addRows(1, c.lastRowHeight, "last");
        EXPECT_EQ(CountPages(), c.pages) << c.footer << " " << c.lastRowHeight;
    }
}

TEST_F(ReportLayoutTest, KeepTogetherMovesOnlyFromTheLowerHalf) {
    struct Case {
        int rowsBefore;  // rows of 1000 before the kept block, which starts at 400 + that
        int keptRows;
        int keptPage;
    };
    // The limit is half the sheet, 7500. In the first case the kept block runs from 8400 to 15400
    // and moves whole. In the last it also ends at 15400, but starts at 7400, so it stays and
    // breaks between its rows.
    const Case cases[] = {
        {8, 7, 2},  // starts at 8400 (> 7500), ends past 14910: moves
        {8, 6, 1},  // ends at 14400: stays
        {7, 8, 1},  // starts at 7400, the upper half: never moved, its rows break
    };
    for (const Case& c : cases) {
        BeginReport(false, false);
        AddBlock(false, 0, false, -1, "", false);
        addRows(c.rowsBefore, 1000, "before");
        AddBlock(true, 0, false, -1, "kept", false);
        addRows(c.keptRows, 1000, "kept");
        // Looking up the first kept row is enough: it lands on page 2 only if the block moved as a
        // whole.
        EXPECT_EQ(pageOf("kept0"), c.keptPage) << c.rowsBefore << " " << c.keptRows;
    }
}

// The same 8 and 6 rows stay on page 1 in the test above, where the block has no spacing. Here
// 8400 + 6000 + 600 = 15000 passes 14910, so the spacing alone pushes the block over.
TEST_F(ReportLayoutTest, KeepTogetherCountsTheSpacingAfter) {
    AddBlock(false, 0, false, -1, "", false);
    addRows(8, 1000, "before");
    AddBlock(true, 600, false, -1, "", false);
    addRows(6, 1000, "kept");  // ends at 14400, with its spacing at 15000
    EXPECT_EQ(pageOf("kept0"), 2);
}

// The fourth argument of AddBlock is the index of the last row to repeat, counted from 0. With 1,
// head0 and head1 come back on page 2, while head2 does not, although it is marked as a header row
// too. Page 1 holds three heads and r0 to r10, ending at 14400, so r11 opens the second page.
TEST_F(ReportLayoutTest, HeaderRowsRepeatOnContinuationPages) {
    AddBlock(false, 0, false, 1, "", false);
    for (int i = 0; i < 3; ++i) {
        AddRow(0, true, false, false);
        AddCell(QString("head%1").arg(i), 4, 13, 2000, 910);
    }
    addRows(20, 1000);
    ASSERT_EQ(CountPages(), 2);
    drawOnPrinter(2);
    const QStringList page2 = printer.textsOnSheet(1);
    EXPECT_EQ(page2.mid(0, 3), QStringList({"head0", "head1", "r11"}));
    EXPECT_FALSE(page2.contains("head2"));
    // Two repeated heads of 1000 push r11 down to 2400, and its text stands 45 lower, at 2445.
    EXPECT_EQ(printer.findText("r11")->y1, 400 + 2000 + 45);
}

// The index 3 also covers r0 and r1, which are not marked as headers. Repeating has to stop at the
// first unmarked row, so page 3 opens with the two heads and then r12.
TEST_F(ReportLayoutTest, HeaderRowsBeyondTheBlockAndABreakBeforeRowZero) {
    AddBlock(false, 0, false, -1, "", false);
    addRows(14, 1000, "filler");
    AddBlock(false, 0, false, 3, "", false);
    for (int i = 0; i < 2; ++i) {
        AddRow(0, true, false, false);
        AddCell(QString("head%1").arg(i), 4, 13, 2000, 910);
    }
    addRows(14, 1000);
    // The block's row 0 does not fit on page 1: nothing is repeated before it.
    drawOnPrinter(2);
    // Were the heads repeated and then drawn as rows of their own, they would show up twice here.
    // Below them r0 to r11 fill the page from 2400 to 14400.
    EXPECT_EQ(printer.textsOnSheet(1).mid(0, 3), QStringList({"head0", "head1", "r0"}));
    drawOnPrinter(3);
    EXPECT_EQ(printer.textsOnSheet(1).mid(0, 3), QStringList({"head0", "head1", "r12"}));
}

// The third argument of AddBlock asks for a new page. It has no effect on a block that already
// stands at the top of an empty page, so the first block stays on page 1 and the second opens page
// 2.
TEST_F(ReportLayoutTest, NewPageBlocks) {
    AddBlock(false, 0, true, -1, "", false);
    addRows(1, 1000, "first");
    AddBlock(false, 0, true, -1, "", false);
    addRows(1, 1000, "second");
    EXPECT_EQ(pageOf("first0"), 1) << "no empty first page";
    EXPECT_EQ(pageOf("second0"), 2);
    EXPECT_EQ(CountPages(), 2);
}

// A row of 16000 fits on no page, so moving it on cannot help. At the top of a page it is drawn
// where it is; below other rows it moves on once, and the row after it goes to the next page.
TEST_F(ReportLayoutTest, RowTallerThanAPageIsDrawnAtTheTopWithoutAnEmptyPage) {
    AddBlock(false, 0, false, -1, "", false);
    addRows(1, 16000, "tall");
    addRows(1, 1000, "after");
    EXPECT_EQ(pageOf("tall0"), 1);
    EXPECT_EQ(topOf("tall0"), 400);
    EXPECT_EQ(pageOf("after0"), 2);

    // The second report puts three rows above the tall one, which end at 3400. The tall row then
    // has to start page 2 at 400.
    BeginReport(false, false);
    AddBlock(false, 0, false, -1, "", false);
    addRows(3, 1000, "before");
    addRows(1, 16000, "tall");
    addRows(1, 1000, "after");
    EXPECT_EQ(pageOf("tall0"), 2);
    EXPECT_EQ(topOf("tall0"), 400);
    EXPECT_EQ(pageOf("after0"), 3);
    EXPECT_EQ(CountPages(), 3);
}

// The head and 13 rows end at 14400. On page 2 the repeated head takes the space down to 1400, so
// the tall row is not at the very top, yet it must be placed there. Treating the head as ordinary
// content would send the row on to a further page.
TEST_F(ReportLayoutTest, RowTallerThanAPageAfterRepeatedHeaders) {
    AddBlock(false, 0, false, 0, "", false);
    AddRow(0, true, false, false);
    AddCell("head", 4, 13, 2000, 910);
    addRows(13, 1000, "r");
    addRows(1, 16000, "tall");
    EXPECT_EQ(CountPages(), 2) << "the headers of page 2 are followed by the tall row";
    drawOnPrinter(2);
    EXPECT_EQ(printer.textsOnSheet(1), QStringList({"head", "tall0"}));
}

// A row of many lines taller than a page goes on over pages between its lines, each page
// below the block's repeated header rows: every line is printed once, in order, and nothing
// is drawn below the space kept at the bottom. Each page is drawn on its own, as a print of
// that page alone draws it.
TEST_F(ReportLayoutTest, ARowTallerThanAPageGoesOnOverPagesBetweenItsLines) {
    for (bool footer : {false, true}) {
        SCOPED_TRACE(footer ? "footer" : "no footer");
        BeginReport(footer, false);
        AddBlock(false, 0, false, 1, "", false);
        AddRow(0, true, false, false);
        AddCell("head", 4, 13, 2000, 300);
        AddRow(0, false, false, false);
        AddCell("before", 2, 0, 2000, 500);
        AddRow(0, false, false, false);
        AddCell("key", 2, 0, 2000, 240);  // a short cell beside the tall one
        // The second cell is built line by line: 200 lines of 240 make it 48000 high, while the
        // cell beside it has a single line.
        AddColumn(2, 6000, false, false);
        for (int i = 0; i < 200; ++i) {
            AddLine(240, 0);
            AddItem(QString("member %1").arg(i), 0, true, 0, 0);
        }
        AddRow(0, false, false, false);
        AddCell("after", 2, 0, 2000, 240);
        // Page 1 holds the head and "before"; pages 2 to 5 the four parts of 58 lines (57
        // with the footer's reserve) below the repeated head; "after" follows the last part.
        ASSERT_EQ(CountPages(), 5);
        // These are the same limits that rows keep to: 14910 without the footer and 14690 with it.
        // The repeated head is 390 high, so a part starts at 790. Without the footer, 14910 - 790
        // - 90 leaves 14030, room for 58 lines of 240; with it 13810 is left, room for 57.
        const double bottom = kHeight - (footer ? 310 : 90);
        QStringList members;
        for (int n = 1; n <= 5; ++n) {
            drawOnPrinter(n);
            const QStringList texts = printer.textsOnSheet(1);
            EXPECT_EQ(texts.value(0), "head") << "page " << n;
            // Lines are gathered over the five pages in drawing order, so the comparison at the
            // end catches a line that is lost, doubled or out of place at a page break.
            for (const QString& text : texts)
                if (text.startsWith("member")) members << text;
            for (const auto& box : printer.boxes()) EXPECT_LE(box.y2, bottom) << "page " << n;
            // The short cell belongs to the first part, so its text stands beside the first line
            // on page 2.
            if (n == 2) EXPECT_EQ(texts.mid(1, 2), QStringList({"key", "member 0"}));
            EXPECT_EQ(texts.contains("after"), n == 5) << "page " << n;
        }
        QStringList expected;
        for (int i = 0; i < 200; ++i) expected << QString("member %1").arg(i);
        EXPECT_EQ(members, expected);
    }
}

// The parts of a row: each at most its room high, split between lines, every line once; a
// line taller than its room still makes a part of its own.
TEST(SplitRowTest, PartsHoldTheLinesOfEveryCellInTurn) {
    // Rooms include the 90 of padding, and for the first part the row's TopOffset as well. That
    // leaves 500 for the lines of the first part and 450 for those of later ones.
    ReportRow row;
    row.TopOffset = 100;
    row.Columns.resize(2);
    for (int i = 0; i < 5; ++i) row.Columns[0].Lines.push_back({0, 200, {}, {}});
    row.Columns[1].Lines.push_back({0, 700, {}, {}});
    row.Columns[1].Lines.push_back({0, 100, {}, {}});
    // First room 100 + 90 + 500, later rooms 90 + 450.
    const std::vector<ReportRow> parts = SplitRow(row, 690, 540);
    const auto heights = [&](size_t cell) {
        std::vector<std::vector<int>> out;
        for (const ReportRow& part : parts) {
            out.emplace_back();
            for (const ReportLine& line : part.Columns[cell].Lines)
                out.back().push_back(line.Height);
        }
        return out;
    };
    // Two lines of 200 fit into 500 and into 450, but a third would make 600, so five lines split
    // 2, 2, 1. The line of 700 exceeds its room and takes the first part alone. That cell has run
    // out by the third part, which keeps it as an empty cell so that the columns stay aligned.
    EXPECT_EQ(heights(0), (std::vector<std::vector<int>>{{200, 200}, {200, 200}, {200}}));
    EXPECT_EQ(heights(1), (std::vector<std::vector<int>>{{700}, {100}, {}}));
    EXPECT_EQ(parts[0].TopOffset, 100);
    // The offset above the row applies once, before its first part. A row without columns still
    // gives one part, so a caller gets something to place.
    EXPECT_EQ(parts[1].TopOffset, 0);
    EXPECT_EQ(SplitRow(ReportRow{}, 500, 500).size(), 1U);
}

TEST_F(ReportLayoutTest, FooterTexts) {
    struct Case {
        QString left, right;
        int pages;  // rows of 14000 give one page each
        int bands;  // 1, or 3 with a wide row
        int page;
        QString expected;
    };
    // With more than one band the label gives page and band as a pair, and the total as pages x
    // bands. An empty right text also drops the dash in front of "Page".
    const Case cases[] = {
        {"plan.plr", "Teachers", 5, 1, 2, "Teachers - Page 2 from 5"},
        {"plan.plr", "Teachers", 5, 3, 2, "Teachers - Page (2,1) from (5 x 3)"},
        {"", "", 1, 1, 1, "Page 1 from 1"},
    };
    for (const Case& c : cases) {
        BeginReport(false, false);
        SetPageFooter(c.left, c.right);
        AddBlock(false, 0, false, -1, "", false);
        addRows(c.pages, 14000);
        if (c.bands == 3) {
            AddRow(0, false, false, false);
            // Three cells of 3000 fit across 10000 and a fourth does not, so seven cells fall into
            // bands of 3, 3 and 1. The row is 190 high and ends at 14590, so it shares the last
            // page and leaves the page count alone.
            for (int i = 0; i < 7; ++i) AddCell("", 0, 0, 3000, 100);
        }
        PageState().HorizontalPageCount = 1;
        CountHorizontalPages();
        drawOnPrinter(c.page);
        EXPECT_EQ(rightFooter(), c.expected);
        int footerTexts = 0;
        // Body texts here are not in size 8, so counting that size counts the footer texts.
        for (const auto& op : printer.texts()) footerTexts += op.font.size == 8 ? 1 : 0;
        EXPECT_EQ(footerTexts, c.left.isEmpty() ? 1 : 2) << "no left footer for an empty text";
    }
}

TEST_F(ReportLayoutTest, FooterStandsOnTheFooterLine) {
    SetPageFooter("plan.plr", "Rooms");
    AddBlock(false, 0, false, -1, "", false);
    addRows(1, 1000);
    drawOnPrinter(1);
    const QString right = "Rooms - Page 1 from 1";
    const auto* left = printer.findText("plan.plr");
    const auto* text = printer.findText(right);
    ASSERT_TRUE(left && text);
    const double xHeight = 8 * RecordingSurface::kHeightPerPoint;
    EXPECT_EQ(left->x1, 400);
    EXPECT_DOUBLE_EQ(left->y1, 15000 - 90 - xHeight);
    EXPECT_DOUBLE_EQ(text->y1, 15000 - 90 - xHeight);
    // The recorder gives a character 10 units per point of size, 80 at size 8. The 21 characters
    // take 1680, so the text starts at 7890.
    EXPECT_EQ(text->x1 + right.size() * 80, 10000 - 430) << "ends 430 from the right edge";
}

// A long file name on the left stops short of the page's number on the right, in a smaller
// size, and is cut at the least size when even that is too long.
TEST_F(ReportLayoutTest, LeftFooterStopsShortOfTheRightOne) {
    const QString right = "Rooms - Page 1 from 1";  // 1680 wide, from 10000 - 430 - 1680
    const double rightStart = 10000 - 430 - right.size() * 80;
    // At size 8, 120 characters would take 9600 and run into the right text, which starts at 7890;
    // at the least size, 16/3, they take 6400. With 200 characters even that size needs about
    // 10667, so the text is cut and ends in an ellipsis.
    for (const int length : {80, 120, 200}) {
        SCOPED_TRACE(length);
        BeginReport(false, false);
        SetPageFooter(QString(length, QLatin1Char('f')), "Rooms");
        AddBlock(false, 0, false, -1, "", false);
        addRows(1, 1000);
        drawOnPrinter(1);
        const auto* text = printer.findText(right);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->x1, rightStart);
        EXPECT_EQ(text->font.size, 8);
        const auto texts = printer.texts();
        const auto found = std::find_if(texts.begin(), texts.end(),
                                        [](const auto& op) { return op.text.startsWith('f'); });
        ASSERT_NE(found, texts.end());
        const auto& left = *found;
        EXPECT_EQ(left.x1, 400);
        EXPECT_GE(left.font.size, 16.0 / 3 - 0.01);
        // The width is worked out from the size actually used, so the check holds for a shrunk
        // text as well as a cut one. The 0.5 allows for rounding.
        EXPECT_LE(left.x1 + left.text.size() * left.font.size * 10, rightStart - kTextGap + 0.5);
        EXPECT_EQ(left.text.endsWith(QChar(0x2026)), length == 200);
    }
}

TEST_F(ReportLayoutTest, PrintingEveryPageAndBandOnItsOwnSheet) {
    SetPageFooter("", "");
    AddBlock(false, 0, false, -1, "", false);
    for (int i = 0; i < 3; ++i) {
        AddRow(0, false, false, false);
        // Two cells of 8000 do not fit side by side, so the second goes to band 2. A row of 13090
        // fills a page, which makes 3 pages of 2 bands.
        AddCell(QString("p%1a").arg(i + 1), 2, 0, 8000, 13000);
        AddCell(QString("p%1b").arg(i + 1), 2, 0, 8000, 13000);
    }
    openPreview();
    GoToPage(1, 1, true);
    closePreview();
    ASSERT_EQ(PageState().PageCount, 3);

    EXPECT_TRUE(PrintDocument());
    EXPECT_EQ(printer.sheets(), 6) << "no trailing blank sheet";
    EXPECT_EQ(printer.jobsEnded(), 1);
    // The bands of a page come out before the next page: page n, band h is sheet 2 * (n - 1) + h.
    // Sheet 3 is therefore page 2, band 1, and sheet 6 is page 3, band 2.
    EXPECT_TRUE(printer.textsOnSheet(2).contains("p1b"));
    EXPECT_TRUE(printer.textsOnSheet(3).contains("p2a"));
    EXPECT_TRUE(printer.textsOnSheet(3).contains("Page (2,1) from (3 x 2)"));
    EXPECT_TRUE(printer.textsOnSheet(6).contains("Page (3,2) from (3 x 2)"));
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A table whose sheets are planned by the rows each page shows: the first page's long texts
// need two sheets, the second page's short ones one. The second page prints one sheet, and
// the preview turns to no band it does not have.
TEST_F(ReportLayoutTest, APageWithFewerHorizontalPagesPrintsNoBlankSheet) {
    SetPageFooter("", "");
    AddBlock(false, 0, false, 0, "", false);
    auto table = std::make_shared<SheetTable>();
    table->headings = {{1, ColumnDemand{200, 200, 0, false}},
                       {1, ColumnDemand{200, 200, 0, false}}};
    const ColumnDemand longText{2000, 6000, 0, true};
    const ColumnDemand shortText{500, 1000, 0, true};
    table->objects = {{longText, longText}, {shortText, shortText}};
    table->names = {ColumnDemand{500, 1000, 0, true}, ColumnDemand{500, 1000, 0, true}};
    // Row 0 of the block is the heading row, so the entries of objects and names belong to the
    // rows from 1 on.
    table->firstRow = 1;
    table->width = PageColumnRoom();
    SetBlockSheets(table);
    AddRow(0, true, false, false);
    AddCell("", 4, 0, 1000, 200);
    for (int c = 0; c < 2; ++c) {
        AddCell(QString("head %1").arg(c), 4, 0, 1000, 200);
        // Ties the cell just added to column c of the table. The first cell of a row gets no such
        // call, as it holds the row's name and not one of the table's columns.
        SetColumnSpan(c, 1);
    }
    for (int r = 0; r < 2; ++r) {
        AddRow(0, false, false, false);
        AddCell(QString("object %1").arg(r), 4, 0, 1000, 13000);
        for (int c = 0; c < 2; ++c) {
            AddCell(QString("text %1 %2").arg(r).arg(c), 2, 0, 1000, 13000);
            SetColumnSpan(c, 1);
        }
    }
    ASSERT_EQ(CountPages(), 2);
    EXPECT_EQ(CountPageHorizontalPages(1), 2);
    EXPECT_EQ(CountPageHorizontalPages(2), 1);

    EXPECT_TRUE(PrintDocument());
    // A plain grid of 2 pages by 2 bands would give 4 sheets. The footer still names the grid of
    // the whole report, so the third sheet reads (2,1) from (2 x 2).
    EXPECT_EQ(printer.sheets(), 3) << "no blank sheet beside the second page";
    EXPECT_TRUE(printer.textsOnSheet(2).contains("text 0 1"));
    EXPECT_TRUE(printer.textsOnSheet(3).contains("text 1 1"));
    EXPECT_TRUE(printer.textsOnSheet(3).contains("Page (2,1) from (2 x 2)"));

    FakePreview& view = openPreview();
    GoToPage(1, 1, true);
    EXPECT_TRUE(view.pageRight);
    // Asks for a band the second page does not have; the engine falls back to band 1 and draws
    // that.
    GoToPage(2, 2, true);
    EXPECT_EQ(PageState().HorizontalPage, 1);
    EXPECT_FALSE(view.pageRight);
    EXPECT_TRUE(view.paper_.textsOnSheet(1).contains("text 1 1"));
    closePreview();
}

TEST_F(ReportLayoutTest, PrintingWithoutAPreviewCountsThePagesItself) {
    AddBlock(false, 0, false, -1, "", false);
    addRows(3, 14000);
    EXPECT_TRUE(PrintDocument());
    EXPECT_EQ(printer.sheets(), 3);
}

TEST_F(ReportLayoutTest, PrinterFailuresAreReportedAndNotTakenForSuccess) {
    AddBlock(false, 0, false, -1, "", false);
    addRows(4, 14000);

    printer.failToBegin(DocumentStart::Failed);
    EXPECT_FALSE(PrintDocument());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.modes[0], core::kMsgError);
    EXPECT_TRUE(messages.texts[0].contains("could not be printed"));
    EXPECT_EQ(messages.args[0], "Office printer");

    // The failure set above stays in force until it is replaced, so starting has to be allowed
    // again before a failure in the middle of the job can be tried.
    printer.failToBegin(DocumentStart::Started);
    printer.failOnSheet(2);
    EXPECT_FALSE(PrintDocument());
    // Messages pile up through the whole test, so the sizes are running totals and index 1 is the
    // message of this second failure.
    EXPECT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.details[1], "The device stopped.");
    EXPECT_LT(printer.drawCount(), 8) << "the job stops at the failure";

    printer.failOnSheet(0);
    PageState().PageNumber = 1;
    printer.failToBegin(DocumentStart::Failed);
    EXPECT_FALSE(PrintCurrentPage());
    EXPECT_EQ(messages.texts.size(), 3) << "printing the shown page reports as well";

    // Cancelling also returns false, so the return value alone does not tell an error from a
    // choice of the user. The count staying at 3 does.
    printer.failToBegin(DocumentStart::Cancelled);
    EXPECT_FALSE(PrintDocument());
    EXPECT_EQ(messages.texts.size(), 3) << "a cancelled job is no error";

    SetReportPrinter(nullptr);
    EXPECT_FALSE(PrintDocument());
    EXPECT_EQ(messages.texts.last(), "There is no printer installed.");
}

TEST_F(ReportLayoutTest, PrintCurrentPagePrintsTheShownPageOnly) {
    AddBlock(false, 0, false, -1, "", false);
    addRows(3, 14000);
    AddRow(0, false, false, false);
    for (int i = 0; i < 4; ++i) AddCell(QString("w%1").arg(i), 0, 0, 3000, 100);
    FakePreview& view = openPreview();
    // The wide row ends at 14590 on page 3, below r2. Its first three cells are in band 1 and w3
    // is in band 2, so finding w3 without r2 shows that just the chosen band was printed.
    GoToPage(3, 2, true);
    EXPECT_EQ(PageState().HorizontalPageCount, 2);

    EXPECT_TRUE(PrintCurrentPage());
    EXPECT_EQ(printer.sheets(), 1);
    EXPECT_TRUE(printer.textsOnSheet(1).contains("w3"));
    EXPECT_FALSE(printer.textsOnSheet(1).contains("r2"));
    EXPECT_EQ(PageState().HorizontalPageCount, 2);
    // Printing leaves the printer as the output target. The next GoToPage that draws sets it back
    // to the preview's paper, here even unforced, since page and band both change.
    EXPECT_EQ(PageState().OutputTarget, &printer);
    GoToPage(1, 1, false);
    EXPECT_EQ(PageState().OutputTarget, &view.paper());
}

TEST_F(ReportLayoutTest, GoToPageDrawsOnlyOnAChangeOrWhenForced) {
    AddBlock(false, 0, false, -1, "", false);
    addRows(3, 14000);
    FakePreview& view = openPreview();
    GoToPage(2, 1, true);
    EXPECT_TRUE(view.paper_.findText("r1"));
    // Clearing the recording makes the draw count start at zero, so a needless redraw of the same
    // page would show.
    view.paper_.reset();
    GoToPage(2, 1, false);
    EXPECT_EQ(view.paper_.drawCount(), 0);
    GoToPage(2, 1, true);
    EXPECT_TRUE(view.paper_.findText("r1"));
    GoToPage(3, 1, false);
    EXPECT_TRUE(view.paper_.findText("r2"));
    EXPECT_FALSE(view.paper_.findText("r1")) << "the paper is cleared first";
}

TEST_F(ReportLayoutTest, NavigationLabelsAndButtons) {
    AddBlock(false, 0, false, -1, "", false);
    addRows(5, 14000);
    FakePreview& view = openPreview();
    struct Case {
        int page;
        QString text;
        bool up, down;
    };
    const Case cases[] = {{1, "1/5", false, true}, {2, "2/5", true, true}, {5, "5/5", true, false}};
    for (const Case& c : cases) {
        GoToPage(c.page, 1, true);
        EXPECT_EQ(view.pageText, c.text);
        EXPECT_EQ(view.pageUp, c.up);
        EXPECT_EQ(view.pageDown, c.down);
        EXPECT_FALSE(view.bandsVisible);
    }

    AddRow(0, false, false, false);
    // Eight cells fall into bands of 3, 3 and 2. They are added while the preview is open, and the
    // forced GoToPage makes the view take up the new band count.
    for (int i = 0; i < 8; ++i) AddCell("", 0, 0, 3000, 100);
    GoToPage(5, 2, true);
    EXPECT_TRUE(view.bandsVisible);
    EXPECT_EQ(view.bandText, "2/3");
    EXPECT_TRUE(view.pageLeft);
    EXPECT_TRUE(view.pageRight);
    GoToPage(5, 3, false);
    EXPECT_FALSE(view.pageRight);

    // A count of 0 means that the number of pages is not known: the label shows the page without a
    // total and both buttons go off.
    PageState().PageCount = 0;
    UpdatePreviewNavigation();
    EXPECT_EQ(view.pageText, "5");
    EXPECT_FALSE(view.pageUp);
    EXPECT_FALSE(view.pageDown);

    closePreview();
    PageState().PageCount = 7;
    UpdatePreviewNavigation();  // no window: nothing to touch
    EXPECT_TRUE(PrintDocument());
}

TEST_F(ReportLayoutTest, ZoomLabelAndButtons) {
    struct Case {
        float factor;
        QString label;
        bool zoomIn, zoomOut;
    };
    // The label goes in steps of ten percent, a half going to the even step: 0.55 shows 60%, but
    // 1.45 shows 140% and 0.65 shows 60%. The buttons follow the label, so 0.51 already counts as
    // the lower end and 1.49 as the upper, while the view keeps the exact factor.
    const Case cases[] = {
        {0.5F, "50%", true, false},   {0.51F, "50%", true, false}, {1.0F, "100%", true, true},
        {1.49F, "150%", false, true}, {1.5F, "150%", false, true}, {0.55F, "60%", true, true},
        {1.45F, "140%", true, true},  {0.65F, "60%", true, true},
    };
    for (const Case& c : cases) {
        FakePreview& view = openPreview(c.factor);
        EXPECT_EQ(view.zoomText, c.label) << c.factor;
        EXPECT_EQ(view.zoomIn, c.zoomIn) << c.factor;
        EXPECT_EQ(view.zoomOut, c.zoomOut) << c.factor;
        EXPECT_DOUBLE_EQ(view.zoom(), c.factor);
        EXPECT_TRUE(view.paperVisible);
        // Destroys the window that view refers to, so this has to come after the last check of the
        // case.
        closePreview();
    }
    // openPreview sets slot 0 only, so the 0.7 kept in slot 1 survives it and shows once that slot
    // is chosen.
    SetMagnification(1, 0.7F);
    openPreview();
    SetPreviewZoom(1, true);
    EXPECT_EQ(PageState().ZoomSlot, 1);
    EXPECT_EQ(preview->zoomText, "70%");
}

TEST_F(ReportLayoutTest, PreviewMarksAReportWiderThanThePaper) {
    AddBlock(false, 0, false, -1, "", false);
    AddRow(0, false, false, false);
    for (int i = 0; i < 4; ++i) AddCell("", 0, 0, 3000, 100);
    FakePreview& view = openPreview();
    GoToPage(1, 1, true);
    EXPECT_EQ(view.sheetColor, kSheetTinted);
    // The strip is the first box recorded. It runs down the right edge, 360 wide from 9640 to
    // 10000, and marks that the report goes on to the right.
    const auto strip = view.paper_.boxes().front();
    EXPECT_EQ(strip.x1, 10000 - 360);
    EXPECT_EQ(strip.x2, 10000);
    EXPECT_EQ(strip.y2, 15000);
    EXPECT_EQ(strip.fill, 16053492);

    GoToPage(1, 2, false);
    EXPECT_EQ(view.sheetColor, kSheetTinted);
    EXPECT_TRUE(view.paper_.boxes().empty()) << "the last band has no strip";

    // The same wide row under a report begun with the second flag set: neither tint nor strip is
    // expected.
    BeginReport(false, true);
    AddBlock(false, 0, false, -1, "", false);
    AddRow(0, false, false, false);
    for (int i = 0; i < 4; ++i) AddCell("", 0, 0, 3000, 100);
    GoToPage(1, 1, true);
    EXPECT_EQ(view.sheetColor, kSheetWhite);
    EXPECT_TRUE(view.paper_.boxes().empty());
}

}  // namespace
}  // namespace dd::printing::test
