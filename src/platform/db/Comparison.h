#pragma once
// Comparing a field's value with a criterion's value by Jet's rules: the operators of the
// criteria, the compare itself and LIKE. Criteria builds on it, and the matcher that tests
// rows against a criterion.

#include <QDate>
#include <QString>
#include <QVariant>

namespace dd::db {

enum class CompareOp { Eq, Ne, Lt, Gt, Le, Ge, Like, IsNull, IsNotNull };

// Does value satisfy "value op operand" by Jet's rules (text without regard to case)?
bool compareValues(const QVariant& value, CompareOp op, const QVariant& operand);
// LIKE with "*"/"%" wildcards, case ignored.
bool likeMatch(const QString& text, const QString& pattern);

}  // namespace dd::db

// Not for use outside this folder.
namespace dd::db::detail {

// A date literal of a criterion (ISO or US order); invalid when none of them fits.
QDate parseDateLiteral(const QString& s);

// A comparison operand taken apart once, so that testing a row builds no text.
struct Operand {
    QVariant value;
    QString text;  // the operand as text (for text compares and LIKE)
    bool isNumber = false;
    double number = 0;
    bool isDate = false;
    QDate date;
    explicit Operand(const QVariant& v = QVariant());
};

bool compareWith(const QVariant& value, CompareOp op, const Operand& operand, bool literalPrefix);

}  // namespace dd::db::detail
