// The example page edits the project's rooms through the grid, the text fields, the mover
// box and the shared command bar: what every data page does, from browsing to storing,
// refusing, adding, finding and deleting.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "controls/FocusChain.h"
#include "controls/MoverList.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoKoledar.h"
#include "controls/VoLabel.h"
#include "controls/VoMoverBox.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "platform/db/Connection.h"
#include "platform/gui/MSistFun.h"
#include "shell/ExampleRoomsPage.h"
#include "shell/FIskanje.h"
#include "shell/KeyDispatch.h"
#include "support/ProjectFixture.h"
#include "support/Scoped.h"
#include "support/ScopedCommandBar.h"

using namespace dd;
using dd::test::ExampleRoomsPage;

namespace {

// Answers every question with its first key (Yes) and keeps what was shown.
struct AnswerYes : core::MessageHandler {
    QStringList shown;
    int showModal(const QString& text, int, const std::vector<int>&) override {
        shown << text;
        return 0;
    }
};

class ExamplePageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        b1 = int(project.insert("STAVBE", {{"OZNAKA", "MAIN"}}));
        b2 = int(project.insert("STAVBE", {{"OZNAKA", "O'HARA HALL"}}));
        for (const char* label : {"R1", "R2", "R3"})
            project.insert(
                "PROSTORI",
                {{"OZNAKA", label}, {"IME", QString(label) + " room"}, {"ID_STAVBE", b1}});
        g1 = int(project.insert("SKUPINE_PROSTOROV", {{"OZNAKA", "$G1"}}));
        g2 = int(project.insert("SKUPINE_PROSTOROV", {{"OZNAKA", "$G2"}}));
        project.insert("PROSTORI_V_SKUPINI", {{"ID_SKUPINE", g1}, {"ID_PROSTORA", 1}});
        host.resize(14000 / 15, 8000 / 15);
        bar.setParent(&host);
        bar.setGeometry(0, 6000 / 15, host.width(), 1270 / 15);
        page.setGeometry(0, 0, 12000 / 15, 6000 / 15);
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        page.Show();
    }
    // A key of the page's command bar, as the page's key handling hands it on.
    void key(Qt::Key qtKey, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent event(QEvent::KeyPress, qtKey, modifiers);
        int vk = controls::KeyCodeOf(&event);
        bar.ProcessKey(vk, controls::ShiftMaskOf(modifiers.toInt()));
    }
    void type(controls::VoText* field, const QString& text) {
        auto* edit = field->findChild<QLineEdit*>();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void clickRow(int row) {
        QTableView* view = page.Grid()->View();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
    }
    QString current() { return page.Rooms().value("OZNAKA").toString(); }
    int members(int room) { return project.count("PROSTORI_V_SKUPINI", "ID_PROSTORA = ?", {room}); }

    test::ProjectFixture project;
    AnswerYes answers;
    test::ScopedMessageHandler handler{&answers};
    int g1 = 0, g2 = 0, b1 = 0, b2 = 0;
    QWidget host;
    controls::VoComndBar bar;
    test::ScopedCommandBar sharedBar{&bar};
    ExampleRoomsPage page{&bar, &host};
};

TEST_F(ExamplePageTest, BrowsingShowsTheRecordAndItsGroups) {
    EXPECT_EQ(bar.State(), controls::VoComndBar::kBrowse);
    EXPECT_EQ(page.LabelField()->Text(), "R1");
    EXPECT_EQ(page.BuildingField()->Text(), "MAIN");
    EXPECT_TRUE(page.LabelField()->Locked());
    EXPECT_EQ(page.Groups()->ListCount(0), 1);
    EXPECT_EQ(page.Groups()->ListCount(1), 1);
    key(Qt::Key_PageDown);
    EXPECT_EQ(page.LabelField()->Text(), "R2");
    EXPECT_EQ(page.Groups()->ListCount(0), 0);
    EXPECT_EQ(page.Groups()->ListCount(1), 2);
    EXPECT_EQ(page.InputFrame()->Caption(), "Room:  R2 - R2 room");
    if (qEnvironmentVariableIsSet("DADA_GRAB_DIR"))
        host.grab().save(qEnvironmentVariable("DADA_GRAB_DIR") + "/example-page.png");
}

TEST_F(ExamplePageTest, EditStoresFieldsAndMembershipInOneGo) {
    key(Qt::Key_F5);
    ASSERT_EQ(bar.State(), controls::VoComndBar::kEdit);
    EXPECT_FALSE(page.Groups()->Locked());
    type(page.NameField(), "Gym");
    EXPECT_TRUE(bar.DataChanged());
    auto* combo = page.BuildingField()->inner()->textBox();
    combo->setFocus();
    combo->selectAll();
    QTest::keyClicks(combo, "O'");
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(page.BuildingField()->Text(), "O'HARA HALL");
    page.Groups()->ListRight()->setListIndex(0);
    page.Groups()->OpClickMove(2);  // $G2 joins
    page.Groups()->ListLeft()->setListIndex(0);
    page.Groups()->OpClickMove(0);  // $G1 leaves
    if (qEnvironmentVariableIsSet("DADA_GRAB_DIR"))
        host.grab().save(qEnvironmentVariable("DADA_GRAB_DIR") + "/example-page-edit.png");
    key(Qt::Key_F12);
    EXPECT_EQ(bar.State(), controls::VoComndBar::kEdit);
    EXPECT_FALSE(bar.DataChanged());
    EXPECT_EQ(project.count("PROSTORI", "IME = 'Gym' AND OZNAKA = 'R1' AND ID_STAVBE = ?", {b2}),
              1);
    EXPECT_EQ(project.count("PROSTORI_V_SKUPINI", "ID_PROSTORA = 1 AND ID_SKUPINE = ?", {g2}), 1);
    EXPECT_EQ(members(1), 1);
    EXPECT_EQ(current(), "R1");
}

TEST_F(ExamplePageTest, KeyboardAloneReachesTheMoverListsAndStores) {
    key(Qt::Key_F5);
    page.LabelField()->findChild<QLineEdit*>()->setFocus();
    // Enter walks the chain: name, building, then into the mover box's list.
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), page.Groups()->ListLeft());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), page.Groups()->ListRight());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);  // $G2 joins
    EXPECT_EQ(page.Groups()->AddedItemsCount(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    EXPECT_EQ(members(1), 2);
}

TEST_F(ExamplePageTest, RefusedChangesKeepTheRow) {
    QSignalSpy changes(page.Grid(), &controls::VoDataGrid::RowColChange);
    key(Qt::Key_F5);
    type(page.LabelField(), " ");  // an empty label cannot be stored
    page.LabelField()->setText("");
    clickRow(2);
    EXPECT_EQ(current(), "R1");
    EXPECT_EQ(changes.count(), 0);
    key(Qt::Key_PageDown);
    EXPECT_EQ(current(), "R1");

    // Esc drops the changes and returns to browsing; now the row can change.
    key(Qt::Key_Escape);
    EXPECT_EQ(bar.State(), controls::VoComndBar::kBrowse);
    clickRow(2);
    EXPECT_EQ(current(), "R3");
    EXPECT_EQ(page.LabelField()->Text(), "R3");
}

TEST_F(ExamplePageTest, NewRecordWithAQuoteIsStoredWithItsGroups) {
    key(Qt::Key_F6);
    ASSERT_EQ(bar.State(), controls::VoComndBar::kAdd);
    EXPECT_EQ(page.LabelField()->Text(), "");
    type(page.LabelField(), "R0'X");
    page.Groups()->ListRight()->setListIndex(0);
    page.Groups()->OpClickMove(2);
    key(Qt::Key_F12);  // store; the next new record starts
    EXPECT_EQ(project.count("PROSTORI"), 4);
    EXPECT_EQ(project.count("PROSTORI_V_SKUPINI",
                            "ID_PROSTORA = (SELECT ID FROM PROSTORI WHERE OZNAKA = ?)", {"R0'X"}),
              1);
    key(Qt::Key_Escape);  // leave adding without a second record
    EXPECT_EQ(bar.State(), controls::VoComndBar::kBrowse);
    EXPECT_EQ(project.count("PROSTORI"), 4);

    // A duplicate label is refused and the bar stays in add.
    key(Qt::Key_F6);
    type(page.LabelField(), "R2");
    key(Qt::Key_F12);
    EXPECT_EQ(bar.State(), controls::VoComndBar::kAdd);
    EXPECT_EQ(project.count("PROSTORI"), 4);
    key(Qt::Key_Escape);
}

TEST_F(ExamplePageTest, FindMovesToTheTypedLabelAndShowsIt) {
    shell::ui::InstallFindPopup();
    QTimer::singleShot(0, [] {
        auto* popup = qobject_cast<shell::ui::FIskanje*>(QApplication::activeModalWidget());
        if (!popup) return;
        QApplication::setActiveWindow(popup);
        EXPECT_TRUE(QTest::qWaitForWindowActive(popup));
        QTest::keyClicks(popup->OznakaE()->textBox(), "r3");
        QTest::keyClick(popup->OznakaE()->textBox(), Qt::Key_Return);
    });
    key(Qt::Key_F3);
    EXPECT_EQ(current(), "R3");
    EXPECT_EQ(page.LabelField()->Text(), "R3");
    EXPECT_EQ(bar.State(), controls::VoComndBar::kBrowse);
}

TEST_F(ExamplePageTest, DeleteShowsTheRecordThatTookItsPlace) {
    key(Qt::Key_PageDown);
    ASSERT_EQ(current(), "R2");
    key(Qt::Key_F9);  // answered Yes
    EXPECT_EQ(project.count("PROSTORI"), 2);
    EXPECT_EQ(current(), "R3");
    EXPECT_EQ(page.LabelField()->Text(), "R3");
    EXPECT_EQ(answers.shown.size(), 1);
}

}  // namespace

// What the record-page base does for every page when the database refuses.

TEST_F(ExamplePageTest, DuplicateLabelPutsTheStoredLabelBackAndKeepsTheTypedFields) {
    key(Qt::Key_F5);
    type(page.LabelField(), "R2");
    type(page.NameField(), "Gym");
    key(Qt::Key_F12);
    EXPECT_EQ(bar.State(), controls::VoComndBar::kEdit);
    EXPECT_EQ(bar.StatusLine()->textBox(0)->Caption().trimmed(), "This label is already used.");
    EXPECT_EQ(QApplication::focusWidget(), page.LabelField()->textBox());
    // The buffer holds the stored label; the fields what the planner typed.
    EXPECT_EQ(page.Rooms().value("OZNAKA").toString(), "R1");
    EXPECT_EQ(page.LabelField()->Text(), "R2");
    EXPECT_EQ(page.NameField()->Text(), "Gym");
    EXPECT_EQ(project.count("PROSTORI", "IME = 'Gym'"), 0);

    type(page.LabelField(), "R9");
    key(Qt::Key_F12);
    EXPECT_EQ(project.count("PROSTORI", "OZNAKA = 'R9' AND IME = 'Gym'"), 1);
    EXPECT_EQ(current(), "R9");
    EXPECT_EQ(bar.State(), controls::VoComndBar::kEdit);
}

TEST_F(ExamplePageTest, FailedSaveIsReportedRolledBackAndKeepsTheBarInItsState) {
    // The membership write fails after the room row was written.
    project.db().execute(
        "CREATE TRIGGER refuse_member BEFORE INSERT ON PROSTORI_V_SKUPINI "
        "BEGIN SELECT RAISE(ABORT, 'members refused'); END",
        QVariantList{});
    key(Qt::Key_F5);
    type(page.NameField(), "Gym");
    page.Groups()->ListRight()->setListIndex(0);
    page.Groups()->OpClickMove(2);
    key(Qt::Key_F12);
    EXPECT_EQ(bar.State(), controls::VoComndBar::kEdit);
    EXPECT_TRUE(bar.DataChanged());
    ASSERT_EQ(answers.shown.size(), 1);
    EXPECT_TRUE(answers.shown.last().startsWith(core::kInternalErrorText));
    EXPECT_TRUE(answers.shown.last().contains("members refused"));
    EXPECT_EQ(project.count("PROSTORI", "IME = 'Gym'"), 0);
    EXPECT_EQ(page.NameField()->Text(), "Gym");
    EXPECT_FALSE(core::Busy());

    // A new record: the row written before the failure is gone, the next try still adds.
    key(Qt::Key_Escape);
    key(Qt::Key_F6);
    type(page.LabelField(), "R7");
    page.Groups()->ListRight()->setListIndex(0);
    page.Groups()->OpClickMove(2);
    key(Qt::Key_F12);
    EXPECT_EQ(bar.State(), controls::VoComndBar::kAdd);
    EXPECT_EQ(page.LabelField()->Text(), "R7");
    EXPECT_EQ(project.count("PROSTORI"), 3);
    project.db().execute("DROP TRIGGER refuse_member", QVariantList{});
    key(Qt::Key_F12);
    EXPECT_EQ(project.count("PROSTORI", "OZNAKA = 'R7'"), 1);
    EXPECT_EQ(project.count("PROSTORI"), 4);
}

TEST_F(ExamplePageTest, ASaveOverWhatAnotherProgramStoredIsRefusedAndShowsTheStoredRecord) {
    // Another program, on a connection of its own, renames the room this page shows.
    db::Connection otherProgram;
    otherProgram.open(project.path());
    otherProgram.execute("UPDATE PROSTORI SET IME = 'Aname' WHERE OZNAKA = 'R1'");

    key(Qt::Key_F5);
    type(page.LabelField(), "R1X");
    key(Qt::Key_F12);
    ASSERT_EQ(answers.shown.size(), 1);
    EXPECT_EQ(answers.shown.last(), QString::fromLatin1(core::kRowChangedText));
    // Nothing of the other program's save is lost, nothing of this one written.
    EXPECT_EQ(project.count("PROSTORI", "OZNAKA = 'R1' AND IME = 'Aname'"), 1);
    EXPECT_EQ(project.count("PROSTORI", "OZNAKA = 'R1X'"), 0);
    // The editor shows the stored record, and the bar has nothing pending to store over it.
    EXPECT_EQ(page.LabelField()->Text(), "R1");
    EXPECT_EQ(page.NameField()->Text(), "Aname");
    EXPECT_EQ(current(), "R1");
    EXPECT_FALSE(bar.DataChanged());
    EXPECT_FALSE(core::Busy());

    // Changed again on what is stored, the record saves.
    EXPECT_EQ(bar.State(), controls::VoComndBar::kEdit);
    type(page.LabelField(), "R1X");
    key(Qt::Key_F12);
    EXPECT_EQ(project.count("PROSTORI", "OZNAKA = 'R1X' AND IME = 'Aname'"), 1);
    EXPECT_EQ(answers.shown.size(), 1);
}

TEST_F(ExamplePageTest, FailedDeleteRemovesNothingAndIsReported) {
    project.db().execute(
        "CREATE TRIGGER refuse_room BEFORE DELETE ON PROSTORI "
        "BEGIN SELECT RAISE(ABORT, 'room refused'); END",
        QVariantList{});
    key(Qt::Key_F9);  // answered Yes, then refused by the database
    ASSERT_EQ(answers.shown.size(), 2);
    EXPECT_TRUE(answers.shown.last().contains("room refused"));
    // The membership deleted first came back with the room.
    EXPECT_EQ(project.count("PROSTORI"), 3);
    EXPECT_EQ(members(1), 1);
    EXPECT_EQ(current(), "R1");
    EXPECT_EQ(bar.State(), controls::VoComndBar::kBrowse);
    EXPECT_FALSE(core::Busy());
}

// A month picker on a page whose bar moves a list: while the picker's grid has the focus, the
// page hands PgUp and PgDn to the picker, which steps its month, and the list stays; with the
// focus elsewhere they move the list.
TEST_F(ExamplePageTest, PgUpAndPgDnOnAMonthPickerStepItsMonthAndLeaveTheList) {
    auto* picker = new controls::VoKoledar(&page);
    picker->move(page.width() - picker->width(), 0);
    picker->show();
    picker->SetDate(QDate(2026, 3, 17), true);
    picker->SetFocus1();
    QTest::keyClick(picker->Grid(), Qt::Key_PageDown);
    EXPECT_EQ(picker->GetDate(), QDate(2026, 4, 1));
    EXPECT_EQ(current(), "R1");
    QTest::keyClick(picker->Grid(), Qt::Key_PageUp);
    QTest::keyClick(picker->Grid(), Qt::Key_PageUp);
    EXPECT_EQ(picker->GetDate(), QDate(2026, 2, 1));
    EXPECT_EQ(current(), "R1");

    page.Past()->setFocus();
    QTest::keyClick(page.Past(), Qt::Key_PageDown);
    EXPECT_EQ(current(), "R2");
    EXPECT_EQ(picker->GetDate(), QDate(2026, 2, 1));
}

TEST_F(ExamplePageTest, TheWheelMovesLikePageUpAndPageDown) {
    int keys = 0, x = 0, y = 0;
    int towardsUser = -120, away = 120;
    page.MouseWheel(keys, towardsUser, x, y);
    EXPECT_EQ(current(), "R2");
    page.MouseWheel(keys, away, x, y);
    EXPECT_EQ(current(), "R1");
    // Ctrl held: to the last record.
    page.Keys()->LastShiftRef() = 2;
    page.MouseWheel(keys, towardsUser, x, y);
    EXPECT_EQ(current(), "R3");
}
