// Esc stops a print of the report window from the run's first moment, as on the timetable
// printout page: while its document is built, while the preview's first page is laid out and
// as the print begins. A stopped run writes nothing (the earlier PDF of its name stays as it
// was, nothing is left beside it), gives its document back and leaves the focus where it was.

#include <QDir>
#include <QFile>

#include "controls/VoComndBar.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTextMov.h"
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
    gui::ScopedScriptedDialogs dialogs;
    std::unique_ptr<dd::test::ModalAnswers> answers;
    struct Case {
        const char* stage;
        int pageId;                  // the buildings, or the realization of a chosen teacher,
                                     // whose build tells its progress
        std::function<bool()> come;  // the stage has come when the pointer turns busy
        bool built;                  // the build goes on to the preview
        bool printed;
        int previews;
        const char* status;
    };
    const auto empty = [] { return printing::CurrentReport().Blocks.empty(); };
    const Case cases[] = {
        {"none", kPageBuildings, [] { return false; }, true, true, 1, ""},
        {"build", kPageRealizationTeachers, empty, false, false, 0, "Printing was stopped."},
        {"layout", kPageBuildings, [&] { return !empty(); }, true, false, 0,
         "Printing was stopped."},
        {"print", kPageBuildings,
         [&] { return !answers->shown.isEmpty() && !QApplication::activeModalWidget(); }, true,
         false, 1, "Printing was stopped on page 1 of 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        dd::test::WriteEarlierPdf(pdf);
        FIzpisOsnovnihNastavitve* page = show(c.pageId);
        ASSERT_NE(page, nullptr);
        if (c.pageId == kPageRealizationTeachers) page->IzborMTB()->AddItem(novak);
        bool previewReached = false;
        if (!c.built)
            page->setPreviewFunction([&](int) {
                previewReached = true;
                return false;
            });
        dialogs->clear();
        dialogs->answerPath(pdf);
        // The preview prints on Enter, as the planner asks it to.
        answers = std::make_unique<dd::test::ModalAnswers>(Qt::Key_Return);
        dd::test::EscWhenBusy esc(&main, c.come);
        QApplication::setActiveWindow(&main);
        page->IzborMTB()->SetInnerFocus(1);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);

        key(Qt::Key_F5);

        page->setPreviewFunction(nullptr);
        EXPECT_EQ(esc.pressed, c.stage != std::string("none"));
        EXPECT_FALSE(previewReached) << "the build went on";
        EXPECT_EQ(answers->shown.size(), c.previews) << answers->shown.join(", ").toStdString();
        EXPECT_EQ(dialogs->asked().size(), size_t(c.previews)) << "the question for the file";
        EXPECT_EQ(esc.replaceAsked, c.previews)
            << "the question before the earlier PDF is replaced";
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
