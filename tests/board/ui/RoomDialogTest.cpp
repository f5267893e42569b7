// The room dialog as the planner reaches it on the board: F2 over a lesson, or a carried
// lesson dropped while a row is on a room group; the room is chosen in the "Available" combo
// by typing, by the arrow keys and by the mouse, and what the board stores is read back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "board/BoardSchool.h"
#include "board/ui/BoardUi.h"
#include "board/ui/FDolocitevProstora.h"
#include "board/ui/FUrnikRocno.h"
#include "board/ui/VoPrenosnik.h"
#include "board/ui/VoSprotniInfo.h"
#include "board/ui/VoTermin.h"
#include "board/ui/VoUrnik.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoLabel.h"
#include "controls/VoTipka.h"
#include "support/ComboDriver.h"

using namespace dd::board;
using dd::board::test::BoardSchool;

namespace {

// The board page of a small school, shown and active, with the pointer put away at the end.
struct Board {
    BoardSchool s;
    dd::timetable::TimetableModel& m = dd::timetable::SharedModel();
    FUrnikRocno page;

    Board() {
        page.show();
        activate();
        page.PrikaziForm(kPageAllTimetables);
    }
    ~Board() { QCursor::setPos(-10, -10); }

    void activate() {
        QApplication::setActiveWindow(&page);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page));
    }

    // Lookups in the page's model.
    int roomIx(const QString& label) const {
        for (int r = 1; r <= dd::timetable::LastPosition(m.ModelRooms); ++r)
            if (m.ModelRooms[r].Label == label) return r;
        return 0;
    }
    int at(int day, int period) const {  // the lesson of 5A
        return m.ModelUnits[m.Board.ViewedIndex].Occupancy(day, period);
    }
    // The pointer rests on the cell, as the planner leaves it before a key.
    void pointAt(int day, int period) {
        VoTermin* cell = page.Urnik()->cell(day, period);
        QCursor::setPos(cell->mapToGlobal(cell->labelRect().center()));
        QCoreApplication::processEvents();
    }
    // The carried lesson put down on the cell, as the planner clicks the carrier there.
    void dropAt(int day, int period) {
        VoTermin* target = page.Urnik()->cell(day, period);
        const QPoint corner = target->geometry().topLeft() + QPoint(25, 10);
        page.Urnik()->OznaciTermin(corner.x() * 15, corner.y() * 15);
        ASSERT_EQ(page.Urnik()->IzbranDan, day);
        ASSERT_EQ(page.Urnik()->IzbranaUra, period);
        QTest::mouseClick(page.Prenosnik(), Qt::LeftButton, {}, QPoint(10, 10));
    }
    // A key where the focus is.
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    }
    // Runs act on the room dialog once it shows and is active, as the planner finds it;
    // returns whether it showed.
    std::function<bool()> onDialog(std::function<void(FDolocitevProstora&)> act) {
        auto shown = std::make_shared<bool>(false);
        auto* poll = new QTimer(&page);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, shown, act] {
            auto* d = qobject_cast<FDolocitevProstora*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || QApplication::activeWindow() != d) return;
            poll->stop();
            poll->deleteLater();
            *shown = true;
            act(*d);
            // A step that failed must not leave the test waiting on the modal dialog.
            if (d->isVisible()) {
                ADD_FAILURE() << "the room dialog stayed open";
                d->CancelClicked();
            }
        });
        poll->start();
        return [shown] { return *shown; };
    }
};

// The header of the list with this caption.
QWidget* Header(FDolocitevProstora& d, const QString& caption) {
    for (auto* label : d.findChildren<dd::controls::VoLabel*>())
        if (label->Caption() == caption) return label;
    return nullptr;
}

QLineEdit* ComboText(FDolocitevProstora& d) {
    return d.CbProstori()->inner()->textBox();
}

QListWidget* DropList(FDolocitevProstora& d) {
    return d.CbProstori()->inner()->dropList();
}

// The rows of the combo's list, trimmed.
QStringList Offered(FDolocitevProstora& d) {
    QStringList rows;
    QListWidget* list = DropList(d);
    for (int i = 0; list && i < list->count(); ++i) rows << list->item(i)->text().trimmed();
    return rows;
}

}  // namespace

// F2 over a placed lesson, Tab to the combo, a free room's label typed, Enter and F2: the
// lesson is stored in that room at once.
TEST(RoomDialog, TypedRoomOfAPlacedLessonIsStored) {
    Board b;
    ASSERT_EQ(b.s.stored(b.s.mat, 1, 1, " AND ID_PROSTORA = 10"), 1);
    QStringList offered;
    QString focusedAtOpen;
    const auto shown = b.onDialog([&](FDolocitevProstora& d) {
        focusedAtOpen = QApplication::focusWidget()->objectName();
        EXPECT_FALSE(d.CbProstori()->Locked());
        EXPECT_TRUE(d.CbProstori()->isEnabled());
        Board::key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ComboText(d));
        QTest::keyClicks(QApplication::focusWidget(), "r2");
        EXPECT_TRUE(d.CbProstori()->ListDropped());
        offered = Offered(d);
        Board::key(Qt::Key_Return);
        EXPECT_FALSE(d.CbProstori()->ListDropped());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Seznam()->item(0)->text().trimmed(), "MAT                   R2");
        Board::key(Qt::Key_F2);
    });
    b.pointAt(1, 1);
    Board::key(Qt::Key_F2);
    ASSERT_TRUE(shown());
    EXPECT_EQ(focusedAtOpen, "Seznam");
    // "-----", the room the lesson holds and the rooms free on Monday 1.
    EXPECT_EQ(offered, (QStringList{"-----", "R1", "R2", "R3"}));
    EXPECT_EQ(b.s.stored(b.s.mat, 1, 1, " AND ID_PROSTORA = 11"), 1);
    EXPECT_EQ(b.m.ChangeCount, 0);
    EXPECT_EQ(b.m.ModelTermini[b.at(1, 1)].Rows[1].Room, b.roomIx("R2"));
}

// The side panel shows what is stored as soon as the dialog has stored it, the pointer still
// on the cell: the lesson's new room in its row, the old one free, the new one no longer.
TEST(RoomDialog, SidePanelShowsTheStoredRoomAtOnce) {
    Board b;
    b.pointAt(1, 1);
    VoSprotniInfo* side = b.page.SprotniInfo();
    ASSERT_EQ(side->preUciProLB()->count(), 1);
    ASSERT_TRUE(side->preUciProLB()->item(0)->text().endsWith("R1"))
        << side->preUciProLB()->item(0)->text().toStdString();
    ASSERT_TRUE(side->prostiProstoriL()->text().split(' ').contains("R2"));
    const auto shown = b.onDialog([](FDolocitevProstora& d) {
        Board::key(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "r2");
        Board::key(Qt::Key_Return);
        Board::key(Qt::Key_F2);
    });
    Board::key(Qt::Key_F2);
    ASSERT_TRUE(shown());
    ASSERT_EQ(b.s.stored(b.s.mat, 1, 1, " AND ID_PROSTORA = 11"), 1);
    ASSERT_EQ(side->preUciProLB()->count(), 1);
    EXPECT_TRUE(side->preUciProLB()->item(0)->text().endsWith("R2"))
        << side->preUciProLB()->item(0)->text().toStdString();
    const QStringList free = side->prostiProstoriL()->text().split(' ');
    EXPECT_TRUE(free.contains("R1")) << free.join(' ').toStdString();
    EXPECT_FALSE(free.contains("R2")) << free.join(' ').toStdString();
}

// A carried lesson is given a room group with the mouse (drop button, a click on the row);
// dropped elsewhere, the dialog asks for a single room and cannot be confirmed until the
// planner picks one with the arrow keys; the lesson is then stored in that room.
TEST(RoomDialog, GroupChosenWithTheMouseIsResolvedWithTheArrowKeysBeforeThePlacement) {
    Board b;
    VoTermin* cell = b.page.Urnik()->cell(1, 1);
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->labelRect().center());
    ASSERT_EQ(b.m.ChangeCount, 1);

    // F2 while carrying: every room and group is offered; $G by the mouse.
    QStringList offered;
    auto shown = b.onDialog([&](FDolocitevProstora& d) {
        QToolButton* drop = d.CbProstori()->inner()->dropButton();
        ASSERT_TRUE(drop && drop->isVisible());
        QTest::mouseClick(drop, Qt::LeftButton);
        ASSERT_TRUE(d.CbProstori()->ListDropped());
        offered = Offered(d);
        // The click goes through the window system to the list's own window, which the
        // modal dialog must not block.
        const int row = dd::test::listRowOf(d.CbProstori(), "$G");
        ASSERT_GE(row, 0);
        dd::test::clickListRow(d.CbProstori(), row);
        EXPECT_FALSE(d.CbProstori()->ListDropped());
        EXPECT_EQ(d.CbProstori()->Text(), "$G");
        EXPECT_EQ(d.Seznam()->item(0)->text().trimmed(), "MAT                   $G");
        Board::key(Qt::Key_F2);
    });
    Board::key(Qt::Key_F2);
    ASSERT_TRUE(shown());
    b.activate();
    EXPECT_TRUE(offered.contains("R1") && offered.contains("R2") && offered.contains("R3"));
    ASSERT_EQ(b.m.ChangeCount, 1);
    EXPECT_EQ(b.m.PendingChanges[1].Rooms[1], b.roomIx("$G"));
    EXPECT_TRUE(b.m.PendingChanges[1].RoomsChosen);

    // Dropped on Wednesday 5: confirmation mode.
    QString comboAtOpen, warning;
    bool stayed = false;
    shown = b.onDialog([&](FDolocitevProstora& d) {
        comboAtOpen = d.CbProstori()->Text();
        Board::key(Qt::Key_F2);
        stayed = d.isVisible();
        warning = d.StatusText();
        Board::key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), ComboText(d));
        Board::key(Qt::Key_Down);  // opens the list
        ASSERT_TRUE(d.CbProstori()->ListDropped());
        EXPECT_FALSE(Offered(d).contains("$G"));
        for (int i = 0; i < 5 && d.CbProstori()->Text() != "R3"; ++i) Board::key(Qt::Key_Down);
        ASSERT_EQ(d.CbProstori()->Text(), "R3");
        Board::key(Qt::Key_Return);
        Board::key(Qt::Key_F2);
    });
    b.dropAt(3, 5);
    ASSERT_TRUE(shown());
    EXPECT_EQ(comboAtOpen, "");  // a group shows an empty combo in confirmation mode
    EXPECT_TRUE(stayed);
    EXPECT_EQ(warning, "Assign room to subjects: MAT");
    EXPECT_EQ(b.s.stored(b.s.mat, 3, 5, " AND ID_PROSTORA = 12"), 1);
    EXPECT_EQ(b.s.stored(b.s.mat, 1, 1), 0);
    EXPECT_EQ(b.m.ChangeCount, 0);
}

// In a chain of moves the room chosen for the carried lesson stands in its pending change and
// is written with the chain when the planner saves it (F12 on the warning bar).
TEST(RoomDialog, RoomOfALessonCarriedInAChainIsSavedWithTheChain) {
    Board b;
    VoTermin* cell = b.page.Urnik()->cell(1, 1);
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->labelRect().center());
    b.dropAt(3, 2);  // MAT onto SLO, which is now carried
    ASSERT_EQ(b.m.ChangeCount, 2);
    const auto shown = b.onDialog([](FDolocitevProstora& d) {
        Board::key(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "R3");
        Board::key(Qt::Key_Return);
        Board::key(Qt::Key_F2);
    });
    Board::key(Qt::Key_F2);
    ASSERT_TRUE(shown());
    b.activate();  // as the window manager does when the dialog is gone
    EXPECT_EQ(b.m.PendingChanges[2].Rooms[1], b.roomIx("R3"));
    EXPECT_EQ(b.s.stored(b.s.slo, 3, 2), 1);  // nothing written while the chain is open
    b.dropAt(4, 8);
    ASSERT_TRUE(b.page.Controller().state().WarningBarVisible);
    EXPECT_EQ(b.s.stored(b.s.slo, 4, 8), 0);
    Board::key(Qt::Key_F12);
    EXPECT_EQ(b.s.stored(b.s.slo, 4, 8, " AND ID_PROSTORA = 12"), 1);
    EXPECT_EQ(b.s.stored(b.s.mat, 3, 2, " AND ID_PROSTORA = 10"), 1);
    EXPECT_EQ(b.s.stored(b.s.slo, 3, 2), 0);
    EXPECT_EQ(b.m.ChangeCount, 0);
}

// Rows of a lesson with a long subject and long room and group labels: each line shows its
// subject and room whole, with no horizontal scroll bar, and the headers stand over their
// columns. Choosing for the second row with the keys changes that row alone.
TEST(RoomDialog, RowListShowsEverySubjectAndRoomWhole) {
    BoardSchool s;
    s.show();
    const int nem = s.blockOf("NEM", "5A");
    s.m.ModelSubjectGroups[s.m.ModelBlocks[nem].SubjectGroup] = "Twenty-two characters!";
    const int group = s.roomIx("$G");
    s.m.ModelRooms[s.roomIx("R1")].Label = "R1-LAB-123";  // ten characters
    s.m.ModelRooms[group].Label = "$GROUP-OF-ROOMS";      // fifteen
    ASSERT_TRUE(s.board.Moves().NerazporejeniClick(nem));
    ASSERT_EQ(s.m.ChangeCount, 1);
    s.m.PendingChanges[1].Rooms[2] = group;
    s.m.PendingChanges[1].RoomsChosen = true;

    FDolocitevProstora d(s.m, false);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QListWidget* list = d.Seznam();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "      Twenty-two characters!R1-LAB-123");
    EXPECT_EQ(list->item(1)->text(), "      Twenty-two characters!$GROUP-OF-ROOMS");
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    const QFontMetrics metrics(list->font());
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    for (int i = 0; i < list->count(); ++i) {
        const QRect item = list->visualItemRect(list->item(i));
        EXPECT_LE(item.left() + margin + metrics.horizontalAdvance(list->item(i)->text()),
                  list->viewport()->width())
            << i;
    }
    // The headers over the first letter of the subject and of the room.
    const auto column = [&](int chars) {
        return list->viewport()
            ->mapTo(
                &d,
                QPoint(margin + metrics.horizontalAdvance(list->item(0)->text().left(chars)), 0))
            .x();
    };
    QWidget* subject = Header(d, "Subject");
    QWidget* room = Header(d, "Room");
    ASSERT_TRUE(subject && room);
    EXPECT_NEAR(subject->mapTo(&d, QPoint()).x(), column(6), 2);
    EXPECT_NEAR(room->mapTo(&d, QPoint()).x(), column(28), 2);
    // Everything to the right of the list moved over with it, inside the dialog.
    EXPECT_GT(d.CbProstori()->x(), list->geometry().right());
    EXPECT_LE(d.Gumb(1)->geometry().right(), d.width());
    EXPECT_LE(d.CbProstori()->geometry().right(), d.width());

    // The second row by the keys: Down in the list, Tab, its room typed, Enter.
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(d.Logic().SelectedRow, 1);
    EXPECT_EQ(d.CbProstori()->Text(), "$GROUP-OF-ROOMS");  // every room and group offered
    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ComboText(d));
    QTest::keyClicks(ComboText(d), "R3");
    QTest::keyClick(ComboText(d), Qt::Key_Return);
    EXPECT_EQ(list->item(0)->text(), "      Twenty-two characters!R1-LAB-123");
    EXPECT_EQ(list->item(1)->text(), "      Twenty-two characters!R3");
    // Shift+Tab goes back to the rows, Tab to the combo again.
    QTest::keyClick(ComboText(d), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ComboText(d));
    // Cancel clicked with the list open: the list closes with the dialog, nothing is kept.
    QTest::keyClicks(ComboText(d), "R2");
    ASSERT_TRUE(d.CbProstori()->ListDropped());
    QTest::mouseClick(d.Gumb(1), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.CbProstori()->inner()->dropList()->isVisible());
    EXPECT_EQ(s.m.PendingChanges[1].Rooms[2], group);
}
