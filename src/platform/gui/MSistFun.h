#pragma once
// The few desktop services the widgets themselves do not offer: sending a key to a window,
// forcing a repaint, window styles, stock icons, beeps, system colours, floating a drop-down
// list as a free window so that it can reach beyond its page, forwarding mouse-wheel turns
// to the page shown, and special folders.
//
// Keys travel as the desktop's virtual-key codes (F1 is 112), because the command-button
// catalogue and the key dispatch compare those numbers; the two conversion functions are the
// only place that knows Qt's key numbers.
//
// Mouse wheel: each hooked window gets its own event filter, so a page and a preview hooked
// at the same time both keep forwarding to their own receiver; unhooking one leaves the
// others intact.

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>

class QPainter;
class QWidget;

namespace dd::gui {

// Virtual-key codes used by the program.
enum VirtualKey : int {
    kVkBack = 8,
    kVkTab = 9,
    kVkReturn = 13,
    kVkShift = 16,
    kVkControl = 17,
    kVkMenu = 18,
    kVkEscape = 27,
    kVkSpace = 32,
    kVkPrior = 33,
    kVkNext = 34,
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkInsert = 45,
    kVkDelete = 46,
    kVkF1 = 112,
    kVkF12 = 123,
};
// Qt key to virtual-key code (0 for a key without one) and back (0 likewise).
int VirtualKeyFromQt(int qtKey);
int QtKeyFromVirtualKey(int virtualKey);

// Sends (post false: handled before the call returns) or posts a key press of keyCode to the
// target; returns 1 when a sent key was accepted, else 0.
int SendKeyToWindow(QWidget* target, int keyCode, bool post);
// Marks the window for repainting.
void RedrawWindowNow(QWidget* window);
// The main window's system menu loses maximize, size and restore.
void TrimSystemMenu(QWidget* form);
void RemoveMaximizeBox(QWidget* form);
void SetSizable(QWidget* form, bool on);
void SetSystemMenu(QWidget* form, bool on);

// Stock icons: 1 error, 2 information, 3 warning, 4 question; drawn 32 pixels square at
// (x, y) twips.
void DrawStockIcon(QPainter& painter, int iconNumber, int xTwips, int yTwips);
void GetWindowPosTwips(const QWidget* window, int& left, int& top);

// Type 0 or 1: the default sound; any other: the error sound. An observer (tests) sees each.
void PlayBeep(int type);
std::function<void(int)> setBeepObserver(std::function<void(int)> observer);

// A table colour (&HBBGGRR, or 0x80000000 + n for system colour n) as the colour to paint.
QColor ResolveColour(std::uint32_t colour);

// Floating drop-down list. The list is shown as a frameless tool window of the owner's window
// (so that it stays above it and takes the mouse where that window is a modal dialog) at its
// current screen place, moved left so that its right edge stays 4 pixels inside the screen.
// Nothing happens while one floats.
void AttachDropDown(QWidget* listWindow, QWidget* ownerWindow);
// Gives the floating list back to its owner (acts on the remembered windows).
void DetachDropDown();
bool DropDownAttached();
// The left edge a floating list of that width gets on a screen that wide.
int DropDownLeft(int left, int width, int screenWidth);

// Receives the wheel turns of a hooked window: keys are the button and modifier flags
// (1 left, 2 right, 4 Shift, 8 Ctrl, 16 middle), delta a multiple of 120, positive away from
// the user, x and y the pointer's screen position.
class MouseWheelTarget {
  public:
    virtual ~MouseWheelTarget() = default;
    virtual void MouseWheel(int& keys, int& delta, int& x, int& y) = 0;
};
// Hooks form (again: replaces its receiver). The hook lives with the window.
void HookMouseWheel(QWidget* form, MouseWheelTarget* target);
// Unhooks form; without one the window hooked last. No effect when nothing is hooked.
void UnhookMouseWheel(QWidget* form = nullptr);
bool IsMouseWheelHooked(const QWidget* form);

// Special folders: 0 desktop, 1 Internet folder, 2 documents, 3 program menu, 4 cookies, any
// other the desktop directory. Without a trailing separator; empty when the platform has none.
QString SpecialFolder(int n);

}  // namespace dd::gui
