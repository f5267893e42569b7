#pragma once
// The dialog "Room": the rows of a lesson with the room of each, and a combo of the rooms to
// choose for the selected row (all rooms and groups, or the rooms free at the board's active
// cell). Confirm (F2) stores the rooms into the newest pending change, or creates change 1
// for a lesson that was not carried; in confirmation mode it first refuses while a row is
// still on a room group ("Assign room to subjects: ..."). Cancel (Esc) changes nothing.
// The decisions are board/RoomAssignment.h; the dialog shows them and writes nothing.
//
// The combo is the dialog's one input and is editable from the start. It stands outside any
// focus chain, so Tab and Shift+Tab go between it and the row list as the window orders
// them, and Enter is left to it (it takes the highlighted room). Up and Down on the closed
// combo open its list, there being no other field to move to. The list is as wide as its
// longest possible line (six blanks, the subject in 22 characters, the longest room or group
// label), so that every row shows its subject and room whole; the controls to its right move
// over by what it grew.

#include <memory>

#include "board/RoomAssignment.h"
#include "platform/db/Recordset.h"
#include "shell/ModalDialog.h"

class QListWidget;

namespace dd::controls {
class VoComboBox;
class VoFrame;
class VoLabel;
}  // namespace dd::controls

namespace dd::board {

// Shows the dialog modally for the board's model; returns its Shrani.
bool ShowRoomChoiceDialog(timetable::TimetableModel& model, bool potrjevanje);

class FDolocitevProstora : public shell::ModalDialog {
    Q_OBJECT
  public:
    FDolocitevProstora(timetable::TimetableModel& model, bool potrjevanje,
                       QWidget* parent = nullptr);
    ~FDolocitevProstora() override;

    bool Shrani() const { return logic_.Shrani; }
    void ConfirmClicked();
    void CancelClicked();
    void Press() override { ConfirmClicked(); }
    void Cancel() override { CancelClicked(); }
    // A row of the list chosen by the planner.
    void SelectRow(int listIndex);

    RoomAssignment& Logic() { return logic_; }
    QListWidget* Seznam() const { return seznam_; }
    controls::VoComboBox* CbProstori() const { return cbProstori_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void placeControls();
    void fillRowList();
    void showRowRoom();
    void onComboChange();

    timetable::TimetableModel& m_;
    RoomAssignment logic_;
    db::Recordset rooms_;
    controls::VoFrame* frame_;
    controls::VoLabel* headers_[3];
    QListWidget* seznam_;
    controls::VoComboBox* cbProstori_;
    bool refreshing_ = false;
};

}  // namespace dd::board
