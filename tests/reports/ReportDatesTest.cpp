// The report date: a date's timetable, weekday and turn as the report pages keep them (the
// members a resolution that ends early leaves alone), the turn of a date, and the periods
// the date pages start with.

#include <gtest/gtest.h>

#include "reports/ReportDates.h"
#include "support/ProjectFixture.h"

namespace dd::reports {
namespace {

QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

// Turns I (1) and II (2); timetable 7 valid from Wednesday 3 September 2025 to 30 June 2026
// with two turns starting with I; a holiday 27 to 31 October; Saturday 11 October follows
// Wednesday's lessons.
class ReportDateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        project.seedTimeStructure();
        project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        project.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "2025/26"}});
        project.insert("URNIKI", {{"ID", 7}, {"ID_PREDMETNIKA", 1}, {"IME", "Main"}});
        validity(D(2025, 9, 3), D(2026, 6, 30), 2, 1);
        project.insert("PROSTI_DNEVI", {{"DATUM_OD", D(2025, 10, 27)},
                                        {"DATUM_DO", D(2025, 10, 31)},
                                        {"RAZLOG", "Autumn"}});
        project.insert("URNIK_DAN", {{"DATUM", D(2025, 10, 11)}, {"DAN", 3}});
        turns = calendar::ReadTurnList(project.db());
    }
    void validity(const QDate& from, const QDate& to, int count, int start) {
        project.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", 7},
                                             {"VELJA_OD", from},
                                             {"VELJA_DO", to},
                                             {"STEVILO_TURNUSOV", count},
                                             {"ZACETNI_TURNUS_IZMENE_A", start}});
    }
    ReportDate resolve(const QDate& d, ReportDate before = {}) {
        ResolveReportDate(project.db(), turns, d, before);
        return before;
    }

    test::ProjectFixture project;
    calendar::TurnList turns;
};

TEST_F(ReportDateTest, ResolvesTimetableWeekdayAndTurnWeekByWeek) {
    const struct {
        QDate date;
        int weekday, turnId;
    } cases[] = {
        {D(2025, 9, 3), 3, 1},    // first day of the interval
        {D(2025, 9, 7), 7, 1},    // Sunday still belongs to week 0
        {D(2025, 9, 8), 1, 2},    // Monday: week 1, turn II
        {D(2025, 9, 15), 1, 1},   // week 2, turn I again
        {D(2025, 10, 11), 3, 2},  // a Saturday that follows Wednesday, in its own week 5
        {D(2026, 6, 30), 2, 2},   // last day of the interval
    };
    for (const auto& c : cases) {
        const ReportDate date = resolve(c.date);
        EXPECT_EQ(date.timetableId, 7) << c.date.toString().toStdString();
        EXPECT_EQ(date.weekday, c.weekday) << c.date.toString().toStdString();
        EXPECT_EQ(date.turnId, c.turnId) << c.date.toString().toStdString();
    }
}

TEST_F(ReportDateTest, AnEarlyEndLeavesTheLaterMembersAsTheyWere) {
    const ReportDate before{7, 5, 2};
    for (const QDate& holiday : {D(2025, 10, 27), D(2025, 10, 31)}) {
        const ReportDate date = resolve(holiday, before);
        EXPECT_EQ(date.timetableId, -1);
        EXPECT_EQ(date.weekday, 5);
        EXPECT_EQ(date.turnId, 2);
    }
    const ReportDate outside = resolve(D(2025, 9, 2), before);  // a Tuesday before the interval
    EXPECT_EQ(outside.timetableId, -1);
    EXPECT_EQ(outside.weekday, 2);
    EXPECT_EQ(outside.turnId, 2);
}

// A stored interval without turns, or a project without a turn other than 0, has no
// rotation: the day has no turn and no lessons instead of a division by zero.
TEST_F(ReportDateTest, ARotationWithoutTurnsGivesADayWithoutTurnOrLessons) {
    project.db().execute("UPDATE VELJAVNOST_URNIKA SET STEVILO_TURNUSOV = 0");
    ReportDate date = resolve(D(2025, 9, 8), ReportDate{7, 5, 2});
    EXPECT_EQ(date.timetableId, -1);
    EXPECT_EQ(date.weekday, 1);
    EXPECT_EQ(date.turnId, kNoTurn);

    project.db().execute("UPDATE VELJAVNOST_URNIKA SET STEVILO_TURNUSOV = 2");
    turns = calendar::TurnList{};
    date = resolve(D(2025, 9, 8), ReportDate{7, 5, 2});
    EXPECT_EQ(date.timetableId, -1);
    EXPECT_EQ(date.turnId, kNoTurn);
    EXPECT_EQ(reports::DolociTurnus(D(2025, 9, 8), D(2025, 9, 3), 1, 2, turns), kNoTurn);
    EXPECT_EQ(reports::DolociTurnus(D(2025, 9, 8), D(2025, 9, 3), 1, 0, calendar::ReadTurnList(project.db())),
              kNoTurn);
}

TEST(TurnOfDate, StepsThroughTheWholeTurnListFromTheStartTurn) {
    calendar::TurnList three;
    three.ids = {1, 2, 3};
    three.labels = {"I", "II", "III"};
    const QDate from = D(2025, 9, 1);  // a Monday
    const struct {
        int start;
        int weeks[4];
    } cases[] = {
        {2, {1, 2, 1, 2}},  // II, III, II, III
        {3, {2, 0, 2, 0}},  // III, I, III, I
        {9, {0, 1, 0, 1}},  // not in the list: from the first turn
    };
    for (const auto& c : cases)
        for (int week = 0; week < 4; ++week)
            EXPECT_EQ(reports::DolociTurnus(from.addDays(7 * week), from, c.start, 2, three), c.weeks[week])
                << c.start << " week " << week;
}

TEST(ReportPeriods, SchoolYearAndPreviousMonthFollowToday) {
    EXPECT_EQ(SchoolYearRange(D(2024, 8, 31)), std::make_pair(D(2023, 9, 1), D(2024, 6, 30)));
    EXPECT_EQ(SchoolYearRange(D(2024, 9, 1)), std::make_pair(D(2024, 9, 1), D(2025, 6, 30)));
    EXPECT_EQ(FirstDayOfPreviousMonth(D(2025, 1, 15)), D(2024, 12, 1));
    EXPECT_EQ(FirstDayOfPreviousMonth(D(2025, 3, 31)), D(2025, 2, 1));
}

}  // namespace
}  // namespace dd::reports
