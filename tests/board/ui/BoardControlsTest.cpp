/*
 * Drives the timetable board's widgets directly and reads the result back through their accessors
 * and signals. Cells and the carrier are tested alone; the grid is tested over a small hand-built
 * model, where lessons are placed first and Prikazi then brings the cells up to date. Signals are
 * caught with QSignalSpy, so a spy has to exist before the event it counts. Widgets are laid out
 * in pixels while the grid's positions and the carrier's offsets are in twips, 15 to the pixel,
 * which is why so many expectations multiply by 15.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "board/ui/VoPrenosnik.h"
#include "board/ui/VoTermin.h"
#include "board/ui/VoUrnik.h"
#include "board/ui/VoUrnikLabel.h"
#include "board/ui/VoUrnikOpozorilo.h"
#include "controls/Appearance.h"
#include "controls/VoFrame.h"
#include "controls/VoTipka.h"
#include "timetable/HandModel.h"

using namespace dd::board;
using namespace dd::timetable;
using dd::timetable::test::HandModel;

namespace {

// The background of a cell with no state set. The tests compare exact colours, so a changed shade
// in the cell has to be changed here too.
const QColor kDefault(250, 250, 240);
const QColor kPink(255, 229, 255);
const QColor kGreen(192, 255, 192);

// Delivers a move with no button held straight to the widget. sendEvent runs the handler before it
// returns, so signals can be counted on the next line, and neither the real pointer's place nor
// the widget's mouse tracking matters.
void MoveMouse(QWidget* w, const QPoint& pos) {
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

TEST(VoTermin, CaptionResetsEveryMarkerAndColour) {
    VoTermin cell;
    cell.setOznaka("MAT");
    EXPECT_TRUE(cell.labelShown());
    // Every flag in ApplyOrder is raised, then the last-lesson state and the mark, so that the
    // empty caption below has something to undo on each surface.
    for (CellFlag f : ApplyOrder) cell.setFlag(f, true);
    cell.setZadnjiTermin(true);
    cell.setOznacenTermin(true);
    cell.setOznaka("");
    EXPECT_FALSE(cell.labelShown());
    // Walks the enum by value from ProstorP to OddelekZ. A marker added outside that range would
    // go unchecked.
    for (int m = VoTermin::ProstorP; m <= VoTermin::OddelekZ; ++m) {
        EXPECT_FALSE(cell.markerShown(static_cast<VoTermin::Marker>(m))) << m;
    }
    EXPECT_EQ(cell.controlColour(), kDefault);
    EXPECT_EQ(cell.frameColour(), kDefault);
    EXPECT_EQ(cell.labelColour(), VoTermin::kLabelDefaultColour);
    EXPECT_FALSE(cell.divisionLineControlShown());
    EXPECT_FALSE(cell.divisionLineFrameShown());
    cell.setOznacenTermin(false);  // back to the remembered colours: the defaults now
    EXPECT_EQ(cell.controlColour(), kDefault);
}

TEST(VoTermin, LastAssignmentWinsOnEachSurface) {
    VoTermin cell;
    cell.setOznaka("MAT");
    cell.setBrezProstora(true);
    EXPECT_EQ(cell.controlColour(), kPink);
    EXPECT_TRUE(cell.divisionLineControlShown());
    // Set after the missing room, this state wins: it paints background and frame green and takes
    // away the division line that the earlier state had brought up.
    cell.setIzpraznjenTermin(true);
    EXPECT_EQ(cell.controlColour(), kGreen);
    EXPECT_EQ(cell.frameColour(), kGreen);
    EXPECT_FALSE(cell.divisionLineControlShown());

    // States set to false change nothing shown on the background.
    cell.setNizjiNivo(false);
    cell.setZadnjiTermin(false);
    cell.setPredZadnjiTermin(false);
    EXPECT_EQ(cell.controlColour(), kGreen);

    cell.setOznaka("MAT");
    cell.setSamoTaTurnus(true);
    EXPECT_EQ(cell.frameColour(), QColor(255, 255, 192));
    cell.setStalenPredmet(true);
    EXPECT_EQ(cell.labelColour(), QColor(255, 192, 192));
    // Both states colour the label, so the one set later replaces the colour of the one before.
    cell.setDvojniPredmet(true);
    EXPECT_EQ(cell.labelColour(), QColor(163, 176, 189));
}

// Marking shades from the remembered colours and not from those on screen, so a repeated mark does
// not darken twice and unmarking gives back the exact pink. The frame starts from the default
// colour because a missing room tints only the background.
TEST(VoTermin, MarkingDarkensTheRememberedColoursOnce) {
    VoTermin cell;
    cell.setOznaka("MAT");
    cell.setBrezProstora(true);
    const QColor darker = dd::controls::ShadeColour(kPink, 8);
    cell.setOznacenTermin(true);
    cell.setOznacenTermin(true);
    EXPECT_EQ(cell.controlColour(), darker);
    EXPECT_EQ(cell.frameColour(), dd::controls::ShadeColour(kDefault, 8));
    cell.setOznacenTermin(false);
    EXPECT_EQ(cell.controlColour(), kPink);
}

TEST(VoTermin, GeometryAndProhibition) {
    VoTermin cell;
    EXPECT_EQ(cell.PredmetOffsetX(), 28);
    EXPECT_EQ(cell.PredmetOffsetY(), 8);
    cell.setProstorZaseden(true);
    cell.setOddelekZaseden(true);
    // An occupied room or unit does not forbid the cell; a prohibited teacher does.
    EXPECT_FALSE(cell.Prepoved());
    cell.setUciteljPrepovedan(true);
    EXPECT_TRUE(cell.Prepoved());
}

// A press is reported wherever it lands, a click only on a cell with a caption, and then only on
// the label or the background. Two presses on the empty cell and four on the filled one make the
// six counted at the end.
TEST(VoTermin, ClicksMovesAndPresses) {
    VoTermin cell;
    cell.resize(95, 31);
    cell.show();
    QSignalSpy clicks(&cell, &VoTermin::Click);
    QSignalSpy moves(&cell, &VoTermin::MouseMove);
    QSignalSpy downs(&cell, &VoTermin::MouseDown);
    const QPoint background(92, 28), label = cell.labelRect().center();

    QTest::mouseClick(&cell, Qt::LeftButton, {}, background);  // empty cell
    QTest::mouseClick(&cell, Qt::RightButton, {}, background);
    EXPECT_EQ(clicks.count(), 0);
    // ASSERT and not EXPECT: the next line indexes the second entry, which must exist.
    ASSERT_EQ(downs.count(), 2);
    EXPECT_EQ(downs[1][0].toInt(), 2);

    cell.setOznaka("MAT");
    cell.setUciteljZaseden(true);
    QTest::mouseClick(&cell, Qt::LeftButton, {}, label);
    QTest::mouseClick(&cell, Qt::LeftButton, {}, background);
    EXPECT_EQ(clicks.count(), 2);
    // The marker is given its state above, before its rectangle is asked for.
    const QPoint marker = cell.markerRect(VoTermin::UciteljZ).center();
    QTest::mouseClick(&cell, Qt::LeftButton, {}, marker);
    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(3, 3));  // the frame
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(downs.count(), 6);

    MoveMouse(&cell, marker);
    EXPECT_EQ(moves.count(), 0);
    MoveMouse(&cell, label);
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves[0][0].toInt(), label.x());
    EXPECT_EQ(moves[0][1].toInt(), label.y());
}

class GridFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Index 0 is left empty, so Block(1) makes a "MAT" lesson and Block(2) an "ENG" one.
        h.m.ModelSubjectGroups = {QString(), "MAT", "ENG"};
        room = h.AddRoom("R1");
        teacher = h.AddTeacher("ANNA");
        unit = h.AddUnit("1A");
        grid.setModel(&h.m);
        grid.show();
        // The grid shows the week of the teacher whom Block puts on its lessons, so whatever a
        // test places appears in the cells.
        h.m.Board.TeacherView = true;
        h.m.Board.ViewedIndex = teacher;
    }
    int Block(int subjectGroup, bool allTurns = true) {
        const int b = h.AddBlock(h.GroupOfUnit(unit), {0, teacher}, {0, room});
        h.m.ModelBlocks[b].SubjectGroup = subjectGroup;
        h.m.ModelBlocks[b].AllTurns = allTurns;
        return b;
    }
    // The twips point at which OznaciTermin finds the cell.
    QPoint TargetOf(int day, int period) {
        // Goes from the cell's corner in pixels back by 21 and 8, in by 2 so as not to sit on the
        // border, then to twips. A cell at x 100 gives (100 - 21 + 2) * 15 = 1215.
        const VoTermin* c = grid.cell(day, period);
        return QPoint((c->x() - 21 + 2) * 15, (c->y() - 8 + 2) * 15);
    }

    // Declared before the grid, which works on h.m through a pointer: members are destroyed in
    // reverse order, so the model outlives the grid.
    HandModel h;
    VoUrnik grid;
    int room = 0, teacher = 0, unit = 0;
};

TEST_F(GridFixture, HeadsAndLayout) {
    EXPECT_EQ(grid.cornerLabel()->Caption(), "Period");
    const char* days[] = {"MON", "TUE", "WED", "THU", "FRI"};
    // Day heads count from 0, while the cells' days count from 1: dayLabel(0) heads the column of
    // cell(1, ...).
    for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.dayLabel(i)->Caption(), days[i]);
    EXPECT_EQ(grid.periodLabel(15)->Caption(), "15");
    // In twips: 31 pixels of 15.
    EXPECT_EQ(grid.VisinaTermina, 465);
    // Rows are 480 twips apart, but 525 between periods 7 and 8.
    EXPECT_EQ(grid.cell(1, 7)->y() - grid.cell(1, 6)->y(), 32);
    EXPECT_EQ(grid.cell(1, 8)->y() - grid.cell(1, 7)->y(), 35);
    EXPECT_EQ(grid.cell(2, 0)->x() - grid.cell(1, 0)->x(), 96);
    EXPECT_EQ(grid.TerminiTop(), 360);
    EXPECT_EQ(grid.TerminiLeft(), 630);
    EXPECT_GT(grid.TerminiRight(), 630 + 5 * 1425);
    EXPECT_GT(grid.TerminiBottom(), 405 + 480 * 15 + 465 - 15);
}

TEST_F(GridFixture, RenderingColoursTheCells) {
    // Placed with 0 in place of the room, the lesson has none, and its cell must come out pink.
    const int roomless = h.Place(Block(1), 1, 0, {0, 0});
    h.Place(Block(2, false), 1, 1, {0, room});
    const int perm = h.Place(Block(2), 1, 2, {0, room});
    h.m.ModelTermini[perm].Type = kTypePermanent;
    grid.Prikazi();
    EXPECT_EQ(grid.cell(1, 0)->Oznaka(), "MAT");
    EXPECT_EQ(grid.cell(1, 0)->Termin(), roomless);
    EXPECT_EQ(grid.cell(1, 0)->controlColour(), kPink);
    EXPECT_EQ(grid.cell(1, 1)->frameColour(), QColor(255, 255, 192));
    EXPECT_EQ(grid.cell(1, 2)->labelColour(), QColor(255, 192, 192));
    EXPECT_EQ(grid.cell(1, 3)->Oznaka(), "");

    // A waiting chain shows only the change marks: the moved lesson's new cell is yellow.
    h.Move(roomless, 2, 5);
    h.m.Board.ShowPendingChanges = true;
    grid.Prikazi();
    EXPECT_EQ(grid.cell(2, 5)->controlColour(), QColor(255, 255, 0));
    EXPECT_EQ(grid.cell(2, 5)->Oznaka(), "MAT");
    EXPECT_EQ(grid.cell(1, 2)->labelColour(), VoTermin::kLabelDefaultColour);

    grid.ResetAll();
    EXPECT_EQ(grid.cell(2, 5)->Oznaka(), "");
    // ResetAll empties what the cell draws, yet the cell still answers with the lesson that lies
    // there.
    EXPECT_EQ(grid.cell(2, 5)->Termin(), roomless);
}

TEST_F(GridFixture, MarkingTheDropTarget) {
    const int t = h.Place(Block(1), 3, 4, {0, room});
    grid.Prikazi();
    const QPoint target = TargetOf(3, 4);
    EXPECT_TRUE(grid.OznaciTermin(target.x(), target.y()));
    // The same point again changes nothing, and the result says so.
    EXPECT_FALSE(grid.OznaciTermin(target.x(), target.y()));
    EXPECT_EQ(grid.IzbranDan, 3);
    EXPECT_EQ(grid.IzbranaUra, 4);
    EXPECT_EQ(grid.IzbranTermin, t);
    EXPECT_NE(grid.cell(3, 4)->controlColour(), kDefault);

    // A point off the grid also returns false although the old mark is removed, so false alone
    // does not mean that the selection stayed as it was.
    EXPECT_FALSE(grid.OznaciTermin(-1000, -1000));
    EXPECT_EQ(grid.IzbranDan, 0);
    EXPECT_EQ(grid.IzbranTermin, 0);
    EXPECT_EQ(grid.cell(3, 4)->controlColour(), kDefault);

    // Three periods from period 14: only 14 and 15 exist.
    h.m.Board.CarriedPeriods = 3;
    const QPoint late = TargetOf(2, 14);
    EXPECT_TRUE(grid.OznaciTermin(late.x(), late.y()));
    const QColor dark = dd::controls::ShadeColour(kDefault, 8);
    EXPECT_EQ(grid.cell(2, 13)->controlColour(), kDefault);
    EXPECT_EQ(grid.cell(2, 14)->controlColour(), dark);
    EXPECT_EQ(grid.cell(2, 15)->controlColour(), dark);
    // Clears the whole marked run, not just its first cell, and the selection with it.
    grid.BrisiOznacboTermina();
    EXPECT_EQ(grid.cell(2, 15)->controlColour(), kDefault);
    EXPECT_EQ(grid.IzbranDan, 0);
}

TEST_F(GridFixture, CellEventsCarryDayPeriodAndTwips) {
    const int b = Block(1);
    const int t = h.Place(b, 2, 9, {0, room});
    grid.Prikazi();
    QSignalSpy clicks(&grid, &VoUrnik::TerminClick);
    QSignalSpy moves(&grid, &VoUrnik::TerminMouseMove);
    QSignalSpy downs(&grid, &VoUrnik::TerminMouseDown);
    QSignalSpy outs(&grid, &VoUrnik::MouseOut);
    VoTermin* c = grid.cell(2, 9);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->labelRect().center());
    ASSERT_EQ(clicks.count(), 1);
    const QList<QVariant> args = clicks[0];
    EXPECT_EQ(args[0].toInt(), 2);
    EXPECT_EQ(args[1].toInt(), 9);
    EXPECT_EQ(args[2].toInt(), t);
    EXPECT_EQ(args[3].toInt(), b);
    // A click sends the cell's corner plus the fixed offsets 28 and 8, in twips, and not the point
    // clicked. The move below sends the pointer's own position.
    EXPECT_EQ(args[4].toInt(), (c->x() + 28) * 15);
    EXPECT_EQ(args[5].toInt(), (c->y() + 8) * 15);
    // The click also selects the cell, without a call to OznaciTermin.
    EXPECT_EQ(grid.IzbranDan, 2);
    EXPECT_EQ(grid.IzbranTermin, t);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][4].toInt(), 1);

    MoveMouse(c, QPoint(50, 25));
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves[0][4].toInt(), (c->x() + 50) * 15);
    EXPECT_EQ(moves[0][5].toInt(), (c->y() + 25) * 15);

    VoUrnikLabel* head = grid.dayLabel(0);
    // Moving onto a day head counts as leaving the cells.
    MoveMouse(head, head->captionRect().center());
    EXPECT_EQ(outs.count(), 1);
}

TEST(VoPrenosnik, HeightPerPeriodAndMoves) {
    VoPrenosnik carrier;
    carrier.resize(64, carrier.height());
    carrier.setVisinaUre(20);
    carrier.setSteviloUr(3);
    // Three periods of 20 make 60, and the carrier stands 2 lower than that.
    EXPECT_EQ(carrier.height(), 58);
    EXPECT_EQ(carrier.SteviloUr(), 3);
    EXPECT_EQ(carrier.MouseOffsetY, 195);
    carrier.setOznaka("MAT");
    EXPECT_GT(carrier.labelLeft(), 0);
    EXPECT_EQ(carrier.drawnText(), "MAT");
    // Too wide for the carrier even at the least size: cut, and still starting inside it.
    carrier.setOznaka(QString(40, QLatin1Char('W')));
    EXPECT_GE(carrier.labelLeft(), 1);
    EXPECT_TRUE(carrier.drawnText().endsWith(QChar(0x2026)));
    EXPECT_LT(carrier.drawnFont().pointSizeF(), dd::controls::FontOfType(15).pointSizeF());

    carrier.show();
    QSignalSpy moves(&carrier, &VoPrenosnik::MouseMove);
    QSignalSpy clicks(&carrier, &VoPrenosnik::Click);
    // 480 twips are 32 pixels and the 195 of MouseOffsetY are 13, so the pointer at (32, 13) is on
    // the grab point and sends nothing. One pixel to the right is a move of 15 twips across and 0
    // down.
    carrier.MouseOffsetX = 480;
    MoveMouse(&carrier, QPoint(32, 13));
    EXPECT_EQ(moves.count(), 0);
    MoveMouse(&carrier, QPoint(33, 13));
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves[0][2].toInt(), 15);
    EXPECT_EQ(moves[0][3].toInt(), 0);
    QTest::mouseClick(&carrier, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(VoUrnikOpozorilo, CaptionsKeysAndReplacement) {
    VoUrnikOpozorilo bar;
    bar.show();
    EXPECT_EQ(bar.frame()->Caption(), "Review changes");
    EXPECT_EQ(bar.napisL()->text(), "Save changes?");
    EXPECT_EQ(bar.btPotrdi()->Caption(), "Save");
    EXPECT_EQ(bar.btPreklici()->Caption(), "Cancel");
    EXPECT_EQ(bar.btMenjava()->Caption(), "Repl.");
    EXPECT_EQ(bar.btMenjava()->KeyCaption(), "F4");
    // These are Windows virtual-key numbers, not Qt::Key values: 123 is F12, 27 Escape and 115 the
    // F4 of the caption above.
    EXPECT_EQ(bar.ButtonKeyCodePotrdi(), 123);
    EXPECT_EQ(bar.ButtonKeyCodePreklici(), 27);
    EXPECT_EQ(bar.ButtonKeyCodeNovaMenjava(), 115);

    // isVisible is true only when the parents are shown as well, so these checks depend on
    // bar.show() above.
    EXPECT_FALSE(bar.btMenjava()->isVisible());
    bar.setIzMenjave(true);
    EXPECT_TRUE(bar.btMenjava()->isVisible());
    bar.setIzMenjave(false);
    EXPECT_FALSE(bar.btMenjava()->isVisible());

    QSignalSpy saves(&bar, &VoUrnikOpozorilo::Potrdi);
    QSignalSpy cancels(&bar, &VoUrnikOpozorilo::Preklici);
    QTest::mouseClick(bar.btPotrdi(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(bar.btPreklici(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(cancels.count(), 1);
}

}  // namespace
