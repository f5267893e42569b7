/*
 * Draws a caption in a box with one-pixel edges, and reports mouse activity through Click. A
 * resize places the caption rectangle, which the release handler then uses as its hit area.
 */
#include "controls/VoLabelSunken.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/Appearance.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"

namespace dd::controls {

VoLabelSunken::VoLabelSunken(QWidget* parent) : LabelBase(parent) {}

void VoLabelSunken::resizeEvent(QResizeEvent*) {
    // At 15 twips to a pixel this is 4 pixels a side, leaving 92 of a width of 100.
    const int inset = dd::gui::twipsToPixels(60);
    captionRect_ = QRect(inset, (height() - th_) / 2, width() - 2 * inset, th_);
}

void VoLabelSunken::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), GetColour(backColorType_));
    // A single sunken border: dark at top and left, light at right and bottom.
    const QColor dark = GetColour(core::kColourDarkEdge), light = GetColour(core::kColourLightEdge);
    p.fillRect(QRect(0, 0, width(), 1), dark);
    p.fillRect(QRect(0, 0, 1, height()), dark);
    // Drawn after the dark edges, so the light ones take the shared bottom-left and top-right
    // corners.
    p.fillRect(QRect(0, height() - 1, width(), 1), light);
    p.fillRect(QRect(width() - 1, 0, 1, height()), light);
    paintCaption(p, GetColour(foreColorType_));
}

void VoLabelSunken::mouseReleaseEvent(QMouseEvent* event) {
    if (captionRect_.contains(event->position().toPoint())) Q_EMIT Click();
    QWidget::mouseReleaseEvent(event);
}

void VoLabelSunken::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT Click();
    QWidget::mouseMoveEvent(event);
}

}  // namespace dd::controls
