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
// Helpers do not catch: a failure travels to the page's handler, which reports it.

#include <QString>
#include <QVariant>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::arrangements {

// The lines of the program (all columns, and UR "periods/block", OZNAKA and IME of the
// subject group, TURNUS the turn's label) by subject group and turn; turnFilter -1 shows
// every turn, another id that turn and turn 0.
void OpenProgramLines(db::Recordset& rs, int programId, int turnFilter);
// The turns the program's lines use, and turn 0 always (ID, TURNUS), by label.
void OpenProgramLineTurns(db::Recordset& rs, int programId);
// The general subject groups (ID, OZNAKA, Ime), by label.
void OpenGeneralSubjectGroups(db::Recordset& rs);
// Every turn (ID, OZNAKA), by id.
void OpenTurns(db::Recordset& rs);
// The difficulties in memory: Zahtevnost "0" to "3" and Opis, their names.
void OpenDifficulties(db::Recordset& rs);
// The periods of every row of rs (Null counts 0); the cursor does not move.
int TotalPeriods(const db::Recordset& rs);

// The fields of a line as typed.
struct LineInput {
    QString subjectGroup;  // the subject group's label
    QString periods;
    QString block;
    QString turn;  // the turn's label
};
enum class LineField { None, SubjectGroup, Periods, Block, Turn };
struct LineRefusal {
    LineField field = LineField::None;  // None: accepted
    QString text;
};
// The checks of a save, in order: subject group, periods above 0, turn, a block of at least
// one period, no more than the periods.
LineRefusal CheckLine(const LineInput& input);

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
int ScheduledLineLessons(int programId, int subjectGroupId);
// Whether arrangement rows use the program's subject group (any turn).
bool ArrangementUsesLine(int programId, int subjectGroupId);
// Deletes the line with the arrangement rows of the same program, subject group and turn
// (their lessons go by the cascade), in one transaction.
void DeleteProgramLine(db::Connection& conn, int programId, int subjectGroupId, int turnId);

}  // namespace dd::arrangements
