#include "core/BuildFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>

#include "core/WriteTarget.h"

namespace dd::core {

namespace {

// Every work the program builds files for, whose leftovers it clears.
constexpr const char* kWorks[] = {kWorkCopying,  kWorkCompacting, kWorkImporting, kWorkUpgrading,
                                  kWorkRenewing, kWorkPrinting,   kWorkCreating,  kWorkWriting};

// The letters of the six that end a build folder's name.
constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNameLetterCount = 6;

bool IsNameLetter(QChar c) {
    return c.unicode() > 0 && c.unicode() < 128 && std::strchr(kNameLetters, char(c.unicode()));
}

QString RandomEnding() {
    QString ending;
    for (int i = 0; i < kNameLetterCount; ++i)
        ending += QLatin1Char(
            kNameLetters[QRandomGenerator::global()->bounded(int(sizeof kNameLetters) - 1)]);
    return ending;
}

bool AllDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// The name of the file whose backup name is ("<file>.bak<digits>"), else name itself.
QString BackedUpName(const QString& name) {
    const qsizetype at = name.lastIndexOf(QStringLiteral(".bak"));
    return at > 0 && AllDigits(QStringView(name).mid(at + 4)) ? name.left(at) : name;
}

// The mark of a cut stem: "~" and the first characters of a hash of the whole name.
constexpr int kHashLetterCount = 8;

QString NameHash(const QString& name) {
    return QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1)
                                   .toHex()
                                   .left(kHashLetterCount));
}

// The longest start of text whose UTF-8 takes at most bytes; never splits a character.
QString CutToBytes(const QString& text, qsizetype bytes) {
    QString out;
    qsizetype used = 0;
    for (char32_t c : QStringView(text).toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        used += one.toUtf8().size();
        if (used > bytes) break;
        out += one;
    }
    return out;
}

// The bytes a build folder's name adds after its stem: ".<work>-" and six letters or digits.
qsizetype EndingBytes(const QString& work) {
    return 1 + work.size() + 1 + kNameLetterCount;
}

// The start of a build folder's name for the file name (a name in a folder whose names take
// at most limit bytes): the name itself where the whole fits, else as much of it as fits,
// "~" and the hash of the name of the file it stands for (a backup's file's), so that the
// names of the folders never outgrow the system's limit and stay told apart by their files.
QString BuildStem(const QString& name, const QString& work, qsizetype limit) {
    const qsizetype ending = EndingBytes(work);
    if (name.toUtf8().size() + ending <= limit) return name;
    const QString mark = '~' + NameHash(BackedUpName(name));
    return CutToBytes(name, limit - ending - mark.size()) + mark;
}

// Whether stem, a build folder's stem cut for its length (BuildStem), was cut from file's name
// or from the name of one of its backups.
bool IsCutStemOf(const QString& stem, const QString& file) {
    const qsizetype tilde = stem.size() - kHashLetterCount - 1;
    if (tilde < 0 || stem[tilde] != '~') return false;
    const QString hash = stem.mid(tilde + 1);
    const QString start = stem.left(tilde);
    if (hash == NameHash(BackedUpName(file)) && file.startsWith(start)) return true;
    const QString backup = file + QStringLiteral(".bak");
    return hash == NameHash(file) &&
           (backup.startsWith(start) ||
            (start.startsWith(backup) && AllDigits(QStringView(start).mid(backup.size()))));
}

// Whether name is one the program gives a build folder for file or one of its backups:
// "<file>.<work>-" or "<file>.bak<digits>.<work>-", and six letters or digits; the stem cut
// when the whole would outgrow the system's limit (BuildStem).
bool IsLeftoverName(const QString& name, const QString& file) {
    const qsizetype dash = name.size() - kNameLetterCount - 1;
    if (dash <= 0 || name[dash] != '-') return false;
    if (!std::all_of(name.begin() + dash + 1, name.end(), IsNameLetter)) return false;
    const QString built = name.left(dash);
    for (const char* work : kWorks) {
        const QString suffix = '.' + QString::fromLatin1(work);
        if (!built.endsWith(suffix)) continue;
        const QString stem = built.chopped(suffix.size());
        if (stem == file || IsCutStemOf(stem, file)) return true;
        const QString backup = file + QStringLiteral(".bak");
        return stem.startsWith(backup) && AllDigits(QStringView(stem).mid(backup.size()));
    }
    return false;
}

// Whether st is a folder the program may take for its own: one of the user's that no one else
// may enter. A link under such a name, a folder of another user's or one that others may
// reach is no folder of ours.
bool IsOwnPrivateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

// Removes what the private folder open on dirFd holds unless a file in it is locked: a program
// is building it now. A file that cannot be opened or locked to be sure counts as locked: a
// file that a running program has is never taken for a leftover. Subfolders stay (the program
// makes none), and so does the folder then. True when the folder was found idle.
bool EmptyIdleFolder(int dirFd) {
    const int listFd = ::dup(dirFd);
    if (listFd < 0) return false;
    DIR* listing = ::fdopendir(listFd);
    if (!listing) {
        ::close(listFd);
        return false;
    }
    QList<QByteArray> names;
    bool idle = true;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") continue;
        names << name;
        struct stat st {};
        if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        const int fd =
            ::openat(dirFd, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) idle = false;
        if (fd >= 0) ::close(fd);
    }
    ::closedir(listing);
    if (!idle) return false;
    // unlinkat never follows a link: a link in the folder goes, whatever it leads to stays.
    for (const QByteArray& name : names) ::unlinkat(dirFd, name.constData(), 0);
    return true;
}

}  // namespace

void RemoveLeftoversBeside(const QString& file) {
    const QFileInfo info(file);
    const QString base = info.fileName();
    const QString parent = info.absolutePath();
    const int parentFd =
        ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) return;
    const QDir folder(parent);
    // Every name of a leftover starts with as much of the file's name as its longest ending
    // leaves room for (BuildStem).
    qsizetype longest = 0;
    for (const char* work : kWorks)
        longest = std::max(longest, EndingBytes(QString::fromLatin1(work)));
    const QString start =
        CutToBytes(base, NameBytesAllowed(parent) - longest - 1 - kHashLetterCount);
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!name.startsWith(start) || !IsLeftoverName(name, base)) continue;
        const QByteArray entry = QFile::encodeName(name);
        struct stat named {};
        if (::fstatat(parentFd, entry.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !IsOwnPrivateFolder(named))
            continue;
        const int dirFd =
            ::openat(parentFd, entry.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dirFd < 0) continue;
        struct stat opened {};
        // Still the folder looked at: a name swapped meanwhile is passed over.
        if (::fstat(dirFd, &opened) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino && IsOwnPrivateFolder(opened) && EmptyIdleFolder(dirFd))
            ::unlinkat(parentFd, entry.constData(), AT_REMOVEDIR);
        ::close(dirFd);
    }
    ::close(parentFd);
}

bool SameFileAt(int dirFd, const QByteArray& name, int fd) {
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) return false;
    if (::fstatat(dirFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

namespace {

std::function<void(const QString&)> folderMadeHook;

// Rounds in which the name of a new build folder came to hold something else than the folder
// made: a clean-up of another program of ours now and then, a neighbour who may write into the
// target's folder over and over.
constexpr int kMostRoundsTaken = 10;

}  // namespace

void SetBuildFolderMadeHook(std::function<void(const QString& folder)> hook) {
    folderMadeHook = std::move(hook);
}

BuildFolder MakeBuildFolder(const QString& target, const char* work) {
    const QString folder = QFileInfo(target).absolutePath();
    const QString stem = BuildStem(QFileInfo(target).fileName(), QString::fromLatin1(work),
                                   NameBytesAllowed(folder));
    const QString start = folder + '/' + stem + '.' + QString::fromLatin1(work) + '-';
    const QByteArray name = QFile::encodeName(QFileInfo(target).fileName());
    BuildFolder made;
    for (int taken = 0;;) {
        if (taken == kMostRoundsTaken) {
            made.taken = true;
            errno = EEXIST;
            return made;
        }
        made.path = start + RandomEnding();
        const QByteArray folderName = QFile::encodeName(made.path);
        if (::mkdir(folderName.constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return made;
        }
        if (folderMadeHook) folderMadeHook(made.path);
        made.dirFd =
            ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (made.dirFd < 0) {
            if (errno != ENOENT && errno != ELOOP && errno != ENOTDIR) return made;
            ++taken;
            continue;
        }
        // Gives up the folder made in this round: its name is removed only while it holds
        // that folder (empty), never a folder that has taken the name since.
        const auto giveUp = [&](int error) {
            struct stat held {};
            struct stat named {};
            if (::fstat(made.dirFd, &held) == 0 && ::lstat(folderName.constData(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                ::rmdir(folderName.constData());
            ::close(made.dirFd);
            made.dirFd = -1;
            errno = error;
        };
        struct stat st {};
        if (::fstat(made.dirFd, &st) != 0) {
            giveUp(errno);
            return made;
        }
        // A folder that others may write into lets a neighbour move the new folder aside and
        // put his own under its name before it is opened: what was opened is then not the
        // program's to change or remove, and another name is tried.
        if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(made.dirFd);
            made.dirFd = -1;
            ++taken;
            continue;
        }
        // Exactly the owner's, whatever the umask left of it.
        if (::fchmod(made.dirFd, 0700) != 0) {
            giveUp(errno);
            return made;
        }
        if (::fstat(made.dirFd, &st) != 0 || !IsOwnPrivateFolder(st)) {
            giveUp(EACCES);
            return made;
        }
        const int fd = ::openat(made.dirFd, name.constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != ENOENT) {
            giveUp(errno);
            return made;
        }
        if (fd >= 0) {
            const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            // A file system without flock: the file is built without the mark.
            if ((locked || errno != EWOULDBLOCK) && SameFileAt(made.dirFd, name, fd)) {
                made.fd = fd;
                return made;
            }
            if (SameFileAt(made.dirFd, name, fd)) ::unlinkat(made.dirFd, name.constData(), 0);
            ::close(fd);
        }
        // A clean-up took the folder or the file before the lock: made again.
        giveUp(0);
        ++taken;
    }
}

}  // namespace dd::core
