#include "printing/ReportBands.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "printing/ReportPageState.h"

namespace dd::printing {
namespace {

// A cell of a row in the row's unbroken run: where it starts and ends as if the paper were
// endless (a cell of negative width ends before it starts).
struct RunCell {
    int start;
    int end;
};

std::vector<RunCell> runOf(const ReportRow& row) {
    std::vector<RunCell> out;
    int x = kRowLeft;
    for (const ReportColumn& cell : row.Columns) {
        out.push_back({x, x + cell.Width});
        x += cell.Width;
    }
    return out;
}

}  // namespace

std::vector<BandPlacement> PlaceOnBand(const ReportRow& row, const BandPlan& plan, int band) {
    std::vector<BandPlacement> out;
    if (row.Columns.empty() || band < 1 || band > plan.bands()) return out;
    const ReportColumn& first = row.Columns[0];
    if (band == 1 || (first.RepeatFirstColumn && plan.repeatFirst))
        out.push_back({0, kRowLeft, first.Width});
    const int low = plan.cuts[static_cast<size_t>(band - 1)];
    const int high = plan.cuts[static_cast<size_t>(band)];
    const bool last = band == plan.bands();
    // Later bands show their part of the run after the repeated first column, as wide as the
    // row has it (a sheet lays its table's columns out for its own rows).
    const bool repeated = first.RepeatFirstColumn && plan.repeatFirst;
    const int shift = band == 1 ? 0 : kRowLeft + (repeated ? first.Width : plan.lead) - low;
    const std::vector<RunCell> run = runOf(row);
    for (size_t i = 1; i < run.size(); ++i) {
        const RunCell& c = run[i];
        if (c.end <= c.start) {
            if (c.start >= low && (c.start < high || last))
                out.push_back({static_cast<int>(i), c.start + shift, c.end - c.start});
            continue;
        }
        const int left = std::max(c.start, low);
        const int right = std::min(c.end, high);
        if (left < right) out.push_back({static_cast<int>(i), left + shift, right - left});
    }
    return out;
}

namespace {

// Where the bands of a table end. Cuts fall between cells, the same for every row, so that
// the columns stand under each other on every sheet; a cell asking for a break starts a band.
// Only a cell wider than a band may be cut (a day's head over its periods), and a cut
// through another cell is the last resort of rows whose cells never line up.
struct CutChoice {
    std::set<int> bounds;                 // every cell edge of the run
    std::set<std::pair<int, int>> spans;  // every cell with a width
    std::set<int> forced;                 // starts of cells that ask for a break
    int end = kRowLeft;
    int room = 0;  // what a band after the first holds

    void add(const ReportRow& row) {
        const std::vector<RunCell> run = runOf(row);
        for (size_t i = 1; i < run.size(); ++i) {
            const int low = std::min(run[i].start, run[i].end);
            const int high = std::max(run[i].start, run[i].end);
            bounds.insert(low);
            bounds.insert(high);
            if (high > low) spans.insert({low, high});
            if (row.Columns[i].PageBreakBefore) forced.insert(run[i].start);
            end = std::max(end, high);
        }
    }

    bool crosses(int x, bool narrowOnly) const {
        for (const auto& [low, high] : spans)
            if (low < x && x < high && (!narrowOnly || high - low <= room)) return true;
        return false;
    }

    // The last place after start and not past limit where a band may end: the limit itself
    // when it cuts only cells that no band could hold whole; else the last edge before it
    // that cuts no cell a band could hold. Where no edge lies before it, the band ends
    // where the next cell begins.
    int cutWithin(int start, int limit) const {
        if (crosses(limit, false) && !crosses(limit, true)) return limit;
        int clean = start;
        int edge = start;
        for (auto it = bounds.upper_bound(start); it != bounds.end() && *it <= limit; ++it) {
            edge = *it;
            if (!crosses(*it, true)) clean = *it;
        }
        if (clean > start) return clean;
        if (edge > start) return edge;
        const auto next = bounds.upper_bound(start);
        return next != bounds.end() ? *next : end;
    }
};

}  // namespace

BandPlan PlanBands(const std::vector<const ReportRow*>& rows) {
    BandPlan plan;
    for (const ReportRow* row : rows)
        if (row->Columns.size() > 1 && row->Columns[0].RepeatFirstColumn)
            plan.lead = std::max(plan.lead, row->Columns[0].Width);
    CutChoice choice;
    for (const ReportRow* row : rows) choice.add(*row);
    const int limit = static_cast<int>(std::floor(PrinterScaleWidth()));
    plan.cuts = {kRowLeft};
    if (limit <= kRowLeft) {  // no printer: nothing is drawn, one band
        plan.cuts.push_back(std::max(choice.end, kRowLeft));
        return plan;
    }
    // What a later band holds after its repeated first column; a first column as wide as
    // the page is not repeated at the cost of every other cell.
    choice.room = limit - kRowLeft - plan.lead;
    if (choice.room < 1) {
        plan.lead = 0;
        plan.repeatFirst = false;
        choice.room = limit - kRowLeft;
    }
    int start = kRowLeft;
    int bandLimit = limit;
    for (;;) {
        const auto forced = choice.forced.upper_bound(start);
        int cut = 0;
        if (forced != choice.forced.end() && *forced <= bandLimit)
            cut = *forced;
        else if (choice.end <= bandLimit)
            break;
        else
            cut = choice.cutWithin(start, bandLimit);
        if (cut >= choice.end) break;
        plan.cuts.push_back(cut);
        start = cut;
        bandLimit = start + choice.room;
    }
    plan.cuts.push_back(std::max(choice.end, start));
    return plan;
}

BandPlan PlanBands(const ReportBlock& block) {
    std::vector<const ReportRow*> rows;
    rows.reserve(block.Rows.size());
    for (const ReportRow& row : block.Rows) rows.push_back(&row);
    return PlanBands(rows);
}

}  // namespace dd::printing
