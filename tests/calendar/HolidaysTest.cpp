// Holidays and changed days below their dialogs: what is refused, when the planner is warned
// first, what goes with a holiday or a change of weekday, and that a failure writes nothing.

#include <gtest/gtest.h>

#include "calendar/AnswerOf.h"
#include "calendar/ChangedDays.h"
#include "calendar/DayResolution.h"
#include "calendar/Holidays.h"
#include "platform/db/DbError.h"
#include "support/ProjectFixture.h"

namespace dd::calendar {
namespace {

QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

// Each test starts from one stored holiday, "Autumn", 28 October to 1 November 2024, so a count of
// 1 in PROSTI_DNEVI means that nothing was added, and every larger count below includes that row.
class HolidaysTest : public ::testing::Test {
  protected:
    HolidaysTest() {
        f.insert(
            "PROSTI_DNEVI",
            {{"DATUM_OD", D(2024, 10, 28)}, {"DATUM_DO", D(2024, 11, 1)}, {"RAZLOG", "Autumn"}});
    }
    // With warned false this is the first press, which may answer with the deletion warning
    // instead of writing; true stands for the second press, after the warning was shown.
    core::Outcome Add(const QString& reason, const QDate& from, const QDate& to,
                      bool warned = false) {
        return AddHoliday(f.db(), reason, {from, to}, warned);
    }
    test::ProjectFixture f;
};

TEST_F(HolidaysTest, TheEntryNeedsAReasonBeforeItsDatesAreLookedAt) {
    // The first entry has a missing reason and two unreadable dates, yet expects the reason text
    // and no date field, which fixes the order of the checks. The other two each have one bad
    // date, so the reported field must name that one.
    const struct {
        HolidayEntry entry;
        const char* text;
        DateField invalid;
    } cases[] = {
        {{"", "nonsense", ""}, "Specify reason.", DateField::None},
        {{"Fair", "nonsense", DateText(D(2024, 9, 1))}, "Invalid date format", DateField::From},
        {{"Fair", DateText(D(2024, 9, 1)), "31.2."}, "Invalid date format", DateField::To},
    };
    for (const auto& c : cases) {
        DateRange range;
        const core::Outcome check = CheckHolidayEntry(c.entry, range);
        EXPECT_TRUE(check.refused());
        EXPECT_EQ(check.text, c.text);
        EXPECT_EQ(DateField(check.field), c.invalid);
    }
    // Dates typed in reverse are no error: the check passes and hands back the range in order, so
    // 5 to 2 September comes out starting on the 2nd.
    DateRange range;
    const core::Outcome backwards =
        CheckHolidayEntry({"Fair", DateText(D(2024, 9, 5)), DateText(D(2024, 9, 2))}, range);
    EXPECT_FALSE(backwards.keepsEditing());
    EXPECT_EQ(range.from, D(2024, 9, 2));
}

TEST_F(HolidaysTest, HolidaysNeverOverlapButMayTouch) {
    // The ranges are the last day of Autumn alone, a span around all of it, and a day inside it.
    // The first shows that the end date belongs to the holiday.
    for (const auto& [from, to] :
         {std::pair{D(2024, 11, 1), D(2024, 11, 1)}, std::pair{D(2024, 10, 1), D(2024, 12, 1)},
          std::pair{D(2024, 10, 30), D(2024, 10, 30)}}) {
        const core::Outcome r = Add("Other", from, to);
        EXPECT_EQ(test::AnswerOf(r), "refused");
        EXPECT_EQ(r.text, "Prosti dnevi se prekrivajo z Autumn");
    }
    // 2 November and 27 October lie directly beside Autumn without sharing a day, so both are
    // stored, giving three rows with the fixture's own.
    EXPECT_EQ(test::AnswerOf(Add("Day after", D(2024, 11, 2), D(2024, 11, 2))), "done");
    EXPECT_EQ(test::AnswerOf(Add("Day before", D(2024, 10, 27), D(2024, 10, 27))), "done");
    EXPECT_EQ(f.count("PROSTI_DNEVI"), 3);
}

// A range given backwards (by a caller that did not read it from the dialog's fields) is
// checked, warned of and stored as the forward one, so the days resolve as holidays.
TEST_F(HolidaysTest, ARangeGivenBackwardsIsStoredForwards) {
    // Put in order, 20 October to 5 November encloses Autumn. Compared as given, the end of 20
    // October would fall before Autumn starts and the overlap would be missed.
    EXPECT_EQ(Add("Other", D(2024, 11, 5), D(2024, 10, 20)).text,
              "Prosti dnevi se prekrivajo z Autumn");
    // 27 December lies between the two dates only once they are in order, so the count, the
    // warning and the deletion below each depend on that.
    f.insert("ODSOTNOSTI_UCITELJEV", {{"ID_UCITELJA", 1}, {"OD_DNE", D(2024, 12, 27)}});
    EXPECT_EQ(AbsencesIn(f.db(), {D(2024, 12, 31), D(2024, 12, 23)}), 1);
    EXPECT_EQ(test::AnswerOf(Add("Winter", D(2024, 12, 31), D(2024, 12, 23))), "warned");
    EXPECT_EQ(test::AnswerOf(Add("Winter", D(2024, 12, 31), D(2024, 12, 23), true)), "done");
    EXPECT_EQ(f.count("ODSOTNOSTI_UCITELJEV"), 0);
    EXPECT_EQ(f.count("PROSTI_DNEVI",
                      "RAZLOG = 'Winter' AND DATUM_OD = '2024-12-23' AND "
                      "DATUM_DO = '2024-12-31'"),
              1);
    const CalendarDay day = ResolveCalendarDay(f.db(), D(2024, 12, 27));
    EXPECT_TRUE(day.holiday);
    EXPECT_EQ(day.holidayReason, "Winter");
}

TEST_F(HolidaysTest, AbsencesInTheIntervalAreWarnedOfAndGoWithTheirSubstitutions) {
    // The class and teacher absences fall inside 23 December to 3 January. The room absence and
    // the substitution of 10 January lie outside and must survive.
    f.insert("ODSOTNOSTI_ODDELKOV", {{"ID_ODDELKA", 1}, {"OD_DNE", D(2024, 12, 23)}});
    f.insert("ODSOTNOSTI_UCITELJEV", {{"ID_UCITELJA", 1}, {"OD_DNE", D(2024, 12, 24)}});
    f.insert("ODSOTNOSTI_PROSTOROV", {{"ID_PROSTORA", 1}, {"OD_DNE", D(2025, 1, 10)}});
    f.insert("SUPLENCE", {{"VELJA_OD", D(2024, 12, 23)}, {"DAN", 1}});
    f.insert("SUPLENCE", {{"VELJA_OD", D(2025, 1, 10)}, {"DAN", 5}});
    const core::Outcome first = Add("Winter", D(2024, 12, 23), D(2025, 1, 3));
    EXPECT_EQ(test::AnswerOf(first), "warned");
    EXPECT_EQ(first.text, "All replacements in this interval will be deleted to.");
    // The first press changes nothing: the only holiday is still Autumn and the absence is still
    // there.
    EXPECT_EQ(f.count("PROSTI_DNEVI"), 1);
    EXPECT_EQ(f.count("ODSOTNOSTI_ODDELKOV"), 1);

    EXPECT_EQ(test::AnswerOf(Add("Winter", D(2024, 12, 23), D(2025, 1, 3), true)), "done");
    EXPECT_EQ(f.count("ODSOTNOSTI_ODDELKOV") + f.count("ODSOTNOSTI_UCITELJEV"), 0);
    EXPECT_EQ(f.count("ODSOTNOSTI_PROSTOROV"), 1);
    // The substitution of 23 December went with the absences; the one left is that of 10 January.
    EXPECT_EQ(f.count("SUPLENCE"), 1);
    EXPECT_EQ(f.count("PROSTI_DNEVI", "RAZLOG = 'Winter'"), 1);

    // A holiday over substitutions without absences leaves them; deleting a holiday deletes
    // nothing else.
    f.insert("SUPLENCE", {{"VELJA_OD", D(2025, 2, 3)}, {"DAN", 1}});
    EXPECT_EQ(test::AnswerOf(Add("Ski", D(2025, 2, 3), D(2025, 2, 7))), "done");
    EXPECT_EQ(f.count("SUPLENCE"), 2);
    DeleteHoliday(
        f.db(), int(f.db().scalar("SELECT ID FROM PROSTI_DNEVI WHERE RAZLOG = 'Winter'").toInt()));
    // Of Autumn, Winter and Ski only Winter is gone, and the absences deleted when it was added do
    // not come back.
    EXPECT_EQ(f.count("PROSTI_DNEVI"), 2);
    EXPECT_EQ(f.count("ODSOTNOSTI_ODDELKOV"), 0);
}

TEST_F(HolidaysTest, AReasonTooLongForItsColumnWritesNothing) {
    // The absence would be deleted along with the write, so finding it afterwards shows that the
    // failed insert undid the deletion too. The call passes warned as true, since otherwise it
    // would stop at the warning and never reach the insert.
    f.insert("ODSOTNOSTI_UCITELJEV", {{"ID_UCITELJA", 1}, {"OD_DNE", D(2024, 12, 23)}});
    EXPECT_THROW(Add(QString(51, QChar('x')), D(2024, 12, 23), D(2024, 12, 24), true), db::DbError);
    EXPECT_EQ(f.count("ODSOTNOSTI_UCITELJEV"), 1);
    EXPECT_EQ(f.count("PROSTI_DNEVI"), 1);
    // Fifty characters fit where 51 did not, with the same dates and absence, so length alone
    // caused the failure.
    EXPECT_EQ(test::AnswerOf(Add(QString(50, QChar('x')), D(2024, 12, 23), D(2024, 12, 24), true)),
              "done");
}

// Wednesday 11 September 2024.
TEST_F(HolidaysTest, AChangedDayIsAddedChangedInPlaceOrRemovedByItsRealWeekday) {
    // Weekdays count from Monday as 1, so this date's real weekday is 3. A row in URNIK_DAN exists
    // only while the date holds another weekday.
    const QDate wednesday = D(2024, 9, 11);
    EXPECT_EQ(test::AnswerOf(ChangeDay(f.db(), wednesday, 3, false)), "nothing");
    EXPECT_EQ(f.count("URNIK_DAN"), 0);
    EXPECT_EQ(test::AnswerOf(ChangeDay(f.db(), wednesday, 5, false)), "done");
    // The ID is kept so that the later check can tell an update of the same row from a delete
    // followed by a new insert.
    const QVariant id = f.db().scalar("SELECT ID FROM URNIK_DAN");
    EXPECT_EQ(test::AnswerOf(ChangeDay(f.db(), wednesday, 5, false)), "nothing");
    EXPECT_EQ(test::AnswerOf(ChangeDay(f.db(), wednesday, 1, false)), "done");
    EXPECT_EQ(f.count("URNIK_DAN", "ID = ? AND DAN = 1", {id}), 1);
    EXPECT_EQ(f.count("URNIK_DAN"), 1);
    // Going back to the real weekday removes the row instead of storing a 3.
    EXPECT_EQ(test::AnswerOf(ChangeDay(f.db(), wednesday, 3, false)), "done");
    EXPECT_EQ(f.count("URNIK_DAN"), 0);
    // A Saturday may hold Monday's lessons.
    EXPECT_EQ(test::AnswerOf(ChangeDay(f.db(), D(2024, 9, 14), 1, false)), "done");
    EXPECT_EQ(ResolveCalendarDay(f.db(), D(2024, 9, 14)).weekday, 1);
}

TEST_F(HolidaysTest, ChangingTheWeekdayOfADateWithSubstitutionsTakesTwoPresses) {
    const QDate date = D(2024, 9, 11);
    // Only the substitution on the changed date is at stake; the one on 12 September must outlive
    // both changes.
    f.insert("SUPLENCE", {{"VELJA_OD", date}, {"DAN", 3}});
    f.insert("SUPLENCE", {{"VELJA_OD", D(2024, 9, 12)}, {"DAN", 4}});
    // Nothing to change: no question, even with substitutions.
    EXPECT_EQ(test::AnswerOf(ChangeDay(f.db(), date, 3, false)), "nothing");
    EXPECT_EQ(test::AnswerOf(ChangeDay(f.db(), date, 2, false)), "warned");
    EXPECT_EQ(f.count("URNIK_DAN"), 0);
    EXPECT_EQ(test::AnswerOf(ChangeDay(f.db(), date, 2, true)), "done");
    EXPECT_EQ(f.count("SUPLENCE"), 1);
    EXPECT_EQ(f.count("URNIK_DAN", "DAN = 2"), 1);

    // A new substitution on the date makes the way back to Wednesday ask again: removing the
    // change deletes substitutions just as making it does.
    f.insert("SUPLENCE", {{"VELJA_OD", date}, {"DAN", 2}});
    EXPECT_EQ(test::AnswerOf(ChangeDay(f.db(), date, 3, false)), "warned");
    EXPECT_EQ(test::AnswerOf(ChangeDay(f.db(), date, 3, true)), "done");
    EXPECT_EQ(f.count("URNIK_DAN"), 0);
    EXPECT_EQ(f.count("SUPLENCE"), 1);
}

}  // namespace
}  // namespace dd::calendar
