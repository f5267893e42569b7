#include "basicdata/Subjects.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::basicdata {

void OpenSubjects(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(
        rs, "SELECT OZNAKA, IME, ID, KABINETNI, TIP FROM PREDMETI ORDER BY OZNAKA COLLATE LOCALE",
        &conn);
}

int NextSubjectId(db::Connection& conn) {
    return core::NextFreeId(conn, "PREDMETI", "ID", "SKUPINE_PREDMETOV", "ID");
}

void StoreSubject(db::Recordset& rs, db::Connection& conn, const SubjectFields& fields,
                  bool adding) {
    if (adding) rs.setValue("ID", NextSubjectId(conn));
    const QVariant label = core::EmptyToNull(fields.label);
    const QVariant name = core::EmptyToNull(fields.name);
    rs.setValue("IME", name);
    rs.setValue("OZNAKA", label);
    rs.setValue("KABINETNI", fields.specializedRoom);
    rs.setValue("TIP", fields.type.isNull() ? QString("") : fields.type);
    rs.update();
    const QVariant id = rs.value("ID");
    if (!adding) {
        conn.execute("UPDATE SKUPINE_PREDMETOV SET OZNAKA = ?, IME = ? WHERE ID = ?",
                     {label, name, id});
        return;
    }
    conn.execute(
        "INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA) "
        "VALUES (?, ?, ?, NULL)",
        {id, label, name});
    conn.execute("INSERT INTO PREDMETI_V_SKUPINI (ID_SKUPINE, ID_PREDMETA) VALUES (?, ?)",
                 {id, id});
}

int ScheduledSubjectLessons(db::Connection& conn, const QVariant& subjectId) {
    return conn
        .scalar(
            "SELECT COUNT(*) FROM TERMINI T JOIN RAZPORED R ON T.ID_RAZPOREDA = R.ID "
            "WHERE R.ID_PREDMETA = ? AND EXISTS (SELECT 1 FROM VELJAVNOST_URNIKA V "
            "WHERE V.ID_URNIKA = T.ID_URNIKA)",
            {subjectId})
        .toInt();
}

bool SubjectHasArrangementRows(db::Connection& conn, const QVariant& subjectId) {
    return conn.scalar("SELECT EXISTS (SELECT 1 FROM RAZPORED WHERE ID_PREDMETA = ?)", {subjectId})
        .toBool();
}

namespace {

// Rows that name the subject but have no cascade: a new subject takes the lowest free id,
// so what is left here would pass to it. Older files and imports may hold such rows with ids
// of no subject, which is why they are removed here rather than tied to PREDMETI. A
// substitution keeps its date, teacher and room and only loses the subject.
void deleteSubjectRowsWithoutCascade(db::Connection& conn, const QVariant& subjectId) {
    for (const char* sql : {"DELETE FROM UCITELJ_PREDMET WHERE ID_PREDMETA = ?",
                            "DELETE FROM PREDMET_PROSTOR WHERE ID_PREDMETA = ?",
                            "DELETE FROM RAZPORED WHERE ID_PREDMETA = ?",
                            "DELETE FROM IZBIRNI_PREDMETI WHERE ID_PREDMETA = ?",
                            "UPDATE SUPLENCE SET ID_PREDMETA = NULL WHERE ID_PREDMETA = ?"})
        conn.execute(sql, {subjectId});
}

}  // namespace

void DeleteSubject(db::Connection& conn, const QVariant& subjectId) {
    deleteSubjectRowsWithoutCascade(conn, subjectId);
    conn.execute("DELETE FROM SKUPINE_PREDMETOV WHERE ID = ?", {subjectId});
    conn.execute("DELETE FROM PREDMETI WHERE ID = ?", {subjectId});
    conn.execute(
        "DELETE FROM SKUPINE_PREDMETOV WHERE NOT EXISTS (SELECT 1 FROM PREDMETI_V_SKUPINI M "
        "WHERE M.ID_SKUPINE = SKUPINE_PREDMETOV.ID)");
}

}  // namespace dd::basicdata
