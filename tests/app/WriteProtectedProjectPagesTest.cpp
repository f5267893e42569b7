// A project without write permission, opened as the planner opens it: he is asked whether to
// open it read-only, and then a record saved by the page's keys (F5, a letter, F12) is refused
// saying why, the file unchanged to the byte, whoever runs the program (root in CI, whom the
// system lets write anything). So is a save of a project whose file or folder was protected
// while it was open, the message naming what is protected.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>
#include <utility>

#include "app/ProgramPagesFixture.h"
#include "calendar/DateEntry.h"
#include "calendar/Holidays.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/OpenProject.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/WriteFault.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/gui/DialogBackend.h"
#include "shell/MessageWindows.h"
#include "substitutions/AbsenceRegister.h"
#include "support/FullDisk.h"

using namespace dd;

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WriteProtectedProjectPagesTest : public test::ProgramPagesFixture {
  protected:
    void SetUp() override {
        ProgramPagesFixture::SetUp();
        project.subject("MAT", "Mathematics");
        core::CloseConnection(core::ProjectConnection());
        ASSERT_EQ(::chmod(QFile::encodeName(project.path()).constData(), 0444), 0);
        ASSERT_TRUE(openNavigation(1040, 700));
    }
    void TearDown() override {
        NavigationFixture::TearDown();
        core::CloseProject();
        core::Project() = core::ProjectState();
    }

    // The program's message windows over the scripted dialogs, which record what was said.
    gui::ScopedScriptedDialogs dialogs;
    shell::ui::MessageWindows messageWindows;
};

TEST_F(WriteProtectedProjectPagesTest, OpensReadOnlyAfterAQuestionAndASaveSaysWhyWritingNothing) {
    const QString path = project.path();
    const QByteArray before = Bytes(path);
    dialogs->answerButton(0);  // Yes
    ASSERT_TRUE(core::OpenProject(path));
    ASSERT_EQ(dialogs->messageTexts().size(), 1);
    EXPECT_EQ(dialogs->messageTexts()[0].toStdString(),
              ("File  '" + path +
               "' is write protected.\r\n\r\nDo you want to open project  'project.plr' "
               "read-only?")
                  .toStdString());
    EXPECT_TRUE(core::Project().readOnly);

    // Edit, Elementary data, Subjects (Ctrl+3); edit the subject, a letter, save.
    ASSERT_TRUE(showPage(core::page::kSubjects));
    key(Qt::Key_F5);
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), "x");
    key(Qt::Key_F12);

    const QStringList said = dialogs->messageTexts();
    ASSERT_EQ(said.size(), 2) << said.join("|").toStdString();
    EXPECT_EQ(said[1].toStdString(),
              core::SubstituteHash(QString::fromLatin1(core::kWriteProtectedProjectText), path)
                  .toStdString());
    EXPECT_TRUE(Bytes(path) == before) << "the file was written";
    EXPECT_EQ(core::ProjectConnection().scalar("SELECT group_concat(OZNAKA) FROM PREDMETI"),
              QVariant("MAT"));
}

// A writable copy of the project in a folder of its own, open in the program; then its file
// (0444) or its folder (0555) is protected, as another user or the planner does meanwhile.
class ProtectedWhileOpenPagesTest : public test::ProgramPagesFixture {
  protected:
    void SetUp() override {
        ProgramPagesFixture::SetUp();
        project.subject("MAT", "Mathematics");
        core::CloseConnection(core::ProjectConnection());
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(QFile::copy(project.path(), path));
        ASSERT_TRUE(openNavigation(1040, 700));
        ASSERT_TRUE(core::OpenProject(path));
        ASSERT_FALSE(core::Project().readOnly);
    }
    void TearDown() override {
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        NavigationFixture::TearDown();
        core::CloseProject();
        core::Project() = core::ProjectState();
    }

    // Protects what with mode, then saves a subject by the page's keys: the one message the
    // planner is shown.
    QStringList SaveAfterProtecting(const QString& what, mode_t mode) {
        EXPECT_TRUE(showPage(core::page::kSubjects));
        EXPECT_EQ(::chmod(QFile::encodeName(what).constData(), mode), 0);
        before = Bytes(path);
        key(Qt::Key_F5);
        EXPECT_TRUE(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), "x");
        key(Qt::Key_F12);
        return dialogs->messageTexts();
    }

    gui::ScopedScriptedDialogs dialogs;
    shell::ui::MessageWindows messageWindows;
    QString folder = program->dir.file("school");
    QString path = folder + "/p.plr";
    QByteArray before;
};

TEST_F(ProtectedWhileOpenPagesTest, ASaveAfterTheFileIsProtectedIsRefusedNamingTheFile) {
    const QStringList said = SaveAfterProtecting(path, 0444);
    ASSERT_EQ(said.size(), 1) << said.join("|").toStdString();
    EXPECT_EQ(said[0].toStdString(),
              ("File  '" + path + "' is write protected.\r\nRemove protection and try again.")
                  .toStdString());
    EXPECT_TRUE(Bytes(path) == before) << "the file was written";
    EXPECT_EQ(core::ProjectConnection().scalar("SELECT group_concat(OZNAKA) FROM PREDMETI"),
              QVariant("MAT"));
}

TEST_F(ProtectedWhileOpenPagesTest, ASaveAfterTheFolderIsProtectedIsRefusedNamingTheFolder) {
    const QStringList said = SaveAfterProtecting(folder, 0555);
    ASSERT_EQ(said.size(), 1) << said.join("|").toStdString();
    EXPECT_EQ(said[0].toStdString(),
              ("Folder  '" + folder +
               "' of the project is write protected.\r\nRemove protection and try again.")
                  .toStdString());
    EXPECT_TRUE(Bytes(path) == before) << "the file was written";
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"p.plr"});
}

// A save that the project's disk has no room for says so and that the project was kept as it
// was: SQLite took the write back whole, and the record stays open for another try.
TEST_F(ProtectedWhileOpenPagesTest, ASaveOnAFullDiskSaysTheProjectWasKept) {
    ASSERT_TRUE(showPage(core::page::kSubjects));
    before = Bytes(path);
    db::Connection& conn = core::ProjectConnection();
    {
        test::FullDisk disk;
        // The disk is full for the connections opened from here on.
        conn.open(path);
        key(Qt::Key_F5);
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), "x");
        key(Qt::Key_F12);
        EXPECT_GT(disk.refusedWrites(), 0) << "no journal was written";
        conn.close();
    }
    conn.open(path);
    EXPECT_EQ(dialogs->messageTexts().join("|").toStdString(),
              ("The disk of file  '" + path +
               "' is full.\r\nThe project was kept as it was.\r\nFree some space and try again.")
                  .toStdString());
    EXPECT_TRUE(Bytes(path) == before) << "the file was written";
    EXPECT_EQ(conn.scalar("SELECT group_concat(OZNAKA) FROM PREDMETI"), QVariant("MAT"));
}

// The subsystems' own writes of the project (the calendar's holidays, a teacher's absence) are
// judged as a page's save is: refused naming the file, nothing written.
TEST_F(ProtectedWhileOpenPagesTest, TheSubsystemsWritesAreRefusedAsAPagesSaveIs) {
    db::Connection& conn = core::ProjectConnection();
    conn.execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (9, 'T9')");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    before = Bytes(path);
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"holidays",
         [&] {
             calendar::AddHoliday(conn, "Winter",
                                  calendar::DateRange{QDate(2026, 12, 24), QDate(2026, 12, 31)},
                                  true);
         }},
        {"an absence",
         [&] {
             substitutions::ApplyAbsenceRange(conn, substitutions::AbsenceKind::Teachers,
                                              QDate(2026, 12, 15), 9, 1, 3, true);
         }},
    };
    for (const auto& [write, run] : writes) {
        SCOPED_TRACE(write);
        try {
            run();
            ADD_FAILURE() << "written";
        } catch (const db::DbError& e) {
            EXPECT_EQ(core::WriteFaultOf(e), core::WriteFault::WriteProtected);
            EXPECT_EQ(e.path(), path);
        }
    }
    EXPECT_TRUE(Bytes(path) == before) << "the file was written";
}

}  // namespace
