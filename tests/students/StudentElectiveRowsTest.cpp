// A student's rows in elective groups: the selected and assigned counts, the rule that gives
// up one assignment to make room, and adding and removing a student in every cycle.

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "students/ElectiveGroupSeed.h"
#include "students/StudentElectiveRows.h"

using namespace dd;
using namespace dd::students;

namespace {

// Each test starts from a new project with one student in unit 1A, three elective subjects of one
// set and two groups, but no choices and no rows of attendance. Every test adds just those it
// counts.
class StudentElectiveRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        u1A = project.unit("1A");
        const int set = project.electiveSet();
        x1 = project.electiveSubject(set, "X1", 20, 1);
        x2 = project.electiveSubject(set, "X2", 20, 1);
        x3 = project.electiveSubject(set, "X3", 20, 1, 3);
        // The second number of a pair is the member's number of cycles: attending X1 in G1 makes
        // two rows, and attending X3 in G2 makes three.
        g1 = test::electiveGroup(project, "G1", {u1A}, {{x1, 2}});
        g2 = test::electiveGroup(project, "G2", {u1A}, {{x2, 1}, {x3, 3}});
        // The two ids are not interchangeable: choices are stored on the membership in the unit,
        // and the rows in elective groups on the student.
        membership = project.student(u1A, "Abel");
        student = project.studentOf(membership);
    }
    // Called without arguments, it counts the whole table.
    int rows(const char* where = "1 = 1", const QVariantList& params = {}) {
        return project.count("KSV_UCENCI_PREDMETA", where, params);
    }
    int assigned() { return AssignedElectiveCount(project.db(), project.arrangementId, student); }

    test::ElectiveSeed project;
    int u1A = 0, x1 = 0, x2 = 0, x3 = 0, membership = 0, student = 0;
    test::ElectiveGroupRows g1, g2;
};

TEST_F(StudentElectiveRowsTest, TheCountsTakeChosenSubjectsAndFirstCycleRowsOfTheArrangement) {
    project.choose(membership, x1);
    project.choose(membership, x2);
    // The reserve is left out of the count, so three choices give 2 selected.
    project.choose(membership, x3, "R");
    test::attend(project, g1, 0, student);  // two cycles: two rows, one counted
    // Another arrangement's choice and an ordinary program's row count for nothing.
    const int older = project.arrangement("2025");
    project.choose(project.student(u1A, "Abel2", older), x1);
    const int plain = test::program(project, project.arrangementId, "P");
    // The row even names a member of G2, but its program is not an elective one. The program
    // decides whether a row counts.
    project.insert("KSV_UCENCI_PREDMETA", {{"ID_UCENCA", student},
                                           {"ID_PREDMETNIKA", project.arrangementId},
                                           {"ID_PROGRAMA", plain},
                                           {"ID_PREDMETI_V_SKUPINI", g2.members[0]}});

    EXPECT_EQ(SelectedElectiveCount(project.db(), project.arrangementId, student), 2);
    EXPECT_EQ(SelectedOnMembership(project.db(), membership), 2);
    EXPECT_EQ(assigned(), 1);
    // The student has no row in the older arrangement, so the count does not carry over from one
    // arrangement to another.
    EXPECT_EQ(AssignedElectiveCount(project.db(), older, student), 0);
}

TEST_F(StudentElectiveRowsTest, RoomIsMadeOnlyWhenTheAssignmentsReachTheSelections) {
    project.choose(membership, x1);
    project.choose(membership, x2);
    // No assignment, then one of two: nothing is given up.
    EXPECT_FALSE(MakeRoomForAssignment(project.db(), project.arrangementId, student));
    test::attend(project, g1, 0, student);
    // X1 takes two rows in G1 but is one assignment, so the student holds 1 of 2. Counting rows
    // would give 2 of 2 and wrongly give it up.
    EXPECT_FALSE(MakeRoomForAssignment(project.db(), project.arrangementId, student));
    EXPECT_EQ(rows(), 2);

    // Two of two: the earlier one (G1, two cycles) goes whole, G2's stays.
    test::attend(project, g2, 1, student);
    EXPECT_TRUE(MakeRoomForAssignment(project.db(), project.arrangementId, student));
    EXPECT_EQ(rows("ID_SKUPINE_ODDELKOV = ?", {g1.unitGroup}), 0);
    EXPECT_EQ(rows("ID_SKUPINE_ODDELKOV = ?", {g2.unitGroup}), 3);
    // One of two is left, which is room for exactly one new assignment.
    EXPECT_EQ(assigned(), 1);
}

TEST_F(StudentElectiveRowsTest, AStudentIsAddedInEveryCycleAndRemovedByGroupOrSubject) {
    const int other = project.studentOf(project.student(u1A, "Bolt"));
    // Index 1 is X3, the member with three cycles, so the result below is 3 rows.
    const ElectivePlace place{g2.unitGroup, g2.program, g2.members[1], g2.turn};
    EXPECT_EQ(AddStudentToMember(project.db(), project.arrangementId, place, student), 3);
    EXPECT_EQ(rows("ID_UCENCA = ? AND ID_PROGRAMA = ? AND ID_TURNUSA = ? AND ID_PREDMETNIKA = ?",
                   {student, g2.program, g2.turn, project.arrangementId}),
              3);
    test::attend(project, g1, 0, student);
    // The second student attends the same member, to show that the removals touch only the student
    // they name.
    test::attend(project, g1, 0, other);

    // By subject, the three rows of X3 in G2 go; by group, the two rows in G1. Both calls return
    // the number of rows removed.
    EXPECT_EQ(RemoveElectiveSubjectOfStudent(project.db(), project.arrangementId, student, x3), 3);
    EXPECT_EQ(RemoveStudentFromGroup(project.db(), project.arrangementId, g1.unitGroup, student), 2);
    EXPECT_EQ(rows("ID_UCENCA = ?", {student}), 0);
    EXPECT_EQ(rows("ID_UCENCA = ?", {other}), 2);
}

}  // namespace
