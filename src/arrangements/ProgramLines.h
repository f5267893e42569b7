#pragma once
// What the page Subjects in programs reads and writes: the lines of a program
// (PREDMETI_V_PROGRAMU, known by program, subject group and turn, which the database keeps
// unique), the lists its fields choose from, the checks of a line before it is saved, and
// the tests and statements of a delete.
//
// The page lists the lines of general subject groups of a program that no unit group
// follows or that at least one general unit group follows; a turn filter admits the chosen
// turn and turn 0 (every week). Lines are written with statements keyed by the three values,
// so a refused save leaves the stored line as it was.
//
// SaveProgramLine and DeleteLineOfProgram are the page's rules: they check, ask and write,
// and answer with a core::Outcome that the window shows, asking again when it must. Nothing
// here catches: a failure travels to the page's handler, which reports it.

#include <QString>
#include <QVariant>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::arrangements {

// The lines of the program (all columns, and UR "periods/block", OZNAKA and IME of the
// subject group, TURNUS the turn's label) by subject group and turn; turnFilter -1 shows
// every turn, another id that turn and turn 0.
void OpenProgramLines(db::Recordset& rs, db::Connection& conn, int programId, int turnFilter);
// The turns the program's lines use, and turn 0 always (ID, TURNUS), by label.
void OpenProgramLineTurns(db::Recordset& rs, db::Connection& conn, int programId);
// The general subject groups (ID, OZNAKA, Ime), by label.
void OpenGeneralSubjectGroups(db::Recordset& rs, db::Connection& conn);
// Every turn (ID, OZNAKA), by id.
void OpenTurns(db::Recordset& rs, db::Connection& conn);
// The difficulties in memory: Zahtevnost "0" to "3" and Opis, their names.
void OpenDifficulties(db::Recordset& rs);
// The periods of every row of rs (Null counts 0); the cursor does not move.
int TotalPeriods(const db::Recordset& rs);

// The texts of the page's rules.
inline constexpr const char* kLineLabelMissingText = "Label should not be empty.";
inline constexpr const char* kLinePeriodsMissingText = "Number of periods should be more than 0.";
inline constexpr const char* kLineTurnMissingText = "Turn should not be empty.";
inline constexpr const char* kLineDuplicateText = "Subject # already appears in turn #.";
inline constexpr const char* kLineScheduledText =
    "Subject # cannot be deleted. It appears in a scheduled timetable.";
inline constexpr const char* kConfirmLineDeletionText =
    "Confirm deletion of subject # from program.";
inline constexpr const char* kLineUsedText =
    "Subject will be deleted from corresponding arrangements and timetables too.";

// The fields of a line as typed.
struct LineInput {
    QString subjectGroup;  // the subject group's label
    QString periods;
    QString block;
    QString turn;  // the turn's label
};
// The fields of the editor; a refusal names one (also as core::Outcome::field).
enum class LineField { None, SubjectGroup, Periods, Block, Turn };
// The checks of a save, in order: subject group, periods above 0, turn, a block of at least
// one period, no more than the periods. Refused with the field; Unchanged when accepted.
core::Outcome CheckLine(const LineInput& input);
// The check of one field as the focus leaves it (subject group, periods or turn; the other
// fields pass): the first three checks of CheckLine, on that field alone.
core::Outcome CheckLineField(LineField field, const LineInput& input);

// One line's values; the subject group and turn are ids.
struct LineValues {
    int programId = -1;
    int subjectGroupId = -1;
    int turnId = 0;
    int periods = 0;
    int block = 1;
    QVariant difficulty;  // Null when none is chosen
};
// Adds the line. Throws DbError (kNativeDuplicate when the program has the subject group in
// that turn already).
void InsertProgramLine(db::Connection& conn, const LineValues& line);
// Writes periods, turn, block and difficulty of the line stored under oldTurnId.
void UpdateProgramLine(db::Connection& conn, const LineValues& line, int oldTurnId);
// Lessons of the arrangement rows of the program's subject group (any turn) in timetables
// that have a validity.
int ScheduledLineLessons(db::Connection& conn, int programId, int subjectGroupId);
// Whether arrangement rows use the program's subject group (any turn).
bool ArrangementUsesLine(db::Connection& conn, int programId, int subjectGroupId);
// Deletes the line with the arrangement rows of the same program, subject group and turn
// (their lessons go by the cascade), in one transaction.
void DeleteProgramLine(db::Connection& conn, int programId, int subjectGroupId, int turnId);

// A line as the editor holds it at the save: the typed texts and the entries they name.
struct LineEdit {
    LineInput input;
    int programId = -1;
    QVariant subjectGroupId;  // invalid when the label names no subject group
    QVariant turnId;          // invalid when the text names no turn
    QVariant difficulty;      // Null when none is chosen
    int storedTurnId = 0;     // an edited line: the turn it is stored under
};
// F12 on a new or an edited line: CheckLine's refusals, then a label or turn that names no
// entry, then a line the program has already (the label field, with the label and the turn
// as the two arguments); added or written otherwise.
core::Outcome SaveProgramLine(db::Connection& conn, const LineEdit& edit, bool adding);
// F9 on a line: refused while its lessons lie in a scheduled timetable (label for the
// argument); asked otherwise (labelAndName for the argument, a line more when arrangement
// rows use it), then deleted with those rows.
core::Outcome DeleteLineOfProgram(db::Connection& conn, int programId, int subjectGroupId,
                                  int turnId, const QVariant& label, const QVariant& labelAndName,
                                  bool confirmed);

}  // namespace dd::arrangements
