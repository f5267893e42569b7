// The calendar, absence and substitution reports of a day or a school year as they reach the
// report document: header and footer texts, the plain lists with the lessons an absence
// costs, the replacements per unit, the freed teachers and the teachers' day with its
// remarks.

#include <gtest/gtest.h>

#include "printing/ReportTables.h"
#include "reports/CalendarReports.h"
#include "reports/ReportPages.h"
#include "reports/ReportSchool.h"

namespace dd::reports::test {
namespace {

using printing::CurrentReport;

// The width of a row's cells together.
int rowWidth(const printing::ReportRow& row) {
    int width = 0;
    for (const printing::ReportColumn& cell : row.Columns) width += cell.Width;
    return width;
}

const QDate kWednesday = D(2025, 11, 5);

class CalendarReportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        novak = school.teacher("NA", "Ana", "", "Novak");
        kos = school.teacher("KI", "Ivo", "", "Kos");
        unitA = school.unit("1A");
        unitB = school.unit("1B");
        both = school.unitGroup("1AB", {unitA, unitB});
        maths = school.subject("MAT");
        english = school.subject("ENG");
        room1 = school.room("R1");
        room2 = school.room("R2");
    }
    // Builds page for the date; the rows after the two header rows.
    QList<QStringList> build(int page, const QDate& date = kWednesday, bool details = false,
                             bool whole = false) {
        CalendarReportInput in;
        in.pageId = page;
        in.reportDate = date;
        ResolveReportDate(school.db(), calendar::ReadTurnList(school.db()), date, in.resolution);
        in.projectFileName = "school.plr";
        in.details = details;
        in.wholeTimetable = whole;
        EXPECT_TRUE(BuildCalendarReports(school.db(), in));
        return rows().mid(2);
    }
    QList<QStringList> buildRange(int page, const QDate& from, const QDate& to) {
        CalendarReportInput in;
        in.pageId = page;
        in.from = from;
        in.to = to;
        in.projectFileName = "school.plr";
        EXPECT_TRUE(BuildCalendarReports(school.db(), in));
        return rows().mid(2);
    }
    static QStringList titleRow() { return rows().value(1); }

    ReportEngineScope engine;
    ReportSchool school;
    int novak = 0, kos = 0, unitA = 0, unitB = 0, both = 0, maths = 0, english = 0, room1 = 0,
        room2 = 0;
};

TEST_F(CalendarReportsTest, AbsentTeachersCountTheLessonsInsideEachAbsence) {
    const int r = school.row(novak, unitA, maths);
    for (int period : {2, 3, 6}) school.lesson(r, 3, period);
    school.lesson(r, 4, 4);  // Thursday: not the day's lesson
    school.teacherAbsence(novak, kWednesday, 2, 4);
    school.teacherAbsence(novak, kWednesday, 6, 7);
    school.teacherAbsence(novak, kWednesday, 8, 9);  // costs no lesson
    school.teacherAbsence(kos, kWednesday, 1, 5);    // teaches nothing
    school.teacherAbsence(novak, D(2025, 11, 6), 1, 5);
    EXPECT_EQ(build(kPageAbsentTeachers), (QList<QStringList>{{"Teacher", "Interval", "Periods"},
                                                               {"Novak Ana", "2 - 4", "2"},
                                                               {"Novak Ana", "6 - 7", "1"}}));
    const QString name = "Absent teachers  -  " + LongDateText(kWednesday);
    EXPECT_EQ(titleRow().value(0), name);
    EXPECT_EQ(CurrentReport().FooterLeft, "school.plr");
    EXPECT_EQ(CurrentReport().FooterRight, name);
}

// A unit counts the lessons of every unit group it belongs to; a room the lessons in it.
TEST_F(CalendarReportsTest, AbsentUnitsAndOccupiedRoomsCountTheirLessons) {
    school.lesson(school.row(novak, unitA, maths), 3, 1, room1);
    school.lesson(school.row(kos, both, english), 3, 2, room1);
    school.lesson(school.row(kos, unitB, maths), 3, 3, room2);
    school.unitAbsence(unitA, kWednesday, 1, 5);
    school.unitAbsence(unitB, kWednesday, 3, 3);
    school.roomAbsence(room1, kWednesday, 0, 9);
    EXPECT_EQ(build(kPageAbsentUnits), (QList<QStringList>{{"Unit", "Interval", "Periods"},
                                                            {"1A", "1 - 5", "2"},
                                                            {"1B", "3 - 3", "1"}}));
    EXPECT_EQ(build(kPageAbsentRooms), (QList<QStringList>{{"Room", "Interval", "Periods"},
                                                            {"R1", "0 - 9", "2"}}));
    EXPECT_EQ(titleRow().value(0), "Occupied rooms  -  " + LongDateText(kWednesday));
}

// A holiday and a day no validity covers have no timetable: the caption row alone.
TEST_F(CalendarReportsTest, ADayWithoutTimetableListsNoAbsence) {
    school.lesson(school.row(novak, unitA, maths), 3, 1, room1);
    school.holiday(kWednesday, kWednesday);
    const QDate outside = D(2026, 7, 1);  // a Wednesday after the validity
    for (const QDate& date : {kWednesday, outside}) {
        school.teacherAbsence(novak, date, 1, 5);
        school.unitAbsence(unitA, date, 1, 5);
        school.roomAbsence(room1, date, 1, 5);
        for (int page : {kPageAbsentTeachers, kPageAbsentUnits, kPageAbsentRooms})
            EXPECT_EQ(build(page, date).size(), 1) << page << date.toString().toStdString();
    }
}

TEST_F(CalendarReportsTest, ScheduleAndHolidaysListWhatReachesIntoTheRange) {
    const int spring = school.timetable(school.arrangementId, "Spring");
    school.validity(spring, D(2026, 7, 1), D(2026, 8, 31));   // after the range
    const int old = school.timetable(school.arrangementId, "Old");
    school.validity(old, D(2025, 6, 1), D(2025, 9, 2));      // overlaps the start only
    school.holiday(D(2025, 8, 25), D(2025, 9, 1), "Summer");
    school.holiday(D(2025, 12, 24), D(2026, 1, 2), "Winter");
    school.holiday(D(2026, 7, 1), D(2026, 7, 2), "Later");
    const QDate from = D(2025, 9, 1), to = D(2026, 6, 30);
    EXPECT_EQ(buildRange(kPageSchedule, from, to),
              (QList<QStringList>{{"From", "To", "Arrangement", "Time table"},
                                  {"6/1/25", "9/2/25", "2025/26", "Old"},
                                  {"9/1/25", "6/30/26", "2025/26", "Main"}}));
    const QString name = "Schedule   " + LongDateText(from) + " - " + LongDateText(to);
    EXPECT_EQ(titleRow().value(0), name);
    EXPECT_EQ(CurrentReport().FooterRight, name);
    EXPECT_EQ(buildRange(kPageHolidays, from, to),
              (QList<QStringList>{{"From", "To", "Reason"},
                                  {"8/25/25", "9/1/25", "Summer"},
                                  {"12/24/25", "1/2/26", "Winter"}}));
    // From after To: only intervals holding the whole span from To to From.
    EXPECT_EQ(buildRange(kPageHolidays, D(2025, 12, 31), D(2025, 12, 25)).size(), 2);
    EXPECT_EQ(buildRange(kPageHolidays, D(2026, 1, 5), D(2025, 12, 25)).size(), 1);
}

TEST_F(CalendarReportsTest, OtherPagesLeaveTheDocumentAlone) {
    printing::BeginReport(false, false);
    printing::AddBlock(false, 0, false, -1, "mine", false);
    for (int page : {kPageBuildings, kPageSubjectsInUnits, kPageRealizationTimetables}) {
        CalendarReportInput in;
        in.pageId = page;
        EXPECT_FALSE(BuildCalendarReports(school.db(), in)) << page;
    }
    ASSERT_EQ(CurrentReport().Blocks.size(), 1u);
    EXPECT_EQ(CurrentReport().Blocks[0].Name, "mine");
}

// --- Replacements in units --------------------------------------------------------------------

TEST_F(CalendarReportsTest, ReplacementsInUnitsListEveryLostLessonPerPresentUnit) {
    const int smith = school.teacher("SJ", "John", "", "Smith");
    const int p1 = school.lesson(school.row(novak, both, maths), 3, 1, room1);
    const int p2 = school.lesson(school.row(novak, unitA, english), 3, 2, room1);
    const int p3 = school.lesson(school.row(kos, unitB, english), 3, 3, room2);
    school.lesson(school.row(kos, unitB, maths), 3, 4, room1);  // room free by then
    school.teacherAbsence(novak, kWednesday, 1, 2);
    school.roomAbsence(room1, kWednesday, 1, 3);   // p1 and p2 also lose their room: once each
    school.roomAbsence(room2, kWednesday, 3, 3);
    school.unitAbsence(unitB, kWednesday, 1, 1);   // 1B is away at period 1
    school.substitution(kWednesday, p2, smith, 0, room2);  // no subject
    school.substitution(kWednesday, p3, smith, english, 0);  // no room
    (void)p1;
    const QList<QStringList> all = build(kPageReplacementUnits);
    EXPECT_EQ(all, (QList<QStringList>{{"Unit: 1A"},
                                       {"Period", "Teacher", "Room", "Subject"},
                                       {"1", "free", " ", " "},
                                       {"2", "Smith John", "R2", "engag."},
                                       {"Unit: 1B"},
                                       {"Period", "Teacher", "Room", "Subject"},
                                       {"3", "Smith John", "no room", "ENG"}}));
    const printing::ReportBlock& block = CurrentReport().Blocks[1];
    EXPECT_EQ(block.XmlTag, "Unit");
    EXPECT_EQ(block.Rows[0].Columns[0].Width, 7500);
    EXPECT_EQ(block.Rows[2].XmlTag, "Substitution");
    EXPECT_EQ(titleRow().value(0), "Replacements in units  -  " + LongDateText(kWednesday));

    const QList<QStringList> detailed = build(kPageReplacementUnits, kWednesday, true);
    EXPECT_EQ(detailed.value(1), (QStringList{"Period", "Teacher", "Room", "Subject", "Whom", "What"}));
    EXPECT_EQ(detailed.value(3), (QStringList{"2", "Smith John", "R2", "engag.", "NA", "ENG"}));
    EXPECT_EQ(CurrentReport().Blocks[1].Rows[0].Columns[0].Width, 10000);
}

TEST_F(CalendarReportsTest, FreedTeachersListLessonsWhoseWholeUnitGroupIsAway) {
    school.lesson(school.row(kos, both, maths), 3, 1);     // both away: freed
    school.lesson(school.row(kos, both, english), 3, 2);   // only 1A away at 2
    school.lesson(school.row(novak, unitA, english), 3, 1);  // freed, but Novak is absent
    school.lesson(school.row(novak, unitA, maths), 3, 3);    // freed
    school.unitAbsence(unitA, kWednesday, 1, 3);
    school.unitAbsence(unitB, kWednesday, 1, 1);
    school.teacherAbsence(novak, kWednesday, 1, 1);
    EXPECT_EQ(build(kPageFreedTeachers), (QList<QStringList>{{"Kos Ivo"},
                                                              {"Period", "Unit", "Subject"},
                                                              {"1", "1AB", "MAT"},
                                                              {"Novak Ana"},
                                                              {"Period", "Unit", "Subject"},
                                                              {"3", "1A", "MAT"}}));
    school.holiday(kWednesday, kWednesday);
    EXPECT_TRUE(build(kPageFreedTeachers).isEmpty());
}

// --- Replacements for teachers ----------------------------------------------------------------

// Each line: period, unit, room, subject, remark.
TEST_F(CalendarReportsTest, TeachersDayShowsReleasedCancelledAndSubstitutionLines) {
    const int smith = school.teacher("SJ", "John", "", "Smith");
    // Kos: 1A is away at 1 (released); at 2 his room is occupied and he takes Novak's 1A
    // lesson (another group); at 3 he keeps his own lesson and takes a second one.
    school.lesson(school.row(kos, unitA, maths), 3, 1, room1);
    school.lesson(school.row(kos, unitB, maths), 3, 2, room2);
    const int novak2 = school.lesson(school.row(novak, unitA, english), 3, 2, room1);
    school.lesson(school.row(kos, unitB, english), 3, 3, room1);
    const int novak3 = school.lesson(school.row(novak, unitA, maths), 3, 3, room1);
    school.lesson(school.row(kos, unitB, english), 3, 5, room1);
    // Smith: a released lesson at 4 and a substitution there; two substitutions at 6.
    school.lesson(school.row(smith, unitA, english), 3, 4, room1);
    const int novak4 = school.lesson(school.row(novak, unitB, maths), 3, 4, room1);
    const int novak6 = school.lesson(school.row(novak, unitA, maths), 3, 6);
    const int novak6b = school.lesson(school.row(novak, unitB, maths), 3, 6);
    school.unitAbsence(unitA, kWednesday, 1, 1);
    school.unitAbsence(unitA, kWednesday, 4, 4);
    school.roomAbsence(room2, kWednesday, 2, 2);
    school.teacherAbsence(novak, kWednesday, 2, 6);
    school.substitution(kWednesday, novak2, kos, english, room1);
    school.substitution(kWednesday, novak3, kos, maths, room2, true);
    school.substitution(kWednesday, novak4, smith, maths, room1);
    school.substitution(kWednesday, novak6, smith, maths, 0);
    school.substitution(kWednesday, novak6b, smith, maths, 0);
    school.substitution(kWednesday, novak6b, 0, maths, 0);  // without a teacher: not listed

    const QList<QStringList> lines = build(kPageReplacementTeachers);
    const QStringList captions{"Period", "Unit", "Room", "Subject", "Comment"};
    EXPECT_EQ(lines, (QList<QStringList>{
                         {"Kos Ivo"},
                         captions,
                         {"1", "1A", "R1", "MAT", "Released"},
                         {"2", "1A", "R1", "ENG", "replacements - cancelled in 1B"},
                         {"3", "1A", "R2", "MAT", "occupation - in parallel with1B"},
                         {"Smith John"},
                         captions,
                         {"4", "1B", "R1", "MAT", "replacements - cancelled in 1A"},
                         {"6", "1A", "", "MAT", "replacement"},
                         {" ", "1B", "", "MAT", "occupation - in parallel with1A"}}));
    const printing::ReportItem& title = CurrentReport().Blocks[0].Rows[1].Columns[0].Lines[0].Items[0];
    const printing::ReportItem& date = CurrentReport().Blocks[0].Rows[1].Columns[0].Lines[0].Items[1];
    EXPECT_EQ(title.Value.toString(), "Replacements for teachers");
    EXPECT_EQ(date.Value.toString(), LongDateText(kWednesday));
    EXPECT_EQ(CurrentReport().FooterRight, "Replacements for teachers  -  " + LongDateText(kWednesday));
    // Remark styles: pending lines olive (5), substitutions red (6); the second line of a
    // period has a blank period cell without a box.
    const printing::ReportBlock& kosBlock = CurrentReport().Blocks[1];
    EXPECT_EQ(kosBlock.Rows[0].Columns[0].Width, rowWidth(kosBlock.Rows[1])) << "the name's bar";
    EXPECT_EQ(kosBlock.Rows[2].Columns.back().Lines[0].Items[0].TextStyle, 5);
    EXPECT_EQ(kosBlock.Rows[3].Columns.back().Lines[0].Items[0].TextStyle, 6);
    const printing::ReportRow& second = CurrentReport().Blocks[2].Rows[4];
    EXPECT_EQ(second.Columns[0].BoxStyle, 0);
    EXPECT_EQ(second.XmlTag, "Substitution");
}

TEST_F(CalendarReportsTest, TeachersDayRemarksOfAnOccupiedRoomAndTheWholeTimetable) {
    // Kos at 2: his room is occupied; he takes a lesson of the same unit group ("change
    // room"). At 3 his room is occupied and nobody takes his place; at 4 a plain lesson.
    school.lesson(school.row(kos, unitA, maths), 3, 2, room2);
    const int novak2 = school.lesson(school.row(novak, unitA, english), 3, 2, room1);
    school.lesson(school.row(kos, unitB, maths), 3, 3, room2);
    school.lesson(school.row(kos, unitB, english), 3, 4, room1);
    school.roomAbsence(room2, kWednesday, 2, 3);
    school.teacherAbsence(novak, kWednesday, 2, 2);
    school.substitution(kWednesday, novak2, kos, english, room1);
    const QList<QStringList> plain = build(kPageReplacementTeachers);
    EXPECT_EQ(plain.mid(2), (QList<QStringList>{{"2", "1A", "R1", "ENG", "change room"},
                                                {"3", "1B", "R2", "MAT", "cancelled - room occupied"}}));
    const QList<QStringList> whole = build(kPageReplacementTeachers, kWednesday, true, true);
    EXPECT_EQ(whole.value(1), (QStringList{"Period", "Unit", "Room", "Subject", "Whom", "What", "Comment"}));
    EXPECT_EQ(whole.mid(2), (QList<QStringList>{
                                {"2", "1A", "R1", "ENG", "NA", "ENG", "change room"},
                                {"3", "1B", "R2", "MAT", "", "", "cancelled - room occupied"},
                                {"4", "1B", "R1", "ENG", "", "", "regular class"}}));
    const printing::ReportBlock& kosBlock = CurrentReport().Blocks[1];
    EXPECT_EQ(kosBlock.Rows[0].Columns[0].Width, rowWidth(kosBlock.Rows[1])) << "the name's bar";
}

// A teacher's pending line closes before the next teacher's heading, also when the next
// teacher's first period has the same number.
TEST_F(CalendarReportsTest, APendingLineClosesBeforeTheNextTeacher) {
    school.lesson(school.row(kos, unitA, maths), 3, 1);
    school.lesson(school.row(novak, unitA, english), 3, 1);
    school.unitAbsence(unitA, kWednesday, 1, 1);
    EXPECT_EQ(build(kPageReplacementTeachers).mid(0),
              (QList<QStringList>{{"Kos Ivo"},
                                  {"Period", "Unit", "Room", "Subject", "Comment"},
                                  {"1", "1A", "", "MAT", "Released"},
                                  {"Novak Ana"},
                                  {"Period", "Unit", "Room", "Subject", "Comment"},
                                  {"1", "1A", "", "ENG", "Released"}}));
}

}  // namespace
}  // namespace dd::reports::test
