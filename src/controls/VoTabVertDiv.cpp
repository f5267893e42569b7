/*
 * Paints a two-tone vertical line from the palette's dark and light colours over the full height
 * of a disabled widget.
 */
#include "controls/VoTabVertDiv.h"

#include <QPainter>

#include "platform/gui/Twips.h"

namespace dd::controls {
namespace {
constexpr int kLineWidthTwips = 30;
}

VoTabVertDiv::VoTabVertDiv(QWidget* parent) : QWidget(parent) {
    setEnabled(false);
    setFocusPolicy(Qt::NoFocus);
}

QRect VoTabVertDiv::LineRect() const {
    return {0, 0, gui::twipsToPixels(kLineWidthTwips), height()};
}

// A sunken edge: the shadow on the left, the light on the right.
void VoTabVertDiv::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect line = LineRect();
    int half = std::max(1, line.width() / 2);
    painter.fillRect(QRect(line.left(), 0, half, line.height()), palette().color(QPalette::Dark));
    painter.fillRect(QRect(line.left() + half, 0, line.width() - half, line.height()),
                     palette().color(QPalette::Light));
}

}  // namespace dd::controls
