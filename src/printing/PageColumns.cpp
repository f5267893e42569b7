#include "printing/PageColumns.h"

#include <QString>
#include <algorithm>
#include <cmath>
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
// leave goes to those with content, the narrowest first.
std::vector<int> fillBand(const std::vector<ColumnDemand>& demands, int room) {
    std::vector<int> widths = LayOutColumnsOnOnePage(demands, room);
    int left = room - std::accumulate(widths.begin(), widths.end(), 0);
    if (left <= 0) return widths;
    std::vector<size_t> filled;
    for (size_t k = 0; k < demands.size(); ++k)
        if (demands[k].content) filled.push_back(k);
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

struct Column {
    int x1 = 0;
    int x2 = 0;
    bool alone = false;  // some cell holds it alone
    ColumnDemand demand;
};

// The columns of the table rows [first, last) laid out again on each band; the rows get
// their cells' new widths. Where the table goes on over horizontal pages and lead is set, its
// repeated first column may give up width, which widens every band (the first beside it), and
// the ends of the later bands in plan move accordingly.
void fitTable(std::vector<ReportRow>& rows, size_t first, size_t last, BandPlan& plan, bool lead) {
    // The columns are those of the row with the most cells; a row whose cells end elsewhere
    // (a row of totals) is stretched with them.
    size_t finest = first;
    for (size_t r = first; r < last; ++r)
        if (rows[r].Columns.size() > rows[finest].Columns.size()) finest = r;
    const std::vector<int> edges = edgesOf(rows[finest]);
    std::vector<Column> columns(edges.size() - 1);
    for (size_t c = 0; c + 1 < edges.size(); ++c) {
        columns[c].x1 = edges[c];
        columns[c].x2 = edges[c + 1];
        columns[c].demand.want = edges[c + 1] - edges[c];
    }
    const auto onEdge = [&](int x) { return std::binary_search(edges.begin(), edges.end(), x); };
    const auto indexOf = [&](int x) {
        return static_cast<size_t>(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin());
    };
    for (size_t r = first; r < last; ++r) {
        const std::vector<int> x = edgesOf(rows[r]);
        if (!std::all_of(x.begin(), x.end(), onEdge)) continue;
        for (size_t i = 0; i < rows[r].Columns.size(); ++i) {
            const size_t a = indexOf(x[i]);
            const size_t b = indexOf(x[i + 1]);
            if (b == a + 1) {
                columns[a].alone = true;
                addCell(columns[a].demand, rows[r].Columns[i], rows[r].RepeatAsHeader);
                continue;
            }
            // A heading over several columns (a day's name over its periods) asks each of
            // them for its share.
            if (b <= a + 1 || !rows[r].RepeatAsHeader) continue;
            ColumnDemand over;
            addCell(over, rows[r].Columns[i], true);
            const int n = static_cast<int>(b - a);
            for (size_t c = a; c < b; ++c) {
                columns[c].demand.need = std::max(columns[c].demand.need, (over.need + n - 1) / n);
                columns[c].demand.least =
                    std::max(columns[c].demand.least, (over.least + n - 1) / n);
            }
        }
    }
    const ReportColumn& firstCell = rows[first].Columns.front();
    const bool repeated = plan.bands() > 1 && plan.repeatFirst && firstCell.RepeatFirstColumn;
    const int leadEnd = kRowLeft + firstCell.Width;
    const auto isLead = [&](const Column& col) { return repeated && col.x2 <= leadEnd; };
    // Where a text of the sheet is short of room, the repeated first column keeps only what
    // its own texts on the sheet need, never more than it had, and every horizontal page
    // after the first gets what it gives up.
    int given = 0;
    if (repeated && lead && columns.front().alone) {
        const bool anyShort = std::any_of(columns.begin(), columns.end(), [&](const Column& c) {
            return c.alone && !isLead(c) && c.demand.need > c.demand.want;
        });
        Column& front = columns.front();
        const int kept = std::min(front.demand.want, front.demand.need);
        if (anyShort && kept > 0 && kept < front.demand.want) {
            given = front.demand.want - kept;
            front.x2 = front.x1 + kept;
        }
    }
    bool changed = given > 0;
    std::vector<int> growth(static_cast<size_t>(plan.bands()) + 1, 0);
    for (int band = 1; band <= plan.bands(); ++band) {
        const int low = plan.cuts[static_cast<size_t>(band - 1)];
        const int high = plan.cuts[static_cast<size_t>(band)];
        std::vector<size_t> shared;
        std::vector<ColumnDemand> demands;
        int asked = 0;
        for (size_t c = 0; c < columns.size(); ++c) {
            const Column& col = columns[c];
            if (!col.alone || isLead(col) || col.x1 < low || (col.x2 > high && band < plan.bands()))
                continue;
            shared.push_back(c);
            demands.push_back(col.demand);
            asked += col.demand.want;
        }
        int room = asked + given;
        // A table on one horizontal page whose texts are short of room may take the page's
        // width its table leaves unused.
        if (plan.bands() == 1 && lead &&
            std::any_of(demands.begin(), demands.end(),
                        [](const ColumnDemand& d) { return d.need > d.want; }))
            room += std::max(0, PageColumnRoom() - (edges.back() - edges.front()));
        const std::vector<int> widths = fillBand(demands, room);
        // A band that cannot take what the first column gave keeps its columns (the first
        // one then ends that much sooner).
        if (shared.empty() || std::accumulate(widths.begin(), widths.end(), 0) != room) {
            if (band == 1) growth[1] = -given;
            continue;
        }
        for (size_t k = 0; k < shared.size(); ++k) {
            Column& col = columns[shared[k]];
            changed = changed || widths[k] != col.demand.want;
            col.x2 = col.x1 + widths[k];
        }
        growth[static_cast<size_t>(band)] = room - asked - (band == 1 ? given : 0);
    }
    if (!changed) return;
    // The new edges, each column after the one before it.
    std::vector<int> moved{edges.front()};
    for (const Column& col : columns) moved.push_back(moved.back() + (col.x2 - col.x1));
    // Where an edge of the old columns lies now: between the new edges of its column, in
    // the same proportion.
    const auto movedTo = [&](int x) {
        const size_t c = std::min(indexOf(x), edges.size() - 1);
        if (edges[c] == x) return moved[c];
        if (c == 0) return moved[0] + (x - edges[0]);
        const double part = static_cast<double>(x - edges[c - 1]) / (edges[c] - edges[c - 1]);
        return moved[c - 1] + static_cast<int>(std::lround(part * (moved[c] - moved[c - 1])));
    };
    for (size_t r = first; r < last; ++r) {
        const std::vector<int> x = edgesOf(rows[r]);
        for (size_t i = 0; i < rows[r].Columns.size(); ++i)
            rows[r].Columns[i].Width = movedTo(x[i + 1]) - movedTo(x[i]);
    }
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
            if (rows[last].NewTable || rows[last].TopOffset != 0) break;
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
