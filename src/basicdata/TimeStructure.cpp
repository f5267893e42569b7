#include "basicdata/TimeStructure.h"

#include "core/MBaza.h"
#include "core/ProjectFiles.h"
#include "core/Schema.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::basicdata {

void OpenPeriods(db::Recordset& rs) {
    core::OpenRecordset(rs, "SELECT URA, OZNAKA, IME FROM URE WHERE URA < 16 ORDER BY URA");
}

void StorePeriod(db::Recordset& rs, const QString& label, const QString& name) {
    rs.setValue("IME", core::EmptyToNull(name));
    rs.setValue("OZNAKA", core::EmptyToNull(label));
    rs.update();
}

namespace {

db::Connection& project() {
    return core::ProjectConnection();
}

int idOf(const char* table, const QString& label) {
    const QVariant id = project().scalar(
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

constexpr const char* kPairInsert =
    "INSERT INTO IZMENA_TURNUS (ID_TURNUSA, ID_IZMENE, PRVA_URA_PON, PRVA_URA_TOR, "
    "PRVA_URA_SRE, PRVA_URA_CET, PRVA_URA_PET) ";

void addTurn(const QString& label) {
    project().execute("INSERT INTO TURNUSI (OZNAKA) VALUES (?)", {label});
    const qint64 id = project().lastInsertRowId();
    project().execute(QString(kPairInsert) + "SELECT ?, ID, 1, 1, 1, 1, 1 FROM IZMENE", {id});
}

void addShift(const QString& label) {
    if (idOf("IZMENE", label) >= 0) return;
    project().execute("INSERT INTO IZMENE (OZNAKA) VALUES (?)", {label});
    const qint64 id = project().lastInsertRowId();
    project().execute(QString(kPairInsert) + "SELECT ID, ?, 1, 1, 1, 1, 1 FROM TURNUSI", {id});
}

// Units of the shift go to shift A; the timetables keep their lessons and frames.
void removeShift(int id) {
    project().execute("UPDATE ODDELKI_V_PREDMETNIKU SET ID_IZMENE = 1 WHERE ID_IZMENE = ?", {id});
    project().execute("DELETE FROM IZMENA_TURNUS WHERE ID_IZMENE = ?", {id});
    project().execute("DELETE FROM IZMENE WHERE ID = ?", {id});
}

}  // namespace

TurnsAndShifts StoredTurnsAndShifts() {
    TurnsAndShifts stored;
    for (int i = 0; i < kTurnShiftCount; ++i) {
        stored.turns[i] = TurnId(i) >= 0;
        stored.shifts[i] = ShiftId(i) >= 0;
    }
    return stored;
}

int TurnId(int index) {
    return idOf("TURNUSI", core::TurnNames(index));
}

int ShiftId(int index) {
    return idOf("IZMENE", core::ShiftNames(index));
}

int ScheduledTurnLessons(int turnId) {
    return project()
        .scalar(
            "SELECT COUNT(*) FROM TERMINI T WHERE T.ID_TURNUSA = ? AND EXISTS "
            "(SELECT 1 FROM VELJAVNOST_URNIKA V WHERE V.ID_URNIKA = T.ID_URNIKA)",
            {turnId})
        .toInt();
}

int TurnProgramLines(int turnId) {
    return project()
        .scalar("SELECT COUNT(*) FROM PREDMETI_V_PROGRAMU WHERE ID_TURNUSA = ?", {turnId})
        .toInt();
}

int ShiftEnrolments(int shiftId) {
    return project()
        .scalar("SELECT COUNT(*) FROM ODDELKI_V_PREDMETNIKU WHERE ID_IZMENE = ?", {shiftId})
        .toInt();
}

DefaultNorms NormaliseDefaultNorms(const QString& maxText, const QString& minText) {
    DefaultNorms norms;
    norms.max = core::ToInteger(maxText);
    if (norms.max < 1) norms.max = 28;
    norms.min = core::ToInteger(minText);
    if (norms.min <= 0)
        norms.min = norms.max >= 14 ? 14 : norms.max / 2;
    else if (norms.min > norms.max)
        norms.min = norms.max / 2;
    return norms;
}

void SaveTurnsAndShifts(const TurnsAndShifts& chosen, const DefaultNorms& norms) {
    db::Transaction transaction(project());
    for (int i = 0; i < kTurnShiftCount; ++i) {
        if (fixedTurn(i)) continue;
        const int id = TurnId(i);
        if (id < 0 && chosen.turns[i]) addTurn(core::TurnNames(i));
        if (id >= 0 && !chosen.turns[i])
            project().execute("DELETE FROM TURNUSI WHERE ID = ?", {id});
    }
    for (int i = 0; i < kTurnShiftCount; ++i) {
        if (fixedShift(i)) continue;
        const int id = ShiftId(i);
        if (id < 0 && chosen.shifts[i]) addShift(core::ShiftNames(i));
        if (id >= 0 && !chosen.shifts[i]) removeShift(id);
    }
    core::WriteIniAttribute(core::kIniDefaultNormMax, QString::number(norms.max));
    core::WriteIniAttribute(core::kIniDefaultNormMin, QString::number(norms.min));
    transaction.commit();
    core::Project().defaultNormMax = norms.max;
    core::Project().defaultNormMin = norms.min;
    core::UpdateSingleTurnFlag();
}

}  // namespace dd::basicdata
