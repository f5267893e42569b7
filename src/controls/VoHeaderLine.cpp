/*
 * Builds a title bar from three stacked labels, two of them serving as rules. A new text and a new
 * size both go through layoutParts, which places all three and decides whether the lower rule
 * shows.
 */
#include "controls/VoHeaderLine.h"

#include "controls/Appearance.h"
#include "controls/VoLabel.h"
#include "core/Tables.h"

namespace dd::controls {

VoHeaderLine::VoHeaderLine(QWidget* parent)
    : QWidget(parent),
      label_(new VoLabel(this)),
      line1_(new VoLabel(this)),
      line2_(new VoLabel(this)) {
    setEnabled(false);
    SetBackground(this, GetColour(core::kColourBarBack));
    label_->setLabelStyle(VoLabel::kFlat);
    label_->setCaptionHorizAlign(VoLabel::kCentre);
    label_->setBackColorType(7);
    label_->setForeColorType(8);
    label_->setFontType(4);
    line1_->setLabelStyle(VoLabel::kSunken);
    line1_->setBackColorType(7);
    line1_->setGeometry(0, 0, 0, 2);
    line2_->setLabelStyle(VoLabel::kSunken);
    line2_->setFontType(0);
    line2_->setBackColorType(7);
    line2_->setGeometry(0, 0, 0, 2);
    line2_->hide();
}

void VoHeaderLine::setText(const QString& text) {
    label_->setCaption(text);
    layoutParts();
}

QString VoHeaderLine::Text() const {
    return label_->Caption();
}

void VoHeaderLine::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void VoHeaderLine::layoutParts() {
    // With no width yet nothing is placed and the lower rule keeps its state; the resize that
    // gives a width catches up.
    if (width() == 0) return;
    const int w = width() - 3;
    const int h = height();
    line1_->setGeometry(2, 0, w, 2);
    // At height 30 the title covers rows 1 to 28 and shares one row with each rule; the rules,
    // created later, lie on top.
    label_->setGeometry(2, 1, w, h - 2);
    line2_->setGeometry(2, h - 2, w, 2);
    line2_->setVisible(!label_->Caption().isEmpty());
}

}  // namespace dd::controls
