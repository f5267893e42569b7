/*
 * Decides whether a room, room group, teacher or unit is taken at a cell by weighing the model's
 * stored occupant against the pending changes. The busy tests fetch that occupant and walk the
 * changes from newest to oldest, skipping those that Superseded rules out; teachers and units
 * share PersonBusy, while rooms have their own walk. The Find functions run these tests for the
 * lesson in the newest change and gather the blocking termini in one list. Positions in rows,
 * members, rooms and changes start at 1, so the loops skip entry 0.
 */
#include "timetable/Occupancy.h"

#include <algorithm>

namespace dd::timetable {

namespace {

// An older change stops counting once a newer change has moved the same lesson again: the
// newer one says where the lesson is now. Changes without a termin (0) stand for themselves.
bool Superseded(const TimetableModel& m, int j) {
    const int termin = m.PendingChanges[j].Termin;
    if (termin == 0) return false;
    // With changes 1, 2 and 3 for termini 5, 8 and 5, change 1 is superseded by change 3, while 2
    // and 3 still count. The newest change has nothing after it, so it always counts.
    for (int k = j + 1; k <= m.ChangeCount; ++k) {
        if (m.PendingChanges[k].Termin == termin) return true;
    }
    return false;
}

bool AtCell(const PendingChange& c, int day, int period) {
    return c.Day == day && c.Period == period;
}

bool BlockHasTeacher(const TimetableModel& m, int block, int teacher) {
    const auto& rows = m.ModelBlocks[block].Rows;
    for (int r = 1; r <= LastPosition(rows); ++r) {
        if (rows[r].Teacher == teacher) return true;
    }
    return false;
}

// The search starts after the placeholder at position 0, so the member list must hold at least
// that entry; with a wholly empty list, begin() + 1 would lie past the end.
bool BlockHasUnit(const TimetableModel& m, int block, int unit) {
    const auto& members = m.ModelUnitGroups[m.ModelBlocks[block].UnitGroup].Members;
    return std::find(members.begin() + 1, members.end(), unit) != members.end();
}

// Room indices are compared as they stand: a change that names a group's entry matches that entry,
// not the rooms that are its members. The list needs its placeholder here too.
bool ChangeUsesRoom(const PendingChange& c, int room) {
    return std::find(c.Rooms.begin() + 1, c.Rooms.end(), room) != c.Rooms.end();
}

// The walk shared by the teacher and unit tests: the first (newest) change that puts a
// lesson of the object at the cell answers; otherwise a change that moved the model's
// occupant away frees the cell; otherwise the model answers.
template <class Belongs>
bool PersonBusy(const TimetableModel& m, int day, int period, int occupant, Belongs belongs,
                int& termin, bool& fromPending) {
    termin = 0;
    bool overridden = false;
    for (int j = m.ChangeCount; j >= 1; --j) {
        if (Superseded(m, j)) continue;
        const PendingChange& c = m.PendingChanges[j];
        // The walk can't stop here: the occupant has left, but an older change may have put
        // another lesson of the same person in the cell. If occupant 5 was moved elsewhere and no
        // other change fills the cell, the result is false with termin 0.
        if (occupant != 0 && occupant == c.Termin) overridden = true;
        if (AtCell(c, day, period) && belongs(c.Block)) {
            // A change without a termin still makes the person busy, so a true result can come
            // with termin 0; callers must go by the return value.
            termin = c.Termin;
            fromPending = true;
            return true;
        }
    }
    if (overridden) return false;
    termin = occupant;
    return occupant != 0;
}

}  // namespace

bool RoomBusy(const TimetableModel& m, int day, int period, int room, int& termin,
              bool& fromPending) {
    if (room < 1) return false;
    termin = 0;
    // The occupancy matrix may be read only after this check, as the day and period index it
    // directly.
    if (!InMatrix(day, period)) return false;
    const int occupant = m.ModelRooms[room].Occupancy(day, period).Termin;
    bool overridden = false;
    bool found = false;
    for (int j = m.ChangeCount; j >= 1; --j) {
        if (Superseded(m, j)) continue;
        const PendingChange& c = m.PendingChanges[j];
        if (occupant != 0 && occupant == c.Termin) overridden = true;
        if (AtCell(c, day, period) && ChangeUsesRoom(c, room)) {
            // Older changes go on replacing it: the oldest lesson put there is reported.
            termin = c.Termin;
            fromPending = true;
            found = true;
            overridden = true;
        }
    }
    // Once a change has touched the cell's occupant or filled the cell, the model's entry no
    // longer counts, and found alone decides. Without such a change the stored occupant is the
    // answer.
    if (overridden) return found;
    termin = occupant;
    return occupant != 0;
}

bool RoomGroupBusy(const TimetableModel& m, int day, int period, int room, int& termin,
                   bool& fromPending) {
    if (room < 1) return false;
    const IndexList& members = m.ModelRooms[room].Members;
    if (LastPosition(members) < 1) {
        termin = 0;
        return true;
    }
    if (!InMatrix(day, period)) return false;
    for (int k = 1; k <= LastPosition(members); ++k) {
        const int member = members[k];
        const bool busy = RoomBusy(m, day, period, member, termin, fromPending);
        const bool prohibited = m.ModelRooms[member].Prohibited(day, period);
        // One member that is neither busy nor prohibited settles the matter. On a true result
        // termin comes from the last member tested: if the first is held by termin 7 and the
        // second is merely prohibited, termin ends as 0.
        if (!busy && !prohibited) return false;
    }
    return true;
}

// Looks at reservations alone, without lessons or pending changes. An entry without members counts
// as prohibited even outside the matrix, because that test comes before the cell check.
bool RoomGroupProhibited(const TimetableModel& m, int day, int period, int room) {
    if (room < 1) return false;
    const IndexList& members = m.ModelRooms[room].Members;
    if (LastPosition(members) < 1) return true;
    if (!InMatrix(day, period)) return false;
    for (int k = 1; k <= LastPosition(members); ++k) {
        if (!m.ModelRooms[members[k]].Prohibited(day, period)) return false;
    }
    return true;
}

bool TeacherBusy(const TimetableModel& m, int day, int period, int teacher, int& termin,
                 bool& fromPending) {
    // Teacher 0 stands for "no teacher": rows without one never meet each other.
    if (teacher < 1 || !InMatrix(day, period)) {
        termin = 0;
        return false;
    }
    const int occupant = m.ModelTeachers[teacher].Occupancy(day, period).Termin;
    // A change names a block, not its people, so this test lets PersonBusy find out whether the
    // moved lesson involves the teacher.
    auto belongs = [&](int block) { return BlockHasTeacher(m, block, teacher); };
    return PersonBusy(m, day, period, occupant, belongs, termin, fromPending);
}

bool UnitBusy(const TimetableModel& m, int day, int period, int unit, int& termin,
              bool& fromPending) {
    if (unit < 1 || !InMatrix(day, period)) {
        termin = 0;
        return false;
    }
    // Units store the termin number itself in their matrix, where rooms and teachers store a
    // record with a Termin field.
    const int occupant = m.ModelUnits[unit].Occupancy(day, period);
    auto belongs = [&](int block) { return BlockHasUnit(m, block, unit); };
    return PersonBusy(m, day, period, occupant, belongs, termin, fromPending);
}

// The search includes position 0, so the placeholder's 0 is what keeps a termin of 0 from being
// appended. A list that arrives non-empty must therefore already start with 0.
void AddUniqueTermin(int termin, IndexList& list) {
    if (list.empty()) list.push_back(0);
    if (std::find(list.begin(), list.end(), termin) != list.end()) return;
    list.push_back(termin);
}

// Reads the newest change without checking that there is one, so ChangeCount must be at least 1;
// FindObstructions checks this before calling. The carried lesson's own stored place doesn't
// obstruct it, as its change overrides that occupant.
bool FindTeacherObstructions(TimetableModel& m, int day, int period, IndexList& list) {
    const PendingChange& carried = m.PendingChanges[m.ChangeCount];
    const auto& rows = m.ModelBlocks[carried.Block].Rows;
    bool found = false;
    for (int r = 1; r <= LastPosition(rows); ++r) {
        int termin = 0;
        bool fromPending = false;
        if (!TeacherBusy(m, day, period, rows[r].Teacher, termin, fromPending)) continue;
        AddUniqueTermin(termin, list);
        found = true;
    }
    return found;
}

bool FindRoomObstructions(TimetableModel& m, int day, int period, IndexList& list) {
    const PendingChange& carried = m.PendingChanges[m.ChangeCount];
    bool found = false;
    for (int k = 1; k <= LastPosition(carried.Rooms); ++k) {
        const int room = carried.Rooms[k];
        int termin = 0;
        bool fromPending = false;
        if (!RoomGroupBusy(m, day, period, room, termin, fromPending)) continue;
        // The flag is only ever raised here, so whoever reads it has to clear it before a new
        // search.
        if (m.ModelRooms[room].IsGroup) m.ObstructionInRoomGroup = true;
        // A room blocked just by a reservation, or a group without members, gives termin 0.
        // Nothing is then added to the list, yet found becomes true, so an obstruction can exist
        // with no lesson named.
        AddUniqueTermin(termin, list);
        found = true;
    }
    return found;
}

bool FindUnitObstructions(TimetableModel& m, int day, int period, IndexList& list) {
    const PendingChange& carried = m.PendingChanges[m.ChangeCount];
    const IndexList& units = m.ModelUnitGroups[m.ModelBlocks[carried.Block].UnitGroup].Members;
    bool found = false;
    for (int k = 1; k <= LastPosition(units); ++k) {
        int termin = 0;
        bool fromPending = false;
        if (!UnitBusy(m, day, period, units[k], termin, fromPending)) continue;
        AddUniqueTermin(termin, list);
        found = true;
    }
    return found;
}

bool FindObstructions(TimetableModel& m, int day, int period, IndexList& list) {
    if (m.ChangeCount < 1) return false;
    // All three always run, so the list names every obstruction.
    const bool teachers = FindTeacherObstructions(m, day, period, list);
    const bool rooms = FindRoomObstructions(m, day, period, list);
    const bool units = FindUnitObstructions(m, day, period, list);
    return teachers || rooms || units;
}

}  // namespace dd::timetable
