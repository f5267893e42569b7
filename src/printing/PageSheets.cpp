#include "printing/PageSheets.h"

#include <algorithm>

#include "printing/ReportDocument.h"

namespace dd::printing {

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
