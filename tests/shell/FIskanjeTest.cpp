// The find pop-up over a grid's recordset and over a list: prefix search while typing, the
// "$" of group labels, labels with quotes and "%", keeping the last hit, closing keys, and
// the default place beside the main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "controls/MoverList.h"
#include "controls/VoDataGrid.h"
#include "controls/VoText.h"
#include "controls/VoTextMov.h"
#include "core/MBaza.h"
#include "shell/FIskanje.h"
#include "shell/WindowHelpers.h"
#include "support/ProjectFixture.h"

using namespace dd;
using dd::shell::ui::FIskanje;

namespace {

// Sends keystrokes to the find pop-up and checks which record or list row becomes current. A test
// opens the recordset, binds it with prepareGrid or a list with prepareList, shows the pop-up and
// then types, in that order. The pop-up moves the very recordset it was given, so the result is
// read straight from rs. The last two tests reach the pop-up through Find of a grid or a text
// mover, where it runs modally and a queued timer does the typing.
class FindTest : public ::testing::Test {
  protected:
    void open(const QStringList& labels) {
        for (const QString& l : labels) project.insert("ODDELKI", {{"OZNAKA", l}});
        core::OpenRecordset(rs, "SELECT ID, OZNAKA FROM ODDELKI ORDER BY OZNAKA");
    }
    // Typing counts only in the window that has the focus.
    void showPopup() {
        popup.show();
        QApplication::setActiveWindow(&popup);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    }
    void type(const QString& text) {
        for (QChar c : text) QTest::keyClicks(popup.OznakaE()->textBox(), QString(c));
    }
    QString label() const { return rs.value("OZNAKA").toString(); }

    // Members are destroyed in reverse order: the pop-up goes before the recordset it was bound
    // to, and the recordset before its project.
    test::ProjectFixture project;
    db::Recordset rs;
    FIskanje popup;
};

TEST_F(FindTest, EachKeystrokeMovesToTheFirstMatchAndKeepsTheLastHit) {
    open({"1A", "1B", "2A", "2B", "3A"});
    int refreshed = 0;
    popup.prepareGrid(
        rs, "OZNAKA", false, [&] { ++refreshed; }, "Label");
    showPopup();
    // Starts on 3A, behind the expected hit, so a search that only ran forward from the current
    // record would miss 2A.
    rs.moveLast();
    type("2");
    EXPECT_EQ(label(), "2A");
    type("b");  // forced to upper case
    EXPECT_EQ(popup.OznakaE()->Text(), "2B");
    EXPECT_EQ(label(), "2B");
    type("X");  // nothing matches: the last hit stays
    EXPECT_EQ(label(), "2B");
    // One refresh per keystroke: "2", "b" and "X" make three, although "X" moved nothing.
    EXPECT_EQ(refreshed, 3);

    popup.OznakaE()->setText({});
    type("9");  // one character and no match: the first record
    EXPECT_EQ(label(), "1A");

    QTest::keyClick(popup.OznakaE()->textBox(), Qt::Key_Return);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(FindTest, EnterEscAndF3CloseWithTheRecordFound) {
    open({"1A", "2A", "3A"});
    for (Qt::Key closing : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_F3}) {
        // Back to 1A, so that a hit left from the previous closing key cannot pass for a new one.
        // The box must also start afresh: a leftover "3" would make "33", which begins no label.
        rs.moveFirst();
        popup.prepareGrid(rs, "OZNAKA", false, {}, "Label");
        showPopup();
        type("3");
        QTest::keyClick(popup.OznakaE()->textBox(), closing);
        EXPECT_FALSE(popup.isVisible()) << closing;
        EXPECT_EQ(label(), "3A") << closing;
    }
}

TEST_F(FindTest, QuotesAndPercentAreSearchedAsTyped) {
    open({"50%", "500", "O'NEIL", "ONE"});
    popup.prepareGrid(rs, "OZNAKA", false, {}, "Label");
    showPopup();
    type("O'");
    EXPECT_EQ(label(), "O'NEIL");
    popup.OznakaE()->setText({});
    type("50%");
    EXPECT_EQ(label(), "50%");
}

TEST_F(FindTest, GroupLabelsAreSearchedWithTheDollar) {
    open({"A", "$A", "$B"});
    popup.prepareGrid(rs, "OZNAKA", true, {}, "Group");
    showPopup();
    // The dollar is supplied by the search: "b" finds $B though none was typed. Below, "." puts
    // the dollar into the box itself, and "a" must then find $A, neither the plain A nor a doubled
    // "$$A".
    type("b");
    EXPECT_EQ(label(), "$B");
    popup.OznakaE()->setText({});
    type(".");
    EXPECT_EQ(popup.OznakaE()->Text(), "$");
    type("a");
    EXPECT_EQ(label(), "$A");
    EXPECT_EQ(popup.Label()->text(), "Group:");
}

TEST_F(FindTest, ListModeIgnoresCaseAndEscRestores) {
    QListWidget list;
    list.addItems({"Art", "biology", "Chemistry"});
    list.setCurrentRow(2);
    popup.prepareList(&list, "Subject");
    showPopup();
    type("B");
    EXPECT_EQ(list.currentRow(), 1);
    // The text is now "Bx". Unlike the grid search, which keeps its last hit here, the list falls
    // back to its first row.
    type("x");
    EXPECT_EQ(list.currentRow(), 0);  // begins no item
    // Esc returns to row 2, current when prepareList ran; in grid mode the same key keeps the
    // record found.
    QTest::keyClick(popup.OznakaE()->textBox(), Qt::Key_Escape);
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(FindTest, DefaultPlaceBesideTheMainWindowCentre) {
    QWidget main;
    main.setGeometry(100, 100, 600, 400);
    shell::ui::SetMainWindow(&main);
    popup.setTwipsTop(0);
    QListWidget list;
    popup.prepareList(&list, "Label");
    const QRect m = main.frameGeometry();
    const QPoint at = popup.twipsPosition();
    // Positions are in twips, 15 to the pixel, and the tolerance is one pixel. A quarter of the
    // spare width lies to the left: with the main window at 1500 and 9000 wide, a pop-up 3000 wide
    // stands at 3000.
    EXPECT_NEAR(at.x(), m.x() * 15 + (m.width() * 15 - popup.twipsWidth()) / 4, 15);
    EXPECT_NEAR(at.y(), m.y() * 15 + (m.height() * 15 - popup.twipsHeight()) / 2, 15);
    // The main window is a local of this test, so it is unregistered before it is destroyed.
    shell::ui::SetMainWindow(nullptr);
}

TEST_F(FindTest, GridFindOpensThePopupBesideTheGrid) {
    open({"$A", "$B", "B"});
    shell::ui::InstallFindPopup();
    controls::VoDataGrid grid;
    grid.setLeadingChar(true);
    grid.setDataSource(&rs);
    grid.Move(0, 0, 3000, 3000);
    grid.show();
    QWidget* seen = nullptr;
    QPoint at, expected;
    // Queued before Find, which returns only once the dialog is closed; the timer fires in the
    // dialog's own event loop. If no dialog is up, seen stays null and the check after Find fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FIskanje*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // Beside the grid, its bottom level with the grid's.
        const QPoint screen = grid.mapToGlobal(QPoint(0, 0)) * 15;
        at = dialog->twipsPosition();
        // The gap is 150 twips, 10 pixels. With a grid 3000 high and a dialog 1200 high, the
        // dialog starts 1800 below the grid's top.
        expected = QPoint(screen.x() + grid.GridRect().width() + 150,
                          screen.y() + grid.GridRect().height() - dialog->twipsHeight());
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        seen = dialog->OznakaE()->textBox();
        QTest::keyClicks(seen, "b");
        QTest::keyClick(seen, Qt::Key_F3);
    });
    grid.Find("Group", false);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(label(), "$B");
    EXPECT_EQ(at, expected);
}

TEST_F(FindTest, TextMoverFindSearchesItsActiveList) {
    shell::ui::InstallFindPopup();
    open({"1A", "2B", "3C"});
    controls::VoTextMov mover;
    mover.setListField("OZNAKA");
    mover.setIdField("ID");
    mover.setRowSource(&rs);
    mover.resize(400, 200);
    mover.show();
    QApplication::setActiveWindow(&mover);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mover));
    // Makes list 1 the active one, the list Find must search; "2" then selects 2B, row 1 counting
    // from 0.
    mover.SetInnerFocus(1);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<FIskanje*>(QApplication::activeModalWidget());
        if (!dialog) return;
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::keyClicks(dialog->OznakaE()->textBox(), "2");
        QTest::keyClick(dialog->OznakaE()->textBox(), Qt::Key_Return);
    });
    mover.Find("Unit", false);
    EXPECT_EQ(mover.List(1)->ListIndex(), 1);
}

}  // namespace
