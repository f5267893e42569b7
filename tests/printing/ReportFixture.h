#pragma once
// The report engine under test: a recording printer of a fixed printable area, a preview
// window stand-in whose paper records as well, and a message handler that keeps what the
// engine reported. Every test starts from a fresh page state and an empty document.

#include <gtest/gtest.h>
#include <QStringList>
#include <memory>

#include "core/MGlavni.h"
#include "printing/PreviewView.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/PreviewPages.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"

namespace dd::printing::test {

class FakePreview : public PreviewView {
  public:
    FakePreview(double width, double height) : paper_(width, height, "Preview") {}

    DrawingSurface& paper() override { return paper_; }
    double zoom() const override { return zoom_; }
    void setZoom(double factor) override { zoom_ = factor; }
    void setSheetColor(int color) override { sheetColor = color; }
    void setPaperVisible(bool visible) override { paperVisible = visible; }
    void setZoomText(const QString& text) override { zoomText = text; }
    void setZoomInEnabled(bool enabled) override { zoomIn = enabled; }
    void setZoomOutEnabled(bool enabled) override { zoomOut = enabled; }
    void setPageText(const QString& text) override { pageText = text; }
    void setPageUpEnabled(bool enabled) override { pageUp = enabled; }
    void setPageDownEnabled(bool enabled) override { pageDown = enabled; }
    void SetVisibleStraniDesno(bool visible) override { bandsVisible = visible; }
    void setHorizontalPageText(const QString& text) override { bandText = text; }
    void setPageLeftEnabled(bool enabled) override { pageLeft = enabled; }
    void setPageRightEnabled(bool enabled) override { pageRight = enabled; }

    RecordingSurface paper_;
    double zoom_ = 0.5;
    int sheetColor = -1;
    bool paperVisible = true;
    QString zoomText, pageText, bandText;
    bool zoomIn = false, zoomOut = false, pageUp = false, pageDown = false;
    bool bandsVisible = false, pageLeft = false, pageRight = false;
};

class RecordingMessages : public core::MessageHandler {
  public:
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool) override {
        modes << mode;
        texts << text;
        args << arg1.toString();
        details << arg2.toString();
        return 0;
    }
    QList<int> modes;
    QStringList texts;
    QStringList args;
    QStringList details;
};

class ReportFixture : public ::testing::Test {
  protected:
    static constexpr double kWidth = 10000;
    static constexpr double kHeight = 15000;

    void SetUp() override {
        InitReportStyles();
        BeginReport(false, false);
        PageState() = ReportPageState{};
        SetMagnification(0, 1.0F);
        SetMagnification(1, 1.0F);
        SetReportPrinter(&printer);
        previousHandler = core::setMessageHandler(&messages);
    }

    void TearDown() override {
        core::setMessageHandler(previousHandler);
        closePreview();
        SetPreviewFactory(nullptr);
        SetReportPrinter(nullptr);
        UseNormalFont();
    }

    // Opens the preview stand-in the way a caller does, at zoom factor 1 unless given.
    FakePreview& openPreview(float zoom = 1.0F) {
        SetPreviewFactory([this] {
            preview = std::make_unique<FakePreview>(kWidth, kHeight);
            return preview.get();
        });
        SetMagnification(0, zoom);
        PageState().PreviewMode = 1;
        SetPreviewZoom(0, false);
        return *preview;
    }

    void closePreview() {
        if (preview) PreviewClosed(preview.get());
        preview.reset();
    }

    // Draws page n, band h onto the printer surface as a print of that page would.
    void drawOnPrinter(int n, int h = 1) {
        PageState().PreviewMode = 0;
        PageState().OutputTarget = &printer;
        PageState().PageNumber = n;
        PageState().HorizontalPage = h;
        printer.reset();
        printer.beginDocument();
        RenderPage();
        printer.endDocument();
    }

    // A block of rows of one cell each, every row `height` twips high in all (45 + line + 45).
    static void addRows(int count, int height, const QString& prefix = "r") {
        for (int i = 0; i < count; ++i) {
            AddRow(0, false, false, false);
            AddCell(prefix + QString::number(i), 2, 0, 2000, height - 90);
        }
    }

    RecordingSurface printer{kWidth, kHeight, "Office printer"};
    RecordingMessages messages;
    core::MessageHandler* previousHandler = nullptr;
    std::unique_ptr<FakePreview> preview;
};

}  // namespace dd::printing::test
