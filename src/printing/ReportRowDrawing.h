#pragma once
// Drawing one row of a report at a height of a page: its measure, its cell boxes and then
// its cell contents line by line and item by item, split over horizontal pages when the
// cells run past the printable width or a cell asks for a break; the count of horizontal
// pages of the whole document; and text widths for callers that wrap text themselves.
//
// Columns never overlap: in a cell with a box, a text wider than the room its alignment
// leaves it is written in a size that fits (headers of narrow columns, long values), and
// nothing changes for a text that fits.
//
// A row is TopOffset + 45 + its tallest cell + 45 high; a row of running text is TopOffset +
// its tallest cell, its text at its top. Cells start at x 400 on every horizontal page.
// After an overflow the next horizontal page continues the row shifted left by the printable
// width less 360, so its first 360 twips repeat the last 360 of the page before; a forced
// break starts the next cell at the left margin instead, after the row's first cell again
// when that cell asks for it.

#include <QString>
#include <QVariant>

#include "printing/ReportDocument.h"

namespace dd::printing {

inline constexpr int kRowLeft = 400;
inline constexpr int kRowInnerGap = 45;   // above the first line and below the tallest cell
inline constexpr int kBandOverlap = 360;  // repeated width after an overflow
inline constexpr int kRightTextGap = 30;  // unpadded right-aligned text keeps this gap

// y becomes the row's bottom; the row is drawn when not measureOnly and pageCounter is the
// page being drawn.
void DrawRow(const ReportRow& row, int& y, int pageCounter, bool measureOnly);
// Sets HorizontalPageCount to the greater of itself and the bands of every row.
void CountHorizontalPages();
void DrawCell(const ReportColumn& cell, int x, int& y, bool measureOnly);
void DrawCellLine(const ReportColumn& cell, const ReportLine& line, int x, int& y,
                  bool measureOnly);
// x grows by the width the item takes. With shareWidth 0 the item's own width counts.
void DrawItem(const ReportItem& item, int& x, int y, int shareWidth, bool raiseByTextHeight);
// The same for an item inside a cell with a box (from left to right): a text that would run
// past the box, into the next column, is written in a smaller size that keeps it inside.
struct CellSpan {
    int left = 0;
    int right = 0;
};
void drawItemInCell(const ReportItem& item, int& x, int y, int shareWidth, bool raiseByTextHeight,
                    const CellSpan* cell);
void SetItemFont(int textStyle);
void DrawCellBox(int x1, int y1, int x2, int y2, int boxStyle);
// The width of text in a text style on the printer (never the preview), whole twips.
int MeasureTextWidth(const QString& text, int textStyle);

// A value as it is written and as it is measured: numbers are written with a blank in front
// of a value that is not negative and a blank after, and measured without them.
struct PrintedText {
    QString written;
    QString measured;
};
PrintedText PrintForm(const QVariant& value);

}  // namespace dd::printing
