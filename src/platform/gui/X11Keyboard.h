#pragma once
// The keyboard on X11 as a window of the program closes, and the server's word on where the
// keyboard is.
//
// As a window with the keyboard unmaps, the server gives the keyboard back to its parent (the
// root window: no window of the program's, or the one under the pointer) until a window
// manager gives it to the next window, in steps of its own; without one, no window gets it
// back at all. A key typed meanwhile reaches no window of the program's, and no queue can keep
// it. So, as a window with the keyboard is asked to close, before it unmaps, the keyboard goes
// on to the window it leaves (the modal window still open, else the window the closed one
// stood over), while the program still has it; a close that the window refuses gives it back.
// A modal window that closes with no other window of the program's shown (a question before
// the main window) leaves the keyboard in a window of the program's that shows nothing, until
// the next window has it: the keys typed meanwhile wait in the rule, as keys of no window yet.
// On a bare display a window the focus left is given it back, as a window manager would.
//
// The program takes only the keys the server gives it: it never grabs the keyboard (a menu's
// own grab, which Qt makes, aside), and sets the focus or activates a window only where the
// server says, at that moment, that a window of the program has the keyboard: it moves the
// focus on only from a window of its own that has it, and asks for it only where the keys
// typed go to a window of its own that has none (MayAskForTheKeyboard). Another program, and
// the window manager, keep theirs. A window of the program's that opens while the planner
// works in another program accepts no keyboard while it maps, so that the activation Qt asks
// for on its own does not take the keys typed there; the hand-over at a window's close moves
// the keyboard only while the planner's last key went to the program.
// A key the server sent to a window of the program's that has gone meanwhile (a menu just
// closed, which held the keyboard) Qt would drop unseen; it goes to the window the keyboard
// goes to instead.
// Nothing is installed on other platforms.

namespace dd::gui {

// Installs the keyboard's hand-over for the program's lifetime; nothing where the platform is
// not X11 (WindowSystemEvents.h installs it with the rest).
void InstallX11Keyboard();

// Whether the program may ask the window system to give one of its windows the keyboard now:
// on X11, the keys typed now go to a window of the program's and none has the focus (the root
// has it, as on a bare display once a window with it has closed, and the pointer is over one
// of the program's windows). Where a window of the program's has the focus, it is about to
// tell Qt so itself; where another program's has it, it is that program's. True where the
// platform does not say.
bool MayAskForTheKeyboard();

// Whether the planner has turned to another program: on X11, the server's keyboard is in a
// window of another program's (the one the window manager names active). No window of the
// program's is given the keyboard then, and a window the program opens meanwhile is shown
// without it. False where the platform does not say.
bool AnotherProgramHasTheKeyboard();

}  // namespace dd::gui
