#pragma once
// The planner's input as the window system hands it to the program, before Qt makes an event
// of it: a key, or the window system's close of a window (a window manager's, at the planner's
// asking). The window system's side (platform/gui/WindowSystemEvents.h) hands each to the
// program's rule of its input (core/InputRule.h), which keeps what must wait in its one queue
// and, when its turn comes, has it handed to Qt at the window it names. Only QtCore here, so
// the rule below the windows takes it.

#include <QPointer>
#include <functional>

class QEvent;
class QObject;

namespace dd::sys {

struct WindowSystemInput {
    bool close = false;  // the window system's close of the window, else a key
    bool release = false;  // a key's release: it starts nothing, and ends with its window
    QPointer<QObject> typedInto;  // the window it was sent to
    // Hands it to Qt now, at the window of target (for a close, the window it closes), and
    // returns once Qt has made its events of it and delivered them: true; false where that
    // window cannot take it (it has no window, or it is not shown).
    std::function<bool(QObject* target)> deliverTo;
    // Whether a Qt event is this input's own (a key's question to the shortcuts is its press).
    std::function<bool(const QEvent*)> isIt;
};

// What Qt would do with input the window system hands the program now.
enum class InputTaken {
    Yes,      // hand it to the window with the keyboard (or the window it closes), which takes it
    NotYet,   // no window of the program has the keyboard yet: Qt would hand a key to the window
              // it was sent to, as no window's key (no control with the focus, no shortcut); a
              // close was sent to a window that has closed or gone, or that a modal window not
              // yet given the keyboard now covers: it is for the window that is to have it
    Dropped,  // drop it: its window is blocked by a modal one, hidden, or gone
};

// The rule as the window system's side hands it the input: the rule hands it to Qt itself
// (WindowSystemInput::deliverTo), at once or when its turn comes.
using InputRuleHook = std::function<void(WindowSystemInput input, InputTaken taken)>;

}  // namespace dd::sys
