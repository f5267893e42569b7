#pragma once
// The reservations (forbidden periods) of rooms, units and teachers: what the reservations
// page reads and writes. One page id stands for one kind of object; each has its object
// table, its reservation table (one row per object, weekday DAN 1 to 5 and period URA 0 to
// 15) and the column that names the object there.
//
// The page works on a grid of cells: row r is period r - 1 (rows 1 to 16), column d the
// weekday d (columns 1 to 5); index 0 is unused, as the reservation grid control has it.
// Loading gives the stored cells; saving writes only the cells that differ from the snapshot
// taken at loading, all of them or none (one transaction), and then moves the snapshot on.

#include <QString>
#include <QStringList>
#include <array>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::basicdata {

inline constexpr int kReservationRows = 17;  // heading row + periods 0 to 15
inline constexpr int kReservationCols = 6;   // heading column + Monday to Friday
using ReservationCells = std::array<std::array<bool, kReservationCols>, kReservationRows>;

// What one page id edits.
struct ReservationKind {
    int pageId;
    const char* objectTable;       // PROSTORI, ODDELKI, UCITELJI
    const char* reservationTable;  // PREPOVEDI_PROSTOROV, PREPOVEDI_ODDELKOV, PREPOVEDI_UCITELJEV
    const char* idColumn;          // ID_PROSTORA, ID_ODDELKA, ID_UCITELJA
    const char* listCaption;       // "Rooms", "Units", "Teachers"
    const char* entity;            // "Room reservations", ...
    bool teachers;                 // the caption text is the teacher's label and full name
};
// The kind of a page id; nullptr for any other id.
const ReservationKind* ReservationKindOf(int pageId);

class Reservations {
  public:
    Reservations(db::Connection& conn, const ReservationKind& kind);

    const ReservationKind& kind() const { return kind_; }

    // Every object with all its columns, its ID once more as IDX and the marker SWITCH ("R"
    // when it has reservations, else Null), ordered by OZNAKA.
    void OpenObjectList(db::Recordset& list);
    // The caption text of the list's current object: label and name ("code - name"); for a
    // teacher the label and full name.
    QString ObjectCaption(const db::Recordset& list) const;
    // The stored reservations of an object.
    ReservationCells Load(int objectId);
    // Stores the cells that differ from snapshot, all in one transaction, and then makes the
    // snapshot equal to cells; the number of rows written or deleted. Throws DbError and
    // then leaves the file and the snapshot as they were.
    int Save(int objectId, const ReservationCells& cells, ReservationCells& snapshot);
    // Removes the reservations of every object of the kind.
    void DeleteAll();
    // The names (IME) of the periods 0 to 15, in period order; "" for a period without a row.
    QStringList PeriodNames();

  private:
    db::Connection& conn_;
    const ReservationKind& kind_;
};

}  // namespace dd::basicdata
