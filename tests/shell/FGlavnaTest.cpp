/*
 * Drives the main window from start to close in a temporary program folder, with messages and file
 * dialogs answered by the tests. A test first prepares databases, the recent list or page windows
 * of its own, then calls start(), triggers menu items and checks what is shown, asked or written.
 * The project state, the connections, the message handler and the page registry outlive a window,
 * so the fixture puts them back between tests. Where no page window of its own is registered, a
 * test reads the page id from the placeholder page.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "controls/FittingLabel.h"
#include "controls/VoTabStrip.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/MainWindowState.h"
#include "core/PageMap.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/Schema.h"
#include "core/WriteTarget.h"
#include "platform/db/Connection.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/Twips.h"
#include "shell/FGlavna.h"
#include "shell/FOProgramu.h"
#include "shell/FOzadje.h"
#include "shell/Navigation.h"
#include "shell/PageRegistry.h"
#include "shell/PlaceholderPage.h"
#include "support/Neighbour.h"
#include "support/TempDir.h"

#include <QLabel>
#include <set>

using namespace dd;
using namespace dd::core;
using namespace dd::shell;

namespace {

// Takes the place of the message boxes: it notes what would be shown and answers questions from a
// queue filled by the test.
class RecordingMessages : public MessageHandler {
  public:
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant&,
                    bool) override {
        // The low byte holds the kind of message. Anything above it is masked off, so tests can
        // compare with kMsgWarning or kMsgQuestion directly.
        shown.append({mode & 0xff, text, arg1.toString()});
        if ((mode & 0xff) != kMsgQuestion) return 1;
        // With no answer left a question gets No, so an unexpected question does not let an action
        // go ahead.
        return answers.isEmpty() ? kAnswerNo : answers.takeFirst();
    }
    struct Shown {
        int mode;
        QString text;
        QString arg;
    };
    QList<Shown> shown;
    QList<int> answers;
};

// A board stand-in that records the pop-up commands it receives.
class BoardPage : public PageWindow {
  public:
    using PageWindow::PageWindow;
    void PrikaziForm(int) override { show(); }
    void PopUpMenu(PopUpCommand command) override { received.push_back(command); }
    // Static, because the window creates the page through the registry and the test holds no
    // pointer to it. It keeps its contents from test to test, so a test clears it before use.
    static inline std::vector<PopUpCommand> received;
};

// A page whose pending edit cannot be saved while refuse is set.
class StubbornPage : public PageWindow {
  public:
    using PageWindow::PageWindow;
    void PrikaziForm(int) override { show(); }
    bool RefuseUnload() override { return refuse || PageWindow::RefuseUnload(); }
    // Static for the same reason as the board's list, and set back to false in SetUp.
    static inline bool refuse = false;
};

// Makes a project or option database with the project schema. The connection ends with the
// function, so the file is free for the window to open.
void makeDatabase(const QString& path) {
    dd::db::Connection c;
    c.create(path);
    createProjectSchema(c);
}

// A program folder with its template, a documents folder, and the main window started in it.
class FGlavnaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QDir().mkpath(dir.file("app"));
        QDir().mkpath(dir.file("docs/TimeTables"));
        // Made before the window loads, as the program folder is expected to hold its template.
        makeDatabase(dir.file("app/pl.opp"));
        previous = setMessageHandler(&messages);
        // These are process-wide, so values left by an earlier test would otherwise leak into this
        // one.
        Settings() = IniSettings();
        Project() = ProjectState();
        current() = CurrentContext();
        SetThirdRoundRunning(false);
        StubbornPage::refuse = false;
    }
    void TearDown() override {
        // The window goes first, while the connections and the message handler it may use are
        // still in place.
        window.reset();
        ProjectConnection().close();
        OptionConnection().close();
        setMessageHandler(previous);
        UnregisterPageWindow(core::window::kFUrnikRocno);
        UnregisterPageWindow(core::window::kFInfrastruktura);
    }
    void writeRecent(const QStringList& paths) {
        // The paths must be set before the section is written, since this runs ahead of start(),
        // which hands the same folders to the window.
        SetUpPaths(dir.file("app"), QString(), dir.file("docs"));
        WriteIniSection("[recent files]", paths);
    }
    void start() {
        window = std::make_unique<FGlavna>();
        FGlavna::StartupOptions options;
        options.version = "1.2.3";
        options.appFolder = dir.file("app");
        options.documentsFolder = dir.file("docs");
        // Counts the calls, so a test can check that loading the window runs the hook exactly
        // once.
        options.initReportStyles = [this] { ++reportStylesInits; };
        // A failed ASSERT leaves start() alone, not the test that called it, which then goes on
        // with a window that was not shown.
        ASSERT_TRUE(window->Load(options));
        window->show();
    }
    bool menuShown(const QString& name) const { return window->MenuItem(name)->isVisible(); }
    QStringList recentCaptions() const {
        QStringList captions;
        // Reads the path kept in the item's data, not its text, which may carry a number or be
        // shortened.
        for (QAction* item : window->RecentItems()) captions << item->data().toString();
        return captions;
    }
    QString examplePath() { return dir.file("docs/TimeTables/example.plr"); }

    // Declared before the window, so it is destroyed after it and the files outlast their user.
    dd::test::TempDir dir;
    RecordingMessages messages;
    MessageHandler* previous = nullptr;
    std::unique_ptr<FGlavna> window;
    int reportStylesInits = 0;
};

TEST_F(FGlavnaTest, WithNoProjectOnlyFileAndHelpShow) {
    start();
    EXPECT_EQ(window->windowTitle(), "DadadeDeziv");
    EXPECT_TRUE(menuShown("MenuDatoteka"));
    EXPECT_TRUE(menuShown("MenuPomoc"));
    EXPECT_FALSE(menuShown("MenuUrejanje"));
    EXPECT_FALSE(menuShown("MenuPrikaziInIzpisi"));
    EXPECT_FALSE(window->MenuItem("MenuNastavitve")->isEnabled());
    EXPECT_FALSE(window->MenuItem("MenuSkrciDatoteko")->isEnabled());
    EXPECT_TRUE(window->MenuItem("MenuInfrastruktura")->isEnabled());
    // Item 0 is the notice for an empty list. It is visible but disabled, and does not count among
    // RecentItems().
    QAction* none = window->MenuItem("MenuZadnjeDatoteke0");
    EXPECT_EQ(none->text(), "No recent projects");
    EXPECT_TRUE(none->isVisible());
    EXPECT_FALSE(none->isEnabled());
    EXPECT_TRUE(window->RecentItems().isEmpty());
    // The realization item is hidden only with its Reports menu, which a project shows.
    EXPECT_TRUE(window->MenuItem("MenuRealizacija")->isVisible());
    EXPECT_EQ(window->MenuItem("MenuOdpriProjekt")->shortcut(), QKeySequence("Ctrl+O"));
    // No maximize box and no sizing: the navigation windows are placed for this one size.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // The background shows the title with the version; no school name is known.
    EXPECT_EQ(window->Ozadje()->LabelNaslov()[1]->text(), "DadadeDeziv 1.2.3");
    EXPECT_TRUE(window->Ozadje()->Sola()[1]->text().isEmpty());
    EXPECT_EQ(window->HeaderText(), "");
    EXPECT_EQ(reportStylesInits, 1);
    EXPECT_EQ(VersionText(), "1.2.3");
}

TEST_F(FGlavnaTest, OffsetTitleCopiesLieOnePixelApart) {
    start();
    const FOzadje::OffsetLabels& labels = window->Ozadje()->LabelNaslov();
    // From copy 0 to copy 2 both x and y fall by one pixel a step, as in y 161, 160, 159. The
    // black copy thus lies below and to the right, the white one above and to the left.
    EXPECT_EQ(labels[0]->x() - labels[1]->x(), 1);
    EXPECT_EQ(labels[1]->x() - labels[2]->x(), 1);
    EXPECT_EQ(labels[0]->y(), 161);
    EXPECT_EQ(labels[1]->y(), 160);
    EXPECT_EQ(labels[2]->y(), 159);
    EXPECT_EQ(labels[0]->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(labels[2]->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(FGlavnaTest, OpeningAProjectShowsItsMenusAndPutsItFirstInTheRecentList) {
    start();
    QString path = dir.file("docs/plan.plr");
    makeDatabase(path);
    dd::gui::ScopedScriptedDialogs dialogs;
    // The answer is queued before the call, since openProject() asks for the path and goes on
    // within the same call.
    dialogs->answerPath(path);
    window->openProject();
    ASSERT_EQ(dialogs->asked().size(), 1u);
    EXPECT_EQ(dialogs->asked()[0].file.title, "Open project");
    EXPECT_TRUE(menuShown("MenuUrejanje"));
    EXPECT_TRUE(menuShown("MenuPrikaziInIzpisi"));
    EXPECT_TRUE(window->MenuItem("MenuNastavitve")->isEnabled());
    EXPECT_TRUE(window->MenuItem("MenuSkrciDatoteko")->isEnabled());
    EXPECT_EQ(ReadIniSection("[recent files]"), QStringList{path});
    EXPECT_EQ(recentCaptions(), QStringList{path});
    // The notice about an empty list gives way once a real entry exists.
    EXPECT_FALSE(window->MenuItem("MenuZadnjeDatoteke0")->isVisible());
    EXPECT_TRUE(window->windowTitle().endsWith("plan.plr"));
}

TEST_F(FGlavnaTest, CancelledOpenDialogDoesNothing) {
    start();
    dd::gui::ScopedScriptedDialogs dialogs;
    // An empty optional stands for a cancelled dialog, which must pass without a message.
    dialogs->answerPath(std::nullopt);
    window->openProject();
    EXPECT_FALSE(menuShown("MenuUrejanje"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(FGlavnaTest, NewEmptyProjectAsksForTheFileAndOpensIt) {
    start();
    dd::gui::ScopedScriptedDialogs dialogs;
    // Given without an extension: the recent list below shows that .plr was added and the project
    // opened.
    dialogs->answerPath(dir.file("docs/fresh"));
    window->newEmptyProject();
    ASSERT_EQ(dialogs->asked().size(), 1u);
    EXPECT_EQ(dialogs->asked()[0].what, dd::gui::ScriptedDialogBackend::Asked::SaveFile);
    EXPECT_EQ(dialogs->asked()[0].file.title, "Create new project");
    EXPECT_TRUE(dialogs->asked()[0].file.fileName.startsWith("TimeTable "));
    EXPECT_EQ(recentCaptions(), QStringList{dir.file("docs/fresh.plr")});
    EXPECT_TRUE(menuShown("MenuUrejanje"));
}

// A new project chosen at a neighbour's link in a shared sticky folder is refused naming the
// link before the question about the project it leads to; the planner's project stays as it was.
TEST_F(FGlavnaTest, ANewProjectAtANeighboursLinkIsRefusedBeforeAnyQuestion) {
    // The helper returns a reason when no neighbour can be had on this machine. The test is then
    // skipped, not passed.
    const QString why = dd::test::NoNeighbour();
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    start();
    const QString mine = dir.file("docs/mine.plr");
    makeDatabase(mine);
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are kept to compare after the refusal, which shows that the file behind the link
    // was not replaced.
    const QByteArray before = file.readAll();
    file.close();
    const QString link =
        dd::test::NeighboursLinkInASharedFolder(dir.file("shared"), "mine.plr", mine);
    ASSERT_FALSE(link.isEmpty());
    dd::gui::ScopedScriptedDialogs dialogs;
    dialogs->answerPath(link);
    // Yes is queued so that a question, if one came, would not stop the action by itself. One
    // message in total, a warning, then proves that none was asked.
    messages.answers = {kAnswerYes, kAnswerYes};
    window->MenuItem("MenuProjektOdZacetka")->trigger();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].mode, kMsgWarning);
    // The link is already part of the text here, so the expected text is filled in before
    // comparing.
    EXPECT_EQ(messages.shown[0].text, QString::fromLatin1(kOthersLinkText).replace('#', link));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_FALSE(ProjectConnection().isOpen());
    EXPECT_FALSE(menuShown("MenuUrejanje"));
}

TEST_F(FGlavnaTest, StartUpReopensTheFirstRecentProjectOrElseTheExample) {
    QString first = dir.file("docs/first.plr");
    QString gone = dir.file("docs/gone.plr");
    makeDatabase(first);
    makeDatabase(examplePath());
    struct Case {
        QStringList recent;
        QStringList after;
    };
    // In the second case the first entry is missing, and the second is not tried although it
    // exists: the example opens and goes to the head, and the missing path stays listed. An empty
    // list leads to the example too.
    const Case cases[] = {
        {{first, examplePath()}, {first, examplePath()}},
        {{gone, first}, {examplePath(), gone, first}},
        {{}, {examplePath()}},
    };
    for (const Case& c : cases) {
        writeRecent(c.recent);
        start();
        EXPECT_TRUE(menuShown("MenuUrejanje")) << c.recent.join(",").toStdString();
        EXPECT_EQ(recentCaptions(), c.after);
        // Ends the round as TearDown would, so the next window does not find a project still open.
        window.reset();
        ProjectConnection().close();
        OptionConnection().close();
    }
}

TEST_F(FGlavnaTest, NothingToReopenShowsTheOptionSchoolName) {
    makeDatabase(dir.file("app/pl.opm"));
    {
        // The inner block closes this connection before the window opens the same database.
        dd::db::Connection c;
        c.open(dir.file("app/pl.opm"));
        c.execute("DELETE FROM INI WHERE ATRIBUT = 'Ime_Sole'");
        c.execute("INSERT INTO INI (ATRIBUT, VREDNOST) VALUES ('Ime_Sole', 'Hill School')");
    }
    // Neither the recent project nor the example exists here, so start-up has nothing to open.
    writeRecent({dir.file("docs/gone.plr")});
    start();
    EXPECT_FALSE(menuShown("MenuUrejanje"));
    EXPECT_EQ(window->Ozadje()->Sola()[1]->text(), "Hill School");
    EXPECT_EQ(recentCaptions(), QStringList{dir.file("docs/gone.plr")});
    FOProgramu about(window.get());
    // The about window has two spaces before the version, while the background title has one.
    EXPECT_EQ(about.Label1Text(), "DadadeDeziv  1.2.3");
    EXPECT_EQ(about.Label2Text(), "Hill School");
    about.show();
    // Return must accept the window without a click on a button.
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

// After a failed open no project is open: the background goes back to the option
// database's school name, as the caption goes back to the product title.
TEST_F(FGlavnaTest, FailedOpenShowsTheNoProjectBackground) {
    // Removes the old row first, so one school name remains whether or not the schema brought one.
    const auto schoolName = [](const QString& path, const QString& name) {
        dd::db::Connection c;
        c.open(path);
        c.execute("DELETE FROM INI WHERE ATRIBUT = 'Ime_Sole'");
        c.execute("INSERT INTO INI (ATRIBUT, VREDNOST) VALUES ('Ime_Sole', ?)", {name});
    };
    makeDatabase(dir.file("app/pl.opm"));
    schoolName(dir.file("app/pl.opm"), "Hill School");
    const QString plan = dir.file("docs/plan.plr");
    makeDatabase(plan);
    schoolName(plan, "Valley School");
    const QString text = dir.file("docs/notes.plr");
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // The file exists but is no database, so the open fails at its content and not at a missing
    // path.
    notes.write("not a project\n");
    notes.close();
    writeRecent({});
    start();
    dd::gui::ScopedScriptedDialogs dialogs;
    dialogs->answerPath(plan);
    window->openProject();
    // Checked before the failure: without it, the last line could pass on a name that had not
    // changed since the start.
    EXPECT_EQ(window->Ozadje()->Sola()[1]->text(), "Valley School");
    // The first project is still open at this point, and its name must not stay on the background
    // after the failed open.
    dialogs->answerPath(text);
    window->openProject();
    EXPECT_EQ(window->windowTitle(), "DadadeDeziv");
    EXPECT_EQ(window->Ozadje()->Sola()[1]->text(), "Hill School");
}

TEST_F(FGlavnaTest, MissingRecentProjectIsWarnedAndStaysListed) {
    QString gone = dir.file("docs/gone.plr");
    writeRecent({gone});
    start();
    // Recent entries are counted from 1, so this is the head of the list.
    window->openRecentProject(1);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].mode, kMsgWarning);
    // The text keeps its # and the path comes apart from it, as the argument.
    EXPECT_EQ(messages.shown[0].text, "Project # does not exist.");
    EXPECT_EQ(messages.shown[0].arg, gone);
    EXPECT_EQ(recentCaptions(), QStringList{gone});
}

TEST_F(FGlavnaTest, RecentMenuFollowsTheList) {
    start();
    QStringList paths;
    for (int i = 1; i <= 6; ++i) {
        paths << dir.file(QString("docs/p%1.plr").arg(i));
        makeDatabase(paths.last());
        ASSERT_TRUE(OpenProject(paths.last()));
    }
    // Six projects were opened but five are listed, newest first: p6, p5, p4, p3, p2. The oldest,
    // p1, has dropped out.
    EXPECT_EQ(recentCaptions(), (QStringList{paths[5], paths[4], paths[3], paths[2], paths[1]}));
    window->openRecentProject(3);  // p4 moves to the head
    // The third entry moves to the head and the others keep their order: p4, p6, p5, p3, p2.
    EXPECT_EQ(recentCaptions(), (QStringList{paths[3], paths[5], paths[4], paths[2], paths[1]}));
    // Item names follow the position in the menu, not the project, and start at 1 because 0 is the
    // notice for an empty list.
    EXPECT_EQ(window->RecentItems()[0]->objectName(), "MenuZadnjeDatoteke1");
}

TEST_F(FGlavnaTest, TimetableGroupOpensOnItsSelectionPage) {
    makeDatabase(examplePath());
    start();
    // The remembered tab would lead to page 47, yet the menu item must open the group on page 44.
    RememberedTabs(kTimetableGroup) = {3, 47};
    window->MenuItem("MenuUrniki")->trigger();
    auto* page = qobject_cast<PlaceholderPage*>(window->Nav()->CurrentChildForm());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ShownPageId(), 44);
    EXPECT_EQ(window->HeaderText(), "Time tables");
    window->MenuItem("MenuNastavitveUrejanje")->trigger();
    EXPECT_EQ(window->HeaderText(), "Preferences");
    page = qobject_cast<PlaceholderPage*>(window->Nav()->CurrentChildForm());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ShownPageId(), 5);
}

// Every page a window serves is reached from the menus: each item of a menu group shows its
// tabs, and walking every main tab and sub tab of every group meets every page id of the
// page map but 16, which the unit window has nothing to show for.
TEST_F(FGlavnaTest, MenusReachEveryMappedPageThroughTheirTabs) {
    makeDatabase(examplePath());
    start();
    // These two items do not sit directly in the two menus searched below, so they are added by
    // hand.
    QList<QAction*> items = {window->MenuItem("MenuInfrastruktura"),
                             window->MenuItem("MenuNastavitveUrejanje")};
    for (const char* menu : {"MenuUrejanje", "MenuPrikaziInIzpisi"}) {
        ASSERT_TRUE(menuShown(menu)) << menu;
        for (QAction* item : window->MenuItem(menu)->menu()->actions())
            if (!item->isSeparator()) items << item;
    }
    // One item for each group: a group added without a menu item, or an item without a group,
    // fails here.
    EXPECT_EQ(items.size(), kGroupCount);
    std::set<int> reached;
    for (QAction* item : items) {
        SCOPED_TRACE(item->objectName().toStdString());
        ASSERT_TRUE(item->isVisible() && item->isEnabled());
        item->trigger();
        // The header repeats the text of the menu item without its accelerator. The preferences
        // item is the exception, with a header of its own.
        EXPECT_EQ(window->HeaderText(),
                  StripAccelerators(item->objectName() == "MenuNastavitveUrejanje" ? "&Preferences"
                                                                                   : item->text()));
        controls::VoTabStrip* strip = window->Nav()->TabStripWindow()->TabStrip();
        auto shown = [&] {
            auto* page = qobject_cast<PlaceholderPage*>(window->Nav()->CurrentChildForm());
            EXPECT_NE(page, nullptr);
            // EXPECT_NE does not stop the test, so a missing page must be caught before it is
            // used.
            if (!page) return;
            EXPECT_EQ(page->ShownPageId(), strip->CurrentPageId());
            reached.insert(page->ShownPageId());
        };
        for (int main = 0; main < strip->MainTabCount(); ++main) {
            strip->ClickMainTab(main);
            shown();
            // The number of sub tabs is read after the click on the main tab, since it depends on
            // which one is current.
            for (int sub = 0; sub < strip->SubTabCount(); ++sub) {
                strip->ClickSubTab(sub);
                shown();
            }
        }
    }
    std::set<int> mapped;
    // Ids without a row in the page map have no page to reach, and the arrangement units are left
    // out as said above.
    for (int id = 0; id < kPageIdCount; ++id)
        if (PageRowOf(id) && id != page::kArrangementUnits) mapped.insert(id);
    // Comparing the sets finds both a page that no menu leads to and a page shown that the map
    // does not have.
    EXPECT_EQ(reached, mapped);
}

TEST_F(FGlavnaTest, QuestionsAnsweredNoCloseNothing) {
    makeDatabase(examplePath());
    start();
    window->ShowGroup(2);
    QWidget* page = window->Nav()->CurrentChildForm();
    messages.answers = {kAnswerNo, kAnswerNo};
    window->savePreferences();
    window->compactProject();
    int questions = 0;
    // Other kinds of message may come as well, so the questions are counted by their mode.
    for (const auto& m : messages.shown) questions += m.mode == kMsgQuestion ? 1 : 0;
    EXPECT_EQ(questions, 2);
    // The same window as before: answering No must leave the page loaded, not close it and load it
    // again.
    EXPECT_EQ(window->Nav()->CurrentChildForm(), page);
}

// A compaction that would be refused is refused before the planner is asked whether to go on
// with it: a project open read-only, and one whose file or folder was protected since it was
// opened (refused in the compaction's own words, the project kept open).
TEST_F(FGlavnaTest, CompactionOfAReadOnlyProjectIsRefusedBeforeItsQuestion) {
    start();
    const QString folder = dir.file("docs/school");
    const QString path = folder + "/plan.plr";
    const QString kept = "The project was kept as it was and stays open.";
    struct Case {
        const char* what;
        QString protect;  // chmod to 0444 (a file) or 0555 (the folder)
        bool beforeOpen;  // then the project opens read-only
        QString refusal;
    };
    // The cases differ in what is protected and when. The first text still has a # for the path,
    // while the other two have the path written in.
    const Case cases[] = {
        {"opened read-only", path, true, QString::fromLatin1(kWriteProtectedProjectText)},
        {"the file protected while open", path, false,
         "Project  '" + path + "' could not be compacted.\r\nFile " + path + " is write protected.\r\n" +
             kept},
        {"the folder protected while open", folder, false,
         "Project  '" + path + "' could not be compacted.\r\nFolder " + folder +
             " is write protected.\r\n" + kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(folder));
        makeDatabase(path);
        const mode_t mode = c.protect == folder ? 0555 : 0444;
        // Kept as a function because it runs at one of two moments: before the project opens, or
        // while it is open.
        const auto protect = [&] {
            ASSERT_EQ(::chmod(QFile::encodeName(c.protect).constData(), mode), 0);
        };
        if (c.beforeOpen) protect();
        // Meant for a question that may come while opening a protected project. Later lines reset
        // both lists, so only the compaction is judged.
        messages.answers = {kAnswerYes};
        ASSERT_TRUE(OpenProject(path));
        // Makes sure the case is set up as intended: a file or folder protected after opening must
        // not count as a project opened read-only.
        ASSERT_EQ(Project().readOnly, c.beforeOpen);
        if (!c.beforeOpen) protect();
        messages.shown.clear();
        // The Yes must still be in the queue afterwards. A size of 1 shows that no question took
        // it.
        messages.answers = {kAnswerYes};
        window->compactProject();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].mode, kMsgWarning);
        // The # is filled in on both sides, so the texts compare equal whether the path came as an
        // argument or within the text.
        EXPECT_EQ(SubstituteHash(messages.shown[0].text, messages.shown[0].arg).toStdString(),
                  SubstituteHash(c.refusal, path).toStdString());
        EXPECT_EQ(messages.answers.size(), 1) << "asked before it was refused";
        EXPECT_TRUE(ProjectConnection().isOpen());
        // The project is closed and the folder made writable again, as entries cannot be removed
        // from a folder with mode 0555. The next case starts from a new folder.
        CloseProject();
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
}

TEST_F(FGlavnaTest, CloseIsRefusedDuringTheThirdRoundOrByAPage) {
    // Registered before the window starts, so that showing the group below creates this page.
    RegisterPageWindow(core::window::kFInfrastruktura,
                       [](QWidget* parent) { return new StubbornPage(parent); });
    start();
    window->ShowGroup(0);
    SetThirdRoundRunning(true);
    // close() returns false when the window refuses, here because the third round is running,
    // while the page itself has no objection yet.
    EXPECT_FALSE(window->close());
    SetThirdRoundRunning(false);
    StubbornPage::refuse = true;
    EXPECT_FALSE(window->close());
    // A refused close must leave the page loaded, with its pending edit.
    EXPECT_NE(window->Nav()->CurrentChildForm(), nullptr);
    StubbornPage::refuse = false;
    // Set just before the close that succeeds: the id 7 must then be found in the ini file.
    current().arrangementId = 7;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ReadIniSection("[arrangement]"), QStringList{"7"});
}

TEST_F(FGlavnaTest, PopUpCommandsReachTheBoard) {
    RegisterPageWindow(core::window::kFUrnikRocno,
                       [](QWidget* parent) { return new BoardPage(parent); });
    // The list is static and may hold commands from an earlier run in the same process.
    BoardPage::received.clear();
    start();
    window->MenuItem("PopUpMenuNajdi")->trigger();  // no board loaded: nothing happens
    EXPECT_TRUE(BoardPage::received.empty());
    current().timetableId = 3;
    // Together with the timetable id, this lets the group open on the board page, tab 47, instead
    // of its selection page.
    RememberedTabs(kTimetableGroup) = {3, 47};
    window->Nav()->ShowTabGroup(kTimetableGroup, "Time tables");
    window->MenuItem("PopUpMenuNajdi")->trigger();
    window->MenuItem("PopUpMenuPrekliciVse")->trigger();
    // The list holds these two commands in order, so the one sent before the board was loaded was
    // not kept for later.
    EXPECT_EQ(BoardPage::received,
              (std::vector<PopUpCommand>{PopUpCommand::Najdi, PopUpCommand::PrekliciVse}));
    // Qt menus show what follows the tab character in the shortcut column. It is part of the text
    // and sets no shortcut.
    EXPECT_EQ(window->MenuItem("PopUpMenuKorakNazaj")->text(), "Step back\tEsc");
}

TEST_F(FGlavnaTest, HelpOpensTheFileWhenItExists) {
    start();
    QStringList opened;
    // Replaces the real viewer, so no outside program starts. Returning true reports success.
    window->SetHelpViewer([&](const QString& path) {
        opened << path;
        return true;
    });
    window->showHelpContents();
    // At this point the help file does not exist, so the message comes and the viewer is not
    // called.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "File # does not exist.");
    QFile help(Paths().helpFilePath);
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    // An empty file is enough, since its existence is what counts.
    help.close();
    window->showHelpContents();
    // One entry after two calls: the first call, without a file, did not reach the viewer.
    EXPECT_EQ(opened, QStringList{Paths().helpFilePath});
}

TEST_F(FGlavnaTest, ImportHeaderNamesBothMenuItems) {
    start();
    // Two menu texts make up one header, joined by a dash with two spaces on either side.
    window->newProjectByImport();
    EXPECT_EQ(window->HeaderText(), "New project  -  Import from...");
    EXPECT_EQ(window->Nav()->CurrentChildForm()->objectName(), core::window::kFUvoz);
}

}  // namespace

// The pages are laid out for a client area 15500 twips wide and 10000 high: the header line
// above it is part of what the window adds to that height, as its frame and menu bar are.
TEST_F(FGlavnaTest, TheClientAreaIsTheWindowsInnerSizeBelowTheHeaderLine) {
    start();
    // Lets pending resize and layout events run, so that the sizes below are the final ones.
    QApplication::processEvents();
    EXPECT_EQ(window->ClientArea()->width(), dd::gui::twipsToPixels(15500));
    EXPECT_EQ(window->ClientArea()->height(), dd::gui::twipsToPixels(10000));
}
