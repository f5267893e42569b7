// A fast typist's keys, typed ahead in one burst, while the program is busy: no key is thrown
// away. The letters typed after Edit (F5) and New (F6) on the record pages are the ones saved;
// the names typed ahead of the file dialogs that Reports (F6), the individual timetables (F11)
// and the Students register (F7) open, and of the preview's Enter and its PDF, are the files
// chosen; the keys typed around Esc during a print act, in order, once Esc has stopped it; in
// the third round of a construction F5 (Finish) and Esc end the round from the main window, its
// lessons saved, and the keys typed during it act once it has ended. Every burst is posted
// before any of it is handled (test::Typist); each key reaches the program as the window
// system hands it one. The main window is the program's own, over a small school.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/MainWindowStart.h"
#include "app/TypeAheadFixture.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTabStrip.h"
#include "core/Context.h"
#include "core/FileAside.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/MainWindowState.h"
#include "core/PageMap.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/WindowSystemEvents.h"
#include "shell/FGlavna.h"
#include "shell/FTabStrip.h"
#include "shell/LongRun.h"
#include "shell/MessageWindows.h"
#include "shell/Navigation.h"
#include "support/ConstructionSchool.h"
#include "support/EscDuringPrint.h"
#include "support/ManySheetsSchool.h"
#include "support/NavigationFixture.h"
#include "support/SeededProject.h"
#include "support/Typist.h"
#include "timetable/ui/FAvtomatskoTretjiKrog.h"
#include "timetable/ui/FUrnikAvtomatsko.h"

using namespace dd;

namespace {

using test::BusyTypeAheadBase;
using test::ModalWatchdog;
using test::RealFileDialogs;
using test::ScopedBackend;

class BusyTypeAheadTest : public BusyTypeAheadBase {
  protected:
    BusyTypeAheadTest() { windowSize = QSize(1040, 700); }

    // A school whose print of page 100 takes many sheets.
    void seed() override { test::SeedManySheetsSchool(*project); }
};

// The burst over the elementary data: Edit (F5) on the subjects, New (F6) on the
// teachers with three fields, Edit on the units; every letter is saved where it was typed.
TEST_F(BusyTypeAheadTest, LettersTypedAfterEditAndNewAreSavedWhole) {
    test::Typist typist(window.get());
    typist.menu(Qt::Key_E, Qt::Key_E);
    typist.type(Qt::Key_3, Qt::ControlModifier);
    typist.type(Qt::Key_F5);
    typist.text("jj4");
    typist.type(Qt::Key_F12);
    typist.type(Qt::Key_5, Qt::ControlModifier);
    typist.type(Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier);
    typist.type(Qt::Key_F6);
    typist.text("zt9");
    typist.type(Qt::Key_Tab);
    typist.text("kw");
    typist.type(Qt::Key_Tab);
    typist.text("mn");
    typist.type(Qt::Key_F12);
    typist.type(Qt::Key_Escape);
    typist.type(Qt::Key_4, Qt::ControlModifier);
    typist.type(Qt::Key_F5);
    typist.text("uu3");
    typist.type(Qt::Key_F12);
    ASSERT_TRUE(typist.waitDone(120000)) << "keys still waiting";

    EXPECT_EQ(project->count("PREDMETI", "OZNAKA = 'JJ4'"), 1);
    EXPECT_EQ(project->count("PREDMETI"), 1);
    EXPECT_EQ(project->count("UCITELJI", "OZNAKA = 'ZT9' AND IME = 'Kw' AND VMESNOIME = 'Mn'"), 1);
    EXPECT_EQ(project->count("UCITELJI"), 2);
    EXPECT_EQ(project->count("ODDELKI", "OZNAKA = 'UU3'"), 1);
    EXPECT_EQ(shownPage(), core::page::kUnits);
}

// A key the window system handed a dialog as it closed acts in the window the dialog stood
// over, though no window is active yet (no window manager has given the keyboard back): the
// main window's Ctrl+4 shows the units, whether the dialog is still there, hidden, or gone.
TEST_F(BusyTypeAheadTest, AKeyForADialogJustClosedActsInTheWindowItStoodOver) {
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "dialog gone" : "dialog hidden");
        show(core::page::kSubjects);
        auto* dialog = new QDialog(window.get());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QWindow* closed = dialog->windowHandle();
        dialog->hide();
        QApplication::setActiveWindow(nullptr);
        QTest::keyClick(closed, Qt::Key_4, Qt::ControlModifier);
        if (gone) delete dialog;
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownPage() == core::page::kUnits; }, 1500));
        EXPECT_TRUE(QTest::qWaitFor([] { return !core::InputWaiting(); }, 1500));
        if (!gone) delete dialog;
        QApplication::setActiveWindow(window.get());
    }
}

// A name typed ahead of the file dialog that a command opens is the name of the file chosen,
// and Enter typed ahead of a preview prints from it.
TEST_F(BusyTypeAheadTest, NamesTypedAheadOfADialogAreTheFilesChosen) {
    struct Case {
        const char* what;
        int pageId;
        bool chooseAll;  // the printouts' objects chosen first (Shift+Ins)
        std::function<void(test::Typist&)> keys;
        const char* file;
        bool written;  // a site also needs the program folder's pictures, which tests lack
    };
    const Case cases[] = {
        {"Reports, basic lists: F6", core::page::kReportBuildings, false,
         [](test::Typist& t) {
             t.type(Qt::Key_F6);
             t.text("ta1.csv");
             t.type(Qt::Key_Return);
         },
         "ta1.csv", true},
        {"individual timetables: F11", core::page::kPrintUnits, true,
         [](test::Typist& t) {
             t.type(Qt::Key_F11);
             t.text("tu1.html");
             t.type(Qt::Key_Return);
         },
         "tu1.html", false},
        {"Students, Register: F7", core::page::kStudentRegister, false,
         [](test::Typist& t) {
             t.type(Qt::Key_F7);
             t.text("students.csv");
             t.type(Qt::Key_Return);
             // The file does not exist: the dialog asks again, and Esc ends the import.
             t.type(Qt::Key_Escape);
         },
         "students.csv", false},
        {"preview: F5 Return, then the PDF's name", core::page::kPrintUnits, true,
         [](test::Typist& t) {
             t.type(Qt::Key_F5);
             t.type(Qt::Key_Return);
             t.text("pp1.pdf");
             t.type(Qt::Key_Return);
         },
         "pp1.pdf", true},
    };
    keepFilesInTheTestFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto backend = std::make_unique<RealFileDialogs>();
        RealFileDialogs* dialogs = backend.get();
        const ScopedBackend installed(std::move(backend));
        show(c.pageId);
        if (c.chooseAll) press(Qt::Key_Insert, Qt::ShiftModifier);
        const ModalWatchdog watchdog(20000);
        test::Typist typist(window.get());
        c.keys(typist);
        ASSERT_TRUE(typist.waitDone(60000)) << "keys still waiting";
        EXPECT_EQ(watchdog.closed, 0) << "a modal window waited for a key that was lost";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_FALSE(dialogs->chosen.isEmpty()) << "no file was chosen";
        EXPECT_EQ(QFileInfo(dialogs->chosen.first()).fileName(), QString::fromLatin1(c.file));
        if (c.written)
            EXPECT_TRUE(QFileInfo::exists(dialogs->chosen.first()))
                << "not written; said: " << program.messages.shown.join(" | ").toStdString();
    }
}

// Keys typed before and after the Esc that stops a print act, in the order typed, once it has
// stopped: Ctrl+2 chooses the second tab, then Ctrl+Shift+2 its second sub tab.
TEST_F(BusyTypeAheadTest, KeysAroundEscDuringAPrintActInOrderOnceItStopped) {
    const std::vector<core::MainTabDef>& tabs = core::GroupTabs(8);
    ASSERT_GE(tabs.size(), 2u);
    ASSERT_GE(tabs[1].subs.size(), 2u);
    keepFilesInTheTestFolder();
    gui::ScopedScriptedDialogs dialogs;
    const QString pdf = program.dir.file("out/units.pdf");
    dialogs->answerPath(pdf);
    show(core::page::kPrintTabularUnits);
    press(Qt::Key_Insert, Qt::ShiftModifier);
    const ModalWatchdog watchdog(20000);
    const test::ModalAnswers preview(Qt::Key_Return);

    test::Typist typist(window.get());
    typist.type(Qt::Key_F5);
    typist.type(Qt::Key_2, Qt::ControlModifier);
    typist.type(Qt::Key_Escape);
    typist.type(Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(typist.waitDone(60000)) << "keys still waiting";

    EXPECT_TRUE(preview.shown.isEmpty()) << "Esc stopped the print before its preview";
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(shell::LongRun::Active());
    EXPECT_EQ(shownPage(), tabs[1].subs[1].pageId);
    EXPECT_TRUE(window->close()) << "the main window closes once no run works";
}

// A school whose third round cannot place every lesson: one teacher teaches fifteen lessons
// but only on Mondays.
class ThirdRoundTypeAheadTest : public BusyTypeAheadBase {
  protected:
    void seed() override {
        test::SeedConstructionSchool(*project);
        for (int day = 2; day <= 5; ++day)
            for (int period = 0; period <= 15; ++period)
                project->insert("PREPOVEDI_UCITELJEV",
                                {{"ID_UCITELJA", 1}, {"DAN", day}, {"URA", period}});
        for (int unit : {1, 2, 1}) test::ConstructionSubject(*project, 100 + subjects_++, unit, 5);
        core::Settings().constructionOptions = {"N", "N", "N", "Y", "N"};
    }

    int lessons() {
        return project->count("TERMINI", "ID_URNIKA = 1 AND ID_TURNUSA = 1 AND TIP = 'a'");
    }

  private:
    int subjects_ = 0;
};

// F5 (Finish) and Esc, typed after "Alt+E E Ctrl+3 F3" while the round's window shows, end the
// round from the main window at once; its lessons are saved; then the keys typed during it
// act: the subjects page, and its Find window.
TEST_F(ThirdRoundTypeAheadTest, FinishAndEscEndTheRoundAndTheKeysTypedDuringItActAfter) {
    for (const Qt::Key stop : {Qt::Key_F5, Qt::Key_Escape}) {
        SCOPED_TRACE(stop == Qt::Key_F5 ? "F5" : "Esc");
        show(core::page::kAutomatic);
        auto* page = qobject_cast<timetable::ui::FUrnikAvtomatsko*>(nav()->CurrentChildForm());
        ASSERT_NE(page, nullptr);
        const test::ModalAnswers find(Qt::Key_Escape);
        std::optional<test::Typist> typist;
        QElapsedTimer typed;
        qint64 roundEndedAfter = -1;
        QTimer hook;
        hook.setInterval(0);
        QObject::connect(&hook, &QTimer::timeout, [&] {
            if (!typist) {
                if (!page->ProgressWindow()) return;
                typist.emplace(window.get());
                typist->menu(Qt::Key_E, Qt::Key_E);
                typist->type(Qt::Key_3, Qt::ControlModifier);
                typist->type(Qt::Key_F3);
                typist->type(stop);
                typed.start();
            } else if (roundEndedAfter < 0 && !core::ThirdRoundRunning()) {
                roundEndedAfter = typed.elapsed();
            } else if (roundEndedAfter < 0 && typed.elapsed() > 10000) {
                // The keys were lost: Finish is clicked, so that the test ends and says so.
                if (timetable::ui::FAvtomatskoTretjiKrog* round = page->ProgressWindow())
                    round->Finish();
            }
        });
        hook.start();
        press(Qt::Key_F5);
        ASSERT_TRUE(typist.has_value()) << "the round's window never showed";
        ASSERT_TRUE(typist->waitDone(60000)) << "keys still waiting";
        hook.stop();

        EXPECT_GE(roundEndedAfter, 0);
        EXPECT_LT(roundEndedAfter, 5000) << "the round went on after the key";
        EXPECT_FALSE(core::ThirdRoundRunning());
        EXPECT_GT(lessons(), 0) << "the round's lessons are saved";
        EXPECT_EQ(shownPage(), core::page::kSubjects);
        EXPECT_EQ(find.shown.size(), 1);
        EXPECT_TRUE(find.shown.value(0).endsWith("FIskanje")) << find.shown.value(0).toStdString();
    }
}

}  // namespace

// The window system's close of the main window that reaches the program while a command
// works (in a pass, before its question shows) was typed ahead of the question: when its turn
// comes the question blocks the main window, and the close shuts the question, as the window
// manager's close typed once the question had the keyboard would. It never closes the pages
// under the command that asked; the program is still there, and a close asked for afterwards
// closes the window.
TEST_F(BusyTypeAheadTest, AWindowSystemsCloseHeldAheadOfAQuestionClosesTheQuestion) {
    ASSERT_TRUE(gui::InstallWindowSystemInput(core::HoldWindowSystemInput));
    show(core::page::kSubjects);
    const ModalWatchdog watchdog(10000);

    // The command: a pass, in which the window system closes the main window, then a question
    // (a modal window of its own loop, as the message windows are).
    bool asked = false;
    bool confirmed = true;
    bool closeSent = false;
    QTimer::singleShot(0, window.get(), [&] {
        QTimer::singleShot(0, window.get(), [&] {
            closeSent = true;
            gui::QueueWindowSystemClose(window->windowHandle());
        });
        {
            core::ScopedBusy busy;
            core::DoEventsNow();
        }
        QDialog question(window.get());
        confirmed = question.exec() == QDialog::Accepted;
        asked = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked && !core::InputWaiting(); }, 15000));
    QTest::qWait(100);

    EXPECT_TRUE(closeSent);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(watchdog.closed, 0) << "the close left the question standing";
    ASSERT_TRUE(window->isVisible()) << "the close acted on the main window under the command";
    EXPECT_EQ(shownPage(), core::page::kSubjects);
    gui::QueueWindowSystemClose(window->windowHandle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
}

// The window manager's close typed ahead after Delete (F9) on the subjects, sent to the
// window that had the keyboard as it was typed: the main window (the question not yet given
// the keyboard), or the question that the Esc before it was closing. It waits for what was
// typed before it and then acts as typed slowly: after F9 alone it shuts the question (its
// No); after F9 and the Esc that answers the question it ends the program. Nothing is deleted.
struct CloseAfterAQuestion {
    const char* name;
    bool esc;            // Esc answers the question before the close
    bool toTheQuestion;  // the close is sent to the question's window
};

void PrintTo(const CloseAfterAQuestion& c, std::ostream* os) {
    *os << c.name;
}

class CloseAfterAQuestionTest : public BusyTypeAheadTest,
                                public ::testing::WithParamInterface<CloseAfterAQuestion> {};

TEST_P(CloseAfterAQuestionTest, TheCloseActsAsTypedSlowly) {
    const CloseAfterAQuestion& c = GetParam();
    gui::InstallWindowSystemInput(core::HoldWindowSystemInput);
    const shell::ui::MessageWindows questions;
    project->subject("AA0", "Unused");
    show(core::page::kSubjects);
    const int subjects = project->count("PREDMETI");
    const ModalWatchdog watchdog(10000);

    // The question's window as it shows; without Esc the close is typed as it shows, before
    // the question has the keyboard.
    QPointer<QWindow> question;
    int asked = 0;
    const auto closeTo = [&] {
        gui::QueueWindowSystemClose(c.toTheQuestion ? question.data() : window->windowHandle());
    };
    class Shown : public QObject {
      public:
        explicit Shown(std::function<void(QWidget*)> shown) : shown_(std::move(shown)) {
            qApp->installEventFilter(this);
        }

      protected:
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::Show && object->isWidgetType() &&
                static_cast<QWidget*>(object)->isModal())
                shown_(static_cast<QWidget*>(object));
            return false;
        }

      private:
        std::function<void(QWidget*)> shown_;
    };
    const Shown shown([&](QWidget* modal) {
        if (question == modal->windowHandle()) return;  // its show, and its loop's
        ++asked;
        question = modal->windowHandle();
        if (!c.esc) closeTo();
    });

    // With Esc, the close is typed right after it: Esc's key comes first from the question's
    // own loop, F9's only once the question has closed.
    test::Typist typist(window.get());
    bool closeTyped = false;
    typist.afterKey = [&] {
        if (!c.esc || closeTyped) return;
        closeTyped = true;
        closeTo();
    };
    typist.type(Qt::Key_F9);
    if (c.esc) typist.type(Qt::Key_Escape);
    ASSERT_TRUE(typist.waitDone(15000)) << "keys still waiting";
    const bool ends = c.esc;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !QApplication::activeModalWidget() && window->isVisible() != ends; }, 15000))
        << (ends ? "the program is still open" : "the question is still there");
    QTest::qWait(100);
    EXPECT_EQ(watchdog.closed, 0) << "the question was left standing";
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->isVisible(), !ends);
    EXPECT_EQ(project->count("PREDMETI"), subjects);
}

INSTANTIATE_TEST_SUITE_P(
    Closes, CloseAfterAQuestionTest,
    ::testing::Values(CloseAfterAQuestion{"F9_CloseToTheMainWindow", false, false},
                      CloseAfterAQuestion{"F9_Esc_CloseToTheMainWindow", true, false},
                      CloseAfterAQuestion{"F9_Esc_CloseToTheQuestion", true, true}),
    [](const ::testing::TestParamInfo<CloseAfterAQuestion>& info) {
        return std::string(info.param.name);
    });

// A print's keys typed ahead of its preview (F5, Enter to print, the PDF's name, Enter), and
// the window manager's close of the main window after them, all in the window system's queue
// before the program reads any: the close waits behind the keys, as they wait for the preview
// and the file dialog, and for the print they start; once the PDF is in place, it ends the
// program, as when typed slowly.
TEST_F(BusyTypeAheadTest, ACloseTypedAfterAPrintsKeysEndsTheProgramOnceThePdfIsWritten) {
    gui::InstallWindowSystemInput(core::HoldWindowSystemInput);
    keepFilesInTheTestFolder();
    auto backend = std::make_unique<RealFileDialogs>();
    RealFileDialogs* dialogs = backend.get();
    const ScopedBackend installed(std::move(backend));
    // The PDF is proposed in the documents folder: the test's own, empty.
    struct Home {
        explicit Home(const QString& home) : before(qgetenv("HOME")) {
            QDir().mkpath(home + "/Documents");
            qputenv("HOME", home.toLocal8Bit());
        }
        ~Home() { qputenv("HOME", before); }
        QByteArray before;
    } const home(program.dir.file("home"));
    show(core::page::kPrintUnits);
    press(Qt::Key_Insert, Qt::ShiftModifier);
    const ModalWatchdog watchdog(30000);

    // Each key as the window system queues it for the window that has the keyboard.
    QWindow* main = window->windowHandle();
    ulong time = 0;
    const auto typed = [&](Qt::Key key, const QString& text = QString()) {
        ++time;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            gui::QueueWindowSystemKey(main, time, type, key, Qt::NoModifier, quint32(key), text);
    };
    typed(Qt::Key_F5);
    typed(Qt::Key_Return, "\r");
    for (const QChar c : QStringLiteral("pp1.pdf"))
        typed(c == '.' ? Qt::Key_Period : Qt::Key(c.toUpper().unicode()), QString(c));
    typed(Qt::Key_Return, "\r");
    gui::QueueWindowSystemClose(main);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 30000))
        << "the program is still open; the status line says: "
        << dynamic_cast<controls::VoStatusLine*>(core::StatusLine())
               ->textBox(0)
               ->Caption()
               .toStdString();
    EXPECT_EQ(watchdog.closed, 0) << "a window waited for a key that was lost";
    ASSERT_EQ(dialogs->chosen.size(), 1) << "no PDF was chosen";
    EXPECT_EQ(QFileInfo(dialogs->chosen.first()).fileName(), "pp1.pdf");
    QFile pdf(dialogs->chosen.first());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << "the PDF was not written";
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"))
        << "the PDF is not whole";
}

// Esc stops a print until its PDF is in place: typed as the last sheet is printed (the PDF is
// still to be written whole, the longest stretch of a long print), it stops the print and
// nothing is written; typed as the PDF is put in place, it is a key typed after the print,
// which the page takes once the print has ended: the PDF is whole and nothing says stopped.
TEST_F(BusyTypeAheadTest, EscStopsAPrintUntilItsFileIsInPlace) {
    // Types Esc when the status line names the last sheet.
    class EscOnLastSheet : public core::StatusLineTarget {
      public:
        EscOnLastSheet(core::StatusLineTarget* line, test::Typist& typist)
            : line_(line), typist_(typist) {}
        void setStatusText(const QString& text) override {
            const QStringList words = text.split(' ');
            if (armed && words.size() > 4 && words[0] == "Printing" && words[2] == words[4]) {
                armed = false;
                typist_.type(Qt::Key_Escape);
            }
            line_->setStatusText(text);
        }
        void setStatusWarningText(const QString& text) override {
            line_->setStatusWarningText(text);
        }
        bool statusTextSet() const override { return line_->statusTextSet(); }
        void setStatusDataChanged(bool changed) override { line_->setStatusDataChanged(changed); }
        bool armed = false;

      private:
        core::StatusLineTarget* line_;
        test::Typist& typist_;
    };

    keepFilesInTheTestFolder();
    show(core::page::kPrintTabularUnits);
    press(Qt::Key_Insert, Qt::ShiftModifier);
    const ModalWatchdog watchdog(30000);
    const test::ModalAnswers preview(Qt::Key_Return);
    core::StatusLineTarget* const line = core::StatusLine();
    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "Esc as the PDF is put in place" : "Esc on the last sheet");
        gui::ScopedScriptedDialogs dialogs;
        const QString pdf = program.dir.file(placed ? "out/placed.pdf" : "out/stopped.pdf");
        dialogs->answerPath(pdf);
        test::Typist typist(window.get());
        EscOnLastSheet escOnLastSheet(line, typist);
        escOnLastSheet.armed = !placed;
        core::SetStatusLine(&escOnLastSheet);
        core::SetPlacingHook([&](const core::BuiltFile& file) {
            if (placed && file.target().endsWith(".pdf")) typist.type(Qt::Key_Escape);
        });
        typist.type(Qt::Key_F5);
        const bool done = typist.waitDone(60000) &&
                          QTest::qWaitFor([] { return !shell::LongRun::Active(); }, 60000);
        core::SetPlacingHook({});
        core::SetStatusLine(line);
        ASSERT_TRUE(done) << "keys still waiting";
        EXPECT_EQ(QFileInfo::exists(pdf), placed);
        const QString status =
            dynamic_cast<controls::VoStatusLine*>(line)->textBox(0)->Caption().trimmed();
        EXPECT_EQ(status.contains("stopped"), !placed) << status.toStdString();
        EXPECT_EQ(shownPage(), core::page::kPrintTabularUnits);
    }
    EXPECT_EQ(watchdog.closed, 0);
}
