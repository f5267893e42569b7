// The three list controls refilled from their recordsets while a list of them keeps the
// focus: the row the keys act on stays highlighted (the last one where the rows now end
// before it), Down moves on from it, and a list without the focus shows no selection.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "controls/MoverList.h"
#include "controls/VoListBox.h"
#include "controls/VoMoverBox.h"
#include "controls/VoTextMov.h"
#include "platform/db/Recordset.h"

using namespace dd;
using controls::MoverList;

namespace {

void fillRs(db::Recordset& rs, int rows) {
    rs = db::Recordset();
    rs.appendField("ID", db::FieldType::Integer);
    rs.appendField("OZNAKA", db::FieldType::VarWChar, 20);
    rs.openInMemory();
    for (int id = 1; id <= rows; ++id) {
        rs.addNew();
        rs.setValue("ID", id);
        rs.setValue("OZNAKA", QString("R%1").arg(id));
        rs.update();
    }
}

TEST(ListRefill, AFocusedListShowsTheRowItsKeysActOnAndDownMovesOnFromIt) {
    QWidget window;
    window.resize(600, 300);
    auto* box = new controls::VoMoverBox(&window);
    box->setGeometry(0, 0, 400, 250);
    box->setIdField("ID");
    box->setListFieldLeft("OZNAKA");
    box->setListFieldRight("OZNAKA");
    auto* chooser = new controls::VoTextMov(&window);
    chooser->setGeometry(0, 0, 400, 250);
    chooser->setListField("OZNAKA");
    chooser->setIdField("ID");
    auto* listBox = new controls::VoListBox(&window);
    listBox->setGeometry(400, 0, 200, 250);
    listBox->setListField("OZNAKA");
    db::Recordset empty, rs;
    box->setRowSourceLeft(&empty);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const struct {
        const char* control;
        MoverList* list;
        std::function<void()> refill;
    } cases[] = {
        {"mover box", box->ListRight(), [&] { box->setRowSourceRight(&rs); }},
        {"text mover", chooser->List(1), [&] { chooser->setRowSource(&rs); }},
        {"list box", listBox->list(), [&] { listBox->setRowSource(&rs); }},
    };
    box->setLocked(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        fillRs(rs, 4);
        c.refill();
        c.list->setFocus();
        c.list->setListIndex(2);
        // Refilled with as many rows, and with fewer than the row it stood on.
        for (const int rows : {4, 2}) {
            SCOPED_TRACE(rows);
            fillRs(rs, rows);
            c.refill();
            const int row = std::min(2, rows - 1);
            EXPECT_EQ(c.list->ListIndex(), row);
            EXPECT_EQ(c.list->currentRow(), row);
        }
        QTest::keyClick(c.list, Qt::Key_Up);
        EXPECT_EQ(c.list->ListIndex(), 0);
        QTest::keyClick(c.list, Qt::Key_Down);
        EXPECT_EQ(c.list->ListIndex(), 1);
        // Without the focus the list shows nothing chosen after a refill.
        window.setFocus();
        c.list->setListIndex(-1);
        c.refill();
        EXPECT_EQ(c.list->ListIndex(), -1);
    }
}

// A list left empty by a refill that found it focused (a mover's list refilled, a chooser's
// choice restored by ids or emptied by a new source) hands the focus to the other list, which
// shows the row its keys act on, as after a move that empties a list.
TEST(ListRefill, AFocusedListLeftEmptyHandsOnTheFocusWithARowShown) {
    QWidget window;
    window.resize(800, 250);
    auto* box = new controls::VoMoverBox(&window);
    box->setGeometry(0, 0, 400, 250);
    box->setIdField("ID");
    box->setListFieldLeft("OZNAKA");
    box->setListFieldRight("OZNAKA");
    auto* chooser = new controls::VoTextMov(&window);
    chooser->setGeometry(400, 0, 400, 250);
    chooser->setListField("OZNAKA");
    chooser->setIdField("ID");
    db::Recordset left, right, none, offer;
    fillRs(left, 2);
    fillRs(right, 0);
    fillRs(offer, 2);
    box->setRowSourceLeft(&left);
    box->setRowSourceRight(&right);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setLocked(false);

    const struct {
        const char* name;
        MoverList* emptied;
        MoverList* other;
        std::function<void()> before;  // fills both lists as the case needs
        std::function<void()> refill;
    } cases[] = {
        {"mover box refilled", box->ListLeft(), box->ListRight(),
         [&] {
             box->OpClickMove(1);  // both items to the right list
             fillRs(left, 1);
             box->setRowSourceLeft(&left);
         },
         [&] { box->setRowSourceLeft(&none); }},
        {"chooser's choice restored by ids", chooser->List(1), chooser->List(0),
         [&] { chooser->setRowSource(&offer); },
         [&] {
             chooser->EmptyList(false);
             chooser->AddItem(1);
             chooser->AddItem(2);
         }},
        {"chooser refilled", chooser->List(0), chooser->List(1),
         [&] {
             chooser->setRowSource(&offer);
             chooser->EmptyList(true);
         },
         [&] { chooser->setRowSource(&offer); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        c.emptied->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.emptied);
        ASSERT_GT(c.emptied->count(), 0);

        c.refill();
        ASSERT_EQ(c.emptied->count(), 0);
        ASSERT_EQ(QApplication::focusWidget(), c.other);
        EXPECT_EQ(c.other->ListIndex(), 0);
        EXPECT_EQ(c.other->currentRow(), 0);
        QTest::keyClick(c.other, Qt::Key_Down);
        EXPECT_EQ(c.other->ListIndex(), 1);
    }
}

}  // namespace
