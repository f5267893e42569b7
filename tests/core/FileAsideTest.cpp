// The files built beside their targets: the clean-up removes only what a stopped program of
// ours left, never a file of another name nor one another program is building now, and what
// is put in place gets the permissions of a new file or keeps those of the file it replaces.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "ProjectFilesFixture.h"
#include "core/FileAside.h"
#include "core/ImportSelection.h"
#include "platform/db/DbError.h"

namespace dd::core {
namespace {

// The user's umask for the life of the object.
class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    mode_t previous_;
};

mode_t ModeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 07777;
    return st.st_mode & 07777;
}

void SetMode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A lock as another program building the file holds it: on an open file description of its
// own, which the clean-up's description cannot take.
class HeldLock {
  public:
    explicit HeldLock(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    int fd_;
};

class FileAsideTest : public test::ProjectFilesFixture {
  protected:
    QStringList Files() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }
};

TEST_F(FileAsideTest, TheCleanUpRemovesOnlyIdleLeftoversOfItsOwnNames) {
    const QString target = dir.file("report.csv");
    WriteBytes(target, "old");
    struct Case {
        const char* name;
        bool removed;
        const char* why;
    };
    const QList<Case> cases = {
        {"report.csv.writing-mynotes.txt", false, "the planner's notes"},
        {"report.csv.writing-Ab12C", false, "five letters"},
        {"report.csv.writing-Ab12Cde", false, "seven letters"},
        {"report.csv.writing-Ab_2Cd", false, "a sign no built name holds"},
        {"report.csv.writing-Ab12Cd.bak", false, "a name that goes on"},
        {"report.csv.copying-Ab12Cd", false, "another work"},
        {"report.csv.writing-Ab12Cd", true, "left by a stopped program"},
        {"report.csv.writing-Ab12Cd-journal", true, "its journal"},
        {"report.csv.writing-Zz9yX8-journal", true, "a journal whose file is gone"},
        {"report.csv.writing-Busy01", false, "being built by another program"},
        {"report.csv.writing-Busy01-journal", false, "the journal of the one being built"},
    };
    for (const Case& c : cases) WriteBytes(dir.file(c.name), c.why);
    // A link of a built file's name is no file of ours, and the file it leads to stays.
    WriteBytes(dir.file("mine.txt"), "mine");
    ASSERT_EQ(::symlink("mine.txt",
                        QFile::encodeName(dir.file("report.csv.writing-Link01")).constData()),
              0);
    {
        HeldLock building(dir.file("report.csv.writing-Busy01"));
        WriteFileOver(target, "new");
    }
    EXPECT_EQ(FileBytes(target), "new");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(QFileInfo::exists(dir.file(c.name)), !c.removed) << c.name;
        if (!c.removed) EXPECT_EQ(FileBytes(dir.file(c.name)), QByteArray(c.why));
    }
    EXPECT_TRUE(QFileInfo(dir.file("report.csv.writing-Link01")).isSymLink());
    EXPECT_EQ(FileBytes(dir.file("mine.txt")), "mine");

    // Once the other program is gone, its file is a leftover like any other.
    WriteFileOver(target, "newer");
    EXPECT_FALSE(QFileInfo::exists(dir.file("report.csv.writing-Busy01")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("report.csv.writing-Busy01-journal")));
}

// Only plain files are the program's leftovers, journals included: a link or a pipe under a
// journal's name, with or without a stale file beside it, stays as it is.
TEST_F(FileAsideTest, TheCleanUpKeepsLinksAndPipesNamedLikeJournals) {
    const QString target = dir.file("report.csv");
    WriteBytes(target, "old");
    WriteBytes(dir.file("mine.txt"), "mine");
    WriteBytes(dir.file("report.csv.writing-Old001"), "left by a stopped program");
    const auto name = [this](const char* n) { return QFile::encodeName(dir.file(n)); };
    ASSERT_EQ(::symlink("mine.txt", name("report.csv.writing-Lnk001-journal").constData()), 0);
    ASSERT_EQ(::symlink("mine.txt", name("report.csv.writing-Old001-journal").constData()), 0);
    ASSERT_EQ(::mkfifo(name("report.csv.writing-Pip001-journal").constData(), 0600), 0);
    WriteFileOver(target, "new");
    EXPECT_EQ(FileBytes(target), "new");
    EXPECT_FALSE(QFileInfo::exists(dir.file("report.csv.writing-Old001")));
    for (const char* kept :
         {"report.csv.writing-Lnk001-journal", "report.csv.writing-Old001-journal"})
        EXPECT_TRUE(QFileInfo(dir.file(kept)).isSymLink()) << kept;
    struct stat st {};
    EXPECT_EQ(::lstat(name("report.csv.writing-Pip001-journal").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(FileBytes(dir.file("mine.txt")), "mine");
}

// Two programs building for the same target at once: the one that starts second leaves the
// first one's file alone, and each is put in place whole.
TEST_F(FileAsideTest, TwoFilesBuiltForOneTargetAtOnceKeepEachOther) {
    const QString target = dir.file("p.plr");
    MakeDatabase(target);
    std::optional<BuiltFile> first(std::in_place, target, kWorkCompacting);
    first->copyFrom(target);
    Exec(first->path(), {"INSERT INTO UCITELJI (ID, OZNAKA) VALUES (1, 'FIRST')"});
    {
        BuiltFile second(target, kWorkCompacting);
        EXPECT_TRUE(QFileInfo::exists(first->path()));
        EXPECT_NE(second.path(), first->path());
        second.copyFrom(target);
        Exec(second.path(), {"INSERT INTO UCITELJI (ID, OZNAKA) VALUES (2, 'SECOND')"});
        second.putInPlace();
    }
    EXPECT_EQ(Scalar(target, "SELECT group_concat(OZNAKA) FROM UCITELJI").toString(), "SECOND");
    first->putInPlace();
    EXPECT_EQ(Scalar(target, "SELECT group_concat(OZNAKA) FROM UCITELJI").toString(), "FIRST");
    first.reset();
    EXPECT_EQ(Files(), QStringList({"p.plr", "pl.opp"}));

    // One that is not put in place goes with its journal.
    QString left;
    {
        BuiltFile abandoned(target, kWorkCompacting);
        left = abandoned.path();
        WriteBytes(left + "-journal", "journal");
    }
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(left + "-journal"));
}

// The program takes back only the file it put in place: through a link it removes the file
// the link leads to and keeps the link; a file that has taken the name since stays.
TEST_F(FileAsideTest, APlacedFileIsTakenBackOnlyWhileTheNameHoldsIt) {
    const QString real = dir.file("real.plr");
    const QString link = dir.file("link.plr");
    ASSERT_TRUE(QFile::link(real, link) || QFileInfo(link).isSymLink());
    WriteBytes(real, "old");
    PlacedFile mine;
    {
        BuiltFile built(link, kWorkCopying);
        built.write("mine");
        mine = built.putInPlace();
    }
    EXPECT_EQ(mine.path, QFileInfo(real).canonicalFilePath());
    // Another program puts its own file under the name: that file is not the program's.
    const QString theirs = dir.file("theirs");
    WriteBytes(theirs, "theirs");
    ASSERT_TRUE(QFile::rename(real, dir.file("moved")) && QFile::rename(theirs, real));
    EXPECT_FALSE(RemovePlacedFile(mine));
    EXPECT_TRUE(QFileInfo::exists(real));
    // While the name holds the program's file, it is removed and the link stays.
    ASSERT_TRUE(QFile::remove(real) && QFile::rename(dir.file("moved"), real));
    EXPECT_TRUE(RemovePlacedFile(mine));
    EXPECT_FALSE(QFileInfo::exists(real));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(RemovePlacedFile(mine));
}

// A file the program creates is readable by whom the user's umask allows, whatever file it
// was copied from; a file it replaces keeps its permissions exactly, and a backup those of
// the file it keeps.
TEST_F(FileAsideTest, ANewFileGetsTheUmaskAndAReplacedOneKeepsItsMode) {
    const QString source = dir.file("pl.css");  // a file of the program folder
    WriteBytes(source, "body {}");
    SetMode(source, 0644);
    struct Case {
        const char* name;
        mode_t mask;
        int before;  // the mode of the file replaced; -1: a new file
        mode_t after;
    };
    const QList<Case> cases = {
        {"new.css", 077, -1, 0600},
        {"shared.css", 022, -1, 0644},
        {"group.css", 077, 0640, 0640},
        {"readonly.css", 077, 0444, 0444},
        {"ownerless.css", 022, 0604, 0604},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.file(c.name);
        if (c.before >= 0) {
            WriteBytes(target, "old");
            SetMode(target, mode_t(c.before));
        }
        {
            ScopedUmask mask(c.mask);
            CopyFileOver(source, target);
        }
        EXPECT_EQ(FileBytes(target), "body {}");
        EXPECT_EQ(ModeOf(target), c.after) << std::oct << ModeOf(target);
        const QString written = dir.file(QString(c.name) + ".txt");
        if (c.before >= 0) {
            WriteBytes(written, "old");
            SetMode(written, mode_t(c.before));
        }
        {
            ScopedUmask mask(c.mask);
            WriteFileOver(written, "text");
        }
        EXPECT_EQ(ModeOf(written), c.after) << std::oct << ModeOf(written);
    }

    const QString kept = dir.file("group.css");
    ScopedUmask mask(077);
    SetMode(kept, 0640);
    EXPECT_EQ(ModeOf(KeepBackup(kept)), mode_t(0640));
}

// Under umask 077 every project file the program makes is its owner's alone, though the file
// it starts from is readable by all.
TEST_F(FileAsideTest, ProjectFilesMadeUnderAStrictUmaskAreTheOwnersAlone) {
    SetMode(Paths().optionTemplatePath, 0644);
    ScopedUmask mask(077);
    ASSERT_FALSE(QFileInfo::exists(Paths().optionDbPath));
    ASSERT_TRUE(OpenOptionDatabase());
    EXPECT_EQ(ModeOf(Paths().optionDbPath), mode_t(0600)) << "the option database at first start";

    SetMode(Paths().optionDbPath, 0644);
    ASSERT_TRUE(NewEmptyProject(dir.file("empty.plr")));
    EXPECT_EQ(ModeOf(dir.file("empty.plr")), mode_t(0600)) << "a new empty project";
    CloseProject();

    const QString source = MakeProject("source.plr");
    SetMode(source, 0644);
    ImportSelection import;
    ASSERT_TRUE(import.OpenSource(source));
    ASSERT_EQ(import.CreateProject(dir.file("made.plr")), ImportSelection::kFinished);
    EXPECT_EQ(ModeOf(dir.file("made.plr")), mode_t(0600)) << "an imported project";
    CloseProject();

    // The import over a project readable by the group keeps it so.
    SetMode(dir.file("made.plr"), 0640);
    ASSERT_EQ(import.CreateProject(dir.file("made.plr")), ImportSelection::kFinished);
    EXPECT_EQ(ModeOf(dir.file("made.plr")), mode_t(0640)) << "an imported project replaced";
    CloseProject();
}

// SQLite's locks go with any descriptor of the file that the process closes: a backup of a
// project that a replacement holds SQLite's write lock on must leave that lock held.
TEST_F(FileAsideTest, ACopyOfAFileKeepsTheWriteLockThisProgramHoldsOnIt) {
    const QString path = MakeProject("school.plr");
    db::Connection claim;
    claim.open(path);
    claim.execute("BEGIN IMMEDIATE");
    const QString backup = KeepBackup(path);
    EXPECT_EQ(QFileInfo(backup).size(), QFileInfo(path).size());
    // Asked on a description of its own, as another program would ask; closed only at the end.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock reserved {};
    reserved.l_type = F_WRLCK;
    reserved.l_whence = SEEK_SET;
    reserved.l_start = 0x40000001;  // SQLite's reserved byte: held by a writing transaction
    reserved.l_len = 1;
    ASSERT_EQ(::fcntl(fd, F_OFD_GETLK, &reserved), 0);
    EXPECT_NE(reserved.l_type, F_UNLCK) << "the write lock was dropped by the copy";
    claim.execute("ROLLBACK");
    claim.close();
    ::close(fd);
}

}  // namespace
}  // namespace dd::core
