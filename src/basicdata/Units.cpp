/*
 * Holds the SQL for reading, storing and deleting units. StoreUnit writes the unit through the
 * caller's recordset and its own group through plain statements on conn, so both must belong to
 * the same connection for one transaction to cover them. The two queries about lessons and
 * arrangement rows go through ODDELKI_V_SKUPINI rather than the unit's id alone, which is how they
 * reach shared groups too. Deletion depends on its order: rows found through other rows go before
 * those, and the sweep for empty groups comes last.
 */
#include "basicdata/Units.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::basicdata {

namespace {

// The unit and its own group share one id, so it is passed twice for the membership: unit 7 gets
// group 7 and the row (7, 7). The group row goes in first because the membership names it.
void insertOwnGroup(db::Connection& conn, const QVariant& id, const QVariant& label,
                    const QVariant& name) {
    conn.execute(
        "INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA, "
        "ID_IZBIRNEGA_PROGRAMA) VALUES (?, ?, ?, NULL, NULL)",
        {id, label, name});
    conn.execute("INSERT INTO ODDELKI_V_SKUPINI (ID_ODDELKA, ID_SKUPINE) VALUES (?, ?)", {id, id});
}

// One enrolment per arrangement: shift A (id 1), no mentor, no code.
void enrolEverywhere(db::Connection& conn, const QVariant& id) {
    // The SELECT yields one row per arrangement, each with the same unit id; with no arrangements
    // it inserts nothing.
    conn.execute(
        "INSERT INTO ODDELKI_V_PREDMETNIKU (ID_ODDELKA, ID_PREDMETNIKA, ID_RAZREDNIKA, KODA, "
        "ID_IZMENE) SELECT ?, ID, NULL, NULL, 1 FROM PREDMETNIKI",
        {id});
}

}  // namespace

void OpenUnits(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(rs, "SELECT OZNAKA, IME, ID FROM ODDELKI ORDER BY OZNAKA COLLATE LOCALE",
                        &conn);
}

int NextUnitId(db::Connection& conn) {
    // Shared groups take ids in SKUPINE_ODDELKOV as well, so an id free only in ODDELKI could
    // collide when insertOwnGroup uses it.
    return core::NextFreeId(conn, "ODDELKI", "ID", "SKUPINE_ODDELKOV", "ID");
}

void StoreUnit(db::Recordset& rs, db::Connection& conn, const UnitFields& fields, bool adding) {
    // The id has to be in the row before update() stores it, since the group and enrolments below
    // reuse it.
    if (adding) rs.setValue("ID", NextUnitId(conn));
    const QVariant label = core::EmptyToNull(fields.label);
    const QVariant name = core::EmptyToNull(fields.name);
    rs.setValue("OZNAKA", label);
    rs.setValue("IME", name);
    rs.update();
    const QVariant id = rs.value("ID");
    if (adding) {
        insertOwnGroup(conn, id, label, name);
        enrolEverywhere(conn, id);
        return;
    }
    conn.execute("UPDATE SKUPINE_ODDELKOV SET OZNAKA = ?, IME = ? WHERE ID = ?", {label, name, id});
}

int ScheduledUnitLessons(db::Connection& conn, const QVariant& unitId) {
    // EXISTS keeps a lesson from being counted more than once: 3 lessons in a timetable with two
    // validity rows give 3, where a join would give 6.
    return conn
        .scalar(
            "SELECT COUNT(*) FROM TERMINI T JOIN RAZPORED R ON T.ID_RAZPOREDA = R.ID "
            "WHERE EXISTS (SELECT 1 FROM ODDELKI_V_SKUPINI M "
            "WHERE M.ID_SKUPINE = R.ID_SKUPINE_ODDELKOV AND M.ID_ODDELKA = ?) "
            "AND EXISTS (SELECT 1 FROM VELJAVNOST_URNIKA V WHERE V.ID_URNIKA = T.ID_URNIKA)",
            {unitId})
        .toInt();
}

bool UnitHasArrangementRows(db::Connection& conn, const QVariant& unitId) {
    // No lesson is needed here, so this can be true while ScheduledUnitLessons returns 0.
    return conn
        .scalar(
            "SELECT EXISTS (SELECT 1 FROM RAZPORED R JOIN ODDELKI_V_SKUPINI M "
            "ON M.ID_SKUPINE = R.ID_SKUPINE_ODDELKOV WHERE M.ID_ODDELKA = ?)",
            {unitId})
        .toBool();
}

namespace {

// Rows that name the unit but have no cascade: a new unit takes the lowest free id, so
// what is left here would pass to it. Older files and imports may hold such rows with ids
// of no unit, which is why they are removed here rather than tied to ODDELKI.
void deleteUnitRowsWithoutCascade(db::Connection& conn, const QVariant& unitId) {
    // This must run before the loop, which deletes the KSV_UCENCI_ODDELKA rows that the subquery
    // looks the students up in.
    conn.execute(
        "DELETE FROM IZBIRNI_PREDMETI_UCENCI WHERE ID_UCENCI_ODDELKA IN "
        "(SELECT ID FROM KSV_UCENCI_ODDELKA WHERE ID_ODDELKA = ?)",
        {unitId});
    for (const char* sql : {"DELETE FROM KSV_UCENCI_ODDELKA WHERE ID_ODDELKA = ?",
                            "DELETE FROM ODDELEK_PROSTOR WHERE ID_ODDELKA = ?",
                            "DELETE FROM PREPOVEDI_ODDELKOV WHERE ID_ODDELKA = ?",
                            "DELETE FROM ODDELKI_OKVIR WHERE ID_ODDELKA = ?",
                            "DELETE FROM ODSOTNOSTI_ODDELKOV WHERE ID_ODDELKA = ?",
                            "DELETE FROM IZBIRNI_NABORI_ODDELKI WHERE ID_ODDELKA = ?"})
        conn.execute(sql, {unitId});
}

}  // namespace

void DeleteUnit(db::Connection& conn, const QVariant& unitId) {
    deleteUnitRowsWithoutCascade(conn, unitId);
    conn.execute("DELETE FROM SKUPINE_ODDELKOV WHERE ID = ?", {unitId});
    conn.execute("DELETE FROM ODDELKI WHERE ID = ?", {unitId});
    // The memberships of the unit are gone by now, so a group of units 3 and 5 survives the
    // deletion of 3, while one holding only 3 goes. The statement is not limited to this unit's
    // groups.
    conn.execute(
        "DELETE FROM SKUPINE_ODDELKOV WHERE NOT EXISTS (SELECT 1 FROM ODDELKI_V_SKUPINI M "
        "WHERE M.ID_SKUPINE = SKUPINE_ODDELKOV.ID)");
}

}  // namespace dd::basicdata
