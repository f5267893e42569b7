// The board page and its dialogs as a planner drives them: keys and clicks under the
// offscreen platform, then the rows written.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "board/BoardSchool.h"
#include "board/ui/FDolocitevProstora.h"
#include "board/ui/FUrnikRocno.h"
#include "board/ui/VoPrenosnik.h"
#include "board/ui/VoTermin.h"
#include "board/ui/VoUrnik.h"
#include "board/ui/VoUrnikOpozorilo.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/PageMap.h"
#include "shell/Navigation.h"
#include "shell/PageRegistry.h"
#include "timetable/ui/FBrisanjeUrnikaOddelka.h"

using namespace dd::board;
using dd::board::test::BoardSchool;

namespace {

void Grab(QWidget* w, const char* name) {
    const QByteArray folder = qgetenv("DADA_GRAB_DIR");
    if (!folder.isEmpty()) w->grab().save(QString::fromLocal8Bit(folder) + "/" + name);
}

TEST(BoardPageUi, KeysAndAMoveWithTheMouse) {
    BoardSchool s;
    dd::timetable::TimetableModel& m = dd::timetable::SharedModel();
    FUrnikRocno page;
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.PrikaziForm(kPageAllTimetables);
    EXPECT_EQ(page.FrameCaptionL()->Caption(), "Unit: 5A - shift A");
    EXPECT_EQ(page.Controller().model().Board.ViewedIndex, 1);
    Grab(&page, "board-unit.png");

    // F6 shows the teacher's week, F7 the next label mode, PgDn the next teacher.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(m.Board.TeacherView);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(m.Board.TeacherLabelMode, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_FALSE(m.Board.TeacherView);

    // Monday 1 of 5A: a click on the lesson picks it up, a click on the carrier over
    // Wednesday 5 puts it there and writes it.
    VoTermin* cell = page.Urnik()->cell(1, 1);
    ASSERT_FALSE(cell->labelRect().isEmpty());
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->labelRect().center());
    ASSERT_EQ(m.ChangeCount, 1);
    EXPECT_TRUE(page.Prenosnik()->isVisible());
    Grab(&page, "board-carrying.png");
    VoTermin* target = page.Urnik()->cell(3, 5);
    const QPoint corner = target->geometry().topLeft() + QPoint(25, 10);
    ASSERT_TRUE(page.Urnik()->OznaciTermin(corner.x() * 15, corner.y() * 15) ||
                page.Urnik()->IzbranDan == 3);
    ASSERT_EQ(page.Urnik()->IzbranDan, 3);
    ASSERT_EQ(page.Urnik()->IzbranaUra, 5);
    QTest::mouseClick(page.Prenosnik(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(m.ChangeCount, 0);
    EXPECT_EQ(s.stored(s.mat, 3, 5, " AND TIP = 'r'"), 1);
    EXPECT_FALSE(page.Prenosnik()->isVisible());
}

// The board hands Ctrl+Shift+digit on to the tab strip, as the data pages do; while a lesson
// is carried the tab strip is disabled and the keys choose nothing.
TEST(BoardPageUi, CtrlShiftDigitChoosesTheSubTabUnlessALessonIsCarried) {
    BoardSchool s;
    dd::core::ResetTabGroups();
    dd::core::ClearTabLoaded();
    QWidget main;
    main.resize(1100, 750);
    auto* client = new QWidget(&main);
    client->setGeometry(0, 0, 1100, 730);
    dd::shell::Navigation nav(client);
    nav.RegisterLoadedWindow(&main);
    nav.RegisterLoadedWindow(new QWidget(client));  // background
    nav.RegisterLoadedWindow(new QWidget(client));  // dialog holder
    nav.SetContextSource([] { return dd::core::HeaderContext{"Main", "Autumn", "I"}; },
                         [] { return true; });
    RegisterBoardPage();
    dd::core::RememberedTabs(dd::core::kTimetableGroup) = {3, kPageAllTimetables};
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    nav.ShowTabGroup(dd::core::kTimetableGroup, "&Time tables");
    auto* page = qobject_cast<FUrnikRocno*>(nav.CurrentChildForm());
    ASSERT_NE(page, nullptr);
    auto shown = [] { return dd::core::RememberedTabs(dd::core::kTimetableGroup).PageId; };
    ASSERT_EQ(shown(), kPageAllTimetables);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_At,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(), kPageUnscheduled);
    EXPECT_EQ(nav.CurrentChildForm(), page);

    dd::timetable::TimetableModel& m = dd::timetable::SharedModel();
    const int mat = m.ModelUnits[1].Occupancy(1, 1);
    ASSERT_TRUE(page->Controller().Moves().TerminClick(1, 1, mat, m.ModelTermini[mat].Block));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Exclam,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(), kPageUnscheduled);
    EXPECT_EQ(m.ChangeCount, 1);
    nav.CloseChildForms();
    dd::shell::UnregisterPageWindow(dd::core::window::kFUrnikRocno);
}

TEST(BoardPageUi, ChainWaitsOnTheBarAndF12Saves) {
    BoardSchool s;
    dd::timetable::TimetableModel& m = dd::timetable::SharedModel();
    FUrnikRocno page;
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.PrikaziForm(kPageAllTimetables);
    BoardController& c = page.Controller();
    const int mat = m.ModelUnits[1].Occupancy(1, 1);
    ASSERT_TRUE(c.Moves().TerminClick(1, 1, mat, m.ModelTermini[mat].Block));
    c.Moves().Drop(3, 2);
    c.Moves().Drop(4, 8);
    EXPECT_TRUE(page.Opozorilo()->isVisible());
    Grab(&page, "board-waiting.png");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    EXPECT_FALSE(page.Opozorilo()->isVisible());
    EXPECT_EQ(s.stored(s.mat, 3, 2), 1);
    EXPECT_EQ(s.stored(s.slo, 4, 8), 1);
}

TEST(BoardPageUi, RoomDialogInConfirmationModeStaysOpenUntilARoomIsChosen) {
    BoardSchool s;
    s.show();
    ASSERT_TRUE(s.pick("5A", 1, 1));
    dd::timetable::ModelRoom& g = s.m.ModelRooms[s.roomIx("$G")];
    s.m.PendingChanges[1].Rooms[1] = s.roomIx("$G");
    s.m.PendingChanges[1].RoomsChosen = true;
    s.m.Board.ActiveDay = 3;
    s.m.Board.ActivePeriod = 5;
    ASSERT_TRUE(g.IsGroup);
    FDolocitevProstora dialog(s.m, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Room");
    ASSERT_EQ(dialog.Seznam()->count(), 1);
    EXPECT_EQ(dialog.Seznam()->item(0)->text(), "      MAT                   $G");
    Grab(&dialog, "room-dialog.png");
    QTest::keyClick(&dialog, Qt::Key_F2);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Shrani());
    dialog.Logic().ChooseRoom(2);  // "-----", R2, R3 are free at Wednesday 5
    QTest::keyClick(&dialog, Qt::Key_F2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Shrani());
    EXPECT_EQ(s.m.PendingChanges[1].Rooms[1], s.roomIx("R3"));
}

TEST(BoardPageUi, UnschedulingDialogRowsAndAnswers) {
    dd::timetable::ui::FBrisanjeUrnikaOddelka dialog;
    dialog.NapolniTekste({"Main", "Autumn", "I", "T1"}, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Unschedule subjects");
    EXPECT_EQ(dialog.Label(3)->text(), "Teacher:");
    EXPECT_TRUE(dialog.Tekst(3)->isVisible());
    Grab(&dialog, "unschedule-dialog.png");
    dialog.IStalno()->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.DialogConfirmed);
    EXPECT_FALSE(dialog.DialogIncludePermanent);
    dd::timetable::ui::FBrisanjeUrnikaOddelka three;
    three.NapolniTekste({"Main", "Autumn", "I"}, false);
    three.show();
    EXPECT_FALSE(three.Tekst(3)->isVisible());
    EXPECT_EQ(three.Label(3)->text(), "Unit:");
    three.IStalno()->setChecked(false);
    QTest::keyClick(&three, Qt::Key_F10);
    EXPECT_TRUE(three.DialogConfirmed);
    EXPECT_FALSE(three.DialogIncludePermanent);
}

}  // namespace
