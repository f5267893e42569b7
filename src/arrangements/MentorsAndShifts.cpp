/*
 * Supplies the lists for editing the mentor and shift of each unit in an arrangement, checks the
 * typed shift and writes both columns back. The ids that OpenMentorRows returns with each row are
 * the ones StoreMentorAndShift needs to find that row again.
 */
#include "arrangements/MentorsAndShifts.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::arrangements {

core::Outcome CheckUnitShift(const QString& shift, bool listed) {
    if (!shift.trimmed().isEmpty() && listed) return core::Outcome::unchanged();
    return core::Outcome::refused(QStringLiteral("Shift should not be empty."));
}

void OpenMentorRows(db::Recordset& rs, db::Connection& conn, const QVariant& arrangementId) {
    core::OpenRecordset(
        rs,
        "SELECT O.OZNAKA, O.IME AS IME_ODDELKA, U.OZNAKA AS OZNAKA_RAZREDNIKA, P.ID_IZMENE, "
        "I.OZNAKA AS IZMENA, P.ID_RAZREDNIKA, P.ID_PREDMETNIKA, P.ID_ODDELKA "
        "FROM ODDELKI_V_PREDMETNIKU P JOIN ODDELKI O ON O.ID = P.ID_ODDELKA "
        "JOIN IZMENE I ON I.ID = P.ID_IZMENE LEFT JOIN UCITELJI U ON U.ID = P.ID_RAZREDNIKA "
        "WHERE P.ID_PREDMETNIKA = ? ORDER BY O.OZNAKA COLLATE LOCALE",
        QVariantList{arrangementId}, &conn);
}

void OpenMentorTeachers(db::Recordset& rs, db::Connection& conn) {
    // ORDER BY 1 sorts by the first column, the name expression put in for %1, so RAZREDNIK has to
    // stay first in the select list.
    core::OpenRecordset(rs,
                        QStringLiteral("SELECT %1 AS RAZREDNIK, ID, IME, PRIIMEK, OZNAKA "
                                       "FROM UCITELJI ORDER BY 1 COLLATE LOCALE")
                            .arg(core::TeacherNameSql()),
                        &conn);
}

void OpenShifts(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(rs, "SELECT * FROM IZMENE", &conn);
}

void StoreMentorAndShift(db::Connection& conn, const QVariant& arrangementId,
                         const QVariant& unitId, const QVariant& mentorId,
                         const QVariant& shiftId) {
    db::Transaction transaction(conn);
    // Both columns are written each time, so a caller changing only one must pass the present
    // value of the other. When no row matches the two ids, the update changes nothing and raises
    // no error.
    conn.execute(
        "UPDATE ODDELKI_V_PREDMETNIKU SET ID_RAZREDNIKA = ?, ID_IZMENE = ? "
        "WHERE ID_PREDMETNIKA = ? AND ID_ODDELKA = ?",
        {mentorId, shiftId, arrangementId, unitId});
    transaction.commit();
}

}  // namespace dd::arrangements
