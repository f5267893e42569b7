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

std::vector<int> IndividualGridWidths(const CellGrid& grid, int first, int last,
                                      const TimetableOptions& o, const QString& firstCellText) {
    std::vector<int> kind{kIndividualRowHeadWidth};
    kind.insert(kind.end(), 5, kIndividualDayWidth);
    const int room = PageColumnRoom();
    if (room <= 0) return kind;
    std::vector<ColumnDemand> columns(6);
    AddColumnText(columns[0], firstCellText, timetable::kTableHeader, true, true);
    for (int d = 1; d <= 5; ++d)
        AddColumnText(columns[static_cast<size_t>(d)], core::DayNames(d), timetable::kTableHeader, true,
                      true);
    for (int p = std::max(first, 0); p <= std::min(last, timetable::kLastPeriod); ++p) {
        AddColumnText(columns[0], PeriodText(o.periodNames, p), timetable::kRowHeader, true);
        for (int d = 1; d <= 5; ++d) {
            ColumnTexts out(columns[static_cast<size_t>(d)]);
            AddIndividualCellLines(out, grid[p][d], o);
        }
    }
    for (size_t i = 0; i < columns.size(); ++i) columns[i].want = kind[i];
    return LayOutColumnsOnOnePage(columns, room);
}

void BuildIndividualGrid(const CellGrid& grid, int first, int last, const TimetableOptions& o,
                         const std::vector<int>& widths) {
    const auto width = [&](int i) {
        if (i < static_cast<int>(widths.size())) return widths[static_cast<size_t>(i)];
        return i == 0 ? kIndividualRowHeadWidth : kIndividualDayWidth;
    };
    for (int p = std::max(first, 0); p <= std::min(last, timetable::kLastPeriod); ++p) {
        AddRow(0, false, false, false);
        AddColumn(timetable::kBoxHead, width(0), true, false);
        AddLine(timetable::kLineHeight, 0);
        AddItem(PeriodText(o.periodNames, p), timetable::kRowHeader, true, 0, 0);
        for (int d = 1; d <= 5; ++d) {
            AddColumn(timetable::kBoxCell, width(d), false, false);
            DocumentLines out;
            AddIndividualCellLines(out, grid[p][d], o);
        }
    }
}

}  // namespace dd::printing
