// The report window's output: the printer test before anything else, the printer choice,
// the preview with printing on request, a document built afresh from the current inputs on
// every press, and the file exports the handler answers (CSV, HTML, XML).

#include <QDir>
#include <QFile>

#include "controls/VoLabel.h"
#include "core/MGlavni.h"
#include "core/Paths.h"
#include "core/Tables.h"
#include "platform/gui/DialogBackend.h"
#include "printing/ReportDocument.h"
#include "reports/ReportPages.h"
#include "reports/ui/ReportWindowFixture.h"

namespace dd::reports::test {
namespace {

class ReportOutputTest : public ReportWindowTest {
  protected:
    FIzpisOsnovnihNastavitve* open(int pageId) {
        FIzpisOsnovnihNastavitve* page = show(pageId);
        page->setPreviewFunction([this](int slot) {
            ++previews;
            lastSlot = slot;
            return printRequested;
        });
        page->setPrintFunction([this] {
            ++prints;
            return true;
        });
        return page;
    }
    // The texts of every item of the current document, in order.
    static QStringList documentTexts() {
        QStringList out;
        for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
            for (const printing::ReportRow& row : block.Rows)
                for (const printing::ReportColumn& cell : row.Columns)
                    for (const printing::ReportLine& line : cell.Lines)
                        for (const printing::ReportItem& item : line.Items)
                            out << item.Value.toString();
        return out;
    }

    gui::ScopedScriptedDialogs dialogs;
    int previews = 0, prints = 0, lastSlot = -1;
    bool printRequested = false;
};

TEST_F(ReportOutputTest, WithoutAPrinterBothKeysWarnAndNothingElseHappens) {
    FIzpisOsnovnihNastavitve* page = open(kPageBuildings);
    page->setPrinterListFunction([] { return QStringList(); });
    const QString label = page->TiskalnikL()->Caption();
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_F12}) {
        messages.shown.clear();
        key(k);
        EXPECT_EQ(messages.shown, QStringList{"There is no printer installed."}) << k;
        EXPECT_EQ(messages.modes.last(), core::kMsgWarning);
    }
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(dialogs->asked().empty());
    EXPECT_EQ(page->TiskalnikL()->Caption(), label);
    EXPECT_FALSE(core::Busy());
}

TEST_F(ReportOutputTest, SelectivePrintChoosesThePrinterAndShowsItsName) {
    FIzpisOsnovnihNastavitve* page = open(kPageUnits);
    page->TiskalnikL()->setCaption("stale");
    dialogs->answerPath(printing::kPdfPrinterName);
    key(Qt::Key_F12);
    ASSERT_EQ(dialogs->asked().size(), 1u);
    EXPECT_TRUE(dialogs->asked()[0].printer.printers.contains(printing::kPdfPrinterName));
    EXPECT_EQ(page->TiskalnikL()->Caption(), "Printer:   " + printing::kPdfPrinterName);
    EXPECT_EQ(previews, 0);
}

TEST_F(ReportOutputTest, ToPrinterPreviewsAFreshDocumentAndPrintsOnlyOnRequest) {
    project.insert("STAVBE", {{"OZNAKA", "B1"}, {"IME", "Main"}});
    open(kPageBuildings);
    key(Qt::Key_F5);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(lastSlot, 0);
    EXPECT_EQ(prints, 0);
    EXPECT_TRUE(documentTexts().contains("B1"));
    EXPECT_FALSE(core::Busy());

    project.insert("STAVBE", {{"OZNAKA", "B2"}, {"IME", "Annex"}});
    printRequested = true;
    key(Qt::Key_F5);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(prints, 1);
    EXPECT_TRUE(documentTexts().contains("B2"));
}

TEST_F(ReportOutputTest, ExportsAskForTheFileAndRememberItsFolder) {
    dd::test::TempDir out;
    core::ProgramPaths paths = core::Paths();
    paths.styleSheetPath = DADA_PROGRAM_DIR "/pl.css";
    core::SetPaths(paths);
    core::Settings().folders[kBasicListsFolder] = "/nowhere/";
    project.insert("KSV_UCENEC", {{"OZNAKA", "S1"}, {"PRIIMEK", "Kos"}, {"IME", "Ana"}, {"SPOL", "Z"}});
    FIzpisOsnovnihNastavitve* page = open(kPageStudents);
    bool cancel = false;

    dialogs->answerPath(out.file("students.csv"));
    page->ButtonClick(core::kBtnCsv, cancel);
    EXPECT_FALSE(cancel);
    ASSERT_EQ(dialogs->asked().size(), 1u);
    const gui::FileRequest& asked = dialogs->asked()[0].file;
    EXPECT_EQ(asked.title, "Export data to ...");
    EXPECT_EQ(asked.fileName, "Students.csv");
    EXPECT_EQ(asked.folder, "/nowhere/");
    EXPECT_EQ(asked.filter, "Comma delimited files (*.csv);;All files (*.*)");
    EXPECT_EQ(core::Settings().folders[kBasicListsFolder], QDir(out.path()).absolutePath() + "/");
    QFile csv(out.file("students.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    EXPECT_TRUE(text.startsWith("Last name;Middle name;Name;ID")) << text.toStdString();
    EXPECT_TRUE(text.contains("Kos;;Ana;S1")) << text.toStdString();

    dialogs->answerPath(out.file("students.html"));
    page->ButtonClick(core::kBtnHtml, cancel);
    EXPECT_TRUE(QFile::exists(out.file("students.html")));
    EXPECT_TRUE(QFile::exists(out.file("pl.css")));
    dialogs->answerPath(out.file("students.xml"));
    page->ButtonClick(core::kBtnXml, cancel);
    EXPECT_TRUE(QFile::exists(out.file("students.xml")));
    EXPECT_EQ(messages.shown.last(), "Export is finished.");

    // A cancelled dialog writes nothing and reports nothing.
    const int shown = messages.shown.size();
    dialogs->answerPath(std::nullopt);
    page->ButtonClick(core::kBtnXml, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(messages.shown.size(), shown);
    EXPECT_EQ(previews, 0);
}

}  // namespace
}  // namespace dd::reports::test
