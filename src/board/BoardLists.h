#pragma once
// The lines of the board's lists and the content of its side panel, computed from the
// timetable model and the pending changes without any window.
//
// The lists line up their columns with PadText (timetable/RoomList.h) in a fixed-pitch font:
// a label column is as wide as the longest label of a teacher, unit, subject or room, and
// one blank follows it, so a label of full length stands whole and apart from the next
// column (a longer group label is cut to the column). The panels draw a list in a smaller
// size where its lines would not fit its width. A line of the
// unscheduled list carries its block index in its last 10 characters, beyond the visible
// width of the list, so the panel finds the block of a line from the line alone.
//
// The panels (VoUrnikInfo, VoSprotniInfo) only show what these functions return; the board
// page decides when they are called.

#include <QString>
#include <QStringList>
#include <vector>

#include "timetable/TimetableModel.h"

namespace dd::board {

// --- The board's information panel ---

// Periods of block b still to place as the unscheduled list shows them: HoursLeft, less
// the carried periods while the first pending change carries the block from the list, plus
// one for a lesson of the block put back to the list in a chain that waits.
int UnscheduledCount(const timetable::TimetableModel& m, int block);
// The unscheduled line of block b; empty when its count is not above 0.
QString UnscheduledLine(const timetable::TimetableModel& m, int block);
// The block index in the last 10 characters of a line; 0 when there is none.
int BlockOfLine(const QString& line);
// What an unscheduled line shows: without the block index and the blanks before it.
QString ShownPartOfLine(const QString& line);
// The blocks of the viewed teacher (once per row the teacher has in them) or of the
// viewed unit's unit groups, in the order their lines are added.
std::vector<int> UnscheduledBlocks(const timetable::TimetableModel& m);
// Where line goes in a list kept sorted by text in the display order (case ignored); after
// equal lines.
int SortedPosition(const QStringList& sorted, const QString& line);

// Subject and teacher of a block row, each in its label column, then the room's label when
// room is above 0.
QString RowLine(const timetable::TimetableModel& m, const timetable::ModelBlockRow& row, int room);
// The rows of the lesson in hand (the newest pending change), each with the room the change
// gives it; empty with no pending change.
QStringList LessonInHandLines(const timetable::TimetableModel& m);
// The history line of the newest pending change: where its lesson was taken from, its unit
// group and subject group.
QString HistoryPickUpLine(const timetable::TimetableModel& m);
// The history line of where the newest pending change put its lesson.
QString HistoryPlacementLine(const timetable::TimetableModel& m);

// --- The side panel ---

struct SidePanelContent {
    QStringList Units;  // unit labels, once per lesson that has them
    QStringList Rows;   // subject, teacher, room
    QString FreeRooms;  // labels joined by one blank
};

// What stands at (day, period): the lessons that obstruct the newest pending change there,
// or with no pending change the given termin; and the rooms free there. The model's
// ObstructionInRoomGroup is left as it was.
SidePanelContent CellContent(timetable::TimetableModel& m, int day, int period, int termin,
                             bool hideSpecialized);
// The units and rows of an unscheduled block; no free rooms.
SidePanelContent UnscheduledBlockContent(const timetable::TimetableModel& m, int block);
// The single rooms free at (day, period) after the pending changes, in label order.
QString FreeRoomsText(const timetable::TimetableModel& m, int day, int period,
                      bool hideSpecialized);

}  // namespace dd::board
