/*
 * Drives the tab strip through its direct calls, mouse clicks and Ctrl+digit keys, and checks
 * which page it reports. The fixture gathers the strip's signals in counters and a page list, and
 * its refuse flag answers the question the strip asks before a change. Each group must be filled
 * tab by tab before it is shown; showing it reports the first page, and later selections report
 * theirs. The remembered main tab and page live outside the strip, per group, so tests both seed
 * them beforehand and read them back.
 */
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include <vector>

#include "controls/VoTabStrip.h"
#include "core/PageMap.h"

using dd::controls::VoTabStrip;
using dd::core::RememberedTabs;

namespace {

// A strip filled with one group's tabs that records what it reports and can refuse changes.
class TabStripTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The remembered tabs outlast a fixture, so without this a selection left by one test
        // would decide the opening tab of the next.
        dd::core::ResetTabGroups();
        QObject::connect(&strip, &VoTabStrip::TabClick,
                         [this](int pageId) { clicks.push_back(pageId); });
        // The answer goes back through the reference, so the slot has to run inside the emit;
        // within one thread Qt's default connection does that.
        QObject::connect(&strip, &VoTabStrip::BeforeTabClick, [this](bool& cancel, bool&) {
            ++asked;
            cancel = refuse;
        });
        QObject::connect(&strip, &VoTabStrip::ReturnFocus, [this] { ++focusReturns; });
        strip.resize(1000, 83);
    }
    void fill(int group) {
        for (const auto& tab : dd::core::GroupTabs(group)) strip.SetTabs(tab);
    }
    void show(int group) {
        fill(group);
        strip.ShowTab(group);
    }

    VoTabStrip strip;
    std::vector<int> clicks;
    int asked = 0;
    int focusReturns = 0;
    bool refuse = false;
};

TEST(VoTabStripPadTest, NumbersAndCentresCaptionsInTabsOfOneWidth) {
    // Every character two units wide: blank 2, digit 2.
    auto widthOf = [](const QString& text) { return 2 * static_cast<int>(text.size()); };
    // The captions measure 4 and 8 units. Both padded texts come to 12 characters, or 24 units,
    // and the tab is 26 wide. The blanks after a caption exceed those before it by two, which
    // balances the blank and digit in front.
    VoTabStrip::PaddedRow row = VoTabStrip::PadTabCaptions({"ab", "abcd"}, widthOf);
    EXPECT_EQ(row.tabWidth, 8 + 8 * 2 + 2);
    ASSERT_EQ(row.captions.size(), 2);
    EXPECT_EQ(row.captions[0], " 1   ab     ");  // f = 6: 3 blanks before, 5 after
    EXPECT_EQ(row.captions[1], " 2  abcd    ");  // f = 4: 2 blanks before, 4 after
}

TEST_F(TabStripTest, SetTabsAloneRaisesNoClick) {
    fill(2);
    EXPECT_EQ(strip.MainTabCount(), 5);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(strip.MainTabToolTip(0), "Key Ctrl+1");
    EXPECT_EQ(strip.MainTabToolTip(4), "Key Ctrl+5");
}

TEST_F(TabStripTest, ShowTabSelectsRememberedMainTabWithItsFirstSubTab) {
    // Only the main tab index is taken up again: page 25 gives way to 14, the first sub tab, and
    // the record is overwritten to match.
    RememberedTabs(2) = {3, 25};  // Units, last on its "Reservations"
    show(2);
    EXPECT_EQ(clicks, std::vector<int>{14});
    EXPECT_EQ(strip.CurrentMainTab(), 3);
    EXPECT_TRUE(strip.SubRowVisible());
    EXPECT_EQ(strip.SubTabCount(), 3);
    EXPECT_TRUE(strip.SubTabText(0).contains("Units"));
    EXPECT_TRUE(strip.SubTabText(0).startsWith(" 1"));
    EXPECT_EQ(strip.SubTabToolTip(1), "Key Shift+Ctrl+2");
    EXPECT_EQ(RememberedTabs(2).PageId, 14);
    EXPECT_EQ(asked, 0);  // showing a group asks nobody
}

TEST_F(TabStripTest, RememberedIndexBeyondTheTabsFallsBackToTheFirst) {
    RememberedTabs(5) = {7, 63};
    show(5);
    EXPECT_EQ(strip.CurrentMainTab(), 0);
    EXPECT_EQ(clicks, std::vector<int>{51});
}

TEST_F(TabStripTest, MainTabWithOneSubTabShowsNoSubRow) {
    show(3);
    clicks.clear();
    strip.ClickMainTab(1);  // "Units" with its single sub tab "Mentors and shifts"
    EXPECT_EQ(clicks, std::vector<int>{28});
    // The page of a lone sub tab is still reported, but the sub row stays hidden and counts no
    // tabs.
    EXPECT_FALSE(strip.SubRowVisible());
    EXPECT_EQ(strip.SubTabCount(), 0);
}

TEST_F(TabStripTest, ClickingTheSelectedMainTabOnlyReturnsTheFocus) {
    show(2);
    clicks.clear();
    strip.ClickMainTab(0);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(focusReturns, 1);
}

TEST_F(TabStripTest, SubTabsAreRememberedPerMainTabWhileTheGroupIsShown) {
    show(2);
    strip.ClickMainTab(1);  // Rooms: 9
    strip.ClickSubTab(1);   // Room groups: 10
    strip.ClickMainTab(2);  // Subjects: 11
    strip.ClickMainTab(1);  // back to Rooms: its Room groups again
    EXPECT_EQ(clicks, (std::vector<int>{7, 9, 10, 11, 10}));
    EXPECT_EQ(strip.CurrentSubTab(), 1);
    EXPECT_EQ(RememberedTabs(2).MainTabIndex, 1);
    EXPECT_EQ(RememberedTabs(2).PageId, 10);
    // One question for each of the four clicks; the opening page 7 came without one.
    EXPECT_EQ(asked, 4);
}

TEST_F(TabStripTest, RefusedChangeKeepsTheTabsAndRaisesNoClick) {
    show(2);
    strip.ClickMainTab(1);
    clicks.clear();
    refuse = true;
    strip.ClickSubTab(2);
    EXPECT_EQ(strip.CurrentSubTab(), 0);
    strip.ClickMainTab(3);
    EXPECT_EQ(strip.CurrentMainTab(), 1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(RememberedTabs(2).PageId, 9);
}

TEST_F(TabStripTest, MouseClickOnARowAsksBeforeItSelects) {
    show(2);
    clicks.clear();
    // Relies on the main row being the first tab bar among the strip's children.
    QTabBar* mainRow = strip.findChildren<QTabBar*>().at(0);
    refuse = true;
    QTest::mouseClick(mainRow, Qt::LeftButton, {}, mainRow->tabRect(2).center());
    EXPECT_EQ(mainRow->currentIndex(), 0);
    refuse = false;
    QTest::mouseClick(mainRow, Qt::LeftButton, {}, mainRow->tabRect(2).center());
    EXPECT_EQ(mainRow->currentIndex(), 2);
    EXPECT_EQ(clicks, std::vector<int>{11});
    EXPECT_EQ(asked, 2);
}

TEST_F(TabStripTest, CtrlDigitSelectsTabsWithinTheRowOnly) {
    show(0);  // four main tabs, none with sub tabs
    struct Case {
        int key;
        int shift;
        bool used;
        int page;  // the page shown afterwards
    };
    // The cases share one strip and run in order, so an unused key must leave the page of the case
    // before it: 2 stays until Ctrl+4 selects 3.
    const Case cases[] = {
        {Qt::Key_3, VoTabStrip::kCtrlMask, true, 2},
        {Qt::Key_5, VoTabStrip::kCtrlMask, false, 2},  // beyond the row
        {Qt::Key_0, VoTabStrip::kCtrlMask, false, 2},
        {Qt::Key_A, VoTabStrip::kCtrlMask, false, 2},
        {Qt::Key_2, VoTabStrip::kCtrlMask | VoTabStrip::kShiftMask, false, 2},  // no sub row
        {Qt::Key_4, VoTabStrip::kCtrlMask, true, 3},
    };
    for (const Case& c : cases) {
        int key = c.key;
        EXPECT_EQ(strip.CheckTabSelect(key, c.shift), c.used) << c.key;
        // The key is passed by reference and zeroed when used, otherwise left as it was.
        EXPECT_EQ(key, c.used ? 0 : c.key);
        EXPECT_EQ(strip.CurrentPageId(), c.page) << c.key;
    }
}

TEST_F(TabStripTest, CtrlThreeWithTwoMainTabsDoesNothing) {
    show(10);
    clicks.clear();
    int key = Qt::Key_3;
    EXPECT_FALSE(strip.CheckTabSelect(key, VoTabStrip::kCtrlMask));
    EXPECT_EQ(key, Qt::Key_3);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(TabStripTest, CtrlShiftDigitSelectsASubTabAndIsRefusable) {
    show(2);
    strip.ClickMainTab(4);  // Teachers: 18, 19, 20, 26
    clicks.clear();
    int key = Qt::Key_4;
    EXPECT_TRUE(strip.CheckTabSelect(key, VoTabStrip::kCtrlMask | VoTabStrip::kShiftMask));
    EXPECT_EQ(clicks, std::vector<int>{26});
    refuse = true;
    key = Qt::Key_2;
    // A refused change still uses up the key: the call returns true although page 26 stays.
    EXPECT_TRUE(strip.CheckTabSelect(key, VoTabStrip::kCtrlMask | VoTabStrip::kShiftMask));
    EXPECT_EQ(strip.CurrentPageId(), 26);
}

}  // namespace
