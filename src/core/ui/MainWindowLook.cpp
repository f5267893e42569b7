/*
 * Turns entries of the shared colour and font tables into Qt colours and fonts, and sets a colour
 * as a window's background. A colour entry is either a flagged index into the application palette
 * or a packed RGB value. An index outside a table gives the button colour or the application's
 * font.
 */
#include "core/ui/MainWindowLook.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "core/Tables.h"

namespace dd::core {
namespace {

QColor systemColour(int index) {
    QPalette palette = QApplication::palette();
    switch (index) {
        case kSysColourWindow:
            return palette.color(QPalette::Base);
        case kSysColourWindowText:
            return palette.color(QPalette::Text);
        case kSysColourButtonShadow:
            return palette.color(QPalette::Dark);
        case kSysColourButtonText:
            return palette.color(QPalette::ButtonText);
        case kSysColourButtonFace:
        default:
            return palette.color(QPalette::Button);
    }
}

}  // namespace

QColor TableColour(int colourType) {
    if (colourType < 0 || colourType >= kColourTypes) return systemColour(kSysColourButtonFace);
    std::uint32_t value = ColourTable()[colourType];
    if (value & kSystemColourFlag) return systemColour(static_cast<int>(value & 0xff));
    // Red sits in the lowest byte, so 0x0000FF is red.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

QFont TableFont(int fontType) {
    if (fontType < 0 || fontType >= kFontTypes) return QApplication::font();
    const FontEntry& entry = FontTable()[fontType];
    QFont font(entry.name);
    // QFont keeps its default size here, as setPointSize takes only positive values.
    if (entry.size > 0) font.setPointSize(entry.size);
    font.setBold(entry.bold);
    return font;
}

void PaintBackground(QWidget* window, int colourType) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, TableColour(colourType));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

}  // namespace dd::core
