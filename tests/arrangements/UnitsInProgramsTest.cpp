// Which unit groups a program may take, the programs listed, the tests before a group leaves
// a program and the save of the moves with the cascade to the arrangement rows and lessons.

#include <gtest/gtest.h>

#include "arrangements/Programs.h"
#include "arrangements/UnitsInPrograms.h"
#include "arrangements/UnitsInProgramsSeed.h"
#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

using namespace dd;
using namespace dd::arrangements;

namespace {

// Starts from the first record whatever the current position and leaves the recordset at its end.
// Records keep their order, so the comparisons below check the sorting too; a null reads as an
// empty string.
QStringList labels(db::Recordset& rs, const QString& column) {
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(column).toString();
    return out;
}

class UnitsInProgramsTest : public ::testing::Test {
  protected:
    // Must stay declared before seed: members are built in declaration order, and seed's
    // constructor already writes through its reference to project.
    test::SeededProject project;
    test::UnitsInProgramsSeed seed{project};
};

// The ids in inProgram are group ids; a unit's own group carries the unit's id, so seed.u1A stands
// for group 1A. Two groups clash when they have a member in common: with 1B and 2A taken, 1AB goes
// because of 1B, while 1A stays. ARR1A and EL1A are expected in no case, not even when 1A is free.
TEST_F(UnitsInProgramsTest, AvailableGroupsLeaveOutEveryGroupSharingAUnit) {
    const struct {
        const char* what;
        QVector<int> inProgram;
        QStringList offered;
    } cases[] = {
        {"nothing taken: every general group", {}, {"1A", "1AB", "1B", "2A", "NOONE"}},
        {"1A taken: 1A and 1AB withheld", {seed.u1A}, {"1B", "2A", "NOONE"}},
        {"1AB taken: 1A, 1B and itself withheld", {seed.g1AB}, {"2A", "NOONE"}},
        {"a group without members withholds nothing but itself stays offered",
         {seed.gEmpty},
         {"1A", "1AB", "1B", "2A", "NOONE"}},
        {"two taken", {seed.u1B, seed.u2A}, {"1A", "NOONE"}},
    };
    db::Recordset rs;
    for (const auto& c : cases) {
        OpenAvailableUnitGroups(rs, project.db(), c.inProgram);
        EXPECT_EQ(labels(rs, "SKUPINA"), c.offered) << c.what;
    }
}

// The seed already paired P1 with 2A, so 2A is expected next to the 1AB added here. ARR1A drops
// out as a group of the arrangement, and 1A because its pairing belongs to arrangement 2025
// although the program is the same.
TEST_F(UnitsInProgramsTest, InProgramShowsOnlyGeneralGroupsOfTheArrangement) {
    seed.pair(seed.p1, seed.gOfArrangement);
    seed.pair(seed.p1, seed.g1AB);
    const int other = project.arrangement("2025");
    project.insert(
        "PROGRAM_SKUPINE",
        {{"ID_PREDMETNIKA", other}, {"ID_PROGRAMA", seed.p1}, {"ID_SKUPINE_ODDELKOV", seed.u1A}});
    db::Recordset rs;
    OpenProgramUnitGroups(rs, project.db(), seed.arrangement, seed.p1);
    // The parentheses keep the preprocessor from splitting the braced list at its comma into
    // further macro arguments.
    EXPECT_EQ(labels(rs, "SKUPINA"), (QStringList{"1AB", "2A"}));
    OpenProgramUnitGroups(rs, project.db(), seed.arrangement, seed.p2);
    EXPECT_EQ(rs.recordCount(), 0);
}

// P2 has no pairing at all and is still listed, so having no follower does not hide a program,
// while having only a group of the arrangement does. E is left out for its ID_IZBIRNEGA_NABORA, O
// for its other arrangement.
TEST_F(UnitsInProgramsTest, ProgramsAreThoseOfTheProgramsPage) {
    // Followed only by a group of the arrangement: built for the arrangement, not listed.
    const int built = int(
        project.insert("PROGRAMI", {{"OZNAKA", "B"}, {"ID_RAZ_PREDMETNIKA", seed.arrangement}}));
    seed.pair(built, seed.gOfArrangement);
    project.insert(
        "PROGRAMI",
        {{"OZNAKA", "E"}, {"ID_RAZ_PREDMETNIKA", seed.arrangement}, {"ID_IZBIRNEGA_NABORA", 1}});
    project.insert("PROGRAMI", {{"OZNAKA", "O"}, {"ID_RAZ_PREDMETNIKA", project.arrangement("x")}});
    db::Recordset rs;
    OpenPrograms(rs, project.db(), seed.arrangement);
    EXPECT_EQ(labels(rs, "OZNAKA"), (QStringList{"P1", "P2"}));
}

TEST_F(UnitsInProgramsTest, RemovalTestsLookAtThePairingsArrangementRows) {
    const int scheduled = project.timetable(seed.arrangement, "S", true);
    const int draft = project.timetable(seed.arrangement, "D", false);
    seed.pair(seed.p1, seed.u1A);
    seed.pair(seed.p1, seed.u1B);
    seed.row(seed.p1, seed.u1A, scheduled);
    seed.row(seed.p1, seed.u1B, draft);
    // Adds a row without pairing P2 with 2A: the checks below find it all the same, since they go
    // by arrangement rows and not by PROGRAM_SKUPINE.
    seed.row(seed.p2, seed.u2A, scheduled);  // another program: not the pairing's
    const int a = seed.arrangement;
    EXPECT_EQ(ScheduledPairingLessons(project.db(), a, seed.p1, seed.u1A), 1);
    // The row of 1B does have a lesson, but in the draft timetable, and only lessons of a
    // scheduled one count.
    EXPECT_EQ(ScheduledPairingLessons(project.db(), a, seed.p1, seed.u1B), 0);
    EXPECT_EQ(ScheduledPairingLessons(project.db(), a, seed.p1, seed.u2A), 0);
    EXPECT_TRUE(PairingHasArrangementRows(project.db(), a, seed.p1, seed.u1B));
    EXPECT_FALSE(PairingHasArrangementRows(project.db(), a, seed.p1, seed.u2A));
    // No program: every program the group follows.
    EXPECT_EQ(ScheduledPairingLessons(project.db(), a, QVariant(), seed.u2A), 1);
    EXPECT_EQ(ScheduledPairingLessons(project.db(), a, QVariant(), seed.u1B), 0);
    EXPECT_TRUE(PairingHasArrangementRows(project.db(), a, QVariant(), seed.u2A));
    // Rows are matched by the group's own id, not through its members: 1A and 1B both have rows,
    // 1AB has none.
    EXPECT_FALSE(PairingHasArrangementRows(project.db(), a, QVariant(), seed.g1AB));
}

TEST_F(UnitsInProgramsTest, SaveAddsAndDeletesPairingsAndTheCascadeTakesRowsAndLessons) {
    const int draft = project.timetable(seed.arrangement, "D", false);
    const int row = seed.row(seed.p1, seed.u2A, draft);
    const int kept = seed.row(seed.p2, seed.u2A, draft);
    // Without this second pairing of 2A the test could not tell a delete limited to P1 from one
    // that takes the group out of every program.
    seed.pair(seed.p2, seed.u2A);
    // The first list holds the group ids to add, the second those to remove, both as strings.
    SaveProgramUnitGroups(project.db(), seed.arrangement, seed.p1, {QString::number(seed.g1AB)},
                          {QString::number(seed.u2A)});
    EXPECT_EQ(project.count("PROGRAM_SKUPINE", "ID_PROGRAMA = ? AND ID_SKUPINE_ODDELKOV = ?",
                            {seed.p1, seed.g1AB}),
              1);
    // One pairing before, 1AB added and 2A removed, leaves one.
    EXPECT_EQ(seed.pairings(seed.p1), 1);
    EXPECT_EQ(project.count("RAZPORED", "ID = ?", {row}), 0);
    EXPECT_EQ(project.count("TERMINI", "ID_RAZPOREDA = ?", {row}), 0);
    // The same group in another program keeps its pairing, rows and lessons.
    EXPECT_EQ(seed.pairings(seed.p2), 1);
    EXPECT_EQ(project.count("TERMINI", "ID_RAZPOREDA = ?", {kept}), 1);
}

TEST_F(UnitsInProgramsTest, AFailingStatementRollsTheWholeSaveBack) {
    // The delete of 2A fails after the insert of 1AB was made.
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE DELETE ON PROGRAM_SKUPINE "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // In SQLite, RAISE(ABORT) undoes only the statement that failed, so the earlier insert of 1AB
    // disappears only if the save wraps both in one transaction.
    EXPECT_THROW(SaveProgramUnitGroups(project.db(), seed.arrangement, seed.p1,
                                       {QString::number(seed.g1AB)}, {QString::number(seed.u2A)}),
                 db::DbError);
    // Would be 2 if the insert of 1AB had survived.
    EXPECT_EQ(seed.pairings(seed.p1), 1);
    EXPECT_EQ(project.count("PROGRAM_SKUPINE", "ID_SKUPINE_ODDELKOV = ?", {seed.u2A}), 1);
}

// The programs a unit follows and may join: P1 (followed by 2A) and P2 (followed by 1AB) have
// a line of a general subject group; P3 has one too but nothing follows it; P4 has only a
// line of a subject group of the arrangement; P5 is followed only by a group of the
// arrangement; P6 belongs to another arrangement.
TEST_F(UnitsInProgramsTest, AUnitsProgramsAndThoseItMayJoin) {
    // Has to run before seed.subject is used below: the first call of line() creates the subject,
    // and until then the id is 0.
    seed.line(seed.p1);
    seed.line(seed.p2);
    const int subjectGroupOfArrangement = int(
        project.insert("SKUPINE_PREDMETOV",
                       {{"ID", 900}, {"OZNAKA", "$G"}, {"ID_RAZ_PREDMETNIKA", seed.arrangement}}));
    // Makes a program with exactly one line and no follower; callers add the pairing themselves,
    // as for P4 and P5.
    auto program = [&](const QString& label, int arrangement, int subjectGroup) {
        const int id = int(
            project.insert("PROGRAMI", {{"OZNAKA", label}, {"ID_RAZ_PREDMETNIKA", arrangement}}));
        project.insert(
            "PREDMETI_V_PROGRAMU",
            {{"ID_PROGRAMA", id}, {"ID_SKUPINE_PREDMETOV", subjectGroup}, {"ID_TURNUSA", 0}});
        return id;
    };
    seed.pair(seed.p2, seed.g1AB);
    program("P3", seed.arrangement, seed.subject);
    seed.pair(program("P4", seed.arrangement, subjectGroupOfArrangement), seed.u2A);
    seed.pair(program("P5", seed.arrangement, seed.subject), seed.gOfArrangement);
    const int other = project.arrangement("2025");
    const int p6 = program("P6", other, seed.subject);
    project.insert(
        "PROGRAM_SKUPINE",
        {{"ID_PREDMETNIKA", other}, {"ID_PROGRAMA", p6}, {"ID_SKUPINE_ODDELKOV", seed.u1B}});

    // A program can be in neither list. For 1A, P2 is not followed, as only the unit's own group
    // counts, and not available either, as 1AB already brings 1A into it. 2A shares no unit with
    // 1AB, so it may join P2.
    const struct {
        const char* what;
        int unit;
        QStringList in;
        QStringList available;
    } cases[] = {
        {"1A: P2 is followed by a group with 1A", seed.u1A, {}, {"P1"}},
        {"1B: the pairing of another arrangement does not count", seed.u1B, {}, {"P1"}},
        {"2A: follows P1 (P4 has no general line)", seed.u2A, {"P1"}, {"P2"}},
    };
    db::Recordset rs;
    for (const auto& c : cases) {
        OpenUnitPrograms(rs, project.db(), seed.arrangement, c.unit);
        EXPECT_EQ(labels(rs, "OZNAKA_PROGRAMA"), c.in) << c.what;
        OpenAvailablePrograms(rs, project.db(), seed.arrangement, c.unit);
        EXPECT_EQ(labels(rs, "OZNAKA_PROGRAMA"), c.available) << c.what;
    }
}

// The same save seen from the unit: the lists hold program ids, and the unit's id is stored as the
// group id of the pairing.
TEST_F(UnitsInProgramsTest, SavingAUnitsProgramsPairsItsOwnGroup) {
    const int draft = project.timetable(seed.arrangement, "D", false);
    const int row = seed.row(seed.p1, seed.u2A, draft);
    SaveUnitPrograms(project.db(), seed.arrangement, seed.u2A, {QString::number(seed.p2)},
                     {QString::number(seed.p1)});
    EXPECT_EQ(project.count("PROGRAM_SKUPINE",
                            "ID_PREDMETNIKA = ? AND ID_PROGRAMA = ? AND ID_SKUPINE_ODDELKOV = ?",
                            {seed.arrangement, seed.p2, seed.u2A}),
              1);
    // 2A was P1's only follower, so nothing remains.
    EXPECT_EQ(seed.pairings(seed.p1), 0);
    // The lesson goes with the pairing here too, as when a program's groups are saved.
    EXPECT_EQ(project.count("TERMINI", "ID_RAZPOREDA = ?", {row}), 0);
}

}  // namespace
