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

// A mover's list left empty by a refill that found it focused hands the focus to the other
// list, which shows the row its keys act on, as after a move that empties a list.
TEST(ListRefill, AFocusedListLeftEmptyHandsOnTheFocusWithARowShown) {
    QWidget window;
    window.resize(400, 250);
    auto* box = new controls::VoMoverBox(&window);
    box->setGeometry(0, 0, 400, 250);
    box->setIdField("ID");
    box->setListFieldLeft("OZNAKA");
    box->setListFieldRight("OZNAKA");
    db::Recordset left, right, none;
    fillRs(left, 2);
    fillRs(right, 0);
    box->setRowSourceLeft(&left);
    box->setRowSourceRight(&right);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setLocked(false);
    box->OpClickMove(1);  // both items to the right list
    box->ListLeft()->setFocus();
    fillRs(left, 1);
    box->setRowSourceLeft(&left);
    ASSERT_EQ(QApplication::focusWidget(), box->ListLeft());

    box->setRowSourceLeft(&none);
    ASSERT_EQ(QApplication::focusWidget(), box->ListRight());
    EXPECT_EQ(box->ListRight()->ListIndex(), 0);
    EXPECT_EQ(box->ListRight()->currentRow(), 0);
    QTest::keyClick(box->ListRight(), Qt::Key_Down);
    EXPECT_EQ(box->ListRight()->ListIndex(), 1);
}

}  // namespace
