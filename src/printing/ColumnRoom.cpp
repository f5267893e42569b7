#include "printing/ColumnRoom.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "printing/ReportBands.h"
#include "printing/ReportPageState.h"

namespace dd::printing {
namespace {

// What the neighbours' texts leave empty goes to a column short of its need, the nearest
// neighbour first; a neighbour gives only what its own texts do not need.
void shareNeighbours(std::vector<int>& widths, const std::vector<int>& needs, int count) {
    std::vector<int> spare(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) spare[i] = std::max(0, widths[i] - needs[i]);
    for (int i = 0; i < count; ++i) {
        int missing = needs[i] - widths[i];
        for (int d = 1; d < count && missing > 0; ++d) {
            for (int j : {i - d, i + d}) {
                if (j < 0 || j >= count || missing <= 0) continue;
                const int taken = std::min(missing, spare[j]);
                spare[j] -= taken;
                widths[j] -= taken;
                widths[i] += taken;
                missing -= taken;
            }
        }
    }
}

// The page's unused width goes to the columns still short, in even shares, so that no
// column left of another takes it all; the twips an even share cannot split go from the left.
void shareUnused(std::vector<int>& widths, const std::vector<int>& needs, int count, int unused) {
    while (unused > 0) {
        std::vector<int> shortOnes;
        for (int i = 0; i < count; ++i)
            if (widths[i] < needs[i]) shortOnes.push_back(i);
        if (shortOnes.empty()) return;
        const int share = unused / static_cast<int>(shortOnes.size());
        for (int i : shortOnes) {
            const int taken = std::min(needs[i] - widths[i], std::max(share, 1));
            widths[i] += taken;
            unused -= taken;
            if (unused == 0) return;
        }
    }
}

}  // namespace

int PageColumnRoom() {
    const int width = static_cast<int>(std::floor(PrinterScaleWidth()));
    return std::max(0, width - 2 * kRowLeft);
}

std::vector<int> FitColumns(std::vector<int> widths, const std::vector<int>& needs, int room) {
    const int count = static_cast<int>(std::min(widths.size(), needs.size()));
    shareNeighbours(widths, needs, count);
    const int used = std::accumulate(widths.begin(), widths.end(), 0);
    shareUnused(widths, needs, count, room - used);
    return widths;
}

int FitEqualColumns(int width, int need, int count, int room) {
    if (count < 1) return width;
    return std::max(width, std::min(need, room / count));
}

}  // namespace dd::printing
