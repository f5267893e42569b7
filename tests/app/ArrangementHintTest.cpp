// While no arrangement is current, every page reached by a tab that needs one says on the status
// line where one is chosen; the pages that choose one, or need none, do not, and the hint goes
// once an arrangement is current. The pages are reached as the planner reaches them: their
// group shown and their tab clicked, over a small project with the program's windows.

#include <gtest/gtest.h>

#include <QString>
#include <optional>

#include "app/Pages.h"
#include "controls/VoComndBar.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTabStrip.h"
#include "core/Context.h"
#include "core/CurrentArrangementHint.h"
#include "core/PageMap.h"
#include "platform/gui/DialogBackend.h"
#include "printing/ReportStyles.h"
#include "printing/ui/ReportPrinter.h"
#include "shell/FTabStrip.h"
#include "shell/MessageWindows.h"
#include "shell/Navigation.h"
#include "app/ProgramPagesFixture.h"

using namespace dd;
namespace page = core::page;

namespace {

// Where a tab leads to a page: its group, main tab and sub tab (-1 for a tab without any).
struct TabPath {
    int group = -1;
    int main = -1;
    int sub = -1;
};

std::optional<TabPath> tabPathOf(int pageId) {
    for (int g = 0; g < core::kGroupCount; ++g) {
        const auto& tabs = core::GroupTabs(g);
        for (int m = 0; m < int(tabs.size()); ++m)
            for (int s = 0; s < int(tabs[m].subs.size()); ++s)
                if (tabs[m].subs[s].pageId == pageId)
                    return TabPath{g, m, tabs[m].subs.size() > 1 ? s : -1};
    }
    return std::nullopt;
}

class ArrangementHintTest : public test::ProgramPagesFixture {
  protected:
    void SetUp() override {
        ProgramPagesFixture::SetUp();
        arrangement = project.arrangement("2026");
        project.unit("1A");
        project.teacher("JS", "John", "", "Smith");
        ASSERT_TRUE(openNavigation(1040, 700));
    }
    void TearDown() override {
        NavigationFixture::TearDown();
        core::current() = core::CurrentContext();
    }

    void makeCurrent(int id) {
        core::current().arrangementId = id;
        core::current().arrangementName = id < 0 ? QString() : QStringLiteral("2026");
    }
    // Shows the page's group and clicks its tabs with the arrangement id current; answers the
    // page shown. A group opens on its selection page, which makes the first arrangement
    // current while none is: the id is made current again for the tabs clicked.
    int reach(const TabPath& path, int arrangementId) {
        makeCurrent(arrangementId);
        nav->ShowTabGroup(path.group, "Group");
        makeCurrent(arrangementId);
        controls::VoTabStrip* strip = nav->TabStripWindow()->TabStrip();
        strip->ClickMainTab(path.main);
        if (path.sub >= 0) strip->ClickSubTab(path.sub);
        return strip->CurrentPageId();
    }
    QString status() const {
        return nav->CommandBar()->StatusLine()->textBox(0)->Caption().trimmed();
    }

    int arrangement = -1;
    // The program's message handler over the fixture's, so that status texts reach the line.
    gui::ScopedScriptedDialogs dialogs;
    shell::ui::MessageWindows messageWindows;
};

// The map says which pages need the current arrangement; these hold whatever pages are added.
TEST(ArrangementPagesOfTheMap, PagesThatNameTheArrangementNeedItAndTheSelectionsDoNot) {
    for (int id = 0; id < core::kPageIdCount; ++id) {
        const core::PageRow* row = core::PageRowOf(id);
        if (!row || !tabPathOf(id)) continue;
        if (row->header == core::HeaderRule::Arrangement)
            EXPECT_TRUE(row->needsArrangement(id)) << id;
    }
    for (int id : {page::kArrangementSelection, page::kReportArrangementSelection,
                   page::kTimetableSelection, page::kPrintTimetableSelection})
        EXPECT_FALSE(core::PageNeedsCurrentArrangement(id)) << id;
    EXPECT_TRUE(core::PageNeedsCurrentArrangement(page::kReportUnitGroups));
    EXPECT_FALSE(core::PageNeedsCurrentArrangement(page::kReportUnits));
}

// Every page a tab leads to, by the map: hinted while no arrangement is current, also when its
// tab is chosen again by its keys, and no longer once one is current.
TEST_F(ArrangementHintTest, PagesThatNeedAnArrangementSayWhereOneIsChosenWhileNoneIsCurrent) {
    const std::string hint = core::kNoCurrentArrangementText;
    int hinted = 0;
    for (int id = 0; id < core::kPageIdCount; ++id) {
        const std::optional<TabPath> path = tabPathOf(id);
        if (!path) continue;
        SCOPED_TRACE(core::PageTitle(id).toStdString() + " (" + std::to_string(id) + ")");
        const bool needs = core::PageRowOf(id)->needsArrangement(id);
        ASSERT_EQ(reach(*path, -1), id);
        if (!needs) {
            EXPECT_NE(status().toStdString(), hint);
            continue;
        }
        ++hinted;
        EXPECT_EQ(status().toStdString(), hint);
        // The shown tab chosen again by its keys: still none is current.
        key(Qt::Key(Qt::Key_1 + path->main), Qt::ControlModifier);
        EXPECT_EQ(status().toStdString(), hint) << "Ctrl+" << path->main + 1;
        if (path->sub >= 0) {
            key(Qt::Key(Qt::Key_1 + path->sub), Qt::ControlModifier | Qt::ShiftModifier);
            EXPECT_EQ(status().toStdString(), hint) << "Ctrl+Shift+" << path->sub + 1;
        }
        ASSERT_EQ(nav->TabStripWindow()->TabStrip()->CurrentPageId(), id);
        // Chosen meanwhile: the page shown again no longer speaks of it.
        ASSERT_EQ(reach(*path, arrangement), id);
        EXPECT_NE(status().toStdString(), hint);
    }
    EXPECT_GT(hinted, 0);
}

}  // namespace
