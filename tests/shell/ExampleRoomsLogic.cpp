/*
 * Reads and writes rooms and their group memberships with SQL. The functions that open a recordset
 * fill the caller's own with an ordered query, while two lookups turn a building's id into its
 * label and back. Store needs the recordset to stand on the row to write, and updates it before
 * the membership statements that take the room's id from it. Delete works in the opposite order,
 * memberships before the room.
 */
#include "shell/ExampleRoomsLogic.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::test {

void ExampleRoomsLogic::OpenRooms(db::Recordset& rs) const {
    core::OpenRecordset(rs, "SELECT ID, OZNAKA, IME, ID_STAVBE FROM PROSTORI ORDER BY OZNAKA");
}

void ExampleRoomsLogic::OpenBuildings(db::Recordset& rs) const {
    core::OpenRecordset(rs, "SELECT ID, OZNAKA FROM STAVBE ORDER BY OZNAKA");
}

void ExampleRoomsLogic::OpenAllGroups(db::Recordset& rs) const {
    core::OpenRecordset(rs, "SELECT ID, OZNAKA FROM SKUPINE_PROSTOROV ORDER BY OZNAKA");
}

void ExampleRoomsLogic::OpenGroupsOf(db::Recordset& rs, const QVariant& roomId) const {
    core::OpenRecordset(rs,
                        "SELECT S.ID, S.OZNAKA FROM SKUPINE_PROSTOROV S JOIN PROSTORI_V_SKUPINI P "
                        "ON P.ID_SKUPINE = S.ID WHERE P.ID_PROSTORA = ? ORDER BY S.OZNAKA",
                        QVariantList{roomId});
}

QString ExampleRoomsLogic::BuildingLabel(const QVariant& buildingId) const {
    const QList<QVariantMap> rows = db::selectRows(
        core::ProjectConnection(), "SELECT OZNAKA FROM STAVBE WHERE ID = ?", {buildingId});
    // A null id matches no row, since = is not true for NULL in SQL, so a room without a building
    // gets an empty label.
    return rows.isEmpty() ? QString() : rows.first().value("OZNAKA").toString();
}

QVariant ExampleRoomsLogic::BuildingId(const QString& label) const {
    if (label.isEmpty()) return {};
    const QList<QVariantMap> rows = db::selectRows(
        core::ProjectConnection(), "SELECT ID FROM STAVBE WHERE OZNAKA = ?", {label});
    // Without an ORDER BY, a label shared by two buildings gives whichever row comes back first.
    return rows.isEmpty() ? QVariant() : rows.first().value("ID");
}

void ExampleRoomsLogic::Store(db::Recordset& rooms, const RoomValues& values) const {
    rooms.setValue("OZNAKA", values.label);
    rooms.setValue("IME", core::EmptyToNull(values.name));
    // An unknown label is stored as no building, just like an empty one, and nothing is reported.
    rooms.setValue("ID_STAVBE", BuildingId(values.building));
    rooms.update();
    // A new row is written by update(), so its id is read after it.
    const int roomId = rooms.value("ID").toInt();
    db::Connection& conn = core::ProjectConnection();
    for (const QString& group : values.joinedGroups)
        conn.execute("INSERT INTO PROSTORI_V_SKUPINI (ID_SKUPINE, ID_PROSTORA) VALUES (?, ?)",
                     {group.toInt(), roomId});
    for (const QString& group : values.leftGroups)
        conn.execute("DELETE FROM PROSTORI_V_SKUPINI WHERE ID_SKUPINE = ? AND ID_PROSTORA = ?",
                     {group.toInt(), roomId});
}

void ExampleRoomsLogic::Delete(db::Recordset& rooms) const {
    // The memberships go first, while the current row still gives the room's id.
    core::ProjectConnection().execute("DELETE FROM PROSTORI_V_SKUPINI WHERE ID_PROSTORA = ?",
                                      {rooms.value("ID")});
    rooms.deleteCurrent();
}

}  // namespace dd::test
