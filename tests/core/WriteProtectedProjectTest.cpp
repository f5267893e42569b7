// A project that cannot be written here (the file without write permission, or a writable file
// in a folder that takes no new file) is offered read-only, as one that another program holds:
// the question names what is protected, and nothing writes the file or beside it, whoever runs
// the program (the tests run as root in CI, whom the system lets write anything).

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <utility>
#include <vector>

#include "OlderProjects.h"
#include "ProjectFilesFixture.h"
#include "core/OpenProject.h"
#include "core/ProjectLock.h"
#include "core/WriteTarget.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace dd::test {
namespace {

// Where a protected project lies, and what the planner is told is protected.
struct Protected {
    const char* what;
    QString path;
    QString named;
};

class WriteProtectedProjectTest : public ProjectFilesFixture {
  protected:
    void TearDown() override {
        QFile::setPermissions(dir.file("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        core::Project() = core::ProjectState();
        ProjectFilesFixture::TearDown();
    }

    // The file made by make as p.plr in a folder of its own (the program's files lie apart),
    // then protected: the file itself (0444), or its folder (0555) with the file writable.
    std::vector<Protected> Layouts(const std::function<void(const QString&)>& make) {
        const QString file = dir.file("open/p.plr");
        const QString folder = dir.file("locked");
        for (const QString& made : {dir.file("open"), folder}) {
            QDir().mkdir(made);
            make(made + "/p.plr");
        }
        chmod(file, 0444);
        chmod(folder, 0555);
        return {{"file", file, file}, {"folder", folder + "/p.plr", folder}};
    }
    static void chmod(const QString& path, mode_t mode) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    static QStringList Beside(const QString& path) {
        return QFileInfo(path).absoluteDir().entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    static mode_t Mode(const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    }
    const ShownMessage* Question() const {
        for (const ShownMessage& m : messages.shown)
            if (m.mode == core::kMsgQuestion) return &m;
        return nullptr;
    }
};

TEST_F(WriteProtectedProjectTest, IsOfferedReadOnlyNamingWhatIsProtectedAndNothingWritesIt) {
    for (const Protected& at : Layouts([](const QString& p) { MakeDatabase(p); })) {
        SCOPED_TRACE(at.what);
        const QByteArray bytes = FileBytes(at.path);
        const QStringList beside = Beside(at.path);
        const mode_t mode = Mode(at.path);

        messages.shown.clear();
        messages.answers = {core::kAnswerNo};
        EXPECT_FALSE(core::OpenProject(at.path));
        ASSERT_NE(Question(), nullptr);
        EXPECT_EQ(Question()->text.toStdString(),
                  std::string(at.named == at.path ? "File" : "Folder") +
                      " # is write protected.\r\n\r\nDo you want to open project # read-only?");
        EXPECT_EQ(Question()->arg1, QVariant(at.named));
        EXPECT_EQ(Question()->arg2, QVariant("p.plr"));
        EXPECT_FALSE(core::ProjectConnection().isOpen());
        EXPECT_FALSE(frame.menusOpen);

        messages.shown.clear();
        messages.answers = {core::kAnswerYes};
        ASSERT_TRUE(core::OpenProject(at.path));
        EXPECT_TRUE(core::Project().readOnly);
        EXPECT_TRUE(frame.caption.endsWith("p.plr (read-only)")) << qPrintable(frame.caption);
        // A save, the project's settings and the compaction: each says why, none writes.
        EXPECT_THROW(core::ProjectConnection().execute("INSERT INTO UCITELJI (ID, OZNAKA) "
                                                       "VALUES (5, 'ART1')"),
                     db::DbError);
        EXPECT_THROW(core::WriteIniAttribute(core::kIniSchoolName, "North"), db::DbError);
        core::CompactProject();
        EXPECT_TRUE(
            messages.has(core::kMsgWarning, QString::fromLatin1(core::kWriteProtectedProjectText)));
        // No copy of the program takes it for open for writing.
        core::ProjectLock other;
        EXPECT_TRUE(other.take(at.path));
        other.release();
        core::CloseProject();

        EXPECT_TRUE(FileBytes(at.path) == bytes) << "the file was written";
        EXPECT_EQ(Beside(at.path), beside);
        EXPECT_EQ(Mode(at.path), mode);
    }
}

// A project protected while it is open (the file made 0444, or its folder 0555) takes no more
// writes, whatever writes it and whoever runs the program: SQLite would write on through the
// descriptor it holds (and the superuser anywhere). Each write is refused naming what is
// protected, the file or the folder, and the file and its folder stay as they were.
TEST_F(WriteProtectedProjectTest, ProtectedWhileOpenEveryWriteIsRefusedNamingWhatIsProtected) {
    struct Layout {
        const char* what;
        QString path;
        QString protect;  // what is made write protected, and named
        mode_t mode;
        long error;  // the message's number (MGlavni.h)
    };
    const Layout layouts[] = {
        {"file", dir.file("open/p.plr"), dir.file("open/p.plr"), 0444, core::kErrWriteProtected},
        {"folder", dir.file("locked/p.plr"), dir.file("locked"), 0555,
         core::kErrFolderWriteProtected},
    };
    for (const Layout& at : layouts) {
        SCOPED_TRACE(at.what);
        QDir().mkdir(QFileInfo(at.path).path());
        MakeDatabase(at.path);
        ASSERT_TRUE(core::OpenProject(at.path));
        ASSERT_FALSE(core::Project().readOnly);
        db::Connection& c = core::ProjectConnection();
        c.execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (4, 'MAT1')");
        chmod(at.protect, at.mode);
        const QByteArray bytes = FileBytes(at.path);
        const QStringList beside = Beside(at.path);

        const std::pair<const char*, std::function<void()>> writes[] = {
            {"a statement of its own",
             [&] { c.execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (5, 'ART1')"); }},
            {"a transaction",
             [&] {
                 db::Transaction tx(c);
                 c.execute("UPDATE UCITELJI SET OZNAKA = 'X' WHERE ID = 4");
                 c.execute("DELETE FROM PREDMETI");
                 tx.commit();
             }},
            {"a setting of the project",
             [] { core::WriteIniAttribute(core::kIniSchoolName, "North"); }},
            {"a record saved",
             [&] {
                 db::Recordset rs;
                 rs.open(c, "SELECT * FROM UCITELJI WHERE ID = 4");
                 rs.setValue("OZNAKA", "Y");
                 rs.update();
             }},
        };
        for (const auto& [write, run] : writes) {
            SCOPED_TRACE(write);
            try {
                run();
                ADD_FAILURE() << "written";
            } catch (const db::DbError& e) {
                core::SetCurrentError(e);
                EXPECT_EQ(core::CurrentError().number, at.error);
                EXPECT_EQ(e.path(), at.protect);
                core::ClearCurrentError();
            }
            EXPECT_FALSE(c.inTransaction());
        }
        messages.shown.clear();
        core::CompactProject();
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_TRUE(messages.shown.last().text.contains(
            (at.error == core::kErrWriteProtected ? "File " : "Folder ") + at.protect +
            " is write protected."))
            << messages.shown.last().text.toStdString();
        EXPECT_EQ(c.path(), at.path) << "the project was closed";

        EXPECT_TRUE(FileBytes(at.path) == bytes) << "the file was written";
        EXPECT_EQ(Beside(at.path), beside);
        EXPECT_EQ(c.scalar("SELECT group_concat(OZNAKA) FROM UCITELJI"), QVariant("MAT1"));
        // Once the protection is taken off, the project takes writes again.
        chmod(at.protect, at.mode == 0444 ? 0644 : 0755);
        EXPECT_NO_THROW(c.execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (5, 'ART1')"));
        core::CloseProject();
    }
}

// An older project is upgraded into a new file put in its place, the old one kept as its
// backup beside it: neither may be written, so it is not opened, and the planner is told so at
// once, never first asked whether to open it read-only.
TEST_F(WriteProtectedProjectTest, AnOlderOneIsNeitherUpgradedNorBackedUp) {
    ASSERT_TRUE(core::OpenOptionDatabase());
    for (const Protected& at : Layouts([](const QString& p) { CreateOlderProject(p, 18); })) {
        SCOPED_TRACE(at.what);
        const QByteArray bytes = FileBytes(at.path);
        const QStringList beside = Beside(at.path);
        messages.shown.clear();
        messages.answers = {core::kAnswerYes, core::kAnswerYes};
        EXPECT_FALSE(core::OpenProject(at.path));
        EXPECT_TRUE(messages.has(core::kMsgWarning,
                                 "The project # must be upgraded, which cannot be done while it "
                                 "is write protected (the file or its folder)."));
        EXPECT_FALSE(messages.hasMode(core::kMsgQuestion)) << "asked before it was refused";
        EXPECT_FALSE(core::ProjectConnection().isOpen());
        EXPECT_TRUE(FileBytes(at.path) == bytes) << "the file was replaced";
        EXPECT_EQ(Beside(at.path), beside);
    }
}

// A new project of its name would replace it: refused naming what is protected, the file kept.
TEST_F(WriteProtectedProjectTest, ANewProjectIsNotPutInItsPlace) {
    ASSERT_TRUE(core::OpenOptionDatabase());
    for (const Protected& at : Layouts([](const QString& p) { MakeDatabase(p); })) {
        SCOPED_TRACE(at.what);
        const QByteArray bytes = FileBytes(at.path);
        const QStringList beside = Beside(at.path);
        messages.shown.clear();
        EXPECT_FALSE(core::NewEmptyProject(at.path));
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_EQ(messages.shown.last().text.toStdString(),
                  ("Project  '" + at.path + "' could not be created.\r\n" +
                   (at.named == at.path ? "File " : "Folder ") + at.named +
                   " is write protected.\r\nThe file was kept as it was.")
                      .toStdString());
        EXPECT_TRUE(FileBytes(at.path) == bytes) << "the file was replaced";
        EXPECT_EQ(Beside(at.path), beside);
    }
}

}  // namespace
}  // namespace dd::test
