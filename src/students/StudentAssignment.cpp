/*
 * Builds the lists for placing students in elective groups and carries out the two changes to
 * those places. The ids of one list fit the next: UCENCI_ODDELKA_ID of a student row is the
 * membershipId of the other two, and IDPrograma of a group row is the programId of the subject
 * list. The SQL fragments at the top are shared so that labels, joins and choice marks are formed
 * the same way in each query. The changes are put together from the helpers of
 * StudentElectiveRows.h, whose order matters in SaveGroupAssignment.
 */
#include "students/StudentAssignment.h"

#include <QStringList>

#include "core/MBaza.h"
#include "core/PersonNames.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::students {

namespace {

// A member's label: the elective set's prefix and "-" when it has one, then the subject's.
constexpr const char* kMemberLabel =
    "(CASE WHEN COALESCE(IZBIRNI_NABORI.PREDPONA, '') = '' THEN '' "
    "ELSE IZBIRNI_NABORI.PREDPONA || '-' END || PREDMETI.OZNAKA)";

// A member with its subject, elective subject and set, for a FROM clause.
constexpr const char* kMemberSubjects =
    "PREDMETI_V_SKUPINI INNER JOIN PREDMETI ON PREDMETI.ID = PREDMETI_V_SKUPINI.ID_PREDMETA "
    "LEFT JOIN IZBIRNI_PREDMETI "
    "ON IZBIRNI_PREDMETI.ID = PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA "
    "LEFT JOIN IZBIRNI_NABORI ON IZBIRNI_NABORI.ID = IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA";

// The assigned count per student (the rows of StudentElectiveRows.h), for a FROM clause.
constexpr const char* kAssignedPerStudent =
    "(SELECT KSV_UCENCI_PREDMETA.ID_UCENCA AS ID_UCENCA, COUNT(*) AS SteviloDodeljenih "
    "FROM KSV_UCENCI_PREDMETA INNER JOIN PREDMETI_V_SKUPINI "
    "ON PREDMETI_V_SKUPINI.ID = KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI "
    "INNER JOIN PROGRAMI ON PROGRAMI.ID = KSV_UCENCI_PREDMETA.ID_PROGRAMA "
    "WHERE KSV_UCENCI_PREDMETA.ID_PREDMETNIKA = :arrangement "
    "AND PREDMETI_V_SKUPINI.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL "
    "AND PROGRAMI.ID_RAZ_PREDMETNIKA = :arrangement AND PROGRAMI.ID_IZBIRNEGA_NABORA IS NOT NULL "
    "GROUP BY KSV_UCENCI_PREDMETA.ID_UCENCA) AS Q2";

// The mark of a choice: chosen (the text) when a choice (IZBIRNI_PREDMETI_UCENCI as U) that
// meets whose, of an elective subject (IZBIRNI_PREDMETI as C) that meets match, has TIP 'I';
// reserve when such a choice has another TIP; else empty.
QString choiceMark(const QString& whose, const QString& match, const QString& chosen,
                   const QString& reserve) {
    // All arguments become part of the SQL text, so they must be fixed SQL or marks from this
    // code, with values left as named parameters. The subquery stays open at its end so that the
    // TIP condition can be appended; a bare OR in whose or match would therefore change its
    // meaning.
    const QString choices =
        "SELECT 1 FROM IZBIRNI_PREDMETI_UCENCI AS U INNER JOIN IZBIRNI_PREDMETI AS C "
        "ON C.ID = U.ID_IZBIRNEGA_PREDMETA WHERE " +
        whose + " AND " + match;
    // The second EXISTS has no TIP test: it means reserve only because the first WHEN has already
    // caught every case with an 'I'. With one choice of TIP 'I' and another of a different TIP,
    // the result is the chosen mark.
    return "(CASE WHEN EXISTS (" + choices + " AND U.TIP = 'I') THEN '" + chosen +
           "' WHEN EXISTS (" + choices + ") THEN '" + reserve + "' ELSE '' END)";
}

}  // namespace

void OpenAssignmentStudents(db::Connection& conn, db::Recordset& rs, int arrangementId,
                            bool differencesOnly) {
    // Counts per membership, while Q2 counts per student. A student with two memberships, 3 and 1
    // selected subjects and 3 assignments gives the rows 3/3 and 1/3, and the second counts as a
    // difference. The inner joins leave out memberships without a selected subject.
    const QString selected =
        "(SELECT KSV_UCENCI_ODDELKA.ID_UCENCA AS ID_UCENCA, "
        "KSV_UCENCI_ODDELKA.ID AS UCENCI_ODDELKA_ID, ODDELKI.OZNAKA AS OznakaOddelka, "
        "COUNT(*) AS SteviloIzbranih FROM KSV_UCENCI_ODDELKA "
        "INNER JOIN ODDELKI ON ODDELKI.ID = KSV_UCENCI_ODDELKA.ID_ODDELKA "
        "INNER JOIN IZBIRNI_PREDMETI_UCENCI "
        "ON IZBIRNI_PREDMETI_UCENCI.ID_UCENCI_ODDELKA = KSV_UCENCI_ODDELKA.ID "
        "WHERE KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = :arrangement "
        "AND IZBIRNI_PREDMETI_UCENCI.TIP = 'I' "
        "GROUP BY KSV_UCENCI_ODDELKA.ID_UCENCA, KSV_UCENCI_ODDELKA.ID, ODDELKI.OZNAKA) AS Q1";
    // The text of ShownNamesJoin is set directly between two pieces of SQL, so it has to bring its
    // own spaces and the alias Names. Q2 is joined with LEFT JOIN to keep students without any
    // assignment.
    QString sql = "SELECT KSV_UCENEC.ID AS ID, Q1.OznakaOddelka AS OznakaOddelka, "
                  "Q1.UCENCI_ODDELKA_ID AS UCENCI_ODDELKA_ID, "
                  "Names.ShownName AS PriimekIme, Q1.SteviloIzbranih AS SteviloIzbranih, "
                  "Q2.SteviloDodeljenih AS SteviloDodeljenih, KSV_UCENEC.OZNAKA AS OZNAKA "
                  "FROM KSV_UCENEC" +
                  core::ShownNamesJoin(QStringLiteral("KSV_UCENEC")) + "INNER JOIN " +
                  selected + " ON Q1.ID_UCENCA = KSV_UCENEC.ID LEFT JOIN " +
                  QString::fromLatin1(kAssignedPerStudent) + " ON Q2.ID_UCENCA = KSV_UCENEC.ID";
    // The Null test is needed because 3 <> NULL is not true in SQL; without it, students with no
    // assignment at all would drop out of the differences.
    if (differencesOnly)
        sql += " WHERE Q1.SteviloIzbranih <> Q2.SteviloDodeljenih OR Q2.SteviloDodeljenih IS NULL";
    // The two ids settle ties, so students with the same shown name keep a fixed order.
    sql += " ORDER BY PriimekIme COLLATE LOCALE, KSV_UCENEC.ID, Q1.UCENCI_ODDELKA_ID";
    core::OpenRecordset(rs, sql, QVariantMap{{":arrangement", arrangementId}}, &conn);
}

void OpenStudentGroups(db::Connection& conn, db::Recordset& rs, int arrangementId,
                       const QVariant& studentId, const QVariant& membershipId) {
    // What the student attends, per program: the rows on first-cycle members.
    const QString attended =
        "(SELECT KSV_UCENCI_PREDMETA.ID_PROGRAMA AS ID_PROGRAMA, "
        "PREDMETI_V_SKUPINI.ID_PREDMETA AS IDPredmeta, "
        "PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA AS IDIzbirnegaPredmeta, PREDMETI.TIP AS Tip, " +
        QString::fromLatin1(kMemberLabel) +
        " AS OznakaPre FROM " + QString::fromLatin1(kMemberSubjects) +
        " INNER JOIN KSV_UCENCI_PREDMETA "
        "ON KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI = PREDMETI_V_SKUPINI.ID "
        "WHERE KSV_UCENCI_PREDMETA.ID_UCENCA = :student "
        "AND KSV_UCENCI_PREDMETA.ID_PREDMETNIKA = :arrangement "
        "AND PREDMETI_V_SKUPINI.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL) AS A";
    // Refers to the PROGRAMI row of the outer query, so it is evaluated for each program. It
    // compares subjects, not elective subjects: a choice of the same subject made through another
    // set counts too.
    const QString groupSubject =
        "C.ID_PREDMETA IN (SELECT M.ID_PREDMETA FROM PREDMETI_V_SKUPINI AS M "
        "INNER JOIN SKUPINE_PREDMETOV AS G ON G.ID = M.ID_SKUPINE "
        "WHERE G.ID_IZBIRNEGA_PROGRAMA = PROGRAMI.ID)";
    const QString onMembership = QStringLiteral("U.ID_UCENCI_ODDELKA = :membership");
    // Covers all memberships of the student, so Mozno can be marked by a choice that IZbira,
    // limited to the one membership, does not see.
    const QString anyMembership = QStringLiteral(
        "U.ID_UCENCI_ODDELKA IN (SELECT ID FROM KSV_UCENCI_ODDELKA WHERE ID_UCENCA = :student)");
    // The LEFT JOIN keeps programs where the student attends nothing: the columns from A are Null
    // and IZbira is empty, but Mozno can still show "s" or "r". Each attended subject is repeated
    // per turn, so one subject in a program with two turns gives two rows. The unit condition is
    // an EXISTS so that a student with two units in the same unit group does not double them.
    const QString sql =
        "SELECT DISTINCT A.IDPredmeta AS IDPredmeta, A.IDIzbirnegaPredmeta AS IDIzbirnegaPredmeta, "
        "A.Tip AS Tip, PROGRAMI.ID AS ID_IZBIRNEGA_PROGRAMA, PROGRAMI.ID AS IDPrograma, "
        "A.OznakaPre AS OznakaPre, SKUPINE_ODDELKOV.OZNAKA AS OznakaSkuPre, "
        "SKUPINE_ODDELKOV.ID AS IDSkupineOddelkov, T.ID_TURNUSA AS ID_TURNUSA, " +
        choiceMark(onMembership, "C.ID = A.IDIzbirnegaPredmeta", "S", "R") + " AS IZbira, " +
        choiceMark(anyMembership, groupSubject, "s", "r") + " AS Mozno, PROGRAMI.OZNAKA AS OznakaPrograma "
        "FROM PROGRAMI INNER JOIN SKUPINE_ODDELKOV "
        "ON SKUPINE_ODDELKOV.ID_IZBIRNEGA_PROGRAMA = PROGRAMI.ID "
        "INNER JOIN (SELECT DISTINCT ID_PROGRAMA, ID_TURNUSA FROM PREDMETI_V_PROGRAMU) AS T "
        "ON T.ID_PROGRAMA = PROGRAMI.ID "
        "LEFT JOIN " +
        attended +
        " ON A.ID_PROGRAMA = PROGRAMI.ID "
        "WHERE PROGRAMI.ID_RAZ_PREDMETNIKA = :arrangement "
        "AND PROGRAMI.ID_IZBIRNEGA_NABORA IS NOT NULL AND EXISTS (SELECT 1 FROM "
        "ODDELKI_V_SKUPINI INNER JOIN KSV_UCENCI_ODDELKA "
        "ON KSV_UCENCI_ODDELKA.ID_ODDELKA = ODDELKI_V_SKUPINI.ID_ODDELKA "
        "WHERE ODDELKI_V_SKUPINI.ID_SKUPINE = SKUPINE_ODDELKOV.ID "
        "AND KSV_UCENCI_ODDELKA.ID_UCENCA = :student "
        "AND KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = :arrangement) "
        "ORDER BY PROGRAMI.OZNAKA COLLATE LOCALE, OznakaPre COLLATE LOCALE, PROGRAMI.ID, "
        "T.ID_TURNUSA";
    // The placeholders occur several times in the text but are bound once by name; a renamed one
    // must change in every fragment above.
    core::OpenRecordset(rs, sql,
                        QVariantMap{{":arrangement", arrangementId},
                                    {":student", studentId},
                                    {":membership", membershipId}},
                        &conn);
}

void OpenGroupSubjects(db::Connection& conn, db::Recordset& rs, const QVariant& programId,
                       const QVariant& membershipId) {
    // Matches by subject, so the mark also appears when the membership chose this subject through
    // a different set than the member's.
    const QString mark = choiceMark(QStringLiteral("U.ID_UCENCI_ODDELKA = :membership"),
                                    "C.ID_PREDMETA = PREDMETI_V_SKUPINI.ID_PREDMETA", "S", "R");
    // The sort maps "S" to 0, "R" to 1 and the empty mark to 2, since sorting the marks as text
    // would put the empty ones first. SteviloUcencev is a subquery, so a member without students
    // still appears, with 0.
    const QString sql =
        "SELECT " + QString::fromLatin1(kMemberLabel) +
        " AS OZNAKA, PREDMETI_V_SKUPINI.ID_PREDMETA AS IDPredmeta, "
        "PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA AS ID_IZBIRNEGA_PREDMETA, "
        "PREDMETI_V_SKUPINI.ID AS IDPreVSku, (SELECT COUNT(*) FROM KSV_UCENCI_PREDMETA "
        "WHERE KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI = PREDMETI_V_SKUPINI.ID) "
        "AS SteviloUcencev, " +
        mark + " AS TipPredmeta FROM " + QString::fromLatin1(kMemberSubjects) +
        " INNER JOIN SKUPINE_PREDMETOV ON SKUPINE_PREDMETOV.ID = PREDMETI_V_SKUPINI.ID_SKUPINE "
        "WHERE SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA = :program "
        "AND PREDMETI_V_SKUPINI.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL "
        "ORDER BY CASE TipPredmeta WHEN 'S' THEN 0 WHEN 'R' THEN 1 ELSE 2 END, "
        "PREDMETI.OZNAKA COLLATE LOCALE, PREDMETI_V_SKUPINI.ID";
    core::OpenRecordset(rs, sql, QVariantMap{{":program", programId}, {":membership", membershipId}},
                        &conn);
}

// The two empty strings become blank lines that set the group and the counts apart from the
// student's details.
QString StudentAssignmentText(const StudentAssignmentInfo& info) {
    return QStringList{"Elective group: " + info.group,
                       QString(),
                       info.name,
                       "Label: " + info.label,
                       "Unit: " + info.unit,
                       QString(),
                       "Number of selected: " + QString::number(info.selected),
                       "Number of assigned: " + QString::number(info.assigned)}
        .join(QStringLiteral("\r\n"));
}

core::Outcome SaveGroupAssignment(db::Connection& conn, int arrangementId,
                                  const GroupAssignment& a) {
    // A negative id such as -1 means no subject, just as an invalid or Null one does; the call
    // then only takes the student out of the group.
    const bool chosen = a.place.memberId.isValid() && !a.place.memberId.isNull() &&
                        a.place.memberId.toInt() >= 0;
    db::Transaction transaction(conn);
    // Runs in both cases and first, so a new subject replaces the old one in this group, and the
    // place given up here is no longer held when MakeRoomForAssignment looks at the student's
    // assignments.
    RemoveStudentFromGroup(conn, arrangementId, a.place.unitGroupId, a.studentId);
    if (chosen) {
        // Also comes before making room: a place freed here may spare the student from giving up
        // another assignment.
        RemoveElectiveSubjectOfStudent(conn, arrangementId, a.studentId, a.electiveSubjectId);
        // Must precede the adding, or the new place would itself be among the assignments
        // considered.
        MakeRoomForAssignment(conn, arrangementId, a.studentId);
        AddStudentToMember(conn, arrangementId, a.place, a.studentId);
    }
    transaction.commit();
    return core::Outcome::saved(a.studentId);
}

// Meant to be called twice: the first call, with confirmed false, touches no data and returns the
// question; the second repeats the same ids with confirmed true. The Saved outcome carries the
// student's id and does not tell whether any row was there to delete.
core::Outcome RemoveFromGroup(db::Connection& conn, int arrangementId, const QVariant& unitGroupId,
                              const QVariant& studentId, bool confirmed) {
    if (!confirmed) return core::Outcome::ask(QString::fromLatin1(kTextConfirmGroupRemoval));
    RemoveStudentFromGroup(conn, arrangementId, unitGroupId, studentId);
    return core::Outcome::saved(studentId);
}

}  // namespace dd::students
