/*
 * Turns each pending change into SQL on TERMINI and into matching edits of the occupancy tables of
 * units, rooms and teachers. Row r of a lesson, row r of its block and room r of the entry belong
 * together, all counted from 1. In a chain the target of one change is the old place of the next,
 * so that place is cleared before the new lesson is entered; the other order would wipe out the
 * fresh entry. Nothing here commits or catches, so an error reaches the caller with the work half
 * done.
 */
#include "board/ChangeSaving.h"

#include "board/BoardPageState.h"
#include "core/MBaza.h"
#include "platform/db/Connection.h"

namespace dd::board {

using timetable::LastPosition;
using timetable::ModelTermin;
using timetable::PendingChange;
using timetable::TimetableModel;

namespace {

// The status is bound as a one-character text, not as a number.
QString TipText(char status) {
    return QString(QChar::fromLatin1(status));
}

// Room 0 means no room and is stored as NULL.
QVariant RoomId(const TimetableModel& w, int room) {
    return room > 0 ? QVariant(w.ModelRooms[room].Id) : QVariant();
}

void SaveChange(TimetableModel& w, db::Connection& conn, int i) {
    const PendingChange& e = w.PendingChanges[i];
    // In a later entry the scratch index stands for the lesson that entry 1 has just inserted,
    // which Append put last.
    const int t = e.Termin == timetable::kScratchTermin ? w.ModelTermini.Last() : e.Termin;
    if (t <= 0) return;
    ModelTermin& termin = w.ModelTermini[t];
    for (int r = 1; r <= LastPosition(termin.Rows); ++r) {
        const int id = termin.Rows[r].LessonId;
        // A row for which the entry holds no room is saved without one.
        const int room = r <= LastPosition(e.Rooms) ? e.Rooms[r] : 0;
        // No target day means the lesson goes back to the unscheduled list, so each of its rows is
        // deleted.
        if (e.Day <= 0) {
            conn.execute(QStringLiteral("DELETE FROM TERMINI WHERE ID = ?"), {id});
            continue;
        }
        conn.execute(QStringLiteral("UPDATE TERMINI SET DAN = ?, URA = ?, TIP = ?, "
                                    "ODDELEK_NASTISNJEN = 0, PROSTOR_NATISNJEN = 0, "
                                    "UCITELJ_NATISNJEN = 0, ID_PROSTORA = ? WHERE ID = ?"),
                     {e.Day, e.Period, TipText(e.Status), RoomId(w, room), id});
        termin.Day = e.Day;
        termin.Period = e.Period;
        termin.Type = e.Status;
        termin.Rows[r].Room = room;
        // Runs after the row's new room is known, so the room and the teacher of this row point at
        // the lesson in its new cell.
        SetRowOccupancy(w, e.Day, e.Period, room, e.Block, t, r);
    }
    // Counted once per lesson, not per row: a lesson with three rows deletes three records but
    // returns one hour to its block.
    if (e.Day <= 0)
        ++w.ModelBlocks[e.Block].HoursLeft;
    else
        SetUnitOccupancy(w, e.Day, e.Period, e.Block, t);
}

// A block is never dropped over its own periods on the same day, so each old period is read
// before anything is written there.
void SaveBlockChange(TimetableModel& w, db::Connection& conn, int i, int carried) {
    PendingChange& e = w.PendingChanges[i];
    const ModelTermin& start = w.ModelTermini[e.Termin];
    // Copied up front, because the loop rewrites the entry's Period and SaveChange the start
    // lesson's Day and Period. A block at periods 2 and 3 dropped at 5 goes 2 to 5, then 3 to 6.
    const int oldDay = start.Day, oldPeriod = start.Period, newPeriod = e.Period;
    const auto& group = w.ModelUnitGroups[w.ModelBlocks[e.Block].UnitGroup];
    for (int k = 0; k < carried && oldPeriod + k <= kLastPeriod; ++k) {
        const int t = group.Occupancy(oldDay, oldPeriod + k);
        if (t <= 0) continue;
        w.PendingChanges[i].Termin = t;
        w.PendingChanges[i].Period = newPeriod + k;
        if (i == 1) ClearOldPosition(w, i);
        ClearOldPosition(w, i + 1);
        SaveChange(w, conn, i);
    }
}

void InsertNewLesson(TimetableModel& w, db::Connection& conn, int i, int carried) {
    const PendingChange e = w.PendingChanges[i];
    const auto& rows = w.ModelBlocks[e.Block].Rows;
    const core::CurrentContext& context = core::current();
    // Each period becomes a lesson of its own and uses up one hour of the block. Periods past the
    // last one are cut off: two periods from 14 fill 14 and 15.
    for (int p = e.Period; p < e.Period + carried && p <= kLastPeriod; ++p) {
        ModelTermin fresh;
        fresh.Block = e.Block;
        fresh.Day = e.Day;
        fresh.Period = p;
        fresh.Type = e.Status;
        const int t = w.ModelTermini.Append(fresh);
        --w.ModelBlocks[e.Block].HoursLeft;
        for (int r = 1; r <= LastPosition(e.Rooms) && r <= LastPosition(rows); ++r) {
            const int room = e.Rooms[r];
            conn.execute(QStringLiteral("INSERT INTO TERMINI (ID_URNIKA, ID_TURNUSA, ID_RAZPOREDA, "
                                        "ID_PROSTORA, DAN, URA, TIP, ODDELEK_NASTISNJEN, "
                                        "PROSTOR_NATISNJEN, UCITELJ_NATISNJEN) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
                         {context.timetableId, context.turnId, rows[r].ArrangementRowId,
                          RoomId(w, room), e.Day, p, TipText(e.Status)});
            // The new record's ID is kept in the model row, since a later change of the same
            // lesson in this walk updates or deletes by that ID.
            const int id = static_cast<int>(conn.lastInsertRowId());
            w.ModelTermini[t].Rows.push_back({id, r, room});
            SetRowOccupancy(w, e.Day, p, room, e.Block, t, r);
        }
        SetUnitOccupancy(w, e.Day, p, e.Block, t);
    }
}

}  // namespace

// Walks the entries from oldest to newest. If lesson A goes to B's cell and B moves on, turn 1
// clears A's old cell and B's cell and then enters A; turn 2 enters B, whose old cell is already
// free. Only entry 1 therefore clears its own place.
void WritePendingChanges(TimetableModel& w, db::Connection& conn, int carried) {
    for (int i = 1; i <= w.ChangeCount; ++i) {
        const PendingChange& e = w.PendingChanges[i];
        if (i == 1 && e.Termin == timetable::kScratchTermin && e.Day > 0) {
            // The lesson of entry 2 stood where the new lesson goes.
            ClearOldPosition(w, 2);
            InsertNewLesson(w, conn, 1, carried);
        } else if (carried == 1) {
            if (i == 1) ClearOldPosition(w, 1);
            // For the last entry, i + 1 lies past the history and ClearOldPosition returns at
            // once.
            ClearOldPosition(w, i + 1);
            SaveChange(w, conn, i);
        } else {
            SaveBlockChange(w, conn, i, carried);
        }
    }
}

// Writes the group and each of its member units together, so that both give the same answer;
// termin 0 clears the cell. A position outside the week is ignored.
void SetUnitOccupancy(TimetableModel& m, int day, int period, int block, int termin) {
    if (!timetable::InMatrix(day, period)) return;
    auto& group = m.ModelUnitGroups[m.ModelBlocks[block].UnitGroup];
    group.Occupancy(day, period) = termin;
    for (int k = 1; k <= LastPosition(group.Members); ++k)
        m.ModelUnits[group.Members[k]].Occupancy(day, period) = termin;
}

void SetRowOccupancy(TimetableModel& m, int day, int period, int room, int block, int termin,
                     int row) {
    if (!timetable::InMatrix(day, period)) return;
    // A row without a room still occupies its teacher below.
    if (room > 0) m.ModelRooms[room].Occupancy(day, period) = {termin, row};
    const auto& rows = m.ModelBlocks[block].Rows;
    if (row < 1 || row > LastPosition(rows)) return;
    m.ModelTeachers[rows[row].Teacher].Occupancy(day, period) = {termin, row};
}

void ClearOldPosition(TimetableModel& m, int i) {
    if (i > m.ChangeCount || i < 1) return;
    const PendingChange& e = m.PendingChanges[i];
    const int t = e.Termin == timetable::kScratchTermin ? m.ModelTermini.Last() : e.Termin;
    const ModelTermin& termin = m.ModelTermini[t];
    SetUnitOccupancy(m, termin.Day, termin.Period, e.Block, 0);
    // The rooms come from the lesson as the model holds it, not from the entry, whose rooms may
    // already be the newly chosen ones.
    for (int r = 1; r <= LastPosition(termin.Rows); ++r)
        SetRowOccupancy(m, termin.Day, termin.Period, termin.Rows[r].Room, e.Block, 0, r);
}

}  // namespace dd::board
