// Elective groups in the database: the layout the write-out stores, its cycles and labels,
// the one transaction, and the deletion that the cascades complete.

#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "students/ElectiveAssignment.h"
#include "students/ElectiveGroupWriter.h"
#include "students/ElectiveSeed.h"

using dd::db::selectRows;
using dd::students::ElectiveAssignment;
using dd::students::ElectiveWriteSummary;
using dd::students::kNoIndex;
using dd::test::ElectiveSeed;

namespace {

// A run over the seeded arrangement, all phases done.
void Assign(ElectiveSeed& p, ElectiveAssignment& run) {
    // A failed ASSERT leaves this helper and not the test that called it, so the test would carry
    // on with a run that holds no lists. ASSERT also needs a void function, which is why the run
    // comes in by reference.
    ASSERT_FALSE(run.LoadAssignmentData(p.db(), p.arrangementId).refused());
    run.RunPhases();
}

// Writes without first deleting what is there; the tests that want the old groups gone call
// DeleteElectiveGroups or ReplaceElectiveGroups.
ElectiveWriteSummary Write(ElectiveSeed& p, const ElectiveAssignment& run) {
    return dd::students::WriteElectiveGroups(p.db(), p.arrangementId, run);
}

// Rows of every table of the layout that belong to elective groups.
struct LayoutRows {
    // Expected values are given by position and all have the same type, so a changed order still
    // compiles and compares the wrong tables. LayoutRows{} sets every count to 0 and stands for a
    // database without elective groups.
    int programs, subjectGroups, members, unitGroups, units, links, lines, students;
    bool operator==(const LayoutRows&) const = default;
};

// Tells elective rows from others by three marks: a program by its set id, a subject or unit group
// by the name 'Elective', a member by its elective subject. Links and lines are counted through
// their program, so those of ordinary programs stay out. Student rows are counted without a
// filter, so a test that seeds other student rows would change this figure.
LayoutRows Layout(ElectiveSeed& p) {
    const QString elective = "(SELECT ID FROM PROGRAMI WHERE ID_IZBIRNEGA_NABORA IS NOT NULL)";
    return {p.count("PROGRAMI", "ID_IZBIRNEGA_NABORA IS NOT NULL"),
            p.count("SKUPINE_PREDMETOV", "IME = 'Elective'"),
            p.count("PREDMETI_V_SKUPINI", "ID_IZBIRNEGA_PREDMETA IS NOT NULL"),
            p.count("SKUPINE_ODDELKOV", "IME = 'Elective'"),
            p.count("ODDELKI_V_SKUPINI",
                    "ID_SKUPINE IN (SELECT ID FROM SKUPINE_ODDELKOV WHERE IME = 'Elective')"),
            p.count("PROGRAM_SKUPINE", "ID_PROGRAMA IN " + elective),
            p.count("PREDMETI_V_PROGRAMU", "ID_PROGRAMA IN " + elective),
            p.count("KSV_UCENCI_PREDMETA")};
}

// ART has takers from 1A and 1B, BIO from 1B. The shared unit 1B keeps both subjects in one group,
// and equal periods of 2 give one cycle, so each table's rows can be checked by hand.
TEST(ElectiveGroupWriter, WritesAGroupInTheLayoutOfAProgram) {
    ElectiveSeed p;
    const int u1 = p.unit("1A"), u2 = p.unit("1B");
    const int set = p.electiveSet();
    const int art = p.electiveSubject(set, "ART", 10, 0, 2);
    const int bio = p.electiveSubject(set, "BIO", 10, 0, 2);
    // Keeps the enrolment of the first of the two students; studentOf turns it into the student id
    // that the written row holds.
    const int first = p.students(u1, 2, art);
    p.students(u2, 1, art);
    p.students(u2, 2, bio);
    ElectiveAssignment run;
    Assign(p, run);
    const ElectiveWriteSummary summary = Write(p, run);
    // Two subjects in one cycle give 2 member rows, and 3 ART takers plus 2 BIO takers give 5
    // student rows. 1B takes part through both subjects but counts once, so there are 2 unit rows.
    EXPECT_EQ(summary.Groups, 1);
    EXPECT_EQ(summary.Cycles, 1);
    EXPECT_EQ(summary.MemberRows, 2);
    EXPECT_EQ(summary.UnitRows, 2);
    EXPECT_EQ(summary.StudentRows, 5);
    EXPECT_EQ(summary.Labels, QStringList{"$0001"});

    const auto program = selectRows(p.db(), "SELECT * FROM PROGRAMI");
    ASSERT_EQ(program.size(), 1);
    const int programId = program[0]["ID"].toInt();
    EXPECT_EQ(program[0]["OZNAKA"], "$0001");
    EXPECT_EQ(program[0]["IME"], "$0001");
    EXPECT_EQ(program[0]["ID_RAZ_PREDMETNIKA"], p.arrangementId);
    // The value is -1, not null, and that is what marks the program as elective for the IS NOT
    // NULL conditions used in these tests.
    EXPECT_EQ(program[0]["ID_IZBIRNEGA_NABORA"], -1);

    const auto cycle = selectRows(p.db(), "SELECT * FROM SKUPINE_PREDMETOV WHERE "
                                          "ID_IZBIRNEGA_PROGRAMA = ?", {programId});
    ASSERT_EQ(cycle.size(), 1);
    const int subjectGroup = cycle[0]["ID"].toInt();
    EXPECT_GT(subjectGroup, p.subjectOf(bio));  // above every subject's own group
    EXPECT_EQ(cycle[0]["OZNAKA"], "$0001");
    EXPECT_EQ(cycle[0]["IME"], "Elective");
    EXPECT_EQ(cycle[0]["ID_RAZ_PREDMETNIKA"], p.arrangementId);

    // Ordering by ID gives the order of writing: ART comes first because it has three takers
    // against two for BIO.
    const auto members = selectRows(p.db(), "SELECT * FROM PREDMETI_V_SKUPINI WHERE "
                                            "ID_SKUPINE = ? ORDER BY ID", {subjectGroup});
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0]["ID_PREDMETA"], p.subjectOf(art));
    EXPECT_EQ(members[0]["ID_IZBIRNEGA_PREDMETA"], art);
    EXPECT_EQ(members[1]["ID_IZBIRNEGA_PREDMETA"], bio);
    // A first-cycle member has no parent; the column is filled for the members of later cycles.
    EXPECT_TRUE(members[0]["ID_NADREJENEGA_PREDMETA_V_SKUPINI"].isNull());

    const auto units = selectRows(p.db(), "SELECT * FROM SKUPINE_ODDELKOV WHERE "
                                          "ID_IZBIRNEGA_PROGRAMA = ?", {programId});
    ASSERT_EQ(units.size(), 1);
    const int unitGroup = units[0]["ID"].toInt();
    EXPECT_EQ(units[0]["OZNAKA"], "$0001");
    EXPECT_EQ(units[0]["IME"], "Elective");
    EXPECT_EQ(p.count("ODDELKI_V_SKUPINI", "ID_SKUPINE = ? AND ID_ODDELKA IN (?, ?)",
                      {unitGroup, u1, u2}),
              2);
    EXPECT_EQ(p.count("PROGRAM_SKUPINE",
                      "ID_PROGRAMA = ? AND ID_PREDMETNIKA = ? AND ID_SKUPINE_ODDELKOV = ?",
                      {programId, p.arrangementId, unitGroup}),
              1);
    // STEVILO_UR carries the periods of the cycle, here the 2 that both subjects have.
    EXPECT_EQ(p.count("PREDMETI_V_PROGRAMU",
                      "ID_PROGRAMA = ? AND ID_SKUPINE_PREDMETOV = ? AND ID_TURNUSA = 1 AND "
                      "STEVILO_UR = 2 AND DOLZINA_TERMINA = 1 AND ZAHTEVNOST = 2 AND KODA IS NULL",
                      {programId, subjectGroup}),
              1);
    EXPECT_EQ(p.count("KSV_UCENCI_PREDMETA",
                      "ID_UCENCA = ? AND ID_SKUPINE_ODDELKOV = ? AND ID_PREDMETNIKA = ? AND "
                      "ID_PROGRAMA = ? AND ID_PREDMETI_V_SKUPINI = ? AND ID_TURNUSA = 1",
                      {p.studentOf(first), unitGroup, p.arrangementId, programId,
                       members[0]["ID"]}),
              1);
    // The write-out stops at the program and its students; it adds no arrangement rows.
    EXPECT_EQ(p.count("RAZPORED"), 0);
}

// Each cycle lasts as long as the smallest number of periods still left among the subjects. With
// {1, 3, 3} the first cycle takes 1 and leaves 0, 2, 2; the second takes 2 and leaves nothing. The
// first subject then has one row and the others two, which makes 2 child rows.
TEST(ElectiveGroupWriter, CyclesFollowTheSmallestPeriodsLeft) {
    const struct {
        std::vector<int> periods;
        std::vector<int> cycles;
        std::vector<int> rowsAStudentGets;  // by member
        int childRows;
    } cases[] = {
        {{1, 3, 3}, {1, 2}, {1, 2, 2}, 2},
        {{2, 2, 4}, {2, 2}, {1, 1, 2}, 1},
        {{2, 2}, {2}, {1, 1}, 0},
    };
    for (const auto& c : cases) {
        ElectiveSeed p;
        const int unit = p.unit("1A");
        const int set = p.electiveSet();
        // The first enrolment of each subject, in the order of the periods, so that index i picks
        // the same subject in rowsAStudentGets.
        std::vector<int> students;
        for (std::size_t i = 0; i < c.periods.size(); ++i) {
            const int subject =
                p.electiveSubject(set, QString("S%1").arg(i), 10, 0, c.periods[i]);
            // More takers for the earlier subjects keep the member order.
            students.push_back(p.students(unit, int(c.periods.size() - i), subject));
        }
        ElectiveAssignment run;
        Assign(p, run);
        Write(p, run);
        std::vector<int> cycles;
        // Subject group ids rise from cycle to cycle, so this order lists the cycles as they
        // follow one another.
        for (const auto& row : selectRows(p.db(), "SELECT STEVILO_UR FROM PREDMETI_V_PROGRAMU "
                                                  "ORDER BY ID_SKUPINE_PREDMETOV")) {
            cycles.push_back(row["STEVILO_UR"].toInt());
        }
        EXPECT_EQ(cycles, c.cycles);
        for (std::size_t i = 0; i < students.size(); ++i) {
            // A student here takes a single subject, so the number of rows is the number of cycles
            // that subject runs in.
            EXPECT_EQ(p.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ?", {p.studentOf(students[i])}),
                      c.rowsAStudentGets[i]);
        }
        // A later cycle's row stands for its first-cycle row: same subject, parent in the
        // first cycle, and the student rows of both name the same program and unit group.
        EXPECT_EQ(p.count("PREDMETI_V_SKUPINI M", "M.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NOT NULL "
                                                  "AND NOT EXISTS (SELECT 1 FROM PREDMETI_V_SKUPINI F "
                                                  "WHERE F.ID = M.ID_NADREJENEGA_PREDMETA_V_SKUPINI "
                                                  "AND F.ID_PREDMETA = M.ID_PREDMETA "
                                                  "AND F.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL)"),
                  0);
        // The check above would also pass if no later-cycle rows existed; this count rules that
        // out.
        EXPECT_EQ(p.count("PREDMETI_V_SKUPINI", "ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NOT NULL"),
                  c.childRows);
        EXPECT_EQ(p.count("KSV_UCENCI_PREDMETA K",
                          "EXISTS (SELECT 1 FROM KSV_UCENCI_PREDMETA O "
                          "WHERE O.ID_UCENCA = K.ID_UCENCA AND "
                          "(O.ID_PROGRAMA <> K.ID_PROGRAMA OR "
                          "O.ID_SKUPINE_ODDELKOV <> K.ID_SKUPINE_ODDELKOV))"),
                  0);
    }
}

// The run refuses a chosen subject without periods (it would get no cycle); a group of such
// members made by hand still writes nothing, not even its program.
TEST(ElectiveGroupWriter, AGroupWithoutPeriodsWritesNothing) {
    ElectiveSeed p;
    const int unit = p.unit("1A");
    const int none = p.electiveSubject(p.electiveSet(), "S0", 10, 0, 0);
    const int enrolment = p.students(unit, 1, none);
    ElectiveAssignment run;
    // The refusal leaves the lists empty, so the subject and student added below are the first
    // ones in the run.
    ASSERT_TRUE(run.LoadAssignmentData(p.db(), p.arrangementId).refused());
    dd::students::ElectiveSubject subject;
    subject.ElectiveSubjectId = none;
    subject.SubjectId = p.subjectOf(none);
    subject.NormMax = 10;
    subject.TurnId = 1;
    const int s = run.AddSubject(subject);
    // The values go in by position, student id before enrolment id; both are integers, so swapping
    // them would still compile.
    const int student = run.AddStudent({p.studentOf(enrolment), enrolment, unit});
    // This also creates the subject's chooser entry, which AssignChooser below addresses as
    // chooser 0, so it has to come first.
    run.AddChoice(student, s, dd::students::ChoiceType::Chosen);
    const int group = run.AddGroup(1);
    run.AssignChooser(s, 0, group, run.AddMember(group, s, kNoIndex));
    Write(p, run);
    EXPECT_EQ(Layout(p), (LayoutRows{}));
}

TEST(ElectiveGroupWriter, LabelsCountUpPastTakenOnesOfTheArrangement) {
    ElectiveSeed p;
    const int other = p.arrangement("Other");
    // Labels are taken in three tables: subject groups, programs and unit groups. The seed puts a
    // label in each, plus one in another arrangement, which must not block the same label here.
    p.insert("SKUPINE_PREDMETOV", {{"ID", 900}, {"OZNAKA", "$0001"}, {"ID_RAZ_PREDMETNIKA",
                                                                      p.arrangementId}});
    p.insert("PROGRAMI", {{"OZNAKA", "$0003"}, {"ID_RAZ_PREDMETNIKA", other}});
    p.insert("SKUPINE_ODDELKOV", {{"ID", 901}, {"OZNAKA", "$0004"}, {"ID_RAZ_PREDMETNIKA",
                                                                     p.arrangementId}});
    p.insert("PROGRAMI", {{"OZNAKA", "$9999"}, {"ID_RAZ_PREDMETNIKA", p.arrangementId}});
    // From 1, "$0001" is taken, so the result is "$0002" and the counter moves on to 3. From 3,
    // "$0003" is free because its holder belongs to the other arrangement. From 9999 the label
    // grows to five digits, so four is a least width and not a limit.
    const struct {
        int counter;
        const char* label;
        int next;
    } cases[] = {{1, "$0002", 3}, {3, "$0003", 4}, {4, "$0005", 6}, {9999, "$10000", 10001}};
    for (const auto& c : cases) {
        // The call moves the counter past the label it returns, so it needs a variable of its own;
        // the case itself is const.
        int counter = c.counter;
        EXPECT_EQ(dd::students::FindFreeGroupLabel(p.db(), p.arrangementId, counter), c.label);
        EXPECT_EQ(counter, c.next);
    }

    // A write-out carries the counter from group to group: two groups, "$0002" and "$0003".
    const int u1 = p.unit("1A"), u2 = p.unit("1B");
    const int set = p.electiveSet();
    // The two subjects have no unit in common, so the run ends with two groups and needs two
    // labels.
    p.students(u1, 2, p.electiveSubject(set, "ART", 10, 0));
    p.students(u2, 2, p.electiveSubject(set, "BIO", 10, 0));
    ElectiveAssignment run;
    Assign(p, run);
    EXPECT_EQ(Write(p, run).Labels, (QStringList{"$0002", "$0003"}));
    EXPECT_EQ(p.count("SKUPINE_ODDELKOV", "OZNAKA = '$0003' AND IME = 'Elective'"), 1);
}

TEST(ElectiveGroupWriter, AMemberSplitFrom35KeepsItsStudentsInOneWrittenGroup) {
    ElectiveSeed p;
    const int u1 = p.unit("1A"), u2 = p.unit("1B");
    const int subject = p.electiveSubject(p.electiveSet(), "ART", 30, 0);
    p.students(u1, 20, subject);
    p.students(u2, 15, subject);
    ElectiveAssignment run;
    // Assign is not used here: its phases would place the 35 in portions within the norm, and no
    // overfilled member would be left to split.
    ASSERT_FALSE(run.LoadAssignmentData(p.db(), p.arrangementId).refused());
    const int g = run.AddGroup(1);
    // The sole subject loaded has index 0.
    const int m = run.AddMember(g, 0, kNoIndex);
    for (int c = 0; c < 35; ++c) run.AssignChooser(0, c, g, m);
    // 35 students with a norm of 30 need two members, 18 and 17. The 20 students of 1A cannot fit
    // in either one, so 1A is in both, and that shared unit stops SplitGroupsByUnits from
    // separating them.
    run.SplitOverfilledMembers();
    run.SplitGroupsByUnits();
    const ElectiveWriteSummary summary = Write(p, run);
    EXPECT_EQ(summary.Groups, 1);
    EXPECT_EQ(summary.MemberRows, 2);
    std::vector<int> perMember;
    // ORDER BY 1 sorts by the count, so the expected sizes do not depend on which member was
    // written first.
    for (const auto& row : selectRows(p.db(), "SELECT COUNT(*) AS N FROM KSV_UCENCI_PREDMETA "
                                              "GROUP BY ID_PREDMETI_V_SKUPINI ORDER BY 1 DESC")) {
        perMember.push_back(row["N"].toInt());
    }
    EXPECT_EQ(perMember, (std::vector<int>{18, 17}));
}

TEST(ElectiveGroupWriter, AFailingInsertLeavesEverythingAsItWas) {
    ElectiveSeed p;
    const int u1 = p.unit("1A"), u2 = p.unit("1B");
    const int set = p.electiveSet();
    p.students(u1, 3, p.electiveSubject(set, "ART", 10, 0, 2));
    // Holds the first of the three BIO students; the trigger below adds 2 to reach the third,
    // which relies on their student ids being consecutive.
    const int last = p.students(u2, 3, p.electiveSubject(set, "BIO", 10, 0, 3));
    ElectiveAssignment run;
    Assign(p, run);
    Write(p, run);
    // Taken after a write that succeeds and before the trigger exists, so it is the state that
    // both failing calls must return to.
    const LayoutRows before = Layout(p);
    ASSERT_EQ(before.programs, 2);

    // The very last student row fails: neither the new groups nor the deletion of the old
    // ones stays, and the failure reaches the caller.
    p.db().execute(QString("CREATE TRIGGER REFUSE BEFORE INSERT ON KSV_UCENCI_PREDMETA "
                           "WHEN NEW.ID_UCENCA = %1 AND NEW.ID_PREDMETI_V_SKUPINI = "
                           "(SELECT MAX(ID) FROM PREDMETI_V_SKUPINI) "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                       .arg(p.studentOf(last) + 2));
    EXPECT_THROW(dd::students::ReplaceElectiveGroups(p.db(), p.arrangementId, run),
                 dd::db::DbError);
    EXPECT_EQ(Layout(p), before);
    EXPECT_EQ(p.count("PROGRAMI", "OZNAKA = '$0001'"), 1);
    // A plain write must undo its own rows too, although it deletes nothing beforehand.
    EXPECT_THROW(Write(p, run), dd::db::DbError);
    EXPECT_EQ(Layout(p), before);
    // A transaction left open after the exception would hold up later work on the same connection.
    EXPECT_FALSE(p.db().inTransaction());
}

TEST(ElectiveGroupWriter, DeletingTheGroupsLeavesNoRowOfThemBehind) {
    ElectiveSeed p;
    const int u1 = p.unit("1A"), u2 = p.unit("1B");
    const int set = p.electiveSet();
    p.students(u1, 3, p.electiveSubject(set, "ART", 10, 0, 1));
    p.students(u2, 3, p.electiveSubject(set, "BIO", 10, 0, 3));
    p.students(u2, 2, p.electiveSubject(set, "CHE", 10, 0, 2));
    ElectiveAssignment run;
    Assign(p, run);
    Write(p, run);
    const LayoutRows written = Layout(p);
    // ART stands alone in 1A with one cycle; BIO and CHE share 1B with cycles of 2 and 1 periods.
    // That gives 1 + 2 subject groups and as many lines, and 1 + 2 + 1 members. The three ART
    // students have one row each, the three BIO students two, the two CHE students one.
    EXPECT_EQ(written, (LayoutRows{2, 3, 4, 2, 2, 2, 3, 3 + 6 + 2}));

    // An ordinary program with its own groups, and an arrangement row with a scheduled lesson
    // for the first elective group.
    const int teacher = p.teacher("T1");
    // It has no elective set id, so the deletion has to leave it in place.
    const int ordinary = int(p.insert("PROGRAMI", {{"OZNAKA", "P"}, {"ID_RAZ_PREDMETNIKA",
                                                                     p.arrangementId}}));
    const int program = p.db().scalar("SELECT MIN(ID) FROM PROGRAMI WHERE ID_IZBIRNEGA_NABORA "
                                      "IS NOT NULL").toInt();
    const int row = int(p.insert(
        "RAZPORED",
        {{"ID_PREDMETNIKA", p.arrangementId},
         {"ID_PROGRAMA", program},
         {"ID_SKUPINE_ODDELKOV", p.db().scalar("SELECT ID FROM SKUPINE_ODDELKOV WHERE "
                                               "ID_IZBIRNEGA_PROGRAMA = ?", {program})},
         {"ID_UCITELJA", teacher},
         {"ID_TURNUSA", 1}}));
    p.lesson(p.timetable(p.arrangementId, "Autumn", true), row);
    const auto use = dd::students::ElectiveGroupsInUse(p.db(), p.arrangementId);
    // Both groups count as existing, but just the first has an arrangement row and a lesson, so
    // the other two figures are 1.
    EXPECT_EQ(use.Groups, 2);
    EXPECT_EQ(use.Arranged, 1);
    EXPECT_EQ(use.Scheduled, 1);

    EXPECT_EQ(dd::students::DeleteElectiveGroups(p.db(), p.arrangementId), 2);
    EXPECT_EQ(Layout(p), (LayoutRows{}));
    // The arrangement row and its lesson go with the elective program they were made for.
    EXPECT_EQ(p.count("RAZPORED"), 0);
    EXPECT_EQ(p.count("TERMINI"), 0);
    EXPECT_EQ(p.count("PROGRAMI", "ID = ?", {ordinary}), 1);
    // The subject groups of ART, BIO and CHE themselves must survive. The IS NULL part is needed
    // because in SQL a comparison with NULL is not true, and a group without a name would drop out
    // of the count.
    EXPECT_EQ(p.count("SKUPINE_PREDMETOV", "IME IS NULL OR IME <> 'Elective'"), 3);
    EXPECT_EQ(dd::students::ElectiveGroupsInUse(p.db(), p.arrangementId).Groups, 0);

    // Written again, the groups take the freed labels.
    EXPECT_EQ(dd::students::ReplaceElectiveGroups(p.db(), p.arrangementId, run).Labels,
              (QStringList{"$0001", "$0002"}));
    // Writing does not change the run, so the same one can be stored again and gives the same
    // number of rows in each table.
    EXPECT_EQ(Layout(p), written);
}

}  // namespace
