#pragma once
// The program's own pages over the navigation of tests/support/NavigationFixture.h: the report
// styles and the PDF printer set up as the program sets them up at start, every page
// registered, and "today" a Monday, 14 December 2026. A test derives from it, adds its rows in
// SetUp and opens the navigation; it reaches a page by its tab keys (press) or walks every
// page of every menu group as a planner would by keys alone (forEveryPageByItsKeys).

#include <QDate>
#include <algorithm>
#include <functional>
#include <vector>

#include "app/Pages.h"
#include "controls/VoTabStrip.h"
#include "core/PageMap.h"
#include "printing/ReportStyles.h"
#include "printing/ui/ReportPrinter.h"
#include "shell/FTabStrip.h"
#include "shell/Navigation.h"
#include "support/NavigationFixture.h"

namespace dd::test {

class ProgramPagesFixture : public NavigationFixture {
  protected:
    ProgramPagesFixture() : NavigationFixture(QDate(2026, 12, 14)) {}
    void SetUp() override {
        NavigationFixture::SetUp();
        printing::InitReportStyles();
        printing::ChoosePrinter(printing::kPdfPrinterName);
        printing::InstallReportPrinter();
        app::RegisterPages();
    }

    // Ctrl and the digit choose a tab; Ctrl, Shift and the digit a sub tab (the shifted digit
    // of a US keyboard, as the key arrives).
    void press(int digit, bool sub) {
        static const char symbols[] = ")!@#$%^&*(";
        const Qt::Key digitKey = sub ? Qt::Key(symbols[digit]) : Qt::Key(Qt::Key_0 + digit);
        key(digitKey, sub ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    }
    int shownPage() const { return nav->TabStripWindow()->TabStrip()->CurrentPageId(); }

    // Shows the page as the planner does: its menu group, then its tab and sub tab by their
    // keys.
    bool showPage(int pageId) {
        for (int group = 0; group < core::kGroupCount; ++group) {
            const std::vector<core::MainTabDef>& tabs = core::GroupTabs(group);
            for (int main = 0; main < int(tabs.size()); ++main) {
                const auto& subs = tabs[main].subs;
                for (int sub = 0; sub < int(subs.size()); ++sub) {
                    if (subs[sub].pageId != pageId) continue;
                    nav->ShowTabGroup(group, "Group");
                    press(main + 1, false);
                    if (subs.size() > 1) press(sub + 1, true);
                    return shownPage() == pageId;
                }
            }
        }
        return false;
    }

    // Shows every menu group, then each of its tabs and sub tabs by their keys (a group opens
    // on its first tab), and calls atPage on each page shown.
    void forEveryPageByItsKeys(const std::function<void(int group)>& atPage) {
        for (int group = 0; group < core::kGroupCount; ++group) {
            nav->ShowTabGroup(group, "Group");
            const std::vector<core::MainTabDef>& tabs = core::GroupTabs(group);
            for (int main = 0; main < int(tabs.size()); ++main) {
                if (main > 0) press(main + 1, false);
                const int subs = int(tabs[main].subs.size());
                for (int sub = 0; sub < std::max(subs, 1); ++sub) {
                    if (sub > 0 && subs > 1) press(sub + 1, true);
                    atPage(group);
                }
            }
        }
    }
};

}  // namespace dd::test
