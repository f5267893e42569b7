#include "core/WriteTarget.h"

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
#include <climits>
#include <cstring>
#include <functional>
#include <utility>

#include "platform/db/Connection.h"

namespace dd::core {
namespace {

using db::DbError;

// As many links as the system itself follows in one path before it calls them a loop.
constexpr int kMostLinksFollowed = 40;

// Whether the system's rule for shared folders lets the user follow the link, which stands in
// folder: in a folder that every user may write into and that has the sticky bit, only a link
// of the user's own or of the folder's owner. The superuser is bound by it too: the rule is
// there so that no neighbour can lead a write of the user's, whoever that is, to a file of his
// choosing.
bool MayFollow(const struct stat& link, const struct stat& folder) {
    if (link.st_uid == ::geteuid()) return true;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return link.st_uid == folder.st_uid;
}

// What the link at path holds; empty when it cannot be read.
QByteArray LinkContent(const QByteArray& path) {
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
        if (n < 0) return QByteArray();
        if (n < buffer.size()) return buffer.left(n);
        buffer.resize(buffer.size() * 2);
    }
}

// Whether names, the rest of a path, hold no further name ("", "." only).
bool NoNameLeft(const QList<QByteArray>& names) {
    return std::all_of(names.begin(), names.end(),
                       [](const QByteArray& name) { return name.isEmpty() || name == "."; });
}

// Whether the file or folder may be written by the rule of CheckWriteTarget: the system lets
// the user write it, and it has some write permission.
bool MayWrite(const QFileInfo& info) {
    return info.isWritable() &&
           (info.permissions() &
            (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

}  // namespace

WriteTarget ResolveWriteTarget(const QString& path) {
    WriteTarget target;
    target.path = path;
    QByteArray whole = QFile::encodeName(path);
    if (!whole.startsWith('/')) whole = QFile::encodeName(QDir::currentPath()) + '/' + whole;
    // The path is walked a name at a time, as the system walks it: reached is the part walked
    // (no link in it, "" for the root), rest what is still to walk, a link's content put in
    // front of it.
    QList<QByteArray> rest = whole.split('/');
    QByteArray reached;
    int followed = 0;
    bool lastIsLink = false;  // the path's last name was a link: its end is the link's file
    while (!rest.isEmpty()) {
        const QByteArray name = rest.takeFirst();
        if (name.isEmpty() || name == ".") continue;
        if (name == "..") {
            reached.truncate(std::max<qsizetype>(0, reached.lastIndexOf('/')));
            continue;
        }
        const QByteArray at = reached + '/' + name;
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0) {
            // A new file, or a missing folder the write then fails in; through a link at the
            // path's end, a link that leads nowhere.
            if (lastIsLink) {
                target.fault = LinkFault::Dangling;
                rest.prepend(at);
                target.leadsTo = QDir::cleanPath(QFile::decodeName(rest.join('/')));
            }
            return target;
        }
        if (!S_ISLNK(st.st_mode)) {
            reached = at;
            continue;
        }
        if (followed == kMostLinksFollowed) {
            target.fault = LinkFault::Loop;
            return target;
        }
        struct stat folder {};
        if (::stat(reached.isEmpty() ? "/" : reached.constData(), &folder) == 0 &&
            !MayFollow(st, folder)) {
            target.fault = LinkFault::OthersLink;
            // The name the planner gave, where it is the link; else the link met on the way.
            target.link = followed == 0 && NoNameLeft(rest) ? path : QFile::decodeName(at);
            return target;
        }
        const QByteArray content = LinkContent(at);
        if (content.isEmpty()) return target;  // not readable as a link: written as named
        lastIsLink = lastIsLink || NoNameLeft(rest);
        if (content.startsWith('/')) reached.clear();
        rest = content.split('/') + rest;
        ++followed;
    }
    if (lastIsLink) target.path = QFile::decodeName(reached.isEmpty() ? QByteArray("/") : reached);
    return target;
}

bool WriteCheck::linkRefused() const {
    return refusal == WriteRefusal::DanglingLink || refusal == WriteRefusal::LinkLoop ||
           refusal == WriteRefusal::OthersLink;
}

QString WriteCheck::text() const {
    switch (refusal) {
        case WriteRefusal::None:
            return QString();
        case WriteRefusal::DanglingLink:
            return QString::fromLatin1(kDanglingLinkText);
        case WriteRefusal::LinkLoop:
            return QString::fromLatin1(kLinkLoopText);
        case WriteRefusal::OthersLink:
            return QString::fromLatin1(kOthersLinkText);
        case WriteRefusal::Folder:
            return QString::fromLatin1(kFolderText);
        case WriteRefusal::WriteProtected:
            return QString::fromLatin1(folder.isEmpty() ? kWriteProtectedText
                                                        : kFolderWriteProtectedText);
        case WriteRefusal::NameTooLong:
            return QString::fromLatin1(kNameTooLongText);
    }
    return QString();
}

QString WriteCheck::first() const {
    if (refusal == WriteRefusal::OthersLink) return link;
    return refusal == WriteRefusal::WriteProtected && !folder.isEmpty() ? folder : named;
}

QString WriteCheck::second() const {
    return leadsTo;
}

QString WriteCheck::message() const {
    QString text = this->text();
    for (const QString& arg : {first(), second()}) {
        const qsizetype at = text.indexOf('#');
        if (at < 0) break;
        text.replace(at, 1, arg);
    }
    return text;
}

QString WriteCheck::reason() const {
    switch (refusal) {
        case WriteRefusal::None:
            return QString();
        case WriteRefusal::DanglingLink:
            return "a link to " + leadsTo + ", which does not exist";
        case WriteRefusal::LinkLoop:
            return QStringLiteral("a link that leads round in a circle");
        case WriteRefusal::OthersLink:
            return QStringLiteral("a link of another user in a shared folder");
        case WriteRefusal::Folder:
            return QStringLiteral("a folder");
        case WriteRefusal::WriteProtected:
            return QStringLiteral("write protected");
        case WriteRefusal::NameTooLong:
            return QStringLiteral("a name too long for its disk");
    }
    return QString();
}

namespace {

// Where a write to path goes when its links are followed, refused for a link's fault alone.
WriteCheck FollowLinks(const QString& path) {
    WriteCheck check;
    check.named = path;
    const WriteTarget target = ResolveWriteTarget(path);
    check.path = target.path;
    check.leadsTo = target.leadsTo;
    check.link = target.link;
    switch (target.fault) {
        case LinkFault::None:
            break;
        case LinkFault::Dangling:
            check.refusal = WriteRefusal::DanglingLink;
            break;
        case LinkFault::Loop:
            check.refusal = WriteRefusal::LinkLoop;
            break;
        case LinkFault::OthersLink:
            check.refusal = WriteRefusal::OthersLink;
            break;
    }
    return check;
}

}  // namespace

WriteCheck CheckWriteTarget(const QString& path, LinkUse links) {
    WriteCheck check;
    check.named = path;
    check.path = path;
    if (links == LinkUse::Follow) {
        check = FollowLinks(path);
        if (check.refused()) return check;
    }
    // A link the write replaces is the program's to replace, whatever it leads to.
    QFileInfo file(check.path);
    file.setCaching(false);
    const bool replacedLink = links == LinkUse::Replace && file.isSymLink();
    const QFileInfo folder(file.absolutePath());
    // The rename would replace a read-only file: it is refused as opening it would be.
    const bool readOnly = file.exists() && !MayWrite(file);
    if (NameTooLong(check.path)) {
        check.refusal = WriteRefusal::NameTooLong;
    } else if (!replacedLink && file.isDir()) {
        check.refusal = WriteRefusal::Folder;
    } else if (!replacedLink && readOnly) {
        check.refusal = WriteRefusal::WriteProtected;
    } else if (!folder.isDir()) {
        check.refusal = WriteRefusal::WriteProtected;  // a missing folder: the file is named
    } else if (!MayWrite(folder)) {
        check.refusal = WriteRefusal::WriteProtected;
        check.folder = folder.absoluteFilePath();
    }
    return check;
}

bool NameTooLong(const QString& path) {
    const QFileInfo file(path);
    return file.fileName().toUtf8().size() > NameBytesAllowed(file.absolutePath());
}

bool DatabasePathTooLong(const QString& path) {
    // SQLite makes the path absolute with its links resolved, and the folder may not exist
    // yet for a file about to be written.
    const QFileInfo file(ResolveWriteTarget(path).path);
    const QString canonical = QFileInfo(file.absolutePath()).canonicalFilePath();
    QString folder = canonical.isEmpty() ? file.absolutePath() : canonical;
    if (!folder.endsWith('/')) folder += '/';
    const qsizetype bytes = (folder + file.fileName()).toUtf8().size();
    return bytes + db::kJournalSuffixBytes > db::LongestDatabasePath();
}

void ThrowIfWriteProtected(const QString& path) {
    WriteCheck check = CheckWriteTarget(path);
    // A file gone from its name (moved, replaced) is the database's to say.
    if (check.refusal != WriteRefusal::WriteProtected || !QFileInfo::exists(check.path)) return;
    throw WriteRefused(std::move(check));
}

WriteRefused::WriteRefused(WriteCheck check)
    : DbError(check.refusal == WriteRefusal::WriteProtected ? DbError::Kind::ReadOnly
                                                            : DbError::Kind::Other,
              check.message()),
      check_(std::move(check)) {
    if (check_.refusal == WriteRefusal::WriteProtected) setPath(check_.first());
}

QString FinalTarget(const QString& path) {
    WriteCheck check = FollowLinks(path);
    if (check.refused()) throw WriteRefused(std::move(check));
    return check.path;
}

int LinkCount(const QString& path) {
    // stat follows symbolic links: the count is that of the file they lead to.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 1;
    return static_cast<int>(st.st_nlink);
}

QString ReplacedFileName(const QString& path) {
    const WriteCheck check = CheckWriteTarget(path);
    if (check.refused() || !QFileInfo::exists(check.path)) return QString();
    // A link is named by what it replaces: the file it leads to, which may lie anywhere.
    return QFileInfo(path).isSymLink() ? check.path : QFileInfo(path).fileName();
}

qsizetype NameBytesAllowed(const QString& folder) {
    const long most = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return most > 0 ? most : NAME_MAX;
}

QString BackupName(const QString& path) {
    // The backup of a file reached through a link lies beside the file itself.
    const QString file = ResolveWriteTarget(path).path;
    QString name = file + ".bak";
    for (int n = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = file + ".bak" + QString::number(n);
    return name;
}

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
