#include "platform/db/DbError.h"

#include <sqlite3.h>

#include <cerrno>

namespace dd::db {

bool IsNoRoom(int systemErrno) {
    return systemErrno == ENOSPC || systemErrno == EDQUOT;
}

DbError::DbError(Kind kind, const QString& message, int sqliteCode, long nativeNumber)
    : std::runtime_error(message.toStdString()),
      kind_(kind),
      message_(message),
      sqliteCode_(sqliteCode),
      native_(nativeNumber) {}

long DbError::number() const {
    switch (kind_) {
        case Kind::Duplicate:
            return kGenericFailure;
        case Kind::Closed:
            return 3704;  // operation not allowed when the object is closed
        case Kind::Usage:
            return 3265;  // item not found in the collection
        case Kind::RowMissing:
            return -2147217864;  // row cannot be located for updating
        default:
            return kGenericFailure;
    }
}

bool DbError::isCorrupt() const {
    return (sqliteCode_ & 0xff) == SQLITE_CORRUPT;
}

DbError DbError::fromSqlite(int code, const QString& sqliteMessage, int systemErrno) {
    const int primary = code & 0xff;
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        return DbError(Kind::Duplicate,
                       "The changes you requested to the table were not successful because they "
                       "would create duplicate values in the index, primary key, or relationship.",
                       code, kNativeDuplicate);
    }
    if (primary == SQLITE_CONSTRAINT) return DbError(Kind::Constraint, sqliteMessage, code);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return DbError(Kind::Busy, sqliteMessage, code);
    // The system's error is that of the last failure of the file layer: it speaks only for
    // a failure that came from the file layer. SQLite itself answers SQLITE_FULL for ENOSPC
    // alone; a quota's EDQUOT comes as a failed write.
    const bool fromFiles = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR;
    if (primary == SQLITE_FULL || (fromFiles && IsNoRoom(systemErrno)))
        return DbError(Kind::DiskFull, sqliteMessage, code);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        return DbError(Kind::DamagedFile, kDamagedFileText, code);
    // Written after a compaction (or a copy by hand) put another file in the place of the open
    // one: not write protection, and the open file is not the one on the disk any more.
    if (code == SQLITE_READONLY_DBMOVED)
        return DbError(Kind::Replaced,
                       "The file was replaced by another program after it was opened.", code);
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM)
        return DbError(Kind::ReadOnly, sqliteMessage, code);
    if (sqliteMessage.startsWith("no such table") || sqliteMessage.startsWith("no such column") ||
        sqliteMessage.contains("has no column named"))
        return DbError(Kind::DamagedFile, kDamagedFileText, code);
    return DbError(Kind::Other, sqliteMessage, code);
}

DbError DbError::fromSystem(int systemErrno, const QString& message, const QString& file) {
    Kind kind = Kind::Other;
    if (IsNoRoom(systemErrno))
        kind = Kind::DiskFull;
    else if (systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS)
        kind = Kind::ReadOnly;
    else if (systemErrno == ETXTBSY)
        kind = Kind::Busy;
    DbError error(kind, message);
    error.setPath(file);
    return error;
}

}  // namespace dd::db
