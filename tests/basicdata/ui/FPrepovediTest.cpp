// The reservations page driven as the planner drives it: the keys of the command bar and
// clicks on the reservation grid, then the rows written checked.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "basicdata/ui/FPrepovedi.h"
#include "controls/FocusChain.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFGPrepovedi.h"
#include "controls/VoFrame.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "support/ProjectFixture.h"

namespace dd::basicdata {
namespace {

// Answers each question with the next scripted answer (0: the action key) and keeps the
// texts and modes of what was shown.
struct Answers : core::MessageHandler {
    // The finished texts of the questions, in the order shown.
    QStringList asked;
    // Used up from the front, one for each question.
    QList<int> answers;
    QList<int> modes;
    // Notes only the low byte of the mode, so 0x105 would be kept as 5, and passes the full mode
    // and the arguments on to the base handler.
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool quote) override {
        modes << (mode & 0xff);
        return core::MessageHandler::showMessage(mode, text, arg1, arg2, quote);
    }
    // With no answer scripted it picks the last button, for two buttons index 1, which is Esc in
    // the delete question. A question the test did not expect is therefore declined and changes
    // nothing.
    int showModal(const QString& text, int, const std::vector<int>& buttons) override {
        asked << text;
        return answers.isEmpty() ? int(buttons.size()) - 1 : answers.takeFirst();
    }
};

// Teachers T1 (id 2) and T2 (id 1, Ana Novak), periods named "Hour 0" to "Hour 15"; room 1
// and unit 1 have a reservation each.
class ReservationsPage : public ::testing::Test {
  protected:
    test::ProjectFixture project;
    Answers messages;
    core::MessageHandler* previous = nullptr;
    QWidget host;
    // Declared after the host on purpose. SetUp makes the bar a child of the host, and a dying
    // widget deletes its children. Being destroyed first, the bar takes itself off the host's list
    // and is not deleted a second time.
    controls::VoComndBar bar;
    FPrepovedi* page = nullptr;

    void SetUp() override {
        // The old handler is kept so that TearDown can put it back.
        previous = core::setMessageHandler(&messages);
        core::InitTables();
        core::ClearTabLoaded();
        // Creates the period rows that the UPDATE below gives their names, such as 'Hour 3' for
        // URA 3.
        project.seedTimeStructure();
        project.db().execute("UPDATE URE SET IME = 'Hour ' || URA");
        project.insert("UCITELJI",
                       {{"ID", 1}, {"OZNAKA", "T2"}, {"IME", "Ana"}, {"PRIIMEK", "Novak"}});
        // Ids and labels run in opposite order: T1 has id 2 and T2 has id 1. The list goes by
        // label, so a mix-up of row position and id would show.
        project.insert("UCITELJI", {{"ID", 2}, {"OZNAKA", "T1"}});
        project.insert("STAVBE", {{"ID", 1}, {"OZNAKA", "B"}});
        project.insert("PROSTORI", {{"ID", 1}, {"OZNAKA", "R1"}, {"ID_STAVBE", 1}});
        project.insert("ODDELKI", {{"ID", 1}, {"OZNAKA", "1A"}});
        // Rows of another kind than the teachers', there to prove that saving and deleting teacher
        // reservations leaves them alone.
        project.insert("PREPOVEDI_PROSTOROV", {{"ID_PROSTORA", 1}, {"DAN", 1}, {"URA", 0}});
        project.insert("PREPOVEDI_ODDELKOV", {{"ID_ODDELKA", 1}, {"DAN", 1}, {"URA", 0}});
        // The remembered ids are shared by the process; one left by an earlier test would decide
        // which record the page opens on.
        core::ResetRememberedIds();
        controls::SetCommandBar(&bar);
        host.resize(gui::twipsToPixels(14000), gui::twipsToPixels(8800));
        bar.setParent(&host);
        // The bar lies directly under the page: the page takes 0 to 7400 twips, the bar 7400 to
        // 8670, within a host of 8800.
        bar.setGeometry(0, gui::twipsToPixels(7400), host.width(), gui::twipsToPixels(1270));
        page = new FPrepovedi(&host, &bar);
        page->setGeometry(0, 0, host.width(), gui::twipsToPixels(7400));
        host.show();
        QApplication::setActiveWindow(&host);
        // Keyboard focus exists only in an active window, and the keyboard test sends its keys to
        // the focused widget. A failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    void TearDown() override {
        // The page goes first, while the bar, the host and the database still exist. Then the
        // global pointers to the bar and the handler are reset, before those members are
        // destroyed.
        delete page;
        controls::SetCommandBar(nullptr);
        core::setMessageHandler(previous);
    }

    ReservationsTab* Tab() const { return page->Tab(core::page::kTeacherReservations); }
    controls::VoFGPrepovedi* Grid() const { return Tab()->TabelaFG(); }
    void Key(Qt::Key qtKey) {
        // The event is never sent; it only serves to translate the Qt key into the code the bar
        // expects. The key goes straight to the bar, whatever has the focus.
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
        int vk = controls::KeyCodeOf(&event);
        bar.ProcessKey(vk, 0);
    }
    void Click(int row, int col) {
        QWidget* view = Grid()->FG()->viewport();
        // Row 0 and column 0 are headings, so column 1 is day 1 and row 1 is period 0. Clicking
        // the centre keeps clear of the cell borders.
        const QPoint at = Grid()->cellRect(row, col).center();
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    }
    // The text the list grid shows in a row and column.
    QString ListCell(int row, int col) const {
        const QAbstractItemModel* model = Tab()->Grid()->View()->model();
        return model->data(model->index(row, col)).toString().trimmed();
    }
    QString Current() const { return Tab()->Records().value("OZNAKA").toString(); }
    // Returned as a variant so that the tests can tell a NULL marker from the text "R".
    QVariant Marker() const { return Tab()->Records().value("SWITCH"); }
    // Counts the stored reservations by teacher id, not by row in the list: Teacher(2) is T1.
    int Teacher(int id) { return project.count("PREPOVEDI_UCITELJEV", "ID_UCITELJA = ?", {id}); }
};

TEST_F(ReservationsPage, ShowsTheTeachersAndTheGridWithItsHeadings) {
    page->PrikaziForm(core::page::kTeacherReservations);
    EXPECT_EQ(Tab()->Grid()->Caption(), "Teachers");
    EXPECT_EQ(Current(), "T1");
    EXPECT_EQ(Tab()->Editor()->Caption(), "Teacher reservations:  T1");
    EXPECT_EQ(gui::pixelsToTwips(Grid()->width()), 8100);
    EXPECT_EQ(gui::pixelsToTwips(Grid()->height()), 6120);
    // Row r shows period r - 1: row 1 has period 0 and row 16 has period 15.
    EXPECT_EQ(Grid()->heading(1, 0), "Hour 0 ");
    EXPECT_EQ(Grid()->heading(16, 0), "Hour 15 ");
    EXPECT_EQ(Grid()->heading(0, 1), core::DayAbbreviations(1));
    EXPECT_EQ(Grid()->heading(0, 5), "FRI");
    EXPECT_EQ(Grid()->heading(0, 0), "");
    EXPECT_TRUE(Grid()->Locked());
    EXPECT_EQ(bar.State(), controls::VoComndBar::kBrowse);
    Key(Qt::Key_PageDown);
    // The two spaces between the names are the separators on either side of an empty middle name.
    EXPECT_EQ(Tab()->Editor()->Caption(), "Teacher reservations:  T2 - Ana  Novak");
    // A picture is written only when the variable names a folder; an ordinary run skips it.
    if (qEnvironmentVariableIsSet("DADA_GRAB_DIR"))
        host.grab().save(qEnvironmentVariable("DADA_GRAB_DIR") + "/reservations-page.png");
}

TEST_F(ReservationsPage, EditSaveAndClearFollowTheMarker) {
    page->PrikaziForm(core::page::kTeacherReservations);
    // The grid is locked while browsing; F5 opens it for clicks.
    Key(Qt::Key_F5);
    ASSERT_EQ(bar.State(), controls::VoComndBar::kEdit);
    ASSERT_FALSE(Grid()->Locked());
    // Cell (1, 1) is stored as DAN 1 and URA 0, the column being the day and the row less one the
    // period.
    Click(1, 1);
    EXPECT_TRUE(bar.DataChanged());
    Key(Qt::Key_F12);
    EXPECT_EQ(project.count("PREPOVEDI_UCITELJEV", "ID_UCITELJA = 2 AND DAN = 1 AND URA = 0"), 1);
    // The save renews the marker in the list but stays on the same teacher and in edit state, so
    // the clicks below need no second F5.
    EXPECT_EQ(Current(), "T1");
    EXPECT_EQ(Marker().toString(), "R");
    // Column 1 of the list shows the marker; row 0 is T1 and row 1 is T2, who has no reservations.
    EXPECT_EQ(ListCell(0, 1), "R");
    EXPECT_EQ(ListCell(1, 1), "");
    // Period 15 on Friday is the bottom-right cell.
    Click(16, 5);
    // A second click clears the cell, so this save holds one insert and one delete and ends with a
    // single row.
    Click(1, 1);
    Key(Qt::Key_F12);
    EXPECT_EQ(project.count("PREPOVEDI_UCITELJEV", "ID_UCITELJA = 2 AND DAN = 5 AND URA = 15"), 1);
    EXPECT_EQ(Teacher(2), 1);
    Click(16, 5);
    Key(Qt::Key_F12);
    EXPECT_EQ(Teacher(2), 0);
    EXPECT_TRUE(Marker().isNull());
    // Set and cleared again before saving: nothing is written.
    Click(3, 3);
    Click(3, 3);
    Key(Qt::Key_F12);
    EXPECT_EQ(Teacher(2), 0);
    EXPECT_TRUE(messages.modes.isEmpty());
}

TEST_F(ReservationsPage, TheKeyboardAloneEditsAndSaves) {
    page->PrikaziForm(core::page::kTeacherReservations);
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // The focused widget is looked up at each key, because F5 moves the focus into the grid.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    press(Qt::Key_F5);
    ASSERT_EQ(QApplication::focusWidget(), Grid()->FG());
    // The cursor starts in cell (1, 1); one step down and one to the right lead to (2, 2), which
    // is day 2 and period 1.
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_Space);
    press(Qt::Key_F12);
    EXPECT_EQ(project.count("PREPOVEDI_UCITELJEV", "ID_UCITELJA = 2 AND DAN = 2 AND URA = 1"), 1);
    // PgDn moves to the next teacher, whose grid is empty.
    press(Qt::Key_PageDown);
    EXPECT_EQ(Current(), "T2");
    // A value-initialised array has every cell false, so this compares the whole grid at once.
    EXPECT_EQ(Grid()->Cells(), controls::VoFGPrepovedi::CellArray{});
}

TEST_F(ReservationsPage, UndoTakesTheGridBackToTheStoredState) {
    project.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 2}, {"DAN", 2}, {"URA", 1}});
    page->PrikaziForm(core::page::kTeacherReservations);
    // The stored DAN 2 and URA 1 appear at row 1 + 1 and column 2.
    EXPECT_TRUE(Grid()->Cells()[2][2]);
    Key(Qt::Key_F5);
    // One click takes a stored reservation away and the next adds a new one, so Undo has to work
    // in both directions.
    Click(2, 2);
    Click(4, 4);
    Key(Qt::Key_F11);
    const auto cells = Grid()->Cells();
    EXPECT_TRUE(cells[2][2]);
    EXPECT_FALSE(cells[4][4]);
    EXPECT_EQ(Teacher(2), 1);
}

TEST_F(ReservationsPage, DeleteAllAsksAndTakesOnlyTheTeachers) {
    // Each teacher has one reservation, so the delete has to reach beyond the current teacher, T1.
    project.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 1}, {"DAN", 2}, {"URA", 1}});
    project.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 2}, {"DAN", 3}, {"URA", 1}});
    page->PrikaziForm(core::page::kTeacherReservations);
    EXPECT_TRUE(Grid()->Cells()[2][3]);
    messages.answers = {1};  // Esc: nothing happens
    Key(Qt::Key_F10);
    ASSERT_EQ(messages.asked, QStringList({"Confirm deletion of all reservations."}));
    EXPECT_EQ(project.count("PREPOVEDI_UCITELJEV"), 2);
    messages.answers = {0};
    Key(Qt::Key_F10);
    EXPECT_EQ(project.count("PREPOVEDI_UCITELJEV"), 0);
    // The reservations of the room and of the unit are kept in tables of their own and stay.
    EXPECT_EQ(project.count("PREPOVEDI_PROSTOROV"), 1);
    EXPECT_EQ(project.count("PREPOVEDI_ODDELKOV"), 1);
    EXPECT_TRUE(Marker().isNull());
    EXPECT_FALSE(Grid()->Cells()[2][3]);
}

TEST_F(ReservationsPage, AFailedSaveKeepsTheEditAndTheGrid) {
    project.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 2}, {"DAN", 2}, {"URA", 1}});
    // Refuses inserts only, and is created after the row above is stored. Deletes still work,
    // which the two clicks below rely on.
    project.db().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON PREPOVEDI_UCITELJEV "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    page->PrikaziForm(core::page::kTeacherReservations);
    Key(Qt::Key_F5);
    Click(2, 2);  // a delete that would succeed
    Click(5, 5);  // an insert that fails
    Key(Qt::Key_F12);
    EXPECT_EQ(messages.modes, QList<int>({core::kMsgCurrentError}));
    EXPECT_EQ(bar.State(), controls::VoComndBar::kEdit);
    // The grid keeps the cells as clicked instead of reading them again, so the user does not lose
    // the edit.
    const auto cells = Grid()->Cells();
    EXPECT_FALSE(cells[2][2]);
    EXPECT_TRUE(cells[5][5]);
    // The delete of this row went back together with the failed insert, and the marker still fits
    // what is stored.
    EXPECT_EQ(project.count("PREPOVEDI_UCITELJEV", "DAN = 2 AND URA = 1"), 1);
    EXPECT_EQ(Marker().toString(), "R");
}

TEST_F(ReservationsPage, OpensOnTheRememberedObject) {
    const struct {
        int remembered;
        const char* shown;
    } cases[] = {{1, "T2"}, {7, "T1"}};
    // Id 1 belongs to T2, which is then shown. No teacher has id 7, so the page falls back to the
    // first row, T1.
    for (const auto& c : cases) {
        // The function returns a reference, so the remembered id can be set directly. The flags
        // are cleared so that the next show loads the tab again and looks at that id.
        core::RememberedTeacherId() = c.remembered;
        core::ClearTabLoaded();
        page->PrikaziForm(core::page::kTeacherReservations);
        EXPECT_EQ(Current(), c.shown) << c.remembered;
    }
    // Moving on remembers the object for the next show; rooms and units have their own.
    Key(Qt::Key_PageDown);
    // The last case left the page on T1; one step down is T2, whose id is 1.
    EXPECT_EQ(core::RememberedTeacherId(), 1);
    page->PrikaziForm(core::page::kRoomReservations);
    EXPECT_EQ(page->Tab(core::page::kRoomReservations)->Records().value("OZNAKA").toString(), "R1");
    EXPECT_EQ(page->Tab(core::page::kRoomReservations)->Records().value("SWITCH").toString(), "R");
    // The seeded room reservation, day 1 and period 0, read from the room tab's own grid.
    EXPECT_TRUE(page->Tab(core::page::kRoomReservations)->TabelaFG()->Cells()[1][1]);
}

}  // namespace
}  // namespace dd::basicdata
