#pragma once
// The dialog "Copy turn": copies the all-turns lessons of the current turn of the current
// timetable into another turn (CopyTurnTimetable in timetable/TurnCopy.h), which becomes the
// current turn. The selection page opens it with ShowCopyTurnDialog for a timetable that is
// not scheduled, then shows the current turn again.
//
// Copy turn (F8) refuses on the dialog's status line while no timetable or turn is current
// and while no target turn is chosen; a target turn with lessons (in any timetable) is
// deleted only after "Confirm deletion." A failure of the copy is reported, leaves the target
// turn as it was and makes the source turn current again; the dialog then stays open. A copy
// that left lessons out (past the end of the day, or on a reserved or taken teacher or room)
// says how many before the dialog closes.
// Cancel (Esc) closes it changing nothing.

#include "platform/db/Recordset.h"
#include "shell/ModalDialog.h"

namespace dd::controls {
class VoComboBox;
class VoFrame;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::timetable::ui {

// Shows the dialog modally over the main window. sourceTurnLabel: the label the selection
// page shows for the current turn. True when the copy was made (the target turn is then
// current).
bool ShowCopyTurnDialog(db::Connection& conn, const QString& sourceTurnLabel);

class FKopirajTurnus : public shell::ModalDialog {
    Q_OBJECT
  public:
    FKopirajTurnus(db::Connection& conn, const QString& sourceTurnLabel, QWidget* parent = nullptr);

    void Press() override;

    controls::VoText* IzTurnusaE() const { return izTurnusaE_; }
    controls::VoComboBox* TurnusDC() const { return turnusDC_; }
    db::Recordset& Turns() { return turns_; }

  private:
    bool targetTurn(int& id, QString& label);
    void copy(int targetId, const QString& targetLabel);

    db::Recordset turns_;
    controls::VoFrame* izTurnusaCon_;
    controls::VoText* izTurnusaE_;
    controls::VoFrame* vTurnusCon_;
    controls::VoLabelNavadna* turnusL_;
    controls::VoComboBox* turnusDC_;
};

}  // namespace dd::timetable::ui
