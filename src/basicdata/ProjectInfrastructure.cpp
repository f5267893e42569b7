/*
 * Opens recordsets over the buildings, rooms and room groups of a project and stores the one room
 * flag that a project may change. StoreSpecialized works on the current row, so OpenProjectRooms
 * has to fill rs first.
 */
#include "basicdata/ProjectInfrastructure.h"

#include "basicdata/Infrastructure.h"
#include "core/MBaza.h"
#include "platform/db/Recordset.h"

namespace dd::basicdata {

// The project holds the same tables as pl.opm: the option pages' reads serve it as well.
void OpenProjectBuildings(db::Recordset& rs, db::Connection& conn) {
    // The temporary Infrastructure holds just a reference to conn, so rs does not depend on it
    // afterwards.
    Infrastructure(conn).OpenBuildings(rs);
}

void OpenProjectRooms(db::Recordset& rs, db::Connection& conn) {
    Infrastructure(conn).OpenRooms(rs);
}

// A room's own group is left out unless its label starts with "$".
void OpenProjectRoomGroups(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(rs,
                        "SELECT ID, OZNAKA, IME FROM SKUPINE_PROSTOROV "
                        "WHERE substr(OZNAKA, 1, 1) = ? ORDER BY OZNAKA COLLATE LOCALE",
                        QVariantList{QStringLiteral("$")}, &conn);
}

void OpenRoomGroupMembers(db::Recordset& rs, db::Connection& conn, const QVariant& groupId) {
    core::OpenRecordset(rs,
                        "SELECT PROSTORI.OZNAKA, PROSTORI.ID FROM PROSTORI "
                        "INNER JOIN PROSTORI_V_SKUPINI ON PROSTORI_V_SKUPINI.ID_PROSTORA = "
                        "PROSTORI.ID WHERE PROSTORI_V_SKUPINI.ID_SKUPINE = ? "
                        "ORDER BY PROSTORI.OZNAKA COLLATE LOCALE",
                        QVariantList{groupId}, &conn);
}

void StoreSpecialized(db::Recordset& rs, bool specialized) {
    rs.setValue("KABINET", specialized ? 1 : 0);
    rs.update();
}

}  // namespace dd::basicdata
