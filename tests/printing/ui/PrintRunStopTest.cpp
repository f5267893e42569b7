// Esc stops a print of the timetable printout page from the run's first moment: while its
// document is built, while the preview's first page is laid out, in the preview and as the
// print begins; also an Esc that waits among the events until the run looks (pressed right
// after F5). A stopped run says so on the status line, writes nothing (the earlier PDF of its
// name stays as it was, nothing is left beside it), marks no lesson, gives its document back
// and leaves the focus where it was.

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <cmath>
#include <vector>

#include "controls/VoComndBar.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "platform/gui/DialogBackend.h"
#include "printing/ReportDocument.h"
#include "printing/ui/PrintoutPageFixture.h"
#include "support/EscDuringPrint.h"
#include "support/TempDir.h"

namespace dd::printing {
namespace {

using test::PrintoutPageFixture;

TEST_F(PrintoutPageFixture, EscStopsAPrintWhileItIsBuiltLaidOutOrBegun) {
    dd::test::TempDir dir;
    const QString pdf = dir.file("units.pdf");
    page.setPreviewFunction(nullptr);
    page.setPrintFunction(nullptr);
    show(kPageUnits);
    choose(11);
    choose(12);
    gui::ScopedScriptedDialogs dialogs;
    std::unique_ptr<dd::test::ModalAnswers> answers;
    struct Case {
        const char* stage;
        std::function<bool()> come;  // the stage has come when the pointer turns busy
        bool posted;                 // the Esc waits among the events
        Qt::Key previewKey;          // what the preview is answered with
        bool built;                  // the build goes on to the preview
        bool printed;
        int previews;
        int asked;  // the questions for the file and before the earlier PDF is replaced
        const char* status;
    };
    const auto never = [] { return false; };
    const auto built = [] { return !CurrentReport().Blocks.empty(); };
    const Case cases[] = {
        {"none", never, false, Qt::Key_Return, true, true, 1, 1, ""},
        {"build", [] { return CurrentReport().Blocks.empty(); }, false, Qt::Key_Return, false,
         false, 0, 0, "Printing was stopped."},
        {"layout", built, false, Qt::Key_Return, true, false, 0, 0, "Printing was stopped."},
        {"print", [&] { return !answers->shown.isEmpty() && !QApplication::activeModalWidget(); },
         false, Qt::Key_Return, true, false, 1, 1, "Printing was stopped on page 1 of 1."},
        {"right after F5", [] { return true; }, true, Qt::Key_Return, true, false, 0, 0,
         "Printing was stopped."},
        {"once laid out", built, true, Qt::Key_Return, true, false, 0, 0, "Printing was stopped."},
        {"in the preview", never, false, Qt::Key_Escape, true, false, 1, 0,
         "Printing was stopped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        dd::test::WriteEarlierPdf(pdf);
        school.project.db().execute("UPDATE TERMINI SET ODDELEK_NASTISNJEN = 0");
        dialogs->clear();
        dialogs->answerPath(pdf);
        // The preview prints on Enter, as the planner asks it to.
        bar.StatusLine()->setText(QString());
        answers = std::make_unique<dd::test::ModalAnswers>(c.previewKey);
        dd::test::EscWhenBusy esc(&host, c.come, c.posted);
        // The preview of a build that stops is never reached.
        bool previewReached = false;
        if (!c.built)
            page.setPreviewFunction([&](int) {
                previewReached = true;
                return false;
            });
        QApplication::setActiveWindow(&host);
        page.IzborMTB()->SetInnerFocus(0);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);

        key(Qt::Key_F5);

        page.setPreviewFunction(nullptr);
        const std::string stage = c.stage;
        EXPECT_EQ(esc.pressed, stage != "none" && stage != "in the preview");
        EXPECT_FALSE(previewReached) << "the build went on";
        EXPECT_EQ(answers->shown.size(), c.previews) << answers->shown.join(", ").toStdString();
        EXPECT_EQ(dialogs->asked().size(), size_t(c.asked)) << "the question for the file";
        EXPECT_EQ(esc.replaceAsked, c.asked) << "the question before the earlier PDF is replaced";
        EXPECT_EQ(school.marked("ODDELEK_NASTISNJEN") > 0, c.printed);
        EXPECT_EQ(bar.StatusLine()->textBox(0)->Caption().trimmed(), c.status);
        dd::test::ExpectPdfAfterRun(pdf, c.printed);
        EXPECT_TRUE(CurrentReport().Blocks.empty()) << "the document is given back";
        EXPECT_FALSE(core::Busy());
        // Where the preview has shown, the host window waits to be active again.
        EXPECT_EQ(host.focusWidget(), focus) << "the focus where it was";
        answers.reset();
    }
}

// The progress bar of the build and the run's status line: the bar fills the room right of
// "Wait, it may take some time ...", never a letter of it, and when the run ends, stopped by
// Esc or printed, no bar or percentage of the build stays beside what the run said last.
TEST_F(PrintoutPageFixture, TheBuildsProgressStandsClearOfItsTextAndEndsWithTheRun) {
    dd::test::TempDir dir;
    const QString pdf = dir.file("units.pdf");
    page.setPreviewFunction(nullptr);
    page.setPrintFunction(nullptr);
    show(kPageUnits);
    choose(11);
    choose(12);
    gui::ScopedScriptedDialogs dialogs;
    controls::VoStatusLine* line = bar.StatusLine();
    controls::VoLabel* message = line->textBox(0);
    QWidget* progress = line->progressBar();

    // Every look of the bar while it shows: where the message's letters end and it begins.
    struct Look {
        QString text;
        int textEnd;
        int barLeft;
    };
    std::vector<Look> looks;
    bool escOnProgress = false;
    struct BarWatch : QObject {
        std::function<void()> seen;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show || event->type() == QEvent::Move ||
                event->type() == QEvent::Resize)
                seen();
            return false;
        }
    } watch;
    watch.seen = [&] {
        if (progress->isHidden()) return;
        looks.push_back({message->Caption().trimmed(),
                         message->x() + message->captionRect().left() +
                             int(std::ceil(message->drawnCaption().width)),
                         progress->x()});
        // The planner stops the build once its progress shows.
        if (escOnProgress && looks.size() == 1)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    progress->installEventFilter(&watch);

    struct Case {
        const char* run;
        bool escOnProgress;
        Qt::Key previewKey;  // what the preview is answered with, where it shows
        const char* status;
    };
    const Case cases[] = {
        {"stopped in the build", true, Qt::Key_Return, "Printing was stopped."},
        {"preview closed", false, Qt::Key_Escape, "Printing was stopped."},
        {"printed", false, Qt::Key_Return, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        dd::test::WriteEarlierPdf(pdf);
        dialogs->clear();
        dialogs->answerPath(pdf);
        line->setText(QString());
        looks.clear();
        escOnProgress = c.escOnProgress;
        const dd::test::ModalAnswers answers(c.previewKey);
        const dd::test::EscWhenBusy replaceAnswered(&host, [] { return false; });
        page.IzborMTB()->SetInnerFocus(0);

        key(Qt::Key_F5);

        ASSERT_FALSE(looks.empty()) << "the build showed its progress";
        for (const Look& look : looks) {
            EXPECT_EQ(look.text, "Wait, it may take some time ...");
            EXPECT_GE(look.barLeft, look.textEnd) << "the bar covers a letter";
        }
        EXPECT_EQ(message->Caption().trimmed(), c.status);
        EXPECT_EQ(line->textBox(1)->Caption(), "") << "a percentage of the build stays";
        EXPECT_TRUE(progress->isHidden());
        EXPECT_FALSE(core::Busy());
    }
}

}  // namespace
}  // namespace dd::printing
