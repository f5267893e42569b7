/*
 * Shows one check box as two stacked ones: check_ carries the caption and takes the clicks, while
 * check1_, a disabled copy only as wide as the box, is raised over it when the control is locked.
 * setBoth and onClicked keep the two states equal. A click on the active control passes through
 * Validating, which may undo it, before the change is marked and Click goes out. The event filter
 * catches the keys of the focus chain.
 */
#include "controls/VoCheckBox.h"

#include <QCheckBox>
#include <QKeyEvent>

#include "controls/Appearance.h"
#include "controls/FocusChain.h"
#include "core/MGlavni.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"

namespace dd::controls {
namespace {
constexpr int kBoxWidthTwips = 255;
constexpr int kFontType = 2;
}  // namespace

VoCheckBox::VoCheckBox(QWidget* parent)
    : QWidget(parent), check_(new QCheckBox(this)), check1_(new QCheckBox(this)) {
    check_->setObjectName("Check");
    check1_->setObjectName("Check1");
    // Disabled on its own account, so it stays disabled when unlocking enables the parent again.
    check1_->setEnabled(false);
    check_->setFont(FontOfType(kFontType));
    // The caption keeps its colour while the control is locked (disabled).
    QPalette palette = check_->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     palette.color(QPalette::Active, QPalette::WindowText));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     palette.color(QPalette::Active, QPalette::ButtonText));
    check_->setPalette(palette);
    setFocusProxy(check_);
    setFocusPolicy(Qt::StrongFocus);
    connect(check_, &QCheckBox::clicked, this, &VoCheckBox::onClicked);
    check_->installEventFilter(this);
    setBackColor(6);
    setLocked(true);
    resize(120, gui::twipsToPixels(kBoxWidthTwips));
}

QString VoCheckBox::Caption() const {
    return check_->text().trimmed();
}

void VoCheckBox::setCaption(const QString& caption) {
    // Caption() trims this blank off again, along with any outer blanks of the caller's text.
    check_->setText(" " + caption);
    // The layouts give the box a width in twips made for a smaller font: widen it so that the
    // caption shows whole in the font it is painted with.
    const int needed = check_->sizeHint().width();
    if (width() < needed) resize(needed, height());
}

int VoCheckBox::Value() const {
    return check_->isChecked() ? 1 : 0;
}

void VoCheckBox::setValue(int value) {
    // Any value but 0 checks the box, so 2 reads back as 1; neither Validating nor Click follows.
    setBoth(value != 0);
}

void VoCheckBox::setBoth(bool checked) {
    setByCode_ = true;
    check_->setChecked(checked);
    check1_->setChecked(checked);
    setByCode_ = false;
}

void VoCheckBox::setLocked(bool locked) {
    locked_ = locked;
    setEnabled(!locked);
    if (locked)
        check1_->raise();
    else
        check_->raise();
}

void VoCheckBox::setBackColor(int colourType) {
    backColorType_ = colourType;
    SetBackground(check_, GetColour(colourType));
    SetBackground(check1_, GetColour(colourType));
}

void VoCheckBox::Validate(bool& cancel) {
    Q_EMIT Validating(cancel);
}

void VoCheckBox::onClicked() {
    if (locked_ || setByCode_) return;
    QWidget* active = ActiveControl();
    // While another control is active, the click is only mirrored, without validation or signals.
    if (!active || active != this) {
        check1_->setChecked(check_->isChecked());
        return;
    }
    bool cancel = false;
    Q_EMIT Validating(cancel);
    if (cancel) {
        // The click has already toggled check_, so negating its state gives the earlier value: a
        // refused change from 0 to 1 ends at 0.
        setBoth(!check_->isChecked());
        return;
    }
    if (showChange_) dd::core::SetCommandBarDataChanged();
    Q_EMIT Click();
    check1_->setChecked(check_->isChecked());
}

bool VoCheckBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != check_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    int code = KeyCodeOf(key);
    // Without a tag, Tab and the arrows keep their ordinary meaning for the check box.
    if (Tag().isEmpty()) return false;
    if (code == gui::kVkTab) return TabThroughChain(this, key);
    if (code != gui::kVkUp && code != gui::kVkDown) return false;
    // The arrows belong to the chain: Shift with them does nothing.
    HandleArrowKeys(code, ShiftMaskOf(key->modifiers().toInt()), this);
    return true;
}

void VoCheckBox::resizeEvent(QResizeEvent*) {
    check_->setGeometry(0, 0, width(), height());
    // At 15 twips to the pixel this is 17 pixels wide, so the caption of check_ stays visible
    // beside it.
    check1_->setGeometry(0, 0, gui::twipsToPixels(kBoxWidthTwips), height());
}

}  // namespace dd::controls
