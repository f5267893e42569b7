// The school days of the timetables in force over a period: per timetable, turn and weekday,
// holidays and changed days applied, the rotation anchored at the interval's own first day,
// and the table of page 111.

#include <gtest/gtest.h>

#include "core/Tables.h"
#include "reports/ReportSchool.h"
#include "reports/SchoolDays.h"

namespace dd::reports {

bool operator==(const DayCountEntry& a, const DayCountEntry& b) {
    return a.TimetableId == b.TimetableId && a.TurnId == b.TurnId && a.Weekday == b.Weekday &&
           a.Days == b.Days;
}
void PrintTo(const DayCountEntry& e, std::ostream* os) {
    *os << "{" << e.TimetableId << ", " << e.TurnId << ", " << e.Weekday << ", " << e.Days << "}";
}

namespace test {
namespace {

class SchoolDaysTest : public ::testing::Test {
  protected:
    DayCountList count(const QDate& from, const QDate& to) {
        return SchoolDayCounter(school.db(), calendar::ReadTurnList(school.db()))
            .CountSchoolDays(from, to);
    }
    ReportSchool school;
};

// September 2025 begins on a Monday: 5 Mondays and Tuesdays, 4 of each other weekday.
TEST_F(SchoolDaysTest, CountsWeekdaysLessHolidaysWithChangedDaysUnderTheirWeekday) {
    const int tt = school.timetableId;
    EXPECT_EQ(count(D(2025, 9, 1), D(2025, 9, 30)),
              (DayCountList{{tt, 1, 1, 5}, {tt, 1, 2, 5}, {tt, 1, 3, 4}, {tt, 1, 4, 4}, {tt, 1, 5, 4}}));
    school.holiday(D(2025, 9, 17), D(2025, 9, 17));  // a Wednesday
    school.insert("URNIK_DAN", {{"DATUM", D(2025, 9, 20)}, {"DAN", 3}});  // Saturday as Wednesday
    school.insert("URNIK_DAN", {{"DATUM", D(2025, 9, 27)}, {"DAN", 5}});  // ... but a holiday
    school.holiday(D(2025, 9, 26), D(2025, 9, 28));
    school.insert("URNIK_DAN", {{"DATUM", D(2025, 9, 29)}, {"DAN", 2}});  // Monday as Tuesday
    EXPECT_EQ(count(D(2025, 9, 1), D(2025, 9, 30)),
              (DayCountList{{tt, 1, 1, 4}, {tt, 1, 2, 6}, {tt, 1, 3, 4}, {tt, 1, 4, 4}, {tt, 1, 5, 3}}));
    // From after To counts nothing.
    EXPECT_TRUE(count(D(2025, 9, 30), D(2025, 9, 1)).empty());
}

// Two turns rotating weekly from Monday 1 September with I: a period that starts in the
// second week counts that week under II.
TEST_F(SchoolDaysTest, TheRotationFollowsTheIntervalsOwnFirstDay) {
    school.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
    school.db().execute("UPDATE VELJAVNOST_URNIKA SET STEVILO_TURNUSOV = 2");
    const int tt = school.timetableId;
    EXPECT_EQ(count(D(2025, 9, 10), D(2025, 9, 16)),
              (DayCountList{{tt, 1, 1, 1}, {tt, 1, 2, 1}, {tt, 2, 3, 1}, {tt, 2, 4, 1}, {tt, 2, 5, 1}}));
}

// Timetables in the order of their arrangement's and their own names; two intervals of one
// timetable add up; one whose days in the period are all weekend or holiday has no entry.
TEST_F(SchoolDaysTest, TimetablesComeByNameAndTheirIntervalsAddUp) {
    school.db().execute("DELETE FROM VELJAVNOST_URNIKA");
    const int later = school.arrangement("Later");
    const int b = school.timetable(school.arrangementId, "B");
    const int a = school.timetable(school.arrangementId, "A");
    const int weekend = school.timetable(later, "Weekend");
    school.validity(b, D(2025, 9, 1), D(2025, 9, 1));    // Monday
    school.validity(b, D(2025, 9, 8), D(2025, 9, 9));    // Monday, Tuesday
    school.validity(a, D(2025, 9, 2), D(2025, 9, 2));    // Tuesday
    school.validity(weekend, D(2025, 9, 6), D(2025, 9, 7));
    school.validity(weekend, D(2025, 9, 10), D(2025, 9, 10));
    school.holiday(D(2025, 9, 10), D(2025, 9, 10));
    EXPECT_EQ(count(D(2025, 9, 1), D(2025, 9, 30)),
              (DayCountList{{a, 1, 2, 1}, {b, 1, 1, 2}, {b, 1, 2, 1}}));

    // Page 111: one row per timetable and turn with days; the empty weekdays stay empty.
    const printing::ReportArray table =
        SchoolDayCounter(school.db(), calendar::ReadTurnList(school.db()))
            .IzacunajRealizacijoUrnikov(D(2025, 9, 1), D(2025, 9, 30));
    ASSERT_EQ(table.size(), 7u);
    EXPECT_EQ(table[0], (std::vector<QVariant>{"Time table:   ", "2025/26 - A", "2025/26 - B"}));
    EXPECT_EQ(table[1], (std::vector<QVariant>{"Turn", "I", "I"}));
    EXPECT_EQ(table[2], (std::vector<QVariant>{core::DayAbbreviations(1), QVariant(), 2}));
    EXPECT_EQ(table[3], (std::vector<QVariant>{core::DayAbbreviations(2), 1, 1}));
    EXPECT_EQ(table[6], (std::vector<QVariant>{"FRI", QVariant(), QVariant()}));
}

// The counts are sized by the project's turns: a rotation starting at the twentieth turn
// counts there; without a turn other than 0 nothing counts.
TEST_F(SchoolDaysTest, AnyNumberOfTurnsCountsAndNoTurnCountsNothing) {
    for (int id = 2; id <= 20; ++id)
        school.insert("TURNUSI", {{"ID", id}, {"OZNAKA", QString("T%1").arg(id)}});
    school.db().execute("UPDATE VELJAVNOST_URNIKA SET ZACETNI_TURNUS_IZMENE_A = 20");
    const int tt = school.timetableId;
    EXPECT_EQ(count(D(2025, 9, 1), D(2025, 9, 2)), (DayCountList{{tt, 20, 1, 1}, {tt, 20, 2, 1}}));
    EXPECT_TRUE(SchoolDayCounter(school.db(), calendar::TurnList{})
                    .CountSchoolDays(D(2025, 9, 1), D(2025, 9, 30))
                    .empty());
}

}  // namespace
}  // namespace test
}  // namespace dd::reports
