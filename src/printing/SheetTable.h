#pragma once
// A tabular table as its builder records it for the layout, so that the layout can plan the
// sheets of every page from the rows that page shows (printing/SheetPlanning.h). The
// document holds it beside its block (ReportBlock::Sheets); nothing here plans.
//
// The table: the day of each period column and what its heading takes (PeriodColumn), the
// days' names, each object's cell in each column and each object's name, the names' column
// and the room beside it. Widths are twips.

#include <array>
#include <cstddef>
#include <vector>

#include "printing/ColumnDemand.h"

namespace dd::printing {

// A period column: its day and what it takes (its heading, or with the rows a page shows,
// their cells too). texts: what each text of the column takes on its own (a cell with a
// lesson, the heading), by which a sheet's plan is judged; none: the demand is the one text.
struct PeriodColumn {
    int day = 0;
    ColumnDemand demand;
    std::vector<ColumnDemand> texts{};
};

// Block row firstRow + i holds object i; the rows before it hold headings only.
struct SheetTable {
    std::vector<PeriodColumn> headings;  // each period column: its day and its heading
    std::array<ColumnDemand, 6> dayNames{};
    std::vector<std::vector<ColumnDemand>> objects;  // by object: its cell in each column
    std::vector<ColumnDemand> names;                 // by object: its name
    size_t firstRow = 0;
    int width = 0;      // the room of the names' column and the periods together
    int kindNames = 0;  // the kind's width for it, where the sheets keep their periods' room
    // The periods a sheet holds at the kind's widths, names and periods: a run of periods
    // takes no more sheets than at those widths.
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
    // Whether an object of the block rows [begin, end) has a lesson (rows of headings have none).
    bool lessonIn(size_t begin, size_t end) const;
};

}  // namespace dd::printing
