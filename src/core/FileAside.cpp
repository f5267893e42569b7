#include "core/FileAside.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FileBytes.h"

namespace dd::core {
namespace {

using db::DbError;

QString Prefix(const QString& target, const char* work) {
    return QFileInfo(target).fileName() + '.' + QString::fromLatin1(work) + '-';
}

[[noreturn]] void Fail(const QString& message, const std::error_code& ec = {}) {
    QString text = message;
    if (ec) text += ": " + QString::fromStdString(ec.message());
    throw DbError(DbError::Kind::Other, text);
}

// Writes the file's data to the disk: a rename must never publish a name whose content is
// still only in memory when the power goes.
void SyncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void SyncFolderOf(const QString& path) {
    SyncFile(QFileInfo(path).absolutePath());
}

std::filesystem::path FsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString FromFsPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// The permissions a file the user creates gets anywhere else: what the umask leaves of read
// and write for all. Read from the system where it says so, as setting the mask to read it
// would touch every thread's new files for a moment.
mode_t NewFileMode() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        QByteArray status;
        char chunk[4096];
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) status.append(chunk, n);
        ::close(fd);
        const qsizetype at = status.indexOf("\nUmask:");
        if (at >= 0) {
            const qsizetype end = status.indexOf('\n', at + 1);
            bool ok = false;
            const uint mask = status.mid(at + 7, end - at - 7).trimmed().toUInt(&ok, 8);
            if (ok) return 0666 & ~mode_t(mask);
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The letters of the six that end a built file's name.
constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNameLetterCount = 6;
constexpr const char* kJournal = "-journal";

QString RandomEnding() {
    QString ending;
    for (int i = 0; i < kNameLetterCount; ++i)
        ending += QLatin1Char(
            kNameLetters[QRandomGenerator::global()->bounded(int(sizeof kNameLetters) - 1)]);
    return ending;
}

// Whether name is one this program gives the folder of a file it builds after prefix: the
// prefix and six letters or digits.
bool IsBuiltName(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix)) return false;
    const QString ending = name.mid(prefix.size());
    if (ending.size() != kNameLetterCount) return false;
    for (const QChar c : ending)
        if (c.unicode() > 127 || !std::strchr(kNameLetters, char(c.unicode()))) return false;
    return true;
}

// Whether the plain file open on fd is still the one of that name.
bool SameFile(int fd, const QString& path) {
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) return false;
    if (::lstat(QFile::encodeName(path).constData(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Whether st is a file the program may take for its own: a plain file of the user's with no
// other name. A link or a pipe is no file of ours, nor a file of another user's, nor a second
// name of a file that lives on elsewhere.
bool IsOwnPlainFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// Writes size bytes at *at through fd, moving *at past them.
bool WriteAt(int fd, const char* data, qint64 size, off_t* at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), *at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
        *at += n;
    }
    return true;
}

std::error_code LastError() {
    return std::error_code(errno, std::generic_category());
}

// Renames from (a name in the folder open on fromDir, or AT_FDCWD) to to without replacing a
// file that stands under to: false (errno EEXIST) when one does. Where the file system cannot
// rename so, the file takes the new name as a second link, which fails as well when the name
// is taken, and then lets the old name go.
bool RenameNoReplace(int fromDir, const QByteArray& from, const QByteArray& to) {
    if (::renameat2(fromDir, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    if (::linkat(fromDir, from.constData(), AT_FDCWD, to.constData(), 0) != 0) return false;
    ::unlinkat(fromDir, from.constData(), 0);
    return true;
}

// Whether st is a folder the program may take for its own: one of the user's that no one else
// may enter. A link under such a name, a folder of another user's or one that others may
// reach is no folder of ours.
bool IsOwnPrivateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

// Whether the entry name of the folder open on dirFd is the plain file open on fd.
bool SameFileAt(int dirFd, const QByteArray& name, int fd) {
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) return false;
    if (::fstatat(dirFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Removes what the private folder open on dirFd holds unless a file in it is locked: a program
// is building it now. Subfolders stay (the program makes none), and so does the folder then.
// True when the folder was found idle.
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
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) idle = false;
        ::close(fd);
    }
    ::closedir(listing);
    if (!idle) return false;
    // unlinkat never follows a link: a link in the folder goes, whatever it leads to stays.
    for (const QByteArray& name : names) ::unlinkat(dirFd, name.constData(), 0);
    return true;
}

// Removes what stopped programs left beside target for this work: the program's own private
// folders of that work's names that no program is building in, with their content. A folder
// of any other name, owner or mode, or a link under such a name, stays as it is.
void RemoveStaleFilesBeside(const QString& target, const char* work) {
    const QString prefix = Prefix(target, work);
    const QString parent = QFileInfo(target).absolutePath();
    const int parentFd =
        ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) return;
    const QDir folder(parent);
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!IsBuiltName(name, prefix)) continue;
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

// Creates a private folder named for the work beside target (mode 0700, so no other user can
// reach a name in it) and in it a new file of the target's name, locked on the descriptor
// returned; the folder's descriptor goes to *dirFd. A folder or file that a clean-up removed
// between its creation and the lock is made again. -1 (errno set) when it cannot be made.
int CreateLockedFile(const QString& target, const char* work, QString* folder, int* dirFd) {
    const QString start = QFileInfo(target).absolutePath() + '/' + Prefix(target, work);
    const QByteArray name = QFile::encodeName(QFileInfo(target).fileName());
    for (;;) {
        *folder = start + RandomEnding();
        const QByteArray folderName = QFile::encodeName(*folder);
        if (::mkdir(folderName.constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        *dirFd = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (*dirFd < 0) {
            if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR) continue;
            return -1;
        }
        // Gives up the folder made in this round (the name only while it is empty).
        const auto giveUp = [&](int error) {
            ::close(*dirFd);
            *dirFd = -1;
            ::rmdir(folderName.constData());
            errno = error;
        };
        // Exactly the owner's, whatever the umask left of it.
        struct stat st {};
        if (::fchmod(*dirFd, 0700) != 0 || ::fstat(*dirFd, &st) != 0 || !IsOwnPrivateFolder(st)) {
            giveUp(errno ? errno : EACCES);
            return -1;
        }
        const int fd = ::openat(*dirFd, name.constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != ENOENT) {
            giveUp(errno);
            return -1;
        }
        if (fd >= 0) {
            const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            // A file system without flock: the file is built without the mark.
            if ((locked || errno != EWOULDBLOCK) && SameFileAt(*dirFd, name, fd)) return fd;
            if (SameFileAt(*dirFd, name, fd)) ::unlinkat(*dirFd, name.constData(), 0);
            ::close(fd);
        }
        // A clean-up took the folder or the file before the lock: made again.
        giveUp(0);
    }
}

std::function<void(const BuiltFile&)> placingHook;

// As many links as the system itself follows in one path before it calls them a loop.
constexpr int kMostLinksFollowed = 40;

}  // namespace

WriteTarget ResolveWriteTarget(const QString& path) {
    WriteTarget target;
    target.path = path;
    std::filesystem::path current = FsPath(path);
    int followed = 0;
    for (;;) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec))) break;
        if (followed == kMostLinksFollowed) {
            target.fault = LinkFault::Loop;
            return target;
        }
        std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec) break;  // not readable as a link: written as it is, and failing as it does
        // A relative link is read from its own folder, without folding ".." by name: the
        // folder itself may be reached through a link.
        if (next.is_relative()) next = current.parent_path() / next;
        current = next;
        ++followed;
    }
    if (followed == 0) return target;
    const QFileInfo reached(FromFsPath(current));
    if (!reached.exists()) {
        target.fault = LinkFault::Dangling;
        // The place the system would reach: the part of the path that exists is followed as
        // the system follows it (a ".." after a linked folder climbs out of the folder the
        // link leads to), only the missing rest is read by name.
        std::error_code ec;
        const std::filesystem::path place =
            std::filesystem::weakly_canonical(std::filesystem::absolute(current, ec), ec);
        target.leadsTo = ec ? QDir::cleanPath(reached.absoluteFilePath()) : FromFsPath(place);
        return target;
    }
    target.path = reached.canonicalFilePath();
    return target;
}

QString WriteCheck::text() const {
    switch (refusal) {
        case WriteRefusal::None:
            return QString();
        case WriteRefusal::DanglingLink:
            return QString::fromLatin1(kDanglingLinkText);
        case WriteRefusal::LinkLoop:
            return QString::fromLatin1(kLinkLoopText);
        case WriteRefusal::Folder:
            return QString::fromLatin1(kFolderText);
        case WriteRefusal::WriteProtected:
            return QString::fromLatin1(kWriteProtectedText);
    }
    return QString();
}

QString WriteCheck::message() const {
    QString text = this->text();
    for (const QString& arg : {named, leadsTo}) {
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
        case WriteRefusal::Folder:
            return QStringLiteral("a folder");
        case WriteRefusal::WriteProtected:
            return QStringLiteral("write protected");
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
    if (target.fault == LinkFault::Dangling) check.refusal = WriteRefusal::DanglingLink;
    if (target.fault == LinkFault::Loop) check.refusal = WriteRefusal::LinkLoop;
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
    // The rename would replace a read-only file: it is refused as opening it would be. A file
    // without any write permission was made read-only on purpose, which binds the superuser
    // too, whom the system lets write anything.
    const bool readOnly =
        file.exists() &&
        (!file.isWritable() ||
         !(file.permissions() &
           (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    if (!replacedLink && file.isDir())
        check.refusal = WriteRefusal::Folder;
    else if ((!replacedLink && readOnly) || !folder.isDir() || !folder.isWritable())
        check.refusal = WriteRefusal::WriteProtected;
    return check;
}

WriteRefused::WriteRefused(WriteCheck check)
    : DbError(DbError::Kind::Other, check.message()), check_(std::move(check)) {}

TakenWhileBuilt::TakenWhileBuilt(const QString& named)
    : DbError(DbError::Kind::Other, QString::fromLatin1(kTakenWhileBuiltText).replace('#', named)) {
    setPath(named);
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

BuiltFile::BuiltFile(const QString& target, const char* work, LinkUse links)
    : named_(target),
      target_(links == LinkUse::Follow ? FinalTarget(target)
                                       : QFileInfo(target).absoluteFilePath()),
      links_(links) {
    RemoveStaleFilesBeside(target_, work);
    fd_ = CreateLockedFile(target_, work, &folder_, &dirFd_);
    if (fd_ < 0) {
        const std::error_code ec(errno, std::generic_category());
        removeFolder();
        Fail("The file " + named_ + " cannot be written", ec);
    }
    path_ = folder_ + '/' + QFileInfo(target_).fileName();
}

BuiltFile::~BuiltFile() {
    if (!placed_ && dirFd_ >= 0) {
        const QByteArray name = QFile::encodeName(QFileInfo(path_).fileName());
        const QByteArray journal = name + kJournal;
        struct stat st {};
        if (::fstatat(dirFd_, journal.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            IsOwnPlainFile(st))
            ::unlinkat(dirFd_, journal.constData(), 0);
        // A name that holds another file now is not the program's to remove (the file held
        // here keeps whatever name it was moved to).
        if (fd_ >= 0 && SameFileAt(dirFd_, name, fd_)) ::unlinkat(dirFd_, name.constData(), 0);
    }
    if (fd_ >= 0) ::close(fd_);
    removeFolder();
}

void BuiltFile::removeFolder() {
    if (dirFd_ < 0) return;
    // Only while the name still holds the folder made here; a folder that holds anything
    // but the file and its journal stays.
    struct stat held {};
    struct stat named {};
    const QByteArray name = QFile::encodeName(folder_);
    if (::fstat(dirFd_, &held) == 0 && ::lstat(name.constData(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        ::rmdir(name.constData());
    ::close(dirFd_);
    dirFd_ = -1;
}

bool BuiltFile::holds() const {
    return fd_ >= 0 && dirFd_ >= 0 &&
           SameFileAt(dirFd_, QFile::encodeName(QFileInfo(path_).fileName()), fd_) &&
           SameFile(fd_, path_);
}

QString BuiltFile::heldPath() const {
    const QString held = QStringLiteral("/proc/self/fd/") + QString::number(fd_);
    struct stat named {};
    struct stat own {};
    if (fd_ >= 0 && ::stat(QFile::encodeName(held).constData(), &named) == 0 &&
        ::fstat(fd_, &own) == 0 && named.st_dev == own.st_dev && named.st_ino == own.st_ino)
        return held;
    return path_;
}

void BuiltFile::copyFrom(const QString& source) {
    if (::ftruncate(fd_, 0) != 0) Fail("The file " + named_ + " cannot be written", LastError());
    // Read through SQLite's file layer: the source may be a project whose replacement holds
    // SQLite's write lock on it, which a plain close of the source would end.
    off_t at = 0;
    std::error_code failed;
    db::ReadFileBytes(source, [&](const char* data, int size) {
        if (WriteAt(fd_, data, size, &at)) return true;
        failed = LastError();
        return false;
    });
    if (failed) Fail("The file " + source + " cannot be copied to " + named_, failed);
}

void BuiltFile::write(const QByteArray& data) {
    off_t at = 0;
    if (::ftruncate(fd_, 0) != 0 || !WriteAt(fd_, data.constData(), data.size(), &at))
        Fail("The file " + named_ + " cannot be written", LastError());
}

void BuiltFile::standsFor(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) == 0) mode_ = int(st.st_mode & 07777);
}

bool BuiltFile::place(const QString& name, bool replace, PlacedFile* placed) {
    // A file replaced keeps its permissions as they are: the planner (or the school's
    // administrator) chose who may read it. A new one is as any file the user creates.
    mode_t mode = mode_ >= 0 ? mode_t(mode_) : NewFileMode();
    struct stat st {};
    // A link the file replaces keeps nothing: the file takes the place of the link itself.
    const QByteArray targetName = QFile::encodeName(name);
    if (replace && mode_ < 0 &&
        (links_ == LinkUse::Follow ? ::stat(targetName.constData(), &st)
                                   : ::lstat(targetName.constData(), &st)) == 0 &&
        S_ISREG(st.st_mode))
        mode = st.st_mode & 07777;
    // The name is checked before the file is given its mode, or a link put under it would
    // pass the mode to the file it leads to; the mode and the sync go through the descriptor.
    if (!holds()) throw TakenWhileBuilt(named_);
    if (::fchmod(fd_, mode) != 0) Fail("The file " + named_ + " cannot be written", LastError());
    // A rename must never publish a name whose content is still only in memory when the
    // power goes. Its folder lies beside the target: the rename never crosses a file system.
    if (::fsync(fd_) != 0 && (errno == EIO || errno == ENOSPC || errno == EDQUOT))
        Fail("The file " + named_ + " cannot be written", LastError());
    if (::fstat(fd_, &st) != 0) Fail("The file " + named_ + " cannot be written", LastError());
    *placed = PlacedFile{name, quint64(st.st_dev), quint64(st.st_ino)};
    if (placingHook) placingHook(*this);
    // Once more at the last moment: the sync may have taken a while. The rename goes out of
    // the folder held here, which no other user can enter: what is renamed is the file checked.
    if (!holds()) throw TakenWhileBuilt(named_);
    const QByteArray builtName = QFile::encodeName(QFileInfo(path_).fileName());
    if (replace ? ::renameat(dirFd_, builtName.constData(), AT_FDCWD, targetName.constData()) != 0
                : !RenameNoReplace(dirFd_, builtName, targetName)) {
        if (!replace && errno == EEXIST) return false;
        Fail("The file " + named_ + " cannot be written", LastError());
    }
    placed_ = true;
    // The file is the target's now: a project's lock is taken on it next.
    ::close(fd_);
    fd_ = -1;
    removeFolder();
    SyncFolderOf(name);
    return true;
}

PlacedFile BuiltFile::putInPlace() {
    PlacedFile placed;
    place(target_, true, &placed);
    return placed;
}

bool BuiltFile::putInPlaceAsNew(const QString& name) {
    PlacedFile placed;
    return place(name, false, &placed);
}

namespace {

std::function<void(const BuiltFile&)> databaseHook;

// Whether an SQLite connection of this program holds its shared lock (a read lock on the
// whole shared range, which the unix file layer takes) on the file open on fd. A lock of the
// process conflicts with a lock of an open file description of its own, so the probe sees
// it; true when the system cannot tell.
bool SqliteLocks(int fd) {
    constexpr off_t kSharedFirst = 0x40000000 + 2;  // the pending byte + 2
    constexpr off_t kSharedSize = 510;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kSharedFirst;
    probe.l_len = kSharedSize;
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) return true;
    return probe.l_type != F_UNLCK;
}

// Whether something other than a plain file of the user's stands under the journal's name of
// the built file at path.
bool JournalTaken(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path + kJournal).constData(), &st) == 0 && !IsOwnPlainFile(st);
}

}  // namespace

void SetPlacingHook(std::function<void(const BuiltFile&)> hook) {
    placingHook = std::move(hook);
}

void SetBuiltDatabaseHook(std::function<void(const BuiltFile&)> hook) {
    databaseHook = std::move(hook);
}

QString BuiltFile::databaseName() const {
    const QFileInfo file(path_);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString name = folder.isEmpty() ? path_ : folder + '/' + file.fileName();
    if (databaseHook) databaseHook(*this);
    // SQLite takes a journal beside an empty file for a leftover and removes it, a link too:
    // a name that is not the program's to remove is refused before, and so is a name that no
    // longer reaches the file held (its folder moved aside by a neighbour).
    if (!holds() || JournalTaken(path_)) throw TakenWhileBuilt(named_);
    return name;
}

void BuiltFile::throwIfTaken() const {
    if (!holds() || JournalTaken(path_)) throw TakenWhileBuilt(named_);
}

void BuiltFile::readChecked(const std::function<void()>& reader) const {
    try {
        reader();
    } catch (const DbError&) {
        throwIfTaken();
        throw;
    }
    throwIfTaken();
}

void BuiltFile::openDatabase(db::Connection& connection) const {
    const QString name = databaseName();
    try {
        connection.open(name, db::Links::Refuse);
        // SQLite looks for a journal by name at every transaction, rolls back into the file
        // what it finds there and removes it, and writes its own journal under that name: a
        // file a neighbour put there meanwhile would be read, written or removed. So the
        // connection keeps its lock from its first read on, which it never looks again
        // after, and its journal in memory: a file being built needs none on the disk, as it
        // takes its name only when complete.
        connection.execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        connection.execute(QStringLiteral("PRAGMA journal_mode=MEMORY"));
        connection.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // SQLite opened a file by its name: it is the one held here only if SQLite's lock,
        // kept from that read on, stands on it.
        if (!SqliteLocks(fd_)) throw TakenWhileBuilt(named_);
    } catch (const DbError&) {
        throwIfTaken();
        throw;
    }
}

void BuiltFile::vacuumInto(db::Connection& source) const {
    const QString name = databaseName();
    try {
        source.execute(QStringLiteral("VACUUM INTO ?"), {name});
    } catch (const DbError&) {
        throwIfTaken();
        throw;
    }
    // The copy went into the file held here only if that file is no longer empty.
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && st.st_size == 0) throw TakenWhileBuilt(named_);
}

bool RemovePlacedFile(const PlacedFile& placed) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(placed.path);
    if (placed.path.isEmpty() || ::lstat(name.constData(), &st) != 0) return false;
    if (quint64(st.st_dev) != placed.device || quint64(st.st_ino) != placed.inode) return false;
    return ::unlink(name.constData()) == 0;
}

void WriteFileOver(const QString& target, const QByteArray& data, LinkUse links) {
    BuiltFile built(target, kWorkWriting, links);
    built.write(data);
    built.putInPlace();
}

void MoveFileTo(const QString& path, const QString& destination) {
    const QString file = FinalTarget(path);
    if (!RenameNoReplace(AT_FDCWD, QFile::encodeName(file), QFile::encodeName(destination)))
        Fail("The file " + path + " cannot be moved to " + destination, LastError());
    SyncFolderOf(destination);
}

void CopyFileOver(const QString& source, const QString& target, LinkUse links) {
    BuiltFile built(target, kWorkCopying, links);
    built.copyFrom(source);
    built.putInPlace();
}

QString BackupName(const QString& path) {
    // The backup of a file reached through a link lies beside the file itself.
    const QString file = ResolveWriteTarget(path).path;
    QString name = file + ".bak";
    for (int n = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = file + ".bak" + QString::number(n);
    return name;
}

QString KeepBackup(const QString& path, const QString& chosen) {
    // A whole copy rather than a second name for the same file: the backup must stay as it is
    // whatever is later written to the file at path. It holds what the file holds, so it is
    // readable by no one the file is not.
    QString backup = chosen.isEmpty() ? BackupName(path) : chosen;
    BuiltFile built(backup, kWorkCopying);
    built.copyFrom(path);
    built.standsFor(path);
    // A file that took the name since it was chosen is another program's: the backup takes
    // the next free name. Names taken over and over are given up at last.
    constexpr int kMostNamesTried = 100;
    for (int tried = 1; !built.putInPlaceAsNew(backup); ++tried) {
        if (tried == kMostNamesTried)
            Fail("The file " + path + " cannot be copied to " + backup,
                 std::make_error_code(std::errc::file_exists));
        backup = BackupName(path);
    }
    return backup;
}

}  // namespace dd::core
