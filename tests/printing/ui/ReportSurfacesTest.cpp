/*
 * Runs finished reports through the surfaces that show and print them, and checks what comes out:
 * pixels of the preview, font sizes, PDF bytes and the folder left behind. Tests that need a
 * document build it into the shared current report, then either paint a page with GoToPage on a
 * pixmap view or print through a scripted file dialog. A few drive a PrinterSurface by hand, to
 * look at the disk between the start and the end of a job. The report, the preview factory, the
 * report printer and the message handler are shared by the process, so the fixture sets up and
 * takes down what each test uses.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QtMath>
#include <memory>

#include "core/MGlavni.h"
#include "platform/gui/DialogBackend.h"
#include "printing/PreviewPages.h"
#include "printing/PreviewView.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportRowDrawing.h"
#include "printing/ReportStyles.h"
#include "printing/ui/PainterSurface.h"
#include "printing/ui/PdfReportPrinter.h"
#include "printing/ui/PixmapSurface.h"
#include "printing/ui/ReportPrinter.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

namespace dd::printing {
namespace {

// A preview whose only working part is its paper. The setters for buttons, page texts and colours
// do nothing, because the tests read just the painted pixels, through the public paper_.
class PixmapPreview : public PreviewView {
  public:
    DrawingSurface& paper() override { return paper_; }
    double zoom() const override { return paper_.zoom(); }
    void setZoom(double factor) override {
        // The zoom is kept by the paper alone, so zoom() reads back what was set here. The area
        // comes from the printer's scale, in twips, and so follows the printer that is current at
        // the time of the call.
        paper_.setArea(PrinterScaleWidth(), PrinterScaleHeight(), factor);
    }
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

    PixmapSurface paper_;
};

// Plays the user. Questions are answered Yes and kept apart from other messages, so a test can
// count error texts without a question about replacing a file adding to them.
class KeptMessages : public core::MessageHandler {
  public:
    int showMessage(int mode, const QString& text, const QVariant& arg, const QVariant& detail,
                    bool) override {
        // The kind of message sits in the low byte of the mode; the mask drops whatever else is
        // set above it.
        if ((mode & 0xff) == core::kMsgQuestion) {
            asked << core::SubstituteHash(text, arg, false);
            return core::kAnswerYes;
        }
        // The detail follows the text after a space, and even an empty detail leaves that space,
        // so tests look for a part of the text rather than compare it whole.
        texts << text + " " + detail.toString();
        return 0;
    }
    QStringList texts;
    QStringList asked;  // the questions, each answered Yes
};

// A printer of 1200 dots an inch that keeps, for every text written on it, the size in points
// the font engine resolved it to, as the page shows it.
class SizeKeepingPrinter : public PainterSurface {
  public:
    static constexpr int kDpi = 1200;
    double scaleWidth() const override { return 10000; }
    double scaleHeight() const override { return 10000; }
    QString deviceName() const override { return QStringLiteral("Sizes"); }
    void clear() override {}
    const std::vector<double>& sizes() const { return device_.engine.sizes; }

  protected:
    QPaintDevice* device() override { return &device_; }
    // Twips are 1440 to the inch, so one twip is 1200 / 1440 = 0.83 dots here.
    double pixelsPerTwip() const override { return kDpi / 1440.0; }
    // The painter stays open between this call and endDrawing(), which must close it before the
    // next text can begin on the same device.
    QPainter* beginDrawing() override {
        painter_.begin(&device_);
        return &painter_;
    }
    void endDrawing() override { painter_.end(); }

  private:
    // Claims every feature, so the painter leaves scaling to the engine instead of applying it
    // first. Text items then arrive with the font as resolved, and the scale has to be read from
    // the painter's transform.
    class Engine : public QPaintEngine {
      public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            // The size on paper is the resolved pixel size times the vertical scale. A font of 125
            // pixels at scale 1 gives 125 * 72 / 1200 = 7.5 points, and so does one of 100 pixels
            // at scale 1.25. Reading the font alone would miss a correction made through the
            // transform.
            const double pixels =
                QRawFont::fromFont(item.font()).pixelSize() * painter()->transform().m22();
            sizes.push_back(pixels * 72.0 / kDpi);
        }
        Type type() const override { return QPaintEngine::User; }
        std::vector<double> sizes;
    };
    class Device : public QPaintDevice {
      public:
        QPaintEngine* paintEngine() const override { return &engine; }
        int metric(PaintDeviceMetric m) const override {
            switch (m) {
                case PdmWidth:
                case PdmHeight:
                    // A side of 10000 twips in dots: 10000 * 1200 / 1440 = 8333 in whole numbers.
                    // The 176 millimetres below are the same length, 8333 / 1200 * 25.4, so size
                    // and resolution agree.
                    return 10000 * kDpi / 1440;
                case PdmWidthMM:
                case PdmHeightMM:
                    return 176;
                case PdmDpiX:
                case PdmDpiY:
                case PdmPhysicalDpiX:
                case PdmPhysicalDpiY:
                    return kDpi;
                case PdmDepth:
                    return 32;
                case PdmNumColors:
                    return 1 << 24;
                case PdmDevicePixelRatioScaled:
                    // Qt divides this metric by the same scale to get the pixel ratio, so
                    // returning the scale means a ratio of 1. The default of 1 would come out as a
                    // ratio close to zero.
                    return static_cast<int>(devicePixelRatioFScale());
                default:
                    return 1;
            }
        }
        // Mutable because paintEngine() is const but has to hand out a pointer through which the
        // engine can be changed.
        mutable Engine engine;
    };
    Device device_;
    // Declared after device_ and therefore destroyed before it: a painter must not outlive the
    // device it paints on.
    QPainter painter_;
};

// Starts each test on the PDF printer with messages kept, and undoes the shared settings
// afterwards. The fixture owns the preview, while the printing code gets only a plain pointer to
// it.
class ReportSurfacesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dd::test::StartOnThePdfPrinter();
        previous = core::setMessageHandler(&messages);
    }
    void TearDown() override {
        core::setMessageHandler(previous);
        // The view is still alive at this point, since the unique_ptr frees it only when the
        // fixture itself goes. It is null in tests that opened no preview.
        if (preview) PreviewClosed(preview.get());
        // The factory captures this fixture, so leaving it set would let a later test call into a
        // destroyed object.
        SetPreviewFactory(nullptr);
        SetReportPrinter(nullptr);
    }

    // Build the report before calling this, as the tests here do. The factory fills the preview
    // member when it is run, so one of the calls after SetPreviewFactory has to ask for a view
    // before the last line dereferences it.
    PixmapPreview& openPreview(float zoom) {
        SetPreviewFactory([this] {
            preview = std::make_unique<PixmapPreview>();
            return preview.get();
        });
        SetMagnification(0, zoom);
        PageState().PreviewMode = 1;
        SetPreviewZoom(0, false);
        return *preview;
    }

    // A list of teachers as the data reports build it: a header, a table with a heading row
    // repeated on every page, and the footer.
    static void buildTeacherList(int rows) {
        // Widths and heights are in twips. The header is 6000 + 4000 = 10000 wide and the table
        // 1200 + 4000 + 1500 = 6700, both inside the printable 11225, so the list alone needs no
        // second sheet across.
        BeginReport(false, false);
        SetPageFooter("school.plr", "Teachers");
        AddBlock(false, 200, false, -1, "", false);
        AddRow(0, false, false, false);
        AddCell("Lower Valley Grammar School", 0, 21, 6000, 300);
        AddCell("14.12.2026", 0, 20, 4000, 300);
        AddBlock(false, 0, false, 0, "", false);
        // The one row added with true as its second argument: the heading that is repeated on
        // every page.
        AddRow(0, true, false, false);
        AddCell("Code", 4, 13, 1200, 240);
        AddCell("Name", 4, 13, 4000, 240);
        AddCell("Periods", 4, 13, 1500, 240);
        for (int i = 0; i < rows; ++i) {
            AddRow(0, false, false, false);
            AddCell(QString("T%1").arg(i + 1), 2, 0, 1200, 240);
            AddCell(QString("Teacher number %1").arg(i + 1), 2, 0, 4000, 240);
            // The periods run from 20 to 26 and start over, so neighbouring rows differ.
            AddCell(20 + i % 7, 2, 4, 1500, 240);
        }
    }

    KeptMessages messages;
    core::MessageHandler* previous = nullptr;
    std::unique_ptr<PixmapPreview> preview;
};

TEST_F(ReportSurfacesTest, ReportFacesMapToLiberation) {
    struct Case {
        const char* face;
        const char* family;
    };
    const Case cases[] = {{"Arial", "Liberation Sans"},
                          {"Times New Roman", "Liberation Serif"},
                          {"Courier New", "Liberation Mono"}};
    for (const Case& c : cases) {
        // QFontInfo tells which family was really matched on this machine, where the QFont would
        // only repeat what was asked for. The test therefore also fails when the Liberation fonts
        // are not installed.
        const QFont font = ReportFont(SurfaceFont{c.face, 10, false, false});
        EXPECT_EQ(QFontInfo(font).family(), c.family);
    }
}

TEST_F(ReportSurfacesTest, PdfPrinterIsAlwaysThereWithAPrintableArea) {
    EXPECT_TRUE(InstalledPrinters().contains(kPdfPrinterName));
    EXPECT_EQ(CurrentPrinterName(), kPdfPrinterName);
    // A4 less 6 mm margins: 198 x 285 mm.
    EXPECT_NEAR(PrinterScaleWidth(), 198 / 25.4 * 1440, 15);
    EXPECT_NEAR(PrinterScaleHeight(), 285 / 25.4 * 1440, 15);
    // Liberation Sans 10 pt: "Teacher" is a little under half an inch.
    const int width = MeasureTextWidth("Teacher", 0);
    EXPECT_GT(width, 650);
    EXPECT_LT(width, 780);
    EXPECT_EQ(MeasureTextWidth("", 0), 0);
}

// The caller scales the font along with the zoom, 10 points at 1.0 and 5 at 0.5, and textWidth()
// answers in twips of the unzoomed page. Both widths must therefore agree, within one percent, or
// text would outgrow its cell at some zooms.
TEST_F(ReportSurfacesTest, PreviewTextKeepsItsWidthAtEveryZoom) {
    SurfaceFont font{"Arial", 10, false, false};
    PixmapSurface paper;
    paper.setArea(10000, 15000, 1.0);
    paper.setFont(font);
    const double atOne = paper.textWidth("Teacher number 12");
    paper.setArea(10000, 15000, 0.5);
    font.size = 5;
    paper.setFont(font);
    EXPECT_NEAR(paper.textWidth("Teacher number 12"), atOne, atOne * 0.01);
    // 10000 * 0.5 / 15 = 333.3, cut to 333.
    EXPECT_EQ(paper.pixmap().width(), 333) << "10000 twips at half size, 15 twips a pixel";
}

// Fonts resolve to whole device pixels: a 5-point text on a printer of 1200 dots an inch is
// written at 5 points, not at the 4.99 of a rounded pixel size, and every size holds as asked.
TEST_F(ReportSurfacesTest, PrintedTextsKeepTheirSizeExactly) {
    SizeKeepingPrinter printer;
    const double sizes[] = {5, 6, 7.5, 8, 10, 5.3, 12, 30};
    for (double size : sizes) {
        printer.setFont(SurfaceFont{"Arial", size, false, false});
        printer.drawText(100, 100, "GACSÁDI OL");
    }
    // Sizes are compared by position, so each text must have reached the engine as exactly one
    // item. A text split into several would shift all that follow it.
    ASSERT_EQ(printer.sizes().size(), std::size(sizes));
    for (size_t i = 0; i < std::size(sizes); ++i)
        EXPECT_NEAR(printer.sizes()[i], sizes[i], 1e-9) << sizes[i] << " pt";
}

TEST_F(ReportSurfacesTest, PreviewPagePaintsBoxesAndText) {
    buildTeacherList(12);
    PixmapPreview& view = openPreview(1.0F);
    // Paints the first page, first band across, onto the view's paper; the pixmap is read only
    // after this.
    GoToPage(1, 1, true);
    const QImage image = view.paper_.pixmap().toImage();
    if (!qEnvironmentVariableIsEmpty("DADA_REPORT_SAMPLE"))
        image.save(qEnvironmentVariable("DADA_REPORT_SAMPLE"));

    // The heading row starts below the header block: 400 + 45 + 300 + 45 + 200 = 990.
    const double px = 1.0 / 15.0;
    // A point just inside the heading's first cell, clear of its border: 430 / 15 rounds to x = 29
    // and 1010 / 15 to y = 67.
    const QPoint headingFill(qRound((400 + 30) * px), qRound((990 + 20) * px));
    EXPECT_EQ(image.pixelColor(headingFill), QColor(249, 251, 238));
    bool border = false;
    // The edge at 400 twips falls at 26.7 pixels, so columns 25 to 27 are tried and one black
    // pixel is enough, whichever way the line was rounded.
    for (int x = qFloor(400 * px) - 1; x <= qCeil(400 * px); ++x)
        border = border || image.pixelColor(x, qRound(1100 * px)) == QColor(Qt::black);
    EXPECT_TRUE(border) << "the cell's left edge at 400 twips";
    // Counts dark pixels over the full width in pixel rows 93 to 106, which is 1400 to 1600 twips.
    int dark = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = qRound(1400 * px); y < qRound(1600 * px); ++y)
            if (image.pixelColor(x, y).lightness() < 100) ++dark;
    EXPECT_GT(dark, 100) << "the first data row has text";
}

TEST_F(ReportSurfacesTest, PrintingToPdfWritesEverySheet) {
    test::TempDir dir;
    const QString path = dir.file("teachers.pdf");
    gui::ScopedScriptedDialogs dialogs;
    dialogs->answerPath(path);
    // Seventy rows of 240 twips are 16800 before any padding, more than the 16157 of a page, so
    // the list needs a second one.
    buildTeacherList(70);
    AddRow(0, false, false, false);
    // Five cells of 3000 make a row of 15000 twips against 11225 printable, which forces a second
    // band across. Two pages of two bands give the four sheets counted below.
    for (int i = 0; i < 5; ++i) AddCell(QString("wide %1").arg(i), 2, 0, 3000, 240);
    openPreview(1.0F);
    GoToPage(1, 1, true);
    ASSERT_EQ(PageState().PageCount, 2);
    ASSERT_EQ(PageState().HorizontalPageCount, 2);

    ASSERT_TRUE(PrintDocument());
    // One question for the whole job, not one for each sheet.
    ASSERT_EQ(dialogs->asked().size(), 1u);
    EXPECT_EQ(dialogs->asked()[0].file.filter, "PDF files (*.pdf)");
    if (!qEnvironmentVariableIsEmpty("DADA_REPORT_SAMPLE_PDF"))
        QFile::copy(path, qEnvironmentVariable("DADA_REPORT_SAMPLE_PDF"));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // The line end is part of the search so that the page tree's "/Type /Pages" is not counted as
    // a sheet. Both line ends are tried, as either may follow.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 4)
        << "2 pages of 2 bands, no blank sheet after them";
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ReportSurfacesTest, PdfFileThatCannotBeWrittenIsReported) {
    test::TempDir dir;
    gui::ScopedScriptedDialogs dialogs;
    dialogs->answerPath(dir.file("missing/folder/out.pdf"));
    buildTeacherList(3);
    EXPECT_FALSE(PrintDocument());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("cannot be written"));

    // A cancelled choice and a failed print both return false; only the message list tells them
    // apart.
    dialogs->answerPath(std::nullopt);
    EXPECT_FALSE(PrintCurrentPage()) << "cancelled";
    EXPECT_EQ(messages.texts.size(), 1) << "a cancelled file choice is no error";

    // A link that leads nowhere is named as such; a file made read-only is kept as it is.
    ASSERT_TRUE(QFile::link(dir.file("gone.pdf"), dir.file("link.pdf")));
    const QString readOnly = dir.file("kept.pdf");
    {
        QFile f(readOnly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    // Moving a finished file over this name needs rights on the folder only, so the file's own
    // mode would not stop the move. The printer has to respect it by itself.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    dialogs->answerPath(dir.file("link.pdf"));
    EXPECT_FALSE(PrintDocument());
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[1].contains("The file " + dir.file("link.pdf") + " is a link to " +
                                           dir.file("gone.pdf") + ", which does not exist."))
        << qPrintable(messages.texts[1]);
    dialogs->answerPath(readOnly);
    EXPECT_FALSE(PrintDocument());
    ASSERT_EQ(messages.texts.size(), 3);
    EXPECT_TRUE(messages.texts[2].contains("cannot be written"));
    QFile kept(readOnly);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
    dialogs->answerPath(dir.file("folder.pdf"));
    EXPECT_FALSE(PrintDocument());
    ASSERT_EQ(messages.texts.size(), 4);
    EXPECT_TRUE(
        messages.texts[3].contains("The name " + dir.file("folder.pdf") + " is taken by a folder."))
        << qPrintable(messages.texts[3]);
}

// The PDF is written beside its name and takes the name only when the job ends well: until
// then, and after a job that failed or was abandoned, the name holds the file it held.
TEST_F(ReportSurfacesTest, PdfTakesItsNameOnlyWhenWhole) {
    test::TempDir dir;
    const QString path = dir.file("list.pdf");
    const QByteArray old = "%PDF-1.4 an earlier, good report";
    const auto writeOld = [&] {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(old);
    };
    // A file that cannot be opened reads as "absent", so a missing file is not mistaken for an
    // empty one.
    const auto content = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
    };
    // Folders and hidden entries are listed too, so a working folder left behind cannot go
    // unnoticed.
    const auto files = [&] {
        return QDir(dir.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    writeOld();
    // A run stopped while it printed left its folder beside the name; the next job clears it.
    const QString staleFolder = path + ".printing-Ab12Cd";
    ASSERT_TRUE(QDir().mkdir(staleFolder));
    // Sets the mode outright, since the one mkdir gives depends on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(staleFolder).constData(), 0700), 0);
    QFile stale(staleFolder + "/list.pdf");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("%PDF-1.4 half");
    stale.close();
    buildTeacherList(70);
    {
        // Lives in its own scope, so that the destructor ends the job without endDocument() having
        // been called.
        PrinterSurface surface(kPdfPrinterName);
        surface.setOutputFile(path);
        ASSERT_EQ(surface.beginDocument(), DocumentStart::Started);
        surface.drawText(400, 400, "first sheet");
        surface.newPage();
        surface.drawText(400, 400, "second sheet");
        EXPECT_EQ(content(), old) << "while the job runs";
        // The earlier PDF and the working folder of this job; the stale folder must already be
        // gone.
        ASSERT_EQ(files().size(), 2) << files().join(", ").toStdString();
        EXPECT_FALSE(files().contains("list.pdf.printing-Ab12Cd"));
    }  // abandoned without endDocument
    EXPECT_EQ(content(), old);
    EXPECT_EQ(files(), QStringList{"list.pdf"});

    gui::ScopedScriptedDialogs dialogs;
    dialogs->answerPath(path);
    ASSERT_TRUE(PrintDocument());
    const QByteArray fresh = content();
    // The %%EOF mark is the last thing written to a PDF, so head and mark together show that the
    // file was not cut short.
    EXPECT_TRUE(fresh.startsWith("%PDF-") && fresh.trimmed().endsWith("%%EOF"))
        << fresh.left(40).toStdString();
    EXPECT_EQ(files(), QStringList{"list.pdf"});
    EXPECT_TRUE(messages.texts.isEmpty());
    // The name was taken, so the print asked first, and went on because KeptMessages answers Yes.
    EXPECT_EQ(messages.asked, QStringList{"list.pdf already exists. Do you want to replace it?"});
}

// The printer drops the errors of its writes: a PDF that finds no room on the disk ends short
// of its trailer (or has a sheet refused), and is never put in place as if whole. The earlier
// file of its name stays, the message says the disk is full naming the file, and once room is
// made the same printer prints whole PDFs again: a failed job leaves nothing of itself in the
// printing.
TEST_F(ReportSurfacesTest, APdfThatFindsNoRoomOnTheDiskIsNotPutInPlace) {
    test::TempDir dir;
    const test::OwnFileSystem fs = test::RunInOwnFileSystem(dir.file("mounted"));
    // Three outcomes: a reason to skip, a mounted path to work in, or neither, in which case
    // nothing remains to be done here.
    if (!fs.skipped.isEmpty()) GTEST_SKIP() << fs.skipped.toStdString();
    if (fs.mounted.isEmpty()) return;
    const QString path = fs.mounted + "/list.pdf";
    const auto content = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
    };
    // Besides head and end, at least 20 sheets are required. The 1200 rows at 240 twips alone fill
    // nearly 18 pages of 16157, and the cells' padding adds the rest.
    const auto whole = [](const QByteArray& pdf) {
        return pdf.startsWith("%PDF-") && pdf.trimmed().endsWith("%%EOF") &&
               pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") >= 20;
    };
    const auto entries = [&] {
        return QDir(fs.mounted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("%PDF-1.4 an earlier report");
    }
    gui::ScopedScriptedDialogs dialogs;
    buildTeacherList(1200);
    // No byte, a few sheets' worth, and half the document: the PDF stops at its first sheet,
    // or part way.
    for (const qint64 room : {qint64(0), qint64(16 * 1024), qint64(40 * 1024)}) {
        SCOPED_TRACE(room);
        // Comes after the earlier PDF is written and before the print, so the room left is what
        // the new PDF finds.
        test::FillDisk(fs.mounted, room);
        messages.texts.clear();
        dialogs->answerPath(path);
        EXPECT_FALSE(PrintDocument());
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].contains("The disk of file " + path + " is full."))
            << messages.texts[0].toStdString();
        EXPECT_TRUE(messages.texts[0].contains("The file " + path + " was kept as it was."))
            << messages.texts[0].toStdString();
        EXPECT_EQ(content(path), "%PDF-1.4 an earlier report");
        // Only the filler and the earlier PDF: a failed job must also take its working folder
        // away.
        EXPECT_EQ(entries(), QStringList({"filler", "list.pdf"}));
        // Gives the room back, so the next round can set its own amount and the prints after the
        // loop have space.
        ASSERT_TRUE(QFile::remove(fs.mounted + "/filler"));
    }
    // With room, the same print twice, and under another name: whole PDFs, no message.
    messages.texts.clear();
    for (const QString& name : {path, path, fs.mounted + "/other.pdf"}) {
        dialogs->answerPath(name);
        EXPECT_TRUE(PrintDocument()) << name.toStdString();
        EXPECT_TRUE(whole(content(name))) << content(name).left(60).toStdString();
        // The largest room tried was 40 KB. A whole PDF above 60 KB proves that each of those
        // prints really was too big for its disk.
        EXPECT_GT(content(name).size(), 60 * 1024) << "more than the room of the failed prints";
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("; ").toStdString();
    EXPECT_EQ(entries(), QStringList({"list.pdf", "other.pdf"}));
}

// In a folder others may write into, a neighbour puts a link to a private file of the
// planner's, or a file of its own, under the name of the PDF being printed: that file keeps its
// mode and content, the PDF's name is not taken by it, and the job fails naming the PDF.
TEST_F(ReportSurfacesTest, APdfWhoseFileIsSwappedWhileItPrintsIsNotPutInPlace) {
    test::TempDir shared;
    test::TempDir home;
    const QString path = shared.file("c.pdf");
    const QString secret = home.file("secret.txt");
    const QString theirs = shared.file("theirs.pdf");
    const auto writeFile = [](const QString& name, const QByteArray& bytes, mode_t mode) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closed before the chmod, so the bytes are on file and the mode is the exact one given,
        // whatever the umask made of the new file.
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), mode), 0);
    };
    const auto modeOf = [](const QString& name) {
        struct stat st {};
        // lstat looks at the name itself and does not follow a link. A failure gives 07777, which
        // matches none of the modes expected below.
        return ::lstat(QFile::encodeName(name).constData(), &st) == 0 ? st.st_mode & 07777
                                                                      : mode_t(07777);
    };
    const auto bytesOf = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("absent");
    };
    struct Case {
        const char* what;
        bool link;  // else the neighbour's own file
        bool beforeDrawing;
    };
    const Case cases[] = {
        {"a link to the planner's file, before the first sheet", true, true},
        {"a link to the planner's file, at the end", true, false},
        {"the neighbour's file", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(secret, "secret", 0600);
        writeFile(theirs, "theirs", 0644);
        QString built;
        // The surface is driven directly, not through PrintDocument(), because the swap has to
        // happen between beginDocument() and endDocument().
        PrinterSurface surface(kPdfPrinterName);
        surface.setOutputFile(path);
        ASSERT_EQ(surface.beginDocument(), DocumentStart::Started);
        // Works only once beginDocument() has made the working folder, whose name is found by its
        // pattern as its ending is not known. The file inside is removed and replaced by a link to
        // the secret, or by the neighbour's file, which is moved and so keeps its own mode and
        // content.
        const auto swap = [&] {
            const QStringList names =
                QDir(shared.path()).entryList({"c.pdf.printing-*"}, QDir::Dirs | QDir::Hidden);
            ASSERT_EQ(names.size(), 1);
            built = shared.file(names[0]) + "/c.pdf";
            ASSERT_TRUE(QFile::remove(built));
            if (c.link)
                ASSERT_TRUE(QFile::link(secret, built));
            else
                ASSERT_TRUE(QFile::rename(theirs, built));
        };
        if (c.beforeDrawing) swap();
        surface.drawText(400, 400, "first sheet");
        surface.newPage();
        surface.drawText(400, 400, "second sheet");
        if (!c.beforeDrawing) swap();
        surface.endDocument();
        EXPECT_TRUE(surface.failed());
        // The first sentence gives the cause and the second the state of the name. No PDF stood
        // there before, so it says none was written, where the full disk test expects the earlier
        // file to be reported as kept.
        EXPECT_EQ(surface.errorText(), "The file " + path +
                                           " was not written: another program replaced it while "
                                           "it was being written.\r\nNo file " +
                                           path + " was written.");
        EXPECT_EQ(bytesOf(secret), "secret");
        EXPECT_EQ(modeOf(secret), mode_t(0600));
        // Checked apart from exists(), which follows links and would also be false for a link that
        // leads nowhere.
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(path));
        // What the neighbour put there is still in place: the failed job must not delete or alter
        // a file that is not its own.
        if (c.link) {
            EXPECT_EQ(QFileInfo(built).symLinkTarget(), secret);
        } else {
            EXPECT_EQ(bytesOf(built), "theirs");
            EXPECT_EQ(modeOf(built), mode_t(0644));
        }
        // Cleared away before the surface goes and the next round starts, as swap() expects to
        // find exactly one working folder.
        ASSERT_TRUE(QFile::remove(built));
    }
}

TEST_F(ReportSurfacesTest, SelectPrinterOffersThePrintersWithTheCurrentOne) {
    gui::ScopedScriptedDialogs dialogs;
    // The scripted answer serves the printer dialog as well: nullopt is a cancel, and a text is
    // the name of the printer picked.
    dialogs->answerPath(std::nullopt);
    SelectPrinter();
    ASSERT_EQ(dialogs->asked().size(), 1u);
    EXPECT_EQ(dialogs->asked()[0].printer.printers, InstalledPrinters());
    EXPECT_EQ(dialogs->asked()[0].printer.current, kPdfPrinterName);
    EXPECT_EQ(CurrentPrinterName(), kPdfPrinterName);

    dialogs->answerPath(QString("No such printer"));
    SelectPrinter();
    EXPECT_EQ(CurrentPrinterName(), kPdfPrinterName) << "an unknown name changes nothing";

    dialogs->answerPath(kPdfPrinterName);
    SelectPrinter();
    // Compares addresses: reports must go to the very object that is now the current printer, not
    // to another of the same name.
    EXPECT_EQ(ReportPrinter(), &CurrentPrinter()) << "the engine follows the new printer";
}

}  // namespace
}  // namespace dd::printing
