/*
 * Counts the rows of STAVBE afresh on each call, through the caller's connection.
 */
#include "timetable/ConstructionPage.h"

#include "platform/db/Connection.h"

namespace dd::timetable {

int BuildingCount(dd::db::Connection& conn) {
    return conn.scalar("SELECT COUNT(*) AS Stevilo FROM STAVBE").toInt();
}

}  // namespace dd::timetable
