#pragma once
// The one error type of the database layer.
//
// It carries what the pages test of a failed statement, as ADO's error object did:
// the message, the SQLite result code, the provider's error number (hresult) and the
// engine's native number. A unique-index violation is the provider's "generic failure"
// with the native number kNativeDuplicate; a missing table or column reads as a damaged
// file. Helpers never catch it: it travels to the event handler that started the work.

#include <QString>
#include <stdexcept>

namespace dd::db {

// Jet's native number for a duplicate value in a unique index.
inline constexpr long kNativeDuplicate = -105121349;
// The provider's "generic failure" (E_FAIL), the error number of a duplicate label.
inline constexpr long kGenericFailure = -2147467259;
inline constexpr const char* kDamagedFileText = "The file has incorrect structure.";

// Whether the system's error of a failed write says that its disk has no room left for it: a
// full disk and an exhausted quota alike, as the planner frees space for either. The one rule
// for every file the program writes, its databases' too.
bool IsNoRoom(int systemErrno);

class DbError : public std::runtime_error {
  public:
    enum class Kind {
        Other,         // any other failure of the engine
        Duplicate,     // unique index or primary key violated
        Constraint,    // other constraint (foreign key, not null, check)
        DamagedFile,   // missing table or column, not a database, corrupt file
        Missing,       // the file does not exist
        ReadOnly,      // the file or its folder is write protected
        DiskFull,      // the disk (or file system) holding the file has no room left
        Closed,        // the connection or recordset is not open
        Usage,         // misuse of the layer (bad criterion, no current row, unknown field)
        RowMissing,    // an update or delete found no row to change, or the stored row is
                       // no longer the one the recordset read (changed by another program)
        Busy,          // another connection or program holds a lock on the file
        Replaced,      // the file was replaced or moved since the connection opened it
        ReadOnlyOpen,  // a write on a connection opened for reading only
    };

    DbError(Kind kind, const QString& message, int sqliteCode = 0, long nativeNumber = 0);

    Kind kind() const { return kind_; }
    const QString& message() const { return message_; }
    int sqliteCode() const { return sqliteCode_; }
    long nativeError() const { return native_; }
    // The file of the connection that failed; empty when the failure names no file.
    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }
    // ADO's Err.Number: kGenericFailure for a duplicate, else a number derived from the kind.
    long number() const;

    bool isDuplicate() const { return kind_ == Kind::Duplicate; }
    bool isGenericFailure() const { return number() == kGenericFailure; }
    // A file in use is not a damaged one: it is left alone and may be tried again.
    bool isBusy() const { return kind_ == Kind::Busy; }
    // A write the disk had no room for: the file can be written once room is made.
    bool isDiskFull() const { return kind_ == Kind::DiskFull; }
    // An optimistic write found the stored row changed or gone since it was read.
    bool isConflict() const { return kind_ == Kind::RowMissing; }
    // The engine found the file's pages damaged (not merely a file of another kind).
    bool isCorrupt() const;

    // Builds the error for a failed SQLite call from its result code and message.
    // systemErrno is the system's error of the file layer (sqlite3_system_errno), 0 when
    // unknown: a journal the disk has no room to create fails with SQLITE_CANTOPEN, which
    // only the system's ENOSPC tells from a folder that cannot be written.
    static DbError fromSqlite(int code, const QString& sqliteMessage, int systemErrno = 0);

    // Builds the error of a failed operation of the system on file (errno): no room
    // (IsNoRoom) is DiskFull, a file or folder the user may not write (EACCES, EPERM, EROFS)
    // ReadOnly, a file another program runs (ETXTBSY) Busy, anything else Other.
    static DbError fromSystem(int systemErrno, const QString& message, const QString& file);

  private:
    Kind kind_;
    QString message_;
    int sqliteCode_;
    long native_;
    QString path_;
};

}  // namespace dd::db
