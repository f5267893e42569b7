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
// the chosen objects, however many there are. The page's builder over every kind is
// printing/PrintoutDocument.h. Errors are not caught here: they travel to the printout run,
// which reports them.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "core/Outcome.h"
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

// One lesson of one object, as a record source gives it.
struct LessonRow {
    qint64 objectId = 0;
    QString object;
    QString mentor;
    int day = 0;
    int period = 0;
    QString turn;
    QString subjectGroup;
    qint64 arrangementRow = 0;
    QString subject;
    QString room;
    QString teacher;
    QString unitGroup;
};
std::vector<LessonRow> ReadLessonRows(db::Recordset& rs);

struct LessonLine {
    QString unitGroup;
    QString subject;
    QString room;
    QString teacher;
    qint64 arrangementRow = 0;
};
struct TurnEntry {
    QString turn;
    QString subjectGroup;
    std::vector<LessonLine> lines;
};
struct GridCell {
    bool used = false;
    std::vector<TurnEntry> entries;
};
// Cells by period 0 to 15 and day 0 to 5 (day 0 unused).
using CellGrid = std::array<std::array<GridCell, 6>, 16>;

struct TimetableOptions {
    QString kindTitle;
    int from = 0;
    int to = 15;
    bool newPage = false;
    bool subjectGroups = false;
    bool teachers = false;
    bool rooms = false;
    bool units = false;
    bool subjects = true;
    bool mentor = false;
    bool tabular = false;
    bool smallFont = false;
    bool wholeNames = false;
    bool newPageEachDay = false;
    QStringList periodNames;
    QStringList periodLabels;
    std::function<void(int value, int total)> progress;
};

// The range every timetable covers at least: with truncation the numbers of the fields
// (an empty or non-numeric "from" counts as 15, "to" as 0), each limited to 0 to 15;
// without it 0 to 15.
void GetPeriodRange(bool truncate, const QString& fromText, const QString& toText, int& from,
                    int& to);

// Walks the rows and emits one timetable (or one tabular row) per chosen object that occurs
// in them; nothing when none does.
void BuildTimetables(const TimetableOptions& options, const std::vector<LessonRow>& rows,
                     const ChosenIds& ids);
// The widths of an individual timetable's columns (the period names' column, then the five
// days) for the lessons of its grid, by the column rule: a day whose texts need more than its
// width takes what the other columns' texts leave empty and the page's unused width.
std::vector<int> IndividualGridWidths(const CellGrid& grid, int first, int last,
                                      const TimetableOptions& options,
                                      const QString& firstCellText);
// widths as IndividualGridWidths gives them; a missing one is the kind's width.
void BuildIndividualGrid(const CellGrid& grid, int first, int last, const TimetableOptions& options,
                         const std::vector<int>& widths = {});

// Tabular parts.
using DayRanges = std::array<std::pair<int, int>, 6>;  // first and last period of day 1 to 5
DayRanges ComputeDayRanges(const std::vector<LessonRow>& rows, const ChosenIds& ids, int from,
                           int to);
// The widths of the object column and of the period columns of each day, in the font chosen
// for the printout: the kind's widths, the object column widened to hold every chosen
// object's name whole at the least size. Each day that fits the printer's page stays on one
// page: its period columns widen to hold its texts whole at their own size as far as the
// page allows, and with a new page for each day narrow where the day is too long for the
// page; a day too long for a page at the kind's widths has its columns widen to their texts
// up to a page. The object column takes what the widest day leaves, up to its names' own
// size.
struct TabularWidths {
    int object = 0;
    std::array<int, 6> period{};  // by day, 1 to 5
};
TabularWidths TabularColumnWidths(const std::vector<LessonRow>& rows, const ChosenIds& ids,
                                  const DayRanges& ranges, const TimetableOptions& options);
void AddTabularHeadRows(const DayRanges& ranges, const TimetableOptions& options,
                        const TabularWidths& widths);
void DodajGlavoVrstice(const QString& objectName, int objectWidth);
void FillTabularRow(const CellGrid& grid, const DayRanges& ranges, const TimetableOptions& options,
                    const TabularWidths& widths);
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
