// A print as the planner runs it: busy, the status line naming the page being printed, and
// Esc stopping it with nothing written.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include "core/MGlavni.h"
#include "platform/gui/DialogBackend.h"
#include "printing/PreviewView.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/ui/ReportPrinter.h"
#include "support/TempDir.h"

namespace dd::printing {
namespace {

// The command bar's status line: what it was told, and the planner pressing Esc on the
// main window as soon as it names the page `escOnPage` (0: never).
class WatchedStatusLine : public core::StatusLineTarget {
  public:
    void setStatusText(const QString& text) override {
        shown << text;
        busyMeanwhile = busyMeanwhile && core::Busy();
        if (escOnPage > 0 && text.startsWith(QString("Printing page %1 of").arg(escOnPage)))
            QTest::keyClick(&window, Qt::Key_Escape);
    }
    void setStatusWarningText(const QString& text) override { shown << "warning: " + text; }
    bool statusTextSet() const override { return !shown.isEmpty(); }
    void setStatusDataChanged(bool) override {}

    QWidget window;
    QStringList shown;
    int escOnPage = 0;
    bool busyMeanwhile = true;
};

class PrintProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitReportStyles();
        PageState() = ReportPageState{};
        ChoosePrinter(kPdfPrinterName);
        InstallReportPrinter();
        line.window.show();
        core::SetStatusLine(&line);
    }
    void TearDown() override {
        core::SetStatusLine(nullptr);
        SetPreviewFactory(nullptr);
        SetReportPrinter(nullptr);
    }

    // Four pages of one row each.
    static void buildFourPages() {
        BeginReport(false, false);
        AddBlock(false, 0, false, -1, "", false);
        for (int i = 1; i <= 4; ++i) {
            AddRow(0, false, false, false);
            AddCell(QString("Page row %1").arg(i), 2, 0, 4000, 14000);
        }
    }

    WatchedStatusLine line;
};

TEST_F(PrintProgressTest, ThePageBeingPrintedIsOnTheStatusLineAndEscStopsThePrint) {
    struct Case {
        int escOnPage;
        bool printed;
        QStringList shown;
    };
    const Case cases[] = {
        {0,
         true,
         {"Printing page 1 of 4 (Esc stops)", "Printing page 2 of 4 (Esc stops)",
          "Printing page 3 of 4 (Esc stops)", "Printing page 4 of 4 (Esc stops)", ""}},
        {2,
         false,
         {"Printing page 1 of 4 (Esc stops)", "Printing page 2 of 4 (Esc stops)",
          "warning: Printing was stopped on page 3 of 4."}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const QString path = dir.file("students.pdf");
        gui::ScopedScriptedDialogs dialogs;
        dialogs->answerPath(path);
        buildFourPages();
        line.shown.clear();
        line.escOnPage = c.escOnPage;
        line.busyMeanwhile = true;

        EXPECT_EQ(PrintWithProgress(), c.printed) << c.escOnPage;
        EXPECT_EQ(line.shown.join(" | "), c.shown.join(" | "));
        EXPECT_TRUE(line.busyMeanwhile);
        EXPECT_FALSE(core::Busy()) << "the pointer is back";
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(files.join(", "), c.printed ? "students.pdf" : "")
            << "a stopped print leaves no file, not even half of one";
    }
}

}  // namespace
}  // namespace dd::printing
