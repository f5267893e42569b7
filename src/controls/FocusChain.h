#pragma once
// The keyboard focus chain of a data page's input frame, and the key handling of the
// controls inside it.
//
// A container (VoFrame) lists its controls by position (ContContr). InitControlChain links
// every control with a Tag into a circle in TabIndex order: each member keeps the positions
// of its neighbours (NextControl, PreviousControl), the container the positions of the
// members tagged "F" and "L". Enter, Tab, Shift+Tab and the Up and Down arrows walk the
// circle; a move forward validates the member that is left, a move back does not. A member
// is a focus target only while it is not locked, is a tab stop and is visible.
//
// Keys use the desktop's virtual-key codes (platform/gui/MSistFun.h) and a shift mask of
// 1 Shift, 2 Ctrl, 4 Alt. A handled key comes back as 0 (or the function returns true).
// The page's own dispatch (HandleFormKeyDown) sits with the windows, which know the tab
// strip and the current page.

class QKeyEvent;
class QWidget;

namespace dd::controls {

class VoFrame;

inline constexpr int kChainMaxMembers = 50;

// A control that owns a floating drop-down list (the combo): while the list floats, the
// page hands it Enter and Esc, and before a key of the command bar has the list take its
// highlighted row (AcceptDropDown, as Enter does but without moving on).
class DropDownOwner {
  public:
    virtual ~DropDownOwner() = default;
    virtual void ProcessKeyDown(int& keyCode, int shift) = 0;
    virtual void AcceptDropDown() = 0;
};

void InitControlChain(VoFrame* container);
// Locks (editable false) or unlocks every tab-stop member; with focusFirst the first visible
// member gets the focus when unlocking, the page's "Past" box when locking.
void SetChainEditable(VoFrame* container, bool editable, bool focusFirst);
// Validates ctrl and moves on; true when the key that caused it is consumed.
bool FocusNextControl(QWidget* ctrl);
// Moves back without validation.
void FocusPreviousControl(QWidget* ctrl);

bool HandleFormEnterKey(int& keyCode, int shift, QWidget* ctrl);
bool HandleControlKey(int& keyCode, int shift, QWidget* ctrl, bool listDropped);
bool HandleArrowKeys(int& keyCode, int shift, QWidget* ctrl);
bool IsCommandKey(int keyCode, int shift, int buttonId);

// Tab (Shift+Tab back) inside a chain member moves along the chain, as the window's own
// Tab order would (the chain is the TabIndex order), validating when it moves on. Returns
// true: the key is used.
bool TabThroughChain(QWidget* ctrl, const QKeyEvent* event);

// The window's active control: the input control (or other widget) that holds the focus,
// seen from outside (a text field, not its inner text box).
QWidget* ActiveControl();
// The shift mask of Qt modifiers.
int ShiftMaskOf(int qtModifiers);
// The virtual-key code of a key event, with the keys the desktop names alike: the keypad's
// Enter is Enter, Shift+Tab is Tab, NumLock is 144. 0 for a key without a code.
int KeyCodeOf(const QKeyEvent* event);

}  // namespace dd::controls
