#pragma once
// A forward-only, read-only cursor over one SELECT: the stand-in for ADO's forward-only
// recordset, for code that reads many rows once and keeps what it needs (the timetable
// model's load). Unlike Recordset it keeps no rows, reads no metadata of the columns' base
// tables and makes no QVariant of a cell unless asked: each cell is read from the current
// row as the type the caller asks for. Values are bound apart from the text, as everywhere.
//
//   Reader r(conn, "SELECT ID, OZNAKA FROM UCITELJI WHERE ID > ?", {10});
//   while (r.next()) use(r.toInt(0), r.text(1));
//
// Failures throw DbError, like the rest of the layer. A finished reader hands its statement
// back to the connection, which keeps it prepared for the next reader of the same text.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

struct sqlite3_stmt;

namespace dd::db {

class Connection;

class Reader {
  public:
    Reader(Connection& conn, const QString& sql, const QVariantList& params = {});
    Reader(Connection& conn, const QString& sql, const QVariantMap& params);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Steps to the next row; false after the last one.
    bool next();
    // Runs the statement again from its first row with new values: a statement prepared once
    // and executed as often as its caller needs.
    void rerun(const QVariantMap& params);

    // Cells of the current row, columns from 0.
    bool isNull(int column) const;
    int toInt(int column) const;         // Null reads as 0
    qint64 toInt64(int column) const;    // Null reads as 0
    double toDouble(int column) const;   // Null reads as 0
    QString text(int column) const;      // Null reads as empty
    QVariant value(int column) const;    // as SQLite stored it; Null as a null QVariant

  private:
    struct Deleter {
        Connection* conn = nullptr;
        QString sql;
        void operator()(sqlite3_stmt* s) const;
    };
    Connection& conn_;
    std::unique_ptr<sqlite3_stmt, Deleter> stmt_;
};

}  // namespace dd::db
