#include <gtest/gtest.h>

#include <set>

#include "core/MainWindowState.h"
#include "core/PageMap.h"

using namespace dd::core;

namespace {

TEST(NavigationPageMapTest, RowsOfSamplePageIds) {
    struct Case {
        int pageId;
        const char* window;
        HeaderRule header;
        bool withBar;
    };
    const Case cases[] = {
        {0, "FInfrastruktura", HeaderRule::GroupTitle, true},
        {8, "FPredmeti", HeaderRule::Arrangement, true},
        {13, "FPredmeti", HeaderRule::GroupTitle, true},
        {16, "FOddelki", HeaderRule::Arrangement, true},
        {27, "FRazporedIzbira", HeaderRule::GroupTitleAgain, true},
        {44, "FUrnikIzbira", HeaderRule::GroupTitleAgain, true},
        {46, "FUrnikAvtomatsko", HeaderRule::Timetable, true},
        {48, "FUrnikRocno", HeaderRule::Timetable, false},
        {52, "FKoledar", HeaderRule::GroupTitle, false},
        {74, "FIzpisOsnovnihNastavitve", HeaderRule::GroupTitle, true},
        {82, "FIzpisOsnovnihNastavitve", HeaderRule::GroupTitle, true},
        {98, "FIzpisUrnikovNastavitve", HeaderRule::GroupTitle, true},
        {94, "FUrnikIzbira", HeaderRule::GroupTitle, true},
        {116, "FIzpisOsnovnihNastavitve", HeaderRule::GroupTitle, true},
    };
    for (const Case& c : cases) {
        const PageRow* row = PageRowOf(c.pageId);
        ASSERT_NE(row, nullptr) << c.pageId;
        EXPECT_EQ(row->window, c.window) << c.pageId;
        EXPECT_EQ(row->header, c.header) << c.pageId;
        EXPECT_EQ(row->withCommandBar, c.withBar) << c.pageId;
    }
    // The same window in two rows is placed once per row.
    EXPECT_NE(PageRowIndex(8), PageRowIndex(11));
    EXPECT_EQ(PageRowIndex(64), PageRowIndex(83));
    EXPECT_NE(PageRowIndex(83), PageRowIndex(84));
}

TEST(NavigationPageMapTest, EveryIdHasOneRowExceptTheUnusedOnes) {
    const std::set<int> unused = {23, 50, 57, 58, 59, 60, 61, 62, 80};
    for (int id = 0; id < kPageIdCount; ++id) {
        int rows = 0;
        for (const PageRow& row : PageRows()) rows += row.serves(id) ? 1 : 0;
        EXPECT_EQ(rows, unused.count(id) ? 0 : 1) << id;
    }
    EXPECT_EQ(PageRowIndex(117), -1);
    EXPECT_EQ(PageRowIndex(-1), -1);
}

// Every page a window serves is one tab of one group; page 16 alone, which the unit window
// has nothing to show for, is left without one.
TEST(NavigationPageMapTest, TabsCarryEveryMappedIdOnce) {
    const std::set<int> untabbed = {16};
    std::set<int> tabbed;
    for (int g = 0; g < kGroupCount; ++g)
        for (const MainTabDef& main : GroupTabs(g))
            for (const SubTabDef& sub : main.subs) EXPECT_TRUE(tabbed.insert(sub.pageId).second);
    for (int id = 0; id < kPageIdCount; ++id) {
        if (PageRowIndex(id) < 0) {
            EXPECT_EQ(tabbed.count(id), 0u) << id;
            continue;
        }
        EXPECT_EQ(tabbed.count(id), untabbed.count(id) ? 0u : 1u) << id;
    }
    EXPECT_TRUE(GroupTabs(kGroupCount).empty());
}

// A group display places the page remembered for the group and then shows the first sub tab
// of its main tab, each with its header rule: the pages of one main tab share their rule, or
// the header would read as the page placed first.
TEST(NavigationPageMapTest, ThePagesOfAMainTabShareTheirHeaderRule) {
    for (int g = 0; g < kGroupCount; ++g)
        for (const MainTabDef& main : GroupTabs(g))
            for (const SubTabDef& sub : main.subs)
                EXPECT_EQ(PageRowOf(sub.pageId)->header,
                          PageRowOf(main.subs.front().pageId)->header)
                    << g << " " << main.caption.toStdString() << " " << sub.pageId;
}

// The tabs added beside the ones every planner knows come after them, so that the keys of
// the older tabs stay where they were.
TEST(NavigationPageMapTest, AddedTabsComeAfterTheOlderOnes) {
    const struct {
        int group, main, sub, pageId;
    } cases[] = {
        {3, 2, 3, 8},  {3, 2, 4, 30},  {6, 3, 1, 76},  {6, 3, 2, 70},
        {6, 5, 0, 74}, {8, 1, 2, 99},  {8, 1, 3, 97},  {8, 3, 0, 98},
        {11, 0, 0, 17}, {11, 1, 1, 34}, {11, 4, 0, 39}, {11, 5, 0, 43}, {12, 0, 0, 88},
    };
    for (const auto& c : cases) {
        const std::vector<MainTabDef>& tabs = GroupTabs(c.group);
        ASSERT_LT(c.main, int(tabs.size())) << c.pageId;
        ASSERT_LT(c.sub, int(tabs[c.main].subs.size())) << c.pageId;
        EXPECT_EQ(tabs[c.main].subs[c.sub].pageId, c.pageId);
    }
    // Every row of main tabs and sub tabs can be chosen by Ctrl(+Shift) and one digit.
    for (int g = 0; g < kGroupCount; ++g) {
        EXPECT_LE(GroupTabs(g).size(), 9u) << g;
        for (const MainTabDef& main : GroupTabs(g)) EXPECT_LE(main.subs.size(), 9u) << g;
    }
}

TEST(NavigationPageMapTest, ResetTabGroupsStartsEveryGroupOnItsFirstPage) {
    const int first[kGroupCount] = {0, 4, 7, 27, 44, 51, 64, 78, 94, 108, 111, 17, 88};
    RememberedTabs(1) = {2, 6};
    RememberedTabs(9) = {1, 107};
    ResetTabGroups();
    for (int g = 0; g < kGroupCount; ++g) {
        EXPECT_EQ(RememberedTabs(g).MainTabIndex, 0) << g;
        EXPECT_EQ(RememberedTabs(g).PageId, first[g]) << g;
        EXPECT_EQ(FirstPageOfGroup(g), first[g]);
    }
    // The preferences group opens on "General settings", its first tab, though that is page 5.
    EXPECT_EQ(GroupTabs(1).front().subs.front().pageId, 5);
}

TEST(NavigationPageMapTest, TabLoadedAnswersTheFlagAsItWas) {
    ClearTabLoaded();
    EXPECT_FALSE(TabLoaded(12, false));
    EXPECT_FALSE(TabLoaded(12, false));
    EXPECT_FALSE(TabLoaded(12, true));
    EXPECT_TRUE(TabLoaded(12, false));
    EXPECT_FALSE(TabLoaded(13, false));
    ClearTabLoaded();
    EXPECT_FALSE(TabLoaded(12, false));
    EXPECT_FALSE(TabLoaded(500, true));
}

TEST(NavigationPageMapTest, HeaderRules) {
    HeaderContext context{"Arr 1", "Spring", "I"};
    EXPECT_FALSE(HeaderTextFor(HeaderRule::GroupTitle, "Arrangements", context));
    EXPECT_EQ(*HeaderTextFor(HeaderRule::GroupTitleAgain, "Arrangements", context), "Arrangements");
    EXPECT_EQ(*HeaderTextFor(HeaderRule::Arrangement, "x", context), "Arrangement:  Arr 1");
    EXPECT_EQ(*HeaderTextFor(HeaderRule::Timetable, "x", context),
              "Time table:  Arr 1 - Spring - I");
    EXPECT_EQ(StripAccelerators("&Time && tables"), "Time  tables");
}

TEST(NavigationPageMapTest, PlaceholderTitlesNameThePage) {
    EXPECT_EQ(PageTitle(0), "School");
    EXPECT_EQ(PageTitle(12), "Subjects - Required rooms");
    EXPECT_EQ(PageTitle(28), "Units");
    EXPECT_EQ(PageTitle(17), "Register");
    EXPECT_EQ(PageTitle(16), "Units of the arrangement");
}

TEST(MainWindowStateTest, CaptionHeightClassThresholds) {
    const std::pair<int, int> cases[] = {{0, 0}, {990, 0}, {991, 1}, {1035, 1}, {1036, 2}};
    for (auto [frame, expected] : cases) EXPECT_EQ(CaptionHeightClassFor(frame), expected) << frame;
}

TEST(MainWindowStateTest, PlacementCentresAndNeverGoesNegative) {
    // 1920 x 1080 pixels: 28800 x 16200 twips, with a frame of 780 twips.
    EXPECT_EQ(MainWindowPlacement({28800, 16200}, 780), QRect(6650, 2550, 15500, 10780));
    // Narrower than the window: left 0; lower than the window plus 320: top 0.
    EXPECT_EQ(MainWindowPlacement({15000, 11099}, 780).topLeft(), QPoint(0, 0));
    EXPECT_EQ(MainWindowPlacement({15500, 11100}, 780).topLeft(), QPoint(0, 0));
    EXPECT_EQ(MainWindowPlacement({15502, 11102}, 780).topLeft(), QPoint(1, 1));
}

}  // namespace
