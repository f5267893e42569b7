// The mover box: filling with hidden ids and the exclusion of members, the record of added
// and removed keys, the catalogue mode, a refused move, type-ahead, the buttons, the count
// line, the read-only state and the layout.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include "controls/FocusChain.h"
#include "controls/MoverList.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "controls/VoText.h"
#include "platform/db/Recordset.h"

using namespace dd;
using dd::controls::VoMoverBox;

namespace {

void fillRs(db::Recordset& rs, const QList<std::pair<int, QString>>& rows) {
    if (rs.isOpen()) rs.close();
    rs = db::Recordset();
    rs.appendField("ID", db::FieldType::Integer);
    rs.appendField("OZNAKA", db::FieldType::VarWChar, 20);
    rs.openInMemory();
    for (const auto& [id, label] : rows) {
        rs.addNew();
        rs.setValue("ID", id);
        rs.setValue("OZNAKA", label);
        rs.update();
    }
}

QStringList shown(const controls::MoverList* list) {
    QStringList out;
    for (const QString& t : list->ItemTexts()) out << controls::MoverList::DisplayPart(t);
    return out;
}

class MoverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        box.resize(400, 250);
        box.setIdField("ID");
        box.setListFieldLeft("OZNAKA");
        box.setListFieldRight("OZNAKA");
    }
    void load(const QList<std::pair<int, QString>>& left,
              const QList<std::pair<int, QString>>& right) {
        fillRs(leftRs, left);
        fillRs(rightRs, right);
        box.setRowSourceLeft(&leftRs);
        box.setRowSourceRight(&rightRs);
        box.setLocked(false);
    }
    // Selects an item of a list as a click would and runs a button.
    void move(int button, int index) {
        const int side = button < 2 ? 0 : 1;
        (side == 0 ? box.ListLeft() : box.ListRight())->setListIndex(index);
        box.OpClickMove(button);
    }
    QStringList added() const {
        QStringList out;
        for (int i = 0; i < box.AddedItemsCount(); ++i) out << box.AddedItems(i);
        return out;
    }
    db::Recordset leftRs, rightRs;
    VoMoverBox box;
};

TEST_F(MoverTest, FillingSkipsMembersUnlessCatalogueOrWithoutIds) {
    load({{2, "MATH"}}, {{1, "ART"}, {2, "MATH"}, {3, "bio"}});
    EXPECT_EQ(shown(box.ListRight()), QStringList({"ART", "bio"}));
    EXPECT_EQ(box.ListLeft()->ItemText(0), "MATH" + QString(100, ' ') + "2");
    EXPECT_EQ(box.GetList(1), QVector<int>({0, 1, 3}));
    EXPECT_EQ(box.GetList(0), QVector<int>({0, 2}));

    box.setConstantList(true);
    box.setRowSourceRight(&rightRs);
    EXPECT_EQ(box.ListCount(1), 3);

    VoMoverBox plain;
    plain.setListFieldLeft("OZNAKA");
    plain.setListFieldRight("OZNAKA");
    plain.setRowSourceLeft(&leftRs);
    plain.setRowSourceRight(&rightRs);
    EXPECT_EQ(shown(plain.ListRight()), QStringList({"ART", "bio", "MATH"}));
    EXPECT_EQ(plain.GetList(0), QVector<int>({0}));
}

TEST_F(MoverTest, KeysRecordOnlyRealChanges) {
    load({{1, "A"}}, {{2, "B"}, {3, "C"}, {4, "D"}});
    QSignalSpy changed(&box, &VoMoverBox::ListChanged);
    move(0, 0);  // A out
    move(2, 0);  // A back in
    EXPECT_EQ(box.AddedItemsCount(), 0);
    EXPECT_EQ(box.RemovedItemsCount(), 0);
    EXPECT_EQ(changed.count(), 2);

    // B, C, D in, then B out again: the last entry takes B's place.
    move(2, 0);
    move(2, 0);
    move(2, 0);
    EXPECT_EQ(added(), QStringList({"2", "3", "4"}));
    move(0, shown(box.ListLeft()).indexOf("B"));
    EXPECT_EQ(added(), QStringList({"4", "3"}));
    EXPECT_EQ(box.RemovedItemsCount(), 0);

    // All out: the added ones cancel, A is removed.
    box.OpClickMove(1);
    EXPECT_EQ(box.AddedItemsCount(), 0);
    EXPECT_EQ(box.RemovedItems(0), "1");
    EXPECT_EQ(box.ListCount(0), 0);
    box.OpClickMove(3);
    EXPECT_EQ(box.RemovedItemsCount(), 0);
    EXPECT_EQ(box.ListCount(1), 0);
    EXPECT_EQ(box.GetList(0), QVector<int>({0, 1, 2, 3, 4}));

    // Leaving editing keeps the record for the page; entering it again starts a new one,
    // as does a new left source.
    move(0, 0);
    box.setLocked(true);
    EXPECT_EQ(box.RemovedItemsCount(), 1);
    box.setLocked(false);
    EXPECT_EQ(box.RemovedItemsCount(), 0);
    move(0, 0);
    box.setRowSourceLeft(&leftRs);
    EXPECT_EQ(box.RemovedItemsCount(), 0);
}

TEST_F(MoverTest, CatalogueGivesCopies) {
    box.setConstantList(true);
    load({}, {{5, "PE"}, {6, "ART"}});
    move(2, 1);
    move(2, 1);
    EXPECT_EQ(shown(box.ListLeft()), QStringList({"PE", "PE"}));
    EXPECT_EQ(added(), QStringList({"5", "5"}));
    EXPECT_EQ(box.ListCount(1), 2);
    move(0, 0);
    EXPECT_EQ(box.ListCount(0), 1);
    EXPECT_EQ(box.ListCount(1), 2);
    EXPECT_EQ(added(), QStringList({"5"}));
}

TEST_F(MoverTest, RefusedMoveChangesNothing) {
    load({{1, "O'Brien"}}, {{2, "B"}});
    box.setSkupaj("Num. stud.");
    const QString countBefore = box.CountText();
    QSignalSpy changed(&box, &VoMoverBox::ListChanged);
    int clicks = 0;
    QObject::connect(&box, &VoMoverBox::OpClick, [&](int index, bool& cancel) {
        ++clicks;
        EXPECT_EQ(index, 0);
        EXPECT_EQ(leftRs.value("OZNAKA").toString(), "O'Brien");  // source on the item
        cancel = true;
    });
    move(0, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box.ListCount(0), 1);
    EXPECT_EQ(box.ListCount(1), 1);
    EXPECT_EQ(box.RemovedItemsCount(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(box.CountText(), countBefore);
}

TEST_F(MoverTest, CountLineFollowsTheLeftList) {
    box.setSkupaj("Num. stud.");
    EXPECT_EQ(box.CountText(), "Num. stud.: 0");
    load({{1, "A"}, {2, "B"}}, {{3, "C"}});
    EXPECT_EQ(box.CountText(), "Num. stud.: 2");
    move(2, 0);
    EXPECT_EQ(box.CountText(), "Num. stud.: 3");
    box.OpClickMove(1);
    EXPECT_EQ(box.CountText(), "Num. stud.: 0");
}

TEST_F(MoverTest, TypeAheadDropsWhatMatchesNothing) {
    load({{1, "MARS"}, {2, "MATH"}, {3, "ART"}}, {});
    box.SetCaptions("Title", "Members", "Others");
    box.show();
    box.ListLeft()->setFocus();
    QTest::keyClicks(box.ListLeft(), "ma");
    EXPECT_EQ(box.ListLeft()->ListIndex(), 1);  // ART, MARS, MATH
    QTest::keyClicks(box.ListLeft(), "x");
    EXPECT_EQ(box.CaptionLabel(1)->text(), "MA");
    EXPECT_EQ(box.ListLeft()->ListIndex(), 1);
    QTest::keyClick(box.ListLeft(), Qt::Key_T);
    EXPECT_EQ(box.ListLeft()->ListIndex(), 2);
    QTest::keyClick(box.ListLeft(), Qt::Key_Delete);
    EXPECT_EQ(box.ListLeft()->ListIndex(), -1);
    EXPECT_EQ(box.CaptionLabel(1)->text(), "Members");
}

TEST_F(MoverTest, ButtonsFollowTheActiveListAndMoveAll) {
    load({{1, "A"}}, {{2, "B"}});
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    auto visible = [this] {
        QString s;
        for (int i = 0; i < 4; ++i) s += box.Button(i)->isVisibleTo(&box) ? '1' : '0';
        return s;
    };
    box.setLocked(true);
    EXPECT_EQ(visible(), "0011");
    EXPECT_FALSE(box.Button(2)->isEnabled());
    box.setLocked(false);
    box.ListRight()->setFocus();
    box.SetButtonVisibility();
    EXPECT_EQ(box.ActiveList(), 1);
    EXPECT_EQ(visible(), "0011");
    EXPECT_TRUE(box.Button(2)->isEnabled());

    // Ins moves the selected right item; Shift+Ins does nothing without move-all.
    box.setMoveAllAllowed(false);
    box.SetButtonVisibility();
    EXPECT_EQ(visible(), "0010");
    box.ListRight()->setListIndex(0);
    box.ListRight()->setFocus();
    QTest::keyClick(box.ListRight(), Qt::Key_Insert);
    EXPECT_EQ(box.ListCount(0), 2);
    box.ListLeft()->setFocus();
    QTest::keyClick(box.ListLeft(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(box.ListCount(0), 2);
    EXPECT_EQ(visible(), "1000");
}

TEST_F(MoverTest, ArrowsLeaveTheListsAtTheirEnds) {
    EXPECT_EQ(box.Button(0)->toolTip(), "Key Ins");
    EXPECT_EQ(box.Button(1)->toolTip(), "Key Shift+Ins");
    EXPECT_EQ(box.Button(2)->toolTip(), "Key Ins");
    EXPECT_EQ(box.Button(3)->toolTip(), "Key Shift+Ins");

    controls::VoFrame frame;
    frame.resize(700, 400);
    controls::VoText before(&frame);
    before.setTag("F");
    before.setTabIndex(0);
    box.setParent(&frame);
    const auto release = qScopeGuard([this] { box.setParent(nullptr); });  // the fixture owns it
    box.setTag("L");
    box.setTabIndex(1);
    box.move(0, 50);
    controls::InitControlChain(&frame);
    load({{1, "A"}, {2, "B"}}, {{3, "C"}, {4, "D"}});
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    // Up on the first right item: the last item of the left list.
    box.ListRight()->setFocus();
    box.ListRight()->setListIndex(0);
    QTest::keyClick(box.ListRight(), Qt::Key_Up);
    EXPECT_TRUE(box.ListLeft()->hasFocus());
    EXPECT_EQ(box.ListLeft()->ListIndex(), 1);
    // Down on the last left item: the first item of the right list.
    QTest::keyClick(box.ListLeft(), Qt::Key_Down);
    EXPECT_TRUE(box.ListRight()->hasFocus());
    EXPECT_EQ(box.ListRight()->ListIndex(), 0);
    // Up on the first left item: the previous control of the chain.
    box.ListLeft()->setFocus();
    box.ListLeft()->setListIndex(0);
    QTest::keyClick(box.ListLeft(), Qt::Key_Up);
    EXPECT_TRUE(before.isAncestorOf(QApplication::focusWidget()));
    // Reached along the chain the list has nothing selected: Up selects its first item, and
    // the next Up goes on to the previous control.
    box.ListLeft()->setFocus();
    box.ListLeft()->setListIndex(-1);
    box.ListLeft()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    QTest::keyClick(box.ListLeft(), Qt::Key_Up);
    EXPECT_TRUE(box.ListLeft()->hasFocus());
    EXPECT_EQ(box.ListLeft()->ListIndex(), 0);
    QTest::keyClick(box.ListLeft(), Qt::Key_Up);
    EXPECT_TRUE(before.isAncestorOf(QApplication::focusWidget()));
}

// The keys alone: the box reached along the chain, Up and Down selecting from the first item
// and passing to the other list at the ends, Ins and Shift+Ins, Left and Right.
TEST_F(MoverTest, KeysAloneMoveItemsFromAListTheKeysReached) {
    controls::VoFrame frame;
    frame.resize(700, 400);
    controls::VoText before(&frame);
    before.setTag("F");
    before.setTabIndex(0);
    box.setParent(&frame);
    const auto release = qScopeGuard([this] { box.setParent(nullptr); });
    box.setTag("L");
    box.setTabIndex(1);
    box.move(0, 50);
    controls::InitControlChain(&frame);
    load({{1, "A"}, {2, "B"}}, {{3, "C"}, {4, "D"}, {5, "E"}});
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };

    controls::FocusNextControl(&before);  // Enter or Tab on the field before the box
    ASSERT_TRUE(box.ListLeft()->hasFocus());
    EXPECT_EQ(box.ListLeft()->ListIndex(), 0);  // the row Ins takes, shown highlighted
    key(Qt::Key_Down);                          // on from it to the second
    EXPECT_EQ(box.ListLeft()->ListIndex(), 1);
    key(Qt::Key_Down);  // past the last: the first candidate
    ASSERT_TRUE(box.ListRight()->hasFocus());
    EXPECT_EQ(box.ListRight()->ListIndex(), 0);
    key(Qt::Key_Down);
    key(Qt::Key_Insert);  // D in
    EXPECT_EQ(shown(box.ListLeft()), QStringList({"A", "B", "D"}));
    EXPECT_EQ(box.ListRight()->ListIndex(), 1);  // E, where D stood
    key(Qt::Key_Left);
    ASSERT_TRUE(box.ListLeft()->hasFocus());
    EXPECT_EQ(box.ListLeft()->ListIndex(), 0);
    key(Qt::Key_Insert);  // A out, the row shown
    EXPECT_EQ(shown(box.ListRight()), QStringList({"A", "C", "E"}));
    key(Qt::Key_Right);
    key(Qt::Key_Insert, Qt::ShiftModifier);  // all in
    EXPECT_EQ(box.ListCount(1), 0);
    EXPECT_EQ(added(), QStringList({"4", "3", "5"}));
    EXPECT_EQ(box.RemovedItemsCount(), 0);
    EXPECT_EQ(box.ListRight()->focusPolicy() & Qt::TabFocus, 0);  // empty: no tab stop
}

// A move that empties the list the keys are in hands them to the other list, its first row
// highlighted and its buttons shown: the next Ins or Down acts on what the planner sees.
TEST_F(MoverTest, AMoveThatEmptiesItsListHandsTheKeysToTheOtherList) {
    struct Case {
        const char* what;
        QList<std::pair<int, QString>> left, right;
        int from;
        Qt::KeyboardModifiers mods;
        QStringList other;  // the list the keys go on in, after the move
        const char* buttons;
    };
    const Case cases[] = {
        {"the last member out", {{1, "A"}}, {{2, "B"}, {3, "C"}}, 0, {}, {"A", "B", "C"}, "0011"},
        {"every member out",
         {{1, "A"}, {2, "D"}},
         {{3, "C"}},
         0,
         Qt::ShiftModifier,
         {"A", "C", "D"},
         "0011"},
        {"the last candidate in", {{1, "A"}, {2, "B"}}, {{3, "C"}}, 1, {}, {"A", "B", "C"}, "1100"},
        {"every candidate in",
         {{1, "A"}},
         {{2, "B"}, {3, "C"}},
         1,
         Qt::ShiftModifier,
         {"A", "B", "C"},
         "1100"},
    };
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    auto buttons = [this] {
        QString s;
        for (int i = 0; i < 4; ++i)
            s += box.Button(i)->isVisibleTo(&box) && box.Button(i)->isEnabled() ? '1' : '0';
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.left, c.right);
        controls::MoverList* from = c.from == 0 ? box.ListLeft() : box.ListRight();
        controls::MoverList* other = c.from == 0 ? box.ListRight() : box.ListLeft();
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Insert, c.mods);
        ASSERT_EQ(from->count(), 0);
        EXPECT_EQ(shown(other), c.other);
        EXPECT_TRUE(other->hasFocus());
        EXPECT_EQ(other->ListIndex(), 0);
        EXPECT_EQ(box.ActiveList(), 1 - c.from);
        EXPECT_EQ(buttons(), QString(c.buttons));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(other->ListIndex(), 1);
    }
}

// The page refills the lists while the focus is elsewhere or in a list the new owner leaves
// empty (a unit found by F3 while editing): the keys go on moving from the list with items.
TEST_F(MoverTest, ARefillKeepsTheKeysAndButtonsWithAListThatHasItems) {
    load({{1, "A"}}, {{2, "B"}});
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    auto visible = [this] {
        QString s;
        for (int i = 0; i < 4; ++i)
            s += box.Button(i)->isVisibleTo(&box) && box.Button(i)->isEnabled() ? '1' : '0';
        return s;
    };
    box.ListLeft()->setFocus();
    ASSERT_EQ(visible(), "1100");

    db::Recordset none, offer;
    fillRs(none, {});
    fillRs(offer, {{2, "B"}, {3, "C"}});
    box.setRowSourceLeft(&none);
    box.setRowSourceRight(&offer);
    EXPECT_TRUE(box.ListRight()->hasFocus());
    EXPECT_EQ(visible(), "0011");
    EXPECT_EQ(box.ListLeft()->focusPolicy() & Qt::TabFocus, 0);  // empty: no tab stop
    QTest::keyClick(box.ListRight(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(shown(box.ListLeft()), QStringList({"B", "C"}));

    // Refilled while a pop-up holds the focus: idle buttons; the focus given back to the list
    // that the refill emptied goes on to the list with items.
    box.ListLeft()->setFocus();
    QWidget popup;
    popup.show();
    QApplication::setActiveWindow(&popup);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    box.setRowSourceLeft(&none);
    box.setRowSourceRight(&offer);
    EXPECT_EQ(visible(), "0000");
    EXPECT_TRUE(box.Button(2)->isVisibleTo(&box));
    popup.hide();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    EXPECT_TRUE(box.ListRight()->hasFocus());
    EXPECT_EQ(visible(), "0011");
    QTest::keyClick(box.ListRight(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(box.ListCount(0), 2);
}

TEST_F(MoverTest, ReadOnlyBoxMovesNothing) {
    load({{1, "A"}}, {{2, "B"}});
    box.setLocked(true);
    box.show();
    const QRect item = box.ListRight()->visualItemRect(box.ListRight()->item(0));
    QTest::mouseDClick(box.ListRight()->viewport(), Qt::LeftButton, {}, item.center());
    QTest::keyClick(box.ListRight(), Qt::Key_Insert);
    EXPECT_EQ(box.ListCount(0), 1);
    EXPECT_EQ(box.ListCount(1), 1);
    EXPECT_EQ(box.ListRight()->ListIndex(), -1);
}

TEST_F(MoverTest, LayoutInTwips) {
    VoMoverBox b;
    b.resize(4245 / 15, 3000 / 15);
    b.show();
    const int L = int(std::nearbyint((4245 - 160 - 375) / 2.0));  // 1855
    EXPECT_EQ(b.ListRect(0), QRect(0, 720, L, 2280));
    EXPECT_EQ(b.ListRect(1), QRect(L + 535, 720, L, 2280));
    EXPECT_EQ(b.ButtonRect(0).topLeft(), QPoint(L + 80, 720 + 1140 - 330));
    EXPECT_EQ(b.ButtonRect(1).top(), 720 + 1140 + 50);
    EXPECT_EQ(b.ListTop(), 720);
    b.setDodatenOkvirWidth(600);
    b.setSkupaj("Num. stud.");
    EXPECT_EQ(b.ListRect(0), QRect(0, 735, 1555, 3000 - 735 - 330));
    EXPECT_EQ(b.PlateRect(), QRect(0, 2700, 1555, 300));
    EXPECT_EQ(b.ListHeight(), 3000 - 735);
}

}  // namespace

namespace {

TEST(MoverListTest, SortsWithoutRegardToCaseAndKeepsEqualTextsInOrder) {
    controls::MoverList list;
    const QString gap(100, ' ');
    for (const QString& t :
         {"b" + gap + "1", "A" + gap + "2", "a" + gap + "3", "C" + gap + "4", "AB" + gap + "5"})
        list.AddItem(t);
    EXPECT_EQ(shown(&list), QStringList({"A", "a", "AB", "b", "C"}));
    EXPECT_EQ(list.item(0)->text(), "A");  // the id stays out of sight
    EXPECT_EQ(list.ItemText(1), "a" + gap + "3");
}

}  // namespace

TEST(MoverMouseTest, TheButtonsMoveWhenClicked) {
    // On a page that takes the focus on a click, beside another field.
    QWidget page;
    page.setFocusPolicy(Qt::StrongFocus);
    page.resize(460, 280);
    VoMoverBox box(&page);
    box.setGeometry(0, 0, 400, 250);
    box.setIdField("ID");
    box.setListFieldLeft("OZNAKA");
    box.setListFieldRight("OZNAKA");
    db::Recordset leftRs, rightRs;
    fillRs(leftRs, {{1, "A"}});
    fillRs(rightRs, {{2, "B"}, {3, "C"}});
    box.setRowSourceLeft(&leftRs);
    box.setRowSourceRight(&rightRs);
    box.setLocked(false);
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    auto click = [](controls::MoverList* list, int row) {
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    };

    click(box.ListRight(), 1);
    QTest::mouseClick(box.Button(2), Qt::LeftButton);  // "<" moves C
    EXPECT_EQ(shown(box.ListLeft()), QStringList({"A", "C"}));
    QTest::mouseClick(box.Button(3), Qt::LeftButton);  // "<<" moves the rest
    EXPECT_EQ(shown(box.ListLeft()), QStringList({"A", "B", "C"}));
    EXPECT_EQ(box.AddedItemsCount(), 2);

    click(box.ListLeft(), 0);
    QTest::mouseClick(box.Button(0), Qt::LeftButton);  // ">" moves A
    EXPECT_EQ(shown(box.ListRight()), QStringList({"A"}));
    QTest::mouseClick(box.Button(1), Qt::LeftButton);  // ">>"
    EXPECT_EQ(box.ListCount(0), 0);
    EXPECT_EQ(box.RemovedItemsCount(), 1);
}
