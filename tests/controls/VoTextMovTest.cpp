// The text mover: filling empties the choice, ids of the chosen items, restoring a choice
// by ids, the selection after a move, keys passed on to the page and type-ahead.

#include <gtest/gtest.h>

#include <QLabel>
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
