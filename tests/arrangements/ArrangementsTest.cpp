// The arrangement selection's statements: the current arrangement and what moving to another
// one clears, the two tests before a delete, and the delete with everything of the
// arrangement going and nothing of another one.

#include <gtest/gtest.h>

#include "arrangements/ArrangementSeed.h"
#include "arrangements/Arrangements.h"
#include "core/MBaza.h"
#include "platform/db/Recordset.h"

using namespace dd;

namespace {

// Drives the arrangement functions against a freshly seeded project and checks the result through
// record sets, row counts and the state returned by core::current(). That state outlives a single
// call, so the first test sets the ids itself before it moves between rows. The deletion test
// builds two arrangements of the same shape, asks the questions that come before a delete, deletes
// one and counts what is left of the other.
TEST(ArrangementsTest, MovingToAnotherArrangementClearsTimetableAndTurnButTheSameOneKeepsThem) {
    test::SeededProject project;
    const int a = project.arrangement("A");
    const int b = project.arrangement("B");
    db::Recordset rs;
    arrangements::OpenArrangements(rs, project.db());
    ASSERT_EQ(rs.recordCount(), 2);
    // Setting A as current beforehand makes the first call a move to the same arrangement. Without
    // it the timetable 7 and the turn 1 could not be expected to stay.
    core::current().arrangementId = a;
    core::current().timetableId = 7;
    core::current().turnId = 1;
    arrangements::MakeRowCurrent(rs);  // the first row, A: the same one
    EXPECT_EQ(core::current().timetableId, 7);
    EXPECT_EQ(core::current().turnId, 1);
    EXPECT_EQ(core::current().arrangementName, "A");
    rs.moveNext();
    arrangements::MakeRowCurrent(rs);
    EXPECT_EQ(core::current().arrangementId, b);
    EXPECT_EQ(core::current().arrangementName, "B");
    // Cleared means -1 and not 0, because 0 is a real turn id: the program lines in these tests
    // use it.
    EXPECT_EQ(core::current().timetableId, -1);
    EXPECT_EQ(core::current().turnId, -1);
}

TEST(ArrangementsTest, NewArrangementEnrolsEveryUnitWithShiftOneAndNoMentor) {
    test::SeededProject project;
    project.unit("1A");
    project.unit("1B");
    const int a = project.arrangement("A");
    arrangements::EnrolAllUnits(project.db(), a);
    EXPECT_EQ(project.count("ODDELKI_V_PREDMETNIKU",
                            "ID_PREDMETNIKA = ? AND ID_IZMENE = 1 AND "
                            "ID_RAZREDNIKA IS NULL AND KODA IS NULL",
                            {a}),
              2);
}

TEST(ArrangementsTest, DeletingTakesEveryRowOfTheArrangementAndNothingOfAnother) {
    test::SeededProject project;
    const int teacher = project.teacher("T");
    const int unit = project.unit("1A");
    const int subject = project.subject("MAT");
    // Both arrangements share the teacher, unit and subject, so a delete that went by those ids
    // instead of the arrangement would also hit the other one. The empty timetable checks that
    // timetables without lessons go too.
    auto fill = [&](const QString& name) {
        const int a = project.arrangement(name);
        arrangements::EnrolAllUnits(project.db(), a);
        const int p = test::program(project, a, "P");
        test::line(project, p, subject, 0, 3);
        test::follows(project, a, p, unit);
        const int row = test::programRow(project, a, p, subject, 0, teacher);
        const int timetable = project.timetable(a, "Draft");
        project.lesson(timetable, row);
        project.timetable(a, "Empty");
        return a;
    };
    const int gone = fill("Gone");
    const int kept = fill("Kept");
    EXPECT_EQ(arrangements::ScheduledArrangementRows(project.db(), gone), 0);
    EXPECT_EQ(arrangements::ArrangementLessons(project.db(), gone), 1);
    // Autumn gets no lesson, yet the scheduled count rises from 0 to 1: a scheduled timetable
    // counts even when empty.
    project.timetable(kept, "Autumn", /*scheduled=*/true);
    EXPECT_EQ(arrangements::ScheduledArrangementRows(project.db(), kept), 1);

    arrangements::DeleteArrangement(project.db(), gone);
    // Rows left after the delete. URNIKI held 5: Draft and Empty twice, plus Autumn. Taking the
    // two of Gone leaves 3.
    const struct {
        const char* table;
        int left;
    } expected[] = {{"PREDMETNIKI", 1},
                    {"URNIKI", 3},
                    {"TERMINI", 1},
                    {"PROGRAMI", 1},
                    {"PREDMETI_V_PROGRAMU", 1},
                    {"PROGRAM_SKUPINE", 1},
                    {"RAZPORED", 1},
                    {"ODDELKI_V_PREDMETNIKU", 1}};
    for (const auto& e : expected) EXPECT_EQ(project.count(e.table), e.left) << e.table;
    // The counts alone would also fit if the wrong arrangement had been deleted, so the survivor
    // is checked by id.
    EXPECT_EQ(project.count("PREDMETNIKI", "ID = ?", {kept}), 1);
    EXPECT_EQ(arrangements::ArrangementLessons(project.db(), kept), 1);
}

}  // namespace
