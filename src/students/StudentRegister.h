#pragma once
// What the student register reads and writes: the students sorted by their display name,
// the checks of a student before it is stored, storing the typed fields, deleting one
// student, and the enrolment years with the deletion of every student of one year.
//
// A student's unit and subject rows (KSV_UCENCI_ODDELKA, KSV_UCENCI_PREDMETA) go with the
// student by the database's cascades. Helpers do not catch: a failure of the engine travels
// to the window's handler, which reports it.

#include <QString>
#include <QVariant>
#include <optional>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::students {

// The sex as the register shows it and as KSV_UCENEC.SPOL stores it.
inline constexpr const char* kMaleText = "male";
inline constexpr const char* kFemaleText = "female";
inline constexpr const char* kMaleCode = "M";
inline constexpr const char* kFemaleCode = "Z";

// The typed texts of one student.
struct StudentFields {
    QString label;          // OZNAKA
    QString name;           // IME
    QString middleName;     // VMESNOIME
    QString lastName;       // PRIIMEK
    QString sex;            // "male" or "female" as the combo shows it
    QString birthDate;      // DATUMROJSTVA, a date as the planner writes it
    QString enrolmentYear;  // LETOVPISA, through NormaliseEnrolmentYear
    QString className;      // PARALELKA
    QString field;          // USMERITEV
};

// The field a refusal is about: it gets the focus back.
enum class StudentField { Label, LastName, Sex, BirthDate };
struct StudentRefusal {
    StudentField field;
    QString text;  // the status-line warning
};

// StudentsR: ID, PriimekIme (StudentName), Oznaka, Priimek, VmesnoIme, Ime, LetoVpisa,
// DatumRojstva, ImeSpola ("male" for SPOL 'M', else "female"), Paralelka, Usmeritev, Spol;
// ordered by the display name.
void OpenStudents(db::Connection& conn, db::Recordset& rs);
// SexListR: the sex combo's choices built in memory, Spol and Opis: ("M", "male"),
// ("Z", "female").
void FillSexList(db::Recordset& rs);

// The label: not empty; while adding, not one that a student already has.
std::optional<StudentRefusal> CheckStudentLabel(db::Connection& conn, const QString& label,
                                                bool adding);
std::optional<StudentRefusal> CheckStudentLastName(const QString& lastName);
std::optional<StudentRefusal> CheckStudentSex(const QString& sex);
// Every check of a save, in the order of the fields: label, last name, sex, date of birth
// (empty or a date; a text that names no date is refused, so a stored date is never lost).
std::optional<StudentRefusal> CheckStudent(db::Connection& conn, const StudentFields& fields,
                                           bool adding);
// SaveStudent: the fields into the current (or new) row of rs, then the update. Texts are
// trimmed and empty ones stored as Null; the sex as 'M', 'Z' or Null; the year through
// NormaliseEnrolmentYear.
void SaveStudent(db::Recordset& rs, const StudentFields& fields);
// Deletes the student; the cascades take the student's unit and subject rows.
void DeleteStudent(db::Connection& conn, const QVariant& studentId);

// The distinct enrolment years (LetoVpisa) of the register, in the order the database gives.
void OpenEnrolmentYears(db::Connection& conn, db::Recordset& rs);
// What the deletion of an enrolment year did: refused (a year that is no whole number, with
// the warning) or deleted (count students, possibly none).
struct YearDeletion {
    std::optional<QString> refusal;
    int deleted = 0;
    int year = 0;
};
// Deletes, in one statement, every student whose LETOVPISA is the year the text names.
YearDeletion DeleteEnrolmentYear(db::Connection& conn, const QString& yearText);
// What the register's status line says after the deletion: "Deleted 20 students of enrolment
// year 2019."
QString YearDeletionText(const YearDeletion& deletion);

}  // namespace dd::students
