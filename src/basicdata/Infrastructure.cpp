/*
 * Reads and edits the school name, the buildings and the rooms of one database; the caller keeps
 * the recordset that an Open method fills and passes it back to the matching Store method. A room
 * and its own group share one id, so storing or deleting a room touches both tables. Deletions end
 * with RemoveEmptyRoomGroups inside the same transaction. The Check functions judge their
 * arguments without reading the database, and an unchanged outcome lets the caller go on. Import
 * is called twice: the first call checks and asks, the confirmed one checks again and replaces the
 * data.
 */
#include "basicdata/Infrastructure.h"

#include <QFileInfo>

#include "core/MBaza.h"
#include "core/ProjectCopy.h"
#include "core/ProjectImport.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace dd::basicdata {

using core::EmptyToNull;

void Infrastructure::OpenSchoolRow(db::Recordset& rs) const {
    core::OpenRecordset(rs, "SELECT ATRIBUT, VREDNOST FROM INI WHERE ATRIBUT = ?",
                        QVariantList{QString::fromLatin1(kSchoolNameAttribute)}, &conn_);
}

void Infrastructure::StoreSchoolName(db::Recordset& rs, const QString& name) const {
    // A file renewed from the template holds only the version row: the name gets its row.
    if (!rs.hasCurrentRow()) {
        rs.addNew();
        rs.setValue("ATRIBUT", QString::fromLatin1(kSchoolNameAttribute));
    }
    // Both cases meet here: the row just added and the row found are written by the same update.
    rs.setValue("VREDNOST", name);
    rs.update();
}

core::Outcome Infrastructure::CheckSchoolName(const QString& name) {
    if (name.isEmpty()) return core::Outcome::refused(kSchoolNameMissingText, kSchoolNameField);
    return core::Outcome::unchanged();
}

core::Outcome Infrastructure::CheckRoomBuilding(bool chosen) {
    if (chosen) return core::Outcome::unchanged();
    return core::Outcome::refused(QStringLiteral("The name of the building an not be empty."));
}

// The count is taken before the deletion: 2 passes and leaves one building, while 1 or 0 is
// refused.
core::Outcome Infrastructure::CheckBuildingDeletion(int count) {
    if (count > 1) return core::Outcome::unchanged();
    return core::Outcome::refused(QStringLiteral("The last building cannot be deleted."));
}

core::Outcome Infrastructure::SaveSchoolName(db::Recordset& rs, const QString& name) const {
    // Refusing before rs is touched leaves no edit pending, so the caller has nothing to cancel.
    if (core::Outcome empty = CheckSchoolName(name); empty.refused()) return empty;
    try {
        StoreSchoolName(rs, name);
    } catch (...) {
        // The row keeps its stored name; the field keeps what was typed.
        if (rs.editMode() != db::EditMode::None) rs.cancelUpdate();
        throw;
    }
    return core::Outcome::saved();
}

// Opens no transaction of its own: a caller that has just deleted rooms runs it inside its
// transaction, so that the rooms and their emptied groups go together.
void Infrastructure::RemoveEmptyRoomGroups() const {
    conn_.execute(
        "DELETE FROM SKUPINE_PROSTOROV WHERE NOT EXISTS (SELECT 1 FROM PROSTORI_V_SKUPINI P "
        "WHERE P.ID_SKUPINE = SKUPINE_PROSTOROV.ID)",
        QVariantList{});
}

void Infrastructure::OpenBuildings(db::Recordset& rs) const {
    core::OpenRecordset(rs, "SELECT ID, OZNAKA, IME FROM STAVBE ORDER BY OZNAKA COLLATE LOCALE",
                        &conn_);
}

// The caller places rs on the building to change, or calls addNew first; the same three statements
// serve both.
void Infrastructure::StoreBuilding(db::Recordset& rs, const QString& label,
                                   const QString& name) const {
    rs.setValue("IME", EmptyToNull(name));
    rs.setValue("OZNAKA", EmptyToNull(label));
    rs.update();
}

int Infrastructure::RoomsInBuilding(const QVariant& buildingId) const {
    return conn_.scalar("SELECT COUNT(*) FROM PROSTORI WHERE ID_STAVBE = ?", {buildingId}).toInt();
}

void Infrastructure::DeleteBuilding(const QVariant& buildingId) const {
    db::Transaction transaction(conn_);
    conn_.execute("DELETE FROM STAVBE WHERE ID = ?", {buildingId});
    // Has to follow the delete: until the building's rooms and their memberships are gone, their
    // groups still count as filled.
    RemoveEmptyRoomGroups();
    transaction.commit();
}

void Infrastructure::OpenRooms(db::Recordset& rs) const {
    core::OpenRecordset(rs,
                        "SELECT PROSTORI.ID, PROSTORI.OZNAKA, PROSTORI.IME, PROSTORI.KABINET, "
                        "PROSTORI.ID_STAVBE, STAVBE.OZNAKA AS STAVBA FROM PROSTORI "
                        "LEFT JOIN STAVBE ON PROSTORI.ID_STAVBE = STAVBE.ID "
                        "ORDER BY PROSTORI.OZNAKA COLLATE LOCALE",
                        &conn_);
}

// Both tables are searched because StoreRoom uses the one id for the room and for its own group.
int Infrastructure::NextRoomId() const {
    return core::NextFreeId(conn_, "PROSTORI", "ID", "SKUPINE_PROSTOROV", "ID");
}

// Label and name are held twice, in the room and in its own group, and this method keeps the two
// equal by writing both in one transaction.
void Infrastructure::StoreRoom(db::Recordset& rs, const RoomFields& fields, bool adding) const {
    db::Transaction transaction(conn_);
    const QVariant label = EmptyToNull(fields.label);
    const QVariant name = EmptyToNull(fields.name);
    // An edited room keeps its id, which is also the id of its own group, so its memberships need
    // no change.
    const int id = adding ? NextRoomId() : rs.value("ID").toInt();
    if (adding) rs.setValue("ID", id);
    rs.setValue("OZNAKA", label);
    rs.setValue("IME", name);
    rs.setValue("ID_STAVBE", fields.buildingId);
    rs.setValue("KABINET", fields.specialized ? 1 : 0);
    rs.update();
    if (adding) {
        // With new id 12, the room row 12 is already written by the update above; then come group
        // 12 and the pair (12, 12). The pair goes last because it refers to both rows.
        conn_.execute("INSERT INTO SKUPINE_PROSTOROV (ID, OZNAKA, IME) VALUES (?, ?, ?)",
                      {id, label, name});
        conn_.execute("INSERT INTO PROSTORI_V_SKUPINI (ID_PROSTORA, ID_SKUPINE) VALUES (?, ?)",
                      {id, id});
    } else {
        conn_.execute("UPDATE SKUPINE_PROSTOROV SET OZNAKA = ?, IME = ? WHERE ID = ?",
                      {label, name, id});
    }
    transaction.commit();
}

void Infrastructure::DeleteRoom(const QVariant& roomId) const {
    db::Transaction transaction(conn_);
    conn_.execute("DELETE FROM SKUPINE_PROSTOROV WHERE ID = ?", {roomId});
    conn_.execute("DELETE FROM PROSTORI WHERE ID = ?", {roomId});
    // If room 7 was the last member of group 20, the pair (7, 20) went with the room and group 20
    // is deleted here.
    RemoveEmptyRoomGroups();
    transaction.commit();
}

void Infrastructure::ImportFrom(const QString& sourcePath) const {
    // pl.opm keeps its default norms: only the school name and the version are settings of
    // the infrastructure.
    core::CopyInfrastructure(sourcePath, conn_, core::InfrastructureSettings::SchoolOnly);
}

core::Outcome Infrastructure::Import(const QString& sourcePath, bool confirmed) const {
    // Importing pl.opm into itself would empty it.
    if (SameFile(sourcePath, conn_.path()))
        return core::Outcome::refused(QString::fromLatin1(kImportItselfText), 0, sourcePath);
    std::optional<QString> schoolName;
    {
        // The block ends the life of this connection before ImportFrom works on the same file.
        db::Connection source;
        if (!core::OpenConnection(source, sourcePath, true)) return core::Outcome::declined();
        schoolName = ImportSourceSchoolName(source);
    }
    // An existing row with an empty name still passes: the optional is unset only when the row is
    // missing or the table cannot be read.
    if (!schoolName)
        return core::Outcome::refused(QString::fromLatin1(kNoInfrastructureText), 0, sourcePath);
    // Nothing has been written up to here, so the planner can still turn the import down. The
    // confirmed call runs the checks above once more.
    if (!confirmed)
        return core::Outcome::ask(QString::fromLatin1(kImportQuestionText), {}, *schoolName);
    ImportFrom(sourcePath);
    return core::Outcome::saved();
}

std::optional<QString> ImportSourceSchoolName(db::Connection& source) {
    // Only database errors mean "no valid infrastructure"; any other exception goes on to the
    // caller.
    try {
        const QList<QVariantMap> rows =
            db::selectRows(source, "SELECT VREDNOST FROM INI WHERE ATRIBUT = ?",
                           {QString::fromLatin1(kSchoolNameAttribute)});
        if (rows.isEmpty()) return std::nullopt;
        return rows.first().value("VREDNOST").toString();
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

bool SameFile(const QString& a, const QString& b) {
    const QString left = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so without the first test two
    // missing files would count as the same one. Links are resolved, so two different spellings of
    // one file compare equal.
    return !left.isEmpty() && left == QFileInfo(b).canonicalFilePath();
}

}  // namespace dd::basicdata
