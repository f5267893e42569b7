#pragma once
// The columns of a table on one sheet. A builder lays its table's columns out once, over all
// its rows (printing/ColumnRoom), so that they stand under each other; a table longer than a
// page then shows on each sheet only some of its rows, and a column whose widest text is on
// another sheet would keep width there that its texts on this sheet do not need while a text
// beside it is made smaller. So each sheet lays the columns of its tables out again by the
// same rule, over the rows it shows: the builder's widths are what the columns ask for, the
// texts of the sheet's rows their needs (the rows repeated as headers give headings only),
// and each horizontal page keeps its width, so the bands end where the plan says.
//
// A table is a run of touching boxed rows with the same left and right ends (a new table or
// a row set off above it begins another); its columns are those of its row with the most
// cells. A cell over several columns (a day's head over its periods) takes the sum of their
// widths, and as a heading asks each for its share of its text; a row whose cells end
// elsewhere (a row of totals) is stretched with the columns; a column no cell holds alone
// keeps its width, as does a column cut by a band's end. Where a text of the sheet is short
// of room, a first column repeated on every horizontal page keeps only what its texts on the
// sheet need (never more than it had), and every horizontal page gets what it gives up: the
// sheet's own band plan moves the later pages' ends accordingly. A table on one horizontal
// page whose texts are short of room takes the page's width it leaves unused.

#include <cstddef>
#include <vector>

#include "printing/ReportBands.h"
#include "printing/ReportDocument.h"

namespace dd::printing {

struct SheetRow {
    size_t index = 0;  // in its block
    const ReportRow* row = nullptr;
};

// The rows of one block drawn on one sheet with their columns laid out for that sheet (one
// row for each given, in the same order), and the block's bands on that sheet.
struct SheetColumns {
    std::vector<ReportRow> rows;
    BandPlan plan;
};
SheetColumns FitColumnsToSheet(const std::vector<SheetRow>& rows, const BandPlan& plan);

}  // namespace dd::printing
