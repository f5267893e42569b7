#pragma once
// What the board's controls share: their entries of the font table, the shades they darken
// by, and the platform's button codes that their MouseDown events pass on.

#include <Qt>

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

}  // namespace dd::board
