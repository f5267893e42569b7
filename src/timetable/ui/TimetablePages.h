#pragma once
// Registers the page windows of the timetable subsystem with the page registry; the program
// calls it once at start-up.

namespace dd::timetable::ui {

void RegisterTimetablePages();

}  // namespace dd::timetable::ui
