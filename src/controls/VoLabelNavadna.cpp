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
    p.fillRect(captionRect_, GetColour(backColor_));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(captionRect_, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, caption_);
}

}  // namespace dd::controls
