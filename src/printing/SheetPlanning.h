#pragma once
// How the period columns of a tabular timetable go on over sheets, planned for the rows one
// page shows. Row heights do not depend on widths, so the layout knows the rows of every page
// before it gives a column its width; each page then gets the sheets its own rows need, and
// its horizontal pages are those sheets.
//
// The builder records the table (SheetTable): the day of each period column, what its heading
// and each object's cell in it take (ColumnDemand), the days' names, the names' column and the
// room beside it. The layout hands the rows of a page to PlanPageSheets, which plans them by
// one rule (PlanSheets):
//  - a column without a lesson in those rows takes its heading's width; the first column of a
//    day on a sheet also asks for its share of the day's name (ShareHeading), so that the name
//    is a text like any other;
//  - a sheet takes columns while their needs fit its room beside each other, and at least
//    leastPeriods of them (the count a sheet holds at the kind's widths) unless its run of
//    columns ends first; a run is the whole row, or each day with a new page for each day;
//  - a column without a lesson never starts a sheet: it stands beside the columns before it,
//    even where a text there must then be made smaller; only where the sheet cannot hold it
//    even with those at their least widths (or the kind's, where less) does the sheet end
//    before its last column with a lesson instead. With a new page
//    for each day, a day without a lesson stands beside the day before it (or, where none is
//    before, the day after it) where it takes no sheet more there;
//  - a sheet whose columns hold no lesson in those rows (a day without one that could stand
//    beside no sheet before it without a sheet more) is left off the page: its columns are
//    not shown (SheetPlan::hidden), so that no sheet of the page is paper without a lesson;
//    only a page with no lesson at all keeps its first sheet, so that something prints;
//  - each sheet's columns are then laid out in the room by the column rule
//    (LayOutColumnsOnOnePage). Only the last sheet of a run keeps width its texts do not
//    need: on the others what the rule leaves goes evenly to its columns.
// A table kept on one sheet (SheetTable::oneSheet) has one sheet on every page, its columns
// laid out with the names' by the column rule over the rows the page shows.
// Widths are twips. Nothing here reads the document or the printer.

#include <array>
#include <cstddef>
#include <vector>

#include "printing/ColumnRoom.h"

namespace dd::printing {

struct PeriodColumn {
    int day = 0;
    ColumnDemand demand;
};

struct SheetPlan {
    std::vector<int> widths;                // by column
    std::vector<size_t> starts;             // the first column of each sheet, the first sheet's 0
    bool cramped = false;                   // a sheet whose columns' needs pass its room
    int lead = 0;                           // the names' column beside the periods on every sheet
    std::vector<bool> hidden;               // by column: on a sheet left off the page
    bool startsSheet(size_t column) const;  // a sheet after the first begins at the column
    bool shows(size_t column) const { return column >= hidden.size() || !hidden[column]; }
    int sheets() const;  // the sheets the page prints
};

// dayNames: the demand of the name over each day's columns (1 to 5).
SheetPlan PlanSheets(const std::vector<PeriodColumn>& columns,
                     const std::array<ColumnDemand, 6>& dayNames, int room, int leastPeriods,
                     bool newPageEachDay);

// A tabular table as its builder records it for the layout. Block row firstRow + i holds
// object i; the rows before it hold headings only.
struct SheetTable {
    std::vector<PeriodColumn> headings;  // each period column: its day and its heading
    std::array<ColumnDemand, 6> dayNames{};
    std::vector<std::vector<ColumnDemand>> objects;  // by object: its cell in each column
    std::vector<ColumnDemand> names;                 // by object: its name
    size_t firstRow = 0;
    int width = 0;      // the room of the names' column and the periods together
    int kindNames = 0;  // the kind's width for it, where the sheets keep their periods' room
    int leastPeriods = 1;
    bool newPageEachDay = false;
    // The table stays on one sheet (an individual timetable: the names' column is the periods',
    // its columns the days, its rows the periods): on each page its columns and the names' are
    // laid out together by the column rule over the rows the page shows, headings included,
    // within the room, each at the width it asks (want) while the room holds them all.
    bool oneSheet = false;
    ColumnDemand namesHeading;  // the heading over the names' column, with its own width
    // The block row after the last object with a lesson (firstRow where none has one).
    size_t lessonRowsEnd() const;
};

// The sheets of a page that shows the given rows of the table's block (rows of headings
// count with their headings only), beside the names' column (the plan's lead) at the kind's
// width where the page's sheets, no more of them, keep the room their periods need beside
// it, else as wide as the page's names need.
SheetPlan PlanPageSheets(const SheetTable& table, const std::vector<size_t>& rows);

}  // namespace dd::printing
