#pragma once
// What the subjects page reads and writes. Programs and arrangements name subject groups
// only, so every subject lives twice: as the PREDMETI row and as its own general group in
// SKUPINE_PREDMETOV with the same ID, label and name, tied by its PREDMETI_V_SKUPINI row.
// Storing a subject keeps the pair in step; deleting it takes its own group, the subject,
// and every subject group that is left without members.
//
// The caller runs each store and delete inside one transaction (the record tab does), so
// a failing statement leaves none of the rows. Helpers do not catch.

#include <QString>
#include <QVariant>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::basicdata {

struct SubjectFields {
    QString label;                 // OZNAKA, through EmptyToNull
    QString name;                  // IME, through EmptyToNull
    QString type;                  // TIP, stored as typed: "" stays "" (not Null)
    bool specializedRoom = false;  // KABINETNI
};

// The subjects (OZNAKA, IME, ID, KABINETNI, TIP) ordered by label.
void OpenSubjects(db::Recordset& rs, db::Connection& conn);
// The id of a new subject: free both among subjects and among subject groups.
int NextSubjectId(db::Connection& conn);
// Writes the fields into the current row of rs and updates it. A new row (adding) first
// takes NextSubjectId and then gets its own group and membership; an edited one rewrites
// its own group's label and name.
void StoreSubject(db::Recordset& rs, db::Connection& conn, const SubjectFields& fields,
                  bool adding);
// Lessons in timetables that have a validity, of arrangement rows of the subject.
int ScheduledSubjectLessons(db::Connection& conn, const QVariant& subjectId);
// Whether arrangement rows of the subject exist.
bool SubjectHasArrangementRows(db::Connection& conn, const QVariant& subjectId);
// Deletes the rows that name the subject without a cascade (teachers, rooms, arrangement
// rows, elective subjects; substitutions lose the subject), the own group, the subject and
// the subject groups left without members; the cascades take memberships, lines of
// programs, arrangement rows and their lessons.
void DeleteSubject(db::Connection& conn, const QVariant& subjectId);

}  // namespace dd::basicdata
