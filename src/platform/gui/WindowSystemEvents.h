#pragma once
// The planner's input as the window system hands it to Qt, before Qt acts on it.
//
// Qt hands a key to the window with the keyboard when its event comes in; a key for a window
// that a modal window blocks it drops, before any event filter sees it, and a key that comes
// while no window has the keyboard yet it hands to no control. So every key and every close
// of the window system's (a window manager's, at the planner's asking) goes first to the
// program's rule of its input (core::HoldWindowSystemInput, core/InputRule.h), with what Qt
// would do with it now: the rule has it handed to Qt at once, or keeps it in its one queue
// and has it handed to Qt when its turn comes, at the window it names then. Either way it is
// handed over at once, within the call, and Qt has made its events of it and delivered them
// when the call returns: what became of it is known then, and no clock decides it.
//
// The program never grabs the keyboard, so a window manager's own keys (Alt+F4, Alt+Tab) are
// the window manager's. An Alt+F4 that does reach the program (a bare display, or a window
// manager that let it through while it moved the keyboard from a window just closed) is the
// planner's close of the window with the keyboard, in the key's place, as the window manager's
// close is. Who has the keyboard, and its hand-over as a window closes, are X11Keyboard.h's;
// it tells Qt through WindowActivatedInQt where Qt lost the keyboard the window system gave.

//
// Qt has no public way in front of its window-system events: the hook is Qt's private Gui API
// (qpa/qwindowsysteminterface_p.h), in WindowSystemEvents.cpp alone, and only the Qt versions
// the top CMakeLists.txt names build it. The window system's side of the tests goes through
// the functions below, not through Qt's platform headers.

#include <QEvent>
#include <QString>
#include <QtGlobal>

#include "platform/sys/WindowSystemInput.h"

class QWindow;

namespace dd::gui {

// Installs, for the program's lifetime, the hook that hands rule every key and every close
// the window system hands Qt (a later install replaces the rule); on X11 also the keyboard's
// hand-over (X11Keyboard.h). Qt keeps one such hook, the first installed: where another has
// taken it, the rule gets nothing from the window system, which the program's log says, and
// the install returns false.
bool InstallWindowSystemInput(sys::InputRuleHook rule);

// A key as the platform hands it to Qt: queued for the event loop, for window (the window with
// the keyboard, or one a modal window blocks), and passed through the hook when Qt reads it.
void QueueWindowSystemKey(QWindow* window, ulong timestamp, QEvent::Type type, int key,
                          Qt::KeyboardModifiers modifiers, quint32 nativeScanCode,
                          const QString& text);
// The window system's close of window (a window manager's, at the planner's asking), queued
// likewise.
void QueueWindowSystemClose(QWindow* window);

// Tells Qt, now, that the window system has given window the keyboard (its activation, as Qt
// makes it of the window's focus event).
void WindowActivatedInQt(QWindow* window);

}  // namespace dd::gui
