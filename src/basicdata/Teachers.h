#pragma once
// What the teachers page reads and writes: the teachers in label order, the two tests before
// a teacher is deleted (lessons in a scheduled timetable, rows of any arrangement), storing
// the four text columns and deleting a teacher, whose arrangement rows with their lessons,
// preferred rooms, subjects and reservations go with it by the database's cascades.
//
// Helpers do not catch: a failure travels to the page's handler, which reports it.

#include <QString>
#include <QVariant>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::basicdata {

// The typed texts of one teacher, stored through EmptyToNull (trimmed, "" as Null).
struct TeacherFields {
    QString label;       // OZNAKA
    QString name;        // IME
    QString middleName;  // VMESNOIME
    QString lastName;    // PRIIMEK
};

// The teachers (OZNAKA, IME, VMESNOIME, PRIIMEK, ID) ordered by label.
void OpenTeachers(db::Recordset& rs, db::Connection& conn);
// Lessons of the teacher's arrangement rows in timetables that have a validity.
int ScheduledTeacherLessons(db::Connection& conn, const QVariant& teacherId);
// Whether any arrangement row names the teacher.
bool TeacherHasArrangementRows(db::Connection& conn, const QVariant& teacherId);
// Writes the fields into the current (or new) row of rs and updates it.
void StoreTeacher(db::Recordset& rs, const TeacherFields& fields);
// Deletes the teacher; the cascades remove what depends on the teacher.
void DeleteTeacher(db::Connection& conn, const QVariant& teacherId);

}  // namespace dd::basicdata
