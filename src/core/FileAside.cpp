#include "core/FileAside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FileBytes.h"

namespace dd::core {
namespace {

using db::DbError;

// Throws the failure of a write of file. A disk without room is told apart from any other
// failure: the file could be written once room is made, and the planner is told so.
[[noreturn]] void Fail(const QString& file, const QString& message,
                       const std::error_code& ec = {}) {
    QString text = message;
    if (ec) text += ": " + QString::fromStdString(ec.message());
    throw DbError::fromSystem(ec && ec.category() == std::generic_category() ? ec.value() : 0, text,
                              file);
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

std::function<void(const BuiltFile&)> placingHook;
std::function<void(const BuiltFile&)> buildingHook;

}  // namespace

BuiltFile::BuiltFile(const QString& target, const char* work, LinkUse links)
    : named_(target),
      target_(links == LinkUse::Follow ? FinalTarget(target)
                                       : QFileInfo(target).absoluteFilePath()),
      links_(links) {
    // Told in the program's words before anything is made: the system's own is no message.
    if (NameTooLong(target_)) {
        WriteCheck check;
        check.refusal = WriteRefusal::NameTooLong;
        check.named = named_;
        check.path = target_;
        throw WriteRefused(std::move(check));
    }
    RemoveLeftoversBeside(target_);
    const BuildFolder made = MakeBuildFolder(target_, work);
    folder_ = made.path;
    dirFd_ = made.dirFd;
    fd_ = made.fd;
    if (fd_ < 0) {
        const std::error_code ec(errno, std::generic_category());
        removeFolder();
        if (made.taken) throw TakenWhileBuilt(named_);
        Fail(named_, "The file " + named_ + " cannot be written", ec);
    }
    path_ = folder_ + '/' + QFileInfo(target_).fileName();
    if (buildingHook) buildingHook(*this);
}

BuiltFile::~BuiltFile() {
    if (!placed_ && dirFd_ >= 0) {
        const QByteArray name = QFile::encodeName(QFileInfo(path_).fileName());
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
    // The folder by its own name, beside the target, and the file by its name in the folder
    // held: no name inside the folder is looked up by a path, which would pass through
    // whatever folder stands under the folder's name now.
    struct stat held {};
    struct stat named {};
    return fd_ >= 0 && dirFd_ >= 0 &&
           SameFileAt(dirFd_, QFile::encodeName(QFileInfo(path_).fileName()), fd_) &&
           ::fstat(dirFd_, &held) == 0 &&
           ::lstat(QFile::encodeName(folder_).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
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
    if (::ftruncate(fd_, 0) != 0)
        Fail(named_, "The file " + named_ + " cannot be written", LastError());
    // Read through SQLite's file layer: the source may be a project whose replacement holds
    // SQLite's write lock on it, which a plain close of the source would end.
    off_t at = 0;
    std::error_code failed;
    db::ReadFileBytes(source, [&](const char* data, int size) {
        if (WriteAt(fd_, data, size, &at)) return true;
        failed = LastError();
        return false;
    });
    if (failed) Fail(named_, "The file " + source + " cannot be copied to " + named_, failed);
}

void BuiltFile::write(const QByteArray& data) {
    off_t at = 0;
    if (::ftruncate(fd_, 0) != 0 || !WriteAt(fd_, data.constData(), data.size(), &at))
        Fail(named_, "The file " + named_ + " cannot be written", LastError());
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
    if (::fchmod(fd_, mode) != 0)
        Fail(named_, "The file " + named_ + " cannot be written", LastError());
    // A rename must never publish a name whose content is still only in memory when the
    // power goes. Its folder lies beside the target: the rename never crosses a file system.
    if (::fsync(fd_) != 0 && (errno == EIO || db::IsNoRoom(errno)))
        Fail(named_, "The file " + named_ + " cannot be written", LastError());
    if (::fstat(fd_, &st) != 0)
        Fail(named_, "The file " + named_ + " cannot be written", LastError());
    *placed = PlacedFile{name, quint64(st.st_dev), quint64(st.st_ino)};
    if (placingHook) placingHook(*this);
    // Once more at the last moment: the sync may have taken a while. The rename goes out of
    // the folder held here, which no other user can enter: what is renamed is the file checked.
    if (!holds()) throw TakenWhileBuilt(named_);
    const QByteArray builtName = QFile::encodeName(QFileInfo(path_).fileName());
    if (replace ? ::renameat(dirFd_, builtName.constData(), AT_FDCWD, targetName.constData()) != 0
                : !RenameNoReplace(dirFd_, builtName, targetName)) {
        if (!replace && errno == EEXIST) return false;
        Fail(named_, "The file " + named_ + " cannot be written", LastError());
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

bool BuiltFile::putInPlaceAsNew(const QString& name, PlacedFile* placed) {
    PlacedFile put;
    if (!place(name, false, &put)) return false;
    if (placed) *placed = put;
    return true;
}

void SetPlacingHook(std::function<void(const BuiltFile&)> hook) {
    placingHook = std::move(hook);
}

void SetBuildingHook(std::function<void(const BuiltFile&)> hook) {
    buildingHook = std::move(hook);
}

void BuiltFile::throwIfTaken() const {
    if (!holds()) throw TakenWhileBuilt(named_);
}

bool BuiltFile::noRoomLeft() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
    // The room is asked for as the writer would take it: a quota is met only by a write.
    const QByteArray block(64 * 1024, '\n');
    off_t at = st.st_size;
    const bool written = WriteAt(fd_, block.constData(), block.size(), &at);
    const int error = errno;
    // Taken back: the file holds what the writer wrote, whatever the answer.
    [[maybe_unused]] const int undone = ::ftruncate(fd_, st.st_size);
    return !written && db::IsNoRoom(error);
}

bool NoRoomLeftFor(const BuiltFile& file) {
    return file.noRoomLeft();
}

qint64 BuiltFile::size() const {
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : 0;
}

void BuiltFile::writeDatabase(db::Connection& memory) {
    write(db::serializeDatabase(memory));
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
        Fail(destination, "The file " + path + " cannot be moved to " + destination, LastError());
    SyncFolderOf(destination);
}

void CopyFileOver(const QString& source, const QString& target, LinkUse links) {
    BuiltFile built(target, kWorkCopying, links);
    built.copyFrom(source);
    built.putInPlace();
}

QString KeepBackup(const QString& path, const QString& chosen, PlacedFile* placed) {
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
    for (int tried = 1; !built.putInPlaceAsNew(backup, placed); ++tried) {
        if (tried == kMostNamesTried)
            Fail(backup, "The file " + path + " cannot be copied to " + backup,
                 std::make_error_code(std::errc::file_exists));
        backup = BackupName(path);
    }
    return backup;
}

}  // namespace dd::core
