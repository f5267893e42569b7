// The page plan: a print drawn page by page from the plan puts on every sheet exactly what
// laying the whole document out again for that page (a tabular table's sheets planned for
// the rows it shows) puts there, for every kind of report;
// the plan follows a rebuilt document and another paper; a watched print can be stopped.

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "ReportFixture.h"
#include "printing/PageSheets.h"
#include "printing/PreviewPages.h"
#include "printing/ReportRowDrawing.h"
#include "printing/ReportTables.h"
#include "printing/TimetableBuilder.h"

namespace dd::printing::test {
namespace {

// Page n as the layout drew it before it kept a plan: the whole document laid out from its
// first block, the rows of page n drawn (their tables' columns laid out for that page) and
// every other row measured. The page count found.
int wholePass(int n, const std::function<void(size_t, size_t, const ReportRow&, int&)>& onPage) {
    const ReportDocument& doc = CurrentReport();
    const int reserve = doc.FooterOn ? kFooterReserve : kBottomReserve;
    const double bottom = PrinterScaleHeight() - reserve;
    const int halfPage = RoundHalfEven(PrinterScaleHeight()) / 2;
    int y = kPageMargin;
    int contentTop = kPageMargin;
    int page = 1;
    const auto newPage = [&] {
        ++page;
        y = contentTop = kPageMargin;
    };
    for (size_t b = 0; b < doc.Blocks.size(); ++b) {
        const ReportBlock& block = doc.Blocks[b];
        const auto draw = [&](size_t i) {
            if (page == n)
                onPage(b, i, block.Rows[i], y);
            else
                DrawRow(block.Rows[i], y, 0, true);
        };
        if (block.KeepTogether && !block.NewPage && y > halfPage) {
            int end = y;
            for (const ReportRow& row : block.Rows) DrawRow(row, end, 0, true);
            if (bottom < end + block.SpacingAfter) newPage();
        } else if (block.NewPage && b > 0) {
            newPage();
        }
        for (size_t i = 0; i < block.Rows.size(); ++i) {
            int rowBottom = y;
            DrawRow(block.Rows[i], rowBottom, page, true);
            if (rowBottom > bottom && y != contentTop) {
                newPage();
                if (i > 0) {
                    const int last =
                        std::min(block.HeaderRows, static_cast<int>(block.Rows.size()) - 1);
                    for (int j = 0; j <= last; ++j)
                        if (block.Rows[size_t(j)].RepeatAsHeader) draw(size_t(j));
                    contentTop = y;
                }
            }
            draw(i);
        }
        y += block.SpacingAfter;
    }
    return page;
}

int drawByWholePass(int n) {
    // The rows page n shows, block by block; a tabular table's sheets planned for them.
    std::map<size_t, std::vector<size_t>> shown;
    wholePass(n, [&](size_t b, size_t i, const ReportRow& row, int& y) {
        shown[b].push_back(i);
        DrawRow(row, y, 0, true);
    });
    std::vector<BandPlan> blockBands;
    for (const ReportBlock& block : CurrentReport().Blocks) blockBands.push_back(PlanBands(block));
    const PageSheets page = PlanPage(shown, blockBands);
    return wholePass(n, [&](size_t b, size_t, const ReportRow& row, int& y) {
        const auto plan = page.tables.find(b);
        DrawRow(plan == page.tables.end() ? row : RowOnSheets(row, plan->second), page.bands.at(b),
                y, n, false);
    });
}

QString describe(const RecordingSurface::Op& op) {
    return QString("sheet %1 kind %2 (%3,%4)-(%5,%6) '%7' %8 %9 b%10 i%11 c%12 f%13 w%14 p%15")
        .arg(op.sheet)
        .arg(int(op.kind))
        .arg(op.x1)
        .arg(op.y1)
        .arg(op.x2)
        .arg(op.y2)
        .arg(op.text, op.font.name)
        .arg(op.font.size)
        .arg(op.font.bold)
        .arg(op.font.italic)
        .arg(op.color)
        .arg(op.fill)
        .arg(op.width)
        .arg(int(op.pen));
}

QStringList described(const RecordingSurface& surface) {
    QStringList out;
    for (const RecordingSurface::Op& op : surface.ops()) out << describe(op);
    return out;
}

// Lesson rows of `objects` objects, each on its own days and periods, so that the
// timetables differ in height and the tabular table in its days' ranges.
std::vector<LessonRow> lessonRows(int objects) {
    std::vector<LessonRow> rows;
    for (int k = 1; k <= objects; ++k) {
        for (int day = 1; day <= 5; ++day) {
            const int first = (k + day) % 4;
            const int last = first + 3 + (k * day) % 6;
            for (int period = first; period <= last; period += 1 + (k % 2)) {
                LessonRow r;
                r.objectId = k;
                r.object = QString("Object %1").arg(k);
                r.mentor = "Mentor";
                r.day = day;
                r.period = period;
                r.subjectGroup = QString("SG%1").arg(period);
                r.arrangementRow = k * 100 + period;
                r.subject = QString("Subject %1").arg(day * period);
                r.room = QString("R%1").arg(k % 7);
                r.teacher = QString("Teacher %1").arg((k + period) % 9);
                r.unitGroup = QString("U%1").arg(k % 5);
                rows.push_back(r);
            }
        }
    }
    return rows;
}

ChosenIds allOf(int objects) {
    ChosenIds ids{0};
    for (int k = 1; k <= objects; ++k) ids.push_back(k);
    return ids;
}

TimetableOptions timetableOptions() {
    TimetableOptions o;
    o.kindTitle = "Unit: ";
    o.teachers = o.rooms = o.mentor = true;
    for (int p = 0; p <= 15; ++p) {
        o.periodNames << QString::number(p);
        o.periodLabels << QString("%1.").arg(p);
    }
    return o;
}

void individualTimetables(bool newPage) {
    BeginReport(false, false);
    TimetableOptions o = timetableOptions();
    o.newPage = newPage;
    o.from = 15;  // each timetable as long as its lessons need
    o.to = 0;
    BuildTimetables(o, lessonRows(25), allOf(25));
    SetPageFooter("plan.plr", "Units");
}

void tabularTimetable(bool newPageEachDay) {
    TimetableOptions o = timetableOptions();
    o.tabular = true;
    o.units = true;
    o.newPageEachDay = newPageEachDay;
    AddTabularHeader("Units", newPageEachDay);
    BuildTimetables(o, lessonRows(60), allOf(60));
    SetPageFooter("plan.plr", "Tabular");
}

// A list as the data reports print them: the standard header, a table of captions and
// rows repeated on every page, and a table grouped into kept-together blocks.
void dataReport() {
    AddReportHeader("Teachers", "List", false, true, "");
    ReportArray plain(3);
    for (auto& column : plain) column.push_back("Caption");
    for (int r = 1; r <= 120; ++r) {
        plain[0].push_back(QString("T%1").arg(r));
        plain[1].push_back(QString("Name %1").arg(r));
        plain[2].push_back(r);
    }
    PrintArrayTable(0, 2500, plain, {0, 1500, 0, 4000, 4, 1200});
    ReportArray grouped(3);
    for (auto& column : grouped) column.push_back("Group ");
    for (int r = 1; r <= 150; ++r) {
        grouped[0].push_back(QString("G%1").arg(r / 11));
        grouped[1].push_back(QString("Row %1").arg(r));
        grouped[2].push_back(QString("Value %1").arg(r * 7));
    }
    PrintArrayTable(0, 3000, grouped, {0, 0});
    SetPageFooter("plan.plr", "Teachers");
}

void oneCellRows(int count, int height, const QString& prefix) {
    for (int i = 0; i < count; ++i) {
        AddRow(0, false, false, false);
        AddCell(prefix + QString::number(i), 2, 0, 2000, height - 90);
    }
}

// What no builder makes on its own: rows taller than a page, empty blocks on pages of their
// own, header rows past the end of a block, running text, and a row ending on the bottom.
void awkwardRows() {
    BeginReport(true, false);
    AddBlock(false, 200, false, 1, "", false);
    AddRow(0, true, false, false);
    AddCell("head", 4, 2, 3000, 200);
    for (int i = 0; i < 30; ++i) {
        AddRow(0, i < 1, false, false);
        AddCell(QString("row %1").arg(i), 2, 0, 3000, 300 + (i % 5) * 400);
    }
    AddBlock(false, 0, true, -1, "", false);
    AddBlock(false, 0, true, 5, "", false);
    AddRow(0, true, false, false);
    AddCell("tall", 2, 0, 2000, 16000);
    AddRow(0, false, false, false);
    AddCell("after tall", 2, 0, 2000, 200);
    AddBlock(true, 300, false, 3, "", false);
    for (int i = 0; i < 8; ++i) {
        AddRunningTextRow();
        AddColumn(0, 9000, false, false);
        AddLine(240, 0);
        AddItem(QString("running %1").arg(i), 0, false, 0, 0);
    }
    AddBlock(false, 0, false, -1, "", false);
    oneCellRows(13, 1000, "fill");
    oneCellRows(1, 1400, "exact");
    oneCellRows(2, 1000, "next");
}

class PagePlanTest : public ReportFixture {};

TEST_F(PagePlanTest, EverySheetOfAPrintIsThePageAWholeLayoutDraws) {
    struct Case {
        const char* kind;
        std::function<void()> build;
        bool smallFont;
    };
    const Case cases[] = {
        {"individual timetables", [] { individualTimetables(false); }, false},
        {"a timetable a page", [] { individualTimetables(true); }, false},
        {"tabular by week", [] { tabularTimetable(false); }, true},
        {"tabular by days", [] { tabularTimetable(true); }, false},
        {"data report", dataReport, false},
        {"awkward rows", awkwardRows, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.smallFont ? UseSmallFont() : UseNormalFont();
        c.build();
        // A preview first, turned to a later page, as the planner does before printing.
        openPreview();
        GoToPage(1, 1, true);
        GoToPage(2, 1, false);
        closePreview();

        printer.reset();
        ASSERT_TRUE(PrintDocument());
        const int pages = PageState().PageCount;
        EXPECT_GT(pages, 2);
        int sheets = 0;

        RecordingSurface whole{kWidth, kHeight, "Office printer"};
        whole.beginDocument();
        PageState().OutputTarget = &whole;
        for (int n = 1; n <= pages; ++n) {
            for (int h = 1; h <= CountPageHorizontalPages(n); ++h, ++sheets) {
                PageState().PageNumber = n;
                PageState().HorizontalPage = h;
                ASSERT_EQ(drawByWholePass(n), pages);
                DrawPageFooter(n, h);
                whole.newPage();
            }
        }
        whole.endDocument();
        EXPECT_EQ(printer.sheets(), sheets);
        const QStringList printed = described(printer);
        const QStringList expected = described(whole);
        const auto [p, e] =
            std::mismatch(printed.begin(), printed.end(), expected.begin(), expected.end());
        EXPECT_TRUE(p == printed.end() && e == expected.end())
            << "printed: " << (p == printed.end() ? "(end)" : p->toStdString())
            << "\nexpected: " << (e == expected.end() ? "(end)" : e->toStdString());
        UseNormalFont();
    }
}

// The plan belongs to one document on one paper: a change to either gives a new one.
TEST_F(PagePlanTest, APlanFollowsTheDocumentAndThePaper) {
    struct Case {
        const char* change;
        std::function<void()> apply;
        int pages;
    };
    RecordingSurface other{kWidth, kHeight / 2, "Other printer"};
    const Case cases[] = {
        {"a row added", [] { addRows(1, 1035, "more"); }, 3},
        {"the document rebuilt",
         [] {
             BeginReport(false, false);
             AddBlock(false, 0, false, -1, "", false);
             addRows(5, 1000);
         },
         1},
        {"the footer switched on", [] { SetPageFooter("", ""); }, 3},
        {"the paper made shorter", [this] { printer.setSize(kWidth, kHeight / 2); }, 5},
        {"another printer", [&] { SetReportPrinter(&other); }, 5},
    };
    for (const Case& c : cases) {
        // 28 rows of 1035 fill two pages of 14 rows each; 13 fit a page with the footer on,
        // and 6 half a page.
        BeginReport(false, false);
        AddBlock(false, 0, false, -1, "", false);
        addRows(28, 1035);
        printer.setSize(kWidth, kHeight);
        SetReportPrinter(&printer);
        ASSERT_EQ(CountPages(), 2);
        c.apply();
        EXPECT_EQ(CountPages(), c.pages) << c.change;
    }
}

// The watch is consulted while the layout plans, every so many rows and once at the end, from
// the first row on (no sheet yet), and before every sheet a print puts on paper: a watch that
// throws stops either there. A stopped plan is not kept, and a stopped print abandons its job.
TEST_F(PagePlanTest, AWatchedLayoutOrPrintCanBeStoppedWhereverItIs) {
    struct Stop {};
    AddBlock(false, 0, false, -1, "", false);
    addRows(1000, 100);  // 145 rows a page
    AddRow(0, false, false, false);
    for (int i = 0; i < 5; ++i) AddCell("", 0, 0, 3000, 100);  // two bands
    QStringList told;                                          // the sheets the print was told of
    int planning = 0;      // the consultations while the layout plans
    int stopPlanning = 0;  // the one that stops the layout; 0: none
    int stopOnSheet = 0;   // the sheet the print stops before; 0: none
    const PrintWatch previous = SetPrintWatch([&](int sheet, int sheets) {
        if (sheet == 0) {
            EXPECT_EQ(sheets, 0);
            if (++planning == stopPlanning) throw Stop{};
            return;
        }
        told << QString("%1/%2").arg(sheet).arg(sheets);
        if (sheet == stopOnSheet) throw Stop{};
    });
    EXPECT_EQ(CountPages(), 7);
    EXPECT_GE(planning, 1000 / 64) << "every so many rows";
    EXPECT_LE(planning, 1000 / 16);
    EXPECT_TRUE(told.isEmpty()) << "counting prints no sheet";

    struct Case {
        int stopPlanning;
        int stopOnSheet;
        int told;  // sheets told
    };
    const Case cases[] = {{1, 0, 0}, {5, 0, 0}, {0, 1, 1}, {0, 5, 5}, {0, 0, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stopPlanning << " " << c.stopOnSheet);
        AddRow(0, false, false, false);  // a changed document is planned again
        AddCell("more", 2, 0, 2000, 100);
        printer.reset();
        told.clear();
        planning = 0;
        stopPlanning = c.stopPlanning;
        stopOnSheet = c.stopOnSheet;
        const bool stops = c.stopPlanning || c.stopOnSheet;
        if (stops)
            EXPECT_THROW(PrintDocument(), Stop);
        else
            EXPECT_TRUE(PrintDocument());
        if (c.stopPlanning) EXPECT_EQ(planning, c.stopPlanning);
        EXPECT_EQ(told.size(), c.told) << told.join(' ').toStdString();
        // Every sheet counted, each page's two bands: the printout's sheets, not its pages.
        EXPECT_TRUE(told.isEmpty() || told.front() == "1/14");
        EXPECT_TRUE(told.isEmpty() || told.back() == QString("%1/14").arg(told.size()));
        EXPECT_EQ(printer.jobsAborted(), stops ? 1 : 0) << "nothing of the job is output";
        EXPECT_EQ(printer.jobsEnded(), stops ? 0 : 1);
        EXPECT_EQ(printer.sheets(), stops ? 0 : 14);
        EXPECT_TRUE(messages.texts.isEmpty()) << "a stop is no failure";
        stopPlanning = 0;
        stopOnSheet = 0;
        EXPECT_EQ(CountPages(), 7) << "the next layout plans the whole document";
    }
    SetPrintWatch(previous);
}

}  // namespace
}  // namespace dd::printing::test
