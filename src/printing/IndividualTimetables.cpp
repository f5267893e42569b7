/*
 * Lays out and builds a timetable grid with one row for each period and one column for each of
 * five days. LayOutIndividual measures the texts and plans the widths; BuildIndividualGrid then
 * adds the rows with that layout. Both clamp the periods alike and take their cell lines from
 * AddIndividualCellLines, so what is measured is what is printed. They must get the same grid,
 * range and options, or the measured table no longer matches the rows.
 */
#include <algorithm>
#include <vector>

#include "core/MGlavni.h"
#include "core/Tables.h"
#include "printing/ColumnRoom.h"
#include "printing/ReportDocument.h"
#include "printing/TimetableBuilder.h"
#include "printing/TimetableCells.h"

namespace dd::printing {
namespace {

// The kind's widths: the period names' column and each day's.
constexpr int kIndividualRowHeadWidth = 1650;
constexpr int kIndividualDayWidth = 1800;

}  // namespace

IndividualLayout LayOutIndividual(const CellGrid& grid, int first, int last,
                                  const TimetableOptions& o, const QString& firstCellText) {
    IndividualLayout layout;
    layout.widths = {kIndividualRowHeadWidth};
    layout.widths.insert(layout.widths.end(), 5, kIndividualDayWidth);
    const int room = PageColumnRoom();
    // Without room the layout keeps the fixed widths and has no table, which BuildIndividualGrid
    // takes as the sign to set no spans or sheets.
    if (room <= 0) return layout;
    auto table = std::make_shared<SheetTable>();
    table->oneSheet = true;
    table->width = room;
    AddColumnText(table->namesHeading, firstCellText, timetable::kTableHeader, true, true);
    table->namesHeading.want = kIndividualRowHeadWidth;
    for (int d = 1; d <= 5; ++d) {
        PeriodColumn column{d, {}};
        AddColumnText(column.demand, core::DayNames(d), timetable::kTableHeader, true, true);
        column.demand.want = kIndividualDayWidth;
        table->headings.push_back(column);
    }
    // Keeps the index into the grid within 0 and kLastPeriod: a first of -1 starts at 0.
    for (int p = std::max(first, 0); p <= std::min(last, timetable::kLastPeriod); ++p) {
        table->names.emplace_back();
        AddColumnText(table->names.back(), PeriodText(o.periodNames, p), timetable::kRowHeader,
                      true);
        std::vector<ColumnDemand> cells(5);
        for (int d = 1; d <= 5; ++d) {
            ColumnTexts out(cells[static_cast<size_t>(d - 1)]);
            AddIndividualCellLines(out, grid[p][d], o);
        }
        table->objects.push_back(std::move(cells));
    }
    // The document's own widths, which the exports read: the columns over every row.
    std::vector<size_t> every(table->objects.size());
    // Lists every row index, 0, 1, 2 and so on, so that the plan covers the whole table and not
    // one page's rows.
    for (size_t i = 0; i < every.size(); ++i) every[i] = i;
    const SheetPlan whole = PlanPageSheets(*table, every);
    layout.widths = {whole.lead};
    layout.widths.insert(layout.widths.end(), whole.widths.begin(), whole.widths.end());
    layout.table = std::move(table);
    return layout;
}

void BuildIndividualGrid(const CellGrid& grid, int first, int last, const TimetableOptions& o,
                         const IndividualLayout& layout) {
    // A layout with too few widths falls back to the fixed ones: 1650 for the names, 1800 for a
    // day.
    const auto width = [&](int i) {
        if (i < static_cast<int>(layout.widths.size()))
            return layout.widths[static_cast<size_t>(i)];
        return i == 0 ? kIndividualRowHeadWidth : kIndividualDayWidth;
    };
    // Must run before the first AddRow: it notes the index the next row will get, so that the
    // table's first measured period belongs to that row. The table is shared, so it can be changed
    // through the const layout.
    if (layout.table) layout.table->firstRow = static_cast<size_t>(CurrentRowIndex() + 1);
    for (int p = std::max(first, 0); p <= std::min(last, timetable::kLastPeriod); ++p) {
        AddRow(0, false, false, false);
        AddColumn(timetable::kBoxHead, width(0), true, false);
        AddLine(timetable::kLineHeight, 0);
        AddItem(PeriodText(o.periodNames, p), timetable::kRowHeader, true, 0, 0);
        for (int d = 1; d <= 5; ++d) {
            AddColumn(timetable::kBoxCell, width(d), false, false);
            // Spans count the day columns from 0, without the names' column, so day 1 is column 0.
            if (layout.table) SetColumnSpan(d - 1, 1);
            DocumentLines out;
            AddIndividualCellLines(out, grid[p][d], o);
        }
    }
    if (layout.table) SetBlockSheets(layout.table);
}

}  // namespace dd::printing
