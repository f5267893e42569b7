/*
 * Builds the tabular timetable, a row for each object and a column for each period of the five
 * days. ComputeDayRanges settles the periods of a day, LayOutTabular measures the texts and plans
 * widths and sheets from them, and AddTabularHeadRows, DodajGlavoVrstice and FillTabularRow write
 * rows at those widths. The same ranges and options belong in every step, since columns are found
 * by day and period. The head rows come before the object rows, because writing them records in
 * the shared table where the objects begin.
 */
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

// Read anew at each call, so the setting must be the same while measuring and while writing, or
// the line heights differ.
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

// Both ends count: periods 1 to 7 make 7. A range whose end lies before its start gives 0 or less,
// and such a day gets no columns.
int periodCount(const DayRanges& ranges, int day) {
    return ranges[static_cast<size_t>(day)].second - ranges[static_cast<size_t>(day)].first + 1;
}

// A day of one period heads it with its abbreviation, a longer one with its name.
QString dayHead(const DayRanges& ranges, int day) {
    return periodCount(ranges, day) == 1 ? core::DayAbbreviations(day) : core::DayNames(day);
}

}  // namespace

// Each day begins with from to to and only widens: with 1 to 7, a lesson in period 0 makes that
// day 0 to 7 and leaves the others alone.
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
        // Set for a day without periods too, where it equals the first column of the next day that
        // has some.
        layout.firstColumn[static_cast<size_t>(d)] = static_cast<int>(columns.size());
        if (periodCount(ranges, d) < 1) continue;
        AddColumnText(dayNames[static_cast<size_t>(d)], dayHead(ranges, d), timetable::kTableHeader,
                      false, true);
        for (int p = ranges[d].first; p <= ranges[d].second; ++p) {
            PeriodColumn column;
            column.day = d;
            column.demand.want = kindPeriodWidth();
            AddColumnText(column.demand, PeriodText(o.periodLabels, p), timetable::kTableHeader,
                          false, true);
            columns.push_back(column);
        }
    }
    const int room = PageColumnRoom();
    const int kindObject = kindObjectWidth(o.wholeNames);
    if (room <= 0) {  // nothing to measure on: the kind's widths
        layout.object = kindObject;
        layout.sheets.widths.assign(columns.size(), kindPeriodWidth());
        layout.sheets.starts = {0};
        // With seven periods a day the starts become 0, 7, 14, 21 and 28. A day at column 0 is
        // passed over, since 0 is already there and the starts must ascend without repeats. The
        // table stays null on this path.
        for (int d = 2; d <= 5 && o.newPageEachDay; ++d) {
            const size_t first = static_cast<size_t>(layout.firstColumn[static_cast<size_t>(d)]);
            if (periodCount(ranges, d) > 0 && first > 0) layout.sheets.starts.push_back(first);
        }
        return layout;
    }
    // Every cell of every object measured into its own column of the table, every name into
    // the names' column.
    auto table = std::make_shared<SheetTable>();
    table->headings = columns;
    table->dayNames = dayNames;
    table->newPageEachDay = o.newPageEachDay;
    auto grid = std::make_unique<CellGrid>();
    const auto measure = [&] {
        std::vector<ColumnDemand> cells(columns.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            const int d = columns[i].day;
            // Turns the column back into its period: if day 2 begins at column 7 with period 0,
            // column 9 is period 0 + 9 - 7 = 2.
            const int p = ranges[d].first + static_cast<int>(i) - layout.firstColumn[d];
            // A period outside the grid keeps an empty demand in its place, so that the cells
            // still match the columns by index.
            if (p < 0 || p > timetable::kLastPeriod) continue;
            ColumnTexts out(cells[i]);
            AddTabularCellLines(out, (*grid)[p][d], o, lessonLineHeight());
        }
        table->objects.push_back(std::move(cells));
    };
    // No object is open yet; an object's own id must therefore not be -1.
    qint64 lastId = -1;
    for (const LessonRow& row : rows) {
        // The rows must come grouped by object: a change of id closes the previous object, and one
        // that returned later would get a second entry. The name is added on opening and the cells
        // on closing, so both lists keep the same index.
        if (row.objectId != lastId) {
            if (lastId != -1) measure();
            lastId = row.objectId;
            table->names.emplace_back();
            AddColumnText(table->names.back(), row.object, timetable::kTableRowHeader, true);
            *grid = CellGrid{};
        }
        CollectLesson(*grid, row);
    }
    // No change of id follows the last object, so it is measured here.
    if (lastId != -1) measure();
    // firstRow is still 0 at this point, so an object's index serves as its block row.
    std::vector<size_t> everyObject(table->objects.size());
    for (size_t i = 0; i < everyObject.size(); ++i) everyObject[i] = i;
    table->kindNames = kindObject;
    table->width = room;
    // No row (or day) takes more sheets than at the kind's widths, names and periods: where
    // the names need more, the periods share what is left.
    table->leastPeriods = std::max(1, (room - kindObject) / kindPeriodWidth());
    // The document's own widths: the sheets of the whole table.
    layout.sheets = PlanPageSheets(*table, everyObject);
    layout.object = layout.sheets.lead;
    layout.table = std::move(table);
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
        // The day's head is as wide as its period columns together, so that it lines up with the
        // row below.
        int width = 0;
        for (size_t i = first; i < first + static_cast<size_t>(n); ++i) width += sheets.widths[i];
        AddColumn(timetable::kBoxHead, width, false, sheets.startsSheet(first));
        SetColumnSpan(static_cast<int>(first), n);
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
            SetColumnSpan(static_cast<int>(i), 1);
            AddLine(kHeadLineHeight, 0);
            AddItem(PeriodText(o.periodLabels, p), timetable::kTableHeader, false, 0, 0);
        }
    }
    // Taken once both head rows stand, so that the next row is the first object's; the plan made
    // earlier used row 0.
    if (layout.table) {
        layout.table->firstRow = static_cast<size_t>(CurrentRowIndex() + 1);
        SetBlockSheets(layout.table);
    }
}

// Opens the object's row with its name; FillTabularRow then adds the cells to this row.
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
            AddColumn(timetable::kBoxCell, layout.sheets.widths[i], false,
                      layout.sheets.startsSheet(i));
            SetColumnSpan(static_cast<int>(i), 1);
            // The column is already added, so a period outside the grid leaves an empty cell and
            // the later cells stay in line.
            if (p < 0 || p > timetable::kLastPeriod) continue;
            DocumentLines out;
            // The same call with the same line height measured the cell in LayOutTabular, so a
            // change to one belongs in both.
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
