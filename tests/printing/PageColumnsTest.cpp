// Each sheet lays the columns of its tables out again over the rows it shows: a column whose
// long texts stand on another sheet gives its width there to a column short of room, every
// horizontal page keeps its end, and a first column repeated on every horizontal page gives
// up what its names on the sheet do not need.

#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "ReportFixture.h"
#include "printing/ColumnRoom.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "support/PrintedRoom.h"

namespace dd::printing::test {
namespace {

constexpr int kBoxHead = 4;
constexpr int kBoxCell = 2;
constexpr int kText = 8;

QString longText(const QString& stem) {
    return stem + QString(" and a good deal more of it").repeated(2);
}

// A table of rows a page tall each: on the first half the long texts stand in column a, on
// the second half in column b; the builder laid the columns out over all rows.
void twoHalves(int rows, int lineHeight, bool repeatFirst, int bandBreakAt) {
    BeginReport(false, false);
    AddBlock(false, 0, false, 0, QString(), false);
    const std::vector<int> widths{1500, 3500, 3500, 600};
    AddRow(0, true, false, false);
    const char* captions[] = {"Name", "A", "B", "C"};
    for (size_t c = 0; c < widths.size(); ++c) {
        AddColumn(kBoxHead, widths[c], repeatFirst && c == 0, int(c) == bandBreakAt);
        AddLine(lineHeight, 0);
        AddItem(QString::fromLatin1(captions[c]), kText, true, 0, 0);
    }
    for (int r = 0; r < rows; ++r) {
        const bool first = r < rows / 2;
        AddRow(0, false, false, false);
        const QString texts[] = {QString("N%1").arg(r), first ? longText("a") : "a",
                                 first ? "b" : longText("b"), "c"};
        for (size_t c = 0; c < widths.size(); ++c) {
            AddColumn(c == 0 ? kBoxHead : kBoxCell, widths[c], repeatFirst && c == 0,
                      int(c) == bandBreakAt);
            for (int k = 0; k < 3; ++k) {
                AddLine(lineHeight, 0);
                AddItem(texts[c], kText, true, 0, 0);
            }
        }
    }
}

class PageColumnsTest : public ReportFixture {};

TEST_F(PageColumnsTest, EachSheetGivesTheWidthItsTextsDoNotNeedToAColumnShortOfRoom) {
    struct Case {
        const char* what;
        bool repeatFirst;
        int bandBreakAt;  // the cell that starts a horizontal page, or -1
    };
    const Case cases[] = {
        {"one table on one horizontal page", false, -1},
        {"its first column repeated on a second horizontal page", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        twoHalves(24, 400, c.repeatFirst, c.bandBreakAt);
        printer.reset();
        ASSERT_TRUE(PrintDocument());
        EXPECT_GT(PageState().PageCount, 1);
        const dd::test::PrintedRoom room = dd::test::CheckPrintedRoom(printer);
        EXPECT_TRUE(room.cutBesideSpare.isEmpty()) << room.cutBesideSpare.join("\n").toStdString();
        EXPECT_TRUE(room.pastArea.isEmpty()) << room.pastArea.join("\n").toStdString();
        EXPECT_TRUE(room.missing.isEmpty()) << room.missing.join("\n").toStdString();
    }
}

// Every sheet's boxes of one horizontal page end where the plan ends it, so the cells of
// every row stand under each other and nothing moves past the page.
TEST_F(PageColumnsTest, EveryHorizontalPageKeepsItsEndOnEverySheet) {
    twoHalves(24, 400, true, 2);
    printer.reset();
    ASSERT_TRUE(PrintDocument());
    ASSERT_EQ(PageState().HorizontalPageCount, 2);
    std::map<int, std::set<long>> rightEnds;  // by sheet
    for (const RecordingSurface::Op& op : printer.ops())
        if (op.kind == RecordingSurface::Kind::Box) rightEnds[op.sheet].insert(std::lround(op.x2));
    int sheets = 0;
    for (const auto& [sheet, ends] : rightEnds) {
        ++sheets;
        EXPECT_LE(*ends.rbegin(), std::lround(kWidth)) << "sheet " << sheet;
    }
    EXPECT_EQ(sheets, PageState().PageCount * 2);
}

// A table on one horizontal page whose texts are short of room takes the page's width it
// leaves unused.
TEST_F(PageColumnsTest, ATableShortOfRoomTakesTheWidthItsPageLeavesUnused) {
    BeginReport(false, false);
    AddBlock(false, 0, false, 0, QString(), false);
    for (int r = 0; r < 3; ++r) {
        AddRow(0, r == 0, false, false);
        for (const QString& text : {longText("a"), QString("b")}) {
            AddColumn(kBoxCell, 2000, false, false);
            AddLine(300, 0);
            AddItem(r == 0 ? QString("Head") : text, kText, true, 0, 0);
        }
    }
    printer.reset();
    ASSERT_TRUE(PrintDocument());
    const dd::test::PrintedRoom room = dd::test::CheckPrintedRoom(printer);
    EXPECT_TRUE(room.cutWithRoom.isEmpty()) << room.cutWithRoom.join("\n").toStdString();
    long right = 0;
    for (const RecordingSurface::Op& op : printer.ops())
        if (op.kind == RecordingSurface::Kind::Box) right = std::max(right, std::lround(op.x2));
    EXPECT_GT(right, kRowLeft + 4000);
    EXPECT_LE(right, std::lround(kWidth) - kRowLeft);
}

}  // namespace
}  // namespace dd::printing::test
