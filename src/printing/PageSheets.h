#pragma once
// What the sheets of one page show, part of the layout's page plan (printing/ReportLayout.h):
// a table planned by its pages (ReportBlock::Sheets, a timetable) gets the sheets of
// the rows the page shows (printing/SheetPlanning.h) and its horizontal pages end where those
// sheets do; every other block keeps the horizontal pages of all its rows, its columns being
// laid out once by its builder. So the pages of one document may have different counts of
// horizontal pages, and each prints only its own.

#include <cstddef>
#include <map>
#include <vector>

#include "printing/ReportBands.h"
#include "printing/ReportDocument.h"
#include "printing/SheetPlanning.h"

namespace dd::printing {

struct PageSheets {
    std::map<size_t, SheetPlan> tables;  // by block
    std::map<size_t, BandPlan> bands;    // by block
    int horizontalPages = 1;
};

// The row as the sheets of a page's plan of its block's table have it: each cell over
// columns of the table (FirstColumn) as wide as they are there, a break before it where a
// sheet begins with its first column; the first cell of such a row, the names' column, as
// wide as the plan's lead; a row with no cell over the table's columns as it is. A cell over
// columns of sheets left off the page (SheetPlan::hidden) is not on the row; one over some
// of them is as wide as its shown columns.
ReportRow RowOnSheets(const ReportRow& row, const SheetPlan& plan);

// rows: the rows of the current document's blocks the page shows, by block and index;
// blockBands: the horizontal pages of every block over all its rows.
PageSheets PlanPage(const std::map<size_t, std::vector<size_t>>& rows,
                    const std::vector<BandPlan>& blockBands);

}  // namespace dd::printing
