#pragma once
// The band geometry of a report: where the horizontal pages of a table wider than the paper
// end, what part of a row each of them shows, and the count of horizontal pages of the whole
// document. Drawing and counting share it, so a sheet shows what the count promised.
//
// A table wider than the paper goes on over horizontal pages that end between cells, never
// inside one, so no text is cut by the paper's edge: the rows of a block are cut at the same
// places (BandPlan), a cell asking for a break starts a horizontal page, and each page after
// the first begins with the row's first cell again when that cell asks for it. Only a cell
// wider than a whole page (a day's head over its periods) is cut, and each page shows its
// part of it as a cell of that width.

#include <algorithm>
#include <vector>

#include "printing/ReportDocument.h"

namespace dd::printing {

inline constexpr int kRowLeft = 400;

// Where the horizontal pages of a table end, in the run of its rows' cells from x 400 as if
// the paper had no edge: horizontal page k shows the part from cuts[k - 1] to cuts[k], after
// the repeated first column (lead wide) on every page but the first; a first column that
// leaves no room beside it on the page is not repeated.
struct BandPlan {
    int lead = 0;
    bool repeatFirst = true;
    std::vector<int> cuts;
    int bands() const { return std::max(1, static_cast<int>(cuts.size()) - 1); }
};
BandPlan PlanBands(const ReportBlock& block);
BandPlan PlanBands(const std::vector<const ReportRow*>& rows);

// The places of a row's cells on a band. A cell cut by a band's edge shows only its part on
// that band, as a cell of that part's width.
struct BandPlacement {
    int cell;
    int x;
    int width;
};
std::vector<BandPlacement> PlaceOnBand(const ReportRow& row, const BandPlan& plan, int band);

}  // namespace dd::printing
