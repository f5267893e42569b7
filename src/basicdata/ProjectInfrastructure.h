#pragma once
// What the project's views of its infrastructure read and write: the project's own copy of
// the buildings, rooms and room groups, taken from pl.opm when the project was made. The
// infrastructure itself is edited in pl.opm (Infrastructure.h); in a project only whether a
// room is specialized can change, since the timetable model reads that flag from the
// project.
//
// Everything runs on the project connection, never on the option connection. Helpers do not
// catch: a failure travels to the page's handler, which reports it.

#include <QVariant>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::basicdata {

// STAVBE (ID, OZNAKA, IME) of the project, ordered by label.
void OpenProjectBuildings(db::Recordset& rs, db::Connection& conn);
// PROSTORI of the project with the building's label as STAVBA (Null for a room without a
// building), ordered by the room's label.
void OpenProjectRooms(db::Recordset& rs, db::Connection& conn);
// The project's room groups made by the planner: the SKUPINE_PROSTOROV rows whose label
// begins with "$" (ID, OZNAKA, IME), ordered by label.
void OpenProjectRoomGroups(db::Recordset& rs, db::Connection& conn);
// The rooms of the group (OZNAKA, ID) ordered by label. Memberships are stored flattened, so
// a nested group's rooms are listed and the nested group itself is not.
void OpenRoomGroupMembers(db::Recordset& rs, db::Connection& conn, const QVariant& groupId);
// Writes KABINET (1 or 0) into the current room of rs and nothing else.
void StoreSpecialized(db::Recordset& rs, bool specialized);

}  // namespace dd::basicdata
