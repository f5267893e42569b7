#pragma once
// The keyboard on X11: who has it, by the window system's own word, and where it goes as a
// window of the program closes.
//
// Who has the keyboard is answered here, once, from the window system's events: the focus
// events of the program's windows and the window manager's active window (the root's
// _NET_ACTIVE_WINDOW, whose every change reaches the program with the server's time of it),
// confirmed by the server's input focus when asked; never by Qt's focus window alone, nor
// by a guess from the last key. Where the server and the window manager have given a window
// of the program's the keyboard and Qt holds no focus window (Qt read the window's focus
// event while a dialog that was closing still blocked it, and passed it to that dialog; or
// dropped its focus on a timer of its own, with no focus event to come), Qt is told
// (WindowSystemEvents.h), and the keys that wait for a window act: no key waits on Qt's word
// alone.
//
// The planner has turned away, by the server's time, where the window manager last made
// another program's window active after the planner's last key or click that the program
// had (keys still waiting in the rule's queue say nothing of it), and still names it active.
// Then no window of the program's takes the keyboard: a window's close hands it on to
// nothing, and a window that opens meanwhile waits without it until the planner comes back.
// Under a window manager every window the program opens over another (a dialog, a question,
// a preview) maps accepting no keyboard and offering none to take (so that neither Qt's
// request for its activation, made with the time of the last event Qt read, nor the window
// manager's own choice at its map gives it the keyboard after the planner turned away); the
// program gives it the keyboard once it has mapped, with the time of the planner's last key
// or click, so that a turn to another program made since wins at the server. A window held
// back accepts the keyboard again once a window of the program's has it, or the window
// manager asks it to take it after the planner's turn (the planner came back). A window
// manager that gives a window accepting no keyboard the keyboard in its frame, taking it from
// the other program (metacity), has only the windows shown while the planner is away held
// back, as they map, and keeps its own focus prevention for the rest.
//
// As a window with the keyboard unmaps, the server gives the keyboard back to its parent (the
// root window: no window of the program's, or the one under the pointer) until a window
// manager gives it to the next window, in steps of its own; without one, no window gets it
// back at all. A key typed meanwhile reaches no window of the program's, and no queue can keep
// it. So, as a window with the keyboard is asked to close, before it unmaps, the keyboard goes
// on to the window it leaves (the modal window still open, else the window the closed one
// stood over), while the program still has it and the planner has not turned away; a close
// that the window refuses gives it back. A modal window that closes with no other window of
// the program's shown (a question before the main window) leaves the keyboard in a window of
// the program's that shows nothing, until the next window has it: the keys typed meanwhile
// wait in the rule, as keys of no window yet. On a bare display a window the focus left is
// given it back, as a window manager would.
//
// The program takes only the keys the server gives it: it never grabs the keyboard (a menu's
// own grab, which Qt makes, aside), and sets the focus or activates a window only where the
// server says, at that moment, that a window of the program has the keyboard: it moves the
// focus on only from a window of its own that has it, and asks for it only where the keys
// typed go to a window of its own that has none (MayAskForTheKeyboard). Another program, and
// the window manager, keep theirs.
// A key the server sent to a window of the program's that has gone meanwhile (a menu just
// closed, which held the keyboard) Qt would drop unseen; it goes to the window the keyboard
// goes to instead.
// Nothing is installed on other platforms.

class QWindow;

namespace dd::gui {

// Installs the keyboard's watch and hand-over for the program's lifetime; nothing where the
// platform is not X11 (WindowSystemEvents.h installs it with the rest).
void InstallX11Keyboard();

// The window of the program's that has the keyboard: Qt's focus window; where Qt holds none
// while, on X11, the server and the window manager have given a window of the program's the
// keyboard, that window, which Qt is told of first (a window a modal window blocks is not
// told of: the modal window is asked to take the keyboard, and null returned). Null where no
// window of the program's has it.
QWindow* KeyboardWindow();

// Whether the program may ask the window system to give one of its windows the keyboard now:
// on X11, the keys typed now go to a window of the program's and none has the focus (the root
// has it, as on a bare display once a window with it has closed, and the pointer is over one
// of the program's windows). Where a window of the program's has the focus, it is about to
// tell Qt so itself; where another program's has it, it is that program's. True where the
// platform does not say.
bool MayAskForTheKeyboard();

// Whether the server's keyboard is, at this moment, in a window of another program's (the one
// the window manager names active; on a bare display, any window neither the program's nor
// the root). No window of the program's is given the keyboard then, and a window the program
// opens meanwhile is shown without it. False where the platform does not say.
bool AnotherProgramHasTheKeyboard();

}  // namespace dd::gui
