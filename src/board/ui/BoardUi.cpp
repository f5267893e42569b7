#include "board/ui/BoardUi.h"

#include <QFontMetricsF>

#include "platform/text/TextFit.h"

namespace dd::board {

int MouseButtonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return kButtonLeft;
        case Qt::RightButton:
            return kButtonRight;
        case Qt::MiddleButton:
            return kButtonMiddle;
        default:
            return 0;
    }
}

FittedLabel FitLabel(const QString& text, const QFont& font, double room,
                     const QPaintDevice* device) {
    auto atSize = [&font](double size) {
        QFont f(font);
        f.setPointSizeF(size);
        return f;
    };
    auto advance = [&](const QString& t, double size) {
        const QFont f = atSize(size);
        return device ? QFontMetricsF(f, device).horizontalAdvance(t)
                      : QFontMetricsF(f).horizontalAdvance(t);
    };
    // Every font of the table is set in points; one in pixels is drawn as it is.
    if (font.pointSizeF() <= 0) return {text, font, QFontMetricsF(font).horizontalAdvance(text)};
    const text::FittedText fitted = text::FitText(text, font.pointSizeF(), room, advance);
    // At its own size the font stays as it was given, so a label that fits is drawn as before.
    const QFont drawn = fitted.size == font.pointSizeF() ? font : atSize(fitted.size);
    return {fitted.text, drawn, advance(fitted.text, fitted.size)};
}

}  // namespace dd::board
