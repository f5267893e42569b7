// The focus chain of an input frame: its order, locking, and the moves of Enter, Tab and
// the arrows with their validation; and the page's key dispatch around it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "controls/FocusChain.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoFrame.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "core/MGlavni.h"
#include "shell/KeyDispatch.h"
#include "platform/gui/MSistFun.h"
#include "support/ScopedCommandBar.h"

using namespace dd;
using namespace dd::controls;

namespace {

// Each test puts tagged fields into a frame on a shown page, links them with InitControlChain,
// then passes key codes straight to the handlers and checks where the focus lands. The handlers
// take the key by reference, and a zero left in it means that it was consumed. Tag and TabIndex
// are set before the chain is built; afterwards the neighbours are read as indexes into ContContr.
constexpr int kEnter = gui::kVkReturn, kTab = gui::kVkTab, kUp = gui::kVkUp, kDown = gui::kVkDown;

// The page is a value member and owns past and frame as Qt children, so the raw pointers need no
// delete. GoogleTest builds a fresh fixture for each test.
class FocusChainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The busy flag lives outside the fixture, so it is cleared here rather than inherited
        // from an earlier test.
        core::SetBusy(false);
        page.resize(400, 300);
        past = new QLineEdit(&page);
        past->setObjectName("Past");
        // Lies wholly outside the page's visible area, from -60 to -50, yet can still hold the
        // focus when the chain gives it up.
        past->setGeometry(-60, -60, 10, 10);
        frame = new VoFrame(&page);
        frame->setGeometry(0, 0, 400, 300);
        page.show();
        page.activateWindow();
        // Qt gives the keyboard focus only within an active window. A fatal failure here keeps the
        // test body from running with meaningless focus checks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }
    // The page is already visible, so a field created now stays hidden, and unable to take the
    // focus, until show(). It is unlocked because the chain's moves skip locked fields.
    VoText* add(const QString& tag, int tabIndex) {
        auto* f = new VoText(frame);
        f->setTag(tag);
        f->setTabIndex(tabIndex);
        f->setObjectName(tag.isEmpty() ? "untagged" : tag);
        f->setLocked(false);
        f->show();
        return f;
    }
    // The three fields of the usual frame, tagged F, M and L with TabIndex 5, 3 and 9.
    void buildFml() {
        f = add("F", 5);
        m = add("M", 3);
        l = add("L", 9);
        InitControlChain(frame);
    }
    QWidget* focused() const { return ActiveControl(); }
    // True only when the handler both reports the key as handled and zeroes it; the && makes sure
    // that key is read after the call.
    bool enter(QWidget* ctrl) {
        int key = kEnter;
        return HandleFormEnterKey(key, 0, ctrl) && key == 0;
    }

    QWidget page;
    QLineEdit* past = nullptr;
    VoFrame* frame = nullptr;
    VoText *f = nullptr, *m = nullptr, *l = nullptr;
};

TEST_F(FocusChainTest, OrderFollowsTabIndexWhateverTheLetters) {
    buildFml();
    const QList<QWidget*> controls = frame->ContContr();
    // The ends come from the tags F and L, but the neighbours come from TabIndex: m (3), f (5), l
    // (9), then back to m. So the first control is not the one with the lowest index.
    EXPECT_EQ(controls[frame->FirstControl()], f);
    EXPECT_EQ(controls[frame->LastControl()], l);
    EXPECT_EQ(controls[m->NextControl()], f);
    EXPECT_EQ(controls[f->NextControl()], l);
    EXPECT_EQ(controls[l->NextControl()], m);
    EXPECT_EQ(controls[m->PreviousControl()], l);

    m->setFocus();
    // Three Tabs from m visit f and l and return to m, which covers the step around the end.
    for (VoText* expected : {f, l, m}) {
        int key = kTab;
        ASSERT_TRUE(HandleControlKey(key, 0, focused(), false));
        EXPECT_EQ(focused(), expected);
    }
}

TEST_F(FocusChainTest, SingleMemberIsItsOwnNeighbourAndUntaggedControlsStayOut) {
    VoText* only = add("F", 0);
    VoText* loose = add("", 1);
    InitControlChain(frame);
    const int pos = frame->ContContr().indexOf(only);
    EXPECT_EQ(only->NextControl(), pos);
    EXPECT_EQ(only->PreviousControl(), pos);
    // -1 marks a control that belongs to no chain.
    EXPECT_EQ(loose->NextControl(), -1);

    // The only focus target: Enter validates it and keeps the focus, consuming the key.
    int validated = 0;
    QObject::connect(only, &VoText::Validating, [&](bool&) { ++validated; });
    only->setFocus();
    EXPECT_TRUE(enter(only));
    EXPECT_EQ(validated, 1);
    EXPECT_EQ(focused(), only);
    // Enter in a control without a Tag is passed on unchanged.
    int key = kEnter;
    EXPECT_FALSE(HandleFormEnterKey(key, 0, loose));
    EXPECT_EQ(key, kEnter);
}

TEST_F(FocusChainTest, AChainHoldsFiftyMembersAtMost) {
    std::vector<VoText*> fields;
    // Two fields more than the limit, with TabIndex equal to i: at a limit of 50, fields 0 to 49
    // are linked and 50 and 51 stay out.
    for (int i = 0; i < kChainMaxMembers + 2; ++i) fields.push_back(add(i == 0 ? "F" : "M", i));
    fields.back()->setTag("L");
    InitControlChain(frame);
    const QList<QWidget*> controls = frame->ContContr();
    // The circle closes at the last admitted member, not at the last field created.
    EXPECT_EQ(controls[fields[kChainMaxMembers - 1]->NextControl()], fields[0]);
    EXPECT_EQ(controls[fields[0]->PreviousControl()], fields[kChainMaxMembers - 1]);
    for (int i = kChainMaxMembers; i < kChainMaxMembers + 2; ++i) {
        EXPECT_EQ(fields[i]->NextControl(), -1) << i;
        EXPECT_EQ(fields[i]->PreviousControl(), -1) << i;
    }
    EXPECT_NE(frame->LastControl(), controls.indexOf(fields.back()))
        << "a member left outside does not become the last one";
}

TEST_F(FocusChainTest, EnterValidatesAndMovesOnUnlessCancelled) {
    buildFml();
    bool refuse = true;
    // refuse is captured by reference, so changing it below changes the handler's answer without a
    // new connection. A refused Enter is still consumed.
    QObject::connect(f, &VoText::Validating, [&](bool& cancel) { cancel = refuse; });
    f->setFocus();
    EXPECT_TRUE(enter(f));
    EXPECT_EQ(focused(), f);
    refuse = false;
    EXPECT_TRUE(enter(f));
    EXPECT_EQ(focused(), l);
    // Enter in the last field goes on to the command bar.
    int key = kEnter;
    EXPECT_FALSE(HandleFormEnterKey(key, 0, l));
    EXPECT_EQ(key, kEnter);
}

TEST_F(FocusChainTest, ArrowsMoveBackWithoutValidationAndSkipLockedFields) {
    buildFml();
    int validatedL = 0;
    QObject::connect(l, &VoText::Validating, [&](bool&) { ++validatedL; });
    l->setFocus();
    struct Case {
        int key, shift;
        VoText* expected;
        bool consumed;
    } cases[] = {
        {kUp, 0, f, true},    // back, no validation
        {kUp, 1, f, false},   // Shift+Up does nothing
        {kDown, 0, l, true},  // on, validating f
        {kDown, 0, m, true},  // around the circle, validating l
    };
    // Each case starts where the previous one left the focus: l, f, f, l, m.
    for (const Case& c : cases) {
        int key = c.key;
        EXPECT_EQ(HandleArrowKeys(key, c.shift, focused()), c.consumed);
        EXPECT_EQ(focused(), c.expected);
    }
    // The focus left l twice, by Up and by Down, and only Down validated it.
    EXPECT_EQ(validatedL, 1);

    f->setLocked(true);
    int key = kDown;
    // From m (3) the next member would be f (5); being locked, it is passed over for l (9).
    HandleArrowKeys(key, 0, m);
    EXPECT_EQ(focused(), l) << "the locked field is skipped";
}

TEST_F(FocusChainTest, EverythingLockedLeavesTheFocusWhereItIs) {
    buildFml();
    m->setFocus();
    SetChainEditable(frame, false, false);
    // The lock call was told not to move the focus, so the test places it outside the chain
    // itself.
    past->setFocus();
    for (int k : {kEnter, kTab, kUp, kDown}) {
        int key = k;
        HandleControlKey(key, 0, m, false);
        EXPECT_EQ(QApplication::focusWidget(), past);
    }
}

TEST_F(FocusChainTest, SetChainEditableLocksTabStopsAndMovesTheFocus) {
    buildFml();
    l->setTabStop(false);
    // Sets a known unlocked state, so that the check below shows the chain's lock passing l by.
    l->setLocked(false);
    SetChainEditable(frame, false, true);
    EXPECT_TRUE(f->Locked());
    EXPECT_TRUE(m->Locked());
    EXPECT_FALSE(l->Locked()) << "not a tab stop: its lock stays";
    EXPECT_EQ(QApplication::focusWidget(), past);

    SetChainEditable(frame, true, true);
    EXPECT_FALSE(f->Locked());
    EXPECT_FALSE(m->Locked());
    EXPECT_EQ(focused(), f) << "from FirstControl, not from the lowest TabIndex";

    // A display-only field stays locked whatever the chain says.
    m->setDisplayOnly(true);
    SetChainEditable(frame, true, false);
    EXPECT_TRUE(m->Locked());
    EXPECT_EQ(m->backColourType(), 6);
}

TEST_F(FocusChainTest, TabInAComboMovesOnAndShiftTabBack) {
    f = add("F", 0);
    auto* combo = new VoComboBox(frame);
    combo->setTag("M");
    combo->setTabIndex(1);
    combo->setLocked(false);
    l = add("L", 2);
    InitControlChain(frame);
    struct Case {
        // Bit 1 of the mask is Shift and bit 2 is Ctrl.
        int shift;
        QWidget* expected;
    } cases[] = {{0, l}, {1, f}, {2, l}};  // Ctrl+Tab moves on like Tab
    for (const Case& c : cases) {
        // The previous round moved the focus away, so it is put back first.
        combo->setFocus();
        int key = kTab;
        EXPECT_TRUE(HandleControlKey(key, c.shift, combo, false));
        EXPECT_EQ(key, 0);
        EXPECT_EQ(focused(), c.expected) << c.shift;
    }
    // With its list open the combo handles its keys itself.
    int key = kTab;
    EXPECT_FALSE(HandleControlKey(key, 0, combo, true));
}

TEST_F(FocusChainTest, PageKeysGoToTheCommandBarAfterTheChain) {
    VoComndBar bar;
    // Declared after bar and so destroyed before it, while the bar it was given still exists.
    test::ScopedCommandBar sharedBar(&bar);
    VoComndBarClient client;
    QStringList clicks;
    QObject::connect(&client, &VoComndBarClient::ButtonClick,
                     [&](int type, bool&) { clicks << QString::number(type); });
    bar.Init(&client, nullptr, {core::CommandId::Construct});  // dialog mode: F5
    bar.UpdateStatus(false);
    buildFml();
    f->setFocus();
    // Carried from key to key: F5 leaves 0, Ctrl+1 leaves 2, and the two keys after them do not
    // change it.
    int lastShift = 0;
    struct Case {
        int key, shift;
        int left;                         // what HandleFormKeyDown leaves of the key
    } cases[] = {{gui::kVkF1 + 4, 0, 0},  // F5 to the bar
                 {'1', 2, '1'},           // Ctrl+1: no tab strip here, the bar ignores it
                 {144, 0, 0},             // NumLock is swallowed
                 {kEnter, 0, 0}};         // Enter moves along the chain
    for (const Case& c : cases) {
        int key = c.key;
        shell::HandleFormKeyDown(key, c.shift, lastShift);
        EXPECT_EQ(key, c.left) << c.key;
    }
    // Of the four keys only F5 produced a click.
    EXPECT_EQ(clicks, QStringList({"13"}));
    EXPECT_EQ(focused(), l);
    EXPECT_EQ(lastShift, 2) << "kept from the last key that reached the bar";

    // The busy pointer drops no key.
    core::SetBusy(true);
    int key = gui::kVkF1 + 4;
    shell::HandleFormKeyDown(key, 0, lastShift);
    core::SetBusy(false);
    // One click from the loop and one from the F5 sent while busy.
    EXPECT_EQ(clicks.size(), 2);
}

}  // namespace
