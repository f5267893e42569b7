#pragma once
// Keys that the X server hands a window behind a modal one.
//
// A command that opens a dialog shows it at once, but the server goes on sending the keys typed
// meanwhile to the window that had the keyboard until the dialog has been mapped and given the
// focus. Qt hands a window that a modal window blocks no key at all, before any event filter
// could keep it, so a name typed ahead into a file dialog would lose its first letters.
//
// So on X11 every key the server sends is handed first to the program's rule of its input
// (a KeyRule: core::HoldWindowSystemKey, core/InputRule.h), with what Qt would do with it: the
// rule keeps a key that Qt would drop, or hand to no window with the keyboard, in the one
// queue where every waiting key waits, and so every key typed after it. When its turn comes
// the rule has it sent again, as typed, to the window that is to take it; it comes back as
// Qt's key event, and the rule judges it there. The holder keeps no key of its own.
//
// As a window with the keyboard closes, the server leaves the keyboard with no window (or the
// one under the pointer) until a window manager gives it to the next one, in steps of its own,
// and a key typed meanwhile reaches no window of the program's; without a window manager no
// window gets it back at all, and Qt then has no focus widget to take the keys typed next. So
// the holder gives the keyboard on at once, as a window manager would (to the modal window
// still open, else to the window the closed one stood over), and takes every key typed for a
// moment meanwhile. Nothing is installed on other platforms.

#include "platform/gui/WindowSystemKey.h"

namespace dd::gui {

// Installs the holder for the program's lifetime, handing every key to rule; nothing where the
// platform is not X11.
void InstallX11KeyHold(KeyRule rule);

}  // namespace dd::gui
