// The realization pages as they reach the report document: the report name with the period
// in header and footer, the page's table laid out by its columns, the choice of the unit
// variant, and the absence lists over a period.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "printing/ReportDocument.h"
#include "reports/CalendarReports.h"
#include "reports/RealizationReports.h"
#include "reports/ReportPages.h"
#include "reports/ReportSchool.h"

namespace dd::reports::test {
namespace {

using printing::CurrentReport;

// The list begins with an empty entry before the ids, so chosen({7}) gives {"", "7"}. A list
// holding that first entry alone counts as no choice, as the empty choice test below relies on.
QStringList chosen(std::initializer_list<int> ids) {
    QStringList list{QString()};
    for (int id : ids) list << QString::number(id);
    return list;
}

class RealizationReportsTest : public ::testing::Test {
  protected:
    // Fills a new input for each call but lays every page out in the same table, so after a call
    // the table shows the last page built. The result has to be checked before the rows are read,
    // because a refused build leaves the previous report standing.
    bool build(int page, const QDate& from, const QDate& to, const QStringList& ids = {},
               bool details = false, bool separate = false) {
        RealizationInput in;
        in.pageId = page;
        in.from = from;
        in.to = to;
        in.turns = calendar::ReadTurnList(school.db());
        in.chosenIds = ids;
        in.details = details;
        in.separateGroups = separate;
        in.projectFileName = "school.plr";
        return BuildRealizationReports(school.db(), in, table);
    }

    // Members are destroyed in reverse order of declaration, so the engine scope outlives both the
    // school and the table.
    ReportEngineScope engine;
    ReportSchool school;
    printing::ReportArray table;
};

TEST_F(RealizationReportsTest, TheReportNameCarriesThePeriodInHeaderAndFooter) {
    const int t = school.teacher("NA", "Ana", "", "Novak");
    const QDate from = D(2025, 3, 1), to = D(2025, 3, 31);
    // ASSERT stops the test here when nothing was built, since the checks below read the last
    // block and its last row.
    ASSERT_TRUE(build(kPageRealizationTeachers, from, to, chosen({t})));
    const QString name = "Realization for teachers  -  " + LongDateText(from) + " - " + LongDateText(to);
    // The period stands in the second row. value() gives an empty default for an index out of
    // range, so a missing row fails the comparison instead of ending the run.
    EXPECT_EQ(rows().value(1).value(0), name);
    EXPECT_EQ(CurrentReport().FooterLeft, "school.plr");
    EXPECT_EQ(CurrentReport().FooterRight, name);
    // mid(2) skips the two heading rows. The test gives the teacher no lesson, yet a chosen
    // teacher still gets a line, filled with zeros.
    EXPECT_EQ(rows().mid(2), (QList<QStringList>{{"Teacher", " P ", " A ", " F ", " R ", " S "},
                                                 {"Novak Ana", "0", "0", "0", "0", "0"}}));
    EXPECT_EQ(CurrentReport().Blocks.back().Rows.back().Columns[0].Width, 3000);
}

TEST_F(RealizationReportsTest, AnEmptyChoiceBuildsNothingAndPage111NeedsNone) {
    // A report with one block named "mine" serves as a marker: a refused build must neither clear
    // it nor add to it.
    printing::BeginReport(false, false);
    printing::AddBlock(false, 0, false, -1, "mine", false);
    for (int page : {kPageRealizationTeachers, kPageRealizationUnits, kPageAbsencesTeachers,
                     kPageAbsencesUnits, kPageAbsencesRooms})
        EXPECT_FALSE(build(page, D(2025, 9, 1), D(2025, 9, 30), {QString()})) << page;
    EXPECT_FALSE(build(kPageFreedTeachers, D(2025, 9, 1), D(2025, 9, 30)));
    // The size is asserted first because the next line indexes block 0.
    ASSERT_EQ(CurrentReport().Blocks.size(), 1u);
    EXPECT_EQ(CurrentReport().Blocks[0].Name, "mine");

    // Page 111 grouped by timetable; From after To gives the header alone.
    ASSERT_TRUE(build(kPageRealizationTimetables, D(2025, 9, 1), D(2025, 9, 5)));
    // 1 to 5 September 2025 runs from Monday to Friday, so each weekday occurs once and every
    // count is 1.
    EXPECT_EQ(rows().mid(2), (QList<QStringList>{{"Time table:   2025/26 - Main"},
                                                 {"Turn", "MON", "TUE", "WED", "THU", "FRI"},
                                                 {"I", "1", "1", "1", "1", "1"}}));
    // A reversed period is not a refusal: the build still returns true, and the two rows left are
    // the heading rows that mid(2) skips elsewhere.
    ASSERT_TRUE(build(kPageRealizationTimetables, D(2025, 9, 5), D(2025, 9, 1)));
    EXPECT_EQ(rows().size(), 2);
}

// "Details" off runs the plain variant whatever "Separate subject in groups" says.
TEST_F(RealizationReportsTest, Page113ChoosesItsVariantByTheTwoOptions) {
    const int unit = school.unit("1A");
    school.row(school.teacher("NA"), unit, school.subject("MAT"));
    const QDate from = D(2025, 9, 1), to = D(2025, 9, 5);
    // The first two cases differ only in "separate" and expect the same six columns; with details
    // on, the same switch changes 8 columns to 10.
    const struct {
        bool details, separate;
        int columns;
    } cases[] = {{false, true, 6}, {false, false, 6}, {true, false, 8}, {true, true, 10}};
    for (const auto& c : cases) {
        ASSERT_TRUE(build(kPageRealizationUnits, from, to, chosen({unit}), c.details, c.separate));
        // The outer size of the table is its number of columns: the plain variant has Unit, T, P,
        // A, F and R, which makes 6.
        EXPECT_EQ(int(table.size()), c.columns) << c.details << c.separate;
    }
    build(kPageRealizationUnits, from, to, chosen({unit}));
    // The unit has a teaching row but no lesson placed on a day, so its counts stay 0.
    EXPECT_EQ(rows().mid(2), (QList<QStringList>{{"Unit", " T ", " P ", " A ", " F ", " R "},
                                                 {"1A", "0", "0", "0", "0", "0"}}));
}

TEST_F(RealizationReportsTest, AbsenceListsByObjectDateAndFirstPeriod) {
    const int novak = school.teacher("NA", "Ana", "", "Novak");
    const int label = school.teacher("ZZ");  // no surname: sorted by label
    const int kos = school.teacher("KI", "Ivo", "", "Kos");
    const QDate from = D(2025, 3, 3), to = D(2025, 3, 7);
    // Novak's absences are stored latest first, so the expected order can only come from the
    // page's own sorting by date and then by first period.
    school.teacherAbsence(novak, to, 5, 6);
    school.teacherAbsence(novak, to, 1, 2);
    school.teacherAbsence(novak, from, 3, 3);
    school.teacherAbsence(novak, D(2025, 3, 8), 1, 1);  // a day after To
    school.teacherAbsence(kos, D(2025, 3, 2), 1, 1);    // a day before From
    school.teacherAbsence(label, D(2025, 3, 4), 0, 7);
    ASSERT_TRUE(build(kPageAbsencesTeachers, from, to, chosen({novak, label, kos})));
    // The absences on 3 and 7 March show that both ends of the period count. Kos was chosen but
    // has no absence inside it, so he gets no line at all, unlike the zero line of the realization
    // page.
    EXPECT_EQ(rows().mid(2), (QList<QStringList>{{"Teacher", "Date", "From", "To"},
                                                 {"Novak Ana", "3/3/25", "3", "3"},
                                                 {"Novak Ana", "3/7/25", "1", "2"},
                                                 {"Novak Ana", "3/7/25", "5", "6"},
                                                 {"ZZ", "3/4/25", "0", "7"}}));
    // This is a reference into the current report, not a copy, so it is used before the next page
    // is built.
    const printing::ReportRow& line = CurrentReport().Blocks.back().Rows.back();
    EXPECT_EQ(line.Columns[0].Width, 3000);
    EXPECT_EQ(line.Columns[1].Width, 2000);
    EXPECT_EQ(line.Columns[1].Lines[0].Items[0].TextStyle, 2);

    const int room = school.room("R1");
    const int unit = school.unit("1A");
    school.roomAbsence(room, from, 2, 4);
    ASSERT_TRUE(build(kPageAbsencesRooms, from, to, chosen({room})));
    EXPECT_EQ(rows().mid(2), (QList<QStringList>{{"Room", "Date", "From", "To"}, {"R1", "3/3/25", "2", "4"}}));
    // A chosen unit without absences still makes a report, with the column captions alone.
    ASSERT_TRUE(build(kPageAbsencesUnits, from, to, chosen({unit})));
    EXPECT_EQ(rows().mid(2), (QList<QStringList>{{"Unit", "Date", "From", "To"}}));
    EXPECT_EQ(rows().value(1).value(0), "Absent units  -  " + LongDateText(from) + " - " + LongDateText(to));
}

// A page's statements, its day counts' included, read in one read transaction: the file's
// lock is taken once a report, not once a statement, and every statement sees the same file.
TEST_F(RealizationReportsTest, EveryPageReadsInOneTransaction) {
    const int teacher = school.teacher("NA", "Ana", "", "Novak");
    const int unit = school.unit("1A");
    const int room = school.room("R1");
    school.row(teacher, unit, school.subject("MAT"));
    school.teacherAbsence(teacher, D(2025, 9, 2), 1, 2);
    struct Watch {
        sqlite3* db = nullptr;
        int reads = 0;
        int outsideATransaction = 0;
    } watch;
    watch.db = school.db().handle();
    // SQLite takes a plain function pointer here, so the lambda captures nothing and reaches its
    // counters through the context argument. For a statement event, p is the prepared statement
    // about to run.
    const auto noted = [](unsigned, void* context, void* p, void*) {
        auto* w = static_cast<Watch*>(context);
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(p)));
        // Other statements are passed over. BEGIN itself starts while autocommit is still on and
        // would otherwise count as outside a transaction.
        if (!sql.trimmed().startsWith("SELECT", Qt::CaseInsensitive)) return 0;
        ++w->reads;
        // Autocommit is off only between BEGIN and its COMMIT or ROLLBACK, so a nonzero answer
        // means the SELECT runs on its own.
        if (sqlite3_get_autocommit(w->db)) ++w->outsideATransaction;
        return 0;
    };
    // The units page comes three times because its two options choose between variants that lay
    // out different columns.
    const struct {
        int page;
        QStringList ids;
        bool details, separate;
    } cases[] = {
        {kPageRealizationTimetables, {}, false, false},
        {kPageRealizationTeachers, chosen({teacher}), false, false},
        {kPageRealizationUnits, chosen({unit}), false, false},
        {kPageRealizationUnits, chosen({unit}), true, false},
        {kPageRealizationUnits, chosen({unit}), true, true},
        {kPageAbsencesTeachers, chosen({teacher}), false, false},
        {kPageAbsencesUnits, chosen({unit}), false, false},
        {kPageAbsencesRooms, chosen({room}), false, false},
    };
    RealizationInput in;
    in.from = D(2025, 9, 1);
    in.to = D(2025, 9, 30);
    // The turns are read before the trace is installed, so this statement is not counted against a
    // page.
    in.turns = calendar::ReadTurnList(school.db());
    for (const auto& c : cases) {
        in.pageId = c.page;
        in.chosenIds = c.ids;
        in.details = c.details;
        in.separateGroups = c.separate;
        watch.reads = watch.outsideATransaction = 0;
        sqlite3_trace_v2(watch.db, SQLITE_TRACE_STMT, noted, &watch);
        const bool built = BuildRealizationReports(school.db(), in, table);
        // An empty mask and a null callback remove the trace, so that later statements no longer
        // reach the local counters.
        sqlite3_trace_v2(watch.db, 0, nullptr, nullptr);
        EXPECT_TRUE(built) << c.page;
        // Without this check a page that read nothing would pass the next one with a count of 0.
        EXPECT_GT(watch.reads, 0) << c.page;
        EXPECT_EQ(watch.outsideATransaction, 0) << c.page;
        // The build must also end the transaction it opened, or the connection would carry it into
        // the next case.
        EXPECT_FALSE(school.db().inTransaction()) << c.page;
    }
}

}  // namespace
}  // namespace dd::reports::test
