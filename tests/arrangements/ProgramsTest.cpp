// The programs' statements: which programs the pages list, the label test before a save,
// the tests before a delete and what a delete takes, and the copy of a program with its
// lines in one transaction.

#include <gtest/gtest.h>

#include "arrangements/ArrangementSeed.h"
#include "arrangements/Programs.h"
#include "core/MBaza.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

using namespace dd;

namespace {

// Works on a project with two arrangements, a subject and a unit, to which each test adds the
// programs it needs. The tests follow a program from the list and the label checks to its copy and
// its deletion, and compare the tables afterwards. Two label checks with different reach are
// covered: one skips elective groups and can leave out the program being edited, the other, for
// copies, counts elective groups too. The last test needs no fixture and checks what the database
// itself does when a line is deleted.
class ProgramsTest : public ::testing::Test {
  protected:
    // Reads from where the open leaves the record set, without a moveFirst, so it relies on
    // starting at the first row. The order of the labels is part of the result.
    QStringList listed(int arrangement) {
        db::Recordset rs;
        arrangements::OpenPrograms(rs, project.db(), arrangement);
        QStringList labels;
        for (; !rs.eof(); rs.moveNext()) labels << rs.value("OZNAKA").toString();
        return labels;
    }

    // Declared first because the members below are initialised from it.
    test::SeededProject project;
    const int plan = project.arrangement("Plan");
    const int other = project.arrangement("Other");
    const int math = project.subject("MAT");
    const int unit = project.unit("1A");
};

// A program is hidden when its pairings use only subject groups or only unit groups of the
// arrangement itself. "$G" has just an own subject group and "C own units" just an own unit group,
// so both are left out. "Z empty" has no lines at all and is still listed.
TEST_F(ProgramsTest, TheListHoldsOrdinaryProgramsWithAGeneralPairingInLabelOrder) {
    const int ownSubjects = test::arrangementGroup(project, "SKUPINE_PREDMETOV", plan, "$G");
    // The label has no "$": what makes the group the arrangement's own is the arrangement id in
    // its row, not its name.
    const int ownUnits = test::arrangementGroup(project, "SKUPINE_ODDELKOV", plan, "1A-g");
    test::program(project, plan, "Z empty");
    const int general = test::program(project, plan, "B general");
    test::line(project, general, math, 0, 3);
    test::follows(project, plan, general, unit);
    const int subjectGroupOnly = test::program(project, plan, "$G");
    test::line(project, subjectGroupOnly, ownSubjects, 0, 2);
    const int ownUnitsOnly = test::program(project, plan, "C own units");
    test::line(project, ownUnitsOnly, math, 0, 2);
    test::follows(project, plan, ownUnitsOnly, ownUnits);
    // Two lines and two unit groups give four pairings, of which only math with 1A is general.
    // That one is enough, and the program must still appear once.
    const int mixed = test::program(project, plan, "A mixed");
    test::line(project, mixed, ownSubjects, 0, 2);
    test::line(project, mixed, math, 0, 2);
    test::follows(project, plan, mixed, ownUnits);
    test::follows(project, plan, mixed, unit);
    test::program(project, plan, "E elective", {}, /*electiveGroup=*/true);
    test::program(project, other, "D other");

    EXPECT_EQ(listed(plan), QStringList({"A mixed", "B general", "Z empty"}));
    EXPECT_EQ(listed(other), QStringList({"D other"}));
}

TEST_F(ProgramsTest, ALabelIsUsedByAnotherOrdinaryProgramOfTheArrangementListedOrNot) {
    const int p1 = test::program(project, plan, "P1");
    // Its only line uses an own subject group, so the list hides this program, but its label must
    // count as used all the same.
    const int hidden = test::program(project, plan, "$G");
    test::line(project, hidden, test::arrangementGroup(project, "SKUPINE_PREDMETOV", plan, "$G"), 0,
               2);
    test::program(project, plan, "EL", {}, /*electiveGroup=*/true);
    test::program(project, other, "OT");
    // Labels are compared trimmed and without regard to case, so "p1 " meets P1. With self set to
    // P1 its own label is free, while "$G" is still taken by the hidden program. The elective
    // group's "EL" and the other arrangement's "OT" do not count.
    const struct {
        const char* label;
        QVariant self;
        bool used;
    } cases[] = {
        {"P1", QVariant(), true},    {"p1 ", QVariant(), true},  {"$G", QVariant(), true},
        {"P1", QVariant(p1), false}, {"$G", QVariant(p1), true}, {"EL", QVariant(), false},
        {"OT", QVariant(), false},   {"P2", QVariant(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arrangements::ProgramLabelUsed(project.db(), plan, c.label, c.self), c.used)
            << c.label << " " << c.self.toString().toStdString();
}

TEST_F(ProgramsTest, DeletingAProgramTakesItsLinesGroupsRowsAndLessons) {
    const int teacher = project.teacher("T");
    const int p1 = test::program(project, plan, "P1");
    const int p2 = test::program(project, plan, "P2");
    // Both programs get the same subject and unit, so only the program id can tell their rows
    // apart in the delete.
    for (int p : {p1, p2}) {
        test::line(project, p, math, 0, 3);
        test::follows(project, plan, p, unit);
    }
    const int draft = project.timetable(plan, "Draft");
    const int autumn = project.timetable(plan, "Autumn", /*scheduled=*/true);
    // P1 is placed in the draft and P2 in the scheduled timetable. So P1 has lessons but no
    // scheduled ones, and P2 has one scheduled.
    project.lesson(draft, test::programRow(project, plan, p1, math, 0, teacher));
    project.lesson(autumn, test::programRow(project, plan, p2, math, 0, teacher));

    EXPECT_EQ(arrangements::ScheduledProgramLessons(project.db(), p1), 0);
    EXPECT_TRUE(arrangements::ProgramHasLessons(project.db(), p1));
    EXPECT_EQ(arrangements::ScheduledProgramLessons(project.db(), p2), 1);
    EXPECT_FALSE(arrangements::ProgramHasLessons(project.db(), test::program(project, plan, "P3")));

    arrangements::DeleteProgram(project.db(), p1);
    for (const char* table : {"PREDMETI_V_PROGRAMU", "PROGRAM_SKUPINE", "RAZPORED"})
        EXPECT_EQ(project.count(table, "ID_PROGRAMA = ?", {p1}), 0) << table;
    // The lesson left is P2's in Autumn; P1's lesson in the draft went with its arrangement row.
    EXPECT_EQ(project.count("TERMINI"), 1);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU", "ID_PROGRAMA = ?", {p2}), 1);
}

TEST_F(ProgramsTest, ACopyHasEveryLineOfEveryTurnAndNothingElse) {
    project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
    const int teacher = project.teacher("T");
    const int english = project.subject("ENG");
    const int source = test::program(project, plan, "P1", "Remark");
    // Three lines spread over turns 0, 1 and 2, with periods 3, 2 and 1, so a copy that took only
    // one turn or mixed up the values would show.
    test::line(project, source, math, 0, 3, 1, 2);
    test::line(project, source, math, 1, 2, 2, 3);
    test::line(project, source, english, 2, 1, 1, 0);
    test::follows(project, plan, source, unit);
    test::programRow(project, plan, source, math, 0, teacher);

    // The label is stored trimmed, and a name of blanks becomes NULL; the source's "Remark" is not
    // taken over.
    const int copy = arrangements::CopyProgram(project.db(), source, plan, "  P1 copy ", "  ");
    EXPECT_EQ(project.count("PROGRAMI",
                            "ID = ? AND OZNAKA = 'P1 copy' AND IME IS NULL AND "
                            "ID_RAZ_PREDMETNIKA = ? AND ID_IZBIRNEGA_NABORA IS NULL AND "
                            "ID_STAR IS NULL",
                            {copy, plan}),
              1);
    const char* sameLines =
        "SELECT ID_SKUPINE_PREDMETOV, ID_TURNUSA, STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST "
        "FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ?";
    // EXCEPT leaves the source lines that have no equal in the copy. Both places of %1 get the
    // same query, so its two parameters are bound in order: source, then copy. The result 0 says
    // nothing about surplus lines in the copy; the count of 3 below does.
    EXPECT_EQ(
        project.db()
            .scalar(QString("SELECT COUNT(*) FROM (%1 EXCEPT %1)").arg(sameLines), {source, copy})
            .toInt(),
        0);
    // The source lines were seeded with KODA "K", so NULL here shows that this column is not
    // copied.
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU", "ID_PROGRAMA = ? AND KODA IS NULL", {copy}), 3);
    EXPECT_EQ(project.count("PROGRAM_SKUPINE", "ID_PROGRAMA = ?", {copy}), 0);
    EXPECT_EQ(project.count("RAZPORED", "ID_PROGRAMA = ?", {copy}), 0);

    db::Recordset rs;
    arrangements::OpenPrograms(rs, project.db(), plan);
    // The copy has lines but no unit group follows it yet, and it is listed nevertheless.
    EXPECT_TRUE(rs.find(db::Criteria::eq("ID", copy)));
}

TEST_F(ProgramsTest, AFailedCopyLeavesNothing) {
    const int source = test::program(project, plan, "P1");
    test::line(project, source, math, 0, 3);
    // Created after the source's line is in place, since the trigger refuses any later insert of a
    // line. In SQLite, ABORT undoes only the failing statement, so an already inserted program row
    // disappears only if the copy rolls back its transaction.
    project.db().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON PREDMETI_V_PROGRAMU "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(arrangements::CopyProgram(project.db(), source, plan, "P2", ""), db::DbError);
    EXPECT_EQ(project.count("PROGRAMI"), 1);
}

// The check is stricter than ProgramLabelUsed: "EL" belongs to an elective group and is refused
// here, though it counts as free there. "OT" is free because it is in another arrangement.
TEST_F(ProgramsTest, TheCopysLabelMustBeFreeAmongEveryProgramOfTheArrangement) {
    const char* kEmpty = "Label should not be empty.";
    const char* kUsed = "This name is already used.";
    test::program(project, plan, "P1");
    test::program(project, plan, "EL", {}, /*electiveGroup=*/true);
    test::program(project, other, "OT");
    const struct {
        const char* label;
        const char* refusal;  // empty: the copy may go on
    } cases[] = {{"", kEmpty},  {"   ", kEmpty}, {"P1", kUsed}, {" p1", kUsed},
                 {"EL", kUsed}, {"OT", ""},      {"P2", ""}};
    for (const auto& c : cases) {
        const core::Outcome out = arrangements::CheckCopyLabel(project.db(), plan, c.label);
        // Looks at the first character of the expected text: an empty string starts with its
        // terminating 0, which means no refusal.
        EXPECT_EQ(out.refused(), *c.refusal != 0) << c.label;
        EXPECT_EQ(out.text, c.refusal) << c.label;
    }
}

// Deletes with plain SQL instead of the program functions, so the arrangement rows can only go
// through a rule in the database.
TEST(ProgramLineCascadeTest, ALineDeletedByAnyStatementTakesItsArrangementRows) {
    test::SeededProject project;
    const int plan = project.arrangement("Plan");
    const int math = project.subject("MAT");
    const int p1 = test::program(project, plan, "P1");
    test::line(project, p1, math, 0, 3);
    // Same program and subject in another turn: the rule must match the turn as well, or the row
    // of turn 0 would be lost too.
    test::line(project, p1, math, 1, 3);
    const int teacher = project.teacher("T");
    test::programRow(project, plan, p1, math, 0, teacher);
    test::programRow(project, plan, p1, math, 1, teacher);
    project.db().execute("DELETE FROM PREDMETI_V_PROGRAMU WHERE ID_TURNUSA = 1");
    EXPECT_EQ(project.count("RAZPORED", "ID_TURNUSA = 1"), 0);
    EXPECT_EQ(project.count("RAZPORED", "ID_TURNUSA = 0"), 1);
}

}  // namespace
