// The statements of the page "Selection" on a small project: names of timetables, the frames
// of a new one, what a scheduled timetable refuses, deleting, unscheduling a turn, the turn found
// after a copy and the warning of subjects without a teacher.

#include <gtest/gtest.h>

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/ProjectFixture.h"
#include "timetable/TimetableSelection.h"

namespace dd::timetable {
namespace {

// Turns 0, I and II (shift A starts at 1, but at 3 on Mondays of turn II); arrangement 1
// "Main" with units 1A (1) and 1B (2) in the unit group $1AB (30), arrangement 2 "Second"
// with unit 3C (3); timetables 1 "T" and 2 "Other" of Main, 3 "T" of Second. Main's program
// 50 gives $1AB the subject group $X (200: MAT, SLO, ANG) in all turns and MAT (100) in
// turn II; no teacher is assigned yet.
class SelectionProject : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so these rows are inserted afresh and
    // a test may change or delete them freely. Counts in the tests below are worked out from
    // exactly these rows, so a row added here can shift them.
    SelectionProject() {
        f.seedTimeStructure();
        f.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        f.insert("IZMENA_TURNUS", {{"ID_TURNUSA", 2},
                                   {"ID_IZMENE", 1},
                                   {"PRVA_URA_PON", 3},
                                   {"PRVA_URA_TOR", 1},
                                   {"PRVA_URA_SRE", 1},
                                   {"PRVA_URA_CET", 1},
                                   {"PRVA_URA_PET", 1}});
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        f.insert("PREDMETNIKI", {{"ID", 2}, {"IME", "Second"}});
        f.insert("SKUPINE_ODDELKOV", {{"ID", 30}, {"OZNAKA", "$1AB"}, {"ID_RAZ_PREDMETNIKA", 1}});
        const struct {
            int id;
            const char* label;
            int arrangement;
        } units[] = {{1, "1A", 1}, {2, "1B", 1}, {3, "3C", 2}};
        // Membership in an arrangement and membership in a unit group are separate rows. 3C gets
        // the first but not the second, so nothing planned for $1AB reaches it.
        for (const auto& u : units) {
            f.insert("ODDELKI", {{"ID", u.id}, {"OZNAKA", u.label}});
            f.insert("ODDELKI_V_PREDMETNIKU",
                     {{"ID_ODDELKA", u.id}, {"ID_PREDMETNIKA", u.arrangement}, {"ID_IZMENE", 1}});
            if (u.arrangement == 1)
                f.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", u.id}, {"ID_SKUPINE", 30}});
        }
        const struct {
            int id;
            const char* label;
        } subjects[] = {{100, "MAT"}, {101, "SLO"}, {102, "ANG"}};
        for (const auto& s : subjects) f.insert("PREDMETI", {{"ID", s.id}, {"OZNAKA", s.label}});
        f.insert("SKUPINE_PREDMETOV", {{"ID", 100}, {"OZNAKA", "MAT"}});
        f.insert("PREDMETI_V_SKUPINI", {{"ID", 1000}, {"ID_SKUPINE", 100}, {"ID_PREDMETA", 100}});
        f.insert("SKUPINE_PREDMETOV", {{"ID", 200}, {"OZNAKA", "$X"}, {"ID_RAZ_PREDMETNIKA", 1}});
        // The membership IDs become 2100, 2101 and 2102. The test of unassigned subjects refers to
        // 2102, ANG in $X, by its number.
        for (const auto& s : subjects)
            f.insert("PREDMETI_V_SKUPINI",
                     {{"ID", 2000 + s.id}, {"ID_SKUPINE", 200}, {"ID_PREDMETA", s.id}});
        f.insert("PROGRAMI", {{"ID", 50}, {"OZNAKA", "P"}, {"ID_RAZ_PREDMETNIKA", 1}});
        f.insert("PROGRAM_SKUPINE",
                 {{"ID_PREDMETNIKA", 1}, {"ID_PROGRAMA", 50}, {"ID_SKUPINE_ODDELKOV", 30}});
        Entry(200, 0);
        Entry(100, 2);
        f.insert("URNIKI", {{"ID", 1}, {"ID_PREDMETNIKA", 1}, {"IME", "T"}});
        f.insert("URNIKI", {{"ID", 2}, {"ID_PREDMETNIKA", 1}, {"IME", "Other"}});
        // The name T is used again on purpose: names have to differ within one arrangement, not
        // across arrangements.
        f.insert("URNIKI", {{"ID", 3}, {"ID_PREDMETNIKA", 2}, {"IME", "T"}});
        // The current selection lives outside the fixture, so it is set again for each test.
        // Otherwise the arrangement chosen in the test of unique names would carry over into the
        // next one.
        core::current() = {1, "Main", 1, "T", 1, "I"};
    }

    // The entry goes to program 50, which is bound to $1AB, so one call concerns 1A and 1B alike.
    void Entry(int subjectGroup, int turn) {
        f.insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", 50},
                                         {"ID_SKUPINE_PREDMETOV", subjectGroup},
                                         {"ID_TURNUSA", turn},
                                         {"STEVILO_UR", 1},
                                         {"DOLZINA_TERMINA", 1}});
    }
    // The period is fixed and no unit is given, so lessons may share a slot; the tests tell them
    // apart by timetable, turn, type and day. The default day 1 is a real day, while 0 and -1 make
    // a lesson without one.
    void Lesson(int timetable, int turn, const char* type, int day = 1) {
        f.insert("TERMINI", {{"ID_URNIKA", timetable},
                             {"DAN", day},
                             {"URA", 1},
                             {"TIP", type},
                             {"ID_TURNUSA", turn}});
    }
    // The inner query sorts the types, so the result does not depend on the order of insertion:
    // lessons s, a and r give "ars". With no lessons group_concat yields NULL, which becomes an
    // empty string and compares equal to "".
    QString Types(int timetable, int turn) {
        return f.db()
            .scalar(
                "SELECT group_concat(TIP, '') FROM (SELECT TIP FROM TERMINI WHERE "
                "ID_URNIKA = ? AND ID_TURNUSA = ? ORDER BY TIP)",
                {timetable, turn})
            .toString();
    }
    // Stores name as the timetables list of Main does, in the transaction of the page.
    int Store(const QString& name, bool adding, int arrangement = 1) {
        db::Recordset rs;
        OpenArrangementTimetables(rs, f.db(), arrangement);
        // Without adding, the first row of the list is renamed. The list is sorted by name, so in
        // the untouched project that is "Other", not timetable 1.
        if (adding)
            rs.addNew();
        else
            rs.moveFirst();
        // The commit is reached only if StoreTimetable returns. When it throws on a refused name,
        // the transaction ends uncommitted, and the test of unique names checks that no frames
        // remain.
        db::Transaction transaction(f.db());
        const int id = StoreTimetable(rs, name, arrangement, adding);
        transaction.commit();
        return id;
    }

    test::ProjectFixture f;
};

TEST_F(SelectionProject, ListsShowArrangementsTimetablesAndTurnsInTheirOrder) {
    db::Recordset rs;
    OpenSelectionArrangements(rs, f.db());
    EXPECT_EQ(rs.recordCount(), 2);
    OpenNoTimetables(rs, f.db());
    EXPECT_EQ(rs.recordCount(), 0);
    // A list without rows must still know its columns, so that a reader can ask for IME before any
    // timetable exists.
    EXPECT_TRUE(rs.hasField("IME"));
    OpenArrangementTimetables(rs, f.db(), 1);
    ASSERT_EQ(rs.recordCount(), 2);
    // The order is by name, not by ID: "Other" has ID 2 but comes before "T" with ID 1.
    EXPECT_EQ(rs.value("IME").toString(), "Other");
    for (const bool allTurns : {false, true}) {
        OpenSelectionTurns(rs, f.db(), allTurns);
        QStringList labels;
        for (; !rs.eof(); rs.moveNext()) labels << rs.value("OZNAKA").toString();
        EXPECT_EQ(labels, allTurns ? QStringList({"0", "I", "II"}) : QStringList({"I", "II"}));
    }
}

TEST_F(SelectionProject, ANewTimetableGetsTheFramesOfTheArrangementsUnitsInEveryTurnButZero) {
    // The blanks around the name are there to be trimmed; the next check looks for the bare
    // "Winter".
    const int id = Store(" Winter ", true);
    EXPECT_EQ(f.count("URNIKI", "ID = ? AND IME = 'Winter' AND ID_PREDMETNIKA = 1", {id}), 1);
    // 1A and 1B, five days, turns I and II; 3C belongs to another arrangement.
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA = ?", {id}), 2 * 5 * 2);
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA = ? AND ID_TURNUSA = 0", {id}), 0);
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA = ? AND ID_ODDELKA = 3", {id}), 0);
    // The two rows are 1A and 1B on Monday of turn II. Their first period 3 comes from the row of
    // shift 1 in IZMENA_TURNUS, so the frames follow the shift of the unit.
    EXPECT_EQ(f.count("ODDELKI_OKVIR",
                      "ID_URNIKA = ? AND ID_TURNUSA = 2 AND DAN = 1 AND "
                      "PRVA_URA = 3",
                      {id}),
              2);

    // A rename adds no frames.
    Store("Autumn", false);
    EXPECT_EQ(f.count("URNIKI", "IME = 'Autumn'"), 1);
    // The whole table is counted: the timetables of the fixture were inserted directly and have no
    // frames, so all 20 belong to "Winter".
    EXPECT_EQ(f.count("ODDELKI_OKVIR"), 20);
}

TEST_F(SelectionProject, ANameIsUniqueInItsArrangementWithoutRegardToCase) {
    // " OTHER " clashes with "Other" only after both trimming and folding of case. The same name
    // passes in arrangement 2, which has just "T".
    const struct {
        const char* name;
        int arrangement;
        bool refused;
    } cases[] = {{"t", 1, true}, {" OTHER ", 1, true}, {"Other", 2, false}, {"T2", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::current().arrangementId = c.arrangement;
        try {
            Store(c.name, true, c.arrangement);
            EXPECT_FALSE(c.refused);
        } catch (const db::DbError& error) {
            EXPECT_TRUE(c.refused);
            // The error code is checked too, so that a different database error cannot pass for a
            // refused duplicate.
            EXPECT_EQ(error.nativeError(), db::kNativeDuplicate);
        }
    }
    // Three timetables from the fixture and the two accepted names, "Other" in Second and "T2" in
    // Main.
    EXPECT_EQ(f.count("URNIKI"), 5);
    // A refused name leaves no frames behind.
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA NOT IN (SELECT ID FROM URNIKI)"), 0);
}

TEST_F(SelectionProject, DeletingATimetableTakesItsLessonsFramesAndValidityAlong) {
    Lesson(1, 1, "a");
    Lesson(2, 1, "a");
    // The frames are inserted by hand, since only StoreTimetable creates them. Both timetables get
    // the same row, so a delete that ignored the timetable would show.
    f.insert("ODDELKI_OKVIR", {{"ID_URNIKA", 1}, {"ID_ODDELKA", 1}, {"DAN", 1}, {"ID_TURNUSA", 1}});
    f.insert("ODDELKI_OKVIR", {{"ID_URNIKA", 2}, {"ID_ODDELKA", 1}, {"DAN", 1}, {"ID_TURNUSA", 1}});
    f.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", 1}, {"VELJA_OD", "2026-09-01"}});
    // Timetable 1 has a validity row and is deleted all the same: DeleteTimetable does not refuse
    // a scheduled timetable itself. That question belongs to CheckTimetableUnscheduled, which a
    // caller has to ask beforehand.
    DeleteTimetable(f.db(), 1);
    EXPECT_EQ(f.count("URNIKI", "ID = 1"), 0);
    EXPECT_EQ(f.count("TERMINI", "ID_URNIKA = 1"), 0);
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA = 1"), 0);
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA"), 0);
    EXPECT_EQ(f.count("TERMINI", "ID_URNIKA = 2"), 1);
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA = 2"), 1);
}

TEST_F(SelectionProject, OnlyAScheduledTimetableRefusesACopyOfATurnAnUnschedulingAndADelete) {
    // A row in VELJAVNOST_URNIKA is what makes a timetable scheduled.
    f.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", 2}, {"VELJA_OD", "2026-09-01"}});
    const struct {
        ScheduledRefusal action;
        const char* text;
    } cases[] = {{ScheduledRefusal::CopyTurn, kTextTurnCopyScheduled},
                 {ScheduledRefusal::DeleteTurn, kTextDeleteScheduled},
                 {ScheduledRefusal::Delete, kTextDeleteScheduled}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The current timetable 1 is not scheduled; the validity of timetable 2 is its own.
        EXPECT_EQ(CheckTimetableUnscheduled(f.db(), 1, "T", c.action).kind,
                  core::Outcome::Kind::Unchanged);
        const core::Outcome refused = CheckTimetableUnscheduled(f.db(), 2, "Other", c.action);
        EXPECT_TRUE(refused.refused());
        EXPECT_EQ(refused.text, QString::fromLatin1(c.text));
        // The name travels apart from the text, as the argument of the message, so the text can be
        // compared with the plain constant.
        EXPECT_EQ(refused.argument.toString(), "Other");
    }
}

TEST_F(SelectionProject, UnschedulingATurnTakesItsLessonsAndPermanentOnesOnlyWhenAsked) {
    for (const bool permanent : {false, true}) {
        SCOPED_TRACE(permanent);
        // Without this the second pass would add to what the first one left, and the untouched
        // turn would read "aarrss" instead of "ars".
        f.db().execute("DELETE FROM TERMINI");
        for (const char* type : {"a", "r", "s"}) {
            Lesson(1, 1, type);
            Lesson(1, 2, type);
            Lesson(2, 1, type);
        }
        UnscheduleTurn(f.db(), 1, 1, permanent);
        // Type s is the permanent lesson. Types a and r go in both passes, s only in the second.
        EXPECT_EQ(Types(1, 1), permanent ? "" : "s");
        EXPECT_EQ(Types(1, 2), "ars");
        EXPECT_EQ(Types(2, 1), "ars");
    }
}

TEST_F(SelectionProject, AFailedUnschedulingLeavesEveryLesson) {
    for (const char* type : {"a", "s"}) Lesson(1, 1, type);
    // The trigger lets the lesson of type a go and aborts at s. Both must still be there
    // afterwards, so the removal has to be undone as a whole.
    f.db().execute(
        "CREATE TRIGGER fail BEFORE DELETE ON TERMINI WHEN OLD.TIP = 's' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Permanent lessons are asked for because otherwise the s lesson would not be deleted and the
    // trigger would never fire.
    EXPECT_THROW(UnscheduleTurn(f.db(), 1, 1, true), db::DbError);
    EXPECT_EQ(Types(1, 1), "as");
}

TEST_F(SelectionProject, LessonsWithoutADayAreRemovedFromEveryTimetable) {
    Lesson(1, 1, "a", 0);
    Lesson(3, 1, "a", -1);
    Lesson(1, 1, "a", 1);
    // No timetable is passed: the lessons removed here belong to timetables 1 and 3, which are in
    // different arrangements.
    RemoveLessonsWithoutDay(f.db());
    EXPECT_EQ(f.count("TERMINI"), 1);
    EXPECT_EQ(f.count("TERMINI", "DAN = 1"), 1);
}

TEST_F(SelectionProject, TheTurnAfterACopyIsFoundAnywhereInTheList) {
    // A third turn gives a target behind the source II as well as one before it, so a search in
    // one direction from the current row would miss one of them.
    f.insert("TURNUSI", {{"ID", 3}, {"OZNAKA", "III"}});
    db::Recordset turns;
    OpenSelectionTurns(turns, f.db(), false);
    const struct {
        int target;
        bool found;
        const char* label;
    } cases[] = {{1, true, "I"}, {3, true, "III"}, {99, false, "II"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // The case before left the cursor on its own target, so each case first returns to the
        // same source turn.
        turns.moveFirst();
        turns.find(db::Criteria::eq("ID", 2));  // the combo shows the source turn II
        // For the unknown turn 99 the result is false and the cursor stays on II, so the combo
        // keeps a valid turn.
        EXPECT_EQ(FindTurn(turns, c.target), c.found);
        EXPECT_EQ(turns.value("OZNAKA").toString(), c.label);
    }
}

TEST_F(SelectionProject, UnassignedSubjectsOfTheTurnAndOfAllTurnsAreListedPerUnit) {
    // The lines are sorted by subject and then by unit. Three subjects of $X for two units make
    // six.
    const QStringList allTurns = {"1A - ANG", "1B - ANG", "1A - MAT",
                                  "1B - MAT", "1A - SLO", "1B - SLO"};
    EXPECT_EQ(ListUnassignedSubjects(f.db(), 1, 1), allTurns);
    // MAT alone is taught in turn II only.
    QStringList turnTwo = ListUnassignedSubjects(f.db(), 1, 2);
    // The entries of the turn itself come first, then those of all turns. Turn II therefore has 2
    // + 6 = 8 lines, with MAT listed twice for each unit.
    EXPECT_EQ(turnTwo.mid(0, 2), QStringList({"1A - MAT", "1B - MAT"}));
    EXPECT_EQ(turnTwo.mid(2), allTurns);
    // Arrangement 2 has a unit but no program, so there is nothing to list.
    EXPECT_TRUE(ListUnassignedSubjects(f.db(), 2, 1).isEmpty());

    // A teacher for ANG of $X takes its two lines away; a row without a teacher does not.
    f.insert("UCITELJI", {{"ID", 7}, {"OZNAKA", "T7"}});
    for (const QVariant teacher : {QVariant(), QVariant(7)}) {
        // The row of the pass before is removed, so that the second pass sees the one with the
        // teacher alone.
        f.db().execute("DELETE FROM RAZPORED");
        f.insert("RAZPORED", {{"ID_PREDMETNIKA", 1},
                              {"ID_SKUPINE_ODDELKOV", 30},
                              {"ID_PROGRAMA", 50},
                              {"ID_SKUPINE_PREDMETOV", 200},
                              {"ID_PREDMETA", 102},
                              {"ID_PREDMETI_V_SKUPINI", 2102},
                              {"ID_UCITELJA", teacher},
                              {"ID_TURNUSA", 0}});
        // The assignment is made for the group $1AB, so one row with a teacher covers ANG for both
        // 1A and 1B: 6 - 2 = 4.
        EXPECT_EQ(ListUnassignedSubjects(f.db(), 1, 1).size(), teacher.isNull() ? 6 : 4);
    }
}

}  // namespace
}  // namespace dd::timetable
