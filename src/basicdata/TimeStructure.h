#pragma once
// What the time-structure window reads and writes. Periods: the sixteen rows of URE (URA 0
// to 15) whose label and name the planner renames; the page never adds, deletes or renumbers
// a period, and labels need not be unique. Turns and shifts: which of the nine turns ("0" to
// "VIII") and nine shifts ("A" to "I") the project has, found by label; each pair of a turn
// and a shift has one IZMENA_TURNUS row. Helpers do not catch.

#include <QString>
#include <QStringList>
#include <array>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::basicdata {

// The periods 0 to 15 (URA, OZNAKA, IME) in number order; a row numbered 16 or more is left out.
void OpenPeriods(db::Recordset& rs, db::Connection& conn);
// Writes the name and the label (trimmed, "" as Null) into the current period and updates it.
void StorePeriod(db::Recordset& rs, const QString& label, const QString& name);

inline constexpr int kTurnShiftCount = 9;
// Which turns and shifts (by the index of their label in TurnNames and ShiftNames) there are.
struct TurnsAndShifts {
    std::array<bool, kTurnShiftCount> turns{};
    std::array<bool, kTurnShiftCount> shifts{};
};
struct DefaultNorms {
    int max = 28;
    int min = 14;
};

// What the project stores now.
TurnsAndShifts StoredTurnsAndShifts(db::Connection& conn);
// The id of the turn or shift of that index; -1 when the project has none.
int TurnId(db::Connection& conn, int index);
int ShiftId(db::Connection& conn, int index);
// Lessons in timetables that have a validity, in the turn.
int ScheduledTurnLessons(db::Connection& conn, int turnId);
// Subject lines of programs (any arrangement) in the turn.
int TurnProgramLines(db::Connection& conn, int turnId);
// Enrolments of units (any arrangement) in the shift.
int ShiftEnrolments(db::Connection& conn, int shiftId);
inline constexpr const char* kTurnScheduledText =
    "Turn can not be removed. It appears in a scheduled timetable.";
inline constexpr const char* kTurnQuestionText = "Confirm deletion of turn #.";
inline constexpr const char* kTurnLineText =
    "It will be deleted from all programs, arrangements, and timetables.";
inline constexpr const char* kShiftQuestionText = "Confirm deletion of shift #.";
inline constexpr const char* kShiftLinesText =
    "This shift will be changed to A in all arrangements.\r\nThe timetables will remain unchanged.";

// Unticking the turn of that index in the edit: refused (kTurnScheduledText) while lessons of
// the turn stand in a scheduled timetable; a question (kTurnQuestionText, kTurnLineText, the
// turn's name) while program lines use it and the planner has not confirmed; else Saved, the
// untick stands. A turn the project does not have yet is Unchanged.
core::Outcome UntickTurn(db::Connection& conn, int index, bool confirmed);
// Unticking the shift of that index: a question (kShiftQuestionText, kShiftLinesText, the
// shift's name) while units are enrolled in it and the planner has not confirmed; else Saved.
core::Outcome UntickShift(db::Connection& conn, int index, bool confirmed);
// The default norms from the typed texts: a maximum below 1 is 28; a minimum of 0 or less is
// 14, or half the maximum when that is below 14; a minimum above the maximum is half of it.
DefaultNorms NormaliseDefaultNorms(const QString& maxText, const QString& minText);
// Stores the chosen turns and shifts and the default norms, in this order, in one transaction:
// new turns with one first-period row per shift, removed turns (their cascades take program
// lines, arrangement rows, lessons, first periods and frames), new shifts with one row per
// turn, removed shifts after their units are moved to shift A (id 1) and their first-period
// rows deleted, then the two INI rows. Turn "0", turn "I" and shift "A" are never touched.
void SaveTurnsAndShifts(db::Connection& conn, const TurnsAndShifts& chosen,
                        const DefaultNorms& norms);

// Every period (OZNAKA, URA as ID) in number order: the choices of a weekday's list.
void OpenPeriodList(db::Recordset& rs, db::Connection& conn);
// Starting periods: the turns other than "0" (ID, OZNAKA) by label.
void OpenStartTurns(db::Recordset& rs, db::Connection& conn);
// The pairs of the turn with their shift's label (OZNAKA) and the labels of the five first
// periods (URE_0_OZNAKA Monday .. URE_4_OZNAKA Friday), by shift label; a pair whose first
// period matches no period is left out.
void OpenShiftRows(db::Recordset& rs, db::Connection& conn, int turnId);
// The lowest period of 0 to 15 with that label (found as a value); -1 when none has it.
int PeriodOfLabel(db::Connection& conn, const QString& label);
// A period's name must not be empty (blanks do not count).
core::Outcome CheckPeriodName(const QString& name);
// A first period's label (day 0 to 4) must not be empty: refused with the field day + 1.
core::Outcome CheckStartingPeriodLabel(const QString& label, int day);
// Stores the five first periods of the pair, given by their labels Monday to Friday. Every
// label is checked and looked up first: the first empty one, then the first one that is no
// period, refuses (field: its day + 1, the label as argument) and nothing is written.
core::Outcome StoreStartingPeriods(db::Connection& conn, int turnId, int shiftId,
                                   const QStringList& labels);

}  // namespace dd::basicdata
