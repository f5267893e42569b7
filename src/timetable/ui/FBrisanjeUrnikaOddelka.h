#pragma once
// The dialog "Unschedule subjects": the confirmation before lessons are unscheduled. It shows
// the arrangement, the timetable, the turn and (from the board) the unit or teacher, warns
// that the deletion cannot be undone and offers to unschedule the permanent lessons too.
// It deletes nothing: Delete (F10) or Cancel (Esc) leave the answer in Confirmed and
// IncludePermanent, and the caller runs its own deletion. The state of the box is kept in the
// settings (TimetableDeletionOption), so the next showing starts with the same choice.

#include <QStringList>

#include "shell/ModalDialog.h"
#include "shell/UnscheduleQuestion.h"

class QCheckBox;
class QLabel;

namespace dd::timetable::ui {

using shell::UnscheduleAnswer;

// Shows the dialog modally with three or four texts; teacherView captions the fourth row.
// Registered with the shell at start-up (shell::AskUnschedule), where the board asks it.
UnscheduleAnswer AskUnschedule(const QStringList& texts, bool teacherView);

class FBrisanjeUrnikaOddelka : public shell::ModalDialog {
    Q_OBJECT
  public:
    explicit FBrisanjeUrnikaOddelka(QWidget* parent = nullptr);
    ~FBrisanjeUrnikaOddelka() override;

    void NapolniTekste(const QStringList& texts, bool teacherView);
    // Delete (F10): confirmed, with the box's choice; Cancel (Esc): not confirmed.
    void Press() override;
    void Cancel() override;

    bool DialogConfirmed = false;
    bool DialogIncludePermanent = false;

    QLabel* Label(int i) const { return label_[i]; }
    QLabel* Tekst(int i) const { return tekst_[i]; }
    QCheckBox* IStalno() const { return iStalno_; }

  private:
    QWidget* frame_;
    QLabel* label_[4];
    QLabel* tekst_[4];
    QCheckBox* iStalno_;
};

}  // namespace dd::timetable::ui
