#pragma once
// The warning of subjects without a teacher: before the planner works on a timetable, the
// selection page lists the subjects of the current arrangement that no teacher teaches in the
// current turn (ListUnassignedSubjects in timetable/TimetableSelection.h), since they cannot
// be placed. The planner can switch the warning off here: "Do not show this message next
// time" sets the option at once and mirrors it in the page's box "Warning of unarranged
// subjects". OK (Enter) closes the window; it is the only key, and the status line stays
// hidden.

#include <QPointer>
#include <QStringList>

#include "shell/ModalDialog.h"

class QCheckBox;
class QLabel;
class QListWidget;

namespace dd::controls {
class VoCheckBox;
class VoTipka;
}  // namespace dd::controls

namespace dd::timetable::ui {

// Shows the lines modally, centred on the screen. pageOption: the page's box that mirrors
// the option (may be null).
void ShowUnscheduledWarning(const QStringList& lines, controls::VoCheckBox* pageOption);

class FOpozoriloNerazporejenih : public shell::ModalDialog {
    Q_OBJECT
  public:
    FOpozoriloNerazporejenih(const QStringList& lines, controls::VoCheckBox* pageOption,
                             QWidget* parent = nullptr);
    ~FOpozoriloNerazporejenih() override;

    QLabel* Label1() const { return label1_; }
    QListWidget* ListaNedelocenih() const { return lista_; }
    QCheckBox* CheckUP() const { return checkUP_; }
    controls::VoTipka* Naprej() const { return Gumb(0); }

    // OK: closes the window.
    void Press() override;

  private:
    void optionClicked(bool ticked);

    QLabel* label1_;
    QListWidget* lista_;
    QCheckBox* checkUP_;
    QPointer<controls::VoCheckBox> pageOption_;
};

}  // namespace dd::timetable::ui
