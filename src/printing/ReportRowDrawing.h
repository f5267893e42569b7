#pragma once
// Drawing one row of a report at a height of a page: its measure, its cell boxes and then
// its cells' texts (printing/LineTexts), split over horizontal pages when the cells run past
// the printable width or a cell asks for a break (on the bands of printing/ReportBands).
//
// A row is TopOffset + 45 + its tallest cell + 45 high; a row of running text is TopOffset +
// its tallest cell, its text at its top. Cells start at x 400 on every horizontal page.
// A table wider than the paper goes on over horizontal pages that end between cells, never
// inside one, so no text is cut by the paper's edge: the rows of a block are cut at the same
// places (BandPlan), a cell asking for a break starts a horizontal page, and each page after
// the first begins with the row's first cell again when that cell asks for it. Only a cell
// wider than a whole page (a day's head over its periods) is cut, and each page shows its
// part of it as a cell of that width, its text fitted there.

#include <algorithm>
#include <vector>

#include "printing/LineTexts.h"
#include "printing/ReportBands.h"
#include "printing/ReportDocument.h"

namespace dd::printing {

inline constexpr int kRowInnerGap = 45;   // above the first line and below the tallest cell
inline constexpr int kBandOverlap = 360;  // the preview's mark of a page that goes on

// y becomes the row's bottom; the row is drawn when not measureOnly and pageCounter is the
// page being drawn, on the horizontal pages of its block's plan (or of its own).
void DrawRow(const ReportRow& row, const BandPlan& plan, int& y, int pageCounter, bool measureOnly);
void DrawRow(const ReportRow& row, int& y, int pageCounter, bool measureOnly);
void DrawCellBox(int x1, int y1, int x2, int y2, int boxStyle);

// A row taller than a page in parts that each stand on a page: the first at most firstRoom
// high with the row's top offset, each later one at most laterRoom high, every cell's lines
// going on in the next part where they stopped, split between lines. Every line is in one
// part, and a part holds at least one line of a cell that has lines left, even one taller
// than its room, so that the parts end. The parts keep the row's cells, widths and flags.
std::vector<ReportRow> SplitRow(const ReportRow& row, int firstRoom, int laterRoom);

}  // namespace dd::printing
