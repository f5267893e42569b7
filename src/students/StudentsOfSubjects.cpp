/*
 * Opens the recordsets for choosing the students of one subject row and writes the chosen list
 * back. SubjectRowOf turns the current row of a recordset into a SubjectRowKey; that key and the
 * arrangement id drive the queries for other members, attending students and offered students, and
 * also the save. The statements use positional question marks, so a parameter list has to follow
 * the order of the marks in its text. The functions keep no state of their own: results land in
 * the caller's recordset.
 */
#include "students/StudentsOfSubjects.h"

#include "core/MBaza.h"
#include "core/PersonNames.h"
#include "core/StudentSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::students {

namespace {

// The students with their unit in the arrangement: UCENEC is the unit's label and the name,
// as core::ShownNamesJoin gives it (two students of one name told apart by their labels).
QString unitAndName() {
    // Fits only a statement that joins ODDELKI and has a source called Names. The alias UCENEC is
    // what the callers sort by, so it cannot be renamed here alone. Unit 1A and shown name Ana
    // give "1A - Ana".
    return QStringLiteral("ODDELKI.OZNAKA || ' - ' || Names.ShownName AS UCENEC");
}

// A comparison with NULL is never true in SQL, so a missing id would drop rows from a test with
// <>. With 0 in its place, ID_SkuPre <> 0 still keeps a row of subject group 4. The invalid
// variants of a default SubjectRowKey count as null here too.
QVariant orZero(const QVariant& id) {
    return id.isNull() ? QVariant(0) : id;
}

}  // namespace

SubjectRowKey SubjectRowOf(const db::Recordset& rs) {
    if (!rs.isOpen() || !rs.hasCurrentRow()) return {};
    // The values follow the field order of SubjectRowKey. All fields are QVariant, so a swapped
    // pair would compile and silently mix up the ids.
    SubjectRowKey key{rs.value("ID_SkuOdd"),
                      rs.value("ID_PROGRAMA"),
                      rs.value("ID_PreVSku"),
                      rs.value("ID_Turnusa"),
                      {}};
    // A key without a subject group is still enough for SubjectOffer::attending, because
    // OpenSubjectOffer does not read that field there.
    if (rs.hasField("ID_SkuPre")) key.subjectGroupId = rs.value("ID_SkuPre");
    return key;
}

// The LEFT JOINs keep a subject row that has no teacher. DISTINCT folds repeated RAZPORED rows:
// three rows with one teacher give one line, rows with two differently named teachers give two.
// The turn is not part of the join, so rows that differ only in turn show the same teachers.
void OpenSubjectRows(db::Connection& conn, db::Recordset& rs, int arrangementId) {
    // The literals have no blank where they meet core::SubjectRowsSql and core::ShownNamesJoin, so
    // the text of those helpers has to bring one at both ends.
    core::OpenRecordset(
        rs,
        "SELECT DISTINCT QPredmetiUcenci.JeOddelek, QPredmetiUcenci.NiIzbirni, "
        "QPredmetiUcenci.OznakaSkuOdd, QPredmetiUcenci.OznakaSkuPre, QPredmetiUcenci.OznakaPre, "
        "QPredmetiUcenci.OznakaTurnusa, Names.ShownName AS Ucitelj, QPredmetiUcenci.ID_PreVSku, "
        "QPredmetiUcenci.ID_SkuOdd, QPredmetiUcenci.ID_PROGRAMA, QPredmetiUcenci.ID_PREDMETNIKA, "
            "QPredmetiUcenci.ID_TURNUSA AS ID_Turnusa, QPredmetiUcenci.ID_SkuPre FROM" +
            core::SubjectRowsSql() +
            "LEFT JOIN RAZPORED ON QPredmetiUcenci.ID_PreVSku = RAZPORED.ID_PREDMETI_V_SKUPINI "
            "AND QPredmetiUcenci.ID_PROGRAMA = RAZPORED.ID_PROGRAMA "
            "AND QPredmetiUcenci.ID_SkuOdd = RAZPORED.ID_SKUPINE_ODDELKOV "
            "AND QPredmetiUcenci.ID_PREDMETNIKA = RAZPORED.ID_PREDMETNIKA "
            "LEFT JOIN UCITELJI ON UCITELJI.ID = RAZPORED.ID_UCITELJA" +
            core::ShownNamesJoin(QStringLiteral("UCITELJI"), true) +
            "WHERE QPredmetiUcenci.ID_PREDMETNIKA = ? AND QPredmetiUcenci.NiIzbirni <> 0 "
            "ORDER BY QPredmetiUcenci.OznakaSkuPre COLLATE LOCALE, "
            "QPredmetiUcenci.OznakaPre COLLATE LOCALE, "
            "QPredmetiUcenci.OznakaTurnusa COLLATE LOCALE",
        QVariantList{arrangementId}, &conn);
}

// OZNAKA is the column that OpenSubjectOffer compares with offer.unit, so a value from this list
// can go into that filter unchanged.
void OpenGroupUnits(db::Connection& conn, db::Recordset& rs, const QVariant& unitGroupId) {
    core::OpenRecordset(rs,
                        "SELECT ODDELKI.OZNAKA AS OZNAKA FROM ODDELKI INNER JOIN ODDELKI_V_SKUPINI "
                        "ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA "
                        "WHERE ODDELKI_V_SKUPINI.ID_SKUPINE = ?",
                        QVariantList{orZero(unitGroupId)}, &conn);
}

// The nested NOT IN reads from the inside out: the units of the row's group, then the groups
// holding a unit outside them, then the subject rows of the remaining groups. If the row's group
// holds 1A and 1B, a group of 1A alone passes, while one of 1A and 1C fails because of 1C. The OR
// drops a row only when both values match: for subject group 4 in turn 2, group 4 in turn 1 and
// group 5 in turn 2 both stay.
void OpenOtherMembers(db::Connection& conn, db::Recordset& rs, int arrangementId,
                      const SubjectRowKey& row) {
    const QString skupina =
        "QPredmetiUcenci.OznakaSkuPre || ' ' || QPredmetiUcenci.OznakaPre || ' - ' || "
        "QPredmetiUcenci.OznakaTurnusa";
    core::OpenRecordset(
        rs,
        "SELECT DISTINCT " + skupina +
            " AS Skupina, QPredmetiUcenci.ID_PreVSku, QPredmetiUcenci.ID_SkuOdd, "
            "QPredmetiUcenci.ID_PROGRAMA, QPredmetiUcenci.ID_PREDMETNIKA, "
            "QPredmetiUcenci.ID_TURNUSA AS ID_Turnusa FROM" +
            core::SubjectRowsSql() +
            "WHERE QPredmetiUcenci.ID_PREDMETNIKA = ? AND QPredmetiUcenci.ID_SkuOdd NOT IN ("
            "SELECT ODDELKI_V_SKUPINI.ID_SKUPINE FROM ODDELKI_V_SKUPINI WHERE ID_ODDELKA NOT IN ("
            "SELECT ODDELKI_V_SKUPINI.ID_ODDELKA FROM ODDELKI_V_SKUPINI "
            "WHERE ODDELKI_V_SKUPINI.ID_SKUPINE = ?)) "
            "AND (QPredmetiUcenci.ID_SkuPre <> ? OR QPredmetiUcenci.ID_TURNUSA <> ?) "
            "ORDER BY " +
            skupina + " COLLATE LOCALE",
        QVariantList{arrangementId, orZero(row.unitGroupId), orZero(row.subjectGroupId),
                     orZero(row.turnId)},
        &conn);
}

// The values come from the whole of KSV_UCENEC, not from one arrangement, so a listed field may
// match none of the offered students. Empty fields are left out because "" in SubjectOffer means
// no filter.
void OpenFieldChoices(db::Connection& conn, db::Recordset& rs) {
    core::OpenRecordset(
        rs,
        "SELECT DISTINCT USMERITEV FROM KSV_UCENEC "
        "WHERE USMERITEV <> '' AND USMERITEV IS NOT NULL ORDER BY USMERITEV COLLATE LOCALE",
        &conn);
}

// The unit is joined for the same arrangement; without that condition a student with units in two
// arrangements would appear twice. The ids are bound without orZero, so a null id equals nothing
// and an empty key gives an empty list.
void OpenSubjectStudents(db::Connection& conn, db::Recordset& rs, int arrangementId,
                         const SubjectRowKey& row) {
    core::OpenRecordset(
        rs,
        "SELECT " + unitAndName() +
            ", KSV_UCENCI_PREDMETA.ID_PROGRAMA, KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI, "
            "KSV_UCENCI_PREDMETA.ID_TURNUSA, KSV_UCENEC.ID AS ID "
            "FROM KSV_UCENCI_PREDMETA "
            "INNER JOIN KSV_UCENEC ON KSV_UCENEC.ID = KSV_UCENCI_PREDMETA.ID_UCENCA" +
            core::ShownNamesJoin(QStringLiteral("KSV_UCENEC")) +
            "INNER JOIN KSV_UCENCI_ODDELKA ON KSV_UCENCI_ODDELKA.ID_UCENCA = KSV_UCENEC.ID "
            "AND KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = KSV_UCENCI_PREDMETA.ID_PREDMETNIKA "
            "INNER JOIN ODDELKI ON ODDELKI.ID = KSV_UCENCI_ODDELKA.ID_ODDELKA "
            "WHERE KSV_UCENCI_PREDMETA.ID_PREDMETNIKA = ? "
            "AND KSV_UCENCI_PREDMETA.ID_SKUPINE_ODDELKOV = ? "
            "AND KSV_UCENCI_PREDMETA.ID_PROGRAMA = ? "
            "AND KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI = ? "
            "AND KSV_UCENCI_PREDMETA.ID_TURNUSA = ? ORDER BY UCENEC COLLATE LOCALE",
        QVariantList{arrangementId, row.unitGroupId, row.programId, row.memberId, row.turnId},
        &conn);
}

void OpenSubjectOffer(db::Connection& conn, db::Recordset& rs, int arrangementId,
                      const SubjectRowKey& row, const SubjectOffer& offer) {
    // The base text already ends inside a WHERE clause, so each filter below can simply append its
    // own AND.
    QString sql =
        "SELECT DISTINCT " + unitAndName() +
        ", KSV_UCENEC.ID AS ID FROM KSV_UCENEC" + core::ShownNamesJoin(QStringLiteral("KSV_UCENEC")) +
        "INNER JOIN KSV_UCENCI_ODDELKA ON KSV_UCENCI_ODDELKA.ID_UCENCA = KSV_UCENEC.ID "
        "INNER JOIN ODDELKI ON ODDELKI.ID = KSV_UCENCI_ODDELKA.ID_ODDELKA "
        "INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_ODDELKA = ODDELKI.ID "
        "WHERE KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = ? AND ODDELKI_V_SKUPINI.ID_SKUPINE = ?";
    // Each branch adds its text and its values together. Splitting such a pair shifts the later
    // question marks: a field and Male must give arrangement, unit group, field, "M" in that
    // order.
    QVariantList params{arrangementId, row.unitGroupId};
    if (!offer.field.isEmpty()) {
        sql += " AND KSV_UCENEC.USMERITEV = ?";
        params << offer.field;
    }
    if (offer.sex != SexFilter::All) {
        sql += " AND KSV_UCENEC.SPOL = ?";
        params << QString(offer.sex == SexFilter::Male ? QStringLiteral("M") : QStringLiteral("Z"));
    }
    if (!offer.unit.isEmpty()) {
        sql += " AND ODDELKI.OZNAKA = ?";
        params << offer.unit;
    }
    // An attendance row names only the member, so the subject group is reached through
    // PREDMETI_V_SKUPINI. Attending this row or another member of its group hides the student, but
    // only for the same unit group, program and turn. With a null subject group the inner query
    // finds nothing and the filter lets everybody pass.
    if (offer.unassignedOnly) {
        sql +=
            " AND NOT EXISTS (SELECT 1 FROM KSV_UCENCI_PREDMETA INNER JOIN PREDMETI_V_SKUPINI "
            "ON PREDMETI_V_SKUPINI.ID = KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI "
            "WHERE KSV_UCENCI_PREDMETA.ID_UCENCA = KSV_UCENEC.ID "
            "AND KSV_UCENCI_PREDMETA.ID_SKUPINE_ODDELKOV = ? "
            "AND KSV_UCENCI_PREDMETA.ID_PREDMETNIKA = ? AND KSV_UCENCI_PREDMETA.ID_PROGRAMA = ? "
            "AND KSV_UCENCI_PREDMETA.ID_TURNUSA = ? AND PREDMETI_V_SKUPINI.ID_SKUPINE = ?)";
        params << row.unitGroupId << arrangementId << row.programId << row.turnId
               << row.subjectGroupId;
    }
    // Adds to the other filters instead of replacing them: the student must attend that other row
    // and also pass the conditions above.
    if (offer.attending) {
        sql +=
            " AND EXISTS (SELECT 1 FROM KSV_UCENCI_PREDMETA "
            "WHERE KSV_UCENCI_PREDMETA.ID_UCENCA = KSV_UCENEC.ID "
            "AND KSV_UCENCI_PREDMETA.ID_PREDMETNIKA = ? "
            "AND KSV_UCENCI_PREDMETA.ID_SKUPINE_ODDELKOV = ? "
            "AND KSV_UCENCI_PREDMETA.ID_PROGRAMA = ? "
            "AND KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI = ? "
            "AND KSV_UCENCI_PREDMETA.ID_TURNUSA = ?)";
        params << arrangementId << offer.attending->unitGroupId << offer.attending->programId
               << offer.attending->memberId << offer.attending->turnId;
    }
    core::OpenRecordset(rs, sql + " ORDER BY UCENEC COLLATE LOCALE", params, &conn);
}

// Takes the complete final list, not a difference: a student missing from studentIds loses the
// row, and an empty list clears it. Each id should occur once, as the last loop issues one insert
// per entry.
void SaveSubjectStudents(db::Connection& conn, int arrangementId, const SubjectRowKey& row,
                         const std::vector<int>& studentIds) {
    db::Transaction transaction(conn);
    for (int id : studentIds) {
        // The subject group is looked up from memberId, so the key may lack subjectGroupId. If
        // members 31 and 32 share a group, a student saved for 31 loses a row for 32 here, while
        // rows in other turns stay.
        conn.execute(
            "DELETE FROM KSV_UCENCI_PREDMETA WHERE ID_UCENCA = ? AND ID_SKUPINE_ODDELKOV = ? "
            "AND ID_PREDMETNIKA = ? AND ID_PROGRAMA = ? AND ID_TURNUSA = ? "
            "AND ID_PREDMETI_V_SKUPINI IN (SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = "
            "(SELECT ID_SKUPINE FROM PREDMETI_V_SKUPINI WHERE ID = ?))",
            {id, row.unitGroupId, arrangementId, row.programId, row.turnId, row.memberId});
    }
    // The loop above touches only listed students; this clears those who were dropped from the
    // list. It has to run before the inserts, which it would otherwise delete again.
    conn.execute(
        "DELETE FROM KSV_UCENCI_PREDMETA WHERE ID_SKUPINE_ODDELKOV = ? AND ID_PREDMETNIKA = ? "
        "AND ID_PROGRAMA = ? AND ID_PREDMETI_V_SKUPINI = ? AND ID_TURNUSA = ?",
        {row.unitGroupId, arrangementId, row.programId, row.memberId, row.turnId});
    for (int id : studentIds) {
        conn.execute(
            "INSERT INTO KSV_UCENCI_PREDMETA (ID_SKUPINE_ODDELKOV, ID_PREDMETNIKA, ID_PROGRAMA, "
            "ID_PREDMETI_V_SKUPINI, ID_TURNUSA, ID_UCENCA) VALUES (?, ?, ?, ?, ?, ?)",
            {row.unitGroupId, arrangementId, row.programId, row.memberId, row.turnId, id});
    }
    transaction.commit();
}

}  // namespace dd::students
