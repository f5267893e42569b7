#pragma once
// Keys that the X server hands a window behind a modal one.
//
// A command that opens a dialog shows it at once, but the server goes on sending the keys typed
// meanwhile to the window that had the keyboard until the dialog has been mapped and given the
// focus. Qt hands a window that a modal window blocks no key at all, before any event filter
// could keep it, so a name typed ahead into a file dialog would lose its first letters.
//
// So on X11 the keys are kept at the level of the window system: a key that Qt would drop (the
// window it would reach is blocked by a modal window, or has gone) waits, and so does every
// key after it. They are sent again, in the order typed, as soon as Qt hands keys to a window
// that takes them: the window with the focus; with none focused (a dialog has just closed,
// and no window manager has given the focus back), the modal window, else the window the key
// was typed in or, that one gone, the window it stood over. A key sent again that comes back
// to a window that no longer takes it (it closed, or opened a modal window meanwhile) waits
// again, still ahead of the keys typed after it.
//
// With no window of the program focused, a key waits too (for a moment, never for good): a
// modal window shown is given the keyboard in a moment, by Qt or by the window manager. On a
// display without a window manager a closed dialog leaves the keyboard with no window at all,
// and Qt then has no focus widget to take the keys typed next; the holder gives the keyboard
// back as a window manager would: to the modal window still open, else to the window the
// focus was last in. From there on the program's own rule for its input while busy
// (core/InputRule.h) takes them like any other key: a key that reaches the loop of a modal
// window that has closed, as it hands back to the command that opened it, waits there.
// Nothing is installed on other platforms.

namespace dd::gui {

// Installs the holder for the program's lifetime; nothing where the platform is not X11. waitMs
// is the longest a key waits for a window to take it, the bound of the program's own rule
// (core::kWindowWaitMs).
void InstallX11KeyHold(int waitMs);

}  // namespace dd::gui
