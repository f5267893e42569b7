#pragma once
// Changed days (URNIK_DAN): on a date the lessons of another weekday are held; the week, and
// so the turn, still come from the real date. A date has at most one row, and no row holds the
// date's own weekday: choosing the real weekday removes the row.
//
// A change of the weekday voids the substitutions of that date: with some, the first press
// only warns (DeletionWarning()); the next deletes them and writes the change, in one
// transaction. A choice that changes nothing (the real weekday of an unchanged date, or the
// weekday already stored) writes nothing and asks nothing (an unchanged answer).

#include <QDate>

#include "calendar/DeletionWarning.h"

namespace dd::db {
class Connection;
}

namespace dd::calendar {

// newDay: 1 = Monday to 7 = Sunday.
core::Outcome ChangeDay(db::Connection& conn, const QDate& date, int newDay, bool warned);

}  // namespace dd::calendar
