#pragma once
// The timetable printouts built into the report document: the record sources of the
// individual timetables (units, teachers, students, rooms) and of the tabular timetables
// (units, teachers, rooms), the shared builder that walks the lesson rows object by object
// into a cell grid, and the two emitters: one individual timetable per object, or one row
// per object of the tabular table.
//
// The page hands its state over as PrintoutOptions (the ticked boxes, the period fields, the
// period names and the free-periods grid), so everything here runs without a window. The
// lesson rows are read once into LessonRow values; the chosen ids reach the queries as a table
// each record source starts from (printing/ChosenTable.h), so a source costs the lessons of
// the chosen objects, however many there are, and gives no row of another object. The page's
// builder over every kind is printing/PrintoutDocument.h. Errors are not caught here: they
// travel to the printout run, which reports them.
//
// The record sources and their queries are TimetableSources.cpp; the builder
// TimetableBuilder.cpp; the lessons, the cell grid and the cell texts both emitters share
// printing/TimetableCells.h, below this header; the emitters IndividualTimetables.cpp and
// TabularTimetables.cpp. Every column is laid out by the one column rule
// (printing/ColumnRoom.h); the sheets of both by the rows of each page
// (printing/SheetPlanning.h).

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/Outcome.h"
#include "printing/ColumnRoom.h"
#include "printing/SheetPlanning.h"
#include "printing/TimetableCells.h"
#include "printing/TimetablePrintouts.h"

namespace dd::db {
class Recordset;
}

namespace dd::printing {

// What the printout page knows when a run starts.
struct PrintoutOptions {
    int pageId = 0;
    std::array<bool, 9> box{};  // Check1 to Check8 ticked (index 0 unused)
    QString fromText;           // "At least from"
    QString toText;             // "At least to"
    QStringList periodNames;    // per period: its name, or its label when the name is empty
    QStringList periodLabels;
    // The free-periods grid: rows 1 to 16 are the periods 0 to 15, columns 1 to 5 the days.
    std::array<std::array<bool, 6>, 17> cells{};
    // Progress of the build: objects done out of the objects chosen.
    std::function<void(int value, int total)> progress;
};

// The widths of the tabular printouts: normal and small font.
inline constexpr std::array<int, 2> kColumnWidths{1000, 670};
inline constexpr std::array<int, 2> kWholeNameColumnWidths{3000, 2000};
inline constexpr std::array<int, 2> kLineHeights{210, 180};

std::vector<LessonRow> ReadLessonRows(db::Recordset& rs);

// The range every timetable covers at least: with truncation the numbers of the fields
// (an empty or non-numeric "from" counts as 15, "to" as 0), each limited to 0 to 15;
// without it 0 to 15.
void GetPeriodRange(bool truncate, const QString& fromText, const QString& toText, int& from,
                    int& to);

// Walks the rows and emits one timetable (or one tabular row) per object that occurs in them;
// nothing when none does. Every row is of a chosen object (the record sources start from the
// chosen ids); ids count them for the progress.
void BuildTimetables(const TimetableOptions& options, const std::vector<LessonRow>& rows,
                     const ChosenIds& ids);
// An individual timetable's columns (the period names' column, then the five days) by the
// column rule (printing/ColumnRoom.h): the kind's widths while the page holds them, each
// column's need and least measured over its texts, heading included (the corner's
// firstCellText, the day names); a day without a lesson takes its heading's width. The
// timetable stays on its sheet: where even its texts' least sizes do not fit, the columns share
// the room fairly and the texts too long for their share are cut. Its table is recorded
// (printing/SheetPlanning.h, kept on one sheet), so that a timetable that goes on over pages
// has on each page the columns of the periods that page shows; the widths are those over all
// its periods, which the exports read. Without a printer the kind's widths, no table.
struct IndividualLayout {
    std::vector<int> widths;            // the names' column, then the days
    std::shared_ptr<SheetTable> table;  // null without a printer
};
IndividualLayout LayOutIndividual(const CellGrid& grid, int first, int last,
                                  const TimetableOptions& options, const QString& firstCellText);
// A missing width is the kind's; the table, where there is one, goes on the block.
void BuildIndividualGrid(const CellGrid& grid, int first, int last, const TimetableOptions& options,
                         const IndividualLayout& layout = {});

// Tabular parts.
using DayRanges = std::array<std::pair<int, int>, 6>;  // first and last period of day 1 to 5
// Every row is of a chosen object.
DayRanges ComputeDayRanges(const std::vector<LessonRow>& rows, int from, int to);

// The tabular table in the font chosen for the printout, measured and recorded: the names'
// column holds every name whole at its own size (up to half the page while they hold whole
// at the least size), or the kind's width where every sheet of the whole table has the room
// for it; each period column's heading and each object's cell in it are recorded in the
// table (printing/SheetTable.h), from which the layout plans the sheets of every page by
// the rows it shows. The document's own widths, which the exports read, are the sheets of
// the whole table. Without a printer the kind's widths, and nothing is recorded.
struct TabularLayout {
    int object = 0;
    std::array<int, 6> firstColumn{};  // the index of each day's first column
    SheetPlan sheets;
    std::shared_ptr<SheetTable> table;  // null without a printer
    int column(const DayRanges& ranges, int day, int period) const {
        return firstColumn[static_cast<size_t>(day)] + period -
               ranges[static_cast<size_t>(day)].first;
    }
};
TabularLayout LayOutTabular(const std::vector<LessonRow>& rows, const DayRanges& ranges,
                            const TimetableOptions& options);
// The head rows, and the table recorded on the block below them.
void AddTabularHeadRows(const DayRanges& ranges, const TimetableOptions& options,
                        const TabularLayout& layout);
void DodajGlavoVrstice(const QString& objectName, int objectWidth);
void FillTabularRow(const CellGrid& grid, const DayRanges& ranges, const TimetableOptions& options,
                    const TabularLayout& layout);
// True when one flag is on.
bool AnyOptionChosen(std::initializer_list<bool> flags);

// The record sources of the pages.
void PrintUnitTimetables(const PrintoutOptions& options, const ChosenIds& ids);
void PrintTeacherTimetables(const PrintoutOptions& options, const ChosenIds& ids);
void PrintStudentTimetables(const PrintoutOptions& options, const ChosenIds& ids);
void PrintRoomTimetables(const PrintoutOptions& options, const ChosenIds& ids);
// cancel is set when no kind of content was chosen (and nothing is built), cleared otherwise.
void PrintTabularUnits(const PrintoutOptions& options, const ChosenIds& ids, bool& cancel);
void PrintTabularTeachers(const PrintoutOptions& options, const ChosenIds& ids, bool& cancel);
void PrintTabularRooms(const PrintoutOptions& options, const ChosenIds& ids, bool& cancel);

// The lessons of the students of the chosen units (page 98), for the free-students printout:
// columns ID_Ucenca, UCENEC, ODDELEK, DAN, URA, TURNUS, ID_TURNUSA.
void OpenFreeStudentRows(db::Recordset& rs, const ChosenIds& unitIds);

}  // namespace dd::printing
