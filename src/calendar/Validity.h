#pragma once
// The validity intervals of timetables (VELJAVNOST_URNIKA): what the three dialogs of the
// calendar page's "Schedule" write, and the rules they keep.
//
//   AddValidity          schedules a timetable over an interval, refused when any validity row
//                        of any timetable overlaps it (touching rows do not overlap);
//   DeleteValidity       removes one row;
//   UnscheduleInterval   unschedules every timetable over an interval: rows inside it go,
//                        rows reaching into it are shortened, a row around it is split
//                        (CutValidities); the later piece of a cut row starts with the turn
//                        the old row gave to its new first day (ReanchoredStartTurn).
// Removing validity voids the substitutions (SUPLENCE) of the dates concerned: the first press
// of the action key only warns (DeletionWarning(), nothing written), the next one
// (warned = true) deletes the substitutions and then writes the validity. Each press writes in
// one transaction: a failure leaves both tables as they were and travels to the caller as
// dd::db::DbError.
//
// Every function takes its date range in either order (DateRange::forward), so a range that
// reaches a rule backwards schedules, finds and cuts the same days as the forward one.
//
// A rotation without turns (no turn other than 0, or a number of turns below 1) cannot be
// re-anchored; a cut then keeps the later piece's start turn as it was.

#include <QString>
#include <vector>

#include "calendar/DateEntry.h"
#include "calendar/DayResolution.h"
#include "calendar/DeletionWarning.h"

namespace dd::db {
class Connection;
}

namespace dd::calendar {

inline constexpr const char* kTextValidityOverlaps = " Veljavnost se prekriva z urnikom ";
inline constexpr const char* kTextNothingScheduled =
    "No timetable is scheduled for the given interval";

// "Time table T1 is empty.": the warning of a timetable without lessons in a turn other than 0.
QString TimetableEmptyText(const QString& timetableName);

// A turn of TURNUSI.
struct TurnEntry {
    int id = 0;
    QString label;
};
// The turns other than 0 in which the timetable has lessons, by id.
std::vector<TurnEntry> TimetableTurns(db::Connection& conn, int timetableId);

// Substitutions dated inside the range.
int SubstitutionsIn(db::Connection& conn, const DateRange& range);
// The validity rows of every timetable that overlap the range, by their first day.
std::vector<ValidityRow> OverlappingValidities(db::Connection& conn, const DateRange& range);
// The ID, VELJA_OD and VELJA_DO of one validity row; nothing when it is gone.
std::optional<ValidityRow> ReadValidity(db::Connection& conn, int validityId);

struct NewValidity {
    int timetableId = -1;
    DateRange range;
    int startTurnId = 0;
    int turnCount = 1;
};
// Refused with " Veljavnost se prekriva z urnikom " and the name of the timetable of the
// first overlapping row; else saved.
core::Outcome AddValidity(db::Connection& conn, const NewValidity& validity);

// Unchanged when the row is gone; the deletion warning when substitutions lie within the
// row's dates and the planner was not warned yet; else saved (the substitutions of those dates
// deleted first when warned).
core::Outcome DeleteValidity(db::Connection& conn, int validityId, bool warned);

// Refused with kTextNothingScheduled when no row overlaps; the deletion warning as
// DeleteValidity over the range; else saved.
core::Outcome UnscheduleInterval(db::Connection& conn, const DateRange& range, bool warned,
                                 const TurnList& turns);

// Cuts range out of rows (each overlapping it), in their order; inside the caller's
// transaction.
void CutValidities(db::Connection& conn, const std::vector<ValidityRow>& rows,
                   const DateRange& range, const TurnList& turns);

}  // namespace dd::calendar
