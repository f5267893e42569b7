/*
 * Gives the pages their access to the project and option databases: opening files, filling and
 * repositioning recordsets, turning fields into text or SQL, and keeping settings rows. A
 * connection is opened by OpenConnection first; helpers that take an optional connection fall back
 * to the project's and throw a Closed error while it is not open. Recordset SQL passes through the
 * saved queries before it runs, and values read back go through the missing-value fallbacks by
 * field type. The Select functions store the chosen arrangement, timetable and turn in one shared
 * context, which the later queries and the upkeep statements read, so a selection must come before
 * them.
 */
#include "core/MBaza.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>

#include "core/GridLink.h"
#include "core/MGlavni.h"
#include "core/SavedQueries.h"
#include "core/TextHelpers.h"
#include "core/WriteTarget.h"
#include "platform/db/Criteria.h"
#include "platform/db/DbError.h"

namespace dd::core {

using db::DbError;
using db::FieldType;

namespace {

const char* kClosedText = "Operation is not allowed when the object is closed.";

// A null pointer means the project's connection. The open check sits here so that callers fail
// with one known error before any SQL is built or run.
db::Connection& connectionOr(db::Connection* conn) {
    db::Connection& c = conn ? *conn : ProjectConnection();
    if (!c.isOpen()) throw DbError(DbError::Kind::Closed, kClosedText);
    return c;
}

// Null and empty text are missing; 0, False and a text of blanks are values.
bool isMissing(const QVariant& v) {
    if (v.isNull()) return true;
    return v.typeId() == QMetaType::QString && v.toString().isEmpty();
}

// Numbers are judged by value, so both 1 and -1 count as true. Text that is no number is left to
// QVariant's own conversion.
bool isTrue(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d != 0 : v.toBool();
}

// Double is left out on purpose: FieldText formats Double but hands these types on unchanged,
// while FieldValue and FieldSqlLiteral format both.
bool isDecimal(FieldType t) {
    return t == FieldType::Decimal || t == FieldType::Numeric;
}

// Leading and trailing blanks only, as the pages' text fields pad with blanks.
QString trimBlanks(const QString& s) {
    // b and e bound a half-open range; for a text of blanks only they meet and the result is
    // empty.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ') ++b;
    while (e > b && s.at(e - 1) == u' ') --e;
    return s.mid(b, e - b);
}

// Whole numbers below 1e15 print without exponent or point, 5.0 as 5, and the limit also keeps the
// cast within qint64. The rest use the C locale, so 7.5 keeps its point whatever the user's
// language.
QString plainNumber(double d) {
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    return QLocale::c().toString(d, 'g', 15);
}

// The fallback of a missing value, by field type.
QVariant missingText(FieldType t) {
    return t == FieldType::Boolean ? QVariant("No") : QVariant(QString());
}
QVariant missingValue(FieldType t) {
    return t == FieldType::Boolean ? QVariant(0) : QVariant(QString());
}
// Null is the bare SQL keyword here, not quoted text; a missing Boolean becomes 0, in step with
// missingValue.
QString missingLiteral(FieldType t) {
    return t == FieldType::Boolean ? "0" : "Null";
}

// Goes through FieldValue, so an unknown column or a recordset without a current row gives an
// empty text instead of an exception.
QString nameText(const db::Recordset& rs, const char* field) {
    return FieldValue(rs, field).toString();
}

// The full name of a person row: first, middle and last name joined with blanks.
QString fullName(const db::Recordset& rs) {
    // With all three parts missing only the joining blanks remain, and trimming makes that empty,
    // which TeacherDisplayName relies on to choose its fallback.
    return trimBlanks(nameText(rs, "IME") + " " + nameText(rs, "VMESNOIME") + " " +
                      nameText(rs, "PRIIMEK"));
}

bool onRow(const db::Recordset& rs) {
    return rs.isOpen() && !rs.bof() && !rs.eof();
}

// Table and column names cannot be bound as parameters, so they are pasted into the statement;
// this check must run before any such pasting.
void requireIdentifier(const QString& name) {
    if (!db::isIdentifier(name)) {
        throw DbError(DbError::Kind::Usage, QString("Invalid name: %1").arg(name));
    }
}

}  // namespace

// --- Module state ---------------------------------------------------------------------------

namespace {

// The protection of the file is judged at every write, not only when it was opened: a file or
// folder protected while it is open takes no more writes (SQLite would write on through the
// descriptor it holds, and the superuser anywhere), and nothing is created beside it then.
db::Connection& Guarded(db::Connection& conn) {
    // The path is asked of the connection at each call, not captured here, because OpenConnection
    // closes and reopens the same object on other files.
    conn.setWriteGuard([](const db::Connection& c) { ThrowIfWriteProtected(c.path()); });
    return conn;
}

}  // namespace

// Both statics are built on the first call, in this order: the connection, then the reference
// whose initializer installs the guard once. Every caller shares this object, so closing it closes
// the project for all of them.
db::Connection& ProjectConnection() {
    static db::Connection conn;
    static db::Connection& guarded = Guarded(conn);
    return guarded;
}

// The option database is judged as the project is, whatever writes it.
db::Connection& OptionConnection() {
    static db::Connection conn;
    static db::Connection& guarded = Guarded(conn);
    return guarded;
}

// The one shared selection; callers get a reference and change it in place.
CurrentContext& current() {
    static CurrentContext ctx;
    return ctx;
}

// Only the remembered ids go back to -1; the current arrangement, timetable and turn stay
// selected.
void ResetRememberedIds() {
    CurrentContext& c = current();
    c.rememberedTeacherId = c.rememberedUnitId = c.rememberedSubjectId = c.rememberedRoomId =
        c.rememberedProgramId = -1;
}

// --- Connections ----------------------------------------------------------------------------

bool OpenConnection(db::Connection& conn, const QString& path, bool reportMissing) {
    // Returns true only with a file that could be read as a database. A connection already open is
    // closed before the new path is checked, so after a failure the former file is not open
    // either. reportMissing silences the missing-file message alone; the other failures are still
    // shown.
    registerSavedQueries();
    try {
        if (conn.isOpen()) conn.close();
        // Checked before opening because SQLite, in its default mode, creates a file that is
        // absent.
        if (!QFileInfo::exists(path)) {
            if (reportMissing) ShowMessage(kMsgError, "The file # is missing.", path);
            return false;
        }
        if (ReportDatabasePathTooLong(path)) return false;
        conn.open(path);
        // Opening is lazy: reading the schema is what finds a file that is no database.
        conn.scalar("SELECT COUNT(*) FROM sqlite_master");
        return true;
    } catch (const DbError& e) {
        // The failure may come from the schema query, after the open itself succeeded, so the
        // connection has to be closed here. Apart from a busy file, every database error is
        // reported as a wrong file type.
        conn.close();
        if (e.isBusy())
            ShowMessage(kMsgWarning, kInUseText, path);
        else
            ShowMessage(kMsgWarning, kWrongTypeText, path);
        return false;
    }
}

// True means the path was too long and the planner has been told, so the caller should stop; false
// means nothing was shown.
bool ReportDatabasePathTooLong(const QString& path, int mode) {
    if (!DatabasePathTooLong(path)) return false;
    // The path that is too long: where a link leads, not the link.
    ShowMessage(mode, QString::fromLatin1(kDatabasePathTooLongText), DatabasePath(path),
                db::LongestDatabasePath());
    return true;
}

bool ReportProgramFolderTooDeep(const QString& path) {
    if (!DatabasePathTooLong(path)) return false;
    const QFileInfo file(DatabasePath(path));
    // The file name is put into the text first, in place of its own mark, which leaves the folder
    // and the length limit as the values handed to ShowMessage.
    ShowMessage(kMsgError,
                QString::fromLatin1(kProgramFolderTooDeepText)
                    .replace(QStringLiteral("file #"), "file " + file.fileName()),
                file.absolutePath(), db::LongestDatabasePath());
    return true;
}

void CloseConnection(db::Connection& conn) {
    if (conn.isOpen()) conn.close();
}

// --- Recordsets -----------------------------------------------------------------------------

void OpenRecordset(db::Recordset& rs, const QString& sql, db::Connection* conn) {
    OpenRecordset(rs, sql, QVariantList{}, conn);
}

void OpenRecordset(db::Recordset& rs, const QString& sql, const QVariantList& params,
                   db::Connection* conn) {
    // Closed before the connection is checked, so a Closed error leaves the recordset closed
    // instead of showing old rows.
    if (rs.isOpen()) rs.close();
    db::Connection& c = connectionOr(conn);
    // Registration has to precede expandSavedQueries, which can only replace queries it knows.
    registerSavedQueries();
    rs.open(c, expandSavedQueries(sql), params);
}

// Takes the same steps in the same order as the list overload, but with parameters keyed by name.
void OpenRecordset(db::Recordset& rs, const QString& sql, const QVariantMap& params,
                   db::Connection* conn) {
    if (rs.isOpen()) rs.close();
    db::Connection& c = connectionOr(conn);
    registerSavedQueries();
    rs.open(c, expandSavedQueries(sql), params);
}

void CloseRecordset(db::Recordset& rs) {
    if (rs.isOpen()) rs.close();
}

bool HasRecords(const db::Recordset* rs) {
    return rs && HasRecords(*rs);
}

bool HasRecords(const db::Recordset& rs) {
    return rs.isOpen() && rs.recordCount() > 0;
}

// 0 also stands for a recordset that has no connection.
long NativeErrorCode(const db::Recordset& rs) {
    const db::Connection* c = rs.connection();
    return c ? c->lastNativeError() : 0;
}

long NativeErrorCode(const db::Connection& conn) {
    return conn.lastNativeError();
}

// --- Grid-bound recordsets ------------------------------------------------------------------

void RequeryAtKey(db::Recordset& rs, const QString& keyField, GridLink* grid) {
    // Reloads the rows and returns to the row whose key was current, or to the first row if that
    // key is gone. On key 7, for example, the cursor is back on 7 after the reload, or on the
    // first row if 7 was deleted. With an empty key no position is restored.
    if (keyField.isEmpty()) {
        rs.requery();
    } else {
        // Read before the requery, which loses the current row; with no current row it stays null
        // and the first row is chosen below.
        const QVariant remembered = onRow(rs) ? rs.value(keyField) : QVariant();
        if (grid) {
            grid->Requery({}, {}, {});
        } else {
            rs.requery();
        }
        if (HasRecords(rs)) {
            rs.moveFirst();
            // The search starts from the first row, and a failed one may leave the cursor off the
            // rows, hence the second move.
            if (remembered.isNull() || !rs.find(db::Criteria::eq(keyField, remembered))) {
                rs.moveFirst();
            }
        }
    }
    // Attached last, once the cursor has settled, so the grid takes over the final row.
    if (grid) grid->setDataSource(&rs);
}

void RequeryGrid(db::Recordset&, GridLink& grid, const QString& key1, const QString& key2,
                 const QString& key3) {
    // An empty first key means no keys at all: key2 and key3 are then ignored even if given.
    if (key1.isEmpty()) {
        grid.Requery({}, {}, {});
    } else {
        grid.Requery(key1, key2, key3);
    }
}

// Backs out of a new row, reloads and ends on the last row. Each step has its own catch-all, so a
// failed cancel does not prevent the reload or the reattaching of the grid, and no exception
// reaches the caller.
void CancelAddNew(db::Recordset& rs, GridLink* grid) {
    try {
        if (grid) {
            grid->AddNewCancel();
        } else if (rs.isOpen() && rs.editMode() != db::EditMode::None) {
            rs.cancelUpdate();
        }
    } catch (...) {
    }
    try {
        // Called without the grid, so a failure in the reload cannot skip the reattaching, which
        // is a step of its own below.
        RequeryAtKey(rs, {}, nullptr);
    } catch (...) {
    }
    try {
        if (grid) grid->setDataSource(&rs);
    } catch (...) {
    }
    try {
        if (HasRecords(rs)) rs.moveLast();
    } catch (...) {
    }
}

void RestoreGridRow(db::Recordset&, GridLink& grid) {
    grid.RestoreRowPos(false);
}

void FindAndShow(const QString& field, const QVariant& value, db::Recordset& rs, GridLink* grid) {
    try {
        // Leaves the whole function, not just the try block: with no records the grid is not
        // refreshed and no events run.
        if (!HasRecords(rs)) return;
        rs.moveFirst();
        if (!rs.find(db::Criteria::eq(field, value))) rs.moveFirst();
    } catch (...) {
    }
    try {
        if (grid) grid->RefreshDG();
    } catch (...) {
    }
    // Gives the refreshed grid a chance to paint before the caller goes on. Other events run here
    // too, so the caller must allow for them.
    DoEvents();
}

// --- Field values ---------------------------------------------------------------------------

QString DoubleText(double value) {
    // A number that is not negative gets a blank where the sign would stand: 2.5 gives " 2.5" and
    // -2.5 gives "-2.5". Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads "
    // 0.3".
    const QString text = QLocale::c().toString(value, 'g', 15);
    return value < 0 ? text : " " + text;
}

// The form for showing: Booleans read Yes or No. Missing values are settled first, so the
// conversions below never see null.
QVariant FieldText(const db::Field& field) {
    const FieldType t = field.type();
    if (isMissing(field.value)) return missingText(t);
    if (t == FieldType::Boolean) return isTrue(field.value) ? "Yes" : "No";
    if (t == FieldType::Double) return DoubleText(field.value.toDouble());
    return field.value;
}

// The form for computing and comparing: Booleans become 1 or 0, and decimal types are formatted
// like Double, 12.5 as " 12.5".
QVariant FieldValue(const db::Field& field) {
    const FieldType t = field.type();
    if (isMissing(field.value)) return missingValue(t);
    if (t == FieldType::Boolean) return isTrue(field.value) ? 1 : 0;
    if (t == FieldType::Double || isDecimal(t)) return DoubleText(field.value.toDouble());
    return field.value;
}

QString FieldSqlLiteral(const db::Field& field) {
    const FieldType t = field.type();
    if (isMissing(field.value)) return missingLiteral(t);
    if (t == FieldType::Boolean) return isTrue(field.value) ? "1" : "0";
    if (t == FieldType::Double || isDecimal(t)) return DoubleText(field.value.toDouble());
    // Types not handled above are quoted as text, with inner quotes doubled so that they do not
    // end the literal: O'Neil becomes 'O''Neil'.
    QString text = field.value.toString();
    text.replace("'", "''");
    return "'" + text + "'";
}

namespace {

// Reads a field of the current row, or the fallback of a missing value when there is no
// current row or no such field.
template <typename Fn, typename Fallback>
auto readField(const db::Recordset& rs, const QString& name, Fn fn, Fallback fallback)
    -> decltype(fallback(FieldType::Empty)) {
    // Set to the real type as soon as the column is found, so the fallback still fits it when
    // there is no current row: FieldText gives No for a Boolean column, but an empty text for an
    // unknown one.
    FieldType type = FieldType::Empty;
    try {
        const int index = rs.fieldIndex(name);
        if (index < 0) return fallback(type);
        type = rs.fieldInfo(index).type;
        if (!onRow(rs)) return fallback(type);
        return fn(rs.field(index));
    } catch (...) {
        // Uses the type known by the time of the failure, which is Empty if the column lookup
        // itself threw.
        return fallback(type);
    }
}

}  // namespace

QVariant FieldText(const db::Recordset& rs, const QString& fieldName) {
    // The lambda picks the single-field overload, since an overloaded name cannot be passed to the
    // template by itself.
    return readField(
        rs, fieldName, [](const db::Field& f) { return FieldText(f); }, missingText);
}

QVariant FieldValue(const db::Recordset& rs, const QString& fieldName) {
    return readField(
        rs, fieldName, [](const db::Field& f) { return FieldValue(f); }, missingValue);
}

QString FieldSqlLiteral(const db::Recordset& rs, const QString& fieldName) {
    return readField(
        rs, fieldName, [](const db::Field& f) { return FieldSqlLiteral(f); }, missingLiteral);
}

double NzNumber(const QVariant& value) {
    if (value.isNull()) return 0;
    // A Yes/No value counts as the file stores it: True is -1.
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? -1 : 0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    // Text that is no number, NaN and infinity all count as 0, so sums built on the result stay
    // finite.
    return ok && std::isfinite(d) ? d : 0;
}

QVariant EmptyToNull(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return value;
    const QString text = value.toString();
    // Tested before trimming, so a text of blanks only comes back as empty text, not as null.
    // Values that are not text pass through untouched.
    if (text.isEmpty()) return QVariant();
    return trimBlanks(text);
}

// --- SQL fragments --------------------------------------------------------------------------

QString TeacherNameSql(const QString& table, bool useLabel) {
    // Builds surname, middle name, first name. In SQL, joining with NULL gives NULL, so each part
    // has its own test, and each brings its own trailing blank: Novak and Ana without a middle
    // name give "Novak Ana".
    const QString t = table.isEmpty() ? QString("UCITELJI") : table;
    const QString noSurname = useLabel ? t + ".OZNAKA" : QString("''");
    return QString(
               " ltrim(iif(%1.PRIIMEK IS NULL, %2, %1.PRIIMEK || ' ') || "
               "iif(%1.VMESNOIME IS NULL, '', %1.VMESNOIME || ' ') || "
               "iif(%1.IME IS NULL, '', %1.IME)) ")
        .arg(t, noSurname);
}

QString TeacherNameFirstLastSql(const QString& table) {
    // The separating blanks are always written here, so ltrim is what removes them when the first
    // name is missing: only a surname Novak starts as two blanks and Novak.
    const QString t = table.isEmpty() ? QString("UCITELJI") : table;
    return QString(
               " ltrim(iif(%1.IME IS NULL, '', %1.IME) || ' ' || "
               "iif(%1.VMESNOIME IS NULL, '', %1.VMESNOIME) || ' ' || "
               "iif(%1.PRIIMEK IS NULL, '', %1.PRIIMEK)) ")
        .arg(t);
}

// ISO text such as '2024-03-05' sorts in date order as plain text. An invalid date becomes NULL
// without quotes.
QString SqlDate(const QDate& date) {
    if (!date.isValid()) return " NULL ";
    return " '" + date.toString(Qt::ISODate) + "' ";
}

// The three parts are pasted as they are, so each must be complete SQL, with any text already
// quoted.
QString IifSql(const QString& condition, const QString& whenTrue, const QString& whenFalse) {
    return " iif(" + condition + ", " + whenTrue + ", " + whenFalse + ") ";
}

QString TipTextSql(const QString& table, const QString& nullText) {
    // nullText becomes a literal in the statement, so its quotes are doubled first. NULL has to be
    // tested before the comparison with 'I', which would otherwise send it to the 'R' branch.
    QString quoted = nullText;
    quoted.replace("'", "''");
    return IifSql(table + ".TIP IS NULL", "'" + quoted + "'",
                  " " + IifSql(table + ".TIP = 'I'", "'S'", "'R'") + " ");
}

// Ranks follow the cases of TipTextSql: rows shown as S come first, R second and those without a
// type last.
QString TipOrderSql(const QString& table) {
    return IifSql(table + ".TIP IS NULL", "3", " " + IifSql(table + ".TIP = 'I'", "1", "2") + " ");
}

// The column alias is part of the fragment, so it fits a select list but not a condition.
QString GenderNameSql(const QString& table) {
    return IifSql(table + ".SPOL = 'M'", "'male'", "'female'") + " AS ImeSpola ";
}

QString CStrSql(const QString& expression) {
    return "CAST(" + expression + " AS TEXT)";
}

// Lists the values from index first to the end: 4, 7.5, True with first 1 gives (7.5,-1). An index
// at or past the end throws, so an empty list is never built.
QString InListSql(const QVariantList& values, int first) {
    if (first < 0 || first >= values.size()) {
        throw DbError(DbError::Kind::Usage, "Subscript out of range");
    }
    QStringList items;
    for (qsizetype i = first; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        bool ok = false;
        const double d = v.typeId() == QMetaType::Bool ? (v.toBool() ? -1 : 0) : v.toDouble(&ok);
        if (v.typeId() == QMetaType::Bool) ok = true;
        // Null is tested by itself because a null of a number type can still convert to 0. As only
        // finite numbers pass, nothing in the list needs quoting.
        if (v.isNull() || !ok || !std::isfinite(d)) {
            throw DbError(DbError::Kind::Usage, "Type mismatch");
        }
        items << plainNumber(d);
    }
    return "(" + items.join(",") + ")";
}

// --- Settings rows ---------------------------------------------------------------------------

void WriteIniAttribute(const QString& name, const QString& value, db::Connection* conn) {
    db::Connection& c = connectionOr(conn);
    // An empty value is stored as no row at all, which ReadIniAttribute reads back as empty text.
    if (value.isEmpty()) {
        c.execute("DELETE FROM INI WHERE ATRIBUT = ?", QVariantList{name});
        return;
    }
    // Asks for the name, not the value: a row whose VREDNOST is NULL would otherwise look absent
    // and get a second row.
    const bool exists =
        !c.scalar("SELECT ATRIBUT FROM INI WHERE ATRIBUT = ?", QVariantList{name}).isNull();
    if (exists) {
        c.execute("UPDATE INI SET VREDNOST = ? WHERE ATRIBUT = ?", QVariantList{value, name});
    } else {
        c.execute("INSERT INTO INI (ATRIBUT, VREDNOST) VALUES (?, ?)", QVariantList{name, value});
    }
}

QString ReadIniAttribute(const QString& name, db::Connection* conn) {
    db::Connection& c = connectionOr(conn);
    const QVariant v = c.scalar("SELECT VREDNOST FROM INI WHERE ATRIBUT = ?", QVariantList{name});
    // An absent row and a NULL value look the same to the caller.
    return v.isNull() ? QString() : v.toString();
}

// --- Ids and names --------------------------------------------------------------------------

int NextFreeId(db::Connection& conn, const QString& table, const QString& field,
               const QString& otherTable, const QString& otherField) {
    requireIdentifier(table);
    requireIdentifier(field);
    const QVariant max = conn.scalar(QString("SELECT MAX(%1) AS Naj FROM %2").arg(field, table));
    // An empty table counts as having 1 as its largest id, so its first new id is 2.
    int n = max.isNull() ? 1 : max.toInt();
    if (!otherTable.isEmpty() && !otherField.isEmpty()) {
        requireIdentifier(otherTable);
        requireIdentifier(otherField);
        const QVariant other =
            conn.scalar(QString("SELECT MAX(%1) AS Naj FROM %2").arg(otherField, otherTable));
        // The larger maximum wins, so the new id is free in both tables: 12 and 15 give 16.
        // Nothing is reserved, so a second call before the insert returns the same number.
        if (!other.isNull() && other.toInt() > n) n = other.toInt();
    }
    return n + 1;
}

QString TeacherDisplayName(const db::Recordset& rs) {
    const QString name = fullName(rs);
    // Someone without any part of a name is shown by the OZNAKA column.
    return name.isEmpty() ? nameText(rs, "OZNAKA") : name;
}

QString TeacherCodeAndName(const db::Recordset& rs) {
    return JoinCodeName(nameText(rs, "OZNAKA"), fullName(rs));
}

// --- Current context ------------------------------------------------------------------------

void SelectArrangement(const db::Recordset& rs) {
    // The recordset must stand on a row, as its ID is read directly.
    current().arrangementId = rs.value("ID").toInt();
    current().arrangementName = nameText(rs, "IME");
}

bool FindCurrentArrangement(db::Recordset& rs) {
    // When found, the recordset is left on that row and the context is unchanged. Otherwise the
    // first row becomes the current arrangement, and false tells the caller that the selection has
    // changed; this needs at least one row.
    if (rs.find(db::Criteria::eq("ID", current().arrangementId))) return true;
    rs.moveFirst();
    SelectArrangement(rs);
    return false;
}

void SelectTimetable(const db::Recordset& rs) {
    // Id and name are cleared together, so a name never outlives the timetable it belongs to.
    if (!HasRecords(rs) || !onRow(rs) || rs.value("ID").isNull()) {
        current().timetableId = -1;
        current().timetableName.clear();
        return;
    }
    current().timetableId = rs.value("ID").toInt();
    current().timetableName = nameText(rs, "IME");
}

void SelectTurn(const db::Recordset& rs) {
    current().turnId = rs.value("ID").toInt();
    current().turnLabel = nameText(rs, "OZNAKA");
}

bool FindCurrentTurn(db::Recordset& rs) {
    // Works as FindCurrentArrangement does, for the turn: a missing one is replaced by the first
    // row, and false reports the switch.
    if (rs.find(db::Criteria::eq("ID", current().turnId))) return true;
    rs.moveFirst();
    SelectTurn(rs);
    return false;
}

bool TimetableHasValidity() {
    db::Connection& c = connectionOr(nullptr);
    return c.scalar("SELECT COUNT(*) FROM VELJAVNOST_URNIKA WHERE ID_URNIKA = ?",
                    QVariantList{current().timetableId})
               .toInt() > 0;
}

// --- Upkeep ---------------------------------------------------------------------------------

void CreateUnitFrames(int timetableId) {
    // Indexed by day - 1: day 1 reads PRVA_URA_PON and day 5 PRVA_URA_PET. The names are fixed
    // here, so they can go into the SQL, where a column cannot be bound.
    static const char* const firstPeriod[] = {"PRVA_URA_PON", "PRVA_URA_TOR", "PRVA_URA_SRE",
                                              "PRVA_URA_CET", "PRVA_URA_PET"};
    db::Connection& c = connectionOr(nullptr);
    // The inserts for all five days are committed together. Rows the timetable already has are
    // neither checked nor removed.
    db::Transaction tx(c);
    for (int day = 1; day <= 5; ++day) {
        // Each run adds, for one day, a row per unit of the current arrangement and per turn of
        // its shift other than turn 0. The bound values must keep the order of the question marks:
        // timetable, day, arrangement.
        c.execute(QString("INSERT INTO ODDELKI_OKVIR (ID_URNIKA, ID_ODDELKA, DAN, ID_TURNUSA, "
                          "PRVA_URA) SELECT ?, ODDELKI.ID, ?, IZMENA_TURNUS.ID_TURNUSA, "
                          "IZMENA_TURNUS.%1 FROM ODDELKI INNER JOIN ODDELKI_V_PREDMETNIKU "
                          "ON ODDELKI.ID = ODDELKI_V_PREDMETNIKU.ID_ODDELKA "
                          "INNER JOIN IZMENA_TURNUS "
                          "ON ODDELKI_V_PREDMETNIKU.ID_IZMENE = IZMENA_TURNUS.ID_IZMENE "
                          "WHERE IZMENA_TURNUS.ID_TURNUSA <> 0 "
                          "AND ODDELKI_V_PREDMETNIKU.ID_PREDMETNIKA = ?")
                      .arg(firstPeriod[day - 1]),
                  QVariantList{timetableId, day, current().arrangementId});
    }
    tx.commit();
}

void RemoveStaleElectiveMembers() {
    // Kept: members whose subject is an elective subject of some set and whose group's
    // elective program exists in the group's arrangement.
    const char* kept =
        "SELECT PREDMETI_V_SKUPINI.ID FROM SKUPINE_PREDMETOV "
        "INNER JOIN PREDMETI_V_SKUPINI ON SKUPINE_PREDMETOV.ID = PREDMETI_V_SKUPINI.ID_SKUPINE "
        "INNER JOIN IZBIRNI_PREDMETI "
        "ON PREDMETI_V_SKUPINI.ID_PREDMETA = IZBIRNI_PREDMETI.ID_PREDMETA "
        "INNER JOIN PROGRAMI ON SKUPINE_PREDMETOV.ID_RAZ_PREDMETNIKA = PROGRAMI.ID_RAZ_PREDMETNIKA "
        "AND SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA = PROGRAMI.ID";
    // The candidates: members of groups that have an elective program. Members of other groups are
    // not listed, so they are never deleted.
    const char* electiveMembers =
        "SELECT PREDMETI_V_SKUPINI.ID FROM SKUPINE_PREDMETOV "
        "INNER JOIN PREDMETI_V_SKUPINI ON SKUPINE_PREDMETOV.ID = PREDMETI_V_SKUPINI.ID_SKUPINE "
        "WHERE SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA IS NOT NULL";
    db::Connection& c = connectionOr(nullptr);
    // A cleanup the pages run as they open: a project open read-only is left as it is.
    if (c.isReadOnly()) return;
    db::Transaction tx(c);
    // Deletes the candidates that have no match among the kept: with candidates 3, 5, 8 and kept
    // 3, 8, the join leaves 5 without a partner and only 5 goes. A kept id listed more than once
    // does no harm, as it still has a match.
    c.execute(QString("DELETE FROM PREDMETI_V_SKUPINI WHERE ID IN (SELECT Q2.ID FROM (%1) AS Q2 "
                      "LEFT JOIN (%2) AS Q1 ON Q1.ID = Q2.ID WHERE Q1.ID IS NULL)")
                  .arg(electiveMembers, kept),
              QVariantList{});
    tx.commit();
}

}  // namespace dd::core
