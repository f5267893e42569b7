#pragma once
// A text's measure in a font, and how it is fitted into a room of fixed width in that font:
// what the program's controls, the board and the printed pages share. Fitting follows the one
// rule of platform/text/TextFit.h: a smaller size, down to the least readable one, then cut at
// its end with an ellipsis, never at its start.

#include <QFont>
#include <QString>

class QPaintDevice;

namespace dd::gui {

// The advance of text in font, in pixels of device (its resolution); without a device, in
// the screen's.
double TextAdvance(const QString& text, const QFont& font, const QPaintDevice* device = nullptr);
// The same in whole pixels, rounded up: the room a text is drawn in whole. A width rounded
// down would have the drawing cut or wrap a text that was meant to fit.
int TextPixels(const QString& text, const QFont& font, const QPaintDevice* device = nullptr);

struct FittedFontText {
    QString text;      // whole, or cut with "…" as its last character
    QFont font;        // the font given, at the size the text is drawn at
    double width = 0;  // the drawn text's advance in pixels
    bool cut = false;  // the text was cut
};
// room: the width in pixels the text may take. A font set in pixels rather than points is
// drawn as it is (no smaller size can be computed for it).
FittedFontText FitTextInFont(const QString& text, const QFont& font, double room,
                             const QPaintDevice* device = nullptr);

}  // namespace dd::gui
