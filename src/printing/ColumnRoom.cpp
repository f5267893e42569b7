#include "printing/ColumnRoom.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "printing/ReportBands.h"
#include "printing/ReportPageState.h"
#include "printing/TextMeasure.h"

namespace dd::printing {
namespace {

// Widths between low and high, every one at one level where its bounds allow, that add up
// to total (which lies between the sums of the bounds). The twips a level cannot split go to
// the leftmost columns that can still take one.
std::vector<int> level(const std::vector<int>& low, const std::vector<int>& high, int total) {
    const size_t n = low.size();
    const auto sumAt = [&](long long l) {
        long long sum = 0;
        for (size_t i = 0; i < n; ++i) sum += std::clamp<long long>(l, low[i], high[i]);
        return sum;
    };
    long long lo = 0;
    long long hi = 0;
    for (size_t i = 0; i < n; ++i) hi = std::max<long long>(hi, high[i]);
    // The highest level whose widths do not pass the total.
    while (lo < hi) {
        const long long mid = (lo + hi + 1) / 2;
        if (sumAt(mid) <= total)
            lo = mid;
        else
            hi = mid - 1;
    }
    std::vector<int> widths(n);
    long long left = total;
    for (size_t i = 0; i < n; ++i) {
        widths[i] = static_cast<int>(std::clamp<long long>(lo, low[i], high[i]));
        left -= widths[i];
    }
    for (size_t i = 0; i < n && left > 0; ++i) {
        if (widths[i] != lo || widths[i] >= high[i]) continue;
        ++widths[i];
        --left;
    }
    return widths;
}

int sum(const std::vector<int>& values) {
    return std::accumulate(values.begin(), values.end(), 0);
}

}  // namespace

void AddColumnText(ColumnDemand& column, const QString& text, int textStyle, bool padding,
                   bool heading) {
    if (text.trimmed().isEmpty()) return;
    column.need = std::max(column.need, MeasureBoxedItemWidth(text, textStyle, padding));
    column.least = std::max(column.least, MeasureLeastBoxedItemWidth(text, textStyle, padding));
    if (!heading) column.content = true;
}

void ShareHeading(std::vector<ColumnDemand>& columns, size_t begin, size_t end,
                  const ColumnDemand& heading) {
    end = std::min(end, columns.size());
    if (begin >= end) return;
    std::vector<size_t> takers;
    for (size_t i = begin; i < end; ++i)
        if (columns[i].content) takers.push_back(i);
    if (takers.empty())
        for (size_t i = begin; i < end; ++i) takers.push_back(i);
    // A column without content is as wide as its heading: its need is its least width too.
    const auto leastOf = [](const ColumnDemand& c) {
        return c.content ? std::min(c.least, c.need) : c.need;
    };
    const auto raise = [&](int missing, auto&& field) {
        const int n = static_cast<int>(takers.size());
        for (int k = 0; k < n && missing > 0; ++k) {
            const int share = (missing + n - k - 1) / (n - k);
            field(columns[takers[static_cast<size_t>(k)]], share);
            missing -= share;
        }
    };
    int need = 0;
    for (size_t i = begin; i < end; ++i) need += columns[i].need;
    raise(heading.need - need, [](ColumnDemand& c, int share) { c.need += share; });
    int least = 0;
    for (size_t i = begin; i < end; ++i) least += leastOf(columns[i]);
    raise(heading.least - least,
          [&](ColumnDemand& c, int share) { c.least = std::min(c.need, leastOf(c) + share); });
}

std::vector<int> LayOutColumns(const std::vector<ColumnDemand>& columns, int room) {
    // A column without content takes its heading's width; the others share what it leaves.
    std::vector<size_t> shared;
    std::vector<int> widths(columns.size(), 0);
    std::vector<int> least, need, wanted;
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnDemand& c = columns[i];
        if (!c.content) {
            widths[i] = c.need;
            room -= c.need;
            continue;
        }
        shared.push_back(i);
        need.push_back(c.need);
        least.push_back(std::min(c.least, c.need));
        wanted.push_back(c.wanted());
    }
    std::vector<int> got;
    if (sum(wanted) <= room)
        got = wanted;
    else if (sum(need) <= room)
        got = level(need, wanted, room);
    else if (sum(least) <= room)
        got = level(least, need, room);
    else
        got = least;
    for (size_t k = 0; k < shared.size(); ++k) widths[shared[k]] = got[k];
    return widths;
}

std::vector<int> LayOutColumnsOnOnePage(std::vector<ColumnDemand> columns, int room) {
    int least = 0;
    for (const ColumnDemand& c : columns) least += c.content ? std::min(c.least, c.need) : c.need;
    // Below the least widths every text is made smaller to its least size before any is cut:
    // no column keeps more than its least width while the others share the rest fairly.
    if (least > room)
        for (ColumnDemand& c : columns) {
            if (c.content) c.need = std::min(c.least, c.need);
            c.least = 0;
        }
    return LayOutColumns(columns, room);
}

std::vector<int> LayOutList(std::vector<ColumnDemand> columns, const std::vector<ColumnSpan>& spans,
                            int room) {
    for (const ColumnSpan& span : spans) ShareHeading(columns, span.begin, span.end, span.heading);
    if (room <= 0) return LayOutColumns(columns, room);
    return LayOutColumnsOnOnePage(std::move(columns), room);
}

int SpanWidth(const std::vector<int>& widths, size_t begin, size_t end) {
    end = std::min(end, widths.size());
    if (begin >= end) return 0;
    return std::accumulate(widths.begin() + static_cast<std::ptrdiff_t>(begin),
                           widths.begin() + static_cast<std::ptrdiff_t>(end), 0);
}

int PageColumnRoom() {
    const int width = static_cast<int>(std::floor(PrinterScaleWidth()));
    return std::max(0, width - 2 * kRowLeft);
}

}  // namespace dd::printing
