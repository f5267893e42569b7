#pragma once
// What the subjects-of-sets page reads and writes: the elective subjects of a set with their
// norms (largest and smallest group), teachers and periods, the subjects still free for the
// set, the teachers of a subject, the checks of a save and the save and deletion of a row.
//
// A deleted row takes the students' choices of it (cascade) and the elective-group members
// left without an elective subject. Values are bound; helpers do not catch.

#include <QString>
#include <QVariant>
#include <optional>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::students {

inline constexpr const char* kTextNoPeriods = "Number of periods cannot be 0.";
inline constexpr const char* kTextNoTeachers = "Number of teachers cannot be 0.";

// The typed numbers of one row.
struct SetSubjectFields {
    QString periods;   // STEVILO_UR
    QString normMax;   // NORMATIV_MAX
    QString normMin;   // NORMATIV_MIN
    QString teachers;  // STEVILO_UCITELJEV
};

// The fields a refusal names (core::Outcome::field).
enum class SetSubjectField { Subject, Periods, NormMax, NormMin, Teachers };

// The subjects of the set (IZBIRNI_PREDMETI with PREDMETI's TIP, OZNAKA and IME) by label;
// none for an invalid or Null set.
void OpenSetSubjects(db::Connection& conn, db::Recordset& rs, const QVariant& setId);
// The subjects not in the set yet (ID, OZNAKA, Ime, Tip) by label.
void OpenFreeSubjects(db::Connection& conn, db::Recordset& rs, const QVariant& setId);
// The teachers who teach the subject.
int TeachersOfSubject(db::Connection& conn, const QVariant& subjectId);

// The periods and the teachers: at least 1 each (an empty text counts as 0).
std::optional<QString> CheckSetSubjectPeriods(const QString& periods);
std::optional<QString> CheckSetSubjectTeachers(const QString& teachers);
// Every check of a save in its order: teachers, periods, both norms given, the smallest not
// above the largest; for a new row (adding) a subject chosen (subjectId valid) and not yet in
// the set ("Subject # is already in the set." with subjectLabel). Refused with the field
// (SetSubjectField) that takes the focus, or Unchanged when the save may go on.
core::Outcome CheckSetSubject(db::Connection& conn, const QVariant& setId,
                              const SetSubjectFields& fields, bool adding,
                              const QVariant& subjectId, const QString& subjectLabel);
// Writes a new row of the set (rowId invalid: subjectId is its subject) or the numbers of an
// existing one, in one transaction; the subject of the row written.
QVariant SaveSetSubject(db::Connection& conn, const QVariant& setId, const QVariant& rowId,
                        const QVariant& subjectId, const SetSubjectFields& fields);
// Deletes the row and the elective-group members left without an elective subject.
void DeleteSetSubject(db::Connection& conn, const QVariant& rowId);

}  // namespace dd::students
