/*
 * Holds the looks of a report as three constant tables, for texts, cell boxes and lines, and
 * beside them the one choice that varies, the normal or the small font. A style number is a row's
 * position in its table, and the three lookups go through entry(), which guards the range. The
 * font choice changes no table: TextStyleSize and CurrentTextPadding read it at each call, so a
 * text measured under one choice and drawn under the other may not fit.
 */
#include "printing/ReportStyles.h"

#include <array>

namespace dd::printing {
namespace {

constexpr int kBlack = 0;

TextStyle Text(const char* css, const char* font, int normal, int small, bool bold, bool italic,
               int color, int alignment, const char* extra = "") {
    TextStyle s;
    s.CssClass = QString::fromLatin1(css);
    s.FontName = QString::fromLatin1(font);
    s.NormalSize = normal;
    s.SmallSize = small;
    s.Bold = bold;
    s.Italic = italic;
    s.ForeColor = color;
    s.Alignment = alignment;
    s.ExtraAttributes = QString::fromLatin1(extra);
    return s;
}

// Callers hold these positions as plain numbers, so a row may be edited but not moved: counted
// from 0, kStylePageFooterLeft (16) and kStylePageFooterRight (18) must land on the two PageFooter
// rows. With fewer rows than kTextStyleCount the array would be filled up with default styles
// without a compile error.
const std::array<TextStyle, kTextStyleCount>& textTable() {
    static const std::array<TextStyle, kTextStyleCount> table = {
        Text("TextLeft", "Arial", 10, 10, false, false, kBlack, kAlignLeft),
        Text("textLeftBold", "Arial", 10, 10, true, false, kBlack, kAlignLeft),
        Text("textCenter", "Arial", 10, 10, false, false, kBlack, kAlignCenter),
        Text("TextCenterBold", "Arial", 10, 10, true, false, kBlack, kAlignCenter),
        Text("TextRight", "Arial", 10, 10, false, false, kBlack, kAlignRight),
        Text("TextLeft", "Arial", 10, 10, false, false, Rgb(0, 64, 64), kAlignLeft),
        Text("TextLeft", "Arial", 10, 10, false, false, Rgb(255, 0, 0), kAlignLeft),
        Text("Teacher", "Courier New", 8, 6, false, false, Rgb(0, 64, 64), kAlignLeft),
        Text("Subject", "Courier New", 8, 6, true, false, Rgb(187, 0, 0), kAlignLeft),
        Text("Room", "Courier New", 8, 6, false, true, Rgb(0, 0, 119), kAlignLeft),
        Text("Unit", "Courier New", 8, 6, false, false, Rgb(0, 85, 0), kAlignLeft),
        Text("Group", "Courier New", 8, 6, true, false, Rgb(112, 112, 112), kAlignLeft),
        Text("Turn", "Times New Roman", 6, 5, true, false, Rgb(96, 96, 96), kAlignRight,
             " ColSpan = 2 "),
        Text("TableHeader", "Arial", 10, 8, false, false, kBlack, kAlignCenter),
        Text("RowHeader", "Arial", 8, 6, false, false, kBlack, kAlignCenter),
        Text("TableRowHeader", "Arial", 8, 6, false, false, kBlack, kAlignLeft),
        Text("PageFooterLeft", "Arial", 8, 8, false, false, kBlack, kAlignLeft),
        Text("SecondHeaderCenter", "Arial", 10, 10, true, false, kBlack, kAlignCenter),
        Text("PageFooterRight", "Arial", 8, 8, false, false, kBlack, kAlignRight),
        Text("FirstHeaderLeft", "Arial", 10, 10, false, false, kBlack, kAlignLeft),
        Text("FirstHeaderRight", "Arial", 9, 9, false, false, kBlack, kAlignRight),
        Text("SecondHeaderLeft", "Arial", 10, 10, true, false, kBlack, kAlignLeft),
        Text("SecondHeaderRight", "Arial", 9, 9, false, false, kBlack, kAlignRight),
        Text("SecondHeaderCenter", "Arial", 12, 12, true, false, kBlack, kAlignCenter),
        Text("RowHeader", "Arial", 8, 6, false, false, kBlack, kAlignLeft),
    };
    return table;
}

CellBoxStyle Box(int fill, int width, int border, const char* css) {
    return CellBoxStyle{fill, width, border, QString::fromLatin1(css)};
}

// Numbered by position as well; kBoxMarkBorder (1) must stay the light grey row. Entry 0, where a
// number out of range ends, has no fill and a border width of 0.
const std::array<CellBoxStyle, kBoxStyleCount>& boxTable() {
    static const std::array<CellBoxStyle, kBoxStyleCount> table = {
        Box(kNoFill, 0, kBlack, ""),
        Box(Rgb(244, 244, 244), 1, Rgb(244, 244, 244), " Class=MarkBorder "),
        Box(kNoFill, 1, kBlack, " Class=NormalBackground "),
        Box(kNoFill, 2, kBlack, " Class=NormalBackground "),
        Box(Rgb(249, 251, 238), 1, kBlack, " Class=Full "),
        Box(Rgb(240, 249, 238), 1, kBlack, ""),
        Box(Rgb(255, 0, 0), 1, kBlack, " Class=Full "),
    };
    return table;
}

const std::array<LineStyle, kLineStyleCount>& lineTable() {
    static const std::array<LineStyle, kLineStyleCount> table = {
        LineStyle{false, kBlack, QString()},
        LineStyle{true, Rgb(16, 16, 16), QStringLiteral(" Class=Overline ")},
    };
    return table;
}

int smallFont = 0;
std::array<int, 2> padding = {90, 60};

// The comparison is signed, so a negative number is caught before the cast to size_t would turn it
// into a huge index.
template <typename Table>
const typename Table::value_type& entry(const Table& table, int n) {
    if (n < 0 || n >= static_cast<int>(table.size())) return table[0];
    return table[static_cast<size_t>(n)];
}

}  // namespace

// The tables are local statics, built at their first use in any case; touching them here moves
// that work to the start-up. The padding is left as it is.
void InitReportStyles() {
    smallFont = 0;
    textTable();
    boxTable();
    lineTable();
}

void UseNormalFont() {
    smallFont = 0;
}
void UseSmallFont() {
    smallFont = 1;
}
int ReportSmallFont() {
    return smallFont;
}

const TextStyle& TextStyles(int n) {
    return entry(textTable(), n);
}
const CellBoxStyle& BoxStyles(int n) {
    return entry(boxTable(), n);
}
const LineStyle& LineStyles(int n) {
    return entry(lineTable(), n);
}

// Style 7 gives 8 points with the normal font and 6 with the small one, while style 0 gives 10
// with both.
int TextStyleSize(int n) {
    const TextStyle& s = TextStyles(n);
    return smallFont == 1 ? s.SmallSize : s.NormalSize;
}

// Column 1 is the small font's; any other number, not just 0, reads the normal entry.
int TextPadding(int column) {
    return padding[column == 1 ? 1 : 0];
}
int CurrentTextPadding() {
    return TextPadding(smallFont);
}
// Restores both columns but leaves the font choice alone.
void ResetTextPadding() {
    padding = {90, 60};
}

}  // namespace dd::printing
