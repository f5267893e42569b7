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

}  // namespace
