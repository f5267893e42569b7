#pragma once
// Copying the all-turns lessons of one turn of a timetable into another turn of the same
// timetable (the dialog FKopirajTurnus in ui/ drives it).
//
// CopyTurnTimetable works on the database alone, without the timetable model. Each lesson of
// an all-turns arrangement row of the arrangement that the timetable holds in the source turn
// moves by the difference of its unit's first periods in the two turns that day; it is left
// out when it would fall outside periods 0 to 15, or when one of its rows meets a reserved or
// already copied teacher or room. The target turn's earlier lessons of the timetable are
// deleted and the copies inserted. A turn without first periods in the timetable gets them
// first, from the turn's first shift row (period 1 every day when it has none).
//
// Choices of this program where the rules leave them open:
// - the rows of a lesson of a subject group of the arrangement are the rows that follow one
//   another for the same unit, subject group, day and period, at most as many as the group
//   has all-turns arrangement rows; fewer rows make a smaller lesson, tested and copied as one;
// - a lesson of a unit group is met once per member unit; it is copied once, at the period of
//   the first member (in unit order) at which it fits, never a second time for another member;
// - a lesson whose day is outside the week is left out.
//
// A lesson whose arrangement row has no teacher is copied like any other (only its room is
// tested); the caller tells the planner how many lessons were left out (TurnCopyResult).
//
// Everything (frames created, the deletion and the inserts) is one transaction: a failure
// leaves the project as it was and travels to the caller as dd::db::DbError.

#include <QString>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::timetable {

struct TurnCopyContext {
    int TimetableId = -1;
    int ArrangementId = -1;
    int SourceTurnId = -1;  // copy from
    int TargetTurnId = -1;  // copy to
};

inline constexpr const char* kTextTargetTurnMissing = "The target turn is not selected.";
inline constexpr const char* kTextTurnDataDeleted = "All data in turn # will be deleted.";
inline constexpr const char* kTextConfirmDeletion = "Confirm deletion.";
inline constexpr const char* kTextNoTimetableOrTurn =
    "There is no current timetable or turn to copy.";

// The turn the last turn copy took its lessons from.
int SourceTurnId();
void SetSourceTurnId(int turnId);

// The turns a copy may go to: every turn but 0 and the current one, in table order.
void OpenTargetTurns(dd::db::Recordset& rs, dd::db::Connection& conn, int currentTurnId);
// Lessons stored under the turn in any timetable.
int CountTurnLessons(dd::db::Connection& conn, int turnId);
// Whether a copy may go from the current timetable and turn (ids below 0: none) to the
// target turn (below 0: none chosen): refused without a current timetable or turn, then
// without a target; asked (confirmed: the planner agreed) when the target turn holds lessons,
// targetText naming it in the question.
core::Outcome CheckTurnCopy(dd::db::Connection& conn, int timetableId, int turnId, int targetId,
                            const QString& targetText, bool confirmed);

// What a copy did: the lessons (rows of TERMINI) of the source turn that it took up and how
// many of them it stored in the target turn; the others fell outside the day there or met a
// reserved or taken teacher or room, and their periods stay unscheduled in the target turn.
struct TurnCopyResult {
    int Lessons = 0;
    int Copied = 0;
    int LeftOut() const { return Lessons - Copied; }
};

// Lessons that were left out, for the planner (empty when every lesson was copied).
QString TurnCopyLeftOutText(const TurnCopyResult& result);

TurnCopyResult CopyTurnTimetable(dd::db::Connection& conn, const TurnCopyContext& context);

}  // namespace dd::timetable
