/*
 * Paints one header cell: background, centred caption, then the two edge lines. The setters only
 * store their value and request a repaint; the text is fitted to the width at each painting. The
 * caption rectangle, recomputed on resizing, serves both as the drawing area and as the area that
 * reports the pointer.
 */
#include "board/ui/VoUrnikLabel.h"

#include <QMouseEvent>
#include <QPainter>

#include "board/ui/BoardUi.h"
#include "controls/Appearance.h"
#include "platform/gui/Twips.h"

namespace dd::board {

using gui::twipsToPixels;

const QColor VoUrnikLabel::kBackColour(190, 201, 205);

namespace {
const QColor kDesignLine(128, 128, 128);
const QColor kPlainLine(224, 224, 224);
}  // namespace

VoUrnikLabel::VoUrnikLabel(QWidget* parent)
    : QWidget(parent), topLine_(kDesignLine), leftLine_(kDesignLine) {
    setMouseTracking(true);
    font_ = QFont(QStringLiteral("Courier New"));
    font_.setPointSizeF(8.25);
    font_.setBold(true);
    captionRect_ = twipsToPixels(QRect(120, 120, 765, 210));
    resize(twipsToPixels(1350), twipsToPixels(735));
}

void VoUrnikLabel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void VoUrnikLabel::setTopLabel(bool on) {
    topLine_ = on ? QColor(Qt::black) : kPlainLine;
    // The heads take the bold sans face of their font entry.
    font_ = controls::FontOfType(on ? kFontTopLabels : kFontCells);
    update();
}

void VoUrnikLabel::setLeftLabel(bool on) {
    leftLine_ = on ? QColor(Qt::black) : kPlainLine;
    update();
}

void VoUrnikLabel::resizeEvent(QResizeEvent*) {
    const int h = captionRect_.height();
    // Keeps the caption's height and centres it: 49 pixels high with a caption of 14 puts its top
    // at (49 - 14) / 2 = 17.
    captionRect_ = QRect(1, (height() - h) / 2, width() - 1, h);
}

void VoUrnikLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackColour);
    const FittedLabel label = gui::FitTextInFont(caption_, font_, captionRect_.width(), this);
    p.setFont(label.font);
    p.setPen(Qt::black);
    p.drawText(captionRect_, Qt::AlignCenter | Qt::TextSingleLine, label.text);
    // Drawn last so that the text cannot cover the edges; the left line comes second and owns the
    // shared corner pixel.
    p.fillRect(0, 0, width(), 1, topLine_);
    p.fillRect(0, 0, 1, height(), leftLine_);
}

void VoUrnikLabel::mouseMoveEvent(QMouseEvent* event) {
    if (captionRect_.contains(event->position().toPoint())) Q_EMIT MouseMove();
}

}  // namespace dd::board
