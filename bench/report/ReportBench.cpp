// A list of 300 pages, each two bands wide, on a recording printer of A4's printable area:
// the layout that counts its pages (and draws the first for the preview), drawing the last
// page for the preview, and printing all 600 sheets. The document is laid out once and every
// page drawn from its place in that layout, so printing costs the rows of every sheet once.

#include <benchmark/benchmark.h>

#include <QString>

#include "printing/PreviewView.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/PreviewPages.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"

namespace {

using namespace dd::printing;

constexpr double kWidth = 11000;
constexpr double kHeight = 16000;
constexpr int kPages = 300;

class BenchPreview : public PreviewView {
  public:
    BenchPreview() { paper_.setRecording(false); }
    DrawingSurface& paper() override { return paper_; }
    double zoom() const override { return zoom_; }
    void setZoom(double factor) override { zoom_ = factor; }
    void setSheetColor(int) override {}
    void setPaperVisible(bool) override {}
    void setZoomText(const QString&) override {}
    void setZoomInEnabled(bool) override {}
    void setZoomOutEnabled(bool) override {}
    void setPageText(const QString&) override {}
    void setPageUpEnabled(bool) override {}
    void setPageDownEnabled(bool) override {}
    void SetVisibleStraniDesno(bool) override {}
    void setHorizontalPageText(const QString&) override {}
    void setPageLeftEnabled(bool) override {}
    void setPageRightEnabled(bool) override {}

    RecordingSurface paper_{kWidth, kHeight, "Preview"};
    double zoom_ = 1.0;
};

struct Setup {
    RecordingSurface printer{kWidth, kHeight, "Bench printer"};
    BenchPreview preview;

    Setup() {
        printer.setRecording(false);
        InitReportStyles();
        SetReportPrinter(&printer);
        SetPreviewFactory([this] { return &preview; });
        buildDocument();
        PageState().PreviewMode = 1;
        SetPreviewZoom(0, false);
        GoToPage(1, 1, true);
    }

    // Rows of 330 twips under a repeated heading: 45 rows a page between 400 and the footer.
    // Cells of 1200 + 5 x 2200 twips run past the 11000 of the page: two bands.
    static void buildDocument() {
        BeginReport(false, false);
        SetPageFooter("school.plr", "Teachers");
        AddBlock(false, 0, false, 0, "", false);
        AddRow(0, true, false, false);
        AddCell("Code", 4, 13, 1200, 240);
        for (int c = 0; c < 5; ++c) AddCell(QString("Column %1").arg(c + 1), 4, 13, 2200, 240);
        const int rows = 45 * kPages - 1;
        for (int r = 0; r < rows; ++r) {
            AddRow(0, false, false, false);
            AddCell(QString("T%1").arg(r), 2, 0, 1200, 240);
            for (int c = 0; c < 5; ++c) AddCell(r * 5 + c, 2, 4, 2200, 240);
        }
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_LayoutCountingPages(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        PageState().PageCount = 0;
        GoToPage(1, 1, true);
    }
    state.counters["pages"] = PageState().PageCount;
    state.counters["bands"] = PageState().HorizontalPageCount;
    benchmark::DoNotOptimize(s.preview.paper_.drawCount());
}
BENCHMARK(BM_LayoutCountingPages)->Unit(benchmark::kMillisecond);

void BM_DrawLastPageForPreview(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) GoToPage(kPages, 2, true);
    state.counters["page"] = PageState().PageNumber;
    benchmark::DoNotOptimize(s.preview.paper_.drawCount());
}
BENCHMARK(BM_DrawLastPageForPreview)->Unit(benchmark::kMillisecond);

void BM_PrintAllSheets(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        GoToPage(1, 1, true);
        if (!PrintDocument()) state.SkipWithError("printing failed");
    }
    state.counters["sheets"] = s.printer.sheets();
}
BENCHMARK(BM_PrintAllSheets)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
