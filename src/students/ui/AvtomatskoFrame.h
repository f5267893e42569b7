#pragma once
// Page 39 of the electives window (FIzbirni), the automatic assignment: the limit of
// subjects in a group, the option "Use teachers assigned to subjects" and two keys, Assign
// (F5) and Delete all (F10). Not a record page: the bar tracks no changes here and the two
// fields stay open, both limits back at 0 (no limit) each time the page is shown.
//
// Assign asks before it runs when the arrangement has elective groups, runs the engine
// (students/ElectiveAssignment.h), shows its counts and, on Save, replaces the old groups by
// the new ones in one transaction: Cancel, or a write that fails, leaves the old groups.
// The rules that refuse or ask live in students/AutomaticAssignmentRules.h.
//
// A frame of the electives window, not a page of its own: the window's key handling serves
// it, and it keeps its end of the shared bar and a busy count of its own (shell/ToolPage.h).
// The work of each key runs as a step of that count: busy meanwhile, a failure reported in
// mode 5 and the key cancelled.

#include <QWidget>

#include "shell/ToolPage.h"

namespace dd::controls {
class VoCheckBox;
class VoComndBar;
class VoComndBarClient;
class VoFrame;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::students::ui {

class FIzbirni;


class AvtomatskoFrame : public QWidget {
    Q_OBJECT
  public:
    explicit AvtomatskoFrame(FIzbirni* window);

    controls::VoFrame* AvtomatskoCon() const { return con_; }
    controls::VoText* AvtomatskoSteviloPredmetovE() const { return steviloPredmetov_; }
    controls::VoText* AvtomatskoSteviloSkupinE() const { return steviloSkupin_; }
    controls::VoCheckBox* UpostevajUciteljeCB() const { return upostevajUcitelje_; }
    controls::VoComndBarClient* AvtomatskoBar() const { return bar_; }

    // Lays the page out the first time in a group display, then attaches the bar.
    void SetUpAutomaticPage();
    // Both limits 0, the fields open, both keys enabled.
    void ResetAutomaticPage();
    // F5: the question about the old groups, the run, its result and, on Save, the write.
    void RunAutomaticAssignment(bool& cancel);
    // F10: deletes every elective group of the arrangement after the question; refused while
    // one is scheduled.
    void DeleteElectiveGroups(bool& cancel);

  private:
    void layOut();
    void onButtonClick(int type, bool& cancel);
    // Runs work as a step of the busy count; a failure cancels the key.
    void step(bool& cancel, const std::function<void()>& work);
    void onUseTeachersValidate(bool& cancel);
    controls::VoComndBar* bar() const;

    FIzbirni* window_;
    controls::VoFrame* con_;
    controls::VoLabelNavadna* steviloPredmetovL_;
    controls::VoText* steviloPredmetov_;
    controls::VoLabelNavadna* steviloSkupinL_;
    controls::VoText* steviloSkupin_;
    controls::VoCheckBox* upostevajUcitelje_;
    controls::VoComndBarClient* bar_;
    shell::BusyCount busy_;
};

}  // namespace dd::students::ui
