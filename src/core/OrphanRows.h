#pragma once
// Rows that break a relation of the schema: a child row whose key column names a parent row
// that does not exist (a room membership naming a deleted group, a room without its building).
// SQLite refuses such a row wherever foreign keys are on, so a file that holds one (written
// before a relation existed, or by another tool) cannot hand it to a file of the current
// schema: the upgrade, the renewal of the option database and the imports meet it as a refused
// copy. These helpers find the rows, name them for the planner and remove them on request.
//
// Table names come from the schema (sqlite_master and the foreign-key lists); every id is
// bound.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/db/DbError.h"

namespace dd::db {
class Connection;
}

namespace dd::core {

// The rows of one table that name missing rows of one parent table.
struct OrphanGroup {
    QString table;
    QString parentTable;
    QList<qint64> rowIds;  // the rows' rowids (their ID where the table has one)
};
using OrphanRows = QList<OrphanGroup>;

// Every row of the database schema ("main" or an attached one) that breaks a relation
// declared there (PRAGMA foreign_key_check), grouped by table and parent table, in the order
// of their names.
OrphanRows FindOrphanRows(db::Connection& conn, const QString& schema = QStringLiteral("main"));

// The rows of sourceSchema.table (those that where selects: "WHERE ...", over the source
// table, its values bound) that an insert into main.table would be refused for: their key
// columns name rows that main's parent tables lack.
OrphanRows RowsMissingTheirParents(db::Connection& conn, const QString& table,
                                   const QString& sourceSchema, const QString& where = QString(),
                                   const QVariantList& params = {});
// The condition that keeps the rows of sourceSchema.table that main's relations accept
// (empty when main.table has no relation).
QString RowsWithTheirParentsCondition(db::Connection& conn, const QString& table,
                                      const QString& sourceSchema);

// One line a group: "Room memberships (PROSTORI_V_SKUPINI, 2 rows: 14, 15) name a room group
// that does not exist". At most ten ids are named, then "...".
QStringList OrphanLines(const OrphanRows& rows);
int OrphanCount(const OrphanRows& rows);

// Deletes the rows from main (one transaction; the caller may hold one). Returns how many.
int RemoveOrphanRows(db::Connection& conn, const OrphanRows& rows);

// What the rows of a table are, and what one row of it is ("room memberships", "room group").
QString RowsNoun(const QString& table);
QString RowNoun(const QString& table);

// A copy refused because the source holds rows that break a relation: the refusal names them
// and says what the planner can do about them.
class OrphanRowsError : public db::DbError {
  public:
    OrphanRowsError(const OrphanRows& rows, const QString& advice);
    const OrphanRows& rows() const { return rows_; }

  private:
    OrphanRows rows_;
};

// Statement failures that are a relation's refusal (SQLITE_CONSTRAINT_FOREIGNKEY).
bool IsForeignKeyFailure(const db::DbError& e);

}  // namespace dd::core
