#pragma once
// The page map: which window serves each page id, how the header line reads while the page
// is shown, whether the page sits above the shared command bar, and which tabs every menu
// group offers. Also the navigation state that outlives a group display: the remembered tab
// of each group and the per-page loaded flags.
//
// Only data and plain state live here, so navigation rules are tested without a window. The
// windows that serve the pages are looked up by their window name in the page registry of
// the core's windows (shell/PageRegistry.h).

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace dd::core {

inline constexpr int kPageIdCount = 117;  // page ids 0 to 116
inline constexpr int kGroupCount = 11;    // menu groups 0 to 10
inline constexpr int kTimetableGroup = 4;
inline constexpr int kTimetableSelectionPage = 44;

enum class HeaderRule {
    GroupTitle,       // the header stays as the group display set it
    GroupTitleAgain,  // the group title is written once more
    Arrangement,      // "Arrangement:  " and the current arrangement
    Timetable,        // "Time table:  " and arrangement - timetable - turn
};

// One row of the page map; also the unit of first placement during a group display.
struct PageRow {
    QString window;                           // name of the serving window
    std::vector<std::pair<int, int>> ranges;  // inclusive page id ranges
    HeaderRule header = HeaderRule::GroupTitle;
    bool withCommandBar = true;

    bool serves(int pageId) const;
};

const std::vector<PageRow>& PageRows();
// Index of the row that serves pageId, or -1 for an id that belongs to no window.
int PageRowIndex(int pageId);
const PageRow* PageRowOf(int pageId);

struct SubTabDef {
    QString caption;
    int pageId = 0;
};
// A main tab; a tab without sub tabs has one entry that carries the main caption.
struct MainTabDef {
    QString caption;
    std::vector<SubTabDef> subs;
};

// The tabs of a group in the order in which they are added; empty for an unknown group.
const std::vector<MainTabDef>& GroupTabs(int group);
// The page id a group starts on after ResetTabGroups.
int FirstPageOfGroup(int group);
// A short name of the page for windows that stand in for a page not built yet.
QString PageTitle(int pageId);

// The current context a header rule reads.
struct HeaderContext {
    QString arrangementName;
    QString timetableName;
    QString turnLabel;
};
// The header text a page's rule asks for, or nothing when the header stays as it is.
std::optional<QString> HeaderTextFor(HeaderRule rule, const QString& groupTitle,
                                     const HeaderContext& context);
// The header line shows captions without their "&" accelerator marks.
QString StripAccelerators(const QString& text);

struct RememberedTab {
    int MainTabIndex = 0;
    int PageId = 0;
};
// The remembered tab of a group (0 to 10); written by the tab strip on every tab change.
RememberedTab& RememberedTabs(int group);
// Every group back to its first tab (start-up and every opened project).
void ResetTabGroups();

// Returns the loaded flag of pageId as it was; with mark the flag is set afterwards.
bool TabLoaded(int pageId, bool mark);
void ClearTabLoaded();

}  // namespace dd::core
