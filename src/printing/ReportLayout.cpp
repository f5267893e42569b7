#include "printing/ReportLayout.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "core/MGlavni.h"
#include "printing/PageSheets.h"
#include "printing/PreviewView.h"
#include "printing/ReportDocument.h"
#include "printing/ReportRowDrawing.h"
#include "printing/ReportStyles.h"

namespace dd::printing {
namespace {

// Where a page begins: the block and the row drawn first on it. A row after the first of its
// block stands below the block's repeated header rows.
struct PageStart {
    size_t block = 0;
    size_t row = 0;
    size_t part = 0;  // of a row taller than a page, the part the page begins with
};

// The parts of the rows taller than a page, by block and row, made by the pass that plans
// and used again by every pass that draws, so that a page shows the part the plan counted.
using RowParts = std::map<std::pair<size_t, size_t>, std::vector<ReportRow>>;

// The layout of the current document on the current printer, made once: where every page
// begins and where the horizontal pages of every block end. Drawing page n starts from its
// place here, so a page costs its own rows and a print of N pages N pages' rows. It stays as
// long as the document and the printable area it was made for.
struct PagePlan {
    long revision = -1;
    const DrawingSurface* printer = nullptr;
    double width = 0;
    double height = 0;
    std::vector<PageStart> pages;    // page n begins at pages[n - 1]
    std::vector<BandPlan> bands;     // per block
    std::vector<PageSheets> sheets;  // page n's at sheets[n - 1]
    RowParts parts;
    int horizontalPages = 1;  // the most a page has
};

// The watch and how often the planning pass consults it.
constexpr int kRowsBetweenWatches = 64;
PrintWatch& printWatch() {
    static PrintWatch watch;
    return watch;
}

void consultWatch(int page, int pageCount) {
    if (printWatch()) printWatch()(page, pageCount);
}

// One vertical layout pass: the position on the page, the page counter, where the space kept
// at the bottom begins, and where the current page's content begins (below its repeated header
// rows), which tells a row too tall for any page that it already stands at the top. A pass
// that plans notes where each page begins; one that draws draws only the rows of its page,
// and stops where that page ends.
struct Pass {
    int y = kPageMargin;
    int page = 1;
    double bottom = 0;  // where the space kept at the bottom begins
    int halfPage = 0;   // below it a kept-together block may move to the next page
    int contentTop = kPageMargin;
    int drawnPage = 0;  // 0: nothing is drawn
    const std::vector<BandPlan>* bands = nullptr;
    std::vector<PageStart>* starts = nullptr;
    RowParts* parts = nullptr;
    // The sheets of the page drawn.
    const PageSheets* sheets = nullptr;
    int rowsUnwatched = 0;  // rows planned since the watch was last consulted

    bool pageDone() const { return drawnPage != 0 && page > drawnPage; }
    // The planning pass consults the watch every so many rows.
    void rowPlanned() {
        if (!starts || ++rowsUnwatched < kRowsBetweenWatches) return;
        rowsUnwatched = 0;
        consultWatch(0, 0);
    }
};

void StartNewPage(Pass& pass, size_t block, size_t row, size_t part = 0) {
    ++pass.page;
    pass.y = kPageMargin;
    pass.contentTop = kPageMargin;
    if (pass.starts) pass.starts->push_back({block, row, part});
}

// Height of a block from y with its spacing, nothing drawn and no page started.
int measureBlock(const ReportBlock& block, int y) {
    for (const ReportRow& row : block.Rows) DrawRow(row, y, 0, true);
    return y + block.SpacingAfter;
}

// The rows of a block share their horizontal pages, so that its columns line up; a row of a
// table planned by its pages stands on the sheets of the page drawn.
void drawBlockRow(const ReportRow& row, size_t block, Pass& pass) {
    if (pass.page != pass.drawnPage) {
        DrawRow(row, pass.y, 0, true);
        return;
    }
    const BandPlan* bands = &(*pass.bands)[block];
    if (pass.sheets) {
        const auto plan = pass.sheets->bands.find(block);
        if (plan != pass.sheets->bands.end()) bands = &plan->second;
        const auto table = pass.sheets->tables.find(block);
        if (table != pass.sheets->tables.end()) {
            DrawRow(RowOnSheets(row, table->second), *bands, pass.y, pass.page, false);
            return;
        }
    }
    DrawRow(row, *bands, pass.y, pass.page, false);
}

// The header rows of a block before row `before` drawn again where a page goes on with it.
void repeatHeaderRows(const ReportBlock& block, size_t b, size_t before, Pass& pass) {
    const int last = std::min(
        {block.HeaderRows, static_cast<int>(block.Rows.size()) - 1, static_cast<int>(before) - 1});
    for (int j = 0; j <= last; ++j) {
        const ReportRow& row = block.Rows[static_cast<size_t>(j)];
        if (row.RepeatAsHeader) drawBlockRow(row, b, pass);
    }
    pass.contentTop = pass.y;
}

// Where the content of a page that goes on with row `before` of a block begins.
int continuationTop(const ReportBlock& block, size_t before) {
    int y = kPageMargin;
    const int last = std::min(
        {block.HeaderRows, static_cast<int>(block.Rows.size()) - 1, static_cast<int>(before) - 1});
    for (int j = 0; j <= last; ++j) {
        const ReportRow& row = block.Rows[static_cast<size_t>(j)];
        if (row.RepeatAsHeader) DrawRow(row, y, 0, true);
    }
    return y;
}

// A row taller than a page, from its part `from` on: each part after the first begins a
// page below the block's repeated header rows, so nothing is drawn past the bottom and every
// line of the row is printed. False when the page drawn has ended.
bool drawRowInParts(const ReportBlock& block, size_t b, size_t i, size_t from, Pass& pass) {
    const ReportRow& row = block.Rows[i];
    auto known = pass.parts->find({b, i});
    if (known == pass.parts->end()) {
        const int laterRoom = static_cast<int>(pass.bottom) - continuationTop(block, i);
        const int firstRoom = static_cast<int>(pass.bottom) - pass.y;
        known =
            pass.parts->emplace(std::make_pair(b, i), SplitRow(row, firstRoom, laterRoom)).first;
    }
    const std::vector<ReportRow>& parts = known->second;
    for (size_t k = from; k < parts.size(); ++k) {
        if (k > from) {
            StartNewPage(pass, b, i, k);
            if (pass.pageDone()) return false;
            repeatHeaderRows(block, b, i, pass);
        }
        drawBlockRow(parts[k], b, pass);
    }
    return true;
}

// Whether a page that shows a block from row pageFrom on should end before row i so that no
// sheet holds only rows without a lesson: row i is its table's last row with a lesson, rows
// without one follow it, a row with a lesson stands before it on the page, and the rows from
// i to the block's end reach past bottom from y but fit on a page of their own from
// continuationTop (called only when the rest holds).
bool KeepsLastLessonWithRest(const ReportBlock& block, size_t pageFrom, size_t i, int y,
                             double bottom, const std::function<int()>& continuationTop) {
    if (!block.Sheets) return false;
    const SheetTable& table = *block.Sheets;
    const size_t end = table.lessonRowsEnd();
    if (i + 1 != end || end >= block.Rows.size()) return false;
    if (!table.lessonIn(pageFrom, i)) return false;
    const auto rowsEnd = [&](int top) {
        for (size_t r = i; r < block.Rows.size(); ++r) DrawRow(block.Rows[r], top, 0, true);
        return top;
    };
    return rowsEnd(y) > bottom && rowsEnd(continuationTop()) <= bottom;
}

// The parts of a table's last row with a lesson (row i), drawn from y, where the rows without
// a lesson after it would otherwise go on to a sheet of their own and no rule above can keep
// them with a lesson: its last lines go on to the next page and stand there with those rows,
// each part as high as its page has room for (top: where a page that goes on with the block
// begins), the last leaving room for the rows after it. Empty where the row and the rows
// after it fit from y, or where no such parts fit their pages.
std::vector<ReportRow> LastLessonOverPages(const ReportBlock& block, size_t i, int y, double bottom,
                                           int top) {
    if (!block.Sheets) return {};
    const size_t end = block.Sheets->lessonRowsEnd();
    if (i + 1 != end || end >= block.Rows.size()) return {};
    const ReportRow& row = block.Rows[i];
    int all = y;
    DrawRow(row, all, 0, true);
    const int rowHeight = all - y;
    int restEnd = top;
    for (size_t r = i + 1; r < block.Rows.size(); ++r) {
        DrawRow(block.Rows[r], all, 0, true);
        DrawRow(block.Rows[r], restEnd, 0, true);
    }
    const int rest = restEnd - top;
    const int laterRoom = static_cast<int>(bottom) - top - rest;
    if (all <= bottom || laterRoom <= 0) return {};
    // At least one line goes on, even where the whole row has room here.
    const int firstRoom = std::min(static_cast<int>(bottom) - y, rowHeight - 1);
    std::vector<ReportRow> parts = SplitRow(row, firstRoom, laterRoom);
    if (parts.size() < 2) return {};
    for (size_t k = 0; k < parts.size(); ++k) {
        int partEnd = k == 0 ? y : top;
        DrawRow(parts[k], partEnd, 0, true);
        if (k + 1 == parts.size()) partEnd += rest;
        if (partEnd > bottom) return {};
    }
    return parts;
}

// Whether a table begun at y on a page would go on to the next page with rows without a
// lesson only, while no row with a lesson but its last stands before them (so that the last
// lesson has no company to leave behind, and KeepsLastLessonWithRest cannot carry it over),
// and the whole table fits on a page of its own: it then begins on that page, so that no
// sheet holds only its empty rows.
bool LeavesEmptyRowsAlone(const ReportBlock& block, int y, double bottom) {
    if (!block.Sheets) return false;
    const SheetTable& table = *block.Sheets;
    const size_t end = table.lessonRowsEnd();
    if (end == table.firstRow || end >= block.Rows.size()) return false;
    if (table.lessonIn(table.firstRow, end - 1)) return false;
    size_t over = block.Rows.size();
    for (size_t r = 0; r < block.Rows.size() && over == block.Rows.size(); ++r) {
        DrawRow(block.Rows[r], y, 0, true);
        if (y > bottom) over = r;
    }
    return over >= end && over < block.Rows.size() && measureBlock(block, kPageMargin) <= bottom;
}

// The rows of block b from row `from` (its part `part`) on; false when the page drawn has
// ended.
bool DrawBlock(const ReportBlock& block, size_t b, size_t from, size_t part, Pass& pass) {
    size_t pageFrom = from;  // the block's first row on the current page
    for (size_t i = from; i < block.Rows.size(); ++i, part = 0) {
        const ReportRow& row = block.Rows[i];
        pass.rowPlanned();
        if (part > 0) {
            if (!drawRowInParts(block, b, i, part, pass)) return false;
            pageFrom = i;
            continue;
        }
        int bottom = pass.y;
        DrawRow(row, bottom, pass.page, true);
        // A table's last lesson whose empty rows after it cannot go with it on the next page:
        // its last lines go on there with them, where they fit (they are the row's parts).
        // Decided from where the row stands alone, so that every pass decides alike.
        const auto overPages = [&] {
            std::vector<ReportRow> parts =
                LastLessonOverPages(block, i, pass.y, pass.bottom, continuationTop(block, i));
            if (parts.empty()) return false;
            pass.parts->insert_or_assign(std::make_pair(b, i), std::move(parts));
            return true;
        };
        // A row that does not fit below the rows before it goes to the next page; one taller
        // than a whole page goes on over pages from the top of one. A table's last lesson
        // goes with the empty rows after it where they would otherwise fill a page alone.
        const bool keepWithRest = KeepsLastLessonWithRest(
            block, pageFrom, i, pass.y, pass.bottom, [&] { return continuationTop(block, i); });
        bool inParts = !keepWithRest && overPages();
        if (!inParts && (bottom > pass.bottom || keepWithRest) && pass.y != pass.contentTop) {
            StartNewPage(pass, b, i);
            pageFrom = i;
            if (pass.pageDone()) return false;
            if (i > 0) repeatHeaderRows(block, b, i, pass);
            bottom = pass.y;
            DrawRow(row, bottom, pass.page, true);
            inParts = overPages();
        }
        if (inParts || bottom > pass.bottom) {
            if (!drawRowInParts(block, b, i, 0, pass)) return false;
            pageFrom = i;
            continue;
        }
        drawBlockRow(row, b, pass);
    }
    pass.y += block.SpacingAfter;
    return true;
}

// The blocks from b on, the first of them from row `from` and its part `part` (a page's
// start, whose break has already been made); stops where the page drawn ends.
void layOutFrom(size_t b, size_t from, size_t part, Pass& pass) {
    const ReportDocument& doc = CurrentReport();
    for (bool resumed = true; b < doc.Blocks.size(); ++b, from = 0, part = 0, resumed = false) {
        const ReportBlock& block = doc.Blocks[b];
        if (!resumed) {
            if (block.KeepTogether && !block.NewPage && pass.y > pass.halfPage) {
                if (pass.bottom < measureBlock(block, pass.y)) StartNewPage(pass, b, 0);
            } else if (block.NewPage && b > 0) {
                StartNewPage(pass, b, 0);
            } else if (pass.y != pass.contentTop &&
                       LeavesEmptyRowsAlone(block, pass.y, pass.bottom)) {
                StartNewPage(pass, b, 0);
            }
            if (pass.pageDone()) return;
        }
        if (!DrawBlock(block, b, from, part, pass)) return;
    }
}

// A pass over the paper of the plan, from the top of page `page`.
Pass passOn(const PagePlan& plan, int page) {
    Pass pass;
    pass.page = page;
    pass.bottom = plan.height - (CurrentReport().FooterOn ? kFooterReserve : kBottomReserve);
    pass.halfPage = RoundHalfEven(plan.height) / 2;
    return pass;
}

// The rows page n shows of each block, by index: the header rows repeated where it goes on
// with a block, then its own rows, a row it shows a part of included.
std::map<size_t, std::vector<size_t>> rowsOfPage(const PagePlan& plan, int n) {
    std::map<size_t, std::vector<size_t>> shown;
    const ReportDocument& doc = CurrentReport();
    const PageStart& start = plan.pages[static_cast<size_t>(n - 1)];
    const PageStart end = n < static_cast<int>(plan.pages.size())
                              ? plan.pages[static_cast<size_t>(n)]
                              : PageStart{doc.Blocks.size(), 0, 0};
    for (size_t b = start.block; b < doc.Blocks.size() && b <= end.block; ++b) {
        const ReportBlock& block = doc.Blocks[b];
        std::vector<size_t> rows;
        size_t from = 0;
        if (b == start.block) {
            from = start.row;
            const int last = std::min({block.HeaderRows, static_cast<int>(block.Rows.size()) - 1,
                                       static_cast<int>(start.row) - 1});
            for (int j = 0; j <= last; ++j)
                if (block.Rows[static_cast<size_t>(j)].RepeatAsHeader)
                    rows.push_back(static_cast<size_t>(j));
        }
        const size_t to = b == end.block
                              ? std::min(end.row + (end.part > 0 ? 1 : 0), block.Rows.size())
                              : block.Rows.size();
        for (size_t i = from; i < to; ++i) rows.push_back(i);
        if (!rows.empty()) shown.emplace(b, std::move(rows));
    }
    return shown;
}

PagePlan makePlan() {
    const ReportDocument& doc = CurrentReport();
    PagePlan plan;
    plan.revision = ReportRevision();
    plan.printer = ReportPrinter();
    plan.width = PrinterScaleWidth();
    plan.height = PrinterScaleHeight();
    plan.pages.push_back({0, 0});
    Pass pass = passOn(plan, 1);
    pass.bands = &plan.bands;
    pass.starts = &plan.pages;
    pass.parts = &plan.parts;
    plan.bands.reserve(doc.Blocks.size());
    for (const ReportBlock& block : doc.Blocks) {
        plan.bands.push_back(PlanBands(block));
        pass.rowPlanned();
    }
    layOutFrom(0, 0, 0, pass);
    for (int n = 1; n <= static_cast<int>(plan.pages.size()); ++n) {
        plan.sheets.push_back(PlanPage(rowsOfPage(plan, n), plan.bands));
        plan.horizontalPages = std::max(plan.horizontalPages, plan.sheets.back().horizontalPages);
        pass.rowPlanned();
    }
    // A stop asked for after the last rows is heard before the plan is used.
    consultWatch(0, 0);
    return plan;
}

// The plan of the current document on the current printer, made again only when either
// has changed since (a rebuilt document, another printer or paper).
PagePlan& currentPlan() {
    static PagePlan plan;
    const bool current = plan.revision == ReportRevision() && plan.printer == ReportPrinter() &&
                         plan.width == PrinterScaleWidth() && plan.height == PrinterScaleHeight();
    if (!current) plan = makePlan();
    return plan;
}

// Draws the rows of page n from where the plan says it begins.
void drawPlannedPage(PagePlan& plan, int n) {
    if (n < 1 || n > static_cast<int>(plan.pages.size())) return;
    const PageStart& start = plan.pages[static_cast<size_t>(n - 1)];
    const ReportDocument& doc = CurrentReport();
    if (start.block >= doc.Blocks.size()) return;
    Pass pass = passOn(plan, n);
    pass.drawnPage = n;
    pass.bands = &plan.bands;
    pass.parts = &plan.parts;
    pass.sheets = &plan.sheets[static_cast<size_t>(n - 1)];
    if (start.row > 0 || start.part > 0)
        repeatHeaderRows(doc.Blocks[start.block], start.block, start.row, pass);
    layOutFrom(start.block, start.row, start.part, pass);
}

QString pageFooterText(int page, int horizontalPage) {
    const ReportDocument& doc = CurrentReport();
    const ReportPageState& st = PageState();
    QString text = doc.FooterRight;
    if (!doc.FooterRight.isEmpty()) text += QStringLiteral(" - ");
    if (st.HorizontalPageCount < 2)
        return text + QStringLiteral("Page %1 from %2").arg(page).arg(st.PageCount);
    return text + QStringLiteral("Page (%1,%2) from (%3 x %4)")
                      .arg(page)
                      .arg(horizontalPage)
                      .arg(st.PageCount)
                      .arg(st.HorizontalPageCount);
}

// The device's own words go in as an argument, so a "#" in a file name stays as it is.
void reportPrinterFailure(DrawingSurface& printer) {
    const QString detail = printer.errorText();
    const QString text = detail.isEmpty()
                             ? QStringLiteral("The document could not be printed on #.")
                             : QStringLiteral("The document could not be printed on #.\r\n#");
    core::ShowMessage(core::kMsgError, text, printer.deviceName(), detail, false);
}

// Begins a print job on the printer; false (the failure reported) when it cannot.
bool beginPrinting(DrawingSurface& printer) {
    ReportPageState& st = PageState();
    st.PreviewMode = 0;
    st.OutputTarget = &printer;
    const DocumentStart start = printer.beginDocument();
    if (start == DocumentStart::Cancelled) return false;
    if (start == DocumentStart::Failed) {
        reportPrinterFailure(printer);
        return false;
    }
    return true;
}

bool finishPrinting(DrawingSurface& printer) {
    printer.endDocument();
    if (!printer.failed()) return true;
    reportPrinterFailure(printer);
    return false;
}

// Every page and band of the current document a sheet on a printer whose job has begun.
bool printPlannedPages(DrawingSurface& printer) {
    ReportPageState& st = PageState();
    // The same layout as the preview's, unless the document or the paper changed since.
    const PagePlan& plan = currentPlan();
    st.HorizontalPageCount = plan.horizontalPages;
    st.PageCount = static_cast<int>(plan.pages.size());
    const int pages = st.PageCount;
    // The watch counts what comes out of the printer: sheets, not the report's pages.
    int sheets = 0;
    for (int n = 1; n <= pages; ++n)
        sheets += plan.sheets[static_cast<size_t>(n - 1)].horizontalPages;
    int sheet = 0;
    for (int n = 1; n <= pages && !printer.failed(); ++n) {
        // Only the horizontal pages the page has: a page whose rows need fewer sheets than
        // another's prints no blank one.
        const int bands = plan.sheets[static_cast<size_t>(n - 1)].horizontalPages;
        for (int h = 1; h <= bands && !printer.failed(); ++h) {
            consultWatch(++sheet, sheets);
            st.PageNumber = n;
            st.HorizontalPage = h;
            RenderPage();
        }
    }
    return finishPrinting(printer);
}

}  // namespace

PrintWatch SetPrintWatch(PrintWatch watch) {
    return std::exchange(printWatch(), std::move(watch));
}

int CountPages() {
    if (!ReportPrinter()) return 0;
    return static_cast<int>(currentPlan().pages.size());
}

int CountDocumentHorizontalPages() {
    if (!ReportPrinter()) return 1;
    return currentPlan().horizontalPages;
}

int CountPageHorizontalPages(int page) {
    if (!ReportPrinter()) return 1;
    const PagePlan& plan = currentPlan();
    if (page < 1 || page > static_cast<int>(plan.sheets.size())) return 1;
    return plan.sheets[static_cast<size_t>(page - 1)].horizontalPages;
}

// The count the layout's plan holds, made with the plan's one pass over the document.
void CountHorizontalPages() {
    ReportPageState& st = PageState();
    st.HorizontalPageCount = std::max(st.HorizontalPageCount, CountDocumentHorizontalPages());
}

void RenderPage() {
    ReportPageState& st = PageState();
    if (!ReportPrinter() || !st.OutputTarget) return;
    PagePlan& plan = currentPlan();
    SetPageCount(static_cast<int>(plan.pages.size()));
    drawPlannedPage(plan, st.PageNumber);
    DrawPageFooter(st.PageNumber, st.HorizontalPage);
    if (st.PreviewMode == 0) st.OutputTarget->newPage();
}

void DrawPageFooter(int page, int horizontalPage) {
    const ReportDocument& doc = CurrentReport();
    if (!doc.FooterOn || !PageState().OutputTarget) return;
    const double scaleWidth = PrinterScaleWidth();
    const int footerLine = RoundHalfEven(PrinterScaleHeight() - kFooterLineGap);
    std::vector<LooseItem> items;
    ReportItem left;
    if (!doc.FooterLeft.isEmpty()) {
        left.TextStyle = kStylePageFooterLeft;
        left.Width = RoundHalfEven(scaleWidth - 2 * kPageMargin);
        left.Value = doc.FooterLeft;
        items.push_back({&left, kPageMargin, left.Width});
    }
    ReportItem right;
    right.TextStyle = kStylePageFooterRight;
    right.Width = RoundHalfEven(scaleWidth - kPageMargin);
    right.Value = pageFooterText(page, horizontalPage);
    items.push_back({&right, 0, right.Width});
    DrawLooseItems(items, footerLine, true);
}

void SetPageCount(int count) {
    PageState().PageCount = count;
    UpdatePreviewNavigation();
}

void UpdatePreviewNavigation() {
    PreviewView* view = PreviewWindow();
    if (!view) return;
    const ReportPageState& st = PageState();
    if (st.PageCount != 0) {
        view->setPageText(QStringLiteral("%1/%2").arg(st.PageNumber).arg(st.PageCount));
        view->setPageUpEnabled(st.PageNumber > 1);
        view->setPageDownEnabled(st.PageNumber < st.PageCount);
    } else {
        view->setPageText(QString::number(st.PageNumber));
        view->setPageUpEnabled(false);
        view->setPageDownEnabled(false);
    }
    if (st.HorizontalPageCount <= 1) {
        view->SetVisibleStraniDesno(false);
        return;
    }
    view->setHorizontalPageText(
        QStringLiteral("%1/%2").arg(st.HorizontalPage).arg(st.HorizontalPageCount));
    view->SetVisibleStraniDesno(true);
    view->setPageLeftEnabled(st.HorizontalPage > 1);
    view->setPageRightEnabled(st.HorizontalPage < CountPageHorizontalPages(st.PageNumber));
}

void DrawPreviewBackground() {
    PreviewView* view = PreviewWindow();
    if (!view) return;
    const ReportPageState& st = PageState();
    const bool marks = !CurrentReport().NoContinuationMarks;
    if (st.HorizontalPage < CountPageHorizontalPages(st.PageNumber) && marks) {
        const int scaleWidth = RoundHalfEven(PrinterScaleWidth());
        DrawCellBox(scaleWidth - kBandOverlap, 0, scaleWidth, RoundHalfEven(PrinterScaleHeight()),
                    kBoxMarkBorder);
    }
    view->setSheetColor(st.HorizontalPageCount > 1 && marks ? kSheetTinted : kSheetWhite);
}

bool PrintDocument() {
    DrawingSurface* printer = ReportPrinter();
    if (!printer) {
        core::ShowMessage(core::kMsgError, QStringLiteral("There is no printer installed."));
        return false;
    }
    if (!beginPrinting(*printer)) return false;
    try {
        return printPlannedPages(*printer);
    } catch (...) {
        // A stopped layout or print (or any failure on the way) leaves nothing of the job.
        printer->abortDocument();
        throw;
    }
}

bool PrintCurrentPage() {
    DrawingSurface* printer = ReportPrinter();
    if (!printer) {
        core::ShowMessage(core::kMsgError, QStringLiteral("There is no printer installed."));
        return false;
    }
    if (!beginPrinting(*printer)) return false;
    RenderPage();
    return finishPrinting(*printer);
}

}  // namespace dd::printing
