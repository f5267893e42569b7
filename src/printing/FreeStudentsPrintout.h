#pragma once
// The free-students printout (page 98): for every student of the chosen units, the periods of
// the current timetable without a lesson, either the gaps between two lessons of a day
// ("Gaps in timetables") or the periods of the cells marked on the page's grid on days with
// at least one lesson ("Free periods"). One table: Student, Turn, Day, Period; a group is one
// student in one turn, the name stands on a student's first printed row and the turn on the
// first row of each group.

#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

#include "printing/TimetableBuilder.h"

namespace dd::printing {

// One lesson of a student, as the free-students record source gives it.
struct StudentLesson {
    qint64 studentId = 0;
    qint64 turnId = 0;
    QString student;
    QString turn;
    int day = 0;
    int period = 0;
};
std::vector<StudentLesson> ReadStudentLessons(db::Recordset& rs);

// Found periods: (day, period) pairs in the order found.
using FoundPeriods = std::vector<std::pair<int, int>>;
using FreeCells = std::array<std::array<bool, 6>, 17>;

void NajdiLuknjeUcencev(const std::vector<StudentLesson>& rows, const QStringList& periodNames);
void NajdiProsteUreUcencev(const std::vector<StudentLesson>& rows, const FreeCells& cells,
                           const QStringList& periodNames);
// Appends the periods 0 to 15 of day without a lesson whose cell is marked, in period order.
void NajdiProsteDne(int day, const std::array<bool, 16>& lessons, const FreeCells& cells,
                    FoundPeriods& found);
// What one group (a student in a turn) prints: its found periods, the student's name on the
// first row where printName is set.
struct FreeGroup {
    QString student;
    QString turn;
    bool printName = false;
    FoundPeriods found;
};
// The widths of the columns Student, Turn, Day and Period.
using FreeWidths = std::array<int, 4>;
inline constexpr FreeWidths kFreeWidths{4100, 1200, 2400, 2400};
// The widths for the texts the groups print, headings included, by the column rule
// (printing/ColumnRoom.h), the printout's own widths while the page holds them: the list is one
// table on its page's width.
FreeWidths FreeColumnWidths(const std::vector<FreeGroup>& groups, const QStringList& periodNames);
void IzpisiProsteUcencev(const QString& student, const QString& turn, bool printName,
                         const FoundPeriods& found, const QStringList& periodNames,
                         const FreeWidths& widths = kFreeWidths);

// The record source of page 98 ("Print gaps" is box 3).
void PrintFreeStudents(const PrintoutOptions& options, const ChosenIds& unitIds);

}  // namespace dd::printing
