/*
 * Gathers the page registrations of the separate subsystems into one call, so that the program's
 * start-up names no single page window and depends on none of their headers.
 */
#include "app/Pages.h"

#include "arrangements/ui/ArrangementPages.h"
#include "basicdata/ui/BasicDataPages.h"
#include "board/ui/FUrnikRocno.h"
#include "calendar/ui/CalendarPages.h"
#include "printing/ui/FIzpisUrnikovNastavitve.h"
#include "reports/ui/FIzpisOsnovnihNastavitve.h"
#include "shell/FUvoz.h"
#include "students/ui/FIzbirni.h"
#include "students/ui/FUcenci.h"
#include "substitutions/ui/SubstitutionPages.h"
#include "timetable/ui/TimetablePages.h"

namespace dd::app {

// main calls this once, before it constructs the main window, so the registrations are in place
// when Load runs. Dropping a call here still compiles; the pages it served then show the
// placeholder.
void RegisterPages() {
    shell::RegisterImportPage();
    timetable::ui::RegisterTimetablePages();
    basicdata::RegisterBasicDataPages();
    printing::RegisterTimetablePrintoutPages();
    board::RegisterBoardPage();
    arrangements::RegisterArrangementPages();
    students::ui::RegisterStudentPages();
    substitutions::ui::RegisterSubstitutionPages();
    students::ui::RegisterElectivePages();
    calendar::ui::RegisterCalendarPages();
    reports::ui::RegisterReportPages();
}

}  // namespace dd::app
