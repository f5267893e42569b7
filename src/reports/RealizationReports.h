#pragma once
// The realization pages (111 to 116) and the absence lists over a period. BuildRealizationReports
// begins the document with the standard header and footer (the page's report name, "  - " and
// the period, " From - To" in the long date form), lets the page's builder fill the report
// table and prints it:
//
//   111 "Realization of timetables"  school days per timetable, turn and weekday (SchoolDays.h)
//   112 "Realization for teachers"   P, A, F, R, S per chosen teacher (RealizationCounts.h)
//   113 "Realization in units"       one of three variants by "Details" and "Separate
//                                    subject in groups" (plain whenever "Details" is off)
//   114 "Absent teachers", 115 "Absent units", 116 "Occupied rooms": the recorded absences
//       of the chosen objects from From to To, by object (teachers by full name, the others
//       by label), date and first period: "Date" in the short date form, "From", "To".
//
// Pages 112 to 116 need a choice: the window checks it (CheckSelection) before it calls; an
// empty one here builds nothing. From after To counts nothing. Every id and date is bound.
// The day counts and the report of a page are read in one read transaction. Nothing is
// caught: a failing query travels to the output handler.

#include <QDate>
#include <QString>
#include <QStringList>

#include "calendar/DayResolution.h"
#include "printing/ReportTables.h"
#include "reports/RealizationCounts.h"

namespace dd::db {
class Connection;
}

namespace dd::reports {

struct RealizationInput {
    int pageId = 0;
    QDate from;  // RealizationStart
    QDate to;    // RealizationEnd
    calendar::TurnList turns;
    QStringList chosenIds;  // position 0 empty
    bool details = false;         // "Details" of page 113
    bool separateGroups = false;  // "Separate subject in groups" of page 113
    QString projectFileName;
    RealizationProgress progress;
};

// Pages 112 to 116 print only what the planner chose.
bool NeedsSelection(int pageId);

// True when the page is one of 111 to 116 and the document was built; false, with the
// document untouched, for any other page or an empty choice. table receives the page's
// report table.
bool BuildRealizationReports(db::Connection& conn, const RealizationInput& input,
                             printing::ReportArray& table);

// The report tables of the pages (row 0 the captions).
printing::ReportArray IzracunajRealizacijoUciteljev(db::Connection& conn, const RealizationScope& scope,
                                                    const QStringList& chosenIds,
                                                    const RealizationProgress& progress = {});
printing::ReportArray IzracunajRealizacijoOddelkovCistoPodrobno(
    db::Connection& conn, const RealizationScope& scope, const QStringList& chosenIds,
    const RealizationProgress& progress = {});
printing::ReportArray IzracunajRealizacijoOddelkovManjPodrobno(
    db::Connection& conn, const RealizationScope& scope, const QStringList& chosenIds,
    const RealizationProgress& progress = {});
printing::ReportArray IzracunajRealizacijoOddelkov(db::Connection& conn, const RealizationScope& scope,
                                                   const QStringList& chosenIds,
                                                   const RealizationProgress& progress = {});
printing::ReportArray IzracunajOdsotnostUciteljev(db::Connection& conn, const QStringList& chosenIds,
                                                  const QDate& from, const QDate& to);
printing::ReportArray IzracunajOdsotnostOddelkov(db::Connection& conn, const QStringList& chosenIds,
                                                 const QDate& from, const QDate& to);
printing::ReportArray IzracunajOdsotnostProstorov(db::Connection& conn, const QStringList& chosenIds,
                                                  const QDate& from, const QDate& to);

}  // namespace dd::reports
