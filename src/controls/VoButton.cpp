/*
 * Wraps one QPushButton in a widget that can draw four lines around it to mark the default button.
 * Clicks and the enabled state pass through the inner button, while default and cancel exclude
 * each other and share its tooltip. A resize recomputes the button and the lines, which paintEvent
 * then draws.
 */
#include "controls/VoButton.h"
#include "core/Tables.h"

#include <QPainter>
#include <QPushButton>

#include "platform/gui/Twips.h"

namespace dd::controls {

using dd::gui::twipsToPixels;

VoButton::VoButton(QWidget* parent) : QWidget(parent), gumb_(new QPushButton(this)) {
    gumb_->setFont(FontOfType(core::kFontKey));
    const QColor text = GetColour(core::kColourControlText);
    for (int i = 0; i < 4; ++i) lines_[i] = {{}, {}, text, i >= 2 ? 2 : 1, false};
    connect(gumb_, &QPushButton::clicked, this, [this] { Q_EMIT Click(); });
}

void VoButton::setLocked(bool locked) {
    locked_ = locked;
    gumb_->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
    gumb_->setEnabled(!locked);
}

QString VoButton::Caption() const {
    return gumb_->text();
}
void VoButton::setCaption(const QString& caption) {
    gumb_->setText(caption);
}

void VoButton::setDefaultButton(bool on) {
    // The lines change first because DefaultButton() reads them: the nested setCancelButton(false)
    // then finds it true and leaves the tooltip alone.
    for (LineSegment& l : lines_) l.visible = on;
    if (on) {
        setCancelButton(false);
        gumb_->setToolTip("Key Enter");
    } else if (!cancel_) {
        gumb_->setToolTip(QString());
    }
    update();
}

void VoButton::setCancelButton(bool on) {
    cancel_ = on;
    if (on) {
        // The nested call passes false, so the recursion ends there; cancel_ is already true,
        // which stops it from clearing the tooltip.
        setDefaultButton(false);
        gumb_->setToolTip("Key Esc");
    } else if (!DefaultButton()) {
        gumb_->setToolTip(QString());
    }
}

bool VoButton::Enabled() const {
    return gumb_->isEnabled();
}
void VoButton::setEnabled(bool on) {
    gumb_->setEnabled(on);
}

void VoButton::resizeEvent(QResizeEvent*) {
    // The margins are in twips, so the pixel size goes to twips and back.
    const int w = dd::gui::pixelsToTwips(width()), h = dd::gui::pixelsToTwips(height());
    gumb_->setGeometry(twipsToPixels(20), twipsToPixels(20), twipsToPixels(w - 30),
                       twipsToPixels(h - 30));
    const int px = width(), py = height();
    const int r = twipsToPixels(w - 20), b = twipsToPixels(h - 20);
    lines_[0].from = {0, 0}, lines_[0].to = {0, py};
    lines_[1].from = {0, 0}, lines_[1].to = {px, 0};
    lines_[2].from = {r, 0}, lines_[2].to = {r, py};
    lines_[3].from = {0, b}, lines_[3].to = {px, b};
}

void VoButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (const LineSegment& l : lines_) PaintLine(p, l);
}

}  // namespace dd::controls
