#pragma once
// What the calendar's dialogs share: a fixed modal dialog placed 3200 twips below and 3000
// twips right of the main window's top left corner, the frame Podlaga with the fields and
// their right-aligned labels, the two keys Gumb(0) (the dialog's action) and Gumb(1) (Esc
// "Cancel", which closes the dialog and writes nothing), and a status line along the bottom.
//
// Keys: a key equal to Gumb(0)'s or else Gumb(1)'s key code presses that key (a disabled key
// has none); Enter moves to the next control; other keys go to the focused control.
//
// A subclass builds its fields in its constructor with the helpers below and implements
// Press(). It runs each press of its action through act(), which shows a refusal or a warning
// on the status line (with a beep) and closes the dialog when the action was done; a database
// failure is reported in mode 5, writes nothing and keeps the dialog and what was typed.

#include <QDialog>
#include <functional>

#include "calendar/ActionResult.h"

class QLabel;

namespace dd::controls {
class DialogKeys;
class VoFrame;
class VoStatusLine;
class VoText;
class VoTipka;
}  // namespace dd::controls

namespace dd::calendar::ui {

class CalendarDialog : public QDialog {
    Q_OBJECT
  public:
    controls::VoFrame* Podlaga() const { return podlaga_; }
    controls::VoTipka* Gumb(int i) const { return gumb_[i]; }
    controls::VoStatusLine* StatusLine() const { return statusLine_; }
    // The text of the status line.
    QString StatusText() const;
    // Whether the last press changed the database (the page then reloads its lists).
    bool Written() const { return written_; }

    // Gumb(0): the dialog's action.
    virtual void Press() = 0;
    // Gumb(1), Esc: closes writing nothing.
    void Preklici();

  protected:
    CalendarDialog(const char* name, const QString& caption, int widthTwips, int heightTwips,
                   QWidget* parent);

    // Geometry in twips; field and label positions relative to the frame.
    void placeFrame(int left, int top, int width, int height, const QString& caption, int fontType);
    controls::VoText* addField(const char* name, int left, int top, int width, int height);
    QLabel* addLabel(const QString& caption, int left, int top, int width, int height);
    void placeKeys(int firstKey, int left0, int left1, int top, int secondKey);
    void placeStatusLine(int left, int top, int width, int height);
    // Gumb(0) takes another entry of the command-button catalogue (the second press).
    void setActionKey(int entry);

    // Runs one press of the action; see the top of this file.
    void act(const std::function<ActionResult()>& action);
    void warn(const QString& text);
    void finish();

  private:
    controls::VoFrame* podlaga_;
    controls::VoTipka* gumb_[2];
    controls::VoStatusLine* statusLine_;
    controls::DialogKeys* keys_;
    bool written_ = false;
};

// Shows a calendar dialog modally; true when it wrote.
bool RunDialog(CalendarDialog& dialog);

}  // namespace dd::calendar::ui
