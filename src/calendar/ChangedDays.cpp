/*
 * Compares the chosen weekday with the stored row and with the date's real weekday, and from that
 * inserts, updates or deletes the row. The lookups come before the transaction opens, so an
 * unchanged or warning answer leaves without having started one.
 */
#include "calendar/ChangedDays.h"

#include "calendar/DayResolution.h"
#include "calendar/Validity.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::calendar {

core::Outcome ChangeDay(db::Connection& conn, const QDate& date, int newDay, bool warned) {
    const int realDay = Weekday(date);
    db::Recordset row;
    row.open(conn, "SELECT ID, DAN FROM URNIK_DAN WHERE DATUM = ?", {date});
    const bool changed = !row.eof();
    if (!changed && newDay == realDay) return core::Outcome::unchanged();
    if (changed && row.value("DAN").toInt() == newDay) return core::Outcome::unchanged();

    const int substitutions =
        conn.scalar("SELECT COUNT(*) FROM SUPLENCE WHERE VELJA_OD = ?", {date}).toInt();
    if (substitutions > 0 && !warned) return DeletionWarning();

    db::Transaction transaction(conn);
    if (substitutions > 0) conn.execute("DELETE FROM SUPLENCE WHERE VELJA_OD = ?", {date});
    // A Wednesday (3) set to 1 gets a new row; set to 5 later, that row is updated; set back to 3,
    // it is deleted.
    if (!changed) {
        conn.execute("INSERT INTO URNIK_DAN (DAN, DATUM) VALUES (?, ?)", {newDay, date});
    } else if (newDay != realDay) {
        conn.execute("UPDATE URNIK_DAN SET DAN = ?, DATUM = ? WHERE ID = ?",
                     {newDay, date, row.value("ID")});
    } else {
        conn.execute("DELETE FROM URNIK_DAN WHERE ID = ?", {row.value("ID")});
    }
    transaction.commit();
    return core::Outcome::saved();
}

}  // namespace dd::calendar
