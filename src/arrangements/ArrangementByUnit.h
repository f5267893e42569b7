#pragma once
// What the arrangement page by unit reads and writes: the units of the arrangement, the
// subjects its programs require of one unit with the teacher and room group that RAZPORED
// gives each (rows of the view QIzberePredmeteRazporeda), the turns, the teachers a row may
// take, the two period sums, and the save and delete of one row's RAZPORED record.
//
// A row has a record exactly when it has a teacher: giving a row its first teacher inserts
// the record, emptying both teacher and room group deletes it, anything else updates it.
// Lessons (TERMINI) follow the record: a teacher change of a record with lessons deletes the
// lessons of the whole subject group for that unit group, program and turn after a question,
// and is refused while a timetable of the arrangement is scheduled; a change of the room group
// alone leaves the lessons and their rooms alone, and deleting the record by emptying the row
// takes its lessons without a test or a question (the page's exception to the protection of
// scheduled timetables).
//
// SaveUnitRow and DeleteUnitRow are the page's rules: they check, ask and write (in one
// transaction), and answer with a core::Outcome that the window shows, asking again when it
// must. Nothing here catches: a failure travels to the page's handler, nothing written.

#include <QString>
#include <QVariant>

#include "arrangements/TeacherArrangement.h"
#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::arrangements {

// The messages of the page.
inline constexpr const char* kTeacherForRoomText =
    "Teacher must be specified when room is specified.";
inline constexpr const char* kRowLessonsGoText =
    "The data will be deleted from corresponding timetables!";
inline constexpr const char* kSubjectLessonsGoText =
    "The subject will be deleted from correspondig timetables!";
// A typed text that names no entry of its chooser.
inline constexpr const char* kChooseTeacherText = "Choose the teacher from the list.";
inline constexpr const char* kChooseRoomText = "Choose the room from the list.";

// --- Lists ------------------------------------------------------------------------------------

// The units of the arrangement with their mentor's label: Id, OZNAKA, IME, RAZREDNIK (Null
// without a mentor), by label.
void OpenUnitList(db::Recordset& rs, db::Connection& conn, int arrangementId);
// Every column of QIzberePredmeteRazporeda for the unit in the arrangement, and Dod ("*"
// without a teacher) and TipI ("  S" for a member of an elective unit group, "  S+" when it
// has a parent member), in the view's order (rows without a teacher first). UnitTurnFilter 0
// keeps every turn; another turn keeps its own rows and turn 0's.
void OpenUnitRows(db::Recordset& rs, db::Connection& conn, const QVariant& unitId,
                  int arrangementId, int UnitTurnFilter);
// Every turn by label (the turn list before the arrangement's turns are known; then
// OpenTurnList of arrangements/TeacherArrangement.h).
void OpenAllTurns(db::Recordset& rs, db::Connection& conn);

// One row of OpenUnitRows as the save and the delete read it.
struct UnitRow {
    QString groupLabel;    // SKUPINA: not empty for a member of an arrangement's subject group
    QString subjectLabel;  // OZNAKA
    QVariant teacherLabel, roomLabel;  // OZNAKA_UCITELJA, PROSTOR
    QVariant id;                       // the RAZPORED record, Null without one
    QVariant teacherId, roomGroupId;
    QVariant unitGroupId;  // ID_SKUPAJZ
    QVariant programId, subjectGroupId, subjectId, memberId, turnId;
    bool hasTeacher() const;
    bool inGroup() const { return !groupLabel.isEmpty(); }
};
// The current row of rs (an empty UnitRow when there is none).
UnitRow ReadUnitRow(const db::Recordset& rs);

// The teachers a row may take (ID, OZNAKA, UCITELJ, IME, VMESNOIME, PRIIMEK, by label): those
// teaching the row's subject and not yet teaching its subject group to its unit group in its
// turn; a member of a subject group keeps its own teacher.
void OpenTeacherChoices(db::Recordset& rs, db::Connection& conn, const UnitRow& row,
                        int arrangementId);
// The room group with the label (case ignored), Null when there is none.
QVariant RoomGroupIdByLabel(db::Connection& conn, const QString& label);

// The periods per week of the listed rows: a run of members of one subject group counts once
// in each sum it reaches (a group with members with and without a teacher counts in both), a
// row without a group label on its own; rows with a teacher are arranged.
struct UnitPeriodSums {
    int arranged = 0;
    int unarranged = 0;
};
// Walks the rows without moving rs.
UnitPeriodSums SumUnitPeriods(const db::Recordset& rs);

// --- Save and delete --------------------------------------------------------------------------

// What the editor holds at the save: the texts of the two choosers, the entries they stand
// on (Null when the text names none), and the row's ids as the page showed them.
struct UnitRowEdit {
    QString teacherText;
    QVariant teacherId;
    QString roomText;
    QVariant roomGroupId;
    QVariant StoredTeacherId;
    QVariant StoredRoomGroupId;
};

// The editor's fields that a refused save names (core::Outcome::field).
enum class UnitRowField { None, Teacher, Room };
// F12 or Enter on an edited row: unchanged when both texts read as stored; refused (with
// its field) for a room without a teacher or a text that names no entry; the first teacher
// of a member of a subject group is refused while the group lies in a scheduled timetable
// and asks before the group's lessons go; a new teacher of a record with lessons is refused
// while a timetable of the arrangement is scheduled and asks likewise; emptied, the record
// goes at once. Saved otherwise.
core::Outcome SaveUnitRow(db::Connection& conn, const UnitRow& row, const UnitRowEdit& edit,
                          int arrangementId, bool confirmed);

// F9 on a row: unchanged without a record; refused while its lessons lie in a scheduled
// timetable; asked otherwise (with a line when it has lessons); then deleted.
core::Outcome DeleteUnitRow(db::Connection& conn, const UnitRow& row, bool confirmed);

}  // namespace dd::arrangements
