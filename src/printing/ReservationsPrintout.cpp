/*
 * Prints a grid of five days by sixteen periods for each chosen room, unit or teacher with
 * reservations, the reserved periods as filled cells. IzpisiPrepovedi reads the records in label
 * order, marks them in a matrix and hands it to IzpisiMrezoPrepovedi when the label changes and
 * again after the last record. Before that, beginObject must have opened the block and the head
 * that the grid's rows follow.
 */
#include "printing/ReservationsPrintout.h"

#include "core/MBaza.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "printing/ChosenTable.h"
#include "printing/ReportDocument.h"
#include "printing/ReportTables.h"

namespace dd::printing {
namespace {

constexpr int kBoxNone = 0;
constexpr int kBoxCell = 2;
constexpr int kBoxHead = 4;
constexpr int kBoxReserved = 6;
constexpr int kTextPlain = 1;
constexpr int kTextTableHeader = 13;
constexpr int kTextRowHeader = 14;
constexpr int kTextSecondHeaderLeft = 21;
constexpr int kHeadWidth = 1650;
constexpr int kDayWidth = 1800;

struct ReservationSource {
    const char* objects;
    const char* reservations;
    const char* link;
};

// Any page id other than those of rooms and units gives the teachers' tables.
ReservationSource sourceOf(int pageId) {
    switch (pageId) {
        case kPageRoomReservations:
            return {"PROSTORI", "PREPOVEDI_PROSTOROV", "ID_PROSTORA"};
        case kPageUnitReservations:
            return {"ODDELKI", "PREPOVEDI_ODDELKOV", "ID_ODDELKA"};
        default:
            return {"UCITELJI", "PREPOVEDI_UCITELJEV", "ID_UCITELJA"};
    }
}

// The head's widths, 1650 and 5 x 1800, are repeated in IzpisiMrezoPrepovedi; both must change
// together or the day names no longer stand over their columns.
void beginObject(const QString& label, bool newPage) {
    AddBlock(true, 0, newPage, -1, QString(), false);
    AddRow(0, true, false, false);
    AddCell(QString(), kBoxNone, kTextPlain, kDayWidth, 240);
    AddRow(0, false, false, false);
    AddColumn(kBoxNone, 7000, true, false);
    AddLine(300, 0);
    AddItem(label, kTextSecondHeaderLeft, false, 0, 0);
    AddRow(0, true, true, false);
    AddColumn(kBoxHead, kHeadWidth, true, false);
    AddLine(240, 0);
    AddItem(QString(), kTextTableHeader, true, 0, 0);
    for (int day = 1; day <= 5; ++day) {
        AddColumn(kBoxHead, kDayWidth, false, false);
        AddLine(210, 0);
        AddItem(core::DayNames(day), kTextTableHeader, true, 0, 0);
    }
}

}  // namespace

void IzpisiPrepovedi(int pageId, const ChosenIds& ids, const QStringList& periodNames) {
    const ReservationSource s = sourceOf(pageId);
    // Declared before rs and so destroyed after it, which keeps the table of chosen ids there as
    // long as the recordset that reads it.
    const ChosenTable chosen(core::ProjectConnection(), ids);
    // The joins drop a chosen object that has no reservation, so it gets no grid.
    const QString sql = QString(
                            "SELECT O.ID AS ID, O.OZNAKA AS OZNAKA, R.DAN AS DAN, R.URA AS URA"
                            " FROM %1 AS IZBRANI CROSS JOIN %2 AS O ON O.ID = +IZBRANI.ID"
                            " CROSS JOIN %3 AS R ON R.%4 = +O.ID"
                            " ORDER BY O.OZNAKA COLLATE LOCALE, O.ID")
                            .arg(chosen.name(), s.objects, s.reservations, s.link);
    db::Recordset rs;
    core::OpenRecordset(rs, sql);
    BeginReport(false, false);
    AddReportHeader(QStringLiteral("Reservations"), QString(), false, true, QString());
    ReservationMatrix reserved{};
    QString label;
    bool collecting = false;
    int counter = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString rowLabel = core::FieldValue(rs, "OZNAKA").toString();
        if (!collecting || rowLabel != label) {
            if (collecting) IzpisiMrezoPrepovedi(reserved, periodNames);
            // Puts two objects on a page: the counter stands at 0, 1 and 2 before the first three,
            // so the third starts a new page and counting begins again.
            const bool newPage = counter > 1;
            if (newPage) counter = 0;
            beginObject(rowLabel, newPage);
            reserved = ReservationMatrix{};
            label = rowLabel;
            collecting = true;
            ++counter;
        }
        const int day = rs.value("DAN").toInt();
        const int period = rs.value("URA").toInt();
        // A day or period outside the grid is skipped before it could index past the matrix; its
        // object is still printed.
        if (day >= 1 && day <= 5 && period >= 0 && period <= 15) reserved[day][period] = true;
    }
    if (collecting) IzpisiMrezoPrepovedi(reserved, periodNames);
    core::CloseRecordset(rs);
}

// A period without a name keeps its row with an empty head, so there are sixteen rows however
// short the list is.
void IzpisiMrezoPrepovedi(const ReservationMatrix& reserved, const QStringList& periodNames) {
    for (int period = 0; period <= 15; ++period) {
        AddRow(0, false, false, false);
        AddColumn(kBoxHead, kHeadWidth, true, false);
        AddLine(210, 0);
        AddItem(period < periodNames.size() ? periodNames[period] : QString(), kTextRowHeader, true,
                0, 0);
        for (int day = 1; day <= 5; ++day)
            AddCell(QString(), reserved[day][period] ? kBoxReserved : kBoxCell, kTextPlain,
                    kDayWidth, 240);
    }
}

}  // namespace dd::printing
