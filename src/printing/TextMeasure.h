#pragma once
// How wide a report's texts are on the printer: a value in the form it is written, the width
// of a text at its style's size and at the least size the fit rule draws it at, and the width
// of a boxed cell that holds it whole. The builders measure their columns by these
// (printing/ColumnRoom) before anything is drawn, and the drawing of a line's texts
// (printing/LineTexts) places them by the same measures, so a column laid out for a text
// holds it as it is drawn.
//
// Widths are measured on the report printer, never on the preview, in whole twips; without a
// printer a text measures 0.

#include <QString>
#include <QVariant>

namespace dd::printing {

inline constexpr int kRightTextGap = 30;  // unpadded right-aligned text keeps this gap

// A value as it is written and as it is measured: numbers are written with a blank in front
// of a value that is not negative and a blank after, and measured without them.
struct PrintedText {
    QString written;
    QString measured;
};
PrintedText PrintForm(const QVariant& value);

// A blank at the end of a text (a name without its first part) takes no room on the line: it
// is written, but not measured.
QString WithoutEndBlanks(const QString& text);

// The width of text in a text style on the printer (never the preview), whole twips.
int MeasureTextWidth(const QString& text, int textStyle);
// The width of text on the printer at the least size the fit rule draws its style at, in
// whole twips rounded up: a room this wide (and its padding) holds the text whole.
int MeasureLeastTextWidth(const QString& text, int textStyle);
// The width of a cell with a box whose item holds text whole at its style's size on the
// printer: the text and the gaps it keeps from the cell's edges, in whole twips rounded up.
int MeasureBoxedItemWidth(const QString& text, int textStyle, bool padding);
// The same at the least size the fit rule draws its style at: the narrowest such a cell can
// be and still hold text whole.
int MeasureLeastBoxedItemWidth(const QString& text, int textStyle, bool padding);

}  // namespace dd::printing
