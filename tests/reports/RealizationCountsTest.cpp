// The counts of the realization for teachers and in units, checked as numbers: planned,
// absent, freed, substituted and realized lessons or periods over a period, without a
// document.

#include <gtest/gtest.h>

#include "reports/RealizationCounts.h"
#include "reports/RealizationReports.h"
#include "reports/ReportSchool.h"

namespace dd::reports::test {
namespace {

const QDate kMonday = D(2025, 11, 3);
const QDate kWednesday = D(2025, 11, 5);
const QDate kThursday = D(2025, 11, 6);
const QDate kFriday = D(2025, 11, 7);

QStringList chosen(std::initializer_list<int> ids) {
    QStringList list{QString()};
    for (int id : ids) list << QString::number(id);
    return list;
}

class RealizationCountsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        novak = school.teacher("NA", "Ana", "", "Novak");
        kos = school.teacher("KI", "Ivo", "", "Kos");
        smith = school.teacher("SJ", "John", "", "Smith");
        unitA = school.unit("1A");
        unitB = school.unit("1B");
        maths = school.subject("MAT");
        english = school.subject("ENG");
        room1 = school.room("R1");
    }
    RealizationScope scope(const QDate& from, const QDate& to) {
        RealizationScope s{from, to, calendar::ReadTurnList(school.db()), {}};
        s.dayCounts = SchoolDayCounter(school.db(), s.turns).CountSchoolDays(from, to);
        return s;
    }
    std::vector<TeacherRealizationRow> teachers(std::initializer_list<int> ids,
                                                const QDate& from = kMonday,
                                                const QDate& to = kFriday) {
        return TeacherRealization(school.db(), scope(from, to)).count(chosen(ids));
    }
    std::vector<UnitRealizationRows> units(UnitDetail detail, std::initializer_list<int> ids,
                                           const QDate& from = kWednesday,
                                           const QDate& to = kWednesday) {
        return UnitRealization(school.db(), scope(from, to)).count(detail, chosen(ids));
    }

    ReportSchool school;
    int novak = 0, kos = 0, smith = 0, unitA = 0, unitB = 0, maths = 0, english = 0, room1 = 0;
};

struct Counts {
    int P, A, F, R, S;
};
void expectCounts(const TeacherRealizationRow& row, Counts c) {
    EXPECT_EQ((std::array{row.P, row.A, row.F, row.R, row.S}), (std::array{c.P, c.A, c.F, c.R, c.S}))
        << row.name.toStdString();
}

// --- Teachers ---------------------------------------------------------------------------------

TEST_F(RealizationCountsTest, ATeachersAbsenceCountsItsPeriodsAndAWholeUnitAwayFreesThem) {
    const int r = school.row(novak, unitA, maths);
    school.lesson(r, 3, 2);
    school.lesson(r, 3, 3);
    school.lesson(school.row(novak, unitB, english), 1, 1);
    school.teacherAbsence(novak, kWednesday, 2, 4);
    std::vector<TeacherRealizationRow> rows = teachers({novak});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Novak Ana");
    expectCounts(rows[0], {1, 2, 0, 0, 0});
    // 1A away at period 2: that period is freed, not lost to the absence.
    school.unitAbsence(unitA, kWednesday, 2, 2);
    expectCounts(teachers({novak})[0], {1, 1, 1, 0, 0});
}

TEST_F(RealizationCountsTest, ParallelLessonsAnAbsentRoomHolidaysAndSubstitutionPairs) {
    // Kos: two lessons at Friday's period 4 and one on Thursday in R1; absent at both.
    school.lesson(school.row(kos, unitA, maths), 5, 4);
    school.lesson(school.row(kos, unitB, english), 5, 4);
    school.lesson(school.row(kos, unitB, maths), 4, 1, room1);
    school.teacherAbsence(kos, kFriday, 4, 4);
    school.teacherAbsence(kos, kThursday, 1, 1);
    school.roomAbsence(room1, kThursday, 1, 1);  // freed, once
    // Novak: Tuesday is a holiday; his absence then adds nothing.
    school.lesson(school.row(novak, unitA, english), 2, 1);
    school.holiday(D(2025, 11, 4), D(2025, 11, 4));
    school.teacherAbsence(novak, D(2025, 11, 4), 1, 1);
    // Smith substitutes twice at one period (counted once) and once while occupied.
    const int lesson = school.lesson(school.row(kos, unitA, english), 1, 2);
    school.substitution(kMonday, lesson, smith, english, 0);
    school.substitution(kMonday, lesson, smith, maths, 0);
    school.substitution(kFriday, lesson, smith, maths, 0, true);
    const std::vector<TeacherRealizationRow> rows = teachers({smith, novak, kos});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Kos Ivo");
    expectCounts(rows[0], {4 - 1 - 1, 1, 1, 0, 0});
    expectCounts(rows[1], {0, 0, 0, 0, 0});
    expectCounts(rows[2], {0, 0, 0, 1, 1});
    // From after To counts nothing, every teacher still listed.
    EXPECT_EQ(teachers({kos, novak}, kFriday, kMonday).size(), 2u);
    expectCounts(teachers({kos}, kFriday, kMonday)[0], {0, 0, 0, 0, 0});
}

// A lesson without a room still counts as lost to its teacher's absence when some other room
// is absent that day.
TEST_F(RealizationCountsTest, ALessonWithoutARoomCountsUnderAOnADayWithRoomAbsences) {
    school.lesson(school.row(novak, unitA, maths), 3, 2);
    school.teacherAbsence(novak, kWednesday, 2, 2);
    school.roomAbsence(room1, kWednesday, 2, 2);
    expectCounts(teachers({novak})[0], {0, 1, 0, 0, 0});
}

// The counts are taken in a few passes over the period's rows; where another way of counting
// would give other numbers, the rule of the report stays: every absence counts its own
// periods (two overlapping absences of one teacher count their shared period twice), and a
// lesson of a unit group without member units is planned but never lost or freed.
TEST_F(RealizationCountsTest, OverlappingAbsencesCountApartAndMemberlessGroupsNeverLose) {
    const int r = school.row(novak, unitA, maths);
    school.lesson(r, 3, 2);
    school.lesson(r, 3, 3);
    school.teacherAbsence(novak, kWednesday, 2, 3);
    school.teacherAbsence(novak, kWednesday, 3, 4);
    const int nobody = school.unitGroup("NONE", {});
    school.lesson(school.row(kos, nobody, english), 3, 1, room1);
    school.teacherAbsence(kos, kWednesday, 1, 1);
    school.unitAbsence(unitB, kWednesday, 1, 1);  // a date with unit absences
    const std::vector<TeacherRealizationRow> rows = teachers({novak, kos});
    ASSERT_EQ(rows.size(), 2u);
    expectCounts(rows[0], {1, 0, 0, 0, 0});       // Kos
    expectCounts(rows[1], {2 - 3, 3, 0, 0, 0});   // Novak: 2 + 1
    // The room of the memberless group's lesson absent: freed.
    school.roomAbsence(room1, kWednesday, 1, 1);
    expectCounts(teachers({kos})[0], {0, 0, 1, 0, 0});
}

// --- Units ------------------------------------------------------------------------------------

// Wednesday's lessons of 1A: ENG 2 and HIS (group HUM) 4 by Kos, MAT 1 by Novak, ART (group
// $IZB) 3 by Smith; MUS of $IZB has a row but no lesson. Novak is absent at 1 and Smith
// at 3; Smith takes Novak's lesson teaching ENG, Novak Smith's teaching MUS.
class UnitRealizationTest : public RealizationCountsTest {
  protected:
    void SetUp() override {
        RealizationCountsTest::SetUp();
        const int history = school.subject("HIS");
        const int art = school.subject("ART");
        const int music = school.subject("MUS");
        const int humanities = school.subjectGroup("HUM", {history});
        const int electives = school.subjectGroup("$IZB", {art, music});
        const int lostMaths = school.lesson(school.row(novak, unitA, maths), 3, 1);
        school.lesson(school.row(kos, unitA, english), 3, 2);
        const int lostArt = school.lesson(school.row(smith, unitA, art, electives), 3, 3);
        school.row(smith, unitA, music, electives);
        school.lesson(school.row(kos, unitA, history, humanities), 3, 4);
        school.row(kos, unitB, maths);  // 1B: a row without lessons
        school.teacherAbsence(novak, kWednesday, 1, 1);
        school.teacherAbsence(smith, kWednesday, 3, 3);
        school.substitution(kWednesday, lostMaths, smith, english, 0);
        school.substitution(kWednesday, lostArt, novak, music, 0);
    }
    static QStringList line(const RealizationEntry& e) {
        return {e.group, e.arrangement, e.subject, QString::number(e.T), QString::number(e.P()),
                QString::number(e.A), QString::number(e.F), QString::number(e.R),
                QString::number(e.S)};
    }
    static QList<QStringList> lines(const UnitRealizationRows& unit) {
        QList<QStringList> out;
        for (const RealizationEntry& e : unit.entries) out << line(e);
        return out;
    }
};

TEST_F(UnitRealizationTest, MostDetailedCreditsRealGroupsOnlyForTheSameSubject) {
    const std::vector<UnitRealizationRows> result =
        units(UnitDetail::MostDetailed, {unitB, unitA});
    ASSERT_EQ(result.size(), 1u);  // 1B has nothing to print
    EXPECT_EQ(result[0].unit, "1A");
    EXPECT_EQ(lines(result[0]), (QList<QStringList>{
                                    {"ENG", "2025/26", "ENG", "1", "2", "0", "0", "1", "0"},
                                    {"HUM", "2025/26", "HIS", "1", "1", "0", "0", "0", "0"},
                                    {"MAT", "2025/26", "MAT", "1", "0", "0", "1", "0", "1"},
                                    {"$IZB", "2025/26", "ART", "1", "0", "0", "1", "0", "1"}}));
    // The report table leaves group and arrangement empty for plain subjects.
    const printing::ReportArray table = IzracunajRealizacijoOddelkovCistoPodrobno(
        school.db(), scope(kWednesday, kWednesday), chosen({unitA}));
    EXPECT_EQ(table[0], (std::vector<QVariant>{"Unit: ", "1A", "1A", "1A", "1A"}));
    EXPECT_EQ(table[1], (std::vector<QVariant>{"Group", "", "HUM", "", "$IZB"}));
    EXPECT_EQ(table[2][1], "");
    EXPECT_EQ(table[2][2], "2025/26");
    EXPECT_EQ(table.size(), 10u);
}

TEST_F(UnitRealizationTest, LessDetailedCreditsTheSubstitutesSubject) {
    const std::vector<UnitRealizationRows> result = units(UnitDetail::LessDetailed, {unitA});
    ASSERT_EQ(result.size(), 1u);
    QList<QStringList> got;
    for (const RealizationEntry& e : result[0].entries) got << line(e).mid(2);
    EXPECT_EQ(got, (QList<QStringList>{{"ART", "1", "0", "0", "1", "0", "1"},
                                       {"ENG", "1", "2", "0", "0", "1", "0"},
                                       {"HIS", "1", "1", "0", "0", "0", "0"},
                                       {"MAT", "1", "0", "0", "1", "0", "1"},
                                       {"MUS", "0", "1", "0", "0", "1", "0"}}));
}

// A lesson substituted twice counts once, by the substitution stored first: its subject
// decides which entry is credited.
TEST_F(UnitRealizationTest, ALessonSubstitutedTwiceCountsByTheFirstStored) {
    const int lostMaths = school.value(
        "SELECT ID_TERMINA FROM SUPLENCE WHERE ID_UCITELJA = ? ORDER BY ID", {smith});
    school.substitution(kWednesday, lostMaths, kos, maths, 0);
    const std::vector<UnitRealizationRows> result = units(UnitDetail::MostDetailed, {unitA});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(lines(result[0]), (QList<QStringList>{
                                    {"ENG", "2025/26", "ENG", "1", "2", "0", "0", "1", "0"},
                                    {"HUM", "2025/26", "HIS", "1", "1", "0", "0", "0", "0"},
                                    {"MAT", "2025/26", "MAT", "1", "0", "0", "1", "0", "1"},
                                    {"$IZB", "2025/26", "ART", "1", "0", "0", "1", "0", "1"}}));
    // Periods: the second row adds no pair of its own.
    EXPECT_EQ(units(UnitDetail::Plain, {unitA})[0].total.R, 2);
}

// Periods instead of lessons; R the distinct (date, period) pairs with a substitution.
TEST_F(UnitRealizationTest, PlainCountsPeriodsAndListsEveryUnit) {
    const std::vector<UnitRealizationRows> result = units(UnitDetail::Plain, {unitB, unitA});
    ASSERT_EQ(result.size(), 2u);
    const RealizationEntry& a = result[0].total;
    EXPECT_EQ(result[0].unit, "1A");
    EXPECT_EQ((std::array{a.T, a.P(), a.A, a.F, a.R}), (std::array{4, 4, 0, 2, 2}));
    EXPECT_EQ(result[1].unit, "1B");
    EXPECT_FALSE(result[1].total.counted());
    // 1A away at 1 to 3: those periods are absent, never also freed.
    school.unitAbsence(unitA, kWednesday, 1, 3);
    const RealizationEntry away = units(UnitDetail::Plain, {unitA})[0].total;
    EXPECT_EQ((std::array{away.T, away.P(), away.A, away.F, away.R}), (std::array{4, 3, 3, 0, 2}));
    const RealizationEntry lessons = units(UnitDetail::MostDetailed, {unitA})[0].entries[2];
    EXPECT_EQ((std::array{lessons.A, lessons.F, lessons.S}), (std::array{1, 0, 0}));  // MAT
}

// Outside every validity: nothing planned, absent or freed; the stored substitutions of the
// unit's groups still count.
TEST_F(UnitRealizationTest, APeriodWithoutTimetableCountsOnlyStoredSubstitutions) {
    const int group = school.unitGroup("1AB", {unitA, unitB});
    const int lesson = school.lesson(school.row(kos, group, maths), 3, 5);
    const QDate july = D(2026, 7, 8);
    school.substitution(july, lesson, smith, maths, 0);
    school.substitution(july, lesson, novak, maths, 0);
    EXPECT_TRUE(units(UnitDetail::MostDetailed, {unitA}, july, july).empty());
    const printing::ReportArray table =
        IzracunajRealizacijoOddelkov(school.db(), scope(july, july), chosen({unitA, unitB}));
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0], (std::vector<QVariant>{"Unit", "1A", "1B"}));
    EXPECT_EQ(table[1], (std::vector<QVariant>{" T ", 0, 0}));
    EXPECT_EQ(table[2], (std::vector<QVariant>{" P ", 1, 1}));
    EXPECT_EQ(table[5], (std::vector<QVariant>{" R ", 1, 1}));
}

// A lesson whose teacher and room are both absent counts once in F and once in S.
TEST_F(RealizationCountsTest, ALessonLostTwiceOverCountsOnce) {
    const int lesson = school.lesson(school.row(kos, unitA, maths), 4, 1, room1);
    school.teacherAbsence(kos, kThursday, 1, 1);
    school.roomAbsence(room1, kThursday, 1, 1);
    school.substitution(kThursday, lesson, smith, maths, room1);
    const RealizationEntry e =
        UnitRealization(school.db(), scope(kThursday, kThursday))
            .count(UnitDetail::MostDetailed, chosen({unitA}))[0]
            .entries[0];
    EXPECT_EQ((std::array{e.T, e.A, e.F, e.R, e.S, e.P()}), (std::array{1, 0, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace dd::reports::test
