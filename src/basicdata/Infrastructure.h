#pragma once
// What the infrastructure window reads and writes, all of it in the option database pl.opm
// (the connection it is given): the school name, the buildings, the rooms with their own
// one-room groups, and the removal of room groups that no room belongs to any more.
//
// A project never sees these changes: it receives the option database's infrastructure only
// when it is created as a copy of it. Every value is bound. Each change that writes more than
// one row runs in one transaction (nested in the caller's, when there is one), so a failure
// leaves the option database as it was. Helpers do not catch: the page reports failures.

#include <QString>
#include <QVariant>
#include <optional>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::basicdata {

// The INI attribute of the school name.
inline constexpr const char* kSchoolNameAttribute = "Ime_Sole";
inline constexpr const char* kSchoolNameMissingText = "The name of the school cannot be empty.";
// The field of the school name (core::Outcome::field).
inline constexpr int kSchoolNameField = 1;
// The import's refusals (the file's path for "#") and question (the source's school name).
inline constexpr const char* kNoInfrastructureText =
    "Project # does not contain a valid infrastructure";
// The option database chosen as the source: it is the infrastructure being edited.
inline constexpr const char* kImportItselfText =
    "File # is the option database, whose infrastructure is the one edited here: it cannot be "
    "imported into itself.";
inline constexpr const char* kImportQuestionText =
    "Do you really want to import infrastructure of #. \r\n\r\nCurrent infrastructure will be "
    "deleted.";

// The typed values of one room, label and name stored through EmptyToNull.
struct RoomFields {
    QString label;             // OZNAKA
    QString name;              // IME
    QVariant buildingId;       // ID_STAVBE; Null for none
    bool specialized = false;  // KABINET
};

class Infrastructure {
  public:
    explicit Infrastructure(db::Connection& conn) : conn_(conn) {}

    db::Connection& connection() const { return conn_; }

    // --- School ---------------------------------------------------------------------------
    // The INI row of the school name (none in a file renewed from the template).
    void OpenSchoolRow(db::Recordset& rs) const;
    // Writes the name into the row of rs, adding the row when the file has none.
    void StoreSchoolName(db::Recordset& rs, const QString& name) const;
    // F12 on the school name: refused (kSchoolNameField) when empty; stored otherwise. A failed
    // write leaves the row's stored name in rs and throws.
    core::Outcome SaveSchoolName(db::Recordset& rs, const QString& name) const;
    // The school name as the field is left: refused (kSchoolNameField) when empty.
    static core::Outcome CheckSchoolName(const QString& name);
    // A room's building must be one of the list (chosen): refused otherwise.
    static core::Outcome CheckRoomBuilding(bool chosen);

    // --- Room groups ----------------------------------------------------------------------
    // Deletes every room group that no room belongs to: the own groups of deleted rooms and
    // every "$" group that lost its last room.
    void RemoveEmptyRoomGroups() const;

    // --- Buildings ------------------------------------------------------------------------
    // STAVBE (ID, OZNAKA, IME) ordered by label.
    void OpenBuildings(db::Recordset& rs) const;
    // Label and name into the current (or new) row and update; a new row's ID is the
    // database's autonumber.
    void StoreBuilding(db::Recordset& rs, const QString& label, const QString& name) const;
    int RoomsInBuilding(const QVariant& buildingId) const;
    // Delete on a building of a list of count: the last one is refused.
    static core::Outcome CheckBuildingDeletion(int count);
    // The building, its rooms and their memberships (cascade), then the emptied groups.
    void DeleteBuilding(const QVariant& buildingId) const;

    // --- Rooms ----------------------------------------------------------------------------
    // PROSTORI (ID, OZNAKA, IME, KABINET, ID_STAVBE) with the building's label as STAVBA,
    // rooms without a building included, ordered by the room's label.
    void OpenRooms(db::Recordset& rs) const;
    // The id of a new room: free among the rooms and the room groups alike.
    int NextRoomId() const;
    // Writes the fields into the current (or new) row of rs. A new room gets NextRoomId, its
    // own group and the membership (id, id); an edited room's own group takes its label and
    // name.
    void StoreRoom(db::Recordset& rs, const RoomFields& fields, bool adding) const;
    // The room's own group, the room (with its memberships), then the emptied groups.
    void DeleteRoom(const QVariant& roomId) const;

    // --- Import ---------------------------------------------------------------------------
    // F7 on the School tab with the file the planner chose. Refused (the path as argument)
    // when it is the option database itself or holds no school name; declined when it cannot
    // be opened (OpenConnection has said why); otherwise asked with the source's school name,
    // and once confirmed the infrastructure is replaced (ImportFrom) and saved answered.
    core::Outcome Import(const QString& sourcePath, bool confirmed) const;
    // Replaces the infrastructure (school name, buildings, rooms, room groups and the time
    // structure) by the file's, with its ids, and sets Verzija; every other settings row,
    // the default norms included, stays. The caller has checked the file.
    void ImportFrom(const QString& sourcePath) const;

  private:
    db::Connection& conn_;
};

// The school name of an import source opened on its own connection; none when the file has
// no "Ime_Sole" row or its INI table cannot be read (no valid infrastructure).
std::optional<QString> ImportSourceSchoolName(db::Connection& source);
// Whether the two paths name the same existing file (canonical paths compared): the option
// database must not be imported into itself.
bool SameFile(const QString& a, const QString& b);

}  // namespace dd::basicdata
