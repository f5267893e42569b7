#include "printing/PageSheets.h"

#include <algorithm>

#include "printing/ReportDocument.h"
#include "printing/ReportRowDrawing.h"

namespace dd::printing {

ReportRow RowOnSheets(const ReportRow& row, const SheetPlan& plan) {
    ReportRow out = row;
    out.Columns.clear();
    const size_t count = plan.widths.size();
    // A sheet left off the page is not there to break before: the first shown column
    // stands beside the names' column.
    size_t firstShown = 0;
    while (firstShown < count && !plan.shows(firstShown)) ++firstShown;
    bool tableRow = false;
    for (const ReportColumn& source : row.Columns) {
        if (source.FirstColumn < 0) {
            out.Columns.push_back(source);
            continue;
        }
        tableRow = true;
        const auto first = static_cast<size_t>(source.FirstColumn);
        const size_t end =
            std::min(count, first + static_cast<size_t>(std::max(0, source.ColumnCount)));
        size_t shown = end;
        int width = 0;
        for (size_t i = first; i < end; ++i) {
            if (!plan.shows(i)) continue;
            shown = std::min(shown, i);
            width += plan.widths[i];
        }
        // A cell over columns of sheets left off the page has no place on it.
        if (shown == end && first < end) continue;
        ReportColumn& cell = out.Columns.emplace_back(source);
        cell.Width = width;
        cell.PageBreakBefore = shown != firstShown && plan.startsSheet(shown);
    }
    // The first cell of a row over the table's columns is the names' column.
    if (tableRow && plan.lead > 0 && !out.Columns.empty() && out.Columns[0].FirstColumn < 0)
        out.Columns[0].Width = plan.lead;
    return out;
}

PageSheets PlanPage(const std::map<size_t, std::vector<size_t>>& rows,
                    const std::vector<BandPlan>& blockBands) {
    PageSheets page;
    const ReportDocument& doc = CurrentReport();
    for (const auto& [b, shown] : rows) {
        const ReportBlock& block = doc.Blocks[b];
        if (!block.Sheets) {
            page.bands.emplace(b, blockBands[b]);
        } else {
            const SheetPlan& sheets =
                page.tables.emplace(b, PlanPageSheets(*block.Sheets, shown)).first->second;
            std::vector<ReportRow> laidOut;
            laidOut.reserve(shown.size());
            for (size_t i : shown) laidOut.push_back(RowOnSheets(block.Rows[i], sheets));
            std::vector<const ReportRow*> pointers;
            for (const ReportRow& row : laidOut) pointers.push_back(&row);
            page.bands.emplace(b, PlanBands(pointers));
        }
        page.horizontalPages = std::max(page.horizontalPages, page.bands.at(b).bands());
    }
    return page;
}

}  // namespace dd::printing
