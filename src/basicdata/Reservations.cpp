/*
 * Lists rooms, units or teachers and loads, saves and clears their forbidden periods with the same
 * code for each kind. The entry of kKinds chosen by ReservationKindOf supplies the table and
 * column names, while ids and cell values are bound. Save compares the grid with the snapshot from
 * Load, so a Load for the same object has to come first.
 */
#include "basicdata/Reservations.h"

#include "core/MBaza.h"
#include "core/PageMap.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::basicdata {
namespace {

constexpr int kPeriods = 16;

// The table and column names are spliced into the SQL text, as identifiers cannot be bound, so
// they have to stay constants. The array lives as long as the program, which lets Reservations
// keep a reference to an entry.
const ReservationKind kKinds[] = {
    {core::page::kRoomReservations, "PROSTORI", "PREPOVEDI_PROSTOROV", "ID_PROSTORA", "Rooms",
     "Room reservations", false},
    {core::page::kUnitReservations, "ODDELKI", "PREPOVEDI_ODDELKOV", "ID_ODDELKA", "Units",
     "Unit reservations", false},
    {core::page::kTeacherReservations, "UCITELJI", "PREPOVEDI_UCITELJEV", "ID_UCITELJA", "Teachers",
     "Teacher reservations", true},
};

}  // namespace

const ReservationKind* ReservationKindOf(int pageId) {
    for (const ReservationKind& kind : kKinds)
        if (kind.pageId == pageId) return &kind;
    return nullptr;
}

Reservations::Reservations(db::Connection& conn, const ReservationKind& kind)
    : conn_(conn), kind_(kind) {}

// The union of the objects with reservations and those without, as the list shows them.
void Reservations::OpenObjectList(db::Recordset& list) {
    // The IS NOT NULL test matters: a single Null among the ids would make NOT IN true for no row,
    // and every object without reservations would drop out of the list.
    const QString sql = QString(
                            "SELECT O.*, O.ID AS IDX, 'R' AS SWITCH FROM %1 O "
                            "WHERE O.ID IN (SELECT %3 FROM %2) "
                            "UNION ALL SELECT O.*, O.ID AS IDX, NULL AS SWITCH FROM %1 O "
                            "WHERE O.ID NOT IN (SELECT %3 FROM %2 WHERE %3 IS NOT NULL) "
                            "ORDER BY OZNAKA COLLATE LOCALE")
                            .arg(kind_.objectTable, kind_.reservationTable, kind_.idColumn);
    list.open(conn_, sql);
}

QString Reservations::ObjectCaption(const db::Recordset& list) const {
    if (!core::HasRecords(list) || !list.hasCurrentRow()) return {};
    if (kind_.teachers) return core::TeacherCodeAndName(list);
    return core::JoinCodeName(list.value("OZNAKA"), list.value("IME"));
}

ReservationCells Reservations::Load(int objectId) {
    ReservationCells cells{};
    db::Recordset rows;
    rows.open(
        conn_,
        QString("SELECT DAN, URA FROM %1 WHERE %2 = ?").arg(kind_.reservationTable, kind_.idColumn),
        {objectId});
    for (; !rows.eof(); rows.moveNext()) {
        const int day = rows.value("DAN").toInt();
        const int period = rows.value("URA").toInt();
        // Rows outside the grid are skipped, as they would index past the array. DAN 3 with URA 0
        // sets cells[1][3]; DAN 6 is passed over.
        if (day < 1 || day >= kReservationCols || period < 0 || period >= kPeriods) continue;
        cells[period + 1][day] = true;
    }
    return cells;
}

int Reservations::Save(int objectId, const ReservationCells& cells, ReservationCells& snapshot) {
    const QString insert = QString("INSERT INTO %1 (%2, DAN, URA) VALUES (?, ?, ?)")
                               .arg(kind_.reservationTable, kind_.idColumn);
    const QString remove = QString("DELETE FROM %1 WHERE %2 = ? AND DAN = ? AND URA = ?")
                               .arg(kind_.reservationTable, kind_.idColumn);
    int written = 0;
    db::Transaction transaction(conn_);
    for (int row = 1; row < kReservationRows; ++row) {
        for (int col = 1; col < kReservationCols; ++col) {
            // The snapshot alone decides what is written, so it has to match the stored rows. A
            // cell [2][4] that was set and is now clear deletes DAN 4, URA 1.
            if (cells[row][col] == snapshot[row][col]) continue;
            conn_.execute(cells[row][col] ? insert : remove, {objectId, col, row - 1});
            ++written;
        }
    }
    transaction.commit();
    // Moved on only after the commit, so when a statement throws, the next try still sees the same
    // differences.
    snapshot = cells;
    return written;
}

// Snapshots loaded earlier no longer match the table afterwards; Load has to run again before the
// next Save.
void Reservations::DeleteAll() {
    conn_.execute(QString("DELETE FROM %1").arg(kind_.reservationTable));
}

QStringList Reservations::PeriodNames() {
    QStringList names(kPeriods);
    db::Recordset rows;
    // The range in the query keeps URA within the 16 entries of names, since it is used as the
    // index below.
    rows.open(conn_, "SELECT URA, IME FROM URE WHERE URA BETWEEN 0 AND 15 ORDER BY URA");
    for (; !rows.eof(); rows.moveNext())
        names[rows.value("URA").toInt()] = rows.value("IME").toString();
    return names;
}

}  // namespace dd::basicdata
