#pragma once
// Dates as the calendar's dialogs show and read them: the system's short date form. A text
// counts as a date when that form (with a two- or four-digit year) or ISO reads it; a two-digit
// year 00 to 29 is 2000 to 2029, 30 to 99 is 1930 to 1999, as the old date conversion took it.
//
// DateInterval reads the two fields of an interval: both must be dates, and an interval typed
// backwards is taken forwards (both ends belong to it). The rules that take a DateRange
// (validity, holidays) take it in either order too: they turn it forwards first.

#include <QDate>
#include <QString>
#include <optional>

namespace dd::calendar {

inline constexpr const char* kTextInvalidDate = "Invalid date format";

// The short date form of the system ("" for an invalid date).
QString DateText(const QDate& date);
std::optional<QDate> DateFromText(const QString& text);

struct DateRange {
    QDate from;
    QDate to;

    // The same days with the earlier end first.
    DateRange forward() const { return to < from ? DateRange{to, from} : *this; }
};

// Which field of an interval is not a date (the one the focus goes to).
enum class DateField { None, From, To };

struct TypedInterval {
    std::optional<DateRange> range;
    DateField invalid = DateField::None;
};
TypedInterval DateInterval(const QString& fromText, const QString& toText);

}  // namespace dd::calendar
