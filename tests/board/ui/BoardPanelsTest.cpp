/*
 * Drives two board panels against a small hand-built timetable and reads back their texts,
 * colours, fonts and signals. A fixture fills the model with rooms, a teacher, units and blocks; a
 * test then hands the model to a panel, changes it through the helper, and calls the panel's
 * display methods before looking at the lists. VoUrnikInfo is tested for the unscheduled lessons,
 * the lesson in hand and the history, VoSprotniInfo for the units, rows and free rooms of one
 * cell. The construction options are process-wide settings, so the tests that depend on them set
 * them first.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSignalSpy>
#include <QTest>

#include "board/BoardLists.h"
#include "board/ui/VoSprotniInfo.h"
#include "board/ui/VoUrnikInfo.h"
#include "controls/Appearance.h"
#include "controls/VoLabel.h"
#include "core/IniFile.h"
#include "platform/gui/FontText.h"
#include "timetable/HandModel.h"

using namespace dd::board;
using namespace dd::timetable;
using dd::timetable::test::HandModel;

namespace {

// Delivers the move straight to the widget without touching the real pointer. sendEvent returns
// after the handlers have run, so signal spies can be read on the next line.
void MoveMouse(QWidget* w, const QPoint& pos) {
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// A line shows whole when its text, without the blanks at its end, takes no more than the
// list's width beside its scroll bar, less the margins the view keeps around a line's text.
void ExpectShownWhole(const QListWidget* list, const QStringList& texts) {
    // Qt's item views inset text by the focus frame margin plus one pixel on both sides, which is
    // why the margin is taken twice from the viewport's width.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const double room = list->viewport()->width() - 2 * margin;
    for (QString text : texts) {
        while (text.endsWith(' ')) text.chop(1);
        EXPECT_LE(dd::gui::TextAdvance(text, list->font(), list), room)
            << text.toStdString() << " at " << list->font().pointSizeF() << " pt";
    }
}

// The subject numbers index ModelSubjectGroups, whose position 0 is an empty placeholder: 1 is
// MAT, 2 is ENG and 3 is PHY. Tests name lessons by their place in blocks, so the order of the
// loop in SetUp must not change without them.
class PanelFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        h.m.ModelSubjectGroups = {QString(), "MAT", "ENG", "PHY"};
        r1 = h.AddRoom("R1");
        r2 = h.AddRoom("R2", true);
        anna = h.AddTeacher("ANNA");
        u1 = h.AddUnit("1A");
        u2 = h.AddUnit("1B");
        for (int sg : {3, 1, 2}) {  // added out of label order
            const int ug = sg == 2 ? h.GroupOfUnit(u2) : h.GroupOfUnit(u1);
            // The leading 0 fills the unused position 0 of both lists, so the block's one real row
            // is Rows[1], with ANNA in R1.
            const int b = h.AddBlock(ug, {0, anna}, {0, r1});
            h.m.ModelBlocks[b].SubjectGroup = sg;
            h.m.ModelBlocks[b].Rows[1].Subject = sg;
            blocks.push_back(b);
        }
        // The unscheduled list follows the viewed teacher. ANNA has all three blocks, so lessons
        // of both units appear in it.
        h.m.Board.TeacherView = true;
        h.m.Board.ViewedIndex = anna;
    }
    // The panels get a pointer to h.m. As a fixture member it outlives the panels, which are
    // locals of the test bodies.
    HandModel h;
    int r1 = 0, r2 = 0, anna = 0, u1 = 0, u2 = 0;
    std::vector<int> blocks;  // PHY of 1A, MAT of 1A, ENG of 1B
};

TEST_F(PanelFixture, InfoPanelListsAndColours) {
    VoUrnikInfo info;
    info.setModel(&h.m);
    EXPECT_EQ(info.napisPreUciProL()->Caption(), " Subject   Teacher   Room");
    EXPECT_EQ(info.napisNerazporejeniL()->Caption(), "Unscheduled");
    EXPECT_EQ(info.napisZgodovinaL()->Caption(), "History");
    // Panel positions are counted in fifteenths of a pixel: 2280 is 152 pixels and 5280 is 352.
    EXPECT_EQ(info.NerazporejeniTop(), 2280);
    EXPECT_EQ(info.NerazporejeniBottom(), 5280);

    info.PrikaziNerazporejene();
    const QStringList lines = Items(info.nerazporejeniLB());
    ASSERT_EQ(lines.size(), 3);
    // Sorted by unit first and by subject within the unit: ENG comes last because it belongs to
    // 1B, and MAT precedes PHY although its block was added later.
    EXPECT_TRUE(lines[0].startsWith("1A         MAT"));
    EXPECT_TRUE(lines[1].startsWith("1A         PHY"));
    EXPECT_TRUE(lines[2].startsWith("1B         ENG"));

    const QColor normal(250, 250, 240);
    EXPECT_EQ(info.nerazporejeniLB()->palette().color(QPalette::Base), normal);
    info.setOznaceniNerazporejeni(true);
    EXPECT_TRUE(info.OznaceniNerazporejeni());
    EXPECT_EQ(info.nerazporejeniLB()->palette().color(QPalette::Base),
              dd::controls::ShadeColour(normal, 5));

    info.PrikaziPreUciPro();
    EXPECT_EQ(info.preUciProLB()->count(), 0);  // nothing in hand
    const int t = h.Place(blocks[1], 2, 3, {0, r1});
    // Moving to day 0, period 0 takes the lesson off the timetable and into the hand, as pending
    // change 1.
    h.Move(t, 0, 0);
    info.PrikaziPreUciPro();
    EXPECT_EQ(Items(info.preUciProLB()), QStringList{"MAT        ANNA       R1"});
    info.DodajZgodovino();
    // Gives the pending move a target day by hand. Its period is still the 0 set by Move, so the
    // closing history line reads "THU  0 ", while the first line keeps the origin, day 2 period 3,
    // as "TUE 3".
    h.m.PendingChanges[1].Day = 4;
    info.DodajZadnjiDelZgodovine();
    EXPECT_EQ(Items(info.zgodovinaLB()), (QStringList{"TUE 3  1A         MAT", "THU  0 "}));
    EXPECT_EQ(info.zgodovinaLB()->currentRow(), 1);
    // The argument is the number of lines to keep, counted from the top: 5 leaves both lines, 1
    // leaves the first and 0 empties the list.
    info.ZGodovinaClear(5);
    EXPECT_EQ(info.zgodovinaLB()->count(), 2);
    info.ZGodovinaClear(1);
    EXPECT_EQ(Items(info.zgodovinaLB()), QStringList{"TUE 3  1A         MAT"});
    info.ZGodovinaClear(0);
    EXPECT_EQ(info.zgodovinaLB()->count(), 0);
}

TEST_F(PanelFixture, HoverOverTheUnscheduledList) {
    VoUrnikInfo info;
    info.setModel(&h.m);
    info.show();
    info.PrikaziNerazporejene();
    // The spies are made after the list is filled, so they count nothing but what the mouse
    // causes.
    QSignalSpy moves(&info, &VoUrnikInfo::NerazporejeniMove);
    QSignalSpy lines(&info, &VoUrnikInfo::NerazporejeniMovePredmet);
    QSignalSpy clicks(&info, &VoUrnikInfo::NerazporejeniClick);
    QWidget* viewport = info.nerazporejeniLB()->viewport();
    const int row = info.rowHeight() / 15;  // pixels
    ASSERT_GT(row, 0);

    MoveMouse(viewport, QPoint(10, row / 2));  // first line: MAT
    ASSERT_EQ(lines.count(), 1);
    EXPECT_EQ(lines[0][0].toInt(), blocks[1]);
    ASSERT_EQ(moves.count(), 1);
    // The signal carries panel coordinates, not those of the list: the list's own x is added
    // before the conversion to fifteenths of a pixel.
    EXPECT_EQ(moves[0][0].toInt(), (info.nerazporejeniLB()->x() + 10) * 15);
    EXPECT_EQ(moves[0][1].toInt(), 2280 + row / 2 * 15);

    MoveMouse(viewport, QPoint(40, row / 2));      // sideways only: nothing evaluated
    MoveMouse(viewport, QPoint(40, row / 2 + 1));  // the same line
    // All three moves are passed on as positions, but the block is reported again just when the
    // line under the pointer changes.
    EXPECT_EQ(moves.count(), 3);
    EXPECT_EQ(lines.count(), 1);

    MoveMouse(viewport, QPoint(10, row * 5));  // below the last line: block 0, once
    MoveMouse(viewport, QPoint(10, row * 6));
    ASSERT_EQ(lines.count(), 2);
    EXPECT_EQ(lines[1][0].toInt(), 0);
    // Half a row into the second line, which is PHY of 1A.
    MoveMouse(viewport, QPoint(10, row + row / 2));
    EXPECT_EQ(lines[2][0].toInt(), blocks[0]);

    info.MouseIn = false;  // the board cleared it: the same line is reported again
    // One pixel lower than the last move, because a move at an unchanged height is not evaluated
    // and would report nothing even with MouseIn cleared.
    MoveMouse(viewport, QPoint(10, row + row / 2 + 1));
    ASSERT_EQ(lines.count(), 4);
    EXPECT_EQ(lines[3][0].toInt(), blocks[0]);
    EXPECT_TRUE(info.MouseIn);

    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, row + row / 2));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), blocks[0]);
    // A click reports a height one pixel greater than a move at the same point. With rows of 16
    // pixels the click is at 24, so 25 * 15 = 375 is added to 2280, giving 2655.
    EXPECT_EQ(clicks[0][2].toInt(), 2280 + (row + row / 2 + 1) * 15);
}

TEST_F(PanelFixture, InfoPanelOtherEvents) {
    VoUrnikInfo info;
    info.setModel(&h.m);
    info.show();
    const int t = h.Place(blocks[1], 2, 3, {0, r1});
    h.Move(t, 0, 0);
    info.DodajZgodovino();
    info.DodajZgodovino();
    QSignalSpy doubles(&info, &VoUrnikInfo::ZgodovinaDblClick);
    QSignalSpy outs(&info, &VoUrnikInfo::MouseOut);
    QSignalSpy rights(&info, &VoUrnikInfo::RightMouseDown);
    QWidget* history = info.zgodovinaLB()->viewport();
    QTest::mouseClick(history, Qt::LeftButton, {}, QPoint(5, 3));
    EXPECT_EQ(doubles.count(), 0);  // a single click does nothing
    QTest::mouseDClick(history, Qt::LeftButton, {}, QPoint(5, 3));
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles[0][0].toInt(), 0);

    MoveMouse(history, QPoint(5, 5));
    MoveMouse(info.preUciProLB()->viewport(), QPoint(5, 5));
    MoveMouse(info.napisZgodovinaL(), QPoint(5, 5));
    MoveMouse(&info, QPoint(info.width() - 2, 5));  // the panel's background
    // One MouseOut for each of the four places: two other lists, a header and the bare panel.
    EXPECT_EQ(outs.count(), 4);

    QTest::mouseClick(history, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(info.nerazporejeniLB()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(&info, Qt::RightButton, {}, QPoint(info.width() - 2, 5));
    // The same signal comes from two of the lists and from the panel itself, so a listener needs
    // one connection.
    EXPECT_EQ(rights.count(), 3);
}

TEST_F(PanelFixture, SidePanel) {
    // Entry 4 holds the state of the "Hide specialized rooms" box; "N" makes it start unchecked.
    dd::core::Settings().constructionOptions = QStringList{"N", "N", "N", "N", "N"};
    // Free rooms are picked from this list, again with a placeholder at 0. R2 was added with the
    // flag true, which makes it the room that the check box hides.
    h.m.ModelSingleRooms = {0, r1, r2};
    VoSprotniInfo side;
    side.setModel(&h.m);
    side.show();
    EXPECT_EQ(side.napisOddelkiL()->Caption(), "Units");
    EXPECT_EQ(side.napisPreUciProL()->Caption(), " Subject   Teacher   Room");
    EXPECT_EQ(side.napisProstiProstoriL()->Caption(), "Free rooms");
    EXPECT_EQ(side.skrijKabineteCB()->text(), "Hide specialized rooms");
    EXPECT_FALSE(side.skrijKabineteCB()->isChecked());

    // The lesson occupies R1 on day 1, period 0, which leaves R2 as the one free room there.
    const int t = h.Place(blocks[2], 1, 0, {0, r1});
    side.Prikazi(1, 0, t);
    EXPECT_EQ(Items(side.oddelkiLB()), QStringList{"1B"});
    EXPECT_EQ(Items(side.preUciProLB()), QStringList{"ENG        ANNA       R1"});
    EXPECT_EQ(side.prostiProstoriL()->text(), "R2");
    side.Prikazi(1, 1, 0);  // an empty cell: empty lists, the free rooms still shown
    EXPECT_EQ(side.oddelkiLB()->count(), 0);
    EXPECT_EQ(side.prostiProstoriL()->text(), "R1 R2");

    // Clicks near the left end, on the box itself, since the middle of a wide check box can lie
    // outside the part that reacts.
    QTest::mouseClick(side.skrijKabineteCB(), Qt::LeftButton, {},
                      QPoint(5, side.skrijKabineteCB()->height() / 2));
    EXPECT_EQ(dd::core::Settings().constructionOptions[4], "Y");
    EXPECT_EQ(side.prostiProstoriL()->text(), "R1 R2");  // the text shown stays
    // The new setting counts from the next evaluation: the same empty cell that gave "R1 R2" now
    // gives "R1".
    EXPECT_EQ(side.PokaziProsteProstore(1, 1), "R1");

    side.PrikaziNerazporejenega(blocks[0]);
    EXPECT_EQ(Items(side.oddelkiLB()), QStringList{"1A"});
    EXPECT_EQ(Items(side.preUciProLB()), QStringList{"PHY        ANNA       R1"});
    // An unscheduled lesson has no day or period, so there is no cell to find free rooms for.
    EXPECT_EQ(side.prostiProstoriL()->text(), "");
    side.DodajUcitelaInProstor(anna);
    side.DodajUcitelaInProstor(0);
    // PHY's line was already there, and the two calls together add just one: index 0 stands for no
    // teacher.
    EXPECT_EQ(side.preUciProLB()->count(), 2);
    side.Clear();
    EXPECT_EQ(side.preUciProLB()->count(), 0);
    // Puts the shared options back, as the click left entry 4 at "Y" for whatever runs next in the
    // process.
    dd::core::Settings().constructionOptions = QStringList{"N", "N", "N", "N", "N"};
}

// Labels of full length: every column of every line stands whole inside its list (the list
// drawn smaller as a whole), while lines that fit keep the list's own size.
TEST_F(PanelFixture, FullLengthLinesShowWholeInBothPanels) {
    h.m.ModelSubjectGroups.push_back("MATEMATICA");
    const int subject = LastPosition(h.m.ModelSubjectGroups);
    const int teacher = h.AddTeacher("WWWWWWWWWW");
    const int room = h.AddRoom("WWWWWWWWWW");
    const int unit = h.AddUnit("WWWWWWWWWW");
    // Two real rows with the same teacher and room, so the block fills two identical lines in the
    // lists.
    const int b = h.AddBlock(h.GroupOfUnit(unit), {0, teacher, teacher}, {0, room, room});
    h.m.ModelBlocks[b].SubjectGroup = subject;
    for (auto& row : h.m.ModelBlocks[b].Rows) row.Subject = subject;
    // Switching the viewed teacher keeps the short lessons of ANNA out of the unscheduled list.
    h.m.Board.ViewedIndex = teacher;
    h.m.ModelSingleRooms = {0, r1, r2, room};

    VoUrnikInfo info;
    info.setModel(&h.m);
    info.show();
    VoSprotniInfo side;
    side.setModel(&h.m);
    side.show();
    // Read before any line is added, so it is the size before shrinking. It also serves as the
    // reference for the history list and the side panel's list below.
    const double ownSize = info.preUciProLB()->font().pointSizeF();

    info.PrikaziNerazporejene();
    QStringList shown;
    // The comparison and the width check use the part returned by ShownPartOfLine, not the item's
    // full text.
    for (const QString& line : Items(info.nerazporejeniLB())) shown << ShownPartOfLine(line);
    EXPECT_EQ(shown, QStringList(2, "WWWWWWWWWW MATEMATICA  3/1"));  // once per row
    ExpectShownWhole(info.nerazporejeniLB(), shown);
    const int t = h.Place(b, 1, 0, {0, room, room});
    side.Prikazi(1, 0, t);
    // Three columns of ten characters with a blank between them make 32 characters, too wide for
    // the list at its own size, as the last check on the font shows.
    const QStringList rows(2, "MATEMATICA WWWWWWWWWW WWWWWWWWWW");
    EXPECT_EQ(Items(side.preUciProLB()), rows);
    ExpectShownWhole(side.preUciProLB(), rows);
    ExpectShownWhole(side.oddelkiLB(), Items(side.oddelkiLB()));
    h.Move(t, 0, 0);
    info.PrikaziPreUciPro();
    info.DodajZgodovino();
    EXPECT_EQ(Items(info.preUciProLB()), rows);
    ExpectShownWhole(info.preUciProLB(), rows);
    ExpectShownWhole(info.zgodovinaLB(), Items(info.zgodovinaLB()));
    EXPECT_LT(info.preUciProLB()->font().pointSizeF(), ownSize);

    // Short labels keep the lists' own size.
    side.Prikazi(1, 1, 0);
    // Drops the long lesson's pending move before the history is emptied; the emptied list must
    // return to its own size.
    h.m.TruncatePendingChanges(0);
    info.ZGodovinaClear(0);
    EXPECT_EQ(info.zgodovinaLB()->font().pointSizeF(), ownSize);
    const int short_ = h.Place(blocks[1], 2, 0, {0, r1});
    side.Prikazi(2, 0, short_);
    EXPECT_EQ(side.preUciProLB()->font().pointSizeF(), ownSize);
}

// Many free rooms with long labels: every one is seen, drawn smaller while the box can hold
// them all at a readable size, else reached by the box's scroll bar.
TEST_F(PanelFixture, EveryFreeRoomIsSeenOrReached) {
    // With hiding off, R2 is counted too, which the expected number of rooms relies on.
    dd::core::Settings().constructionOptions = QStringList{"N", "N", "N", "N", "N"};
    VoSprotniInfo side;
    side.setModel(&h.m);
    side.show();
    QScrollArea* box = side.prostiProstoriSA();
    const QLabel* rooms = side.prostiProstoriL();
    const double ownSize = rooms->font().pointSizeF();
    struct Case {
        int count;
        bool scrolls;
    };
    // Kept across both cases: the first adds rooms 1 to 25, the second continues from 26 to 60.
    int added = 0;
    for (const Case c : {Case{25, false}, Case{60, true}}) {
        while (added < c.count) h.AddRoom(QString("AULA-%1").arg(++added, 5, 10, QChar('0')));
        h.m.ModelSingleRooms = {0};
        for (int r = 1; r <= LastPosition(h.m.ModelRooms); ++r) h.m.ModelSingleRooms.push_back(r);
        // Nothing is placed on day 3, period 4, so all rooms in the list are free.
        side.Prikazi(3, 4, 0);
        // Lets pending layout and resize events run before the heights are measured.
        QCoreApplication::processEvents();
        // The labels contain no blanks, so the blanks between them plus one give the number of
        // rooms: 26 blanks mean 27 rooms in the first case.
        EXPECT_EQ(side.prostiProstoriL()->text().count(' ') + 1, c.count + 2);  // and R1, R2
        EXPECT_LT(rooms->font().pointSizeF(), ownSize);
        // The label is as tall as its wrapped text: no line cut off at its foot.
        EXPECT_GE(rooms->height(), rooms->heightForWidth(rooms->width()));
        // The part of the label that does not fit in the box. It must be zero or less for 27 rooms
        // and positive for 62, where the scroll range has to equal it for the last line to be
        // reachable.
        const int hidden = rooms->height() - box->viewport()->height();
        EXPECT_EQ(hidden > 0, c.scrolls) << c.count;
        if (hidden > 0) EXPECT_EQ(box->verticalScrollBar()->maximum(), hidden);
    }
    side.Clear();
    EXPECT_EQ(rooms->font().pointSizeF(), ownSize);
}

}  // namespace
