/*
 * Turns the needs of the teachers page into SQL: reading, testing and deleting run on the
 * connection passed in, while storing goes through a recordset that already stands on the row to
 * write. The two tests only answer, so the caller decides whether DeleteTeacher follows.
 */
#include "basicdata/Teachers.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::basicdata {

void OpenTeachers(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(rs,
                        "SELECT OZNAKA, IME, VMESNOIME, PRIIMEK, ID FROM UCITELJI "
                        "ORDER BY OZNAKA COLLATE LOCALE",
                        &conn);
}

// EXISTS instead of a join on the validities counts a lesson once, even when its timetable has
// three validity rows.
int ScheduledTeacherLessons(db::Connection& conn, const QVariant& teacherId) {
    return conn
        .scalar(
            "SELECT COUNT(*) FROM TERMINI T JOIN RAZPORED R ON T.ID_RAZPOREDA = R.ID "
            "WHERE R.ID_UCITELJA = ? AND EXISTS (SELECT 1 FROM VELJAVNOST_URNIKA V "
            "WHERE V.ID_URNIKA = T.ID_URNIKA)",
            {teacherId})
        .toInt();
}

bool TeacherHasArrangementRows(db::Connection& conn, const QVariant& teacherId) {
    // The query yields one value, 0 or 1, even when no row matches.
    return conn.scalar("SELECT EXISTS (SELECT 1 FROM RAZPORED WHERE ID_UCITELJA = ?)", {teacherId})
        .toBool();
}

void StoreTeacher(db::Recordset& rs, const TeacherFields& fields) {
    rs.setValue("OZNAKA", core::EmptyToNull(fields.label));
    rs.setValue("IME", core::EmptyToNull(fields.name));
    rs.setValue("VMESNOIME", core::EmptyToNull(fields.middleName));
    rs.setValue("PRIIMEK", core::EmptyToNull(fields.lastName));
    rs.update();
}

void DeleteTeacher(db::Connection& conn, const QVariant& teacherId) {
    conn.execute("DELETE FROM UCITELJI WHERE ID = ?", {teacherId});
}

}  // namespace dd::basicdata
