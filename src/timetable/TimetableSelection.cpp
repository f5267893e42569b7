/*
 * Runs the SQL behind the choice of an arrangement, a timetable and a turn, and reads and writes
 * one entry of the construction options. The Open functions fill a recordset that the caller owns;
 * FindTurn and StoreTimetable then work on such a recordset and its current row. DeleteTimetable
 * does not look for validity intervals itself, so a caller that must respect them asks
 * CheckTimetableUnscheduled first and goes on only when the outcome is unchanged.
 */
#include "timetable/TimetableSelection.h"

#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/OpenProject.h"
#include "platform/db/Connection.h"
#include "platform/db/Criteria.h"
#include "platform/db/Recordset.h"

namespace dd::timetable {

bool UnassignedWarningOn() {
    // value() gives an empty string when the list is too short, so a missing entry counts as off,
    // as does anything but exactly "Y".
    return core::Settings().constructionOptions.value(kOptionUnassignedWarning) ==
           QLatin1String("Y");
}

void SetUnassignedWarning(bool on) {
    QStringList& options = core::Settings().constructionOptions;
    // The size is tested first because operator[] must not be used past the end of a QStringList;
    // a shorter list stays unchanged.
    if (options.size() > kOptionUnassignedWarning)
        options[kOptionUnassignedWarning] = on ? QStringLiteral("Y") : QStringLiteral("N");
}

void RemoveLessonsWithoutDay(db::Connection& conn) {
    // A cleanup, not a change the planner asked for: a project open read-only keeps them.
    if (core::Project().readOnly) return;
    conn.execute("DELETE FROM TERMINI WHERE DAN < 1");
}

void OpenSelectionArrangements(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(rs, "SELECT * FROM PREDMETNIKI ORDER BY IME COLLATE LOCALE", &conn);
}

void OpenNoTimetables(db::Recordset& rs, db::Connection& conn) {
    core::OpenRecordset(rs, "SELECT * FROM URNIKI WHERE 1 = 2", &conn);
}

void OpenArrangementTimetables(db::Recordset& rs, db::Connection& conn, int arrangementId) {
    core::OpenRecordset(rs,
                        "SELECT * FROM URNIKI WHERE ID_PREDMETNIKA = ? ORDER BY IME COLLATE LOCALE",
                        QVariantList{arrangementId}, &conn);
}

void OpenSelectionTurns(db::Recordset& rs, db::Connection& conn, bool withAllTurns) {
    if (withAllTurns)
        core::OpenRecordset(rs, "SELECT * FROM TURNUSI ORDER BY OZNAKA COLLATE LOCALE", &conn);
    else
        core::OpenRecordset(
            rs, "SELECT * FROM TURNUSI WHERE ID <> 0 ORDER BY OZNAKA COLLATE LOCALE", &conn);
}

bool FindTurn(db::Recordset& turns, int turnId) {
    if (!core::HasRecords(turns)) return false;
    // The search starts from the first row, so the old position is kept to return to when nothing
    // matches: a list on its fourth row is on its fourth row again after an unknown turnId.
    const int position = turns.absolutePosition();
    turns.moveFirst();
    if (turns.find(db::Criteria::eq("ID", turnId))) return true;
    turns.setAbsolutePosition(position);
    return false;
}

int StoreTimetable(db::Recordset& rs, const QString& name, int arrangementId, bool adding) {
    rs.setValue("IME", core::EmptyToNull(name));
    // A renamed row keeps the arrangement it already has; only a new row, or one whose
    // ID_PREDMETNIKA is null, receives arrangementId.
    if (adding || rs.value("ID_PREDMETNIKA").isNull()) rs.setValue("ID_PREDMETNIKA", arrangementId);
    rs.update();
    const int id = rs.value("ID").toInt();
    // The unit frames refer to the timetable by its id, so they come after update() has stored the
    // row.
    if (adding) core::CreateUnitFrames(id);
    return id;
}

core::Outcome CheckTimetableUnscheduled(db::Connection& conn, int timetableId,
                                        const QString& name, ScheduledRefusal action) {
    // One row in VELJAVNOST_URNIKA is enough to count as scheduled, whatever interval it holds.
    const bool scheduled =
        conn.scalar("SELECT EXISTS (SELECT 1 FROM VELJAVNOST_URNIKA WHERE ID_URNIKA = ?)",
                    {timetableId})
            .toBool();
    if (!scheduled) return core::Outcome::unchanged();
    const char* text =
        action == ScheduledRefusal::CopyTurn ? kTextTurnCopyScheduled : kTextDeleteScheduled;
    return core::Outcome::refused(QString::fromLatin1(text), 0, name);
}

void DeleteTimetable(db::Connection& conn, int timetableId) {
    conn.execute("DELETE FROM URNIKI WHERE ID = ?", {timetableId});
}

void UnscheduleTurn(db::Connection& conn, int timetableId, int turnId, bool includePermanent) {
    // Both deletions share one transaction, so a failure in the second does not leave the turn
    // half unscheduled.
    db::Transaction transaction(conn);
    conn.execute(
        "DELETE FROM TERMINI WHERE ID_TURNUSA = ? AND ID_URNIKA = ? AND (TIP = 'a' OR TIP = 'r')",
        {turnId, timetableId});
    if (includePermanent)
        conn.execute("DELETE FROM TERMINI WHERE ID_TURNUSA = ? AND ID_URNIKA = ? AND TIP = 's'",
                     {turnId, timetableId});
    transaction.commit();
}

QStringList ListUnassignedSubjects(db::Connection& conn, int arrangementId, int turnId) {
    // The listing's own order, spelled out: a join does not promise to keep a view's order.
    db::Recordset rs;
    // Rows with ID_TURNUSA 0 are listed beside those of the turn: for turnId 3 the result holds
    // the rows of turns 3 and 0 whose ID_UCITELJA is null.
    core::OpenRecordset(
        rs,
        "SELECT ODDELKI.OZNAKA AS Oddelek, Q.OZNAKA AS Predmet "
        "FROM QIzberePredmeteRazporeda AS Q INNER JOIN ODDELKI ON Q.ID_ODDELKA = ODDELKI.ID "
        "WHERE Q.ID_PREDMETNIKA = ? AND (Q.ID_TURNUSA = ? OR Q.ID_TURNUSA = 0) "
        "AND Q.ID_UCITELJA IS NULL "
        "ORDER BY Q.TipIzbirnosti DESC, Q.SKUPINA COLLATE LOCALE, Q.OZNAKA COLLATE LOCALE, "
        "Q.ID_NADREJENEGA_PREDMETA_V_SKUPINI, ODDELKI.ID",
        QVariantList{arrangementId, turnId}, &conn);
    QStringList lines;
    for (; !rs.eof(); rs.moveNext())
        lines << rs.value("Oddelek").toString() + " - " + rs.value("Predmet").toString();
    return lines;
}

}  // namespace dd::timetable
