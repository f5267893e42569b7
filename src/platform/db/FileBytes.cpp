#include "platform/db/FileBytes.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/db/DbError.h"

namespace dd::db {
namespace {

// The system's reason where the file layer kept one (any file is read here, not only
// databases), else SQLite's.
[[noreturn]] void CannotRead(const QString& path, int code, int systemError = 0) {
    const char* reason = systemError ? std::strerror(systemError) : sqlite3_errstr(code);
    throw DbError(DbError::Kind::Other,
                  "The file " + path + " cannot be read: " + QString::fromLocal8Bit(reason), code);
}

// Closes the file through the layer that opened it.
struct FileCloser {
    void operator()(sqlite3_file* file) const {
        if (file->pMethods) file->pMethods->xClose(file);
        ::operator delete(file);
    }
};

}  // namespace

void ReadFileBytes(const QString& path,
                   const std::function<bool(const char* data, int size)>& sink) {
    sqlite3_initialize();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // The name as the layer expects a database's name, which lives until the file is closed:
    // the file's own, where its links lead, as SQLite opens a database by.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty()) CannotRead(path, SQLITE_CANTOPEN, ENOENT);
    const std::unique_ptr<const char, void (*)(const char*)> name(
        sqlite3_create_filename(QFile::encodeName(real).constData(), "", "", 0, nullptr),
        [](const char* n) { sqlite3_free_filename(n); });
    if (!name) CannotRead(path, SQLITE_NOMEM);
    std::unique_ptr<sqlite3_file, FileCloser> file(
        static_cast<sqlite3_file*>(::operator new(std::size_t(vfs->szOsFile))));
    file->pMethods = nullptr;
    // Opened as a main database, the one kind of file whose descriptor the layer shares with
    // the connections that have it open, and keeps while they hold locks.
    int outFlags = 0;
    int rc = vfs->xOpen(vfs, name.get(), file.get(),
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &outFlags);
    if (rc != SQLITE_OK) CannotRead(path, rc, vfs->xGetLastError(vfs, 0, nullptr));
    sqlite3_int64 size = 0;
    rc = file->pMethods->xFileSize(file.get(), &size);
    if (rc != SQLITE_OK) CannotRead(path, rc);
    constexpr int kChunk = 1 << 20;
    std::vector<char> buffer(kChunk);
    for (sqlite3_int64 offset = 0; offset < size;) {
        const int count = int(std::min<sqlite3_int64>(kChunk, size - offset));
        rc = file->pMethods->xRead(file.get(), buffer.data(), count, offset);
        if (rc != SQLITE_OK) CannotRead(path, rc);
        if (!sink(buffer.data(), count)) return;
        offset += count;
    }
}

}  // namespace dd::db
