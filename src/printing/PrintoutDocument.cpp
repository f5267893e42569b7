/*
 * Picks the report builder by the page id, hands it the options and chosen ids, and turns its
 * result into an outcome. The three reservation pages share one builder, which is given the page
 * id to tell them apart.
 */
#include "printing/PrintoutDocument.h"

#include "printing/FreeStudentsPrintout.h"
#include "printing/ReservationsPrintout.h"

namespace dd::printing {

core::Outcome BuildPrintoutDocument(const PrintoutOptions& p, const ChosenIds& ids) {
    // Only the tabular builders get this flag, so the other printouts end as unchanged once their
    // builder returns.
    bool cancel = false;
    switch (p.pageId) {
        case kPageRoomReservations:
        case kPageUnitReservations:
        case kPageTeacherReservations:
            IzpisiPrepovedi(p.pageId, ids, p.periodNames);
            break;
        case kPageUnits:
            PrintUnitTimetables(p, ids);
            break;
        case kPageTeachers:
            PrintTeacherTimetables(p, ids);
            break;
        case kPageStudents:
            PrintStudentTimetables(p, ids);
            break;
        case kPageRooms:
            PrintRoomTimetables(p, ids);
            break;
        case kPageFreeStudents:
            PrintFreeStudents(p, ids);
            break;
        case kPageTabularUnits:
            PrintTabularUnits(p, ids, cancel);
            break;
        case kPageTabularTeachers:
            PrintTabularTeachers(p, ids, cancel);
            break;
        case kPageTabularRooms:
            PrintTabularRooms(p, ids, cancel);
            break;
        default:
            // Leaves before any builder is called, so the report built earlier stays current.
            return core::Outcome::declined();
    }
    if (cancel) return core::Outcome::refused(QStringLiteral("Nothing was selected for output."));
    return core::Outcome::unchanged();
}

}  // namespace dd::printing
