/*
 * Picks the query and the column layout for one page number, runs the query and hands the records
 * to the printing module. Control enters at BuildBasicLists, which turns away foreign pages, sends
 * the CSV student register down its own path and for the rest adds header and footer before the
 * query runs. The printing calls name no document, so they all add to the current report and their
 * order is the order of the output. The helpers keep nothing from one call to the next.
 */
#include "reports/BasicLists.h"

#include <QVariantList>

#include "core/MBaza.h"
#include "core/PersonNames.h"
#include "core/StudentSql.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "printing/ReportDocument.h"
#include "printing/ReportTables.h"
#include "reports/ReportPages.h"

namespace dd::reports {
namespace {

// Alignment codes, the third value of each column triple below.
constexpr int kLeft = 0;    // TextLeft
constexpr int kCenter = 2;  // textCenter
constexpr int kRight = 4;   // TextRight

// The teacher's name given name first, each missing part left out, and the label beside it
// where another teacher bears the same name; the join that gives it, after UCITELJI.
const char* const kTeacherName = " Names.ShownFirstLastName ";
// Brings in the alias Names that kTeacherName reads, so the two belong in the same query. Callers
// put it straight between a table or column name and the next keyword, and rely on the fragment
// for the blanks at both ends.
QString teacherNames() {
    return core::ShownNamesJoin("UCITELJI");
}

QString studentName() {
    return core::StudentNameSql("KSV_UCENEC");
}

// The columns are flat triples of caption, width and alignment in the order of the query's fields,
// so the count is the size divided by 3: the 9 values of kLabelNameSpec make 3 columns. A changed
// SELECT list needs its triples changed with it.
void table(db::Connection& conn, const QString& sql, const QVariantList& columns) {
    db::Recordset rs;
    rs.open(conn, sql);
    printing::PrintRecordsetTable(rs, static_cast<int>(columns.size() / 3), columns);
}

// The queries given here yield two fields, the key and then one item, sorted so that the records
// of one key follow each other. Records ("$A", "1") and ("$A", "2") become one row with the items
// "1, 2".
void grouped(db::Connection& conn, const QString& sql, const QString& keyCaption,
             const QString& itemsCaption, int keyWidth) {
    db::Recordset rs;
    rs.open(conn, sql);
    printing::PrintGroupedList(rs, keyCaption, itemsCaption, keyWidth);
}

const QVariantList kLabelName = {"Label", 1600, kLeft, "Name", 3000, kLeft};
// The third column takes the query's last field: KABINET for rooms, KABINETNI for subjects.
const QVariantList kLabelNameSpec = {"Label", 1600, kLeft, "Name", 3000, kLeft,
                                     "Spec",  800,  kCenter};

// The ID closes the sort order, so students of the same shown name keep a fixed order between
// runs.
void studentRegister(db::Connection& conn) {
    table(conn,
          "SELECT Names.ShownName AS UCENEC, KSV_UCENEC.OZNAKA, KSV_UCENEC.LETOVPISA, "
          "KSV_UCENEC.PARALELKA, " +
              core::GenderNameSql("KSV_UCENEC") + ", KSV_UCENEC.USMERITEV FROM KSV_UCENEC" +
              core::ShownNamesJoin("KSV_UCENEC") + "ORDER BY UCENEC COLLATE LOCALE, KSV_UCENEC.ID",
          {"Student", 4000, kLeft, "ID", 1800, kRight, "Enrolment year", 1200, kRight, "Class",
           1000, kLeft, "Sex", 1000, kCenter, "Field", 1000, kLeft});
}

// The register as a file: one line of captions, then one line per student.
void studentFile(db::Connection& conn) {
    // This shape makes no AddReportHeader call, so the report and the block that holds the table
    // are begun by hand first.
    printing::BeginReport(false, false);
    printing::AddBlock(true, 0, false, -1, QString(), false);
    // The name parts stand in separate columns, yet the rows are sorted by the composed name of
    // studentName().
    table(conn,
          "SELECT KSV_UCENEC.PRIIMEK, KSV_UCENEC.VMESNOIME, KSV_UCENEC.IME, KSV_UCENEC.OZNAKA, "
          "KSV_UCENEC.LETOVPISA, KSV_UCENEC.PARALELKA, " +
              core::GenderNameSql("KSV_UCENEC") +
              ", KSV_UCENEC.USMERITEV, KSV_UCENEC.DATUMROJSTVA FROM KSV_UCENEC ORDER BY " +
              studentName() + " COLLATE LOCALE, KSV_UCENEC.ID",
          {"Last name", 4000, kLeft, "Middle name", 4000, kLeft, "Name", 4000, kLeft, "ID", 1500,
           kRight, "Enrolment year", 800, kRight, "Class", 1000, kLeft, "Sex", 1000, kCenter,
           "Field", 1000, kLeft, "Date of birth", 1000, kLeft});
}

}  // namespace

bool BuildBasicLists(db::Connection& conn, int pageId, int buttonType,
                     const QString& projectFileName) {
    // Two ranges with a gap between them: page 70 lies above kPageUnits and below kPageTeachers
    // and is refused. The switch below has no default and relies on this test.
    const bool basic = (pageId >= kPageBuildings && pageId <= kPageUnits) ||
                       (pageId >= kPageTeachers && pageId <= kPageStudents);
    if (!basic) return false;
    // Tested ahead of the header, because the file shape carries none. The CSV button on another
    // basic page falls through and gets header and footer like a printed list.
    if (pageId == kPageStudents && buttonType == core::kBtnCsv) {
        studentFile(conn);
        return true;
    }
    // The entry is used without a null test, so each page let through above needs its line in the
    // page table.
    const QString title = QString::fromLatin1(ReportPageOf(pageId)->title);
    printing::AddReportHeader(title, QString(), false, true, QString());
    printing::SetPageFooter(projectFileName, title);
    switch (pageId) {
        case kPageBuildings:
            table(conn, "SELECT OZNAKA, IME FROM STAVBE ORDER BY OZNAKA COLLATE LOCALE",
                  kLabelName);
            break;
        case kPageRooms:
            table(conn, "SELECT OZNAKA, IME, KABINET FROM PROSTORI ORDER BY OZNAKA COLLATE LOCALE",
                  kLabelNameSpec);
            break;
        case kPageRoomGroups:
            // Both joins are inner, so a group without rooms yields no record and no row.
            grouped(
                conn,
                "SELECT SKUPINE_PROSTOROV.OZNAKA AS skupina, PROSTORI.OZNAKA AS prostor "
                "FROM SKUPINE_PROSTOROV INNER JOIN PROSTORI_V_SKUPINI "
                "ON SKUPINE_PROSTOROV.ID = PROSTORI_V_SKUPINI.ID_SKUPINE "
                "INNER JOIN PROSTORI ON PROSTORI.ID = PROSTORI_V_SKUPINI.ID_PROSTORA "
                "WHERE substr(SKUPINE_PROSTOROV.OZNAKA, 1, 1) = '$' "
                "ORDER BY SKUPINE_PROSTOROV.OZNAKA COLLATE LOCALE, PROSTORI.OZNAKA COLLATE LOCALE",
                "Group", "Rooms", 1600);
            break;
        case kPageSubjects:
            table(conn,
                  "SELECT OZNAKA AS Label, IME AS Name, KABINETNI AS Spec FROM PREDMETI "
                  "ORDER BY OZNAKA COLLATE LOCALE",
                  kLabelNameSpec);
            break;
        case kPageSubjectsAndRooms:
            // The items are labels of room groups, not of single rooms, and here the "$" test of
            // the room group page does not apply.
            grouped(
                conn,
                "SELECT PREDMETI.OZNAKA AS predmet, SKUPINE_PROSTOROV.OZNAKA AS prostor "
                "FROM SKUPINE_PROSTOROV INNER JOIN PREDMET_PROSTOR "
                "ON SKUPINE_PROSTOROV.ID = PREDMET_PROSTOR.ID_SKUPINE_PROSTOROV "
                "INNER JOIN PREDMETI ON PREDMETI.ID = PREDMET_PROSTOR.ID_PREDMETA "
                "ORDER BY PREDMETI.OZNAKA COLLATE LOCALE, SKUPINE_PROSTOROV.OZNAKA COLLATE LOCALE",
                "Subject", "Rooms", 1600);
            break;
        case kPageUnits:
            table(conn, "SELECT OZNAKA, IME FROM ODDELKI ORDER BY OZNAKA COLLATE LOCALE",
                  kLabelName);
            break;
        case kPageTeachers:
            // OZNAKA stands unqualified, so the names join must not bring in a second column of
            // that name.
            table(conn,
                  "SELECT" + QString(kTeacherName) + "AS Teacher, OZNAKA AS Label FROM UCITELJI" +
                      teacherNames() + "ORDER BY OZNAKA COLLATE LOCALE",
                  {"Teacher", 4000, kLeft, "Label", 1600, kLeft});
            break;
        case kPageTeachersAndRooms:
            // The row shows the name but the order follows the teacher's label, as in the plain
            // teacher list.
            grouped(conn,
                    "SELECT" + QString(kTeacherName) +
                        "AS ucitelj, SKUPINE_PROSTOROV.OZNAKA AS PROSTORI FROM UCITELJI" +
                        teacherNames() +
                        "INNER JOIN UCITELJ_PROSTOR ON UCITELJI.ID = UCITELJ_PROSTOR.ID_UCITELJA "
                        "INNER JOIN SKUPINE_PROSTOROV "
                        "ON UCITELJ_PROSTOR.ID_SKUPINE_PROSTOROV = SKUPINE_PROSTOROV.ID "
                        "ORDER BY UCITELJI.OZNAKA COLLATE LOCALE, "
                        "SKUPINE_PROSTOROV.OZNAKA COLLATE LOCALE",
                    "Teacher", "Rooms", 4000);
            break;
        case kPageTeachersAndSubjects:
            // This query starts from PREDMETI, so the names join has to wait until UCITELJI is
            // joined.
            grouped(conn,
                    "SELECT" + QString(kTeacherName) +
                        "AS UCITELJ, PREDMETI.OZNAKA AS PREDMETI FROM PREDMETI "
                        "INNER JOIN UCITELJ_PREDMET ON PREDMETI.ID = UCITELJ_PREDMET.ID_PREDMETA "
                        "INNER JOIN UCITELJI ON UCITELJI.ID = UCITELJ_PREDMET.ID_UCITELJA" +
                        teacherNames() +
                        "ORDER BY UCITELJI.OZNAKA COLLATE LOCALE, PREDMETI.OZNAKA COLLATE LOCALE",
                    "Teacher", "Subjects", 4000);
            break;
        case kPageStudents:
            studentRegister(conn);
            break;
    }
    return true;
}

}  // namespace dd::reports
