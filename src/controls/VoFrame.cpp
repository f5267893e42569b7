/*
 * Switches one widget between three looks by showing, hiding and recolouring parts that the
 * constructor creates once. setFrameType picks the parts, layoutParts fits them to the widget's
 * size, keepRoom sets the matching contents margins and paintEvent draws the line segments. A new
 * type, caption visibility or size ends in layoutParts. A caption reaches only the part of the
 * current type, so set the type first.
 */
#include "controls/VoFrame.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>

#include "controls/VoLabel.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"

namespace dd::controls {
namespace {
constexpr int kStripHeight = 22;  // 330 twips
}

VoFrame::VoFrame(QWidget* parent)
    : QWidget(parent), label_(new VoLabel(this)), frame1_(new QGroupBox(this)) {
    label_->setLabelStyle(VoLabel::kFlat);
    label_->setForeColorType(0);
    label_->setGeometry(4, 4, 100, kStripHeight);
    frame1_->hide();
    SetBackground(frame1_, GetColour(core::kColourBarBack));
    frame1_->setFont(FontOfType(core::kFontFrame));
    const QColor grey(0x80, 0x80, 0x80), dark = GetColour(core::kColourControlText);
    lines_[0] = {{0, 0}, {0, 624}, grey, 1, true};
    lines_[1] = {{1, 0}, {1, 624}, dark, 1, true};
    lines_[2] = {{0, 0}, {1000, 0}, grey, 1, true};
    lines_[3] = {{1, 1}, {1000, 1}, dark, 1, true};
    lines_[4] = {{}, {}, QColor(0xFF, 0xFF, 0xFF), 1, true};
    lines_[5] = {{}, {}, QColor(0xFF, 0xFF, 0xFF), 1, true};
    SetBackground(this, GetColour(core::kColourControlBack));
    setFrameType(frameType_);
}

void VoFrame::setFixedLinesVisible(bool on) {
    for (int i = 0; i < 4; ++i) lines_[i].visible = on;
}

void VoFrame::setCaptionShown(bool shown) {
    if (shown == captionShown_) return;
    captionShown_ = shown;
    label_->setVisible(frameType_ == kLines && shown);
    layoutParts();
}

void VoFrame::setFrameType(int type) {
    frameType_ = type;
    if (type == kNoFrame) {
        // A later switch to kLines keeps the strip hidden until setCaptionShown(true).
        captionShown_ = false;
        setFixedLinesVisible(false);
        lines_[4].visible = lines_[5].visible = false;
        frame1_->hide();
        label_->hide();
        SetBackground(this, GetColour(core::kColourBarBack));
    } else if (type == kLines) {
        frame1_->hide();
        setFixedLinesVisible(true);
        lines_[4].visible = lines_[5].visible = true;
        label_->setVisible(captionShown_);
        SetBackground(this, GetColour(core::kColourControlBack));
    } else {
        frame1_->show();
        setFixedLinesVisible(false);
        lines_[4].visible = lines_[5].visible = false;
        label_->hide();
        SetBackground(this, GetColour(core::kColourBarBack));
    }
    layoutParts();
}

void VoFrame::setCaption(const QString& caption) {
    caption_ = caption;
    if (frameType_ == kLines)
        label_->setCaption(caption);
    else if (frameType_ == kClassic)
        frame1_->setTitle(caption);
}

// Lasts until the next setFrameType, which sets its own background.
void VoFrame::setFrameColor(int colourType) {
    SetBackground(this, GetColour(colourType));
}

void VoFrame::setLabelColorType(int colourType) {
    label_->setBackColorType(colourType);
}

int VoFrame::LabelHeight() const {
    if (!captionShown_) return dd::gui::kTwipsPerPixel;
    // A strip 22 pixels high gives 31 pixels, or 465 twips at 15 twips to the pixel.
    return (label_->height() + 9) * dd::gui::kTwipsPerPixel;
}

QList<QWidget*> VoFrame::ContContr() const {
    QList<QWidget*> out;
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Only direct children count, and the frame's own two parts must stay out, or callers
        // would take them for the page's controls.
        if (w && w != label_ && w != frame1_) out << w;
    }
    return out;
}

void VoFrame::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void VoFrame::layoutParts() {
    ++layouts_;
    const int w = width(), h = height();
    if (frameType_ == kLines) {
        if (captionShown_) label_->setGeometry(4, 4, w - 8, label_->height());
        lines_[4].from = {w - 1, 0};
        lines_[4].to = {w - 1, h};
        lines_[5].from = {2, h - 1};
        lines_[5].to = {w - 1, h - 1};
    } else if (frameType_ == kClassic) {
        frame1_->setGeometry(0, 0, w, h);
    }
    // Changed margins make Qt send a visible widget another resize event, which enters layoutParts
    // again; that pass sets equal margins, which raises nothing, so the nesting ends.
    keepRoom();
    update();
}

// The lines are two pixels on the left and at the top (grey over dark) and one on the right
// and at the bottom (white). A classic frame's line is one pixel; its title band is the
// frame's own room, where the pages place keys at its corners (the calendar's year keys).
void VoFrame::keepRoom() {
    if (frameType_ == kLines) {
        // QRect::bottom() is the last row inside: a strip at 4, 22 high, has bottom 25 and gives a
        // top margin of 26.
        const int top = captionShown_ ? label_->geometry().bottom() + 1 : 2;
        setContentsMargins(2, top, 1, 1);
    } else if (frameType_ == kClassic) {
        setContentsMargins(1, 0, 1, 1);
    } else {
        setContentsMargins(0, 0, 0, 0);
    }
}

void VoFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (const LineSegment& l : lines_) PaintLine(p, l);
}

void VoFrame::keyPressEvent(QKeyEvent* event) {
    // Accepting stops a key that a control inside left unhandled from going on to the frame's
    // parent.
    event->accept();
}

}  // namespace dd::controls
