#pragma once
// The first period of each unit on each weekday, for one timetable and turn: what the page
// "Starting periods" (FUrnikPrveUre in ui/) shows and stores as rows of ODDELKI_OKVIR. The
// automatic construction starts each unit's day there; a day without a row starts at 1.
//
// The page chooses periods by their labels (URE.OZNAKA). A save matches all five labels to
// periods first, by value, and writes nothing unless every one is a period; the five rows
// are then inserted or updated in one transaction.

#include <QString>
#include <QStringList>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::timetable {

inline constexpr int kFirstPeriodDays = 5;
inline constexpr const char* kTextLabelEmpty = "Label should not be empty.";
inline constexpr const char* kTextNoSuchPeriod = "There is no period with the label #.";

// Every unit of the project, by label.
void OpenFirstPeriodUnits(dd::db::Recordset& rs, dd::db::Connection& conn);
// The periods a day list offers.
void OpenPeriodList(dd::db::Recordset& rs, dd::db::Connection& conn);

// The labels of the unit's first periods Monday to Friday; "1" for a day without a row.
QStringList UnitFirstPeriodLabels(dd::db::Connection& conn, int unitId, int timetableId,
                                  int turnId);

// The first day (0 Monday .. 4 Friday) whose label is no period, or -1 when all are.
int FirstUnknownPeriodLabel(dd::db::Connection& conn, const QStringList& labels);
// One day's label (day 0 to 4) must not be empty: refused (kTextLabelEmpty) with the field
// day + 1.
core::Outcome CheckFirstPeriodLabel(const QString& label, int day);
// The checks before a save: every label filled (CheckFirstPeriodLabel, in day order), then
// every label a period (kTextNoSuchPeriod, the label as argument, the field its day + 1).
core::Outcome CheckFirstPeriodLabels(dd::db::Connection& conn, const QStringList& labels);

// Stores the five first periods given by their labels: an existing row of the day is
// updated, a missing one inserted. Returns false, writing nothing, when a label is no
// period. Throws DbError with nothing written.
bool SaveUnitFirstPeriods(dd::db::Connection& conn, int unitId, int timetableId, int turnId,
                          const QStringList& labels);

}  // namespace dd::timetable
