#include "timetable/ui/TimetablePages.h"

#include "timetable/ui/FUrnikAvtomatsko.h"
#include "timetable/ui/FUrnikIzbira.h"
#include "timetable/ui/FUrnikPrveUre.h"

namespace dd::timetable::ui {

void RegisterTimetablePages() {
    RegisterFUrnikIzbira();
    RegisterFUrnikPrveUre();
    RegisterFUrnikAvtomatsko();
}

}  // namespace dd::timetable::ui
