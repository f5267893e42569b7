#pragma once
// The hint of a page that shows the rows of the current arrangement while none is current (a
// project opened without one chosen): its lists are empty for that reason alone, and the
// status line says so and where one is chosen. The navigation gives it after every page it
// shows that needs the current arrangement (PageNeedsCurrentArrangement).

namespace dd::core {

inline constexpr const char* kNoCurrentArrangementText =
    "No arrangement is chosen: choose one in Edit, Arrangements, Selection.";

// When no arrangement is current, shows kNoCurrentArrangementText as a status-line warning
// and returns false; true when one is current (the hint, if it still stands, is cleared).
bool SayWhenNoArrangementIsCurrent();

// Whether the page map says the page needs the current arrangement (PageRange): the
// arrangement pages (not its selection), the students' and electives' arrangement pages, the
// timetable pages with the command bar beside the selection (which chooses an arrangement
// itself), and the reports of an arrangement.
bool PageNeedsCurrentArrangement(int pageId);

// SayWhenNoArrangementIsCurrent for a page that needs the current arrangement; nothing for
// any other page.
void SayWhenPageLacksArrangement(int pageId);

}  // namespace dd::core
