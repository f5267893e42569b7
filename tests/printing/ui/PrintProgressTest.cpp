// A print as the planner runs it: busy, the status line naming the sheet being printed, and
// Esc stopping it with nothing written.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/MGlavni.h"
#include "platform/gui/DialogBackend.h"
#include "printing/PreviewView.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/ui/PdfReportPrinter.h"
#include "printing/ui/ReportPrinter.h"
#include "support/TempDir.h"

namespace dd::printing {
namespace {

// The main window, with the keys that reached it.
class KeyWindow : public QWidget {
  public:
    QList<int> keys;

  protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

// The question for the PDF file, during which the planner presses Esc on the main window.
class EscWhileAsked : public gui::ScriptedDialogBackend {
  public:
    std::optional<QString> saveFile(const gui::FileRequest& request) override {
        busyWhileAsked = core::Busy();
        if (pressEsc) QTest::keyClick(window, Qt::Key_Escape);
        return ScriptedDialogBackend::saveFile(request);
    }
    QWidget* window = nullptr;
    bool pressEsc = false;
    bool busyWhileAsked = false;
};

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

    KeyWindow window;
    QStringList shown;
    int escOnPage = 0;
    bool busyMeanwhile = true;
};

class PrintProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dd::test::StartOnThePdfPrinter();
        line.window.show();
        core::SetStatusLine(&line);
    }
    void TearDown() override {
        core::SetStatusLine(nullptr);
        SetPreviewFactory(nullptr);
        SetReportPrinter(nullptr);
    }

    // Four pages of one row each; wide ones two sheets each, the row wider than the paper.
    static void buildFourPages(bool wide) {
        BeginReport(false, false);
        AddBlock(false, 0, false, -1, "", false);
        for (int i = 1; i <= 4; ++i) {
            AddRow(0, false, false, false);
            AddCell(QString("Page row %1").arg(i), 2, 0, 4000, 14000);
            if (wide)
                for (int k = 0; k < 3; ++k) AddCell(QString("wide %1").arg(k), 2, 0, 4000, 14000);
        }
    }

    WatchedStatusLine line;
};

TEST_F(PrintProgressTest, ThePageBeingPrintedIsOnTheStatusLineAndEscStopsThePrint) {
    const QStringList everyPage{
        "Printing page 1 of 4 (Esc stops)", "Printing page 2 of 4 (Esc stops)",
        "Printing page 3 of 4 (Esc stops)", "Printing page 4 of 4 (Esc stops)", ""};
    struct Case {
        int escOnPage;
        bool escWhileAsked;  // Esc belongs to the question for the file, before the print
        bool printed;
        QStringList shown;
        bool wide = false;  // two sheets a page: the texts count sheets
    };
    const Case cases[] = {
        {0, false, true, everyPage},
        {2,
         false,
         false,
         {"Printing page 1 of 4 (Esc stops)", "Printing page 2 of 4 (Esc stops)",
          "warning: Printing was stopped on page 3 of 4."}},
        {0, true, true, everyPage},
        {4,
         false,
         false,
         {"Printing page 1 of 8 (Esc stops)", "Printing page 2 of 8 (Esc stops)",
          "Printing page 3 of 8 (Esc stops)", "Printing page 4 of 8 (Esc stops)",
          "warning: Printing was stopped on page 5 of 8."},
         true},
        // On the last sheet: the PDF is still to be written whole, and Esc keeps it from its
        // place.
        {4,
         false,
         false,
         {"Printing page 1 of 4 (Esc stops)", "Printing page 2 of 4 (Esc stops)",
          "Printing page 3 of 4 (Esc stops)", "Printing page 4 of 4 (Esc stops)",
          "warning: Printing was stopped on page 4 of 4."}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const QString path = dir.file("students.pdf");
        auto asking = std::make_unique<EscWhileAsked>();
        asking->window = &line.window;
        asking->pressEsc = c.escWhileAsked;
        asking->answerPath(path);
        std::unique_ptr<gui::DialogBackend> previousDialogs =
            gui::setDialogBackend(std::move(asking));
        buildFourPages(c.wide);
        line.shown.clear();
        line.window.keys.clear();
        line.escOnPage = c.escOnPage;
        line.busyMeanwhile = true;

        EXPECT_EQ(PrintWithProgress(), c.printed) << c.escOnPage;
        const std::unique_ptr<gui::DialogBackend> used =
            gui::setDialogBackend(std::move(previousDialogs));
        EXPECT_FALSE(static_cast<EscWhileAsked&>(*used).busyWhileAsked)
            << "the question for the file keeps its normal pointer";
        EXPECT_EQ(line.shown.join(" | "), c.shown.join(" | "));
        EXPECT_TRUE(line.busyMeanwhile);
        EXPECT_FALSE(core::Busy()) << "the pointer is back";
        // An Esc that stops the print goes no further; one before it is the question's own.
        // (As a std::vector: Qt compares two empty lists by a memcmp of null pointers.)
        EXPECT_EQ(std::vector<int>(line.window.keys.begin(), line.window.keys.end()),
                  c.escWhileAsked ? std::vector<int>{Qt::Key_Escape} : std::vector<int>{});
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(files.join(", "), c.printed ? "students.pdf" : "")
            << "a stopped print leaves no file, not even half of one";
    }
}

}  // namespace
}  // namespace dd::printing
