// Esc stops a print of the report window from the run's first moment, as on the timetable
// printout page: while its document is built, while the preview's first page is laid out,
// in the preview and as the print begins; also an Esc that waits among the events until the
// run looks (pressed right after F5). A stopped run says so on the status line, writes
// nothing (the earlier PDF of its name stays as it was, nothing is left beside it), gives its
// document back and leaves the focus where it was.

#include <QDir>
#include <QFile>

#include "controls/VoComndBar.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTextMov.h"
#include "core/Context.h"
#include "core/MGlavni.h"
#include "platform/gui/DialogBackend.h"
#include "printing/ReportDocument.h"
#include "reports/ReportPages.h"
#include "reports/ui/ReportWindowFixture.h"
#include "support/EscDuringPrint.h"

namespace dd::reports::test {
namespace {

TEST_F(ReportWindowTest, EscStopsAPrintWhileItIsBuiltLaidOutOrBegun) {
    dd::test::TempDir dir;
    const QString pdf = dir.file("report.pdf");
    for (int i = 1; i <= 40; ++i)
        project.insert("STAVBE", {{"OZNAKA", QString("B%1").arg(i)}, {"IME", "Building"}});
    const int novak = project.teacher("NA", "Ana", "", "Novak");
    const int arrangement = project.arrangement("2026");
    core::current().arrangementId = arrangement;
    core::current().arrangementName = "2026";
    const int unit = project.unit("1A");
    project.arrangementRow(arrangement, novak, unit, project.subject("MAT"));
    gui::ScopedScriptedDialogs dialogs;
    std::unique_ptr<dd::test::ModalAnswers> answers;
    struct Case {
        const char* stage;
        int pageId;                  // the buildings, the units' arrangements (a unit chosen),
                                     // or the realization of a chosen teacher, whose build tells
                                     // its progress
        std::function<bool()> come;  // the stage has come when the pointer turns busy
        bool posted;                 // the Esc waits among the events
        Qt::Key previewKey;          // what the preview is answered with
        bool built;                  // the build goes on to the preview
        bool printed;
        int previews;
        int asked;  // the questions for the file and before the earlier PDF is replaced
        const char* status;
    };
    const auto empty = [] { return printing::CurrentReport().Blocks.empty(); };
    const auto never = [] { return false; };
    const auto first = [] { return true; };
    const Case cases[] = {
        {"none", kPageBuildings, never, false, Qt::Key_Return, true, true, 1, 1, ""},
        {"build", kPageRealizationTeachers, empty, false, Qt::Key_Return, false, false, 0, 0,
         "Printing was stopped."},
        {"layout", kPageBuildings, [&] { return !empty(); }, false, Qt::Key_Return, true, false, 0,
         0, "Printing was stopped."},
        {"print", kPageBuildings,
         [&] { return !answers->shown.isEmpty() && !QApplication::activeModalWidget(); }, false,
         Qt::Key_Return, true, false, 1, 1, "Printing was stopped on page 1 of 1."},
        {"right after F5", kPageUnitsArrangements, first, true, Qt::Key_Return, true, false, 0, 0,
         "Printing was stopped."},
        {"once laid out", kPageUnitsArrangements, [&] { return !empty(); }, true, Qt::Key_Return,
         true, false, 0, 0, "Printing was stopped."},
        {"in the preview", kPageUnitsArrangements, never, false, Qt::Key_Escape, true, false, 1, 0,
         "Printing was stopped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        dd::test::WriteEarlierPdf(pdf);
        FIzpisOsnovnihNastavitve* page = show(c.pageId);
        ASSERT_NE(page, nullptr);
        if (c.pageId == kPageRealizationTeachers) page->IzborMTB()->AddItem(novak);
        if (c.pageId == kPageUnitsArrangements) page->IzborMTB()->AddItem(unit);
        controls::CommandBar()->StatusLine()->setText(QString());
        bool previewReached = false;
        if (!c.built)
            page->setPreviewFunction([&](int) {
                previewReached = true;
                return false;
            });
        dialogs->clear();
        dialogs->answerPath(pdf);
        // The preview prints on Enter, as the planner asks it to.
        answers = std::make_unique<dd::test::ModalAnswers>(c.previewKey);
        dd::test::EscWhenBusy esc(&main, c.come, c.posted);
        QApplication::setActiveWindow(&main);
        page->IzborMTB()->SetInnerFocus(1);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);

        key(Qt::Key_F5);

        page->setPreviewFunction(nullptr);
        const std::string stage = c.stage;
        EXPECT_EQ(esc.pressed, stage != "none" && stage != "in the preview");
        EXPECT_FALSE(previewReached) << "the build went on";
        EXPECT_EQ(answers->shown.size(), c.previews) << answers->shown.join(", ").toStdString();
        EXPECT_EQ(dialogs->asked().size(), size_t(c.asked)) << "the question for the file";
        EXPECT_EQ(esc.replaceAsked, c.asked) << "the question before the earlier PDF is replaced";
        EXPECT_EQ(controls::CommandBar()->StatusLine()->textBox(0)->Caption().trimmed(), c.status);
        dd::test::ExpectPdfAfterRun(pdf, c.printed);
        EXPECT_TRUE(printing::CurrentReport().Blocks.empty()) << "the document is given back";
        EXPECT_FALSE(core::Busy());
        // Where the preview has shown, the main window waits to be active again.
        EXPECT_EQ(main.focusWidget(), focus) << "the focus where it was";
        answers.reset();
    }
}

}  // namespace
}  // namespace dd::reports::test
