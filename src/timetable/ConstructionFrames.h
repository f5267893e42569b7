#pragma once
// Frames, teacher profiles and room loads of the automatic construction.
//
// Built once per preparation from the freshly loaded model and read, never recomputed, by
// every round:
// - the frame of a unit: the cells its lessons may use, dealt from the unit's first period
//   of each day as if its weekly periods were handed out day after day, level by level;
// - the frame of a unit group: the cells usable by every member;
// - a teacher profile: how early and how late the units a teacher teaches start and end;
// - the load of each room: the expected use of every cell, whose maximum reveals overbooked
//   rooms.
// The arithmetic is pure: the first periods come in as an argument (ReadFirstPeriods reads
// them from the database), so tests drive it on a model built in memory.

#include <QStringList>
#include <array>
#include <vector>

#include "timetable/TimetableModel.h"

namespace dd::db {
class Connection;
}

namespace dd::timetable {

// Cell values of a frame.
inline constexpr int kFrameOutside = 0;
inline constexpr int kFrameUsable = 1;
inline constexpr int kFrameReserved = 2;

struct ConstructionFrame {
    DayMatrix<int> Cells;  // kFrameOutside, kFrameUsable or kFrameReserved
    int CellCount = 0;     // usable cells (unit group frames)
    std::array<int, kDays> FirstPeriod{1, 1, 1, 1, 1, 1};  // days 1..5 (unit frames)
};

struct TeacherProfile {
    int EarliestFirst = 15;
    int LatestFirst = 0;
    int LatestEnd = 0;  // not limited to period 15
    int Spread = 0;
    float Centre = 7.5f;
};

struct RoomLoad {
    DayMatrix<float> Load;
    float MaxLoad = 0.0f;
};

// First period of every unit on days 1..5, indexed like ModelUnits.
using FirstPeriods = std::vector<std::array<int, kDays>>;

struct ConstructionFrames {
    std::vector<ConstructionFrame> UnitFrames;       // same index as ModelUnits
    std::vector<ConstructionFrame> UnitGroupFrames;  // same index as ModelUnitGroups
    std::vector<TeacherProfile> TeacherProfiles;     // same index as ModelTeachers
    std::vector<RoomLoad> RoomLoads;                 // same index as ModelRooms
    int TotalHours = 0;
    int HoursToPlace = 0;
};

// The dealing cursor of one unit frame.
struct FrameCursor {
    int Day = 5;
    int Level = -1;
};

// Reads the first periods that the timetable keeps for each unit and day in the turn;
// a unit or day without a row starts at period 1, rows outside the week or the periods
// are ignored.
FirstPeriods ReadFirstPeriods(dd::db::Connection& conn, const TimetableModel& m, int timetableId,
                              int turnId);

// W(u): the weekly periods of every block whose unit group holds the unit.
std::vector<int> UnitWeeklyPeriods(const TimetableModel& m);

// One step of the dealing; returns whether a cell was made usable. period receives the
// period last tried.
bool DodajNaslednjiTerminOkvira(ConstructionFrame& frame, FrameCursor& cursor, int& period);

// A unit frame: reserved cells, then weeklyPeriods usable cells dealt level by level, then
// the rest of the last level. A step that finds nothing on its level is not counted.
void BuildUnitFrame(ConstructionFrame& frame, const DayMatrix<bool>& prohibited,
                    const std::array<int, kDays>& firstPeriod, int weeklyPeriods);

// Unit frames, unit group frames and teacher profiles.
void DolociOkvire(const TimetableModel& m, const FirstPeriods& firstPeriods,
                  ConstructionFrames& frames);
// Room loads and the totals; needs the unit group frames.
void DolociObremenitveProstorov(const TimetableModel& m, ConstructionFrames& frames);

// Labels of the rooms whose largest load exceeds 1.0, in model order.
QStringList OverbookedRooms(const TimetableModel& m, const ConstructionFrames& frames);

}  // namespace dd::timetable
