// Picking up, dropping, chain swaps, the history and saving, played on the small school
// without windows.

#include <gtest/gtest.h>

#include "board/BoardController.h"
#include "board/BoardSchool.h"
#include "board/RoomAssignment.h"

using namespace dd::board;
using namespace dd::timetable;
using dd::board::test::BoardSchool;

namespace {

const QString kFlagsZero =
    " AND ODDELEK_NASTISNJEN = 0 AND PROSTOR_NATISNJEN = 0 AND UCITELJ_NATISNJEN = 0";

// The room dialog as a planner uses it: the room with this label for one row, then Confirm.
std::function<bool(bool)> ChooseRoom(BoardSchool& s, int row, const QString& label) {
    return [&s, row, label](bool potrjevanje) {
        RoomAssignment dialog(s.m, potrjevanje);
        dialog.LoadRows();
        dialog.SelectedRow = row - 1;
        dialog.ShowRowRoom();
        for (std::size_t k = 0; k < s.m.RoomList.size(); ++k)
            if (s.m.RoomList[k].Oznaka == label) dialog.ChooseRoom(static_cast<int>(k));
        if (!dialog.Confirm().isEmpty()) return false;
        return dialog.Shrani;
    };
}

TEST(BoardMoves, SingleMoveIsWrittenAtOnce) {
    BoardSchool s;
    s.show();
    const int mat = s.at("5A", 1, 1);
    ASSERT_TRUE(s.pick("5A", 1, 1));
    EXPECT_TRUE(s.board.state().Carrying);
    EXPECT_EQ(s.view.historyLines, 1);
    s.board.Moves().Drop(3, 5);
    EXPECT_EQ(s.stored(s.mat, 3, 5, " AND TIP = 'r' AND ID_PROSTORA = 10" + kFlagsZero), 1);
    EXPECT_EQ(s.stored(s.mat, 1, 1), 0);
    EXPECT_FALSE(s.view.barVisible);
    EXPECT_EQ(s.m.ChangeCount, 0);
    EXPECT_FALSE(s.board.state().Carrying);
    EXPECT_TRUE(s.view.mainEnabled);
    // The model follows: the unit, the teacher and the room at the new cell, none at the old.
    EXPECT_EQ(s.at("5A", 3, 5), mat);
    EXPECT_EQ(s.at("5A", 1, 1), 0);
    EXPECT_EQ(s.m.ModelTeachers[s.teacherIx("T1")].Occupancy(3, 5).Termin, mat);
    EXPECT_EQ(s.m.ModelTeachers[s.teacherIx("T1")].Occupancy(1, 1).Termin, 0);
    EXPECT_EQ(s.m.ModelRooms[s.roomIx("R1")].Occupancy(3, 5).Termin, mat);
    // With "Permanent" on, the move writes TIP 's'.
    s.board.Commands().KeyDown(kKeyF5, 0);
    ASSERT_TRUE(s.pick("5A", 3, 5));
    s.board.Moves().Drop(3, 6);
    EXPECT_EQ(s.stored(s.mat, 3, 6, " AND TIP = 's'"), 1);
}

// The pointer leaves a cell on its way to the side panel: the panel keeps that cell until the
// pointer strays from the way, then clears once, as leaving the cells does; a lesson in the
// carrier, or a pointer going elsewhere, clears it at once.
TEST(BoardMoves, SidePanelKeepsTheCellOnlyOnTheWayToIt) {
    BoardSchool s;
    s.show();
    BoardMoves& moves = s.board.Moves();
    const BoardPageState& st = s.board.state();
    const int mat = s.at("5A", 1, 1);
    moves.HoverCell(1, 1, mat, s.m.ModelTermini[mat].Block);
    ASSERT_EQ(s.view.sideCells, 1);
    moves.ClearHover(true);
    moves.ClearHover(true);
    EXPECT_EQ(s.view.sideClears, 0);
    EXPECT_TRUE(st.SideKept);
    EXPECT_EQ(st.HoverDay, 0);  // F2 no longer acts on the cell left
    moves.ClearHover(false);
    moves.ClearHover(false);
    EXPECT_EQ(s.view.sideClears, 1);
    EXPECT_FALSE(st.SideKept);

    // A new cell shows itself and ends the keeping; straight elsewhere clears.
    moves.HoverCell(1, 2, 0, 0);
    moves.ClearHover(true);
    moves.HoverCell(1, 1, mat, s.m.ModelTermini[mat].Block);
    EXPECT_FALSE(st.SideKept);
    moves.ClearHover(false);
    EXPECT_EQ(s.view.sideClears, 2);

    // While a lesson is carried the panel shows the carrier's target; nothing is kept.
    moves.HoverCell(1, 1, mat, s.m.ModelTermini[mat].Block);
    ASSERT_TRUE(s.pick("5A", 1, 1));
    moves.ClearHover(true);
    EXPECT_FALSE(st.SideKept);
    EXPECT_EQ(s.view.sideClears, 3);
}

TEST(BoardMoves, ObstructionsAreNamedAndNothingMoves) {
    struct Case {
        QString unit;
        int fromDay, fromPeriod, toDay, toPeriod;
        QString warning;
    };
    const Case cases[] = {
        // one permanent lesson
        {"5A", 1, 1, 1, 7, "Obstructing units: 5A"},
        // a teacher's lesson and a room's lesson, in the order found
        {"7A", 4, 5, 2, 1, "Obstructing units: 5A, (6A,6B)"},
        // another lesson of the carried block: nothing, silently
        {"5A", 1, 1, 2, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning.toStdString());
        BoardSchool s;
        s.show();
        ASSERT_TRUE(s.pick(c.unit, c.fromDay, c.fromPeriod));
        s.board.Moves().Drop(c.toDay, c.toPeriod);
        EXPECT_EQ(s.view.warning, c.warning);
        EXPECT_EQ(s.m.ChangeCount, 1);
        EXPECT_TRUE(s.board.state().Carrying);
        EXPECT_EQ(s.m.PendingChanges[1].Day, 0);
    }
}

TEST(BoardMoves, BlockIsRefusedPastPeriod15AndOverItsOwnPlace) {
    BoardSchool s;
    s.show();
    s.board.Commands().KeyDown(kKeyCtrl, 0);
    ASSERT_TRUE(s.pick("5A", 5, 2));
    EXPECT_EQ(s.m.Board.CarriedPeriods, 3);
    EXPECT_EQ(s.view.carrierPeriods, 3);
    EXPECT_FALSE(s.view.replacementEnabled);
    s.board.Moves().Drop(1, 14);
    EXPECT_EQ(s.view.warning, "Block of periods can not be put here.");
    s.view.warning.clear();
    s.board.Moves().Drop(5, 3);
    EXPECT_EQ(s.view.warning, "Block of periods can not be put here.");
    s.view.warning.clear();
    s.board.Moves().Drop(1, 0);  // Monday 1 holds MAT: blocks are never swapped
    EXPECT_EQ(s.view.warning, "Block of periods can not be put here.");
    EXPECT_EQ(s.m.ChangeCount, 1);
    s.board.Moves().Drop(1, 13);
    EXPECT_EQ(s.m.ChangeCount, 0);
    for (int p = 13; p <= 15; ++p) EXPECT_EQ(s.stored(s.fiz, 1, p), 1) << p;
    for (int p = 2; p <= 4; ++p) EXPECT_EQ(s.stored(s.fiz, 5, p), 0) << p;
    EXPECT_EQ(s.at("5A", 5, 2), 0);
    EXPECT_NE(s.at("5A", 1, 15), 0);
}

TEST(BoardMoves, ReservedCellAsksFirst) {
    BoardSchool s;
    s.ins("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 1}, {"DAN", 3}, {"URA", 6}});
    s.show();
    ASSERT_TRUE(s.pick("5A", 1, 1));
    s.messages.answers = {1};  // No
    s.board.Moves().Drop(3, 6);
    ASSERT_EQ(s.messages.asked,
              QStringList{"The period is reserved.\r\nDo you still want to continue?"});
    EXPECT_EQ(s.view.beeps, 1);
    EXPECT_EQ(s.m.ChangeCount, 1);
    EXPECT_EQ(s.stored(s.mat, 3, 6), 0);
    s.messages.answers = {0};  // Yes
    s.board.Moves().Drop(3, 6);
    EXPECT_EQ(s.m.ChangeCount, 0);
    EXPECT_EQ(s.stored(s.mat, 3, 6), 1);
}

// MAT (Mon 1) onto SLO (Wed 2), SLO to Thu 8.
void PlayChain(BoardSchool& s) {
    s.show();
    ASSERT_TRUE(s.pick("5A", 1, 1));
    s.board.Moves().Drop(3, 2);
    ASSERT_EQ(s.m.ChangeCount, 2);
    ASSERT_EQ(s.view.carrierShown, true);
    s.board.Moves().Drop(4, 8);
}

TEST(BoardMoves, ChainWaitsOnTheWarningBarAndF12SavesIt) {
    BoardSchool s;
    const int matLesson = [&] {
        s.show();
        return s.at("5A", 1, 1);
    }();
    PlayChain(s);
    EXPECT_TRUE(s.view.barVisible);
    EXPECT_FALSE(s.view.barReplacement);
    EXPECT_EQ(s.view.historyLines + s.view.placementLines, 3);
    EXPECT_FALSE(s.board.state().Carrying);
    EXPECT_FALSE(s.board.state().PopupAllowed);
    EXPECT_TRUE(s.m.Board.ShowPendingChanges);
    EXPECT_EQ(s.stored(s.slo, 4, 8), 0);  // nothing written yet
    s.board.Commands().KeyDown(kKeyF12, 0);
    EXPECT_FALSE(s.view.barVisible);
    EXPECT_EQ(s.m.ChangeCount, 0);
    EXPECT_EQ(s.stored(s.mat, 3, 2), 1);
    EXPECT_EQ(s.stored(s.slo, 4, 8), 1);
    EXPECT_EQ(s.stored(s.mat, 1, 1), 0);
    EXPECT_EQ(s.stored(s.slo, 3, 2), 0);
    EXPECT_EQ(s.at("5A", 3, 2), matLesson);
    EXPECT_EQ(s.at("5A", 1, 1), 0);
    EXPECT_EQ(s.m.ModelTeachers[s.teacherIx("T2")].Occupancy(3, 2).Termin, 0);
    EXPECT_TRUE(s.view.mainEnabled);
}

TEST(BoardMoves, EscOnTheBarUndoesTheLastPlacementThenStepsBack) {
    BoardSchool s;
    PlayChain(s);
    s.board.Commands().KeyDown(kKeyEsc, 0);
    EXPECT_FALSE(s.view.barVisible);
    EXPECT_TRUE(s.board.state().Carrying);
    EXPECT_EQ(s.m.ChangeCount, 2);
    EXPECT_EQ(s.m.PendingChanges[2].Day, 0);
    EXPECT_EQ(s.m.PendingChanges[1].Day, 3);
    EXPECT_EQ(s.view.placementLines, 0);
    s.board.Commands().KeyDown(kKeyEsc, 0);  // the bar is hidden now: step back
    EXPECT_EQ(s.m.ChangeCount, 1);
    EXPECT_EQ(s.m.PendingChanges[1].Day, 0);
    EXPECT_EQ(s.view.historyLines, 1);
    EXPECT_EQ(s.f.count("TERMINI", "DAN = 3 AND URA = 2"), 1);  // SLO still stored there
    s.board.History().RollBack(0, true);
    EXPECT_FALSE(s.board.state().Carrying);
    EXPECT_FALSE(s.view.carrierShown);
}

TEST(BoardMoves, LessonFromTheListIsInsertedAndTakenBack) {
    BoardSchool s;
    s.show();
    const int nem = s.blockOf("NEM", "5A");
    ASSERT_EQ(s.m.ModelBlocks[nem].HoursLeft, 2);
    ASSERT_TRUE(s.board.Moves().NerazporejeniClick(nem));
    EXPECT_EQ(s.m.PendingChanges[1].Termin, kScratchTermin);
    s.board.Moves().Drop(3, 8);
    // One row per block row; the group $G gave its first free member, R2.
    EXPECT_EQ(s.stored(s.nem1, 3, 8, " AND ID_PROSTORA = 10 AND TIP = 'r'" + kFlagsZero), 1);
    EXPECT_EQ(s.stored(s.nem2, 3, 8, " AND ID_PROSTORA = 11"), 1);
    EXPECT_EQ(s.m.ModelBlocks[nem].HoursLeft, 1);
    const int placed = s.at("5A", 3, 8);
    ASSERT_GT(placed, 0);
    EXPECT_GT(s.m.ModelTermini[placed].Rows[2].LessonId, 0);
    EXPECT_EQ(s.m.ModelRooms[s.roomIx("R2")].Occupancy(3, 8).Termin, placed);

    // Dropped on the marked unscheduled list: the rows go and the period is to place again.
    ASSERT_TRUE(s.pick("5A", 3, 8));
    s.view.listMarked = true;
    s.board.Moves().Drop(0, 0);
    EXPECT_EQ(s.stored(s.nem1, 3, 8), 0);
    EXPECT_EQ(s.stored(s.nem2, 3, 8), 0);
    EXPECT_EQ(s.m.ModelBlocks[nem].HoursLeft, 2);
    EXPECT_EQ(s.at("5A", 3, 8), 0);
    EXPECT_FALSE(s.view.listMarked);

    // A lesson from the list put straight back writes nothing.
    ASSERT_TRUE(s.board.Moves().NerazporejeniClick(nem));
    s.view.listMarked = true;
    s.board.Moves().Drop(0, 0);
    EXPECT_EQ(s.m.ChangeCount, 0);
    EXPECT_EQ(s.m.ModelBlocks[nem].HoursLeft, 2);
}

TEST(BoardMoves, RoomGroupWithoutAFreeMemberRefusesTheLesson) {
    BoardSchool s;
    s.show();
    ASSERT_TRUE(s.board.Moves().NerazporejeniClick(s.blockOf("NEM", "5A")));
    s.board.Moves().Drop(1, 3);  // R2 holds ANG, R3 is reserved
    EXPECT_EQ(s.view.warning, "All rooms in the group are occupied.");
    EXPECT_EQ(s.m.ChangeCount, 1);
    EXPECT_EQ(s.f.count("TERMINI", "ID_RAZPOREDA IN (?, ?)", {s.nem1, s.nem2}), 0);
}

TEST(BoardMoves, FailedSaveKeepsModelDatabaseAndHistory) {
    BoardSchool s;
    PlayChain(s);
    ASSERT_TRUE(s.view.barVisible);
    // The second lesson's row refuses to be written.
    s.f.db().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TERMINI WHEN OLD.ID_RAZPOREDA = %1 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
            .arg(s.slo));
    const int mat = s.m.PendingChanges[1].Termin;
    s.board.Commands().KeyDown(kKeyF12, 0);
    EXPECT_TRUE(s.messages.modes.contains(dd::core::kMsgCurrentError));
    EXPECT_EQ(s.stored(s.mat, 1, 1), 1);  // the first move was rolled back with the second
    EXPECT_EQ(s.stored(s.mat, 3, 2), 0);
    EXPECT_EQ(s.at("5A", 1, 1), mat);
    EXPECT_EQ(s.m.ModelTermini[mat].Day, 1);
    EXPECT_EQ(s.m.ChangeCount, 2);
    EXPECT_TRUE(s.view.barVisible);
    // Once the database takes it, the same history saves.
    s.f.db().execute("DROP TRIGGER refuse");
    s.board.Commands().KeyDown(kKeyF12, 0);
    EXPECT_EQ(s.stored(s.mat, 3, 2), 1);
    EXPECT_EQ(s.stored(s.slo, 4, 8), 1);
}

TEST(BoardMoves, FailedSingleMoveKeepsTheLessonCarried) {
    BoardSchool s;
    s.show();
    s.f.db().execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON TERMINI BEGIN SELECT RAISE(ABORT, 'x'); END");
    ASSERT_TRUE(s.pick("5A", 1, 1));
    s.board.Moves().Drop(3, 5);
    EXPECT_TRUE(s.messages.modes.contains(dd::core::kMsgCurrentError));
    EXPECT_EQ(s.m.ChangeCount, 1);
    EXPECT_EQ(s.m.PendingChanges[1].Day, 0);
    EXPECT_TRUE(s.board.state().Carrying);
    EXPECT_EQ(s.at("5A", 3, 5), 0);
}

TEST(BoardMoves, RoomChangeOfOneLessonWritesThatLessonAlone) {
    BoardSchool s;
    s.show();
    // A block of three carried with Ctrl leaves CarriedPeriods at 3.
    s.board.Commands().KeyDown(kKeyCtrl, 0);
    ASSERT_TRUE(s.pick("5A", 5, 2));
    s.board.Moves().Drop(1, 12);
    ASSERT_EQ(s.m.Board.CarriedPeriods, 3);
    // F2 over the first of them: R1 for its one row.
    const int lesson = s.at("5A", 1, 12);
    s.board.Moves().HoverCell(1, 12, lesson, s.m.ModelTermini[lesson].Block);
    s.view.roomDialog = ChooseRoom(s, 1, "R1");
    s.board.Commands().KeyDown(kKeyF2, 0);
    EXPECT_EQ(s.stored(s.fiz, 1, 12, " AND ID_PROSTORA = 10"), 1);
    EXPECT_EQ(s.stored(s.fiz, 1, 13, " AND ID_PROSTORA IS NULL"), 1);
    EXPECT_EQ(s.stored(s.fiz, 1, 14, " AND ID_PROSTORA IS NULL"), 1);
    EXPECT_EQ(s.m.ModelTermini[lesson].Rows[1].Room, s.roomIx("R1"));
    EXPECT_EQ(s.m.ChangeCount, 0);
    EXPECT_EQ(s.m.Board.ActiveBlock, 0);
}

TEST(BoardMoves, ChainFromTheListClearsTheOldPlaceOfTheDisplacedLesson) {
    BoardSchool s;
    s.show();
    const int mat = s.at("5A", 2, 1);
    // NEM from the list onto MAT of Tuesday 1; MAT to Thursday 9.
    ASSERT_TRUE(s.board.Moves().NerazporejeniClick(s.blockOf("NEM", "5A")));
    s.board.Moves().Drop(2, 1);
    ASSERT_EQ(s.m.ChangeCount, 2);
    s.board.Moves().Drop(4, 9);
    ASSERT_TRUE(s.view.barVisible);
    s.board.History().PotrditevSprememb(true);
    EXPECT_EQ(s.stored(s.nem1, 2, 1, " AND ID_PROSTORA = 10"), 1);
    EXPECT_EQ(s.stored(s.nem2, 2, 1, " AND ID_PROSTORA = 12"), 1);  // R2 holds ANG
    EXPECT_EQ(s.stored(s.mat, 4, 9), 1);
    EXPECT_EQ(s.stored(s.mat, 2, 1), 0);
    // MAT's teacher is free at its old place, and busy at the new one.
    EXPECT_EQ(s.m.ModelTeachers[s.teacherIx("T1")].Occupancy(2, 1).Termin, 0);
    EXPECT_EQ(s.m.ModelTeachers[s.teacherIx("T1")].Occupancy(4, 9).Termin, mat);
    EXPECT_NE(s.at("5A", 2, 1), mat);
    EXPECT_EQ(s.at("5A", 4, 9), mat);
}

TEST(BoardMoves, HistoryDoubleClickKeepsThatManyEntries) {
    BoardSchool s;
    s.show();
    ASSERT_TRUE(s.pick("5A", 1, 1));
    s.board.Moves().Drop(3, 2);  // MAT onto SLO
    s.board.Moves().Drop(1, 1);  // SLO onto MAT's old place: free again
    ASSERT_TRUE(s.view.barVisible);
    s.board.History().PotrditevSprememb(false);
    ASSERT_EQ(s.m.ChangeCount, 2);
    s.board.History().RollBack(0 + 1, true);  // the first line double-clicked
    EXPECT_EQ(s.m.ChangeCount, 1);
    EXPECT_EQ(s.m.PendingChanges[1].Day, 0);
    EXPECT_TRUE(s.board.state().Carrying);
    EXPECT_EQ(s.m.ModelSubjectGroups[s.m.ModelBlocks[s.m.PendingChanges[1].Block].SubjectGroup],
              "MAT");
}

}  // namespace
