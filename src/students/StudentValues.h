#pragma once
// The rules by which typed or imported text becomes a student's enrolment year and date of
// birth; the register's save and the CSV import both go through them.

#include <QDate>
#include <QString>
#include <optional>

namespace dd::students {

// NormaliseEnrolmentYear: a numeric text, rounded to a whole number (a half to the even
// neighbour), gives 1901 to 2499 as it stands, 0 to 69 as 2000 to 2069 and 70 to 99 as 1970
// to 1999; any other text (empty, not a number, negative, 100 to 1900, 2500 and above) gives
// the current year. A number outside the 16-bit range (-32768 to 32767) has no year: nothing;
// so has "nan", which the locale reads as a number that is none.
std::optional<int> NormaliseEnrolmentYear(const QString& text);
// The same with the current year given: a caller that normalises many texts reads the clock
// once.
std::optional<int> NormaliseEnrolmentYear(const QString& text, int currentYear);

// The date a text names, or an invalid date. Besides ISO ("2005-03-14") it reads three
// numbers separated by blanks, dots, slashes or hyphens: year first when the first has more
// than two digits, otherwise day, month and year in the order of the locale's short date
// format; a two-digit year lies in 1930 to 2029. The locale's own short and long formats are
// read as well.
QDate DateFromText(const QString& text);

}  // namespace dd::students
