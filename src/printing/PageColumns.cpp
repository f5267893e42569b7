#include "printing/PageColumns.h"

#include <QString>
#include <algorithm>
#include <numeric>

#include "printing/ColumnRoom.h"
#include "printing/LineTexts.h"

namespace dd::printing {
namespace {

// Where the cells of a row begin and end, from the rows' left edge on.
std::vector<int> edgesOf(const ReportRow& row) {
    std::vector<int> x{kRowLeft};
    for (const ReportColumn& cell : row.Columns) x.push_back(x.back() + cell.Width);
    return x;
}

// A row of a table: every cell boxed and of some width.
bool tableRow(const ReportRow& row) {
    if (row.Columns.empty()) return false;
    return std::all_of(row.Columns.begin(), row.Columns.end(),
                       [](const ReportColumn& c) { return c.BoxStyle > 0 && c.Width >= 0; });
}

// What a cell's lines need, each line its texts side by side, as the builders measure it.
void addCell(ColumnDemand& column, const ReportColumn& cell, bool heading) {
    for (const ReportLine& line : cell.Lines) {
        int need = 0;
        int least = 0;
        for (const ReportItem& item : line.Items) {
            const QString text = PrintForm(item.Value).measured;
            if (text.trimmed().isEmpty()) continue;
            need += MeasureBoxedItemWidth(text, item.TextStyle, item.Padding);
            least += MeasureLeastBoxedItemWidth(text, item.TextStyle, item.Padding);
            if (!heading) column.content = true;
        }
        column.need = std::max(column.need, need);
        column.least = std::max(column.least, least);
    }
}

struct Column {
    int x1 = 0;
    int x2 = 0;
    bool alone = false;  // some cell holds it alone
    ColumnDemand demand;
};

// The columns of the table rows [first, last) lay out again on each band; the rows get their
// cells' new widths.
void fitTable(std::vector<ReportRow>& rows, size_t first, size_t last, const BandPlan& plan) {
    std::vector<int> edges;
    for (size_t r = first; r < last; ++r) {
        const std::vector<int> x = edgesOf(rows[r]);
        edges.insert(edges.end(), x.begin(), x.end());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Column> columns(edges.size() - 1);
    for (size_t c = 0; c + 1 < edges.size(); ++c) {
        columns[c].x1 = edges[c];
        columns[c].x2 = edges[c + 1];
        columns[c].demand.want = edges[c + 1] - edges[c];
    }
    const auto indexOf = [&](int x) {
        return static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin());
    };
    for (size_t r = first; r < last; ++r) {
        const std::vector<int> x = edgesOf(rows[r]);
        for (size_t i = 0; i < rows[r].Columns.size(); ++i) {
            const size_t a = indexOf(x[i]);
            const size_t b = indexOf(x[i + 1]);
            if (b != a + 1) continue;
            columns[a].alone = true;
            addCell(columns[a].demand, rows[r].Columns[i], rows[r].RepeatAsHeader);
        }
    }
    // A repeated first column is laid out with the first band's and stands on the later
    // ones at the width it got there.
    bool changed = false;
    for (int band = 1; band <= plan.bands(); ++band) {
        const int low = plan.cuts[static_cast<size_t>(band - 1)];
        const int high = plan.cuts[static_cast<size_t>(band)];
        std::vector<size_t> shared;
        std::vector<ColumnDemand> demands;
        int room = 0;
        for (size_t c = 0; c < columns.size(); ++c) {
            const Column& col = columns[c];
            if (!col.alone || col.x1 < low || (col.x2 > high && band < plan.bands()))
                continue;
            shared.push_back(c);
            demands.push_back(col.demand);
            room += col.demand.want;
        }
        const std::vector<int> widths = LayOutColumnsOnOnePage(demands, room);
        if (std::accumulate(widths.begin(), widths.end(), 0) != room) continue;
        for (size_t k = 0; k < shared.size(); ++k) {
            Column& col = columns[shared[k]];
            changed = changed || widths[k] != col.demand.want;
            col.x2 = col.x1 + widths[k];
        }
    }
    if (!changed) return;
    // The new edges, each column after the one before it.
    std::vector<int> moved{edges.front()};
    for (const Column& col : columns) moved.push_back(moved.back() + (col.x2 - col.x1));
    for (size_t r = first; r < last; ++r) {
        const std::vector<int> x = edgesOf(rows[r]);
        for (size_t i = 0; i < rows[r].Columns.size(); ++i)
            rows[r].Columns[i].Width = moved[indexOf(x[i + 1])] - moved[indexOf(x[i])];
    }
}

}  // namespace

std::vector<ReportRow> FitColumnsToSheet(const std::vector<SheetRow>& sheetRows,
                                         const BandPlan& plan) {
    std::vector<ReportRow> rows;
    rows.reserve(sheetRows.size());
    for (const SheetRow& r : sheetRows) rows.push_back(*r.row);
    for (size_t first = 0; first < rows.size();) {
        if (!tableRow(rows[first])) {
            ++first;
            continue;
        }
        const std::vector<int> ends = edgesOf(rows[first]);
        size_t last = first + 1;
        while (last < rows.size() && tableRow(rows[last])) {
            const std::vector<int> x = edgesOf(rows[last]);
            if (x.front() != ends.front() || x.back() != ends.back()) break;
            ++last;
        }
        fitTable(rows, first, last, plan);
        first = last;
    }
    return rows;
}

}  // namespace dd::printing
