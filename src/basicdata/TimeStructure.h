#pragma once
// What the time-structure window reads and writes. Periods: the sixteen rows of URE (URA 0
// to 15) whose label and name the planner renames; the page never adds, deletes or renumbers
// a period, and labels need not be unique. Helpers do not catch.

#include <QString>

namespace dd::db {
class Recordset;
}

namespace dd::basicdata {

// The periods 0 to 15 (URA, OZNAKA, IME) in number order; a row numbered 16 or more is left out.
void OpenPeriods(db::Recordset& rs);
// Writes the name and the label (trimmed, "" as Null) into the current period and updates it.
void StorePeriod(db::Recordset& rs, const QString& label, const QString& name);

}  // namespace dd::basicdata
