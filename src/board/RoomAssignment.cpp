/*
 * Holds the room choice for one lesson, row by row, until it is confirmed. LoadRows comes first;
 * ShowRowRoom then fills the model's RoomList for the selected row, and ChooseRoom takes its index
 * from that same list, so a row must be shown before a room is chosen for it. The history is
 * untouched until Confirm copies ChosenRooms into the newest entry, or makes an entry when there
 * is none. The row lists count from 1, SelectedRow from 0.
 */
#include "board/RoomAssignment.h"

#include <algorithm>

#include "timetable/RoomList.h"

namespace dd::board {

using timetable::LastPosition;

RoomAssignment::RoomAssignment(timetable::TimetableModel& model, bool potrjevanje)
    : Potrjevanje(potrjevanje), m_(model) {}

void RoomAssignment::LoadRows() {
    const bool pending = m_.ChangeCount > 0;
    // With no pending change this refers to the placeholder at index 0, so the vector must hold at
    // least that element.
    const timetable::PendingChange& newest = m_.PendingChanges[m_.ChangeCount];
    const int block = pending ? newest.Block : m_.Board.ActiveBlock;
    const int termin = pending ? newest.Termin : m_.Board.ActiveTermin;
    const auto& rows = m_.ModelBlocks[block].Rows;
    const auto& lessonRows = m_.ModelTermini[termin].Rows;
    RowSubjects = timetable::EmptyIndexList();
    ChosenRooms = timetable::EmptyIndexList();
    RoomsAtOpen = timetable::EmptyIndexList();
    for (int i = 1; i <= LastPosition(rows); ++i) {
        int room = 0;
        // The entry's rooms count only once they were chosen in this dialog; otherwise the
        // lesson's own rooms are shown, and a row beyond those starts with 0, no room.
        if (pending && newest.RoomsChosen && i <= LastPosition(newest.Rooms))
            room = newest.Rooms[i];
        else if (i <= LastPosition(lessonRows))
            room = lessonRows[i].Room;
        ChosenRooms.push_back(room);
        RoomsAtOpen.push_back(room);
        RowSubjects.push_back(rows[i].Subject);
    }
    ChangesAtOpen = m_.ChangeCount;
}

QStringList RoomAssignment::RowLines() const {
    QStringList lines;
    for (int i = 1; i <= RowCount(); ++i) {
        QString line(kRowIndent, QLatin1Char(' '));
        line += timetable::PadText(m_.ModelSubjectGroups[RowSubjects[i]], kSubjectWidth, true);
        if (ChosenRooms[i] > 0) line += m_.ModelRooms[ChosenRooms[i]].Label;
        lines << line;
    }
    return lines;
}

// Measures all rooms, not just the chosen ones, so the width still fits after another choice.
int RoomAssignment::LongestLine() const {
    qsizetype room = 0;
    for (const timetable::ModelRoom& r : m_.ModelRooms) room = std::max(room, r.Label.size());
    return kRowIndent + kSubjectWidth + static_cast<int>(room);
}

bool RoomAssignment::FreeOnly() const {
    return m_.ChangeCount == 0 || (m_.Board.ActiveDay > 0 && m_.Board.ActivePeriod >= 0);
}

QString RoomAssignment::ShowRowRoom() {
    const int r = SelectedRow + 1;
    const bool freeOnly = FreeOnly();
    const bool chosen = m_.PendingChanges[m_.ChangeCount].RoomsChosen;
    timetable::FillRoomList(m_, freeOnly, chosen ? r : -1, RoomsAtOpen);
    if (r < 1 || r > RowCount()) return QString();
    const int room = ChosenRooms[r];
    // A room group is shown as blank where a real room is expected, so the row reads as still to
    // be assigned.
    if ((Potrjevanje || freeOnly) && room > 0 && m_.ModelRooms[room].IsGroup) return QString();
    return room > 0 ? m_.ModelRooms[room].Label : QString();
}

void RoomAssignment::ChooseRoom(int k) {
    // An index outside the list falls back to its first entry, so the list must not be empty here.
    if (k < 0 || k >= static_cast<int>(m_.RoomList.size())) k = 0;
    const int r = SelectedRow + 1;
    if (r < 1 || r > RowCount()) return;
    ChosenRooms[r] = m_.RoomList[k].Ix;
}

QString RoomAssignment::Confirm() {
    Shrani = false;
    if (Potrjevanje) {
        QStringList missing;
        for (int i = 1; i <= RowCount(); ++i) {
            const int room = ChosenRooms[i];
            // In confirmation mode a room group blocks the confirmation, while a row with no room
            // passes. The returned text names the subjects, and the dialog's state stays as it
            // was.
            if (room > 0 && m_.ModelRooms[room].IsGroup)
                missing << m_.ModelSubjectGroups[RowSubjects[i]];
        }
        if (!missing.isEmpty()) return QString::fromLatin1(kTextAssignRoom) + missing.join(", ");
    }
    // Opened without pending changes, the dialog makes the one entry itself, with the active cell
    // as its target.
    if (m_.ChangeCount == 0) {
        m_.PendingChanges.resize(2);
        m_.ChangeCount = 1;
        timetable::PendingChange& e = m_.PendingChanges[1];
        e = timetable::PendingChange{};
        e.Block = m_.Board.ActiveBlock;
        e.Termin = m_.Board.ActiveTermin;
        e.Day = m_.Board.ActiveDay;
        e.Period = m_.Board.ActivePeriod;
        e.Status = m_.Board.PlacementType;
        e.Rooms.resize(static_cast<std::size_t>(RowCount()) + 1, 0);
    }
    timetable::PendingChange& newest = m_.PendingChanges[m_.ChangeCount];
    newest.Rooms.resize(static_cast<std::size_t>(RowCount()) + 1, 0);
    for (int i = 1; i <= RowCount(); ++i) newest.Rooms[i] = ChosenRooms[i];
    // Opened with an empty history, the choice is to be saved at once. Opened over two pending
    // changes outside confirmation mode, it gives false, and the rooms wait in the newest entry.
    Shrani = ChangesAtOpen == 0 || Potrjevanje;
    newest.RoomsChosen = true;
    close();
    return QString();
}

void RoomAssignment::Cancel() {
    Shrani = false;
    close();
}

void RoomAssignment::close() {
    // LoadRows reads ActiveBlock when nothing is pending, so it has to be set again before the
    // next opening.
    m_.Board.ActiveBlock = 0;
}

}  // namespace dd::board
