#pragma once
// The logic of the room assignment dialog (FDolocitevProstora in board/ui): the rows of the
// lesson with the room chosen for each, the room list offered for the selected row, the
// check of confirmation mode and storing the rooms into the newest pending change.
//
// The lesson is the newest pending change's, or with an empty history the board's active
// lesson (ActiveBlock, ActiveTermin); in the latter case confirming creates pending change 1
// at the active cell, which the board then saves. The dialog writes nothing to the database.

#include <QString>
#include <QStringList>

#include "timetable/TimetableModel.h"

namespace dd::board {

inline constexpr const char* kTextAssignRoom = "Assign room to subjects: ";
// A line of the row list: this many blanks, the subject in a column this wide, the room.
inline constexpr int kRowIndent = 6;
inline constexpr int kSubjectWidth = 22;

class RoomAssignment {
  public:
    RoomAssignment(timetable::TimetableModel& model, bool potrjevanje);

    bool Potrjevanje = false;
    bool Shrani = false;
    int SelectedRow = 0;  // list index of the selected row

    // Reads the rows of the lesson (the dialog's activation).
    void LoadRows();
    // The lines of the row list: six blanks, the subject in 22 characters, the room.
    QStringList RowLines() const;
    int RowCount() const { return timetable::LastPosition(ChosenRooms); }
    // Characters of the longest line the list may come to show: any room or group of the
    // model may be chosen for a row.
    int LongestLine() const;
    // Rebuilds the model's RoomList for the selected row; returns the combo's text.
    QString ShowRowRoom();
    bool FreeOnly() const;
    // The planner chose entry k of the RoomList (past its end: the first entry, no room).
    void ChooseRoom(int k);
    // Confirm: empty when the dialog may close, else the warning for its status line.
    QString Confirm();
    void Cancel();

    timetable::IndexList RowSubjects = timetable::EmptyIndexList();
    timetable::IndexList ChosenRooms = timetable::EmptyIndexList();
    timetable::IndexList RoomsAtOpen = timetable::EmptyIndexList();
    int ChangesAtOpen = 0;

  private:
    void close();
    timetable::TimetableModel& m_;
};

}  // namespace dd::board
