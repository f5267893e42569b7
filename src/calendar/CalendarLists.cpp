/*
 * Opens the calendar's sorted lists in a recordset supplied by the caller, with the filter values
 * bound as parameters.
 */
#include "calendar/CalendarLists.h"

#include "core/Tables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::calendar {

void OpenArrangements(db::Recordset& rs, db::Connection& conn) {
    rs.open(conn, "SELECT ID, IME FROM PREDMETNIKI ORDER BY IME COLLATE LOCALE");
}

void OpenTimetables(db::Recordset& rs, db::Connection& conn, int arrangementId) {
    rs.open(
        conn,
        "SELECT ID, IME AS Ime FROM URNIKI WHERE ID_PREDMETNIKA = ? ORDER BY IME COLLATE LOCALE",
        {arrangementId});
}

void OpenValidities(db::Recordset& rs, db::Connection& conn, int timetableId) {
    rs.open(conn, "SELECT * FROM VELJAVNOST_URNIKA WHERE ID_URNIKA = ? ORDER BY VELJA_OD",
            {timetableId});
}

// Compares the last day, so a holiday already running stays listed: one from 24 December to 2
// January still shows when the first shown day is 28 December.
void OpenHolidays(db::Recordset& rs, db::Connection& conn, const QDate& firstShownDay) {
    rs.open(conn, "SELECT * FROM PROSTI_DNEVI WHERE DATUM_DO >= ? ORDER BY DATUM_OD",
            {firstShownDay});
}

void OpenChangedDays(db::Recordset& rs, db::Connection& conn, const QDate& firstShownDay) {
    // The weekday names are the regional ones, bound as values.
    QVariantList params;
    QString names;
    for (int day = 1; day <= 7; ++day) {
        names += QStringLiteral(" WHEN %1 THEN ?").arg(day);
        params << core::DayNames(day);
    }
    // Placeholders are filled by position: the seven names stand in the SELECT, so the date must
    // follow them. A DAN outside 1 to 7 gives a null NovDan.
    params << firstShownDay;
    rs.open(conn,
            "SELECT ID, DATUM, CASE DAN" + names +
                " END AS NovDan FROM URNIK_DAN WHERE DATUM >= ? ORDER BY DATUM",
            params);
}

}  // namespace dd::calendar
