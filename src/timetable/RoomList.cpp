/*
 * Fills the model's room chooser list and turns it into a recordset for the combo. FillRoomList
 * starts the list afresh, then adds either the rooms and groups by label or, through AddFreeRooms,
 * just the candidates that pass RoomFreeAt. That test starts from the stored occupancy and
 * reservations and replays the older pending changes over them. Rooms are passed around as
 * positions in ModelRooms, with real entries from 1.
 */
#include "timetable/RoomList.h"

#include <algorithm>

#include "platform/db/Collation.h"
#include "platform/db/Recordset.h"

namespace dd::timetable {

std::vector<int> RoomsInLabelOrder(const TimetableModel& m, int first, int last) {
    std::vector<int> order;
    for (int i = first; i <= last; ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return db::localeCompare(m.ModelRooms[a].Label, m.ModelRooms[b].Label) < 0;
    });
    return order;
}

void FillRoomList(TimetableModel& m, bool freeOnly, int position, const IndexList& heldRooms) {
    m.RoomList.clear();
    m.RoomList.push_back({0, QString::fromLatin1(kNoRoomLabel)});
    if (freeOnly) {
        AddFreeRooms(m, m.Board.ActiveDay, m.Board.ActivePeriod, position, heldRooms);
        return;
    }
    if (m.CommonRoomsGroupHasMembers) {
        m.RoomList.push_back({m.CommonRoomsGroupIndex, QString::fromLatin1(kCommonRoomsLabel)});
    }
    // The pseudo group is the last room entry, so stopping one short keeps it from being listed
    // twice.
    for (int i : RoomsInLabelOrder(m, 1, m.CommonRoomsGroupIndex - 1)) {
        m.RoomList.push_back({i, m.ModelRooms[i].Label});
    }
}

namespace {

// Slot 0 of these lists is filler, hence begin() + 1. A single room is its own member, so a
// position holding one offers just that room.
std::vector<int> FreeRoomCandidates(const TimetableModel& m, int position) {
    if (position < 1) return {m.ModelSingleRooms.begin() + 1, m.ModelSingleRooms.end()};
    if (m.ChangeCount < 1) return {};
    const IndexList& rooms = m.PendingChanges[m.ChangeCount].Rooms;
    if (position > LastPosition(rooms)) return {};
    const IndexList& members = m.ModelRooms[rooms[position]].Members;
    return {members.begin() + 1, members.end()};
}

bool RoomFreeAt(const TimetableModel& m, int room, int day, int period,
                const IndexList& heldRooms) {
    if (ListContains(room, heldRooms)) return true;
    int termin = m.ModelRooms[room].Occupancy(day, period).Termin;
    bool free = termin == 0 && !m.ModelRooms[room].Prohibited(day, period);
    // The change being worked on, the newest, is left out.
    for (int j = 1; j <= m.ChangeCount - 1; ++j) {
        // termin 0 must not match a change without a lesson: that would lift a reservation.
        const bool movedOccupant = termin != 0 && termin == m.PendingChanges[j].Termin;
        // Changes are replayed oldest first, with termin carrying the current occupant. If 7 holds
        // the cell and change 1 moves it elsewhere, free becomes true; if change 2 then puts 9
        // into this room here, free is false and termin 9, and a later change of 9 can lift that
        // again.
        if (free || movedOccupant) RoomFreeAfterChange(m, room, day, period, j, free, termin);
    }
    return free;
}

}  // namespace

void AddFreeRooms(TimetableModel& m, int day, int period, int position,
                  const IndexList& heldRooms) {
    // No active cell: nothing is free.
    if (!InWeek(day, period)) return;
    for (int room : FreeRoomCandidates(m, position)) {
        if (RoomFreeAt(m, room, day, period, heldRooms)) {
            m.RoomList.push_back({room, m.ModelRooms[room].Label});
        }
    }
}

void RoomFreeAfterChange(const TimetableModel& m, int room, int day, int period, int j, bool& free,
                         int& termin) {
    // Starting from true is right only because the caller asks when the room was free or its
    // occupant is the lesson being moved.
    free = true;
    const PendingChange& c = m.PendingChanges[j];
    if (c.Day != day || c.Period != period) return;
    for (int k = 1; k <= LastPosition(c.Rooms); ++k) {
        if (c.Rooms[k] == room) free = false;
        termin = c.Termin;
    }
}

void RoomListToRecordset(const TimetableModel& m, db::Recordset& rs) {
    rs = db::Recordset();
    rs.appendField("Ix", db::FieldType::Integer);
    rs.appendField("Oznaka", db::FieldType::VarWChar, 10);
    rs.openInMemory();
    for (const RoomListEntry& e : m.RoomList) {
        rs.addNew();
        rs.setValue(0, e.Ix);
        rs.setValue(1, e.Oznaka);
        rs.update();
    }
    if (rs.recordCount() > 0) rs.moveLast();
}

bool ListContains(int value, const IndexList& list) {
    // The size test comes first because begin() + 1 is invalid on an empty list.
    return list.size() > 1 && std::find(list.begin() + 1, list.end(), value) != list.end();
}

QString PadText(const QVariant& value, int width, bool padRight) {
    const QString s = value.toString();
    if (width <= 0) return QString();
    // With width 4, "Gymnasium" becomes "Gymn"; "12" becomes "12" and two blanks, or two blanks
    // and "12".
    if (s.size() >= width) return s.left(width);
    const QString blanks(width - s.size(), QLatin1Char(' '));
    return padRight ? s + blanks : blanks + s;
}

}  // namespace dd::timetable
