#pragma once
// The report engine's own style tables: text styles, cell-box styles and line styles,
// addressed by number from the items, cells and lines of a report document. One row serves
// both outputs: the drawing takes font, colour, alignment, border and fill from it, the HTML
// export its class and extra attributes.
//
// The tables are constant; only the choice between the normal and the small font sizes
// (and with it the text padding) is state, global to the engine, and outlives documents.

#include <QString>

namespace dd::printing {

// A colour as the program stores it: red + 256 x green + 65536 x blue.
constexpr int Rgb(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}
inline constexpr int kNoFill = -1;

enum TextAlignment : int { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

struct TextStyle {
    bool Bold = false;
    bool Italic = false;
    QString FontName;
    int ForeColor = 0;
    int Alignment = kAlignLeft;
    int NormalSize = 10;
    int SmallSize = 10;
    QString CssClass;
    QString ExtraAttributes;
};

struct CellBoxStyle {
    int FillColor = kNoFill;
    int DrawWidth = 0;
    int BorderColor = 0;
    QString CssClass;
};

struct LineStyle {
    bool Visible = false;
    int Color = 0;
    QString CssClass;
};

inline constexpr int kTextStyleCount = 25;
inline constexpr int kBoxStyleCount = 7;
inline constexpr int kLineStyleCount = 2;

// Text style numbers that the engine itself uses.
inline constexpr int kStylePageFooterLeft = 16;
inline constexpr int kStylePageFooterRight = 18;
// The box style of the preview's overlap strip.
inline constexpr int kBoxMarkBorder = 1;

// Chooses the normal sizes; the start-up calls it once. The tables themselves are fixed.
void InitReportStyles();
void UseNormalFont();
void UseSmallFont();

// 0 for the normal sizes, 1 for the small ones.
int ReportSmallFont();

// Style n of its table; a number outside the table gives entry 0, so a caller's slip draws
// plain text instead of reading past the table.
const TextStyle& TextStyles(int n);
const CellBoxStyle& BoxStyles(int n);
const LineStyle& LineStyles(int n);

// The size of text style n in points in the chosen column.
int TextStyleSize(int n);

// Horizontal distance of padded text from its item's edges, per size column; BeginReport
// resets both.
int TextPadding(int column);
// The padding of the chosen column.
int CurrentTextPadding();
void ResetTextPadding();

}  // namespace dd::printing
