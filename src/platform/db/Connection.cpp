/*
 * Runs SQL on SQLite databases and converts values between Qt's types and SQLite's. A connection
 * opens through the guarded file layer and is configured; execute and scalar then prepare a
 * statement, bind its parameters, step it to the end and report a failing code through fail. A
 * write guard is asked when a journal is created and again at commit. Since an exception must not
 * cross SQLite's C code, its refusal is parked on the connection and rethrown by fail.
 * Transactions nest by savepoints, and the copy functions move whole databases between
 * connections.
 */
#include "platform/db/Connection.h"

#include <sqlite3.h>

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <climits>
#include <cmath>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/db/Collation.h"
#include "platform/db/DbError.h"
#include "platform/db/JournalGuard.h"
#include "platform/db/SqliteDetail.h"

namespace dd::db {

namespace detail {

void StmtDeleter::operator()(sqlite3_stmt* s) const {
    sqlite3_finalize(s);
}

// Ends by throwing in every case: the guard's parked refusal if the code fits it, otherwise an
// error built from the connection's error state. Call it right after the failing call, because the
// next SQLite call on the handle can overwrite that state. Without a handle, rc alone gives the
// code and the message.
void fail(Connection& conn, int rc) {
    sqlite3* db = conn.handle();
    // An extended code carries its primary code in the low byte, hence the mask below:
    // SQLITE_READONLY_ROLLBACK is 776, and 776 & 0xff is 8, SQLITE_READONLY.
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    // The guard's refusal is the failure of the statement whose journal or commit it refused.
    if (std::exception_ptr refusal = conn.takeRefusal();
        refusal && (code == SQLITE_CONSTRAINT_COMMITHOOK || (code & 0xff) == SQLITE_READONLY)) {
        conn.setLastNativeError(code);
        std::rethrow_exception(refusal);
    }
    const QString msg =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    DbError e = DbError::fromSqlite(code ? code : rc, msg, db ? sqlite3_system_errno(db) : 0);
    if (e.kind() == DbError::Kind::ReadOnly && conn.isReadOnly())
        e = DbError(DbError::Kind::ReadOnlyOpen, msg, e.sqliteCode());
    e.setPath(conn.path());
    conn.setLastNativeError(e.nativeError() ? e.nativeError() : (code ? code : rc));
    // A write the system refused (a folder that takes no journal) is said as the guard says
    // what is protected, where it finds it so.
    if (e.kind() == DbError::Kind::ReadOnly) conn.judgeWrite();
    throw e;
}

void failUsage(Connection& conn, const QString& message) {
    // SQLite has no negative result codes, so -1 tells a usage error from one of the engine.
    conn.setLastNativeError(-1);
    throw DbError(DbError::Kind::Usage, message);
}

// Compiles the first statement at offset and sets *next to the byte after it, so that a caller can
// walk through a text of several statements. An empty pointer means that only blanks or comments
// were found, which is not a failure. Offsets count UTF-8 bytes, not characters.
StmtPtr prepare(Connection& conn, const QByteArray& utf8, int offset, int* next) {
    if (!conn.handle()) throw DbError(DbError::Kind::Closed, "The connection is closed.");
    sqlite3_stmt* s = nullptr;
    const char* start = utf8.constData() + offset;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(conn.handle(), start, int(utf8.size() - offset), &s, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        fail(conn, rc);
    }
    *next = tail ? int(tail - utf8.constData()) : int(utf8.size());
    return StmtPtr(s);
}

StmtPtr prepareOne(Connection& conn, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    int next = 0;
    StmtPtr s = prepare(conn, utf8, 0, &next);
    if (!s) failUsage(conn, "The command text is empty.");
    int after = 0;
    // The remainder is compiled only to see whether it holds a second statement: the blank after
    // "SELECT 1; " yields nothing, while "SELECT 1; SELECT 2" is refused before either has run.
    StmtPtr rest = prepare(conn, utf8, next, &after);
    if (rest) failUsage(conn, "Only one statement may be run with parameters.");
    return s;
}

void bindValue(Connection& conn, sqlite3_stmt* s, int index, const QVariant& v) {
    int rc = SQLITE_OK;
    if (v.isNull()) {
        rc = sqlite3_bind_null(s, index);
    } else {
        switch (v.typeId()) {
            case QMetaType::Bool:
                // True is written as -1. readCell takes any non-zero number in a Boolean field as
                // true, so a stored 1 reads the same.
                rc = sqlite3_bind_int(s, index, v.toBool() ? -1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(s, index, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(s, index, v.toDouble());
                break;
            case QMetaType::QDate: {
                const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must, as t is gone before
                // the statement is stepped.
                rc = sqlite3_bind_text(s, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                // Midnight is written as the bare date, so a QDateTime of 2024-03-05 00:00 and a
                // QDate of that day are stored as the same text and are equal in SQL.
                const QString text = dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                                              : dt.toString("yyyy-MM-dd HH:mm:ss");
                const QByteArray t = text.toUtf8();
                rc = sqlite3_bind_text(s, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(s, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString t = v.toString();
                rc = sqlite3_bind_text16(s, index, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
                break;
            }
        }
    }
    if (rc != SQLITE_OK) fail(conn, rc);
}

void bindList(Connection& conn, sqlite3_stmt* s, const QVariantList& params) {
    const int count = sqlite3_bind_parameter_count(s);
    // The counts must agree exactly: SQLite reads a parameter left unbound as NULL, without an
    // error. Its parameters are numbered from 1, the list from 0.
    if (params.size() != count)
        failUsage(
            conn,
            QString("The statement takes %1 parameters, %2 given.").arg(count).arg(params.size()));
    for (int i = 0; i < count; ++i) bindValue(conn, s, i + 1, params[i]);
}

// Looks each parameter up by its bare name, then with its prefix, then without regard to case: :Id
// is tried as "Id", as ":Id" and at last as "id" or "ID". Map entries the statement does not use
// are ignored, which lets one map serve several statements in execute.
void bindMap(Connection& conn, sqlite3_stmt* s, const QVariantMap& params) {
    const int count = sqlite3_bind_parameter_count(s);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(s, i);
        if (!raw) failUsage(conn, "A positional parameter needs a list of values.");
        const QString full = QString::fromUtf8(raw);
        const QString bare = full.mid(1);
        auto it = params.constFind(bare);
        if (it == params.constEnd()) it = params.constFind(full);
        if (it == params.constEnd()) {
            for (auto j = params.constBegin(); j != params.constEnd(); ++j) {
                if (j.key().compare(bare, Qt::CaseInsensitive) == 0) {
                    it = j;
                    break;
                }
            }
        }
        if (it == params.constEnd())
            failUsage(conn, "No value given for the parameter " + full + ".");
        bindValue(conn, s, i, *it);
    }
}

int stepToEnd(Connection& conn, sqlite3_stmt* s) {
    sqlite3* db = conn.handle();
    const qint64 before = sqlite3_total_changes64(db);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(conn, rc);
    // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE, so after a CREATE or
    // SELECT it would give an old figure. An unchanged total shows that this statement changed no
    // rows.
    return sqlite3_total_changes64(db) != before ? sqlite3_changes(db) : 0;
}

bool stepRow(Connection& conn, sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(conn, rc);
}

namespace {

// "YYYY-MM-DD" (optionally followed by a time) read without building a QString.
bool parseIsoDate(const char* t, int n, QDate* date, QTime* time) {
    auto digits = [&](int from, int count, int* out) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            if (i >= n || t[i] < '0' || t[i] > '9') return false;
            v = v * 10 + (t[i] - '0');
        }
        *out = v;
        return true;
    };
    int y, m, d;
    // The length is tested first, so that t[4] and t[7] exist.
    if (n < 10 || t[4] != '-' || t[7] != '-') return false;
    if (!digits(0, 4, &y) || !digits(5, 2, &m) || !digits(8, 2, &d)) return false;
    *date = QDate(y, m, d);
    if (!date->isValid()) return false;
    *time = QTime();
    // The time stays invalid for a bare date, which is how callers tell it from a text with a
    // time.
    if (n == 10) return true;
    // A time needs at least hours and minutes. Seconds are optional and what follows them is
    // ignored, so "2024-03-05 14:30:15.250" reads as 14:30:15.
    if (n < 16 || (t[10] != ' ' && t[10] != 'T') || t[13] != ':') return false;
    int hh, mm, ss = 0;
    if (!digits(11, 2, &hh) || !digits(14, 2, &mm)) return false;
    if (n >= 19 && t[16] == ':' && !digits(17, 2, &ss)) return false;
    *time = QTime(hh, mm, ss);
    return time->isValid();
}

QVariant intValue(sqlite3_int64 v) {
    // 2147483647 still comes back as an int, 2147483648 as a qlonglong.
    if (v >= INT_MIN && v <= INT_MAX) return QVariant(int(v));
    return QVariant(qlonglong(v));
}

// Gives the cell in the type it is stored in. The pointer is fetched before the byte count,
// because fetching the text may convert the cell and the count must be that of the converted form.
QVariant natural(sqlite3_stmt* s, int c, int storage) {
    switch (storage) {
        case SQLITE_INTEGER:
            return intValue(sqlite3_column_int64(s, c));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(s, c));
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(s, c);
            return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(s, c)));
        }
        default: {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(s, c)));
        }
    }
}

}  // namespace

// SQLite lets a cell hold a storage class that differs from the declared type, so both decide the
// result. A cell that does not suit its field mostly comes back in its stored type instead of
// raising an error. The storage class is read before other column calls, since its answer is
// undefined after a conversion.
QVariant readCell(sqlite3_stmt* s, int c, FieldType type) {
    const int storage = sqlite3_column_type(s, c);
    if (storage == SQLITE_NULL) return QVariant();
    switch (type) {
        case FieldType::Boolean:
            if (storage == SQLITE_TEXT) {
                const QString t = natural(s, c, storage).toString().trimmed();
                if (t.compare("true", Qt::CaseInsensitive) == 0) return QVariant(true);
                if (t.compare("false", Qt::CaseInsensitive) == 0) return QVariant(false);
            }
            // Other text is converted by SQLite: "1" gives true, and "abc", which converts to 0,
            // gives false.
            return QVariant(sqlite3_column_double(s, c) != 0.0);
        case FieldType::SmallInt:
        case FieldType::Integer:
            if (storage == SQLITE_INTEGER) return intValue(sqlite3_column_int64(s, c));
            return natural(s, c, storage);
        case FieldType::Double:
        case FieldType::Currency:
        case FieldType::Decimal:
        case FieldType::Numeric:
            // A whole number in such a field comes back as a double too, so the type is the same
            // for 5 and 5.5.
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
                return QVariant(sqlite3_column_double(s, c));
            return natural(s, c, storage);
        case FieldType::Date:
            if (storage == SQLITE_TEXT) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                QDate d;
                QTime tm;
                if (parseIsoDate(t, sqlite3_column_bytes(s, c), &d, &tm)) {
                    if (!tm.isValid() || tm == QTime(0, 0)) return QVariant(d);
                    return QVariant(QDateTime(d, tm));
                }
            }
            return natural(s, c, storage);
        case FieldType::VarWChar:
        case FieldType::LongVarWChar:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(s, c)));
            }
            return natural(s, c, storage);
        default:
            return natural(s, c, storage);
    }
}

namespace {

[[noreturn]] void typeMismatch() {
    throw DbError(DbError::Kind::Usage,
                  "Multiple-step operation generated errors. Check each status value.");
}

[[noreturn]] void outOfRange(const QVariant& v, const FieldInfo& field) {
    throw DbError(DbError::Kind::Usage, "The value " + v.toString() + " does not fit the field " +
                                            field.name + ": it is out of the field's range.");
}

// The whole numbers a field holds: Jet's Integer (16 bits) and Long (32 bits), and 64 bits
// for a field declared wider.
void WholeRange(const FieldInfo& field, qint64* low, qint64* high) {
    if (field.type == FieldType::SmallInt) {
        *low = -32768;
        *high = 32767;
    } else if (field.definedSize == 8) {
        *low = LLONG_MIN;
        *high = LLONG_MAX;
    } else {
        *low = INT_MIN;
        *high = INT_MAX;
    }
}

QVariant WholeValue(qint64 n) {
    if (n >= INT_MIN && n <= INT_MAX) return QVariant(int(n));
    return QVariant(qlonglong(n));
}

bool IsUnsigned(int typeId) {
    return typeId == QMetaType::UInt || typeId == QMetaType::ULong ||
           typeId == QMetaType::ULongLong || typeId == QMetaType::UShort ||
           typeId == QMetaType::UChar;
}

bool IsSigned(int typeId) {
    return typeId == QMetaType::Int || typeId == QMetaType::Long || typeId == QMetaType::LongLong ||
           typeId == QMetaType::Short || typeId == QMetaType::SChar || typeId == QMetaType::Char;
}

// A value for a whole-number field. Whole numbers (also as digits in a text) are checked
// exactly; others are rounded first. A value beyond the field's range, an infinity and NaN
// are refused: a cast would turn them into some other number.
QVariant WholeNumber(const QVariant& v, const FieldInfo& field) {
    qint64 low = 0, high = 0;
    WholeRange(field, &low, &high);
    const int id = v.typeId();
    // Unsigned values are checked in unsigned arithmetic: one above LLONG_MAX would turn negative
    // as a qint64. The upper limit is positive, so its cast keeps its value.
    if (IsUnsigned(id)) {
        const quint64 u = v.toULongLong();
        if (u > quint64(high)) outOfRange(v, field);
        return WholeValue(qint64(u));
    }
    bool ok = false;
    const QString text = id == QMetaType::QString ? v.toString().trimmed() : QString();
    // A double leaves the text empty, so this parse fails and the value goes on to the rounding
    // below, as does a text such as "12.0". Whole numbers stay off that path because a double
    // cannot hold each one beyond 2^53.
    const qint64 exact = IsSigned(id) ? v.toLongLong(&ok) : text.toLongLong(&ok);
    if (ok) {
        if (exact < low || exact > high) outOfRange(v, field);
        return WholeValue(exact);
    }
    const double d = id == QMetaType::QString ? text.toDouble(&ok) : v.toDouble(&ok);
    if (!ok) typeMismatch();
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    // The test below is a negated "fits", so NaN, which fails every comparison, is refused.
    const double r = std::nearbyint(d);
    // double(high) + 1 is exact for 16 and 32 bits and is 2^63 for 64: r below it fits.
    if (!(r >= double(low) && r < double(high) + 1.0)) outOfRange(v, field);
    return WholeValue(qint64(r));
}

}  // namespace

// Brings a value to the type its field holds. Null stays null for each type, a value that cannot
// be converted is refused as a mismatch, and a number beyond the field's limits as out of range.
// Field types without a case of their own take the value unchanged.
QVariant coerce(const QVariant& v, const FieldInfo& field) {
    const FieldType type = field.type;
    if (v.isNull()) return QVariant();
    const int id = v.typeId();
    const bool isText = id == QMetaType::QString;
    switch (type) {
        case FieldType::Boolean: {
            if (id == QMetaType::Bool) return v;
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok) return QVariant(d != 0.0);
            if (isText) {
                const QString t = v.toString().trimmed();
                if (t.compare("true", Qt::CaseInsensitive) == 0 ||
                    t.compare("yes", Qt::CaseInsensitive) == 0)
                    return QVariant(true);
                if (t.compare("false", Qt::CaseInsensitive) == 0 ||
                    t.compare("no", Qt::CaseInsensitive) == 0)
                    return QVariant(false);
            }
            typeMismatch();
        }
        case FieldType::SmallInt:
        case FieldType::Integer: {
            if (id == QMetaType::Bool) return QVariant(v.toBool() ? -1 : 0);
            return WholeNumber(v, field);
        }
        case FieldType::Double:
        case FieldType::Currency:
        case FieldType::Decimal:
        case FieldType::Numeric: {
            if (id == QMetaType::Bool) return QVariant(v.toBool() ? -1.0 : 0.0);
            bool ok = false;
            const double d = isText ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
            if (!ok) typeMismatch();
            if (!std::isfinite(d)) outOfRange(v, field);
            return QVariant(d);
        }
        case FieldType::Date: {
            if (id == QMetaType::QDate) return v;
            if (id == QMetaType::QDateTime) {
                const QDateTime dt = v.toDateTime();
                return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : v;
            }
            if (isText) {
                const QByteArray t = v.toString().trimmed().toUtf8();
                QDate d;
                QTime tm;
                if (parseIsoDate(t.constData(), int(t.size()), &d, &tm))
                    return (!tm.isValid() || tm == QTime(0, 0)) ? QVariant(d)
                                                                : QVariant(QDateTime(d, tm));
            }
            typeMismatch();
        }
        case FieldType::VarWChar:
        case FieldType::LongVarWChar:
            if (isText) return v;
            if (id == QMetaType::Bool) return QVariant(QString(v.toBool() ? "True" : "False"));
            if (id == QMetaType::QDate) return QVariant(v.toDate().toString(Qt::ISODate));
            return QVariant(v.toString());
        default:
            return v;
    }
}

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
QString quoteIdentifier(const QString& name) {
    QString q = name;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

}  // namespace detail

using namespace detail;

namespace {

// SQLite gives the lengths in bytes, two for each UTF-16 unit, and the strings need not end in a
// null. Registering with SQLITE_UTF16_ALIGNED guarantees the alignment that reading them as QChar
// needs.
int collateLocale(void*, int n1, const void* s1, int n2, const void* s2) {
    const QStringView a(static_cast<const QChar*>(s1), n1 / 2);
    const QStringView b(static_cast<const QChar*>(s2), n2 / 2);
    return localeCompare(a, b);
}

int savepointCounter = 0;
int busyTimeoutMs = 5000;

// The open connections, which the file layer asks about the journals it creates. Never
// destroyed: a connection of static storage may close after this unit's own objects are gone.
struct OpenConnections {
    std::mutex mutex;
    std::vector<Connection*> list;
};
OpenConnections& openConnections() {
    static auto* open = new OpenConnections;
    return *open;
}

}  // namespace

// Checks names that are put into SQL text unquoted, so blanks, quotes, dots and semicolons are
// refused. Letters outside ASCII such as Č pass; a leading digit does not.
bool isIdentifier(const QString& s) {
    if (s.isEmpty() || s[0].isDigit()) return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == '_')) return false;
    return true;
}

// The kept statements by their text, with the order they were handed back in, so that the
// one unused longest goes first when the cache is full.
struct Connection::Kept {
    struct Entry {
        sqlite3_stmt* statement = nullptr;
        quint64 used = 0;
    };
    QHash<QString, Entry> statements;
    quint64 clock = 0;
};

Connection::Connection() : kept_(std::make_unique<Kept>()) {}

Connection::~Connection() {
    close();
}

// Removes the statement from the cache as it hands it over, so two readers of the same text cannot
// step one statement. The caller owns it from then on and gives it back through keepStatement or
// finalizes it. Null means none was kept.
sqlite3_stmt* Connection::takeStatement(const QString& sql) {
    const auto it = kept_->statements.find(sql);
    if (it == kept_->statements.end()) return nullptr;
    sqlite3_stmt* statement = it->statement;
    kept_->statements.erase(it);
    return statement;
}

// Takes ownership in every case: the statement is either kept or finalized, and the caller must
// not use it afterwards.
void Connection::keepStatement(const QString& sql, sqlite3_stmt* statement) {
    if (!statement) return;
    // A reader that outlived its connection's close, or a second reader of the same text.
    if (!db_ || sqlite3_db_handle(statement) != db_ || kept_->statements.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    // The reset ends the statement's run, which could otherwise hold a read lock. It leaves the
    // bound values in place, so they are cleared separately.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // The clock rises with each statement handed back, so the smallest stamp marks the one unused
    // longest. It is finalized before its entry goes, as the entry holds the only pointer to it.
    if (kept_->statements.size() >= kKeptStatements) {
        auto oldest = kept_->statements.begin();
        for (auto it = kept_->statements.begin(); it != kept_->statements.end(); ++it)
            if (it->used < oldest->used) oldest = it;
        sqlite3_finalize(oldest->statement);
        kept_->statements.erase(oldest);
    }
    kept_->statements.insert(sql, {statement, ++kept_->clock});
}

int Connection::keptStatements() const {
    return static_cast<int>(kept_->statements.size());
}

void Connection::finalizeKept() {
    for (const Kept::Entry& entry : std::as_const(kept_->statements))
        sqlite3_finalize(entry.statement);
    kept_->statements.clear();
}

// Closes the current database first, so a failed open leaves the connection closed, not on the old
// file. Without SQLITE_OPEN_CREATE SQLite makes no new file. SQLITE_OPEN_NOMUTEX leaves out the
// connection's own lock, so two threads must not use one connection at the same time.
void Connection::open(const QString& path, Links links) {
    close();
    if (!QFileInfo::exists(path))
        throw DbError(DbError::Kind::Missing, "The file " + path + " is missing.");
    openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                       (links == Links::Refuse ? SQLITE_OPEN_NOFOLLOW : 0));
}

void Connection::openReadOnly(const QString& path, Links links) {
    close();
    if (!QFileInfo::exists(path))
        throw DbError(DbError::Kind::Missing, "The file " + path + " is missing.");
    openWith(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX |
                       (links == Links::Refuse ? SQLITE_OPEN_NOFOLLOW : 0));
    // Set only once the opening has succeeded; after a failed one the flag stays false.
    readOnly_ = true;
}

void Connection::create(const QString& path) {
    close();
    openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
}

void Connection::openWith(const QString& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, GuardedFileLayer());
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. Its message and codes must be
        // read before the handle is closed.
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        const int code = db ? sqlite3_extended_errcode(db) : rc;
        const int systemErrno = db ? sqlite3_system_errno(db) : 0;
        sqlite3_close(db);
        // Covers a file that vanished after the caller's check, and a create whose file could not
        // be made.
        if (rc == SQLITE_CANTOPEN && !QFileInfo::exists(path))
            throw DbError(DbError::Kind::Missing, "The file " + path + " is missing.", rc);
        DbError error = DbError::fromSqlite(code, msg, systemErrno);
        error.setPath(path);
        throw error;
    }
    db_ = db;
    path_ = path;
    {
        // Listed before configure, so that JudgeNewJournal can find the connection from its first
        // statement on.
        const std::lock_guard lock(openConnections().mutex);
        openConnections().list.push_back(this);
    }
    try {
        configure();
    } catch (...) {
        // Takes the connection off the list again and releases the handle, so a half-configured
        // connection is not left open.
        close();
        throw;
    }
}

// The guard objects by throwing, and here the exception goes straight to the caller. A read-only
// connection is not judged.
void Connection::judgeWrite() const {
    if (guard_ && db_ && !readOnly_) guard_(*this);
}

namespace detail {

// Finds the connection whose main file gets a journal and asks its guard. The names are compared
// as pointers, not as text, so two connections on the same file stay apart. The list's lock is
// released before the guard runs, so a guard that opens or closes a connection does not deadlock.
// With no owner or no guard the journal is allowed.
int JudgeNewJournal(const char* database) {
    Connection* owner = nullptr;
    {
        const std::lock_guard lock(openConnections().mutex);
        // The journal of a connection's own file (SQLite hands the journal the very name it
        // opened the file by), not one of a file it attached.
        for (Connection* c : openConnections().list)
            if (c->db_ && sqlite3_db_filename(c->db_, "main") == database) owner = c;
    }
    if (!owner || !owner->guard_ || owner->readOnly_) return SQLITE_OK;
    owner->refusal_ = nullptr;
    try {
        owner->guard_(*owner);
    } catch (...) {
        owner->refusal_ = std::current_exception();
        return SQLITE_READONLY;
    }
    return SQLITE_OK;
}

}  // namespace detail

// A non-zero result makes SQLite turn the commit into a rollback and fail the statement with
// SQLITE_CONSTRAINT_COMMITHOOK, the code on which fail rethrows the parked refusal.
int Connection::commitHook(void* connection) {
    auto* self = static_cast<Connection*>(connection);
    // An older refusal must not be taken for that of this commit.
    self->refusal_ = nullptr;
    // Only a commit that writes the connection's own file is judged (not one of the temporary
    // tables, nor of an attached file alone).
    if (!self->guard_ || sqlite3_txn_state(self->db_, "main") != SQLITE_TXN_WRITE) return 0;
    try {
        self->guard_(*self);
    } catch (...) {
        self->refusal_ = std::current_exception();
        return 1;
    }
    return 0;
}

int LongestDatabasePath() {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(GuardedFileLayer());
    return vfs ? vfs->mxPathname : 512;
}

// Extended codes come first, so that failures in the later steps carry them. The hook, the
// timeout, the collation and the foreign key setting belong to the connection and are not stored
// in the file, so each opening has to set them again.
void Connection::configure() {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_commit_hook(db_, &Connection::commitHook, this);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    sqlite3_create_collation(db_, "LOCALE", SQLITE_UTF16_ALIGNED, nullptr, collateLocale);
    // A file that is no database fails here rather than at the first page that reads it.
    scalar("SELECT count(*) FROM sqlite_master");
    execute("PRAGMA foreign_keys=ON");
    lastNative_ = 0;
}

// Does nothing on a closed connection, so it can be called repeatedly. The connection leaves the
// list first, so that no journal is judged through a closing handle. sqlite3_close_v2 accepts
// statements a reader still holds and frees the handle when the last one is finalized;
// keepStatement does that for those handed back late.
void Connection::close() {
    if (!db_) return;
    {
        const std::lock_guard lock(openConnections().mutex);
        std::erase(openConnections().list, this);
    }
    finalizeKept();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    readOnly_ = false;
}

namespace {

// Runs the statements of sql one after the other, each bound by bind before it runs; the
// rows changed by all of them.
template <typename Bind>
int executeEach(Connection& conn, const QString& sql, Bind bind) {
    const QByteArray utf8 = sql.toUtf8();
    int offset = 0;
    int changed = 0;
    while (offset < utf8.size()) {
        int next = 0;
        // Each statement is compiled after the previous one has run, so "CREATE TABLE t(a); INSERT
        // INTO t VALUES(1)" works. If one fails, the earlier ones stay done unless a transaction
        // surrounds them.
        StmtPtr s = prepare(conn, utf8, offset, &next);
        offset = next;
        // Blanks or a comment after the last semicolon compile to nothing; offset has already
        // moved past them.
        if (!s) continue;
        bind(s.get());
        changed += stepToEnd(conn, s.get());
    }
    return changed;
}

}  // namespace

int Connection::execute(const QString& sql, const QVariantList& params) {
    // A list of values belongs to exactly one statement, while a text without values may be a
    // whole script.
    if (!params.isEmpty()) {
        StmtPtr s = prepareOne(*this, sql);
        bindList(*this, s.get(), params);
        const int n = stepToEnd(*this, s.get());
        lastNative_ = 0;
        return n;
    }
    const int changed = executeEach(*this, sql, [this](sqlite3_stmt* s) {
        if (sqlite3_bind_parameter_count(s) > 0)
            failUsage(*this, "The statement takes parameters, none given.");
    });
    lastNative_ = 0;
    return changed;
}

int Connection::execute(const QString& sql, const QVariantMap& params) {
    const int changed =
        executeEach(*this, sql, [&](sqlite3_stmt* s) { bindMap(*this, s, params); });
    lastNative_ = 0;
    return changed;
}

namespace {

// No row and a NULL in the first row both give an empty QVariant, so the caller cannot tell them
// apart.
QVariant firstCell(Connection& conn, sqlite3_stmt* s) {
    if (!stepRow(conn, s)) return QVariant();
    // An expression such as count(*) has no declared type; its value is then read as stored.
    const char* decl = sqlite3_column_decltype(s, 0);
    const FieldType t = decl ? fieldTypeFromDeclared(QString::fromUtf8(decl)) : FieldType::Empty;
    QVariant v = readCell(s, 0, t);
    // The remaining rows are stepped through, so an error in a later row is still reported.
    while (stepRow(conn, s)) {
    }
    return v;
}

}  // namespace

QVariant Connection::scalar(const QString& sql, const QVariantList& params) {
    StmtPtr s = prepareOne(*this, sql);
    bindList(*this, s.get(), params);
    QVariant v = firstCell(*this, s.get());
    lastNative_ = 0;
    return v;
}

QVariant Connection::scalar(const QString& sql, const QVariantMap& params) {
    StmtPtr s = prepareOne(*this, sql);
    bindMap(*this, s.get(), params);
    QVariant v = firstCell(*this, s.get());
    lastNative_ = 0;
    return v;
}

qint64 Connection::lastInsertRowId() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

void Connection::attach(const QString& path, const QString& alias) {
    if (!isIdentifier(alias)) failUsage(*this, "Not a valid database alias: " + alias);
    if (!QFileInfo::exists(path))
        throw DbError(DbError::Kind::Missing, "The file " + path + " is missing.");
    execute("ATTACH DATABASE ? AS " + alias, QVariantList{path});
    // If the schema of the attached file cannot be read, the file is detached again, which leaves
    // the alias free for another try.
    try {
        scalar("SELECT count(*) FROM " + alias + ".sqlite_master");
    } catch (...) {
        execute("DETACH DATABASE " + alias);
        throw;
    }
}

void Connection::detach(const QString& alias) {
    if (!isIdentifier(alias)) failUsage(*this, "Not a valid database alias: " + alias);
    execute("DETACH DATABASE " + alias);
}

// Views count as tables. NOCASE folds ASCII letters only, so "ŠOLA" and "šola" are different names
// here.
bool Connection::tableExists(const QString& table, const QString& schema) {
    if (!isIdentifier(schema)) failUsage(*this, "Not a valid database alias: " + schema);
    const QString sql = "SELECT count(*) FROM " + schema +
                        ".sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE";
    return scalar(sql, {table}).toInt() > 0;
}

bool Connection::columnExists(const QString& table, const QString& column, const QString& schema) {
    for (const QString& c : columnNames(table, schema))
        if (c.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList Connection::columnNames(const QString& table, const QString& schema) {
    StmtPtr s = prepareOne(*this, "SELECT name FROM pragma_table_info(?, ?) ORDER BY cid");
    bindList(*this, s.get(), {table, schema});
    QStringList names;
    while (stepRow(*this, s.get()))
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    return names;
}

// Applies to connections opened from now on; those already open keep the timeout that configure
// gave them.
void Connection::setBusyTimeout(int milliseconds) {
    busyTimeoutMs = milliseconds;
}

int Connection::busyTimeout() {
    return busyTimeoutMs;
}

// Asks SQLite itself, so it also sees a transaction begun by plain SQL, and one the engine has
// ended after a failure.
bool Connection::inTransaction() const {
    return db_ && !sqlite3_get_autocommit(db_);
}

namespace {

// Copies the main database of from over schema of to, page by page (SQLite's backup).
void backup(Connection& from, Connection& to, const QString& schema) {
    const QByteArray name = schema.toUtf8();
    sqlite3_backup* copy =
        sqlite3_backup_init(to.handle(), name.constData(), from.handle(), "main");
    if (!copy) fail(to, sqlite3_errcode(to.handle()));
    // -1 copies all pages in one step, so any result but SQLITE_DONE means no complete copy. The
    // finish call runs either way, as it releases the copy object.
    const int step = sqlite3_backup_step(copy, -1);
    const int finish = sqlite3_backup_finish(copy);
    if (step == SQLITE_DONE) return;
    // A lock another connection holds on either file is a busy file, never a damaged one:
    // the code of the step itself says which, as the destination's error need not.
    const int code = finish != SQLITE_OK ? finish : step;
    DbError error = DbError::fromSqlite(code, QString::fromUtf8(sqlite3_errstr(code)),
                                        sqlite3_system_errno(to.handle()));
    error.setPath((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED ? from.path()
                                                                                 : to.path());
    to.setLastNativeError(error.nativeError() ? error.nativeError() : code);
    throw error;
}

}  // namespace

// Both connections must be open, and memory must be outside a transaction, as VACUUM refuses to
// run inside one. The source is only read; the free pages it holds are left out of the result.
void copyCompacted(Connection& source, Connection& memory) {
    if (!source.handle() || !memory.handle())
        throw DbError(DbError::Kind::Closed, "The connection is closed.");
    // VACUUM's own copy stays in memory too, never in a file of the temporary folder.
    memory.execute(QStringLiteral("PRAGMA temp_store=MEMORY"));
    // A database in memory takes a copy of its own page size only; it has no pages yet, so it
    // still takes the source's. (A number SQLite gave, no value of anyone's.)
    const int pageSize = source.scalar(QStringLiteral("PRAGMA main.page_size")).toInt();
    memory.execute(QStringLiteral("PRAGMA page_size=") + QString::number(pageSize));
    backup(source, memory, QStringLiteral("main"));
    // VACUUM builds the pages anew, page 1 too: a source in WAL mode hands its mark in the file
    // header to the copy in memory, where it means nothing, and the rebuilt file has none.
    memory.execute(QStringLiteral("VACUUM"));
}

// Replaces the whole content of the target schema, not only tables of the same name. The schema
// may be "main" or an attached alias.
void copyInto(Connection& from, Connection& to, const QString& schema) {
    if (!from.handle() || !to.handle())
        throw DbError(DbError::Kind::Closed, "The connection is closed.");
    if (!isIdentifier(schema)) failUsage(to, "Not a valid database alias: " + schema);
    // SQLite applies a page size at once only to a database that has no pages yet.
    const int pageSize = from.scalar(QStringLiteral("PRAGMA main.page_size")).toInt();
    to.execute(QStringLiteral("PRAGMA ") + schema + QStringLiteral(".page_size=") +
               QString::number(pageSize));
    backup(from, to, schema);
}

QByteArray serializeDatabase(Connection& memory) {
    if (!memory.handle()) throw DbError(DbError::Kind::Closed, "The connection is closed.");
    sqlite3_int64 size = 0;
    // With flags 0 SQLite allocates the image for the caller. It is freed below once QByteArray
    // has copied it.
    unsigned char* image = sqlite3_serialize(memory.handle(), "main", &size, 0);
    if (!image) {
        // An empty database is a file of no bytes; anything else failed for want of memory.
        if (size == 0 && memory.scalar(QStringLiteral("PRAGMA main.page_count")).toInt() == 0)
            return QByteArray();
        fail(memory, SQLITE_NOMEM);
    }
    QByteArray bytes(reinterpret_cast<const char*>(image), qsizetype(size));
    sqlite3_free(image);
    constexpr int kWriteVersion = 18;  // then the read version, at 19
    constexpr char kRollbackJournal = 1;
    // Bytes 18 and 19 of a database header hold the write and read versions, 2 for WAL and 1 for a
    // rollback journal. Both are set to 1, so the image opens as a file without a WAL. The size
    // must exceed 19 for both bytes to exist.
    if (bytes.size() > kWriteVersion + 1) {
        bytes[kWriteVersion] = kRollbackJournal;
        bytes[kWriteVersion + 1] = kRollbackJournal;
    }
    return bytes;
}

// BEGIN cannot nest, so inside an open transaction a savepoint is taken, which can be undone
// without the outer work. The counter gives each its own name. A plain BEGIN takes no lock until
// the first read or write.
Transaction::Transaction(Connection& c) : conn_(c) {
    if (c.inTransaction()) {
        savepoint_ = QString("dd_sp_%1").arg(++savepointCounter);
        c.execute("SAVEPOINT " + savepoint_);
    } else {
        c.execute("BEGIN");
    }
}

// Leaving the scope without a commit rolls back, so an exception in the caller undoes its work. An
// exception leaving a destructor would end the program, hence the catch.
Transaction::~Transaction() {
    if (done_) return;
    try {
        rollback();
    } catch (...) {
        // Nothing to report from a destructor; the engine has undone the work already.
    }
}

void Transaction::commit() {
    if (done_) return;
    done_ = true;
    // Releasing a savepoint only joins its work to the outer transaction: it reaches the file when
    // that one commits and is lost if that one rolls back.
    conn_.execute(savepoint_.isEmpty() ? QString("COMMIT") : "RELEASE " + savepoint_);
}

void Transaction::rollback() {
    if (done_) return;
    done_ = true;
    // Some failures (a full disk, an interrupt) end the transaction inside the engine.
    if (!conn_.inTransaction()) return;
    // A successful execute sets the native error to 0, so it is saved first.
    const long native = conn_.lastNativeError();
    if (savepoint_.isEmpty()) {
        conn_.execute("ROLLBACK");
    } else {
        // ROLLBACK TO undoes the work but leaves the savepoint standing; RELEASE then removes it.
        conn_.execute("ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_);
    }
    // The failure that made the caller roll back stays the one the pages read.
    conn_.setLastNativeError(native);
}

}  // namespace dd::db
