// The free-students and reservations printouts: what is found and how the rows are laid out.

#include <gtest/gtest.h>

#include "core/Tables.h"
#include "printing/FreeStudentsPrintout.h"
#include "printing/PrintoutSchool.h"
#include "printing/ReportDocument.h"
#include "printing/ReportStyles.h"
#include "printing/ReservationsPrintout.h"

namespace dd::printing {
namespace {

// Sixteen names, P0 to P15, each at the index of its own period, so an expected "P3" below is
// period 3 itself and not the third entry.
QStringList periodNames() {
    QStringList names;
    for (int p = 0; p <= 15; ++p) names << QString("P%1").arg(p);
    return names;
}

// The table rows after the header row, as "student|turn|day|period".
QStringList tableRows() {
    // Reads the last block of the current report, so the report must hold at least one. Counting
    // from 1 skips the header row, and a table with no row after it gives an empty list.
    QStringList out;
    const ReportBlock& table = CurrentReport().Blocks.back();
    for (size_t r = 1; r < table.Rows.size(); ++r) {
        QStringList cells;
        // Only the first item of each cell's first line is read, so a blank cell must still hold
        // an item. A name left out because it repeats gives an empty part: "||Monday|P4" has
        // neither name nor turn.
        for (const ReportColumn& c : table.Rows[r].Columns)
            cells << c.Lines.at(0).Items.at(0).Value.toString();
        out << cells.join('|');
    }
    return out;
}

StudentLesson lesson(qint64 student, qint64 turn, int day, int period) {
    const QString turnLabel = turn == 1 ? "I" : "II";
    // The values are matched to the members by position, and neighbours such as day and period
    // share a type, so swapping two of them would still compile.
    return {student, turn, QString("S%1").arg(student), turnLabel, day, period};
}

class FreeStudentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitReportStyles();
        // The turn is set through the class and not through s, so it is set again before each test
        // rather than left as another test had it.
        test::PrintoutSchool::setTurn(0);
    }
    test::PrintoutSchool s;
};

TEST_F(FreeStudentsTest, GapsLieBetweenTwoLessonsOfADay) {
    // Student 1 has Monday lessons in 1, 2 and 5, which leaves 3 and 4, while the single Tuesday
    // lesson encloses nothing. Student 2 has 4, 4 and 6 on Wednesday in turn II, which leaves 5.
    NajdiLuknjeUcencev(
        {lesson(1, 1, 1, 1), lesson(1, 1, 1, 2), lesson(1, 1, 1, 5), lesson(1, 1, 2, 3),
         // no gaps in turn I, a gap in turn II; two lessons in one period
         lesson(2, 1, 1, 1), lesson(2, 1, 1, 2), lesson(2, 2, 3, 4), lesson(2, 2, 3, 4),
         lesson(2, 2, 3, 6),
         // a student without gaps
         lesson(3, 1, 1, 1), lesson(3, 1, 1, 1)},
        periodNames());
    EXPECT_EQ(tableRows(), (QStringList{"S1|I|Monday|P3", "||Monday|P4", "S2|II|Wednesday|P5"}));
    // The title block comes first and the table second; the checks below index both, so the test
    // stops here if either is missing.
    ASSERT_EQ(CurrentReport().Blocks.size(), 2u);
    const ReportBlock& title = CurrentReport().Blocks[0];
    EXPECT_EQ(title.Rows.at(1).Columns.at(0).Lines[0].Items[0].Value.toString(),
              "Gaps in timetables");
    EXPECT_EQ(title.Rows.at(1).Columns.at(1).Lines[0].Items[0].Value.toString(),
              "Time table: 2024/25 A - Main");
    EXPECT_EQ(CurrentReport().FooterRight, "Gaps in timetables");
    const ReportRow& head = CurrentReport().Blocks[1].Rows.at(0);
    const std::pair<const char*, int> heads[] = {
        {"Student", 4100}, {"Turn", 1200}, {"Day", 2400}, {"Period", 2400}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(head.Columns[i].Lines[0].Items[0].Value.toString(), heads[i].first);
        EXPECT_EQ(head.Columns[i].Width, heads[i].second);
        EXPECT_EQ(head.Columns[i].BoxStyle, 5);
        EXPECT_EQ(head.Columns[i].Lines[0].Items[0].TextStyle, 13);
    }
    // The name's cell is boxed on the first row, plain on the next.
    const ReportBlock& table = CurrentReport().Blocks[1];
    EXPECT_EQ(table.Rows[1].Columns[0].BoxStyle, 4);
    EXPECT_EQ(table.Rows[1].Columns[1].BoxStyle, 4);
    EXPECT_EQ(table.Rows[2].Columns[0].BoxStyle, 2);
    EXPECT_EQ(table.Rows[2].Columns[1].BoxStyle, 2);
}

TEST_F(FreeStudentsTest, FreePeriodsAreTheMarkedCellsOfDaysWithLessons) {
    FreeCells cells{};
    // The first index is the period plus one and the second is the day, so period 0 of Monday is
    // cells[1][1] and period 7 is cells[8][1].
    for (int p = 0; p <= 7; ++p) cells[p + 1][1] = true;  // Monday 0 to 7
    std::vector<StudentLesson> rows;
    // Lessons in 1 to 5 leave 0, 6 and 7 of the marked periods 0 to 7.
    for (int p = 1; p <= 5; ++p) rows.push_back(lesson(1, 1, 1, p));
    rows.push_back(lesson(2, 1, 2, 3));  // no Monday lesson: nothing
    rows.push_back(lesson(3, 1, 1, 0));
    rows.push_back(lesson(3, 2, 1, 7));  // turn II of the same student
    NajdiProsteUreUcencev(rows, cells, periodNames());
    EXPECT_EQ(
        tableRows(),
        (QStringList{"S1|I|Monday|P0", "||Monday|P6", "||Monday|P7", "S3|I|Monday|P1",
                     "||Monday|P2", "||Monday|P3", "||Monday|P4", "||Monday|P5", "||Monday|P6",
                     "||Monday|P7", "|II|Monday|P0", "||Monday|P1", "||Monday|P2", "||Monday|P3",
                     "||Monday|P4", "||Monday|P5", "||Monday|P6"}));
    // The same lessons with no cell marked give no rows.
    NajdiProsteUreUcencev(rows, FreeCells{}, periodNames());
    EXPECT_TRUE(tableRows().isEmpty());
}

TEST_F(FreeStudentsTest, RecordSourceReadsTheStudentsOfTheChosenUnits) {
    s.teacher(1, "NOV");
    s.unit(11, "5a");
    s.subject(31, "MAT");
    s.row(1, 11, 31, 1, 1);
    s.student(51, "S1", 11, "Horvat", "Eva");
    s.lesson(1, 0, 1, 1, 1);
    s.lesson(1, 0, 1, 4, 1);
    PrintoutOptions options;
    options.pageId = kPageFreeStudents;
    options.periodNames = periodNames();
    options.box[3] = true;
    // The list of chosen ids begins with a 0 that names no unit; 11 is the one chosen. Lessons in
    // periods 1 and 4 leave 2 and 3.
    PrintFreeStudents(options, {0, 11});
    EXPECT_EQ(tableRows(), (QStringList{"5a  Horvat Eva (S1)|I|Monday|P2", "||Monday|P3"}));
    // A lesson whose row has no teacher is a lesson all the same: no gap in its period.
    s.subject(33, "CLA");
    s.row(2, 11, 33, 0, 1);
    s.lesson(2, 0, 1, 2, 1);
    PrintFreeStudents(options, {0, 11});
    EXPECT_EQ(tableRows(), (QStringList{"5a  Horvat Eva (S1)|I|Monday|P3"}));
    // No unit 12 was added, so no student is found, and the report is a single unnamed block
    // instead of a title and a table.
    PrintFreeStudents(options, {0, 12});
    ASSERT_EQ(CurrentReport().Blocks.size(), 1u);
    EXPECT_EQ(CurrentReport().Blocks[0].Name, "");
}

// Takes over the styles, turn and school of the other fixture, under a suite name of its own.
class ReservationsTest : public FreeStudentsTest {};

TEST_F(ReservationsTest, GridsOfTheChosenObjectsTwoAPage) {
    for (int id : {1, 2, 3, 4}) s.teacher(id, QString("T%1").arg(id));
    // The two reservations of teacher 1 lie in opposite corners of the grid, first day and first
    // period, last day and last period, so a shift by one in either direction would show.
    s.project.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 1}, {"DAN", 1}, {"URA", 0}});
    s.project.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", 1}, {"DAN", 5}, {"URA", 15}});
    for (int id : {2, 3})
        s.project.insert("PREPOVEDI_UCITELJEV", {{"ID_UCITELJA", id}, {"DAN", 2}, {"URA", 3}});
    // Teacher 4 was chosen, but has no reservation (any more).
    IzpisiPrepovedi(kPageTeacherReservations, {0, 1, 2, 3, 4}, periodNames());
    const auto& blocks = CurrentReport().Blocks;
    ASSERT_EQ(blocks.size(), 4u);  // the report header and three objects
    EXPECT_EQ(blocks[0].Rows.at(1).Columns[0].Lines[0].Items[0].Value.toString(), "Reservations");
    const std::pair<QString, bool> objects[] = {{"T1", false}, {"T2", false}, {"T3", true}};
    for (size_t i = 0; i < 3; ++i) {
        const ReportBlock& b = blocks[i + 1];
        EXPECT_EQ(b.NewPage, objects[i].second) << i;
        EXPECT_TRUE(b.KeepTogether);
        // Three rows stand above the sixteen periods; the object's label is in row 1 and the day
        // names are in row 2.
        EXPECT_EQ(b.Rows.size(), 3u + 16u);
        const ReportItem& label = b.Rows[1].Columns[0].Lines[0].Items[0];
        EXPECT_EQ(label.Value.toString(), objects[i].first);
        EXPECT_EQ(label.TextStyle, 21);
        EXPECT_EQ(b.Rows[2].Columns[1].Lines[0].Items[0].Value.toString(), core::DayNames(1));
    }
    // T1: exactly the top-left and the bottom-right cell are reserved.
    const ReportBlock& t1 = blocks[1];
    // Counting the reserved cells of the whole grid shows that no others are marked; the two
    // checks after the loop show that the marked ones are the right ones. Period p is in row 3 + p
    // and day d in column d, since column 0 holds the period's name.
    int reserved = 0;
    for (int p = 0; p <= 15; ++p) {
        const ReportRow& row = t1.Rows[size_t(3 + p)];
        EXPECT_EQ(row.Columns[0].Lines[0].Items[0].Value.toString(), QString("P%1").arg(p));
        for (int d = 1; d <= 5; ++d)
            if (row.Columns[size_t(d)].BoxStyle == 6) ++reserved;
    }
    EXPECT_EQ(reserved, 2);
    EXPECT_EQ(t1.Rows[3].Columns[1].BoxStyle, 6);
    EXPECT_EQ(t1.Rows[3 + 15].Columns[5].BoxStyle, 6);
}

}  // namespace
}  // namespace dd::printing
