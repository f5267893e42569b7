#pragma once
// The keys of the copy dialogs of the arrangements: the key of a button presses it, Enter
// moves to the next field as Tab does. Each dialog passes its own buttons.

#include <span>

namespace dd::controls {
class VoTipka;
}

namespace dd::arrangements {

// True when the key was a button's or Enter and has been acted on.
bool PressCopyDialogKey(std::span<controls::VoTipka* const> buttons, int keyCode);

}  // namespace dd::arrangements
