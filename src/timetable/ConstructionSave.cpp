// Saving a construction run: new lessons become rows of type "a", lessons taken off lose
// their rows. The whole save is one transaction, so a failure leaves the stored timetable
// as it was; only after the commit does the model learn the new rows' ids.

#include "platform/db/Connection.h"
#include "timetable/Construction.h"

namespace dd::timetable {

namespace {

QVariant RoomIdOrNull(const TimetableModel& m, int room) {
    if (room <= 0) return QVariant();
    const int id = m.ModelRooms[room].Id;
    return id > 0 ? QVariant(id) : QVariant();
}

}  // namespace

void Construction::ZapisiVBazo() {
    saved_ = false;
    struct NewRow {
        int Termin;
        int Row;
        qint64 Id;
    };
    std::vector<NewRow> added;
    std::vector<int> takenOff;

    dd::db::Transaction transaction(conn_);
    for (int i = 1; i <= model_.ModelTermini.Last(); ++i) {
        const ModelTermin& t = model_.ModelTermini[i];
        if (t.Type == kTypeUnsaved && t.Day > 0) {
            const ModelBlock& block = model_.ModelBlocks[t.Block];
            for (int k = 1; k <= LastPosition(t.Rows); ++k) {
                const ModelTerminRow& row = t.Rows[k];
                conn_.execute(
                    "INSERT INTO TERMINI (ID_URNIKA, ID_RAZPOREDA, ID_PROSTORA, DAN, URA, TIP, "
                    "ID_TURNUSA, ODDELEK_NASTISNJEN, PROSTOR_NATISNJEN, UCITELJ_NATISNJEN) "
                    "VALUES (?, ?, ?, ?, ?, 'a', ?, 0, 0, 0)",
                    {timetableId_, block.Rows[row.BlockRow].ArrangementRowId,
                     RoomIdOrNull(model_, row.Room), t.Day, t.Period, turnId_});
                added.push_back({i, k, conn_.lastInsertRowId()});
            }
        } else if (t.Day == 0) {
            for (int k = 1; k <= LastPosition(t.Rows); ++k) {
                if (t.Rows[k].LessonId <= 0) continue;
                conn_.execute("DELETE FROM TERMINI WHERE ID = ?", {t.Rows[k].LessonId});
            }
            takenOff.push_back(i);
        }
    }
    transaction.commit();

    for (const NewRow& row : added) {
        ModelTermin& t = model_.ModelTermini[row.Termin];
        t.Type = kTypeAutomatic;
        t.Rows[row.Row].LessonId = static_cast<int>(row.Id);
    }
    for (int i : takenOff) {
        for (auto& row : model_.ModelTermini[i].Rows) row.LessonId = 0;
    }
    saved_ = true;
}

}  // namespace dd::timetable
