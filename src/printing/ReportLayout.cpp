#include "printing/ReportLayout.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/IniFile.h"
#include "core/MGlavni.h"
#include "printing/PreviewView.h"
#include "printing/ReportDocument.h"
#include "printing/ReportRowDrawing.h"
#include "printing/ReportStyles.h"

namespace dd::printing {
namespace {

struct EngineState {
    ReportPageState page;
    DrawingSurface* printer = nullptr;
    PreviewFactory factory;
    PreviewView* preview = nullptr;
};

EngineState& engine() {
    static EngineState state;
    return state;
}

// One vertical layout pass: the position on the page, the page counter, the space kept at
// the bottom, and where the current page's content begins (below its repeated header
// rows), which tells a row too tall for any page that it already stands at the top.
struct Pass {
    int y = kPageMargin;
    int page = 1;
    int reserve = kBottomReserve;
    int contentTop = kPageMargin;
    bool measureOnly = false;
};

double pageBottom(const Pass& pass) {
    return PrinterScaleHeight() - pass.reserve;
}

void StartNewPage(Pass& pass) {
    ++pass.page;
    pass.y = kPageMargin;
    pass.contentTop = kPageMargin;
}

// Height of a block from y with its spacing, nothing drawn and no page started.
int measureBlock(const ReportBlock& block, int y) {
    for (const ReportRow& row : block.Rows) DrawRow(row, y, 0, true);
    return y + block.SpacingAfter;
}

// The rows of a block share their horizontal pages, so that its columns line up; they are
// planned once a row of the block falls on the page being drawn.
class BlockRows {
  public:
    explicit BlockRows(const ReportBlock& block) : block_(block) {}

    void draw(const ReportRow& row, Pass& pass) {
        if (pass.measureOnly || pass.page != PageState().PageNumber) {
            DrawRow(row, pass.y, 0, true);
            return;
        }
        if (!plan_) plan_ = PlanBands(block_);
        DrawRow(row, *plan_, pass.y, pass.page, false);
    }

    void repeatHeaderRows(Pass& pass) {
        const int last = std::min(block_.HeaderRows, static_cast<int>(block_.Rows.size()) - 1);
        for (int j = 0; j <= last; ++j) {
            const ReportRow& row = block_.Rows[static_cast<size_t>(j)];
            if (row.RepeatAsHeader) draw(row, pass);
        }
        pass.contentTop = pass.y;
    }

  private:
    const ReportBlock& block_;
    std::optional<BandPlan> plan_;
};

void DrawBlock(const ReportBlock& block, Pass& pass) {
    BlockRows rows(block);
    for (size_t i = 0; i < block.Rows.size(); ++i) {
        const ReportRow& row = block.Rows[i];
        int bottom = pass.y;
        DrawRow(row, bottom, pass.page, true);
        // A row taller than a whole page is drawn where a page begins, never after an
        // empty page that could not have held it either.
        const bool fits = bottom <= pageBottom(pass);
        if (!fits && pass.y != pass.contentTop) {
            StartNewPage(pass);
            if (i > 0) rows.repeatHeaderRows(pass);
        }
        rows.draw(row, pass);
    }
    pass.y += block.SpacingAfter;
}

Pass layOut(bool measureOnly) {
    const ReportDocument& doc = CurrentReport();
    Pass pass;
    pass.measureOnly = measureOnly;
    pass.reserve = doc.FooterOn ? kFooterReserve : kBottomReserve;
    const int halfPage = static_cast<int>(RoundHalfEven(PrinterScaleHeight()) / 2);
    for (size_t b = 0; b < doc.Blocks.size(); ++b) {
        const ReportBlock& block = doc.Blocks[b];
        if (block.KeepTogether && !block.NewPage && pass.y > halfPage) {
            if (pageBottom(pass) < measureBlock(block, pass.y)) StartNewPage(pass);
        } else if (block.NewPage && b > 0) {
            StartNewPage(pass);
        }
        DrawBlock(block, pass);
    }
    return pass;
}

QString pageFooterText(int page, int horizontalPage) {
    const ReportDocument& doc = CurrentReport();
    const ReportPageState& st = engine().page;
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
    ReportPageState& st = engine().page;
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

// The factor is single precision and so is its product: 1.45 shows as 140%, not 150%.
QString zoomText(float factor) {
    const float tenths = factor * 10.0F;
    return QString::number(10 * RoundHalfEven(tenths)) + QLatin1Char('%');
}

}  // namespace

ReportPageState& PageState() {
    return engine().page;
}

void SetReportPrinter(DrawingSurface* printer) {
    engine().printer = printer;
}
DrawingSurface* ReportPrinter() {
    return engine().printer;
}

double PrinterScaleWidth() {
    DrawingSurface* printer = engine().printer;
    return printer ? printer->scaleWidth() : 0.0;
}

double PrinterScaleHeight() {
    DrawingSurface* printer = engine().printer;
    return printer ? printer->scaleHeight() : 0.0;
}

// The settings file keeps both slots from one run to the next.
float Magnification(int slot) {
    return core::Settings().magnification[slot == 1 ? 1 : 0];
}
void SetMagnification(int slot, float factor) {
    core::Settings().magnification[slot == 1 ? 1 : 0] = factor;
}

void SetPreviewFactory(PreviewFactory factory) {
    engine().factory = std::move(factory);
}
PreviewView* PreviewWindow() {
    return engine().preview;
}

PreviewView* EnsurePreviewWindow() {
    EngineState& e = engine();
    if (!e.preview && e.factory) e.preview = e.factory();
    return e.preview;
}

void PreviewClosed(PreviewView* view) {
    if (engine().preview == view) engine().preview = nullptr;
}

int CountPages() {
    if (!ReportPrinter()) return 0;
    return layOut(true).page;
}

void RenderPage() {
    ReportPageState& st = engine().page;
    if (!ReportPrinter() || !st.OutputTarget) return;
    const Pass pass = layOut(false);
    SetPageCount(pass.page);
    DrawPageFooter(st.PageNumber, st.HorizontalPage);
    if (st.PreviewMode == 0) st.OutputTarget->newPage();
}

void DrawPageFooter(int page, int horizontalPage) {
    const ReportDocument& doc = CurrentReport();
    if (!doc.FooterOn || !engine().page.OutputTarget) return;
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
    engine().page.PageCount = count;
    UpdatePreviewNavigation();
}

void UpdatePreviewNavigation() {
    PreviewView* view = PreviewWindow();
    if (!view) return;
    const ReportPageState& st = engine().page;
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
    view->setPageRightEnabled(st.HorizontalPage < st.HorizontalPageCount);
}

void DrawPreviewBackground() {
    PreviewView* view = PreviewWindow();
    if (!view) return;
    const ReportPageState& st = engine().page;
    const bool marks = !CurrentReport().NoContinuationMarks;
    if (st.HorizontalPage < st.HorizontalPageCount && marks) {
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
    ReportPageState& st = engine().page;
    if (!beginPrinting(*printer)) return false;
    st.HorizontalPageCount = 1;
    CountHorizontalPages();
    // Printing without a preview first still needs the number of pages.
    if (st.PageCount < 1) st.PageCount = CountPages();
    const int pages = st.PageCount;
    const int bands = st.HorizontalPageCount;
    for (int n = 1; n <= pages && !printer->failed(); ++n) {
        for (int h = 1; h <= bands && !printer->failed(); ++h) {
            st.PageNumber = n;
            st.HorizontalPage = h;
            RenderPage();
        }
    }
    return finishPrinting(*printer);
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

void DrawPreviewPage() {
    PreviewView* view = PreviewWindow();
    if (!view) return;
    ReportPageState& st = engine().page;
    st.PreviewMode = 1;
    st.OutputTarget = &view->paper();
    st.HorizontalPageCount = 1;
    CountHorizontalPages();
    st.OutputTarget->clear();
    DrawPreviewBackground();
    RenderPage();
}

void GoToPage(int page, int horizontalPage, bool force) {
    ReportPageState& st = engine().page;
    if (page == st.PageNumber && horizontalPage == st.HorizontalPage && !force) return;
    st.PageNumber = page;
    st.HorizontalPage = horizontalPage;
    UpdatePreviewNavigation();
    DrawPreviewPage();
}

void SetPreviewZoom(int slot, bool redraw) {
    PreviewView* view = EnsurePreviewWindow();
    const float factor = Magnification(slot);
    engine().page.ZoomSlot = slot;
    if (!view) return;
    view->setPaperVisible(false);
    view->setZoom(factor);
    view->setZoomText(zoomText(factor));
    if (redraw) DrawPreviewPage();
    view->setZoomInEnabled(!(factor > 1.49));
    view->setZoomOutEnabled(factor >= 0.51);
    view->setPaperVisible(true);
}

}  // namespace dd::printing
