/*
 * Turns a key code into a button click or a move of the focus, trying the buttons before Enter.
 */
#include "arrangements/ui/CopyDialogKeys.h"

#include "controls/FocusChain.h"
#include "controls/VoTipka.h"
#include "platform/gui/MSistFun.h"

namespace dd::arrangements {

bool PressCopyDialogKey(std::span<controls::VoTipka* const> buttons, int keyCode) {
    for (controls::VoTipka* key : buttons) {
        // Code 0 never matches, so a button whose KeyCode() is 0 is not pressed by it.
        if (keyCode != 0 && key->KeyCode() == keyCode) {
            bool cancel = false;
            Q_EMIT key->Click(cancel);
            return true;
        }
    }
    if (keyCode != gui::kVkReturn) return false;
    if (QWidget* active = controls::ActiveControl()) controls::FocusNextControl(active);
    return true;
}

}  // namespace dd::arrangements
