/*
 * Reads, checks and writes the rows of PROGRAMI and copies a program together with its lines. The
 * label checks only read and answer with an Outcome, while storing and copying trust that answer,
 * so a page runs the check first and writes afterwards. The lesson tests reach TERMINI through
 * RAZPORED, since a lesson knows its program only by its arrangement row. The group editing in
 * SubjectGroups.cpp calls the same lesson tests.
 */
#include "arrangements/Programs.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::arrangements {

// The LEFT JOINs keep a program without lines or unit groups as one pairing of Nulls, and Null
// passes both IS NULL tests; inner joins would hide a new program. One passing pairing is enough:
// with a general line, a line owned by the arrangement and one general unit group, the first
// pairing lists the program.
void OpenPrograms(db::Recordset& rs, db::Connection& conn, int arrangementId) {
    core::OpenRecordset(rs,
                        "SELECT * FROM PROGRAMI P WHERE P.ID_RAZ_PREDMETNIKA = ? "
                        "AND P.ID_IZBIRNEGA_NABORA IS NULL AND EXISTS (SELECT 1 FROM PROGRAMI X "
                        "LEFT JOIN PREDMETI_V_PROGRAMU L ON L.ID_PROGRAMA = X.ID "
                        "LEFT JOIN SKUPINE_PREDMETOV SP ON SP.ID = L.ID_SKUPINE_PREDMETOV "
                        "LEFT JOIN PROGRAM_SKUPINE PS ON PS.ID_PROGRAMA = X.ID "
                        "LEFT JOIN SKUPINE_ODDELKOV SO ON SO.ID = PS.ID_SKUPINE_ODDELKOV "
                        "WHERE X.ID = P.ID AND SP.ID_RAZ_PREDMETNIKA IS NULL "
                        "AND SO.ID_RAZ_PREDMETNIKA IS NULL) "
                        "ORDER BY P.OZNAKA COLLATE LOCALE",
                        QVariantList{arrangementId}, &conn);
}

bool ProgramLabelUsed(db::Connection& conn, int arrangementId, const QString& label,
                      const QVariant& exceptId) {
    // IS NOT compares Null as a value. With a Null exceptId, as for a program not yet stored,
    // every row passes that test; with <> the comparison would be Null and a used label would go
    // unnoticed.
    return conn
        .scalar(
            "SELECT EXISTS (SELECT 1 FROM PROGRAMI WHERE OZNAKA = ? "
            "AND ID_RAZ_PREDMETNIKA = ? AND ID_IZBIRNEGA_NABORA IS NULL "
            "AND ID IS NOT ?)",
            {label.trimmed(), arrangementId, exceptId})
        .toBool();
}

void StoreProgram(db::Recordset& rs, const QString& label, const QString& name, int arrangementId) {
    // rs must already stand on the row to change or on a new one, since nothing here moves or
    // adds; update() comes last so that it covers all three columns.
    rs.setValue("OZNAKA", core::EmptyToNull(label));
    rs.setValue("IME", core::EmptyToNull(name));
    rs.setValue("ID_RAZ_PREDMETNIKA", arrangementId);
    rs.update();
}

int ScheduledProgramLessons(db::Connection& conn, const QVariant& programId) {
    // EXISTS instead of a join counts a lesson once: in a timetable with two validity rows one
    // lesson gives 1, a join would give 2.
    return conn
        .scalar(
            "SELECT COUNT(*) FROM TERMINI T JOIN RAZPORED R ON T.ID_RAZPOREDA = R.ID "
            "WHERE R.ID_PROGRAMA = ? AND EXISTS (SELECT 1 FROM VELJAVNOST_URNIKA V "
            "WHERE V.ID_URNIKA = T.ID_URNIKA)",
            {programId})
        .toInt();
}

bool ProgramHasLessons(db::Connection& conn, const QVariant& programId) {
    return conn
        .scalar(
            "SELECT EXISTS (SELECT 1 FROM TERMINI T JOIN RAZPORED R "
            "ON T.ID_RAZPOREDA = R.ID WHERE R.ID_PROGRAMA = ?)",
            {programId})
        .toBool();
}

void DeleteProgram(db::Connection& conn, const QVariant& programId) {
    conn.execute("DELETE FROM PROGRAMI WHERE ID = ?", {programId});
}

core::Outcome CheckProgramLabel(db::Connection& conn, int arrangementId, const QString& label,
                                const QVariant& exceptId) {
    if (!ProgramLabelUsed(conn, arrangementId, label, exceptId)) return core::Outcome::unchanged();
    return core::Outcome::refused(QStringLiteral("This name is already used."), kProgramLabelField);
}

core::Outcome CheckCopyLabel(db::Connection& conn, int arrangementId, const QString& label) {
    const QString trimmed = label.trimmed();
    if (trimmed.isEmpty())
        return core::Outcome::refused(QStringLiteral("Label should not be empty."));
    const bool used = conn.scalar(
                              "SELECT EXISTS (SELECT 1 FROM PROGRAMI WHERE OZNAKA = ? "
                              "AND ID_RAZ_PREDMETNIKA = ?)",
                              {trimmed, arrangementId})
                          .toBool();
    return used ? core::Outcome::refused(QStringLiteral("This name is already used."))
                : core::Outcome::unchanged();
}

int CopyProgram(db::Connection& conn, int sourceId, int arrangementId, const QString& label,
                const QString& name) {
    db::Transaction transaction(conn);
    conn.execute("INSERT INTO PROGRAMI (OZNAKA, IME, ID_RAZ_PREDMETNIKA) VALUES (?, ?, ?)",
                 {label.trimmed(), core::EmptyToNull(name.trimmed()), arrangementId});
    // Read straight after the program's insert, before the insert of the lines can change the last
    // row id.
    const int id = int(conn.lastInsertRowId());
    // The new id is selected as a constant beside the stored columns. A source without lines adds
    // no rows and the copy still succeeds.
    conn.execute(
        "INSERT INTO PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
        "STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST) SELECT ?, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
        "STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ?",
        {id, sourceId});
    transaction.commit();
    return id;
}

}  // namespace dd::arrangements
