#include "core/ProjectLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace dd::core {

ProjectLock::~ProjectLock() {
    release();
}

bool ProjectLock::take(const QString& path) {
    release();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;  // nothing to mark: opening the file itself will say why
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return true;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return !held;
}

bool ProjectLock::holds(const QString& path) const {
    if (fd_ < 0) return false;
    struct stat mine {};
    struct stat named {};
    if (::fstat(fd_, &mine) != 0) return false;
    if (::stat(QFile::encodeName(path).constData(), &named) != 0) return false;
    return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

void ProjectLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // drops the lock
    fd_ = -1;
}

ProjectLock& OpenProjectLock() {
    static ProjectLock lock;
    return lock;
}

}  // namespace dd::core
