#include "printing/PageSheets.h"

#include <algorithm>

#include "printing/ReportDocument.h"

namespace dd::printing {

ReportRow RowOnSheets(const ReportRow& row, const SheetPlan& plan) {
    ReportRow out = row;
    const size_t count = plan.widths.size();
    bool tableRow = false;
    for (ReportColumn& cell : out.Columns) {
        if (cell.FirstColumn < 0) continue;
        tableRow = true;
        const auto first = static_cast<size_t>(cell.FirstColumn);
        const size_t end =
            std::min(count, first + static_cast<size_t>(std::max(0, cell.ColumnCount)));
        int width = 0;
        for (size_t i = first; i < end; ++i) width += plan.widths[i];
        cell.Width = width;
        cell.PageBreakBefore = plan.startsSheet(first);
    }
    // The first cell of a row over the table's columns is the names' column.
    if (tableRow && plan.lead > 0 && out.Columns[0].FirstColumn < 0)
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
