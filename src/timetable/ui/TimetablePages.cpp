/*
 * Gathers the registration calls of three timetable pages and of the unschedule dialog behind one
 * function.
 */
#include "timetable/ui/TimetablePages.h"

#include "shell/UnscheduleQuestion.h"
#include "timetable/ui/FBrisanjeUrnikaOddelka.h"
#include "timetable/ui/FUrnikAvtomatsko.h"
#include "timetable/ui/FUrnikIzbira.h"
#include "timetable/ui/FUrnikPrveUre.h"

namespace dd::timetable::ui {

void RegisterTimetablePages() {
    RegisterTimetableSelectionPage();
    RegisterFirstPeriodsPage();
    RegisterConstructionPage();
    // Passes the function's address, not its result, so no question is asked here.
    shell::RegisterUnscheduleDialog(&AskUnschedule);
}

}  // namespace dd::timetable::ui
