/*
 * Draws a two-line key from a filled face, eight edge lines and two child labels, and turns mouse
 * presses into Click. A toggle key goes through setValue, where the host can refuse the change; a
 * normal key flips value_ in the mouse handlers and raises Click on release. The face and the
 * edges keep separate pressed states, which repaintFor sets together.
 */
#include "controls/VoTipka.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "controls/VoExtraTxt.h"
#include "core/Tables.h"

namespace dd::controls {

VoTipka::VoTipka(QWidget* parent)
    : QWidget(parent), label_(new VoExtraTxt(this)), keyLabel_(new VoExtraTxt(this)) {
    suppressed_ = true;
    value_ = false;
    base_ = GetColour(core::kColourKeyFace);
    pressed_ = ShadeColour(base_, -40);
    keyName_ = ShadeColour(base_, 50);
    keyLabel_->setForeColor(keyName_);
    suppressed_ = false;
    normal_ = false;
    setEnabled(true);
}

QColor VoTipka::faceColour(bool pressed) const {
    if (!enabled_) return GetColour(core::kColourKeyDisabled);
    return pressed ? pressed_ : base_;
}

void VoTipka::colourEdges(bool pressed) {
    const QColor white(0xFF, 0xFF, 0xFF), grey(0x80, 0x80, 0x80), light(0xCF, 0xCF, 0xCF),
        black(0, 0, 0), face = GetColour(core::kColourKeyFace);
    const QColor outerLT = pressed ? grey : white, innerLT = pressed ? black : light,
                 innerRB = pressed ? face : grey, outerRB = pressed ? white : black;
    const QColor colours[8] = {outerLT, outerLT, innerLT, innerLT,
                               innerRB, innerRB, outerRB, outerRB};
    for (int i = 0; i < 8; ++i) edges_[i].colour = colours[i];
    edgesPressed_ = pressed;
    update();
}

void VoTipka::repaintFor(bool pressed) {
    colourEdges(pressed);
    facePressed_ = pressed;
    const QColor face = faceColour(pressed);
    label_->setBackColor(face);
    keyLabel_->setBackColor(face);
    // Paints at once instead of waiting for the event loop, so a pressed key is already on screen
    // when setValue raises Click.
    if (isVisible()) repaint();
}

// The answer is read as soon as the signal returns, so a handler must be connected directly. While
// raising_ is set, a setValue from the handler takes effect without a second Click.
bool VoTipka::raiseClick() {
    bool cancel = false;
    raising_ = true;
    Q_EMIT Click(cancel);
    raising_ = false;
    return cancel;
}

// On a release the handler still sees Value() true, and a refusal leaves everything untouched. On
// a press it sees the new value, and a refusal restores the previous one. Setting the value the
// key already has raises Click as well.
void VoTipka::setValue(bool v) {
    const bool offer = !raising_ && !suppressed_;
    if (!v && offer && raiseClick()) return;
    repaintFor(v);
    const bool previous = value_;
    value_ = v;
    if (v && offer && raiseClick()) {
        value_ = previous;
        repaintFor(previous);
    }
}

void VoTipka::setEnabled(bool on) {
    enabled_ = on;
    QWidget::setEnabled(on);
    label_->setTxtEnabled(on);
    keyLabel_->setTxtEnabled(on);
    repaintFor(facePressed_);
}

QString VoTipka::Caption() const {
    return label_->Caption();
}
void VoTipka::setCaption(const QString& caption) {
    label_->setCaption(caption);
}
QString VoTipka::KeyCaption() const {
    return keyLabel_->Caption();
}
void VoTipka::setKeyCaption(const QString& caption) {
    keyLabel_->setCaption(caption);
}

int VoTipka::WidthToShow() const {
    // The two lines stand 3 pixels inside each side, within the double edges.
    return std::max(label_->TextWidth(), keyLabel_->TextWidth()) + 2 * 3 + 4;
}

void VoTipka::setBackColor(const QColor& colour) {
    base_ = colour;
    pressed_ = ShadeColour(colour, -40);
    repaintFor(facePressed_);
}

void VoTipka::SetNormalButton(int id) {
    normal_ = true;
    if (const auto entry = dd::core::CommandButtonTable(id)) {
        setCaption(entry->caption);
        setKeyCaption(entry->keyCaption);
        setKeyCode(entry->keyCode);
    }
    setEnabled(true);
    value_ = false;
}

void VoTipka::resizeEvent(QResizeEvent*) {
    suppressed_ = true;
    const int W = width(), H = height();
    const QPoint ends[8][2] = {
        {{0, 0}, {0, H}},         {{0, 0}, {W - 1, 0}},         {{1, 1}, {1, H - 2}},
        {{1, 1}, {W - 1, 1}},     {{W - 2, 1}, {W - 2, H - 1}}, {{1, H - 2}, {W - 2, H - 2}},
        {{W - 1, 0}, {W - 1, H}}, {{0, H - 1}, {W - 1, H - 1}},
    };
    for (int i = 0; i < 8; ++i) {
        edges_[i].from = ends[i][0];
        edges_[i].to = ends[i][1];
        edges_[i].visible = true;
    }
    const int c = QFontMetrics(FontOfType(core::kFontKey)).height() + 1;
    const int b = H / 3;
    int t1 = 0, t2 = 0;
    // The lines are centred on the thirds of the height if they fit: H = 60 and c = 16 give b =
    // 20, t1 = 12 and t2 = 32. With H = 40, b is 13, so they meet around the middle at 4 and 21.
    if (b >= c) {
        t1 = b - c / 2;
        t2 = t1 + b;
    } else {
        t1 = H / 2 - c;
        t2 = H / 2 + 1;
        if (t1 < 2) {
            t1 = 2;
            t2 = H - c - 2;
        }
    }
    label_->setGeometry(3, t1, W - 6, c);
    keyLabel_->setGeometry(3, t2, W - 6, c);
    colourEdges(value_);
    suppressed_ = false;
}

void VoTipka::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), faceColour(facePressed_));
    for (const LineSegment& l : edges_) PaintLine(p, l);
}

void VoTipka::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!enabled_) return;
    if (!normal_) {
        setValue(!value_);
        return;
    }
    // Just the edges change while a normal key is held; the face keeps its colour.
    colourEdges(!value_);
    value_ = !value_;
}

void VoTipka::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release counts only after a press that set value_. The value is cleared before Click, so a
    // handler sees the key released, and its cancel has no effect here.
    if (!normal_ || !value_ || !enabled_) return;
    colourEdges(false);
    value_ = false;
    raiseClick();
}

}  // namespace dd::controls
