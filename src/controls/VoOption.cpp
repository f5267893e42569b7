#include "controls/VoOption.h"

#include <QCheckBox>

#include "controls/Appearance.h"
#include "controls/VoOptionLocked.h"
#include "core/MGlavni.h"
#include "core/Tables.h"

namespace dd::controls {

VoOption::VoOption(QWidget* parent)
    : QWidget(parent), optionB_(new QCheckBox(this)), optionB1_(new VoOptionLocked(this)) {
    optionB_->setObjectName("OptionB");
    optionB1_->setObjectName("OptionB1");
    optionB_->setFont(FontOfType(core::kFontLabel));
    SetBackground(this, GetColour(core::kColourControlBack));
    SetBackground(optionB_, GetColour(core::kColourControlBack));
    // The caption stays readable while the option is locked: the style's disabled grey all
    // but vanishes on the controls' background.
    QPalette palette = optionB_->palette();
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    optionB_->setPalette(palette);
    setFocusProxy(optionB_);
    setFocusPolicy(Qt::StrongFocus);
    connect(optionB_, &QCheckBox::clicked, this, [this] {
        // The check box only takes the click; the indicator shows the state.
        optionB_->setChecked(false);
        select(false);
    });
    optionB1_->raise();
    setLocked(true);
}

QString VoOption::Caption() const {
    return optionB_->text();
}

void VoOption::setCaption(const QString& caption) {
    optionB_->setText(caption);
}

bool VoOption::Value() const {
    return optionB1_->Value();
}

void VoOption::setValue(bool on) {
    if (on)
        select(true);
    else
        optionB1_->setValue(false);
}

void VoOption::select(bool byCode) {
    if (arrayIndex_ >= 0) {
        if (!Value()) {
            for (VoOption* other : window()->findChildren<VoOption*>(objectName())) {
                if (other != this && other->ArrayIndex() >= 0 && other->Value())
                    other->setValue(false);
            }
            optionB1_->setValue(true);
        }
    } else if (byCode) {
        // A page that loads a selected state must not clear an option that shows it already.
        optionB1_->setValue(true);
    } else {
        optionB1_->setValue(!Value());
    }
    if (byCode) return;
    Q_EMIT Click();
    if (showChange_) dd::core::SetCommandBarDataChanged();
}

void VoOption::setLocked(bool locked) {
    locked_ = locked;
    optionB1_->setLocked(locked);
    setEnabled(!locked);
}

void VoOption::resizeEvent(QResizeEvent*) {
    const int h = TextHeight(optionB_->font());
    optionB_->setGeometry(0, 0, width(), h);
    optionB1_->move(0, 0);
    optionB1_->resize(optionB1_->width(), h);
    if (height() != h) resize(width(), h);
}

}  // namespace dd::controls
