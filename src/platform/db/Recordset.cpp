/*
 * Runs a SELECT, copies all its rows into memory and offers them as a scrollable, filterable,
 * sortable cursor whose edits go back to the base tables. Data holds fields and rows and may be
 * shared by several recordsets, while each recordset has its own Cursor with filter, sort,
 * position and pending edit. A cursor reaches rows through its view, a list of row indexes that is
 * rebuilt when the generation in Data differs from its own. Values set by the caller wait in the
 * cursor until update() or a move writes them through updateRow or insertRow. Methods that move or
 * rearrange the view flush that edit first and sync after it, because the pending values belong to
 * the row at the old position.
 */
#include "platform/db/Recordset.h"

#include <sqlite3.h>

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <algorithm>

#include "platform/db/Collation.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Matcher.h"
#include "platform/db/NamedQueries.h"
#include "platform/db/SqliteDetail.h"

namespace dd::db {

using namespace detail;

namespace {

// A deleted row is only marked and stays in the vector, so the row indexes held by views and
// bookmarks go on naming the same rows.
struct Row {
    std::vector<QVariant> values;
    bool deleted = false;
};

const char* const kNoCurrentRow =
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
    "requires a current record.";
const char* const kRowMissing =
    "Row cannot be located for updating. Some values may have been changed since it was last "
    "read.";

[[noreturn]] void usage(const QString& message) {
    throw DbError(DbError::Kind::Usage, message);
}

// Makes one spelling of a table for use as a hash key and in comparisons. An empty schema counts
// as main, so ("", "Ucitelji") and ("MAIN", "UCITELJI") both give "main.ucitelji".
QString tableKey(const QString& schema, const QString& table) {
    return (schema.isEmpty() ? QString("main") : schema).toLower() + '.' + table.toLower();
}

// The three names under which SQLite offers a table's built-in row number.
bool isRowidName(const QString& c) {
    return c.compare("rowid", Qt::CaseInsensitive) == 0 ||
           c.compare("oid", Qt::CaseInsensitive) == 0 ||
           c.compare("_rowid_", Qt::CaseInsensitive) == 0;
}

// Gives a type to a column that declares none, such as an expression, from the first value found
// in it. Whatever is not listed here counts as text.
FieldType typeOfValue(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            return FieldType::Integer;
        case QMetaType::Double:
            return FieldType::Double;
        case QMetaType::QByteArray:
            return FieldType::LongVarBinary;
        case QMetaType::Bool:
            return FieldType::Boolean;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            return FieldType::Date;
        default:
            return FieldType::VarWChar;
    }
}

// Statements of one word, which are no table name.
bool isBareStatement(const QString& word) {
    // openWith takes a lone identifier for a table name, so without this list "VACUUM" would turn
    // into a SELECT from a table of that name.
    for (const char* w : {"VACUUM", "ANALYZE", "REINDEX", "BEGIN", "COMMIT", "END", "ROLLBACK"})
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Strips the brackets of "[Field Name]".
QString bare(const QString& name) {
    const QString t = name.trimmed();
    if (t.size() >= 2 && t.startsWith('[') && t.endsWith(']')) return t.mid(1, t.size() - 2);
    return t;
}

}  // namespace

// The part that clones share: they hold the same Data, so a value changed through one is seen by
// the others. Position, filter and pending edit are kept out of it, in Cursor.
struct Recordset::Data {
    Connection* conn = nullptr;
    QString source;
    QString sql;
    QVariantList params;
    QVariantMap named;
    bool useNamed = false;
    // False while appendField is still collecting fields, when Data exists already but the
    // recordset does not count as open.
    bool open = false;
    // Rows without a database behind them: conn stays null, edits change only the vector, and
    // requery reads nothing.
    bool inMemory = false;
    std::vector<FieldInfo> fields;
    std::vector<Row> rows;
    // How many key columns a base table has ("schema.table" in lower case); 0: none known.
    QHash<QString, int> keyCounts;
    // Bumped whenever rows come or go, so that clones rebuild their views.
    quint64 generation = 1;

    // The whole name is tried against all fields before a dot is taken as a separator, so a column
    // whose own name has a dot is still found. Of several fields with the same name the first
    // wins. Returns -1 when none fits.
    int fieldIndex(const QString& name) const {
        const QString n = bare(name);
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(n, Qt::CaseInsensitive) == 0) return int(i);
        // "TABLE.COLUMN" names one of the like-named columns of a join.
        const int dot = n.indexOf('.');
        // Rules out both a name without a dot (-1) and one with nothing before it (0), such as
        // ".NAZIV".
        if (dot <= 0) return -1;
        const QString table = bare(n.left(dot));
        const QString column = bare(n.mid(dot + 1));
        for (size_t i = 0; i < fields.size(); ++i) {
            const FieldInfo& f = fields[i];
            if (f.baseTable.compare(table, Qt::CaseInsensitive) == 0 &&
                f.name.compare(column, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }
};

// One recordset's own way through the shared rows. Positions count places in view, not rows: with
// view {4, 7, 9} and pos 1 the current row is rows[7].
struct Recordset::Cursor {
    struct Key {
        int field;
        bool desc;
    };
    Criteria filter;
    QString filterText;
    QString sortText;
    std::vector<Key> keys;
    std::vector<int> view;  // row indexes in display order
    int pos = 0;            // -1: BOF, view.size(): EOF
    bool gap = false;       // the row at pos follows a row that was just deleted
    // The Data generation that view was built from. It starts at 0 and Data starts at 1, so a
    // cursor that has built no view counts as out of date.
    quint64 generation = 0;
    EditMode mode = EditMode::None;
    // The edit in progress, one entry for each field. An entry of pending means something only
    // where dirty is set, which tells a field set to Null from one that was not touched.
    std::vector<QVariant> pending;
    std::vector<char> dirty;
};

namespace {

// Reads a prepared, bound statement's columns and rows.
void readResult(Connection& conn, sqlite3_stmt* s, std::vector<FieldInfo>& fields,
                std::vector<Row>& rows, QHash<QString, int>& keyCounts) {
    const int n = sqlite3_column_count(s);
    fields.assign(n, FieldInfo());
    // Keeps the key columns of each table already asked about, so that ten columns of one table
    // cost one query of its structure and not ten.
    QHash<QString, QHash<QString, int>> pkOf;  // table key -> column (lower) -> pk order
    for (int c = 0; c < n; ++c) {
        FieldInfo& f = fields[c];
        f.name = QString::fromUtf8(sqlite3_column_name(s, c));
        if (const char* decl = sqlite3_column_decltype(s, c))
            f.type = fieldTypeFromDeclared(QString::fromUtf8(decl), &f.definedSize);
        else
            f.type = FieldType::Empty;
        // Null for an expression or aggregate. Such a field keeps an empty baseTable, which later
        // makes updateRow and insertRow refuse to write it.
        const char* table = sqlite3_column_table_name(s, c);
        if (!table) continue;
        f.baseTable = QString::fromUtf8(table);
        f.baseColumn = QString::fromUtf8(sqlite3_column_origin_name(s, c));
        f.baseSchema = QString::fromUtf8(sqlite3_column_database_name(s, c));
        const QString key = tableKey(f.baseSchema, f.baseTable);
        if (!pkOf.contains(key)) {
            QHash<QString, int> pks;
            StmtPtr info = prepareOne(conn, "SELECT name, pk FROM pragma_table_info(?, ?)");
            bindList(conn, info.get(), {f.baseTable, f.baseSchema});
            while (stepRow(conn, info.get())) {
                const int pk = sqlite3_column_int(info.get(), 1);
                if (pk > 0)
                    pks.insert(QString::fromUtf8(reinterpret_cast<const char*>(
                                                     sqlite3_column_text(info.get(), 0)))
                                   .toLower(),
                               pk);
            }
            pkOf.insert(key, pks);
            // Counts the key columns that the table declares, selected or not. whereFor compares
            // this with the key columns at hand to see whether the key is complete.
            keyCounts.insert(key, int(pks.size()));
        }
        f.isKey = pkOf[key].contains(f.baseColumn.toLower());
    }
    // A table without a declared key is written back by its rowid when the query selected it.
    for (FieldInfo& f : fields) {
        // For "SELECT rowid, NAZIV FROM T" with no declared key, the rowid field becomes the key
        // and the count goes from 0 to 1, so whereFor can name a row by it. A table with a
        // declared key keeps that one.
        if (f.baseTable.isEmpty() || !isRowidName(f.baseColumn)) continue;
        const QString key = tableKey(f.baseSchema, f.baseTable);
        if (keyCounts.value(key) == 0) {
            f.isKey = true;
            keyCounts[key] = 1;
        }
    }
    while (stepRow(conn, s)) {
        Row r;
        r.values.reserve(n);
        for (int c = 0; c < n; ++c) {
            r.values.push_back(readCell(s, c, fields[c].type));
            const QVariant& v = r.values.back();
            // The first value that is not Null settles the type of an untyped column, and the
            // cells after it are read as that type. If COUNT(*) gives 12 in the first row, the
            // field is Integer from then on.
            if (fields[c].type == FieldType::Empty && !v.isNull()) fields[c].type = typeOfValue(v);
        }
        rows.push_back(std::move(r));
    }
    // Columns that held no value at all, or a result without rows, end as text. After this no
    // field of a query is left with the type Empty.
    for (FieldInfo& f : fields)
        if (f.type == FieldType::Empty) f.type = FieldType::VarWChar;
}

// Runs d.sql with d's parameters. Returns false when it was an action statement (no rows).
bool load(Recordset::Data& d, std::vector<FieldInfo>& fields, std::vector<Row>& rows,
          QHash<QString, int>& keyCounts) {
    // Walks through the text statement by statement. Those that yield no columns are run to their
    // end, and the first one with columns supplies the rows and ends the walk, so any text after
    // it is not run.
    Connection& conn = *d.conn;
    const QByteArray utf8 = d.sql.toUtf8();
    int offset = 0;
    bool first = true;
    while (offset < utf8.size()) {
        int next = 0;
        StmtPtr s = prepare(conn, utf8, offset, &next);
        offset = next;
        // A piece of text without a statement in it, such as blanks after the last semicolon, is
        // passed over and leaves first as it was.
        if (!s) continue;
        // Parameters belong to a single statement. The check comes when a second one is reached,
        // and by then the first has already run.
        if (!first && (!d.params.isEmpty() || d.useNamed))
            failUsage(conn, "Only one statement may be run with parameters.");
        first = false;
        if (d.useNamed)
            bindMap(conn, s.get(), d.named);
        else
            bindList(conn, s.get(), d.params);
        if (sqlite3_column_count(s.get()) == 0) {
            stepToEnd(conn, s.get());
            continue;
        }
        readResult(conn, s.get(), fields, rows, keyCounts);
        conn.setLastNativeError(0);
        return true;
    }
    // Still true only when no piece of the text held a statement.
    if (first) failUsage(conn, "The command text is empty.");
    conn.setLastNativeError(0);
    return false;
}

// Leaves out the schema main and names any other, so that a table of an attached database is not
// mistaken for one of the same name in main.
QString qualified(const FieldInfo& f) {
    const QString t = quoteIdentifier(f.baseTable);
    if (f.baseSchema.isEmpty() || f.baseSchema == "main") return t;
    return quoteIdentifier(f.baseSchema) + '.' + t;
}

// The WHERE clause that names one base row: by its key, else by every original value.
QString whereFor(const Recordset::Data& d, const QString& table, const Row& row,
                 QVariantList& params) {
    // Builds both forms in one pass and chooses at the end. The values are appended to params, so
    // a caller that has placeholders earlier in its statement must have put their values in
    // already. Fields of other tables in a join are passed over.
    const int keyCount = d.keyCounts.value(table);
    QStringList keys;
    QVariantList keyParams;
    QStringList all;
    QVariantList allParams;
    for (size_t i = 0; i < d.fields.size(); ++i) {
        const FieldInfo& f = d.fields[i];
        if (f.baseTable.isEmpty() || tableKey(f.baseSchema, f.baseTable) != table) continue;
        const QString col = quoteIdentifier(f.baseColumn);
        const QVariant& v = row.values[i];
        // A key column selected twice is taken once, since keyCount counts the table's columns and
        // not the fields of the query.
        if (f.isKey && !keys.contains(col + " = ?")) {
            keys << col + " = ?";
            keyParams << v;
        }
        // Binary values take no part in the comparison by original values; a key column was
        // already taken above.
        if (f.type == FieldType::LongVarBinary) continue;
        if (f.type == FieldType::Boolean) {
            // Any non-zero value reads as True, so compare the truth, not the number.
            all << "(" + col + " <> 0) IS ?";
            allParams << (v.isNull() ? QVariant() : QVariant(v.toBool() ? 1 : 0));
        } else {
            // IS finds a Null by a Null, where "= ?" would match no row that holds one.
            all << col + " IS ?";
            allParams << v;
        }
    }
    // The key serves only when the query selected all of it. With a key of two columns and one of
    // them selected, 1 != 2, and the row is named by its original values instead.
    if (keyCount > 0 && keys.size() == keyCount) {
        params << keyParams;
        return keys.join(" AND ");
    }
    params << allParams;
    return all.join(" AND ");
}

// Collects the distinct tables of the fields, in field order, into tables. Only dirty fields
// count, but an empty dirty list stands for all fields, which is how deleteRow and insertRow ask
// for all tables.
QString firstTable(const Recordset::Data& d, const std::vector<char>& dirty,
                   std::vector<QString>* tables) {
    for (size_t i = 0; i < d.fields.size(); ++i) {
        const FieldInfo& f = d.fields[i];
        if (f.baseTable.isEmpty()) continue;
        const QString key = tableKey(f.baseSchema, f.baseTable);
        if (!dirty.empty() && !dirty[i]) continue;
        if (std::find(tables->begin(), tables->end(), key) == tables->end()) tables->push_back(key);
    }
    return tables->empty() ? QString() : tables->front();
}

// Leads from a lower-case table key back to a field that holds the names as the database spells
// them. Callers use the result without a check because their keys were made from these same
// fields.
const FieldInfo* fieldOfTable(const Recordset::Data& d, const QString& table) {
    for (const FieldInfo& f : d.fields)
        if (!f.baseTable.isEmpty() && tableKey(f.baseSchema, f.baseTable) == table) return &f;
    return nullptr;
}

// Does whereFor name the table's row by its key (and not by every original value)?
bool namedByKey(const Recordset::Data& d, const QString& table) {
    // Must come to the same answer as the choice at the end of whereFor. If one of them changes,
    // the other has to follow, or updateRow would skip or repeat the check for changes.
    const int keyCount = d.keyCounts.value(table);
    if (keyCount == 0) return false;
    QStringList keys;
    for (const FieldInfo& f : d.fields)
        if (f.isKey && !f.baseTable.isEmpty() && tableKey(f.baseSchema, f.baseTable) == table &&
            !keys.contains(f.baseColumn, Qt::CaseInsensitive))
            keys << f.baseColumn;
    return keys.size() == keyCount;
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

// Compares a stored value with one read earlier. Null equals only Null, numbers compare by value
// whatever their types, so 3 equals 3.0 and true equals 1, and values of other differing types
// compare as text.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    if (isNumber(a) && isNumber(b)) {
        if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
            return a.toDouble() == b.toDouble();
        // Whole numbers are not compared as doubles, which would make large neighbours above 2^53
        // look equal.
        return a.toLongLong() == b.toLongLong();
    }
    if (a.typeId() == b.typeId()) return a == b;
    return a.toString() == b.toString();
}

// The changed columns of one table of the row: (field index, quoted column).
std::vector<std::pair<int, QString>> changedColumns(const Recordset::Data& d, const QString& table,
                                                    const std::vector<char>& dirty) {
    // Keeps the field index beside the quoted name, because the callers need it to find the
    // pending value and the type to read the cell as. dirty must have one entry for each field.
    std::vector<std::pair<int, QString>> out;
    for (size_t i = 0; i < d.fields.size(); ++i) {
        const FieldInfo& f = d.fields[i];
        if (dirty[i] && tableKey(f.baseSchema, f.baseTable) == table)
            out.emplace_back(int(i), quoteIdentifier(f.baseColumn));
    }
    return out;
}

QString columnList(const std::vector<std::pair<int, QString>>& columns) {
    QStringList names;
    for (const auto& c : columns) names << c.second;
    return names.join(", ");
}

// One way out for a row that is gone, was changed or is not unique. The native error is set to -1,
// as no SQLite call failed here.
[[noreturn]] void failRowMissing(Recordset::Data& d) {
    d.conn->setLastNativeError(-1);
    DbError e(DbError::Kind::RowMissing, kRowMissing);
    e.setPath(d.conn->path());
    throw e;
}

// Optimistic writing, as ADO's recordsets do it: a row named by its key is written only while
// the columns that the edit changes still hold what the recordset read, so that a change that
// another program stored meanwhile is never overwritten by the values this one read before it.
// Both sides come from readCell, so a value that the layer converts compares with itself.
// Returns the row's rowid, to read the written values back by; throws RowMissing when the row
// is gone or changed.
qint64 checkUnchanged(Recordset::Data& d, const QString& table, const Row& row,
                      const std::vector<std::pair<int, QString>>& columns) {
    // updateRow calls this inside its transaction and before its UPDATE. Only the columns about to
    // be written are compared, so a change stored elsewhere in the row does not stop the edit.
    QVariantList params;
    const QString where = whereFor(d, table, row, params);
    StmtPtr s = prepareOne(*d.conn, "SELECT rowid, " + columnList(columns) + " FROM " +
                                        qualified(*fieldOfTable(d, table)) + " WHERE " + where);
    bindList(*d.conn, s.get(), params);
    if (!stepRow(*d.conn, s.get())) failRowMissing(d);
    const qint64 rowid = sqlite3_column_int64(s.get(), 0);
    for (size_t k = 0; k < columns.size(); ++k) {
        const int i = columns[k].first;
        // Cell 0 is the rowid, so the changed column k stands in cell k + 1.
        if (!sameValue(readCell(s.get(), int(k) + 1, d.fields[i].type), row.values[i]))
            failRowMissing(d);
    }
    return rowid;
}

// The values that the file now holds in the row's changed columns of one table, read as
// open() reads them, so that the next check of this row compares like with like.
void readBack(Recordset::Data& d, const QString& table, qint64 rowid,
              const std::vector<std::pair<int, QString>>& columns, std::vector<QVariant>& out) {
    StmtPtr s = prepareOne(*d.conn, "SELECT " + columnList(columns) + " FROM " +
                                        qualified(*fieldOfTable(d, table)) + " WHERE rowid = ?");
    bindList(*d.conn, s.get(), {rowid});
    // An edit of an INTEGER PRIMARY KEY changes the rowid itself, so the old one finds no row. The
    // values given by the edit then stay in out.
    if (!stepRow(*d.conn, s.get())) return;
    for (size_t k = 0; k < columns.size(); ++k)
        out[columns[k].first] = readCell(s.get(), int(k), d.fields[columns[k].first].type);
}

// Writes the edit to each base table of the changed fields and then takes the written values
// into the row.
void updateRow(Recordset::Data& d, Row& row, const std::vector<QVariant>& pending,
               const std::vector<char>& dirty) {
    // Refuses computed fields before the transaction begins, so nothing has been written when this
    // throws.
    for (size_t i = 0; i < d.fields.size(); ++i)
        if (dirty[i] && d.fields[i].baseTable.isEmpty())
            usage("The field " + d.fields[i].name + " cannot be updated.");
    std::vector<QString> tables;
    firstTable(d, dirty, &tables);
    // Starts as the values the caller set; readBack replaces those of the tables named by key with
    // what the file really holds, for instance after a column affinity or a trigger altered them.
    std::vector<QVariant> written = pending;
    // Spans all tables of a join, so that the edit is committed for all of them together.
    Transaction tx(*d.conn);
    for (const QString& table : tables) {
        const auto columns = changedColumns(d, table, dirty);
        const bool byKey = namedByKey(d, table);
        // Without a full key no separate check is needed: whereFor then compares the original
        // values, so a row changed meanwhile is not matched by the UPDATE.
        const qint64 rowid = byKey ? checkUnchanged(d, table, row, columns) : 0;
        QStringList sets;
        QVariantList params;
        for (const auto& c : columns) {
            sets << c.second + " = ?";
            params << pending[c.first];
        }
        // Has to come after the loop that fills the SET values, because it appends its own to the
        // same list and placeholders are bound in order.
        const QString where = whereFor(d, table, row, params);
        const QString sql = "UPDATE " + qualified(*fieldOfTable(d, table)) + " SET " +
                            sets.join(", ") + " WHERE " + where;
        // Zero means the row is gone or changed. More than one means that rows without a key look
        // alike, and this throws before the commit, so that an edit of one row does not alter its
        // twins.
        if (d.conn->execute(sql, params) != 1) failRowMissing(d);
        if (byKey) readBack(d, table, rowid, columns, written);
    }
    tx.commit();
    // The row in memory changes only after the commit, so a failed write leaves it as it was read
    // and the edit can be tried again or cancelled.
    for (size_t i = 0; i < dirty.size(); ++i)
        if (dirty[i]) row.values[i] = written[i];
}

// Inserts one row in each base table that has a changed field and returns the row as the file
// holds it. The caller adds it to the rows, so a throw here leaves the recordset's rows alone.
Row insertRow(Recordset::Data& d, const std::vector<QVariant>& pending,
              const std::vector<char>& dirty) {
    for (size_t i = 0; i < d.fields.size(); ++i)
        if (dirty[i] && d.fields[i].baseTable.isEmpty())
            usage("The field " + d.fields[i].name + " cannot be updated.");
    std::vector<QString> tables;
    firstTable(d, dirty, &tables);
    // No field was set: fall back on all tables of the query, each of which then gets a row of its
    // defaults.
    if (tables.empty()) firstTable(d, {}, &tables);
    if (tables.empty()) usage("The recordset cannot be updated.");
    Row row;
    row.values.resize(d.fields.size());
    for (size_t i = 0; i < d.fields.size(); ++i)
        if (dirty[i]) row.values[i] = pending[i];
    Transaction tx(*d.conn);
    for (const QString& table : tables) {
        const FieldInfo& any = *fieldOfTable(d, table);
        QStringList cols, marks;
        QVariantList params;
        QStringList readCols;
        std::vector<int> readFields;
        for (size_t i = 0; i < d.fields.size(); ++i) {
            const FieldInfo& f = d.fields[i];
            if (f.baseTable.isEmpty() || tableKey(f.baseSchema, f.baseTable) != table) continue;
            readCols << quoteIdentifier(f.baseColumn);
            readFields.push_back(int(i));
            // Each field of the table is read back, but a column goes into the INSERT only when it
            // was set, and only once even if the query selects it twice. Columns left out get the
            // table's defaults.
            if (!dirty[i] || cols.contains(quoteIdentifier(f.baseColumn))) continue;
            cols << quoteIdentifier(f.baseColumn);
            marks << "?";
            params << pending[i];
        }
        // SQLite takes no empty column list, so a row without values needs this form.
        const QString sql = cols.isEmpty()
                                ? "INSERT INTO " + qualified(any) + " DEFAULT VALUES"
                                : "INSERT INTO " + qualified(any) + " (" + cols.join(", ") +
                                      ") VALUES (" + marks.join(", ") + ")";
        d.conn->execute(sql, params);
        // Read the row back, so that defaults and the engine's ids show.
        const qint64 rowid = d.conn->lastInsertRowId();
        StmtPtr s = prepareOne(*d.conn, "SELECT " + readCols.join(", ") + " FROM " +
                                            qualified(any) + " WHERE rowid = ?");
        bindList(*d.conn, s.get(), {rowid});
        if (stepRow(*d.conn, s.get())) {
            for (size_t k = 0; k < readFields.size(); ++k)
                row.values[readFields[k]] = readCell(s.get(), int(k), d.fields[readFields[k]].type);
        }
    }
    tx.commit();
    return row;
}

void deleteRow(Recordset::Data& d, const Row& row) {
    std::vector<QString> tables;
    firstTable(d, {}, &tables);
    if (tables.empty()) usage("The recordset cannot be updated.");
    // Of a join, the row goes from the table that holds the key fields.
    QString table = tables.front();
    // Without any key field the first table of the query stays the choice.
    for (const FieldInfo& f : d.fields)
        if (f.isKey && !f.baseTable.isEmpty()) {
            table = tableKey(f.baseSchema, f.baseTable);
            break;
        }
    // Unlike an update, a row named by its key is deleted without a look at its other columns, so
    // a change stored there meanwhile does not stop it.
    QVariantList params;
    const QString where = whereFor(d, table, row, params);
    Transaction tx(*d.conn);
    const QString sql = "DELETE FROM " + qualified(*fieldOfTable(d, table)) + " WHERE " + where;
    // As with updates, a count other than 1 throws before the commit: 0 for a row already gone, 2
    // or more for rows that cannot be told apart.
    if (d.conn->execute(sql, params) != 1) failRowMissing(d);
    tx.commit();
}

// One sort column's cells taken apart once: nulls first, then numbers, then text.
struct SortColumn {
    std::vector<char> kind;  // 0 null, 1 number, 2 text
    std::vector<double> number;
    // Place of the cell's key in text, or -1 when it is not text. The keys stand in a list of
    // their own because a QCollatorSortKey cannot be made empty.
    std::vector<int> textIndex;
    std::vector<QCollatorSortKey> text;
    bool desc = false;
};

// The result is indexed by place in view and not by row index, and compareCells must be given such
// places.
SortColumn sortColumn(const std::vector<Row>& rows, const std::vector<int>& view, int field,
                      bool desc) {
    const QCollator& coll = displayCollator();
    SortColumn c;
    c.desc = desc;
    const size_t n = view.size();
    c.kind.resize(n);
    c.number.resize(n);
    c.textIndex.resize(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const QVariant& v = rows[view[i]].values[field];
        // Leaves kind at the 0 that resize gave it, which is the mark of a Null.
        if (v.isNull()) continue;
        switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Double:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                c.kind[i] = 1;
                c.number[i] = v.toDouble();
                break;
            case QMetaType::Bool:
                c.kind[i] = 1;
                // True counts as -1 and False as 0, so True comes first in ascending order.
                c.number[i] = v.toBool() ? -1 : 0;
                break;
            case QMetaType::QDate:
                c.kind[i] = 1;
                // Dates and times share one scale of seconds, so they sort together: 1 January
                // 2000 is Julian day 2451545 and gives 211813488000, and noon of that day is 43200
                // more. A plain date equals its own midnight.
                c.number[i] = double(v.toDate().toJulianDay()) * 86400.0;
                break;
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                c.kind[i] = 1;
                c.number[i] = double(dt.date().toJulianDay()) * 86400.0 +
                              dt.time().msecsSinceStartOfDay() / 1000.0;
                break;
            }
            default:
                c.kind[i] = 2;
                c.textIndex[i] = int(c.text.size());
                // The collation work is done once for each cell here, not again at each of the
                // many comparisons of the sort.
                c.text.push_back(coll.sortKey(v.toString()));
                break;
        }
    }
    return c;
}

// Cells of different kinds are ordered by kind alone. A descending column turns the whole result
// round, so Nulls, first when ascending, come last.
int compareCells(const SortColumn& c, int a, int b) {
    int r;
    if (c.kind[a] != c.kind[b]) {
        r = c.kind[a] < c.kind[b] ? -1 : 1;
    } else if (c.kind[a] == 1) {
        r = c.number[a] < c.number[b] ? -1 : (c.number[a] > c.number[b] ? 1 : 0);
    } else if (c.kind[a] == 2) {
        r = c.text[c.textIndex[a]].compare(c.text[c.textIndex[b]]);
    } else {
        r = 0;
    }
    return c.desc ? -r : r;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Life cycle

Recordset::Recordset() : cur_(std::make_unique<Cursor>()) {}
Recordset::~Recordset() = default;

// The source gets a new Cursor because many methods use cur_ without a check; without data_ it
// simply counts as closed. Listeners are not carried over and stay with the object they were added
// to.
Recordset::Recordset(Recordset&& o) noexcept : data_(std::move(o.data_)), cur_(std::move(o.cur_)) {
    o.cur_ = std::make_unique<Cursor>();
}

Recordset& Recordset::operator=(Recordset&& o) noexcept {
    // Without this, moving a recordset onto itself would end with an empty cursor in place of its
    // own.
    if (this == &o) return *this;
    data_ = std::move(o.data_);
    cur_ = std::move(o.cur_);
    o.cur_ = std::make_unique<Cursor>();
    notify(RecordsetEvent::Moved);
    return *this;
}

void Recordset::open(Connection& conn, const QString& sql, const QVariantList& params) {
    openWith(conn, sql, params, {}, false);
}

void Recordset::open(Connection& conn, const QString& sql, const QVariantMap& params) {
    openWith(conn, sql, {}, params, true);
}

void Recordset::openWith(Connection& conn, const QString& sql, const QVariantList& params,
                         const QVariantMap& named, bool useNamed) {
    // Comes first, so a recordset whose new query fails is left closed and not showing the old
    // rows. Listeners hear Moved here and again once the new rows are in place.
    close();
    if (!conn.isOpen())
        throw DbError(DbError::Kind::Closed, "Operation is not allowed when the object is closed.");
    auto d = std::make_shared<Data>();
    // Only the address is kept, and later updates and requeries use it, so the connection must
    // outlive this recordset and its clones.
    d->conn = &conn;
    d->source = sql;
    d->params = params;
    d->named = named;
    d->useNamed = useNamed;
    const QString name = bare(sql);
    QString text = sql;
    // A single identifier is looked up as a named query first and otherwise read as a table, so a
    // named query hides a table of the same name. Any other text runs as it is.
    if (isIdentifier(name)) {
        if (auto q = namedQuery(name))
            text = *q;
        else if (!isBareStatement(name))
            text = "SELECT * FROM " + quoteIdentifier(name);
    }
    d->sql = text;
    // Leaves data_ empty, so isOpen() answers false after an action statement; selectRows relies
    // on that.
    if (!load(*d, d->fields, d->rows, d->keyCounts)) return;  // an action statement ran
    d->open = true;
    data_ = std::move(d);
    cur_ = std::make_unique<Cursor>();
    rebuildView();
    notify(RecordsetEvent::Moved);
}

void Recordset::close() {
    // Gives up this recordset's share only: clones keep the rows alive and stay open. A pending
    // edit is dropped with the cursor and not written.
    data_.reset();
    cur_ = std::make_unique<Cursor>();
    notify(RecordsetEvent::Moved);
}

bool Recordset::isOpen() const {
    return data_ && data_->open;
}

// Runs the stored statement again with its stored parameters and goes to the first row. Filter and
// sort stay in force.
void Recordset::requery() {
    requireOpen();
    // The edit is discarded here, whereas the move methods write it.
    cur_->mode = EditMode::None;
    cur_->pending.clear();
    cur_->dirty.clear();
    Data& d = *data_;
    if (!d.inMemory) {
        // The result is read into locals first, so a query that throws leaves the old rows in
        // place. Row indexes count anew afterwards, so bookmarks taken before do not carry over.
        std::vector<FieldInfo> fields;
        std::vector<Row> rows;
        QHash<QString, int> keyCounts;
        load(d, fields, rows, keyCounts);
        d.fields = std::move(fields);
        d.rows = std::move(rows);
        d.keyCounts = std::move(keyCounts);
        ++d.generation;
    }
    rebuildView();
    notify(RecordsetEvent::Moved);
}

// Builds the fields of an in-memory recordset one at a time; openInMemory then ends the building,
// and from there on this throws.
void Recordset::appendField(const QString& name, FieldType type, int definedSize) {
    if (isOpen()) usage("Fields cannot be appended to an open recordset.");
    if (!data_) data_ = std::make_shared<Data>();
    FieldInfo f;
    f.name = name;
    f.type = type;
    f.definedSize = definedSize;
    data_->fields.push_back(f);
}

void Recordset::openInMemory() {
    if (isOpen()) usage("The recordset is already open.");
    if (!data_ || data_->fields.empty()) usage("An in-memory recordset needs fields.");
    data_->open = true;
    data_->inMemory = true;
    cur_ = std::make_unique<Cursor>();
    rebuildView();
    notify(RecordsetEvent::Moved);
}

Connection* Recordset::connection() const {
    return data_ ? data_->conn : nullptr;
}

QString Recordset::source() const {
    return data_ ? data_->source : QString();
}

void Recordset::requireOpen() const {
    if (!isOpen())
        throw DbError(DbError::Kind::Closed, "Operation is not allowed when the object is closed.");
}

// ---------------------------------------------------------------------------------------
// View: filter, sort, bookmarks

void Recordset::rebuildView() {
    // Makes the view from the filter, then the sort, and puts the cursor on the first row. Callers
    // that want to keep their row, as sync does, must look it up again afterwards.
    Cursor& c = *cur_;
    const Data& d = *data_;
    const detail::Matcher m(c.filter, [&](const QString& n) { return d.fieldIndex(n); });
    c.view.clear();
    c.view.reserve(d.rows.size());
    for (size_t i = 0; i < d.rows.size(); ++i)
        if (!d.rows[i].deleted && m.matches(d.rows[i].values)) c.view.push_back(int(i));
    if (!c.keys.empty()) {
        std::vector<SortColumn> cols;
        for (const Cursor::Key& k : c.keys)
            cols.push_back(sortColumn(d.rows, c.view, k.field, k.desc));
        // The sort arranges places in the view, because the prepared cells are indexed that way,
        // and the places are turned into row indexes after it. With view {4, 7, 9} and a sorted
        // order {2, 0, 1} the new view is {9, 4, 7}.
        std::vector<int> order(c.view.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        // Being stable, it leaves rows with equal sort cells in the order in which they were read.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (const SortColumn& col : cols) {
                const int r = compareCells(col, a, b);
                if (r) return r < 0;
            }
            return false;
        });
        std::vector<int> sorted(order.size());
        for (size_t i = 0; i < order.size(); ++i) sorted[i] = c.view[order[i]];
        c.view = std::move(sorted);
    }
    // In an empty view 0 is also the size, and bof() and eof() both answer true.
    c.pos = 0;
    c.gap = false;
    c.generation = d.generation;
}

// Another recordset sharing the rows added or removed some: rebuild, keeping the row.
void Recordset::sync() const {
    if (!data_ || cur_->generation == data_->generation) return;
    Cursor& c = *cur_;
    int row = -1;
    // Remembered as a row index, since the place in the view may shift: a row at place 3 may stand
    // at place 5 after the rebuild.
    if (c.pos >= 0 && c.pos < int(c.view.size())) row = c.view[c.pos];
    // Reading methods are const but need an up-to-date view too; only the cursor is changed, not
    // the rows.
    const_cast<Recordset*>(this)->rebuildView();
    if (row < 0) return;
    const auto it = std::find(c.view.begin(), c.view.end(), row);
    if (it != c.view.end()) c.pos = int(it - c.view.begin());
}

void Recordset::setFilter(const Criteria& criteria) {
    // Criteria passed as an object bring no text, so filterText() is empty although a filter is in
    // force.
    applyFilter(criteria, QString());
}

void Recordset::setFilter(const QString& criteria) {
    applyFilter(Criteria::parse(criteria), criteria.trimmed());
}

void Recordset::applyFilter(const Criteria& criteria, const QString& text) {
    requireOpen();
    // The pending values belong to the row at pos, so they must be written before the rebuild
    // changes what pos means.
    flushEdit();
    // Check the field names before anything changes.
    detail::Matcher(criteria, [&](const QString& n) { return data_->fieldIndex(n); });
    cur_->filter = criteria;
    cur_->filterText = text;
    rebuildView();
    notify(RecordsetEvent::Moved);
}

QString Recordset::filterText() const {
    return cur_->filterText;
}

void Recordset::setSort(const QString& sort) {
    requireOpen();
    flushEdit();
    std::vector<Cursor::Key> keys;
    // For "PREZIME desc, IME" the first part splits at its last blank into PREZIME and a
    // descending key, and the second is ascending. A last word other than asc or desc is part of
    // the field name. An empty text gives no keys and so removes the sort.
    for (const QString& part : sort.split(',', Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        bool desc = false;
        const int blank = name.lastIndexOf(' ');
        if (blank > 0 && !name.endsWith(']')) {
            const QString word = name.mid(blank + 1);
            if (word.compare("desc", Qt::CaseInsensitive) == 0 ||
                word.compare("asc", Qt::CaseInsensitive) == 0) {
                desc = word.compare("desc", Qt::CaseInsensitive) == 0;
                name = name.left(blank).trimmed();
            }
        }
        if (name.isEmpty()) continue;
        // Throws for an unknown field while the new keys are still in a local, so the former sort
        // stays.
        const int f = requireFieldIndex(name);
        keys.push_back({f, desc});
    }
    cur_->keys = std::move(keys);
    cur_->sortText = sort.trimmed();
    rebuildView();
    notify(RecordsetEvent::Moved);
}

QString Recordset::sort() const {
    return cur_->sortText;
}

// The copy shares the rows but has a cursor of its own: on the first row, without filter, sort,
// listeners or the pending edit of the original.
Recordset Recordset::clone() const {
    requireOpen();
    Recordset r;
    r.data_ = data_;
    r.rebuildView();
    return r;
}

Bookmark Recordset::bookmark() const {
    requireRow();
    if (cur_->mode == EditMode::Add) usage(kNoCurrentRow);
    // A bookmark is the row's index in the shared rows plus 1, so row 4 gives 5 and 0 names no
    // row. It does not depend on filter or sort, and a clone understands it too.
    return Bookmark(cur_->view[cur_->pos]) + 1;
}

bool Recordset::isBookmarkVisible(Bookmark b) const {
    if (!isOpen()) return false;
    sync();
    const auto& v = cur_->view;
    return std::find(v.begin(), v.end(), int(b - 1)) != v.end();
}

void Recordset::setBookmark(Bookmark b) {
    requireOpen();
    // Flushing may append a new row to the view, so it has to come before the search for the
    // bookmark.
    flushEdit();
    sync();
    const auto& v = cur_->view;
    const auto it = std::find(v.begin(), v.end(), int(b - 1));
    if (b <= 0 || it == v.end()) usage("The bookmark names no visible row.");
    cur_->pos = int(it - v.begin());
    cur_->gap = false;
    notify(RecordsetEvent::Moved);
}

int Recordset::positionOf(Bookmark b) const {
    if (!isOpen()) return kPosUnknown;
    sync();
    const auto& v = cur_->view;
    const auto it = std::find(v.begin(), v.end(), int(b - 1));
    return it == v.end() ? kPosUnknown : int(it - v.begin()) + 1;
}

// The reverse of positionOf: takes a place from 1 on in the current order and gives the bookmark
// of the row shown there.
Bookmark Recordset::bookmarkAt(int position) const {
    requireOpen();
    sync();
    if (position < 1 || position > int(cur_->view.size()))
        usage("The position is outside the recordset.");
    return Bookmark(cur_->view[position - 1]) + 1;
}

QVariant Recordset::valueAt(int position, int fieldIndex) const {
    // Called for its range check only, as the index is used unchecked below.
    fieldInfo(fieldIndex);
    const Bookmark b = bookmarkAt(position);
    const Cursor& c = *cur_;
    // The row being edited shows its unsaved values; other rows, and fields not touched, come from
    // the stored ones.
    if (c.mode == EditMode::InProgress && c.pos == position - 1 && c.dirty[fieldIndex])
        return c.pending[fieldIndex];
    return data_->rows[b - 1].values[fieldIndex];
}

int Recordset::addListener(RecordsetListener listener) {
    listeners_.emplace_back(++nextListener_, std::move(listener));
    return nextListener_;
}

void Recordset::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Recordset::notify(RecordsetEvent e) const {
    if (listeners_.empty()) return;
    // A listener may add or remove listeners while it runs.
    const auto copy = listeners_;
    // As the copy is what runs, a listener removed by an earlier one in this round is still called
    // once more.
    for (const auto& l : copy) l.second(e);
}

// ---------------------------------------------------------------------------------------
// Fields and values

int Recordset::fieldCount() const {
    return data_ ? int(data_->fields.size()) : 0;
}

const FieldInfo& Recordset::fieldInfo(int index) const {
    if (!data_ || index < 0 || index >= int(data_->fields.size()))
        usage(QString("Item cannot be found in the collection: %1").arg(index));
    return data_->fields[index];
}

int Recordset::fieldIndex(const QString& name) const {
    return data_ ? data_->fieldIndex(name) : -1;
}

int Recordset::requireFieldIndex(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        usage(
            "Item cannot be found in the collection corresponding to the requested name or "
            "ordinal: " +
            name);
    return i;
}

Field Recordset::field(const QString& name) const {
    const int i = requireFieldIndex(name);
    return field(i);
}

Field Recordset::field(int index) const {
    Field f;
    f.info = fieldInfo(index);
    // Without a current row the field is still returned, with its description and a Null value,
    // where value() would throw.
    if (hasCurrentRow()) f.value = value(index);
    return f;
}

QVariant Recordset::value(const QString& name) const {
    const int i = requireFieldIndex(name);
    return value(i);
}

QVariant Recordset::value(int index) const {
    // Throws for a bad index before it is used on dirty, pending and the row's values.
    fieldInfo(index);
    requireRow();
    const Cursor& c = *cur_;
    if (c.mode != EditMode::None && c.dirty[index]) return c.pending[index];
    // A field of the new row that was not set yet reads as Null; defaults of the table show only
    // after the row is written.
    if (c.mode == EditMode::Add) return QVariant();
    return data_->rows[c.view[c.pos]].values[index];
}

void Recordset::setValue(const QString& name, const QVariant& v) {
    const int i = requireFieldIndex(name);
    setValue(i, v);
}

void Recordset::setValue(int index, const QVariant& v) {
    const FieldInfo& f = fieldInfo(index);
    requireRow();
    // Conversion comes before the edit begins, so a value that coerce refuses by throwing leaves
    // the edit state as it was. Only fields appended by hand can be of type Empty, and they take
    // the value as given.
    const QVariant stored = f.type == FieldType::Empty ? v : coerce(v, f);
    Cursor& c = *cur_;
    // The first value set begins the edit by itself. In Add mode addNew has already made the
    // lists, and clearing them here would lose values set before.
    if (c.mode == EditMode::None) {
        c.mode = EditMode::InProgress;
        c.pending.assign(data_->fields.size(), QVariant());
        c.dirty.assign(data_->fields.size(), 0);
    }
    c.pending[index] = stored;
    c.dirty[index] = 1;
}

// ---------------------------------------------------------------------------------------
// Position and movement

bool Recordset::hasCurrentRow() const {
    if (!isOpen()) return false;
    sync();
    const Cursor& c = *cur_;
    // The new row of addNew counts as current although it is in no view yet. After a deletion
    // there is none until the cursor moves.
    return c.mode == EditMode::Add || (!c.gap && c.pos >= 0 && c.pos < int(c.view.size()));
}

void Recordset::requireRow() const {
    requireOpen();
    sync();
    const Cursor& c = *cur_;
    if (c.mode == EditMode::Add) return;
    if (c.gap || c.pos < 0 || c.pos >= int(c.view.size())) usage(kNoCurrentRow);
}

int Recordset::recordCount() const {
    requireOpen();
    sync();
    return int(cur_->view.size());
}

bool Recordset::bof() const {
    requireOpen();
    sync();
    if (cur_->mode == EditMode::Add) return false;
    // A deleted row stays current until the cursor moves, as in ADO.
    if (cur_->gap && !cur_->view.empty()) return false;
    return cur_->view.empty() || cur_->pos < 0;
}

bool Recordset::eof() const {
    requireOpen();
    sync();
    if (cur_->mode == EditMode::Add) return false;
    if (cur_->gap && !cur_->view.empty()) return false;
    return cur_->view.empty() || cur_->pos >= int(cur_->view.size());
}

int Recordset::absolutePosition() const {
    if (!isOpen()) return kPosUnknown;
    sync();
    const Cursor& c = *cur_;
    if (c.mode == EditMode::Add) return kPosEof;
    if (c.view.empty()) return kPosUnknown;
    if (c.pos < 0) return kPosBof;
    if (c.pos >= int(c.view.size())) return kPosEof;
    return c.pos + 1;
}

void Recordset::setAbsolutePosition(int position) {
    requireOpen();
    flushEdit();
    sync();
    if (position < 1 || position > int(cur_->view.size()))
        usage("The position is outside the recordset.");
    cur_->pos = position - 1;
    cur_->gap = false;
    notify(RecordsetEvent::Moved);
}

void Recordset::moveFirst() {
    requireOpen();
    flushEdit();
    sync();
    cur_->pos = 0;
    cur_->gap = false;
    notify(RecordsetEvent::Moved);
}

void Recordset::moveLast() {
    requireOpen();
    flushEdit();
    sync();
    cur_->pos = cur_->view.empty() ? 0 : int(cur_->view.size()) - 1;
    cur_->gap = false;
    notify(RecordsetEvent::Moved);
}

void Recordset::moveNext() {
    // eof() also checks that the recordset is open and syncs the view. The gap is let through so
    // that a loop which deletes its last remaining row can still step on.
    if (eof() && !cur_->gap) usage(kNoCurrentRow);
    flushEdit();
    Cursor& c = *cur_;
    // After a deletion pos already stands on the following row. From A, B, C with B deleted the
    // view is A, C with pos 1, which is C, so adding 1 would skip it.
    if (c.gap)
        c.gap = false;
    else
        ++c.pos;
    notify(RecordsetEvent::Moved);
}

void Recordset::movePrevious() {
    if (bof() && !cur_->gap) usage(kNoCurrentRow);
    flushEdit();
    Cursor& c = *cur_;
    c.gap = false;
    // Right in a gap too: pos stands on the row after the deleted one, so one less is the row
    // before it. Going back from the first row gives -1, which is BOF.
    c.pos = std::max(c.pos - 1, -1);
    notify(RecordsetEvent::Moved);
}

void Recordset::move(int rows) {
    requireOpen();
    flushEdit();
    sync();
    Cursor& c = *cur_;
    int target = c.pos + rows;
    // The first step forward out of a gap is already made by the deletion. With pos 1 in a gap,
    // move(1) stays at 1, the row after the deleted one, and move(-1) goes to 0.
    if (c.gap && rows > 0) --target;
    c.gap = false;
    // A distance too large ends at BOF or EOF and does not throw.
    c.pos = std::clamp(target, -1, int(c.view.size()));
    notify(RecordsetEvent::Moved);
}

bool Recordset::find(const QString& criteria, int skipRows, SearchDirection dir) {
    return find(Criteria::parse(criteria), skipRows, dir);
}

bool Recordset::find(const Criteria& criteria, int skipRows, SearchDirection dir) {
    requireOpen();
    flushEdit();
    sync();
    const Data& d = *data_;
    const detail::Matcher m(criteria, [&](const QString& n) { return d.fieldIndex(n); });
    Cursor& c = *cur_;
    const int n = int(c.view.size());
    const int step = dir == SearchDirection::Forward ? 1 : -1;
    // The search includes the current row when skipRows is 0, so a caller looking for the next
    // match passes 1.
    int start = c.pos;
    if (c.gap && step < 0) --start;
    // From BOF a forward search begins at the first row, and from EOF a backward one begins at the
    // last.
    if (start < 0 && step > 0) start = 0;
    if (start >= n && step < 0) start = n - 1;
    // Skipping goes in the direction of the search: from place 4 a skip of 1 starts at 5 forward
    // and at 3 backward.
    start += skipRows * step;
    c.gap = false;
    for (int i = start; i >= 0 && i < n; i += step) {
        if (m.matches(d.rows[c.view[i]].values)) {
            c.pos = i;
            notify(RecordsetEvent::Moved);
            return true;
        }
    }
    // Nothing found: the cursor is left at EOF or BOF and not on the row where the search began,
    // so a caller that needs that row must keep its bookmark.
    c.pos = step > 0 ? n : -1;
    notify(RecordsetEvent::Moved);
    return false;
}

// ---------------------------------------------------------------------------------------
// Editing

EditMode Recordset::editMode() const {
    return cur_->mode;
}

void Recordset::flushEdit() {
    // This is why leaving a row writes it. If update() throws, the move that called this does not
    // happen and the edit stays pending until it is written or cancelled.
    if (cur_->mode != EditMode::None) update();
}

// pos is left where it was, so cancelUpdate brings the former row back. The new row gets its place
// in the view only when writeBack stores it.
void Recordset::addNew() {
    requireOpen();
    flushEdit();
    sync();
    Cursor& c = *cur_;
    c.mode = EditMode::Add;
    c.pending.assign(data_->fields.size(), QVariant());
    c.dirty.assign(data_->fields.size(), 0);
    c.gap = false;
    notify(RecordsetEvent::Moved);
}

void Recordset::cancelUpdate() {
    const bool adding = cur_->mode == EditMode::Add;
    dropEdit();
    // Giving up a new row makes another row current; giving up changes to a row does not.
    if (adding) notify(RecordsetEvent::Moved);
}

void Recordset::dropEdit() {
    cur_->mode = EditMode::None;
    cur_->pending.clear();
    cur_->dirty.clear();
}

void Recordset::update() {
    requireOpen();
    if (cur_->mode == EditMode::None) return;
    sync();
    const bool adding = cur_->mode == EditMode::Add;
    // Must come before dropEdit, so that a write that throws keeps the pending values.
    writeBack();
    dropEdit();
    notify(RecordsetEvent::Written);
    if (adding) notify(RecordsetEvent::Moved);
}

void Recordset::writeBack() {
    Data& d = *data_;
    Cursor& c = *cur_;
    if (c.mode == EditMode::Add) {
        Row row;
        if (d.inMemory) {
            row.values = c.pending;
        } else {
            // The database comes first: if the insert throws, neither the rows nor the view have
            // changed.
            row = insertRow(d, c.pending, c.dirty);
            d.conn->setLastNativeError(0);
        }
        d.rows.push_back(std::move(row));
        ++d.generation;
        // The new row shows at the end of this view until the next filter or sort.
        c.view.push_back(int(d.rows.size()) - 1);
        c.pos = int(c.view.size()) - 1;
        // Bumping the count tells the clones to rebuild. Taking the new count over here keeps sync
        // from rebuilding this view too, which would filter and sort again and might move or hide
        // the new row.
        c.generation = d.generation;
        return;
    }
    if (c.gap || c.pos < 0 || c.pos >= int(c.view.size())) usage(kNoCurrentRow);
    Row& row = d.rows[c.view[c.pos]];
    if (d.inMemory) {
        // Values change in place and the generation stays, so clones see them at once, while
        // filter and sort order are not worked out again until a view is next rebuilt.
        for (size_t i = 0; i < c.dirty.size(); ++i)
            if (c.dirty[i]) row.values[i] = c.pending[i];
        return;
    }
    updateRow(d, row, c.pending, c.dirty);
    d.conn->setLastNativeError(0);
}

void Recordset::deleteCurrent() {
    requireOpen();
    Cursor& c = *cur_;
    // A new row is not stored yet, so deleting it means no more than dropping it.
    if (c.mode == EditMode::Add) {
        cancelUpdate();
        return;
    }
    requireRow();
    // Pending changes to a row about to go are thrown away and not written first.
    dropEdit();
    Data& d = *data_;
    const int index = c.view[c.pos];
    if (!d.inMemory) {
        // Done before the row is marked, so a delete that throws leaves it in the view.
        deleteRow(d, d.rows[index]);
        d.conn->setLastNativeError(0);
    }
    d.rows[index].deleted = true;
    ++d.generation;
    // pos does not change and so now names the following row, or the end if the last was deleted.
    // The gap flag tells the move methods about it.
    c.view.erase(c.view.begin() + c.pos);
    c.gap = true;
    c.generation = d.generation;
    notify(RecordsetEvent::Written);
    notify(RecordsetEvent::Moved);
}

// ---------------------------------------------------------------------------------------

QList<QVariantMap> selectRows(Connection& conn, const QString& sql, const QVariantList& params) {
    Recordset rs;
    rs.open(conn, sql, params);
    QList<QVariantMap> out;
    if (!rs.isOpen()) return out;
    const int n = rs.fieldCount();
    for (; !rs.eof(); rs.moveNext()) {
        QVariantMap m;
        // When two columns share a name, the later one replaces the earlier in the map.
        for (int i = 0; i < n; ++i) m.insert(rs.fieldInfo(i).name, rs.value(i));
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace dd::db
