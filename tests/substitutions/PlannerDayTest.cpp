// The planner's day below its window: the day lists the ranking merges, the affected units
// and the selected unit's lessons by period, and the moves over affected periods only.

#include <gtest/gtest.h>

#include "substitutions/PlannerDay.h"
#include "substitutions/SubstitutionSchool.h"

namespace dd::substitutions {
namespace {

using test::kMonday;

// Teacher ABS absent in periods 2 and 3 teaches unit 1A at 2 and the group of 1A and 1B at 3.
class PlannerDaySchool : public ::testing::Test {
  protected:
    // Both lessons stand on day 1, the weekday of kMonday, and the absence takes in both its end
    // periods, so periods 2 and 3 are affected before a test adds anything.
    PlannerDaySchool() {
        absent = school.teacher("ABS");
        u1a = school.unit("1A");
        u1b = school.unit("1B");
        both = school.unitGroup("1AB", {u1a, u1b});
        math = school.subject("MAT");
        // The unit's own id serves as the lesson's unit group. unitGroup() takes an id above the
        // highest in both ODDELKI and SKUPINE_ODDELKOV, so 1AB can't be mistaken for 1A or 1B.
        l2 = school.lesson(absent, u1a, math, 1, 2);
        l3 = school.lesson(absent, both, math, 1, 3);
        school.teacherAbsence(absent, kMonday, 2, 3);
    }
    DayContext day(const QDate& date = kMonday) { return ResolveDay(school.db(), date); }
    // Keeps the order and any duplicates of the list, so one comparison checks both the sorting
    // and that no unit comes twice.
    static QStringList Labels(const std::vector<AffectedUnit>& units) {
        QStringList out;
        for (const AffectedUnit& u : units) out << u.label;
        return out;
    }

    test::SubstitutionSchool school;
    int absent = 0, u1a = 0, u1b = 0, both = 0, math = 0, l2 = 0, l3 = 0;
};

TEST_F(PlannerDaySchool, ListsEachAffectedUnitOnceInLabelOrderRedUntilSubstituted) {
    school.teacherAbsence(absent, kMonday, 3, 4);  // a second interval over period 3
    auto units = ReadAffectedUnits(school.db(), day());
    EXPECT_EQ(Labels(units), (QStringList{"1A", "1B"}));
    for (const AffectedUnit& u : units) EXPECT_EQ(u.mark(), Mark::Red);

    // Period 4 lies in the second absence but holds no lesson of 1A, so it stays unmarked: a mark
    // needs a lesson as well as an absence.
    const PeriodSlots slots = ReadPeriodSlots(school.db(), day(), u1a);
    for (int p = 0; p < kPeriodCount; ++p)
        EXPECT_EQ(slots[std::size_t(p)].mark(), p == 2 || p == 3 ? Mark::Red : Mark::None) << p;
    ASSERT_EQ(slots[3].LessonCount(), 1) << "a lesson met by two intervals is kept once";
    // l3 is a lesson of 1AB, so 1A reaches it only through its membership in that group.
    EXPECT_EQ(slots[3].Lessons[0].LessonId, l3);
    EXPECT_TRUE(slots[3].Lessons[0].TeacherAbsent);
    EXPECT_EQ(slots[3].Lessons[0].SubstitutionId, -1);
    EXPECT_EQ(FirstAffectedPeriod(slots), 2);

    const int sub = school.teacher("SUB");
    // No subject is passed, so ID_PREDMETA stays Null and reads back below as SubstituteSubjectId
    // -1.
    school.substitution(l3, kMonday, 3, sub);
    units = ReadAffectedUnits(school.db(), day());
    EXPECT_EQ(units[0].mark(), Mark::Red) << "1A still lacks period 2";
    // The only affected lesson of 1B is l3, so one stored row is enough here, while 1A still has
    // l2 open.
    EXPECT_EQ(units[1].mark(), Mark::Green);
    const PeriodSlots after = ReadPeriodSlots(school.db(), day(), u1a);
    EXPECT_EQ(after[3].mark(), Mark::Green);
    EXPECT_EQ(after[3].Lessons[0].SubstituteTeacherId, sub);
    EXPECT_EQ(after[3].Lessons[0].SubstituteSubjectId, -1);
    EXPECT_FALSE(AllSubstituted(after));
}

TEST_F(PlannerDaySchool, AnAbsentUnitIsListedOnlyForItsPresentPeriods) {
    // This covers period 3, the only one where 1B has a lesson; l3 still counts for 1A, the other
    // member of the group.
    school.unitAbsence(u1b, kMonday, 0, 15);
    EXPECT_EQ(Labels(ReadAffectedUnits(school.db(), day())), (QStringList{"1A"}));
    // With 1A away in period 2 alone, l3 keeps it on the list and its first affected period moves
    // from 2 to 3.
    school.unitAbsence(u1a, kMonday, 2, 2);
    const auto units = ReadAffectedUnits(school.db(), day());
    EXPECT_EQ(Labels(units), (QStringList{"1A"}));
    EXPECT_EQ(FirstAffectedPeriod(ReadPeriodSlots(school.db(), day(), u1a)), 3);
}

TEST_F(PlannerDaySchool, ARoomAbsenceAloneListsTheUnitsOfItsLessons) {
    const int room = school.room("R1");
    const int u2 = school.unit("2A");
    const int present = school.teacher("PRE");
    // PRE has no absence, so only the room can make this lesson affected. The absence of ABS still
    // stands, which is why 1A and 1B are listed beside 2A.
    const int lesson = school.lesson(present, u2, math, 1, 5, room);
    school.roomAbsence(room, kMonday, 5, 5);
    EXPECT_EQ(Labels(ReadAffectedUnits(school.db(), day())), (QStringList{"1A", "1B", "2A"}));
    const PeriodSlots slots = ReadPeriodSlots(school.db(), day(), u2);
    ASSERT_EQ(slots[5].LessonCount(), 1);
    EXPECT_EQ(slots[5].Lessons[0].LessonId, lesson);
    EXPECT_TRUE(slots[5].Lessons[0].RoomAbsent);
    EXPECT_FALSE(slots[5].Lessons[0].TeacherAbsent);
    EXPECT_EQ(slots[5].Lessons[0].RoomId, room);
    EXPECT_EQ(slots[5].Lessons[0].TeacherId, present);
}

TEST_F(PlannerDaySchool, AHolidayOrADayWithoutAbsencesAffectsNoUnit) {
    school.insert("PROSTI_DNEVI",
                  {{"DATUM_OD", kMonday}, {"DATUM_DO", kMonday}, {"RAZLOG", "Strike"}});
    // The absence of ABS is still stored for this Monday, so the empty list comes from the
    // holiday.
    EXPECT_TRUE(ReadAffectedUnits(school.db(), day()).empty());
    // A week later the same timetable lessons recur, but the absence is dated kMonday only.
    EXPECT_TRUE(ReadAffectedUnits(school.db(), day(kMonday.addDays(7))).empty());
}

// Two subject groups at one period through two unit groups: every lesson stays choosable.
TEST_F(PlannerDaySchool, APeriodKeepsTheLessonsOfTwoSubjectGroups) {
    const int other = school.teacher("OTH");
    const int art = school.subject("ART");
    const int artLesson = school.lesson(other, u1a, art, 1, 3);
    school.teacherAbsence(other, kMonday, 3, 3);
    const PeriodSlots slots = ReadPeriodSlots(school.db(), day(), u1a);
    ASSERT_EQ(slots[3].LessonCount(), 2);
    // ART comes first although its lesson was stored after l3, so the order isn't that of
    // insertion.
    EXPECT_EQ(slots[3].label, "ART / MAT");
    EXPECT_EQ(slots[3].Lessons[0].LessonId, artLesson);
    EXPECT_EQ(slots[3].Lessons[0].UnitGroupId, u1a);
    EXPECT_EQ(slots[3].Lessons[1].LessonId, l3);
    EXPECT_EQ(slots[3].Lessons[1].UnitGroupId, both);
    EXPECT_TRUE(slots[3].Lessons[0].affected() && slots[3].Lessons[1].affected());
}

TEST(AffectedMoves, LandOnlyOnAffectedPeriods) {
    PeriodSlots slots;
    // The slots are filled by hand, so the rule is checked without a database.
    for (int p : {2, 5, 9}) slots[std::size_t(p)].Affected = true;
    const struct {
        int wanted, old, lands;
    } cases[] = {
        {5, 2, 5},   // affected
        {3, 2, 5},   // down: the next affected below
        {10, 9, 9},  // down without one: back
        {7, 9, 5},   // up: the nearest above
        {1, 2, 2},   // up without one: back
        {6, 6, 5},   // on the same row: upwards
        {0, 5, 5},
    };
    // The direction comes from comparing wanted with old: 3 from 2 searches down and finds 5, 7
    // from 9 searches up and also finds 5. From 5 to 0 nothing affected lies at or above 0, so the
    // move returns to 5 and not to the first affected period, 2.
    for (const auto& c : cases)
        EXPECT_EQ(AffectedPeriodFor(slots, c.wanted, c.old), c.lands) << c.wanted << " " << c.old;
}

TEST_F(PlannerDaySchool, DayListsAreSortedByTeacherAndFollowTheirDays) {
    const int t2 = school.teacher("T2");
    const int t3 = school.teacher("T3");
    // T3's lesson is stored before T2's, so the stored order differs from the order in which the
    // teachers were created.
    school.lesson(t3, u1b, math, 1, 7);
    school.lesson(t2, u1b, math, 1, 7);
    school.insert("URNIK_DAN", {{"DATUM", kMonday.addDays(1)}, {"DAN", 1}});  // Tuesday as Monday
    // The Tuesday runs Monday's timetable but remains weekday 2, so T2's reservation counts and
    // T3's, on weekday 1, doesn't.
    school.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", t2}, {"DAN", 2}, {"URA", 4}});
    school.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", t3}, {"DAN", 1}, {"URA", 4}});
    DayStatements statements(school.db());
    const DayLists lists = statements.run(day(kMonday.addDays(1)));
    ASSERT_EQ(lists.PlannedLessons.size(), 4u) << "Monday's lessons on the changed Tuesday";
    for (std::size_t i = 1; i < lists.PlannedLessons.size(); ++i)
        EXPECT_LE(lists.PlannedLessons[i - 1].teacherId, lists.PlannedLessons[i].teacherId);
    ASSERT_EQ(lists.DayReservations.size(), 1u) << "reservations of the calendar weekday";
    EXPECT_EQ(lists.DayReservations[0].teacherId, t2);
    // One entry for each lesson and member unit: l2 gives 1, l3 gives 2, and the lessons of T2 and
    // T3 give 1 each, 5 in all.
    EXPECT_EQ(lists.TeacherUnits.size(), 5u);  // 1A; 1A and 1B; 1B twice
    EXPECT_TRUE(lists.DayTeacherAbsences.empty());
    const DayLists monday = statements.run(day());
    // One interval is one entry, though it spans two periods.
    EXPECT_EQ(monday.DayTeacherAbsences.size(), 1u) << "the statements run again with new values";
    // The two lessons of ABS are still counted here despite the absence.
    EXPECT_EQ(monday.EffectiveLessons.size(), 4u);
}

}  // namespace
}  // namespace dd::substitutions
