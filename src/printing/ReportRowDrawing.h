#pragma once
// Drawing one row of a report at a height of a page: its measure, its cell boxes and then
// its cell contents line by line and item by item, split over horizontal pages when the
// cells run past the printable width or a cell asks for a break (on the bands of
// ReportBands.h); and text widths for callers that wrap text themselves.
//
// No text is written over another. In a cell with a box, a text stays in its part of the
// line: its own item and the empty items beside it, within the box; one too wide for it first
// takes what a neighbour written whole leaves unused in its part, and that neighbour stands
// aside within its own part (a long subject beside a short unit label). A text outside boxes
// (headers, titles, forms) may run over empty neighbours, but stops short of the next text
// of its row and, where its cell ends on the page, of the page's edge. A text wider than its
// room is written in a size that fits, never below its least size (dd::text::FitText); one
// that would need less is cut with an ellipsis. Nothing changes for a text that fits.
//
// A row is TopOffset + 45 + its tallest cell + 45 high; a row of running text is TopOffset +
// its tallest cell, its text at its top. Cells start at x 400 on every horizontal page.
// A table wider than the paper goes on over horizontal pages that end between cells, never
// inside one, so no text is cut by the paper's edge: the rows of a block are cut at the same
// places (BandPlan), a cell asking for a break starts a horizontal page, and each page after
// the first begins with the row's first cell again when that cell asks for it. Only a cell
// wider than a whole page (a day's head over its periods) is cut, and each page shows its
// part of it as a cell of that width, its text fitted there.

#include <QString>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "printing/ReportBands.h"
#include "printing/ReportDocument.h"

namespace dd::printing {

inline constexpr int kRowInnerGap = 45;   // above the first line and below the tallest cell
inline constexpr int kBandOverlap = 360;  // the preview's mark of a page that goes on
inline constexpr int kRightTextGap = 30;  // unpadded right-aligned text keeps this gap
inline constexpr int kTextGap = 60;       // between neighbouring texts outside boxes

// y becomes the row's bottom; the row is drawn when not measureOnly and pageCounter is the
// page being drawn, on the horizontal pages of its block's plan (or of its own).
void DrawRow(const ReportRow& row, const BandPlan& plan, int& y, int pageCounter, bool measureOnly);
void DrawRow(const ReportRow& row, int& y, int pageCounter, bool measureOnly);
void DrawCell(const ReportColumn& cell, int x, int& y, bool measureOnly);
void DrawCellLine(const ReportColumn& cell, const ReportLine& line, int x, int& y,
                  bool measureOnly);
// x grows by the width the item takes. With shareWidth 0 the item's own width counts.
void DrawItem(const ReportItem& item, int& x, int y, int shareWidth, bool raiseByTextHeight);
// Items outside any box on one line (the page footer), each as DrawItem writes it, with the
// same care not to reach the next text.
struct LooseItem {
    const ReportItem* item = nullptr;
    int x = 0;
    int width = 0;
};
void DrawLooseItems(const std::vector<LooseItem>& items, int y, bool raiseByTextHeight);
void SetItemFont(int textStyle);
void DrawCellBox(int x1, int y1, int x2, int y2, int boxStyle);
// The width of text in a text style on the printer (never the preview), whole twips.
int MeasureTextWidth(const QString& text, int textStyle);
// The width of text on the printer at the least size the fit rule draws its style at, in
// whole twips rounded up: a room this wide (and its padding) holds the text whole.
int MeasureLeastTextWidth(const QString& text, int textStyle);

// A value as it is written and as it is measured: numbers are written with a blank in front
// of a value that is not negative and a blank after, and measured without them.
struct PrintedText {
    QString written;
    QString measured;
};
PrintedText PrintForm(const QVariant& value);

}  // namespace dd::printing
