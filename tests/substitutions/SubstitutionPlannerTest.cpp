// The planner's state through a store: the same unit, period and lesson stay chosen, the
// lesson turns green, and the stored choice is what the lists choose again.

#include <gtest/gtest.h>

#include "substitutions/SubstitutionPlanner.h"
#include "substitutions/SubstitutionSchool.h"

namespace dd::substitutions {
namespace {

using test::kMonday;

TEST(Planner, StoringKeepsTheChoiceAndRereadsTheDay) {
    test::SubstitutionSchool school;
    const int absent = school.teacher("ABS");
    const int a = school.teacher("A");
    const int b = school.teacher("B");
    const int u1 = school.unit("1A");
    const int u2 = school.unit("2A");
    const int math = school.subject("MAT");
    const int room = school.room("R1");
    school.room("R2");
    school.lesson(absent, u1, math, 1, 1);
    const int l4 = school.lesson(absent, u2, math, 1, 4, room);
    // The absence covers both lessons, so each unit has exactly one affected period: 1 for 1A and
    // 4 for 2A.
    school.teacherAbsence(absent, kMonday, 0, 15);
    school.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", b}, {"ID_PREDMETA", math}});

    SubstitutionPlanner planner(school.db());
    planner.ResolveDay(kMonday);
    // With 1 passed, the second unit in the list, 2A, becomes the selected one.
    planner.RefreshAffectedUnits(1);
    ASSERT_EQ(planner.units().size(), 2u);
    EXPECT_EQ(planner.SelectedUnitId(), u2);
    EXPECT_EQ(planner.SelectedPeriod(), 4);
    ASSERT_TRUE(planner.TeacherPartShown());
    ASSERT_EQ(planner.Candidates().size(), 2u);
    EXPECT_EQ(planner.Candidates()[0].CandidateId, b) << "B teaches the subject";
    // Rows count from 1 while Candidates() counts from 0: row 1 is B at index 0, and
    // ChooseCandidate(2) below takes A at index 1.
    EXPECT_EQ(planner.CandidateRowChosen(), 1);
    EXPECT_EQ(planner.SelectedTeacherId(), b);
    EXPECT_EQ(planner.SubjectRowChosen(), 1);

    planner.ChooseCandidate(2);
    EXPECT_EQ(planner.SelectedTeacherId(), a);
    EXPECT_EQ(planner.SubjectRowChosen(), 0) << "A teaches nothing: \"engag.\"";
    EXPECT_EQ(planner.Store().change, StoreChange::Inserted);
    EXPECT_EQ(school.count("SUPLENCE", "ID_TERMINA = ? AND ID_UCITELJA = ?", {l4, a}), 1);
    EXPECT_EQ(planner.SelectedUnitId(), u2);
    EXPECT_EQ(planner.SelectedPeriod(), 4);
    EXPECT_EQ(planner.units()[1].mark(), Mark::Green);
    // The stored row covers only l4, so 1A still lacks a substitute in period 1.
    EXPECT_EQ(planner.units()[0].mark(), Mark::Red);
    // Before the store the planner had put B first by itself, so finding A here shows that the
    // stored row outweighs the ranking.
    EXPECT_EQ(planner.SelectedTeacherId(), a) << "the stored substitute is chosen again";
    EXPECT_EQ(planner.Rooms().rooms[std::size_t(planner.RoomRowChosen() - 1)].id, room);

    // Storing again without touching anything keeps the row as it is.
    EXPECT_EQ(planner.Store().change, StoreChange::Updated);
    // The count isn't limited to l4, so a second row for A with this room would fail it too. The
    // subject is Null because row 0 was chosen, and the room is the lesson's own R1.
    EXPECT_EQ(
        school.count("SUPLENCE", "ID_UCITELJA = ? AND ID_PREDMETA IS NULL AND ID_PROSTORA = ?",
                     {a, room}),
        1);
}

}  // namespace
}  // namespace dd::substitutions
