/*
 * Turns free text into an enrolment year or a date of birth, trying the user's locale as well as
 * fixed forms. The two conversions fail differently: a text that is no number still yields the
 * current year, while a text that is no date yields an invalid QDate the caller must test for.
 */
#include "students/StudentValues.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "core/TextHelpers.h"
#include "platform/sys/Clock.h"

namespace dd::students {

namespace {

std::optional<double> numberOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    // The locale goes first so that its own decimal sign counts; the C locale then catches a point
    // where the locale expects a comma.
    double value = QLocale().toDouble(t, &ok);
    if (!ok) value = QLocale::c().toDouble(t, &ok);
    if (!ok) return std::nullopt;
    return value;
}

// The positions of day, month and year in the locale's short date format.
struct DateOrder {
    int day = 0, month = 1, year = 2;
};

DateOrder localeOrder() {
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype d = format.indexOf(QLatin1Char('d'));
    const qsizetype m = format.indexOf(QLatin1Char('M'));
    const qsizetype y = format.indexOf(QLatin1Char('y'));
    if (d < 0 || m < 0 || y < 0) return {};
    DateOrder order;
    // A part's position is the number of other parts before it: "M/d/yy" has M at 0, d at 2 and y
    // at 5, giving day 1, month 0, year 2.
    order.day = int((d > m) + (d > y));
    order.month = int((m > d) + (m > y));
    order.year = int((y > d) + (y > m));
    return order;
}

// One or two digits get a century: "29" gives 2029, "30" gives 1930. Longer texts stay as they
// are.
int fullYear(const QString& digits) {
    const int year = digits.toInt();
    if (digits.size() > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

}  // namespace

std::optional<int> NormaliseEnrolmentYear(const QString& text) {
    return NormaliseEnrolmentYear(text, sys::today().year());
}

std::optional<int> NormaliseEnrolmentYear(const QString& text, int currentYear) {
    const std::optional<double> number = numberOf(text);
    if (!number) return currentYear;
    const double rounded = core::RoundHalfEven(*number);
    // "nan" reads as a number that is none: no comparison holds for it, and it has no int.
    if (std::isnan(rounded) || rounded > std::numeric_limits<qint16>::max() ||
        rounded < std::numeric_limits<qint16>::min())
        return std::nullopt;
    // The range test above must come first, as converting a double that does not fit an int is
    // undefined.
    const int year = int(rounded);
    if (year >= 1901 && year <= 2499) return year;
    if (year >= 0 && year <= 69) return year + 2000;
    if (year >= 70 && year <= 99) return year + 1900;
    return currentYear;
}

QDate DateFromText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    QDate date = QDate::fromString(t, Qt::ISODate);
    if (date.isValid()) return date;
    static const QRegularExpression numbers(QStringLiteral(
        R"(^(\d{1,4})(?:\s*[./-]\s*|\s+)(\d{1,2})(?:\s*[./-]\s*|\s+)(\d{1,4})\.?$)"));
    const QRegularExpressionMatch match = numbers.match(t);
    if (match.hasMatch()) {
        const QString parts[3] = {match.captured(1), match.captured(2), match.captured(3)};
        // Three numbers are decided here for good: an impossible date such as 2005/2/31 returns
        // invalid without trying the locale formats below.
        if (parts[0].size() > 2) return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
        const DateOrder order = localeOrder();
        return QDate(fullYear(parts[order.year]), parts[order.month].toInt(),
                     parts[order.day].toInt());
    }
    for (QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        date = QLocale().toDate(t, format);
        if (date.isValid()) return date;
    }
    return {};
}

}  // namespace dd::students
