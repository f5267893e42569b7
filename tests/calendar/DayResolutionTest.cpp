// The turn of a date, the re-anchoring of a cut interval and the day resolution, on the
// worked examples of the calendar rule and on a small project.

#include <gtest/gtest.h>

#include "calendar/DayResolution.h"
#include "support/ProjectFixture.h"

namespace dd::calendar {
namespace {

QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

TurnList Turns(std::initializer_list<int> ids) {
    TurnList t;
    for (int id : ids) {
        t.ids << id;
        t.labels << QString("T%1").arg(id);
    }
    return t;
}

// Weeks count from the Monday-to-Sunday week of the first day; the rotation steps through
// consecutive positions of the whole list from the start turn's position.
TEST(TurnOfDate, RotatesByWeeksFromTheWeekOfTheFirstDay) {
    const TurnList ab = Turns({1, 2});
    const TurnList abcd = Turns({1, 2, 3, 4});
    const struct {
        const char* what;
        QDate date, from;
        int start, count;
        const TurnList& turns;
        int position;
    } cases[] = {
        // Monday 2 September 2024: days 0 to 6 are week 0, day 7 starts week 1.
        {"monday start, day 6", D(2024, 9, 8), D(2024, 9, 2), 1, 2, ab, 0},
        {"monday start, day 7", D(2024, 9, 9), D(2024, 9, 2), 1, 2, ab, 1},
        // Wednesday 4 September, start turn B: 4-8 B, 9-15 A, from 16 B again.
        {"wednesday start, sunday", D(2024, 9, 8), D(2024, 9, 4), 2, 2, ab, 1},
        {"wednesday start, next monday", D(2024, 9, 9), D(2024, 9, 4), 2, 2, ab, 0},
        {"wednesday start, 15th", D(2024, 9, 15), D(2024, 9, 4), 2, 2, ab, 0},
        {"wednesday start, 16th", D(2024, 9, 16), D(2024, 9, 4), 2, 2, ab, 1},
        // Sunday 8 September alone is week 0.
        {"sunday start, sunday", D(2024, 9, 8), D(2024, 9, 8), 1, 2, ab, 0},
        {"sunday start, monday", D(2024, 9, 9), D(2024, 9, 8), 1, 2, ab, 1},
        {"one turn runs the start turn", D(2024, 10, 21), D(2024, 9, 2), 2, 1, ab, 1},
        {"start at the last position wraps", D(2024, 9, 9), D(2024, 9, 2), 4, 2, abcd, 0},
        {"start at the last position, week 2", D(2024, 9, 16), D(2024, 9, 2), 4, 2, abcd, 3},
        {"a missing start turn counts as the first", D(2024, 9, 9), D(2024, 9, 2), 9, 2, abcd, 1},
        {"rotation through two of four turns", D(2024, 9, 23), D(2024, 9, 2), 2, 2, abcd, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DolociTurnus(c.date, c.from, c.start, c.count, c.turns), c.position) << c.what;
    }
}

TEST(TurnOfDate, GivesNoTurnWithoutTurnsOrWithACountBelowOne) {
    EXPECT_EQ(DolociTurnus(D(2024, 9, 9), D(2024, 9, 2), 1, 2, TurnList{}), std::nullopt);
    EXPECT_EQ(DolociTurnus(D(2024, 9, 9), D(2024, 9, 2), 1, 0, Turns({1, 2})), std::nullopt);
    EXPECT_EQ(DolociTurnus(D(2024, 9, 9), D(2024, 9, 2), 1, -3, Turns({1, 2})), std::nullopt);
    ValidityRow row{1, 1, D(2024, 9, 2), D(2024, 9, 30), 0, 1};
    EXPECT_EQ(ReanchoredStartTurn(row, D(2024, 9, 10), Turns({1, 2})), std::nullopt);
}

// The later piece of a cut starts with the turn that the old row gave to its first day.
TEST(TurnOfDate, ReanchorsTheLaterPieceOfACut) {
    // I, II; from Wednesday 2024-09-04, two turns from I; cut 10 to 13 September.
    ValidityRow split{1, 1, D(2024, 9, 4), D(2025, 6, 20), 2, 1};
    EXPECT_EQ(ReanchoredStartTurn(split, D(2024, 9, 14), Turns({1, 2})), 2);
    // I, II, III; from Monday 2024-09-02, two turns from I; cut 2 to 13 September.
    ValidityRow head{1, 1, D(2024, 9, 2), D(2025, 6, 20), 2, 1};
    EXPECT_EQ(ReanchoredStartTurn(head, D(2024, 9, 14), Turns({1, 2, 3})), 2);
    // A start turn that is gone rotates from the first of the list.
    ValidityRow gone{1, 1, D(2024, 9, 2), D(2025, 6, 20), 2, 7};
    EXPECT_EQ(ReanchoredStartTurn(gone, D(2024, 9, 9), Turns({1, 2})), 2);
}

// Turns A (1) and B (2); timetable "Winter" from Wednesday 2024-09-04 to 2024-12-31 with two
// turns starting with B.
class DayResolution : public ::testing::Test {
  protected:
    DayResolution() {
        f.insert("TURNUSI", {{"ID", 0}, {"OZNAKA", "0"}});
        f.insert("TURNUSI", {{"ID", 1}, {"OZNAKA", "A"}});
        f.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "B"}});
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        f.insert("URNIKI", {{"ID", 5}, {"ID_PREDMETNIKA", 1}, {"IME", "Winter"}});
        f.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", 5},
                                       {"VELJA_OD", D(2024, 9, 4)},
                                       {"VELJA_DO", D(2024, 12, 31)},
                                       {"STEVILO_TURNUSOV", 2},
                                       {"ZACETNI_TURNUS_IZMENE_A", 2}});
    }
    CalendarDay Day(const QDate& d) { return ResolveCalendarDay(f.db(), d); }
    test::ProjectFixture f;
};

TEST_F(DayResolution, ResolvesTheTimetableAndTurnOfEveryDayOfTheInterval) {
    const struct {
        QDate date;
        const char* turn;
    } cases[] = {{D(2024, 9, 4), "B"},  {D(2024, 9, 8), "B"},  {D(2024, 9, 9), "A"},
                 {D(2024, 9, 14), "A"}, {D(2024, 9, 15), "A"}, {D(2024, 9, 16), "B"}};
    for (const auto& c : cases) {
        const CalendarDay day = Day(c.date);
        EXPECT_EQ(day.timetableId, 5) << qPrintable(c.date.toString());
        EXPECT_EQ(day.timetableName, "Winter");
        ASSERT_TRUE(day.turn) << qPrintable(c.date.toString());
        EXPECT_EQ(day.turn->label, c.turn) << qPrintable(c.date.toString());
        EXPECT_EQ(day.weekday, c.date.dayOfWeek());
    }
    const CalendarDay outside = Day(D(2025, 1, 1));
    EXPECT_EQ(outside.timetableId, -1);
    EXPECT_EQ(outside.timetableName, "No timetable is scheduled.");
    EXPECT_FALSE(outside.turn);
}

TEST_F(DayResolution, AHolidayHasNoTimetableAndDoesNotShiftTheWeeks) {
    f.insert("PROSTI_DNEVI",
             {{"DATUM_OD", D(2024, 9, 10)}, {"DATUM_DO", D(2024, 9, 11)}, {"RAZLOG", "Fair"}});
    const CalendarDay holiday = Day(D(2024, 9, 10));
    EXPECT_TRUE(holiday.holiday);
    EXPECT_EQ(holiday.holidayReason, "Fair");
    EXPECT_EQ(holiday.timetableId, -1);
    EXPECT_FALSE(holiday.turn);
    EXPECT_EQ(holiday.weekday, 2);
    const CalendarDay after = Day(D(2024, 9, 16));
    ASSERT_TRUE(after.turn);
    EXPECT_EQ(after.turn->label, "B");
}

// A Saturday that holds Monday's lessons keeps the turn of its own week.
TEST_F(DayResolution, AChangedDayHoldsItsWeekdayInTheTurnOfItsRealWeek) {
    f.insert("URNIK_DAN", {{"DATUM", D(2024, 9, 14)}, {"DAN", 1}});
    const CalendarDay day = Day(D(2024, 9, 14));
    EXPECT_EQ(day.weekday, 1);
    EXPECT_TRUE(day.changedDay);
    EXPECT_EQ(day.weekdayName, QLocale().dayName(1));
    EXPECT_EQ(day.timetableId, 5);
    ASSERT_TRUE(day.turn);
    EXPECT_EQ(day.turn->label, "A");
    EXPECT_EQ(day.turn->id, 1);
}

TEST_F(DayResolution, ATimetableWithoutARotationGivesItsDaysNoTurn) {
    f.db().execute("UPDATE VELJAVNOST_URNIKA SET STEVILO_TURNUSOV = 0");
    const CalendarDay day = Day(D(2024, 9, 10));
    EXPECT_EQ(day.timetableId, 5);
    EXPECT_FALSE(day.turn);
    f.db().execute("UPDATE VELJAVNOST_URNIKA SET STEVILO_TURNUSOV = 2");
    f.db().execute("DELETE FROM TURNUSI WHERE ID <> 0");
    EXPECT_FALSE(Day(D(2024, 9, 10)).turn);
}

}  // namespace
}  // namespace dd::calendar
