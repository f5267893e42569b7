// What the arrangement page by teacher reads and writes: the subject entries and unit groups
// still open to a teacher, the teacher's rows with the turn filter, the turns of the
// arrangement, and the writes of a new row and of a delete with the lessons they take.

#include <gtest/gtest.h>

#include "arrangements/ArrangementSeed.h"
#include "arrangements/TeacherArrangement.h"
#include "core/MBaza.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

using namespace dd;
using namespace dd::arrangements;

namespace {

QStringList column(db::Recordset& rs, const QString& name) {
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(name).toString();
    return out;
}

// Program P1 (MAT every week, the group $SCI of PHY and BIO in turn I) followed by 5A, and P2
// (MAT) followed by 4B; teacher MS teaches MAT and PHY.
class TeacherArrangementTest : public ::testing::Test {
  protected:
    TeacherArrangementTest() {
        project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        core::current().arrangementId = plan;
        sci = test::arrangementGroup(project, "SKUPINE_PREDMETOV", plan, "$SCI");
        sciPhysics = int(
            project.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", sci}, {"ID_PREDMETA", physics}}));
        sciBiology = int(
            project.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", sci}, {"ID_PREDMETA", biology}}));
        test::line(project, p1, math, 0, 4);
        test::line(project, p1, sci, 1, 2);
        test::line(project, p2, math, 0, 3);
        test::follows(project, plan, p1, u5a);
        test::follows(project, plan, p2, u4b);
        for (int s : {math, physics})
            project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", ms}, {"ID_PREDMETA", s}});
    }
    int own(int subject) {
        return project.db()
            .scalar("SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ?", {subject})
            .toInt();
    }
    NewTeacherRow newRow(int teacher, int unit, int program, int group, int subject, int member,
                         int turn, const QVariant& room = {}) {
        return {plan, teacher, unit, program, turn, group, subject, member, room};
    }

    test::SeededProject project;
    const int plan = project.arrangement("Plan");
    const int ms = project.teacher("MS");
    const int jk = project.teacher("JK");
    const int math = project.subject("MAT");
    const int physics = project.subject("PHY");
    const int biology = project.subject("BIO");
    const int u5a = project.unit("5A");
    const int u4b = project.unit("4B");
    const int p1 = test::program(project, plan, "P1");
    const int p2 = test::program(project, plan, "P2");
    int sci = 0, sciPhysics = 0, sciBiology = 0;
};

TEST_F(TeacherArrangementTest, SubjectEntriesListOwnGroupsFirstAndLeaveOutWhatIsArranged) {
    db::Recordset rs;
    OpenSubjectEntries(rs, project.db(), plan, ms, 0);
    EXPECT_EQ(column(rs, "PRED"), QStringList({"MAT", "PHY"}));
    EXPECT_EQ(column(rs, "OZNAKA"), QStringList({"", "$SCI"}));
    rs.moveFirst();
    EXPECT_TRUE(rs.value("OZNAKA").isNull());
    EXPECT_EQ(rs.value("IDPreVSku").toInt(), own(math));

    // Turn II shows turn 0's lines only; JK teaches nothing.
    OpenSubjectEntries(rs, project.db(), plan, ms, 2);
    EXPECT_EQ(column(rs, "PRED"), QStringList({"MAT"}));
    OpenSubjectEntries(rs, project.db(), plan, jk, 0);
    EXPECT_EQ(rs.recordCount(), 0);

    // MAT arranged for both unit groups by another teacher: gone. BIO of $SCI given to MS for
    // 5A: PHY of $SCI is no entry for MS any more (one teacher a group per unit group).
    StoreNewTeacherRow(project.db(), newRow(jk, u5a, p1, math, math, own(math), 0));
    OpenSubjectEntries(rs, project.db(), plan, ms, 0);
    EXPECT_EQ(column(rs, "PRED"), QStringList({"MAT", "PHY"}));
    StoreNewTeacherRow(project.db(), newRow(jk, u4b, p2, math, math, own(math), 0));
    StoreNewTeacherRow(project.db(), newRow(ms, u5a, p1, sci, biology, sciBiology, 1));
    OpenSubjectEntries(rs, project.db(), plan, ms, 0);
    EXPECT_EQ(rs.recordCount(), 0);
}

TEST_F(TeacherArrangementTest, UnitGroupEntriesAreTheGroupsStillOpenToTheEntry) {
    db::Recordset rs;
    OpenUnitGroupEntries(rs, project.db(), plan, ms, math, own(math), 0);
    EXPECT_EQ(column(rs, "OZNAKA"), QStringList({"4B", "5A"}));
    EXPECT_EQ(column(rs, "ID_PROGRAMA"), QStringList({QString::number(p2), QString::number(p1)}));
    EXPECT_EQ(column(rs, "TUR"), QStringList({"0", "0"}));
    OpenUnitGroupEntries(rs, project.db(), plan, ms, sci, sciPhysics, 2);
    EXPECT_EQ(rs.recordCount(), 0);
    OpenUnitGroupEntries(rs, project.db(), plan, ms, sci, sciPhysics, 1);
    EXPECT_EQ(column(rs, "TUR"), QStringList({"I"}));

    StoreNewTeacherRow(project.db(), newRow(jk, u4b, p2, math, math, own(math), 0));
    OpenUnitGroupEntries(rs, project.db(), plan, ms, math, own(math), 0);
    EXPECT_EQ(column(rs, "OZNAKA"), QStringList({"5A"}));
}

TEST_F(TeacherArrangementTest, TeacherRowsCarryTheirLineAndFollowTheTurnFilter) {
    const int r1 = project.room("R1");
    StoreNewTeacherRow(project.db(), newRow(ms, u5a, p1, math, math, own(math), 0, r1));
    StoreNewTeacherRow(project.db(), newRow(ms, u5a, p1, sci, physics, sciPhysics, 1));
    // A row whose program has no line for it is not listed.
    StoreNewTeacherRow(project.db(), newRow(ms, u4b, p2, sci, physics, sciPhysics, 1));
    db::Recordset rs;
    OpenTeacherRows(rs, project.db(), plan, ms, 0);
    EXPECT_EQ(column(rs, "PREDMET"), QStringList({"MAT", "PHY"}));
    EXPECT_EQ(column(rs, "SKUPINA"), QStringList({"", "$SCI"}));
    EXPECT_EQ(column(rs, "PROSTOR"), QStringList({"R1", ""}));
    EXPECT_EQ(column(rs, "OBOJE"), QStringList({"4/1", "2/1"}));
    EXPECT_EQ(column(rs, "TURNUS"), QStringList({"0", "I"}));
    EXPECT_EQ(SumTeacherPeriods(rs), 6);
    rs.moveLast();
    EXPECT_TRUE(rs.value("PROSTOR").isNull());
    EXPECT_EQ(rs.value("ID_RAZPOREDA"), rs.value("ID"));

    OpenTeacherRows(rs, project.db(), plan, ms, 2);
    EXPECT_EQ(column(rs, "PREDMET"), QStringList({"MAT"}));
    EXPECT_EQ(SumTeacherPeriods(rs), 4);

    OpenTurnList(rs, project.db(), plan);
    EXPECT_EQ(column(rs, "OZNAKA"), QStringList({"0", "I"}));
}

TEST_F(TeacherArrangementTest, ANewRowReplacesTheLessonsOfItsKeysInOneTransaction) {
    const int r1 = project.room("R1");
    const int old =
        StoreNewTeacherRow(project.db(), newRow(jk, u5a, p1, sci, biology, sciBiology, 1));
    const int draft = project.timetable(plan, "Draft");
    const int term = project.timetable(plan, "Term", true);
    project.lesson(draft, old);
    project.lesson(draft, old, 2, 2);
    const NewTeacherRow physicsRow = newRow(ms, u5a, p1, sci, physics, sciPhysics, 1, r1);
    EXPECT_EQ(LessonsLikeNew(project.db(), physicsRow), 2);
    EXPECT_EQ(ScheduledRowsLikeNew(project.db(), physicsRow), 0);

    // 5A has PHY of $SCI in room R1 through P2 already: the unique index refuses the row
    // after its lessons were deleted, and they come back.
    test::line(project, p2, sci, 1, 2);
    test::follows(project, plan, p2, u5a);
    const int other =
        StoreNewTeacherRow(project.db(), newRow(jk, u5a, p2, sci, physics, sciPhysics, 1, r1));
    try {
        StoreNewTeacherRow(project.db(), physicsRow);
        FAIL() << "the duplicate was stored";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.nativeError(), db::kNativeDuplicate);
    }
    EXPECT_EQ(project.count("TERMINI"), 2);
    EXPECT_EQ(project.count("RAZPORED"), 2);

    project.db().execute("DELETE FROM RAZPORED WHERE ID = ?", {other});
    const int id = StoreNewTeacherRow(project.db(), physicsRow);
    EXPECT_EQ(project.count("TERMINI"), 0);
    EXPECT_EQ(project.count("RAZPORED",
                            "ID = ? AND ID_UCITELJA = ? AND ID_PREDMETI_V_SKUPINI = ? "
                            "AND ID_SKUPINE_PROSTOROV = ? AND ID_PROGRAMA = ?",
                            {id, ms, sciPhysics, r1, p1}),
              1);

    project.lesson(term, id);
    EXPECT_EQ(ScheduledRowsLikeNew(project.db(), physicsRow), 1);
    EXPECT_EQ(ScheduledLessonsOfRow(project.db(), id), 1);
    EXPECT_EQ(ScheduledLessonsOfRow(project.db(), old), 0);
}

TEST_F(TeacherArrangementTest, ADeleteTakesTheLessonsOrNothing) {
    const int id = StoreNewTeacherRow(project.db(), newRow(ms, u5a, p1, math, math, own(math), 0));
    const int draft = project.timetable(plan, "Draft");
    project.lesson(draft, id);
    EXPECT_EQ(LessonsOfRow(project.db(), id), 1);
    project.db().execute(
        "CREATE TRIGGER KEEP_TERMINI BEFORE DELETE ON TERMINI BEGIN SELECT RAISE(ABORT, 'kept'); "
        "END");
    EXPECT_THROW(DeleteArrangementRow(project.db(), id), db::DbError);
    EXPECT_EQ(project.count("RAZPORED"), 1);
    EXPECT_EQ(project.count("TERMINI"), 1);
    project.db().execute("DROP TRIGGER KEEP_TERMINI");
    DeleteArrangementRow(project.db(), id);
    EXPECT_EQ(project.count("RAZPORED"), 0);
    EXPECT_EQ(project.count("TERMINI"), 0);
}

// The page's rules answer instead of asking: a row with lessons is asked about and saved only
// when confirmed, a duplicate names the subject field, a scheduled timetable refuses both
// the new row and the delete.
TEST_F(TeacherArrangementTest, TheRulesOfThePageAnswerWithTheirOutcome) {
    using Kind = core::Outcome::Kind;
    const int old =
        StoreNewTeacherRow(project.db(), newRow(jk, u5a, p1, sci, biology, sciBiology, 1));
    const int draft = project.timetable(plan, "Draft");
    project.lesson(draft, old);
    const NewTeacherRow physicsRow = newRow(ms, u5a, p1, sci, physics, sciPhysics, 1,
                                            project.room("R1"));

    core::Outcome answer = SaveNewTeacherRow(project.db(), physicsRow, false);
    EXPECT_EQ(answer.kind, Kind::Ask);
    EXPECT_EQ(answer.extraLine, kGroupLessonsGoText);
    EXPECT_EQ(project.count("TERMINI"), 1);
    answer = SaveNewTeacherRow(project.db(), physicsRow, true);
    ASSERT_EQ(answer.kind, Kind::Saved);
    const int id = answer.id.toInt();
    EXPECT_EQ(project.count("RAZPORED", "ID = ?", {id}), 1);
    EXPECT_EQ(project.count("TERMINI"), 0);

    answer = SaveNewTeacherRow(project.db(), physicsRow, true);
    EXPECT_EQ(answer.kind, Kind::Refused);
    EXPECT_EQ(answer.text, kDuplicateTeacherRowText);
    EXPECT_EQ(answer.field, kTeacherRowSubjectField);

    // Deleting asks first (with the lessons' line only when it has lessons).
    answer = DeleteTeacherRow(project.db(), id, "PHY", false);
    EXPECT_EQ(answer.kind, Kind::Ask);
    EXPECT_EQ(answer.extraLine, "");
    project.lesson(draft, id);
    EXPECT_EQ(DeleteTeacherRow(project.db(), id, "PHY", false).extraLine, kTeacherRowLessonsGoText);

    const int term = project.timetable(plan, "Term", true);
    project.lesson(term, id);
    answer = DeleteTeacherRow(project.db(), id, "PHY", true);
    EXPECT_EQ(answer.kind, Kind::Refused);
    EXPECT_EQ(answer.argument.toString(), "PHY");
    EXPECT_EQ(SaveNewTeacherRow(project.db(), physicsRow, true).text, kScheduledChangeText);
    EXPECT_EQ(project.count("RAZPORED", "ID = ?", {id}), 1);

    project.db().execute("DELETE FROM TERMINI WHERE ID_URNIKA = ?", {term});
    EXPECT_EQ(DeleteTeacherRow(project.db(), id, "PHY", true).kind, Kind::Saved);
    EXPECT_EQ(project.count("RAZPORED", "ID = ?", {id}), 0);
}

}  // namespace
