#include "core/FileAside.h"

#include <fcntl.h>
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

}  // namespace

void RemoveStaleFilesBeside(const QString& target, const char* work) {
    const QFileInfo info(target);
    const QString prefix = Prefix(target, work);
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(prefix)) QFile::remove(folder.filePath(name));
}

QString StartFileBeside(const QString& target, const char* work) {
    RemoveStaleFilesBeside(target, work);
    QTemporaryFile file(QFileInfo(target).absolutePath() + '/' + Prefix(target, work) + "XXXXXX");
    file.setAutoRemove(false);
    if (!file.open()) Fail("The file " + target + " cannot be written: " + file.errorString());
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

void PutInPlace(const QString& built, const QString& target, const QString& model) {
    const QString from = QFileInfo::exists(target) ? target : model;
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QFileInfo::exists(from)) permissions |= QFile::permissions(from);
    QFile::setPermissions(built, permissions);
    SyncFile(built);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(built).toStdString(),
                            QFile::encodeName(target).toStdString(), ec);
    if (ec) Fail("The file " + target + " cannot be written", ec);
    SyncFolderOf(target);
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
