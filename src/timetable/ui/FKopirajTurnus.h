#pragma once
// The dialog "Copy turn": copies the all-turns lessons of the current turn of the current
// timetable into another turn (CopyTurnTimetable in timetable/TurnCopy.h), which becomes the
// current turn. The selection page opens it with KopirajTurnus for a timetable that is not
// scheduled, then shows the current turn again.
//
// Copy turn (F8) refuses on the dialog's status line while no timetable or turn is current
// and while no target turn is chosen; a target turn with lessons (in any timetable) is
// deleted only after "Confirm deletion." A failure of the copy is reported, leaves the target
// turn as it was and makes the source turn current again; the dialog then stays open. A copy
// that left lessons out (past the end of the day, or on a reserved or taken teacher or room)
// says how many before the dialog closes.
// Cancel (Esc) closes it changing nothing.

#include <QDialog>

#include "platform/db/Recordset.h"

class QLineEdit;

namespace dd::controls {
class VoComboBox;
class VoFrame;
class VoLabelNavadna;
class VoStatusLine;
class VoText;
class VoTipka;
}  // namespace dd::controls

namespace dd::timetable::ui {

class DialogKeys;

// Shows the dialog modally over the main window. sourceTurnLabel: the label the selection
// page shows for the current turn. True when the copy was made (the target turn is then
// current).
bool KopirajTurnus(const QString& sourceTurnLabel);

class FKopirajTurnus : public QDialog {
    Q_OBJECT
  public:
    explicit FKopirajTurnus(const QString& sourceTurnLabel, QWidget* parent = nullptr);
    ~FKopirajTurnus() override;

    void KopirajTurnus();
    void Preklici();
    bool Copied() const { return copied_; }

    controls::VoText* IzTurnusaE() const { return izTurnusaE_; }
    controls::VoComboBox* TurnusDC() const { return turnusDC_; }
    controls::VoTipka* Gumb(int i) const { return gumb_[i]; }
    controls::VoStatusLine* StatusLine() const { return statusLine_; }
    db::Recordset& Turns() { return turns_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool targetTurn(int& id, QString& label);
    void refuse(const QString& warning);
    bool copy(int targetId, const QString& targetLabel);

    db::Recordset turns_;
    QLineEdit* past_;
    controls::VoFrame* izTurnusaCon_;
    controls::VoText* izTurnusaE_;
    controls::VoFrame* vTurnusCon_;
    controls::VoLabelNavadna* turnusL_;
    controls::VoComboBox* turnusDC_;
    controls::VoTipka* gumb_[2];
    controls::VoStatusLine* statusLine_;
    DialogKeys* keys_;
    bool copied_ = false;
};

}  // namespace dd::timetable::ui
