/*
 * Turns realization counts and absence records into printed report tables. BuildRealizationReports
 * is the entry: it looks up the page's name, refuses unknown pages and empty choices, sets header
 * and footer, fills one table through the builder of that page and prints it. The count pages
 * first get the day counts of the period and then reshape the rows of TeacherRealization or
 * UnitRealization. The three absence pages share one query routine that differs only in its
 * tables, columns and caption. Tables are stored column by column with the caption in row 0, so
 * the captions fix how many columns every later row has.
 */
#include "reports/RealizationReports.h"

#include <QHash>
#include <QLocale>
#include <QVariantMap>

#include "core/MBaza.h"
#include "platform/db/Connection.h"
#include "platform/db/Reader.h"
#include "printing/ReportDocument.h"
#include "reports/CalendarReports.h"
#include "reports/ReportCells.h"
#include "reports/ReportPages.h"
#include "reports/SchoolDays.h"
#include "reports/SortedSelection.h"

namespace dd::reports {
namespace {

constexpr int kLeft = 0;    // TextLeft
constexpr int kCenter = 2;  // textCenter
constexpr int kDefaultWidth = 1000;

struct RealizationPage {
    int pageId;
    const char* reportName;
};
// Also the list of pages BuildRealizationReports accepts. A page added here needs a case in its
// switch too, or the table would be printed just as the caller passed it in.
constexpr RealizationPage kRealizationPages[] = {
    {kPageRealizationTimetables, "Realization of timetables"},
    {kPageRealizationTeachers, "Realization for teachers"},
    {kPageRealizationUnits, "Realization in units"},
    {kPageAbsencesTeachers, "Absent teachers"},
    {kPageAbsencesUnits, "Absent units"},
    {kPageAbsencesRooms, "Occupied rooms"},
};

// A linear search; nullptr means the page does not belong here, and the caller relies on that to
// stop before it touches the document.
const char* reportNameOf(int pageId) {
    for (const RealizationPage& page : kRealizationPages)
        if (page.pageId == pageId) return page.reportName;
    return nullptr;
}

// The outer index is the column and the inner one the row: six captions give six columns of one
// cell each.
printing::ReportArray captions(const QStringList& texts) {
    printing::ReportArray table(static_cast<size_t>(texts.size()));
    for (int c = 0; c < texts.size(); ++c) table[size_t(c)].push_back(texts[c]);
    return table;
}

// Fits the values to the columns the captions made: missing ones become null cells and surplus
// ones are dropped, so all columns stay equally long. An empty list therefore adds a blank row.
void appendRow(printing::ReportArray& table, const QVariantList& values) {
    for (size_t c = 0; c < table.size(); ++c)
        table[c].push_back(c < size_t(values.size()) ? values[int(c)] : QVariant());
}

// One object kind of the absence lists.
struct AbsenceKind {
    const char* caption;
    const char* table;
    QString sortExpression;  // also the printed name
    const char* absenceTable;
    const char* objectColumn;
};

// shownNames: the printed names of people by id (ShownNamesById), where the list is of people.
printing::ReportArray absenceList(db::Connection& conn, const AbsenceKind& kind,
                                  const QStringList& chosenIds, const QDate& from, const QDate& to,
                                  const QHash<qint64, QString>& shownNames = {}) {
    QStringList sorted;
    // The sort uses the same expression the query selects as the name, so the objects come out in
    // name order while the query below orders only the absences within one object.
    SortirajListo(conn, sorted, chosenIds, kind.table, "ID", kind.sortExpression);
    // Only table names, column names and the name expression are put into the text; dates and ids
    // are bound. Both ends of the period count, and A.ID settles the order of absences with equal
    // date and first period.
    const QString sql = QString("SELECT %1 AS Objekt, A.OD_DNE, A.OD_URE, A.DO_URE FROM %2 "
                                "INNER JOIN %3 AS A ON %2.ID = A.%4 WHERE A.OD_DNE >= date(:Od) "
                                "AND A.OD_DNE <= date(:Do) AND %2.ID = :Izbran "
                                "ORDER BY A.OD_DNE, A.OD_URE, A.ID")
                            .arg(kind.sortExpression, kind.table, kind.absenceTable, kind.objectColumn);
    printing::ReportArray table = captions({kind.caption, "Date", "From", "To"});
    // The -1 only fills the binding until the loop supplies the first real id.
    QVariantMap params{{"Od", from}, {"Do", to}, {"Izbran", -1}};
    db::Reader r(conn, sql, params);
    // Position 0 of the list holds no object. One statement is rerun per id, so an object without
    // absences in the period adds no row.
    for (int i = 1; i < sorted.size(); ++i) {
        const int id = sorted[i].toInt();
        params["Izbran"] = id;
        r.rerun(params);
        while (r.next()) {
            // Keeps the first ten characters, the yyyy-MM-dd part, so a stored time of day does
            // not spoil the parsing.
            const QDate date = QDate::fromString(r.text(1).left(10), Qt::ISODate);
            // A person missing from the map still gets the name the query selected.
            const QString object =
                shownNames.isEmpty() ? r.text(0) : shownNames.value(id, r.text(0));
            appendRow(table, {object, QLocale().toString(date, QLocale::ShortFormat), r.toInt(2),
                              r.toInt(3)});
        }
    }
    return table;
}

// The order must match the captions T, P, A, F, R and S of the unit tables. P is derived, not
// stored: T 20, A 2, F 3 and R 1 give 20 - 2 - 3 + 1 = 16.
QVariantList counts(const RealizationEntry& e, bool withS) {
    QVariantList v{e.T, e.P(), e.A, e.F, e.R};
    if (withS) v << e.S;
    return v;
}

// The counting of the realization pages needs the day counts of the period first.
RealizationScope withDayCounts(db::Connection& conn, RealizationScope scope) {
    scope.dayCounts = SchoolDayCounter(conn, scope.turns).CountSchoolDays(scope.from, scope.to);
    return scope;
}

}  // namespace

// A range test: it holds only while the page numbers from teachers to occupied rooms stay
// consecutive. The timetable page lies outside it and needs no choice.
bool NeedsSelection(int pageId) {
    return pageId >= kPageRealizationTeachers && pageId <= kPageAbsencesRooms;
}

printing::ReportArray IzracunajRealizacijoUciteljev(db::Connection& conn,
                                                    const RealizationScope& scope,
                                                    const QStringList& chosenIds,
                                                    const RealizationProgress& progress) {
    printing::ReportArray table = captions({"Teacher", " P ", " A ", " F ", " R ", " S "});
    // P comes ready from the row here, unlike the units, whose P is computed from the entry.
    for (const TeacherRealizationRow& r : TeacherRealization(conn, scope).count(chosenIds, progress))
        appendRow(table, {r.name, r.P, r.A, r.F, r.R, r.S});
    return table;
}

// Four descriptive cells and six counts fill the ten columns. The unit label is repeated on every
// entry's row.
printing::ReportArray IzracunajRealizacijoOddelkovCistoPodrobno(
    db::Connection& conn, const RealizationScope& scope, const QStringList& chosenIds,
    const RealizationProgress& progress) {
    printing::ReportArray table = captions({"Unit: ", "Group", "Arrangement", "Subj", " T ", " P ",
                                            " A ", " F ", " R ", " S "});
    for (const UnitRealizationRows& unit :
         UnitRealization(conn, scope).count(UnitDetail::MostDetailed, chosenIds, progress))
        for (const RealizationEntry& e : unit.entries) {
            // A plain subject has its own id as group id, so group and arrangement stay blank:
            // subject 7 in group 7 prints neither, subject 7 in group 12 prints both.
            const bool group = e.inRealGroup();
            appendRow(table, QVariantList{unit.unit, group ? e.group : QString(),
                                          group ? e.arrangement : QString(), e.subject} +
                                 counts(e, true));
        }
    return table;
}

// Two descriptive cells and six counts fill the eight columns; a unit without entries adds no row.
printing::ReportArray IzracunajRealizacijoOddelkovManjPodrobno(
    db::Connection& conn, const RealizationScope& scope, const QStringList& chosenIds,
    const RealizationProgress& progress) {
    printing::ReportArray table =
        captions({"Unit: ", "Subj", " T ", " P ", " A ", " F ", " R ", " S "});
    for (const UnitRealizationRows& unit :
         UnitRealization(conn, scope).count(UnitDetail::LessDetailed, chosenIds, progress))
        for (const RealizationEntry& e : unit.entries)
            appendRow(table, QVariantList{unit.unit, e.subject} + counts(e, true));
    return table;
}

printing::ReportArray IzracunajRealizacijoOddelkov(db::Connection& conn,
                                                   const RealizationScope& scope,
                                                   const QStringList& chosenIds,
                                                   const RealizationProgress& progress) {
    printing::ReportArray table = captions({"Unit", " T ", " P ", " A ", " F ", " R "});
    for (const UnitRealizationRows& unit :
         UnitRealization(conn, scope).count(UnitDetail::Plain, chosenIds, progress))
        appendRow(table, unit.found ? QVariantList{unit.unit} + counts(unit.total, false)
                                    : QVariantList{});
    return table;
}

printing::ReportArray IzracunajOdsotnostUciteljev(db::Connection& conn, const QStringList& chosenIds,
                                                  const QDate& from, const QDate& to) {
    // Sorting goes by the full name from the SQL expression, while the printed name comes from the
    // map and can carry a label that tells namesakes apart.
    return absenceList(conn,
                       {"Teacher", "UCITELJI", core::TeacherNameSql("UCITELJI"),
                        "ODSOTNOSTI_UCITELJEV", "ID_UCITELJA"},
                       chosenIds, from, to, cells::ShownNamesById(conn, "UCITELJI"));
}

printing::ReportArray IzracunajOdsotnostOddelkov(db::Connection& conn, const QStringList& chosenIds,
                                                 const QDate& from, const QDate& to) {
    return absenceList(conn, {"Unit", "ODDELKI", "ODDELKI.OZNAKA", "ODSOTNOSTI_ODDELKOV", "ID_ODDELKA"},
                       chosenIds, from, to);
}

printing::ReportArray IzracunajOdsotnostProstorov(db::Connection& conn, const QStringList& chosenIds,
                                                  const QDate& from, const QDate& to) {
    return absenceList(conn,
                       {"Room", "PROSTORI", "PROSTORI.OZNAKA", "ODSOTNOSTI_PROSTOROV", "ID_PROSTORA"},
                       chosenIds, from, to);
}

bool BuildRealizationReports(db::Connection& conn, const RealizationInput& in,
                             printing::ReportArray& table) {
    const char* name = reportNameOf(in.pageId);
    if (!name) return false;
    // Position 0 is always empty, so a list of one element means nothing was chosen. Both checks
    // must stay ahead of the header call, since false promises an untouched document.
    if (NeedsSelection(in.pageId) && in.chosenIds.size() <= 1) return false;
    const QString period = " " + LongDateText(in.from) + " - " + LongDateText(in.to);
    const QString reportName = QString::fromLatin1(name) + "  - " + period;
    printing::AddReportHeader(reportName, QString(), false, true, QString());
    printing::SetPageFooter(in.projectFileName, reportName);

    QVariantList formats;
    // The day counts stay empty here; only the teacher and unit cases fill them through
    // withDayCounts, inside the transaction opened below.
    const RealizationScope plain{in.from, in.to, in.turns, {}};
    // A report runs thousands of statements: one read transaction takes the file's lock once
    // for all of them, and they all read the same state of the file. It writes nothing.
    db::Transaction read(conn);
    switch (in.pageId) {
        case kPageRealizationTimetables:
            table = SchoolDayCounter(conn, in.turns).IzacunajRealizacijoUrnikov(in.from, in.to);
            // Pairs of alignment and width for the leading columns; a table can have more columns
            // than pairs.
            formats = {kLeft, 0};
            break;
        case kPageRealizationTeachers:
            table = IzracunajRealizacijoUciteljev(conn, withDayCounts(conn, plain), in.chosenIds,
                                                  in.progress);
            formats = {kLeft, 3000};
            break;
        case kPageRealizationUnits:
            // The separate-groups option matters only together with details; without details the
            // plain variant is built whatever it says.
            if (in.details && in.separateGroups) {
                table = IzracunajRealizacijoOddelkovCistoPodrobno(conn, withDayCounts(conn, plain),
                                                                  in.chosenIds, in.progress);
                formats = {kLeft, 0, kLeft, 1500, kLeft, 1500, kLeft, 1500};
            } else if (in.details) {
                table = IzracunajRealizacijoOddelkovManjPodrobno(conn, withDayCounts(conn, plain),
                                                                 in.chosenIds, in.progress);
                formats = {kLeft, 0, kLeft, 1500};
            } else {
                table = IzracunajRealizacijoOddelkov(conn, withDayCounts(conn, plain), in.chosenIds,
                                                     in.progress);
                formats = {kLeft, 1500};
            }
            break;
        case kPageAbsencesTeachers:
            table = IzracunajOdsotnostUciteljev(conn, in.chosenIds, in.from, in.to);
            formats = {kLeft, 3000, kCenter, 2000};
            break;
        case kPageAbsencesUnits:
            table = IzracunajOdsotnostOddelkov(conn, in.chosenIds, in.from, in.to);
            formats = {kLeft, 1500, kCenter, 2000};
            break;
        case kPageAbsencesRooms:
            table = IzracunajOdsotnostProstorov(conn, in.chosenIds, in.from, in.to);
            formats = {kLeft, 1500, kCenter, 2000};
            break;
    }
    // The table is complete in memory by now, so the transaction ends before printing. A failing
    // query leaves the function before this point, with header and footer already set but no table
    // printed.
    read.commit();
    printing::PrintArrayTable(kCenter, kDefaultWidth, table, formats);
    return true;
}

}  // namespace dd::reports
