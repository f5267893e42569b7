#include "printing/SheetPlanning.h"

#include <algorithm>
#include <numeric>
#include <tuple>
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

const ColumnDemand& dayName(const std::array<ColumnDemand, 6>& dayNames, int day) {
    return dayNames[static_cast<size_t>(std::clamp(day, 0, 5))];
}

// What the columns [begin, end) take on one sheet: the name over each day's part of it is a
// heading its columns share.
std::vector<ColumnDemand> sheetDemands(const std::vector<PeriodColumn>& columns,
                                       const std::array<ColumnDemand, 6>& dayNames, size_t begin,
                                       size_t end) {
    std::vector<ColumnDemand> demands;
    demands.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) demands.push_back(columns[i].demand);
    for (const Range& part : dayParts(columns, begin, end))
        ShareHeading(demands, part.first - begin, part.second - begin,
                     dayName(dayNames, columns[part.first].day));
    return demands;
}

// What the columns [begin, end) need on one sheet at full size.
int sheetNeed(const std::vector<PeriodColumn>& columns, const std::array<ColumnDemand, 6>& dayNames,
              size_t begin, size_t end) {
    int sum = 0;
    for (const ColumnDemand& d : sheetDemands(columns, dayNames, begin, end)) sum += d.need;
    return sum;
}

// What the texts of a sheet miss at the widths they get: the width its columns take past its
// room (periods without a lesson keep their headings' width), the width the cut texts miss of
// their least size, then the width they all miss of their full size beyond that, then the
// days it leaves off the page (hidden). Of plans that miss as much and take as many sheets,
// the one that begins fewer sheets inside a day (splits), then the one whose sheets keep
// their spare most evenly (the sum of its squares).
struct Shortfall {
    long long past = 0;
    long long cut = 0;
    long long smaller = 0;
    long long hidden = 0;
    long long splits = 0;
    long long squares = 0;
    bool any() const { return past > 0 || cut > 0 || smaller > 0; }
    Shortfall& operator+=(const Shortfall& o) {
        past += o.past;
        cut += o.cut;
        smaller += o.smaller;
        hidden += o.hidden;
        splits += o.splits;
        squares += o.squares;
        return *this;
    }
    // Less text missed, by the texts alone.
    bool missesLess(const Shortfall& o) const {
        return std::tie(past, cut, smaller, hidden) < std::tie(o.past, o.cut, o.smaller, o.hidden);
    }
    friend bool operator<(const Shortfall& a, const Shortfall& b) {
        return std::tie(a.past, a.cut, a.smaller, a.hidden, a.splits, a.squares) <
               std::tie(b.past, b.cut, b.smaller, b.hidden, b.splits, b.squares);
    }
};

// A text of least width least and full width need at width: the cut width is what it misses
// of least, the rest of what it misses of need is the width made smaller.
Shortfall textShortfall(int least, int need, int width) {
    least = std::min(least, need);
    Shortfall s;
    s.cut = std::max(0, least - width);
    s.smaller = std::max(0, need - width) - s.cut;
    return s;
}

// The texts of every column sorted by their least and by their full widths, so that what
// they miss at a width is two searches (a page has dozens of rows and a row up to a hundred
// periods, and the planning judges every sheet a run allows).
class TextWidths {
  public:
    explicit TextWidths(const std::vector<PeriodColumn>& columns) {
        for (const PeriodColumn& c : columns) {
            Sorted least;
            Sorted need;
            if (c.texts.empty()) {
                least.add(std::min(c.demand.least, c.demand.need));
                need.add(c.demand.need);
            }
            for (const ColumnDemand& t : c.texts) {
                least.add(std::min(t.least, t.need));
                need.add(t.need);
            }
            least.finish();
            need.finish();
            least_.push_back(std::move(least));
            need_.push_back(std::move(need));
        }
    }
    Shortfall at(size_t column, int width) const {
        Shortfall s;
        s.cut = least_[column].missed(width);
        s.smaller = need_[column].missed(width) - s.cut;
        return s;
    }

  private:
    struct Sorted {
        std::vector<int> values;
        std::vector<long long> suffix;  // the sum of values[i..]
        void add(int value) {
            if (value > 0) values.push_back(value);
        }
        void finish() {
            std::sort(values.begin(), values.end());
            suffix.assign(values.size() + 1, 0);
            for (size_t i = values.size(); i > 0; --i) suffix[i - 1] = suffix[i] + values[i - 1];
        }
        // What the values above width miss of it, summed.
        long long missed(int width) const {
            const auto k = static_cast<size_t>(
                std::upper_bound(values.begin(), values.end(), width) - values.begin());
            return suffix[k] -
                   static_cast<long long>(width) * static_cast<long long>(values.size() - k);
        }
    };
    std::vector<Sorted> least_;
    std::vector<Sorted> need_;
};

class Planner {
  public:
    Planner(const std::vector<PeriodColumn>& columns, const std::array<ColumnDemand, 6>& dayNames,
            int room)
        : columns_(columns), dayNames_(dayNames), room_(room), texts_(columns) {}

    // The widths the column rule gives the columns [begin, end) on a sheet of their own.
    std::vector<int> widths(size_t begin, size_t end) const {
        return LayOutColumnsOnOnePage(sheetDemands(columns_, dayNames_, begin, end), room_);
    }

    struct Sheet {
        Shortfall shortfall;
        bool lesson = false;
        bool bareDay = false;  // a day's part of it holds no lesson
        long long days = 0;    // the days it shows (some of them)
    };
    Sheet judge(size_t begin, size_t end) const {
        Sheet sheet;
        const std::vector<int> w = widths(begin, end);
        for (size_t i = begin; i < end; ++i) sheet.shortfall += texts_.at(i, w[i - begin]);
        const int taken = std::accumulate(w.begin(), w.end(), 0);
        const long long spare = std::max(0, room_ - taken);
        sheet.shortfall.past = std::max(0, taken - room_);
        sheet.shortfall.squares = spare * spare;
        sheet.shortfall.splits = begin > 0 && columns_[begin - 1].day == columns_[begin].day;
        for (const Range& part : dayParts(columns_, begin, end)) {
            int width = 0;
            for (size_t i = part.first; i < part.second; ++i) width += w[i - begin];
            const ColumnDemand& name = dayName(dayNames_, columns_[part.first].day);
            sheet.shortfall += textShortfall(name.least, name.need, width);
            const bool lesson = hasLesson(columns_, part);
            ++sheet.days;
            sheet.lesson = sheet.lesson || lesson;
            sheet.bareDay = sheet.bareDay || !lesson;
        }
        return sheet;
    }

    // The starts of the sheets of a run with a lesson, by the rule of the header. wholeRow:
    // the run is the whole row, where a day without a lesson may take a sheet of its own
    // that is left off the page.
    std::vector<size_t> planRun(Range run, size_t cap, bool wholeRow) const {
        const std::vector<size_t> positions = breaks(run);
        for (bool bareDaysRoomy : {true, false}) {
            std::vector<size_t> starts = bestBreaks(positions, cap, bareDaysRoomy, wholeRow);
            if (!starts.empty()) return starts;
        }
        return {run.first};
    }

    // The starts of the sheets of a run without a lesson: each as many columns as fit.
    std::vector<size_t> fitRun(Range run) const {
        std::vector<size_t> starts{run.first};
        for (size_t i = run.first + 1; i < run.second; ++i)
            if (sheetNeed(columns_, dayNames_, starts.back(), i + 1) > room_) starts.push_back(i);
        return starts;
    }

  private:
    // The run's first column, the columns a sheet may begin with, and the run's end: a day's
    // first column, or one after its first lesson up to its last, in a day with a lesson.
    std::vector<size_t> breaks(Range run) const {
        std::vector<size_t> positions{run.first};
        for (const Range& day : dayParts(columns_, run.first, run.second)) {
            if (day.first > run.first) positions.push_back(day.first);
            std::vector<size_t> lessons;
            for (size_t i = day.first; i < day.second; ++i)
                if (columns_[i].demand.content) lessons.push_back(i);
            if (lessons.empty()) continue;
            for (size_t i = lessons.front() + 1; i <= lessons.back(); ++i) positions.push_back(i);
        }
        positions.push_back(run.second);
        return positions;
    }

    // The best starts over the positions in at most cap sheets that print; none where no
    // set of breaks is allowed. bareDaysRoomy: a day's part without a lesson stands only on a
    // sheet whose texts are neither cut nor made smaller. hiding: days without a lesson may
    // stand on sheets of their own, left off the page.
    std::vector<size_t> bestBreaks(const std::vector<size_t>& positions, size_t cap,
                                   bool bareDaysRoomy, bool hiding) const {
        const size_t m = positions.size() - 1;
        struct Best {
            bool reached = false;
            Shortfall shortfall;
            size_t from = 0;
            size_t fromSheets = 0;
        };
        // best[k][q]: the first q positions' columns with k sheets that print.
        std::vector<std::vector<Best>> best(cap + 1, std::vector<Best>(m + 1));
        best[0][0].reached = true;
        const auto reach = [&](size_t k, size_t q, size_t p, size_t fromK, Shortfall total) {
            Best& b = best[k][q];
            if (!b.reached || total < b.shortfall) b = Best{true, total, p, fromK};
        };
        for (size_t q = 1; q <= m; ++q) {
            // Of plans equal in every respect the first found stays: the one whose last
            // sheet begins latest.
            for (size_t p = q; p-- > 0;) {
                if (!std::any_of(best.begin(), best.end(),
                                 [&](const auto& row) { return row[p].reached; }))
                    continue;
                const Sheet sheet = judge(positions[p], positions[q]);
                if (!sheet.lesson) {
                    // Only whole days without a lesson, between the allowed breaks; on a sheet
                    // within the room like any other, as the document's own widths have it.
                    if (!hiding) continue;
                    Shortfall left;
                    left.past = sheet.shortfall.past;
                    left.hidden = sheet.days;
                    for (size_t k = 0; k <= cap; ++k)
                        if (best[k][p].reached) {
                            Shortfall total = best[k][p].shortfall;
                            total += left;
                            reach(k, q, p, k, total);
                        }
                    continue;
                }
                if (bareDaysRoomy && sheet.bareDay && sheet.shortfall.any()) continue;
                for (size_t k = 0; k < cap; ++k)
                    if (best[k][p].reached) {
                        Shortfall total = best[k][p].shortfall;
                        total += sheet.shortfall;
                        reach(k + 1, q, p, k, total);
                    }
            }
        }
        size_t sheets = 0;
        for (size_t k = 1; k <= cap; ++k)
            if (best[k][m].reached &&
                (sheets == 0 || best[k][m].shortfall.missesLess(best[sheets][m].shortfall)))
                sheets = k;
        if (sheets == 0) return {};
        std::vector<size_t> starts;
        for (size_t q = m, k = sheets; q > 0;) {
            const Best& b = best[k][q];
            starts.push_back(positions[b.from]);
            q = b.from;
            k = b.fromSheets;
        }
        std::reverse(starts.begin(), starts.end());
        return starts;
    }

    const std::vector<PeriodColumn>& columns_;
    const std::array<ColumnDemand, 6>& dayNames_;
    int room_;
    TextWidths texts_;
};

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
    const Planner planner(columns, dayNames, room);
    // A sheet without a lesson is paper for nothing; a page without any prints its first.
    const bool pageLesson = hasLesson(columns, {0, columns.size()});
    const std::vector<Range> runs = newPageEachDay ? dayParts(columns, 0, columns.size())
                                                   : std::vector<Range>{{0, columns.size()}};
    for (const Range& run : runs) {
        const std::vector<size_t> starts =
            hasLesson(columns, run)
                ? planner.planRun(run, (run.second - run.first + least - 1) / least,
                                  !newPageEachDay)
                : planner.fitRun(run);
        for (size_t s = 0; s < starts.size(); ++s) {
            const size_t begin = starts[s];
            const size_t end = s + 1 < starts.size() ? starts[s + 1] : run.second;
            if ((pageLesson || !plan.starts.empty() || s > 0) && !hasLesson(columns, {begin, end}))
                std::fill(plan.hidden.begin() + static_cast<long>(begin),
                          plan.hidden.begin() + static_cast<long>(end), true);
            else
                plan.cramped = plan.cramped || sheetNeed(columns, dayNames, begin, end) > room;
            std::vector<int> widths = planner.widths(begin, end);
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
    for (PeriodColumn& column : columns) column.texts = {column.demand};
    for (size_t row : rows) {
        if (row < table.firstRow || row - table.firstRow >= table.objects.size()) continue;
        const std::vector<ColumnDemand>& cells = table.objects[row - table.firstRow];
        for (size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
            ColumnDemand& c = columns[i].demand;
            c.least = std::max(c.least, cells[i].least);
            c.need = std::max(c.need, cells[i].need);
            c.content = c.content || cells[i].content;
            if (cells[i].content) columns[i].texts.push_back(cells[i]);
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
