/*
 * Reads a typed holiday, stores it when it overlaps no stored one, and clears the absences it
 * displaces. Reading the entry writes nothing; adding goes from the overlap check to the warning
 * and then to the transaction, so a refused or warning answer leaves the tables untouched.
 */
#include "calendar/Holidays.h"

#include "calendar/Validity.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace dd::calendar {
namespace {

// Counting and deleting both go through this list, so the warning and the deletion cover the same
// tables. The names are put into the SQL text because a parameter can stand for a value, not for a
// table.
constexpr const char* kAbsenceTables[] = {"ODSOTNOSTI_UCITELJEV", "ODSOTNOSTI_ODDELKOV",
                                          "ODSOTNOSTI_PROSTOROV"};

// The reason must fit its column, as the provider insists when the row is written.
void requireReasonFits(db::Connection& conn, const QString& reason) {
    db::Recordset rs;
    // The condition matches no row; the query is opened just for the description of the column. A
    // size of 0 or less sets no limit here.
    rs.open(conn, "SELECT RAZLOG FROM PROSTI_DNEVI WHERE 0 = 1");
    const int size = rs.fieldInfo(0).definedSize;
    if (size > 0 && reason.size() > size) {
        throw db::DbError(db::DbError::Kind::Constraint,
                          QStringLiteral("The field is too small to accept the amount of data "
                                         "you attempted to add."));
    }
}

}  // namespace

core::Outcome CheckHolidayEntry(const HolidayEntry& entry, DateRange& range) {
    if (entry.reason.isEmpty())
        return core::Outcome::refused(QString::fromLatin1(kTextSpecifyReason),
                                      int(DateField::None));
    const TypedInterval typed = DateInterval(entry.fromText, entry.toText);
    if (!typed.range)
        return core::Outcome::refused(QString::fromLatin1(kTextInvalidDate), int(typed.invalid));
    range = *typed.range;
    return core::Outcome::unchanged();
}

int AbsencesIn(db::Connection& conn, const DateRange& typed) {
    const DateRange range = typed.forward();
    int count = 0;
    for (const char* table : kAbsenceTables) {
        count += conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE OD_DNE >= ? AND "
                                            "OD_DNE <= ?")
                                 .arg(QString::fromLatin1(table)),
                             {range.from, range.to})
                     .toInt();
    }
    return count;
}

core::Outcome AddHoliday(db::Connection& conn, const QString& reason, const DateRange& typed,
                         bool warned) {
    const DateRange range = typed.forward();
    // The three conditions find a stored holiday that contains the first day, contains the last
    // day, or lies inside the range. Against a stored 1 to 5 May, 4 to 8 May meets the first, 28
    // April to 2 May the second and 30 April to 6 May the third.
    const QVariant overlapping = conn.scalar(
        "SELECT COALESCE(RAZLOG, '') FROM PROSTI_DNEVI WHERE (DATUM_OD <= :a AND DATUM_DO >= :a) "
        "OR (DATUM_OD <= :b AND DATUM_DO >= :b) OR (DATUM_OD >= :a AND DATUM_DO <= :b) "
        "ORDER BY DATUM_OD",
        QVariantMap{{"a", range.from}, {"b", range.to}});
    if (overlapping.isValid()) {
        return core::Outcome::refused(QString::fromLatin1(kTextHolidaysOverlap) +
                                      overlapping.toString());
    }
    if (!warned && AbsencesIn(conn, range) > 0) return DeletionWarning();
    db::Transaction transaction(conn);
    if (warned) {
        conn.execute("DELETE FROM SUPLENCE WHERE VELJA_OD >= ? AND VELJA_OD <= ?",
                     {range.from, range.to});
        for (const char* table : kAbsenceTables) {
            conn.execute(QStringLiteral("DELETE FROM %1 WHERE OD_DNE >= ? AND OD_DNE <= ?")
                             .arg(QString::fromLatin1(table)),
                         {range.from, range.to});
        }
    }
    // Stands inside the transaction, so a reason that is too long leaves before the commit and the
    // deletions above do not take effect either.
    requireReasonFits(conn, reason);
    conn.execute("INSERT INTO PROSTI_DNEVI (DATUM_OD, DATUM_DO, RAZLOG) VALUES (?, ?, ?)",
                 {range.from, range.to, reason});
    transaction.commit();
    return core::Outcome::saved();
}

void DeleteHoliday(db::Connection& conn, int holidayId) {
    conn.execute("DELETE FROM PROSTI_DNEVI WHERE ID = ?", {holidayId});
}

}  // namespace dd::calendar
