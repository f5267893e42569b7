// The assignment per student below the window: the student lists of both pages, a student's
// groups with their marks, a group's subjects to choose from, the information label, and the
// save and removal, each in one transaction.

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "students/ElectiveGroupSeed.h"
#include "students/StudentAssignment.h"

using namespace dd;
using namespace dd::students;

namespace {

class StudentAssignmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        u1A = project.unit("1A");
        const int set = project.electiveSet();
        project.db().execute("UPDATE IZBIRNI_NABORI SET PREDPONA = 'SP' WHERE ID = ?", {set});
        x1 = project.electiveSubject(set, "X1", 20, 1);
        x2 = project.electiveSubject(set, "X2", 20, 1);
        x3 = project.electiveSubject(set, "X3", 20, 1, 3);
        g1 = test::electiveGroup(project, "G1", {u1A}, {{x1, 1}, {x3, 1}});
        g2 = test::electiveGroup(project, "G2", {u1A}, {{x2, 1}, {x1, 1}});
        g3 = test::electiveGroup(project, "G3", {u1A}, {{x3, 3}, {x1, 1}, {x2, 1}});
        abel = project.student(u1A, "Abel");
        student = project.studentOf(abel);
        project.choose(abel, x1);
        project.choose(abel, x2);
    }
    static QStringList column(db::Recordset& rs, const char* name) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(name).toString();
        return out;
    }
    int rows(const char* where = "1 = 1", const QVariantList& params = {}) {
        return project.count("KSV_UCENCI_PREDMETA", where, params);
    }
    int assigned() { return AssignedElectiveCount(project.db(), project.arrangementId, student); }
    // Saves the group's i-th member (-1: nothing chosen) for Abel.
    core::Outcome save(const test::ElectiveGroupRows& g, int i) {
        GroupAssignment a;
        a.place = {g.unitGroup, g.program, i < 0 ? QVariant(-1) : QVariant(g.members[i]), g.turn};
        a.electiveSubjectId = i < 0 ? QVariant(-1)
                                    : project.db().scalar("SELECT ID_IZBIRNEGA_PREDMETA FROM "
                                                          "PREDMETI_V_SKUPINI WHERE ID = ?",
                                                          {g.members[i]});
        a.studentId = student;
        return SaveGroupAssignment(project.db(), project.arrangementId, a);
    }
    int in(const test::ElectiveGroupRows& g) {
        return rows("ID_UCENCA = ? AND ID_SKUPINE_ODDELKOV = ?", {student, g.unitGroup});
    }

    test::ElectiveSeed project;
    int u1A = 0, x1 = 0, x2 = 0, x3 = 0, abel = 0, student = 0;
    test::ElectiveGroupRows g1, g2, g3;
};

TEST_F(StudentAssignmentTest, TheListsShowStudentsWithSelectionsAndPage42TheUnbalanced) {
    const int bolt = project.student(u1A, "Bolt");  // balanced: one of one
    project.choose(bolt, x2);
    test::attend(project, g2, 0, project.studentOf(bolt));
    const int cene = project.student(u1A, "Cene");  // two of one
    project.choose(cene, x1);
    project.choose(cene, x2);
    test::attend(project, g1, 0, project.studentOf(cene));
    const int dolenc = project.student(u1A, "Dolenc");  // assignments without selections
    test::attend(project, g1, 0, project.studentOf(dolenc));
    project.choose(project.student(u1A, "Erjavec"), x3, "R");  // reserves only

    db::Recordset rs;
    OpenAssignmentStudents(project.db(), rs, project.arrangementId, false);
    EXPECT_EQ(column(rs, "OZNAKA"), (QStringList{"Abel", "Bolt", "Cene"}));
    EXPECT_EQ(column(rs, "SteviloIzbranih"), (QStringList{"2", "1", "2"}));
    EXPECT_EQ(column(rs, "SteviloDodeljenih"), (QStringList{"", "1", "1"}));
    EXPECT_EQ(column(rs, "OznakaOddelka"), (QStringList{"1A", "1A", "1A"}));
    OpenAssignmentStudents(project.db(), rs, project.arrangementId, true);
    EXPECT_EQ(column(rs, "OZNAKA"), (QStringList{"Abel", "Cene"}));
}

TEST_F(StudentAssignmentTest, AStudentsGroupsShowTheAttendedSubjectAndTheMarks) {
    project.choose(abel, x3, "R");
    test::attend(project, g1, 1, student);  // X3, a reserve
    test::electiveGroup(project, "G4", {project.unit("1B")}, {{x1, 1}});  // not Abel's unit

    db::Recordset groups;
    OpenStudentGroups(project.db(), groups, project.arrangementId, student, abel);
    EXPECT_EQ(column(groups, "OznakaSkuPre"), (QStringList{"G1", "G2", "G3"}));
    EXPECT_EQ(column(groups, "OznakaPre"), (QStringList{"SP-X3", "", ""}));
    EXPECT_EQ(column(groups, "IZbira"), (QStringList{"R", "", ""}));
    EXPECT_EQ(column(groups, "Mozno"), (QStringList{"s", "s", "s"}));
    EXPECT_EQ(column(groups, "IDPrograma"),
              (QStringList{QString::number(g1.program), QString::number(g2.program),
                           QString::number(g3.program)}));

    // G3's subjects: chosen first, then the reserve, each with its number of students.
    test::attend(project, g3, 0, project.studentOf(project.student(u1A, "Bolt")));
    db::Recordset subjects;
    OpenGroupSubjects(project.db(), subjects, g3.program, abel);
    EXPECT_EQ(column(subjects, "OZNAKA"), (QStringList{"SP-X1", "SP-X2", "SP-X3"}));
    EXPECT_EQ(column(subjects, "TipPredmeta"), (QStringList{"S", "S", "R"}));
    EXPECT_EQ(column(subjects, "SteviloUcencev"), (QStringList{"0", "0", "1"}));
    EXPECT_EQ(column(subjects, "IDPreVSku").last(), QString::number(g3.members[0]));

    // Without choices the subjects come by label with an empty mark.
    OpenGroupSubjects(project.db(), subjects, g3.program, -1);
    EXPECT_EQ(column(subjects, "TipPredmeta"), (QStringList{"", "", ""}));
}

TEST_F(StudentAssignmentTest, TheInformationLabelHasItsEightLines) {
    EXPECT_EQ(StudentAssignmentText({"G1", "Abel Ana", "X1", "1A", 2, 1}),
              "Elective group: G1\r\n\r\nAbel Ana\r\nLabel: X1\r\nUnit: 1A\r\n\r\n"
              "Number of selected: 2\r\nNumber of assigned: 1");
}

TEST_F(StudentAssignmentTest, SavingMakesRoomOnlyWhenTheStudentHoldsEnough) {
    // Two selections, one assignment: a second group's subject is added, the first kept.
    test::attend(project, g1, 0, student);
    EXPECT_TRUE(save(g2, 0).stored());
    EXPECT_EQ(in(g1), 1);
    EXPECT_EQ(assigned(), 2);

    // Two of two, a third group's subject that neither carries: the earlier one goes.
    EXPECT_TRUE(save(g3, 0).stored());  // X3 in three cycles
    EXPECT_EQ(in(g1), 0);
    EXPECT_EQ(in(g2), 1);
    EXPECT_EQ(in(g3), 3);
    EXPECT_EQ(assigned(), 2);

    // The subject of another of the student's groups only moves: X2 from G2 to G3.
    EXPECT_TRUE(save(g3, 2).stored());
    EXPECT_EQ(in(g2), 0);
    EXPECT_EQ(rows("ID_UCENCA = ? AND ID_PREDMETI_V_SKUPINI = ?", {student, g3.members[2]}), 1);
    EXPECT_EQ(assigned(), 1);

    // Nothing chosen: the student leaves that group and nothing else changes.
    test::attend(project, g1, 1, student);
    EXPECT_TRUE(save(g3, -1).stored());
    EXPECT_EQ(in(g3), 0);
    EXPECT_EQ(in(g1), 1);
}

TEST_F(StudentAssignmentTest, AFailingSaveOrRemovalLeavesTheStudentsRowsAsTheyWere) {
    test::attend(project, g1, 0, student);
    test::attend(project, g2, 0, student);
    project.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON KSV_UCENCI_PREDMETA "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(save(g3, 0), db::DbError);
    EXPECT_EQ(in(g1), 1);
    EXPECT_EQ(in(g2), 1);

    const core::Outcome question =
        RemoveFromGroup(project.db(), project.arrangementId, g1.unitGroup, student, false);
    EXPECT_EQ(question.kind, core::Outcome::Kind::Ask);
    EXPECT_EQ(question.text, "Confirm deletion of the student from the elective group.");
    EXPECT_EQ(in(g1), 1);
    EXPECT_TRUE(
        RemoveFromGroup(project.db(), project.arrangementId, g1.unitGroup, student, true).stored());
    EXPECT_EQ(in(g1), 0);
    EXPECT_EQ(in(g2), 1);
}

}  // namespace
