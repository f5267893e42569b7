#pragma once
// The dates the date pages share for the whole run, beside the current context
// (core/Context.h) and read by the absence, substitution and report pages:
//   CurrentDate()       the working date of the absence and substitution pages and of the
//                       one-date report pages; invalid until a page first sets it.
//   RealizationStart(), the period of the realization reports; invalid until the report
//   RealizationEnd()    window first shows a realization page, then kept for the run (never
//                       saved).
// Opening a project changes none of them. Tests put them back with ResetWorkingDates.

#include <QDate>

namespace dd::core {

QDate& CurrentDate();
QDate& RealizationStart();
QDate& RealizationEnd();
// Every date back to invalid.
void ResetWorkingDates();

}  // namespace dd::core
