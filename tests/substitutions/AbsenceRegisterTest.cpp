// The day of the working date and the absence register below its page: the grid's states,
// the interval rule of a change, the substitutions a change voids, and one transaction for a
// whole change.

#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "platform/db/Reader.h"
#include "substitutions/AbsenceRegister.h"
#include "substitutions/DayContext.h"
#include "substitutions/SubstitutionSchool.h"


namespace dd::substitutions {
namespace {

using test::kMonday;
using P = PeriodState;

// Checks how a date becomes a day context, how the absence grid is painted from it, and what a
// change of absences does to stored intervals and substitutions. ResolveDay yields the context
// that ReadAbsenceGrid needs to pick the lessons of the day. ChangeVoidsSubstitutions and
// VoidedSubstitutions tell beforehand which substitutions a change would cost, and
// ApplyAbsenceChange then writes the intervals and, when told to, deletes those substitutions. The
// tests build a school of their own, so rows and ids do not carry over from one to the next.
TEST(DayOfDate, HolidayNoTimetableChangedDayAndTurn) {
    test::SubstitutionSchool school;
    school.insert("PROSTI_DNEVI", {{"DATUM_OD", "2026-12-24"}, {"DATUM_DO", "2026-12-26"},
                                   {"RAZLOG", "Christmas"}});
    // Makes this Monday hold the lessons of day 3. DayNumber therefore becomes 3 and the text
    // names that day, while calendarWeekday stays 1.
    school.insert("URNIK_DAN", {{"DATUM", kMonday}, {"DAN", 3}});

    const DayContext monday = ResolveDay(school.db(), kMonday);
    EXPECT_EQ(monday.DayTimetableId, school.timetableId);
    EXPECT_EQ(monday.DayTurnId, 1);
    EXPECT_EQ(monday.DayNumber, 3);
    EXPECT_EQ(monday.calendarWeekday, 1);
    EXPECT_EQ(monday.DayInfoText,
              "\r\nTime table: Autumn\r\n\r\nTurn: I\r\n\r\nDay: " + QLocale().dayName(3));
    EXPECT_TRUE(monday.timetableInForce());

    // The context of the previous date is passed in because a day off has no turn of its own to
    // find. The date lies inside the stored range of 24 to 26 December, so its reason replaces the
    // timetable text.
    const DayContext christmas = ResolveDay(school.db(), QDate(2026, 12, 25), monday);
    EXPECT_EQ(christmas.DayTimetableId, -1);
    EXPECT_EQ(christmas.DayInfoText, "\r\nChristmas");
    EXPECT_EQ(christmas.DayTurnId, 1) << "the turn is kept from the date before";
    EXPECT_FALSE(christmas.timetableInForce());

    // Also a Monday, so it is the date and not the weekday that leaves the day without a
    // timetable.
    const DayContext summer = ResolveDay(school.db(), QDate(2027, 7, 5));
    EXPECT_EQ(summer.DayTimetableId, -1);
    EXPECT_EQ(summer.DayInfoText, "\r\nNo timetable is scheduled.");

    // A Saturday inside the timetable's dates still counts as being in force; it is simply day 6.
    const DayContext saturday = ResolveDay(school.db(), QDate(2026, 9, 12));
    EXPECT_TRUE(saturday.timetableInForce());
    EXPECT_EQ(saturday.DayNumber, 6);
}

// A project whose only turn is 0 has no rotation: the day shows without a turn.
TEST(DayOfDate, WithoutATurnOtherThanZeroTheDayShowsWithoutATurn) {
    test::SubstitutionSchool school;
    school.db().execute("DELETE FROM IZMENA_TURNUS");
    school.db().execute("DELETE FROM TURNUSI WHERE ID <> 0");
    const DayContext day = ResolveDay(school.db(), kMonday);
    EXPECT_EQ(day.DayTimetableId, school.timetableId);
    EXPECT_EQ(day.DayTurnId, 0);
    // The whole turn paragraph disappears, not just its value. With no URNIK_DAN row the day
    // number follows the calendar, hence the name of day 1.
    EXPECT_EQ(day.DayInfoText, "\r\nTime table: Autumn\r\n\r\nDay: " + QLocale().dayName(1));
}

TEST(AbsenceGrid, PaintsAbsencesLessonsAndLessonsInAbsentPeriods) {
    test::SubstitutionSchool school;
    const int a = school.teacher("A", "Ann", "", "Same");
    const int b = school.teacher("B", "Ann", "", "Same");
    const int unit = school.unit("1A");
    const int math = school.subject("MAT");
    school.lesson(a, unit, math, 1, 3);
    school.lesson(a, unit, math, 1, 5);
    school.lesson(b, unit, math, 3, 7);  // day 3 only
    school.teacherAbsence(a, kMonday, 1, 2);
    school.teacherAbsence(a, kMonday, 5, 6);

    const auto rows = ReadAbsenceGrid(school.db(), AbsenceKind::Teachers,
                                      ResolveDay(school.db(), kMonday));
    ASSERT_EQ(rows.size(), 2u) << "two teachers with the same names keep separate rows";
    EXPECT_EQ(rows[0].objectId, a);
    EXPECT_EQ(rows[1].objectId, b);
    EXPECT_EQ(rows[0].name, "Same Ann (A)") << "their labels tell them apart";
    EXPECT_EQ(rows[1].name, "Same Ann (B)");
    // Teacher A has lessons in periods 3 and 5 and is absent in 1-2 and 5-6. Period 3 is a plain
    // lesson, period 5 falls in both and becomes AbsentLesson, and period 6 is absence alone.
    const std::array<P, 8> expected{P::Free,   P::Absent, P::Absent,       P::Lesson,
                                    P::Free,   P::AbsentLesson, P::Absent, P::Free};
    for (int p = 0; p < 8; ++p) EXPECT_EQ(rows[0].periods[p], expected[p]) << "period " << p;
    // The lesson of B is planned for day 3, so an ordinary Monday must not show it.
    EXPECT_EQ(rows[1].periods[7], P::Free);

    // A Monday that holds the lessons of day 3.
    school.insert("URNIK_DAN", {{"DATUM", kMonday}, {"DAN", 3}});
    // The grid takes lessons by DayNumber and not by weekday: the period 3 lesson of A, planned
    // for day 1, vanishes and the period 7 lesson of B, planned for day 3, appears.
    const auto changed = ReadAbsenceGrid(school.db(), AbsenceKind::Teachers,
                                         ResolveDay(school.db(), kMonday));
    EXPECT_EQ(changed[0].periods[3], P::Free);
    EXPECT_EQ(changed[1].periods[7], P::Lesson);

    // A holiday and a Saturday paint no lesson.
    for (const QDate& date : {QDate(2026, 9, 12), QDate(2027, 7, 5)}) {
        // The two dates reach the same result in different ways: the Saturday has a timetable but
        // no lessons on day 6, and the July date has no timetable at all.
        for (const auto& row : ReadAbsenceGrid(school.db(), AbsenceKind::Teachers,
                                               ResolveDay(school.db(), date)))
            for (P state : row.periods) EXPECT_NE(state, P::Lesson) << date.toString().toStdString();
    }
}

TEST(AbsenceGrid, UnitsSeeTheLessonsOfEveryGroupThatHoldsThemAndRoomsTheirs) {
    test::SubstitutionSchool school;
    const int t = school.teacher("T");
    const int u1 = school.unit("1A");
    const int u2 = school.unit("1B");
    const int both = school.unitGroup("1AB", {u1, u2});
    const int room = school.room("R1");
    // The lesson is stored once, for the group of both units. Each unit's row must find it through
    // its membership, and the absence of 1A must mark only the row of 1A.
    school.lesson(t, both, school.subject("PE"), 1, 2, room);
    school.unitAbsence(u1, kMonday, 2, 2);
    const DayContext day = ResolveDay(school.db(), kMonday);

    const auto units = ReadAbsenceGrid(school.db(), AbsenceKind::Units, day);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].periods[2], P::AbsentLesson);
    EXPECT_EQ(units[1].periods[2], P::Lesson);

    const auto rooms = ReadAbsenceGrid(school.db(), AbsenceKind::Rooms, day);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].name, "R1");
    // An absent unit does not change the state of the room, which still shows an ordinary lesson.
    EXPECT_EQ(rooms[0].periods[2], P::Lesson);
}

// Writes a teacher's intervals for one date as "from-to" parts in the order of their ids, so the
// tests compare the storing order as well as the limits. No rows give an empty string.
QString Intervals(test::SubstitutionSchool& school, int teacher, const QDate& date = kMonday) {
    QStringList out;
    db::Reader r(school.db(),
                 "SELECT OD_URE, DO_URE FROM ODSOTNOSTI_UCITELJEV WHERE ID_UCITELJA = ? AND "
                 "OD_DNE = ? ORDER BY ID",
                 {teacher, date});
    while (r.next()) out << QString("%1-%2").arg(r.toInt(0)).arg(r.toInt(1));
    return out.join(' ');
}

// The interval rule, rows listed in the order they were stored.
TEST(AbsenceRange, CutsTheRangeOutAndNeverMerges) {
    // When an addition cuts a stored interval, the new range comes first by id and the remainders
    // follow: 0-6 with 2-4 added gives 2-4, 0-1 and 5-6. Intervals that are not touched keep their
    // place, so 0-1 and 5-6 stay ahead of the new 2-4 and are not joined to it although they are
    // adjacent. Removing 15-15 from 0-15 leaves 0-14, with no empty remainder after the last
    // period.
    const struct {
        const char* stored;  // "a-b a-b"
        int od, to;
        bool adding;
        const char* after;
    } cases[] = {
        {"0-6", 2, 4, true, "2-4 0-1 5-6"},
        {"1-3 4-6", 2, 4, true, "2-4 1-1 5-6"},
        {"3-3", 2, 4, true, "2-4"},
        {"0-1 5-6", 2, 4, true, "0-1 5-6 2-4"},
        {"2-4", 2, 4, true, "2-4"},
        {"0-6", 2, 4, false, "0-1 5-6"},
        {"2-4", 2, 4, false, ""},
        {"", 2, 4, false, ""},
        {"0-15", 0, 15, false, ""},
        {"0-15", 15, 15, false, "0-14"},
    };
    for (const auto& c : cases) {
        test::SubstitutionSchool school;
        const int t = school.teacher("T");
        const int other = school.teacher("O");
        // Skipping empty parts matters for the case with nothing stored: an empty part would be
        // read as 0 and 0 and would store an absence in period 0.
        for (const QString& part : QString(c.stored).split(' ', Qt::SkipEmptyParts))
            school.teacherAbsence(t, kMonday, part.section('-', 0, 0).toInt(),
                                  part.section('-', 1, 1).toInt());
        // Another teacher on the same date and the same teacher on the next date serve as
        // controls; a change that ignored either key would cut their 0-6.
        school.teacherAbsence(other, kMonday, 0, 6);
        school.teacherAbsence(t, kMonday.addDays(1), 0, 6);
        ApplyAbsenceChange(school.db(),
                           {AbsenceKind::Teachers, kMonday, c.od, c.to, c.adding, {t}}, false);
        EXPECT_EQ(Intervals(school, t), c.after) << c.stored << " " << c.od << "-" << c.to;
        EXPECT_EQ(Intervals(school, other), "0-6");
        EXPECT_EQ(Intervals(school, t, kMonday.addDays(1)), "0-6");
    }
}

TEST(VoidedSubstitutions, FollowTheKindOfChange) {
    test::SubstitutionSchool school;
    const int absent = school.teacher("ABS");
    const int sub = school.teacher("SUB");
    const int unit = school.unit("1A");
    const int room = school.room("R1");
    const int math = school.subject("MAT");
    const int l3 = school.lesson(absent, unit, math, 1, 3, room);
    const int l5 = school.lesson(absent, unit, math, 1, 5, room);
    const int s3 = school.substitution(l3, kMonday, 3, sub);
    // Unlike the substitution in period 3, this one also has a substitute room, which is what the
    // room cases below depend on.
    school.substitution(l5, kMonday, 5, sub, room);
    school.substitution(l3, kMonday.addDays(7), 3, sub);  // another date: never touched

    const auto change = [&](AbsenceKind kind, int od, int to, bool adding, int object) {
        return AbsenceChange{kind, kMonday, od, to, adding, {object}};
    };
    // Adding for the substitute voids the substitutions they take in the range.
    EXPECT_TRUE(ChangeVoidsSubstitutions(school.db(), change(AbsenceKind::Teachers, 2, 4, true, sub)));
    // Range 2-4 holds period 3 but not 5, so one of the substitute's two substitutions on this
    // date is named.
    EXPECT_EQ(VoidedSubstitutions(school.db(), change(AbsenceKind::Teachers, 2, 4, true, sub)),
              std::vector<int>{s3});
    EXPECT_FALSE(ChangeVoidsSubstitutions(school.db(), change(AbsenceKind::Teachers, 6, 9, true, sub)));
    // Removing the planned teacher's absence voids the substitutions of their lessons.
    EXPECT_TRUE(ChangeVoidsSubstitutions(school.db(), change(AbsenceKind::Teachers, 3, 3, false, absent)));
    // The same teacher and period as above, but adding: the planned teacher takes no substitution
    // there, so nothing is voided.
    EXPECT_FALSE(ChangeVoidsSubstitutions(school.db(), change(AbsenceKind::Teachers, 3, 3, true, absent)));
    // Rooms: the substitute room when adding, the planned room when removing.
    EXPECT_EQ(VoidedSubstitutions(school.db(), change(AbsenceKind::Rooms, 0, 15, true, room)).size(), 1u);
    EXPECT_EQ(VoidedSubstitutions(school.db(), change(AbsenceKind::Rooms, 5, 5, false, room)).size(), 1u);
    // Units: adding voids the lessons of the unit's groups; removing never does.
    EXPECT_TRUE(ChangeVoidsSubstitutions(school.db(), change(AbsenceKind::Units, 3, 3, true, unit)));
    EXPECT_FALSE(ChangeVoidsSubstitutions(school.db(), change(AbsenceKind::Units, 0, 15, false, unit)));

    // The calls above only asked. This is the first that writes, and its last argument has the
    // voided substitutions deleted together with the change.
    ApplyAbsenceChange(school.db(), change(AbsenceKind::Teachers, 2, 4, true, sub), true);
    EXPECT_EQ(Intervals(school, sub), "2-4");
    EXPECT_EQ(school.count("SUPLENCE", "ID = ?", {s3}), 0);
    EXPECT_EQ(school.count("SUPLENCE"), 2) << "period 5 and the other date stay";
}

// A failing statement leaves the absences and the substitutions as they were.
TEST(AbsenceChangeTransaction, AFailureChangesNothing) {
    test::SubstitutionSchool school;
    const int sub = school.teacher("SUB");
    const int other = school.teacher("OTH");
    const int lessonId = school.lesson(school.teacher("ABS"), school.unit("1A"),
                                       school.subject("MAT"), 1, 3);
    school.substitution(lessonId, kMonday, 3, sub);
    school.teacherAbsence(sub, kMonday, 0, 6);
    // In SQLite, RAISE(ABORT) undoes the failing statement but leaves earlier ones of the same
    // transaction in place. The checks below therefore hold only if the whole change is rolled
    // back.
    school.db().execute(
        "CREATE TRIGGER no_delete BEFORE DELETE ON SUPLENCE BEGIN SELECT RAISE(ABORT, 'locked'); END");
    // The teacher without substitutions is listed first, so an absence already written for them
    // would show up if objects were committed one by one.
    EXPECT_THROW(ApplyAbsenceChange(school.db(),
                                    {AbsenceKind::Teachers, kMonday, 2, 4, true, {other, sub}}, true),
                 db::DbError);
    // Had the cut survived the failure, this would read "2-4 0-1 5-6".
    EXPECT_EQ(Intervals(school, sub), "0-6");
    EXPECT_EQ(Intervals(school, other), "");
    EXPECT_EQ(school.count("SUPLENCE"), 1);
}

TEST(AbsenceConfirmation, NamesTheChange) {
    // Fixes the numeric value of each confirmation along with its caption, so reordering the enum
    // would fail here. Removing a unit's absence has no row, in line with the rule tested above
    // that it voids nothing.
    const struct {
        AbsenceKind kind;
        bool adding;
        int vrsta;
        const char* caption;
    } cases[] = {
        {AbsenceKind::Teachers, false, 57, "Delete absences of teacher"},
        {AbsenceKind::Rooms, false, 58, "Delete absences of room"},
        {AbsenceKind::Teachers, true, 60, "Add absences of teacher"},
        {AbsenceKind::Rooms, true, 61, "Add absences of room"},
        {AbsenceKind::Units, true, 62, "Add absences of unit"},
    };
    for (const auto& c : cases) {
        // The periods are 0 and the object list is empty, because the confirmation follows from
        // the kind and the direction of the change alone.
        const ConfirmationKind kind = ConfirmationOf({c.kind, kMonday, 0, 0, c.adding, {}});
        EXPECT_EQ(static_cast<int>(kind), c.vrsta);
        EXPECT_EQ(ConfirmationCaption(kind), c.caption);
    }
}

}  // namespace
}  // namespace dd::substitutions
