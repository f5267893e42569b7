// Every file the program writes is judged by one rule before its first byte, whoever runs the
// program (the tests run as root in CI, whom the system lets write anything): the option
// database as the project is, nothing created beside a file whose write is refused, and each
// refusal naming its true cause.

#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <utility>

#include "ProjectFilesFixture.h"
#include "core/OpenProject.h"
#include "core/WriteFault.h"
#include "core/WriteTarget.h"
#include "platform/db/DbError.h"
#include "support/FullDisk.h"

namespace dd::test {
namespace {

// Whatever happens to the names in a folder while the object lives: a file created, written,
// removed or renamed there (a journal made and removed again among them).
class FolderWatch {
  public:
    explicit FolderWatch(const QString& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(::inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                                     IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM |
                                         IN_MOVED_TO | IN_ATTRIB)) {}
    ~FolderWatch() { ::close(fd_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool watching() const { return fd_ >= 0 && watch_ >= 0; }
    // The names of the events since the last call ("" for the folder itself).
    QStringList events() {
        QStringList names;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                names << QString::fromLocal8Bit(event->len ? event->name : "");
                at += sizeof(inotify_event) + event->len;
            }
        return names;
    }

  private:
    int fd_;
    int watch_;
};

// The messages as recorded, with the number of the error each one of the current error shows.
class NumberedMessages : public RecordingMessages {
  public:
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool quote) override {
        numbers << ((mode & 0xff) == core::kMsgCurrentError ? core::CurrentError().number : 0);
        return RecordingMessages::showMessage(mode, text, arg1, arg2, quote);
    }
    QList<long> numbers;
};

void ChangeMode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

timespec ModifiedAt(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

bool operator==(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

class FileProtectionTest : public ProjectFilesFixture {
  protected:
    void SetUp() override {
        ProjectFilesFixture::SetUp();
        core::setMessageHandler(&numbered);
    }
    void TearDown() override {
        for (const QString& path : restore) ::chmod(QFile::encodeName(path).constData(), 0755);
        core::Project() = core::ProjectState();
        ProjectFilesFixture::TearDown();
    }
    // The message of the current error that the last refusal showed: its number and file.
    const ShownMessage* LastError(long* number) const {
        for (qsizetype i = numbered.shown.size() - 1; i >= 0; --i)
            if (numbered.shown[i].mode == core::kMsgCurrentError) {
                *number = numbered.numbers[i];
                return &numbered.shown[i];
            }
        return nullptr;
    }

    NumberedMessages numbered;
    QStringList restore;  // made writable again after the test
};

// pl.opm protected before the start or while the program runs, the file or its folder: the
// program starts, and each write of it (the preferences saved as the default, a setting) is
// refused with the message naming what is protected; nothing is created in the folder, and the
// file stays as it was to the byte.
TEST_F(FileProtectionTest, TheOptionDatabaseIsJudgedAsTheProjectIs) {
    const QString options = core::Paths().optionDbPath;
    const QString folder = QFileInfo(options).absolutePath();
    struct Case {
        const char* what;
        bool beforeStart;
        QString protect;  // made write protected, and named
        mode_t mode;
        long error;
    };
    const Case cases[] = {
        {"the file before the start", true, options, 0444, core::kErrWriteProtected},
        {"the file while the program runs", false, options, 0444, core::kErrWriteProtected},
        {"its folder while the program runs", false, folder, 0555,
         core::kErrOptionFolderWriteProtected},
    };
    for (const Case& at : cases) {
        SCOPED_TRACE(at.what);
        core::OptionConnection().close();
        QFile::remove(options);
        ASSERT_TRUE(QFile::copy(core::Paths().optionTemplatePath, options));
        ChangeMode(options, 0644);
        const QString project = MakeProject(QString("p%1.plr").arg(&at - cases));
        restore << at.protect;
        if (at.beforeStart) ChangeMode(at.protect, at.mode);
        ASSERT_TRUE(core::OpenOptionDatabase());
        ASSERT_TRUE(core::OpenProject(project));
        if (!at.beforeStart) ChangeMode(at.protect, at.mode);
        const QByteArray bytes = FileBytes(options);
        const timespec modified = ModifiedAt(folder);
        FolderWatch watch(folder);
        ASSERT_TRUE(watch.watching());

        const std::pair<const char*, std::function<void()>> writes[] = {
            {"save preferences", [] { core::SavePreferencesAsDefault(); }},
            {"a setting",
             [] {
                 try {
                     core::WriteIniAttribute(core::kIniSchoolName, "North",
                                             &core::OptionConnection());
                 } catch (const db::DbError& e) {
                     core::ReportError(e);
                 }
             }},
        };
        for (const auto& [write, run] : writes) {
            SCOPED_TRACE(write);
            numbered.shown.clear();
            numbered.numbers.clear();
            run();
            long number = 0;
            const ShownMessage* shown = LastError(&number);
            ASSERT_NE(shown, nullptr) << "not refused";
            EXPECT_EQ(number, at.error);
            EXPECT_EQ(shown->arg1, QVariant(at.protect));
            EXPECT_FALSE(numbered.has(core::kMsgCloseProgress, "Preferences saved."));
            EXPECT_FALSE(core::OptionConnection().inTransaction());
        }
        EXPECT_TRUE(FileBytes(options) == bytes) << "the option database was written";
        EXPECT_EQ(watch.events().join(" ").toStdString(), "") << "written beside it";
        EXPECT_TRUE(ModifiedAt(folder) == modified);
        // Once a protection set while it was open is taken off, the preferences are saved again
        // (one set before the start holds for the run, as a protected project opened read-only
        // stays so until it is opened again).
        ChangeMode(at.protect, at.mode == 0444 ? 0644 : 0755);
        if (!at.beforeStart) {
            numbered.shown.clear();
            core::SavePreferencesAsDefault();
            EXPECT_TRUE(numbered.has(core::kMsgCloseProgress, "Preferences saved."));
        }
        core::CloseProject();
    }
}

// An outdated option database is renewed by a new file put in its place: a protected one is
// not, whoever runs the program; the start ends naming it, the file and its folder as they were.
TEST_F(FileProtectionTest, AProtectedOutdatedOptionDatabaseIsNotRenewed) {
    const QString options = core::Paths().optionDbPath;
    ASSERT_TRUE(QFile::copy(core::Paths().optionTemplatePath, options));
    ChangeMode(options, 0644);
    Exec(options, {"UPDATE INI SET VREDNOST = '18' WHERE ATRIBUT = 'Verzija'"});
    ChangeMode(options, 0444);
    restore << options;
    const QByteArray bytes = FileBytes(options);
    const QStringList beside = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::NoDotAndDotDot);

    EXPECT_FALSE(core::OpenOptionDatabase());
    long number = 0;
    const ShownMessage* shown = LastError(&number);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(number, core::kErrWriteProtected);
    EXPECT_EQ(shown->arg1, QVariant(options));
    EXPECT_TRUE(FileBytes(options) == bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              beside);
}

// A project whose folder is made write protected while it is open: every write of it, the
// compaction among them, is refused naming the folder before SQLite creates anything there, so
// the folder's names and its time of change stay as they were.
TEST_F(FileProtectionTest, ARefusedWriteLeavesTheFolderAsItWas) {
    const QString folder = dir.file("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    restore << folder;
    const QString project = folder + "/p.plr";
    MakeDatabase(project);
    ASSERT_TRUE(core::OpenProject(project));
    db::Connection& c = core::ProjectConnection();
    ChangeMode(folder, 0555);
    const QByteArray bytes = FileBytes(project);
    const timespec modified = ModifiedAt(folder);
    FolderWatch watch(folder);
    ASSERT_TRUE(watch.watching());

    const std::pair<const char*, std::function<void()>> writes[] = {
        {"a statement",
         [&] {
             try {
                 c.execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (5, 'ART1')");
                 ADD_FAILURE() << "written";
             } catch (const db::DbError& e) {
                 core::ReportError(e);
             }
         }},
        {"a transaction",
         [&] {
             try {
                 db::Transaction tx(c);
                 c.execute("UPDATE UCITELJI SET OZNAKA = 'X'");
                 c.execute("DELETE FROM PREDMETI");
                 tx.commit();
                 ADD_FAILURE() << "written";
             } catch (const db::DbError& e) {
                 core::ReportError(e);
             }
         }},
        {"the compaction", [] { core::CompactProject(); }},
    };
    for (const auto& [write, run] : writes) {
        SCOPED_TRACE(write);
        numbered.shown.clear();
        run();
        ASSERT_FALSE(numbered.shown.isEmpty());
        const ShownMessage& shown = numbered.shown.last();
        EXPECT_TRUE(shown.arg1 == QVariant(folder) || shown.text.contains("Folder " + folder))
            << shown.text.toStdString();
        EXPECT_EQ(watch.events().join(" ").toStdString(), "") << "written beside the project";
        EXPECT_TRUE(ModifiedAt(folder) == modified);
    }
    EXPECT_TRUE(FileBytes(project) == bytes);
    EXPECT_EQ(c.path(), project) << "the project was closed";
}

// Each refusal says its true cause, naming what the planner can act on.

// Another user's project in a shared (sticky) folder: written where it is (F12), but never
// replaced (the compaction), whoever runs the program; the folder is named, and why.
TEST_F(FileProtectionTest, ASharedFolderIsNamedWithItsRule) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user's needs the superuser to make";
    constexpr uid_t kNobody = 65534;
    const QString folder = dir.file("shared");
    ASSERT_TRUE(QDir().mkdir(folder));
    ChangeMode(folder, 01777);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
    const QString project = folder + "/p.plr";
    MakeDatabase(project);
    ChangeMode(project, 0666);
    ASSERT_EQ(::chown(QFile::encodeName(project).constData(), kNobody, kNobody), 0);

    const core::WriteCheck check = core::CheckWriteTarget(project);
    EXPECT_EQ(check.refusal, core::WriteRefusal::SharedFolder);
    EXPECT_EQ(check.message().toStdString(),
              "Folder " + folder.toStdString() + " is shared (sticky), and file " +
                  project.toStdString() +
                  " in it belongs to another user: only its owner may replace it there.");
    EXPECT_FALSE(check.protects());

    ASSERT_TRUE(core::OpenProject(project));
    EXPECT_FALSE(core::Project().readOnly);
    EXPECT_NO_THROW(
        core::ProjectConnection().execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (5, 'A')"));
    const QByteArray bytes = FileBytes(project);
    numbered.shown.clear();
    core::CompactProject();
    ASSERT_FALSE(numbered.shown.isEmpty());
    const QString said = numbered.shown.last().text;
    EXPECT_TRUE(said.contains(check.message())) << said.toStdString();
    EXPECT_FALSE(said.contains("write protected")) << said.toStdString();
    EXPECT_TRUE(FileBytes(project) == bytes);
    EXPECT_EQ(core::ProjectConnection().path(), project);
    // Said alone (a write reported as the current error), it names the folder and the file.
    try {
        core::ThrowIfNotReplaceable(project);
        ADD_FAILURE() << "not refused";
    } catch (const db::DbError& e) {
        numbered.shown.clear();
        numbered.numbers.clear();
        core::ReportError(e);
        long number = 0;
        const ShownMessage* shown = LastError(&number);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(number, core::kErrSharedFolder);
        EXPECT_EQ(shown->arg1, QVariant(folder));
        EXPECT_EQ(shown->arg2, QVariant(project));
    }
}

// A project on a file system mounted read-only: offered read-only saying so, and a write of it
// says so too, never "write protected ... Remove protection". Run in a mount namespace of its
// own, where the test mounts a file system and makes it read-only.
TEST_F(FileProtectionTest, AReadOnlyFileSystemIsSaidAsSuch) {
    const OwnFileSystem fs = RunInOwnFileSystem(dir.file("mounted"));
    if (!fs.skipped.isEmpty()) GTEST_SKIP() << fs.skipped.toStdString();
    if (fs.mounted.isEmpty()) return;  // checked in the run inside
    const QString project = fs.mounted + "/p.plr";
    MakeDatabase(project);
    if (::mount(nullptr, QFile::encodeName(fs.mounted).constData(), nullptr,
                MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "the file system cannot be made read-only here";
    const QByteArray bytes = FileBytes(project);

    const core::WriteCheck check = core::CheckWriteTarget(project);
    EXPECT_EQ(check.refusal, core::WriteRefusal::ReadOnlyFileSystem);
    EXPECT_EQ(check.message().toStdString(),
              "File " + project.toStdString() + " is on a file system that is mounted read-only.");

    numbered.answers = {core::kAnswerYes};
    ASSERT_TRUE(core::OpenProject(project));
    ASSERT_FALSE(numbered.shown.isEmpty());
    EXPECT_EQ(numbered.shown.first().text.toStdString(),
              "File # is on a file system that is mounted read-only.\r\n\r\nDo you want to open "
              "project # read-only?");
    EXPECT_EQ(core::ReadOnlyProjectText(),
              QString::fromLatin1(core::kReadOnlyFileSystemProjectText));
    EXPECT_EQ(core::CannotWriteMessage(core::WriteFault::ReadOnlyFileSystem).toStdString(),
              "File # is on a file system that is mounted read-only.\r\nCopy the file to a "
              "writable disk, or have its file system mounted writable, and try again.");
    try {
        core::ThrowIfNotReplaceable(project);
        ADD_FAILURE() << "not refused";
    } catch (const db::DbError& e) {
        EXPECT_EQ(core::WriteFaultOf(e), core::WriteFault::ReadOnlyFileSystem);
        core::SetCurrentError(e);
        EXPECT_EQ(core::CurrentError().number, core::kErrReadOnlyFileSystem);
        core::ClearCurrentError();
    }
    core::CloseProject();
    EXPECT_TRUE(FileBytes(project) == bytes);
}

// A path too long for the database reached through a link of a short name: the message names
// the long path the link leads to, which is what the planner must shorten.
TEST_F(FileProtectionTest, APathTooLongNamesWhereTheLinkLeads) {
    QString folder = dir.path();
    while (folder.toUtf8().size() < 620) folder += '/' + QString(60, 'f');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString project = folder + "/p.plr";
    ASSERT_TRUE(QFile::copy(MakeProject("made.plr"), project));
    const QString link = dir.file("short.plr");
    ASSERT_TRUE(QFile::link(project, link));

    numbered.shown.clear();
    EXPECT_FALSE(core::OpenProject(link));
    ASSERT_TRUE(numbered.has(core::kMsgWarning, QString::fromLatin1(core::kDatabasePathTooLongText)));
    EXPECT_EQ(numbered.shown.first().arg1, QVariant(QFileInfo(project).canonicalFilePath()));
}

}  // namespace
}  // namespace dd::test
