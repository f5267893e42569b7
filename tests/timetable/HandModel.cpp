/*
 * Builds a small timetable model piece by piece; the Add methods and Place return the position of
 * what they appended. Positions start at 1: slot 0 of a list is a placeholder, so loops begin at
 * 1, an empty list is passed as {0}, and 0 stands for no room. Rooms, teachers and units come
 * first, then the blocks that refer to them, then lessons through Place. Move and MoveWithRooms
 * leave placed lessons alone and append pending changes.
 */
#include "HandModel.h"

namespace dd::timetable::test {

int HandModel::AddRoom(const QString& label, bool specialized) {
    ModelRoom r;
    // Taken before the push, the size is the position the room will get, so the first room has
    // position 1 and id 10.
    r.Id = static_cast<int>(m.ModelRooms.size()) * 10;
    r.Label = label;
    r.Specialized = specialized;
    m.ModelRooms.push_back(r);
    const int i = LastPosition(m.ModelRooms);
    m.ModelRooms[i].Members.push_back(i);
    m.ModelSingleRooms.push_back(i);
    return i;
}

int HandModel::AddRoomGroup(const QString& label, const IndexList& members) {
    ModelRoom r;
    r.Id = static_cast<int>(m.ModelRooms.size()) * 10;
    r.Label = label;
    r.IsGroup = true;
    r.Specialized = true;
    r.Members = members;
    m.ModelRooms.push_back(r);
    return LastPosition(m.ModelRooms);
}

// Call it after adding the rooms: it takes only those already present, and a room added later
// stays out.
int HandModel::AddCommonRoomsGroup() {
    ModelRoom c;
    c.Label = "--C--";
    c.IsGroup = true;
    m.ModelRooms.push_back(c);
    const int g = LastPosition(m.ModelRooms);
    for (int i = 1; i < g; ++i) {
        if (m.ModelRooms[i].IsGroup || m.ModelRooms[i].Specialized) continue;
        m.ModelRooms[g].Members.push_back(i);
        m.CommonRoomsGroupHasMembers = true;
    }
    m.CommonRoomsGroupIndex = g;
    return g;
}

int HandModel::AddTeacher(const QString& label) {
    ModelTeacher t;
    t.Label = label;
    m.ModelTeachers.push_back(t);
    return LastPosition(m.ModelTeachers);
}

int HandModel::AddUnit(const QString& label) {
    ModelUnitGroup g;
    g.Label = label;
    m.ModelUnitGroups.push_back(g);
    const int gi = LastPosition(m.ModelUnitGroups);
    ModelUnit u;
    u.Label = label;
    // The unit's own group goes in first, at UnitGroups[1], where GroupOfUnit looks for it;
    // AddUnitGroup appends further groups behind it.
    u.UnitGroups.push_back(gi);
    m.ModelUnits.push_back(u);
    const int ui = LastPosition(m.ModelUnits);
    m.ModelUnitGroups[gi].Members.push_back(ui);
    return ui;
}

int HandModel::AddUnitGroup(const QString& label, const IndexList& units) {
    ModelUnitGroup g;
    g.Label = label;
    m.ModelUnitGroups.push_back(g);
    const int gi = LastPosition(m.ModelUnitGroups);
    for (int k = 1; k <= LastPosition(units); ++k) {
        m.ModelUnitGroups[gi].Members.push_back(units[k]);
        m.ModelUnits[units[k]].UnitGroups.push_back(gi);
    }
    return gi;
}

int HandModel::AddBlock(int unitGroup, const IndexList& teachers, const IndexList& rooms,
                        int hours) {
    ModelBlock b;
    b.UnitGroup = unitGroup;
    b.Hours = hours;
    b.HoursLeft = hours;
    b.BlockLength = 1;
    b.Difficulty = kMedium;
    // The block's position is worked out before the block is appended, because the teachers'
    // BlockRows store it.
    const int k = LastPosition(m.ModelBlocks) + 1;
    for (int r = 1; r <= LastPosition(teachers); ++r) {
        ModelBlockRow row;
        row.Teacher = teachers[r];
        row.Room = r <= LastPosition(rooms) ? rooms[r] : 0;
        b.Rows.push_back(row);
        m.ModelTeachers[teachers[r]].BlockRows.push_back({k, r});
    }
    m.ModelBlocks.push_back(b);
    m.ModelUnitGroups[unitGroup].Blocks.push_back(k);
    return k;
}

int HandModel::Place(int block, int day, int period, const IndexList& rooms) {
    ModelTermin t;
    t.Block = block;
    t.Day = day;
    t.Period = period;
    t.Type = kTypeAutomatic;
    const int i = m.ModelTermini.Append(t);
    ModelBlock& b = m.ModelBlocks[block];
    b.HoursLeft -= 1;
    ModelUnitGroup& g = m.ModelUnitGroups[b.UnitGroup];
    // The unit group and its units record the lesson alone, rooms and teachers the lesson and its
    // row. Earlier entries are overwritten, so the cell should be free.
    g.Occupancy(day, period) = i;
    for (int k = 1; k <= LastPosition(g.Members); ++k) {
        m.ModelUnits[g.Members[k]].Occupancy(day, period) = i;
    }
    for (int r = 1; r <= LastPosition(b.Rows); ++r) {
        ModelTerminRow row;
        row.BlockRow = r;
        row.Room = r <= LastPosition(rooms) ? rooms[r] : 0;
        m.ModelTermini[i].Rows.push_back(row);
        if (row.Room > 0) m.ModelRooms[row.Room].Occupancy(day, period) = {i, r};
        if (b.Rows[r].Teacher > 0)
            m.ModelTeachers[b.Rows[r].Teacher].Occupancy(day, period) = {i, r};
    }
    return i;
}

int HandModel::Move(int termin, int day, int period) {
    // The leading 0 keeps rooms[r] in step with row r.
    IndexList rooms{0};
    const auto& rows = m.ModelTermini[termin].Rows;
    for (int r = 1; r <= LastPosition(rows); ++r) rooms.push_back(rows[r].Room);
    return MoveWithRooms(termin, day, period, rooms);
}

// The matrices filled by Place stay as they are, so truncating the pending changes brings back the
// earlier state.
int HandModel::MoveWithRooms(int termin, int day, int period, const IndexList& rooms) {
    PendingChange c;
    c.Block = m.ModelTermini[termin].Block;
    c.Termin = termin;
    c.Day = day;
    c.Period = period;
    c.Rooms = rooms;
    return m.AddPendingChange(c);
}

}  // namespace dd::timetable::test
