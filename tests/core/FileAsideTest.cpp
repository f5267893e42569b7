// The files built beside their targets: the clean-up removes only what a stopped program of
// ours left, never a file of another name nor one another program is building now, and what
// is put in place gets the permissions of a new file or keeps those of the file it replaces.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "OlderProjects.h"
#include "ProjectFilesFixture.h"
#include "core/FileAside.h"
#include "core/ImportSelection.h"
#include "core/OpenProject.h"
#include "core/ProjectLock.h"
#include "core/ProjectReplacement.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FileBytes.h"
#include "support/Neighbour.h"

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

QByteArray Name(const QString& path) {
    return QFile::encodeName(path);
}

bool IsLinkTo(const QString& path, const QString& file) {
    return QFileInfo(path).isSymLink() && QFileInfo(path).symLinkTarget() == file;
}

// A user other than the one the tests run as, for files a neighbour owns; none where the
// tests cannot give a file away.
std::optional<uid_t> OtherUser() {
    if (::geteuid() != 0) return std::nullopt;
    return uid_t(65534);
}

// A stopped program's leftover is its private folder with what it holds, for any work on the
// target or its backups; the clean-up removes it, never a folder of another name, kind or
// mode, nor one in which another program is building now, and never what a link in a
// leftover leads to.
TEST_F(FileAsideTest, TheCleanUpRemovesOnlyIdleLeftoversOfItsOwnNames) {
    const QString target = dir.file("report.csv");
    WriteBytes(target, "old");
    WriteBytes(dir.file("mine.txt"), "mine");
    enum class Kind { PrivateFolder, OpenFolder, PlainFile, LinkToFolder };
    struct Case {
        const char* name;
        Kind kind;
        bool removed;
        const char* why;
    };
    const QList<Case> cases = {
        {"report.csv.writing-mynotes.txt", Kind::PrivateFolder, false, "the planner's folder"},
        {"report.csv.writing-Ab12C", Kind::PrivateFolder, false, "five letters"},
        {"report.csv.writing-Ab12Cde", Kind::PrivateFolder, false, "seven letters"},
        {"report.csv.writing-Ab_2Cd", Kind::PrivateFolder, false, "a sign no built name holds"},
        {"report.csv.copying-Ab12Cd", Kind::PrivateFolder, true, "left by another work"},
        {"report.csv.bak2.copying-Ab12Cd", Kind::PrivateFolder, true, "left by a backup"},
        {"report.csv.bakup.copying-Ab12Cd", Kind::PrivateFolder, false, "no backup's name"},
        {"report.csv.reading-Ab12Cd", Kind::PrivateFolder, false, "no work of the program's"},
        {"report.csv.writing-Open01", Kind::OpenFolder, false, "a folder others may enter"},
        {"report.csv.writing-Plain1", Kind::PlainFile, false, "a file, no folder"},
        {"report.csv.writing-Link01", Kind::LinkToFolder, false, "a link to a private folder"},
        {"report.csv.writing-Ab12Cd", Kind::PrivateFolder, true, "left by a stopped program"},
        {"report.csv.writing-Busy01", Kind::PrivateFolder, false, "being built by another"},
    };
    const QString linked = dir.file("linked");
    ASSERT_TRUE(QDir().mkdir(linked));
    SetMode(linked, 0700);
    for (const Case& c : cases) {
        const QString path = dir.file(c.name);
        if (c.kind == Kind::PlainFile) {
            WriteBytes(path, c.why);
            continue;
        }
        if (c.kind == Kind::LinkToFolder) {
            ASSERT_EQ(::symlink(Name(linked).constData(), Name(path).constData()), 0);
            WriteBytes(linked + "/report.csv", c.why);
            continue;
        }
        ASSERT_TRUE(QDir().mkdir(path));
        SetMode(path, c.kind == Kind::OpenFolder ? 0755 : 0700);
        WriteBytes(path + "/report.csv", c.why);
        WriteBytes(path + "/report.csv-journal", "journal");
    }
    // A link in a leftover goes with it; the file it leads to stays.
    const QString left = dir.file("report.csv.writing-Ab12Cd");
    ASSERT_EQ(::symlink(Name(dir.file("mine.txt")).constData(), Name(left + "/mine").constData()),
              0);
    {
        HeldLock building(dir.file("report.csv.writing-Busy01/report.csv"));
        WriteFileOver(target, "new");
    }
    EXPECT_EQ(FileBytes(target), "new");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QFileInfo info(dir.file(c.name));
        EXPECT_EQ(info.exists() || info.isSymLink(), !c.removed) << c.name;
        if (c.removed) continue;
        EXPECT_EQ(FileBytes(c.kind == Kind::PlainFile ? dir.file(c.name)
                                                      : dir.file(c.name) + "/report.csv"),
                  QByteArray(c.why));
    }
    EXPECT_TRUE(QFileInfo(dir.file("report.csv.writing-Link01")).isSymLink());
    EXPECT_EQ(FileBytes(dir.file("mine.txt")), "mine");

    // Once the other program is gone, its folder is a leftover like any other.
    WriteFileOver(target, "newer");
    EXPECT_FALSE(QFileInfo::exists(dir.file("report.csv.writing-Busy01")));
}

// A file is built in a folder of its own beside its target that no other user may enter,
// gone once the file is put in place or abandoned.
TEST_F(FileAsideTest, AFileIsBuiltInAPrivateFolderBesideItsTarget) {
    const QString target = dir.file("c.csv");
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const bool put : {true, false}) {
        SCOPED_TRACE(put ? "put in place" : "abandoned");
        {
            const ScopedUmask open(0);
            BuiltFile built(target, kWorkWriting);
            const QFileInfo file(built.path());
            EXPECT_EQ(file.fileName(), "c.csv");
            const QFileInfo folder(file.absolutePath());
            EXPECT_EQ(folder.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
            EXPECT_TRUE(folder.fileName().startsWith("c.csv.writing-"))
                << folder.fileName().toStdString();
            EXPECT_EQ(ModeOf(folder.absoluteFilePath()), mode_t(0700));
            EXPECT_EQ(ModeOf(built.path()), mode_t(0600));
            built.write("new");
            if (put) built.putInPlace();
        }
        QStringList now = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        now.removeAll("c.csv");
        EXPECT_EQ(now, before);
    }
    EXPECT_EQ(FileBytes(target), "new");
}

// A name of as many bytes as the system takes, in letters of one byte or of two.
QString NameOfBytes(qsizetype bytes, const QString& letter, const QString& ending) {
    QString name = ending;
    while (name.toUtf8().size() + letter.toUtf8().size() <= bytes) name.prepend(letter);
    while (name.toUtf8().size() < bytes) name.prepend('x');
    return name;
}

// What a program stopped while it built a file for target leaves: its build folder, the file
// half written (a process that ends without taking the file back).
QString LeaveBuilding(const QString& target, const char* work) {
    int pipe[2];
    if (::pipe(pipe) != 0) return QString();
    const pid_t child = ::fork();
    if (child == 0) {
        auto* built = new BuiltFile(target, work);
        built->write("half");
        const QByteArray folder = Name(QFileInfo(built->path()).absolutePath());
        [[maybe_unused]] const ssize_t n = ::write(pipe[1], folder.constData(), folder.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    char buffer[8192];
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
}

// Any name the system takes is written: the file is built beside it under names that stay
// within the system's limit however long the target's is, and takes the target's name whole.
// What a stopped program left for such a name is cleared as any leftover, and only for that
// name. A name longer than the system takes is refused in the program's words.
TEST_F(FileAsideTest, EveryNameTheSystemTakesIsBuiltBesideItsTarget) {
    const qsizetype most = NameBytesAllowed(dir.path());
    ASSERT_GE(most, 255);
    QStringList made;
    SetBuildFolderMadeHook([&](const QString& folder) { made << QFileInfo(folder).fileName(); });
    for (const qsizetype bytes : {qsizetype(240), qsizetype(245), most - 4, most}) {
        for (const QString& letter : {QStringLiteral("r"), QStringLiteral("\u010d")}) {
            const QString name = NameOfBytes(bytes, letter, ".csv");
            SCOPED_TRACE(QString("%1 bytes of %2").arg(bytes).arg(letter).toStdString());
            ASSERT_EQ(name.toUtf8().size(), bytes);
            const QString target = dir.file(name);
            made.clear();
            {
                BuiltFile built(target, kWorkCompacting);
                EXPECT_EQ(QFileInfo(built.path()).fileName(), name);
                built.write("whole");
                built.putInPlace();
            }
            EXPECT_EQ(FileBytes(target), "whole");
            ASSERT_EQ(made.size(), 1);
            EXPECT_LE(made[0].toUtf8().size(), most) << made[0].toStdString();
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
            // Through every writer of the files layer.
            WriteFileOver(target, "written");
            EXPECT_EQ(FileBytes(target), "written");
            QFile::remove(target);
        }
    }
    SetBuildFolderMadeHook(nullptr);

    // Left behind for the longest name, for its backup, and for a name that differs from it
    // only at its end: the clean-up takes what was left for the name and its backup alone.
    const QString target = dir.file(NameOfBytes(most, "r", ".plr"));
    const QString sibling = dir.file(NameOfBytes(most, "r", ".csv"));
    const QString backup = dir.file(NameOfBytes(most - 4, "r", ".plr")) + ".bak";
    const QString backedUp = backup.chopped(4);
    const QString left = LeaveBuilding(target, kWorkCompacting);
    const QString leftOfSibling = LeaveBuilding(sibling, kWorkCompacting);
    const QString leftOfBackup = LeaveBuilding(backup, kWorkCopying);
    for (const QString& folder : {left, leftOfSibling, leftOfBackup}) {
        ASSERT_FALSE(folder.isEmpty());
        ASSERT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        EXPECT_LE(QFileInfo(folder).fileName().toUtf8().size(), most);
    }
    RemoveLeftoversBeside(target);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(leftOfSibling));
    EXPECT_TRUE(QFileInfo::exists(leftOfBackup));
    RemoveLeftoversBeside(backedUp);
    EXPECT_FALSE(QFileInfo::exists(leftOfBackup));
    EXPECT_TRUE(QFileInfo::exists(leftOfSibling));
    WriteFileOver(sibling, "new");
    EXPECT_FALSE(QFileInfo::exists(leftOfSibling));

    // One byte more than the system takes.
    const QString tooLong = dir.file(NameOfBytes(most + 1, "r", ".csv"));
    const WriteCheck check = CheckWriteTarget(tooLong);
    EXPECT_EQ(check.refusal, WriteRefusal::NameTooLong);
    EXPECT_EQ(check.message(),
              "The name of file " + tooLong + " is too long for its disk. Choose a shorter name.");
    try {
        BuiltFile built(tooLong, kWorkWriting);
        ADD_FAILURE() << "built";
    } catch (const WriteRefused& refused) {
        EXPECT_EQ(CannotWriteText(refused, tooLong), check.message());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

// In a folder others may write into, a neighbour puts a file or a link of its own under the
// name of the file being built: however the file is written, what the name leads to is never
// written, given a mode, put in place or removed; the target keeps its file, and the refusal
// names it.
TEST_F(FileAsideTest, AFileBuiltIsPutInPlaceOnlyWhileItsNameHoldsIt) {
    const QString target = dir.file("c.csv");
    const QString secret = dir.file("secret.txt");  // the planner's own, readable by no one else
    const QString theirs = dir.file("theirs.txt");  // the neighbour's
    const QString source = dir.file("source.txt");
    WriteBytes(source, "new");
    using Writer = std::function<void(BuiltFile&)>;
    const Writer write = [](BuiltFile& built) { built.write("new"); };
    const Writer copy = [&](BuiltFile& built) { built.copyFrom(source); };
    // As the printer writes: opening the file by a name, with truncation.
    const Writer opened = [](BuiltFile& built) {
        QFile out(built.heldPath());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write("new"), 3);
    };
    enum class Swap { LinkToSecret, TheirFile, Removed };
    struct Case {
        const char* what;
        Swap swap;
        bool beforeWriting;
        Writer writer;
    };
    const QList<Case> cases = {
        {"a link after the writing", Swap::LinkToSecret, false, write},
        {"a link before the writing", Swap::LinkToSecret, true, write},
        {"a link before the copy", Swap::LinkToSecret, true, copy},
        {"a link before the file is opened by name", Swap::LinkToSecret, true, opened},
        {"another plain file", Swap::TheirFile, false, write},
        {"another plain file before the copy", Swap::TheirFile, true, copy},
        {"the name removed", Swap::Removed, false, write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(target, "old");
        SetMode(target, 0640);
        WriteBytes(secret, "secret");
        SetMode(secret, 0600);
        QString built;
        {
            BuiltFile building(target, kWorkWriting);
            built = building.path();
            const auto swap = [&] {
                ASSERT_EQ(::unlink(Name(built).constData()), 0);
                if (c.swap == Swap::LinkToSecret)
                    ASSERT_EQ(::symlink(Name(secret).constData(), Name(built).constData()), 0);
                if (c.swap == Swap::TheirFile) {
                    WriteBytes(theirs, "theirs");
                    SetMode(theirs, 0644);
                    ASSERT_TRUE(QFile::rename(theirs, built));
                }
            };
            if (c.beforeWriting) swap();
            c.writer(building);
            if (!c.beforeWriting) swap();
            try {
                building.putInPlace();
                ADD_FAILURE() << "put in place";
            } catch (const TakenWhileBuilt& e) {
                EXPECT_EQ(e.message(), "The file " + target +
                                           " was not written: another program replaced it while "
                                           "it was being written.");
            }
        }
        EXPECT_EQ(FileBytes(target), "old");
        EXPECT_EQ(ModeOf(target), mode_t(0640));
        EXPECT_EQ(FileBytes(secret), "secret");
        EXPECT_EQ(ModeOf(secret), mode_t(0600)) << std::oct << ModeOf(secret);
        // What the neighbour put there stays its own.
        if (c.swap == Swap::LinkToSecret) EXPECT_TRUE(IsLinkTo(built, secret));
        if (c.swap == Swap::TheirFile) {
            EXPECT_EQ(FileBytes(built), "theirs");
            EXPECT_EQ(ModeOf(built), mode_t(0644));
        }
        if (c.swap == Swap::Removed) EXPECT_FALSE(QFileInfo(built).exists());
        QFile::remove(built);
    }
}

// Runs step as the user other in a process of its own; its exit code (-1 when it did not end).
int RunAs(uid_t other, const std::function<int()>& step) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(other) != 0 || ::setuid(other) != 0) ::_exit(125);
        ::_exit(step());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// In a folder every user may write into, a neighbour cannot remove, replace or take the name
// of a file being built; moving its folder aside and putting his own folder with a link in
// its place, he gets the built file refused, never his link put in place.
TEST_F(FileAsideTest, NoOtherUserReachesTheNameOfAFileBeingBuilt) {
    const std::optional<uid_t> other = OtherUser();
    if (!other) GTEST_SKIP() << "no other user to act as the neighbour";
    ASSERT_EQ(::chmod(Name(dir.path()).constData(), 0755), 0);
    const QString shared = dir.file("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(Name(shared).constData(), 0777), 0);
    const QString target = shared + "/c.csv";
    const QString secret = dir.file("secret.txt");
    WriteBytes(secret, "secret");
    WriteBytes(target, "old");
    {
        BuiltFile built(target, kWorkWriting);
        built.write("new");
        const QByteArray name = Name(built.path());
        const QByteArray stolen = Name(shared + "/stolen");
        // Each attempt that succeeds sets its bit of the exit code.
        EXPECT_EQ(RunAs(*other,
                        [&] {
                            int reached = 0;
                            if (::unlink(name.constData()) == 0) reached |= 1;
                            if (::rename(name.constData(), stolen.constData()) == 0) reached |= 2;
                            if (::symlink("x", (name + "x").constData()) == 0) reached |= 4;
                            if (::open(name.constData(), O_RDONLY) >= 0) reached |= 8;
                            return reached;
                        }),
                  0);
        built.putInPlace();
    }
    EXPECT_EQ(FileBytes(target), "new");
    {
        BuiltFile built(target, kWorkWriting);
        built.write("newer");
        const QString folder = QFileInfo(built.path()).absolutePath();
        const QByteArray from = Name(folder);
        const QByteArray aside = Name(shared + "/aside");
        const QByteArray link = Name(built.path());
        const QByteArray to = Name(secret);
        ASSERT_EQ(RunAs(*other,
                        [&] {
                            if (::rename(from.constData(), aside.constData()) != 0) return 1;
                            if (::mkdir(from.constData(), 0755) != 0) return 2;
                            return ::symlink(to.constData(), link.constData()) == 0 ? 0 : 3;
                        }),
                  0);
        EXPECT_THROW(built.putInPlace(), TakenWhileBuilt);
        EXPECT_TRUE(IsLinkTo(built.path(), secret));
    }
    EXPECT_EQ(FileBytes(target), "new");
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(FileBytes(secret), "secret");
}

// The clean-up removes only the user's own folders: a folder of another user's under a
// leftover's name stays with what it holds, and so does a file of another user's that an
// abandoned file's folder holds.
TEST_F(FileAsideTest, FoldersOfOthersUnderBuiltNamesAreNeverRemoved) {
    const std::optional<uid_t> other = OtherUser();
    if (!other) GTEST_SKIP() << "no file can be given to another user here";
    const QString target = dir.file("report.csv");
    const QString theirs = dir.file("report.csv.writing-Othr01");
    ASSERT_TRUE(QDir().mkdir(theirs));
    SetMode(theirs, 0700);
    WriteBytes(theirs + "/report.csv", "theirs");
    ASSERT_EQ(::chown(Name(theirs + "/report.csv").constData(), *other, *other), 0);
    ASSERT_EQ(::chown(Name(theirs).constData(), *other, *other), 0);
    QString abandoned;
    {
        BuiltFile built(target, kWorkWriting);
        abandoned = built.path();
        WriteBytes(abandoned + "-journal", "theirs");
        ASSERT_EQ(::chown(Name(abandoned + "-journal").constData(), *other, *other), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_EQ(FileBytes(abandoned + "-journal"), "theirs");
    WriteFileOver(target, "new");
    EXPECT_EQ(FileBytes(theirs + "/report.csv"), "theirs");
}

// A file that takes a backup's name between its choice and the rename is never replaced: a
// file moved to the name is refused, a copy kept takes another name.
TEST_F(FileAsideTest, ABackupNeverReplacesAFileThatTookItsName) {
    const QString mine = dir.file("p.plr");
    const QString taken = dir.file("p.plr.bak");
    struct Case {
        const char* what;
        std::function<void()> take;
        std::function<void()> expectKept;
    };
    const QList<Case> cases = {
        {"a file", [&] { WriteBytes(taken, "theirs"); },
         [&] { EXPECT_EQ(FileBytes(taken), "theirs"); }},
        {"a link", [&] { ASSERT_EQ(::symlink("elsewhere", Name(taken).constData()), 0); },
         [&] { EXPECT_TRUE(QFileInfo(taken).isSymLink()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(mine, "mine");
        c.take();
        EXPECT_THROW(MoveFileTo(mine, taken), db::DbError);
        EXPECT_EQ(FileBytes(mine), "mine");
        c.expectKept();
        ASSERT_TRUE(QFile::remove(taken));
        {
            BuiltFile built(taken, kWorkCopying);
            built.copyFrom(mine);
            c.take();  // after the name was chosen
            EXPECT_FALSE(built.putInPlaceAsNew(taken));
            c.expectKept();
            EXPECT_TRUE(built.putInPlaceAsNew(dir.file("p.plr.bak1")));
        }
        EXPECT_EQ(FileBytes(dir.file("p.plr.bak1")), "mine");
        c.expectKept();
        ASSERT_TRUE(QFile::remove(taken) && QFile::remove(dir.file("p.plr.bak1")));
    }
    // With the name free, the file moves.
    MoveFileTo(mine, taken);
    EXPECT_EQ(FileBytes(taken), "mine");
    EXPECT_FALSE(QFileInfo::exists(mine));
}

// A folder under the name of a file to write is refused as a folder, whether the name is the
// planner's or one the program gives a file itself; a link the program replaces is no folder.
TEST_F(FileAsideTest, AFolderUnderTheNameIsRefusedAsAFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("pl.css"));
    ASSERT_TRUE(QFile::link(dir.file("pl.css"), dir.file("dots.gif")));
    struct Case {
        const char* name;
        LinkUse links;
        WriteRefusal refusal;
    };
    const QList<Case> cases = {
        {"pl.css", LinkUse::Follow, WriteRefusal::Folder},
        {"pl.css", LinkUse::Replace, WriteRefusal::Folder},
        {"dots.gif", LinkUse::Follow, WriteRefusal::Folder},
        {"dots.gif", LinkUse::Replace, WriteRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WriteCheck check = CheckWriteTarget(dir.file(c.name), c.links);
        EXPECT_EQ(check.refusal, c.refusal);
        if (c.refusal == WriteRefusal::None) continue;
        EXPECT_EQ(check.message(), "The name " + dir.file(c.name) + " is taken by a folder.");
        EXPECT_EQ(check.reason(), "a folder");
    }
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

    // One that is not put in place goes with its folder.
    QString left;
    {
        BuiltFile abandoned(target, kWorkCompacting);
        left = abandoned.path();
        abandoned.write("half");
    }
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(left).absolutePath()));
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
        {"new.css", 077, -1, 0600},         {"shared.css", 022, -1, 0644},
        {"group.css", 077, 0640, 0640},     {"readonly.css", 077, 0444, 0444},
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

// Records the text of every error and warning told, as the planner reads it, and runs
// whileShown (when set) while each is on screen: what another program finds meanwhile.
class ErrorTexts : public test::RecordingMessages {
  public:
    ErrorTexts() : previous_(setMessageHandler(this)) {}
    ~ErrorTexts() override { setMessageHandler(previous_); }
    ErrorTexts(const ErrorTexts&) = delete;
    ErrorTexts& operator=(const ErrorTexts&) = delete;
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool quote) override {
        const int low = mode & 0xff;
        const QString shown = SubstituteHash(
            SubstituteHash(text.isEmpty() ? QString::fromLatin1(kInternalErrorText) : text, arg1,
                           quote),
            arg2, quote);
        if (low == kMsgCurrentError) errors << shown + "\r\n" + CurrentError().description;
        if (low == kMsgWarning || low == kMsgError) errors << shown;
        if (whileShown && (low == kMsgCurrentError || low == kMsgWarning || low == kMsgError))
            whileShown();
        return RecordingMessages::showMessage(mode, text, arg1, arg2, quote);
    }
    // Whether a message told holds part.
    bool told(const QString& part) const {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const QString& error) { return error.contains(part); });
    }
    QStringList errors;
    std::function<void()> whileShown;

  private:
    MessageHandler* previous_;
};

ino_t InodeOf(const QString& path) {
    struct stat st {};
    return ::stat(Name(path).constData(), &st) == 0 ? st.st_ino : 0;
}

QString TakenText(const QString& file) {
    return QString::fromLatin1(kTakenWhileBuiltText).replace('#', file);
}

// Every command that has SQLite write a file it builds: what it starts from and how it runs.
struct Command {
    const char* name;
    std::function<QString(const QString& stem)> prepare;  // the file replaced or made
    std::function<void(const QString& file)> run;
};

class BuildingCommandsTest : public FileAsideTest {
  protected:
    // Whether building is one of the command's files for file: file itself or its backup (the
    // settings the command writes on the way are not).
    static bool BuildsFor(const BuiltFile& building, const QString& file) {
        const QString target = QFileInfo(file).canonicalFilePath();
        const QString built = building.target();
        return built == file || built == target || built.startsWith(file + ".bak") ||
               (!target.isEmpty() && built.startsWith(target + ".bak"));
    }

    void SetUp() override {
        FileAsideTest::SetUp();
        reported.emplace();
        ASSERT_TRUE(OpenOptionDatabase());
        source = MakeProject("source.plr");
    }
    void TearDown() override {
        reported.reset();
        FileAsideTest::TearDown();
    }

    // The compaction, a new empty project, an import, the upgrade (its copy of the old file
    // among them) and the renewal of the option database (its backup among them).
    std::vector<Command> Commands() {
        const auto fresh = [this](const QString& stem) { return dir.file(stem + ".plr"); };
        return {
            {"compaction",
             [this](const QString& stem) {
                 const QString path = MakeProject(stem + ".plr");
                 // Free pages, so that the compaction has something to put in place.
                 Exec(path, {"CREATE TABLE FILLER (X BLOB)",
                             "INSERT INTO FILLER VALUES (zeroblob(200000))", "DROP TABLE FILLER"});
                 EXPECT_TRUE(OpenProject(path));
                 return path;
             },
             [](const QString&) { CompactProject(); }},
            {"empty project", fresh, [](const QString& file) { NewEmptyProject(file); }},
            {"import", fresh,
             [this](const QString& file) {
                 ImportSelection selection;
                 ASSERT_TRUE(selection.OpenSource(source));
                 selection.CreateProject(file);
             }},
            {"upgrade",
             [fresh](const QString& stem) {
                 const QString path = fresh(stem);
                 test::CreateOlderProject(path, 18);
                 return path;
             },
             [this](const QString& file) {
                 reported->answers = {kAnswerYes, kAnswerYes};
                 OpenProject(file);
             }},
            {"renewal of the option database",
             [this](const QString&) {
                 OptionConnection().close();
                 const QString opm = Paths().optionDbPath;
                 QFile::remove(opm);
                 MakeDatabase(opm);
                 Exec(opm, {"UPDATE INI SET VREDNOST = '18' WHERE ATRIBUT = 'Verzija'",
                            "INSERT INTO INI VALUES ('Ime_Sole', 'Old school')"});
                 return opm;
             },
             [](const QString&) { OpenOptionDatabase(); }},
        };
    }

    std::optional<ErrorTexts> reported;
    QString source;
};

// Whoever may write into the private folder of a file being built puts a link to a private
// file of the planner's under the file's name as soon as it is made: whichever file of the
// command it is, nothing is written through the link, the private file keeps its content and
// mode, the file the command replaces or makes stays as it was, and the planner is told that
// the file was taken.
TEST_F(BuildingCommandsTest, NoCommandWritesThroughALinkPutUnderAFileItBuilds) {
    const QString secret = dir.file("secret.txt");
    int made = 0;
    for (const Command& command : Commands()) {
        // The link goes under the name of the first file the command builds, then the second,
        // and so on until the command builds no more.
        for (int at = 0;; ++at) {
            SCOPED_TRACE(QString("%1, file #%2").arg(command.name).arg(at).toStdString());
            WriteBytes(secret, "secret");
            SetMode(secret, 0600);
            const QString file = command.prepare(QString("p%1").arg(++made));
            const bool existed = QFileInfo::exists(file);
            const ino_t inode = InodeOf(file);
            int built = 0;
            QString planted;
            QString named;
            SetBuildingHook([&](const BuiltFile& building) {
                if (!BuildsFor(building, file) || built++ != at) return;
                named = building.target();
                planted = building.path();
                ASSERT_EQ(::unlink(Name(planted).constData()), 0);
                ASSERT_EQ(::symlink(Name(secret).constData(), Name(planted).constData()), 0);
            });
            reported->errors.clear();
            command.run(file);
            SetBuildingHook(nullptr);
            CloseProject();
            if (planted.isEmpty()) {
                EXPECT_GT(at, 0) << "the command builds no file";
                break;
            }
            EXPECT_EQ(FileBytes(secret), "secret");
            EXPECT_EQ(ModeOf(secret), mode_t(0600)) << std::oct << ModeOf(secret);
            EXPECT_TRUE(IsLinkTo(planted, secret)) << "the link stays";
            EXPECT_EQ(QFileInfo::exists(file), existed);
            EXPECT_EQ(InodeOf(file), inode);
            EXPECT_TRUE(reported->told(TakenText(named)))
                << reported->errors.join(" | ").toStdString();
            ::unlink(Name(planted).constData());
            QDir().rmdir(QFileInfo(planted).absolutePath());
        }
    }
}

// A project keeps its journal beside it under its name and "-journal": every command that
// makes or replaces a project writes one whose journal's name the disk takes, and refuses a
// longer name in the program's words, the file under it as it was and nothing left beside it.
// A project of such a name is not opened either.
TEST_F(BuildingCommandsTest, AProjectIsWrittenOnlyUnderANameItsJournalFits) {
    const qsizetype most = NameBytesAllowed(dir.path());
    int made = 0;
    for (const Command& command : Commands()) {
        if (QString(command.name).startsWith("renewal")) continue;
        for (const qsizetype bytes : {most - 8, most - 7, most}) {
            SCOPED_TRACE(QString("%1, %2 bytes").arg(command.name).arg(bytes).toStdString());
            const QString number = QString::number(++made);
            const QString file =
                dir.file(number + QString(bytes - number.size() - 4, 'p') + ".plr");
            // Made under a short name: SQLite writes no file of the longer names.
            const QString prepared = command.prepare(number);
            CloseProject();
            if (QFileInfo::exists(prepared)) ASSERT_TRUE(QFile::rename(prepared, file));
            const QByteArray before = FileBytes(file);
            reported->errors.clear();
            if (QString(command.name) == "compaction") OpenProject(file);
            command.run(file);
            const bool fits = bytes == most - 8;
            const QString refusal =
                SubstituteHash(QString::fromLatin1(kProjectNameTooLongText), file);
            EXPECT_EQ(reported->told(refusal), !fits) << reported->errors.join(" | ").toStdString();
            if (fits) {
                EXPECT_TRUE(reported->errors.isEmpty())
                    << reported->errors.join(" | ").toStdString();
                EXPECT_TRUE(ProjectConnection().isOpen());
                EXPECT_TRUE(QFileInfo::exists(file));
            } else {
                EXPECT_FALSE(ProjectConnection().isOpen());
                EXPECT_EQ(FileBytes(file), before);
            }
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
            CloseProject();
        }
    }
}

// What SQLite would take for a database with a half-done transaction: its file, with pages
// of the transaction written, and the journal that rolls them back, as the bytes of the two.
struct HotDatabase {
    QByteArray file;
    QByteArray journal;
};

HotDatabase MakeHotDatabase(const QString& scratch) {
    db::Connection c;
    c.create(scratch);
    c.execute("CREATE TABLE T (A TEXT)");
    c.execute(
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 200) "
        "INSERT INTO T SELECT printf('%0500d', I) FROM N");
    // A cache of a page has SQLite write changed pages into the file before the commit.
    c.execute("PRAGMA cache_size=1");
    c.execute("BEGIN");
    c.execute("UPDATE T SET A = 'half-done' || A");
    HotDatabase hot;
    // Read as SQLite reads it: a plain close would drop the connection's locks.
    db::ReadFileBytes(scratch, [&](const char* data, int size) {
        hot.file.append(data, size);
        return true;
    });
    QFile journal(scratch + "-journal");
    if (journal.open(QIODevice::ReadOnly)) hot.journal = journal.readAll();
    c.execute("ROLLBACK");
    return hot;
}

// In a folder that every user may write into (no sticky bit), a neighbour moves the private
// folder of a file being built aside as soon as it is made, and puts under its name a folder
// of his own or a link to a folder of the planner's, either holding a database under the
// built file's name with a hot journal beside it (a transaction that SQLite, opening the
// database, would roll back and whose journal it would remove). Whatever SQLite copies for the
// command (the compacted project, the option database of a new project or an import, the
// upgrade's copy of the old project and its backup, the renewed option database), neither the
// database nor its journal is read, changed or removed: the command is refused naming the
// file, the file it replaces or makes stays as it was, and no backup of it stays.
TEST_F(BuildingCommandsTest, NoNeighbourReceivesACopyThatSqliteMakes) {
    const QString why = test::NoNeighbour();
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    SetMode(dir.path(), 0777);
    const HotDatabase hot = MakeHotDatabase(dir.file("scratch.db"));
    ASSERT_TRUE(hot.file.contains("half-done")) << "no page of the transaction was written";
    ASSERT_FALSE(hot.journal.isEmpty());
    // The two as the neighbour copies them into his folder.
    const QString his = dir.file("his");
    ASSERT_TRUE(QDir().mkdir(his));
    SetMode(his, 0755);
    WriteBytes(his + "/db", hot.file);
    WriteBytes(his + "/journal", hot.journal);
    SetMode(his + "/db", 0644);
    SetMode(his + "/journal", 0644);
    struct Swap {
        const char* name;
        bool planners;  // a link to a folder of the planner's, else a folder of his own
    };
    int made = 0;
    for (const Swap swap : {Swap{"his folder", false}, Swap{"a link to the planner's", true}}) {
        for (const Command& command : Commands()) {
            for (int at = 0;; ++at) {
                SCOPED_TRACE(
                    QString("%1, %2, file #%3").arg(swap.name, command.name).arg(at).toStdString());
                const QString file = command.prepare(QString("n%1").arg(++made));
                const bool existed = QFileInfo::exists(file);
                const bool backedUp = QFileInfo::exists(file + ".bak");
                const ino_t inode = InodeOf(file);
                int built = 0;
                QString folder;
                QString held;  // the database under the built file's name, where it leads
                QString named;
                SetBuildingHook([&](const BuiltFile& building) {
                    if (!BuildsFor(building, file) || built++ != at) return;
                    named = building.target();
                    folder = QFileInfo(building.path()).absolutePath();
                    const QString name = QFileInfo(building.path()).fileName();
                    if (swap.planners) {
                        const QString mine = dir.file(QString("mine%1").arg(made));
                        ASSERT_TRUE(QDir().mkdir(mine));
                        held = mine + '/' + name;
                        WriteBytes(held, hot.file);
                        WriteBytes(held + "-journal", hot.journal);
                        ASSERT_TRUE(test::AsNeighbour(
                            "mv \"$1\" \"$1.aside\" && ln -s \"$2\" \"$1\"", {folder, mine}));
                    } else {
                        held = folder + '/' + name;
                        ASSERT_TRUE(test::AsNeighbour(
                            "mv \"$1\" \"$1.aside\" && mkdir -m 0777 \"$1\" && cp \"$3\" \"$2\" && "
                            "cp \"$4\" \"$2-journal\"",
                            {folder, held, his + "/db", his + "/journal"}));
                    }
                });
                reported->errors.clear();
                command.run(file);
                SetBuildingHook(nullptr);
                CloseProject();
                if (held.isEmpty()) {
                    EXPECT_GT(at, 0) << "the command builds no file";
                    break;
                }
                EXPECT_TRUE(FileBytes(held) == hot.file) << "his database was changed";
                EXPECT_TRUE(FileBytes(held + "-journal") == hot.journal)
                    << "his journal was changed or removed";
                EXPECT_EQ(QFileInfo::exists(file), existed);
                EXPECT_EQ(InodeOf(file), inode);
                EXPECT_EQ(QFileInfo::exists(file + ".bak"), backedUp);
                EXPECT_TRUE(reported->told(TakenText(named)))
                    << reported->errors.join(" | ").toStdString();
                if (swap.planners) {
                    QDir(QFileInfo(held).absolutePath()).removeRecursively();
                    QFile::remove(folder);
                } else {
                    QDir(folder).removeRecursively();
                }
                QDir(folder + ".aside").removeRecursively();
            }
        }
    }
}

// Every name SQLite hands its file layer (to open, look up, remove or make whole), while the
// object lives: SQLite's default file layer for the time, passing everything on to the one it
// stands in for.
class SqliteNames {
  public:
    SqliteNames() : real_(sqlite3_vfs_find(nullptr)) {
        vfs_ = *real_;
        vfs_.zName = "recording";
        vfs_.pNext = nullptr;
        vfs_.xOpen = [](sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out) {
            Record(name);
            return current->real_->xOpen(current->real_, name, file, flags, out);
        };
        vfs_.xDelete = [](sqlite3_vfs*, const char* name, int sync) {
            Record(name);
            return current->real_->xDelete(current->real_, name, sync);
        };
        vfs_.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            Record(name);
            return current->real_->xAccess(current->real_, name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
            Record(name);
            return current->real_->xFullPathname(current->real_, name, size, out);
        };
        current = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SqliteNames() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        current = nullptr;
    }
    SqliteNames(const SqliteNames&) = delete;
    SqliteNames& operator=(const SqliteNames&) = delete;

    QStringList names;

  private:
    static void Record(const char* name) {
        if (name) current->names << QFile::decodeName(name);
    }
    static inline SqliteNames* current = nullptr;
    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
};

// SQLite names no file inside a build folder, for any command that has it make a copy: no
// database, journal or anything else is opened, looked up or removed there by a path, so no
// neighbour who swaps the folder can have SQLite reach a file of his. (Names of the files the
// commands read, the project and the option database among them, are what SQLite does get.)
TEST_F(BuildingCommandsTest, SqliteNamesNoFileInsideABuildFolder) {
    const QRegularExpression inside(
        QStringLiteral("\\.(copying|compacting|importing|upgrading|renewing|creating|writing|"
                       "printing)-[A-Za-z0-9]{6}/"));
    int made = 0;
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name);
        const QString file = command.prepare(QString("t%1").arg(++made));
        QStringList folders;
        SetBuildingHook([&](const BuiltFile& building) {
            if (BuildsFor(building, file)) folders << building.path();
        });
        std::optional<SqliteNames> sqlite(std::in_place);
        command.run(file);
        const QStringList names = sqlite->names;
        sqlite.reset();
        SetBuildingHook(nullptr);
        CloseProject();
        EXPECT_FALSE(folders.isEmpty()) << "the command builds no file";
        EXPECT_FALSE(names.isEmpty()) << "SQLite was not watched";
        for (const QString& name : names) EXPECT_FALSE(name.contains(inside)) << name.toStdString();
        EXPECT_TRUE(reported->errors.isEmpty()) << reported->errors.join(" | ").toStdString();
    }
}

// In a folder that every user may write into (no sticky bit), a neighbour moves each new
// private folder aside just after it is made and puts an empty folder of his own (0755) under
// its name, once or every time: his folders keep their mode and stay, empty; the file is
// written under another name, or, when every name is taken, refused as a file taken.
TEST_F(FileAsideTest, ANeighboursFolderUnderANewBuildFolderIsLeftAsItIs) {
    const QString why = test::NoNeighbour();
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    SetMode(dir.path(), 0777);
    const QString target = dir.file("report.csv");
    for (const bool everyTime : {false, true}) {
        SCOPED_TRACE(everyTime ? "every time" : "once");
        WriteBytes(target, "old");
        QStringList theirs;
        SetBuildFolderMadeHook([&](const QString& folder) {
            if (!everyTime && !theirs.isEmpty()) return;
            theirs << folder;
            ASSERT_TRUE(
                test::AsNeighbour("mv \"$1\" \"$1.aside\" && mkdir -m 0755 \"$1\"", {folder}));
        });
        QString refusal;
        try {
            WriteFileOver(target, "new");
        } catch (const db::DbError& e) {
            refusal = e.message();
        }
        SetBuildFolderMadeHook(nullptr);
        EXPECT_EQ(FileBytes(target), everyTime ? "old" : "new");
        EXPECT_EQ(refusal.toStdString(), (everyTime ? TakenText(target) : QString()).toStdString());
        ASSERT_FALSE(theirs.isEmpty());
        for (const QString& folder : theirs) {
            struct stat st {};
            ASSERT_EQ(::lstat(Name(folder).constData(), &st), 0) << folder.toStdString();
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_uid, test::kNeighbourUid);
            EXPECT_EQ(st.st_mode & 07777, mode_t(0755)) << std::oct << (st.st_mode & 07777);
            EXPECT_TRUE(QDir(folder).isEmpty());
            QDir().rmdir(folder);
            QDir().rmdir(folder + ".aside");
        }
    }
}

// Every command that replaces the open project, refused at its last check before the rename
// (its built file swapped for another one then): nothing is renamed, and the program is as it
// was: the project that was open is open on its old file, its mark held. The planner is told
// only once the command has let the file go, so that another program reads it while the
// message is on screen, and told what was kept, never of an internal error. The upgrade
// replaces the project it is opening: its old file stays whole.
TEST_F(FileAsideTest, AReplacementRefusedAtItsLastCheckLeavesTheProjectOpen) {
    ErrorTexts reported;
    ASSERT_TRUE(OpenOptionDatabase());
    const QString source = MakeProject("source.plr");
    struct Replacement {
        const char* name;
        bool opensFirst;  // the project is open when the command starts
        std::function<void(const QString& file)> run;
    };
    const Replacement commands[] = {
        {"compaction", true, [](const QString&) { CompactProject(); }},
        {"new project over the open one", true, [](const QString& file) { NewEmptyProject(file); }},
        {"import over the open project", true,
         [&](const QString& file) {
             ImportSelection selection;
             ASSERT_TRUE(selection.OpenSource(source));
             selection.CreateProject(file);
         }},
        {"upgrade", false,
         [&](const QString& file) {
             reported.answers = {kAnswerYes, kAnswerYes};
             OpenProject(file);
         }},
    };
    int made = 0;
    for (const Replacement& command : commands) {
        SCOPED_TRACE(command.name);
        const QString file = dir.file(QString("r%1.plr").arg(++made));
        if (command.opensFirst) {
            MakeProject(QFileInfo(file).fileName());
            // Free pages, so that the compaction has something to put in place.
            Exec(file, {"CREATE TABLE FILLER (X BLOB)",
                        "INSERT INTO FILLER VALUES (zeroblob(200000))", "DROP TABLE FILLER"});
            ASSERT_TRUE(OpenProject(file));
        } else {
            test::CreateOlderProject(file, 18);
        }
        const QByteArray old = FileBytes(file);
        const ino_t inode = InodeOf(file);
        bool refused = false;
        SetPlacingHook([&](const BuiltFile& built) {
            if (built.target() != QFileInfo(file).canonicalFilePath()) return;
            refused = true;
            ASSERT_EQ(::unlink(Name(built.path()).constData()), 0);
            WriteBytes(built.path(), "theirs");
        });
        int shown = 0;
        int read = 0;
        reported.whileShown = [&] {
            ++shown;
            db::Connection other;
            try {
                other.openReadOnly(file);
                other.scalar("SELECT count(*) FROM INI");
                ++read;
            } catch (const db::DbError&) {
            }
        };
        reported.errors.clear();
        command.run(file);
        SetPlacingHook(nullptr);
        reported.whileShown = nullptr;
        EXPECT_TRUE(refused) << "the command put no file in place";
        EXPECT_EQ(InodeOf(file), inode);
        EXPECT_EQ(FileBytes(file), old);
        EXPECT_FALSE(QFileInfo::exists(file + ".bak")) << "a backup of a file kept as it was";
        for (const QString& error : reported.errors)
            EXPECT_FALSE(error.contains(QRegularExpression(QStringLiteral("\\(-?[0-9]+\\)"))))
                << "a number in " << error.toStdString();
        EXPECT_TRUE(reported.told(TakenText(file))) << reported.errors.join(" | ").toStdString();
        EXPECT_FALSE(reported.told(QString::fromLatin1(kInternalErrorText)));
        EXPECT_TRUE(reported.told(command.opensFirst
                                      ? QString::fromLatin1(kKeptOpenText)
                                      : QStringLiteral("it has been kept as it was")))
            << reported.errors.join(" | ").toStdString();
        EXPECT_GT(shown, 0);
        EXPECT_EQ(read, shown) << "the file was held while its message was on screen";
        if (command.opensFirst) {
            EXPECT_TRUE(ProjectConnection().isOpen());
            EXPECT_TRUE(IsOpenProject(file));
            EXPECT_TRUE(OpenProjectLock().holds(file));
            EXPECT_TRUE(frame.menusOpen);
            EXPECT_EQ(ProjectConnection().scalar("SELECT count(*) FROM TURNUSI").toInt(), 2);
        }
        CloseProject();
    }
}

// What stopped programs left beside a project (a whole copy of it among them) goes when the
// program next opens the project; a folder in which a running program builds stays.
TEST_F(FileAsideTest, OpeningAProjectClearsWhatStoppedProgramsLeftBesideIt) {
    const QString path = MakeProject("p.plr");
    LeaveStale(path, kWorkCompacting);
    LeaveStale(path + ".bak", kWorkCopying);
    const QString busy = path + ".importing-Busy01";
    ASSERT_TRUE(QDir().mkdir(busy));
    SetMode(busy, 0700);
    WriteBytes(busy + "/p.plr", "being built");
    HeldLock building(busy + "/p.plr");
    ASSERT_TRUE(OpenProject(path));
    EXPECT_TRUE(LeftBeside(path, kWorkCompacting).isEmpty());
    EXPECT_TRUE(LeftBeside(path + ".bak", kWorkCopying).isEmpty());
    EXPECT_EQ(FileBytes(busy + "/p.plr"), "being built");
}

}  // namespace
}  // namespace dd::core
