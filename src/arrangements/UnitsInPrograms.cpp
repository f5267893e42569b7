/*
 * Lists which unit groups and programs are paired in an arrangement and which may still be paired,
 * tests whether a pairing may go, and writes the changes. The same PROGRAM_SKUPINE rows are worked
 * from both ends, so both save functions turn their id texts into Pairing values and share
 * savePairings. CheckPairingRemoval only reads, and the save functions do not repeat its test, so
 * it has to be asked before a removal is saved.
 */
#include "arrangements/UnitsInPrograms.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::arrangements {

void OpenProgramUnitGroups(db::Recordset& rs, db::Connection& conn, int arrangementId,
                           const QVariant& programId) {
    // A paired group that belongs to an arrangement is left out, since only groups with
    // ID_RAZ_PREDMETNIKA empty pass.
    core::OpenRecordset(rs,
                        "SELECT PS.ID_SKUPINE_ODDELKOV, SO.OZNAKA AS SKUPINA "
                        "FROM PROGRAM_SKUPINE PS "
                        "JOIN SKUPINE_ODDELKOV SO ON SO.ID = PS.ID_SKUPINE_ODDELKOV "
                        "WHERE PS.ID_PREDMETNIKA = ? AND PS.ID_PROGRAMA = ? "
                        "AND SO.ID_RAZ_PREDMETNIKA IS NULL ORDER BY SO.OZNAKA COLLATE LOCALE",
                        QVariantList{arrangementId, programId}, &conn);
}

void OpenAvailableUnitGroups(db::Recordset& rs, db::Connection& conn,
                             const QVector<int>& groupIds) {
    QString sql =
        "SELECT G.ID AS ID_SKUPINE_ODDELKOV, G.OZNAKA AS SKUPINA, G.ID_RAZ_PREDMETNIKA "
        "FROM SKUPINE_ODDELKOV G "
        "WHERE G.ID_RAZ_PREDMETNIKA IS NULL AND G.ID_IZBIRNEGA_PROGRAMA IS NULL ";
    QVariantList params;
    // With no ids the clause is left out, because an empty IN () list is not standard SQL; every
    // general group is then offered.
    if (!groupIds.isEmpty()) {
        // One placeholder per collected id: the ids themselves go as bound values.
        QStringList marks;
        for (int id : groupIds) {
            marks << QStringLiteral("?");
            params << id;
        }
        // A runs over the candidate's member units and B finds the same unit in a given group. If
        // group 4 holds units 1 and 2, then with groupIds {4} a group of units 2 and 3 is withheld
        // through unit 2, and so is group 4 itself.
        sql +=
            "AND NOT EXISTS (SELECT 1 FROM ODDELKI_V_SKUPINI A "
            "JOIN ODDELKI_V_SKUPINI B ON B.ID_ODDELKA = A.ID_ODDELKA "
            "WHERE A.ID_SKUPINE = G.ID AND B.ID_SKUPINE IN (" +
            marks.join(',') + ")) ";
    }
    sql += "ORDER BY G.OZNAKA COLLATE LOCALE";
    core::OpenRecordset(rs, sql, params, &conn);
}

namespace {

// The arrangement rows of a pairing, or of every pairing of the group when programId is Null.
QString pairingRows(const QString& alias, const QVariant& programId) {
    // The placeholders stand in the order arrangement, group, program. pairingParams must fill
    // them in that order and with the same Null test, or values land on the wrong columns.
    QString where = alias + ".ID_PREDMETNIKA = ? AND " + alias + ".ID_SKUPINE_ODDELKOV = ?";
    if (!programId.isNull()) where += " AND " + alias + ".ID_PROGRAMA = ?";
    return where;
}

QVariantList pairingParams(int arrangementId, const QVariant& programId, const QVariant& groupId) {
    QVariantList params{arrangementId, groupId};
    if (!programId.isNull()) params << programId;
    return params;
}

struct Pairing {
    QVariant program;
    QVariant group;
};

// The inserts, then the deletes, together or not at all.
void savePairings(db::Connection& conn, int arrangementId, const QVector<Pairing>& added,
                  const QVector<Pairing>& removed) {
    db::Transaction transaction(conn);
    for (const Pairing& p : added)
        conn.execute(
            "INSERT INTO PROGRAM_SKUPINE (ID_PREDMETNIKA, ID_PROGRAMA, ID_SKUPINE_ODDELKOV) "
            "VALUES (?, ?, ?)",
            {arrangementId, p.program, p.group});
    // The values follow this statement's order of group, program, arrangement, not that of the
    // insert. As the deletes run last, a pairing named in both lists ends up removed.
    for (const Pairing& p : removed)
        conn.execute(
            "DELETE FROM PROGRAM_SKUPINE WHERE ID_SKUPINE_ODDELKOV = ? AND ID_PROGRAMA = ? "
            "AND ID_PREDMETNIKA = ?",
            {p.group, p.program, arrangementId});
    transaction.commit();
}

// A line of program P whose subject group belongs to no arrangement.
const char* const kGeneralLine =
    "EXISTS (SELECT 1 FROM PREDMETI_V_PROGRAMU L "
    "JOIN SKUPINE_PREDMETOV SP ON SP.ID = L.ID_SKUPINE_PREDMETOV "
    "WHERE L.ID_PROGRAMA = P.ID AND SP.ID_RAZ_PREDMETNIKA IS NULL)";

}  // namespace

// Validity is tested with EXISTS, not a join, so a lesson counts once however many intervals its
// timetable has: one lesson in a timetable with two intervals gives 1, where a join would give 2.
int ScheduledPairingLessons(db::Connection& conn, int arrangementId, const QVariant& programId,
                            const QVariant& groupId) {
    return conn
        .scalar(
            "SELECT COUNT(*) FROM TERMINI T JOIN RAZPORED R ON T.ID_RAZPOREDA = R.ID "
            "WHERE " +
                pairingRows("R", programId) +
                " AND EXISTS (SELECT 1 FROM VELJAVNOST_URNIKA V WHERE V.ID_URNIKA = "
                "T.ID_URNIKA)",
            pairingParams(arrangementId, programId, groupId))
        .toInt();
}

bool PairingHasArrangementRows(db::Connection& conn, int arrangementId, const QVariant& programId,
                               const QVariant& groupId) {
    return conn
        .scalar(
            "SELECT EXISTS (SELECT 1 FROM RAZPORED R WHERE " + pairingRows("R", programId) + ")",
            pairingParams(arrangementId, programId, groupId))
        .toBool();
}

void SaveProgramUnitGroups(db::Connection& conn, int arrangementId, const QVariant& programId,
                           const QStringList& added, const QStringList& removed) {
    QVector<Pairing> in;
    QVector<Pairing> out;
    for (const QString& id : added) in.push_back({programId, id.toInt()});
    for (const QString& id : removed) out.push_back({programId, id.toInt()});
    savePairings(conn, arrangementId, in, out);
}

// --- A unit's programs --------------------------------------------------------------------

void OpenUnitPrograms(db::Recordset& rs, db::Connection& conn, int arrangementId,
                      const QVariant& unitId) {
    // The unit's id is compared with ID_SKUPINE_ODDELKOV, so the query relies on the unit's own
    // group carrying the same id as the unit. A Null unit matches nothing, as = with Null is never
    // true.
    core::OpenRecordset(rs,
                        QStringLiteral("SELECT P.ID AS ID_PROGRAMA, P.OZNAKA AS OZNAKA_PROGRAMA, "
                                       "P.IME FROM PROGRAMI P "
                                       "WHERE P.ID_IZBIRNEGA_NABORA IS NULL "
                                       "AND EXISTS (SELECT 1 FROM PROGRAM_SKUPINE PS "
                                       "WHERE PS.ID_PROGRAMA = P.ID AND PS.ID_PREDMETNIKA = ? "
                                       "AND PS.ID_SKUPINE_ODDELKOV = ?) AND ") +
                            kGeneralLine + " ORDER BY P.OZNAKA COLLATE LOCALE",
                        QVariantList{arrangementId, unitId}, &conn);
}

void OpenAvailablePrograms(db::Recordset& rs, db::Connection& conn, int arrangementId,
                           const QVariant& unitId) {
    // The arrangement id is bound twice: for the program's own arrangement and for the pairings of
    // the unit. The test for a general unit group looks at pairings of any arrangement. The unit
    // is matched through ODDELKI_V_SKUPINI, so a larger group containing it also rules a program
    // out. Programs with ID_IZBIRNEGA_NABORA set stay on offer even when followed, and a Null unit
    // withholds none.
    core::OpenRecordset(
        rs,
        QStringLiteral("SELECT P.ID AS ID_PROGRAMA, P.OZNAKA AS OZNAKA_PROGRAMA FROM PROGRAMI P "
                       "WHERE P.ID_RAZ_PREDMETNIKA = ? AND ") +
            kGeneralLine +
            " AND EXISTS (SELECT 1 FROM PROGRAM_SKUPINE PS "
            "JOIN SKUPINE_ODDELKOV SO ON SO.ID = PS.ID_SKUPINE_ODDELKOV "
            "WHERE PS.ID_PROGRAMA = P.ID AND SO.ID_RAZ_PREDMETNIKA IS NULL) "
            "AND NOT (P.ID_IZBIRNEGA_NABORA IS NULL AND EXISTS (SELECT 1 FROM PROGRAM_SKUPINE PS "
            "JOIN ODDELKI_V_SKUPINI M ON M.ID_SKUPINE = PS.ID_SKUPINE_ODDELKOV "
            "WHERE PS.ID_PROGRAMA = P.ID AND PS.ID_PREDMETNIKA = ? AND M.ID_ODDELKA = ?)) "
            "ORDER BY P.OZNAKA COLLATE LOCALE",
        QVariantList{arrangementId, arrangementId, unitId}, &conn);
}

// The unit's id is written as the group id, which is how OpenUnitPrograms reads it back.
void SaveUnitPrograms(db::Connection& conn, int arrangementId, const QVariant& unitId,
                      const QStringList& added, const QStringList& removed) {
    QVector<Pairing> in;
    QVector<Pairing> out;
    for (const QString& id : added) in.push_back({id.toInt(), unitId});
    for (const QString& id : removed) out.push_back({id.toInt(), unitId});
    savePairings(conn, arrangementId, in, out);
}

core::Outcome CheckPairingRemoval(db::Connection& conn, int arrangementId,
                                  const QVariant& programId, const QVariant& groupId,
                                  PairingRemoval removal, bool confirmed) {
    const bool unit = removal == PairingRemoval::Unit;
    // Scheduled lessons are tested before confirmed is looked at, so an agreed removal is still
    // refused when the count is, say, 3.
    if (ScheduledPairingLessons(conn, arrangementId, programId, groupId) > 0)
        return core::Outcome::refused(
            unit
                ? QStringLiteral("The unit cannot be deleted. It appears in a scheduled timetable.")
                : QStringLiteral(
                      "The program cannot be deleted. It appears in a scheduled timetable."));
    // Here unchanged() means go ahead: nothing has been written, and the delete is left to the
    // caller. Once confirmed, the second query is skipped.
    if (confirmed || !PairingHasArrangementRows(conn, arrangementId, programId, groupId))
        return core::Outcome::unchanged();
    return core::Outcome::ask(
        unit ? QStringLiteral("Confirm removal of unit from program.")
             : QStringLiteral("Confirm removal of program."),
        QStringLiteral("Subjects from this program will be deleted from arrangement and "
                       "timetables!"));
}

}  // namespace dd::arrangements
