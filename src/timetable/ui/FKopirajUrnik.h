#pragma once
// The dialog "Copy timetable": copies the current timetable into a new timetable of the
// current arrangement under a new name (CopyTimetable in timetable/TimetableCopy.h) and makes
// the copy the current timetable. The selection page opens it with ShowCopyTimetableDialog, then
// requeries its timetables and selects the current one by name.
//
// Copy (F7) checks the name on the dialog's own status line ("Name should not be empty.",
// "Time table with same name already exists."), then copies; a failure is reported, nothing
// is written and the dialog stays open with the current timetable unchanged. Cancel (Esc)
// closes it changing nothing.

#include "shell/ModalDialog.h"

namespace dd::controls {
class VoFrame;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::timetable::ui {

// Shows the dialog modally over the main window. sourceName: the name the selection page
// shows for the current timetable; startName: the name the new one starts with (the current
// timetable row's). True when a copy was made.
bool ShowCopyTimetableDialog(db::Connection& conn, const QString& sourceName,
                             const QString& startName);

class FKopirajUrnik : public shell::ModalDialog {
    Q_OBJECT
  public:
    FKopirajUrnik(db::Connection& conn, const QString& sourceName, const QString& startName,
                  QWidget* parent = nullptr);

    void Press() override;

    controls::VoText* IzUrnikaE() const { return izUrnikaE_; }
    controls::VoText* UrnikImeE() const { return urnikImeE_; }
    controls::VoFrame* IzUrnikaCon() const { return izUrnikaCon_; }
    controls::VoFrame* VUrnikCon() const { return vUrnikCon_; }

  private:
    controls::VoFrame* izUrnikaCon_;
    controls::VoText* izUrnikaE_;
    controls::VoFrame* vUrnikCon_;
    controls::VoLabelNavadna* urnikImeL_;
    controls::VoText* urnikImeE_;
};

}  // namespace dd::timetable::ui
