/*
 * Lists, checks, saves and deletes the students of KSV_UCENEC for an editing form. OpenStudents
 * fills a recordset whose column aliases are the names SaveStudent writes to, so the two must
 * change together. The checks return the first refusal with the field it concerns and write
 * nothing; SaveStudent does not repeat them, so CheckStudent has to come first. Deleting goes
 * straight to the table by ID or by enrolment year, past any open recordset.
 */
#include "students/StudentRegister.h"

#include <stdexcept>

#include "core/MBaza.h"
#include "core/StudentSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "students/StudentValues.h"

namespace dd::students {

namespace {

// The texts must match exactly, the same ones FillSexList offers; anything else gives an empty
// QVariant instead of a code.
QVariant sexCode(const QString& sex) {
    if (sex == QLatin1String(kMaleText)) return QString::fromLatin1(kMaleCode);
    if (sex == QLatin1String(kFemaleText)) return QString::fromLatin1(kFemaleCode);
    return {};
}

}  // namespace

void OpenStudents(db::Connection& conn, db::Recordset& rs) {
    // The same expression builds the shown name and the sort key, so the list is ordered by what
    // the user sees.
    const QString name = core::StudentNameSql();
    core::OpenRecordset(
        rs,
        "SELECT ID, " + name +
            " AS PriimekIme, OZNAKA AS Oznaka, PRIIMEK AS Priimek, VMESNOIME AS VmesnoIme, "
            "IME AS Ime, LETOVPISA AS LetoVpisa, DATUMROJSTVA AS DatumRojstva, " +
            core::GenderNameSql("KSV_UCENEC") +
            ", PARALELKA AS Paralelka, USMERITEV AS Usmeritev, SPOL AS Spol FROM KSV_UCENEC "
            "ORDER BY " +
            name + " COLLATE LOCALE",
        &conn);
}

// Builds a two-row list in memory, code beside text, without touching the database. The old
// content is closed first because the fields are defined anew on each call.
void FillSexList(db::Recordset& rs) {
    rs.close();
    rs.appendField(QStringLiteral("Spol"), db::FieldType::VarWChar, 1);
    rs.appendField(QStringLiteral("Opis"), db::FieldType::VarWChar, 10);
    rs.openInMemory();
    for (const auto& [code, text] : {std::pair{kMaleCode, kMaleText}, {kFemaleCode, kFemaleText}}) {
        rs.addNew();
        rs.setValue(QStringLiteral("Spol"), QString::fromLatin1(code));
        rs.setValue(QStringLiteral("Opis"), QString::fromLatin1(text));
        rs.update();
    }
    // After the last addNew() the position would be on the second row, so it is set back to the
    // start.
    rs.moveFirst();
}

// The label is looked up only for a new student: on an edit the query would find the student's own
// row and refuse every save that keeps the label.
std::optional<StudentRefusal> CheckStudentLabel(db::Connection& conn, const QString& label,
                                                bool adding) {
    const QString text = label.trimmed();
    if (text.isEmpty())
        return StudentRefusal{StudentField::Label, QStringLiteral("Label should not be empty.")};
    if (adding &&
        conn.scalar("SELECT EXISTS (SELECT 1 FROM KSV_UCENEC WHERE OZNAKA = ?)", {text}).toBool())
        return StudentRefusal{StudentField::Label, QStringLiteral("This label is already used.")};
    return std::nullopt;
}

std::optional<StudentRefusal> CheckStudentLastName(const QString& lastName) {
    if (!lastName.trimmed().isEmpty()) return std::nullopt;
    return StudentRefusal{StudentField::LastName, QStringLiteral("Last name cannot be empty.")};
}

std::optional<StudentRefusal> CheckStudentSex(const QString& sex) {
    if (!sex.trimmed().isEmpty()) return std::nullopt;
    return StudentRefusal{StudentField::Sex, QStringLiteral("Sex must be defined.")};
}

// The order of the tests decides which field is named when several are wrong: with both label and
// sex empty, the label is reported. The enrolment year is not tested here; SaveStudent throws when
// it is out of range.
std::optional<StudentRefusal> CheckStudent(db::Connection& conn, const StudentFields& fields,
                                           bool adding) {
    if (auto refusal = CheckStudentLabel(conn, fields.label, adding)) return refusal;
    if (auto refusal = CheckStudentLastName(fields.lastName)) return refusal;
    if (auto refusal = CheckStudentSex(fields.sex)) return refusal;
    // An empty date is allowed; only a text that cannot be read as a date is refused.
    if (!fields.birthDate.trimmed().isEmpty() && !DateFromText(fields.birthDate).isValid())
        return StudentRefusal{StudentField::BirthDate,
                              QStringLiteral("Date of birth is not a valid date.")};
    return std::nullopt;
}

// Writes to the current row of the recordset, so the caller must first stand on the student to
// change or have begun a new one.
void SaveStudent(db::Recordset& rs, const StudentFields& fields) {
    // Worked out before the first setValue(), so a year out of range throws while the row is still
    // untouched.
    const std::optional<int> year = NormaliseEnrolmentYear(fields.enrolmentYear);
    if (!year) throw std::range_error("The enrolment year is out of range.");
    const QDate birthDate = DateFromText(fields.birthDate);
    rs.setValue(QStringLiteral("Oznaka"), core::EmptyToNull(fields.label));
    rs.setValue(QStringLiteral("Ime"), core::EmptyToNull(fields.name));
    rs.setValue(QStringLiteral("Priimek"), core::EmptyToNull(fields.lastName));
    rs.setValue(QStringLiteral("VmesnoIme"), core::EmptyToNull(fields.middleName));
    rs.setValue(QStringLiteral("Paralelka"), core::EmptyToNull(fields.className));
    rs.setValue(QStringLiteral("Usmeritev"), core::EmptyToNull(fields.field));
    // An invalid date is stored as no date. After CheckStudent that can only mean the field was
    // empty.
    rs.setValue(QStringLiteral("DatumRojstva"),
                birthDate.isValid() ? QVariant(birthDate) : QVariant());
    rs.setValue(QStringLiteral("Spol"), sexCode(fields.sex));
    rs.setValue(QStringLiteral("LetoVpisa"), *year);
    rs.update();
}

// Gives no sign when no row has this ID; the count of deleted rows is dropped.
void DeleteStudent(db::Connection& conn, const QVariant& studentId) {
    conn.execute("DELETE FROM KSV_UCENEC WHERE ID = ?", {studentId});
}

void OpenEnrolmentYears(db::Connection& conn, db::Recordset& rs) {
    core::OpenRecordset(rs, "SELECT DISTINCT LETOVPISA AS LetoVpisa FROM KSV_UCENEC", &conn);
}

// Blanks around the year are accepted, so " 2019 " works, while "2019a" or an empty text is
// refused before anything is deleted. In the result the refusal comes first, then the number of
// deleted rows, then the year.
YearDeletion DeleteEnrolmentYear(db::Connection& conn, const QString& yearText) {
    bool whole = false;
    const int year = yearText.trimmed().toInt(&whole);
    if (!whole) return {QStringLiteral("The enrolment year must be a whole number."), 0, 0};
    return {std::nullopt, conn.execute("DELETE FROM KSV_UCENEC WHERE LETOVPISA = ?", {year}),
            year};
}

// Meant for a deletion that was carried out: a refused one has 0 for both count and year and would
// read as enrolment year 0, so the caller must look at the refusal first.
QString YearDeletionText(const YearDeletion& deletion) {
    if (deletion.deleted == 0)
        return QStringLiteral("No student of enrolment year %1 to delete.").arg(deletion.year);
    // One deleted row gives "Deleted 1 student of enrolment year 2019.", three give "Deleted 3
    // students" and the same ending.
    return QStringLiteral("Deleted %1 %2 of enrolment year %3.")
        .arg(deletion.deleted)
        .arg(QLatin1String(deletion.deleted == 1 ? "student" : "students"))
        .arg(deletion.year);
}

}  // namespace dd::students
