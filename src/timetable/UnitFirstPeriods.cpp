/*
 * Lists, checks and stores the first period of each day for one unit in one turn of a timetable.
 * Users see period labels from URE, while ODDELKI_OKVIR stores the period numbers, so
 * PeriodOfLabel translates before saving. CheckFirstPeriodLabels produces the message for a bad
 * entry; SaveUnitFirstPeriods repeats the lookup and returns false without one.
 */
#include "timetable/UnitFirstPeriods.h"

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::timetable {
namespace {

// Gives a null value when no period has the label, which the callers use as their test. If several
// periods share a label, the lowest URA is taken.
QVariant PeriodOfLabel(dd::db::Connection& conn, const QString& label) {
    return conn.scalar("SELECT URA FROM URE WHERE OZNAKA = ? ORDER BY URA LIMIT 1", {label});
}

}  // namespace

void OpenFirstPeriodUnits(dd::db::Recordset& rs, dd::db::Connection& conn) {
    core::OpenRecordset(rs, "SELECT ODDELKI.* FROM ODDELKI ORDER BY OZNAKA COLLATE LOCALE", &conn);
}

void OpenPeriodList(dd::db::Recordset& rs, dd::db::Connection& conn) {
    core::OpenRecordset(rs, "SELECT * FROM URE ORDER BY URA", &conn);
}

QStringList UnitFirstPeriodLabels(dd::db::Connection& conn, int unitId, int timetableId,
                                  int turnId) {
    QStringList labels;
    // Days without a frame row, or whose period has no match in URE, keep the label "1".
    for (int i = 0; i < kFirstPeriodDays; ++i) labels << QStringLiteral("1");
    const auto rows = dd::db::selectRows(
        conn,
        "SELECT ODDELKI_OKVIR.DAN AS DAN, URE.OZNAKA AS OZNAKA_URE FROM ODDELKI_OKVIR "
        "INNER JOIN URE ON URE.URA = ODDELKI_OKVIR.PRVA_URA WHERE ID_TURNUSA = ? AND "
        "ID_ODDELKA = ? AND ID_URNIKA = ? ORDER BY ODDELKI_OKVIR.rowid",
        {turnId, unitId, timetableId});
    // The first row of a day counts, as a search from the first row finds it.
    QList<bool> found(kFirstPeriodDays, false);
    for (const QVariantMap& row : rows) {
        const int day = row.value("DAN").toInt();
        // Days count from 1 in the table and from 0 in the lists, so DAN 3 fills labels[2].
        if (day < 1 || day > kFirstPeriodDays || found[day - 1]) continue;
        found[day - 1] = true;
        labels[day - 1] = row.value("OZNAKA_URE").toString();
    }
    return labels;
}

int FirstUnknownPeriodLabel(dd::db::Connection& conn, const QStringList& labels) {
    // value() gives an empty string for a list that is too short, so a missing label is looked up
    // like an empty one. The result is a 0-based day, or -1 when all labels are known.
    for (int i = 0; i < kFirstPeriodDays; ++i) {
        if (PeriodOfLabel(conn, labels.value(i)).isNull()) return i;
    }
    return -1;
}

core::Outcome CheckFirstPeriodLabel(const QString& label, int day) {
    if (!label.isEmpty()) return core::Outcome::unchanged();
    return core::Outcome::refused(QString::fromLatin1(kTextLabelEmpty), day + 1);
}

core::Outcome CheckFirstPeriodLabels(dd::db::Connection& conn, const QStringList& labels) {
    for (int day = 0; day < kFirstPeriodDays; ++day) {
        // Empty labels are looked for on every day before the first database lookup, so an empty
        // label on a later day is reported ahead of an unknown one on an earlier day.
        if (core::Outcome empty = CheckFirstPeriodLabel(labels.value(day), day); empty.refused())
            return empty;
    }
    const int unknown = FirstUnknownPeriodLabel(conn, labels);
    if (unknown < 0) return core::Outcome::unchanged();
    return core::Outcome::refused(QString::fromLatin1(kTextNoSuchPeriod), unknown + 1,
                                  labels.value(unknown));
}

bool SaveUnitFirstPeriods(dd::db::Connection& conn, int unitId, int timetableId, int turnId,
                          const QStringList& labels) {
    // All labels are translated before the transaction starts, so one unknown label returns false
    // with nothing written.
    QVariantList periods;
    for (int i = 0; i < kFirstPeriodDays; ++i) {
        const QVariant period = PeriodOfLabel(conn, labels.value(i));
        if (period.isNull()) return false;
        periods << period;
    }
    dd::db::Transaction transaction(conn);
    for (int day = 1; day <= kFirstPeriodDays; ++day) {
        // The order must match the placeholders below: the insert appends the period to the key,
        // while the update puts it in front.
        const QVariantList key{unitId, timetableId, turnId, day};
        const int rows = conn.scalar(
                                 "SELECT COUNT(*) FROM ODDELKI_OKVIR WHERE ID_ODDELKA = ? AND "
                                 "ID_URNIKA = ? AND ID_TURNUSA = ? AND DAN = ?",
                                 key)
                             .toInt();
        if (rows == 0) {
            conn.execute(
                "INSERT INTO ODDELKI_OKVIR (ID_ODDELKA, ID_URNIKA, ID_TURNUSA, DAN, PRVA_URA) "
                "VALUES (?, ?, ?, ?, ?)",
                key + QVariantList{periods[day - 1]});
        } else {
            conn.execute(
                "UPDATE ODDELKI_OKVIR SET PRVA_URA = ? WHERE ID_ODDELKA = ? AND ID_URNIKA = ? "
                "AND ID_TURNUSA = ? AND DAN = ?",
                QVariantList{periods[day - 1]} + key);
        }
    }
    transaction.commit();
    return true;
}

}  // namespace dd::timetable
