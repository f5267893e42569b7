// The lists of basic data as they reach the report document: the standard header and the
// footer, the columns of each plain table, the grouped lists with their items, and the
// student register in its printed and its file shape.

#include <gtest/gtest.h>

#include "core/MainWindowState.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/ReportTables.h"
#include "reports/BasicLists.h"
#include "reports/ReportPages.h"
#include "support/Scoped.h"
#include "support/SeededProject.h"

namespace dd::reports {
namespace {

using printing::CurrentReport;

// Every row of the document as the texts of its cells (the items of a cell joined).
QList<QStringList> rows() {
    // Lines and items of a cell run together with no mark between them, so a cell with the lines
    // "a" and "b" reads "ab". A test that cares about line breaks cannot see them here.
    QList<QStringList> out;
    for (const printing::ReportBlock& block : CurrentReport().Blocks)
        for (const printing::ReportRow& row : block.Rows) {
            QStringList cells;
            for (const printing::ReportColumn& cell : row.Columns) {
                QStringList parts;
                for (const printing::ReportLine& line : cell.Lines)
                    for (const printing::ReportItem& item : line.Items)
                        parts << item.Value.toString();
                cells << parts.join(QString());
            }
            out << cells;
        }
    return out;
}

// The rows after the two header rows (captions first).
QList<QStringList> body() {
    // A printed list starts with the school row and the title row. Of five rows, three remain: the
    // captions and two entries. A document of two rows or fewer gives an empty list, not an error.
    return rows().mid(2);
}

// GoogleTest creates a new fixture object for each test, so rows inserted by one test do not reach
// another through the project member. The report and the project texts are global, which is why
// SetUp sets them each time.
class BasicListsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        printing::InitReportStyles();
        printing::SetReportPrinter(&printer);
        core::Project().schoolName = "Test school";
        core::Project().projectFileName = "school.plr";
        core::SetVersionText("1.0.0");
    }
    // Runs before the fixture's members are destroyed, so the global pointer never outlives the
    // printer it points to.
    void TearDown() override { printing::SetReportPrinter(nullptr); }
    void build(int page, int buttonType = core::kBtnPrint) {
        // A failed ASSERT in a helper leaves only the helper, so the test goes on and its later
        // checks run against whatever document is current. The page number is printed to tell
        // which build failed.
        ASSERT_TRUE(BuildBasicLists(project.db(), page, buttonType, "school.plr")) << page;
    }

    // The title row carries a date, so the day is fixed to keep the output from changing between
    // runs.
    test::ScopedClock clock{QDate(2025, 3, 4)};
    printing::RecordingSurface printer{11000, 15000};
    test::SeededProject project;
};

TEST_F(BasicListsTest, AListOpensWithTheStandardHeaderAndCarriesTheFooter) {
    // B2 goes in before B1, so the expected order below can only come from sorting by label.
    project.insert("STAVBE", {{"OZNAKA", "B2"}, {"IME", "Annex"}});
    project.insert("STAVBE", {{"OZNAKA", "B1"}, {"IME", "Main"}});
    build(kPageBuildings);
    const QList<QStringList> all = rows();
    // Stops the test before all[0] and all[1] are read from a list that is too short. Five is two
    // header rows, the captions and two buildings.
    ASSERT_GE(all.size(), 5);
    EXPECT_EQ(all[0], (QStringList{"Test school", "", "DadadeDeziv 1.0.0"}));
    // The date is compared through PrintDateText() and not as a literal, so this line checks its
    // place in the header, not its format.
    EXPECT_EQ(all[1], (QStringList{"Buildings", "", printing::PrintDateText()}));
    EXPECT_EQ(all.mid(2), (QList<QStringList>{{"Label", "Name"}, {"B1", "Main"}, {"B2", "Annex"}}));
    EXPECT_TRUE(CurrentReport().FooterOn);
    EXPECT_EQ(CurrentReport().FooterLeft, "school.plr");
    EXPECT_EQ(CurrentReport().FooterRight, "Buildings");
}

TEST_F(BasicListsTest, YesNoColumnsShowYesOrNoAndNullAsNo) {
    project.room("R1", "Lab");
    project.room("R2");
    // The flag is stored as -1 for yes, so a report that tested for exactly 1 would fail here. The
    // other room gets NULL, which has to read as "No".
    project.db().execute("UPDATE PROSTORI SET KABINET = -1 WHERE OZNAKA = 'R1'");
    project.db().execute("UPDATE PROSTORI SET KABINET = NULL WHERE OZNAKA = 'R2'");
    build(kPageRooms);
    EXPECT_EQ(body(), (QList<QStringList>{{"Label", "Name", "Spec"}, {"R1", "Lab", "Yes"}, {"R2", "", "No"}}));
    // The second list is built in the same test, and body() must then show subjects only: a new
    // build replaces the earlier document.
    project.subject("MAT", "Maths");
    project.subject("CHE", "Chemistry");
    project.db().execute("UPDATE PREDMETI SET KABINETNI = NULL WHERE OZNAKA = 'MAT'");
    project.db().execute("UPDATE PREDMETI SET KABINETNI = -1 WHERE OZNAKA = 'CHE'");
    build(kPageSubjects);
    EXPECT_EQ(body(), (QList<QStringList>{{"Label", "Name", "Spec"},
                                          {"CHE", "Chemistry", "Yes"},
                                          {"MAT", "Maths", "No"}}));
}

// Only the planner's "$" groups with rooms, each once with its rooms in label order.
TEST_F(BasicListsTest, RoomGroupsListOnlyDollarGroupsThatHoldRooms) {
    const int r1 = project.room("R1"), r2 = project.room("R2");
    // The ids are given explicitly, so the rooms can be linked without reading back the id of the
    // inserted group.
    const auto group = [&](int id, const QString& label, std::initializer_list<int> rooms) {
        project.insert("SKUPINE_PROSTOROV", {{"ID", id}, {"OZNAKA", label}});
        for (int room : rooms)
            project.insert("PROSTORI_V_SKUPINI", {{"ID_SKUPINE", id}, {"ID_PROSTORA", room}});
    };
    // The rooms are passed as R2, R1 and expected as "R1, R2", which shows that the list sorts
    // them.
    group(901, "$LAB", {r2, r1});
    // This group has the "$" but no rooms, and the next has a room but no "$"; each fails one of
    // the two conditions.
    group(902, "$EMPTY", {});
    group(903, "LAB", {r1});
    build(kPageRoomGroups);
    EXPECT_EQ(body(), (QList<QStringList>{{"Group", "Rooms"}, {"$LAB", "R1, R2"}}));
}

TEST_F(BasicListsTest, TeachersAreNamedGivenNameFirstAndOrderedByLabel) {
    // Inserted as B, A, C. Ordering by surname would put Kos first, so the expected Novak, Smith,
    // Kos can only follow the labels.
    const int smith = project.teacher("B", "", "", "Smith");
    const int novak = project.teacher("A", "Ana", "", "Novak");
    project.teacher("C", "Ivo", "Jan", "Kos");
    build(kPageTeachers);
    EXPECT_EQ(body(), (QList<QStringList>{{"Teacher", "Label"},
                                          {"Ana Novak", "A"},
                                          {"Smith", "B"},
                                          {"Ivo Jan Kos", "C"}}));
    // MAT is created before FIZ, so the expected "FIZ, MAT" follows the labels and not the ids of
    // the subjects.
    const int maths = project.subject("MAT"), physics = project.subject("FIZ");
    // The first element names std::pair so that the element type can be deduced; the bare braces
    // after it take the same type. Kos gets no subject and is therefore missing from the second
    // list.
    for (auto [teacher, subject] : {std::pair{novak, physics}, {novak, maths}, {smith, maths}})
        project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", teacher}, {"ID_PREDMETA", subject}});
    build(kPageTeachersAndSubjects);
    EXPECT_EQ(body(), (QList<QStringList>{{"Teacher", "Subjects"},
                                          {"Ana Novak", "FIZ, MAT"},
                                          {"Smith", "MAT"}}));
}

TEST_F(BasicListsTest, TheStudentRegisterPrintsSurnameFirstAndItsFileHasTheNameParts) {
    // Sex is a QVariant so that a student can be stored with NULL in that column.
    const auto student = [&](const QString& label, const QString& last, const QString& first,
                             const QVariant& sex) {
        project.insert("KSV_UCENEC", {{"OZNAKA", label},
                                      {"PRIIMEK", last},
                                      {"IME", first},
                                      {"SPOL", sex},
                                      {"LETOVPISA", 2020},
                                      {"PARALELKA", "A"},
                                      {"DATUMROJSTVA", "2011-05-04"}});
    };
    student("S1", "Zupan", "Eva", "Z");
    student("S2", "Bregar", "Jan", "M");
    // The student with no recorded sex is expected to read "female", the same as one stored with
    // "Z", in both the printed and the file shape.
    student("S3", "Novak", "Ana", QVariant());
    build(kPageStudents);
    const QList<QStringList> printed = body();
    // The captions and three students. The students come back as Bregar, Novak, Zupan, by surname,
    // although their labels run S2, S3, S1.
    ASSERT_EQ(printed.size(), 4);
    EXPECT_EQ(printed[0], (QStringList{"Student", "ID", "Enrolment year", "Class", "Sex", "Field"}));
    EXPECT_EQ(printed[1], (QStringList{"Bregar Jan", "S2", "2020", "A", "male", ""}));
    EXPECT_EQ(printed[2].value(4), "female");
    EXPECT_EQ(printed[3].value(0), "Zupan Eva");
    EXPECT_EQ(printed[3].value(4), "female");

    build(kPageStudents, core::kBtnCsv);
    // The file shape has no school or title row, so rows() is used in place of body(); cutting two
    // rows here would lose the captions and the first student.
    const QList<QStringList> file = rows();
    ASSERT_EQ(file.size(), 4);
    EXPECT_FALSE(CurrentReport().FooterOn);
    EXPECT_EQ(file[0], (QStringList{"Last name", "Middle name", "Name", "ID", "Enrolment year",
                                    "Class", "Sex", "Field", "Date of birth"}));
    EXPECT_EQ(file[1].mid(0, 4), (QStringList{"Bregar", "", "Jan", "S2"}));
    // Sex moves from column 4 to column 6, because the single "Student" cell of the printed list
    // becomes three name columns in the file.
    EXPECT_EQ(file[2].value(6), "female");
    EXPECT_EQ(file[3].value(0), "Zupan");
}

TEST_F(BasicListsTest, OtherPagesLeaveTheDocumentAlone) {
    // Puts a marker block into a fresh document. If a refused page started a new report or added a
    // block, the checks at the end would notice.
    printing::BeginReport(false, false);
    printing::AddBlock(false, 0, false, -1, "mine", false);
    for (int page : {kPageUnitGroups, kPageSubjectsInUnits, kPageSchedule, kPageAbsencesRooms})
        EXPECT_FALSE(BuildBasicLists(project.db(), page, core::kBtnPrint, "x")) << page;
    // The size is asserted first because Blocks[0] may not be read from an empty document.
    ASSERT_EQ(CurrentReport().Blocks.size(), 1u);
    EXPECT_EQ(CurrentReport().Blocks[0].Name, "mine");
}

}  // namespace
}  // namespace dd::reports
