// The board page's state, views and lists (BoardController without windows).

#include <gtest/gtest.h>

#include "board/BoardController.h"
#include "board/BoardSchool.h"
#include "platform/db/Connection.h"
#include "timetable/HandModel.h"

using namespace dd::board;
using namespace dd::timetable;
using dd::board::test::BoardSchool;
using dd::board::test::RecordingView;
using dd::timetable::test::HandModel;

namespace {

QStringList Labels(dd::db::Recordset& list) {
    QStringList out;
    if (list.recordCount() == 0) return out;
    const int keep = list.absolutePosition();
    for (list.moveFirst(); !list.eof(); list.moveNext()) out << list.value("Oznaka").toString();
    if (keep > 0) list.setAbsolutePosition(keep);
    return out;
}

TEST(BoardPage, ShowsTheFirstUnitWithItsShiftAndTheLabelModeName) {
    BoardSchool s;
    s.show();
    EXPECT_EQ(Labels(s.board.Lists().UnitList()), (QStringList{"5A", "6A", "6B", "7A"}));
    EXPECT_EQ(Labels(s.board.Lists().TeacherList()), (QStringList{"T1", "T2", "T3", "T4"}));
    EXPECT_FALSE(s.m.Board.TeacherView);
    EXPECT_EQ(s.view.caption, "Unit: 5A - shift A");
    EXPECT_EQ(s.view.status1, "Subjects");
    EXPECT_EQ(s.view.viewSwitchCaption, "Show teacher's timetable");
    EXPECT_EQ(s.view.labelCaption, "Show subjects/teachers/rooms");
    EXPECT_EQ(s.view.draws, 1);
    EXPECT_TRUE(s.board.state().EditingEnabled);
    EXPECT_TRUE(s.view.unscheduleEnabled);
    EXPECT_FALSE(s.view.stepBackEnabled);

    // The teacher view names the teacher in full; a view switch redraws once.
    s.board.Commands().PopUpMenuPreklopUrnikov();
    EXPECT_EQ(s.view.caption, "Teacher: Ana  Novak");
    EXPECT_EQ(s.view.viewSwitchCaption, "Show unit's timetable");
    EXPECT_EQ(s.view.draws, 2);
    // The current row clicked again, or refreshed again, redraws nothing.
    s.board.Page().SameRecordClick();
    s.board.Page().TeacherRowChanged();
    s.board.Page().UnitRowChanged();
    EXPECT_EQ(s.view.draws, 2);
    // Status cells: "P" for a permanent placement.
    s.board.Page().SetStatus('s');
    EXPECT_EQ(s.view.status2, "P");
    EXPECT_TRUE(s.view.permanentCheck);
    s.board.Page().SetStatus('r');
    EXPECT_EQ(s.view.status2, "");
}

TEST(BoardPage, OneShiftLeavesTheShiftOutOfTheCaption) {
    BoardSchool s;
    s.f.db().execute("DELETE FROM IZMENE WHERE ID = 2");
    s.show();
    EXPECT_EQ(s.view.caption, "Unit: 5A");
}

TEST(BoardPage, ScheduledTimetableIsReadOnlyButViewsStillChange) {
    BoardSchool s;
    s.ins("VELJAVNOST_URNIKA", {{"ID_URNIKA", 1}, {"VELJA_OD", "2026-09-01"}});
    s.show();
    EXPECT_EQ(s.view.emphasised, "The timetable is already scheduled. Editing is disabled.");
    EXPECT_FALSE(s.board.state().EditingEnabled);
    EXPECT_FALSE(s.board.state().PopupAllowed);
    EXPECT_FALSE(s.view.infoEnabled);
    EXPECT_FALSE(s.pick("5A", 1, 1));
    EXPECT_FALSE(s.board.Moves().NerazporejeniClick(s.blockOf("MAT", "5A")));
    EXPECT_EQ(s.m.ChangeCount, 0);
    s.board.Commands().KeyDown(kKeyF6, 0);
    EXPECT_TRUE(s.m.Board.TeacherView);
    s.board.Commands().KeyDown(kKeyF7, 0);
    EXPECT_EQ(s.m.Board.TeacherLabelMode, 1);
    s.board.Commands().KeyDown(kKeyPgDn, 0);
    EXPECT_EQ(s.view.caption, "Teacher: T2");
}

TEST(BoardPage, EmptyListsChooseTheViewOrClearTheGrid) {
    {
        BoardSchool s;
        s.f.db().execute("PRAGMA foreign_keys = OFF");
        s.f.db().execute("DELETE FROM ODDELKI_V_SKUPINI");
        s.show();
        EXPECT_TRUE(s.m.Board.TeacherView);
        EXPECT_EQ(s.view.caption, "Teacher: Ana  Novak");
        EXPECT_EQ(s.view.clears, 0);
    }
    {
        BoardSchool s;
        s.f.db().execute("PRAGMA foreign_keys = OFF");
        s.f.db().execute("DELETE FROM ODDELKI_V_SKUPINI");
        s.f.db().execute("DELETE FROM UCITELJI");
        s.show();
        EXPECT_GE(s.view.clears, 1);
        EXPECT_EQ(s.view.draws, 0);
        EXPECT_EQ(s.m.Board.ViewedIndex, 0);
    }
}

TEST(BoardPage, UnscheduledPageListsUnitsWithPeriodsLeft) {
    BoardSchool s;
    s.show(kPageUnscheduled);
    // MAT and NEM of 5A, ANG of the shared $57 and BIO of 7A have periods left; $6AB none.
    EXPECT_EQ(Labels(s.board.Lists().UnitList()), (QStringList{"5A", "7A"}));
    EXPECT_EQ(Labels(s.board.Lists().TeacherList()), (QStringList{"T1", "T2", "T3", "T4"}));
}

TEST(BoardPage, PageListsByModeOnAHandModel) {
    HandModel h;
    RecordingView view;
    dd::db::Connection none;  // a hand model reads no project
    BoardController board(none, h.m, view);
    const int t1 = h.AddTeacher("T1"), t2 = h.AddTeacher("T2"), t3 = h.AddTeacher("T3");
    const int t4 = h.AddTeacher("T4");
    const int a = h.AddUnit("6A"), b = h.AddUnit("6B"), c = h.AddUnit("6C");
    const int ab = h.AddUnitGroup("$6AB", {0, a, b});
    const int shared = h.AddBlock(ab, {0, t1}, {0}, 1);
    const int own = h.AddBlock(h.GroupOfUnit(c), {0, t2}, {0}, 2);
    h.m.ModelUnits[a].UnitGroups.push_back(ab);
    h.m.ModelUnits[b].UnitGroups.push_back(ab);
    // Page 48: a unit is listed while a group containing it has periods to place.
    EXPECT_EQ(board.Lists().PageUnits(kPageUnscheduled), (std::vector<int>{a, b, c}));
    h.Place(shared, 1, 1);
    EXPECT_EQ(board.Lists().PageUnits(kPageUnscheduled), (std::vector<int>{c}));
    EXPECT_EQ(board.Lists().PageTeachers(kPageUnscheduled), (std::vector<int>{t2}));
    // Page 49: a free period between two lessons of a day; not before the first or after
    // the last.
    h.Place(own, 2, 0);
    h.Place(own, 2, 15);
    const int b3 = h.AddBlock(h.GroupOfUnit(c), {0, t3}, {0}, 4);
    h.Place(b3, 1, 1);
    h.Place(b3, 1, 2);
    const int b4 = h.AddBlock(h.GroupOfUnit(b), {0, t4}, {0}, 4);
    h.Place(b4, 3, 1);
    h.Place(b4, 3, 3);
    EXPECT_EQ(board.Lists().PageTeachers(kPageGaps), (std::vector<int>{t2, t4}));
    EXPECT_EQ(board.Lists().PageUnits(kPageGaps), (std::vector<int>{b, c}));
    EXPECT_TRUE(board.Lists().PageUnits(99).empty());
    EXPECT_EQ(board.Lists().PageTeachers(kPageAllTimetables).size(), 4u);
}

TEST(BoardPage, CarriedLengthWithCtrl) {
    HandModel h;
    RecordingView view;
    dd::db::Connection none;  // a hand model reads no project
    BoardController board(none, h.m, view);
    const int t = h.AddTeacher("T1");
    const int u = h.AddUnit("5A");
    const int g = h.GroupOfUnit(u);
    const int fiz = h.AddBlock(g, {0, t}, {0}, 6);
    const int other = h.AddBlock(g, {0, t}, {0}, 2);
    h.m.ModelBlocks[fiz].BlockLength = 3;
    const int p2 = h.Place(fiz, 1, 2);
    h.Place(fiz, 1, 3);
    h.Place(other, 1, 4);
    const int p15 = h.Place(fiz, 2, 15);
    const int p12 = h.Place(fiz, 3, 12);
    h.Place(fiz, 3, 13);
    h.Place(fiz, 3, 14);
    h.Place(fiz, 3, 15);
    EXPECT_EQ(board.Page().GetSteviloUr(fiz, p2), 2);   // another block's lesson in period 4
    EXPECT_EQ(board.Page().GetSteviloUr(fiz, p15), 1);  // nothing after period 15
    EXPECT_EQ(board.Page().GetSteviloUr(fiz, p12), 3);  // never more than the block's length
    EXPECT_EQ(board.Page().GetSteviloUr(fiz, 0), 1);
    // From the unscheduled list: the smaller of length and periods left.
    h.m.ModelBlocks[fiz].HoursLeft = 0;
    EXPECT_EQ(board.Page().GetSteviloUr(fiz, kScratchTermin), 0);
    h.m.ModelBlocks[fiz].HoursLeft = 2;
    EXPECT_EQ(board.Page().GetSteviloUr(fiz, kScratchTermin), 2);
}

TEST(BoardPage, ListsFollowTheCarriedBlockAndTheWholeHistory) {
    BoardSchool s;
    s.show();
    // Carrying MAT of 5A: its unit and its teacher only.
    ASSERT_TRUE(s.pick("5A", 1, 1));
    EXPECT_EQ(Labels(s.board.Lists().UnitList()), (QStringList{"5A"}));
    EXPECT_EQ(Labels(s.board.Lists().TeacherList()), (QStringList{"T1"}));
    EXPECT_FALSE(s.view.mainEnabled);
    // A chain: MAT onto SLO, SLO to a free cell; the lists hold everyone involved once.
    s.board.Moves().Drop(3, 2);
    s.board.Moves().Drop(4, 8);
    ASSERT_TRUE(s.view.barVisible);
    EXPECT_EQ(Labels(s.board.Lists().UnitList()), (QStringList{"5A"}));
    EXPECT_EQ(Labels(s.board.Lists().TeacherList()), (QStringList{"T1", "T2"}));
    EXPECT_EQ(s.m.Board.ViewedIndex, s.unitIx("5A"));
    // Cancel all returns to the page's lists and the row of the first pick-up.
    s.board.History().PotrditevSprememb(false);
    s.board.Commands().PopUpMenuPrekliciVse();
    EXPECT_EQ(Labels(s.board.Lists().UnitList()).size(), 4);
    EXPECT_TRUE(s.view.mainEnabled);
    EXPECT_EQ(s.view.caption, "Unit: 5A - shift A");
}

TEST(BoardPage, CancelAllReturnsToTheViewAndRowsOfTheFirstPickUp) {
    BoardSchool s;
    s.show();
    s.board.Commands().KeyDown(kKeyF6, 0);  // teacher view, T1
    s.board.Commands().KeyDown(kKeyPgDn, 0);
    s.board.Commands().KeyDown(kKeyPgDn, 0);  // T3
    ASSERT_EQ(s.view.caption, "Teacher: T3");
    ASSERT_TRUE(s.pick("5A", 5, 2));        // FIZ, taught by T3
    s.board.Commands().KeyDown(kKeyF6, 0);  // the unit view while carrying
    s.board.Commands().KeyDown(kKeyF11, 0);
    EXPECT_EQ(s.m.ChangeCount, 0);
    EXPECT_TRUE(s.m.Board.TeacherView);
    EXPECT_EQ(s.view.caption, "Teacher: T3");
}

}  // namespace
