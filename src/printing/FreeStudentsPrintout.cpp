#include "printing/FreeStudentsPrintout.h"

#include <algorithm>

#include "core/MBaza.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "printing/ColumnRoom.h"
#include "printing/LineTexts.h"
#include "printing/ReportDocument.h"
#include "printing/ReportTables.h"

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
    AddCell(QStringLiteral("Student"), kBoxHeader, kTextTableHeader, widths[0], kLineHeight);
    AddCell(QStringLiteral("Turn"), kBoxHeader, kTextTableHeader, widths[1], kLineHeight);
    AddCell(QStringLiteral("Day"), kBoxHeader, kTextTableHeader, widths[2], kLineHeight);
    AddCell(QStringLiteral("Period"), kBoxHeader, kTextTableHeader, widths[3], kLineHeight);
}

// The walk shared by both senses: groups of one student in one turn, the day changes handed
// to dayBegins and every row to lesson; closing a group prints its found periods.
template <typename DayBegins, typename Lesson, typename DayEnds>
void walkGroups(const std::vector<StudentLesson>& rows, const QStringList& periodNames,
                const FreeWidths& widths, FoundPeriods& found, DayBegins dayBegins, Lesson lesson,
                DayEnds dayEnds) {
    QString key;
    bool open = false;
    int currentDay = 0;
    QString student, turn;
    qint64 studentId = -1, lastPrinted = -1;
    auto closeGroup = [&] {
        if (!open) return;
        if (currentDay != 0) dayEnds(currentDay);
        if (found.empty()) return;
        IzpisiProsteUcencev(student, turn, studentId != lastPrinted, found, periodNames, widths);
        lastPrinted = studentId;
    };
    for (const StudentLesson& row : rows) {
        const QString rowKey = QString::number(row.studentId) + "." + QString::number(row.turnId);
        if (!open || rowKey != key) {
            closeGroup();
            open = true;
            key = rowKey;
            student = row.student;
            turn = row.turn;
            studentId = row.studentId;
            found.clear();
            currentDay = 0;
        }
        if (row.day != currentDay) {
            if (currentDay != 0) dayEnds(currentDay);
            currentDay = row.day;
            dayBegins(row.day);
        }
        lesson(row);
    }
    closeGroup();
}

}  // namespace

std::vector<StudentLesson> ReadStudentLessons(db::Recordset& rs) {
    std::vector<StudentLesson> rows;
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

void NajdiLuknjeUcencev(const std::vector<StudentLesson>& rows, const QStringList& periodNames) {
    const FreeWidths widths = FreeColumnWidths(rows, periodNames);
    beginFreeReport(QStringLiteral("Gaps in timetables"), widths);
    FoundPeriods found;
    int previous = -1;
    int day = 0;
    walkGroups(
        rows, periodNames, widths, found,
        [&](int newDay) {
            day = newDay;
            previous = -1;
        },
        [&](const StudentLesson& row) {
            if (previous >= 0)
                for (int p = previous + 1; p < row.period; ++p) found.emplace_back(day, p);
            previous = row.period;
        },
        [](int) {});
}

void NajdiProsteUreUcencev(const std::vector<StudentLesson>& rows, const FreeCells& cells,
                           const QStringList& periodNames) {
    const FreeWidths widths = FreeColumnWidths(rows, periodNames);
    beginFreeReport(QStringLiteral("Free periods"), widths);
    FoundPeriods found;
    std::array<bool, 16> lessons{};
    walkGroups(
        rows, periodNames, widths, found, [&](int) { lessons.fill(false); },
        [&](const StudentLesson& row) {
            if (row.period >= 0 && row.period <= 15) lessons[row.period] = true;
        },
        [&](int day) { NajdiProsteDne(day, lessons, cells, found); });
}

void NajdiProsteDne(int day, const std::array<bool, 16>& lessons, const FreeCells& cells,
                    FoundPeriods& found) {
    if (day < 1 || day > 5) return;
    for (int p = 0; p <= 15; ++p)
        if (!lessons[p] && cells[p + 1][day]) found.emplace_back(day, p);
}

FreeWidths FreeColumnWidths(const std::vector<StudentLesson>& rows,
                            const QStringList& periodNames) {
    const auto need = [](const QString& text, int style) {
        return MeasureBoxedItemWidth(text, style, true);
    };
    std::vector<int> needs{need(QStringLiteral("Student"), kTextTableHeader),
                           need(QStringLiteral("Turn"), kTextTableHeader),
                           need(QStringLiteral("Day"), kTextTableHeader),
                           need(QStringLiteral("Period"), kTextTableHeader)};
    for (const StudentLesson& row : rows) {
        needs[0] = std::max(needs[0], need(row.student, kTextLeft));
        needs[1] = std::max(needs[1], need(row.turn, kTextCenter));
    }
    for (int day = 1; day <= 5; ++day)
        needs[2] = std::max(needs[2], need(core::DayNames(day), kTextLeft));
    for (const QString& name : periodNames) needs[3] = std::max(needs[3], need(name, kTextLeft));
    const std::vector<int> fitted = FitColumns(
        std::vector<int>(kFreeWidths.begin(), kFreeWidths.end()), needs, PageColumnRoom());
    return {fitted[0], fitted[1], fitted[2], fitted[3]};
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
