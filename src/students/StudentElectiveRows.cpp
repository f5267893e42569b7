/*
 * Counts, adds and deletes a student's elective rows with SQL over the connection the caller
 * passes in. The counts decide whether an old assignment has to go: MakeRoomForAssignment compares
 * them and deletes one assignment when the student is already full, so it belongs before
 * AddStudentToMember. The functions keep no state between calls and begin no transaction, so a
 * caller that combines them must hold one around the whole sequence.
 */
#include "students/StudentElectiveRows.h"

#include "platform/db/Connection.h"

namespace dd::students {

namespace {

// The rows the assigned count counts, for a WHERE clause with the student and the
// arrangement bound twice (:student, :arrangement).
constexpr const char* kCountedRows =
    "FROM KSV_UCENCI_PREDMETA INNER JOIN PREDMETI_V_SKUPINI "
    "ON PREDMETI_V_SKUPINI.ID = KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI "
    "INNER JOIN PROGRAMI ON PROGRAMI.ID = KSV_UCENCI_PREDMETA.ID_PROGRAMA "
    "WHERE KSV_UCENCI_PREDMETA.ID_UCENCA = :student "
    "AND KSV_UCENCI_PREDMETA.ID_PREDMETNIKA = :arrangement "
    "AND PREDMETI_V_SKUPINI.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL "
    "AND PROGRAMI.ID_RAZ_PREDMETNIKA = :arrangement AND PROGRAMI.ID_IZBIRNEGA_NABORA IS NOT NULL";

// One named map serves queries that use :arrangement once or twice, so the counts and the MIN
// query below bind the same keys.
QVariantMap studentOf(int arrangementId, const QVariant& studentId) {
    return {{":student", studentId}, {":arrangement", arrangementId}};
}

}  // namespace

int SelectedElectiveCount(db::Connection& conn, int arrangementId, const QVariant& studentId) {
    return conn
        .scalar("SELECT COUNT(*) FROM IZBIRNI_PREDMETI_UCENCI INNER JOIN KSV_UCENCI_ODDELKA "
                "ON KSV_UCENCI_ODDELKA.ID = IZBIRNI_PREDMETI_UCENCI.ID_UCENCI_ODDELKA "
                "WHERE KSV_UCENCI_ODDELKA.ID_UCENCA = :student "
                "AND KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = :arrangement "
                "AND IZBIRNI_PREDMETI_UCENCI.TIP = 'I'",
                studentOf(arrangementId, studentId))
        .toInt();
}

int AssignedElectiveCount(db::Connection& conn, int arrangementId, const QVariant& studentId) {
    return conn
        .scalar("SELECT COUNT(*) " + QString::fromLatin1(kCountedRows),
                studentOf(arrangementId, studentId))
        .toInt();
}

// Looks at a single membership row, while SelectedElectiveCount sums over the student's
// memberships of the arrangement.
int SelectedOnMembership(db::Connection& conn, const QVariant& membershipId) {
    return conn
        .scalar("SELECT COUNT(*) FROM IZBIRNI_PREDMETI_UCENCI "
                "WHERE ID_UCENCI_ODDELKA = ? AND TIP = 'I'",
                {membershipId})
        .toInt();
}

bool MakeRoomForAssignment(db::Connection& conn, int arrangementId, const QVariant& studentId) {
    const int assigned = AssignedElectiveCount(conn, arrangementId, studentId);
    // With 3 selected and 2 assigned there is still room and nothing is deleted; with 2 and 2 one
    // assignment goes. The test for at least one also ensures that the MIN below finds a row, even
    // when nothing is selected.
    if (assigned < 1 || assigned < SelectedElectiveCount(conn, arrangementId, studentId))
        return false;
    const QVariantMap keys = studentOf(arrangementId, studentId);
    const QVariant given = conn.scalar(
        "SELECT MIN(KSV_UCENCI_PREDMETA.ID) " + QString::fromLatin1(kCountedRows), keys);
    // The member has to be read before the deletes, because the row that names it is itself
    // deleted last.
    const QVariant member =
        conn.scalar("SELECT ID_PREDMETI_V_SKUPINI FROM KSV_UCENCI_PREDMETA WHERE ID = ?", {given});
    // The rows of the later cycles hang on the child members, not on the given row, so they are
    // found through the parent member.
    conn.execute(
        "DELETE FROM KSV_UCENCI_PREDMETA WHERE ID_UCENCA = ? AND ID_PREDMETI_V_SKUPINI IN "
        "(SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_NADREJENEGA_PREDMETA_V_SKUPINI = ?)",
        {studentId, member});
    conn.execute("DELETE FROM KSV_UCENCI_PREDMETA WHERE ID = ?", {given});
    return true;
}

// Returns the sum of both inserts: a member with two child members gives 3.
int AddStudentToMember(db::Connection& conn, int arrangementId, const ElectivePlace& place,
                       const QVariant& studentId) {
    const QVariantMap row{{":group", place.unitGroupId},  {":arrangement", arrangementId},
                          {":program", place.programId},  {":member", place.memberId},
                          {":turn", place.turnId},        {":student", studentId}};
    int written = conn.execute(
        "INSERT INTO KSV_UCENCI_PREDMETA (ID_SKUPINE_ODDELKOV, ID_PREDMETNIKA, ID_PROGRAMA, "
        "ID_PREDMETI_V_SKUPINI, ID_TURNUSA, ID_UCENCA) "
        "VALUES (:group, :arrangement, :program, :member, :turn, :student)",
        row);
    // Here :member is the filter for the parent and the selected ID takes its place in the row, so
    // the same map fits both statements. A member without children adds nothing.
    written += conn.execute(
        "INSERT INTO KSV_UCENCI_PREDMETA (ID_SKUPINE_ODDELKOV, ID_PREDMETNIKA, ID_PROGRAMA, "
        "ID_PREDMETI_V_SKUPINI, ID_TURNUSA, ID_UCENCA) "
        "SELECT :group, :arrangement, :program, ID, :turn, :student FROM PREDMETI_V_SKUPINI "
        "WHERE ID_NADREJENEGA_PREDMETA_V_SKUPINI = :member ORDER BY ID",
        row);
    return written;
}

int RemoveStudentFromGroup(db::Connection& conn, int arrangementId, const QVariant& unitGroupId,
                           const QVariant& studentId) {
    return conn.execute(
        "DELETE FROM KSV_UCENCI_PREDMETA WHERE ID_SKUPINE_ODDELKOV = ? AND ID_PREDMETNIKA = ? "
        "AND ID_UCENCA = ?",
        {unitGroupId, arrangementId, studentId});
}

// The subquery does not ask for a parent, so first-cycle and child members that carry the elective
// subject both match.
int RemoveElectiveSubjectOfStudent(db::Connection& conn, int arrangementId,
                                   const QVariant& studentId, const QVariant& electiveSubjectId) {
    return conn.execute(
        "DELETE FROM KSV_UCENCI_PREDMETA WHERE ID_UCENCA = ? AND ID_PREDMETNIKA = ? "
        "AND ID_PREDMETI_V_SKUPINI IN "
        "(SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_IZBIRNEGA_PREDMETA = ?)",
        {studentId, arrangementId, electiveSubjectId});
}

}  // namespace dd::students
