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

TEST_F(ArrangementHintTest, PagesThatNeedAnArrangementSayWhereOneIsChosenWhileNoneIsCurrent) {
    const QString hint = QString::fromLatin1(core::kNoCurrentArrangementText);
    const struct {
        int pageId;
        bool hinted;
    } cases[] = {
        // The arrangement's own pages.
        {page::kSubjectGroups, true},
        {page::kPrograms, true},
        {page::kSubjectsInPrograms, true},
        {page::kMentorsAndShifts, true},
        {page::kUnitsInPrograms, true},
        {page::kProgramsInUnits, true},
        {page::kArrangementByTeacher, true},
        {page::kArrangementByUnit, true},
        // Students and electives of the arrangement.
        {page::kStudentsInUnits, true},
        {page::kStudentsOfSubjects, true},
        {page::kElectiveSets, true},
        {page::kElectiveSetSubjects, true},
        {page::kElectiveSetUnits, true},
        {page::kStudentSelections, true},
        {page::kAutomaticAssignment, true},
        {page::kAssignmentPerSubject, true},
        {page::kAssignmentPerStudent, true},
        {page::kAssignmentDifferences, true},
        {page::kElectiveGroups, true},
        // Timetable pages with the command bar.
        {page::kFirstPeriods, true},
        {page::kAutomatic, true},
        // Reports of the arrangement.
        {page::kReportUnitGroups, true},
        {page::kReportSubjectsInUnits, true},
        {page::kReportGroups, true},
        {page::kReportSubjectsInPrograms, true},
        {page::kReportByProgram, true},
        {page::kReportMentorsAndShifts, true},
        {page::kReportUnitArrangements, true},
        {page::kReportTeacherArrangements, true},
        {page::kReportStudentsOfGroup, true},
        {page::kReportStudentsOfUnit, true},
        {page::kReportStudentCount, true},
        {page::kReportSelectionForms, true},
        {page::kReportUnassignedForms, true},
        {page::kReportAssignments, true},
        {page::kReportSelectionSummary, true},
        // Where one is chosen, and pages that need none.
        {page::kArrangementSelection, false},
        {page::kReportArrangementSelection, false},
        {page::kTimetableSelection, false},
        {page::kPrintTimetableSelection, false},
        {page::kStudentRegister, false},
        {page::kBuildings, false},
        {page::kTeachers, false},
        {page::kReportBuildings, false},
        {page::kSchedule, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(core::PageTitle(c.pageId).toStdString() + " (" + std::to_string(c.pageId) +
                     ")");
        const std::optional<TabPath> path = tabPathOf(c.pageId);
        ASSERT_TRUE(path);
        ASSERT_EQ(reach(*path, -1), c.pageId);
        if (c.hinted)
            EXPECT_EQ(status().toStdString(), hint.toStdString());
        else
            EXPECT_NE(status().toStdString(), hint.toStdString());
        // Chosen meanwhile: the page shown again no longer speaks of it.
        ASSERT_EQ(reach(*path, arrangement), c.pageId);
        EXPECT_NE(status().toStdString(), hint.toStdString());
    }
}

}  // namespace
