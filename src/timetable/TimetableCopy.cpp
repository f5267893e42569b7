/*
 * Checks the name for a copied timetable and writes the copy. The checks only read and answer
 * unchanged for an acceptable name; CopyTimetable does not test for a blank one, so they belong
 * before it. The copy inserts the timetable row first, because the lessons and first periods that
 * follow carry its new id.
 */
#include "timetable/TimetableCopy.h"

#include "platform/db/Connection.h"

namespace dd::timetable {

core::Outcome CheckTimetableName(const QString& name) {
    if (!name.trimmed().isEmpty()) return core::Outcome::unchanged();
    return core::Outcome::refused(QString::fromLatin1(kTextNameEmpty));
}

core::Outcome CheckCopyName(dd::db::Connection& conn, int arrangementId, const QString& name) {
    const QString trimmed = name.trimmed();
    if (core::Outcome blank = CheckTimetableName(trimmed); blank.refused()) return blank;
    // IME compares without regard to case (its collation), as the unique index does.
    const int same = conn.scalar("SELECT COUNT(*) FROM URNIKI WHERE IME = ? AND ID_PREDMETNIKA = ?",
                                 {trimmed, arrangementId})
                         .toInt();
    return same > 0 ? core::Outcome::refused(QString::fromLatin1(kTextNameDuplicate))
                    : core::Outcome::unchanged();
}

int CopyTimetable(dd::db::Connection& conn, int arrangementId, int sourceTimetableId,
                  const QString& name) {
    dd::db::Transaction transaction(conn);
    conn.execute("INSERT INTO URNIKI (IME, ID_PREDMETNIKA) VALUES (?, ?)",
                 {name.trimmed(), arrangementId});
    // Read before the next INSERT, which would replace the last row id with that of a lesson.
    const int newId = static_cast<int>(conn.lastInsertRowId());
    // Lessons of arrangement rows that are gone stay behind (the join).
    conn.execute(
        "INSERT INTO TERMINI (ID_URNIKA, ID_RAZPOREDA, ID_PROSTORA, DAN, URA, TIP, ID_TURNUSA) "
        "SELECT ?, TERMINI.ID_RAZPOREDA, TERMINI.ID_PROSTORA, TERMINI.DAN, TERMINI.URA, "
        "TERMINI.TIP, TERMINI.ID_TURNUSA FROM RAZPORED INNER JOIN TERMINI "
        "ON RAZPORED.ID = TERMINI.ID_RAZPOREDA WHERE TERMINI.ID_URNIKA = ? ORDER BY TERMINI.ID",
        {newId, sourceTimetableId});
    // Like the lessons, these rows change only their timetable id; units and turns are shared with
    // the source, not duplicated.
    conn.execute(
        "INSERT INTO ODDELKI_OKVIR (ID_URNIKA, ID_ODDELKA, DAN, ID_TURNUSA, PRVA_URA) "
        "SELECT ?, ID_ODDELKA, DAN, ID_TURNUSA, PRVA_URA FROM ODDELKI_OKVIR WHERE ID_URNIKA = ? "
        "ORDER BY rowid",
        {newId, sourceTimetableId});
    // An exception in any statement above skips this commit, so a partly filled timetable is not
    // kept.
    transaction.commit();
    return newId;
}

}  // namespace dd::timetable
