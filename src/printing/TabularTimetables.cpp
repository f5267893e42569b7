#include <algorithm>
#include <memory>
#include <vector>

#include "core/MGlavni.h"
#include "core/Tables.h"
#include "printing/ColumnRoom.h"
#include "printing/ReportDocument.h"
#include "printing/ReportStyles.h"
#include "printing/TimetableBuilder.h"
#include "printing/TimetableCells.h"

namespace dd::printing {
namespace {

constexpr int kHeadLineHeight = 300;

size_t fontIndex() {
    return ReportSmallFont() ? 1 : 0;
}
int kindPeriodWidth() {
    return kColumnWidths[fontIndex()];
}
int kindObjectWidth(bool wholeNames) {
    return wholeNames ? kWholeNameColumnWidths[fontIndex()] : kindPeriodWidth();
}
int lessonLineHeight() {
    return kLineHeights[fontIndex()];
}

int periodCount(const DayRanges& ranges, int day) {
    return ranges[static_cast<size_t>(day)].second - ranges[static_cast<size_t>(day)].first + 1;
}

// A day of one period heads it with its abbreviation, a longer one with its name.
QString dayHead(const DayRanges& ranges, int day) {
    return periodCount(ranges, day) == 1 ? core::DayAbbreviations(day) : core::DayNames(day);
}

size_t ceilDiv(size_t count, size_t by) {
    return (count + by - 1) / by;
}

// The columns of one day on a stretch of the row.
struct DayPart {
    size_t begin;
    size_t end;
    int day;
};
std::vector<DayPart> dayParts(const std::vector<PeriodColumn>& columns, size_t begin, size_t end) {
    std::vector<DayPart> parts;
    for (size_t i = begin; i < end; ++i) {
        if (parts.empty() || columns[i].day != parts.back().day)
            parts.push_back({i, i, columns[i].day});
        parts.back().end = i + 1;
    }
    return parts;
}

// Raises field of the columns [begin, end) evenly until they add up to total.
void shareOut(std::vector<ColumnDemand>& demands, size_t begin, size_t end,
              int ColumnDemand::*field, int total) {
    int sum = 0;
    for (size_t i = begin; i < end; ++i) sum += demands[i].*field;
    const int missing = total - sum;
    if (missing <= 0 || end <= begin) return;
    const int count = static_cast<int>(end - begin);
    for (size_t i = begin; i < end; ++i)
        demands[i].*field += missing / count + (static_cast<int>(i - begin) < missing % count);
}

// The demands of the columns [begin, end) on one sheet: a day's name over its part of the
// sheet is a text its columns share, so where they need less than the name, each takes an
// even part of what is missing.
std::vector<ColumnDemand> sheetDemands(const std::vector<PeriodColumn>& columns,
                                       const std::array<ColumnDemand, 6>& dayNames, size_t begin,
                                       size_t end) {
    std::vector<ColumnDemand> demands;
    for (size_t i = begin; i < end; ++i) demands.push_back(columns[i].demand);
    for (const DayPart& part : dayParts(columns, begin, end)) {
        const ColumnDemand& name = dayNames[static_cast<size_t>(part.day)];
        shareOut(demands, part.begin - begin, part.end - begin, &ColumnDemand::need, name.need);
        // A column without content takes its need; the others' least widths share what the
        // name's least width still misses.
        int least = 0;
        int shared = 0;
        for (size_t i = part.begin - begin; i < part.end - begin; ++i) {
            const ColumnDemand& d = demands[i];
            least += d.content ? std::min(d.least, d.need) : d.need;
            shared += d.content;
        }
        if (least >= name.least || shared == 0) continue;
        const int each = (name.least - least + shared - 1) / shared;
        for (size_t i = part.begin - begin; i < part.end - begin; ++i) {
            ColumnDemand& d = demands[i];
            if (d.content) d.least = std::min(d.need, std::min(d.least, d.need) + each);
        }
    }
    return demands;
}

// What the columns [begin, end) need on one sheet.
int sheetNeed(const std::vector<PeriodColumn>& columns,
              const std::array<ColumnDemand, 6>& dayNames, size_t begin, size_t end) {
    int need = 0;
    for (const ColumnDemand& d : sheetDemands(columns, dayNames, begin, end)) need += d.need;
    return need;
}

// Calls sheet(begin, end) with the columns of each sheet of the plan.
template <typename Sheet>
void forEachSheet(const SheetPlan& plan, size_t count, Sheet sheet) {
    for (size_t s = 0; s < plan.starts.size(); ++s)
        sheet(plan.starts[s], s + 1 < plan.starts.size() ? plan.starts[s + 1] : count);
}

}  // namespace

bool SheetPlan::startsSheet(size_t column) const {
    return column > 0 && std::binary_search(starts.begin(), starts.end(), column);
}

SheetPlan PlanTabularSheets(const std::vector<PeriodColumn>& columns,
                            const std::array<ColumnDemand, 6>& dayNames, int room,
                            int leastPeriods, bool newPageEachDay) {
    SheetPlan plan;
    const size_t k = static_cast<size_t>(std::max(1, leastPeriods));
    const auto need = [&](size_t begin, size_t end) {
        return sheetNeed(columns, dayNames, begin, end);
    };
    const std::vector<DayPart> days = dayParts(columns, 0, columns.size());
    for (size_t d = 0; d < days.size();) {
        // A run of days goes on over its own sheets; it may take as many as at the kind's
        // widths, leastPeriods columns a sheet.
        const size_t runDays = newPageEachDay ? d + 1 : days.size();
        const size_t runEnd = days[runDays - 1].end;
        const size_t budget = ceilDiv(runEnd - days[d].begin, k);
        size_t closed = 0;
        size_t sheet = days[d].begin;
        bool empty = true;
        plan.starts.push_back(sheet);
        const auto startSheet = [&](size_t column) {
            plan.starts.push_back(column);
            sheet = column;
            ++closed;
        };
        for (; d < runDays; ++d) {
            const DayPart& day = days[d];
            const bool whole = need(day.begin, day.end) <= room || day.end - day.begin <= k;
            if (!empty && need(sheet, day.end) <= room) continue;
            if (empty && whole) {
                empty = false;
                continue;
            }
            if (!empty && whole && closed + 1 + ceilDiv(runEnd - day.begin, k) <= budget) {
                startSheet(day.begin);
                continue;
            }
            for (size_t i = day.begin; i < day.end; ++i) {
                if (!empty && i - sheet >= k && need(sheet, i + 1) > room) startSheet(i);
                empty = false;
            }
        }
    }
    plan.widths.resize(columns.size());
    forEachSheet(plan, columns.size(), [&](size_t begin, size_t end) {
        const std::vector<int> widths =
            LayOutColumnsOnOnePage(sheetDemands(columns, dayNames, begin, end), room);
        std::copy(widths.begin(), widths.end(), plan.widths.begin() + static_cast<long>(begin));
    });
    return plan;
}

DayRanges ComputeDayRanges(const std::vector<LessonRow>& rows, int from, int to) {
    DayRanges ranges;
    ranges.fill({from, to});
    for (const LessonRow& row : rows) {
        if (row.day < 1 || row.day > 5) continue;
        ranges[row.day].first = std::min(ranges[row.day].first, row.period);
        ranges[row.day].second = std::max(ranges[row.day].second, row.period);
    }
    return ranges;
}

TabularLayout LayOutTabular(const std::vector<LessonRow>& rows, const DayRanges& ranges,
                            const TimetableOptions& o) {
    TabularLayout layout;
    std::vector<PeriodColumn> columns;
    std::array<ColumnDemand, 6> dayNames;
    for (int d = 1; d <= 5; ++d) {
        layout.firstColumn[static_cast<size_t>(d)] = static_cast<int>(columns.size());
        if (periodCount(ranges, d) < 1) continue;
        AddColumnText(dayNames[static_cast<size_t>(d)], dayHead(ranges, d), timetable::kTableHeader,
                      false, true);
        for (int p = ranges[d].first; p <= ranges[d].second; ++p) {
            PeriodColumn column;
            column.day = d;
            column.demand.want = kindPeriodWidth();
            AddColumnText(column.demand, PeriodText(o.periodLabels, p), timetable::kTableHeader, false,
                          true);
            columns.push_back(column);
        }
    }
    const int room = PageColumnRoom();
    const int kindObject = kindObjectWidth(o.wholeNames);
    if (room <= 0) {  // nothing to measure on: the kind's widths
        layout.object = kindObject;
        layout.sheets.widths.assign(columns.size(), kindPeriodWidth());
        layout.sheets.starts = {0};
        for (int d = 2; d <= 5 && o.newPageEachDay; ++d) {
            const size_t first = static_cast<size_t>(layout.firstColumn[static_cast<size_t>(d)]);
            if (periodCount(ranges, d) > 0 && first > 0) layout.sheets.starts.push_back(first);
        }
        return layout;
    }
    // Every cell of every object measured into its column, every name into the first.
    ColumnDemand names;
    auto grid = std::make_unique<CellGrid>();
    const auto measure = [&] {
        for (size_t i = 0; i < columns.size(); ++i) {
            const int d = columns[i].day;
            const int p = ranges[d].first + static_cast<int>(i) - layout.firstColumn[d];
            if (p < 0 || p > timetable::kLastPeriod) continue;
            ColumnTexts out(columns[i].demand);
            AddTabularCellLines(out, (*grid)[p][d], o, lessonLineHeight());
        }
    };
    qint64 lastId = -1;
    for (const LessonRow& row : rows) {
        if (row.objectId != lastId) {
            if (lastId != -1) measure();
            lastId = row.objectId;
            AddColumnText(names, row.object, timetable::kTableRowHeader, true);
            *grid = CellGrid{};
        }
        CollectLesson(*grid, row);
    }
    if (lastId != -1) measure();
    // The names' column is one for every sheet: the names whole at their own size, so that
    // none is made smaller on a sheet whose periods leave room, and whole at the least size
    // in any case, so that no two print alike; never more than half the room while a name
    // holds whole in it at the least size.
    layout.object = std::max(names.least, std::min(names.need, room / 2));
    // A sheet holds at least as many periods as at the kind's widths, names and periods, so
    // that no table takes more sheets than at those widths: where the names need more, the
    // periods share what is left.
    const int leastPeriods = std::max(1, (room - kindObject) / kindPeriodWidth());
    layout.sheets = PlanTabularSheets(columns, dayNames, room - layout.object, leastPeriods,
                                      o.newPageEachDay);
    // The names take the kind's width where every sheet keeps the room its periods need.
    if (kindObject > layout.object) {
        bool roomy = true;
        forEachSheet(layout.sheets, columns.size(), [&](size_t begin, size_t end) {
            roomy = roomy && sheetNeed(columns, dayNames, begin, end) <= room - kindObject;
        });
        if (roomy) {
            layout.object = kindObject;
            layout.sheets = PlanTabularSheets(columns, dayNames, room - kindObject, leastPeriods,
                                              o.newPageEachDay);
        }
    }
    return layout;
}

void AddTabularHeadRows(const DayRanges& ranges, const TimetableOptions& o,
                        const TabularLayout& layout) {
    UseTimetableFont(o.smallFont);
    const SheetPlan& sheets = layout.sheets;
    AddRow(0, true, false, false);
    AddColumn(timetable::kBoxHead, layout.object, true, false);
    AddLine(kHeadLineHeight, 0);
    AddItem(QString(), timetable::kRowHeader, true, 0, 0);
    for (int d = 1; d <= 5; ++d) {
        const int n = periodCount(ranges, d);
        if (n < 1) continue;
        const size_t first = static_cast<size_t>(layout.column(ranges, d, ranges[d].first));
        int width = 0;
        for (size_t i = first; i < first + static_cast<size_t>(n); ++i) width += sheets.widths[i];
        AddColumn(timetable::kBoxHead, width, false, sheets.startsSheet(first));
        AddLine(kHeadLineHeight, 0);
        AddItem(dayHead(ranges, d), timetable::kTableHeader, false, 0, 0);
    }
    AddRow(0, true, false, false);
    AddColumn(timetable::kBoxHead, layout.object, true, false);
    AddLine(kHeadLineHeight, 0);
    AddItem(QString(), timetable::kRowHeader, false, 0, 0);
    for (int d = 1; d <= 5; ++d) {
        for (int p = ranges[d].first; p <= ranges[d].second; ++p) {
            const size_t i = static_cast<size_t>(layout.column(ranges, d, p));
            AddColumn(timetable::kBoxHead, sheets.widths[i], false, sheets.startsSheet(i));
            AddLine(kHeadLineHeight, 0);
            AddItem(PeriodText(o.periodLabels, p), timetable::kTableHeader, false, 0, 0);
        }
    }
}

void DodajGlavoVrstice(const QString& objectName, int objectWidth) {
    AddRow(0, false, false, false);
    AddColumn(timetable::kBoxHead, objectWidth, true, false);
    AddLine(kHeadLineHeight, 0);
    AddItem(objectName, timetable::kTableRowHeader, true, 0, 0);
}

void FillTabularRow(const CellGrid& grid, const DayRanges& ranges, const TimetableOptions& o,
                    const TabularLayout& layout) {
    for (int d = 1; d <= 5; ++d) {
        for (int p = ranges[d].first; p <= ranges[d].second; ++p) {
            const size_t i = static_cast<size_t>(layout.column(ranges, d, p));
            AddColumn(timetable::kBoxCell, layout.sheets.widths[i], false, layout.sheets.startsSheet(i));
            if (p < 0 || p > timetable::kLastPeriod) continue;
            DocumentLines out;
            AddTabularCellLines(out, grid[p][d], o, lessonLineHeight());
        }
    }
}

bool AnyOptionChosen(std::initializer_list<bool> flags) {
    for (bool flag : flags)
        if (flag) return true;
    return false;
}

}  // namespace dd::printing
