#pragma once
// The reports of the current arrangement (pages 70, 79 and 81 to 93), below the report
// window: the window's dispatcher (FIzpisOsnovnihNastavitve::BuildArrangementReports) stores
// the directions, checks the selection where a page needs one and hands what it read from
// its inputs to BuildArrangementReport, which begins the document with the standard header
// ("Arrangement: " and the arrangement's name) and the footer and builds the page.
//
// Pages 70, 79, 81 (second section) and 83 are grouped lists (a key with its items joined by
// ", "), page 84 a plain table; the rest go to the builders of ArrangementLists.h,
// StudentReports.h and ElectiveForms.h. The elective forms (90 to 92) begin their own
// documents and get no header here.
//
// The arrangement id is bound in every query; nothing is caught.

#include <QString>

#include "reports/ArrangementReportRequest.h"

namespace dd::db {
class Connection;
}

namespace dd::reports {

// Pages 70, 79 and 81 to 93.
bool IsArrangementReportPage(int pageId);
// Pages 87, 88 and 90 to 92 report on the chosen objects only.
bool ArrangementPageNeedsSelection(int pageId);
// The report's title ("" for the forms, which carry their own).
QString ArrangementReportTitle(int pageId);

// Builds the page into the current document. A page outside the arrangement reports is left
// alone. The selection must have been checked before.
void BuildArrangementReport(db::Connection& conn, const ArrangementReportRequest& request);

}  // namespace dd::reports
