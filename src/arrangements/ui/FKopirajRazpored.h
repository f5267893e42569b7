#pragma once
// The modal dialog "Copy arrangement": the name of the new arrangement and the parts that go
// with the copy of the current one. The copy itself and the rules between the options live
// in arrangements/ArrangementCopy.h; the dialog shows the options, checks the name and runs
// the copy, reporting a failure and staying open.
//
// The selection page opens it with ShowCopyArrangementDialog() and afterwards requeries its list:
// after a copy the new arrangement is the current one (timetable and turn none), after
// Cancel the current arrangement is unchanged.

#include "arrangements/ArrangementCopy.h"
#include "platform/db/Recordset.h"
#include "shell/ModalDialog.h"

namespace dd::controls {
class VoCheckBox;
class VoFrame;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::arrangements {

// Copies the current arrangement, whose name the caller shows (sourceName), through the
// dialog; true when a copy was made.
bool ShowCopyArrangementDialog(QWidget* parent, db::Connection& conn, const QString& sourceName);

class FKopirajRazpored : public shell::ModalDialog {
    Q_OBJECT
  public:
    FKopirajRazpored(QWidget* parent, db::Connection& conn, const QString& sourceName);
    ~FKopirajRazpored() override;

    // Copy (F7): checks the name, copies, closes; a refused name or a failure keeps it open.
    void Press() override;

    // Parts, for tests.
    controls::VoText* nameField() const { return razporedImeE_; }
    controls::VoText* sourceField() const { return izRazporedaE_; }
    controls::VoCheckBox* option(CopyOption which) const { return boxes_[static_cast<int>(which)]; }
    CopyOptions options() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void build(const QString& sourceName);
    void layOut();
    void showOptions(const CopyOptions& options);
    void onOptionChanged(CopyOption which);

    int sourceId_;
    bool hasTimetables_ = false;
    bool barTrackingWasOff_ = false;
    db::Recordset arrangements_;
    controls::VoFrame* izRazporedaCon_ = nullptr;
    controls::VoText* izRazporedaE_ = nullptr;
    controls::VoFrame* vRazporedCon_ = nullptr;
    controls::VoLabelNavadna* imeL_ = nullptr;
    controls::VoText* razporedImeE_ = nullptr;
    controls::VoCheckBox* boxes_[6] = {};
};

}  // namespace dd::arrangements
