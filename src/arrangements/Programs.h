#pragma once
// What the program pages read and write: the ordinary programs of an arrangement as the
// pages list them, the label test before a program is saved, storing and deleting a program
// with the tests before a delete, and the copy of a program with its lines.
//
// The pages list an ordinary program (no elective set) when it has a pairing of one of its
// lines (or none, without lines) with one of its unit groups (or none, without unit groups)
// in which neither the subject group nor the unit group belongs to an arrangement: a new
// empty program is listed; a program built for a subject group of the arrangement is not.
//
// Helpers do not catch: a failure travels to the page's handler, which reports it. Labels
// and names reach SQL as bound values.

#include <QString>
#include <QVariant>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::arrangements {

// The listed programs of the arrangement (all columns of PROGRAMI), ordered by label.
void OpenPrograms(db::Recordset& rs, db::Connection& conn, int arrangementId);
// Whether another ordinary program of the arrangement (hidden ones too; not exceptId) has the
// label; labels compare without regard to case.
bool ProgramLabelUsed(db::Connection& conn, int arrangementId, const QString& label,
                      const QVariant& exceptId);
// The label test before a program is saved: refused (field kProgramLabelField) when
// ProgramLabelUsed; the empty label is the record page's own test.
inline constexpr int kProgramLabelField = 1;
core::Outcome CheckProgramLabel(db::Connection& conn, int arrangementId, const QString& label,
                                const QVariant& exceptId);
// The trimmed label and name (Null when empty) and the arrangement into the current (or
// new) row of rs, and the update.
void StoreProgram(db::Recordset& rs, const QString& label, const QString& name, int arrangementId);
// Lessons of the program's arrangement rows in timetables that have a validity.
int ScheduledProgramLessons(db::Connection& conn, const QVariant& programId);
// Whether the program has any lesson at all.
bool ProgramHasLessons(db::Connection& conn, const QVariant& programId);
// Deletes the program; its lines, unit groups, arrangement rows and lessons go with it.
void DeleteProgram(db::Connection& conn, const QVariant& programId);

// --- Copy of a program ------------------------------------------------------------------------

// The label of a copy: refused when empty after trimming, or when it is the label of any
// program of the arrangement (elective-set programs and those of subject groups included).
core::Outcome CheckCopyLabel(db::Connection& conn, int arrangementId, const QString& label);
// A new program of the arrangement (label and name trimmed, an empty name Null) with every
// line of the source in every turn (without KODA, unit groups or arrangement rows), in one
// transaction; returns the new id. Throws DbError; then nothing is written.
int CopyProgram(db::Connection& conn, int sourceId, int arrangementId, const QString& label,
                const QString& name);

}  // namespace dd::arrangements
