#pragma once
// Page 5 of the time-structure window: one check box per possible turn ("Turn 0" to
// "Turn VIII") and shift ("Shift A" to "Shift I"); a checked box means the project has it.
// The tab has no grid: it stands on shell/FormTab.h, and the bar offers Edit, Undo and Save
// on the editor alone. Turn 0, turn I and shift A are out of the focus chain, so they stay
// locked and checked. Unchecking a box of a stored turn or shift is tested at once
// (scheduled lessons refuse, program lines or enrolled units ask); the save stores everything in
// one transaction (basicdata/TimeStructure.h). The default norms' fields are laid out hidden and
// written back at every save.

#include "basicdata/TimeStructure.h"
#include "shell/FormTab.h"

namespace dd::controls {
class VoCheckBox;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::basicdata {

class TurnsShiftsTab : public shell::FormTab {
    Q_OBJECT
  public:
    explicit TurnsShiftsTab(shell::RecordPage* page);

    controls::VoCheckBox* TurnusiCB(int i) const { return turns_[i]; }
    controls::VoCheckBox* IzmeneCB(int i) const { return shifts_[i]; }
    controls::VoFrame* TurnIzmeCon() const { return Editor(); }

  protected:
    void build() override;
    void fill() override;
    core::Outcome save(bool confirmed) override;

  private:
    void turnUnchecked(int index, bool& cancel);
    void shiftUnchecked(int index, bool& cancel);

    controls::VoCheckBox* turns_[kTurnShiftCount];
    controls::VoCheckBox* shifts_[kTurnShiftCount];
    controls::VoLabelNavadna* normHeading_;
    controls::VoLabelNavadna* normLabels_[2];
    controls::VoText* normMax_;
    controls::VoText* normMin_;
};

}  // namespace dd::basicdata
