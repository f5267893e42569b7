/*
 * Schedules timetables over date intervals and takes them off again, keeping the stored intervals
 * free of overlaps. Adding looks for an overlapping row and inserts when there is none. Removing
 * first finds the rows and counts the substitutions, and opens its transaction once nothing is
 * left to refuse or warn about. Unscheduling hands the rows it found to the cutting step, which
 * deletes, shortens or splits each one and carries the rotation of turns over to the later piece.
 */
#include "calendar/Validity.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::calendar {
namespace {

// The overlap of a stored interval from..to with :a..:b, all ends included.
QString overlaps(const QString& from, const QString& to) {
    // The conditions hold when the stored interval contains :a, contains :b, or lies between them.
    // Against a stored 1 to 10, the range 5 to 15 meets the first and 11 to 20 meets none, so
    // neighbouring intervals may touch. The third is needed for a range such as 0 to 12, whose
    // ends both lie outside the stored interval.
    return QStringLiteral(
               "((%1 <= :a AND %2 >= :a) OR (%1 <= :b AND %2 >= :b) OR "
               "(%1 >= :a AND %2 <= :b))")
        .arg(from, to);
}

// The keys must match the :a and :b in the text from overlaps(), whose conditions count on a being
// the earlier day.
QVariantMap bounds(const DateRange& range) {
    const DateRange r = range.forward();
    return {{"a", r.from}, {"b", r.to}};
}

// The name of the ID column is passed in because the joined query reads it under the alias
// ID_VELJAVNOSTI, while a read of the single table has it as ID.
ValidityRow rowOf(const db::Recordset& rs, const QString& idField) {
    ValidityRow row;
    row.id = rs.value(idField).toInt();
    row.timetableId = rs.value("ID_URNIKA").toInt();
    row.from = rs.value("VELJA_OD").toDate();
    row.to = rs.value("VELJA_DO").toDate();
    row.turnCount = rs.value("STEVILO_TURNUSOV").toInt();
    row.startTurnId = rs.value("ZACETNI_TURNUS_IZMENE_A").toInt();
    return row;
}

void deleteSubstitutions(db::Connection& conn, const DateRange& range) {
    const DateRange r = range.forward();
    conn.execute("DELETE FROM SUPLENCE WHERE VELJA_OD >= ? AND VELJA_OD <= ?", {r.from, r.to});
}

// The later piece of row runs from first on with the turn the old row gave to that day.
void keepLaterPiece(db::Connection& conn, const ValidityRow& row, const QDate& first,
                    const TurnList& turns) {
    // The week count restarts at the new first day, so the start turn has to move with it or the
    // rotation would jump. With turn ids 1 and 2, a count of 2 and a row starting with turn 1 on
    // Monday 1 January, a piece from 8 January lies in week 1 and starts with turn 2.
    const int startTurn = ReanchoredStartTurn(row, first, turns).value_or(row.startTurnId);
    conn.execute(
        "UPDATE VELJAVNOST_URNIKA SET VELJA_OD = ?, ZACETNI_TURNUS_IZMENE_A = ? "
        "WHERE ID = ?",
        {first, startTurn, row.id});
}

// row.id is not written, so callers building a new row pass -1 for it.
void insertValidity(db::Connection& conn, const ValidityRow& row) {
    conn.execute(
        "INSERT INTO VELJAVNOST_URNIKA (ID_URNIKA, VELJA_OD, VELJA_DO, "
        "STEVILO_TURNUSOV, ZACETNI_TURNUS_IZMENE_A) VALUES (?, ?, ?, ?, ?)",
        {row.timetableId, row.from, row.to, row.turnCount, row.startTurnId});
}

}  // namespace

QString TimetableEmptyText(const QString& timetableName) {
    return QStringLiteral("Time table ") + timetableName + QStringLiteral(" is empty.");
}

std::vector<TurnEntry> TimetableTurns(db::Connection& conn, int timetableId) {
    std::vector<TurnEntry> turns;
    db::Recordset rs;
    // The join gives one row for each matching TERMINI row; DISTINCT folds them to one per turn.
    rs.open(conn,
            "SELECT DISTINCT TURNUSI.ID, TURNUSI.OZNAKA FROM TURNUSI INNER JOIN TERMINI "
            "ON TURNUSI.ID = TERMINI.ID_TURNUSA WHERE TERMINI.ID_URNIKA = ? AND TURNUSI.ID <> 0 "
            "ORDER BY TURNUSI.ID",
            {timetableId});
    for (; !rs.eof(); rs.moveNext())
        turns.push_back({rs.value("ID").toInt(), rs.value("OZNAKA").toString()});
    return turns;
}

int SubstitutionsIn(db::Connection& conn, const DateRange& range) {
    const DateRange r = range.forward();
    return conn
        .scalar("SELECT COUNT(*) FROM SUPLENCE WHERE VELJA_OD >= ? AND VELJA_OD <= ?",
                {r.from, r.to})
        .toInt();
}

std::vector<ValidityRow> OverlappingValidities(db::Connection& conn, const DateRange& range) {
    std::vector<ValidityRow> rows;
    db::Recordset rs;
    rs.open(conn,
            "SELECT URNIKI.IME, VELJAVNOST_URNIKA.*, VELJAVNOST_URNIKA.ID AS ID_VELJAVNOSTI "
            "FROM URNIKI INNER JOIN VELJAVNOST_URNIKA ON URNIKI.ID = VELJAVNOST_URNIKA.ID_URNIKA "
            "WHERE " +
                overlaps("VELJA_OD", "VELJA_DO") + " ORDER BY VELJA_OD",
            bounds(range));
    for (; !rs.eof(); rs.moveNext()) rows.push_back(rowOf(rs, "ID_VELJAVNOSTI"));
    return rows;
}

std::optional<ValidityRow> ReadValidity(db::Connection& conn, int validityId) {
    db::Recordset rs;
    rs.open(conn, "SELECT * FROM VELJAVNOST_URNIKA WHERE ID = ?", {validityId});
    if (rs.eof()) return std::nullopt;
    return rowOf(rs, "ID");
}

core::Outcome AddValidity(db::Connection& conn, const NewValidity& validity) {
    db::Recordset rs;
    rs.open(conn,
            "SELECT URNIKI.IME FROM URNIKI INNER JOIN VELJAVNOST_URNIKA "
            "ON URNIKI.ID = VELJAVNOST_URNIKA.ID_URNIKA WHERE " +
                overlaps("VELJA_OD", "VELJA_DO") + " ORDER BY VELJA_OD",
            bounds(validity.range));
    if (!rs.eof()) {
        return core::Outcome::refused(QString::fromLatin1(kTextValidityOverlaps) +
                                      rs.value("IME").toString());
    }
    const DateRange range = validity.range.forward();
    db::Transaction transaction(conn);
    // The start turn goes in as given: it belongs to the earlier end of the range, which is where
    // week 0 lies.
    insertValidity(conn, {-1, validity.timetableId, range.from, range.to, validity.turnCount,
                          validity.startTurnId});
    transaction.commit();
    return core::Outcome::saved();
}

core::Outcome DeleteValidity(db::Connection& conn, int validityId, bool warned) {
    // The row is read before anything is deleted, because its dates decide which substitutions go
    // with it.
    const std::optional<ValidityRow> row = ReadValidity(conn, validityId);
    if (!row) return core::Outcome::unchanged();
    const DateRange own{row->from, row->to};
    if (!warned && SubstitutionsIn(conn, own) > 0) return DeletionWarning();
    db::Transaction transaction(conn);
    // A warned call does not count again; it deletes whatever substitutions lie in the interval by
    // now, even if there are none.
    if (warned) deleteSubstitutions(conn, own);
    conn.execute("DELETE FROM VELJAVNOST_URNIKA WHERE ID = ?", {validityId});
    transaction.commit();
    return core::Outcome::saved();
}

core::Outcome UnscheduleInterval(db::Connection& conn, const DateRange& range, bool warned,
                                 const TurnList& turns) {
    // The rows are copied out before the first write, so the cuts below do not change the set
    // being walked through.
    const std::vector<ValidityRow> rows = OverlappingValidities(conn, range);
    if (rows.empty()) return core::Outcome::refused(QString::fromLatin1(kTextNothingScheduled));
    if (!warned && SubstitutionsIn(conn, range) > 0) return DeletionWarning();
    db::Transaction transaction(conn);
    if (warned) deleteSubstitutions(conn, range);
    CutValidities(conn, rows, range, turns);
    transaction.commit();
    return core::Outcome::saved();
}

// Expects rows that overlap range and does not test it again: a row wholly after the range would
// count as starting inside, and its first day would be pulled back to the day after b.
void CutValidities(db::Connection& conn, const std::vector<ValidityRow>& rows,
                   const DateRange& range, const TurnList& turns) {
    const DateRange forward = range.forward();
    const QDate& a = forward.from;
    const QDate& b = forward.to;
    std::optional<ValidityRow> earlierPiece;
    for (const ValidityRow& row : rows) {
        // For a range of 10 to 20, a row 12 to 18 is deleted, 15 to 30 becomes 21 to 30, 5 to 15
        // becomes 5 to 9, and 5 to 30 is split into 5 to 9 and 21 to 30.
        const bool startsInside = row.from >= a;
        const bool endsInside = row.to <= b;
        if (startsInside && endsInside) {
            conn.execute("DELETE FROM VELJAVNOST_URNIKA WHERE ID = ?", {row.id});
        } else if (startsInside) {
            keepLaterPiece(conn, row, b.addDays(1), turns);
        } else if (endsInside) {
            // The first day stays, so the start turn stays right without re-anchoring.
            conn.execute("UPDATE VELJAVNOST_URNIKA SET VELJA_DO = ? WHERE ID = ?",
                         {a.addDays(-1), row.id});
        } else {
            // The stored row keeps its ID as the later piece; the earlier piece becomes a new row
            // with the old first day and so the old start turn.
            keepLaterPiece(conn, row, b.addDays(1), turns);
            earlierPiece = ValidityRow{
                -1, row.timetableId, row.from, a.addDays(-1), row.turnCount, row.startTurnId};
        }
    }
    // One slot is enough as long as stored rows do not overlap, since then at most one row can
    // reach past both ends of the range.
    if (earlierPiece) insertValidity(conn, *earlierPiece);
}

}  // namespace dd::calendar
