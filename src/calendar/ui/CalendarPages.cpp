/*
 * Passes the start-up registration of the calendar on to RegisterCalendarPage.
 */
#include "calendar/ui/CalendarPages.h"

#include "calendar/ui/FKoledar.h"

namespace dd::calendar::ui {

void RegisterCalendarPages() {
    RegisterCalendarPage();
}

}  // namespace dd::calendar::ui
