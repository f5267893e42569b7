// Two programs on one project: the second one is told that the project is open in the other
// and opens it read-only or not at all; the mark never outlives a program that crashed; a
// compaction keeps the mark and the other program's writes say what happened to the file.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "ProjectFilesFixture.h"
#include "core/ProjectLock.h"
#include "platform/db/DbError.h"

namespace dd::test {
namespace {

class ProjectLockTest : public ProjectFilesFixture {
  protected:
    void TearDown() override {
        core::SetProjectLockWatcher(nullptr);
        core::OpenProjectLock().release();
        core::Project() = core::ProjectState();
        ProjectFilesFixture::TearDown();
    }
    // The database error of a write through connection, reported as a page reports it.
    db::DbError::Kind reportedWrite(db::Connection& connection) {
        try {
            connection.execute("UPDATE INI SET VREDNOST = 'x' WHERE ATRIBUT = 'Verzija'");
        } catch (const db::DbError& e) {
            core::ReportError(e);
            return e.kind();
        }
        ADD_FAILURE() << "the write went through";
        return db::DbError::Kind::Other;
    }

    // Free pages in the open project, so that a compaction writes a smaller file in its place.
    static void LeaveFreePages() {
        db::Transaction tx(core::ProjectConnection());
        for (int i = 100; i < 400; ++i)
            core::ProjectConnection().execute(
                "INSERT INTO UCITELJI (ID, OZNAKA, IME) VALUES (?, ?, ?)",
                {i, QString("T%1").arg(i), QString(40, 'n')});
        core::ProjectConnection().execute("DELETE FROM UCITELJI");
        tx.commit();
    }

    const QString question = QStringLiteral(
        "The project # is open in another program.\r\n\r\nDo you want to open it read-only?");
};

TEST_F(ProjectLockTest, ASecondProgramIsToldAndOpensTheProjectReadOnlyOrNotAtAll) {
    const QString path = MakeProject("school.plr");
    core::ProjectLock otherProgram;
    ASSERT_TRUE(otherProgram.take(path));
    // No new project is written over it.
    MakeDatabase(core::Paths().optionDbPath);
    Exec(path, {"INSERT INTO UCITELJI (ID, OZNAKA) VALUES (5, 'ART1')"});
    EXPECT_FALSE(core::NewEmptyProject(path));
    EXPECT_TRUE(messages.has(core::kMsgWarning, "The project # is open in another program."));
    EXPECT_EQ(Scalar(path, "SELECT count(*) FROM UCITELJI").toInt(), 1);

    messages.shown.clear();
    messages.answers = {core::kAnswerNo};
    EXPECT_FALSE(core::OpenProject(path));
    ASSERT_TRUE(messages.has(core::kMsgQuestion, question));
    EXPECT_EQ(messages.shown.first().arg1, QVariant(path));
    EXPECT_FALSE(core::ProjectConnection().isOpen());
    EXPECT_FALSE(frame.menusOpen);

    messages.shown.clear();
    messages.answers = {core::kAnswerYes};
    ASSERT_TRUE(core::OpenProject(path));
    EXPECT_TRUE(core::Project().readOnly);
    EXPECT_TRUE(frame.caption.endsWith("school.plr (read-only)")) << qPrintable(frame.caption);
    // Its writes are refused with the reason, naming the file; the other program's are not.
    EXPECT_EQ(reportedWrite(core::ProjectConnection()), db::DbError::Kind::ReadOnlyOpen);
    EXPECT_EQ(messages.shown.last().mode, core::kMsgCurrentError);
    EXPECT_EQ(messages.shown.last().arg1, QVariant(path));
    core::CompactProject();
    EXPECT_TRUE(messages.has(core::kMsgWarning, QString::fromLatin1(core::kReadOnlyProjectText)));
    EXPECT_EQ(Scalar(path, "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Verzija'"), QVariant("19"));

    // Once the other program has closed it, opening it again opens it for writing and marks it.
    otherProgram.release();
    messages.shown.clear();
    ASSERT_TRUE(core::OpenProject(path));
    EXPECT_FALSE(core::Project().readOnly);
    EXPECT_FALSE(messages.hasMode(core::kMsgQuestion));
    EXPECT_FALSE(otherProgram.take(path));
    core::CloseProject();
    EXPECT_TRUE(otherProgram.take(path));
}

TEST_F(ProjectLockTest, AProgramThatCrashedLeavesNoMarkBehind) {
    const QString path = MakeProject("school.plr");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        core::ProjectLock lock;
        const char took = lock.take(path) ? 'y' : 'n';
        (void)!write(ready[1], &took, 1);
        for (;;) pause();
    }
    char took = 0;
    ASSERT_EQ(read(ready[0], &took, 1), 1);
    EXPECT_EQ(took, 'y');
    core::ProjectLock mine;
    EXPECT_FALSE(mine.take(path));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(mine.take(path));
}

TEST_F(ProjectLockTest, CompactionKeepsTheMarkAndTheOtherProgramsWritesNameTheReplacedFile) {
    const QString path = MakeProject("school.plr");
    ASSERT_TRUE(core::OpenProject(path));
    LeaveFreePages();
    // A program that opened the file before the compaction (one that ignores the mark).
    db::Connection before;
    before.open(path);
    core::CompactProject();
    ASSERT_TRUE(core::ProjectConnection().isOpen());
    core::ProjectLock otherProgram;
    EXPECT_FALSE(otherProgram.take(path));

    messages.shown.clear();
    EXPECT_EQ(reportedWrite(before), db::DbError::Kind::Replaced);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.last().arg1, QVariant(path));
    EXPECT_EQ(Scalar(path, "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Verzija'"), QVariant("19"));
}

static ino_t Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A tool writing the project through SQLite (its transaction begun) keeps a new project from
// replacing it: the tool's commit lands in the file it began in, which stays the project.
TEST_F(ProjectLockTest, ATransactionOfAnotherProgramKeepsTheProjectFromBeingReplaced) {
    const QString path = MakeProject("school.plr");
    MakeDatabase(core::Paths().optionDbPath);
    const ino_t before = Inode(path);
    db::Connection tool;
    tool.open(path);
    tool.execute("BEGIN EXCLUSIVE");
    tool.execute("INSERT INTO UCITELJI (ID, OZNAKA) VALUES (7, 'TOOL')");
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(core::NewEmptyProject(path));
    EXPECT_LT(waited.elapsed(), 2000);  // a moment, not the usual wait for a busy file
    EXPECT_TRUE(messages.has(core::kMsgWarning, "The project # is open in another program."));
    EXPECT_FALSE(core::ProjectConnection().isOpen());
    EXPECT_EQ(Inode(path), before);
    tool.execute("COMMIT");
    tool.close();
    EXPECT_EQ(Scalar(path, "SELECT count(*) FROM UCITELJI WHERE OZNAKA = 'TOOL'").toInt(), 1);
    // Once the tool is done the project can be replaced, and the claim leaves nothing held.
    EXPECT_TRUE(core::NewEmptyProject(path));
    EXPECT_NE(Inode(path), before);
    EXPECT_EQ(Scalar(path, "SELECT count(*) FROM UCITELJI WHERE OZNAKA = 'TOOL'").toInt(), 0);
}

// A program writing the open project through SQLite (its transaction begun, a row written)
// keeps the compaction from replacing the file: the compaction is refused as any replacement
// of a project another program holds, and the program's commit lands in the project.
TEST_F(ProjectLockTest, CompactionLeavesAProjectAnotherProgramIsWritingAsItIs) {
    for (const char* begin : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(begin);
        const QString path = MakeProject(QString("school %1.plr").arg(begin));
        ASSERT_TRUE(core::OpenProject(path));
        LeaveFreePages();
        const ino_t before = Inode(path);
        SqliteClient tool;
        if (!tool.begin(path, begin, "INSERT INTO UCITELJI (ID, OZNAKA) VALUES (7, 'TOOL')"))
            GTEST_SKIP() << "no sqlite3 shell to write the project";
        messages.shown.clear();
        core::CompactProject();
        EXPECT_TRUE(messages.has(core::kMsgWarning, "The project # is open in another program."));
        EXPECT_FALSE(messages.has(core::kMsgInfo, "Project # has been compressed."));
        EXPECT_FALSE(messages.hasMode(core::kMsgError));
        EXPECT_EQ(Inode(path), before);
        EXPECT_TRUE(core::ProjectConnection().isOpen());
        EXPECT_TRUE(core::OpenProjectLock().holds(path));
        EXPECT_EQ(tool.commit(), QString());
        EXPECT_EQ(Scalar(path, "SELECT count(*) FROM UCITELJI WHERE OZNAKA = 'TOOL'").toInt(), 1);
        core::CloseProject();
    }
}

// From the claim on the old file to the open project on the new one, the file at the name is
// never without the mark: every change of a mark is watched, and after each another program
// (a descriptor of its own) tries to take the file.
TEST_F(ProjectLockTest, TheClaimHandsItsMarkToTheOpenWithoutAMomentBetween) {
    const QString path = MakeProject("school.plr");
    MakeDatabase(core::Paths().optionDbPath);
    // A new project over a file no program has open, and over the project open here, which
    // lets go of its file only when the new one is in place.
    for (const bool openHere : {false, true}) {
        SCOPED_TRACE(openHere ? "over the project open here" : "over a file");
        if (openHere) ASSERT_TRUE(core::OpenProject(path));
        int watched = 0;
        QStringList unmarked;
        core::SetProjectLockWatcher([&] {
            ++watched;
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) unmarked << QString::number(watched);
            ::close(fd);
        });
        ASSERT_TRUE(core::NewEmptyProject(path));
        core::SetProjectLockWatcher(nullptr);
        EXPECT_GT(watched, 1);
        EXPECT_TRUE(unmarked.isEmpty())
            << "unmarked after change " << qPrintable(unmarked.join(", "));
        EXPECT_TRUE(core::OpenProjectLock().holds(path));
        core::ProjectLock otherProgram;
        EXPECT_FALSE(otherProgram.take(path));
        core::CloseProject();
    }
}

}  // namespace
}  // namespace dd::test
