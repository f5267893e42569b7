#pragma once
// The keys of the timetable subsystem's small modal dialogs (copy, turn copy): the dialog
// sees every key of its controls first. A key equal to the key code of one of its buttons
// (tested in the buttons' order; a disabled button has none) acts as a click on that button;
// Enter is swallowed and sent on as Tab, so it moves to the next control; any other key goes
// on to the focused control.

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace dd::controls {
class VoTipka;
}

namespace dd::timetable::ui {

class DialogKeys : public QObject {
    Q_OBJECT
  public:
    // click receives the index of the button in buttons.
    DialogKeys(QWidget* dialog, std::vector<controls::VoTipka*> buttons,
               std::function<void(int)> click);
    ~DialogKeys() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> dialog_;
    std::vector<controls::VoTipka*> buttons_;
    std::function<void(int)> click_;
};

}  // namespace dd::timetable::ui
