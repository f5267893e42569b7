/*
 * Lists the elective subjects of an arrangement, shows who attends one and who could be moved into
 * it, and writes the moves. ElectiveSubjectRowOf takes the key from the list's current row, and
 * keys() turns it into the named values the statements share. OpenOfferedStudents puts the SQL
 * fragments together according to the filters. The save changes first-cycle rows through the
 * helpers of StudentElectiveRows and then derives the later-cycle rows again, all in one
 * transaction.
 */
#include "students/SubjectAssignment.h"

#include "core/MBaza.h"
#include "core/PersonNames.h"
#include "core/StudentSql.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "students/StudentElectiveRows.h"

namespace dd::students {

namespace {

// The set's prefix and "-" before the subject's label, nothing without a prefix.
const char* const kPrefixedLabel =
    "CASE WHEN IZBIRNI_NABORI.PREDPONA IS NULL OR IZBIRNI_NABORI.PREDPONA = '' THEN '' "
    "ELSE IZBIRNI_NABORI.PREDPONA || '-' END || QPredmetiUcenci.OznakaPre";

// The choices of the unit row KSV_UCENCI_ODDELKA of elective subjects with the subject :X.
const char* const kChoicesOfSubject =
    "FROM IZBIRNI_PREDMETI_UCENCI C INNER JOIN IZBIRNI_PREDMETI CP "
    "ON C.ID_IZBIRNEGA_PREDMETA = CP.ID "
    "WHERE C.ID_UCENCI_ODDELKA = KSV_UCENCI_ODDELKA.ID AND CP.ID_PREDMETA = :X";

// "S" chosen, "R" reserve, a blank for none, "-", the unit, "-", the name (of
// core::ShownNamesJoin: two students of one name told apart by their labels).
QString studentItem() {
    // The count is tested first because SUM over no rows is NULL, and a student without a choice
    // would then fall through to 'R'. C.TIP = 'I' yields 1 or 0: one chosen and one reserve entry
    // sum to 1 and give 'S', a lone reserve gives 0 and 'R'. The subquery reads KSV_UCENCI_ODDELKA
    // and :X, so the outer statement must join that table and bind X. A reserve in unit 1A reads
    // "R-1A-Ana".
    return QString(
               "(SELECT CASE WHEN COUNT(*) = 0 THEN ' ' WHEN SUM(C.TIP = 'I') > 0 THEN 'S' "
               "ELSE 'R' END ") +
           kChoicesOfSubject + ") || '-' || ODDELKI.OZNAKA || '-' || Names.ShownName AS UCENEC";
}

// Stands in for a missing id with -1, which finds no row as long as the tables hold no such id.
QVariant orNone(const QVariant& id) {
    return id.isValid() && !id.isNull() ? id : QVariant(-1);
}

// One map serves all the statements here. A statement may use only some of the names and may
// repeat one, as the filters do with :A. A new placeholder in a fragment needs its entry in this
// map.
QVariantMap keys(int arrangementId, const ElectiveSubjectRow& row) {
    return {{"A", arrangementId},
            {"G", orNone(row.unitGroupId)},
            {"P", orNone(row.programId)},
            {"M", orNone(row.memberId)},
            {"T", orNone(row.turnId)},
            {"F", orNone(row.subjectGroupId)},
            {"E", orNone(row.electiveSubjectId)},
            {"X", orNone(row.subjectId)}};
}

// The students attending anywhere in the arrangement an elective member of the subject, and
// those attending any member of the row's subject group in its unit group, program and turn.
const char* const kFreeOnly =
    " AND KSV_UCENEC.ID NOT IN (SELECT K.ID_UCENCA FROM KSV_UCENCI_PREDMETA K "
    "INNER JOIN PROGRAMI ON K.ID_PROGRAMA = PROGRAMI.ID "
    "INNER JOIN PREDMETI_V_SKUPINI M ON K.ID_PREDMETI_V_SKUPINI = M.ID "
    "WHERE PROGRAMI.ID_IZBIRNEGA_NABORA IS NOT NULL AND K.ID_PREDMETNIKA = :A "
    "AND M.ID_PREDMETA = :X AND K.ID_UCENCA IS NOT NULL) "
    "AND KSV_UCENEC.ID NOT IN (SELECT K.ID_UCENCA FROM KSV_UCENCI_PREDMETA K "
    "INNER JOIN PREDMETI_V_SKUPINI M ON K.ID_PREDMETI_V_SKUPINI = M.ID "
    "WHERE K.ID_SKUPINE_ODDELKOV = :G AND K.ID_PREDMETNIKA = :A AND K.ID_PROGRAMA = :P "
    "AND K.ID_TURNUSA = :T AND M.ID_SKUPINE = :F AND K.ID_UCENCA IS NOT NULL) ";

// The students attending the elective subject in a unit group where its rows number at most
// its minimum, and those attending in the row's unit group a member whose students there
// number at most the minimum of an elective subject of the arrangement with its subject.
const char* const kMoreThanMin =
    " AND KSV_UCENEC.ID NOT IN (SELECT K.ID_UCENCA FROM KSV_UCENCI_PREDMETA K "
    "INNER JOIN PREDMETI_V_SKUPINI M ON K.ID_PREDMETI_V_SKUPINI = M.ID "
    "WHERE M.ID_IZBIRNEGA_PREDMETA = :E AND K.ID_UCENCA IS NOT NULL "
    "AND (SELECT COUNT(*) FROM KSV_UCENCI_PREDMETA K1 INNER JOIN PREDMETI_V_SKUPINI M1 "
    "ON K1.ID_PREDMETI_V_SKUPINI = M1.ID WHERE K1.ID_SKUPINE_ODDELKOV = K.ID_SKUPINE_ODDELKOV "
    "AND M1.ID_IZBIRNEGA_PREDMETA = :E) "
    "<= (SELECT NORMATIV_MIN FROM IZBIRNI_PREDMETI WHERE ID = :E)) "
    "AND KSV_UCENEC.ID NOT IN (SELECT K.ID_UCENCA FROM KSV_UCENCI_PREDMETA K "
    "INNER JOIN PREDMETI_V_SKUPINI M ON K.ID_PREDMETI_V_SKUPINI = M.ID "
    "WHERE K.ID_SKUPINE_ODDELKOV = :G AND K.ID_UCENCA IS NOT NULL "
    "AND (SELECT COUNT(*) FROM KSV_UCENCI_PREDMETA K2 WHERE K2.ID_SKUPINE_ODDELKOV = :G "
    "AND K2.ID_PREDMETI_V_SKUPINI = K.ID_PREDMETI_V_SKUPINI) "
    "<= (SELECT MAX(IP.NORMATIV_MIN) FROM IZBIRNI_PREDMETI IP INNER JOIN IZBIRNI_NABORI N "
    "ON IP.ID_IZBIRNEGA_NABORA = N.ID WHERE N.ID_RAZ_PREDMETNIKA = :A "
    "AND IP.ID_PREDMETA = M.ID_PREDMETA)) ";

// The students of the arrangement whose first-cycle elective rows are fewer than their
// chosen subjects, or who chose and have none.
const char* const kUnassignedOnly =
    " AND KSV_UCENEC.ID IN (SELECT Q2.ID_UCENCA FROM "
    "(SELECT KO.ID_UCENCA, COUNT(*) AS SteviloIzbranih FROM KSV_UCENCI_ODDELKA KO "
    "INNER JOIN IZBIRNI_PREDMETI_UCENCI S ON S.ID_UCENCI_ODDELKA = KO.ID "
    "WHERE KO.ID_PREDMETNIKA = :A AND S.TIP = 'I' GROUP BY KO.ID_UCENCA) Q2 LEFT JOIN "
    "(SELECT K.ID_UCENCA, COUNT(*) AS SteviloDodeljenih FROM KSV_UCENCI_PREDMETA K "
    "INNER JOIN PREDMETI_V_SKUPINI M ON K.ID_PREDMETI_V_SKUPINI = M.ID "
    "INNER JOIN PROGRAMI ON K.ID_PROGRAMA = PROGRAMI.ID "
    "WHERE K.ID_PREDMETNIKA = :A AND M.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL "
    "AND PROGRAMI.ID_IZBIRNEGA_NABORA IS NOT NULL GROUP BY K.ID_UCENCA) Q1 "
    "ON Q1.ID_UCENCA = Q2.ID_UCENCA "
    "WHERE Q1.SteviloDodeljenih < Q2.SteviloIzbranih "
    "OR (Q1.SteviloDodeljenih IS NULL AND Q2.SteviloIzbranih > 0)) ";

}  // namespace

// The recordset has to carry the columns of OpenElectiveSubjectList, as they are read without a
// hasField test. The values follow the field order of ElectiveSubjectRow; being all QVariant,
// swapped ones would compile unnoticed.
ElectiveSubjectRow ElectiveSubjectRowOf(const db::Recordset& rs) {
    if (!rs.isOpen() || !rs.hasCurrentRow()) return {};
    return {rs.value("ID_SkuOdd"),  rs.value("ID_PROGRAMA"), rs.value("ID_PreVSku"),
            rs.value("ID_Turnusa"), rs.value("ID_SkuPre"),   rs.value("ID_IZBIRNEGA_PREDMETA"),
            rs.value("ID_PREDMETA")};
}

// A null ID_NADREJENEGAPREVSKU keeps the first cycle only, since later-cycle members point to a
// parent member. The teacher comes through LEFT JOINs and may be missing, whereas the elective
// subject and its set are INNER joined, so a member without them does not appear.
void OpenElectiveSubjectList(db::Connection& conn, db::Recordset& rs, int arrangementId) {
    // One expression serves as the column and as the first sort key, so the list is ordered by the
    // text it shows. Prefix N and label FIZ give "N-FIZ"; an empty or null prefix gives "FIZ".
    const QString label = QString::fromLatin1(kPrefixedLabel);
    core::OpenRecordset(
        rs,
        "SELECT QPredmetiUcenci.ID_PREDMETA, QPredmetiUcenci.JeOddelek, "
        "QPredmetiUcenci.OznakaSkuOdd, QPredmetiUcenci.OznakaSkuPre, " +
            label +
            " AS OznakaPre, QPredmetiUcenci.OznakaTurnusa, Names.ShownName AS Ucitelj, "
            "QPredmetiUcenci.ID_PreVSku, QPredmetiUcenci.ID_SkuOdd, QPredmetiUcenci.ID_PROGRAMA, QPredmetiUcenci.ID_PREDMETNIKA, "
            "QPredmetiUcenci.ID_TURNUSA AS ID_Turnusa, QPredmetiUcenci.ID_SkuPre, "
            "QPredmetiUcenci.ID_IZBIRNEGA_PREDMETA, IZBIRNI_NABORI.PREDPONA AS Predpona FROM" +
            core::SubjectRowsSql() +
            "LEFT JOIN RAZPORED ON QPredmetiUcenci.ID_PREDMETNIKA = RAZPORED.ID_PREDMETNIKA "
            "AND QPredmetiUcenci.ID_SkuOdd = RAZPORED.ID_SKUPINE_ODDELKOV "
            "AND QPredmetiUcenci.ID_PROGRAMA = RAZPORED.ID_PROGRAMA "
            "AND QPredmetiUcenci.ID_PreVSku = RAZPORED.ID_PREDMETI_V_SKUPINI "
            "LEFT JOIN UCITELJI ON UCITELJI.ID = RAZPORED.ID_UCITELJA" +
            core::ShownNamesJoin(QStringLiteral("UCITELJI"), true) +
            "INNER JOIN IZBIRNI_PREDMETI "
            "ON QPredmetiUcenci.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID "
            "INNER JOIN IZBIRNI_NABORI ON IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA = IZBIRNI_NABORI.ID "
            "WHERE QPredmetiUcenci.ID_PREDMETNIKA = ? AND QPredmetiUcenci.NiIzbirni = 0 "
            "AND QPredmetiUcenci.ID_IZBIRNEGA_NABORA IS NOT NULL "
            "AND QPredmetiUcenci.ID_NADREJENEGAPREVSKU IS NULL "
            "ORDER BY " +
            label + " COLLATE LOCALE, QPredmetiUcenci.OznakaSkuOdd COLLATE LOCALE",
        QVariantList{arrangementId}, &conn);
}

QString ElectiveSubjectTitle(const db::Recordset& rs) {
    QString title = QStringLiteral("Students of subjects: ") +
                    core::JoinCodeName(core::FieldValue(rs, "OznakaSkuPre"),
                                       core::FieldValue(rs, "OznakaPre")) +
                    QStringLiteral("    Turn ") + core::FieldValue(rs, "OznakaTurnusa").toString();
    // A null teacher becomes an empty text, and the title then ends after the turn without a pair
    // of empty brackets.
    const QString teacher = core::FieldValue(rs, "Ucitelj").toString();
    if (!teacher.isEmpty()) title += QStringLiteral("    (") + teacher + QLatin1Char(')');
    return title;
}

// The unit row is joined for the same arrangement because studentItem() takes both the choice and
// the unit label from it. A student who attends but has no unit in the arrangement is therefore
// not listed. DISTINCT folds repeated attendance rows into one item.
void OpenAttendingStudents(db::Connection& conn, db::Recordset& rs, int arrangementId,
                           const ElectiveSubjectRow& row) {
    core::OpenRecordset(
        rs,
        "SELECT DISTINCT " + studentItem() +
            ", KSV_UCENEC.ID AS ID FROM KSV_UCENCI_PREDMETA "
            "INNER JOIN KSV_UCENEC ON KSV_UCENEC.ID = KSV_UCENCI_PREDMETA.ID_UCENCA" +
            core::ShownNamesJoin(QStringLiteral("KSV_UCENEC")) +
            "INNER JOIN KSV_UCENCI_ODDELKA ON KSV_UCENCI_ODDELKA.ID_UCENCA = KSV_UCENEC.ID "
            "AND KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = :A "
            "INNER JOIN ODDELKI ON ODDELKI.ID = KSV_UCENCI_ODDELKA.ID_ODDELKA "
            "WHERE KSV_UCENCI_PREDMETA.ID_PREDMETNIKA = :A "
            "AND KSV_UCENCI_PREDMETA.ID_SKUPINE_ODDELKOV = :G "
            "AND KSV_UCENCI_PREDMETA.ID_PROGRAMA = :P "
            "AND KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI = :M "
            "AND KSV_UCENCI_PREDMETA.ID_TURNUSA = :T ORDER BY UCENEC COLLATE LOCALE",
        keys(arrangementId, row), &conn);
}

// Starts from the units of the row's unit group and goes on to the students who have such a unit
// in the arrangement; the filters can only narrow that set. Without freeOnly, a student who
// already attends this row can be among the offered. The fragments begin and end with a blank, so
// they combine freely as long as ORDER BY comes last.
void OpenOfferedStudents(db::Connection& conn, db::Recordset& rs, int arrangementId,
                         const ElectiveSubjectRow& row, const ElectiveOffer& offer) {
    QString sql = "SELECT DISTINCT " + studentItem() +
                  ", KSV_UCENEC.ID AS ID FROM ODDELKI_V_SKUPINI "
                  "INNER JOIN ODDELKI ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA "
                  "INNER JOIN KSV_UCENCI_ODDELKA ON KSV_UCENCI_ODDELKA.ID_ODDELKA = ODDELKI.ID "
                  "INNER JOIN KSV_UCENEC ON KSV_UCENEC.ID = KSV_UCENCI_ODDELKA.ID_UCENCA" +
                  core::ShownNamesJoin(QStringLiteral("KSV_UCENEC")) +
                  "WHERE ODDELKI_V_SKUPINI.ID_SKUPINE = :G "
                  "AND KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = :A ";
    using Choice = ElectiveOffer::Choice;
    // Choice::All adds no condition, so students who did not choose the subject are offered too.
    // Selected also asks for TIP 'I', which leaves out the reserves.
    if (offer.choice == Choice::SelectedOrReserve)
        sql += QString(" AND EXISTS (SELECT 1 ") + kChoicesOfSubject + ") ";
    else if (offer.choice == Choice::Selected)
        sql += QString(" AND EXISTS (SELECT 1 ") + kChoicesOfSubject + " AND C.TIP = 'I') ";
    // freeOnly wins: moreThanMin counts only without it. With a minimum of 12, the students of a
    // member with 12 are held back and those of a member with 13 are offered. Where no minimum is
    // found, the comparison with NULL is not true and holds nobody back. Both fragments skip null
    // student ids, because a single NULL in a NOT IN list would reject every student.
    if (offer.freeOnly)
        sql += kFreeOnly;
    else if (offer.moreThanMin)
        sql += kMoreThanMin;
    // Three chosen subjects and two first-cycle rows keep a student in the offer, three and three
    // do not. A student with no such row has no Q1 partner, so the comparison is unknown and the
    // separate NULL test is needed. Whoever chose nothing is missing from Q2 and is not offered
    // under this filter.
    if (offer.unassignedOnly) sql += kUnassignedOnly;
    core::OpenRecordset(rs, sql + "ORDER BY UCENEC COLLATE LOCALE", keys(arrangementId, row),
                        &conn);
}

// Takes differences, not the full list of attending students. The removed go first, so a student
// in both lists ends up attending. Even with both lists empty the later-cycle rows are rebuilt.
void SaveSubjectAssignment(db::Connection& conn, int arrangementId, const ElectiveSubjectRow& row,
                           const std::vector<int>& added, const std::vector<int>& removed) {
    const QVariantMap k = keys(arrangementId, row);
    // These ids are taken as they stand, without the -1 of keys(), so the caller has to pass the
    // key of an actual row.
    const ElectivePlace place{row.unitGroupId, row.programId, row.memberId, row.turnId};
    db::Transaction tx(conn);
    for (int student : removed)
        RemoveStudentFromGroup(conn, arrangementId, row.unitGroupId, student);
    for (int student : added) {
        // The order of these four calls matters. The two removals clear the student's rows that
        // would compete with the new one, and room is made before the insert so that the new row
        // is not among the assignments looked at.
        RemoveStudentFromGroup(conn, arrangementId, row.unitGroupId, student);
        RemoveElectiveSubjectOfStudent(conn, arrangementId, student, row.electiveSubjectId);
        MakeRoomForAssignment(conn, arrangementId, student);
        AddStudentToMember(conn, arrangementId, place, student);
    }
    // Every later-cycle row of the group again from its first-cycle rows.
    conn.execute(
        "DELETE FROM KSV_UCENCI_PREDMETA WHERE ID_PREDMETI_V_SKUPINI IN "
        "(SELECT M.ID FROM PREDMETI_V_SKUPINI M INNER JOIN SKUPINE_PREDMETOV S "
        "ON M.ID_SKUPINE = S.ID WHERE M.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NOT NULL "
        "AND S.ID_IZBIRNEGA_PROGRAMA = :P)",
        k);
    // Has to follow the delete, which would otherwise remove the rows made here. Each row of a
    // first-cycle member is copied once per member that names it as parent; unit group,
    // arrangement, program, student and turn stay the same and only the member changes. If member
    // 40 has the later members 41 and 42, 25 students in 40 give 50 new rows.
    conn.execute(
        "INSERT INTO KSV_UCENCI_PREDMETA (ID_SKUPINE_ODDELKOV, ID_PREDMETNIKA, ID_PROGRAMA, "
        "ID_PREDMETI_V_SKUPINI, ID_UCENCA, ID_TURNUSA) "
        "SELECT K.ID_SKUPINE_ODDELKOV, K.ID_PREDMETNIKA, K.ID_PROGRAMA, C.ID, K.ID_UCENCA, "
        "K.ID_TURNUSA FROM KSV_UCENCI_PREDMETA K "
        "INNER JOIN PREDMETI_V_SKUPINI F ON K.ID_PREDMETI_V_SKUPINI = F.ID "
        "INNER JOIN PREDMETI_V_SKUPINI C ON C.ID_NADREJENEGA_PREDMETA_V_SKUPINI = F.ID "
        "WHERE F.ID_SKUPINE = :F",
        k);
    // Reached only when every helper and statement has returned without an exception, so moves are
    // not committed without their later-cycle rows.
    tx.commit();
}

}  // namespace dd::students
