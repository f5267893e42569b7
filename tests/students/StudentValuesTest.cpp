// The enrolment-year rule and the reading of a date of birth, under a fixed clock and
// pinned locales.

#include <gtest/gtest.h>

#include "platform/sys/Clock.h"
#include "students/StudentValues.h"
#include "support/Scoped.h"

using namespace dd;
using students::DateFromText;
using students::NormaliseEnrolmentYear;

namespace {

class StudentValuesTest : public ::testing::Test {
  protected:
    void SetUp() override { sys::setFixedNow(QDateTime(QDate(2024, 9, 1), QTime(8, 0))); }
    void TearDown() override { sys::setFixedNow({}); }
};

TEST_F(StudentValuesTest, EnrolmentYearsAreWidenedOrReplacedByTheCurrentYear) {
    const struct {
        const char* text;
        int year;
    } cases[] = {
        {"5", 2005},    {"69", 2069},    {"70", 1970},     {"99", 1999},  {"0", 2000},
        {"1901", 1901}, {"2499", 2499},  {" 1985 ", 1985}, {"2.5", 2002}, {"3.5", 2004},
        {"1900", 2024}, {"2500", 2024},  {"100", 2024},    {"-5", 2024},  {"", 2024},
        {"abc", 2024},  {"32767", 2024},
    };
    for (const auto& c : cases) {
        const std::optional<int> year = NormaliseEnrolmentYear(QString::fromLatin1(c.text));
        ASSERT_TRUE(year.has_value()) << c.text;
        EXPECT_EQ(*year, c.year) << c.text;
    }
    // Beyond a 16-bit number there is no year at all, nor in what reads as a number that is
    // none or an endless one.
    for (const char* text : {"32768", "-40000", "nan", "NaN", " nan ", "inf", "-inf"})
        EXPECT_FALSE(NormaliseEnrolmentYear(QString::fromLatin1(text)).has_value()) << text;
}

TEST_F(StudentValuesTest, DatesAreReadInIsoFormWithYearFirstAndInTheLocalesOrder) {
    {
        test::ScopedLocale slovenian{QLocale(QLocale::Slovenian, QLocale::Slovenia)};
        EXPECT_EQ(DateFromText("2005-03-14"), QDate(2005, 3, 14));
        // The import sees blanks where the file had hyphens.
        EXPECT_EQ(DateFromText("2005 03 14"), QDate(2005, 3, 14));
        EXPECT_EQ(DateFromText("14.3.2005"), QDate(2005, 3, 14));
        EXPECT_EQ(DateFromText("14. 3. 2005"), QDate(2005, 3, 14));
        EXPECT_EQ(DateFromText("14 03 05"), QDate(2005, 3, 14));
        EXPECT_EQ(DateFromText("1.2.98"), QDate(1998, 2, 1));
    }
    {
        test::ScopedLocale american{QLocale(QLocale::English, QLocale::UnitedStates)};
        EXPECT_EQ(DateFromText("3/14/2005"), QDate(2005, 3, 14));
        EXPECT_FALSE(DateFromText("14/3/2005").isValid());
    }
    for (const char* text : {"", "abc", "2005-02-30", "31.2.2005", "14.3", "1.2.3.4"})
        EXPECT_FALSE(DateFromText(QString::fromLatin1(text)).isValid()) << text;
}

}  // namespace
