/*
 * Decides whether a value satisfies a criterion by choosing a number, date or text comparison from
 * the types of both sides. Operand takes the right-hand side apart once into text, number and
 * date; compareWith then tries the more specific comparisons first and falls back to text when a
 * side does not convert. compareValues builds an operand for a single test, while compareWith can
 * reuse one over many rows. A null on either side fails every operator other than the two null
 * tests.
 */
#include "platform/db/Comparison.h"

#include <QDateTime>

namespace dd::db {

namespace {

const QString* textOf(const QVariant& v) {
    return v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData()) : nullptr;
}

bool numberOf(const QVariant& v, double* out) {
    switch (v.typeId()) {
        // True counts as -1, so a true value equals the number -1 and not 1.
        case QMetaType::Bool:
            *out = v.toBool() ? -1 : 0;
            return true;
        case QMetaType::Int:
            *out = *static_cast<const int*>(v.constData());
            return true;
        case QMetaType::LongLong:
            *out = double(*static_cast<const qlonglong*>(v.constData()));
            return true;
        case QMetaType::Double:
            *out = *static_cast<const double*>(v.constData());
            return true;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Float:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            *out = v.toDouble();
            return true;
        default:
            return false;
    }
}

// Blank text is no number, so an empty string is compared as text and not as 0.
bool textNumber(QStringView s, double* out) {
    s = s.trimmed();
    if (s.isEmpty()) return false;
    bool ok = false;
    *out = s.toDouble(&ok);
    return ok;
}

bool outcome(CompareOp op, int c) {
    switch (op) {
        case CompareOp::Eq:
            return c == 0;
        case CompareOp::Ne:
            return c != 0;
        case CompareOp::Lt:
            return c < 0;
        case CompareOp::Gt:
            return c > 0;
        case CompareOp::Le:
            return c <= 0;
        case CompareOp::Ge:
            return c >= 0;
        default:
            return false;
    }
}

int cmp(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

QString displayText(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

}  // namespace

bool likeMatch(const QString& text, const QString& pattern) {
    // Greedy match with one back-tracking point for the last "*" seen.
    int t = 0, p = 0, starP = -1, starT = 0;
    const int tn = text.size(), pn = pattern.size();
    while (t < tn) {
        if (p < pn) {
            const QChar pc = pattern[p];
            if (pc == '*' || pc == '%') {
                starP = p++;
                starT = t;
                continue;
            }
            if (pc.toCaseFolded() == text[t].toCaseFolded()) {
                ++p;
                ++t;
                continue;
            }
        }
        // Without a star there is nothing to widen. Otherwise the last star takes in one more
        // character and matching resumes after it: for "*b" on "abcb" the pattern runs out after
        // the first b, so the star grows until the final b fits.
        if (starP < 0) return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < pn && (pattern[p] == '*' || pattern[p] == '%')) ++p;
    return p == pn;
}

bool compareValues(const QVariant& value, CompareOp op, const QVariant& operand) {
    return detail::compareWith(value, op, detail::Operand(operand), false);
}

namespace detail {

QDate parseDateLiteral(const QString& s) {
    // The month comes before the day in the slash and dash forms, so 03/04/2020 is 4 March.
    for (const char* f : {"yyyy-MM-dd", "MM/dd/yyyy", "M/d/yyyy", "MM-dd-yyyy", "M-d-yyyy"}) {
        const QDate d = QDate::fromString(s.trimmed(), QLatin1String(f));
        if (d.isValid()) return d;
    }
    return QDate();
}

Operand::Operand(const QVariant& v) : value(v) {
    if (v.isNull()) return;
    if (numberOf(v, &number)) {
        isNumber = true;
        // Fifteen significant digits drop binary noise: 0.1 + 0.2 becomes "0.3", not
        // "0.30000000000000004".
        text = v.typeId() == QMetaType::Double ? QString::number(number, 'g', 15) : v.toString();
        return;
    }
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
        isDate = true;
        date = v.toDate();
        text = date.toString(Qt::ISODate);
        return;
    }
    text = v.toString();
}

bool compareWith(const QVariant& value, CompareOp op, const Operand& operand, bool literalPrefix) {
    if (op == CompareOp::IsNull) return value.isNull();
    if (op == CompareOp::IsNotNull) return !value.isNull();
    if (value.isNull() || operand.value.isNull()) return false;
    const QString* s = textOf(value);
    if (op == CompareOp::Like) {
        const QString t = s ? QString() : displayText(value);
        const QString& subject = s ? *s : t;
        // With literalPrefix the operand has no wildcards: a "*" in it must occur in the subject
        // as it stands.
        if (literalPrefix) return subject.startsWith(operand.text, Qt::CaseInsensitive);
        return likeMatch(subject, operand.text);
    }
    double a = 0, b = 0;
    if (s) {
        // Text that reads as a number is compared by value with a numeric operand, so "10" is
        // greater than 9; as text it would be smaller.
        if (operand.isNumber && textNumber(*s, &a)) return outcome(op, cmp(a, operand.number));
        if (operand.isDate) {
            const QDate d = QDate::fromString(s->trimmed(), Qt::ISODate);
            if (d.isValid()) return outcome(op, cmp(d.toJulianDay(), operand.date.toJulianDay()));
        }
        return outcome(op, s->compare(operand.text, Qt::CaseInsensitive));
    }
    if (numberOf(value, &a)) {
        if (operand.isNumber) return outcome(op, cmp(a, operand.number));
        if (textNumber(operand.text, &b)) return outcome(op, cmp(a, b));
        return outcome(op, value.toString().compare(operand.text, Qt::CaseInsensitive));
    }
    // Only the day counts here: a QDateTime drops its time, so 14:30 on a day equals that day.
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        QDate other = operand.date;
        if (!operand.isDate) other = parseDateLiteral(operand.text);
        if (other.isValid())
            return outcome(op, cmp(value.toDate().toJulianDay(), other.toJulianDay()));
    }
    return outcome(op, displayText(value).compare(operand.text, Qt::CaseInsensitive));
}

}  // namespace detail
}  // namespace dd::db
