#pragma once
// What the board's controls share: their entries of the font table, the shades they darken
// by, the platform's button codes that their MouseDown events pass on, and how a label is fitted
// into its box.

#include <QFont>
#include <QString>
#include <Qt>

class QPaintDevice;

namespace dd::board {

inline constexpr int kFontDialog = 2;      // the warning bar's question
inline constexpr int kFontCells = 15;      // cells, lists, carrier: fixed pitch
inline constexpr int kFontTopLabels = 16;  // day heads and the corner of the grid

inline constexpr int kMarkShadePercent = 8;  // a marked drop target
inline constexpr int kListShadePercent = 5;  // the unscheduled list as drop target

// Mouse buttons as the platform reports them to MouseDown handlers.
enum MouseButtonCodes : int {
    kButtonLeft = 1,
    kButtonRight = 2,
    kButtonMiddle = 4,
};
int MouseButtonCode(Qt::MouseButton button);

// A label as drawn in a box of fixed width: a label of its column's full length in wide
// letters does not fit the cells' font, and a centred text wider than its box would lose its
// first letters. So it follows the rule of the printed boxed cells (platform/text/TextFit.h):
// a smaller size, down to the least readable one, then cut with an ellipsis.
struct FittedLabel {
    QString text;      // whole, or cut with "…" as its last character
    QFont font;        // the box's font, at the size the text is drawn at
    double width = 0;  // the drawn text's advance in pixels
};
// room: the width in pixels the text may take; device: what it is drawn on (its resolution).
FittedLabel FitLabel(const QString& text, const QFont& font, double room,
                     const QPaintDevice* device);

}  // namespace dd::board
