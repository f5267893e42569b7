// The replacement search, the room assignment dialog's logic and the board's commands and
// keys, played on the small school without windows.

#include <gtest/gtest.h>

#include "board/BoardController.h"
#include "board/BoardSchool.h"
#include "board/RoomAssignment.h"
#include "core/MGlavni.h"

using namespace dd::board;
using namespace dd::timetable;
using dd::board::test::BoardSchool;

namespace {

int Cell(int day, int period) {
    return CellIndex(day, period);
}

int Index(const BoardSchool& s, const QString& label) {
    for (std::size_t k = 0; k < s.m.RoomList.size(); ++k)
        if (s.m.RoomList[k].Oznaka == label) return static_cast<int>(k);
    return -1;
}

TEST(Replacement, FindsSwapsInWeekOrderAndGoesOnAfterTheLastOne) {
    BoardSchool s;
    s.show();
    ASSERT_TRUE(s.pick("5A", 1, 1));  // MAT
    ASSERT_TRUE(s.view.replacementEnabled);
    s.board.Commands().KeyDown(kKeyF4, 0);
    // The first lesson of 5A's own group in the week: GEO on Monday 7 (permanent ones too).
    EXPECT_EQ(s.board.state().LastTriedCell, Cell(1, 7));
    EXPECT_TRUE(s.view.barVisible);
    EXPECT_TRUE(s.view.barReplacement);
    ASSERT_EQ(s.m.ChangeCount, 2);
    EXPECT_EQ(s.m.PendingChanges[1].Day, 1);
    EXPECT_EQ(s.m.PendingChanges[1].Period, 7);
    EXPECT_EQ(s.m.PendingChanges[2].Day, 1);
    EXPECT_EQ(s.m.PendingChanges[2].Period, 1);
    EXPECT_EQ(s.view.historyLines + s.view.placementLines, 3);
    // F4 again: Tuesday holds MAT already and is skipped; SLO on Wednesday 2 is next.
    s.board.Commands().KeyDown(kKeyF4, 0);
    EXPECT_EQ(s.board.state().LastTriedCell, Cell(3, 2));
    EXPECT_EQ(s.m.ChangeCount, 2);
    EXPECT_EQ(s.view.historyLines + s.view.placementLines, 3);
    // Esc removes the whole replacement: MAT is carried again.
    s.board.Commands().KeyDown(kKeyEsc, 0);
    EXPECT_EQ(s.m.ChangeCount, 1);
    EXPECT_TRUE(s.board.state().Carrying);
    EXPECT_EQ(s.m.PendingChanges[1].Day, 0);
    // Found again and confirmed: both lessons are saved.
    s.board.Commands().KeyDown(kKeyF4, 0);
    s.board.Commands().KeyDown(kKeyF12, 0);
    EXPECT_EQ(s.stored(s.mat, 1, 7), 1);
    EXPECT_EQ(s.stored(s.geo, 1, 1, " AND TIP = 'r'"), 1);  // the placement type
    EXPECT_EQ(s.m.ChangeCount, 0);
}

TEST(Replacement, NoneFoundOrNoOrigin) {
    BoardSchool s;
    s.show();
    // BIO is the only block of 7A's own group.
    ASSERT_TRUE(s.pick("7A", 4, 5));
    s.board.Commands().KeyDown(kKeyF4, 0);
    EXPECT_EQ(s.view.warning, "Replacement not found.");
    EXPECT_EQ(s.m.ChangeCount, 1);
    EXPECT_FALSE(s.view.barVisible);
    EXPECT_EQ(s.view.historyLines, 1);
    s.board.Commands().KeyDown(kKeyF11, 0);
    // A lesson from the unscheduled list has no origin.
    ASSERT_TRUE(s.board.Moves().NerazporejeniClick(s.blockOf("MAT", "5A")));
    s.view.warnings.clear();
    s.board.Commands().PopUpMenuMenjava();
    EXPECT_EQ(s.view.warnings, QStringList{"Replacement not found."});
    EXPECT_EQ(s.m.ChangeCount, 1);
}

TEST(Replacement, TwoCarriedPeriodsDisableTheSearch) {
    BoardSchool s;
    s.show();
    s.board.Commands().KeyDown(kKeyCtrl, 0);
    ASSERT_TRUE(s.pick("5A", 5, 3));
    ASSERT_EQ(s.m.Board.CarriedPeriods, 2);
    EXPECT_FALSE(s.view.replacementEnabled);
    EXPECT_FALSE(s.board.History().ReplacementEnabled());
    s.board.Commands().KeyDown(kKeyF4, 0);
    EXPECT_EQ(s.m.ChangeCount, 1);
    EXPECT_TRUE(s.view.warnings.isEmpty());
}

TEST(Replacement, ConfirmWithTheSoughtLessonCarriedWritesNothing) {
    BoardSchool s;
    const int slo7 = s.row(4, 101, 3, QVariant());
    s.lesson(slo7, QVariant(), 1, 9);
    s.show();
    ASSERT_TRUE(s.pick("7A", 4, 5));  // BIO
    s.board.Commands().KeyDown(kKeyF4, 0);
    ASSERT_TRUE(s.view.barReplacement);
    // The one candidate goes away before the planner asks for the next one.
    const int u = s.unitIx("7A");
    s.m.ModelUnits[u].Occupancy(1, 9) = 0;
    s.m.ModelUnitGroups[s.m.ModelUnits[u].UnitGroups[1]].Occupancy(1, 9) = 0;
    s.m.ModelTeachers[s.teacherIx("T3")].Occupancy(1, 9) = {};
    s.board.Commands().KeyDown(kKeyF4, 0);
    ASSERT_EQ(s.view.warning, "Replacement not found.");
    ASSERT_TRUE(s.view.barVisible);
    s.board.Commands().KeyDown(kKeyF12, 0);
    EXPECT_EQ(s.stored(s.bio, 4, 5), 1);  // not taken off the timetable
    EXPECT_EQ(s.m.ChangeCount, 1);
    EXPECT_TRUE(s.board.state().Carrying);
}

TEST(Replacement, FailedTrialLeavesTheLastPlacementWhereItWas) {
    BoardSchool s;
    s.show();
    ASSERT_TRUE(s.pick("5A", 1, 1));
    s.board.Moves().Drop(3, 2);  // MAT onto SLO
    s.board.Moves().Drop(4, 8);  // SLO to Thursday 8: the chain waits
    ASSERT_TRUE(s.view.barVisible);
    s.board.state().ReplacementBase = s.m.ChangeCount;
    // FIZ on Friday 2 would not fit SLO's origin, Wednesday 2, which MAT now holds.
    EXPECT_FALSE(s.board.Search().PreizkusiTerminZaMenjavo(5, 2, 3, 2));
    EXPECT_EQ(s.m.ChangeCount, 2);
    EXPECT_EQ(s.m.PendingChanges[2].Day, 4);
    EXPECT_EQ(s.m.PendingChanges[2].Period, 8);
    s.board.Commands().KeyDown(kKeyF12, 0);
    EXPECT_EQ(s.stored(s.slo, 4, 8), 1);
    EXPECT_EQ(s.stored(s.fiz, 5, 2), 1);
}

TEST(Replacement, TrialRefusedByTheRoomCheckIsSkipped) {
    BoardSchool s;
    s.show();
    ASSERT_TRUE(s.pick("5A", 1, 1));
    // F2 while carrying offers every room and group: the planner leaves MAT on $G.
    s.view.roomDialog = [&s](bool potrjevanje) {
        RoomAssignment dialog(s.m, potrjevanje);
        dialog.LoadRows();
        dialog.ShowRowRoom();
        dialog.ChooseRoom(Index(s, "$G"));
        dialog.Confirm();
        return dialog.Shrani;
    };
    s.board.Commands().KeyDown(kKeyF2, 0);
    ASSERT_TRUE(s.m.PendingChanges[1].RoomsChosen);
    ASSERT_EQ(s.m.PendingChanges[1].Rooms[1], s.roomIx("$G"));
    int asked = 0;
    s.view.roomDialog = [&asked](bool potrjevanje) {
        EXPECT_TRUE(potrjevanje);
        ++asked;
        return false;  // cancelled every time
    };
    s.board.Commands().KeyDown(kKeyF4, 0);
    EXPECT_GT(asked, 0);
    EXPECT_EQ(s.view.warning, "Replacement not found.");
    EXPECT_EQ(s.m.ChangeCount, 1);
    EXPECT_FALSE(s.view.barVisible);
}

TEST(RoomDialog, ConfirmationModeWantsASingleRoomForEveryRow) {
    BoardSchool s;
    s.show();
    ASSERT_TRUE(s.pick("5A", 1, 1));
    // Free mode while carrying: the group $G for MAT, stored in the newest change only.
    s.view.roomDialog = [&s](bool potrjevanje) {
        RoomAssignment dialog(s.m, potrjevanje);
        dialog.LoadRows();
        EXPECT_EQ(dialog.RowLines(), QStringList{"      MAT                   R1"});
        dialog.ShowRowRoom();
        EXPECT_EQ(s.m.RoomList[0].Oznaka, "-----");
        dialog.ChooseRoom(Index(s, "$G"));
        EXPECT_EQ(dialog.Confirm(), "");
        return dialog.Shrani;
    };
    s.board.Commands().KeyDown(kKeyF2, 0);
    EXPECT_EQ(s.m.ChangeCount, 1);
    EXPECT_EQ(s.m.Board.ActiveBlock, 0);
    // The drop asks in confirmation mode: the group row is named and the dialog stays open
    // until a room is chosen.
    QString firstAnswer, comboText;
    s.view.roomDialog = [&](bool potrjevanje) {
        RoomAssignment dialog(s.m, potrjevanje);
        dialog.LoadRows();
        comboText = dialog.ShowRowRoom();
        firstAnswer = dialog.Confirm();
        EXPECT_FALSE(dialog.Shrani);
        dialog.ChooseRoom(Index(s, "R3"));
        EXPECT_EQ(dialog.Confirm(), "");
        return dialog.Shrani;
    };
    s.board.Moves().Drop(3, 5);
    EXPECT_EQ(firstAnswer, "Assign room to subjects: MAT");
    EXPECT_EQ(comboText, "");  // a group shows an empty combo in confirmation mode
    EXPECT_EQ(s.stored(s.mat, 3, 5, " AND ID_PROSTORA = 12"), 1);
}

TEST(RoomDialog, RowsCancelAndTheChangeMadeForALessonNotCarried) {
    BoardSchool s;
    s.show();
    const int nem = s.blockOf("NEM", "5A");
    s.m.ModelSubjectGroups[s.m.ModelBlocks[nem].SubjectGroup] = "A subject with a long name";
    // No pending change: the active lesson (a FIZ lesson) is the one.
    const int fiz = s.at("5A", 5, 3);
    s.m.Board.ActiveDay = 5;
    s.m.Board.ActivePeriod = 3;
    s.m.Board.ActiveTermin = fiz;
    s.m.Board.ActiveBlock = s.m.ModelTermini[fiz].Block;
    {
        RoomAssignment dialog(s.m, false);
        dialog.LoadRows();
        EXPECT_TRUE(dialog.FreeOnly());
        dialog.ShowRowRoom();
        EXPECT_EQ(s.m.RoomList.size(), 4u);  // "-----" and the three free rooms
        dialog.Cancel();
        EXPECT_FALSE(dialog.Shrani);
        EXPECT_EQ(s.m.ChangeCount, 0);
        EXPECT_EQ(s.m.Board.ActiveBlock, 0);
    }
    s.m.Board.ActiveBlock = s.m.ModelTermini[fiz].Block;
    RoomAssignment dialog(s.m, false);
    dialog.LoadRows();
    dialog.ShowRowRoom();
    dialog.ChooseRoom(99);  // past the list's end: no room
    EXPECT_EQ(dialog.ChosenRooms[1], 0);
    dialog.ChooseRoom(Index(s, "R2"));
    EXPECT_EQ(dialog.Confirm(), "");
    EXPECT_TRUE(dialog.Shrani);
    ASSERT_EQ(s.m.ChangeCount, 1);
    const PendingChange& c = s.m.PendingChanges[1];
    EXPECT_EQ(c.Termin, fiz);
    EXPECT_EQ(c.Day, 5);
    EXPECT_EQ(c.Period, 3);
    EXPECT_TRUE(c.RoomsChosen);
    EXPECT_EQ(c.Rooms, (IndexList{0, s.roomIx("R2")}));
    // Long subjects are cut to 22 characters in the row list.
    s.m.ChangeCount = 0;
    s.m.PendingChanges.resize(1);
    s.m.Board.ActiveBlock = nem;
    s.m.Board.ActiveTermin = kScratchTermin;
    s.m.ModelTermini.Scratch().Rows = {ModelTerminRow{}, {0, 1, s.roomIx("R1")}, {0, 2, 0}};
    RoomAssignment rows(s.m, false);
    rows.LoadRows();
    EXPECT_EQ(rows.RowLines(),
              (QStringList{"      A subject with a long R1", "      A subject with a long "}));
}

TEST(BoardKeys, LabelModesPermanentViewsAndLists) {
    BoardSchool s;
    s.show();
    const QStringList expected{"Teachers", "Rooms", "Subjects"};
    for (const QString& name : expected) {
        s.board.Commands().KeyDown(kKeyF7, 0);
        EXPECT_EQ(s.view.status1, name);
    }
    EXPECT_EQ(s.m.Board.UnitLabelMode, 0);
    s.board.Commands().KeyDown(kKeyF6, 0);
    s.board.Commands().KeyDown(kKeyF7, 0);
    EXPECT_EQ(s.m.Board.TeacherLabelMode, 1);
    EXPECT_EQ(s.m.Board.UnitLabelMode, 0);
    EXPECT_EQ(s.view.status1, "Units");
    s.board.Commands().KeyDown(kKeyF6, 0);
    EXPECT_FALSE(s.m.Board.TeacherView);
    // F5 toggles the permanent placement.
    s.board.Commands().KeyDown(kKeyF5, 0);
    EXPECT_EQ(s.view.status2, "P");
    EXPECT_TRUE(s.view.permanentCheck);
    s.board.Commands().KeyDown(kKeyF5, 0);
    EXPECT_EQ(s.view.status2, "");
    // PgUp/PgDn move the shown list a row, with Ctrl to its ends; the wheel acts as them.
    struct Step {
        int key, shift;
        QString unit;
    };
    const Step steps[] = {{kKeyPgDn, 0, "6A"},         {kKeyPgDn, 0, "6B"},
                          {kKeyPgDn, kCtrlMask, "7A"}, {kKeyPgDn, 0, "7A"},
                          {kKeyPgUp, 0, "6B"},         {kKeyPgUp, kCtrlMask, "5A"},
                          {kKeyPgUp, 0, "5A"},         {kKeyPgDn, kCtrlMask | kShiftMask, "6A"}};
    for (const Step& step : steps) {
        s.board.Commands().KeyDown(step.key, step.shift);
        EXPECT_EQ(s.view.caption.left(8), "Unit: " + step.unit) << step.key << " " << step.shift;
    }
    s.board.Commands().MouseWheel(120);
    EXPECT_EQ(s.view.caption.left(8), "Unit: 5A");
    s.board.Commands().MouseWheel(-120);
    EXPECT_EQ(s.view.caption.left(8), "Unit: 6A");
}

TEST(BoardKeys, EscStepsBackAndF11CancelsAll) {
    BoardSchool s;
    s.show();
    ASSERT_TRUE(s.pick("5A", 1, 1));
    s.board.Moves().Drop(3, 2);
    ASSERT_EQ(s.m.ChangeCount, 2);
    EXPECT_TRUE(s.view.stepBackEnabled);
    EXPECT_FALSE(s.view.unscheduleEnabled);
    s.board.Commands().KeyDown(kKeyEsc, 0);
    EXPECT_EQ(s.m.ChangeCount, 1);
    s.board.Commands().KeyDown(kKeyF10, 0);  // nothing while changes are pending
    s.board.Commands().KeyDown(kKeyF11, 0);
    EXPECT_EQ(s.m.ChangeCount, 0);
    EXPECT_FALSE(s.board.state().Carrying);
    EXPECT_TRUE(s.view.unscheduleEnabled);
    s.board.Commands().KeyDown(kKeyEsc, 0);  // an empty history: nothing
    EXPECT_EQ(s.m.ChangeCount, 0);
}

TEST(Unscheduling, DeletesTheUnitsLessonsOfEveryGroupInTheCurrentTurn) {
    BoardSchool s;
    s.show();
    QStringList texts;
    s.view.unscheduleDialog = [&texts](const QStringList& t, bool& permanent) {
        texts = t;
        permanent = false;
        return true;
    };
    const int units = s.board.Lists().UnitList().recordCount();
    s.board.Commands().KeyDown(kKeyF10, 0);
    EXPECT_EQ(texts, (QStringList{"Main", "Autumn", "I", "5A"}));
    for (int row : {s.mat, s.slo, s.fiz, s.ang57})
        EXPECT_EQ(s.f.count("TERMINI", "ID_RAZPOREDA = ? AND ID_TURNUSA = 1", {row}), 0) << row;
    EXPECT_EQ(s.f.count("TERMINI", "ID_RAZPOREDA = ? AND ID_TURNUSA = 2", {s.mat}), 1);
    EXPECT_EQ(s.stored(s.geo, 1, 7), 1);  // permanent
    EXPECT_EQ(s.stored(s.ang6, 1, 3), 1);
    EXPECT_EQ(s.stored(s.bio, 4, 5), 1);
    EXPECT_EQ(s.at("5A", 1, 1), 0);  // the model was loaded again
    EXPECT_EQ(s.board.Lists().UnitList().recordCount(), units);
    EXPECT_FALSE(dd::core::Busy());
    // The teacher view with the permanent lessons: every lesson of T2.
    s.board.Commands().KeyDown(kKeyF6, 0);
    s.board.Commands().KeyDown(kKeyPgDn, 0);
    s.view.unscheduleDialog = [&texts](const QStringList& t, bool& permanent) {
        texts = t;
        permanent = true;
        return true;
    };
    s.board.Commands().KeyDown(kKeyF10, 0);
    EXPECT_EQ(texts.value(3), "T2");
    EXPECT_EQ(s.stored(s.geo, 1, 7), 0);
}

TEST(Unscheduling, CancelDeletesNothingAndAFailureIsReported) {
    BoardSchool s;
    s.show();
    const int before = s.f.count("TERMINI");
    s.view.unscheduleDialog = [](const QStringList&, bool&) { return false; };
    s.board.Commands().PopUpMenuBrisiUrnikOddelka();
    EXPECT_EQ(s.f.count("TERMINI"), before);
    s.f.db().execute(
        "CREATE TRIGGER refuse BEFORE DELETE ON TERMINI BEGIN SELECT RAISE(ABORT, 'x'); END");
    s.view.unscheduleDialog = [](const QStringList&, bool&) { return true; };
    s.board.Commands().PopUpMenuBrisiUrnikOddelka();
    EXPECT_TRUE(s.messages.modes.contains(dd::core::kMsgCurrentError));
    EXPECT_FALSE(dd::core::Busy());
    EXPECT_EQ(s.f.count("TERMINI"), before);
}

TEST(Unscheduling, ReadOnlyTimetableIgnoresF2AndF10) {
    BoardSchool s;
    s.ins("VELJAVNOST_URNIKA", {{"ID_URNIKA", 1}, {"VELJA_OD", "2026-09-01"}});
    s.show();
    bool asked = false;
    s.view.unscheduleDialog = [&asked](const QStringList&, bool&) { return asked = true; };
    s.view.roomDialog = [&asked](bool) { return asked = true; };
    const int lesson = s.at("5A", 1, 1);
    s.board.Moves().HoverCell(1, 1, lesson, s.m.ModelTermini[lesson].Block);
    s.board.Commands().KeyDown(kKeyF2, 0);
    s.board.Commands().KeyDown(kKeyF10, 0);
    EXPECT_FALSE(asked);
}

}  // namespace
