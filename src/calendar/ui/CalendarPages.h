#pragma once
// Registers the page windows of the calendar with the page registry; the program calls it
// once at start-up.

namespace dd::calendar::ui {

void RegisterCalendarPages();

}  // namespace dd::calendar::ui
