// Ctrl and a digit choose a main tab, Ctrl, Shift and a digit a sub tab, on every kind of page
// window the program has, whatever key handling the window has of its own: the keys are
// typed as the planner types them, on the control that has the focus (or on the main window
// while nothing has it), with the program's own windows registered over a small project.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/Pages.h"
#include "controls/VoTabStrip.h"
#include "core/Context.h"
#include "core/PageMap.h"
#include "printing/ReportStyles.h"
#include "printing/ui/ReportPrinter.h"
#include "shell/Navigation.h"
#include "app/ProgramPagesFixture.h"

using namespace dd;

namespace {

class TabKeysTest : public test::ProgramPagesFixture {
  protected:
    void SetUp() override {
        ProgramPagesFixture::SetUp();
        const int arrangement = project.arrangement("2026");
        core::current().arrangementId = arrangement;
        core::current().arrangementName = "2026";
        // A timetable to choose: without one the timetables' strips are greyed.
        project.timetable(arrangement, "Autumn");
        project.unit("1A");
        project.teacher("JS", "John", "", "Smith");
        ASSERT_TRUE(openNavigation(1040, 700));
    }

    QString shownWindow() const {
        return nav->CurrentChildForm() ? nav->CurrentChildForm()->objectName() : QString();
    }
};

struct Step {
    int digit;
    bool sub;
    int pageId;  // the page shown afterwards
};

struct WindowCase {
    const char* kind;
    int group;
    int firstPage;
    std::vector<Step> steps;
};

TEST_F(TabKeysTest, CtrlDigitAndCtrlShiftDigitChooseTheTabsOnEveryKindOfWindow) {
    const WindowCase cases[] = {
        {"calendar, absences and replacements", 5, 51,
         {{2, true, 52}, {2, false, 54}, {3, true, 55}, {3, false, 63}, {1, false, 52},
          {3, true, 53}}},
        {"report window and reservation printouts", 6, 64,
         {{2, false, 65}, {3, true, 75}, {2, true, 66}, {6, false, 74}, {4, false, 69}}},
        {"timetable printouts", 8, 94,
         {{2, false, 95}, {4, true, 97}, {4, false, 98}, {3, false, 100}, {3, true, 102}}},
        {"dated reports", 9, 108, {{2, true, 109}, {3, false, 103}, {2, true, 104}}},
        {"realization reports", 10, 111, {{2, true, 112}, {2, false, 114}, {3, true, 116}}},
        {"students and electives", 11, 17,
         {{2, false, 33}, {2, true, 34}, {3, false, 35}, {3, true, 37}, {4, false, 38},
          {5, false, 39}, {2, true, 40}, {4, true, 42}, {6, false, 43}, {2, false, 34},
          {1, false, 17}}},
        {"student and elective reports", 12, 88,
         {{2, false, 90}, {3, true, 91}, {3, false, 93}, {1, false, 88}, {3, true, 89}}},
        {"data pages", 2, 7, {{2, false, 9}, {3, true, 24}, {5, false, 18}, {4, true, 26}}},
    };
    // Each kind of window in turn; a step that fails ends its kind's walk only.
    auto walk = [this](const WindowCase& c) {
        nav->ShowTabGroup(c.group, "Group");
        ASSERT_EQ(shownPage(), c.firstPage);
        for (const Step& step : c.steps) {
            const QString from = shownWindow();
            press(step.digit, step.sub);
            ASSERT_EQ(shownPage(), step.pageId) << (step.sub ? "Ctrl+Shift+" : "Ctrl+")
                                                << step.digit << " on " << from.toStdString();
            EXPECT_EQ(shownWindow(), core::PageRowOf(step.pageId)->window);
            EXPECT_TRUE(nav->CurrentChildForm()->isVisible());
        }
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.kind);
        walk(c);
    }
}

// A tab strip greyed by its page (a selection without an arrangement or without a timetable to
// choose) takes no tab key, as it takes no click: each main tab's Ctrl+digit and the sub
// tabs' Ctrl+Shift+digit leave its first page shown. The same keys choose tabs once the
// strip is enabled again.
class GreyedTabStripTest : public test::ProgramPagesFixture {
  protected:
    void SetUp() override {
        ProgramPagesFixture::SetUp();
        ASSERT_TRUE(openNavigation(1040, 700));
    }
    controls::VoTabStrip* strip() const { return nav->TabStripWindow()->TabStrip(); }
};

TEST_F(GreyedTabStripTest, NoKeyOfAGreyedTabStripChoosesATab) {
    struct StripCase {
        const char* what;
        int group;
        int page;  // the selection shown, which greys the strip
        bool withArrangement;
    };
    const StripCase cases[] = {
        {"Edit, Arrangements without an arrangement", 3, 27, false},
        {"arrangement reports without an arrangement", 7, 78, false},
        {"Edit, Time tables without a timetable", 4, 44, true},
        {"timetable printouts without a timetable", 8, 94, true},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withArrangement && core::current().arrangementId < 0) {
            core::current().arrangementId = project.arrangement("2030");
            core::current().arrangementName = "2030";
        }
        nav->ShowTabGroup(c.group, "Group");
        ASSERT_EQ(shownPage(), c.page);
        const QString window = nav->CurrentChildForm()->objectName();
        ASSERT_FALSE(strip()->isEnabled()) << "the strip is greyed";
        ASSERT_GT(strip()->MainTabCount(), 1);
        for (int digit = 2; digit <= strip()->MainTabCount(); ++digit) {
            for (const bool sub : {false, true}) {
                press(digit, sub);
                EXPECT_EQ(shownPage(), c.page) << (sub ? "Ctrl+Shift+" : "Ctrl+") << digit;
                EXPECT_EQ(nav->CurrentChildForm()->objectName(), window);
                EXPECT_EQ(strip()->CurrentMainTab(), 0);
            }
        }
    }
    // With a timetable to choose the strip of the timetables is enabled, and the keys act.
    project.timetable(core::current().arrangementId, "Autumn");
    nav->ShowTabGroup(4, "Group");
    ASSERT_TRUE(strip()->isEnabled());
    press(3, false);
    EXPECT_EQ(shownPage(), core::page::kAutomatic);
}

}  // namespace
