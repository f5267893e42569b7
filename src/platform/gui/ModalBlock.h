#pragma once
// Whether a window takes input now that a modal window is shown: Qt hands a window that a
// modal window blocks no key, no click and no close, before any event filter sees them. The
// rule of the program's input while it is busy judges what it held and sends again as Qt would
// judge it at that moment, and the window system's side keeps what Qt would drop, both by this
// one answer.

class QObject;
class QWindow;

namespace dd::gui {

// Whether the modal window shown last blocks window: window is neither that modal window nor
// one of its own (a window standing over it), nor a pop-up (a list, a menu, a completer), which
// takes its input whatever window is modal.
bool BlockedByModal(const QWindow* window);

// The window that object is or belongs to (a widget's top-level window), if it has been made.
QWindow* WindowOf(QObject* object);

}  // namespace dd::gui
