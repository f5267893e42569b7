#include "arrangements/UnitsInPrograms.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::arrangements {

void OpenProgramUnitGroups(db::Recordset& rs, int arrangementId, const QVariant& programId) {
    core::OpenRecordset(rs,
                        "SELECT PS.ID_SKUPINE_ODDELKOV, SO.OZNAKA AS SKUPINA "
                        "FROM PROGRAM_SKUPINE PS "
                        "JOIN SKUPINE_ODDELKOV SO ON SO.ID = PS.ID_SKUPINE_ODDELKOV "
                        "WHERE PS.ID_PREDMETNIKA = ? AND PS.ID_PROGRAMA = ? "
                        "AND SO.ID_RAZ_PREDMETNIKA IS NULL ORDER BY SO.OZNAKA",
                        QVariantList{arrangementId, programId});
}

void OpenAvailableUnitGroups(db::Recordset& rs, const QVector<int>& groupIds) {
    QString sql =
        "SELECT G.ID AS ID_SKUPINE_ODDELKOV, G.OZNAKA AS SKUPINA, G.ID_RAZ_PREDMETNIKA "
        "FROM SKUPINE_ODDELKOV G "
        "WHERE G.ID_RAZ_PREDMETNIKA IS NULL AND G.ID_IZBIRNEGA_PROGRAMA IS NULL ";
    QVariantList params;
    if (!groupIds.isEmpty()) {
        // One placeholder per collected id: the ids themselves go as bound values.
        QStringList marks;
        for (int id : groupIds) {
            marks << QStringLiteral("?");
            params << id;
        }
        sql +=
            "AND NOT EXISTS (SELECT 1 FROM ODDELKI_V_SKUPINI A "
            "JOIN ODDELKI_V_SKUPINI B ON B.ID_ODDELKA = A.ID_ODDELKA "
            "WHERE A.ID_SKUPINE = G.ID AND B.ID_SKUPINE IN (" +
            marks.join(',') + ")) ";
    }
    sql += "ORDER BY G.OZNAKA";
    core::OpenRecordset(rs, sql, params);
}

int ScheduledPairingLessons(int arrangementId, const QVariant& programId, const QVariant& groupId) {
    return core::ProjectConnection()
        .scalar(
            "SELECT COUNT(*) FROM TERMINI T JOIN RAZPORED R ON T.ID_RAZPOREDA = R.ID "
            "WHERE R.ID_PREDMETNIKA = ? AND R.ID_PROGRAMA = ? AND R.ID_SKUPINE_ODDELKOV = ? "
            "AND EXISTS (SELECT 1 FROM VELJAVNOST_URNIKA V WHERE V.ID_URNIKA = T.ID_URNIKA)",
            {arrangementId, programId, groupId})
        .toInt();
}

bool PairingHasArrangementRows(int arrangementId, const QVariant& programId,
                               const QVariant& groupId) {
    return core::ProjectConnection()
        .scalar(
            "SELECT EXISTS (SELECT 1 FROM RAZPORED WHERE ID_PREDMETNIKA = ? AND ID_PROGRAMA = ? "
            "AND ID_SKUPINE_ODDELKOV = ?)",
            {arrangementId, programId, groupId})
        .toBool();
}

void SaveProgramUnitGroups(db::Connection& conn, int arrangementId, const QVariant& programId,
                           const QStringList& added, const QStringList& removed) {
    db::Transaction transaction(conn);
    for (const QString& id : added)
        conn.execute(
            "INSERT INTO PROGRAM_SKUPINE (ID_PREDMETNIKA, ID_PROGRAMA, ID_SKUPINE_ODDELKOV) "
            "VALUES (?, ?, ?)",
            {arrangementId, programId, id.toInt()});
    for (const QString& id : removed)
        conn.execute(
            "DELETE FROM PROGRAM_SKUPINE WHERE ID_SKUPINE_ODDELKOV = ? AND ID_PROGRAMA = ? "
            "AND ID_PREDMETNIKA = ?",
            {id.toInt(), programId, arrangementId});
    transaction.commit();
}

}  // namespace dd::arrangements
