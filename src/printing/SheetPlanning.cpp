#include "printing/SheetPlanning.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace dd::printing {
namespace {

using Range = std::pair<size_t, size_t>;  // columns [first, second)

// The columns of each day in [begin, end).
std::vector<Range> dayParts(const std::vector<PeriodColumn>& columns, size_t begin, size_t end) {
    std::vector<Range> parts;
    for (size_t i = begin; i < end; ++i) {
        if (parts.empty() || columns[i].day != columns[parts.back().first].day)
            parts.push_back({i, i});
        parts.back().second = i + 1;
    }
    return parts;
}

bool hasLesson(const std::vector<PeriodColumn>& columns, Range range) {
    for (size_t i = range.first; i < range.second; ++i)
        if (columns[i].demand.content) return true;
    return false;
}

// What the columns [begin, end) take on one sheet: the name over each day's part of it is a
// heading its columns share.
std::vector<ColumnDemand> sheetDemands(const std::vector<PeriodColumn>& columns,
                                       const std::array<ColumnDemand, 6>& dayNames, size_t begin,
                                       size_t end) {
    std::vector<ColumnDemand> demands;
    for (size_t i = begin; i < end; ++i) demands.push_back(columns[i].demand);
    for (const Range& part : dayParts(columns, begin, end)) {
        const auto day = static_cast<size_t>(std::clamp(columns[part.first].day, 0, 5));
        ShareHeading(demands, part.first - begin, part.second - begin, dayNames[day]);
    }
    return demands;
}

// What the columns [begin, end) need on one sheet at full size; or (floor) what they take at
// the least, the columns with a lesson at their least width or the kind's, whichever is less,
// the others at their headings' width, which they never go below.
int sheetNeed(const std::vector<PeriodColumn>& columns, const std::array<ColumnDemand, 6>& dayNames,
              size_t begin, size_t end, bool floor = false) {
    int sum = 0;
    for (const ColumnDemand& d : sheetDemands(columns, dayNames, begin, end)) {
        const int least = std::min(d.least, d.need);
        sum += floor && d.content ? (d.want > 0 ? std::min(least, d.want) : least) : d.need;
    }
    return sum;
}

// Where the sheets of a run of columns begin. A column with a lesson starts a sheet where it
// does not fit beside the columns before it, which hold a lesson and at least `least`
// columns. A column without a lesson stays beside the columns before it, their texts made
// smaller (and cut) to give it room, as long as the sheet can hold their floor (sheetNeed);
// where it cannot, the sheet ends before its last column with a lesson, which starts the
// next sheet with the columns after it, so that no sheet holds only columns without a lesson
// where that can be helped.
std::vector<size_t> sheetStarts(const std::vector<PeriodColumn>& columns,
                                const std::array<ColumnDemand, 6>& dayNames, int room, size_t least,
                                Range run) {
    std::vector<size_t> starts{run.first};
    const auto content = [&](size_t i) { return columns[i].demand.content; };
    const auto lessonIn = [&](size_t begin, size_t end) {
        return hasLesson(columns, {begin, end});
    };
    for (size_t i = run.first + 1; i < run.second; ++i) {
        const size_t start = starts.back();
        if (content(i)) {
            if (lessonIn(start, i) && i - start >= least &&
                sheetNeed(columns, dayNames, start, i + 1) > room)
                starts.push_back(i);
            continue;
        }
        if (sheetNeed(columns, dayNames, start, i + 1, true) <= room) continue;
        size_t last = i;
        while (last > start && !content(last - 1)) --last;
        const size_t lesson = last > start ? last - 1 : start;
        if (lesson > start && lessonIn(start, lesson)) {
            starts.push_back(lesson);
            if (sheetNeed(columns, dayNames, lesson, i + 1, true) <= room) continue;
        }
        starts.push_back(i);
    }
    return starts;
}

// The runs of columns that go on over sheets of their own: the whole row, or each day. With
// a new page for each day, a day without a lesson stands with the day before it (the first
// such days with the day after them) where it takes no sheet more there.
std::vector<Range> runsOf(const std::vector<PeriodColumn>& columns,
                          const std::array<ColumnDemand, 6>& dayNames, int room, size_t least,
                          bool newPageEachDay) {
    if (!newPageEachDay) return {{0, columns.size()}};
    const auto sheets = [&](Range run) {
        return sheetStarts(columns, dayNames, room, least, run).size();
    };
    std::vector<Range> runs;
    bool pending = false;  // the last run holds only days without a lesson
    for (const Range& day : dayParts(columns, 0, columns.size())) {
        const bool lesson = hasLesson(columns, day);
        if (!runs.empty() && (pending || !lesson)) {
            const Range merged{runs.back().first, day.second};
            const Range alone = pending && lesson ? day : runs.back();
            if (sheets(merged) == sheets(alone)) {
                runs.back() = merged;
                pending = pending && !lesson;
                continue;
            }
        }
        runs.push_back(day);
        pending = !lesson;
    }
    return runs;
}

}  // namespace

bool SheetPlan::startsSheet(size_t column) const {
    return column > 0 && std::binary_search(starts.begin(), starts.end(), column);
}

int SheetPlan::sheets() const {
    return static_cast<int>(
        std::count_if(starts.begin(), starts.end(), [&](size_t start) { return shows(start); }));
}

SheetPlan PlanSheets(const std::vector<PeriodColumn>& columns,
                     const std::array<ColumnDemand, 6>& dayNames, int room, int leastPeriods,
                     bool newPageEachDay) {
    SheetPlan plan;
    plan.widths.resize(columns.size());
    plan.hidden.assign(columns.size(), false);
    const size_t least = static_cast<size_t>(std::max(1, leastPeriods));
    // A sheet without a lesson is paper for nothing; a page without any prints its first.
    const bool pageLesson = hasLesson(columns, {0, columns.size()});
    for (const Range& run : runsOf(columns, dayNames, room, least, newPageEachDay)) {
        const std::vector<size_t> starts = sheetStarts(columns, dayNames, room, least, run);
        for (size_t s = 0; s < starts.size(); ++s) {
            const size_t begin = starts[s];
            const size_t end = s + 1 < starts.size() ? starts[s + 1] : run.second;
            if ((pageLesson || !plan.starts.empty() || s > 0) && !hasLesson(columns, {begin, end}))
                std::fill(plan.hidden.begin() + static_cast<long>(begin),
                          plan.hidden.begin() + static_cast<long>(end), true);
            else
                plan.cramped = plan.cramped || sheetNeed(columns, dayNames, begin, end) > room;
            std::vector<int> widths =
                LayOutColumnsOnOnePage(sheetDemands(columns, dayNames, begin, end), room);
            // A sheet the run goes on after keeps nothing: its columns share what the rule
            // leaves evenly, the twips an even share cannot split from the left.
            const int spare = room - std::accumulate(widths.begin(), widths.end(), 0);
            const int n = static_cast<int>(widths.size());
            if (end < run.second && spare > 0 && n > 0)
                for (int i = 0; i < n; ++i)
                    widths[static_cast<size_t>(i)] += spare / n + (i < spare % n);
            std::copy(widths.begin(), widths.end(), plan.widths.begin() + static_cast<long>(begin));
        }
        plan.starts.insert(plan.starts.end(), starts.begin(), starts.end());
    }
    return plan;
}

size_t SheetTable::lessonRowsEnd() const {
    for (size_t i = objects.size(); i > 0; --i)
        for (const ColumnDemand& cell : objects[i - 1])
            if (cell.content) return firstRow + i;
    return firstRow;
}

namespace {

// A table kept on one sheet: the names' column and the others laid out together.
SheetPlan planOneSheet(const SheetTable& table, const std::vector<PeriodColumn>& columns,
                       const std::vector<size_t>& rows) {
    std::vector<ColumnDemand> demands{table.namesHeading};
    ColumnDemand& names = demands.front();
    for (size_t row : rows) {
        if (row < table.firstRow || row - table.firstRow >= table.names.size()) continue;
        const ColumnDemand& name = table.names[row - table.firstRow];
        names.least = std::max(names.least, name.least);
        names.need = std::max(names.need, name.need);
        names.content = names.content || name.content;
    }
    for (const PeriodColumn& column : columns) demands.push_back(column.demand);
    int need = 0;
    for (const ColumnDemand& d : demands) need += d.need;
    const std::vector<int> widths = LayOutColumnsOnOnePage(demands, table.width);
    SheetPlan plan;
    plan.lead = widths.front();
    plan.widths.assign(widths.begin() + 1, widths.end());
    plan.starts = {0};
    plan.cramped = need > table.width;
    return plan;
}

}  // namespace

SheetPlan PlanPageSheets(const SheetTable& table, const std::vector<size_t>& rows) {
    std::vector<PeriodColumn> columns = table.headings;
    for (size_t row : rows) {
        if (row < table.firstRow || row - table.firstRow >= table.objects.size()) continue;
        const std::vector<ColumnDemand>& cells = table.objects[row - table.firstRow];
        for (size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
            ColumnDemand& c = columns[i].demand;
            c.least = std::max(c.least, cells[i].least);
            c.need = std::max(c.need, cells[i].need);
            c.content = c.content || cells[i].content;
        }
    }
    if (table.oneSheet) return planOneSheet(table, columns, rows);
    // The names' column: the names of the page whole at their own size, so that none is
    // made smaller on a sheet whose periods leave room, and whole at the least size in any
    // case, so that no two print alike; never more than half the room while a name holds
    // whole in it at the least size.
    ColumnDemand names;
    for (size_t row : rows) {
        if (row < table.firstRow || row - table.firstRow >= table.names.size()) continue;
        names.least = std::max(names.least, table.names[row - table.firstRow].least);
        names.need = std::max(names.need, table.names[row - table.firstRow].need);
    }
    const int own = std::max(names.least, std::min(names.need, table.width / 2));
    const auto plan = [&](int names) {
        SheetPlan sheets = PlanSheets(columns, table.dayNames, table.width - names,
                                      table.leastPeriods, table.newPageEachDay);
        sheets.lead = names;
        return sheets;
    };
    SheetPlan sheets = plan(own);
    if (table.kindNames > own && !sheets.cramped) {
        SheetPlan kind = plan(table.kindNames);
        if (!kind.cramped && kind.sheets() <= sheets.sheets()) return kind;
    }
    return sheets;
}

}  // namespace dd::printing
