/*
 * Reads and writes the periods, turns, shifts, default norms and first periods of a project by SQL
 * on the caller's connection. Turns and shifts are addressed by an index, which becomes a label
 * and then a stored id, with -1 for one that is absent. The untick functions only read and answer;
 * SaveTurnsAndShifts later compares the chosen ticks with the stored rows and makes the changes.
 * First periods go the other way on saving: typed labels are resolved to period numbers, and the
 * pair's row is updated only when all five are known.
 */
#include "basicdata/TimeStructure.h"

#include "core/MBaza.h"
#include "core/ProjectFiles.h"
#include "core/Schema.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::basicdata {

void OpenPeriods(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(rs, "SELECT URA, OZNAKA, IME FROM URE WHERE URA < 16 ORDER BY URA", &conn);
}

void StorePeriod(db::Recordset& rs, const QString& label, const QString& name) {
    rs.setValue("IME", core::EmptyToNull(name));
    rs.setValue("OZNAKA", core::EmptyToNull(label));
    rs.update();
}

namespace {

// MIN over no matching rows still returns one row holding Null, which becomes -1; of several rows
// with the same label the lowest id is taken. The table name is pasted into the text because a
// placeholder can stand only for a value, so pass constants here, never typed text.
int idOf(db::Connection& conn, const char* table, const QString& label) {
    const QVariant id = conn.scalar(
        QString("SELECT MIN(ID) FROM %1 WHERE OZNAKA = ?").arg(QLatin1String(table)), {label});
    return id.isNull() ? -1 : id.toInt();
}

// The three a project always has: the page neither adds nor removes them.
bool fixedTurn(int index) {
    return index <= 1;
}
bool fixedShift(int index) {
    return index == 0;
}

// Shared by addTurn and addShift: the SELECT appended to it must give seven values in this order,
// the turn, the shift, then the first periods of Monday to Friday.
constexpr const char* kPairInsert =
    "INSERT INTO IZMENA_TURNUS (ID_TURNUSA, ID_IZMENE, PRVA_URA_PON, PRVA_URA_TOR, "
    "PRVA_URA_SRE, PRVA_URA_CET, PRVA_URA_PET) ";

void addTurn(db::Connection& conn, const QString& label) {
    conn.execute("INSERT INTO TURNUSI (OZNAKA) VALUES (?)", {label});
    // Read before the next statement, because that one inserts rows too and would move the last id
    // on.
    const qint64 id = conn.lastInsertRowId();
    // Selecting from IZMENE makes one pair for each stored shift: with three shifts the new turn
    // gets three rows, each starting at period 1 on all five days.
    conn.execute(QString(kPairInsert) + "SELECT ?, ID, 1, 1, 1, 1, 1 FROM IZMENE", {id});
}

void addShift(db::Connection& conn, const QString& label) {
    // A label that is already stored ends the call here, so neither a second shift nor a second
    // set of pairs arises.
    if (idOf(conn, "IZMENE", label) >= 0) return;
    conn.execute("INSERT INTO IZMENE (OZNAKA) VALUES (?)", {label});
    const qint64 id = conn.lastInsertRowId();
    conn.execute(QString(kPairInsert) + "SELECT ID, ?, 1, 1, 1, 1, 1 FROM TURNUSI", {id});
}

// Units of the shift go to shift A; the timetables keep their lessons and frames.
void removeShift(db::Connection& conn, int id) {
    // The units move first, while the shift still exists, so that no enrolment is left naming a
    // deleted one.
    conn.execute("UPDATE ODDELKI_V_PREDMETNIKU SET ID_IZMENE = 1 WHERE ID_IZMENE = ?", {id});
    conn.execute("DELETE FROM IZMENA_TURNUS WHERE ID_IZMENE = ?", {id});
    conn.execute("DELETE FROM IZMENE WHERE ID = ?", {id});
}

}  // namespace

TurnsAndShifts StoredTurnsAndShifts(db::Connection& conn) {
    TurnsAndShifts stored;
    for (int i = 0; i < kTurnShiftCount; ++i) {
        stored.turns[i] = TurnId(conn, i) >= 0;
        stored.shifts[i] = ShiftId(conn, i) >= 0;
    }
    return stored;
}

int TurnId(db::Connection& conn, int index) {
    return idOf(conn, "TURNUSI", core::TurnNames(index));
}

int ShiftId(db::Connection& conn, int index) {
    return idOf(conn, "IZMENE", core::ShiftNames(index));
}

int ScheduledTurnLessons(db::Connection& conn, int turnId) {
    return conn
        .scalar(
            "SELECT COUNT(*) FROM TERMINI T WHERE T.ID_TURNUSA = ? AND EXISTS "
            "(SELECT 1 FROM VELJAVNOST_URNIKA V WHERE V.ID_URNIKA = T.ID_URNIKA)",
            {turnId})
        .toInt();
}

int TurnProgramLines(db::Connection& conn, int turnId) {
    return conn.scalar("SELECT COUNT(*) FROM PREDMETI_V_PROGRAMU WHERE ID_TURNUSA = ?", {turnId})
        .toInt();
}

int ShiftEnrolments(db::Connection& conn, int shiftId) {
    return conn.scalar("SELECT COUNT(*) FROM ODDELKI_V_PREDMETNIKU WHERE ID_IZMENE = ?", {shiftId})
        .toInt();
}

// The order of the tests matters: scheduled lessons refuse even a confirmed removal, and only
// program lines can be waived by confirming. Nothing is deleted here; the removal happens in
// SaveTurnsAndShifts.
core::Outcome UntickTurn(db::Connection& conn, int index, bool confirmed) {
    const int id = TurnId(conn, index);
    if (id < 0) return core::Outcome::unchanged();
    if (ScheduledTurnLessons(conn, id) > 0)
        return core::Outcome::refused(QString::fromLatin1(kTurnScheduledText));
    if (!confirmed && TurnProgramLines(conn, id) > 0)
        return core::Outcome::ask(QString::fromLatin1(kTurnQuestionText),
                                  QString::fromLatin1(kTurnLineText), core::TurnNames(index));
    return core::Outcome::saved();
}

core::Outcome UntickShift(db::Connection& conn, int index, bool confirmed) {
    const int id = ShiftId(conn, index);
    if (id < 0) return core::Outcome::unchanged();
    if (!confirmed && ShiftEnrolments(conn, id) > 0)
        return core::Outcome::ask(QString::fromLatin1(kShiftQuestionText),
                                  QString::fromLatin1(kShiftLinesText), core::ShiftNames(index));
    return core::Outcome::saved();
}

DefaultNorms NormaliseDefaultNorms(const QString& maxText, const QString& minText) {
    DefaultNorms norms;
    // The maximum is settled first because the minimum is measured against it. A maximum of 20
    // with minimum 0 gives 14, and with minimum 25 gives 10; a maximum of 9 with minimum 0 gives
    // 4. Integer halving lets the minimum be 0 when the maximum is 1.
    norms.max = core::ToInteger(maxText);
    if (norms.max < 1) norms.max = 28;
    norms.min = core::ToInteger(minText);
    if (norms.min <= 0)
        norms.min = norms.max >= 14 ? 14 : norms.max / 2;
    else if (norms.min > norms.max)
        norms.min = norms.max / 2;
    return norms;
}

void SaveTurnsAndShifts(db::Connection& conn, const TurnsAndShifts& chosen,
                        const DefaultNorms& norms) {
    db::Transaction transaction(conn);
    // Turns come before shifts so that each pair is made exactly once: a new turn is paired with
    // the shifts stored so far, and a new shift afterwards with all turns, including those just
    // added. A tick that agrees with the stored state changes nothing.
    for (int i = 0; i < kTurnShiftCount; ++i) {
        if (fixedTurn(i)) continue;
        const int id = TurnId(conn, i);
        if (id < 0 && chosen.turns[i]) addTurn(conn, core::TurnNames(i));
        if (id >= 0 && !chosen.turns[i]) conn.execute("DELETE FROM TURNUSI WHERE ID = ?", {id});
    }
    for (int i = 0; i < kTurnShiftCount; ++i) {
        if (fixedShift(i)) continue;
        const int id = ShiftId(conn, i);
        if (id < 0 && chosen.shifts[i]) addShift(conn, core::ShiftNames(i));
        if (id >= 0 && !chosen.shifts[i]) removeShift(conn, id);
    }
    core::WriteIniAttribute(core::kIniDefaultNormMax, QString::number(norms.max), &conn);
    core::WriteIniAttribute(core::kIniDefaultNormMin, QString::number(norms.min), &conn);
    transaction.commit();
    // The values in memory follow only after the commit, so a failure that leaves the function
    // earlier does not let them run ahead of the database.
    core::Project().defaultNormMax = norms.max;
    core::Project().defaultNormMin = norms.min;
    core::UpdateSingleTurnFlag();
}

void OpenPeriodList(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(rs, "SELECT OZNAKA, URA AS ID FROM URE ORDER BY URA", &conn);
}

void OpenStartTurns(db::Recordset& rs, db::Connection& conn) {
    // Turn "0" is left out by its id, not its label, so this relies on that row having id 0.
    core::OpenRecordset(
        rs, "SELECT ID, OZNAKA FROM TURNUSI WHERE ID <> 0 ORDER BY OZNAKA COLLATE LOCALE", &conn);
}

void OpenShiftRows(db::Recordset& rs, db::Connection& conn, int turnId) {
    // P.* keeps the ids and the period numbers beside the labels. URE is joined five times, once
    // per weekday, since each day may start at a different period.
    core::OpenRecordset(
        rs,
        "SELECT P.*, I.OZNAKA AS OZNAKA, U0.OZNAKA AS URE_0_OZNAKA, U1.OZNAKA AS URE_1_OZNAKA, "
        "U2.OZNAKA AS URE_2_OZNAKA, U3.OZNAKA AS URE_3_OZNAKA, U4.OZNAKA AS URE_4_OZNAKA "
        "FROM IZMENA_TURNUS P JOIN IZMENE I ON I.ID = P.ID_IZMENE "
        "JOIN URE U0 ON U0.URA = P.PRVA_URA_PON JOIN URE U1 ON U1.URA = P.PRVA_URA_TOR "
        "JOIN URE U2 ON U2.URA = P.PRVA_URA_SRE JOIN URE U3 ON U3.URA = P.PRVA_URA_CET "
        "JOIN URE U4 ON U4.URA = P.PRVA_URA_PET WHERE P.ID_TURNUSA = ? "
        "ORDER BY I.OZNAKA COLLATE LOCALE",
        QVariantList{turnId}, &conn);
}

int PeriodOfLabel(db::Connection& conn, const QString& label) {
    // Labels may repeat: if periods 3 and 7 share one, 3 is returned.
    const QVariant period =
        conn.scalar("SELECT MIN(URA) FROM URE WHERE URA < 16 AND OZNAKA = ?", {label});
    return period.isNull() ? -1 : period.toInt();
}

core::Outcome CheckPeriodName(const QString& name) {
    if (!name.trimmed().isEmpty()) return core::Outcome::unchanged();
    return core::Outcome::refused(QStringLiteral("Name should not be empty."));
}

core::Outcome CheckStartingPeriodLabel(const QString& label, int day) {
    // Only a truly empty label is refused here; one made of blanks passes on to the lookup in
    // StoreStartingPeriods.
    if (!label.isEmpty()) return core::Outcome::unchanged();
    return core::Outcome::refused(QStringLiteral("Label should not be empty."), day + 1);
}

core::Outcome StoreStartingPeriods(db::Connection& conn, int turnId, int shiftId,
                                   const QStringList& labels) {
    constexpr int kDays = 5;
    // A separate pass, so an empty Friday is reported before an unknown Monday. QStringList::value
    // gives an empty text past the end, so a list of three labels is refused at day 3, as field 4.
    for (int day = 0; day < kDays; ++day) {
        if (core::Outcome empty = CheckStartingPeriodLabel(labels.value(day), day); empty.refused())
            return empty;
    }
    QVariantList values;
    for (int day = 0; day < kDays; ++day) {
        const int period = PeriodOfLabel(conn, labels.value(day));
        if (period < 0)
            return core::Outcome::refused(QStringLiteral("There is no period with the label #."),
                                          day + 1, labels.value(day));
        values << period;
    }
    // The values are bound by position: the five periods first, then the turn and the shift for
    // the WHERE clause.
    values << turnId << shiftId;
    conn.execute(
        "UPDATE IZMENA_TURNUS SET PRVA_URA_PON = ?, PRVA_URA_TOR = ?, PRVA_URA_SRE = ?, "
        "PRVA_URA_CET = ?, PRVA_URA_PET = ? WHERE ID_TURNUSA = ? AND ID_IZMENE = ?",
        values);
    return core::Outcome::saved();
}

}  // namespace dd::basicdata
