// The candidate ranking on day lists made by hand (one merge pass, the points of every
// matching row), the selection and legend, and on a school: the candidate's day and subjects,
// the free rooms and their marks.

#include <gtest/gtest.h>

#include "substitutions/CandidateRanking.h"
#include "substitutions/SubstitutionSchool.h"

namespace dd::substitutions {
namespace {

using test::kMonday;

// Checks how teachers are ranked as substitutes for a lesson, and which subjects and rooms are
// offered with them. The first tests fill the lists by hand, so that the points of RankCandidates
// can be worked out row by row, and pass the result to SelectedCandidateRow. The later ones store
// a small school and take the same path from the database: the lesson comes from the period slots,
// the lists from the readers, and the ranked rows go on to the legend. Selected rows count from 1,
// as row 0 stands for the choice of nothing.
TeacherLists Teachers(std::initializer_list<std::pair<int, const char*>> teachers) {
    TeacherLists lists;
    for (const auto& [id, label] : teachers) lists.TeacherList.push_back({id, label});
    return lists;
}

// Returns a pointer into the given vector, valid only while that vector lives unchanged, or null
// when the candidate was not ranked. One test relies on the null to show that a teacher is left
// out.
const CandidateRow* Find(const std::vector<CandidateRow>& rows, int id) {
    for (const CandidateRow& r : rows) {
        if (r.CandidateId == id) return &r;
    }
    return nullptr;
}

TEST(Ranking, SumsThePointsOfEveryMatchingRow) {
    // Period 4 of a math lesson (subject 7) of unit 30; its teacher 1 is absent.
    TeacherLists teachers = Teachers({{1, "abs"}, {2, "busy"}, {3, "unit"}, {4, "subs"},
                                      {5, "own"}, {6, "res"}, {7, "Bb"}, {8, "ab"}});
    teachers.TeacherSubjects = {{3, 7}, {3, 8}};
    DayLists day;
    // Teacher 1 is absent in 3-5, which covers period 4, and is dropped. Teacher 4 is absent in
    // 0-1 and therefore stays in the ranking.
    day.DayTeacherAbsences = {{1, 3, 5}, {4, 0, 1}};
    day.EffectiveLessons = {{2, 3}, {2, 4}, {2, 5}};
    day.PlannedLessons = {{2, 4}};
    // The three equal rows are deliberate: points are given per row, so unit 30 counts three times
    // and the row for unit 31 not at all.
    day.TeacherUnits = {{3, 30}, {3, 30}, {3, 30}, {3, 31}};
    day.DaySubstitutions = {{4, 4, 100}, {4, 4, 101}, {5, 4, 55}};
    day.DayReservations = {{6, 4}, {6, 5}};
    SlotLesson lesson;
    lesson.SubjectId = 7;
    lesson.TeacherAbsent = true;
    lesson.SubstitutionId = 55;
    lesson.SubstituteTeacherId = 5;

    const auto rows = RankCandidates(teachers, day, 4, lesson, 30);
    EXPECT_EQ(Find(rows, 1), nullptr) << "the absent teacher is never listed";
    // The effective lesson in period 4 costs 100 and the planned one there gives 16. The lessons
    // in periods 3 and 5 add 10 and 5 between them, which makes -69.
    EXPECT_EQ(Find(rows, 2)->Tocke, 10 - 100 + 5 + 16);
    // Three rows of unit 30 at 18 points give 54, and the one matching subject adds 5, together
    // 59. Subject 8 is not the lesson's and adds nothing.
    EXPECT_EQ(Find(rows, 3)->Tocke, 3 * 18 + 5);
    // Two substitutions in the same period cost 200 each, since these rows are summed as well.
    EXPECT_EQ(Find(rows, 4)->Tocke, -400);
    EXPECT_EQ(Find(rows, 5)->Tocke, 0) << "the lesson's own substitution costs nothing";
    // Of the two reservations, the one in period 5 lies outside the slot and costs nothing.
    EXPECT_EQ(Find(rows, 6)->Tocke, -30);
    QStringList order;
    for (const CandidateRow& r : rows) order << r.label;
    // Sorted by points from high to low: 59, three times 0, -30, -69, -400. Equal points are
    // ordered by label without regard to case, which puts "ab" before "Bb".
    EXPECT_EQ(order, (QStringList{"unit", "ab", "Bb", "own", "res", "busy", "subs"}));

    // Teacher 5 stands at index 3, and row 0 is the "free" entry, so the selected row is 4.
    EXPECT_EQ(SelectedCandidateRow(rows, lesson), 4) << "the stored substitute";
    lesson.SubstitutionId = -1;
    EXPECT_EQ(SelectedCandidateRow(rows, lesson), 1) << "the best candidate";
}

// With a single candidate "free" stays chosen unless that candidate is the stored substitute.
TEST(Ranking, ASingleCandidateIsChosenOnlyWhenStored) {
    std::vector<CandidateRow> one(1);
    one[0].CandidateId = 9;
    SlotLesson lesson;
    lesson.SubstitutionId = -1;
    EXPECT_EQ(SelectedCandidateRow({}, lesson), 0);
    EXPECT_EQ(SelectedCandidateRow(one, lesson), 0);
    lesson.SubstitutionId = 3;
    lesson.SubstituteTeacherId = 9;
    EXPECT_EQ(SelectedCandidateRow(one, lesson), 1);
}

TEST(Legend, ReadsTheCriteriaOfTheCandidate) {
    using C = LegendColour;
    // The last of the four colours belongs to the caption that sums up the period. Occupied and
    // Replacing both take precedence over Released, as the first and third rows show. In the
    // fourth row Released is 0, and the colour stays plain although the caption reads "Occupied".
    const struct {
        int unit, subject, reserved, released, occupied, substituting;
        const char* last;
        std::array<C, 4> colours;
    } cases[] = {
        {18, 0, 0, 16, -100, 0, "Occupied", {C::SoftGreen, C::Plain, C::Plain, C::Red}},
        {0, 5, 0, 16, 0, 0, "Released", {C::Plain, C::SoftGreen, C::Plain, C::SoftGreen}},
        {0, 0, -30, 16, 0, -200, "Replacing", {C::Plain, C::Plain, C::Red, C::Red}},
        {0, 0, 0, 0, -100, 0, "Occupied", {C::Plain, C::Plain, C::Plain, C::Plain}},
    };
    for (const auto& c : cases) {
        CandidateRow row;
        row.TeachesUnit = c.unit;
        row.TeachesSubject = c.subject;
        row.Reserved = c.reserved;
        row.Released = c.released;
        row.Occupied = c.occupied;
        row.Substituting = c.substituting;
        const Legend legend = CandidateLegend(row);
        EXPECT_EQ(legend.lastCaption, c.last);
        EXPECT_EQ(legend.colours, c.colours) << c.last;
    }
}

// Teacher ABS, absent all day, teaches MAT to 1A at period 3 in room R1 (building 1).
class CandidateSchool : public ::testing::Test {
  protected:
    CandidateSchool() {
        school.insert("STAVBE", {{"ID", 1}, {"OZNAKA", "B1"}});
        school.insert("STAVBE", {{"ID", 2}, {"OZNAKA", "B2"}});
        absent = school.teacher("ABS");
        unit = school.unit("1A");
        math = school.subject("MAT");
        r1 = room("R1", 1);
        r2 = room("R2", 2);
        r3 = room("R3", 1);
        lessonId = school.lesson(absent, unit, math, 1, 3, r1);
        school.teacherAbsence(absent, kMonday, 0, 15);
    }
    // The school helper takes just the label, so the building is written afterwards with an
    // update.
    int room(const char* label, int building) {
        const int id = school.room(label);
        school.db().execute("UPDATE PROSTORI SET ID_STAVBE = ? WHERE ID = ?", {building, id});
        return id;
    }
    // Reads the slot from the database on each call, so a substitution stored between two calls is
    // seen by the next one. A result kept from earlier would not show it.
    SlotLesson lesson() {
        const PeriodSlots slots = ReadPeriodSlots(school.db(), day(), unit);
        return slots[3].Lessons.at(0);
    }
    DayContext day() { return ResolveDay(school.db(), kMonday); }
    QStringList rooms(const RoomChoice& c) {
        QStringList out;
        for (const RoomRow& r : c.rooms) out << r.label;
        return out;
    }

    test::SubstitutionSchool school;
    int absent = 0, unit = 0, math = 0, r1 = 0, r2 = 0, r3 = 0, lessonId = 0;
};

TEST_F(CandidateSchool, OccupiedAndReleasedCandidatesFromTheDatabase) {
    const int busy = school.teacher("BUSY");
    const int released = school.teacher("FREE");
    const int u2 = school.unit("2A");
    const int u3 = school.unit("3A");
    // Lessons in periods 2, 3 and 4 surround the slot and give the same -69 as in the ranking made
    // by hand: 10 + 5 + 16 - 100.
    for (int p : {2, 3, 4}) school.lesson(busy, u2, math, 1, p);
    school.lesson(released, u3, math, 1, 3);
    // With the unit absent, the lesson remains planned but is no longer held, so this teacher gets
    // the 16 points without the loss of 100.
    school.unitAbsence(u3, kMonday, 3, 3);
    const SlotLesson l = lesson();
    const auto rows = RankCandidates(ReadTeacherLists(school.db()),
                                     DayStatements(school.db()).run(day()), 3, l, unit);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].CandidateId, released);
    EXPECT_EQ(rows[0].Tocke, 16);
    EXPECT_EQ(CandidateLegend(rows[0]).lastCaption, "Released");
    EXPECT_EQ(rows[1].Tocke, -69);
    EXPECT_EQ(CandidateLegend(rows[1]).colours[3], LegendColour::Red);

    const CandidateDay freeDay = ReadCandidateDay(school.db(), day(), released, 3, BuildingOf(school.db(), r1));
    EXPECT_TRUE(freeDay[3].text.isEmpty()) << "a lesson of absent units is not held";
    school.substitution(lessonId, kMonday, 3, busy, r2);
    // In period 3 this teacher has both a lesson of their own and the new substitution; the cell
    // shows the substitution, as "engag." because it was stored without a subject.
    const CandidateDay busyDay = ReadCandidateDay(school.db(), day(), busy, 3, BuildingOf(school.db(), r1));
    EXPECT_EQ(busyDay[2].text, "MAT");
    EXPECT_TRUE(busyDay[3].substituting);
    EXPECT_EQ(busyDay[3].text, "engag.");
    EXPECT_TRUE(busyDay[3].otherBuilding) << "R2 stands in another building";
    EXPECT_TRUE(busyDay[3].selectedSubstitution);
    const CandidateDay absentDay = ReadCandidateDay(school.db(), day(), absent, 3, -1);
    // The absence covers 0 to 15, so the first and the last period of the day are both checked.
    EXPECT_TRUE(absentDay[0].absent && absentDay[15].absent);
}

TEST_F(CandidateSchool, TheCandidateSubjectsStartOnTheLessonsSubjectOrTheStoredOne) {
    const int t = school.teacher("T");
    const int art = school.subject("ART");
    school.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", t}, {"ID_PREDMETA", math}});
    school.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", t}, {"ID_PREDMETA", art}});
    SubjectChoice c = ReadCandidateSubjects(school.db(), t, lesson());
    ASSERT_EQ(c.subjects.size(), 2u);
    EXPECT_EQ(c.subjects[0].second, "ART");
    // The subjects are sorted by label and row 0 is "engag.", so MAT, the lesson's own subject, is
    // row 2 behind ART.
    EXPECT_EQ(c.selectedRow, 2);
    EXPECT_TRUE(c.engagedMarked);

    // A stored subject takes precedence over the lesson's: ART moves the selection to row 1 and
    // "engag." loses its mark.
    school.substitution(lessonId, kMonday, 3, t, 0, art);
    c = ReadCandidateSubjects(school.db(), t, lesson());
    EXPECT_EQ(c.selectedRow, 1);
    EXPECT_EQ(c.storedRow, 1);
    EXPECT_FALSE(c.engagedMarked);
    school.db().execute("UPDATE SUPLENCE SET ID_PREDMETA = NULL");
    EXPECT_EQ(ReadCandidateSubjects(school.db(), t, lesson()).selectedRow, 0)
        << "a stored substitution without subject keeps \"engag.\"";
    EXPECT_EQ(ReadCandidateSubjects(school.db(), absent, lesson()).selectedRow, 0)
        << "a teacher of no subject";
}

TEST_F(CandidateSchool, FreeRoomsAndTheirMarks) {
    // Own room R1 listed, nothing stored: "no room" yellow, R1 grey and chosen.
    RoomChoice c = ReadFreeRooms(school.db(), day(), 3, lesson());
    EXPECT_EQ(rooms(c), (QStringList{"R1", "R2", "R3"}));
    EXPECT_TRUE(c.noRoomMarked);
    EXPECT_EQ(c.ownRow, 1);
    EXPECT_EQ(c.selectedRow, 1);
    // The list counts from 0 and the row numbers from 1, so rooms[1] is R2, in building 2. The
    // mark compares with the building of the lesson's own room R1, which R3 shares.
    EXPECT_TRUE(c.rooms[1].otherBuilding);
    EXPECT_FALSE(c.rooms[2].otherBuilding);

    // Stored R3: yellow and chosen, the own room grey; R2 busy with another lesson.
    const int t = school.teacher("T");
    school.lesson(t, school.unit("2A"), math, 1, 3, r2);
    school.substitution(lessonId, kMonday, 3, t, r3);
    c = ReadFreeRooms(school.db(), day(), 3, lesson());
    // R2 drops out because of the other lesson. R3 stays listed although the substitution occupies
    // it, since that is the substitution being edited.
    EXPECT_EQ(rooms(c), (QStringList{"R1", "R3"}));
    EXPECT_EQ(c.storedRow, 2);
    EXPECT_EQ(c.selectedRow, 2);
    EXPECT_EQ(c.ownRow, 1);
    EXPECT_FALSE(c.noRoomMarked);

    // The own room absent: not listed even when free; a single stored room stays chosen.
    school.roomAbsence(r1, kMonday, 3, 3);
    c = ReadFreeRooms(school.db(), day(), 3, lesson());
    EXPECT_EQ(rooms(c), (QStringList{"R3"}));
    EXPECT_EQ(c.selectedRow, 1);

    // Without the stored room: "no room" yellow, the first room chosen.
    school.db().execute("DELETE FROM SUPLENCE");
    // Removes the lesson that kept R2 busy, so R2 is free again and becomes the first of two
    // rooms.
    school.db().execute("DELETE FROM TERMINI WHERE ID_PROSTORA = ?", {r2});
    c = ReadFreeRooms(school.db(), day(), 3, lesson());
    EXPECT_EQ(rooms(c), (QStringList{"R2", "R3"}));
    EXPECT_TRUE(c.noRoomMarked);
    EXPECT_EQ(c.selectedRow, 1);
    // R1 is still absent and not in the list, so there is no own row to point to.
    EXPECT_EQ(c.ownRow, -1);

    // A reservation of the calendar weekday takes a room out.
    school.insert("PREPOVEDI_PROSTOROV", {{"ID_PROSTORA", r3}, {"DAN", 1}, {"URA", 3}});
    c = ReadFreeRooms(school.db(), day(), 3, lesson());
    EXPECT_EQ(rooms(c), (QStringList{"R2"}));
    EXPECT_EQ(c.selectedRow, 0) << "a single room is not chosen";
}

}  // namespace
}  // namespace dd::substitutions
