/*
 * Keeps the caption state the one-line caption controls share. The setters store a value and ask
 * for a repaint, and paintCaption fits the text to captionRect_ afresh each time, so a new text,
 * font or rectangle leaves no stale layout behind.
 */
#include "controls/LabelBase.h"

#include <QPainter>

#include "controls/Appearance.h"

namespace dd::controls {

LabelBase::LabelBase(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // Passes the default type through the setter so that captionFont_ and th_ are filled before a
    // derived control first measures or paints.
    setFontType(fontType_);
}

void LabelBase::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void LabelBase::setCaptionHorizAlign(int align) {
    align_ = align;
    update();
}

void LabelBase::setFontType(int type) {
    fontType_ = type;
    captionFont_ = FontOfType(type);
    th_ = TextHeight(captionFont_);
    update();
}

void LabelBase::setBackColorType(int type) {
    backColorType_ = type;
    update();
}

void LabelBase::setForeColorType(int type) {
    foreColorType_ = type;
    update();
}

gui::FittedFontText LabelBase::drawnCaption() const {
    return gui::FitTextInFont(caption_, captionFont_, captionRect_.width(), this);
}

void LabelBase::paintCaption(QPainter& painter, const QColor& colour) const {
    if (caption_.isEmpty()) return;
    const gui::FittedFontText drawn = drawnCaption();
    painter.setFont(drawn.font);
    painter.setPen(colour);
    painter.drawText(captionRect_, horizAlignment() | Qt::AlignVCenter | Qt::TextSingleLine,
                     drawn.text);
}

Qt::Alignment LabelBase::horizAlignment() const {
    if (align_ == 0) return Qt::AlignLeft;
    if (align_ == 1) return Qt::AlignRight;
    // Every value other than 0 and 1 is centred.
    return Qt::AlignHCenter;
}

}  // namespace dd::controls
