#pragma once
// A control that answers some of the command bar's keys itself while one of its parts has the
// focus: on a month picker PgUp and PgDn step the month, where the bar would move the page's
// list a row. The windows that see keys before their controls (the data pages' key dispatch,
// the printout windows) ask the control that holds the focus before the bar, through one
// function of the shell (TakenBeforeBar in shell/KeyDispatch.h), and never name a control.

class QWidget;

namespace dd::controls {

class KeyBeforeBar {
  public:
    virtual ~KeyBeforeBar() = default;
    // keyCode a virtual-key code, shift 1 Shift, 2 Ctrl, 4 Alt; focus the widget that has the
    // focus, this control or a part of it. True when the control took the key (it acted on it).
    virtual bool TakeKeyBeforeBar(int keyCode, int shift, const QWidget* focus) = 0;

  protected:
    KeyBeforeBar() = default;
    KeyBeforeBar(const KeyBeforeBar&) = default;
    KeyBeforeBar& operator=(const KeyBeforeBar&) = default;
};

}  // namespace dd::controls
