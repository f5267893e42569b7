#pragma once
// What the example rooms page reads and writes, below its window: the rooms, their
// buildings and room groups, storing a room with its memberships and deleting it. Tests call
// it without a window; every value is bound.

#include <QStringList>
#include <QVariant>

namespace dd::db {
class Recordset;
}

namespace dd::test {

struct RoomValues {
    QString label;
    QString name;
    QString building;          // a building's label; empty for none
    QStringList joinedGroups;  // group ids the room joins
    QStringList leftGroups;    // group ids the room leaves
};

class ExampleRoomsLogic {
  public:
    void OpenRooms(db::Recordset& rs) const;
    void OpenBuildings(db::Recordset& rs) const;
    void OpenAllGroups(db::Recordset& rs) const;
    // The groups a room belongs to (none for a null id).
    void OpenGroupsOf(db::Recordset& rs, const QVariant& roomId) const;
    QString BuildingLabel(const QVariant& buildingId) const;
    // The building of a label; Null for an empty or unknown label.
    QVariant BuildingId(const QString& label) const;
    // Writes the values into the current (or new) row, updates it and writes the changes of
    // membership; the caller holds the transaction.
    void Store(db::Recordset& rooms, const RoomValues& values) const;
    // Deletes the current room and its memberships; the caller holds the transaction.
    void Delete(db::Recordset& rooms) const;
};

}  // namespace dd::test
