#include "calendar/DateEntry.h"

#include <QLocale>
#include <QRegularExpression>

namespace dd::calendar {
namespace {

// The years of two-digit dates: 00 to 29 in this century, 30 to 99 in the last.
QDate WindowedYear(const QDate& d) {
    if (!d.isValid()) return d;
    const int yy = d.year() % 100;
    return QDate(yy < 30 ? 2000 + yy : 1900 + yy, d.month(), d.day());
}

}  // namespace

QString DateText(const QDate& date) {
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

std::optional<QDate> DateFromText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid()) return d;
    // The short form with the year as the planner typed it: four digits as they stand, two
    // digits in the century window.
    const QLocale locale;
    static const QRegularExpression anyYear(QStringLiteral("y+"));
    static const QRegularExpression fourDigits(QStringLiteral("\\d{4}"));
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (t.contains(fourDigits)) {
        d = locale.toDate(t, format.replace(anyYear, QStringLiteral("yyyy")));
    } else {
        d = WindowedYear(locale.toDate(t, format.replace(anyYear, QStringLiteral("yy"))));
    }
    if (!d.isValid()) return std::nullopt;
    return d;
}

TypedInterval DateInterval(const QString& fromText, const QString& toText) {
    TypedInterval result;
    const auto from = DateFromText(fromText);
    const auto to = DateFromText(toText);
    if (!from) {
        result.invalid = DateField::From;
        return result;
    }
    if (!to) {
        result.invalid = DateField::To;
        return result;
    }
    result.range = DateRange{*from, *to}.forward();
    return result;
}

}  // namespace dd::calendar
