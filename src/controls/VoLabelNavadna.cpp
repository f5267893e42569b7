/*
 * Paints a right-aligned caption on a coloured strip centred in the control. A resize sets the
 * strip from the font's height; painting, text fitting and TextTopOffset all read it, so they
 * agree only after that resize. The setters just store a value and request a repaint.
 */
#include "controls/VoLabelNavadna.h"

#include <QPainter>

#include "controls/Appearance.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"

namespace dd::controls {

VoLabelNavadna::VoLabelNavadna(QWidget* parent) : QWidget(parent) {
    setFont(FontOfType(core::kFontLabel));
}

void VoLabelNavadna::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void VoLabelNavadna::setBackColor(int colourType) {
    backColor_ = colourType;
    update();
}

int VoLabelNavadna::TextTopOffset() const {
    return dd::gui::pixelsToTwips(captionRect_.top());
}

void VoLabelNavadna::resizeEvent(QResizeEvent*) {
    const int h = TextHeight(font());
    captionRect_ = QRect(0, (height() - h) / 2, width(), h);
}

void VoLabelNavadna::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Fills only the strip, even for an empty caption; the area above and below it is left alone.
    p.fillRect(captionRect_, GetColour(backColor_));
    if (caption_.isEmpty()) return;
    const gui::FittedFontText drawn = drawnCaption();
    p.setFont(drawn.font);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(captionRect_, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, drawn.text);
}

gui::FittedFontText VoLabelNavadna::drawnCaption() const {
    return gui::FitTextInFont(caption_, font(), captionRect_.width(), this);
}

}  // namespace dd::controls
