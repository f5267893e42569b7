#pragma once
// The frame of a fixed dialog: a title bar with the caption and nothing else in it (no control
// box, no minimise or maximise button), a border the planner cannot drag to another size.
//
// Qt's flags say so to every window system, but on X11 a window with neither a minimise, a
// maximise nor a close button leaves its decorations to the window manager's defaults, and many
// managers then draw all their buttons. The frame therefore also writes the Motif window
// manager hints itself: the decorations named (border and title), the functions limited to
// moving. They are written before the window is first mapped, where the manager reads them;
// elsewhere (the offscreen platform of the tests, another window system) only the flags count.
//
// Openbox reads the Motif hints for the border and the title only: it draws its minimise and
// maximise buttons on every window typed as a dialog, whatever the functions allow, and leaves
// them off a window typed as a toolbar (which it still focuses, stacks over its owner and
// moves). Under Openbox, named by the manager itself (EWMH _NET_SUPPORTING_WM_CHECK), a fixed
// dialog is therefore typed as a toolbar; every other manager keeps the dialog type Qt states,
// since some of them draw no title bar on a toolbar. Openbox keeps its close button on every titled
// window.

#include <QByteArray>
#include <QWidget>
#include <array>
#include <cstdint>

namespace dd::gui {

// Qt's flags of the frame.
Qt::WindowFlags FixedDialogFlags();

// _MOTIF_WM_HINTS of the frame: flags, functions, decorations, input mode, status.
using MotifHints = std::array<std::uint32_t, 5>;
inline constexpr std::uint32_t kMwmHintsFunctions = 1u << 0;
inline constexpr std::uint32_t kMwmHintsDecorations = 1u << 1;
inline constexpr std::uint32_t kMwmFuncResize = 1u << 1;
inline constexpr std::uint32_t kMwmFuncMove = 1u << 2;
inline constexpr std::uint32_t kMwmFuncMinimize = 1u << 3;
inline constexpr std::uint32_t kMwmFuncMaximize = 1u << 4;
inline constexpr std::uint32_t kMwmFuncClose = 1u << 5;
inline constexpr std::uint32_t kMwmDecorBorder = 1u << 1;
inline constexpr std::uint32_t kMwmDecorTitle = 1u << 3;
inline constexpr std::uint32_t kMwmDecorMenu = 1u << 4;
inline constexpr std::uint32_t kMwmDecorMinimize = 1u << 5;
inline constexpr std::uint32_t kMwmDecorMaximize = 1u << 6;
MotifHints FixedDialogMotifHints();

// The window type (an EWMH _NET_WM_WINDOW_TYPE atom's name) a fixed dialog states in place of
// Qt's dialog type to the window manager that names itself managerName; empty where Qt's stands.
QByteArray FixedDialogWindowType(const QByteArray& managerName);

// Writes the Motif hints and the window type on the window's native window when it runs on X11;
// call it once the native window exists and before it is mapped (from the window's showEvent).
void WriteFixedDialogHints(QWidget* window);

// Gives dialog the frame: its flags, and the hints written each time it is about to be shown
// (by a filter of its events, which no showEvent of the dialog's own can pass by). Every fixed
// dialog of the program takes its frame from here.
void UseFixedDialogFrame(QWidget* dialog);

}  // namespace dd::gui
