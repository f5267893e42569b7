// A project open read-only, because its file is write protected or because another copy of
// the program holds it, is looked at and printed whole: every page of every menu group shows
// without a message, the timetable pages show the timetable, every report and printout
// (the timetables among them) prints to a PDF and exports, and nothing is asked of the file
// (no statement that would write it is even prepared), the file unchanged to the byte.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <initializer_list>
#include <optional>
#include <vector>

#include "app/ProgramPagesFixture.h"
#include "app/SmallSchool.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "controls/VoTextMov.h"
#include "controls/VoTipka.h"
#include "core/Context.h"
#include "core/InputRule.h"
#include "core/MBaza.h"
#include "core/OpenProject.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/ProjectLock.h"
#include "core/Tables.h"
#include "platform/db/Connection.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/MessageWindows.h"
#include "shell/PrintoutWindow.h"
#include "shell/WindowHelpers.h"
#include "support/EscDuringPrint.h"
#include "support/OptionFixture.h"
#include "support/Scoped.h"
#include "support/TempDir.h"

using namespace dd;

namespace {

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

enum class Hold { WriteProtected, OtherProgram };

// Every statement prepared on the project's connection that would change its file: SQLite
// asks the authorizer as it prepares, so a write is seen even where the read-only connection
// refuses it and the caller keeps quiet. The connection's temporary database (a print's
// chosen objects) is no part of the file.
class WriteWatch {
  public:
    explicit WriteWatch(db::Connection& conn) : handle_(conn.handle()) {
        sqlite3_set_authorizer(handle_, &WriteWatch::authorize, this);
    }
    ~WriteWatch() { sqlite3_set_authorizer(handle_, nullptr, nullptr); }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    QStringList writes;

  private:
    static int authorize(void* self, int action, const char* what, const char*,
                         const char* database, const char*) {
        auto* watch = static_cast<WriteWatch*>(self);
        if (database && QByteArray(database) == "temp") return SQLITE_OK;
        // A table-valued function declares its table through the schema the first time it is
        // used, which writes nothing; a real change of the schema comes as its own action.
        if (what && (QByteArray(what) == "sqlite_master" || QByteArray(what) == "sqlite_schema"))
            return SQLITE_OK;
        const char* kind = nullptr;
        switch (action) {
            case SQLITE_INSERT: kind = "INSERT"; break;
            case SQLITE_UPDATE: kind = "UPDATE"; break;
            case SQLITE_DELETE: kind = "DELETE"; break;
            case SQLITE_CREATE_TABLE: kind = "CREATE TABLE"; break;
            case SQLITE_CREATE_INDEX: kind = "CREATE INDEX"; break;
            case SQLITE_CREATE_TRIGGER: kind = "CREATE TRIGGER"; break;
            case SQLITE_CREATE_VIEW: kind = "CREATE VIEW"; break;
            case SQLITE_DROP_TABLE: kind = "DROP TABLE"; break;
            case SQLITE_DROP_INDEX: kind = "DROP INDEX"; break;
            case SQLITE_DROP_TRIGGER: kind = "DROP TRIGGER"; break;
            case SQLITE_DROP_VIEW: kind = "DROP VIEW"; break;
            case SQLITE_ALTER_TABLE: kind = "ALTER TABLE"; break;
            default: return SQLITE_OK;
        }
        watch->writes << QString::fromLatin1(kind) + " " + QString::fromUtf8(what ? what : "");
        return SQLITE_OK;
    }

    sqlite3* handle_;
};

class ReadOnlyProjectPagesTest : public test::ProgramPagesFixture,
                                 public ::testing::WithParamInterface<Hold> {
  protected:
    void SetUp() override {
        ProgramPagesFixture::SetUp();
        test::SeedSmallSchool(project);
        project.db().execute("UPDATE URNIKI SET IME = 'Timetable 1'");
        project.db().execute("UPDATE PREDMETNIKI SET NAVODILO_IZBIRA = 'Pick two'");
        seedMore();
        // A lesson without a day, which opening the timetables removes from a writable file:
        // the pages of a read-only one show the timetable without it.
        project.db().execute(
            "INSERT INTO TERMINI (ID_URNIKA, ID_RAZPOREDA, DAN, URA, TIP, ID_TURNUSA) "
            "SELECT ID_URNIKA, ID_RAZPOREDA, 0, 1, 'a', ID_TURNUSA FROM TERMINI LIMIT 1");
        core::CloseConnection(core::ProjectConnection());
        path = project.path();
        if (GetParam() == Hold::WriteProtected)
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        else
            ASSERT_TRUE(otherProgram.take(path));
        before = FileBytes(path);
        ASSERT_TRUE(openNavigation(gui::twipsToPixels(15500), gui::twipsToPixels(10000) + 20));
        dialogs->answerButton(0);  // Yes, read-only
        ASSERT_TRUE(core::OpenProject(path));
        ASSERT_TRUE(core::Project().readOnly);
        ASSERT_EQ(dialogs->messageTexts().size(), 1) << "the question";
        dialogs->clear();
        watch.emplace(core::ProjectConnection());
    }
    void TearDown() override {
        watch.reset();
        NavigationFixture::TearDown();
        core::CloseProject();
        core::Project() = core::ProjectState();
        otherProgram.release();
    }

    // What a fixture of its own adds to the school before it is protected.
    virtual void seedMore() {}

    // The Directions box of the Forms page shown, while it shows.
    QPlainTextEdit* directionsBox() const {
        QPlainTextEdit* box = nav->CurrentChildForm()->findChild<QPlainTextEdit*>("MemoE");
        return box && box->isVisible() ? box : nullptr;
    }
    // Tab (Shift+Tab with back) until the box has the focus; whether it has.
    bool tabInto(QPlainTextEdit* box, bool back = false) {
        for (int i = 0; i < 30 && QApplication::focusWidget() != box; ++i)
            key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        return QApplication::focusWidget() == box;
    }

    // What the walk was told (message windows) and what it asked of the file, and the file.
    void expectNothingSaidOrWritten() {
        EXPECT_TRUE(dialogs->messageTexts().isEmpty())
            << dialogs->messageTexts().join("\n").toStdString();
        EXPECT_TRUE(watch->writes.isEmpty()) << watch->writes.join("\n").toStdString();
        EXPECT_TRUE(FileBytes(path) == before) << "the file was written";
    }

    // The key of the page's bar, enabled now, that reports one of types.
    static std::optional<Qt::Key> barKey(std::initializer_list<int> types) {
        const controls::VoComndBar* bar = controls::CommandBar();
        for (int p = 0; bar && p < bar->KeyCount(); ++p) {
            const std::optional<core::CommandButton> entry = core::CommandButtonTable(bar->KeyId(p));
            if (!entry || !bar->Button(p)->Enabled()) continue;
            for (const int type : types)
                if (entry->type == type) return Qt::Key(gui::QtKeyFromVirtualKey(entry->keyCode));
        }
        return std::nullopt;
    }

    // The program's option database, which the pages of its infrastructure show.
    test::OptionFixture options;
    QString path;
    QByteArray before;
    core::ProjectLock otherProgram;
    // The program's message windows over the scripted dialogs, which record what was said.
    gui::ScopedScriptedDialogs dialogs;
    shell::ui::MessageWindows messageWindows;
    std::optional<WriteWatch> watch;
};

TEST_P(ReadOnlyProjectPagesTest, EveryPageShowsWithoutAMessageOrAWrite) {
    QStringList said, written;
    forEveryPageByItsKeys([&](int) {
        QApplication::processEvents();
        const QString page = QString("page %1: ").arg(shownPage());
        for (const QString& text : dialogs->messageTexts()) said << page + text;
        for (const QString& write : watch->writes) written << page + write;
        dialogs->clear();
        watch->writes.clear();
    });
    EXPECT_TRUE(said.isEmpty()) << said.join("\n").toStdString();
    EXPECT_TRUE(written.isEmpty()) << written.join("\n").toStdString();
    expectNothingSaidOrWritten();
}

// Edit, Time tables and Reports, Time tables: the arrangement's timetable is listed and
// current, and the tabs beside the selection are open.
TEST_P(ReadOnlyProjectPagesTest, TheTimetablePagesShowTheTimetable) {
    for (const int page : {core::page::kTimetableSelection, core::page::kPrintTimetableSelection}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(showPage(page));
        QApplication::processEvents();
        const auto* name = nav->CurrentChildForm()->findChild<controls::VoText*>("UrnikiImeE");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->Text(), "Timetable 1");
        EXPECT_EQ(core::current().timetableName, "Timetable 1");
        EXPECT_TRUE(shell::ui::TabStripEnabled()) << "the timetable's tabs are greyed";
    }
    expectNothingSaidOrWritten();
}

// Every report and printout page, every object chosen, printed to a PDF (F5, the preview
// answered by Enter) and exported (HTML, where its bar offers a file): each run ends as on a
// writable project, with no message window and nothing asked of the file.
TEST_P(ReadOnlyProjectPagesTest, EveryReportAndPrintoutPrintsAndExports) {
    test::TempDir dir;
    // The style sheet and pictures that the build puts beside the program, which a site takes.
    const test::ScopedProgramPaths companions(DADA_PROGRAM_DIR);
    QStringList said, written, unprinted;
    int runs = 0;
    forEveryPageByItsKeys([&](int) {
        auto* window = qobject_cast<shell::PrintoutWindow*>(nav->CurrentChildForm());
        if (!window) return;
        const int page = shownPage();
        if (auto* chooser = window->findChild<controls::VoTextMov*>();
            chooser && chooser->isVisible()) {
            chooser->EmptyList(true);
            // A page with nothing to offer (no reservations in this school) prints nothing.
            if (chooser->GetListNum().size() <= 1) return;
        }
        // A tabular timetable prints what is ticked to be included.
        for (auto* box : window->findChildren<controls::VoCheckBox*>())
            if (box->isVisible() && box->Caption().startsWith("Include subjects") &&
                box->Value() != 1)
                box->check()->click();
        std::vector<Qt::Key> keys{Qt::Key_F5};
        if (const std::optional<Qt::Key> exportKey = barKey({core::kBtnToFile, core::kBtnHtml}))
            keys.push_back(*exportKey);
        for (const Qt::Key k : keys) {
            SCOPED_TRACE(page);
            const QString file =
                dir.file(QString("page%1.%2").arg(page).arg(k == Qt::Key_F5 ? "pdf" : "html"));
            dialogs->chooseFilter(1);  // HTML, where the dialog offers the kinds
            dialogs->answerPath(file);
            {
                test::ModalAnswers preview(Qt::Key_Return);
                key(k);
            }
            // The preview's Enter may come while its first page is still laid out: the rule then
            // keeps it with its release, the press acting as the layout ends and the release once
            // the run has ended, at the event loop's next turn, which comes before the planner's
            // next key.
            EXPECT_TRUE(QTest::qWaitFor([] { return !core::InputWaiting(); },
                                        core::kWindowWaitCeilingMs + 4000))
                << "input still waits after the run";
            ++runs;
            const QByteArray output = FileBytes(file);
            if (k == Qt::Key_F5 ? !output.startsWith("%PDF-") : output.isEmpty())
                unprinted << QString("page %1 key %2: %3")
                                 .arg(page)
                                 .arg(k)
                                 .arg(controls::CommandBar()->StatusLine()->textBox(0)->Caption());
            const QString at = QString("page %1 key %2: ").arg(page).arg(k);
            for (const QString& text : dialogs->messageTexts()) said << at + text;
            for (const QString& write : watch->writes) written << at + write;
            dialogs->clear();
            watch->writes.clear();
        }
    });
    EXPECT_GT(runs, 20);
    EXPECT_TRUE(said.isEmpty()) << said.join("\n").toStdString();
    EXPECT_TRUE(written.isEmpty()) << written.join("\n").toStdString();
    EXPECT_TRUE(unprinted.isEmpty()) << unprinted.join("\n").toStdString();
    EXPECT_TRUE(FileBytes(path) == before) << "the file was written";
}

// Reports, Students and electives, Forms: the Directions box of each of its pages, read and
// left as it was, stores nothing as the page opens, as the group opens again on it, or as the
// planner tabs through the box and on; a text the planner changes there is refused as every
// change of a read-only project is, the file unchanged.
TEST_P(ReadOnlyProjectPagesTest, TheFormsPagesAskNothingOfTheFileUntilTheirDirectionsChange) {
    const auto memo = [&] {
        QPlainTextEdit* box = nav->CurrentChildForm()->findChild<QPlainTextEdit*>("MemoE");
        return box && box->isVisible() ? box : nullptr;
    };
    // Tab on until the box has the focus, then once more: it is left as it was.
    const auto tabThrough = [&](QPlainTextEdit* box) {
        for (int i = 0; i < 30 && QApplication::focusWidget() != box; ++i) key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), box) << "the box is out of the Tab chain";
        key(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), box);
    };
    for (const int page : {core::page::kReportSelectionForms, core::page::kReportAssignments,
                           core::page::kReportUnassignedForms}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(showPage(page));
        ASSERT_TRUE(memo());
        tabThrough(memo());
        // Another group, then the students' reports again: they open on this page.
        ASSERT_TRUE(showPage(core::page::kSubjects));
        ASSERT_TRUE(showPage(core::page::kReportStudentsOfUnit));
        ASSERT_TRUE(showPage(page));
        tabThrough(memo());
        expectNothingSaidOrWritten();
    }
    ASSERT_TRUE(showPage(core::page::kReportSelectionForms));
    EXPECT_EQ(memo()->toPlainText(), "Pick two");

    // Typed there, the text is refused as it is left.
    QPlainTextEdit* box = memo();
    for (int i = 0; i < 30 && QApplication::focusWidget() != box; ++i) key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClicks(box, " or three");
    key(Qt::Key_Tab);
    const QString refusal = core::SubstituteHash(core::ReadOnlyProjectText(), path);
    ASSERT_EQ(dialogs->messageTexts().join("|").toStdString(), refusal.toStdString());
    EXPECT_TRUE(FileBytes(path) == before) << "the file was written";
    EXPECT_EQ(core::ProjectConnection().scalar("SELECT NAVODILO_IZBIRA FROM PREDMETNIKI"),
              QVariant("Pick two"));
}

// The planner's text refused in the program's own message window, answered by Return as a
// planner does: said once as the box is left, not again as it is left again unchanged, nor as a
// menu opens over the box or the message itself takes the focus; said again once the text
// changes. The text stays in the box and the file is as it was.
TEST_P(ReadOnlyProjectPagesTest, ARefusedDirectionsTextIsSaidOncePerChange) {
    // The message windows as the program shows them, each answered by Return.
    struct ProgramMessages {
        explicit ProgramMessages(QWidget* parent) {
            auto qt = std::make_unique<gui::QtDialogBackend>();
            qt->setParentWindow(parent);
            scripted = gui::setDialogBackend(std::move(qt));
            windows.emplace();
        }
        ~ProgramMessages() {
            windows.reset();
            gui::setDialogBackend(std::move(scripted));
        }
        std::unique_ptr<gui::DialogBackend> scripted;
        std::optional<shell::ui::MessageWindows> windows;
    } programMessages(&main);
    // A menu bar over the pages, as the main window has.
    const std::unique_ptr<QMenuBar> menuBar = std::make_unique<QMenuBar>(&main);
    // The offscreen platform gives the activation back to no one once a menu or a message
    // closes; a desktop's window system gives it back to the main window.
    const auto backToMain = [&] {
        QApplication::setActiveWindow(&main);
        return QTest::qWaitForWindowActive(&main);
    };
    QMenu* menu = menuBar->addMenu("&Reports");
    menu->addAction("&Elementary data");
    menuBar->setGeometry(0, 0, main.width(), 20);
    menuBar->show();
    {
        test::ModalAnswers answers(Qt::Key_Return);
        ASSERT_TRUE(showPage(core::page::kReportSelectionForms));
        QPlainTextEdit* box = directionsBox();
        ASSERT_TRUE(box && tabInto(box));
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box, " or three");

        // The menu opened over the box and closed: the box was not left.
        key(Qt::Key_R, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_EQ(popup, menu);
        // Esc closes the menu, and Esc again leaves the menu bar for the box.
        QTest::keyClick(popup, Qt::Key_Escape);
        ASSERT_TRUE(backToMain());
        if (QApplication::focusWidget() == menuBar.get()) key(Qt::Key_Escape);
        ASSERT_EQ(QApplication::focusWidget(), box)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(", ").toStdString();

        key(Qt::Key_Tab);
        ASSERT_TRUE(backToMain());
        EXPECT_EQ(answers.shown, QStringList{"dd::shell::ui::FSporocilo"});
        EXPECT_NE(QApplication::focusWidget(), box);
        // Back into the box and out again, the text as it was refused: nothing more is said.
        ASSERT_TRUE(tabInto(box, true));
        key(Qt::Key_Tab);
        key(Qt::Key_Tab, Qt::ShiftModifier);
        key(Qt::Key_Tab);
        ASSERT_TRUE(backToMain());
        EXPECT_EQ(answers.shown.size(), 1) << answers.shown.join(", ").toStdString();
        EXPECT_EQ(box->toPlainText(), "Pick two or three");

        // Changed again, the text is refused again, once.
        ASSERT_TRUE(tabInto(box, true));
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box, "!");
        key(Qt::Key_Tab);
        ASSERT_TRUE(backToMain());
        EXPECT_EQ(answers.shown.size(), 2) << answers.shown.join(", ").toStdString();
        EXPECT_EQ(box->toPlainText(), "Pick two or three!");
    }
    // One store tried for each change, each refused.
    EXPECT_EQ(watch->writes, QStringList({"UPDATE PREDMETNIKI", "UPDATE PREDMETNIKI"}));
    EXPECT_TRUE(FileBytes(path) == before) << "the file was written";
}

INSTANTIATE_TEST_SUITE_P(Holds, ReadOnlyProjectPagesTest,
                         ::testing::Values(Hold::WriteProtected, Hold::OtherProgram),
                         [](const ::testing::TestParamInfo<Hold>& info) {
                             return info.param == Hold::WriteProtected ? "WriteProtected"
                                                                       : "HeldByAnotherProgram";
                         });

// A school whose arrangement offers no elective to choose: the Forms pages list no unit, and
// their Directions box is the only stop of the page's chain.
class ReadOnlyFormsWithoutUnitsTest : public ReadOnlyProjectPagesTest {
  protected:
    void seedMore() override { project.db().execute("DELETE FROM IZBIRNI_NABORI_ODDELKI"); }
};

// Tab and Shift+Tab in a box with nowhere else to go are no text: the box keeps the focus and
// its text, nothing is said or written; a text typed there is refused once, as the page is
// left.
TEST_P(ReadOnlyFormsWithoutUnitsTest, TabInTheOnlyBoxOfThePageTypesNothing) {
    for (const int page : {core::page::kReportSelectionForms, core::page::kReportAssignments,
                           core::page::kReportUnassignedForms}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(showPage(page));
        QPlainTextEdit* box = directionsBox();
        ASSERT_TRUE(box && tabInto(box));
        const QString text = box->toPlainText();
        for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
            key(Qt::Key_Tab, modifiers);
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->toPlainText(), text);
        }
        expectNothingSaidOrWritten();
    }
    ASSERT_TRUE(showPage(core::page::kReportSelectionForms));
    QPlainTextEdit* box = directionsBox();
    ASSERT_TRUE(box && tabInto(box));
    EXPECT_EQ(box->toPlainText(), "Pick two");
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box, " or three");
    key(Qt::Key_Tab);
    EXPECT_EQ(box->toPlainText(), "Pick two or three");
    expectNothingSaidOrWritten();
    ASSERT_TRUE(showPage(core::page::kReportAssignments));
    EXPECT_EQ(dialogs->messageTexts().join("|").toStdString(),
              core::SubstituteHash(core::ReadOnlyProjectText(), path).toStdString());
    EXPECT_TRUE(FileBytes(path) == before) << "the file was written";
}

INSTANTIATE_TEST_SUITE_P(Holds, ReadOnlyFormsWithoutUnitsTest,
                         ::testing::Values(Hold::WriteProtected),
                         [](const ::testing::TestParamInfo<Hold>&) {
                             return std::string("WriteProtected");
                         });

}  // namespace
