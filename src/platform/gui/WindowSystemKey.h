#pragma once
// A key as the window system hands it to the program, before Qt makes a key event of it: what
// the window system's side (X11KeyHold.h) gives the program's rule of its input
// (core/InputRule.h), which keeps every waiting key in one queue. Only QtCore here, so the
// rule below the windows can take it.

#include <QtGlobal>
#include <functional>

class QEvent;
class QObject;

namespace dd::gui {

struct WindowSystemKey {
    // What knows the key again when the window system hands it back.
    quint32 scanCode = 0;
    quint64 time = 0;
    bool press = true;
    // Whether a Qt event is this key, back as Qt's key event (a key's question to the
    // shortcuts is its press).
    std::function<bool(const QEvent*)> isIt;
    QObject* typedInto = nullptr;  // the window it was typed into, if it is still there
    // Sends the key again, as typed, to the window of the object given (the rule's answer to
    // where it goes): true once it is on its way back; false where that window cannot take it
    // (it has no window yet, or no longer).
    std::function<bool(QObject*)> sendTo;
};

// What knows a key again, back as Qt's key event (its native scan code, time stamp and type):
// the isIt of a key whose window system marks it so, as X11 does.
std::function<bool(const QEvent*)> KeyEventOf(quint32 scanCode, quint64 time, bool press);

// What Qt would do with a key the window system hands the program now.
enum class KeyTaken {
    Yes,      // hand it to the window with the keyboard, which takes it
    NotYet,   // no window of the program has the keyboard yet: hand it to the window it was
              // sent to, as no window's key (no control with the focus, no shortcut)
    Dropped,  // drop it: the window with the keyboard is blocked by a modal one, or has gone
};

// The rule as the window system's side asks it: true where the rule keeps the key (Qt is not
// to see it now), false where Qt is to make its key event of it at once.
using KeyRule = std::function<bool(WindowSystemKey key, KeyTaken taken)>;

}  // namespace dd::gui
