#include "printing/FreeStudentsPrintout.h"

#include "core/MBaza.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "printing/ReportDocument.h"
#include "printing/ReportTables.h"

namespace dd::printing {
namespace {

constexpr int kLineHeight = 240;
constexpr int kStudentWidth = 4100;
constexpr int kTurnWidth = 1200;
constexpr int kDayWidth = 2400;
constexpr int kPeriodWidth = 2400;
constexpr int kTextLeft = 0;
constexpr int kTextCenter = 2;
constexpr int kTextTableHeader = 13;
constexpr int kBoxCell = 2;
constexpr int kBoxFirst = 4;
constexpr int kBoxHeader = 5;

void beginFreeReport(const QString& reportName) {
    const core::CurrentContext& c = core::current();
    AddReportHeader(
        reportName,
        QStringLiteral("Time table") + ": " + c.arrangementName + " - " + c.timetableName, false,
        true, QString());
    SetPageFooter(core::Project().projectFileName, reportName);
    AddBlock(false, 210, false, 1, QString(), false);
    AddRow(0, false, false, false);
    AddCell(QStringLiteral("Student"), kBoxHeader, kTextTableHeader, kStudentWidth, kLineHeight);
    AddCell(QStringLiteral("Turn"), kBoxHeader, kTextTableHeader, kTurnWidth, kLineHeight);
    AddCell(QStringLiteral("Day"), kBoxHeader, kTextTableHeader, kDayWidth, kLineHeight);
    AddCell(QStringLiteral("Period"), kBoxHeader, kTextTableHeader, kPeriodWidth, kLineHeight);
}

// The walk shared by both senses: groups of one student in one turn, the day changes handed
// to dayBegins and every row to lesson; closing a group prints its found periods.
template <typename DayBegins, typename Lesson, typename DayEnds>
void walkGroups(const std::vector<StudentLesson>& rows, const QStringList& periodNames,
                FoundPeriods& found, DayBegins dayBegins, Lesson lesson, DayEnds dayEnds) {
    QString key;
    bool open = false;
    int currentDay = 0;
    QString student, turn;
    qint64 studentId = -1, lastPrinted = -1;
    auto closeGroup = [&] {
        if (!open) return;
        if (currentDay != 0) dayEnds(currentDay);
        if (found.empty()) return;
        IzpisiProsteUcencev(student, turn, studentId != lastPrinted, found, periodNames);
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
    beginFreeReport(QStringLiteral("Gaps in timetables"));
    FoundPeriods found;
    int previous = -1;
    int day = 0;
    walkGroups(
        rows, periodNames, found,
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
    beginFreeReport(QStringLiteral("Free periods"));
    FoundPeriods found;
    std::array<bool, 16> lessons{};
    walkGroups(
        rows, periodNames, found, [&](int) { lessons.fill(false); },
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

void IzpisiProsteUcencev(const QString& student, const QString& turn, bool printName,
                         const FoundPeriods& found, const QStringList& periodNames) {
    bool first = true;
    for (const auto& [day, period] : found) {
        AddRow(0, false, false, false);
        if (first && printName)
            AddCell(student, kBoxFirst, kTextLeft, kStudentWidth, kLineHeight);
        else
            AddCell(QString(), kBoxCell, kTextLeft, kStudentWidth, kLineHeight);
        if (first)
            AddCell(turn, kBoxFirst, kTextCenter, kTurnWidth, kLineHeight);
        else
            AddCell(QString(), kBoxCell, kTextCenter, kTurnWidth, kLineHeight);
        AddCell(core::DayNames(day), kBoxCell, kTextLeft, kDayWidth, kLineHeight);
        AddCell(period < periodNames.size() ? periodNames[period] : QString(), kBoxCell, kTextLeft,
                kPeriodWidth, kLineHeight);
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
