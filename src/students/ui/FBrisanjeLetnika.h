#pragma once
// The dialog "Deleting students of year": deletes every student of one enrolment year, with
// the students' unit and subject rows, in one statement (DeleteEnrolmentYear in
// students/StudentRegister.h). The register opens it with F10 and reads the answer.
//
// The year is chosen from the register's years; Delete (F10) asks nothing, the emphasised
// "You cannot undo deletion!" on the status line is the only caution. A year that is no
// whole number (an empty field) deletes nothing: a warning, and the dialog stays open.
// Cancel (Esc) closes it deleting nothing. The keys of the two buttons are seen by the
// dialog before its controls; the others go to the controls.

#include <optional>

#include "platform/db/Recordset.h"
#include "shell/ModalDialog.h"
#include "students/StudentRegister.h"

namespace dd::db {
class Connection;
}
namespace dd::controls {
class VoComboBox;
class VoFrame;
class VoLabelNavadna;
}  // namespace dd::controls

namespace dd::students::ui {

// Shows the dialog modally over the main window; what was deleted when a year was
// (DialogConfirmed), nothing when the dialog closed without a deletion.
std::optional<YearDeletion> AskDeleteEnrolmentYear(db::Connection& conn);

class FBrisanjeLetnika : public shell::ModalDialog {
    Q_OBJECT
  public:
    explicit FBrisanjeLetnika(db::Connection& conn, QWidget* parent = nullptr);
    ~FBrisanjeLetnika() override;

    // Delete (F10): deletes the year and closes, or warns and stays; Cancel (Esc): closes.
    void Press() override;
    void Cancel() override;

    // True after the deletion statement ran; false when the dialog closed without one.
    bool DialogConfirmed = false;
    // What the statement deleted, while DialogConfirmed.
    YearDeletion Deletion;

    controls::VoFrame* LetnikCon() const { return letnikCon_; }
    controls::VoComboBox* LetnikDC() const { return letnikDC_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BrisiLetnik();

    db::Connection& conn_;

    controls::VoFrame* letnikCon_;
    controls::VoLabelNavadna* letnikL_;
    controls::VoComboBox* letnikDC_;
    db::Recordset years_;
};

}  // namespace dd::students::ui
