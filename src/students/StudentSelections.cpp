/*
 * Builds the SQL of the elective selections page and runs it on the caller's connection. The
 * readers fill a recordset the caller passes in, going from the units of an arrangement to the
 * students of a unit, then to the subjects one student holds or could still take. The membership
 * ID delivered with the student list is the key under which one student's selections are read and
 * saved. Saving applies a difference, not a whole list, so the caller works out the moves first.
 */
#include "students/StudentSelections.h"

#include <QStringList>

#include "core/MBaza.h"
#include "core/PersonNames.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::students {

namespace {

// The elective subjects with their set and subject, for a FROM clause.
constexpr const char* kSubjectsOfSets =
    "IZBIRNI_NABORI INNER JOIN IZBIRNI_PREDMETI "
    "ON IZBIRNI_NABORI.ID = IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA "
    "INNER JOIN PREDMETI ON PREDMETI.ID = IZBIRNI_PREDMETI.ID_PREDMETA";

// The names are output columns of the query in OpenSelectionStudents and must change with it.
// Counts sort ascending, so with Chosen the students with 0 chosen subjects come first.
QString orderOf(SelectionOrder order) {
    const QString name = QStringLiteral("PriimekIme COLLATE LOCALE");
    switch (order) {
        case SelectionOrder::Chosen:
            return "Izbir, " + name + ", Rezerv";
        case SelectionOrder::Reserves:
            return "Rezerv, Izbir, " + name;
        case SelectionOrder::Name:
            break;
    }
    return name + ", Izbir, Rezerv";
}

// A count of 3 gives "?, ?, ?"; 0 gives an empty text, which is no usable IN list, so the caller
// tests for that first.
QString placeholders(std::size_t count) {
    QStringList marks;
    for (std::size_t i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

}  // namespace

// COALESCE treats a Null prefix or type like an empty one; joined with || a Null would turn the
// whole label Null. Prefix "A", label "MAT" and type "x" give "A-MAT x"; without prefix and type
// the label is "MAT".
QString ElectiveSubjectLabelSql() {
    return QStringLiteral(
        "(CASE WHEN COALESCE(IZBIRNI_NABORI.PREDPONA, '') = '' THEN '' "
        "ELSE IZBIRNI_NABORI.PREDPONA || '-' END || PREDMETI.OZNAKA || "
        "CASE WHEN COALESCE(PREDMETI.TIP, '') = '' THEN '' ELSE ' ' || PREDMETI.TIP END)");
}

void OpenSelectionUnits(db::Connection& conn, db::Recordset& rs, int arrangementId) {
    // The joins yield a row per linked set and membership: a unit with 2 sets and 25 students
    // comes 50 times before DISTINCT folds it into one.
    core::OpenRecordset(
        rs,
        "SELECT DISTINCT ODDELKI.ID AS ID, ODDELKI.OZNAKA AS OZNAKA FROM ODDELKI "
        "INNER JOIN IZBIRNI_NABORI_ODDELKI "
        "ON IZBIRNI_NABORI_ODDELKI.ID_ODDELKA = ODDELKI.ID "
        "INNER JOIN KSV_UCENCI_ODDELKA ON KSV_UCENCI_ODDELKA.ID_ODDELKA = ODDELKI.ID "
        "WHERE KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = ? ORDER BY ODDELKI.OZNAKA COLLATE LOCALE",
        QVariantList{arrangementId}, &conn);
}

// qUcenci (the memberships of the unit's students) beside qStevilo (their counts), joined on
// the membership, which the selections belong to.
void OpenSelectionStudents(db::Connection& conn, db::Recordset& rs, int arrangementId,
                           const QVariant& unitId, SelectionOrder order) {
    // The inner join to the set links leaves the list empty for a unit without an elective set. It
    // also repeats a student once per linked set, which DISTINCT undoes.
    const QString students =
        "SELECT DISTINCT KSV_UCENEC.ID AS ID, KSV_UCENCI_ODDELKA.ID AS UCENCI_ODDELKA_ID, "
        "Names.ShownName AS PriimekIme, KSV_UCENEC.OZNAKA AS OZNAKA "
        "FROM IZBIRNI_NABORI_ODDELKI INNER JOIN KSV_UCENCI_ODDELKA "
        "ON KSV_UCENCI_ODDELKA.ID_ODDELKA = IZBIRNI_NABORI_ODDELKI.ID_ODDELKA "
        "INNER JOIN KSV_UCENEC ON KSV_UCENEC.ID = KSV_UCENCI_ODDELKA.ID_UCENCA" +
        core::ShownNamesJoin(QStringLiteral("KSV_UCENEC")) +
        "WHERE KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = :arrangement "
        "AND KSV_UCENCI_ODDELKA.ID_ODDELKA = :unit";
    // Counted apart from the student query because the set links there would multiply the sums: 3
    // chosen subjects in a unit with 2 sets would count as 6. A membership without selections has
    // no row here.
    const QString counts =
        "SELECT KSV_UCENCI_ODDELKA.ID AS UCENCI_ODDELKA_ID, "
        "SUM(CASE WHEN IZBIRNI_PREDMETI_UCENCI.TIP = 'I' THEN 1 ELSE 0 END) AS Izbir, "
        "SUM(CASE WHEN IZBIRNI_PREDMETI_UCENCI.TIP = 'R' THEN 1 ELSE 0 END) AS Rezerv "
        "FROM KSV_UCENCI_ODDELKA INNER JOIN IZBIRNI_PREDMETI_UCENCI "
        "ON IZBIRNI_PREDMETI_UCENCI.ID_UCENCI_ODDELKA = KSV_UCENCI_ODDELKA.ID "
        "INNER JOIN IZBIRNI_PREDMETI "
        "ON IZBIRNI_PREDMETI.ID = IZBIRNI_PREDMETI_UCENCI.ID_IZBIRNEGA_PREDMETA "
        "INNER JOIN IZBIRNI_NABORI ON IZBIRNI_NABORI.ID = IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA "
        "WHERE KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = :arrangement "
        "AND KSV_UCENCI_ODDELKA.ID_ODDELKA = :unit GROUP BY KSV_UCENCI_ODDELKA.ID";
    // The LEFT JOIN keeps students who have selected nothing, and COALESCE turns their missing
    // counts into 0. Both subqueries use the same two named parameters, so each is given once. The
    // membership ID at the end fixes the order of students equal in name and counts.
    core::OpenRecordset(rs,
                        "SELECT qUcenci.ID AS ID, qUcenci.UCENCI_ODDELKA_ID AS UCENCI_ODDELKA_ID, "
                        "qUcenci.PriimekIme AS PriimekIme, qUcenci.OZNAKA AS Oznaka, "
                        "COALESCE(qStevilo.Izbir, 0) AS Izbir, "
                        "COALESCE(qStevilo.Rezerv, 0) AS Rezerv FROM (" +
                            students + ") AS qUcenci LEFT JOIN (" + counts +
                            ") AS qStevilo ON qUcenci.UCENCI_ODDELKA_ID = qStevilo.UCENCI_ODDELKA_ID "
                            "ORDER BY " +
                            orderOf(order) + ", qUcenci.UCENCI_ODDELKA_ID",
                        QVariantMap{{":arrangement", arrangementId}, {":unit", unitId}}, &conn);
}

void OpenStudentSelections(db::Connection& conn, db::Recordset& rs, const QVariant& membershipId,
                           const QString& type) {
    // The values follow the order of the question marks: type first, then membership.
    core::OpenRecordset(rs,
                        "SELECT " + ElectiveSubjectLabelSql() +
                            " AS Oznaka, IZBIRNI_PREDMETI_UCENCI.ID_IZBIRNEGA_PREDMETA AS "
                            "ID_IZBIRNEGA_PREDMETA FROM " +
                            QString::fromLatin1(kSubjectsOfSets) +
                            " INNER JOIN IZBIRNI_PREDMETI_UCENCI "
                            "ON IZBIRNI_PREDMETI_UCENCI.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID "
                            "WHERE IZBIRNI_PREDMETI_UCENCI.TIP = ? "
                            "AND IZBIRNI_PREDMETI_UCENCI.ID_UCENCI_ODDELKA = ? "
                            "ORDER BY Oznaka COLLATE LOCALE, ID_IZBIRNEGA_PREDMETA",
                        QVariantList{type, membershipId}, &conn);
}

void OpenOfferedSelections(db::Connection& conn, db::Recordset& rs, int arrangementId,
                           const QVariant& unitId, const std::vector<int>& taken) {
    QString sql = "SELECT DISTINCT IZBIRNI_PREDMETI.ID AS ID_IZBIRNEGA_PREDMETA, " +
                  ElectiveSubjectLabelSql() + " AS Oznaka FROM " +
                  QString::fromLatin1(kSubjectsOfSets) +
                  " INNER JOIN IZBIRNI_NABORI_ODDELKI "
                  "ON IZBIRNI_NABORI_ODDELKI.ID_IZBIRNEGA_NABORA = IZBIRNI_NABORI.ID "
                  "WHERE IZBIRNI_NABORI_ODDELKI.ID_ODDELKA = ? "
                  "AND IZBIRNI_NABORI.ID_RAZ_PREDMETNIKA = ?";
    QVariantList params{unitId, arrangementId};
    // Without taken subjects the condition is left out, since an empty NOT IN list is not standard
    // SQL. The IDs go in after unit and arrangement, as their marks stand last in the statement.
    if (!taken.empty()) {
        sql += " AND IZBIRNI_PREDMETI.ID NOT IN (" + placeholders(taken.size()) + ")";
        for (int id : taken) params << id;
    }
    core::OpenRecordset(rs, sql + " ORDER BY Oznaka COLLATE LOCALE, ID_IZBIRNEGA_PREDMETA", params,
                        &conn);
}

core::Outcome SaveStudentSelections(db::Connection& conn, const QVariant& membershipId,
                                    const SelectionMoves& moves) {
    // The two rows refer to the vectors in moves without copying them, and pair each list with the
    // TIP code its rows carry.
    const struct {
        const std::vector<int>& added;
        const std::vector<int>& removed;
        const char* type;
    } kinds[] = {{moves.chosenAdded, moves.chosenRemoved, "I"},
                 {moves.reservesAdded, moves.reservesRemoved, "R"}};
    // Tested before the transaction is opened, so a save without moves touches nothing in the
    // database.
    bool any = false;
    for (const auto& kind : kinds) any = any || !kind.added.empty() || !kind.removed.empty();
    if (!any) return core::Outcome::unchanged();
    db::Transaction transaction(conn);
    for (const auto& kind : kinds) {
        const QString type = QString::fromLatin1(kind.type);
        for (int subject : kind.added) {
            conn.execute(
                "INSERT INTO IZBIRNI_PREDMETI_UCENCI (ID_IZBIRNEGA_PREDMETA, ID_UCENCI_ODDELKA, "
                "TIP) VALUES (?, ?, ?)",
                {subject, membershipId, type});
        }
        // TIP in the condition matters when a subject changes lists. If subject 7 goes from
        // reserves to chosen, the first pass inserts its 'I' row while the 'R' row still exists;
        // the second pass must then delete just the 'R' row.
        for (int subject : kind.removed) {
            conn.execute(
                "DELETE FROM IZBIRNI_PREDMETI_UCENCI WHERE ID_IZBIRNEGA_PREDMETA = ? "
                "AND ID_UCENCI_ODDELKA = ? AND TIP = ?",
                {subject, membershipId, type});
        }
    }
    // A statement that throws skips this commit, so no part of the moves is committed alone.
    transaction.commit();
    return core::Outcome::saved(membershipId);
}

core::Outcome DeleteAllSelections(db::Connection& conn, int arrangementId,
                                  const QString& arrangementName, bool confirmed) {
    // The first call only returns the question; nothing is deleted until a call comes with
    // confirmed set.
    if (!confirmed)
        return core::Outcome::ask(QString::fromLatin1(kTextDeleteAllSelections), {},
                                  arrangementName);
    // Selection rows carry no arrangement, so they are found through its memberships, which
    // themselves stay.
    conn.execute(
        "DELETE FROM IZBIRNI_PREDMETI_UCENCI WHERE ID_UCENCI_ODDELKA IN "
        "(SELECT ID FROM KSV_UCENCI_ODDELKA WHERE ID_PREDMETNIKA = ?)",
        {arrangementId});
    return core::Outcome::saved();
}

}  // namespace dd::students
