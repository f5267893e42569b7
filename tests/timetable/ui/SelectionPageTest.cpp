// The page "Selection" driven by the command bar's keys on a small project: what it shows on
// pages 44 and 94, the timetables it creates, renames and deletes, the turn it unschedules,
// the copy dialogs it opens and the warning of subjects without a teacher.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "shell/WindowHelpers.h"
#include "support/ComboDriver.h"
#include "support/ProjectFixture.h"
#include "timetable/ui/FBrisanjeUrnikaOddelka.h"
#include "timetable/ui/FKopirajTurnus.h"
#include "timetable/ui/FKopirajUrnik.h"
#include "timetable/ui/FOpozoriloNerazporejenih.h"
#include "timetable/ui/FUrnikIzbira.h"

namespace dd::timetable::ui {
namespace {

// Drives the timetable selection page by key codes given to its command bar and checks the
// controls, the database rows and core::current(). The fixture seeds a project, registers the bar
// and the tab strip globally and builds the page, but a test calls Show itself, so it can add rows
// or change the selection first. Keys that open a modal dialog go through KeyWithModal, which acts
// on the dialog from a timer while the key is still being processed. WarningPage adds subjects
// without a teacher and uses the same technique while the page is being shown. Settings and
// project flags are process-wide, so they are saved and put back around each test.
constexpr int kF5 = 116, kF6 = 117, kF7 = 118, kF8 = 119, kF9 = 120, kF10 = 121, kF11 = 122,
              kF12 = 123, kEsc = 27, kPgDn = 34;

// Records the messages and questions of the page. Questions are answered from confirm without
// opening a window, so a key that asks one returns at once and the test can go on.
class Answers : public core::MessageHandler {
  public:
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool quote) override {
        // The low byte is the part that compares with constants such as core::kMsgStatusWarning.
        modes << (mode & 0xff);
        return core::MessageHandler::showMessage(mode, text, arg1, arg2, quote);
    }
    int showModal(const QString& text, int, const std::vector<int>&) override {
        asked << text;
        // 0 confirms and 1 declines; the deletion test runs through both answers.
        return confirm ? 0 : 1;
    }
    void beep(int) override {}
    QList<int> modes;
    QStringList asked;
    bool confirm = false;
};

// Turns 0, I and II; arrangement 1 "Main" with units 1A and 1B (shift A) and timetables 1 "T1"
// and 2 "T2"; arrangement 2 "Second" with timetable 3 "T1" and arrangement 3 "Third" without
// timetables. T1 of Main is current in turn I.
class SelectionPage : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = core::setMessageHandler(&answers);
        // Copies are taken before the lines below overwrite the global values, since TearDown
        // restores from them.
        savedSettings = core::Settings();
        savedSingleTurn = core::Project().singleTurn;
        f.seedTimeStructure();
        f.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        f.insert("IZMENA_TURNUS", {{"ID_TURNUSA", 2}, {"ID_IZMENE", 1}, {"PRVA_URA_PON", 2}});
        f.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "Main"}});
        f.insert("PREDMETNIKI", {{"ID", 2}, {"IME", "Second"}});
        f.insert("PREDMETNIKI", {{"ID", 3}, {"IME", "Third"}});
        for (int unit : {1, 2}) {
            f.insert("ODDELKI", {{"ID", unit}, {"OZNAKA", unit == 1 ? "1A" : "1B"}});
            f.insert("ODDELKI_V_PREDMETNIKU",
                     {{"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", 1}, {"ID_IZMENE", 1}});
        }
        f.insert("URNIKI", {{"ID", 1}, {"ID_PREDMETNIKA", 1}, {"IME", "T1"}});
        f.insert("URNIKI", {{"ID", 2}, {"ID_PREDMETNIKA", 1}, {"IME", "T2"}});
        f.insert("URNIKI", {{"ID", 3}, {"ID_PREDMETNIKA", 2}, {"IME", "T1"}});
        core::current() = {1, "Main", 1, "T1", 1, "I"};
        // Makes the next Show count as the first of a visit, which is when the page removes
        // lessons without a day.
        core::ClearTabLoaded();
        core::Project().singleTurn = false;
        // The first of the five options switches the warning of subjects without a teacher. With
        // "N" no warning window opens in Show, where it would block a test that does not expect
        // it.
        core::Settings().constructionOptions = QStringList({"N", "N", "N", "N", "N"});
        core::Settings().timetableDeletionOption = QStringLiteral("N");

        controls::SetCommandBar(&bar);
        // With integer division the host is 1000 by 626. The page takes the rows from 0 to 520 and
        // the bar starts at 520 with a height of 84, so the two do not overlap.
        host.resize(15000 / 15, 9400 / 15);
        bar.setParent(&host);
        bar.setGeometry(0, 7800 / 15, host.width(), 1270 / 15);
        shell::ui::SetTabStripWindow(&tabStrip);
        // Built after the bar and the tab strip have been registered, and deleted in TearDown
        // before they are withdrawn, so both are there for the page's whole life.
        page = new FUrnikIzbira(&host);
        page->setGeometry(0, 0, host.width(), 7800 / 15);
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    void TearDown() override {
        delete page;
        shell::ui::SetTabStripWindow(nullptr);
        controls::SetCommandBar(nullptr);
        core::setMessageHandler(previous);
        core::Settings() = savedSettings;
        core::Project().singleTurn = savedSingleTurn;
    }

    // The same page serves two page ids. The default one has the editing keys, while
    // kPrintTimetableSelection shows the selection without any.
    void Show(int pageId = core::page::kTimetableSelection) { page->PrikaziForm(pageId); }
    // Calls the bar directly instead of sending a window event, so the key works wherever the
    // focus is. A shift of 1 means that Shift is held.
    void Key(int code, int shift = 0) { bar.ProcessKey(code, shift); }
    // A key pressed while a modal window of the page is open; act runs on that window.
    // The window is looked for until it is open: the page lets events run before it opens it.
    template <typename Window>
    void KeyWithModal(int code, std::function<void(Window&)> act) {
        bool seen = false;
        // A modal window runs its own event loop inside Key, so a statement after Key would wait
        // until the window has closed. The timer fires within that loop and reaches the window
        // while it is open.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The cast gives null while no modal window is open, and for one of another class; the
            // next tick then looks again.
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (!window) return;
            // Stopped before act runs, because waiting for activation and sending keys process
            // events, and a further tick would run act a second time on the same window.
            poll.stop();
            seen = true;
            // The dialog takes the focus once its window is active, as on a desktop.
            (void)QTest::qWaitForWindowActive(window);
            // act usually closes the dialog, which may destroy it. The guarded pointer turns null
            // in that case, so the check below does not touch a dead window.
            QPointer<Window> open(window);
            act(*window);
            // A failed assertion returns early: close the dialog so the test ends.
            if (open && open->isVisible()) open->close();
        });
        poll.start();
        Key(code);
        // Ends the polling also when the key opened nothing. seen is then still false and the
        // expectation below fails the test.
        poll.stop();
        EXPECT_TRUE(seen);
    }
    // Uses key events on the inner editor, so the page sees the change as a user's typing. Select
    // all and Backspace empty the field first; an empty text therefore leaves it empty.
    void TypeName(const QString& text) {
        QLineEdit* edit = page->UrnikiImeE()->textBox();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty()) QTest::keyClicks(edit, text);
    }
    QString Status() const { return bar.StatusLine()->textBox(0)->Caption().trimmed(); }
    // A day of 0 or below makes a lesson without a place in the week, which the page removes when
    // it is first shown.
    void Lesson(int timetable, int turn, const char* type, int day = 1) {
        f.insert("TERMINI", {{"ID_URNIKA", timetable},
                             {"DAN", day},
                             {"URA", 1},
                             {"TIP", type},
                             {"ID_TURNUSA", turn}});
    }
    // A row with a start of validity is what makes a timetable count as scheduled; the page then
    // refuses to delete it or to copy its turns.
    void Schedule(int timetable) {
        f.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", timetable}, {"VELJA_OD", "2026-09-01"}});
    }
    // Taken in the order of the bar, so a comparison with a list checks the positions of the keys
    // as well as their captions.
    QStringList KeyCaptions() const {
        QStringList out;
        for (int p = 0; p < bar.KeyCount(); ++p) out << bar.Button(p)->Caption();
        return out;
    }
    // Walks the page's own recordset and leaves it at its end, not on the current turn.
    QStringList TurnLabels() {
        QStringList out;
        db::Recordset& turns = page->Tab()->Turns();
        for (turns.moveFirst(); !turns.eof(); turns.moveNext())
            out << turns.value("OZNAKA").toString();
        return out;
    }
    // Saves a picture of the host window when DADA_GRAB_DIR is set and does nothing otherwise; no
    // check depends on it.
    void Grab(const QString& name) {
        if (qEnvironmentVariableIsSet("DADA_GRAB_DIR"))
            host.grab().save(qEnvironmentVariable("DADA_GRAB_DIR") + "/" + name + ".png");
    }

    test::ProjectFixture f;
    Answers answers;
    core::MessageHandler* previous = nullptr;
    core::IniSettings savedSettings;
    bool savedSingleTurn = true;
    QWidget host;
    QWidget tabStrip;
    // Declared after host, so it is destroyed first and leaves its parent. The other way round,
    // host would try to delete a child that is a member of this object.
    controls::VoComndBar bar;
    FUrnikIzbira* page = nullptr;
};

TEST_F(SelectionPage, Page44ShowsTheCurrentSelectionWithItsKeysAndRemovesLessonsWithoutDay) {
    Lesson(1, 1, "a", 0);
    Lesson(3, 1, "r", -2);
    Lesson(1, 1, "a", 1);
    Show();
    Grab("selection-44");
    // The lessons on days 0 and -2 are gone and the one on day 1 is left. One of the removed
    // lessons belonged to timetable 3, so the clean-up is not limited to the current timetable.
    EXPECT_EQ(f.count("TERMINI"), 1);
    EXPECT_EQ(page->UrnikiRazporediDG()->Caption(), "Arrangements");
    EXPECT_EQ(page->UrnikiDG()->Caption(), "Time tables in  Main");
    EXPECT_EQ(page->UrnikiCon()->Caption(), "Time table:  T1");
    EXPECT_EQ(page->UrnikiImeE()->Text(), "T1");
    EXPECT_LT(page->UrnikiImeE()->geometry().right(), page->UrnikiCon()->width())
        << "the name ends inside its frame";
    EXPECT_EQ(page->TurnusDC()->Text(), "I");
    EXPECT_EQ(TurnLabels(), QStringList({"I", "II"}));
    EXPECT_EQ(KeyCaptions(), QStringList({"Edit", "Add new", "Copy", "Copy turn", "Delete",
                                          "Delete turn", "Undo", "Save"}));
    EXPECT_EQ(page->OpzoriloNerazporejeniiCB()->Caption(), "Warning of unarranged subjects");
    EXPECT_EQ(page->OpzoriloNerazporejeniiCB()->Value(), 0);
    EXPECT_TRUE(tabStrip.isEnabled());
    EXPECT_FALSE(page->TurnusDC()->Locked());
    EXPECT_TRUE(page->UrnikiImeE()->Locked());
    // isAncestorOf is false for the widget itself, hence the second comparison for a list that
    // holds the focus directly.
    EXPECT_TRUE(page->TurnusDC()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == page->TurnusDC());

    // Shift+PgDn moves the timetables, PgDn the arrangements; the selection follows.
    Key(kPgDn, 1);
    EXPECT_EQ(core::current().timetableName, "T2");
    Key(kPgDn);
    EXPECT_EQ(core::current().arrangementName, "Second");
    // Timetable 3 is called "T1" like timetable 1 of Main, so the id is checked and not the name.
    EXPECT_EQ(core::current().timetableId, 3);
    EXPECT_EQ(page->UrnikiDG()->Caption(), "Time tables in  Second");

    // Choosing a turn makes it current.
    page->TurnusDC()->setListIndex(1);
    // Index 1 is the second entry, turn II. The signal is emitted by hand so that the page's
    // handler runs as after a user's choice.
    Q_EMIT page->TurnusDC()->Change();
    EXPECT_EQ(core::current().turnId, 2);
    EXPECT_EQ(core::current().turnLabel, "II");

    // Shown again in the same visit: no second clean-up, the selection as it was.
    Lesson(1, 1, "a", 0);
    Show();
    // The lesson on day 1 and the new one without a day: had the clean-up run again, one row would
    // be left.
    EXPECT_EQ(f.count("TERMINI"), 2);
    EXPECT_EQ(core::current().arrangementName, "Second");
}

TEST_F(SelectionPage, Page94OffersTurnZeroAndNoKeySingleTurnHidesTheTurn) {
    Show(core::page::kPrintTimetableSelection);
    Grab("selection-94");
    EXPECT_EQ(TurnLabels(), QStringList({"0", "I", "II"}));
    EXPECT_EQ(bar.KeyCount(), 0);
    // F6 starts adding on page 44. Here the bar has no keys, so it must stay in its browse state
    // and the selection must not change.
    Key(kF6);
    EXPECT_EQ(bar.State(), controls::VoComndBar::kBrowse);
    EXPECT_EQ(core::current().timetableName, "T1");

    // The page is built again after singleTurn has been set, and counts as not yet visited. The
    // pointer is replaced at once, so TearDown deletes the new page.
    delete page;
    core::ClearTabLoaded();
    core::Project().singleTurn = true;
    page = new FUrnikIzbira(&host);
    page->setGeometry(0, 0, host.width(), 7800 / 15);
    Show();
    EXPECT_FALSE(page->TurnusDC()->isVisible());
    EXPECT_FALSE(KeyCaptions().contains("Copy turn"));
    // The eight keys of page 44 without "Copy turn"; "Delete turn" stays.
    EXPECT_EQ(bar.KeyCount(), 7);
}

TEST_F(SelectionPage, AnArrangementWithoutTimetablesLeavesNothingCurrentUntilOneIsAdded) {
    core::current() = {3, "Third", -1, "", 1, "I"};
    Show();
    EXPECT_EQ(page->UrnikiDG()->DataSource()->recordCount(), 0);
    EXPECT_EQ(core::current().timetableId, -1);
    EXPECT_EQ(core::current().turnId, -1);
    EXPECT_TRUE(page->TurnusDC()->Text().isEmpty());
    EXPECT_TRUE(page->TurnusDC()->Locked());
    EXPECT_FALSE(tabStrip.isEnabled());

    Key(kF6);
    ASSERT_EQ(bar.State(), controls::VoComndBar::kAdd);
    EXPECT_EQ(page->UrnikiCon()->Caption(), "New timetable");
    TypeName("First");
    Key(kF12);
    // After a save the bar stays ready for another new timetable; Esc ends that and returns it to
    // browsing.
    Key(kEsc);
    EXPECT_EQ(bar.State(), controls::VoComndBar::kBrowse);
    EXPECT_EQ(core::current().timetableName, "First");
    EXPECT_EQ(f.count("URNIKI", "ID = ? AND ID_PREDMETNIKA = 3", {core::current().timetableId}), 1);
    // The turn, cleared while there was no timetable, is chosen again as soon as one exists.
    EXPECT_EQ(core::current().turnLabel, "I");
    EXPECT_TRUE(tabStrip.isEnabled());
}

TEST_F(SelectionPage, NoArrangementDisablesTheTabStrip) {
    // With no arrangement and an empty selection the page must still open, and without a message.
    f.db().execute("DELETE FROM PREDMETNIKI");
    core::current() = {};
    Show();
    EXPECT_EQ(page->UrnikiRazporediDG()->DataSource()->recordCount(), 0);
    EXPECT_FALSE(tabStrip.isEnabled());
    EXPECT_TRUE(answers.modes.isEmpty());
}

TEST_F(SelectionPage, ANewTimetableNeedsAFreeNameAndGetsItsFramesAndBecomesCurrent) {
    Show();
    Key(kF6);
    ASSERT_EQ(bar.State(), controls::VoComndBar::kAdd);
    // "t2" clashes with the stored "T2", so the comparison ignores case. After each refusal the
    // add state stays, and the count of three shows that nothing was stored.
    const struct {
        const char* name;
        const char* warning;
    } refused[] = {{"", "Name should not be empty."},
                   {"t2", "Time table with same name already exists."}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        TypeName("x");  // a change, so that Save stores
        TypeName(r.name);
        Key(kF12);
        EXPECT_EQ(Status(), r.warning);
        EXPECT_EQ(bar.State(), controls::VoComndBar::kAdd);
        EXPECT_EQ(f.count("URNIKI"), 3);
    }
    TypeName(" Winter ");
    Key(kF12);
    // Looks for the trimmed name. A missing row gives 0, so the check that the id is above 3, the
    // highest seeded one, catches that case too.
    const int id = f.db().scalar("SELECT ID FROM URNIKI WHERE IME = 'Winter'").toInt();
    ASSERT_GT(id, 3);
    EXPECT_EQ(f.count("URNIKI", "ID = ? AND ID_PREDMETNIKA = 1", {id}), 1);
    // 1A and 1B, five days, turns I and II.
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA = ?", {id}), 20);
    Key(kEsc);  // ends the series of new timetables
    EXPECT_EQ(core::current().timetableId, id);
    EXPECT_EQ(core::current().timetableName, "Winter");
    EXPECT_EQ(page->UrnikiR().value("IME").toString(), "Winter");
    EXPECT_EQ(page->UrnikiCon()->Caption(), "Time table:  Winter");
    // One warning for each of the two refused names and no message for the successful save.
    EXPECT_EQ(answers.modes, QList<int>({core::kMsgStatusWarning, core::kMsgStatusWarning}));

    // The same name in another arrangement is accepted.
    Key(kPgDn);
    // Names have to be unique within an arrangement only: "T2" exists in Main, and a second one
    // under Second brings the count to two.
    ASSERT_EQ(core::current().arrangementName, "Second");
    Key(kF6);
    TypeName("T2");
    Key(kF12);
    Key(kEsc);
    EXPECT_EQ(f.count("URNIKI", "IME = 'T2'"), 2);
    EXPECT_EQ(core::current().timetableName, "T2");
    EXPECT_EQ(core::current().arrangementId, 2);
}

TEST_F(SelectionPage, AFailedNewTimetableLeavesNoRowAndKeepsTheAdd) {
    // The trigger rejects the frame rows that belong to a new timetable. The row in URNIKI must
    // not remain without them, so the count stays at three.
    f.db().execute(
        "CREATE TRIGGER fail BEFORE INSERT ON ODDELKI_OKVIR "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Show();
    Key(kF6);
    TypeName("Winter");
    Key(kF12);
    EXPECT_EQ(answers.modes, QList<int>({core::kMsgCurrentError}));
    EXPECT_EQ(bar.State(), controls::VoComndBar::kAdd);
    // The typed name is still in the field, so the user can press Save again without entering it
    // anew.
    EXPECT_EQ(page->UrnikiImeE()->Text(), "Winter");
    EXPECT_EQ(f.count("URNIKI"), 3);
    EXPECT_EQ(f.count("ODDELKI_OKVIR"), 0);
}

TEST_F(SelectionPage, RenamingKeepsTheRowAndRefusesANameInUse) {
    Show();
    Key(kF5);
    ASSERT_EQ(bar.State(), controls::VoComndBar::kEdit);
    // The turn cannot be changed while a name is being edited; the list is released again once Esc
    // ends the edit.
    EXPECT_TRUE(page->TurnusDC()->Locked());
    TypeName("T2");
    Key(kF12);
    EXPECT_EQ(Status(), "Time table with same name already exists.");
    EXPECT_EQ(bar.State(), controls::VoComndBar::kEdit);
    TypeName("Summer");
    Key(kF12);
    // The id is unchanged, so renaming updates the row, and whatever refers to timetable 1 still
    // finds it.
    EXPECT_EQ(f.count("URNIKI", "ID = 1 AND IME = 'Summer'"), 1);
    EXPECT_EQ(core::current().timetableId, 1);
    EXPECT_EQ(core::current().timetableName, "Summer");
    EXPECT_EQ(page->UrnikiCon()->Caption(), "Time table:  Summer");
    Key(kEsc);
    EXPECT_EQ(bar.State(), controls::VoComndBar::kBrowse);
    EXPECT_FALSE(page->TurnusDC()->Locked());
    EXPECT_TRUE(page->UrnikiImeE()->Locked());
}

TEST_F(SelectionPage, DeleteRefusesAScheduledTimetableAndAsksForAnyOther) {
    Schedule(1);
    // Timetable 2 gets a lesson and a frame row, so that the checks after the deletion can show
    // that dependent rows go with it.
    Lesson(2, 1, "a");
    f.insert("ODDELKI_OKVIR", {{"ID_URNIKA", 2}, {"ID_ODDELKA", 1}, {"DAN", 1}, {"ID_TURNUSA", 1}});
    Show();
    Key(kF9);
    EXPECT_EQ(Status(), "Time table  'T1' is already scheduled. It cannot be deleted.");
    EXPECT_TRUE(answers.asked.isEmpty());
    EXPECT_EQ(f.count("URNIKI", "ID = 1"), 1);

    Key(kPgDn, 1);
    ASSERT_EQ(core::current().timetableName, "T2");
    // The first pass declines and the row stays, the second confirms and it goes. Both passes ask,
    // which gives the two questions counted below.
    for (const bool confirm : {false, true}) {
        answers.confirm = confirm;
        Key(kF9);
        EXPECT_EQ(f.count("URNIKI", "ID = 2"), confirm ? 0 : 1);
    }
    ASSERT_EQ(answers.asked.size(), 2);
    EXPECT_EQ(answers.asked[0],
              "Confirm deletion of timetable  'T2'.\r\nYou cannot undo deletion!");
    EXPECT_EQ(f.count("TERMINI"), 0);
    EXPECT_EQ(f.count("ODDELKI_OKVIR"), 0);
    // With T2 deleted the selection moves to the timetable left in the arrangement, so the current
    // id does not point at a missing row.
    EXPECT_EQ(core::current().timetableName, "T1");
    EXPECT_EQ(page->UrnikiR().recordCount(), 1);
}

TEST_F(SelectionPage, DeleteTurnUnschedulesTheCurrentTurnAsTheDialogAnswers) {
    // Declining keeps the three types even with the permanent box ticked. Confirming removes "a"
    // and "r" but spares "s", and the ticked box removes "s" too.
    const struct {
        bool confirm;
        bool permanent;
        const char* left;  // types left in timetable 1, turn I
    } cases[] = {{false, true, "ars"}, {true, false, "s"}, {true, true, ""}};
    Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.confirm << c.permanent);
        f.db().execute("DELETE FROM TERMINI");
        // Nine lessons: three types in the turn to be cleared, in another turn of the same
        // timetable, and in the same turn of another timetable. The last six must survive each
        // case.
        for (const char* type : {"a", "r", "s"}) {
            Lesson(1, 1, type);
            Lesson(1, 2, type);
            Lesson(2, 1, type);
        }
        KeyWithModal<FBrisanjeUrnikaOddelka>(kF10, [&](FBrisanjeUrnikaOddelka& d) {
            EXPECT_EQ(d.windowTitle(), "Unschedule subjects");
            EXPECT_EQ(d.Tekst(0)->text(), "Main");
            EXPECT_EQ(d.Tekst(1)->text(), "T1");
            EXPECT_EQ(d.Tekst(2)->text(), "I");
            EXPECT_FALSE(d.Tekst(3)->isVisible());
            d.IStalno()->setChecked(c.permanent);
            // F10 confirms inside the dialog, the same key that opened it from the page.
            QTest::keyClick(&d, c.confirm ? Qt::Key_F10 : Qt::Key_Escape);
        });
        // Joins the remaining types in alphabetical order into one string. With no rows
        // group_concat gives NULL, which toString turns into the empty text of the last case.
        EXPECT_EQ(f.db()
                      .scalar("SELECT group_concat(TIP, '') FROM (SELECT TIP FROM TERMINI "
                              "WHERE ID_URNIKA = 1 AND ID_TURNUSA = 1 ORDER BY TIP)")
                      .toString(),
                  c.left);
        EXPECT_EQ(f.count("TERMINI", "ID_URNIKA = 2 OR ID_TURNUSA = 2"), 6);
    }
    EXPECT_TRUE(answers.modes.isEmpty());
}

TEST_F(SelectionPage, DeleteTurnRefusesAScheduledTimetableAndReportsAFailure) {
    Lesson(1, 1, "a");
    Show();
    // Created after Show, so that the page's own clean-up has already run and the trigger meets
    // only the deletion asked for in the dialog.
    f.db().execute(
        "CREATE TRIGGER fail BEFORE DELETE ON TERMINI BEGIN SELECT RAISE(ABORT, 'refused'); END");
    KeyWithModal<FBrisanjeUrnikaOddelka>(
        kF10, [](FBrisanjeUrnikaOddelka& d) { QTest::keyClick(&d, Qt::Key_F10); });
    EXPECT_EQ(answers.modes, QList<int>({core::kMsgCurrentError}));
    EXPECT_EQ(f.count("TERMINI"), 1);

    // Added without showing the page again, so the page has to look up whether the timetable is
    // scheduled when the key is pressed.
    Schedule(1);
    Key(kF10);  // no dialog opens
    EXPECT_EQ(Status(), "Time table  'T1' is already scheduled. It cannot be deleted.");
    Key(kF8);
    EXPECT_EQ(Status(), "The timetable is already scheduled. Copying of turn is disabled.");
}

TEST_F(SelectionPage, CopyMakesTheCopyCurrentAndCopyTurnFindsATargetBeforeTheSource) {
    Show();
    KeyWithModal<FKopirajUrnik>(kF7, [](FKopirajUrnik& d) {
        EXPECT_EQ(d.IzUrnikaE()->Text(), "T1");
        d.UrnikImeE()->setText("Copy of T1");
        QTest::keyClick(&d, Qt::Key_F7);
    });
    EXPECT_EQ(core::current().timetableName, "Copy of T1");
    EXPECT_EQ(page->UrnikiR().value("IME").toString(), "Copy of T1");
    EXPECT_EQ(page->UrnikiCon()->Caption(), "Time table:  Copy of T1");
    // The two timetables of Main and the copy: the page has reloaded its list and stands on the
    // new row.
    EXPECT_EQ(page->UrnikiR().recordCount(), 3);

    // From turn II to turn I, which sorts before it.
    page->TurnusDC()->setListIndex(1);
    Q_EMIT page->TurnusDC()->Change();
    ASSERT_EQ(core::current().turnLabel, "II");
    KeyWithModal<FKopirajTurnus>(kF8, [](FKopirajTurnus& d) {
        EXPECT_EQ(d.IzTurnusaE()->Text(), "II");
        // A search for the target that ran only forward from the row of turn II would miss turn I,
        // which lies before it.
        d.TurnusDC()->setText("I");
        QTest::keyClick(&d, Qt::Key_F8);
    });
    EXPECT_EQ(core::current().turnId, 1);
    EXPECT_EQ(core::current().turnLabel, "I");
    // The page's own list has to follow the copy too, not just the global selection.
    EXPECT_EQ(page->TurnusDC()->Text(), "I");
}

// The target turn's list works inside the dialog as on a page: a typed "I" opens it and Esc
// closes it (the dialog stays; a second Esc closes it); a click on a turn chooses it.
TEST_F(SelectionPage, CopyTurnsListWorksByKeysAndByTheMouse) {
    Show();
    KeyWithModal<FKopirajTurnus>(kF8, [](FKopirajTurnus& d) {
        // A failed ASSERT leaves this function only; KeyWithModal then closes the dialog, so the
        // key can return.
        ASSERT_EQ(QApplication::focusWidget(), d.TurnusDC()->inner()->textBox());
        dd::test::escClosesTheListThenTheDialog(d, d.TurnusDC(), "I");
    });
    // The dialog was left by Esc, so the current turn has not changed.
    EXPECT_EQ(core::current().turnLabel, "I");
    KeyWithModal<FKopirajTurnus>(kF8, [](FKopirajTurnus& d) {
        QTest::mouseClick(d.TurnusDC()->inner()->dropButton(), Qt::LeftButton);
        ASSERT_TRUE(d.TurnusDC()->ListDropped());
        test::clickListRow(d.TurnusDC(), test::listRowOf(d.TurnusDC(), "II"));
        EXPECT_EQ(d.TurnusDC()->Text(), "II");
        QTest::keyClick(d.TurnusDC()->inner()->textBox(), Qt::Key_F8);
        // If the copy was refused the dialog is still open. Cancelling it lets the test reach the
        // check below and fail there.
        if (d.isVisible()) d.Cancel();
    });
    EXPECT_EQ(core::current().turnLabel, "II");
}

TEST_F(SelectionPage, ACancelledCopyKeepsTheChosenTimetableCurrent) {
    Show();
    Key(kPgDn, 1);
    // A row other than the first is chosen on purpose: a reload after the cancelled copy that went
    // back to the first row would show T1.
    ASSERT_EQ(core::current().timetableName, "T2");
    KeyWithModal<FKopirajUrnik>(kF7, [](FKopirajUrnik& d) {
        EXPECT_EQ(d.IzUrnikaE()->Text(), "T2");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(core::current().timetableId, 2);
    EXPECT_EQ(core::current().timetableName, "T2");
    EXPECT_EQ(page->UrnikiR().value("IME").toString(), "T2");
    EXPECT_EQ(page->UrnikiR().recordCount(), 2);
}

// Program 50 gives the unit group of 1A and 1B the subject group $X of three subjects in all
// turns; no teacher teaches them.
class WarningPage : public SelectionPage {
  protected:
    // The base class builds the page without showing it, so the rows added here are in place at
    // the first Show. The chain runs from the program to unit group 30 and subject group 200, and
    // no assignment with a teacher is added.
    void SetUp() override {
        SelectionPage::SetUp();
        f.insert("SKUPINE_ODDELKOV", {{"ID", 30}, {"OZNAKA", "$1AB"}, {"ID_RAZ_PREDMETNIKA", 1}});
        for (int unit : {1, 2})
            f.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", unit}, {"ID_SKUPINE", 30}});
        f.insert("SKUPINE_PREDMETOV", {{"ID", 200}, {"OZNAKA", "$X"}, {"ID_RAZ_PREDMETNIKA", 1}});
        int id = 100;
        for (const char* label : {"ANG", "MAT", "SLO"}) {
            f.insert("PREDMETI", {{"ID", id}, {"OZNAKA", label}});
            // The id is used here and then raised for the next pass, so the subjects get 100, 101
            // and 102.
            f.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", 200}, {"ID_PREDMETA", id++}});
        }
        f.insert("PROGRAMI", {{"ID", 50}, {"OZNAKA", "P"}, {"ID_RAZ_PREDMETNIKA", 1}});
        f.insert("PROGRAM_SKUPINE",
                 {{"ID_PREDMETNIKA", 1}, {"ID_PROGRAMA", 50}, {"ID_SKUPINE_ODDELKOV", 30}});
        f.insert("PREDMETI_V_PROGRAMU",
                 {{"ID_PROGRAMA", 50}, {"ID_SKUPINE_PREDMETOV", 200}, {"ID_TURNUSA", 0}});
        // Set after the base class has written "N"; this switches the warning on, and TearDown
        // restores the saved settings.
        core::Settings().constructionOptions[0] = QStringLiteral("Y");
    }
    // Shows the page; the warning window, when it opens, gets act.
    bool ShowWithWarning(std::function<void(FOpozoriloNerazporejenih&)> act) {
        // Returned instead of being checked here, because one test expects that the warning does
        // not open.
        bool seen = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* window =
                qobject_cast<FOpozoriloNerazporejenih*>(QApplication::activeModalWidget());
            if (!window) return;
            poll.stop();
            seen = true;
            // act has to close the window itself, as nothing here does it afterwards and Show
            // returns only once the window has gone.
            act(*window);
        });
        poll.start();
        Show();
        poll.stop();
        // Once the warning has closed the page asks for its window's activation; the window
        // system delivers it later, as it does before the planner's next click can arrive.
        if (seen) EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
        return seen;
    }
};

TEST_F(WarningPage, ListsEachSubjectOfEachUnitAndCanBeSwitchedOffForNextTime) {
    QStringList lines;
    const bool shown = ShowWithWarning([&](FOpozoriloNerazporejenih& w) {
        EXPECT_EQ(w.windowTitle(), "DadadeDeziv");
        EXPECT_EQ(w.Label1()->text(), "Following subjects has been assigned no teacher:");
        for (int i = 0; i < w.ListaNedelocenih()->count(); ++i)
            lines << w.ListaNedelocenih()->item(i)->text();
        QTest::mouseClick(w.CheckUP(), Qt::LeftButton, {}, QPoint(8, w.CheckUP()->height() / 2));
        // The setting changes with the tick itself, before OK, and the box on the page follows at
        // once.
        EXPECT_EQ(core::Settings().constructionOptions[0], "N");
        EXPECT_EQ(page->OpzoriloNerazporejeniiCB()->Value(), 0);
        QTest::keyClick(w.CheckUP(), Qt::Key_Return);  // OK
    });
    ASSERT_TRUE(shown);
    // Two units with three subjects each give six lines.
    EXPECT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines.contains("1A - ANG"));
    EXPECT_TRUE(lines.contains("1B - SLO"));
    EXPECT_EQ(page->OpzoriloNerazporejeniiCB()->Value(), 0);

    // The next showing runs no query: without the listing it would fail.
    f.db().execute("DROP VIEW QIzberePredmeteRazporeda");
    // reject is there for the failing case: should the window open after all, it closes and the
    // test ends.
    EXPECT_FALSE(ShowWithWarning([](FOpozoriloNerazporejenih& w) { w.reject(); }));
    EXPECT_TRUE(answers.modes.isEmpty());
}

TEST_F(WarningPage, UntickingAgainKeepsTheWarningAndThePagesBoxSwitchesItOff) {
    ASSERT_TRUE(ShowWithWarning([](FOpozoriloNerazporejenih& w) {
        // The first click switches the setting to "N" and the second back to "Y", so the next
        // showing would warn again.
        w.CheckUP()->click();
        w.CheckUP()->click();
        QTest::keyClick(&w, Qt::Key_Return);
    }));
    EXPECT_EQ(core::Settings().constructionOptions[0], "Y");
    EXPECT_EQ(page->OpzoriloNerazporejeniiCB()->Value(), 1);

    // The page's own box writes the same setting as the one in the warning window.
    QCheckBox* box = page->OpzoriloNerazporejeniiCB()->check();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(core::Settings().constructionOptions[0], "N");
}

}  // namespace
}  // namespace dd::timetable::ui
