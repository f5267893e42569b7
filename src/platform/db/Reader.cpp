/*
 * Runs one SQL statement and reads its rows cell by cell. The statement is taken from the
 * connection's kept ones or prepared anew, and goes back to the connection when the reader ends,
 * so the connection must outlive the reader.
 */
#include "platform/db/Reader.h"

#include <sqlite3.h>

#include "platform/db/Connection.h"
#include "platform/db/SqliteDetail.h"

namespace dd::db {

void Reader::Deleter::operator()(sqlite3_stmt* s) const {
    conn->keepStatement(sql, s);
}

namespace {

sqlite3_stmt* Prepared(Connection& conn, const QString& sql) {
    if (sqlite3_stmt* kept = conn.takeStatement(sql)) return kept;
    return detail::prepareOne(conn, sql).release();
}

}  // namespace

Reader::Reader(Connection& conn, const QString& sql, const QVariantList& params)
    : conn_(conn), stmt_(Prepared(conn, sql), Deleter{&conn, sql}) {
    // If binding throws, stmt_ is already built, so its deleter still hands the statement back.
    detail::bindList(conn, stmt_.get(), params);
}

Reader::Reader(Connection& conn, const QString& sql, const QVariantMap& params)
    : conn_(conn), stmt_(Prepared(conn, sql), Deleter{&conn, sql}) {
    detail::bindMap(conn, stmt_.get(), params);
}

Reader::~Reader() = default;

void Reader::rerun(const QVariantMap& params) {
    // SQLite refuses to bind to a statement that is mid-run, and a reset alone keeps the old
    // values, hence both calls before binding.
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
    detail::bindMap(conn_, stmt_.get(), params);
}

bool Reader::next() {
    return detail::stepRow(conn_, stmt_.get());
}

bool Reader::isNull(int column) const {
    return sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL;
}

int Reader::toInt(int column) const {
    // Null reads as 0 here; only isNull tells the two apart.
    return sqlite3_column_int(stmt_.get(), column);
}

qint64 Reader::toInt64(int column) const {
    return sqlite3_column_int64(stmt_.get(), column);
}

double Reader::toDouble(int column) const {
    return sqlite3_column_double(stmt_.get(), column);
}

QString Reader::text(int column) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
    // The byte count is asked after the text, so it measures the UTF-8 form; Null gives a null
    // QString.
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(stmt_.get(), column)) : QString();
}

QVariant Reader::value(int column) const {
    return detail::readCell(stmt_.get(), column, FieldType::Empty);
}

}  // namespace dd::db
