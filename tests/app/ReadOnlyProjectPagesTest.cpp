// A project open read-only, because its file is write protected or because another copy of
// the program holds it, is looked at and printed whole: every page of every menu group shows
// without a message, the timetable pages show the timetable, the timetables print to a PDF,
// and nothing is asked of the file (no statement that would write it is even prepared), the
// file unchanged to the byte.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <optional>

#include "app/ProgramPagesFixture.h"
#include "app/SmallSchool.h"
#include "controls/VoDataGrid.h"
#include "controls/VoText.h"
#include "controls/VoTextMov.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/OpenProject.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/ProjectLock.h"
#include "platform/db/Connection.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/Twips.h"
#include "printing/ui/FIzpisUrnikovNastavitve.h"
#include "shell/MessageWindows.h"
#include "shell/WindowHelpers.h"
#include "support/EscDuringPrint.h"
#include "support/OptionFixture.h"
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

    // What the walk was told (message windows) and what it asked of the file, and the file.
    void expectNothingSaidOrWritten() {
        EXPECT_TRUE(dialogs->messageTexts().isEmpty())
            << dialogs->messageTexts().join("\n").toStdString();
        EXPECT_TRUE(watch->writes.isEmpty()) << watch->writes.join("\n").toStdString();
        EXPECT_TRUE(FileBytes(path) == before) << "the file was written";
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

// Reports, Time tables, Individual: the units' timetables print to a PDF as on a writable
// project; the lessons are not marked as printed in the file.
TEST_P(ReadOnlyProjectPagesTest, TheTimetablesPrintToAPdf) {
    test::TempDir dir;
    const QString pdf = dir.file("units.pdf");
    ASSERT_TRUE(showPage(core::page::kPrintTimetableSelection));
    ASSERT_TRUE(showPage(core::page::kPrintUnits));
    auto* printout =
        qobject_cast<printing::FIzpisUrnikovNastavitve*>(nav->CurrentChildForm());
    ASSERT_TRUE(printout);
    const QStringList units = core::ProjectConnection()
                                  .scalar("SELECT group_concat(ID) FROM (SELECT ID FROM ODDELKI "
                                          "ORDER BY OZNAKA LIMIT 3)")
                                  .toString()
                                  .split(',');
    for (const QString& unit : units) printout->IzborMTB()->AddItem(unit.toInt());
    printout->IzborMTB()->SetInnerFocus(0);
    dialogs->answerPath(pdf);
    {
        // The preview prints on Enter, as the planner asks it to.
        test::ModalAnswers preview(Qt::Key_Return);
        key(Qt::Key_F5);
        EXPECT_EQ(preview.shown.size(), 1) << "the preview";
    }
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << "no PDF";
    EXPECT_TRUE(printed.readAll().startsWith("%PDF-"));
    // The file dialog's question is no message.
    EXPECT_TRUE(dialogs->messageTexts().isEmpty())
        << dialogs->messageTexts().join("\n").toStdString();
    EXPECT_TRUE(watch->writes.isEmpty()) << watch->writes.join("\n").toStdString();
    EXPECT_TRUE(FileBytes(path) == before) << "the file was written";
}

INSTANTIATE_TEST_SUITE_P(Holds, ReadOnlyProjectPagesTest,
                         ::testing::Values(Hold::WriteProtected, Hold::OtherProgram),
                         [](const ::testing::TestParamInfo<Hold>& info) {
                             return info.param == Hold::WriteProtected ? "WriteProtected"
                                                                       : "HeldByAnotherProgram";
                         });

}  // namespace
