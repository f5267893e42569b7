#pragma once
// The keys of a small modal dialog. The dialog sees every key of its controls first: a key
// equal to the key code of one of its buttons (tested in the buttons' order; a disabled
// button has none) acts as a click on that button; Enter is swallowed and sent on as Tab, so
// it moves to the next control of the input chain; any other key goes on to the focused
// control (unless the dialog leaves Enter to its fields). While a control's drop-down list is
// open, Esc and Enter are the list's (Esc closes the list, a second Esc the dialog), and a
// button's key has the list take its highlighted row first; the dialog reaches the list through
// the drop-down interface (controls/FocusChain.h), as the page's key route does, and names no
// control. Keys of other windows (a message the dialog opens) are left alone.
//
// A dialog makes one, after its buttons, and connects the buttons' Click as usual:
//   new DialogKeys(this, {gumb_[0], gumb_[1]});

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace dd::controls {
class VoTipka;
}

namespace dd::shell {

class DialogKeys : public QObject {
    Q_OBJECT
  public:
    // Owned by the dialog; watches the key presses of its window until it is destroyed.
    DialogKeys(QWidget* dialog, std::vector<controls::VoTipka*> buttons);
    ~DialogKeys() override;
    // Enter goes on to the focused control instead of moving to the next one.
    void leaveEnterToFields() { enterMovesOn_ = false; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> dialog_;
    std::vector<controls::VoTipka*> buttons_;
    bool enterMovesOn_ = true;
};

}  // namespace dd::shell
