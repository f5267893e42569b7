#pragma once
// A timetable model built by hand, for the tests of the cell tests and the room chooser:
// entities are appended at the next position and lessons are entered into the matrices as
// loading would enter them.

#include <QString>
#include <ostream>

#include "timetable/TimetableModel.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace dd::timetable::test {

class HandModel {
  public:
    TimetableModel m;

    int AddRoom(const QString& label, bool specialized = false);
    // A "$" group of the given member rooms.
    int AddRoomGroup(const QString& label, const IndexList& members);
    // Appends "--C--" with every single room that is not specialized.
    int AddCommonRoomsGroup();
    int AddTeacher(const QString& label);
    // A unit with its own one-member unit group; returns the unit.
    int AddUnit(const QString& label);
    // A unit group of several units; returns the group.
    int AddUnitGroup(const QString& label, const IndexList& units);
    // The one-member group of a unit.
    int GroupOfUnit(int unit) const { return m.ModelUnits[unit].UnitGroups[1]; }
    // A block of a unit group with one row per teacher (rooms the planned rooms).
    int AddBlock(int unitGroup, const IndexList& teachers, const IndexList& rooms = {0},
                 int hours = 3);
    // A lesson of the block at the cell, row i in rooms[i]; occupies every matrix.
    int Place(int block, int day, int period, const IndexList& rooms = {0});
    // A pending change that picks up the termin (its rooms as placed) and puts it at
    // (day, period); day 0 leaves it carried.
    int Move(int termin, int day, int period);
    // A pending change with explicit rooms.
    int MoveWithRooms(int termin, int day, int period, const IndexList& rooms);
};

}  // namespace dd::timetable::test
