/*
 * Wraps one radio button as a mere display, set through setValue and sized to the button itself.
 */
#include "controls/VoOptionLocked.h"

#include <QFontMetrics>
#include <QRadioButton>

#include "controls/Appearance.h"
#include "core/Tables.h"

namespace dd::controls {

VoOptionLocked::VoOptionLocked(QWidget* parent)
    : QWidget(parent), optionB_(new QRadioButton(this)) {
    optionB_->setObjectName("OptionB");
    // Qt does not let the checked button of an exclusive group be unchecked, and setValue(false)
    // has to clear this one.
    optionB_->setAutoExclusive(false);
    optionB_->setFont(FontOfType(core::kFontLabel));
    SetBackground(this, GetColour(core::kColourControlBack));
    // Shown, never used: clicks and the focus pass it by.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    optionB_->setFocusPolicy(Qt::NoFocus);
}

bool VoOptionLocked::Value() const {
    return optionB_->isChecked();
}

void VoOptionLocked::setValue(bool on) {
    optionB_->setChecked(on);
}

void VoOptionLocked::setLocked(bool locked) {
    optionB_->setEnabled(!locked);
}

void VoOptionLocked::resizeEvent(QResizeEvent*) {
    const int h = TextHeight(optionB_->font());
    const int w = optionB_->sizeHint().width();
    optionB_->setGeometry(0, 0, w, h);
    // The size is forced to the button's; the resize event this causes finds both sizes equal, so
    // it stops there.
    if (width() != w || height() != h) resize(w, h);
}

}  // namespace dd::controls
