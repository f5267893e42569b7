#pragma once
// The dialog "Copy timetable": copies the current timetable into a new timetable of the
// current arrangement under a new name (CopyTimetable in timetable/TimetableCopy.h) and makes
// the copy the current timetable. The selection page opens it with KopirajUrnik, then
// requeries its timetables and selects the current one by name.
//
// Copy (F7) checks the name on the dialog's own status line ("Name should not be empty.",
// "Time table with same name already exists."), then copies; a failure is reported, nothing
// is written and the dialog stays open with the current timetable unchanged. Cancel (Esc)
// closes it changing nothing.

#include <QDialog>

class QLineEdit;

namespace dd::controls {
class VoFrame;
class VoLabelNavadna;
class VoStatusLine;
class VoText;
class VoTipka;
}  // namespace dd::controls

namespace dd::timetable::ui {

class DialogKeys;

// Shows the dialog modally over the main window. sourceName: the name the selection page
// shows for the current timetable; startName: the name the new one starts with (the current
// timetable row's). True when a copy was made.
bool KopirajUrnik(const QString& sourceName, const QString& startName);

class FKopirajUrnik : public QDialog {
    Q_OBJECT
  public:
    FKopirajUrnik(const QString& sourceName, const QString& startName, QWidget* parent = nullptr);
    ~FKopirajUrnik() override;

    // The two commands, as their keys and clicks run them.
    void Kopiraj();
    void Preklici();
    bool Copied() const { return copied_; }

    controls::VoText* IzUrnikaE() const { return izUrnikaE_; }
    controls::VoText* UrnikImeE() const { return urnikImeE_; }
    controls::VoTipka* Gumb(int i) const { return gumb_[i]; }
    controls::VoStatusLine* StatusLine() const { return statusLine_; }
    controls::VoFrame* IzUrnikaCon() const { return izUrnikaCon_; }
    controls::VoFrame* VUrnikCon() const { return vUrnikCon_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refuse(const QString& warning);

    QLineEdit* past_;
    controls::VoFrame* izUrnikaCon_;
    controls::VoText* izUrnikaE_;
    controls::VoFrame* vUrnikCon_;
    controls::VoLabelNavadna* urnikImeL_;
    controls::VoText* urnikImeE_;
    controls::VoTipka* gumb_[2];
    controls::VoStatusLine* statusLine_;
    DialogKeys* keys_;
    bool copied_ = false;
};

}  // namespace dd::timetable::ui
