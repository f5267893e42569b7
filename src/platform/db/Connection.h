#pragma once
// A connection to one SQLite file: the stand-in for an ADO connection on Jet.
//
// Every connection turns foreign keys on, registers the LOCALE collation (system locale,
// case ignored) and uses the rollback journal (no WAL), so a project stays one file.
// Values reach SQL only as bound parameters: positional "?" with a QVariantList, or
// named ":Name" / "@Name" with a QVariantMap. QDate binds as ISO text, bool as -1/0
// (Jet's Yes/No), a null QVariant as NULL.
//
// Several connections may be open at once (project and option database). A Connection
// is not copyable; it owns its sqlite3 handle and closes it in the destructor. A connection
// belongs to the thread that uses it (the program has one), so SQLite is asked not to lock
// its own mutex around every call on it, reading a cell included.
//
// The statements of finished Readers stay prepared on their connection, up to
// kKeptStatements of them, for the next Reader of the same text: a model loaded again
// on the open project compiles none of its queries again. They are finalized on close.
//
// Every connection opens its files through one file layer (JournalGuard.h): SQLite's default
// one, which asks the connection's write guard (setWriteGuard) before a write creates the
// journal of the connection's file, so that a write refused creates nothing beside it.
//
// A connection opened with Links::Refuse opens no file through a symbolic link: not its own,
// nor one it attaches or writes with VACUUM INTO, nor a journal beside any of them. A link in
// the path's folders is refused as well, so its path is given with them resolved.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace dd::db {

namespace detail {
int JudgeNewJournal(const char* database);
}

// Whether a connection follows symbolic links to the files it opens.
enum class Links { Follow, Refuse };

class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file. Throws DbError (Missing when the file does not exist,
    // DamagedFile when it is no SQLite database). A connection that is open is closed first.
    // With Links::Refuse a link under the name (or in its folders) fails as DbError.
    void open(const QString& path, Links links = Links::Follow);
    // Opens an existing file for reading only: every write fails with DbError(ReadOnlyOpen).
    void openReadOnly(const QString& path, Links links = Links::Follow);
    // Creates a new, empty database file (or opens it when it exists).
    void create(const QString& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    bool isReadOnly() const { return readOnly_; }
    QString path() const { return path_; }

    // Runs one statement (or several separated by ";" when params are empty); returns the
    // number of rows changed. Throws DbError.
    int execute(const QString& sql, const QVariantList& params = {});
    int execute(const QString& sql, const QVariantMap& params);
    // First column of the first row, or a null QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantMap& params);
    qint64 lastInsertRowId() const;

    // ATTACH DATABASE ? AS alias, the path bound. alias must be a plain identifier.
    void attach(const QString& path, const QString& alias);
    void detach(const QString& alias);

    bool tableExists(const QString& table, const QString& schema = "main");
    bool columnExists(const QString& table, const QString& column, const QString& schema = "main");
    QStringList columnNames(const QString& table, const QString& schema = "main");

    bool inTransaction() const;

    // How long a statement waits for a lock that another connection or program holds before
    // it fails as Busy; taken by the connections opened afterwards (5 seconds by default).
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();

    // The native number of the last failure on this connection (0 when the last statement
    // succeeded): what NativeErrorCode reads from the error list.
    long lastNativeError() const { return lastNative_; }
    void setLastNativeError(long n) { lastNative_ = n; }

    sqlite3* handle() const { return db_; }

    // The judgement of every write of the connection's main file, whatever wrote it: called
    // with the connection before a write creates the file's journal, its first file beside
    // the database (JournalGuard.h), so that a write refused leaves the folder as it was; then
    // before each commit that writes that file (a statement outside a transaction commits by
    // itself, so it is judged too), for a protection set while the journal was open; and again
    // when a write fails as read-only, so that the refusal says what is protected. A guard
    // that throws refuses the write: nothing is created, or the commit becomes a rollback, and
    // the statement fails with the guard's exception, of its own type. It stays with the
    // object through every open and close. nullptr: none.
    using WriteGuard = std::function<void(const Connection&)>;
    void setWriteGuard(WriteGuard guard) { guard_ = std::move(guard); }
    // Runs the guard on the connection (nothing without one or on a connection opened for
    // reading only); throws what it throws.
    void judgeWrite() const;
    // The guard's refusal of the last commit, taken from the connection: null when the guard
    // refused none since it was last taken.
    std::exception_ptr takeRefusal() { return std::exchange(refusal_, nullptr); }

    static constexpr int kKeptStatements = 64;
    // A statement kept prepared for sql, reset and without bindings, or null; the caller
    // owns it and hands it back with keepStatement.
    sqlite3_stmt* takeStatement(const QString& sql);
    // Takes a statement of this connection prepared for sql back, to keep it for the next
    // taker; finalizes it when it is one too many or belongs to no open connection of ours.
    void keepStatement(const QString& sql, sqlite3_stmt* statement);
    int keptStatements() const;

  private:
    friend int detail::JudgeNewJournal(const char* database);

    void openWith(const QString& path, int flags);
    void configure();
    void finalizeKept();
    // SQLite's commit hook: the guard refusing turns the commit into a rollback.
    static int commitHook(void* connection);

    struct Kept;
    std::unique_ptr<Kept> kept_;
    sqlite3* db_ = nullptr;
    QString path_;
    bool readOnly_ = false;
    long lastNative_ = 0;
    WriteGuard guard_;
    std::exception_ptr refusal_;
};

// A transaction as a scoped object: rolls back in the destructor unless committed.
// Nested transactions become savepoints, so a helper may open one inside a caller's.
class Transaction {
  public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

  private:
    Connection& conn_;
    QString savepoint_;  // empty for a top-level transaction
    bool done_ = false;
};

// Makes memory (a connection to a database in memory, opened with create(":memory:") and
// holding nothing yet) a compacted copy of the main database of source, as VACUUM INTO makes
// one: everything committed to source (the commits still in a write-ahead log too), rebuilt
// without free pages, of source's page size, its user version, application id and encoding.
// SQLite makes the copy without opening any file: what the program writes of it goes through
// the files layer (BuiltFile::writeDatabase). Throws DbError.
void copyCompacted(Connection& source, Connection& memory);

// Copies the main database of from, page by page, over schema of to: a database in memory
// attached to it (ATTACH ':memory:'), which takes from's page size. Throws DbError.
void copyInto(Connection& from, Connection& to, const QString& schema);

// The main database of memory as the bytes of a file with a rollback journal: the two bytes
// of the header that say WAL (18 and 19, 2 in a file that a database in WAL mode was copied
// from) say a rollback journal (1), so the file is never opened as one in WAL mode without
// its log. Throws DbError.
QByteArray serializeDatabase(Connection& memory);

// The longest path (in bytes, made absolute) of a database file that the connections' file
// layer (SQLite's default one, JournalGuard.h) takes. A database is written with its journal beside it, named as the file and "-journal",
// so a file whose path leaves that name no room within it cannot be opened at all.
int LongestDatabasePath();
inline constexpr int kJournalSuffixBytes = 8;  // "-journal"

// Is s a plain SQL identifier (letters, digits, underscore, not starting with a digit)?
bool isIdentifier(const QString& s);

}  // namespace dd::db
