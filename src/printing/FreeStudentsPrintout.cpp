/*
 * Turns a recordset of student lessons into a printed list of gaps or free periods.
 * PrintFreeStudents reads all rows and picks one of two searches; both pass their rules as
 * callbacks to walkGroups, which cuts the rows into groups, and then print through
 * printFreeReport. The column widths depend on the finished groups, so nothing is printed while
 * the search runs. The walk compares a row only with the one before it, so the lessons of a group,
 * and within it those of a day, must come together.
 */
#include "printing/FreeStudentsPrintout.h"

#include <algorithm>
#include <vector>

#include "core/MBaza.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "printing/ColumnRoom.h"
#include "printing/ReportDocument.h"
#include "printing/ReportTables.h"
#include "printing/TextMeasure.h"

namespace dd::printing {
namespace {

constexpr int kLineHeight = 240;
constexpr int kTextLeft = 0;
constexpr int kTextCenter = 2;
constexpr int kTextTableHeader = 13;
constexpr int kBoxCell = 2;
constexpr int kBoxFirst = 4;
constexpr int kBoxHeader = 5;

void beginFreeReport(const QString& reportName, const FreeWidths& widths) {
    const core::CurrentContext& c = core::current();
    AddReportHeader(
        reportName,
        QStringLiteral("Time table") + ": " + c.arrangementName + " - " + c.timetableName, false,
        true, QString());
    SetPageFooter(core::Project().projectFileName, reportName);
    AddBlock(false, 210, false, 1, QString(), false);
    AddRow(0, false, false, false);
    // The headings take the same widths as the cells IzpisiProsteUcencev adds, so that the columns
    // line up.
    AddCell(QStringLiteral("Student"), kBoxHeader, kTextTableHeader, widths[0], kLineHeight);
    AddCell(QStringLiteral("Turn"), kBoxHeader, kTextTableHeader, widths[1], kLineHeight);
    AddCell(QStringLiteral("Day"), kBoxHeader, kTextTableHeader, widths[2], kLineHeight);
    AddCell(QStringLiteral("Period"), kBoxHeader, kTextTableHeader, widths[3], kLineHeight);
}

// The walk shared by both senses: groups of one student in one turn, the day changes handed
// to dayBegins and every row to lesson; closing a group keeps it when it found periods.
template <typename DayBegins, typename Lesson, typename DayEnds>
std::vector<FreeGroup> walkGroups(const std::vector<StudentLesson>& rows, DayBegins dayBegins,
                                  Lesson lesson, DayEnds dayEnds) {
    std::vector<FreeGroup> groups;
    FreeGroup group;
    QString key;
    bool open = false;
    // 0 means that no day of the group has begun, so there is none to end.
    int currentDay = 0;
    qint64 studentId = -1, lastPrinted = -1;
    auto closeGroup = [&] {
        if (!open) return;
        if (currentDay != 0) dayEnds(currentDay, group.found);
        // A group without periods leaves before lastPrinted is set, so it does not use up the
        // name: when student 7 has nothing in turn 1 but a gap in turn 2, the group of turn 2
        // still prints the name.
        if (group.found.empty()) return;
        group.printName = studentId != lastPrinted;
        lastPrinted = studentId;
        groups.push_back(group);
    };
    for (const StudentLesson& row : rows) {
        // The dot keeps the ids apart: student 1 in turn 23 gives "1.23", student 12 in turn 3
        // gives "12.3".
        const QString rowKey = QString::number(row.studentId) + "." + QString::number(row.turnId);
        if (!open || rowKey != key) {
            closeGroup();
            open = true;
            key = rowKey;
            group = FreeGroup{row.student, row.turn, false, {}};
            studentId = row.studentId;
            // Lets the group's first row begin its day even when the previous group ended on the
            // same day number.
            currentDay = 0;
        }
        if (row.day != currentDay) {
            // The old day must end before the new one begins, because dayBegins clears the state
            // that dayEnds reads.
            if (currentDay != 0) dayEnds(currentDay, group.found);
            currentDay = row.day;
            dayBegins(row.day);
        }
        lesson(row, group.found);
    }
    // No row follows the last group to close it. Without rows nothing is open and the list stays
    // empty.
    closeGroup();
    return groups;
}

// The report of the groups: its widths laid out for what it prints.
void printFreeReport(const QString& reportName, const std::vector<FreeGroup>& groups,
                     const QStringList& periodNames) {
    // With no groups the report still gets its header and column headings, with no rows under
    // them.
    const FreeWidths widths = FreeColumnWidths(groups, periodNames);
    beginFreeReport(reportName, widths);
    for (const FreeGroup& g : groups)
        IzpisiProsteUcencev(g.student, g.turn, g.printName, g.found, periodNames, widths);
}

}  // namespace

std::vector<StudentLesson> ReadStudentLessons(db::Recordset& rs) {
    std::vector<StudentLesson> rows;
    // A recordset that is not open reads as no lessons.
    if (!rs.isOpen()) return rows;
    for (; !rs.eof(); rs.moveNext()) {
        StudentLesson row;
        row.studentId = rs.value("ID_Ucenca").toLongLong();
        row.turnId = rs.value("ID_TURNUSA").toLongLong();
        row.student = core::FieldValue(rs, "UCENEC").toString();
        row.turn = core::FieldValue(rs, "TURNUS").toString();
        row.day = rs.value("DAN").toInt();
        row.period = rs.value("URA").toInt();
        rows.push_back(row);
    }
    return rows;
}

// Remembers the last lesson's period and adds the periods strictly between it and the next:
// lessons in 1, 2 and 5 give 3 and 4. A day's rows must come in period order. A repeated period
// adds nothing, and the time before the first lesson or after the last is no gap.
void NajdiLuknjeUcencev(const std::vector<StudentLesson>& rows, const QStringList& periodNames) {
    int previous = -1;
    int day = 0;
    const std::vector<FreeGroup> groups = walkGroups(
        rows,
        [&](int newDay) {
            day = newDay;
            previous = -1;
        },
        [&](const StudentLesson& row, FoundPeriods& found) {
            // previous is -1 until the day's first lesson, so a lesson in period 0 can still start
            // a gap.
            if (previous >= 0)
                for (int p = previous + 1; p < row.period; ++p) found.emplace_back(day, p);
            previous = row.period;
        },
        [](int, FoundPeriods&) {});
    printFreeReport(QStringLiteral("Gaps in timetables"), groups, periodNames);
}

// Marks the lessons of a day and looks for free periods only when the day ends, so the order of
// the rows within a day does not matter here.
void NajdiProsteUreUcencev(const std::vector<StudentLesson>& rows, const FreeCells& cells,
                           const QStringList& periodNames) {
    std::array<bool, 16> lessons{};
    const std::vector<FreeGroup> groups = walkGroups(
        rows, [&](int) { lessons.fill(false); },
        [&](const StudentLesson& row, FoundPeriods&) {
            // The array has no slot for other periods; such a lesson is passed over.
            if (row.period >= 0 && row.period <= 15) lessons[row.period] = true;
        },
        [&](int day, FoundPeriods& found) { NajdiProsteDne(day, lessons, cells, found); });
    printFreeReport(QStringLiteral("Free periods"), groups, periodNames);
}

void NajdiProsteDne(int day, const std::array<bool, 16>& lessons, const FreeCells& cells,
                    FoundPeriods& found) {
    // The grid's inner index runs from 0 to 5, so a larger day would read past it.
    if (day < 1 || day > 5) return;
    // Period p is looked up in row p + 1 of the grid: period 0 in row 1, period 15 in row 16, the
    // last of its 17 rows.
    for (int p = 0; p <= 15; ++p)
        if (!lessons[p] && cells[p + 1][day]) found.emplace_back(day, p);
}

FreeWidths FreeColumnWidths(const std::vector<FreeGroup>& groups, const QStringList& periodNames) {
    const int room = PageColumnRoom();
    // With no room to lay the columns out in, the printout's fixed widths stand.
    if (room <= 0) return kFreeWidths;
    std::vector<ColumnDemand> columns(4);
    const char* const headings[] = {"Student", "Turn", "Day", "Period"};
    for (size_t i = 0; i < columns.size(); ++i) {
        AddColumnText(columns[i], QString::fromLatin1(headings[i]), kTextTableHeader, true, true);
        columns[i].want = kFreeWidths[i];
    }
    for (const FreeGroup& g : groups) {
        // Only names that will be printed are measured, so a name left out cannot widen the
        // column.
        if (g.printName) AddColumnText(columns[0], g.student, kTextLeft, true);
        AddColumnText(columns[1], g.turn, kTextCenter, true);
        for (const auto& [day, period] : g.found) {
            AddColumnText(columns[2], core::DayNames(day), kTextLeft, true);
            // A period beyond the list of names counts as empty text, just as IzpisiProsteUcencev
            // prints it.
            AddColumnText(columns[3], period < periodNames.size() ? periodNames[period] : QString(),
                          kTextLeft, true);
        }
    }
    const std::vector<int> widths = LayOutList(columns, {}, room);
    return {widths[0], widths[1], widths[2], widths[3]};
}

void IzpisiProsteUcencev(const QString& student, const QString& turn, bool printName,
                         const FoundPeriods& found, const QStringList& periodNames,
                         const FreeWidths& widths) {
    bool first = true;
    for (const auto& [day, period] : found) {
        AddRow(0, false, false, false);
        if (first && printName)
            AddCell(student, kBoxFirst, kTextLeft, widths[0], kLineHeight);
        else
            AddCell(QString(), kBoxCell, kTextLeft, widths[0], kLineHeight);
        if (first)
            AddCell(turn, kBoxFirst, kTextCenter, widths[1], kLineHeight);
        else
            AddCell(QString(), kBoxCell, kTextCenter, widths[1], kLineHeight);
        AddCell(core::DayNames(day), kBoxCell, kTextLeft, widths[2], kLineHeight);
        AddCell(period < periodNames.size() ? periodNames[period] : QString(), kBoxCell, kTextLeft,
                widths[3], kLineHeight);
        first = false;
    }
}

void PrintFreeStudents(const PrintoutOptions& options, const ChosenIds& unitIds) {
    db::Recordset rs;
    OpenFreeStudentRows(rs, unitIds);
    const std::vector<StudentLesson> rows = ReadStudentLessons(rs);
    // The rows are held in memory by now, so the recordset need not stay open while the report is
    // built.
    core::CloseRecordset(rs);
    if (rows.empty()) {
        BeginReport(false, false);
        AddTimetableHeader(QString(), QString(), QString(), false, QString());
        return;
    }
    if (options.box[3])
        NajdiLuknjeUcencev(rows, options.periodNames);
    else
        NajdiProsteUreUcencev(rows, options.cells, options.periodNames);
}

}  // namespace dd::printing
