#pragma once
// Statement handling shared by Connection and Recordset: preparing, binding, stepping and
// reading cells. Not for use outside this folder.

#include <QByteArray>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

#include "platform/db/Field.h"

struct sqlite3_stmt;

namespace dd::db {

class Connection;

namespace detail {

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const;
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Throws the DbError of the connection's last failure and records its native number.
[[noreturn]] void fail(Connection& conn, int rc);
[[noreturn]] void failUsage(Connection& conn, const QString& message);

// Prepares the statement that starts at offset in utf8; *next is where the following one
// starts. A null pointer with *next at the end means only blanks or comments were left.
StmtPtr prepare(Connection& conn, const QByteArray& utf8, int offset, int* next);
// Prepares one statement; more than one statement in sql is an error.
StmtPtr prepareOne(Connection& conn, const QString& sql);

void bindValue(Connection& conn, sqlite3_stmt* s, int index, const QVariant& v);
void bindList(Connection& conn, sqlite3_stmt* s, const QVariantList& params);
void bindMap(Connection& conn, sqlite3_stmt* s, const QVariantMap& params);

// Steps to the end; returns the rows that the statement itself changed.
int stepToEnd(Connection& conn, sqlite3_stmt* s);
// Steps once; true when a row is ready.
bool stepRow(Connection& conn, sqlite3_stmt* s);

// The cell as a value of the field type; FieldType::Empty reads it as SQLite stored it.
QVariant readCell(sqlite3_stmt* s, int column, FieldType type);
// The value as a recordset keeps it for the field (bool for Yes/No, QDate for dates, numbers
// for numeric fields). Throws DbError when it cannot take that form, and when a number lies
// outside the field's range (whole numbers: 16 bits for SmallInt, 32 for Integer, 64 for an
// Integer of size 8; other numbers: finite).
QVariant coerce(const QVariant& v, const FieldInfo& field);

QString quoteIdentifier(const QString& name);

}  // namespace detail
}  // namespace dd::db
