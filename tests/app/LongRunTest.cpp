// While a long run works (a print of page 100 as it writes its sheets, an export of the report
// window), the planner's clicks and the main window's close are refused with a word on the
// status line, and the keys typed meanwhile (a menu group by its Alt letters, a tab) wait:
// nothing acts while the run is on the stack. The program lives, the run ends or Esc stops it
// at once, ahead of the keys that wait, and then they act in the order typed.
// The main window is the program's own, its menus and navigation, over a small school.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "app/MainWindowStart.h"
#include "controls/VoComndBar.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTabStrip.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "platform/gui/DialogBackend.h"
#include "printing/ReportDocument.h"
#include "printing/ReportStyles.h"
#include "printing/ui/ReportPrinter.h"
#include "shell/FGlavna.h"
#include "shell/FTabStrip.h"
#include "shell/LongRun.h"
#include "shell/Navigation.h"
#include "support/EscDuringPrint.h"
#include "support/ManySheetsSchool.h"
#include "support/NavigationFixture.h"
#include "support/SeededProject.h"

using namespace dd;

namespace {

class LongRunTest : public test::ShownMainWindowTest {
  protected:
    // A school whose print of page 100 takes many sheets.
    void seed() override { test::SeedManySheetsSchool(*project); }

    shell::Navigation* nav() const { return window->Nav(); }
    int shownPage() const { return nav()->TabStripWindow()->TabStrip()->CurrentPageId(); }
    // The status line the program writes to.
    static controls::VoStatusLine* line() {
        return dynamic_cast<controls::VoStatusLine*>(core::StatusLine());
    }
    static QString status() { return line()->textBox(0)->Caption().trimmed(); }
    // A key where the planner types it: the control with the focus, else the main window.
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), k, modifiers);
    }
};

// What the planner tries while a run works, by name; after each the program is as before it
// (the same page, no menu open, the main window shown).
struct Attempt {
    const char* what;
    std::function<void()> act;
    bool refused;  // else it waits
};

TEST_F(LongRunTest, ClicksAndCloseAreRefusedAndKeysWaitWhileARunWorks) {
    struct Case {
        const char* run;
        int pageId;
        std::function<void()> prepare;  // on the page shown, before the run's key
        Qt::Key key;                    // the key that starts the run
        std::function<bool()> midRun;   // the run is where the planner's keys come
        bool stopByEsc;                 // else the run ends by itself
    };
    test::TempDir dir;
    gui::ScopedScriptedDialogs dialogs;
    // The print job has begun: the preview answered, the run still on.
    std::unique_ptr<test::ModalAnswers> answers;
    const auto printBegun = [&] { return !answers->shown.isEmpty() && shell::LongRun::Active(); };
    const Case cases[] = {
        {"print stopped by Esc", core::page::kPrintTabularUnits,
         [this] { press(Qt::Key_Insert, Qt::ShiftModifier); }, Qt::Key_F5, printBegun, true},
        {"print to its end", core::page::kPrintTabularUnits,
         [this] { press(Qt::Key_Insert, Qt::ShiftModifier); }, Qt::Key_F5, printBegun, false},
        {"export", core::page::kReportBuildings, [] {}, Qt::Key_F6,
         [] { return shell::LongRun::Active(); }, false},
    };
    // The keys typed during the run choose Reports, Time tables and its second tab.
    const int pageOfTheKeys = core::GroupTabs(8).at(1).subs.at(0).pageId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        QApplication::setActiveWindow(window.get());
        // The timetable printouts open on their first page, page 100 is their third tab; the
        // report window opens on the buildings.
        const bool tabular = c.pageId == core::page::kPrintTabularUnits;
        nav()->ShowTabGroup(tabular ? 8 : 6, "Group");
        if (tabular) press(Qt::Key_3, Qt::ControlModifier);
        ASSERT_EQ(shownPage(), c.pageId);
        QWidget* page = nav()->CurrentChildForm();
        ASSERT_NE(page, nullptr);
        c.prepare();
        dialogs->clear();
        dialogs->answerPath(
            dir.file(c.pageId == core::page::kReportBuildings ? "buildings.csv" : "units.pdf"));
        // The preview prints on Enter.
        answers = std::make_unique<test::ModalAnswers>(Qt::Key_Return);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && page->isAncestorOf(focus));

        // Keys as the window system hands them, to the main window.
        const auto type = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(window->windowHandle(), k, modifiers);
        };
        const std::vector<Attempt> attempts = {
            {"Alt+R, T",
             [&] {
                 type(Qt::Key_R, Qt::AltModifier);
                 type(Qt::Key_T);
             },
             false},
            {"a click on the tab strip",
             [&] {
                 QWidget* strip = nav()->TabStripWindow()->TabStrip();
                 QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(20, 10));
             },
             true},
            {"Ctrl+2", [&] { type(Qt::Key_2, Qt::ControlModifier); }, false},
            {"close()", [&] { EXPECT_FALSE(window->close()) << "the main window closed"; }, true},
        };
        bool tried = false;
        QElapsedTimer refused;  // since the run refused the planner's click and close
        QTimer hook;
        hook.setInterval(0);
        QObject::connect(&hook, &QTimer::timeout, [&] {
            if (tried || QApplication::activeModalWidget() || !c.midRun()) return;
            tried = true;
            for (const Attempt& attempt : attempts) {
                line()->setText(QString());
                attempt.act();
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << attempt.what;
                EXPECT_EQ(nav()->CurrentChildForm(), page) << attempt.what;
                EXPECT_EQ(shownPage(), c.pageId) << attempt.what;
                EXPECT_TRUE(window->isVisible()) << attempt.what;
                if (attempt.refused)
                    EXPECT_EQ(status(), shell::kWaitForRunText) << attempt.what;
                else
                    EXPECT_TRUE(core::InputWaiting()) << attempt.what;
            }
            refused.start();
            // Esc stops the print at once, ahead of the keys that wait.
            if (c.stopByEsc) type(Qt::Key_Escape);
        });
        hook.start();
        // Long enough since the events last ran that the run's first pass lets them run.
        QTest::qWait(20);
        QTest::keyClick(focus, c.key);
        hook.stop();
        // This platform has no window manager to give the main window back its activation once
        // the preview has closed; the test does it before the keys that wait act.
        QApplication::setActiveWindow(window.get());

        EXPECT_TRUE(tried) << "the run never let the planner's keys in";
        EXPECT_FALSE(shell::LongRun::Active());
        EXPECT_FALSE(core::Busy());
        EXPECT_TRUE(printing::CurrentReport().Blocks.empty()) << "the document is given back";
        // The wait text stands long enough to be read, the run's last word kept back till then
        // (a run that outlasts that time, on a slow machine, has its last word again).
        if (refused.isValid() && refused.elapsed() < 1500) {
            EXPECT_EQ(status(), shell::kWaitForRunText);
            if (c.stopByEsc) EXPECT_TRUE(line()->keepsBack());
        }
        EXPECT_TRUE(window->isVisible());
        // Once the run has ended, the keys that waited act in the order typed.
        QElapsedTimer clock;
        clock.start();
        while (core::InputWaiting() && clock.elapsed() < 20000) QTest::qWait(10);
        QTest::qWait(50);
        EXPECT_EQ(shownPage(), pageOfTheKeys);
    }
    EXPECT_TRUE(window->close()) << "the main window closes once no run works";
}

// A modal window that a busy call opened has closed, and its loop is handing control back to
// that call: what reaches the program then is read as at the call's own level. A key typed
// there waits for the call's end, in a long run as in a pass; in a run the click and the close
// of the main window are refused.
TEST_F(LongRunTest, InputReachingAClosedDialogsLoopWaitsForTheBusyCall) {
    nav()->ShowTabGroup(8, "Group");
    const int firstTab = shownPage();
    const int secondTab = core::GroupTabs(8).at(1).subs.at(0).pageId;
    ASSERT_NE(firstTab, secondTab);
    // A dialog whose own loop closes it, then tries what the planner does at that moment.
    const auto closedDialog = [&](bool inRun) {
        QDialog dialog(window.get());
        bool tried = false;
        QTimer inLoop;
        inLoop.setInterval(0);
        QObject::connect(&inLoop, &QTimer::timeout, [&] {
            if (QThread::currentThread()->loopLevel() != 1 || !dialog.isVisible()) return;
            inLoop.stop();
            dialog.accept();
            ASSERT_FALSE(dialog.isVisible());
            tried = true;
            QTest::keyClick(window->windowHandle(), Qt::Key_2, Qt::ControlModifier);
            EXPECT_TRUE(core::InputWaiting());
            EXPECT_EQ(shownPage(), firstTab) << "the key acted at once";
            if (!inRun) return;
            line()->setText(QString());
            QTest::mouseClick(nav()->TabStripWindow()->TabStrip(), Qt::LeftButton, {},
                              QPoint(20, 10));
            EXPECT_EQ(status(), shell::kWaitForRunText) << "the click";
            line()->setText(QString());
            EXPECT_FALSE(window->close()) << "the main window closed";
            EXPECT_EQ(status(), shell::kWaitForRunText) << "the close";
        });
        inLoop.start();
        dialog.exec();
        EXPECT_TRUE(tried) << "the dialog's loop never ran";
    };
    for (const bool inRun : {true, false}) {
        SCOPED_TRACE(inRun ? "a long run" : "a pass");
        if (shownPage() != firstTab) press(Qt::Key_1, Qt::ControlModifier);
        ASSERT_EQ(shownPage(), firstTab);
        if (inRun) {
            shell::LongRun run;
            closedDialog(true);
            EXPECT_TRUE(core::InputWaiting()) << "the key acted while the run was on";
        } else {
            // The dialog opens from the pass, as a command's does while a page is shown.
            QTimer::singleShot(0, window.get(), [&] { closedDialog(false); });
            core::DoEventsNow();
            EXPECT_TRUE(core::InputWaiting()) << "the key acted while the pass was on";
        }
        EXPECT_EQ(shownPage(), firstTab);
        QApplication::setActiveWindow(window.get());
        QElapsedTimer clock;
        clock.start();
        while (core::InputWaiting() && clock.elapsed() < 20000) QTest::qWait(10);
        QTest::qWait(50);
        EXPECT_EQ(shownPage(), secondTab) << "the key that waited";
        EXPECT_TRUE(window->isVisible());
    }
}

}  // namespace
