/*
 * Paints one line of text over a filled background, in full colour or greyed. The setters store a
 * value and ask for a repaint, and paintEvent draws from what is stored, so several changes in a
 * row can share one painting.
 */
#include "controls/VoExtraTxt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "controls/Appearance.h"
#include "core/Tables.h"
#include "platform/gui/FontText.h"

namespace dd::controls {

VoExtraTxt::VoExtraTxt(QWidget* parent)
    : QWidget(parent),
      back_(GetColour(core::kColourBarBack)),
      fore_(GetColour(core::kColourKeyText)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Loads font_ for the default type; without this call it would stay a default-built QFont
    // until a host chose a type.
    setFontType(fontType_);
}

void VoExtraTxt::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void VoExtraTxt::setFontType(int type) {
    fontType_ = type;
    font_ = FontOfType(type);
    update();
}

int VoExtraTxt::TextWidth() const {
    // Measures the caption as stored, outer blanks included, while Caption() returns it trimmed.
    return gui::TextPixels(caption_, font_);
}

void VoExtraTxt::setBackColor(const QColor& colour) {
    back_ = colour;
    update();
}

void VoExtraTxt::setForeColor(const QColor& colour) {
    fore_ = colour;
    update();
}

void VoExtraTxt::setTxtEnabled(bool on) {
    txtEnabled_ = on;
    update();
}

QColor VoExtraTxt::shownTextColour() const {
    if (txtEnabled_) return fore_;
    return QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText);
}

void VoExtraTxt::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), back_);
    // An empty caption still gets its background.
    if (caption_.isEmpty()) return;
    p.setFont(font_);
    if (!txtEnabled_) {
        // The desktop's greyed caption: a light copy one pixel down-right under a grey one.
        p.setPen(QApplication::palette().color(QPalette::Light));
        p.drawText(rect().translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }
    p.setPen(shownTextColour());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

}  // namespace dd::controls
