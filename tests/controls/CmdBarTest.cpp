// The command bar's record-editing protocol over a small page bound to a real table: the
// events the page hears and their order, the state afterwards, the keys' enabled states and
// the record moves of PgUp, PgDn and Enter.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "controls/FocusChain.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/gui/MSistFun.h"
#include "support/ProjectFixture.h"

using namespace dd;
using controls::VoComndBar;

// A small page with one field and a four-row table is wired to a command bar, and the tests feed
// key codes to the bar and compare the events the page hears, in order, with an expected list. The
// page object plays both sides: it logs each event and answers the questions among them with flags
// that a test sets beforehand. Most tests start from an init helper that brings the bar to browse
// state with an empty log, and then clear the log again before the step they examine. The printer
// makes gtest show two differing lists as readable text.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "[" << list.join(", ").toStdString() << "]";
}

namespace {

// Catalogue ids and their keys.
using core::CommandId;
using core::ToInt;
// These ids serve twice: as the key list given to Init and as the number the page receives in
// ButtonClick, where Find is 1, New 3, Edit 4 and Save 8.
constexpr int kFind = ToInt(CommandId::Find), kNew = ToInt(CommandId::New),
              kEdit = ToInt(CommandId::Edit), kDelete = ToInt(CommandId::Delete),
              kSave = ToInt(CommandId::Save), kUndo = ToInt(CommandId::Undo);
// The pass-through variant answers to F3 as Find does, but reaches the page as ButtonClick(2).
constexpr int kFindPassThrough = ToInt(CommandId::FindPassThrough),
              kConstruct = ToInt(CommandId::Construct);
// ProcessKey works with virtual key codes, so Qt's key values are translated once here.
const int kF3 = gui::VirtualKeyFromQt(Qt::Key_F3), kF5 = gui::VirtualKeyFromQt(Qt::Key_F5),
          kF6 = gui::VirtualKeyFromQt(Qt::Key_F6), kF9 = gui::VirtualKeyFromQt(Qt::Key_F9),
          kF11 = gui::VirtualKeyFromQt(Qt::Key_F11), kF12 = gui::VirtualKeyFromQt(Qt::Key_F12);
constexpr int kEnter = gui::kVkReturn, kEsc = gui::kVkEscape, kPgUp = gui::kVkPrior,
              kPgDn = gui::kVkNext;

// What the page answers and what it heard.
struct Page {
    // Event names in the order heard; the tests compare the whole list, so an extra or missing
    // event fails too.
    QStringList events;
    // Each flag becomes the cancel answer to its event; with all of them false the page agrees to
    // everything.
    bool refuseAcceptEdit = false;
    bool refuseAcceptAddNew = false;
    bool refuseBeforeAddNew = false;
    bool refuseBeginEdit = false;
    bool refuseButton = false;
    // Stays at -1 until Find raises its click, so no real state is mistaken for one that was
    // recorded.
    int stateDuringFind = -1;

    // Two kinds of signal are connected: questions, which pass a cancel flag by reference and wait
    // for its answer, and plain notices, which are only logged. The handlers keep pointers to this
    // page and to the bar. Attach once per client, or every event would be logged twice.
    void attach(controls::VoComndBarClient& c, VoComndBar& bar) {
        using C = controls::VoComndBarClient;
        QObject::connect(&c, &C::ButtonClick, [this, &bar](int type, bool& cancel) {
            events << QString("ButtonClick(%1)").arg(type);
            // The state has to be read inside the handler, because the bar leaves it again as soon
            // as the click returns.
            if (type == 1) stateDuringFind = bar.State();
            cancel = refuseButton;
        });
        QObject::connect(&c, &C::AcceptAddNew, [this](bool& cancel) {
            events << "AcceptAddNew";
            cancel = refuseAcceptAddNew;
        });
        QObject::connect(&c, &C::AcceptEdit, [this](bool& cancel) {
            events << "AcceptEdit";
            cancel = refuseAcceptEdit;
        });
        QObject::connect(&c, &C::BeforeAddNew, [this](bool& cancel) {
            events << "BeforeAddNew";
            cancel = refuseBeforeAddNew;
        });
        QObject::connect(&c, &C::BeginEditClick, [this](bool& cancel) {
            events << "BeginEditClick";
            cancel = refuseBeginEdit;
        });
        // Builds a logging handler for one event. Only the pointer to the name is kept, which is
        // enough for string literals.
        auto note = [this](const char* name) { return [this, name] { events << name; }; };
        QObject::connect(&c, &C::CancelAddNew, note("CancelAddNew"));
        QObject::connect(&c, &C::ClearAddNew, note("ClearAddNew"));
        QObject::connect(&c, &C::CancelEdit, note("CancelEdit"));
        QObject::connect(&c, &C::EditBegin, note("EditBegin"));
        QObject::connect(&c, &C::EditEnd, note("EditEnd"));
        QObject::connect(&c, &C::AddNewCanceled, note("AddNewCanceled"));
        QObject::connect(&c, &C::EditAccepted, note("EditAccepted"));
        QObject::connect(&c, &C::KeyProcessEditAccepted, note("KeyProcessEditAccepted"));
    }
};

class CmdBarTest : public ::testing::Test {
  protected:
    // The busy flag is global, so it is cleared first. The four buildings A to D give the record
    // moves two ends and a middle, and the recordset starts on A. The field must be in the frame
    // before the control chain is set up over it.
    void SetUp() override {
        core::SetBusy(false);
        for (const char* label : {"A", "B", "C", "D"})
            project.insert("STAVBE", {{"OZNAKA", label}, {"IME", QString("Building ") + label}});
        core::OpenRecordset(rs, "SELECT ID, OZNAKA, IME FROM STAVBE ORDER BY OZNAKA");
        grid.setDataField("OZNAKA;IME");
        grid.setDataSource(&rs);
        field = new controls::VoText(&frame);
        field->setTag("FL");
        controls::InitControlChain(&frame);
        page.attach(client, bar);
        bar.resize(900, 85);
    }

    // The main grid is added after the keys. UpdateStatus(false) is needed because New stays
    // disabled after Init until it is called. The log is cleared last, so a test sees only the
    // events it causes. Passing no frame puts the bar in dialog mode.
    void init(const std::vector<VoComndBar::Param>& keys, bool withFrame = true) {
        std::vector<VoComndBar::Param> params = keys;
        params.push_back(&grid);
        bar.Init(&client, withFrame ? &frame : nullptr, params);
        bar.UpdateStatus(false);
        page.events.clear();
    }
    // Fixes the positions used by Button() and enabled() in most tests: Find 0, New 1, Edit 2,
    // Delete 3, Save 4, Undo 5. These are positions, not command ids.
    void initStandard() { init({kFind, kNew, kEdit, kDelete, kSave, kUndo}); }
    // ProcessKey can change the code it is given. A result of 0 means the bar has used the key up;
    // an unchanged code is left for others to handle. In shift, 1 stands for Shift, 2 for Ctrl and
    // 3 for both.
    int key(int code, int shift = 0) {
        bar.ProcessKey(code, shift);
        return code;
    }
    // Drops the events of entering edit, so that the lists below begin with the step under test.
    void startEdit() {
        key(kF5);
        page.events.clear();
    }
    // Reads the current record of the recordset behind the main grid, so it tells where a record
    // move has ended.
    QString label() const { return rs.value("OZNAKA").toString(); }
    bool enabled(int position) const { return bar.Button(position)->Enabled(); }

    // The database comes first among the members and so goes last, after the recordset, the grid
    // and the bar that use it.
    test::ProjectFixture project;
    db::Recordset rs;
    controls::VoDataGrid grid;
    controls::VoFrame frame;
    controls::VoText* field = nullptr;
    controls::VoComndBarClient client;
    VoComndBar bar;
    Page page;
};

TEST_F(CmdBarTest, SaveInEditAcceptsTheChangesAndStaysInEdit) {
    initStandard();
    startEdit();
    bar.SetDataChanged();
    EXPECT_TRUE(bar.StatusLine()->dataChangedState());
    key(kF12);
    // Saving starts the edit anew, hence EditBegin and not EditEnd after the acceptance. The last
    // event closes the handling of the key.
    EXPECT_EQ(page.events,
              QStringList({"AcceptEdit", "EditBegin", "EditAccepted", "KeyProcessEditAccepted"}));
    EXPECT_EQ(bar.State(), VoComndBar::kEdit);
    EXPECT_FALSE(bar.DataChanged());
    EXPECT_FALSE(bar.StatusLine()->dataChangedState());
    EXPECT_TRUE(bar.Button(2)->Value());  // the Edit key stays pressed
}

// The Edit key works as a switch. With changes pending it first asks the page: a refusal ends the
// sequence after AcceptEdit and keeps both the state and the change mark, while an acceptance
// brings EditEnd and browse.
TEST_F(CmdBarTest, EditKeyInEditWithChangesLeavesOnlyWhenAccepted) {
    initStandard();
    startEdit();
    bar.SetDataChanged();
    page.refuseAcceptEdit = true;
    key(kF5);
    EXPECT_EQ(page.events, QStringList({"AcceptEdit"}));
    EXPECT_EQ(bar.State(), VoComndBar::kEdit);
    EXPECT_TRUE(bar.Button(2)->Value());
    EXPECT_TRUE(bar.DataChanged());

    page.events.clear();
    page.refuseAcceptEdit = false;
    key(kF5);
    EXPECT_EQ(page.events,
              QStringList({"AcceptEdit", "EditEnd", "EditAccepted", "KeyProcessEditAccepted"}));
    EXPECT_EQ(bar.State(), VoComndBar::kBrowse);
    EXPECT_FALSE(bar.Button(2)->Value());
}

TEST_F(CmdBarTest, RefusedBeginEditStaysInBrowse) {
    initStandard();
    page.refuseBeginEdit = true;
    key(kF5);
    EXPECT_EQ(page.events, QStringList({"BeginEditClick"}));
    EXPECT_EQ(bar.State(), VoComndBar::kBrowse);
    EXPECT_FALSE(bar.Button(2)->Value());
    // No refused attempt may leave the input unlocked.
    EXPECT_TRUE(field->Locked());
}

TEST_F(CmdBarTest, EditingUnlocksTheInputFrameAndBrowsingLocksItAgain) {
    initStandard();
    EXPECT_TRUE(field->Locked());
    key(kF5);
    EXPECT_FALSE(field->Locked());
    key(kEsc);
    EXPECT_TRUE(field->Locked());
    // With data entry disabled the bar still goes to the add state, but the frame stays locked.
    bar.setDataEntryDisabled(true);
    key(kF6);
    EXPECT_EQ(bar.State(), VoComndBar::kAdd);
    EXPECT_TRUE(field->Locked());
}

TEST_F(CmdBarTest, PgDnInEditAcceptsBeforeTheGridMoves) {
    initStandard();
    startEdit();
    bar.SetDataChanged();
    page.refuseAcceptEdit = true;
    // The refused key comes back as 0, so nothing further along can move the record past the
    // unsaved changes.
    EXPECT_EQ(key(kPgDn), 0);
    EXPECT_EQ(label(), "A");
    EXPECT_EQ(page.events, QStringList({"AcceptEdit"}));

    page.events.clear();
    page.refuseAcceptEdit = false;
    QString labelAtLastEvent;
    // Qt calls handlers in the order they were connected, and this one reads the record at the
    // very moment of the last event. It must already find B: the move comes before
    // KeyProcessEditAccepted, so a page can load the new record there.
    QObject::connect(&client, &controls::VoComndBarClient::KeyProcessEditAccepted,
                     [&] { labelAtLastEvent = label(); });
    EXPECT_EQ(key(kPgDn), kPgDn);
    EXPECT_EQ(label(), "B");
    EXPECT_EQ(labelAtLastEvent, "B");
    EXPECT_EQ(bar.State(), VoComndBar::kEdit);
    EXPECT_EQ(page.events,
              QStringList({"AcceptEdit", "EditBegin", "EditAccepted", "KeyProcessEditAccepted"}));
}

TEST_F(CmdBarTest, PgUpAndPgDnMoveTheMainGrid) {
    initStandard();
    // The cases build on each other, each starting on the record where the last one ended: A, B,
    // D, C, A, then A again because there is nothing before it, and B. Ctrl goes to the first or
    // last record.
    struct Case {
        int keyCode, shift;
        const char* expected;
    } cases[] = {{kPgDn, 0, "B"}, {kPgDn, 2, "D"}, {kPgUp, 0, "C"}, {kPgUp, 2, "A"},
                 {kPgUp, 0, "A"}, {kPgDn, 1, "B"}};  // without a second grid Shift is ignored
    for (const Case& c : cases) {
        key(c.keyCode, c.shift);
        EXPECT_EQ(label(), c.expected) << c.keyCode << " " << c.shift;
    }
    // Moving through records in browse asks the page nothing.
    EXPECT_TRUE(page.events.isEmpty());
}

TEST_F(CmdBarTest, ShiftMovesTheSecondGridAndFollowsOnItsEnds) {
    for (const char* room : {"R1", "R2"}) project.insert("PROSTORI", {{"OZNAKA", room}});
    db::Recordset rooms;
    core::OpenRecordset(rooms, "SELECT ID, OZNAKA FROM PROSTORI ORDER BY OZNAKA");
    controls::VoDataGrid second;
    second.setDataField("OZNAKA");
    second.setDataSource(&rooms);
    // The order of the grids decides their roles: the first is the main grid, the second the one
    // moved with Shift.
    bar.Init(&client, &frame, {kFind, kNew, kEdit, &grid, &second});
    bar.UpdateStatus(false);
    // These cases also follow on from one another, beginning at building A and room R1. The two
    // recordsets are not linked, so any change of room at a change of building is the bar's doing.
    struct Case {
        int keyCode, shift;
        const char* building;
        const char* room;
    } cases[] = {
        {kPgDn, 1, "A", "R2"},  // within the second grid
        {kPgDn, 1, "B", "R1"},  // past its end: next building, first room
        {kPgUp, 1, "A", "R2"},  // before its start: previous building, last room
        {kPgDn, 3, "A", "R2"},  // Ctrl+Shift: last room, the building stays
        {kPgDn, 0, "B", "R2"},  // without Shift: the main grid only
    };
    for (const Case& c : cases) {
        key(c.keyCode, c.shift);
        EXPECT_EQ(label(), c.building) << c.keyCode << " " << c.shift;
        EXPECT_EQ(rooms.value("OZNAKA").toString(), c.room) << c.keyCode << " " << c.shift;
    }
    // In edit the second grid's end stops the move.
    key(kF5);
    // The position is B and R2, the last room. In browse this key would go on to building C.
    key(kPgDn, 1);
    EXPECT_EQ(label(), "B");
}

TEST_F(CmdBarTest, AddingIsContinuousUntilBeforeAddNewRefuses) {
    initStandard();
    key(kF6);
    // New reaches the page as a click before the edit begins, unlike the Edit key, which asks
    // through BeginEditClick.
    EXPECT_EQ(page.events, QStringList({"ButtonClick(3)", "EditBegin"}));
    EXPECT_EQ(bar.State(), VoComndBar::kAdd);

    page.events.clear();
    key(kPgDn);  // also without changes
    // One key stores the record, asks whether another may follow and starts it with a new click.
    // The main grid does not move, so the label is still A.
    EXPECT_EQ(page.events, QStringList({"AcceptAddNew", "BeforeAddNew", "ButtonClick(3)"}));
    EXPECT_EQ(bar.State(), VoComndBar::kAdd);
    EXPECT_EQ(label(), "A");

    page.events.clear();
    // The store itself is accepted here; only the next record is refused. Adding therefore ends
    // with CancelAddNew and EditEnd, and AddNewCanceled comes last.
    page.refuseBeforeAddNew = true;
    bar.SetDataChanged();
    key(kF12);
    EXPECT_EQ(page.events, QStringList({"AcceptAddNew", "BeforeAddNew", "CancelAddNew", "EditEnd",
                                        "AddNewCanceled"}));
    EXPECT_EQ(bar.State(), VoComndBar::kBrowse);
    EXPECT_FALSE(bar.Button(1)->Value());
}

TEST_F(CmdBarTest, RefusedStoreStaysInAdd) {
    initStandard();
    key(kF6);
    bar.SetDataChanged();
    page.events.clear();
    page.refuseAcceptAddNew = true;
    key(kF12);
    EXPECT_EQ(page.events, QStringList({"AcceptAddNew"}));
    EXPECT_EQ(bar.State(), VoComndBar::kAdd);
    // A refused store keeps the state and the change mark, so the same key can be tried again.
    EXPECT_TRUE(bar.DataChanged());
    page.events.clear();
    key(kF6);  // New again with changes asks to store, refused: the key stays pressed
    EXPECT_EQ(page.events, QStringList({"AcceptAddNew"}));
    EXPECT_TRUE(bar.Button(1)->Value());
}

TEST_F(CmdBarTest, LeavingAddWithoutChanges) {
    struct Case {
        int keyCode;
        QStringList events;
    } cases[] = {{kPgUp, {"CancelAddNew", "EditEnd"}},
                 {kEsc, {"CancelAddNew", "EditEnd"}},
                 {kF6, {"CancelAddNew", "EditEnd"}}};
    for (const Case& c : cases) {
        // The recordset keeps its position when the bar is set up again, so each round goes back
        // to A and then one step on to B. From B a stray move in either direction would show,
        // above all for PgUp, which would otherwise have nowhere to go.
        rs.moveFirst();
        initStandard();
        key(kPgDn);
        key(kF6);
        page.events.clear();
        key(c.keyCode);
        EXPECT_EQ(page.events, c.events) << c.keyCode;
        EXPECT_EQ(bar.State(), VoComndBar::kBrowse);
        EXPECT_EQ(label(), "B") << "no record moves after adding ended, key " << c.keyCode;
    }
}

TEST_F(CmdBarTest, UndoAndEscape) {
    initStandard();
    EXPECT_FALSE(enabled(5));  // Undo without changes
    // Escape in browse has nothing to cancel and raises no event.
    key(kEsc);
    EXPECT_TRUE(page.events.isEmpty());

    key(kF6);
    bar.SetDataChanged();
    page.events.clear();
    // Undo while adding empties the new record and stays in the add state; while editing it
    // cancels and starts the edit again. Escape leaves the state altogether, so its second event
    // is EditEnd.
    key(kF11);
    EXPECT_EQ(page.events, QStringList({"ClearAddNew"}));
    EXPECT_EQ(bar.State(), VoComndBar::kAdd);
    EXPECT_FALSE(bar.DataChanged());

    // Leaves the add state first, because startEdit presses a switch key and is meant to be used
    // from browse.
    key(kEsc);
    startEdit();
    bar.SetDataChanged();
    key(kF11);
    EXPECT_EQ(page.events, QStringList({"CancelEdit", "EditBegin"}));
    EXPECT_EQ(bar.State(), VoComndBar::kEdit);

    bar.SetDataChanged();
    page.events.clear();
    key(kEsc);
    EXPECT_EQ(page.events, QStringList({"CancelEdit", "EditEnd"}));
    EXPECT_EQ(bar.State(), VoComndBar::kBrowse);
    EXPECT_FALSE(bar.DataChanged());
}

TEST_F(CmdBarTest, EnterSavesAndMovesOnUnlessAMessageShows) {
    initStandard();
    // In browse Enter goes to the next record, as PgDn does.
    key(kEnter);
    EXPECT_EQ(label(), "B");
    // While a message stands on the status line Enter is used up without a move, so the planner
    // does not pass the message by.
    bar.StatusLine()->setText("Label is missing.");
    EXPECT_EQ(key(kEnter), 0);
    EXPECT_EQ(label(), "B");

    // The message must go first, or Enter would be stopped again. After that it saves the changes
    // and moves from B to C.
    bar.StatusLine()->setText(QString());
    startEdit();
    bar.SetDataChanged();
    key(kEnter);
    EXPECT_EQ(label(), "C");
    EXPECT_EQ(page.events,
              QStringList({"AcceptEdit", "EditBegin", "EditAccepted", "KeyProcessEditAccepted"}));
}

TEST_F(CmdBarTest, FindRunsInTheFindStateAndKeepsTheMark) {
    initStandard();
    startEdit();
    bar.SetDataChanged();
    bar.UpdateButtons();
    EXPECT_FALSE(enabled(0));  // Find in edit only without changes
    bar.UpdateStatus(false);
    bar.SetDataChanged();
    bar.UpdateStatus(true);
    key(kEsc);
    bar.SetDataChanged();
    page.events.clear();
    key(kF3);
    // The find state lasts only while the page handles the click; before and after it the bar is
    // in browse.
    EXPECT_EQ(page.stateDuringFind, VoComndBar::kFind);
    EXPECT_EQ(bar.State(), VoComndBar::kBrowse);
    // Finding must not lose the mark of pending changes, whereas a carried-out delete clears it.
    EXPECT_TRUE(bar.DataChanged());
    EXPECT_EQ(page.events, QStringList({"ButtonClick(1)"}));
    EXPECT_FALSE(bar.Button(0)->Value());
}

TEST_F(CmdBarTest, DeleteClearsTheMarkUnlessCancelled) {
    initStandard();
    // The mark should survive exactly when the page cancels, so the loop value is also the
    // expected result. The key is released in both cases.
    for (bool cancel : {true, false}) {
        bar.SetDataChanged();
        page.refuseButton = cancel;
        key(kF9);
        EXPECT_EQ(bar.DataChanged(), cancel);
        EXPECT_FALSE(bar.Button(3)->Value());
    }
    // The option acts at once, without UpdateButtons, and still holds after the change to edit.
    bar.setDeleteDisabled(true);
    EXPECT_FALSE(enabled(3));
    key(kF5);
    EXPECT_FALSE(enabled(3));
}

TEST_F(CmdBarTest, PageOptionsAfterInit) {
    // Changes not marked: Save and Undo serve in browse and only refresh the bar.
    initStandard();
    bar.setShowChangeAndResetDisabled(true);
    bar.UpdateButtons();
    // With the option set the call leaves no mark, neither on the bar nor on the status line.
    bar.SetDataChanged();
    EXPECT_FALSE(bar.DataChanged());
    EXPECT_FALSE(bar.StatusLine()->dataChangedState());
    EXPECT_TRUE(enabled(4));
    EXPECT_TRUE(enabled(5));
    for (int k : {kF12, kF11}) {
        // The bar uses both keys up: they come back as 0, the state stays browse and the keys do
        // not remain pressed.
        EXPECT_EQ(key(k), 0);
        EXPECT_EQ(bar.State(), VoComndBar::kBrowse);
        EXPECT_FALSE(bar.Button(4)->Value());
        EXPECT_FALSE(bar.Button(5)->Value());
    }
    EXPECT_TRUE(page.events.isEmpty());

    // Changes not marked and the focus left alone when the frame unlocks.
    initStandard();
    EXPECT_FALSE(bar.ShowChangeAndResetDisabled()) << "every Init clears the options";
    bar.setShowChangeDisabled(true);
    frame.show();
    frame.activateWindow();
    // Without an active window there would be no focus to compare, and the check after the key
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QWidget* before = QApplication::focusWidget();
    key(kF5);
    EXPECT_FALSE(field->Locked());
    EXPECT_EQ(QApplication::focusWidget(), before);
    bar.SetDataChanged();
    EXPECT_FALSE(bar.DataChanged());

    // A key the page switched off stays off until the bar recomputes the keys.
    initStandard();
    // The 99 is on no key of this bar and is passed over; the Edit key beside it is still switched
    // off.
    bar.ButtonActivate(false, {kEdit, 99});
    EXPECT_FALSE(enabled(2));
    EXPECT_TRUE(enabled(1));
    key(kF5);
    EXPECT_EQ(bar.State(), VoComndBar::kBrowse) << "a disabled key does nothing";
    // An empty list stands for all keys, so New goes off as well. UpdateButtons works out the
    // enabled states afresh and so brings both back.
    bar.ButtonActivate(false, {});
    EXPECT_FALSE(enabled(1));
    bar.UpdateButtons();
    EXPECT_TRUE(enabled(1));
    EXPECT_TRUE(enabled(2));
}

TEST_F(CmdBarTest, DialogModeSendsEveryKeyToThePage) {
    // Here the positions differ from the standard bar: New 0, Edit 1, Save 2, Construct 3.
    init({kNew, kEdit, kSave, kConstruct}, false);
    EXPECT_TRUE(bar.DialogMode());
    key(kF6);
    key(kF5);
    bar.ButtonPress(true, {kSave});  // Save is disabled in browse, but the page may press it
    EXPECT_EQ(page.events, QStringList({"ButtonClick(3)", "ButtonClick(4)", "ButtonClick(8)"}));
    // In dialog mode New and Edit are only clicks for the page; the bar does not enter its own add
    // or edit state.
    EXPECT_EQ(bar.State(), VoComndBar::kBrowse);
    EXPECT_TRUE(bar.Button(0)->Value());  // pressed until the page releases it
    bar.ButtonPress(false, {kNew});
    EXPECT_FALSE(bar.Button(0)->Value());
}

TEST_F(CmdBarTest, KeysEnabledByStateAndRecords) {
    // Before the page's UpdateStatus(false), New and the page's own keys are disabled.
    bar.Init(&client, &frame, {kNew, kEdit, kConstruct, &grid});
    EXPECT_FALSE(enabled(0));
    EXPECT_FALSE(enabled(2));
    bar.UpdateStatus(false);
    EXPECT_TRUE(enabled(0));
    EXPECT_TRUE(enabled(2));

    // A second grid over an empty recordset, and an empty main one: New is disabled.
    db::Recordset empty, emptyMain;
    core::OpenRecordset(empty, "SELECT ID, OZNAKA FROM STAVBE WHERE ID < 0");
    core::OpenRecordset(emptyMain, "SELECT ID, OZNAKA FROM STAVBE WHERE ID < 0");
    controls::VoDataGrid main, second;
    main.setDataSource(&emptyMain);
    second.setDataSource(&empty);
    bar.Init(&client, &frame, {kNew, kEdit, &main, &second});
    bar.UpdateStatus(false);
    // Init itself tells the second grid that it is the one moved with Shift.
    EXPECT_TRUE(second.SecondKeySet());
    // New is off and so is Edit, as the main grid has no record to change.
    EXPECT_FALSE(enabled(0));
    EXPECT_FALSE(enabled(1));

    // Without any recordset, Edit is enabled.
    bar.Init(&client, &frame, {kNew, kEdit});
    bar.UpdateStatus(false);
    EXPECT_TRUE(enabled(1));
}

TEST_F(CmdBarTest, LogoShowsBesideSevenKeysAtMost) {
    // The grid that init adds is not a key, so this makes seven keys and the next call eight.
    init({kFind, kNew, kEdit, kDelete, kSave, kUndo, kConstruct});
    EXPECT_FALSE(bar.NaslovL(0)->isHidden());
    init({kFind, kNew, kEdit, kDelete, kSave, kUndo, kConstruct, 22});
    EXPECT_TRUE(bar.NaslovL(0)->isHidden());
    // Eight keys fill positions 0 to 7; position 8 is unused, so its button is hidden and its id
    // is -1.
    EXPECT_TRUE(bar.Button(8)->isHidden());
    EXPECT_EQ(bar.KeyId(8), -1);
}

// A pass-through key at position 0 must not swallow the bar's own request to accept the
// pending changes before a record move.
TEST_F(CmdBarTest, RecordMoveAsksThePageEvenBehindAPassThroughKey) {
    init({kFindPassThrough, kNew, kEdit, kSave});
    key(kF5);
    bar.SetDataChanged();
    page.events.clear();
    // The acceptance runs as it does for a record key, but without KeyProcessEditAccepted, since
    // no key is being handled. A ButtonClick(2) in this list would mean that the key at position 0
    // had been triggered.
    EXPECT_TRUE(bar.RecordMoveAllowed());
    EXPECT_EQ(page.events, QStringList({"AcceptEdit", "EditBegin", "EditAccepted"}));

    key(kEsc);
    page.events.clear();
    // A real press of F3 still goes through to the page.
    key(kF3);
    EXPECT_EQ(page.events, QStringList({"ButtonClick(2)"}));
}

TEST_F(CmdBarTest, ResetAllKeysFinishesThePendingAction) {
    initStandard();
    // Both flags start as true, so the false values below show that the call sets them itself.
    bool cancel = true, done = true;
    // In browse nothing is pending: nothing is refused and nothing was done.
    bar.ResetAllKeys(cancel, done);
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(done);

    key(kF5);
    bar.SetDataChanged();
    page.refuseAcceptEdit = true;
    // A refused acceptance is reported through cancel, and the bar stays in edit with its changes.
    bar.ResetAllKeys(cancel, done);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(bar.State(), VoComndBar::kEdit);

    page.refuseAcceptEdit = false;
    // Once accepted, the edit is finished for good, so the bar returns to browse and releases the
    // Edit key.
    bar.ResetAllKeys(cancel, done);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(done);
    EXPECT_EQ(bar.State(), VoComndBar::kBrowse);
    EXPECT_FALSE(bar.Button(2)->Value());
}

// Keeps the messages shown meanwhile.
struct Shown : core::MessageHandler {
    // Takes over as the global message handler and puts the former one back when it goes, so it
    // must live as long as messages are to be caught.
    Shown() { previous = core::setMessageHandler(this); }
    ~Shown() override { core::setMessageHandler(previous); }
    // Answers 0 at once instead of waiting for a user, which would block the test.
    int showModal(const QString& text, int, const std::vector<int>&) override {
        texts << text;
        return 0;
    }
    QStringList texts;
    core::MessageHandler* previous = nullptr;
};

TEST_F(CmdBarTest, AFailingAnswerIsReportedAndCountsAsRefused) {
    Shown shown;
    initStandard();
    startEdit();
    bar.SetDataChanged();
    // The page's own handler was connected earlier and runs first, agreeing to the save; then this
    // one throws. The bar must count the exception as a refusal all the same.
    QObject::connect(&client, &controls::VoComndBarClient::AcceptEdit, [](bool&) {
        throw db::DbError(db::DbError::Kind::Other, "The disk is full.");
    });
    // The exception may not leave ProcessKey. State and change mark stay, so nothing typed is
    // lost, and one message carries the error text.
    EXPECT_NO_THROW(key(kF12));
    EXPECT_EQ(bar.State(), VoComndBar::kEdit);
    EXPECT_TRUE(bar.DataChanged());
    EXPECT_FALSE(bar.Button(4)->Value()) << "the Save key returns";
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].contains("The disk is full."));
    // The key still works afterwards.
    EXPECT_NO_THROW(key(kF12));
    // The throwing handler is still connected, so a second press fails again and adds a second
    // message.
    EXPECT_EQ(shown.texts.size(), 2);
}

// The busy pointer drops no key: a key that reaches the bar acts (what the planner types while
// the program cannot take it waits before it reaches the bar, by the input rule).
TEST_F(CmdBarTest, TheBusyPointerDropsNoKey) {
    initStandard();
    core::SetBusy(true);
    key(kF5);
    // The flag is global and is taken back before the checks.
    core::SetBusy(false);
    EXPECT_EQ(bar.State(), VoComndBar::kEdit);
    EXPECT_FALSE(page.events.isEmpty());
}

}  // namespace
