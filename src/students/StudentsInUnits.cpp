/*
 * Reads and writes the placements of students in units, one row per student, unit and arrangement.
 * The placed list and the offered list share one query frame, so they show the same columns in the
 * same order. Texts picked in the source lists become IDs through ChoiceId, the IDs go into a
 * UnitOffer, and that one struct drives both the offer's query and its caption. The save then
 * replaces placements and clears subject assignments that lost their basis.
 */
#include "students/StudentsInUnits.h"

#include "core/MBaza.h"
#include "core/PersonNames.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::students {

namespace {

// Two students of one name are told apart by their labels, in both lists of the mover.
QString studentList(const QString& from, const QString& where) {
    // The brackets keep a joined source together as one unit before the names are joined to it.
    // WHERE is written in any case, so the condition must not be empty.
    return "SELECT Names.ShownName AS UCENEC, KSV_UCENEC.ID AS ID FROM (" + from + ")" +
           core::ShownNamesJoin(QStringLiteral("KSV_UCENEC")) + "WHERE " + where +
           " ORDER BY UCENEC COLLATE LOCALE, KSV_UCENEC.ID";
}

}  // namespace

void OpenArrangementUnits(db::Connection& conn, db::Recordset& rs, int arrangementId) {
    // Starts from the units assigned to the arrangement, not from placements, so a unit without
    // students is listed too.
    core::OpenRecordset(
        rs,
        "SELECT ODDELKI.OZNAKA AS OZNAKA, ODDELKI.IME AS IME, "
        "ODDELKI_V_PREDMETNIKU.ID_PREDMETNIKA AS ID_PREDMETNIKA, "
        "ODDELKI_V_PREDMETNIKU.ID_ODDELKA AS ID_ODDELKA "
        "FROM ODDELKI INNER JOIN ODDELKI_V_PREDMETNIKU "
        "ON ODDELKI.ID = ODDELKI_V_PREDMETNIKU.ID_ODDELKA "
        "WHERE ODDELKI_V_PREDMETNIKU.ID_PREDMETNIKA = ? ORDER BY ODDELKI.OZNAKA COLLATE LOCALE",
        QVariantList{arrangementId}, &conn);
}

void OpenUnitStudents(db::Connection& conn, db::Recordset& rs, int arrangementId,
                      const QVariant& unitId) {
    core::OpenRecordset(rs,
                        studentList("KSV_UCENEC INNER JOIN KSV_UCENCI_ODDELKA "
                                    "ON KSV_UCENEC.ID = KSV_UCENCI_ODDELKA.ID_UCENCA",
                                    "KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = ? "
                                    "AND KSV_UCENCI_ODDELKA.ID_ODDELKA = ?"),
                        QVariantList{arrangementId, unitId}, &conn);
}

void OpenYearChoices(db::Connection& conn, db::Recordset& rs) {
    core::OpenRecordset(rs,
                        "SELECT DISTINCT LETOVPISA AS letovpisa FROM KSV_UCENEC "
                        "WHERE LETOVPISA IS NOT NULL ORDER BY LETOVPISA",
                        &conn);
}

void OpenClassChoices(db::Connection& conn, db::Recordset& rs, const QString& year) {
    QString sql =
        "SELECT DISTINCT PARALELKA AS Paralelka FROM KSV_UCENEC WHERE PARALELKA IS NOT NULL";
    QVariantList params;
    // An empty year means no narrowing, not students whose year is empty.
    if (!year.isEmpty()) {
        sql += " AND LETOVPISA = ?";
        params << year;
    }
    core::OpenRecordset(rs, sql + " ORDER BY PARALELKA COLLATE LOCALE", params, &conn);
}

void OpenArrangementChoices(db::Connection& conn, db::Recordset& rs) {
    core::OpenRecordset(rs, "SELECT DISTINCT IME, ID FROM PREDMETNIKI ORDER BY IME COLLATE LOCALE",
                        &conn);
}

void OpenUnitChoices(db::Connection& conn, db::Recordset& rs, const QVariant& arrangementId) {
    // Null lists all units, even those without students; an arrangement narrows the list to units
    // with a placement in it, and DISTINCT folds their many students into one row.
    if (arrangementId.isNull()) {
        core::OpenRecordset(
            rs, "SELECT OZNAKA AS Oznaka, ID FROM ODDELKI ORDER BY OZNAKA COLLATE LOCALE", &conn);
        return;
    }
    core::OpenRecordset(
        rs,
        "SELECT DISTINCT ODDELKI.OZNAKA AS Oznaka, ODDELKI.ID AS ID "
        "FROM ODDELKI INNER JOIN KSV_UCENCI_ODDELKA "
        "ON ODDELKI.ID = KSV_UCENCI_ODDELKA.ID_ODDELKA "
        "WHERE KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = ? ORDER BY ODDELKI.OZNAKA COLLATE LOCALE",
        QVariantList{arrangementId}, &conn);
}

QVariant ChoiceId(const db::Recordset& choices, const QString& column, const QString& text,
                  const QString& idColumn) {
    if (!choices.isOpen() || text.isEmpty()) return {};
    // The search moves the clone's cursor, which leaves the list shown to the user on its row.
    // Where two rows have the same text, the first one found supplies the ID.
    db::Recordset look = choices.clone();
    if (look.recordCount() == 0) return {};
    look.moveFirst();
    if (!look.find(db::Criteria::eq(column, text))) return {};
    return look.value(idColumn);
}

void OpenUnitOffer(db::Connection& conn, db::Recordset& rs, int arrangementId,
                   const UnitOffer& offer) {
    // The constant condition keeps the list from being empty when no filter applies. Below, each
    // value is added to params together with its condition, because the question marks are matched
    // by position.
    QStringList where{QStringLiteral("1 = 1")};
    QVariantList params;
    // A placement in another arrangement does not exclude a student here.
    if (offer.unassignedOnly) {
        where << "NOT EXISTS (SELECT 1 FROM KSV_UCENCI_ODDELKA Query2 "
                 "WHERE Query2.ID_UCENCA = KSV_UCENEC.ID AND Query2.ID_PREDMETNIKA = ?)";
        params << arrangementId;
    }
    if (offer.byYear) {
        if (!offer.year.isEmpty()) {
            where << QStringLiteral("KSV_UCENEC.LETOVPISA = ?");
            params << offer.year;
        }
        if (!offer.className.isEmpty()) {
            where << QStringLiteral("KSV_UCENEC.PARALELKA = ?");
            params << offer.className;
        }
    } else if (!offer.sourceArrangementId.isNull() || !offer.sourceUnitId.isNull()) {
        // Arrangement and unit are tested on the same placement row. A student in unit 5 of
        // arrangement 1 and unit 8 of arrangement 2 is not offered for unit 5 of arrangement 2,
        // which two separate EXISTS tests would allow.
        QString placed =
            "EXISTS (SELECT 1 FROM KSV_UCENCI_ODDELKA Placed "
            "WHERE Placed.ID_UCENCA = KSV_UCENEC.ID";
        if (!offer.sourceArrangementId.isNull()) {
            placed += " AND Placed.ID_PREDMETNIKA = ?";
            params << offer.sourceArrangementId;
        }
        if (!offer.sourceUnitId.isNull()) {
            placed += " AND Placed.ID_ODDELKA = ?";
            params << offer.sourceUnitId;
        }
        where << placed + ")";
    }
    core::OpenRecordset(rs, studentList("KSV_UCENEC", where.join(" AND ")), params, &conn);
}

QString UnitOfferCaption(const UnitOffer& offer) {
    QString first = offer.byYear ? offer.year : QString();
    QString second = offer.byYear ? offer.className : QString();
    if (!offer.byYear) {
        // The names count only when their ID is set, so the caption mentions just the filters that
        // OpenUnitOffer applies.
        if (!offer.sourceArrangementId.isNull()) first = offer.sourceArrangementName;
        if (!offer.sourceUnitId.isNull()) second = offer.sourceUnitLabel;
    }
    QString caption = QStringLiteral("Available");
    if (!first.isEmpty()) caption += " - " + first;
    // Year "2019" and class "4A" give "Available - 2019 4A"; the class alone gives "Available -
    // 4A".
    if (!second.isEmpty()) caption += (first.isEmpty() ? " - " : " ") + second;
    return caption;
}

void SaveUnitStudents(db::Connection& conn, int arrangementId, const QVariant& unitId,
                      const std::vector<int>& removed, const std::vector<int>& added) {
    db::Transaction transaction(conn);
    // Names no unit on purpose: it takes the student out of whichever unit of this arrangement
    // holds them.
    const QString unplace =
        "DELETE FROM KSV_UCENCI_ODDELKA WHERE ID_UCENCA = ? AND ID_PREDMETNIKA = ?";
    for (int id : removed) conn.execute(unplace, {id, arrangementId});
    // Added students are unplaced before the insert, which keeps them at one unit per arrangement:
    // someone moving from unit 3 to unit 5 loses the row for 3 first.
    for (int id : added) conn.execute(unplace, {id, arrangementId});
    for (int id : added) {
        conn.execute(
            "INSERT INTO KSV_UCENCI_ODDELKA (ID_UCENCA, ID_ODDELKA, ID_PREDMETNIKA) VALUES (?, ?, "
            "?)",
            {id, unitId, arrangementId});
    }
    // Must follow the inserts, since it judges assignments by the new placements. After a move
    // from unit 3 to unit 5, an assignment to a group holding only unit 3 goes, while one to a
    // group that also holds unit 5 stays.
    conn.execute(
        "DELETE FROM KSV_UCENCI_PREDMETA WHERE NOT EXISTS (SELECT ODDELKI_V_SKUPINI.ID_SKUPINE "
        "FROM ODDELKI_V_SKUPINI INNER JOIN KSV_UCENCI_ODDELKA "
        "ON ODDELKI_V_SKUPINI.ID_ODDELKA = KSV_UCENCI_ODDELKA.ID_ODDELKA "
        "WHERE ODDELKI_V_SKUPINI.ID_SKUPINE = KSV_UCENCI_PREDMETA.ID_SKUPINE_ODDELKOV "
        "AND KSV_UCENCI_ODDELKA.ID_UCENCA = KSV_UCENCI_PREDMETA.ID_UCENCA "
        "AND KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = KSV_UCENCI_PREDMETA.ID_PREDMETNIKA)");
    transaction.commit();
}

}  // namespace dd::students
