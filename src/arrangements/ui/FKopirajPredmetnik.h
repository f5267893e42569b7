#pragma once
// The modal dialog "Copy program": a new program of the current arrangement, named by the
// planner, with every line of the program selected on the programs page (in every turn).
// The copy follows no unit group and has no arrangement rows. The copy itself lives in
// arrangements/Programs.h (CopyProgram, one transaction); the dialog checks the label on its
// own status line, runs the copy, and reports a failure while it stays open.

#include <QDialog>

class QLineEdit;

namespace dd::controls {
class VoFrame;
class VoLabelNavadna;
class VoStatusLine;
class VoText;
class VoTipka;
}  // namespace dd::controls

namespace dd::arrangements {

class PredmetnikiTab;

// Copies the program TrenutniIDPredmetnika of the page through the dialog; true when a copy
// was made (TrenutniIDPredmetnika is then the copy's id).
bool KopirajPredmetnik(PredmetnikiTab* page);

class FKopirajPredmetnik : public QDialog {
    Q_OBJECT
  public:
    FKopirajPredmetnik(QWidget* parent, PredmetnikiTab& page);

    bool Copied() const { return copied_; }
    // Copy (F7): checks the label, copies, closes; a refused label or a failure keeps it open.
    void CopyClicked();
    // Cancel (Esc): closes without writing.
    void CancelClicked();

    controls::VoText* IzPredmetnikaE() const { return izPredmetnikaE_; }
    controls::VoText* PredmetnikOznakaE() const { return oznakaE_; }
    controls::VoText* PredmetnikImeE() const { return imeE_; }
    controls::VoStatusLine* StatusLine() const { return statusLine_; }
    controls::VoTipka* Gumb(int i) const { return gumb_[i]; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void build();
    bool handleKey(int keyCode);
    void warn(const QString& text);

    PredmetnikiTab& page_;
    bool copied_ = false;
    controls::VoFrame* izPredmetnikaCon_ = nullptr;
    controls::VoText* izPredmetnikaE_ = nullptr;
    controls::VoFrame* vPredmetnikCon_ = nullptr;
    controls::VoLabelNavadna* oznakaL_ = nullptr;
    controls::VoText* oznakaE_ = nullptr;
    controls::VoLabelNavadna* imeL_ = nullptr;
    controls::VoText* imeE_ = nullptr;
    controls::VoTipka* gumb_[2] = {};
    controls::VoStatusLine* statusLine_ = nullptr;
    QLineEdit* past_ = nullptr;
};

}  // namespace dd::arrangements
