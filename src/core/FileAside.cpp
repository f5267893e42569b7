#include "core/FileAside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#include "core/ProjectCopy.h"
#include "platform/db/DbError.h"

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

// What the user's umask leaves of read and write for all: the permissions a file the user
// creates gets anywhere else.
QFileDevice::Permissions NewFilePermissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions permissions;
    if (mode & S_IRUSR) permissions |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR) permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP) permissions |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP) permissions |= QFileDevice::WriteGroup;
    if (mode & S_IROTH) permissions |= QFileDevice::ReadOther;
    if (mode & S_IWOTH) permissions |= QFileDevice::WriteOther;
    return permissions;
}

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
        target.leadsTo = QDir::cleanPath(reached.absoluteFilePath());
        return target;
    }
    target.path = reached.canonicalFilePath();
    return target;
}

QString FinalTarget(const QString& path) {
    const WriteTarget target = ResolveWriteTarget(path);
    switch (target.fault) {
        case LinkFault::None:
            return target.path;
        case LinkFault::Dangling:
            Fail("The file " + path + " is a link to " + target.leadsTo +
                 ", which does not exist.");
        case LinkFault::Loop:
            Fail("The file " + path + " is a link that leads round in a circle.");
    }
    return target.path;
}

int LinkCount(const QString& path) {
    // stat follows symbolic links: the count is that of the file they lead to.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 1;
    return static_cast<int>(st.st_nlink);
}

void RemoveStaleFilesBeside(const QString& beside, const char* work) {
    const QString target = ResolveWriteTarget(beside).path;
    const QFileInfo info(target);
    const QString prefix = Prefix(target, work);
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(prefix)) QFile::remove(folder.filePath(name));
}

QString StartFileBeside(const QString& named, const char* work) {
    const QString target = FinalTarget(named);
    RemoveStaleFilesBeside(target, work);
    QTemporaryFile file(QFileInfo(target).absolutePath() + '/' + Prefix(target, work) + "XXXXXX");
    file.setAutoRemove(false);
    if (!file.open()) Fail("The file " + named + " cannot be written: " + file.errorString());
    return file.fileName();
}

void RemoveBuiltFile(const QString& built) {
    if (built.isEmpty()) return;
    QFile::remove(built + "-journal");
    QFile::remove(built);
}

void CopyContentInto(const QString& source, const QString& built) {
    QFile in(source);
    QFile out(built);
    if (!in.open(QIODevice::ReadOnly))
        Fail("The file " + source + " cannot be read: " + in.errorString());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail("The file " + built + " cannot be written: " + out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) break;
        if (out.write(chunk) != chunk.size()) break;
    }
    if (in.error() != QFileDevice::NoError || !out.flush() || out.error() != QFileDevice::NoError)
        Fail("The file " + source + " cannot be copied to " + built);
    out.close();
}

void PutInPlace(const QString& built, const QString& named, const QString& model) {
    // The same file StartFileBeside built beside: the rename never crosses a file system.
    const QString target = FinalTarget(named);
    const QString from = QFileInfo::exists(target) ? target : model;
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QFileInfo::exists(from))
        permissions |= QFile::permissions(from);
    else
        permissions |= NewFilePermissions();
    QFile::setPermissions(built, permissions);
    SyncFile(built);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(built).toStdString(),
                            QFile::encodeName(target).toStdString(), ec);
    if (ec) Fail("The file " + named + " cannot be written", ec);
    SyncFolderOf(target);
}

void WriteFileOver(const QString& target, const QByteArray& data) {
    const QString built = StartFileBeside(target, kWorkWriting);
    try {
        QFile out(built);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(data) != data.size() || !out.flush())
            Fail("The file " + target + " cannot be written: " + out.errorString());
        out.close();
        PutInPlace(built, target, QString());
    } catch (...) {
        RemoveBuiltFile(built);
        throw;
    }
}

void MoveFileTo(const QString& path, const QString& destination) {
    const QString file = FinalTarget(path);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(file).toStdString(),
                            QFile::encodeName(destination).toStdString(), ec);
    if (ec) Fail("The file " + path + " cannot be moved to " + destination, ec);
    SyncFolderOf(destination);
}

void CopyFileOver(const QString& source, const QString& target) {
    const QString built = StartFileBeside(target, kWorkCopying);
    try {
        CopyContentInto(source, built);
        PutInPlace(built, target, source);
    } catch (...) {
        RemoveBuiltFile(built);
        throw;
    }
}

QString KeepBackup(const QString& path) {
    // A whole copy rather than a second name for the same file: the backup must stay as it is
    // whatever is later written to the file at path.
    const QString backup = BackupName(path);
    CopyFileOver(path, backup);
    return backup;
}

}  // namespace dd::core
