// The student register below its window: the order and columns of the list, the checks of a
// save, storing the typed fields, deleting a student or a whole enrolment year with the
// student's unit and subject rows.

#include <gtest/gtest.h>

#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"
#include "students/StudentRegister.h"
#include "support/SeededProject.h"

using namespace dd;
using namespace dd::students;

namespace {

// Drives the student register against a project database of its own and compares either the rows a
// recordset gives back or the rows left in the tables. Each test first inserts its students
// through the fixture, then calls one or more register functions, so ids travel from the insert
// into the delete and count checks. The clock is fixed at 1 September 2024 for every test and
// released afterwards, because an empty enrolment year is stored as the current one. Storing works
// on an open recordset, while checking and deleting take the database itself.
class StudentRegisterTest : public ::testing::Test {
  protected:
    void SetUp() override { sys::setFixedNow(QDateTime(QDate(2024, 9, 1), QTime(8, 0))); }
    void TearDown() override { sys::setFixedNow({}); }

    // Returns the id of the new row, which the placement and delete tests need. An empty surname
    // goes in as NULL rather than as an empty text, and a year left out is NULL too.
    int student(const QString& label, const QString& lastName, const QVariant& year = {},
                const QVariant& sex = QStringLiteral("M")) {
        return int(
            project.insert("KSV_UCENEC", {{"OZNAKA", label},
                                          {"PRIIMEK", lastName.isEmpty() ? QVariant() : lastName},
                                          {"SPOL", sex},
                                          {"LETOVPISA", year}}));
    }
    // A unit row and a subject row of the student.
    void placements(int studentId) {
        project.insert("KSV_UCENCI_ODDELKA", {{"ID_UCENCA", studentId}, {"ID_ODDELKA", 1}});
        project.insert("KSV_UCENCI_PREDMETA", {{"ID_UCENCA", studentId}, {"ID_PROGRAMA", 1}});
    }
    StudentFields complete() {
        StudentFields f;
        f.label = "S1";
        f.lastName = "Novak";
        f.sex = kFemaleText;
        return f;
    }

    test::SeededProject project;
};

TEST_F(StudentRegisterTest, StudentsAreListedByTheirNameWithTheLabelForAMissingSurname) {
    student("S1", "Zupan");
    student("S2", "Čadež");
    student("AB", "");
    // Only S2 gets a first name, so the list shows a full name, a lone surname and a bare label
    // side by side. The sex is cleared here to reach the fallback text checked at the end.
    project.db().execute("UPDATE KSV_UCENEC SET IME = 'Ana', SPOL = NULL WHERE OZNAKA = 'S2'");
    db::Recordset rs;
    OpenStudents(project.db(), rs);
    QStringList names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) names << rs.value("PriimekIme").toString();
    // Left-trimmed only: a surname alone keeps the blank after it.
    EXPECT_EQ(names, (QStringList{"AB", "Čadež Ana", "Zupan "}));
    rs.moveFirst();
    rs.moveNext();
    EXPECT_EQ(rs.value("Oznaka").toString(), "S2");
    // A student without a sex shows as female.
    EXPECT_EQ(rs.value("ImeSpola").toString(), "female");
}

TEST_F(StudentRegisterTest, ASaveIsCheckedFieldByFieldInTheirOrder) {
    student("TAKEN", "Kos");
    // Each case starts from fields that pass and spoils what it is about, so a refusal can be
    // traced to that change. An empty optional means the save is accepted.
    const struct {
        const char* what;
        StudentFields fields;
        bool adding;
        std::optional<StudentField> field;
        const char* text;
    } cases[] = {
        {"complete", complete(), true, std::nullopt, ""},
        {"no label",
         [&] {
             auto f = complete();
             f.label = "  ";
             return f;
         }(),
         true, StudentField::Label, "Label should not be empty."},
        {"label taken while adding",
         [&] {
             auto f = complete();
             // The stored label is TAKEN, so the lower-case spelling proves that the comparison
             // ignores case.
             f.label = "taken";
             return f;
         }(),
         true, StudentField::Label, "This label is already used."},
        {"label taken while editing",
         [&] {
             auto f = complete();
             // The same label passes when not adding, since a student being edited already owns a
             // row with its label.
             f.label = "TAKEN";
             return f;
         }(),
         false, std::nullopt, ""},
        {"no last name",
         [&] {
             auto f = complete();
             // Surname and sex are both missing, yet the expected refusal names the surname: the
             // first failing check in field order decides.
             f.lastName = "";
             f.sex = "";
             return f;
         }(),
         true, StudentField::LastName, "Last name cannot be empty."},
        {"no sex",
         [&] {
             auto f = complete();
             f.sex = "";
             return f;
         }(),
         true, StudentField::Sex, "Sex must be defined."},
        {"no date",
         [&] {
             auto f = complete();
             f.birthDate = "32.13.2005";
             return f;
         }(),
         true, StudentField::BirthDate, "Date of birth is not a valid date."},
        {"a date",
         [&] {
             auto f = complete();
             f.birthDate = "2005-03-14";
             return f;
         }(),
         true, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto refusal = CheckStudent(project.db(), c.fields, c.adding);
        // This must be an ASSERT: with a mismatch the lines below would read an optional that
        // holds nothing.
        ASSERT_EQ(refusal.has_value(), c.field.has_value()) << c.what;
        if (!refusal) continue;
        EXPECT_EQ(refusal->field, *c.field) << c.what;
        EXPECT_EQ(refusal->text, c.text) << c.what;
    }
}

TEST_F(StudentRegisterTest, StoringWritesCodesYearsAndDatesAndKeepsEmptyTextsNull) {
    db::Recordset rs;
    OpenStudents(project.db(), rs);
    // The recordset is put on a new row before the save, which is what makes SaveStudent insert
    // here. Further down it is called without addNew and changes the existing row.
    rs.addNew();
    StudentFields f = complete();
    // The blanks around the name are trimmed, as the query below looks for exactly 'Ana'.
    f.name = " Ana ";
    f.birthDate = "2005-03-14";
    // Two digits are widened to a full year: 85 is stored as 1985.
    f.enrolmentYear = "85";
    f.className = "A";
    SaveStudent(rs, f);
    EXPECT_EQ(project.count("KSV_UCENEC",
                            "OZNAKA = 'S1' AND IME = 'Ana' AND VMESNOIME IS NULL AND SPOL = 'Z' "
                            "AND LETOVPISA = '1985' AND DATUMROJSTVA = '2005-03-14' "
                            "AND PARALELKA = 'A' AND USMERITEV IS NULL"),
              1);

    // Edited: male, no year (the current one), the date cleared.
    OpenStudents(project.db(), rs);
    // The remaining fields keep their values from the first save. The reopened list holds one
    // student, so the save lands on that row.
    f.sex = kMaleText;
    // With no year typed, the fixed clock supplies 2024.
    f.enrolmentYear = "";
    f.birthDate = "";
    SaveStudent(rs, f);
    EXPECT_EQ(
        project.count("KSV_UCENEC", "SPOL = 'M' AND LETOVPISA = '2024' AND DATUMROJSTVA IS NULL"),
        1);
    // Still one row, so the second save updated the student instead of adding another.
    EXPECT_EQ(project.count("KSV_UCENEC"), 1);
}

TEST_F(StudentRegisterTest, DeletingAStudentTakesItsUnitAndSubjectRows) {
    const int kept = student("S1", "Kos");
    const int gone = student("S2", "Novak");
    placements(kept);
    placements(gone);
    DeleteStudent(project.db(), gone);
    EXPECT_EQ(project.count("KSV_UCENEC"), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_ODDELKA", "ID_UCENCA = ?", {kept}), 1);
    // One row in total, together with the check above, means the row left belongs to the kept
    // student and the other one is gone.
    EXPECT_EQ(project.count("KSV_UCENCI_ODDELKA"), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA"), 1);
}

TEST_F(StudentRegisterTest, AYearIsDeletedWholeAndATextThatIsNoYearDeletesNothing) {
    const int a = student("S1", "Kos", 2019);
    // This student has no unit or subject rows, so the year's deletion also covers a student with
    // nothing attached.
    student("S2", "Novak", 2019);
    const int kept = student("S3", "Zupan", 2020);
    placements(a);
    placements(kept);

    db::Recordset years;
    OpenEnrolmentYears(project.db(), years);
    // Three students but two entries: 2019 is listed once although two students share it.
    EXPECT_EQ(years.recordCount(), 2);

    // The texts cover nothing typed, letters, an apostrophe inside the digits and a fraction. Each
    // must be refused before any row is touched, which the count after the loop confirms.
    for (const char* text : {"", "abc", "20'19", "2019.5"}) {
        const YearDeletion refused = DeleteEnrolmentYear(project.db(), QString::fromLatin1(text));
        ASSERT_TRUE(refused.refusal.has_value()) << text;
        EXPECT_EQ(*refused.refusal, "The enrolment year must be a whole number.");
    }
    EXPECT_EQ(project.count("KSV_UCENEC"), 3);

    // A valid year without students is not a refusal. It reports zero deleted, and the message has
    // its own wording for that.
    const YearDeletion none = DeleteEnrolmentYear(project.db(), "1999");
    EXPECT_FALSE(none.refusal.has_value());
    EXPECT_EQ(none.deleted, 0);
    EXPECT_EQ(YearDeletionText(none), "No student of enrolment year 1999 to delete.");

    // The leading blank is accepted, and the message shows the year without it.
    const YearDeletion deleted = DeleteEnrolmentYear(project.db(), " 2019");
    EXPECT_EQ(deleted.deleted, 2);
    EXPECT_EQ(YearDeletionText(deleted), "Deleted 2 students of enrolment year 2019.");
    // Built by hand as refusal, count and year, to reach the singular wording without another
    // deletion.
    EXPECT_EQ(YearDeletionText({std::nullopt, 1, 2020}),
              "Deleted 1 student of enrolment year 2020.");
    EXPECT_EQ(project.count("KSV_UCENEC"), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_ODDELKA"), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA"), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_ODDELKA", "ID_UCENCA = ?", {kept}), 1);
}

}  // namespace
