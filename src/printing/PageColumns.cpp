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

// The widths of a band's columns, filling it: what the columns without content on this sheet
// leave goes to those with content, the narrowest first; never to a repeated first column
// (kept is its index, or none), which stays within its width.
std::vector<int> fillBand(const std::vector<ColumnDemand>& demands, int room, size_t kept) {
    std::vector<int> widths = LayOutColumnsOnOnePage(demands, room);
    int left = room - std::accumulate(widths.begin(), widths.end(), 0);
    if (left <= 0) return widths;
    std::vector<size_t> filled;
    for (size_t k = 0; k < demands.size(); ++k)
        if (demands[k].content && k != kept) filled.push_back(k);
    if (filled.empty()) return widths;
    while (left > 0) {
        // Raise the narrowest to the next width up, or share what is left among them.
        int lowest = widths[filled.front()];
        for (size_t k : filled) lowest = std::min(lowest, widths[k]);
        std::vector<size_t> at;
        int next = lowest + left;
        for (size_t k : filled) {
            if (widths[k] == lowest)
                at.push_back(k);
            else
                next = std::min(next, widths[k]);
        }
        const int step = std::max(1, std::min(next - lowest, left / static_cast<int>(at.size())));
        for (size_t k : at) {
            if (left == 0) break;
            const int taken = std::min(step, left);
            widths[k] += taken;
            left -= taken;
        }
    }
    return widths;
}

constexpr size_t kNone = static_cast<size_t>(-1);

struct Column {
    int x1 = 0;
    int x2 = 0;
    bool alone = false;  // some cell holds it alone
    ColumnDemand demand;
};

// The columns of the table rows [first, last) laid out again on each band; the rows get
// their cells' new widths. Where the table goes on over horizontal pages and lead is set, its
// repeated first column is laid out with the first band, never wider than it was, and what it
// gives up widens each later band, whose end in plan moves accordingly.
void fitTable(std::vector<ReportRow>& rows, size_t first, size_t last, BandPlan& plan,
              bool lead) {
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
    const ReportColumn& firstCell = rows[first].Columns.front();
    const bool repeated = plan.bands() > 1 && plan.repeatFirst && firstCell.RepeatFirstColumn;
    const int leadEnd = kRowLeft + firstCell.Width;
    if (repeated && lead) {
        ColumnDemand& d = columns.front().demand;
        d.need = std::min(d.need, d.want);
        d.least = std::min(d.least, d.want);
        if (!d.content) d.content = d.need > 0;
    }
    bool changed = false;
    int given = 0;  // what the first column gave up on the first band
    std::vector<int> growth(static_cast<size_t>(plan.bands()) + 1, 0);
    for (int band = 1; band <= plan.bands(); ++band) {
        const int low = plan.cuts[static_cast<size_t>(band - 1)];
        const int high = plan.cuts[static_cast<size_t>(band)];
        std::vector<size_t> shared;
        std::vector<ColumnDemand> demands;
        int asked = 0;
        for (size_t c = 0; c < columns.size(); ++c) {
            const Column& col = columns[c];
            if (!col.alone || col.x1 < low || (col.x2 > high && band < plan.bands())) continue;
            if (repeated && col.x2 <= leadEnd && !(lead && band == 1)) continue;
            shared.push_back(c);
            demands.push_back(col.demand);
            asked += col.demand.want;
        }
        const int room = asked + (band > 1 ? given : 0);
        const bool leadHere = repeated && lead && band == 1 && !shared.empty() && shared.front() == 0;
        const std::vector<int> widths = fillBand(demands, room, leadHere ? 0 : kNone);
        if (shared.empty() || std::accumulate(widths.begin(), widths.end(), 0) != room) continue;
        for (size_t k = 0; k < shared.size(); ++k) {
            Column& col = columns[shared[k]];
            changed = changed || widths[k] != col.demand.want;
            col.x2 = col.x1 + widths[k];
        }
        growth[static_cast<size_t>(band)] = room - asked;
        if (repeated && lead && band == 1) given = columns.front().demand.want - columns.front().x2 + columns.front().x1;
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
    if (given == 0) return;
    int moves = 0;
    for (size_t k = 1; k < plan.cuts.size(); ++k) {
        moves += growth[std::min(k, growth.size() - 1)];
        plan.cuts[k] += moves;
    }
    plan.lead -= given;
}

}  // namespace

SheetColumns FitColumnsToSheet(const std::vector<SheetRow>& sheetRows, const BandPlan& plan) {
    SheetColumns sheet;
    sheet.plan = plan;
    std::vector<ReportRow>& rows = sheet.rows;
    rows.reserve(sheetRows.size());
    for (const SheetRow& r : sheetRows) rows.push_back(*r.row);
    std::vector<std::pair<size_t, size_t>> tables;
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
        tables.emplace_back(first, last);
        first = last;
    }
    // The bands' ends move only for a sheet that shows one table of the block.
    for (const auto& [first, last] : tables)
        fitTable(rows, first, last, sheet.plan, tables.size() == 1);
    return sheet;
}

}  // namespace dd::printing
