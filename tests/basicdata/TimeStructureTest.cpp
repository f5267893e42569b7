// The time structure's logic without a window: the default norms' rules, and the save of
// turns and shifts with its first-period rows, the units moved off a removed shift, the
// cascades of a removed turn and the whole save undone when one statement fails.

#include <gtest/gtest.h>

#include "basicdata/TimeStructure.h"
#include "core/MBaza.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "support/SeededProject.h"

using namespace dd;
using basicdata::TurnsAndShifts;

namespace {

// These are positions in the turns and shifts of TurnsAndShifts, not database ids: turn 2 is II,
// shift 1 is B, and shift 0 is A. TurnId and ShiftId turn a position into the id of its row.
constexpr int kTurnII = 2;
constexpr int kShiftB = 1;

// The tests start from what the project holds and change single ticks. This matters because a save
// takes the whole choice: a stored turn or shift without a tick is removed.
TurnsAndShifts stored(db::Connection& conn) {
    return basicdata::StoredTurnsAndShifts(conn);
}

TEST(TimeStructureTest, DefaultNormsAreNormalised) {
    // A maximum of 0 gives 28. An empty minimum, or one above the maximum, becomes half the
    // maximum rounded down: 25 with 40 gives 12, and 1 gives 0. A minimum within the maximum, such
    // as 7 of 20, stays.
    const struct {
        const char* max;
        const char* min;
        int wantMax;
        int wantMin;
    } cases[] = {{"0", "", 28, 14},    {"28", "", 28, 14}, {"10", "", 10, 5},
                 {"25", "40", 25, 12}, {"1", "", 1, 0},    {"20", "7", 20, 7}};
    for (const auto& c : cases) {
        const basicdata::DefaultNorms norms = basicdata::NormaliseDefaultNorms(c.max, c.min);
        EXPECT_EQ(norms.max, c.wantMax) << c.max << " " << c.min;
        EXPECT_EQ(norms.min, c.wantMin) << c.max << " " << c.min;
    }
}

TEST(TimeStructureTest, NewTurnsAndShiftsGetOneFirstPeriodRowPerPair) {
    test::SeededProject project;
    // The flag belongs to state shared by the whole process, so it is brought in line with this
    // project first. Only then does its change after the save prove anything.
    core::UpdateSingleTurnFlag();
    ASSERT_TRUE(core::Project().singleTurn);
    TurnsAndShifts chosen = stored(project.db());
    ASSERT_TRUE(chosen.turns[0] && chosen.turns[1] && chosen.shifts[0]);
    chosen.turns[kTurnII] = true;
    chosen.shifts[kShiftB] = true;
    basicdata::SaveTurnsAndShifts(project.db(), chosen, {30, 10});

    EXPECT_EQ(project.count("TURNUSI", "OZNAKA = 'II'"), 1);
    EXPECT_EQ(project.count("IZMENE", "OZNAKA = 'B'"), 1);
    // Every pair of the three turns and two shifts, the turn I / shift A row kept.
    EXPECT_EQ(project.count("IZMENA_TURNUS"), 5);
    // The new rows begin with period 1 on all five days, as the row kept from before does.
    EXPECT_EQ(project.count("IZMENA_TURNUS",
                            "PRVA_URA_PON = 1 AND PRVA_URA_TOR = 1 AND PRVA_URA_SRE = 1 AND "
                            "PRVA_URA_CET = 1 AND PRVA_URA_PET = 1"),
              5);
    EXPECT_EQ(project.count("IZMENA_TURNUS", "ID_IZMENE = ?",
                            {basicdata::ShiftId(project.db(), kShiftB)}),
              3);
    EXPECT_EQ(project.count("IZMENA_TURNUS", "ID_TURNUSA = ?",
                            {basicdata::TurnId(project.db(), kTurnII)}),
              2);
    // With turn II added the project has more than a single turn, and the save itself has to
    // refresh the flag.
    EXPECT_FALSE(core::Project().singleTurn);
    EXPECT_EQ(core::ReadIniAttribute("Privzet normativ max"), "30");
    EXPECT_EQ(core::ReadIniAttribute("Privzet normativ min"), "10");
}

TEST(TimeStructureTest, RemovedShiftsMoveTheirUnitsToAAndRemovedTurnsTakeTheirRows) {
    test::SeededProject project;
    TurnsAndShifts chosen = stored(project.db());
    chosen.turns[kTurnII] = true;
    chosen.shifts[kShiftB] = true;
    basicdata::SaveTurnsAndShifts(project.db(), chosen, {});
    // The ids can be read only after the first save, which creates the rows of turn II and shift
    // B.
    const int turn = basicdata::TurnId(project.db(), kTurnII);
    const int shift = basicdata::ShiftId(project.db(), kShiftB);
    const int arrangement = project.arrangement("2026");
    const int unit = project.unit("1A");
    project.insert("ODDELKI_V_PREDMETNIKU",
                   {{"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", arrangement}, {"ID_IZMENE", shift}});
    const int timetable = project.timetable(arrangement, "Draft");
    // This row names turn id 1 and not the turn to be removed, so it must still be there at the
    // end.
    project.insert("ODDELKI_OKVIR", {{"ID_URNIKA", timetable},
                                     {"ID_ODDELKA", unit},
                                     {"DAN", 1},
                                     {"ID_TURNUSA", 1},
                                     {"PRVA_URA", 2}});
    const int program = int(project.insert("PROGRAMI", {{"OZNAKA", "P"}}));
    project.insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", program},
                                           {"ID_SKUPINE_PREDMETOV", project.subject("MAT")},
                                           {"ID_TURNUSA", turn}});
    const int row = project.arrangementRow(arrangement, project.teacher("T"));
    // The lesson itself lies in the removed turn, while its arrangement row does not depend on a
    // turn. Only the lesson may go.
    project.insert("TERMINI", {{"ID_URNIKA", timetable},
                               {"ID_RAZPOREDA", row},
                               {"DAN", 1},
                               {"URA", 1},
                               {"ID_TURNUSA", turn}});
    EXPECT_EQ(basicdata::ShiftEnrolments(project.db(), shift), 1);
    EXPECT_EQ(basicdata::TurnProgramLines(project.db(), turn), 1);
    // The lesson exists, but its timetable is still a draft, so it does not stand in the way of
    // removing the turn.
    EXPECT_EQ(basicdata::ScheduledTurnLessons(project.db(), turn), 0);

    // Unticking asks while lines or units use the turn or shift; confirmed, it stands.
    const core::Outcome turnAnswer = basicdata::UntickTurn(project.db(), kTurnII, false);
    EXPECT_EQ(turnAnswer.kind, core::Outcome::Kind::Ask);
    // The text keeps its # and the name of the turn travels apart from it, as the argument.
    EXPECT_EQ(turnAnswer.text, "Confirm deletion of turn #.");
    EXPECT_EQ(turnAnswer.argument.toString(), core::TurnNames(kTurnII));
    EXPECT_EQ(basicdata::UntickTurn(project.db(), kTurnII, true).kind, core::Outcome::Kind::Saved);
    const core::Outcome shiftAnswer = basicdata::UntickShift(project.db(), kShiftB, false);
    EXPECT_EQ(shiftAnswer.kind, core::Outcome::Kind::Ask);
    EXPECT_EQ(shiftAnswer.argument.toString(), core::ShiftNames(kShiftB));
    EXPECT_EQ(basicdata::UntickShift(project.db(), kShiftB, true).kind, core::Outcome::Kind::Saved);
    // A turn with lessons in a scheduled timetable is refused, confirmed or not.
    project.db().execute("INSERT INTO VELJAVNOST_URNIKA (ID_URNIKA) VALUES (?)", {timetable});
    // The validity row just added makes the timetable a scheduled one. The same confirmed call was
    // accepted a moment ago, so the refusal comes before the question and a confirmation can not
    // pass it.
    const core::Outcome refused = basicdata::UntickTurn(project.db(), kTurnII, true);
    EXPECT_EQ(refused.kind, core::Outcome::Kind::Refused);
    EXPECT_EQ(refused.text, "Turn can not be removed. It appears in a scheduled timetable.");
    // The timetable goes back to being a draft, so the save below meets the state in which
    // unticking was allowed.
    project.db().execute("DELETE FROM VELJAVNOST_URNIKA", QVariantList{});

    chosen.turns[kTurnII] = false;
    chosen.shifts[kShiftB] = false;
    basicdata::SaveTurnsAndShifts(project.db(), chosen, {});
    // The enrolment was made with shift B and now has shift id 1, which is A. The unit stays
    // enrolled although its shift is gone.
    EXPECT_EQ(project.count("ODDELKI_V_PREDMETNIKU", "ID_IZMENE = 1"), 1);
    EXPECT_EQ(project.count("IZMENE"), 1);
    EXPECT_EQ(project.count("TURNUSI"), 2);
    EXPECT_EQ(project.count("IZMENA_TURNUS"), 1);
    // The program line and the lesson named the removed turn and go with it, unlike the
    // ODDELKI_OKVIR row, which names another turn.
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 0);
    EXPECT_EQ(project.count("TERMINI"), 0);
    EXPECT_EQ(project.count("ODDELKI_OKVIR"), 1);
    EXPECT_TRUE(core::Project().singleTurn);
}

TEST(TimeStructureTest, AFailingStatementUndoesTheWholeSave) {
    test::SeededProject project;
    // The trigger makes every insert into INI fail, which gives the save a statement that can not
    // succeed without touching the tables of turns and shifts.
    project.db().execute(
        "CREATE TRIGGER BROKEN BEFORE INSERT ON INI BEGIN SELECT RAISE(ABORT, 'no'); END");
    TurnsAndShifts chosen = stored(project.db());
    chosen.turns[kTurnII] = true;
    chosen.shifts[kShiftB] = true;
    EXPECT_THROW(basicdata::SaveTurnsAndShifts(project.db(), chosen, {}), db::DbError);
    // The counts are those from before the save: turns 0 and I, shift A and their single
    // first-period row. Turns, shifts and settings therefore have to be written in one
    // transaction.
    EXPECT_EQ(project.count("TURNUSI"), 2);
    EXPECT_EQ(project.count("IZMENE"), 1);
    EXPECT_EQ(project.count("IZMENA_TURNUS"), 1);
}

TEST(TimeStructureTest, StartingPeriodsAreListedAndStoredByLabel) {
    test::SeededProject project;
    TurnsAndShifts chosen = stored(project.db());
    chosen.turns[kTurnII] = true;
    chosen.shifts[kShiftB] = true;
    basicdata::SaveTurnsAndShifts(project.db(), chosen, {});
    const int turnI = basicdata::TurnId(project.db(), 1);
    const int shiftA = basicdata::ShiftId(project.db(), 0);

    db::Recordset turns;
    basicdata::OpenStartTurns(turns, project.db());
    EXPECT_EQ(turns.recordCount(), 2);  // I and II, never 0
    db::Recordset shifts;
    basicdata::OpenShiftRows(shifts, project.db(), turnI);
    ASSERT_EQ(shifts.recordCount(), 2);
    EXPECT_EQ(shifts.value("OZNAKA").toString(), "A");
    EXPECT_EQ(shifts.value("URE_4_OZNAKA").toString(), "1");

    // Two periods with one label: the lower one; a label with an apostrophe is a value.
    project.db().execute("UPDATE URE SET OZNAKA = 'X''1' WHERE URA IN (3, 5)");
    // Period 16 does exist, but it lies outside 0 to 15. Its label Y therefore serves below as one
    // that can not be chosen.
    project.insert("URE", {{"URA", 16}, {"OZNAKA", "Y"}});
    EXPECT_EQ(basicdata::PeriodOfLabel(project.db(), "X'1"), 3);
    EXPECT_TRUE(
        basicdata::StoreStartingPeriods(project.db(), turnI, shiftA, {"0", "X'1", "2", "2", "X'1"})
            .stored());
    // The five labels become period numbers, one for each day: 0, X'1, 2, 2 and X'1 are stored as
    // 0, 3, 2, 2 and 3.
    EXPECT_EQ(project.count("IZMENA_TURNUS",
                            "ID_TURNUSA = ? AND ID_IZMENE = ? AND PRVA_URA_PON = 0 AND "
                            "PRVA_URA_TOR = 3 AND PRVA_URA_SRE = 2 AND PRVA_URA_CET = 2 AND "
                            "PRVA_URA_PET = 3",
                            {turnI, shiftA}),
              1);
    // A label of no period of 0 to 15 refuses the whole row, naming the label and its day; an
    // empty label refuses before any look-up.
    const core::Outcome unknown =
        basicdata::StoreStartingPeriods(project.db(), turnI, shiftA, {"1", "1", "1", "Y", "1"});
    EXPECT_TRUE(unknown.refused());
    // Fields are counted from 1, so the Y in fourth place gives 4.
    EXPECT_EQ(unknown.field, 4);
    EXPECT_EQ(unknown.argument.toString(), "Y");
    const core::Outcome empty =
        basicdata::StoreStartingPeriods(project.db(), turnI, shiftA, {"1", "Y", "1", "", "1"});
    EXPECT_EQ(empty.text, "Label should not be empty.");
    // Y stands second and the empty label fourth, yet the answer names the fourth. All labels are
    // checked for being empty before the first one is looked up.
    EXPECT_EQ(empty.field, 4);
    // Both refused calls had 1 for the first day. The 0 from the accepted call is still there, so
    // a refusal writes no part of the row.
    EXPECT_EQ(project.count("IZMENA_TURNUS", "ID_TURNUSA = ? AND PRVA_URA_PON = 0", {turnI}), 1);
}

}  // namespace
