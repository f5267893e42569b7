#pragma once
// How the period columns of a tabular timetable go on over sheets, planned for the rows one
// page shows. Row heights do not depend on widths, so the layout knows the rows of every page
// before it gives a column its width; each page then gets the sheets its own rows need, and
// its horizontal pages are those sheets.
//
// The builder records the table (printing/SheetTable.h). The layout hands the rows of a page
// to PlanPageSheets, which plans them by one rule (PlanSheets). A run of columns goes on over
// sheets of its own: the whole row, or each day with a new page for each day. The breaks of a
// run are chosen together, as a paragraph is broken into lines by the least total badness:
// every set of breaks the run allows is judged by what the column rule makes of each of its
// sheets (LayOutColumnsOnOnePage, the name over each day's part of the sheet asking its
// columns for its share, ShareHeading), and the best is kept. A set of breaks is allowed where
//  - every sheet holds a lesson; across the row, days without a lesson may instead stand on
//    sheets of their own, which are left off the page (SheetPlan::hidden);
//  - a day's empty periods before its first lesson stand on the sheet of that lesson, those
//    after its last on the sheet of its last, and a day without a lesson stands whole;
//  - the run takes no more sheets that print than at the kind's widths (leastPeriods periods
//    a sheet);
//  - a day's name over periods without a lesson alone stands on no sheet whose texts are cut
//    or made smaller (where no set of breaks keeps this, the best of the others is kept).
// Of those the best is, in this order, the one whose sheets take the least width past their
// room (periods without a lesson keep their headings' width), of the least text cut (the
// width the cut texts miss, summed over every text: each cell of the rows, the headings and
// the days' names), of the least text made smaller (the width they miss of their full size
// beyond that), that leaves the fewest days off the page, and that prints the fewest sheets;
// of equal ones, the one that begins the fewest sheets inside a day, then the one whose
// sheets keep their spare most evenly (least sum of its squares), then the one whose earlier
// sheets hold the most.
// With a new page for each day every sheet shows one day, and a day without a lesson is left
// off the page. Only a page with no lesson at all prints something: its first sheet.
// Only the last sheet of a run keeps width its texts do not need: on the others what the rule
// leaves goes evenly to its columns.
// A table kept on one sheet (SheetTable::oneSheet) has one sheet on every page, its columns
// laid out with the names' by the column rule over the rows the page shows.
// Widths are twips. Nothing here reads the document or the printer.

#include <array>
#include <cstddef>
#include <vector>

#include "printing/ColumnRoom.h"
#include "printing/SheetTable.h"

namespace dd::printing {

struct SheetPlan {
    std::vector<int> widths;                // by column
    std::vector<size_t> starts;             // the first column of each sheet, the first sheet's 0
    bool cramped = false;                   // a shown sheet whose columns' needs pass its room
    int lead = 0;                           // the names' column beside the periods on every sheet
    std::vector<bool> hidden;               // by column: on a sheet left off the page
    bool startsSheet(size_t column) const;  // a sheet after the first begins at the column
    bool shows(size_t column) const { return column >= hidden.size() || !hidden[column]; }
    int sheets() const;  // the sheets the page prints
};

// dayNames: the demand of the name over each day's columns (1 to 5). A column's demand is
// what its texts take together; each of them is judged on its own (PeriodColumn::texts).
SheetPlan PlanSheets(const std::vector<PeriodColumn>& columns,
                     const std::array<ColumnDemand, 6>& dayNames, int room, int leastPeriods,
                     bool newPageEachDay);

// The sheets of a page that shows the given rows of the table's block (rows of headings
// count with their headings only), beside the names' column (the plan's lead) at the kind's
// width where the page's sheets, no more of them, keep the room their periods need beside
// it, else as wide as the page's names need.
SheetPlan PlanPageSheets(const SheetTable& table, const std::vector<size_t>& rows);

}  // namespace dd::printing
