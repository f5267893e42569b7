/*
 * Finds rows whose foreign key names a parent row that does not exist, words them for a message
 * and deletes them. FindOrphanRows takes a whole schema through SQLite's own check, while
 * RowsMissingTheirParents and RowsWithTheirParentsCondition read one table's relations from main
 * and test the rows of a source schema against main's parents. The groups found go on to
 * OrphanLines, OrphanCount, RemoveOrphanRows or an OrphanRowsError. Since RemoveOrphanRows deletes
 * from main by rowid, it must be given groups whose ids were read from main.
 */
#include "core/OrphanRows.h"

#include <QHash>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::core {
namespace {

constexpr int kSqliteConstraintForeignKey = 787;  // SQLITE_CONSTRAINT_FOREIGNKEY
// The most row ids that one line of OrphanLines writes out; a longer list ends in "...".
constexpr int kIdsNamed = 10;

// A name read from a schema, quoted so that whatever it holds it stays one name. Grave accents,
// not double quotes: SQLite reads a double-quoted name that matches no column as a text
// literal, where a missing column must fail.
QString QuotedName(const QString& identifier) {
    // A grave accent inside the name is doubled, so a`b becomes `a``b` and cannot end the quoting
    // early.
    QString quoted = identifier;
    quoted.replace(QLatin1Char('`'), QLatin1String("``"));
    return '`' + quoted + '`';
}

// One relation of a table: its column and the parent's table and key column.
struct Relation {
    QString column;
    QString parentTable;
    QString parentColumn;  // empty: the parent's primary key (rowid)
};

// The relations come from main even when the caller's rows lie in another schema. A name that is
// no identifier gives an empty list, as a table without foreign keys does.
QList<Relation> RelationsOf(db::Connection& conn, const QString& table) {
    QList<Relation> relations;
    if (!db::isIdentifier(table)) return relations;
    for (const QVariantMap& row :
         db::selectRows(conn, "PRAGMA main.foreign_key_list(" + QuotedName(table) + ")", {}))
        relations.append({row.value("from").toString(), row.value("table").toString(),
                          row.value("to").toString()});
    return relations;
}

QString ParentKeys(const Relation& r) {
    const QString key = r.parentColumn.isEmpty() ? QStringLiteral("rowid") : QuotedName(r.parentColumn);
    return "SELECT " + key + " FROM main." + QuotedName(r.parentTable);
}

// The where clause's condition, for joining another to it.
QString ConditionOf(const QString& where) {
    // The parentheses keep an OR inside the condition together once an AND follows: "WHERE a = 1
    // OR b = 2" becomes "(a = 1 OR b = 2)". A blank clause stays empty, so that the caller can
    // leave out the AND.
    const QString w = where.trimmed();
    if (w.isEmpty()) return QString();
    if (w.startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive)) return "(" + w.mid(6) + ")";
    return "(" + w + ")";
}

}  // namespace

// The kind alone is not enough, since other broken constraints, such as a unique one, differ from
// this one in the SQLite code.
bool IsForeignKeyFailure(const db::DbError& e) {
    return e.kind() == db::DbError::Kind::Constraint &&
           e.sqliteCode() == kSqliteConstraintForeignKey;
}

OrphanRows FindOrphanRows(db::Connection& conn, const QString& schema) {
    if (!db::isIdentifier(schema)) return {};
    // (table, parent) in the order first met, each with its rows.
    QList<std::pair<QString, QString>> order;
    QHash<QString, QList<qint64>> ids;
    for (const QVariantMap& row :
         db::selectRows(conn, "PRAGMA " + schema + ".foreign_key_check", {})) {
        const QString table = row.value("table").toString();
        const QString parent = row.value("parent").toString();
        // The line break keeps the two names apart: without it AB with C and A with BC would share
        // one key.
        const QString key = table + '\n' + parent;
        if (!ids.contains(key)) order.append({table, parent});
        QList<qint64>& list = ids[key];
        const qint64 id = row.value("rowid").toLongLong();
        // A row with two broken relations to the same parent table is reported twice by the check;
        // its id is listed once.
        if (!list.contains(id)) list.append(id);
    }
    // The engine's order of tables is its own: the planner reads them by name.
    std::sort(order.begin(), order.end());
    OrphanRows rows;
    for (const auto& [table, parent] : order)
        rows.append({table, parent, ids.value(table + '\n' + parent)});
    return rows;
}

OrphanRows RowsMissingTheirParents(db::Connection& conn, const QString& table,
                                   const QString& sourceSchema, const QString& where,
                                   const QVariantList& params) {
    OrphanRows rows;
    if (!db::isIdentifier(table) || !db::isIdentifier(sourceSchema)) return rows;
    const QString condition = ConditionOf(where);
    for (const Relation& r : RelationsOf(conn, table)) {
        // The null test matters when the parent table is empty: NULL NOT IN an empty set is true
        // in SQLite, so a row that names no parent would count as an orphan. The added text holds
        // no placeholder, so the same params fit the query of every relation.
        const QString sql = "SELECT rowid AS ROWID_ FROM " + sourceSchema + "." + QuotedName(table) +
                            " WHERE " + (condition.isEmpty() ? QString() : condition + " AND ") +
                            QuotedName(r.column) + " IS NOT NULL AND " + QuotedName(r.column) +
                            " NOT IN (" + ParentKeys(r) + ") ORDER BY rowid";
        QList<qint64> ids;
        for (const QVariantMap& row : db::selectRows(conn, sql, params))
            ids.append(row.value("ROWID_").toLongLong());
        // A row that misses parents in two relations appears in a group for both.
        if (!ids.isEmpty()) rows.append({table.toUpper(), r.parentTable.toUpper(), ids});
    }
    return rows;
}

// The opposite test of RowsMissingTheirParents, as text for a caller's own query: a row passes
// when each foreign key is null or found in main. The columns are written with schema and table,
// so the query must name the table that way, without an alias. The result is empty when there is
// no relation, and then nothing may be joined to it with AND.
QString RowsWithTheirParentsCondition(db::Connection& conn, const QString& table,
                                      const QString& sourceSchema) {
    QStringList parts;
    if (!db::isIdentifier(table) || !db::isIdentifier(sourceSchema)) return QString();
    for (const Relation& r : RelationsOf(conn, table)) {
        const QString column = sourceSchema + "." + QuotedName(table) + "." + QuotedName(r.column);
        parts << "(" + column + " IS NULL OR " + column + " IN (" + ParentKeys(r) + "))";
    }
    return parts.join(" AND ");
}

QStringList OrphanLines(const OrphanRows& rows) {
    QStringList lines;
    for (const OrphanGroup& g : rows) {
        QStringList ids;
        for (int i = 0; i < g.rowIds.size() && i < kIdsNamed; ++i)
            ids << QString::number(g.rowIds[i]);
        if (g.rowIds.size() > kIdsNamed) ids << QStringLiteral("...");
        QString rows = RowsNoun(g.table);
        // There is a first letter to raise for any table, because RowsNoun falls back to "rows of"
        // and the name.
        rows[0] = rows[0].toUpper();
        const QString count = g.rowIds.size() == 1 ? QStringLiteral("1 row")
                                                   : QString::number(g.rowIds.size()) + " rows";
        // Row 7 of TERMINI without its PROSTORI parent gives "Lessons (TERMINI, 1 row: 7) name a
        // room that does not exist". The texts go in with one arg call, so a "%1" within a name is
        // not replaced in its turn.
        lines << QStringLiteral("%1 (%2, %3: %4) name a %5 that does not exist")
                     .arg(rows, g.table.toUpper(), count, ids.join(", "), RowNoun(g.parentTable));
    }
    return lines;
}

// Counts ids group by group, so a row that stands in two groups counts twice.
int OrphanCount(const OrphanRows& rows) {
    int n = 0;
    for (const OrphanGroup& g : rows) n += int(g.rowIds.size());
    return n;
}

int RemoveOrphanRows(db::Connection& conn, const OrphanRows& rows) {
    db::Transaction tx(conn);
    int removed = 0;
    for (const OrphanGroup& g : rows) {
        // The name becomes part of the SQL, so a group whose table is no identifier is passed over
        // and the others are still handled.
        if (!db::isIdentifier(g.table)) continue;
        for (const qint64 id : g.rowIds)
            removed += conn.execute("DELETE FROM main." + QuotedName(g.table) + " WHERE rowid = ?",
                                    {id});
    }
    // The deletes of all groups are committed together, after the last one. For a row listed in
    // two groups the second delete finds nothing left.
    tx.commit();
    return removed;
}

// The keys are upper case, so the name is raised before the lookup; a table not listed here still
// gets a usable noun.
QString RowsNoun(const QString& table) {
    static const QHash<QString, QString> nouns{
        {"RAZPORED", "arrangement rows"},
        {"TERMINI", "lessons"},
        {"ODDELKI_OKVIR", "first periods of units"},
        {"UCITELJ_PROSTOR", "preferred rooms of teachers"},
        {"PREDMET_PROSTOR", "rooms of subjects"},
        {"ODDELEK_PROSTOR", "rooms of units"},
        {"PREPOVEDI_PROSTOROV", "room reservations"},
        {"PREPOVEDI_UCITELJEV", "teacher reservations"},
        {"PREPOVEDI_ODDELKOV", "unit reservations"},
        {"PREDMETI_V_PROGRAMU", "subjects of programs"},
        {"PROGRAM_SKUPINE", "units of programs"},
        {"PROGRAMI", "programs"},
        {"ODDELKI_V_PREDMETNIKU", "units of the arrangement"},
        {"SKUPINE_PREDMETOV", "subject groups"},
        {"PREDMETI_V_SKUPINI", "subjects in groups"},
        {"SKUPINE_ODDELKOV", "unit groups"},
        {"ODDELKI_V_SKUPINI", "units in groups"},
        {"PROSTORI", "rooms"},
        {"PROSTORI_V_SKUPINI", "room memberships"},
        {"UCITELJ_PREDMET", "subjects of teachers"},
        {"KSV_UCENEC", "students"},
        {"KSV_UCENCI_ODDELKA", "students in units"},
        {"KSV_UCENCI_PREDMETA", "students of subjects"},
        {"IZMENA_TURNUS", "first periods of shifts"},
        {"URNIKI", "timetables"},
    };
    return nouns.value(table.toUpper(), "rows of " + table.toUpper());
}

// The singular for the parent's side of a line, with a list of its own because the parent tables
// are partly others than those in RowsNoun.
QString RowNoun(const QString& table) {
    static const QHash<QString, QString> nouns{
        {"STAVBE", "building"},
        {"PROSTORI", "room"},
        {"SKUPINE_PROSTOROV", "room group"},
        {"RAZPORED", "arrangement row"},
        {"UCITELJI", "teacher"},
        {"ODDELKI", "unit"},
        {"PREDMETI", "subject"},
        {"SKUPINE_PREDMETOV", "subject group"},
        {"SKUPINE_ODDELKOV", "unit group"},
        {"PROGRAMI", "program"},
        {"PREDMETNIKI", "arrangement"},
        {"URNIKI", "timetable"},
        {"TURNUSI", "turn"},
        {"IZMENE", "shift"},
        {"KSV_UCENEC", "student"},
    };
    return nouns.value(table.toUpper(), "row of " + table.toUpper());
}

// Carries the same kind and code as the engine's own foreign key failure, the pair that
// IsForeignKeyFailure tests. The message is the orphan lines parted by semicolons, then a full
// stop and the advice on a new line; the groups themselves are kept beside it.
OrphanRowsError::OrphanRowsError(const OrphanRows& rows, const QString& advice)
    : db::DbError(Kind::Constraint,
                  OrphanLines(rows).join(QStringLiteral(";\r\n")) + QStringLiteral(".\r\n") +
                      advice,
                  kSqliteConstraintForeignKey),
      rows_(rows) {}

}  // namespace dd::core
