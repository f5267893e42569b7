#pragma once
// The room chooser list and the fixed-width padding of the board's lists.
//
// RoomList (a member of the model) is rebuilt by every FillRoomList: first "-----" (Ix 0,
// no room), then either "--C--" when that pseudo group has members and every room and room
// group in label order, or only the rooms free at the board's active cell. The board binds
// the room assignment combo to it and takes the first free member of a group from it.

#include <QString>
#include <QVariant>
#include <vector>

#include "timetable/TimetableModel.h"

namespace dd::db {
class Recordset;
}

namespace dd::timetable {

inline constexpr const char* kNoRoomLabel = "-----";
inline constexpr const char* kCommonRoomsLabel = "--C--";

// freeOnly false: every room and group. freeOnly true: the rooms free at (ActiveDay,
// ActivePeriod) of the board; position < 1 offers every single room, otherwise the members
// of the room at that position of the newest pending change's Rooms; heldRooms (positions
// 1..n) are listed without a test.
void FillRoomList(TimetableModel& m, bool freeOnly, int position, const IndexList& heldRooms);
void AddFreeRooms(TimetableModel& m, int day, int period, int position, const IndexList& heldRooms);
// The room list as the in-memory recordset that the room combo binds to: fields "Ix"
// (Integer) and "Oznaka" (text of 10), one record per entry in order, left at the last one.
void RoomListToRecordset(const TimetableModel& m, db::Recordset& rs);
// Replays pending change j over the room's state at the cell: free becomes true unless the
// change puts a lesson into the room there; termin becomes the change's termin whenever the
// change stands at the cell with at least one room.
void RoomFreeAfterChange(const TimetableModel& m, int room, int day, int period, int j, bool& free,
                         int& termin);
// True when value is at one of the positions 1..n.
bool ListContains(int value, const IndexList& list);
// Positions first..last of ModelRooms ordered by label (locale order, case ignored); equal
// labels keep their position order.
std::vector<int> RoomsInLabelOrder(const TimetableModel& m, int first, int last);
// The value as text cut to width, or filled with blanks after it (padRight) or before it.
QString PadText(const QVariant& value, int width, bool padRight);

}  // namespace dd::timetable
