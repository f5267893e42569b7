/*
 * Shows a caption inside a border whose line segments are worked out ahead of painting. The
 * setters and a resize end in drawBorder, which refreshes the segments and asks for a repaint, so
 * paintEvent only draws stored geometry. The mouse handlers test against the same caption
 * rectangle that clips the text.
 */
#include "controls/VoLabel.h"

#include <QMouseEvent>
#include <QPainter>

namespace dd::controls {

VoLabel::VoLabel(QWidget* parent) : LabelBase(parent) {}

void VoLabel::setShadowWidth(int width) {
    shadowWidth_ = width;
    drawBorder();
}

void VoLabel::setLabelStyle(int style) {
    labelStyle_ = style;
    drawBorder();
}

void VoLabel::resizeEvent(QResizeEvent*) {
    layoutCaption();
}

void VoLabel::layoutCaption() {
    const int c = labelStyle_ == kFlat ? 0 : 1;
    // Centres the line: height 20 and th_ 13 give top 3. A th_ above the height makes the top
    // negative.
    captionRect_ = QRect(c, (height() - th_) / 2, width() - 2 * c, th_);
    drawBorder();
}

void VoLabel::drawBorder() {
    // The corrected width is stored, so ShadowWidth() returns 1 after a setting of 0.
    if (shadowWidth_ < 1) shadowWidth_ = 1;
    const int w = shadowWidth_;
    const int e = w > 1 ? 1 : 0;
    DrawFrameLines(w - 1, w - 1, width() + e, height() + e, lines_[0], lines_[1], lines_[2],
                   lines_[3], w, labelStyle_);
    update();
}

void VoLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), backColour());
    p.setClipRect(captionRect_);
    paintCaption(p, foreColour());
    // Without this the border segments outside the caption would be clipped away.
    p.setClipping(false);
    for (const LineSegment& l : lines_) PaintLine(p, l);
}

void VoLabel::mousePressEvent(QMouseEvent* event) {
    pressedOnCaption_ = captionRect_.contains(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void VoLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressedOnCaption_ && captionRect_.contains(event->position().toPoint());
    pressedOnCaption_ = false;
    if (click) Q_EMIT Click();
    QWidget::mouseReleaseEvent(event);
}

void VoLabel::mouseMoveEvent(QMouseEvent* event) {
    if (!captionRect_.contains(event->position().toPoint())) Q_EMIT MouseMove();
    QWidget::mouseMoveEvent(event);
}

}  // namespace dd::controls
