// The text mover: filling empties the choice, ids of the chosen items, restoring a choice
// by ids, the selection after a move, keys passed on to the page and type-ahead.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/MoverList.h"
#include "controls/VoTextMov.h"
#include "platform/db/Recordset.h"

using namespace dd;
using dd::controls::VoTextMov;

namespace {

void fillRs(db::Recordset& rs, const QList<std::pair<int, QString>>& rows) {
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

class TextMovTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mov.resize(5000 / 15, 3000 / 15);
        mov.setListField("OZNAKA");
        mov.setIdField("ID");
        fillRs(rs, {{7, "7A"}, {9, "9B"}, {3, "3C"}, {12, "12D"}});
        mov.setRowSource(&rs);
    }
    QStringList left() const {
        QStringList out;
        for (const QString& t : mov.List(0)->ItemTexts())
            out << controls::MoverList::DisplayPart(t);
        return out;
    }
    db::Recordset rs;
    VoTextMov mov;
};

TEST_F(TextMovTest, ChoiceByIdsAndRefilling) {
    EXPECT_EQ(mov.List(1)->count(), 4);
    EXPECT_EQ(mov.GetList(), QStringList({""}));
    mov.EmptyList(true);  // everything chosen
    EXPECT_EQ(mov.GetListNum(), QVector<int>({0, 12, 3, 7, 9}));
    EXPECT_EQ(mov.GetList().value(1), "12");

    mov.EmptyList(false);
    mov.AddItem(7);
    mov.AddItem(9);
    mov.AddItem(42);  // not offered: nothing
    EXPECT_EQ(left(), QStringList({"7A", "9B"}));
    EXPECT_EQ(mov.GetListNum(), QVector<int>({0, 7, 9}));

    // A new row source empties the choice, also when it holds nothing.
    db::Recordset empty;
    fillRs(empty, {});
    mov.setRowSource(&empty);
    EXPECT_EQ(mov.List(0)->count(), 0);
    EXPECT_EQ(mov.List(1)->count(), 0);
    EXPECT_EQ(mov.GetList(), QStringList({""}));
}

TEST_F(TextMovTest, SelectionAfterAMove) {
    // ">"/"<" without a selection takes the first item.
    mov.OpMove(2);
    EXPECT_EQ(left(), QStringList({"12D"}));
    mov.OpMove(0);
    EXPECT_EQ(mov.List(0)->count(), 0);
    EXPECT_EQ(mov.List(0)->ListIndex(), -1);  // the only item moved

    struct Case {
        int selected;
        int expected;
    } cases[] = {{1, 1}, {3, 2}};  // middle keeps its place, the last selects the new last
    for (const Case& c : cases) {
        mov.setRowSource(&rs);
        mov.List(1)->setListIndex(c.selected);
        mov.OpMove(2);
        EXPECT_EQ(mov.List(1)->ListIndex(), c.expected) << c.selected;
    }
}

TEST_F(TextMovTest, KeysReachThePageConsumedOrNot) {
    mov.show();
    QApplication::setActiveWindow(&mov);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mov));
    mov.SetInnerFocus(1);
    int lastCode = -1;
    QObject::connect(&mov, &VoTextMov::ListKeyDown,
                     [&](int&, int& code, int&) { lastCode = code; });
    const Qt::Key consumed[] = {Qt::Key_Insert,   Qt::Key_Return, Qt::Key_PageUp,
                                Qt::Key_PageDown, Qt::Key_End,    Qt::Key_Home,
                                Qt::Key_Left,     Qt::Key_Right,  Qt::Key_Delete};
    for (Qt::Key k : consumed) {
        mov.SetInnerFocus(1);
        lastCode = -1;
        QTest::keyClick(QApplication::focusWidget(), k);
        EXPECT_EQ(lastCode, 0) << k;
    }
    mov.SetInnerFocus(1);
    QTest::keyClick(mov.List(1), Qt::Key_Down);
    EXPECT_EQ(lastCode, 40);
    // A typed letter feeds the type-ahead, yet the page sees its key.
    QTest::keyClick(mov.List(1), Qt::Key_9);
    EXPECT_EQ(lastCode, '9');
    EXPECT_TRUE(mov.List(1)->ItemText(mov.List(1)->ListIndex()).startsWith("9B"));
    QTest::keyClick(mov.List(1), Qt::Key_Backspace);
    EXPECT_EQ(lastCode, 8);
}

TEST_F(TextMovTest, ButtonsTooltipsAndLayout) {
    EXPECT_EQ(mov.Button(0)->toolTip(), "Tipka Ins");
    EXPECT_EQ(mov.Button(1)->toolTip(), "Tipka Shift Ins");
    EXPECT_EQ(mov.Button(2)->toolTip(), "Tipka Ins");
    EXPECT_EQ(mov.Button(3)->toolTip(), "Tipka Shift Ins");
    // Neither list has the focus: "<" and "<<" shown, disabled.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mov.Button(i)->isVisibleTo(&mov), i >= 2) << i;
        EXPECT_FALSE(mov.Button(i)->isEnabled()) << i;
    }

    // 5010 x 3000 twips: lists (5010 - 600 - 375) / 2 = 2017.5, to the even 2018.
    mov.resize(5010 / 15, 3000 / 15);
    mov.show();
    const int L = 2018;
    EXPECT_EQ(mov.ListRect(0), QRect(150, 720, L, 3000 - 720 - 150));
    EXPECT_EQ(mov.ListRect(1), QRect(L + 450 + 375, 720, L, 3000 - 720 - 150));
    EXPECT_EQ(mov.ButtonRect(0), QRect(L + 300, 1500 - 330, 375, 330));
    EXPECT_EQ(mov.ButtonRect(1).top(), 1500 + 50);
}

TEST_F(TextMovTest, TypeAheadInTheLongerLeftList) {
    mov.EmptyList(true);
    mov.List(0)->setListIndex(0);
    mov.OpMove(0);
    mov.SetCaptions("Units", "Chosen", "All");
    mov.show();
    QApplication::setActiveWindow(&mov);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mov));
    mov.SetInnerFocus(0);
    QTest::keyClicks(mov.List(0), "9");
    EXPECT_EQ(mov.List(0)->ListIndex(), 2);  // 3C, 7A, 9B
    EXPECT_EQ(mov.CaptionLabel(1)->text(), "9");
}

}  // namespace

namespace {

// A click as the planner makes it: on the item's place in the list, then on a button.
void clickItem(controls::MoverList* list, int row) {
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

TEST(TextMovMouseTest, TheButtonsMoveWhenClicked) {
    // On a page that takes the focus on a click, as the printout page does.
    QWidget page;
    page.setFocusPolicy(Qt::StrongFocus);
    page.resize(400, 260);
    VoTextMov mov(&page);
    mov.setGeometry(0, 0, 5000 / 15, 3000 / 15);
    mov.setListField("OZNAKA");
    mov.setIdField("ID");
    db::Recordset rs;
    fillRs(rs, {{7, "7A"}, {9, "9B"}, {3, "3C"}});
    mov.setRowSource(&rs);
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    clickItem(mov.List(1), 1);
    QTest::mouseClick(mov.Button(3), Qt::LeftButton);  // "<<"
    EXPECT_EQ(mov.List(0)->count(), 3);
    EXPECT_EQ(mov.List(1)->count(), 0);

    clickItem(mov.List(0), 0);
    QTest::mouseClick(mov.Button(0), Qt::LeftButton);  // ">"
    EXPECT_EQ(mov.List(0)->count(), 2);
    QTest::mouseClick(mov.Button(1), Qt::LeftButton);  // ">>", the left list still active
    EXPECT_EQ(mov.List(0)->count(), 0);
    EXPECT_EQ(mov.GetList(), QStringList({""}));

    clickItem(mov.List(1), 2);
    QTest::mouseClick(mov.Button(2), Qt::LeftButton);  // "<"
    EXPECT_EQ(mov.GetListNum().size(), 2);
}

// Tab on a printout page reaches each list that has items, in order, and leaves the control:
// it is never caught in the control, which would hand the focus back to its right list.
TEST(TextMovTabTest, TabStopsAtTheListsThatHaveItems) {
    QWidget page;
    page.resize(400, 300);
    QLineEdit before(&page);
    VoTextMov mov(&page);
    mov.setGeometry(0, 30, 5000 / 15, 3000 / 15);
    mov.setListField("OZNAKA");
    mov.setIdField("ID");
    QLineEdit after(&page);
    db::Recordset rs;
    fillRs(rs, {{7, "7A"}, {9, "9B"}, {3, "3C"}});
    mov.setRowSource(&rs);
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    const auto tabs = [&](Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, m);
        return QApplication::focusWidget();
    };

    mov.SetInnerFocus(1);
    QTest::keyClick(mov.List(1), Qt::Key_Insert);  // one chosen
    before.setFocus();
    EXPECT_EQ(tabs(), mov.List(0));
    EXPECT_EQ(tabs(), mov.List(1));
    EXPECT_EQ(tabs(), &after);
    EXPECT_EQ(tabs(Qt::ShiftModifier), mov.List(1));
    EXPECT_EQ(tabs(Qt::ShiftModifier), mov.List(0));
    EXPECT_EQ(tabs(Qt::ShiftModifier), &before);

    QTest::keyClick(mov.List(0), Qt::Key_Right);
    QTest::keyClick(mov.List(1), Qt::Key_Insert, Qt::ShiftModifier);  // all chosen
    before.setFocus();
    EXPECT_EQ(tabs(), mov.List(0));
    EXPECT_EQ(tabs(), &after);  // the empty list is no stop
}
