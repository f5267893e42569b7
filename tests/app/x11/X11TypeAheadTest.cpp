// Keys typed at the X server's keyboard, some milliseconds apart, ahead of the windows that
// they open: the server hands a key to the window that has its keyboard when the key is typed,
// so a key typed while a window opens reaches the window behind it, and one typed while a
// dialog closes reaches a window that is going or none at all. Every key still reaches the
// window the planner typed it for. Run on a virtual X display of the test's own, bare (no
// window manager gives the keyboard back when a dialog closes) and under openbox (which gives
// a new window the keyboard in its own time, and closes a window by asking it).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>
#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/TypeAheadFixture.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "core/Context.h"
#include "core/IniFile.h"
#include "core/InputRule.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/OpenProject.h"
#include "core/PageMap.h"
#include "core/ProjectLock.h"
#include "platform/db/Recordset.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/WindowSystemEvents.h"
#include "shell/FGlavna.h"
#include "shell/LongRun.h"
#include "shell/MessageWindows.h"
#include "shell/RecordPage.h"
#include "shell/RecordTab.h"
#include "support/MainLoop.h"
#include "support/ManySheetsSchool.h"
#include "support/BusyDisk.h"
#include "support/BusyLoops.h"
#include "support/X11OtherProgram.h"
#include "support/X11Typist.h"
#include "support/X11WindowManager.h"

using namespace dd;

namespace {

// The program's own dialogs (its message window, Qt's file dialogs); the files chosen are kept.
class ProgramDialogs : public gui::QtDialogBackend {
  public:
    std::optional<QString> openFile(const gui::FileRequest& request) override {
        return kept(QtDialogBackend::openFile(request));
    }
    std::optional<QString> saveFile(const gui::FileRequest& request) override {
        return kept(QtDialogBackend::saveFile(request));
    }
    QStringList chosen;

  private:
    std::optional<QString> kept(std::optional<QString> file) {
        if (file) chosen << *file;
        return file;
    }
};

// The class names of the windows shown, in order.
class ShownWindows : public QObject {
  public:
    ShownWindows() { qApp->installEventFilter(this); }
    int count(const char* className) const { return int(names.count(className)); }
    QStringList names;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType() &&
            static_cast<QWidget*>(object)->isWindow())
            names << QString::fromLatin1(object->metaObject()->className()).section("::", -1);
        return false;
    }
};

class X11TypeAheadTest : public test::BusyTypeAheadBase {
  protected:
    X11TypeAheadTest() { windowSize = QSize(1040, 700); }

    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        // One window manager for the process, up before the first window is shown.
        static test::X11WindowManager wm;
        static const bool started = wm.start();
        ASSERT_TRUE(started) << "window manager " << test::X11WindowManager::wanted().toStdString();
        windowManager = wm.running();
        static const bool installed =
            (gui::InstallWindowSystemInput(core::HoldWindowSystemInput), true);
        (void)installed;
        auto backend = std::make_unique<ProgramDialogs>();
        dialogs = backend.get();
        installedDialogs.emplace(std::move(backend));
        messages.emplace();
        BusyTypeAheadBase::SetUp();
        dialogs->setParentWindow(window.get());
        ASSERT_TRUE(typist.connected());
        typist.closes(xcb_window_t(window->winId()), windowManager);
        keepFilesInTheTestFolder();
        // A PDF is proposed in the documents folder: the test's own too.
        previousHome = qgetenv("HOME");
        qputenv("HOME", program.dir.file("home").toLocal8Bit());
        QDir().mkpath(program.dir.file("home/Documents"));
    }
    void TearDown() override {
        if (!previousHome.isEmpty()) qputenv("HOME", previousHome);
        BusyTypeAheadBase::TearDown();
        messages.reset();
        installedDialogs.reset();
    }

    void seed() override {
        test::SeedManySheetsSchool(*project);
        project->teacher("ART1", "Arthur");
        project->teacher("SLO2", "Sloane");
        project->subject("BIO", "Biology");
    }

    // The main window takes the server's keyboard, as a planner's click gives it.
    bool giveTheKeyboardToTheMainWindow() {
        window->activateWindow();
        return QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 5000);
    }

    // Types keys 10 ms apart and waits until the program has acted on all of them: no key
    // waits and no window is open for a while.
    bool typeAhead(const std::vector<std::string>& keys) {
        typist.type(keys, 10);
        QElapsedTimer quiet;
        const bool done = QTest::qWaitFor(
            [&] {
                noteTheWaitText();
                if (!typist.done() || core::InputWaiting() || QApplication::activeModalWidget()) {
                    quiet.invalidate();
                    return false;
                }
                if (!quiet.isValid()) quiet.start();
                return quiet.elapsed() > 500;
            },
            60000);
        while (!typist.done()) QTest::qWait(10);
        return done;
    }

    // Whether the status line has said that a run refused the planner's click or close.
    void noteTheWaitText() {
        auto* line = dynamic_cast<controls::VoStatusLine*>(core::StatusLine());
        if (line && line->textBox(0)->Caption().trimmed() == QLatin1String(shell::kWaitForRunText))
            waitTextSaid = true;
    }
    bool waitTextSaid = false;

    // The label of the record the page shows on its tab pageId.
    QString shownLabel(int pageId) {
        auto* page = qobject_cast<shell::RecordPage*>(nav()->CurrentChildForm());
        shell::RecordTab* tab = page ? page->TabOf(pageId) : nullptr;
        return tab ? tab->Records().value("OZNAKA").toString() : QString();
    }

    // The page that tab (1, 2, ...) of pageId's group shows first.
    static int pageOfTab(int pageId, int tab) {
        for (int group = 1; group <= 12; ++group) {
            const std::vector<core::MainTabDef>& tabs = core::GroupTabs(group);
            for (const core::MainTabDef& def : tabs)
                for (const auto& sub : def.subs)
                    if (sub.pageId == pageId) return tabs.at(tab - 1).subs.front().pageId;
        }
        return 0;
    }

    QStringList chosenFiles() const { return dialogs->chosen; }
    QStringList chosenNames() const {
        QStringList names;
        for (const QString& path : dialogs->chosen) {
            names << QFileInfo(path).fileName();
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        }
        return names;
    }

    // The burst over the elementary data: Edit (F5) on the subjects, New (F6) on the teachers
    // with three fields, Edit on the units; every letter is saved where it was typed.
    void typeTheRecordBurst() {
        project->db().execute("DELETE FROM PREDMETI WHERE OZNAKA = 'BIO'");
        project->db().execute("DELETE FROM UCITELJI WHERE OZNAKA IN ('ART1', 'SLO2')");
        ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
        typist.type(
            {"alt+e", "e",      "ctrl+3", "F5", "j",   "j", "4", "F12", "ctrl+5", "ctrl+shift+1",
             "F6",    "z",      "t",      "9",  "Tab", "k", "w", "Tab", "m",      "n",
             "F12",   "Escape", "ctrl+4", "F5", "u",   "u", "3", "F12"},
            10);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return typist.done() && !core::InputWaiting() && shownPage() == core::page::kUnits; },
            30000));
        QTest::qWait(200);

        const auto labels = [&](const QString& table) {
            return project->db()
                .scalar("SELECT group_concat(OZNAKA, ' ') FROM " + table)
                .toString()
                .toStdString();
        };
        SCOPED_TRACE("subjects " + labels("PREDMETI") + ", teachers " + labels("UCITELJI") +
                     ", units " + labels("ODDELKI"));
        EXPECT_EQ(project->count("PREDMETI", "OZNAKA = 'JJ4'"), 1);
        EXPECT_EQ(project->count("PREDMETI"), 1);
        EXPECT_EQ(project->count("UCITELJI", "OZNAKA = 'ZT9' AND IME = 'Kw' AND VMESNOIME = 'Mn'"), 1);
        EXPECT_EQ(project->count("UCITELJI"), 2);
        EXPECT_EQ(project->count("ODDELKI", "OZNAKA = 'UU3'"), 1);
    }

    // The planner, on a thread of its own outside any load: once loaded, keys typed at 10 ms,
    // another program activated the moment the last is typed, whatever the program is doing
    // meanwhile, and 26 letters as soon as that program has the keyboard.
    struct TurnAway {
        std::atomic<bool> loaded = false, hadTheKeyboard = false, lettersTyped = false;
    };
    std::thread typeThenTurnAway(std::vector<std::string> keys, test::X11OtherProgram& other,
                                 TurnAway& state) {
        return std::thread([this, keys = std::move(keys), &other, &state] {
            while (!state.loaded) QThread::msleep(1);
            typist.type(keys, 10);
            while (!typist.done()) QThread::msleep(1);
            other.activate(true);
            QElapsedTimer waited;
            waited.start();
            while (!(state.hadTheKeyboard = other.hasTheKeyboard()) && waited.elapsed() < 5000)
                QThread::msleep(1);
            std::vector<std::string> letters;
            for (char c = 'a'; c <= 'z'; ++c) letters.emplace_back(1, c);
            typist.type(letters, 10);
            while (!typist.done()) QThread::msleep(1);
            state.lettersTyped = true;
        });
    }

    bool windowManager = false;
    QByteArray previousHome;
    ProgramDialogs* dialogs = nullptr;
    std::optional<test::ScopedBackend> installedDialogs;
    std::optional<shell::ui::MessageWindows> messages;
    test::X11Typist typist;
};

// The keys of a name, one by one.
std::vector<std::string> spelled(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text)
        keys.emplace_back(c == '.' ? "period" : c == ' ' ? "space" : std::string(1, c));
    return keys;
}

// Where the X server's keyboard is.
xcb_window_t ServerFocus() {
    xcb_connection_t* c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
    std::free(reply);
    return focus;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The burst over the elementary data, typed ahead at 10 ms a key.
TEST_F(X11TypeAheadTest, LettersTypedAfterEditAndNewAreSavedWhole) {
    typeTheRecordBurst();
}

// The same burst on a machine under load (four busy loops on the program's processor), many
// times over: each a program of its own.
class X11RecordBurstUnderLoadTest : public X11TypeAheadTest,
                                    public ::testing::WithParamInterface<int> {};

TEST_P(X11RecordBurstUnderLoadTest, LettersTypedAfterEditAndNewAreSavedWhole) {
    const test::BusyLoops load(4);
    typeTheRecordBurst();
}

INSTANTIATE_TEST_SUITE_P(Rounds, X11RecordBurstUnderLoadTest, ::testing::Range(1, 6));

class X11WindowCommandTest;

// A command that opens a window, the keys for that window typed ahead of it at 10 ms a key
// from the page it starts on, and what the program holds once they have all acted.
struct WindowCommand {
    const char* name;
    int page;  // the page the keys start on; 0: the one shown at start
    std::vector<std::string> keys;
    std::function<void(X11WindowCommandTest&)> prepare;
    std::function<void(X11WindowCommandTest&, const ShownWindows&)> check;
    int loops = 0;  // busy loops on the program's processor meanwhile
};

// F6 (a basic list), a name and Enter, for each name; or, from the preview, F5 Enter and the
// PDF's name and Enter.
std::vector<std::string> basicLists(const std::vector<std::string>& names) {
    std::vector<std::string> keys;
    for (const std::string& name : names)
        keys = keys + std::vector<std::string>{"F6"} + spelled(name) +
               std::vector<std::string>{"Return"};
    return keys;
}
std::vector<std::string> printsToPdf(const std::vector<std::string>& names) {
    std::vector<std::string> keys;
    for (const std::string& name : names)
        keys = keys + std::vector<std::string>{"F5", "Return"} + spelled(name) +
               std::vector<std::string>{"Return"};
    return keys;
}

void PrintTo(const WindowCommand& command, std::ostream* os) {
    *os << command.name;
}

class X11WindowCommandTest : public X11TypeAheadTest,
                             public ::testing::WithParamInterface<WindowCommand> {
  public:
    // Exposed to the table's checks.
    using X11TypeAheadTest::chosenFiles;
    using X11TypeAheadTest::chosenNames;
    using X11TypeAheadTest::nav;
    using X11TypeAheadTest::pageOfTab;
    using X11TypeAheadTest::press;
    using X11TypeAheadTest::project;
    using X11TypeAheadTest::shownLabel;
    using X11TypeAheadTest::shownPage;
    using X11TypeAheadTest::waitTextSaid;
    using X11TypeAheadTest::window;
};

// Whether a PDF is whole: its header, and its end after everything else.
bool WholePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

const WindowCommand kWindowCommands[] = {
    // The copy of the current arrangement: its window shown for the first time takes the
    // whole name, and its action key.
    {"ArrangementCopy", 0,
     std::vector<std::string>{"alt+e", "a", "F7"} + spelled("Year 2051") +
         std::vector<std::string>{"F7"},
     nullptr,
     [](X11WindowCommandTest& t, const ShownWindows&) {
         const auto names = t.project->db()
                                .scalar("SELECT group_concat(IME, ', ') FROM PREDMETNIKI")
                                .toString()
                                .toStdString();
         EXPECT_EQ(t.project->count("PREDMETNIKI", "IME = 'Year 2051'"), 1) << names;
     }},
    // The first Find since the start: its window takes the label and Enter.
    {"FirstFind", core::page::kTeachers,
     std::vector<std::string>{"F3"} + spelled("SLO2") + std::vector<std::string>{"Return"},
     [](X11WindowCommandTest& t) { ASSERT_EQ(t.shownLabel(core::page::kTeachers), "ABE"); },
     [](X11WindowCommandTest& t, const ShownWindows& shown) {
         EXPECT_EQ(t.shownLabel(core::page::kTeachers).toStdString(), "SLO2");
     }},
    // Basic lists one after the other, each name typed into its save dialog.
    {"BasicListSeries", core::page::kReportBuildings,
     basicLists({"ta1.csv", "ta2.csv", "ta3.csv", "ta4.csv"}), nullptr,
     [](X11WindowCommandTest& t, const ShownWindows&) {
         EXPECT_EQ(t.chosenNames().join(' ').toStdString(), "ta1.csv ta2.csv ta3.csv ta4.csv");
     }},
    // Prints to PDF one after the other: the preview, Enter, the name in the save dialog.
    {"PdfSeries", core::page::kPrintUnits, printsToPdf({"pp1.pdf", "pp2.pdf", "pp3.pdf"}),
     [](X11WindowCommandTest& t) { t.press(Qt::Key_Insert, Qt::ShiftModifier); },
     [](X11WindowCommandTest& t, const ShownWindows&) {
         EXPECT_EQ(t.chosenNames().join(' ').toStdString(), "pp1.pdf pp2.pdf pp3.pdf");
     }},
    // After a print to PDF its dialogs have closed, and on a bare display no window has the
    // keyboard: Ctrl+1 shows the group's first tab (F5 after a print: PdfSeries).
    {"KeysAfterTheDialogsClosed", core::page::kPrintUnits,
     printsToPdf({"pa1.pdf"}) + std::vector<std::string>{"ctrl+1"},
     [](X11WindowCommandTest& t) { t.press(Qt::Key_Insert, Qt::ShiftModifier); },
     [](X11WindowCommandTest& t, const ShownWindows&) {
         EXPECT_EQ(t.chosenNames().join(' ').toStdString(), "pa1.pdf");
         EXPECT_EQ(t.shownPage(), X11WindowCommandTest::pageOfTab(core::page::kPrintUnits, 1));
     }},
    // The window's close (the window manager's Alt+F4) typed after the keys of an export typed
    // ahead of its save dialog, which the window system hands the window behind the dialog,
    // acts after them, as when typed slowly: the file is written, then the program ends
    // (or, where the close comes while the export runs, the status line says it is refused).
    {"CloseAfterAnExport", core::page::kReportBuildings,
     basicLists({"tc1.csv"}) + std::vector<std::string>{"close"}, nullptr,
     [](X11WindowCommandTest& t, const ShownWindows&) {
         EXPECT_EQ(t.chosenNames().join(' ').toStdString(), "tc1.csv");
         EXPECT_TRUE(!t.window->isVisible() || t.waitTextSaid) << "the close was lost";
     }},
    // ... and after a print's keys (the preview, Enter to print, Enter for the PDF's name that
    // the dialog proposes), on a loaded machine: the PDF is written whole first (a close that
    // comes while the print runs is refused, one after it ends the program).
    {"CloseAfterAPrint", core::page::kPrintUnits, {"F5", "Return", "Return", "close"},
     [](X11WindowCommandTest& t) { t.press(Qt::Key_Insert, Qt::ShiftModifier); },
     [](X11WindowCommandTest& t, const ShownWindows&) {
         ASSERT_EQ(t.chosenFiles().size(), 1) << "no PDF was chosen";
         EXPECT_TRUE(WholePdf(t.chosenFiles().value(0))) << t.chosenFiles().value(0).toStdString();
     },
     4},
    // The tab key typed after the interval's dialog (Ins opens it, Ins adds the interval) on a
    // loaded machine: the interval is added and the Absences tab is shown (a key lost or late
    // leaves the dialog waiting, which the watchdog closes).
    {"TabAfterTheIntervalsDialog", core::page::kSchedule,
     {"shift+Down", "Insert", "Insert", "ctrl+2"},
     [](X11WindowCommandTest& t) {
         // The timetable's lessons in a turn, which the interval starts with.
         t.project->db().execute("INSERT OR IGNORE INTO TURNUSI (ID, OZNAKA) VALUES (1, 'A')");
         t.project->db().execute("UPDATE TERMINI SET ID_TURNUSA = 1");
     },
     [](X11WindowCommandTest& t, const ShownWindows&) {
         EXPECT_GT(t.project->count("VELJAVNOST_URNIKA"), 0) << "no interval was added";
         EXPECT_EQ(t.shownPage(), X11WindowCommandTest::pageOfTab(core::page::kSchedule, 2));
     },
     2},
};

// The table: each command on the page it starts from, its keys typed ahead.
TEST_P(X11WindowCommandTest, KeysTypedAheadReachTheWindowTheCommandOpens) {
    const WindowCommand& command = GetParam();
    const test::ModalWatchdog watchdog(40000);
    if (command.page) show(command.page);
    if (command.prepare) command.prepare(*this);
    ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
    std::optional<test::BusyLoops> load;
    if (command.loops) load.emplace(command.loops);
    const ShownWindows shown;
    EXPECT_TRUE(typeAhead(command.keys)) << "keys still waiting, or a window left open";
    EXPECT_EQ(watchdog.closed, 0) << "a window waited for a key that was lost: "
                                  << shown.names.join(' ').toStdString();
    command.check(*this, shown);
}

INSTANTIATE_TEST_SUITE_P(Commands, X11WindowCommandTest, ::testing::ValuesIn(kWindowCommands),
                         [](const ::testing::TestParamInfo<WindowCommand>& info) {
                             return std::string(info.param.name);
                         });

// Delete (F9) asks a question; the main window's close comes at once, while it opens (Alt+F4
// under a window manager, its close request on a bare display); Esc comes a moment later. The
// close never closes the main window inside the question's loop, under the command that asked
// it: typed before the question had the keyboard, it shuts the question (its No), as typed once
// the question had it; the program goes on, and nothing is deleted.
TEST_F(X11TypeAheadTest, TheMainWindowsCloseDuringADeleteQuestionLeavesTheCommandWhole) {
    const test::ModalWatchdog watchdog(20000);
    // A subject that nothing uses, first in the list: Delete asks before it deletes it.
    project->subject("AA0", "Unused");
    show(core::page::kSubjects);
    const int subjects = project->count("PREDMETI");
    ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
    const ShownWindows shown;
    // Esc comes a moment later, from the question's own loop.
    bool escTyped = false;
    typist.type({"F9", "close"}, 10);
    QTimer::singleShot(600, [&] {
        typist.type({"Escape"}, 10);
        escTyped = true;
    });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return escTyped && typist.done() && !core::InputWaiting() &&
                   !QApplication::activeModalWidget();
        },
        20000));
    QTest::qWait(500);
    EXPECT_EQ(watchdog.closed, 0) << shown.names.join(' ').toStdString();
    // The question of Delete, and the close's own where it came once the command was over.
    EXPECT_GE(shown.count("FSporocilo"), 1) << shown.names.join(' ').toStdString();
    EXPECT_EQ(project->count("PREDMETI"), subjects);
}

// Three basic lists (F6) in one burst, then a preview (F5) printed by Enter to a PDF whose
// name is typed ahead, twice over.
TEST_F(X11TypeAheadTest, NamesTypedAheadOfTheDialogsAreTheFilesChosen) {
    const test::ModalWatchdog watchdog(60000);
    QStringList expected;
    for (const std::string round : {"a", "b"}) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
        show(core::page::kReportBuildings);
        const std::vector<std::string> names = {"t" + round + "1.csv", "t" + round + "2.csv",
                                                "t" + round + "3.csv"};
        for (const std::string& name : names) expected << QString::fromStdString(name);
        EXPECT_TRUE(typeAhead(basicLists(names)));

        ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
        show(core::page::kPrintUnits);
        press(Qt::Key_Insert, Qt::ShiftModifier);
        const std::string pdf = "p" + round + "1.pdf";
        expected << QString::fromStdString(pdf);
        EXPECT_TRUE(typeAhead(printsToPdf({pdf})));
    }
    EXPECT_EQ(watchdog.closed, 0) << "a dialog waited for a key that was lost";
    EXPECT_EQ(chosenNames().join(' ').toStdString(), expected.join(' ').toStdString());
}

// ---- Beside other programs, under a window manager ----

// Counts the keys the X server hands the program from now on.
class ServerKeys : public QAbstractNativeEventFilter {
  public:
    ServerKeys() { qApp->installNativeEventFilter(this); }
    ~ServerKeys() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t" &&
            (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_KEY_PRESS)
            ++pressed;
        return false;
    }
    int pressed = 0;
};

// A window of the program that closes, the keys that open it and the key that closes it.
struct Closing {
    const char* name;
    int page;
    std::vector<std::string> opens;
    std::vector<std::string> closes;
};

void PrintTo(const Closing& closing, std::ostream* os) {
    *os << closing.name;
}

class X11OtherProgramTest : public X11TypeAheadTest,
                            public ::testing::WithParamInterface<Closing> {};

// A window of the program closes and the planner turns at once to another program: every key
// typed there is that program's, none reaches this one, and that program keeps the keyboard.
TEST_P(X11OtherProgramTest, KeysTypedIntoAnotherProgramAsAWindowClosesAreItsOwn) {
    const Closing& closing = GetParam();
    test::X11OtherProgram other;
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.shown(); }, 5000));
    show(closing.page);
    ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
    // From the window's own loop, once it has taken the keys that open it: the key that
    // closes it, and at once the other program.
    bool turned = false;
    QElapsedTimer settled;
    QTimer inWindow;
    inWindow.callOnTimeout([&] {
        QWidget* active = QApplication::activeWindow();
        if (!typist.done() || core::InputWaiting() || !active || active == window.get()) {
            settled.invalidate();
            return;
        }
        if (!settled.isValid()) settled.start();
        if (settled.elapsed() < 300) return;
        inWindow.stop();
        typist.type(closing.closes, 10);
        while (!typist.done()) QThread::msleep(1);
        other.activate(windowManager);
        turned = true;
    });
    inWindow.start(20);
    typist.type(closing.opens, 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return turned && other.hasTheKeyboard(); }, 10000))
        << (turned ? "the other program never had the keyboard" : "the window never opened");
    const ServerKeys program;
    std::vector<std::string> letters;
    for (char c = 'a'; c <= 'z'; ++c) letters.emplace_back(1, c);
    typist.type(letters, 10);
    while (!typist.done()) QTest::qWait(10);
    QTest::qWait(500);
    EXPECT_EQ(other.keysReceived(), 26);
    EXPECT_EQ(program.pressed, 0);
    EXPECT_TRUE(other.hasTheKeyboard()) << "the program took the keyboard back";
}

const Closing kClosings[] = {
    {"Find", core::page::kTeachers, {"F3", "S", "L", "O", "2"}, {"Return"}},
    {"SaveDialog", core::page::kReportBuildings,
     std::vector<std::string>{"F6"} + spelled("ot1.csv"), {"Return"}},
};

INSTANTIATE_TEST_SUITE_P(Closings, X11OtherProgramTest, ::testing::ValuesIn(kClosings),
                         [](const ::testing::TestParamInfo<Closing>& info) {
                             return std::string(info.param.name);
                         });

class X11CloseAfterADialogTest : public X11TypeAheadTest,
                                 public ::testing::WithParamInterface<int> {};

// Esc closes Find, and the window's close (the window manager's Alt+F4) follows that many
// milliseconds later: the window manager has its key at any pace, and the program ends.
TEST_P(X11CloseAfterADialogTest, TheProgramEnds) {
    show(core::page::kTeachers);
    ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
    // From Find's own loop, once it has the keyboard.
    bool typed = false;
    QTimer inFind;
    inFind.callOnTimeout([&] {
        QWidget* active = QApplication::activeWindow();
        if (!typist.done() || !active || active == window.get()) return;
        inFind.stop();
        typist.type({"Escape", "close"}, GetParam());
        typed = true;
    });
    inFind.start(20);
    typist.type({"F3"}, 10);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return typed && typist.done() && !window->isVisible(); }, 10000))
        << "the program is still open";
}

INSTANTIATE_TEST_SUITE_P(Delays, X11CloseAfterADialogTest, ::testing::Values(60, 120, 250));

// ---- A question before the main window ----

// What the project opened at the start from the recent files asks: read-only, as its file is
// write protected, or as another copy of the program holds it; and how the planner types on.
struct StartQuestion {
    const char* name;
    bool writeProtected;  // else held by another copy of the program
    // Alt+E and E typed at once after Return, 10 ms apart, while the question closes and before
    // the main window is shown, else slowly once the main window has the keyboard.
    bool atOnce;
};

void PrintTo(const StartQuestion& question, std::ostream* os) {
    *os << question.name;
}

class X11StartQuestionTest : public X11TypeAheadTest,
                             public ::testing::WithParamInterface<StartQuestion> {
  protected:
    core::ProjectLock otherCopy;  // another copy of the program's mark on the project
};

// The program starts as app/main.cpp starts it, its last project opened from the recent files
// by the main window's Load before the main loop runs: the question is answered by Return in
// its own loop; Alt+E and E, typed slowly once the main window has the keyboard or at once
// after Return (the question's window gone and no window of the program's shown yet), show
// the elementary data; and the program is idle after them.
TEST_P(X11StartQuestionTest, TheKeysAfterTheQuestionActAndTheProgramIsIdle) {
    const test::ModalWatchdog watchdog(20000);
    // The project left in the recent files by the last run, its window gone.
    window->Nav()->CloseChildForms();
    window.reset();
    const QString path = project->path();
    core::CloseConnection(core::ProjectConnection());
    if (GetParam().writeProtected)
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    else
        ASSERT_TRUE(otherCopy.take(path));
    core::AddRecentFile(path);

    // Return, typed once the question has the keyboard, from the question's own loop.
    int asked = 0;
    QTimer answer;
    answer.callOnTimeout([&] {
        QWidget* question = QApplication::activeModalWidget();
        if (!question || QGuiApplication::focusWindow() != question->windowHandle() ||
            !typist.done())
            return;
        answer.stop();
        ++asked;
        if (GetParam().atOnce)
            typist.type({"Return", "alt+e", "e"}, 10);
        else
            typist.type({"Return"}, 200);
    });
    answer.start(20);
    window = std::make_unique<shell::FGlavna>();
    dialogs->setParentWindow(window.get());
    shell::FGlavna::StartupOptions options;
    options.version = "1.2.3";
    options.appFolder = program.dir.file("app");
    options.documentsFolder = program.dir.file("docs");
    ASSERT_TRUE(window->Load(options));
    answer.stop();
    ASSERT_EQ(asked, 1) << "no question was asked at the start";
    ASSERT_TRUE(core::Project().readOnly);
    window->show();

    EXPECT_TRUE(test::RunMainLoopUntil(
        [&] {
            return typist.done() && QGuiApplication::focusWindow() == window->windowHandle();
        },
        10000))
        << "the main window never had the keyboard";
    if (!GetParam().atOnce) typist.type({"alt+e", "e"}, 300);
    EXPECT_TRUE(test::RunMainLoopUntil(
        [&] { return typist.done() && !core::InputWaiting() && shownPage() != 0; }, 10000))
        << "Alt+E, E did not show the elementary data";
    EXPECT_LT(test::IdleCpuMs(1500), 300) << "the program is busy with nothing to do";
    EXPECT_EQ(watchdog.closed, 0);
}

const StartQuestion kStartQuestions[] = {
    {"WriteProtected", true, false},
    {"HeldByAnotherCopy", false, false},
    {"WriteProtectedKeysAtOnce", true, true},
};

INSTANTIATE_TEST_SUITE_P(StartQuestions, X11StartQuestionTest,
                         ::testing::ValuesIn(kStartQuestions),
                         [](const ::testing::TestParamInfo<StartQuestion>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// ---- The window's close typed ahead ----

namespace {

// Keys typed at 10 ms that open a window or start work, then at once the window's close (the
// window manager's Alt+F4, sent to the window that has the keyboard as it is typed): the close
// waits for what was typed before it and acts as typed slowly, and the program ends.
struct CloseTypedAhead {
    const char* name;
    int page;
    bool chooseAll;  // the printouts' objects chosen first (Shift+Ins)
    std::vector<std::string> keys;  // before the close
    const char* pdf;  // the PDF the keys print, whole before the program ends
    int loops;        // busy loops on the program's processor meanwhile
};

void PrintTo(const CloseTypedAhead& c, std::ostream* os) {
    *os << c.name;
}

class X11CloseTypedAheadTest : public X11TypeAheadTest,
                               public ::testing::WithParamInterface<CloseTypedAhead> {};

TEST_P(X11CloseTypedAheadTest, TheProgramEndsAfterTheKeysBeforeIt) {
    const CloseTypedAhead& c = GetParam();
    const test::ModalWatchdog watchdog(40000);
    // A subject that nothing uses, first in the list: Delete (F9) asks before it deletes it.
    project->subject("AA0", "Unused");
    const int subjects = project->count("PREDMETI");
    show(c.page);
    if (c.chooseAll) press(Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
    std::optional<test::BusyLoops> load;
    if (c.loops) load.emplace(c.loops);
    typist.type(c.keys + std::vector<std::string>{"close"}, 10);
    const bool ended = QTest::qWaitFor(
        [&] {
            noteTheWaitText();
            return typist.done() && !window->isVisible();
        },
        30000);
    while (!typist.done()) QTest::qWait(10);
    load.reset();
    EXPECT_TRUE(ended) << (waitTextSaid ? "the close was refused" : "the program is still open");
    EXPECT_EQ(watchdog.closed, 0) << "a window waited for a key that was lost";
    EXPECT_EQ(project->count("PREDMETI"), subjects);
    if (!c.pdf) return;
    ASSERT_EQ(chosenFiles().size(), 1) << "no PDF was chosen";
    EXPECT_EQ(QFileInfo(chosenFiles().value(0)).fileName(), QString::fromLatin1(c.pdf));
    EXPECT_TRUE(WholePdf(chosenFiles().value(0))) << chosenFiles().value(0).toStdString();
}

const CloseTypedAhead kClosesTypedAhead[] = {
    // Delete's question, answered by Esc: the close comes as the question closes.
    {"AfterAQuestion", core::page::kSubjects, false, {"F9", "Escape"}, nullptr, 0},
    {"AfterAQuestionUnderLoad", core::page::kSubjects, false, {"F9", "Escape"}, nullptr, 4},
    // The report's preview, Enter to print, the PDF's name and Enter: the close was typed
    // before the print began, and ends the program once the PDF is in place.
    {"AfterAPrint", core::page::kReportBuildings, false, printsToPdf({"pp4.pdf"}), "pp4.pdf", 4},
};

INSTANTIATE_TEST_SUITE_P(ClosesTypedAhead, X11CloseTypedAheadTest,
                         ::testing::ValuesIn(kClosesTypedAhead),
                         [](const ::testing::TestParamInfo<CloseTypedAhead>& info) {
                             return std::string(info.param.name);
                         });



// ---- A window that opens once the planner has turned to another program ----

// Keys typed ahead of a window, and the planner turns at once to another program, on a loaded
// machine (four busy loops): the window opens while the other program has the keyboard. The
// letters typed there are all that program's, and it keeps the keyboard, while the keys typed
// ahead still act in the window they were typed for.
class X11TurnedAwayTest;

struct TypedAheadThenAway {
    const char* name;
    int page;
    std::vector<std::string> keys;
    std::function<void(X11TurnedAwayTest&)> prepare;
    std::function<void(X11TurnedAwayTest&)> check;
};

void PrintTo(const TypedAheadThenAway& keys, std::ostream* os) {
    *os << keys.name;
}

class X11TurnedAwayTest : public X11TypeAheadTest,
                          public ::testing::WithParamInterface<TypedAheadThenAway> {
  public:
    using X11TypeAheadTest::chosenFiles;
    using X11TypeAheadTest::press;
    using X11TypeAheadTest::project;
    using X11TypeAheadTest::window;
};

TEST_P(X11TurnedAwayTest, TheOtherProgramKeepsItsLettersAndTheKeyboard) {
    const TypedAheadThenAway& typed = GetParam();
    if (!windowManager) GTEST_SKIP() << "the planner turns away through a window manager";
    const test::ModalWatchdog watchdog(40000);
    test::X11OtherProgram other;
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.shown(); }, 5000));
    show(typed.page);
    if (typed.prepare) typed.prepare(*this);
    ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
    // The planner, on a thread of its own outside the load: the keys typed ahead, then the
    // other program activated the moment the last is typed, whatever the program is doing
    // meanwhile, and the letters as soon as it has the keyboard.
    TurnAway planner;
    std::thread thread = typeThenTurnAway(typed.keys, other, planner);
    {
        const test::BusyLoops load(4);
        planner.loaded = true;
        while (!planner.lettersTyped) QTest::qWait(5);
        thread.join();
        EXPECT_TRUE(planner.hadTheKeyboard) << "the other program never had the keyboard";
        EXPECT_TRUE(typeAhead({})) << "keys still waiting, or a window left open";
    }
    // Long enough for a window manager to have given a late window the keyboard.
    QTest::qWait(1500);
    EXPECT_EQ(other.keysReceived(), 26);
    EXPECT_TRUE(other.hasTheKeyboard()) << "a window of the program took the keyboard";
    EXPECT_EQ(watchdog.closed, 0) << "a window waited for a key that went elsewhere";
    typed.check(*this);
}

const TypedAheadThenAway kTurnedAway[] = {
    // A print to PDF: the preview, Enter to print, Enter for the name the dialog proposes.
    {"Print", core::page::kPrintUnits, {"F5", "Return", "Return"},
     [](X11TurnedAwayTest& t) { t.press(Qt::Key_Insert, Qt::ShiftModifier); },
     [](X11TurnedAwayTest& t) {
         const QStringList files = t.chosenFiles();
         ASSERT_EQ(files.size(), 1) << "no PDF was chosen";
         EXPECT_TRUE(WholePdf(files.value(0))) << files.value(0).toStdString();
     }},
    // Delete's question, answered by the Esc typed ahead of it: nothing is deleted.
    {"Question", core::page::kSubjects, {"F9", "Escape"},
     [](X11TurnedAwayTest& t) { t.project->subject("AA0", "Unused"); },
     [](X11TurnedAwayTest& t) { EXPECT_EQ(t.project->count("PREDMETI", "OZNAKA = 'AA0'"), 1); }},
};

INSTANTIATE_TEST_SUITE_P(TurnedAway, X11TurnedAwayTest, ::testing::ValuesIn(kTurnedAway),
                         [](const ::testing::TestParamInfo<TypedAheadThenAway>& info) {
                             return std::string(info.param.name);
                         });

// Delete's question opens while the planner works in another program (four busy loops); the
// planner then comes back to the program's main window through the window manager, as a task
// bar does: the question has the keyboard, and Esc typed then answers it.
TEST_F(X11TypeAheadTest, ThePlannerComingBackFindsTheQuestionWithTheKeyboard) {
    if (!windowManager) GTEST_SKIP() << "the planner turns away through a window manager";
    const test::ModalWatchdog watchdog(40000);
    test::X11OtherProgram other;
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.shown(); }, 5000));
    project->subject("AA0", "Unused");
    show(core::page::kSubjects);
    ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
    std::atomic<bool> loaded = false, turned = false;
    std::thread planner([&] {
        while (!loaded) QThread::msleep(1);
        typist.type({"F9"}, 10);
        while (!typist.done()) QThread::msleep(1);
        other.activate(true);
        turned = true;
    });
    QPointer<QWidget> question;
    bool cameBack = false;
    QElapsedTimer settled;
    // From the question's own loop: once it is open and the other program has the keyboard,
    // the planner comes back; once the question has the keyboard, Esc.
    QTimer inQuestion;
    inQuestion.callOnTimeout([&] {
        if (!question) {
            // Once it has been shown a moment, as a planner comes back.
            QWidget* modal = QApplication::activeModalWidget();
            if (!turned || !modal || !modal->windowHandle()->isExposed() ||
                !other.hasTheKeyboard()) {
                settled.invalidate();
                return;
            }
            if (!settled.isValid()) settled.start();
            if (settled.elapsed() < 500) return;
            question = modal;
            other.activate(true, xcb_window_t(window->winId()));
            return;
        }
        if (ServerFocus() != xcb_window_t(question->winId())) return;
        inQuestion.stop();
        cameBack = true;
        typist.type({"Escape"}, 10);
    });
    {
        const test::BusyLoops load(4);
        inQuestion.start(20);
        loaded = true;
        (void)QTest::qWaitFor([&] { return bool(question); }, 20000);
    }
    planner.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cameBack; }, 10000))
        << (question ? "the question never had the keyboard" : "the question never opened");
    EXPECT_TRUE(typeAhead({})) << "the question is still open";
    EXPECT_EQ(watchdog.closed, 0);
    EXPECT_EQ(project->count("PREDMETI", "OZNAKA = 'AA0'"), 1);
}

}  // namespace

// ---- Who has the keyboard, by the window system's word ----

namespace {

// A dialog that closes, and keys typed at once after it (10 ms a key), on a disk kept busy by
// four writers syncing every block: a window manager (metacity) may hand the focus back to the
// main window while Qt still takes the dialog for modal, so that Qt holds no focus window while
// the server's keyboard and the window manager's active window are the main window's. The
// keys after the close act all the same, without a click.
class X11AfterADialogTest;

struct AfterADialog {
    const char* name;
    int page;
    std::vector<std::string> keys;  // the dialog's, up to its close
    std::function<void(X11AfterADialogTest&)> prepare;
    std::function<void(X11AfterADialogTest&)> check;
};

void PrintTo(const AfterADialog& dialog, std::ostream* os) {
    *os << dialog.name;
}

class X11AfterADialogTest : public X11TypeAheadTest,
                            public ::testing::WithParamInterface<std::tuple<AfterADialog, int>> {
  public:
    using X11TypeAheadTest::pageOfTab;
    using X11TypeAheadTest::project;
    using X11TypeAheadTest::shownPage;
};

TEST_P(X11AfterADialogTest, KeysTypedAtOnceAfterItsCloseAct) {
    const AfterADialog& dialog = std::get<0>(GetParam());
    const test::ModalWatchdog watchdog(40000);
    show(dialog.page);
    if (dialog.prepare) dialog.prepare(*this);
    ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
    const ShownWindows shown;
    {
        const test::BusyDisk disk(4, program.dir.file("disk"));
        // Ctrl+2 at once after the close: the group's second tab.
        EXPECT_TRUE(typeAhead(dialog.keys + std::vector<std::string>{"ctrl+2"}))
            << "keys still waiting, or a window left open";
    }
    EXPECT_EQ(watchdog.closed, 0) << "a window waited for a key: "
                                  << shown.names.join(' ').toStdString();
    if (dialog.check) dialog.check(*this);
    EXPECT_EQ(shownPage(), pageOfTab(dialog.page, 2)) << "the keys after the close did not act";
}

const AfterADialog kAfterDialogs[] = {
    // The calendar's interval (Ins opens it, Ins adds it).
    {"Interval", core::page::kSchedule,
     {"shift+Down", "Insert", "Insert"},
     [](X11AfterADialogTest& t) {
         t.project->db().execute("INSERT OR IGNORE INTO TURNUSI (ID, OZNAKA) VALUES (1, 'A')");
         t.project->db().execute("UPDATE TERMINI SET ID_TURNUSA = 1");
     },
     [](X11AfterADialogTest& t) {
         EXPECT_GT(t.project->count("VELJAVNOST_URNIKA"), 0) << "no interval was added";
     }},
    // A holiday (Ins, its reason, Ins adds it).
    {"Holiday", core::page::kHolidays,
     std::vector<std::string>{"Insert"} + spelled("Ski") + std::vector<std::string>{"Insert"},
     nullptr,
     [](X11AfterADialogTest& t) {
         EXPECT_EQ(t.project->count("PROSTI_DNEVI", "RAZLOG = 'Ski'"), 1);
     }},
    // Find's window (a label and Enter).
    {"Find", core::page::kTeachers,
     std::vector<std::string>{"F3"} + spelled("SLO2") + std::vector<std::string>{"Return"},
     nullptr, nullptr},
    // The arrangement's copy (its name and its action key).
    {"ArrangementCopy", core::page::kArrangementSelection,
     std::vector<std::string>{"F7"} + spelled("Year 2051") + std::vector<std::string>{"F7"},
     nullptr,
     [](X11AfterADialogTest& t) {
         EXPECT_EQ(t.project->count("PREDMETNIKI", "IME = 'Year 2051'"), 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(
    AfterDialogs, X11AfterADialogTest,
    ::testing::Combine(::testing::ValuesIn(kAfterDialogs), ::testing::Range(1, 4)),
    [](const ::testing::TestParamInfo<std::tuple<AfterADialog, int>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" +
               std::to_string(std::get<1>(info.param));
    });

// Delete's question (F9 on the subjects) and at once the planner turns to another program,
// with and without four busy loops on the program's processor: the question opens while the
// other program has the keyboard, which keeps all 26 letters typed there and the keyboard; the
// planner comes back to the program's main window through the window manager, as a task bar
// does: the question has the keyboard then, and Esc answers it.
class X11QuestionAsThePlannerTurnsAwayTest
    : public X11TypeAheadTest,
      public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(X11QuestionAsThePlannerTurnsAwayTest, TheOtherProgramKeepsItsKeysAndTheQuestionWaits) {
    if (!windowManager) GTEST_SKIP() << "the planner turns away through a window manager";
    const test::ModalWatchdog watchdog(40000);
    test::X11OtherProgram other;
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.shown(); }, 5000));
    project->subject("AA0", "Unused");
    show(core::page::kSubjects);
    ASSERT_TRUE(giveTheKeyboardToTheMainWindow());
    TurnAway planner;
    std::thread thread = typeThenTurnAway({"F9"}, other, planner);
    // From the question's own loop: a second after the letters, what the other program has;
    // then the planner comes back to the main window through the window manager, as a task bar
    // does, and once the question has the server's keyboard, Esc.
    int letters = -1;
    bool keptTheKeyboard = false, cameBack = false;
    QPointer<QWidget> question;
    QElapsedTimer sinceTheLetters;
    QTimer inQuestion;
    inQuestion.callOnTimeout([&] {
        if (!planner.lettersTyped) return;
        if (!sinceTheLetters.isValid()) sinceTheLetters.start();
        if (letters < 0) {
            if (sinceTheLetters.elapsed() < 1000) return;
            letters = other.keysReceived();
            keptTheKeyboard = other.hasTheKeyboard();
            question = QApplication::activeModalWidget();
            if (!question) {
                inQuestion.stop();
                return;
            }
            other.activate(true, xcb_window_t(window->winId()));
            return;
        }
        if (!question || ServerFocus() != xcb_window_t(question->winId())) return;
        inQuestion.stop();
        cameBack = true;
        typist.type({"Escape"}, 10);
    });
    inQuestion.start(20);
    {
        std::optional<test::BusyLoops> load;
        if (std::get<0>(GetParam())) load.emplace(std::get<0>(GetParam()));
        planner.loaded = true;
        (void)QTest::qWaitFor([&] { return planner.lettersTyped.load(); }, 20000);
    }
    thread.join();
    EXPECT_TRUE(planner.hadTheKeyboard) << "the other program never had the keyboard";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !inQuestion.isActive(); }, 20000));
    EXPECT_EQ(letters, 26);
    EXPECT_TRUE(keptTheKeyboard) << "a window of the program took the keyboard";
    EXPECT_TRUE(cameBack) << (question ? "the question never had the keyboard"
                                       : "the question never opened, or took the letters");
    EXPECT_TRUE(typeAhead({})) << "the question is still open";
    EXPECT_EQ(watchdog.closed, 0);
    EXPECT_EQ(project->count("PREDMETI", "OZNAKA = 'AA0'"), 1);
}

INSTANTIATE_TEST_SUITE_P(TurnsAway, X11QuestionAsThePlannerTurnsAwayTest,
                         ::testing::Combine(::testing::Values(0, 4), ::testing::Range(1, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return "Loops" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
