#include "board/ui/VoPrenosnik.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "board/CarrierMotion.h"
#include "board/ui/BoardUi.h"
#include "controls/Appearance.h"
#include "platform/gui/Twips.h"

namespace dd::board {

using gui::kTwipsPerPixel;

const QColor VoPrenosnik::kBackColour(255, 255, 128);

namespace {

constexpr int kDesignWidth = 900, kDesignHeight = 345;  // twips
constexpr int kCreationPeriodHeight = 23;               // pixels
constexpr int kBaseHeight = 18;                         // pixels of a one-period carrier
constexpr int kGrabDepth = kBaseHeight - 5;             // pixels below the top edge
const QColor kLightGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);

int ShiftCode(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int ButtonsCode(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? kButtonLeft : 0) |
           (buttons & Qt::RightButton ? kButtonRight : 0) |
           (buttons & Qt::MiddleButton ? kButtonMiddle : 0);
}

}  // namespace

VoPrenosnik::VoPrenosnik(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    font_ = controls::FontOfType(kFontCells);
    resize(gui::twipsToPixels(kDesignWidth), gui::twipsToPixels(kDesignHeight));
    MouseOffsetX = (width() * kTwipsPerPixel) / 2;
    // The period height is not set yet, so a new carrier has no height until the board
    // sets VisinaUre and SteviloUr.
    setSteviloUr(1);
    visinaUre_ = kCreationPeriodHeight;
    labelTop_ = 2;
}

void VoPrenosnik::setOznaka(const QString& caption) {
    caption_ = caption;
    drawn_ = gui::FitTextInFont(caption, font_, labelRoom(), this);
    const int textWidth = static_cast<int>(std::ceil(drawn_.width));
    labelLeft_ = static_cast<int>(std::lround((width() - textWidth) / 2.0));
    update();
}

// Centred in the whole width, a text of this width keeps a pixel clear of the white line on
// the left and of the two lines on the right.
double VoPrenosnik::labelRoom() const {
    return std::max(0, width() - 4);
}

void VoPrenosnik::setVisinaUre(int pixels) {
    visinaUre_ = pixels;
    labelTop_ = 1;
    baseHeight_ = kBaseHeight;
    MouseOffsetY = kGrabDepth * kTwipsPerPixel;
}

void VoPrenosnik::setSteviloUr(int count) {
    steviloUr_ = count;
    resize(width(), visinaUre_ * (count - 1) + baseHeight_);
}

void VoPrenosnik::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(rect(), kBackColour);
    p.setFont(drawn_.font);
    p.setPen(Qt::black);
    // The baseline stays where the carrier's own font puts it, whatever size the label takes.
    const int ascent = QFontMetrics(font_).ascent();
    p.drawText(labelLeft_, labelTop_ + ascent, drawn_.text);
    for (int i = 1; i < steviloUr_; ++i) {
        const int y = visinaUre_ * i;
        p.fillRect(0, y - labelTop_ - 1, w, 1, kLightGrey);
        p.fillRect(0, y - labelTop_, w, 1, Qt::white);
        p.drawText(labelLeft_, y + labelTop_ + ascent, drawn_.text);
    }
    // The raised border.
    p.fillRect(0, 0, 1, h, Qt::white);
    p.fillRect(0, 0, w, 1, Qt::white);
    p.fillRect(w - 2, 1, 1, h - 1, kLightGrey);
    p.fillRect(1, h - 2, w - 2, 1, kLightGrey);
    p.fillRect(w - 1, 0, 1, h, kDarkGrey);
    p.fillRect(0, h - 1, w, 1, kDarkGrey);
}

void VoPrenosnik::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    const QPoint pos = event->position().toPoint();
    Q_EMIT MouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), pos.x(),
                     pos.y());
}

void VoPrenosnik::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    if (rect().contains(event->position().toPoint())) Q_EMIT Click();
}

void VoPrenosnik::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const CarrierMove move =
        CarrierMotion(MouseOffsetX, MouseOffsetY, pos.x(), pos.y(), kTwipsPerPixel, kTwipsPerPixel);
    if (!move.Raised) return;
    Q_EMIT MouseMove(ButtonsCode(event->buttons()), ShiftCode(event->modifiers()), move.dX,
                     move.dY);
}

}  // namespace dd::board
