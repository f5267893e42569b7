#pragma once
// The look of the main window's own windows, taken from the shared colour and font tables.

#include <QColor>
#include <QFont>

class QWidget;

namespace dd::core {

inline constexpr int kMainBackgroundColour = 17;

// A colour type of the colour table as a colour on this desktop (system colours resolved).
QColor TableColour(int colourType);
// A font type of the font table.
QFont TableFont(int fontType);
// Paints a window's background in a colour type.
void PaintBackground(QWidget* window, int colourType);

}  // namespace dd::core
