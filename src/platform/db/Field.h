#pragma once
// Field metadata and values of a recordset, as ADO's Field object exposes them.

#include <QString>
#include <QVariant>

namespace dd::db {

// ADO's DataTypeEnum numbers, which the pages test (MBaza's field-value helpers).
enum class FieldType : int {
    Empty = 0,
    SmallInt = 2,  // SMALLINT, BYTE
    Integer = 3,   // INTEGER, LONG, COUNTER (Jet's Long)
    Double = 5,    // DOUBLE, REAL, FLOAT, SINGLE
    Currency = 6,
    Date = 7,      // DATE, DATETIME: ISO text in the file, QDate (or QDateTime) as a value
    Boolean = 11,  // BIT, YESNO, BOOLEAN: -1 / 0 in the file, bool as a value
    Decimal = 14,
    Numeric = 131,
    VarWChar = 202,      // VARCHAR(n), TEXT(n), CHAR(n)
    LongVarWChar = 203,  // TEXT, MEMO, LONGTEXT (no size)
    LongVarBinary = 205,
};

struct FieldInfo {
    QString name;  // the column name as the query returns it
    FieldType type = FieldType::VarWChar;
    int definedSize = 0;  // n of VARCHAR(n); 0 when unknown or unbounded
    QString baseTable;    // the table a written value goes to; empty for expressions
    QString baseSchema;   // the database of that table: "main" or an attached alias
    QString baseColumn;   // its column there
    bool isKey = false;   // part of the base table's primary key
};

// One field of the current row, as a value object (not a live reference).
struct Field {
    FieldInfo info;
    QVariant value;  // null QVariant for Null; an empty text stays an empty QString
    const QString& name() const { return info.name; }
    FieldType type() const { return info.type; }
    int definedSize() const { return info.definedSize; }
    bool isNull() const { return value.isNull(); }
};

// Maps a declared SQLite column type ("VARCHAR(50)", "BIT", "DOUBLE") to the ADO type and size.
FieldType fieldTypeFromDeclared(const QString& declared, int* definedSize = nullptr);

}  // namespace dd::db
