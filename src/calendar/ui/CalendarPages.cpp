#include "calendar/ui/CalendarPages.h"

#include "calendar/ui/FKoledar.h"

namespace dd::calendar::ui {

void RegisterCalendarPages() {
    RegisterFKoledar();
}

}  // namespace dd::calendar::ui
