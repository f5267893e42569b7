// A question asked as the program starts, before its main loop begins: the project opened
// from the recent files at the start is write protected, held by another copy of the program,
// of an older version (the upgrade's question), or damaged (its message). The planner answers
// it by Return in its own loop; the main window shows and the main loop begins, at the level
// the question's loop ran at. The keys typed then act, and the program is idle after them:
// the rule's turns wait for events, whatever loop came before.
//
// The program's start as app/main.cpp runs it: the real message window, the main window
// loaded (its Load opens the recent project), shown, then a loop of its own as the main loop.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/MainWindowStart.h"
#include "app/TypeAheadFixture.h"
#include "controls/VoTabStrip.h"
#include "core/IniFile.h"
#include "core/InputRule.h"
#include "core/MBaza.h"
#include "core/OlderProjects.h"
#include "core/OpenProject.h"
#include "core/ProjectLock.h"
#include "platform/db/Connection.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/WindowSystemEvents.h"
#include "shell/FGlavna.h"
#include "shell/FTabStrip.h"
#include "shell/LongRun.h"
#include "shell/MessageWindows.h"
#include "support/MainLoop.h"
#include "support/SeededProject.h"
#include "support/Typist.h"

using namespace dd;

namespace {

// Damages the project file's last page, as a disk fault would.
void DamageLastPage(const QString& path) {
    {
        db::Connection c;
        c.open(path);
        db::Transaction tx(c);
        for (int i = 100; i < 400; ++i)
            c.execute("INSERT INTO UCITELJI (ID, OZNAKA, IME) VALUES (?, ?, ?)",
                      {i, QString("T%1").arg(i), QString(40, 'n')});
        tx.commit();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 page = 4096;
    ASSERT_GT(file.size(), 4 * page);
    file.seek(file.size() - page);
    file.write(QByteArray(page, '\xff'));
}

class ProgramStart;

struct StartQuestion {
    const char* name;
    // Makes the project the program opens at the start, as the case needs it; its path.
    std::function<QString(ProgramStart&)> project;
    bool opens;  // the project opens: Alt+E, E shows the elementary data; else Alt+F opens File
};

void PrintTo(const StartQuestion& question, std::ostream* os) {
    *os << question.name;
}

class ProgramStart : public ::testing::Test {
  public:
    void SetUp() override {
        static const bool installed =
            (gui::InstallWindowSystemInput(core::HoldWindowSystemInput), true);
        (void)installed;
        shell::LongRun::InstallInputWindows();
        // The option database and the folders, as a first start leaves them.
        ASSERT_TRUE(test::LoadMainWindow(program));
        core::CloseProject();
        seeded.emplace();
        seeded->subject("MAT", "Mathematics");
    }
    void TearDown() override {
        answering.stop();
        if (window && window->isVisible()) window->Nav()->CloseChildForms();
        window.reset();
        messages.reset();
        dialogs.reset();
        core::CloseProject();
        core::Project() = core::ProjectState();
        seeded.reset();
        core::OptionConnection().close();
    }

    // The seeded project, its connection closed as the program finds it at the start.
    QString seededProject() {
        core::CloseConnection(core::ProjectConnection());
        return seeded->path();
    }

    // The program's start (app/main.cpp): the recent project opened by the main window's Load,
    // called before any loop runs; the question that it asks is answered by Return, typed in
    // the question's own loop as the window system hands a key (and then typedAfter, at once,
    // each key as the window system hands it the question's window). The start goes on for
    // slowMs after the question, its work letting events run as the program's passes do.
    bool start(const QString& project, const std::vector<std::pair<Qt::Key, bool>>& typedAfter = {},
               int slowMs = 0) {
        core::AddRecentFile(project);
        auto backend = std::make_unique<gui::QtDialogBackend>();
        gui::QtDialogBackend* qt = backend.get();
        dialogs.emplace(std::move(backend));
        messages.emplace();
        window = std::make_unique<shell::FGlavna>();
        qt->setParentWindow(window.get());
        answering.callOnTimeout([this, typedAfter] {
            QWidget* question = QApplication::activeModalWidget();
            if (!question || question == answered || !question->windowHandle() ||
                !question->windowHandle()->isExposed())
                return;
            answered = question;
            ++asked;
            returnKey(question->windowHandle(), QEvent::KeyPress);
            for (const auto& [key, alt] : typedAfter)
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    gui::QueueWindowSystemKey(question->windowHandle(), ++time, type, key,
                                              alt ? Qt::AltModifier : Qt::NoModifier, quint32(key),
                                              alt ? QString() : QString(QChar(key).toLower()));
        });
        answering.start(50);
        shell::FGlavna::StartupOptions options;
        options.version = "1.2.3";
        options.appFolder = program.dir.file("app");
        options.documentsFolder = program.dir.file("docs");
        options.initReportStyles = [slowMs] {
            QElapsedTimer work;
            work.start();
            while (work.elapsed() < slowMs) {
                core::DoEventsNow();
                QThread::msleep(10);
            }
        };
        if (!window->Load(options)) return false;
        answering.stop();
        window->show();
        window->activateWindow();
        return true;
    }

    // Return as the window system hands it: its press answers the question; its release
    // comes a moment later, once the program has gone on.
    void returnKey(QWindow* to, QEvent::Type type) {
        gui::QueueWindowSystemKey(to, ++time, type, Qt::Key_Return, Qt::NoModifier, 36,
                                  QStringLiteral("\r"));
    }

    int shownPage() const {
        shell::FTabStrip* strip = window->Nav()->TabStripWindow();
        return strip ? strip->TabStrip()->CurrentPageId() : 0;
    }

    test::ProgramSettings program{QDate(2026, 12, 14)};
    std::optional<test::SeededProject> seeded;
    std::optional<test::ScopedBackend> dialogs;
    std::optional<shell::ui::MessageWindows> messages;
    std::unique_ptr<shell::FGlavna> window;
    QTimer answering;
    int asked = 0;
    QPointer<QWidget> answered;  // the question answered last
    ulong time = 0;
    core::ProjectLock otherCopy;  // another copy of the program's mark on the project
};

class StartQuestionTest : public ProgramStart,
                          public ::testing::WithParamInterface<StartQuestion> {};

TEST_P(StartQuestionTest, TheKeysAfterTheQuestionActAndTheProgramIsIdle) {
    const StartQuestion& question = GetParam();
    const QString project = question.project(*this);
    ASSERT_FALSE(project.isEmpty());
    ASSERT_TRUE(start(project));
    EXPECT_GE(asked, 1) << "no question was asked at the start";
    ASSERT_EQ(core::ProjectConnection().isOpen(), question.opens);

    // The main loop; Return's release, then the keys once the main window has the keyboard.
    QTimer::singleShot(0, [&] { returnKey(window->windowHandle(), QEvent::KeyRelease); });
    ASSERT_TRUE(test::RunMainLoopUntil(
        [&] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 5000));
    test::Typist typist(window.get());
    bool menuOpened = false;
    if (question.opens)
        typist.menu(Qt::Key_E, Qt::Key_E);
    else
        typist.type(Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(test::RunMainLoopUntil(
        [&] {
            if (QApplication::activePopupWidget()) menuOpened = true;
            return typist.done() && !core::InputWaiting() &&
                   (question.opens ? shownPage() != 0 : menuOpened);
        },
        5000))
        << "the keys typed after the question did not act";
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();

    // Idle: the rule's turns wait for events, and the program spends next to no time.
    EXPECT_FALSE(core::InputWaiting());
    EXPECT_LT(test::IdleCpuMs(500), 150) << "the program is busy with nothing to do";
}

// Alt+E and E typed at once after Return, into the question's window as it closes, while the
// start goes on for 2.5 s before the main window shows (a slow machine): the keys wait for the
// main window, which is on its way, however long that takes, and act there.
TEST_F(ProgramStart, KeysTypedWithTheAnswerWaitForTheMainWindowOfASlowStart) {
    const QString project = seededProject();
    ASSERT_EQ(::chmod(QFile::encodeName(project).constData(), 0444), 0);
    ASSERT_TRUE(start(project, {{Qt::Key_E, true}, {Qt::Key_E, false}}, 2500));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(core::ProjectConnection().isOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !core::InputWaiting() && shownPage() != 0; }, 5000))
        << "the keys typed with the answer were lost";
}

const StartQuestion kStartQuestions[] = {
    {"WriteProtected",
     [](ProgramStart& t) {
         const QString path = t.seededProject();
         EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
         return path;
     },
     true},
    {"HeldByAnotherCopy",
     [](ProgramStart& t) {
         const QString path = t.seededProject();
         EXPECT_TRUE(t.otherCopy.take(path));
         return path;
     },
     true},
    {"AnOlderVersion",
     [](ProgramStart& t) {
         const QString path = t.program.dir.file("old.plr");
         test::CreateOlderProject(path, core::kSchemaVersion - 1);
         db::Connection c;
         c.open(path);
         for (const QString& row : test::OlderSchoolBasics()) c.execute(row);
         return path;
     },
     true},
    {"Damaged",
     [](ProgramStart& t) {
         const QString path = t.seededProject();
         DamageLastPage(path);
         return path;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Questions, StartQuestionTest, ::testing::ValuesIn(kStartQuestions),
                         [](const ::testing::TestParamInfo<StartQuestion>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
