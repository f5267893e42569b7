/*
 * Links the input controls of a container into a ring and moves the focus along it. The links are
 * positions in the container's ContContr list, so InitControlChain must run before any other chain
 * function and again whenever that list changes order. Key handlers translate a key into a move,
 * and the moves skip members that are locked, out of the tab order or hidden. A handler that uses
 * up a key returns true and usually sets keyCode to 0. The walks are bounded, so a ring with
 * faulty links cannot hang the program.
 */
#include "controls/FocusChain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <vector>

#include "controls/VoFrame.h"
#include "controls/VoInputControl.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/gui/MSistFun.h"

namespace dd::controls {
namespace {

constexpr int kNumLock = 144;
// A chain that never returns to its first member is walked this far and no further.
constexpr int kWalkLimit = 201;

// Looks at the direct parent only; a control nested deeper has no container and does not move the
// focus.
VoFrame* containerOf(QWidget* ctrl) {
    return ctrl ? qobject_cast<VoFrame*>(ctrl->parentWidget()) : nullptr;
}

bool isFocusTarget(VoInputControl* member, QWidget* container) {
    QWidget* w = member->inputWidget();
    // Visibility is taken relative to the container, so the answer is the same while the whole
    // page is hidden.
    return !member->Locked() && member->TabStop() && w->isVisibleTo(container);
}

bool hasLast(QWidget* ctrl) {
    VoInputControl* member = InputControlOf(ctrl);
    return member && member->Tag().contains('L');
}

// The widget that holds the focus while the page's fields are locked: the hidden "Past" box
// of the page that holds the container.
QWidget* focusHolderOf(QWidget* container) {
    // Climbs from the container's parent and takes the nearest ancestor that has the box as a
    // direct child.
    for (QWidget* w = container->parentWidget(); w; w = w->parentWidget()) {
        if (auto* past = w->findChild<QWidget*>("Past", Qt::FindDirectChildrenOnly)) return past;
    }
    return nullptr;
}

// Walks from start along next (or previous) neighbours to the first focus target. Returns
// it, or nullptr when the walk came back to start or broke off; broken tells which.
QWidget* walk(VoFrame* container, int start, bool forward, bool* broken) {
    const QList<QWidget*> controls = container->ContContr();
    *broken = false;
    int pos = start;
    for (int steps = 0; steps < kWalkLimit; ++steps) {
        VoInputControl* member =
            pos >= 0 && pos < controls.size() ? InputControlOf(controls[pos]) : nullptr;
        // The walk breaks off at a position outside the list, giving nullptr, or at a widget that
        // is no input control, giving that widget. FocusNextControl rejects both;
        // FocusPreviousControl accepts the widget.
        if (!member) {
            *broken = true;
            return pos >= 0 && pos < controls.size() ? controls[pos] : nullptr;
        }
        if (isFocusTarget(member, container)) return member->inputWidget();
        pos = forward ? member->NextControl() : member->PreviousControl();
        // Back at the start without a target: nobody in the ring can take the focus.
        if (pos == start) return nullptr;
    }
    return nullptr;
}

}  // namespace

VoInputControl* InputControlOf(QWidget* widget) {
    return dynamic_cast<VoInputControl*>(widget);
}

// Sorts the tagged controls by TabIndex and ties the ends together. TabIndex 3, 1, 2 at positions
// 0, 1, 2 gives the order 1, 2, 0, so position 1 gets 2 as its next and 0 as its previous.
void InitControlChain(VoFrame* container) {
    if (!container) return;
    const QList<QWidget*> controls = container->ContContr();
    std::vector<int> order;
    for (int pos = 0; pos < controls.size(); ++pos) {
        VoInputControl* member = InputControlOf(controls[pos]);
        if (!member || member->Tag().isEmpty()) continue;
        // The chain holds a fixed number of members; later ones stay outside it.
        if (order.size() == kChainMaxMembers) break;
        auto at = order.begin();
        // Passing equal values keeps members with the same TabIndex in the order of the
        // container's list.
        while (at != order.end() && InputControlOf(controls[*at])->TabIndex() <= member->TabIndex())
            ++at;
        order.insert(at, pos);
        // If several members carry the letter, the last one in the list counts.
        if (member->Tag().contains('F')) container->setFirstControl(pos);
        if (member->Tag().contains('L')) container->setLastControl(pos);
    }
    const int n = static_cast<int>(order.size());
    for (int i = 0; i < n; ++i) {
        VoInputControl* member = InputControlOf(controls[order[i]]);
        // Adding n keeps the index from going negative for the first member. A single member
        // becomes its own neighbour on both sides.
        member->setPreviousControl(order[(i + n - 1) % n]);
        member->setNextControl(order[(i + 1) % n]);
    }
}

void SetChainEditable(VoFrame* container, bool editable, bool focusFirst) {
    if (!container) return;
    // The focus leaves the fields before they are locked, and only on a visible page, so a page in
    // the background does not take it.
    if (focusFirst && container->isVisible() && !editable) {
        if (QWidget* past = focusHolderOf(container)) past->setFocus(Qt::OtherFocusReason);
    }
    const QList<QWidget*> controls = container->ContContr();
    const int first = container->FirstControl();
    bool focusPending = editable && focusFirst;
    int pos = first;
    for (int steps = 0; steps < kWalkLimit; ++steps) {
        if (pos < 0 || pos >= controls.size()) return;
        VoInputControl* member = InputControlOf(controls[pos]);
        if (!member) return;
        // Members out of the tab order keep the lock state they have.
        if (member->TabStop()) member->setLocked(!editable);
        // Goes to the first visible member from the chain's start, once. It comes after the
        // unlocking, so a field in the tab order is already open when the focus arrives.
        if (focusPending && member->inputWidget()->isVisibleTo(container)) {
            member->inputWidget()->setFocus(Qt::TabFocusReason);
            focusPending = false;
        }
        pos = member->NextControl();
        if (pos == first) return;
    }
}

// True means the key is used up, which includes a refused validation: the focus then stays where
// it is. False means there was nowhere to go, and the caller may let the key act otherwise.
bool FocusNextControl(QWidget* ctrl) {
    VoInputControl* member = InputControlOf(ctrl);
    if (!member || member->Tag().isEmpty()) return false;
    // A locked field cannot have been edited by the user, so it is left without validation.
    if (!member->Locked()) {
        bool cancel = false;
        member->Validate(cancel);
        if (cancel) return true;
    }
    VoFrame* container = containerOf(ctrl);
    if (!container) return false;
    bool broken = false;
    // The walk starts at the neighbour and may come round to ctrl itself, if that is the only
    // target; this counts as a move.
    QWidget* target = walk(container, member->NextControl(), true, &broken);
    if (!target || broken) return false;
    target->setFocus(Qt::TabFocusReason);
    return true;
}

// Going back does not validate the member being left.
void FocusPreviousControl(QWidget* ctrl) {
    VoInputControl* member = InputControlOf(ctrl);
    VoFrame* container = containerOf(ctrl);
    if (!member || !container) return;
    bool broken = false;
    // A member that cannot be tested ends the walk and takes the focus.
    if (QWidget* target = walk(container, member->PreviousControl(), false, &broken))
        target->setFocus(Qt::BacktabFocusReason);
}

bool HandleFormEnterKey(int& keyCode, int /*shift*/, QWidget* ctrl) {
    dd::core::ClearStatusText();
    if (keyCode == kNumLock) {
        keyCode = 0;
        return true;
    }
    // The order matters: FocusNextControl validates and moves the focus, so it is tried only for
    // Enter and only outside the last member. Enter in the last member stays unhandled for the
    // form to use.
    if (keyCode == gui::kVkReturn && !hasLast(ctrl) && FocusNextControl(ctrl)) {
        keyCode = 0;
        return true;
    }
    return false;
}

bool HandleControlKey(int& keyCode, int shift, QWidget* ctrl, bool listDropped) {
    // While the list is open its keys belong to it, so neither arrows nor Enter move the focus.
    if (listDropped) {
        dd::core::ClearStatusText();
        return false;
    }
    int copy = keyCode;
    if (HandleArrowKeys(copy, shift, ctrl)) {
        keyCode = 0;
        return true;
    }
    if (keyCode == kNumLock) return true;
    if (keyCode == gui::kVkReturn) {
        if (hasLast(ctrl)) return false;
        // The result is ignored: Enter is used up here even when the focus cannot move.
        FocusNextControl(ctrl);
        keyCode = 0;
        return true;
    }
    if (keyCode == gui::kVkTab) {
        if (shift == 1)
            FocusPreviousControl(ctrl);
        else
            FocusNextControl(ctrl);
        keyCode = 0;
        return true;
    }
    return false;
}

bool HandleArrowKeys(int& keyCode, int shift, QWidget* ctrl) {
    dd::core::ClearStatusText();
    // Shift with an arrow is left to the control. Only Shift alone counts; together with Ctrl the
    // mask is 3 and the focus moves.
    if (shift == 1) return false;
    if (keyCode == gui::kVkUp) {
        FocusPreviousControl(ctrl);
    } else if (keyCode == gui::kVkDown) {
        FocusNextControl(ctrl);
    } else {
        return false;
    }
    keyCode = 0;
    return true;
}

bool IsCommandKey(int keyCode, int /*shift*/, int buttonId) {
    // A button without a table entry matches no key.
    const auto entry = dd::core::CommandButtonTable(buttonId);
    return entry && entry->keyCode == keyCode;
}

bool TabThroughChain(QWidget* ctrl, const QKeyEvent* event) {
    // Qt usually reports Shift+Tab as Backtab, but both forms are accepted.
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    if (back)
        FocusPreviousControl(ctrl);
    else
        FocusNextControl(ctrl);
    return true;
}

QWidget* ActiveControl() {
    QWidget* focus = QApplication::focusWidget();
    // The focus may sit on an inner widget of a compound control, so the parents are searched for
    // the input control around it. If there is none, the focused widget itself is returned, or
    // nullptr without a focus.
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (InputControlOf(w)) return w;
    }
    return focus;
}

// The bits add up: Shift with Ctrl gives 3, Ctrl with Alt gives 6. Other modifiers are dropped.
int ShiftMaskOf(int qtModifiers) {
    int mask = 0;
    if (qtModifiers & Qt::ShiftModifier) mask |= 1;
    if (qtModifiers & Qt::ControlModifier) mask |= 2;
    if (qtModifiers & Qt::AltModifier) mask |= 4;
    return mask;
}

int KeyCodeOf(const QKeyEvent* event) {
    switch (event->key()) {
        // The Enter of the number pad, which Qt tells apart from Return; here both act alike.
        case Qt::Key_Enter:
            return gui::kVkReturn;
        // The direction is lost in the code, so callers need the shift mask as well.
        case Qt::Key_Backtab:
            return gui::kVkTab;
        case Qt::Key_NumLock:
            return kNumLock;
        default:
            return gui::VirtualKeyFromQt(event->key());
    }
}

}  // namespace dd::controls
