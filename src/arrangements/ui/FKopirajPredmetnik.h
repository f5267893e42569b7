#pragma once
// The modal dialog "Copy program": a new program of the current arrangement, named by the
// planner, with every line of the program selected on the programs page (in every turn).
// The copy follows no unit group and has no arrangement rows. The copy itself lives in
// arrangements/Programs.h (CopyProgram, one transaction); the dialog checks the label on its
// own status line, runs the copy, and reports a failure while it stays open.

#include "shell/ModalDialog.h"

namespace dd::controls {
class VoFrame;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::arrangements {

class ProgramsTab;

// Copies the program TrenutniIDPredmetnika of the page through the dialog; true when a copy
// was made (TrenutniIDPredmetnika is then the copy's id).
bool ShowCopyProgramDialog(ProgramsTab* page);

class FKopirajPredmetnik : public shell::ModalDialog {
    Q_OBJECT
  public:
    FKopirajPredmetnik(QWidget* parent, ProgramsTab& page);

    // Copy (F7): checks the label, copies, closes; a refused label or a failure keeps it open.
    void Press() override;

    controls::VoText* IzPredmetnikaE() const { return izPredmetnikaE_; }
    controls::VoText* PredmetnikOznakaE() const { return oznakaE_; }
    controls::VoText* PredmetnikImeE() const { return imeE_; }

  private:
    void build();

    ProgramsTab& page_;
    controls::VoFrame* izPredmetnikaCon_ = nullptr;
    controls::VoText* izPredmetnikaE_ = nullptr;
    controls::VoFrame* vPredmetnikCon_ = nullptr;
    controls::VoLabelNavadna* oznakaL_ = nullptr;
    controls::VoText* oznakaE_ = nullptr;
    controls::VoLabelNavadna* imeL_ = nullptr;
    controls::VoText* imeE_ = nullptr;
};

}  // namespace dd::arrangements
