/*
 * Measures text with Qt's fractional font metrics and ties the general fitter text::FitText to a
 * QFont. FitTextInFont gives it a callback that measures a text at a trial point size, then builds
 * the font and width from the size and text it settles on.
 */
#include "platform/gui/FontText.h"

#include <QFontMetricsF>
#include <cmath>

#include "platform/text/TextFit.h"

namespace dd::gui {

double TextAdvance(const QString& text, const QFont& font, const QPaintDevice* device) {
    return device ? QFontMetricsF(font, device).horizontalAdvance(text)
                  : QFontMetricsF(font).horizontalAdvance(text);
}

int TextPixels(const QString& text, const QFont& font, const QPaintDevice* device) {
    return static_cast<int>(std::ceil(TextAdvance(text, font, device)));
}

FittedFontText FitTextInFont(const QString& text, const QFont& font, double room,
                             const QPaintDevice* device) {
    auto atSize = [&font](double size) {
        QFont f(font);
        f.setPointSizeF(size);
        return f;
    };
    auto advance = [&](const QString& t, double size) { return TextAdvance(t, atSize(size), device); };
    // pointSizeF() is -1 for a font set in pixels. Such a text comes back whole, even when its
    // width exceeds the room.
    if (font.pointSizeF() <= 0) return {text, font, TextAdvance(text, font, device), false};
    const text::FittedText fitted = text::FitText(text, font.pointSizeF(), room, advance);
    // At its own size the font stays as it was given, so a text that fits is drawn as before.
    const QFont drawn = fitted.size == font.pointSizeF() ? font : atSize(fitted.size);
    return {fitted.text, drawn, advance(fitted.text, fitted.size), fitted.cut};
}

}  // namespace dd::gui
