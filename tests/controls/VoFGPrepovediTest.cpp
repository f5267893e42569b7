#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTest>

#include "controls/VoFGPrepovedi.h"
#include "core/MGlavni.h"
#include "platform/gui/Twips.h"

namespace dd::controls {
namespace {

// The window that hosts the grid: it records the keys the grid hands on.
class Host : public QWidget {
  public:
    QList<int> keys;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        keys << event->key();
        event->accept();
    }
};

class Marks : public core::CommandBarTarget {
  public:
    void SetDataChanged() override { ++count; }
    int count = 0;
};

class ReservationGrid : public ::testing::Test {
  protected:
    Host host;
    VoFGPrepovedi* grid = new VoFGPrepovedi(&host);
    Marks marks;

    void SetUp() override {
        core::SetCommandBar(&marks);
        host.resize(700, 500);
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    void TearDown() override { core::SetCommandBar(nullptr); }

    void Unlock(bool small = false) {
        if (small) grid->setSmallsize(true);
        grid->setLocked(false);
        grid->FG()->setFocus();
    }
    QWidget* View() const { return grid->FG()->viewport(); }
    QPoint At(int row, int col) const { return grid->cellRect(row, col).center(); }
    void Drag(int r1, int c1, int r2, int c2) {
        QTest::mousePress(View(), Qt::LeftButton, {}, At(r1, c1));
        QTest::mouseRelease(View(), Qt::LeftButton, {}, At(r2, c2));
    }
    // The set cells as "row,col" texts.
    QStringList SetCells() const {
        QStringList out;
        const auto cells = grid->Cells();
        for (int r = 1; r <= 16; ++r)
            for (int c = 1; c <= 5; ++c)
                if (cells[r][c]) out << QString("%1,%2").arg(r).arg(c);
        return out;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(grid->FG(), key, modifiers);
    }
};

TEST_F(ReservationGrid, SizesOfBothSizes) {
    const struct {
        bool small;
        int width, height, periodRow, headingCol, dayCol;
    } cases[] = {{false, 8100, 6120, 360, 2100, 1200}, {true, 3420, 3240, 180, 420, 600}};
    for (const auto& c : cases) {
        grid->setSmallsize(c.small);
        EXPECT_EQ(gui::pixelsToTwips(grid->width()), c.width);
        EXPECT_EQ(gui::pixelsToTwips(grid->height()), c.height);
        EXPECT_EQ(grid->FG()->rowCount(), 17);
        EXPECT_EQ(grid->FG()->columnCount(), 6);
        EXPECT_EQ(gui::pixelsToTwips(grid->FG()->rowHeight(0)), 360);
        EXPECT_EQ(gui::pixelsToTwips(grid->FG()->rowHeight(16)), c.periodRow);
        EXPECT_EQ(gui::pixelsToTwips(grid->FG()->columnWidth(0)), c.headingCol);
        EXPECT_EQ(gui::pixelsToTwips(grid->FG()->columnWidth(5)), c.dayCol);
        // The last cell lies wholly inside the control.
        EXPECT_TRUE(grid->FG()->viewport()->rect().contains(grid->cellRect(16, 5)));
    }
}

TEST_F(ReservationGrid, ALockedGridIgnoresThePlannerButNotTheHost) {
    EXPECT_TRUE(grid->Locked());
    EXPECT_FALSE(grid->isEnabled());
    Drag(1, 1, 2, 2);
    QTest::keyClick(grid->FG(), Qt::Key_Space);
    EXPECT_TRUE(SetCells().isEmpty());
    grid->SetCell(3, 4);
    EXPECT_EQ(SetCells(), QStringList({"3,4"}));
    EXPECT_EQ(grid->cellColourType(3, 4), 21);
    EXPECT_EQ(grid->cellColourType(1, 1), 22);
    grid->ClearCells(true);
    EXPECT_TRUE(SetCells().isEmpty());
    EXPECT_EQ(marks.count, 0);
}

TEST_F(ReservationGrid, NormalSizeDragTakesTheOppositeOfTheAnchorCell) {
    Unlock();
    grid->SetCell(2, 2);
    Drag(1, 1, 3, 3);  // from a clear cell over a set one: all set
    EXPECT_EQ(SetCells().size(), 9);
    EXPECT_EQ(grid->cellColourType(2, 2), 18);
    grid->SetCell(1, 2, false);
    Drag(2, 3, 1, 1);  // from a set cell over a clear one: all clear
    EXPECT_EQ(SetCells(), QStringList({"3,1", "3,2", "3,3"}));
    EXPECT_EQ(grid->cellColourType(1, 1), 23);
    // The selection collapses to the corner where the mouse was released.
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentCol(), 1);
    Drag(16, 5, 16, 5);  // a click toggles exactly one cell
    EXPECT_TRUE(SetCells().contains("16,5"));
    EXPECT_EQ(SetCells().size(), 4);
    Drag(16, 5, 16, 5);
    EXPECT_EQ(SetCells().size(), 3);
    EXPECT_EQ(marks.count, 4);
}

TEST_F(ReservationGrid, KeysToggleTheSelection) {
    Unlock();
    Key(Qt::Key_Down);
    Key(Qt::Key_Space);  // the current cell alone
    EXPECT_EQ(SetCells(), QStringList({"2,1"}));
    // Shift pressed and released without extending changes nothing.
    QTest::keyPress(grid->FG(), Qt::Key_Shift);
    QTest::keyRelease(grid->FG(), Qt::Key_Shift);
    EXPECT_EQ(SetCells(), QStringList({"2,1"}));
    EXPECT_EQ(marks.count, 1);
    // Extending with Shift and the arrows, then releasing Shift, toggles the rectangle; the
    // anchor was set, so all of it clears.
    QTest::keyPress(grid->FG(), Qt::Key_Shift);
    QTest::keyPress(grid->FG(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyPress(grid->FG(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(grid->selectionRow(), 1);
    EXPECT_EQ(grid->selectionCol(), 2);
    QTest::keyRelease(grid->FG(), Qt::Key_Shift);
    EXPECT_TRUE(SetCells().isEmpty());
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentCol(), 2);
    // Space on a selection still held toggles it as a whole.
    QTest::keyPress(grid->FG(), Qt::Key_Shift);
    QTest::keyPress(grid->FG(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyPress(grid->FG(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(SetCells(), QStringList({"1,2", "2,2"}));
    QTest::keyRelease(grid->FG(), Qt::Key_Shift);
    EXPECT_EQ(SetCells(), QStringList({"1,2", "2,2"}));
}

TEST_F(ReservationGrid, EnterAndPagingKeysGoToTheHostWindow) {
    Unlock();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_PageUp, Qt::Key_PageDown}) Key(key);
    EXPECT_EQ(host.keys, QList<int>({Qt::Key_Return, Qt::Key_PageUp, Qt::Key_PageDown}));
    EXPECT_TRUE(SetCells().isEmpty());
}

TEST_F(ReservationGrid, SmallSizeKeepsOnlyTheLastRectangle) {
    Unlock(true);
    Drag(1, 1, 2, 2);
    EXPECT_EQ(SetCells(), QStringList({"1,1", "1,2", "2,1", "2,2"}));
    EXPECT_EQ(grid->cellColourType(1, 1), 19);
    Drag(1, 1, 1, 1);  // a click on a set cell: still exactly that cell
    EXPECT_EQ(SetCells(), QStringList({"1,1"}));
    Drag(16, 5, 15, 4);
    EXPECT_EQ(SetCells(), QStringList({"15,4", "15,5", "16,4", "16,5"}));
    // Locked again, a small grid keeps showing the small, unlocked colours.
    grid->setLocked(true);
    EXPECT_EQ(grid->cellColourType(16, 5), 19);
    EXPECT_EQ(grid->cellColourType(1, 1), 23);
}

TEST_F(ReservationGrid, PropertiesStoredWithTheWindow) {
    grid->ReadProperties({});
    EXPECT_TRUE(grid->Locked());
    EXPECT_FALSE(grid->Smallsize());
    grid->ReadProperties({{"Locked", false}, {"SmalSize", true}});
    EXPECT_FALSE(grid->Locked());
    EXPECT_TRUE(grid->Smallsize());
    EXPECT_EQ(grid->WriteProperties(), QVariantMap({{"Locked", false}, {"SmalSize", true}}));
    // A new size clears the cells.
    grid->SetCell(1, 1);
    grid->setSmallsize(false);
    EXPECT_TRUE(SetCells().isEmpty());
}

}  // namespace
}  // namespace dd::controls
