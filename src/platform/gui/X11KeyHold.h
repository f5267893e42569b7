#pragma once
// Keys that the X server hands a window behind a modal one.
//
// A command that opens a dialog shows it at once, but the server goes on sending the keys typed
// meanwhile to the window that had the keyboard until the dialog has been mapped and given the
// focus. Qt hands a window that a modal window blocks no key at all, before any event filter
// could keep it, so a name typed ahead into a file dialog would lose its first letters.
//
// So on X11 the keys are kept at the level of the window system: a key that arrives while the
// window with the focus is blocked by a modal window waits, and so does every key after it,
// until the focus has reached a window that is not blocked; then they are sent again, in the
// order typed, to that window, and the keys typed meanwhile wait until every key sent again has
// come back. From there on the program's own rule for its input while busy (core/MGlavni.h)
// takes them like any other key. Nothing is installed on other platforms.

namespace dd::gui {

// Installs the holder for the program's lifetime; nothing where the platform is not X11.
void InstallX11KeyHold();

}  // namespace dd::gui
