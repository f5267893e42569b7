#pragma once
// How a text too wide for its room is drawn, on the printed page, in the preview and on the
// board alike: in a smaller size that keeps it inside, but never below a least size that is
// still read without effort (about two thirds of its own size, never below 5 pt). A text that
// would need less is drawn at the least size and cut at the room's edge, its last character
// an ellipsis, so it never runs over its neighbour.
//
// Sizes are points of the unscaled font; the caller's measure gives a text's width at a size
// in whatever unit room is given in (twips on a page, pixels on a screen) and applies any
// zoom itself.

#include <QString>
#include <functional>

namespace dd::text {

inline constexpr double kLeastReadableSize = 5.0;  // points

// The least size a text of this size is drawn at: two thirds of it, not below 5 pt, and never
// more than the size itself.
double LeastTextSize(double size);

struct FittedText {
    QString text;      // the text as drawn: whole, or cut with its last character "…"
    double size = 0;   // the size to draw it at
    bool cut = false;  // the text was cut
};

using TextMeasure = std::function<double(const QString& text, double size)>;

// The text at its own size when it takes no more than room; else at the size that fits it, if
// that is not below LeastTextSize(size); else at that least size, as much of it as fits in
// room followed by "…" (only "…", or nothing, where room holds no more).
FittedText FitText(const QString& text, double size, double room, const TextMeasure& measure);

}  // namespace dd::text
