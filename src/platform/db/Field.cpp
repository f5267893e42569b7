/*
 * Turns the type text of a column declaration into an ADO field type and a width. The text is
 * upper-cased and cut at the first parenthesis, and what stands before it is compared with lists
 * of whole type names. Names on no list fall through to substring tests, and whatever is left
 * reads as text.
 */
#include "platform/db/Field.h"

#include <QRegularExpression>

namespace dd::db {

namespace {

// The n of "VARCHAR(n)" or the p of "NUMERIC(p,s)"; 0 without one.
int sizeIn(const QString& declared) {
    // Digits are read straight after the parenthesis up to the first other character:
    // "NUMERIC(10,2)" gives 10, while "VARCHAR( 50)" gives 0 because a space comes first.
    const int open = declared.indexOf('(');
    if (open < 0) return 0;
    int n = 0;
    for (int i = open + 1; i < declared.size() && declared[i].isDigit(); ++i)
        n = n * 10 + declared[i].digitValue();
    return n;
}

bool hasAny(const QString& base, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (base == QLatin1String(w)) return true;
    return false;
}

}  // namespace

FieldType fieldTypeFromDeclared(const QString& declared, int* definedSize) {
    const QString upper = declared.trimmed().toUpper();
    const int paren = upper.indexOf('(');
    // Inner runs of spaces collapse to one, so "DOUBLE   PRECISION" still equals its entry in the
    // list below.
    const QString base = (paren < 0 ? upper : upper.left(paren)).simplified();
    const int size = sizeIn(upper);
    // Sets the optional size and yields the type in one step; a null definedSize is skipped.
    auto result = [&](FieldType t, int s) {
        if (definedSize) *definedSize = s;
        return t;
    };
    if (base.isEmpty()) return result(FieldType::Empty, 0);
    if (hasAny(base, {"BIT", "YESNO", "BOOLEAN", "LOGICAL", "BOOL"}))
        return result(FieldType::Boolean, 2);
    if (hasAny(base, {"SMALLINT", "SHORT", "BYTE", "TINYINT", "INTEGER2", "INT2"}))
        return result(FieldType::SmallInt, 2);
    if (hasAny(base, {"BIGINT", "INT8", "INTEGER8"})) return result(FieldType::Integer, 8);
    if (hasAny(base, {"INTEGER", "INT", "LONG", "COUNTER", "AUTOINCREMENT", "INT4", "INTEGER4",
                      "MEDIUMINT"}))
        return result(FieldType::Integer, 4);
    if (hasAny(base, {"DOUBLE", "REAL", "FLOAT", "SINGLE", "FLOAT8", "FLOAT4", "NUMBER",
                      "DOUBLE PRECISION"}))
        return result(FieldType::Double, 8);
    if (hasAny(base, {"CURRENCY", "MONEY"})) return result(FieldType::Currency, 8);
    if (base == "DECIMAL") return result(FieldType::Decimal, size);
    if (base == "NUMERIC") return result(FieldType::Numeric, size);
    if (hasAny(base, {"DATE", "DATETIME", "TIMESTAMP", "TIME"})) return result(FieldType::Date, 8);
    if (hasAny(base,
               {"BLOB", "LONGBINARY", "IMAGE", "OLEOBJECT", "GENERAL", "BINARY", "VARBINARY"}))
        return result(FieldType::LongVarBinary, size);
    if (hasAny(base, {"TEXT", "CHAR", "VARCHAR", "NVARCHAR", "NCHAR", "CHARACTER", "STRING",
                      "ALPHANUMERIC", "VARYING CHARACTER", "NATIONAL CHARACTER"})) {
        // Jet's TEXT without a size is a memo; VARCHAR without one is 255 wide.
        if (size > 0) return result(FieldType::VarWChar, size);
        if (base == "TEXT") return result(FieldType::LongVarWChar, 0);
        return result(FieldType::VarWChar, 255);
    }
    if (hasAny(base, {"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "CLOB", "NTEXT"}))
        return result(FieldType::LongVarWChar, 0);
    // Anything else by SQLite's own affinity rules.
    if (base.contains("INT")) return result(FieldType::Integer, 4);
    if (base.contains("CHAR") || base.contains("CLOB") || base.contains("TEXT"))
        return result(FieldType::VarWChar, size);
    if (base.contains("REAL") || base.contains("FLOA") || base.contains("DOUB"))
        return result(FieldType::Double, 8);
    return result(FieldType::VarWChar, size);
}

}  // namespace dd::db
