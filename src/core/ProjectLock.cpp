#include "core/ProjectLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "core/FileAside.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace dd::core {
namespace {

std::function<void()> watcher;

void Changed() {
    if (watcher) watcher();
}

// A descriptor holding the mark on the file at path: -1 with held false when there is nothing
// to mark, -1 with held true when another holder has it.
int Mark(const QString& path, bool& held) {
    held = false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;  // nothing to mark: opening the file itself will say why
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    held = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
}

// Connections opened meanwhile wait for a lock only a moment.
class ShortWait {
  public:
    ShortWait() : saved_(db::Connection::busyTimeout()) {
        db::Connection::setBusyTimeout(kClaimWaitMs);
    }
    ~ShortWait() { db::Connection::setBusyTimeout(saved_); }
    ShortWait(const ShortWait&) = delete;
    ShortWait& operator=(const ShortWait&) = delete;

  private:
    int saved_;
};

// The journal mode SQLite reads from the file: "wal" for a file in WAL mode, else the
// connection's own rollback journal mode.
QString JournalMode(db::Connection& connection) {
    return connection.scalar(QStringLiteral("PRAGMA journal_mode")).toString().toLower();
}

// Whether a write-ahead log or its index stands beside the file, where SQLite looks for them
// (beside the file a link leads to): one pairs with any file that takes the name.
bool SideFileStands(const QString& path) {
    const QFileInfo info(path);
    const QString file = info.exists() ? info.canonicalFilePath() : path;
    return QFileInfo::exists(file + QStringLiteral("-wal")) ||
           QFileInfo::exists(file + QStringLiteral("-shm"));
}

}  // namespace

ProjectLock::ProjectLock() = default;

ProjectLock::~ProjectLock() {
    release();
}

bool ProjectLock::take(const QString& path) {
    release();
    bool held = false;
    fd_ = Mark(path, held);
    if (fd_ >= 0) Changed();
    return !held;
}

bool ProjectLock::holdAlone(const QString& path) {
    alone_.reset();
    auto connection = std::make_unique<db::Connection>();
    bool wal = false;
    try {
        const ShortWait wait;
        // By the file's own name, through no link.
        const QString file = QFileInfo(path).canonicalFilePath();
        connection->open(file.isEmpty() ? path : file, db::Links::Refuse);
        wal = JournalMode(*connection) == QLatin1String("wal");
        // SQLite leaves WAL mode only for the file's sole connection.
        if (wal && connection->scalar(QStringLiteral("PRAGMA journal_mode=DELETE")).toString() !=
                       QLatin1String("delete"))
            return false;
        connection->execute(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        // Taken back rather than committed: the lock stays all the same (exclusive mode), and
        // a commit would write the first page of an empty file, which the replacement may yet
        // leave as it was.
        connection->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        connection->execute(QStringLiteral("ROLLBACK"));
        // A tool that took the file back to WAL mode in the moment between.
        if (JournalMode(*connection) != QLatin1String("delete")) return false;
    } catch (const db::DbError& e) {
        // No database, or one that cannot be written: the replacement itself says so. A file
        // left in WAL mode is never one of them: its log would pair with the file that takes
        // its name.
        if (e.isBusy() || wal) return false;
        return !SideFileStands(path);
    }
    if (SideFileStands(path)) return false;
    alone_ = std::move(connection);
    return true;
}

void ProjectLock::take(const BuiltFile& built) {
    release();
    // A second descriptor of the built file's own: flock belongs to the open file, so the
    // mark holds on after the built file lets its descriptor go.
    if (built.fd_ >= 0) fd_ = ::fcntl(built.fd_, F_DUPFD_CLOEXEC, 0);
    if (fd_ >= 0) Changed();
}

void ProjectLock::handTo(ProjectLock& other) {
    if (&other == this) return;
    other.dropMark();
    other.fd_ = fd_;
    fd_ = -1;
    Changed();
}

bool ProjectLock::holds(const QString& path) const {
    if (fd_ < 0) return false;
    struct stat mine {};
    struct stat named {};
    if (::fstat(fd_, &mine) != 0) return false;
    if (::stat(QFile::encodeName(path).constData(), &named) != 0) return false;
    return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

void ProjectLock::dropMark() {
    if (fd_ < 0) return;
    ::close(fd_);  // drops the lock
    fd_ = -1;
    Changed();
}

void ProjectLock::release() {
    // The file's connection first: closing the mark's descriptor would drop this process's
    // SQLite locks on the file (they belong to the process, not to a descriptor).
    alone_.reset();
    dropMark();
}

ProjectLock& OpenProjectLock() {
    static ProjectLock lock;
    return lock;
}

void SetProjectLockWatcher(std::function<void()> w) {
    watcher = std::move(w);
}

}  // namespace dd::core
