/*
 * Runs the SQL that lists, names, fills, counts and deletes arrangements, and keeps the shared
 * core::current() context in step with the chosen row. No function here opens a transaction, so
 * the two statements of DeleteArrangement hold together only inside one begun by the caller.
 * DeleteArrangement checks nothing itself; the two counts have to be read before it.
 */
#include "arrangements/Arrangements.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::arrangements {

void ClearTimetableAndTurn() {
    core::CurrentContext& context = core::current();
    context.timetableId = -1;
    context.timetableName.clear();
    context.turnId = -1;
    context.turnLabel.clear();
}

void MakeRowCurrent(const db::Recordset& rs) {
    // Compared before SelectArrangement makes the row current; afterwards the ids would agree and
    // the old timetable would stay.
    if (rs.value("ID").toInt() != core::current().arrangementId) ClearTimetableAndTurn();
    core::SelectArrangement(rs);
}

void OpenArrangements(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(rs, "SELECT * FROM PREDMETNIKI ORDER BY IME COLLATE LOCALE", &conn);
}

void StoreArrangementName(db::Recordset& rs, const QString& name) {
    rs.setValue("IME", core::EmptyToNull(name));
    rs.update();
}

void EnrolAllUnits(db::Connection& conn, int arrangementId) {
    conn.execute(
        "INSERT INTO ODDELKI_V_PREDMETNIKU (ID_ODDELKA, ID_PREDMETNIKA, ID_RAZREDNIKA, ID_IZMENE) "
        "SELECT ID, ?, NULL, 1 FROM ODDELKI",
        {arrangementId});
}

// The join yields one row per validity entry, so a single timetable with three entries counts as
// 3, not 1.
int ScheduledArrangementRows(db::Connection& conn, const QVariant& arrangementId) {
    return conn
        .scalar(
            "SELECT COUNT(*) FROM VELJAVNOST_URNIKA V JOIN URNIKI U ON V.ID_URNIKA = U.ID "
            "WHERE U.ID_PREDMETNIKA = ?",
            {arrangementId})
        .toInt();
}

int ArrangementLessons(db::Connection& conn, const QVariant& arrangementId) {
    return conn
        .scalar(
            "SELECT COUNT(*) FROM TERMINI T JOIN RAZPORED R ON T.ID_RAZPOREDA = R.ID "
            "WHERE R.ID_PREDMETNIKA = ?",
            {arrangementId})
        .toInt();
}

void DeleteArrangement(db::Connection& conn, const QVariant& arrangementId) {
    conn.execute("DELETE FROM URNIKI WHERE ID_PREDMETNIKA = ?", {arrangementId});
    conn.execute("DELETE FROM PREDMETNIKI WHERE ID = ?", {arrangementId});
}

}  // namespace dd::arrangements
