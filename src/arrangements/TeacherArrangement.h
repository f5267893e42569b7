#pragma once
// What the arrangement page by teacher reads and writes: the teachers, the selected
// teacher's arrangement rows (RAZPORED) with their periods, the turns of the arrangement, the
// subject entries the teacher may still be given and, for a chosen entry, the unit groups
// still open to it; the tests and the writes of a new row and of a delete.
//
// The turn filter is the shown turn's id: 0 keeps every turn, another id keeps that turn
// and turn 0. Every value is bound as a parameter.
//
// A new row replaces what the arrangement holds for the same unit group, program, subject
// group and turn in the timetables: their lessons are deleted and the row is inserted in
// one transaction, so a refused insert (the unique index of RAZPORED among them) leaves
// the lessons in place. Helpers do not catch: a failure travels to the page's handler.
//
// SaveNewTeacherRow and DeleteTeacherRow are the page's rules: they check, ask and write,
// and answer with a core::Outcome that the window shows (asking again when it must).

#include <QString>
#include <QVariant>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::arrangements {

// The messages of the arrangement pages by teacher and by unit.
inline constexpr const char* kScheduledChangeText =
    "Data from a scheduled timetable cannot be changed.";
inline constexpr const char* kConfirmChangeText = "Confirm the change.";
inline constexpr const char* kGroupLessonsGoText =
    "The subject group will be deleted from corresponding timetables!";
inline constexpr const char* kSubjectScheduledText =
    "Subject # cannot be deleted. It appears in a scheduled timetable.";
inline constexpr const char* kConfirmDeletionText = "Confirm deletion.";
inline constexpr const char* kTeacherRowLessonsGoText =
    "The subject will be deleted from corresponding timetables!";
inline constexpr const char* kDuplicateTeacherRowText =
    "This combination of subject, unit, and room already exists.";
// The field of the page by teacher that a refused new row names (core::Outcome::field).
inline constexpr int kTeacherRowSubjectField = 1;
inline constexpr int kTeacherRowUnitField = 2;
// The subject and the unit of a new row must each name an entry of their lists (chosen:
// the list stands on the entry the field's text names): refused with the field otherwise.
core::Outcome CheckTeacherRowEntry(int field, bool chosen);

// Every teacher (IME, VMESNOIME, PRIIMEK, ID, OZNAKA), by label.
void OpenTeacherList(db::Recordset& rs, db::Connection& conn);
// The teacher's rows of the arrangement: every RAZPORED column and ID_RAZPOREDA, ODDELEK,
// PREDMET, SKUPINA (empty for a subject's own group), PROSTOR (Null without a room group),
// ZAHTEVNOST, ST_UR, DOLZINA_TERMINA, OBOJE ("periods/block"), TURNUS; by unit group label.
// A row whose program has no line for its subject group and turn is not listed.
void OpenTeacherRows(db::Recordset& rs, db::Connection& conn, int arrangementId,
                     const QVariant& teacherId, int turnFilter);
// The distinct turns (ID, OZNAKA, ID_PREDMETNIKA) of the lines of the programs that unit
// groups follow in the arrangement, by label.
void OpenTurnList(db::Recordset& rs, db::Connection& conn, int arrangementId);
// The subject entries the teacher may still be given: IDPreVSku (member), IDskupine,
// IDpredmeta, OZNAKA (the subject group's label; Null for the subject's own group), PRED
// (the subject's label); own groups first, then by PRED. An entry stays while some unit
// group of the arrangement is offered it (OpenUnitGroupEntries).
void OpenSubjectEntries(db::Recordset& rs, db::Connection& conn, int arrangementId,
                        const QVariant& teacherId, int turnFilter);
// The unit groups open to the entry (its subject group and member): every SKUPINE_ODDELKOV
// column with ID_TURNUSA, TUR (the turn's label) and ID_PROGRAMA, one per program and turn,
// leaving out those whose row for the member is arranged, or whose subject group this
// teacher teaches them already; by label, then turn.
void OpenUnitGroupEntries(db::Recordset& rs, db::Connection& conn, int arrangementId,
                          const QVariant& teacherId, const QVariant& subjectGroupId,
                          const QVariant& memberId, int turnFilter);
// The caption of the rows grid: the teacher's label and name, and "  ( unit )" when the
// teacher mentors a unit of the arrangement (the first by label).
QString TeacherRowsCaption(db::Connection& conn, const db::Recordset& teacherList,
                           int arrangementId);
// The periods of every row of rs (ST_UR, Null counts 0); the cursor does not move.
int SumTeacherPeriods(const db::Recordset& rows);

// A new arrangement row, all ids.
struct NewTeacherRow {
    int arrangementId = -1;
    QVariant teacherId;
    QVariant unitGroupId;
    QVariant programId;
    QVariant turnId;
    QVariant subjectGroupId;
    QVariant subjectId;
    QVariant memberId;     // PREDMETI_V_SKUPINI.ID
    QVariant roomGroupId;  // Null for none
};
// The arrangement rows with the row's unit group, program, subject group and turn that have
// a lesson in a timetable with a validity interval.
int ScheduledRowsLikeNew(db::Connection& conn, const NewTeacherRow& row);
// The lessons of the arrangement rows with the row's unit group, program, subject group and
// turn (in any timetable of the arrangement).
int LessonsLikeNew(db::Connection& conn, const NewTeacherRow& row);
// Deletes those lessons and inserts the row, in one transaction; the new row's ID. Throws
// DbError (kNativeDuplicate when the unique index refuses it), nothing changed then.
int StoreNewTeacherRow(db::Connection& conn, const NewTeacherRow& row);

// Lessons of the arrangement row in timetables with a validity interval, and in any.
int ScheduledLessonsOfRow(db::Connection& conn, const QVariant& rowId);
int LessonsOfRow(db::Connection& conn, const QVariant& rowId);
// Deletes the row with its lessons, in one transaction.
void DeleteArrangementRow(db::Connection& conn, const QVariant& rowId);

// F12 on a new row: refused while a scheduled timetable holds rows like it; asks before the
// lessons of its subject group go; refused (the subject field) when the same row exists;
// saved with the new row's ID as the outcome's id.
core::Outcome SaveNewTeacherRow(db::Connection& conn, const NewTeacherRow& row, bool confirmed);
// F9 on a row (subjectLabel for the refusal): refused while its lessons lie in a scheduled
// timetable, asked otherwise (with a line when it has lessons), then deleted.
core::Outcome DeleteTeacherRow(db::Connection& conn, const QVariant& rowId,
                               const QString& subjectLabel, bool confirmed);

}  // namespace dd::arrangements
