// The individual and tabular timetables built from the lessons of the small school: the
// record sources, the turn groups of a cell, the line variants of each kind, the period
// ranges and the tabular head, sizes and page breaks.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/db/Reader.h"
#include "printing/PrintoutDocument.h"
#include "printing/PrintoutSchool.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/ReportFixture.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/ReservationsPrintout.h"
#include "printing/TimetableBuilder.h"

namespace dd::printing {
namespace {

// The items of a line, "|"-joined; a cell's lines, one text each.
QString lineText(const ReportLine& line) {
    QStringList items;
    for (const ReportItem& item : line.Items) items << item.Value.toString();
    return items.join('|');
}
QStringList cellLines(const ReportColumn& cell) {
    QStringList lines;
    for (const ReportLine& line : cell.Lines) lines << lineText(line);
    return lines;
}

// The grid rows of an individual timetable follow the school, title and head rows.
constexpr int kFirstGridRow = 3;

class TimetableBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitReportStyles();
        previous = core::setMessageHandler(&messages);
        s.teacher(1, "NOV", "Novak", "Ana");
        s.teacher(2, "KOS", "Kos", "Bor");
        s.unit(11, "5a", 1);
        s.unit(12, "5b");
        s.room(21, "R1");
        s.room(22, "R2");
        s.subject(31, "MAT");
        s.subject(32, "ENG");
        s.row(1, 11, 31, 1, 1);
        s.row(2, 11, 32, 2, 2);
        s.row(3, 12, 32, 2, 1);
        for (int p = 0; p <= 15; ++p) {
            options.periodNames << QString("P%1").arg(p);
            options.periodLabels << QString("%1.").arg(p);
        }
    }
    void TearDown() override {
        core::setMessageHandler(previous);
        UseNormalFont();
    }

    const ReportBlock& block(int i) { return CurrentReport().Blocks.at(size_t(i)); }
    // The cell of period p (counted from the block's first grid row) and day d.
    const ReportColumn& cell(int b, int gridRow, int day) {
        return block(b).Rows.at(size_t(kFirstGridRow + gridRow)).Columns.at(size_t(day));
    }

    test::PrintoutSchool s;
    PrintoutOptions options;
    test::RecordingMessages messages;
    core::MessageHandler* previous = nullptr;
};

TEST_F(TimetableBuilderTest, NeighbouringTurnsWithTheSameLessonShareOneGroup) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> lessons;  // (turn, room) of MAT (row 1) unless turn < 0
        QStringList expected;
    };
    // Monday period 2 of 5a in turns I, II (and III); a negative turn is ENG (row 2) instead.
    const Case cases[] = {
        {"same room", {{1, 21}, {2, 21}}, {"I,II", "MAT|R1"}},
        {"other room", {{1, 21}, {2, 22}}, {"I", "MAT|R1", "II", "MAT|R2"}},
        {"middle differs",
         {{1, 21}, {-2, 21}, {3, 21}},
         {"I", "MAT|R1", "II", "ENG|R1", "III", "MAT|R1"}},
        {"three equal", {{1, 21}, {2, 21}, {3, 21}}, {"I,II,III", "MAT|R1"}},
    };
    for (const Case& c : cases) {
        s.project.db().execute("DELETE FROM TERMINI");
        for (const auto& [turn, room] : c.lessons)
            s.lesson(turn < 0 ? 2 : 1, room, 1, 2, std::abs(turn));
        options.box = {};
        PrintUnitTimetables(options, {0, 11});
        ASSERT_EQ(CurrentReport().Blocks.size(), 1u) << c.name;
        const ReportColumn& monday = cell(0, 2, 1);
        EXPECT_EQ(cellLines(monday), c.expected) << c.name;
        EXPECT_EQ(monday.Lines[0].Height, 75) << c.name;
        EXPECT_EQ(monday.Lines[0].Items[0].VerticalOffset, 45) << c.name;
        EXPECT_EQ(monday.Lines[0].Items[0].TextStyle, 12) << c.name;
        if (c.expected.size() > 2) {
            EXPECT_EQ(monday.Lines[2].LineStyle, 1) << c.name;  // the overline
            EXPECT_EQ(monday.Lines[2].Height, 120) << c.name;
        }
    }
}

TEST_F(TimetableBuilderTest, UnitHeaderWithMentorTurnAndDayHeads) {
    s.lesson(1, 21, 1, 2, 1);
    s.lesson(3, 21, 2, 4, 1);
    s.setTurn(1);
    options.box = {};
    PrintUnitTimetables(options, {0, 11, 12});
    ASSERT_EQ(CurrentReport().Blocks.size(), 2u);
    const ReportRow& title = block(0).Rows.at(1);
    EXPECT_EQ(title.Columns[0].Lines[0].Items[0].Value.toString(), "Unit: 5a");
    EXPECT_EQ(title.Columns[0].Lines[0].Items[0].TextStyle, 21);
    EXPECT_EQ(title.Columns[1].Lines[0].Items[0].Value.toString(), "Mentor: Ana  Novak");
    EXPECT_EQ(block(1).Rows.at(1).Columns[1].Lines[0].Items[0].Value.toString(), "Mentor: ");
    EXPECT_EQ(block(0).Name, "5a");
    const ReportRow& head = block(0).Rows.at(2);
    ASSERT_EQ(head.Columns.size(), 6u);
    EXPECT_EQ(head.Columns[0].Width, 1650);
    EXPECT_EQ(cellLines(head.Columns[0]), QStringList{"Turn: I"});
    for (int d = 1; d <= 5; ++d) {
        EXPECT_EQ(head.Columns[size_t(d)].Width, 1800);
        EXPECT_EQ(cellLines(head.Columns[size_t(d)]), QStringList{core::DayNames(d)});
    }
    // A specific turn: no turn lines in the cells; without truncation rows 0 to 15.
    EXPECT_EQ(cellLines(cell(0, 2, 1)), QStringList{"MAT|R1"});
    EXPECT_EQ(block(0).Rows.size(), size_t(kFirstGridRow + 16));
    EXPECT_EQ(cellLines(block(0).Rows.at(kFirstGridRow + 15).Columns[0]), QStringList{"P15"});
}

// Two teachers of one name print apart, by their labels, as every list shows them: as the
// objects of their timetables (and the blocks the site names its pages after), as rows of the
// tabular table with whole names, and as the mentors in the units' headers.
TEST_F(TimetableBuilderTest, TeachersOfOneNameAreToldApartByTheirLabels) {
    s.teacher(4, "NOV2", "Novak", "Ana");
    s.unit(13, "6a", 4);
    s.row(4, 13, 31, 4, 1);
    s.lesson(1, 21, 1, 2, 1);
    s.lesson(2, 21, 1, 3, 2);
    s.lesson(4, 21, 3, 1, 1);
    options.box = {};
    PrintTeacherTimetables(options, {0, 1, 2, 4});
    QStringList names;
    for (const ReportBlock& b : CurrentReport().Blocks) names << b.Name;
    EXPECT_EQ(names, (QStringList{"Kos Bor", "Novak Ana (NOV)", "Novak Ana (NOV2)"}));
    EXPECT_EQ(block(1).Rows.at(1).Columns[0].Lines[0].Items[0].Value.toString(), "Novak Ana (NOV)");

    PrintUnitTimetables(options, {0, 11, 13});
    EXPECT_EQ(block(0).Rows.at(1).Columns[1].Lines[0].Items[0].Value.toString(),
              "Mentor: Ana  Novak (NOV)");
    EXPECT_EQ(block(1).Rows.at(1).Columns[1].Lines[0].Items[0].Value.toString(),
              "Mentor: Ana  Novak (NOV2)");

    bool cancel = false;
    options.box[4] = options.box[6] = options.box[8] = true;  // whole names
    PrintTabularTeachers(options, {0, 1, 2, 4}, cancel);
    QStringList rows;
    for (size_t r = 4; r < block(0).Rows.size(); ++r)
        rows << cellLines(block(0).Rows[r].Columns[0]);
    EXPECT_EQ(rows, (QStringList{"Kos Bor", "Novak Ana (NOV)", "Novak Ana (NOV2)"}));
}

TEST_F(TimetableBuilderTest, LineVariantsOfEachKind) {
    s.lesson(1, 21, 1, 0, 1);
    s.lesson(3, 0, 1, 1, 1);  // 5b's ENG without a room
    options.box = {};
    options.box[4] = true;  // units: include teachers
    PrintUnitTimetables(options, {0, 11, 12});
    EXPECT_EQ(cellLines(cell(0, 0, 1)), (QStringList{"I", "MAT|R1", "|NOV"}));
    EXPECT_EQ(cellLines(cell(1, 1, 1)), (QStringList{"I", "ENG|", "|KOS"}));
    options.box[5] = true;  // small font: all on one line
    PrintUnitTimetables(options, {0, 11});
    EXPECT_EQ(cellLines(cell(0, 0, 1)), (QStringList{"I", "MAT|NOV|R1"}));
    EXPECT_EQ(ReportSmallFont(), 1);

    options.box = {};
    options.box[4] = true;  // teachers: include rooms
    PrintTeacherTimetables(options, {0, 1});
    EXPECT_EQ(ReportSmallFont(), 0);  // the teachers printout chooses the normal sizes
    EXPECT_EQ(cellLines(cell(0, 0, 1)), (QStringList{"I", "MAT|5a", "|R1"}));
    options.box[4] = false;
    PrintTeacherTimetables(options, {0, 1});
    EXPECT_EQ(cellLines(cell(0, 0, 1)), (QStringList{"I", "MAT|5a"}));

    // Rooms: the lesson without a room is left out, so only R1's block.
    options.box = {};
    options.box[4] = true;
    PrintRoomTimetables(options, {0, 21, 22});
    ASSERT_EQ(CurrentReport().Blocks.size(), 1u);
    EXPECT_EQ(block(0).Rows.at(1).Columns[0].Lines[0].Items[0].Value.toString(), "Room: R1");
    EXPECT_EQ(cellLines(cell(0, 0, 1)), (QStringList{"I", "MAT|5a", "|NOV"}));
}

TEST_F(TimetableBuilderTest, UnitGroupsGiveOneLinePerArrangementRowAndUserGroupsTheirLabel) {
    s.unitGroup(13, "5ab", {11, 12});
    s.subjectGroup(40, "$SPORT");
    s.row(4, 13, 31, 1, 1, 40);
    s.row(5, 13, 32, 2, 1, 40);
    s.lesson(4, 21, 3, 3, 1);
    s.lesson(5, 22, 3, 3, 1);
    options.box = {};
    options.box[4] = true;  // teachers: rooms
    PrintTeacherTimetables(options, {0, 1});
    // One lesson of a group of two units: one line, not two.
    EXPECT_EQ(cellLines(cell(0, 3, 3)), (QStringList{"I", "MAT|5ab", "|R1"}));
    options.box = {};
    options.box[3] = true;  // units: subject groups
    PrintUnitTimetables(options, {0, 11});
    EXPECT_EQ(cellLines(cell(0, 3, 3)), (QStringList{"I", "$SPORT|", "ENG|R2", "MAT|R1"}));
    options.box[3] = false;
    PrintUnitTimetables(options, {0, 11});
    EXPECT_EQ(cellLines(cell(0, 3, 3)), (QStringList{"I", "ENG|R2", "MAT|R1"}));
}

TEST_F(TimetableBuilderTest, PeriodRanges) {
    struct Case {
        bool truncate;
        QString from, to;
        int expectedFrom, expectedTo;
    };
    const Case cases[] = {
        {false, "3", "4", 0, 15},  {true, "", "", 15, 0},   {true, "0", "7", 0, 7},
        {true, "20", "-3", 15, 0}, {true, "x", "7", 15, 7}, {true, "2", "abc", 2, 0},
    };
    for (const Case& c : cases) {
        int from = -1, to = -1;
        GetPeriodRange(c.truncate, c.from, c.to, from, to);
        EXPECT_EQ(from, c.expectedFrom) << c.from.toStdString();
        EXPECT_EQ(to, c.expectedTo) << c.to.toStdString();
    }
    // Each timetable has its own range: 5a periods 1 to 5, 5b 0 to 7.
    s.lesson(1, 21, 1, 1, 1);
    s.lesson(1, 21, 2, 5, 1);
    s.lesson(3, 21, 1, 0, 1);
    s.lesson(3, 21, 4, 7, 1);
    options.box = {};
    options.box[1] = true;
    PrintUnitTimetables(options, {0, 11, 12});
    EXPECT_EQ(block(0).Rows.size(), size_t(kFirstGridRow + 5));
    EXPECT_EQ(block(1).Rows.size(), size_t(kFirstGridRow + 8));
    EXPECT_EQ(cellLines(block(0).Rows.at(kFirstGridRow).Columns[0]), QStringList{"P1"});
    options.fromText = "0";
    options.toText = "7";
    PrintUnitTimetables(options, {0, 11});
    EXPECT_EQ(block(0).Rows.size(), size_t(kFirstGridRow + 8));
}

TEST_F(TimetableBuilderTest, NoLessonRowGivesOneEmptyHeaderBlock) {
    s.lesson(1, 21, 1, 1, 1);
    for (auto print : {PrintUnitTimetables, PrintTeacherTimetables, PrintRoomTimetables,
                       PrintStudentTimetables}) {
        print(options, {0, 12345});
        ASSERT_EQ(CurrentReport().Blocks.size(), 1u);
        EXPECT_EQ(block(0).Name, "");
        EXPECT_EQ(block(0).Rows.size(), size_t(kFirstGridRow));
    }
}

TEST_F(TimetableBuilderTest, StudentsReadTheirUnitAndTheirEnrolmentsOnce) {
    s.subjectGroup(40, "$EL");
    s.row(4, 11, 32, 2, 1, 40);  // an elective of 5a
    s.student(51, "S1", 11, "Horvat", "Eva");
    s.student(52, "S2", 11);
    s.project.insert("KSV_UCENCI_PREDMETA", {{"ID_UCENCA", 51},
                                             {"ID_SKUPINE_ODDELKOV", 11},
                                             {"ID_PREDMETNIKA", 1},
                                             {"ID_PROGRAMA", 1},
                                             {"ID_PREDMETI_V_SKUPINI", 4},
                                             {"ID_TURNUSA", 1}});
    // S1 is also enrolled in the general MAT, which the unit's lessons give already.
    s.project.insert("KSV_UCENCI_PREDMETA", {{"ID_UCENCA", 51},
                                             {"ID_SKUPINE_ODDELKOV", 11},
                                             {"ID_PREDMETNIKA", 1},
                                             {"ID_PROGRAMA", 1},
                                             {"ID_PREDMETI_V_SKUPINI", 1},
                                             {"ID_TURNUSA", 1}});
    s.lesson(1, 21, 1, 1, 1);
    s.lesson(4, 22, 1, 2, 1);
    options.box = {};
    options.box[5] = true;
    PrintStudentTimetables(options, {0, 51, 52});
    ASSERT_EQ(CurrentReport().Blocks.size(), 2u);
    EXPECT_EQ(block(0).Name, "5a  Horvat Eva (S1)");
    EXPECT_EQ(block(0).Rows.at(1).Columns[1].Lines[0].Items[0].Value.toString(),
              "Mentor: Ana  Novak");
    EXPECT_EQ(cellLines(cell(0, 1, 1)), (QStringList{"I", "MAT|R1"}));
    EXPECT_EQ(cellLines(cell(0, 2, 1)), (QStringList{"I", "ENG|R2"}));
    EXPECT_EQ(cellLines(cell(1, 2, 1)), (QStringList{""}));  // S2 takes no elective
    options.box[5] = false;
    PrintStudentTimetables(options, {0, 52});
    EXPECT_EQ(block(0).Name, "Student S2");
    EXPECT_EQ(block(0).Rows.at(1).Columns[1].Lines[0].Items[0].Value.toString(), "");
}

// An arrangement row may have no teacher: its lessons stand in the timetables of their units,
// rooms and students with an empty teacher, and in no teacher's.
TEST_F(TimetableBuilderTest, ALessonWithoutATeacherIsInEveryTimetableButATeachers) {
    s.subject(33, "CLA");
    s.row(4, 11, 33, 0, 1);  // 5a's class hour: no teacher
    s.subjectGroup(40, "$EL");
    s.row(5, 11, 32, 0, 1, 40);  // an elective without a teacher
    s.student(51, "S1", 11);
    s.project.insert("KSV_UCENCI_PREDMETA", {{"ID_UCENCA", 51},
                                             {"ID_SKUPINE_ODDELKOV", 11},
                                             {"ID_PREDMETNIKA", 1},
                                             {"ID_PROGRAMA", 1},
                                             {"ID_PREDMETI_V_SKUPINI", 5},
                                             {"ID_TURNUSA", 1}});
    s.lesson(1, 21, 1, 1, 1);
    s.lesson(4, 21, 1, 3, 1);
    s.lesson(5, 22, 2, 4, 1);
    auto noNull = [&](const char* kind) {
        for (const ReportBlock& b : CurrentReport().Blocks)
            for (const ReportRow& r : b.Rows)
                for (const ReportColumn& c : r.Columns)
                    for (const QString& text : cellLines(c))
                        EXPECT_FALSE(text.contains("null", Qt::CaseInsensitive)) << kind;
    };

    options.box = {};
    options.box[4] = true;  // units: include teachers
    PrintUnitTimetables(options, {0, 11});
    ASSERT_EQ(CurrentReport().Blocks.size(), 1u);
    EXPECT_EQ(cellLines(cell(0, 1, 1)), (QStringList{"I", "MAT|R1", "|NOV"}));
    EXPECT_EQ(cellLines(cell(0, 3, 1)), (QStringList{"I", "CLA|R1", "|"}));
    EXPECT_EQ(cellLines(cell(0, 4, 2)), (QStringList{"I", "ENG|R2", "|"}));
    noNull("units");
    options.box[5] = true;  // small font: the subject's line keeps an empty teacher's place
    PrintUnitTimetables(options, {0, 11});
    EXPECT_EQ(cellLines(cell(0, 3, 1)), (QStringList{"I", "CLA||R1"}));

    options.box = {};
    options.box[4] = true;  // rooms: include teachers
    PrintRoomTimetables(options, {0, 21});
    EXPECT_EQ(cellLines(cell(0, 3, 1)), (QStringList{"I", "CLA|5a", "|"}));
    noNull("rooms");

    options.box = {};
    options.box[4] = true;  // students: include teachers
    PrintStudentTimetables(options, {0, 51});
    ASSERT_EQ(CurrentReport().Blocks.size(), 1u);
    EXPECT_EQ(cellLines(cell(0, 3, 1)), (QStringList{"I", "CLA|R1", "|"}));  // the unit's
    EXPECT_EQ(cellLines(cell(0, 4, 2)), (QStringList{"I", "ENG|R2", "|"}));  // the enrolment
    noNull("students");

    // The tabular units and rooms: subject above an empty teacher.
    bool cancel = false;
    options.box = {};
    options.box[4] = options.box[6] = true;  // subjects and teachers
    PrintTabularUnits(options, {0, 11}, cancel);
    const ReportRow& unitRow = block(0).Rows.at(4);
    EXPECT_EQ(cellLines(unitRow.Columns[1 + 3]), (QStringList{"I", "CLA", ""}));
    PrintTabularRooms(options, {0, 21}, cancel);
    EXPECT_EQ(cellLines(block(0).Rows.at(4).Columns[1 + 3]), (QStringList{"I", "CLA", ""}));
    noNull("tabular");

    // A teacher's timetable is as it was: NOV's week holds MAT alone.
    options.box = {};
    PrintTeacherTimetables(options, {0, 1, 2});
    ASSERT_EQ(CurrentReport().Blocks.size(), 1u);
    EXPECT_EQ(block(0).Name, "Novak Ana");
    EXPECT_EQ(cellLines(cell(0, 1, 1)), (QStringList{"I", "MAT|5a"}));
    EXPECT_EQ(cellLines(cell(0, 3, 1)), QStringList{""});
    options.box[6] = true;  // tabular teachers: include rooms
    PrintTabularTeachers(options, {0, 1, 2}, cancel);
    EXPECT_EQ(block(0).Rows.size(), 5u);  // title, two head rows, NOV's row
}

// Every record source over the chosen objects starts from them: the table of the chosen ids
// is the one table read whole, every other table is searched through an index, and the
// plan is the same for two objects as for three hundred (an IN list of one parameter per
// object made it step through the list for every lesson, or not, by its length).
TEST_F(TimetableBuilderTest, TheRecordSourcesStartFromTheChosenObjects) {
    struct Source {
        const char* name;
        std::function<void(const ChosenIds&)> open;
    };
    bool cancel = false;
    options.box = {};
    options.box[4] = true;
    const std::vector<Source> sources = {
        {"units", [&](const ChosenIds& ids) { PrintUnitTimetables(options, ids); }},
        {"teachers", [&](const ChosenIds& ids) { PrintTeacherTimetables(options, ids); }},
        {"students", [&](const ChosenIds& ids) { PrintStudentTimetables(options, ids); }},
        {"rooms", [&](const ChosenIds& ids) { PrintRoomTimetables(options, ids); }},
        {"tabular teachers",
         [&](const ChosenIds& ids) { PrintTabularTeachers(options, ids, cancel); }},
        {"free students",
         [&](const ChosenIds& ids) {
             db::Recordset rs;
             OpenFreeStudentRows(rs, ids);
         }},
        {"reservations", [&](const ChosenIds& ids) {
             IzpisiPrepovedi(kPageRoomReservations, ids, options.periodNames);
         }}};
    sqlite3* db = s.project.db().handle();
    const auto plansOf = [&](const Source& source, const ChosenIds& ids) {
        QStringList statements;
        const auto noted = [](unsigned, void* context, void* p, void*) {
            char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
            const QString sql = QString::fromUtf8(expanded);
            sqlite3_free(expanded);
            QStringList& seen = *static_cast<QStringList*>(context);
            if (sql.startsWith("SELECT") && sql.contains("IZBRANI") && !seen.contains(sql))
                seen << sql;
            return 0;
        };
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, noted, &statements);
        source.open(ids);
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        QStringList plans;
        for (const QString& sql : statements) {
            QStringList plan;
            db::Reader steps(s.project.db(), "EXPLAIN QUERY PLAN " + sql, QVariantList{});
            while (steps.next()) plan << steps.text(3);
            plans << plan.join("; ");
        }
        return plans;
    };
    // A current turn adds its condition: it must not lead the lessons' search either.
    test::PrintoutSchool::setTurn(1);
    // Ten chosen ids against five thousand: the plan must not change with their number.
    ChosenIds ten{0, 11, 21};
    for (int id = 1; ten.size() <= 10; ++id) ten << id;
    ChosenIds many{0};
    for (int id = 1; id <= 5000; ++id) many << id;
    for (const Source& source : sources) {
        const QStringList few = plansOf(source, ten);
        ASSERT_FALSE(few.isEmpty()) << source.name;
        EXPECT_EQ(plansOf(source, many), few) << source.name;
        for (const QString& plan : few) {
            for (const QString& step : plan.split("; ")) {
                // The lessons are reached from their arrangement row or their room.
                if (step.startsWith("SEARCH TERMINI"))
                    EXPECT_TRUE(step.endsWith("(ID_RAZPOREDA=?)") ||
                                step.endsWith("(ID_PROSTORA=?)"))
                        << source.name << ": " << plan.toStdString();
                if (!step.startsWith("SCAN ")) continue;
                EXPECT_TRUE(step.startsWith("SCAN IZBRANI") || step.startsWith("SCAN (subquery") ||
                            step.startsWith("SCAN CONSTANT"))
                    << source.name << ": " << plan.toStdString();
            }
            // A unit's students are found through an index the connection makes for the
            // statement: once, never once per chosen unit.
            if (std::string(source.name) != "free students")
                EXPECT_FALSE(plan.contains("AUTOMATIC"))
                    << source.name << ": " << plan.toStdString();
        }
    }
}

class TabularTest : public TimetableBuilderTest {
  protected:
    // The head rows follow the two title rows.
    const ReportRow& headRow(int i) { return block(0).Rows.at(size_t(2 + i)); }
    const ReportRow& objectRow(int i) { return block(0).Rows.at(size_t(4 + i)); }
};

TEST_F(TabularTest, NothingChosenToShowBuildsNothing) {
    s.lesson(1, 21, 1, 1, 1);
    BeginReport(false, false);
    bool cancel = false;
    options.box = {};
    options.box[5] = true;
    options.box[3] = true;  // not a content option of the units
    PrintTabularUnits(options, {0, 11}, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(CurrentReport().Blocks.empty());
    options.pageId = kPageTabularUnits;
    const core::Outcome nothing = BuildPrintoutDocument(options, {0, 11});
    EXPECT_TRUE(nothing.refused());
    EXPECT_EQ(nothing.text, "Nothing was selected for output.");
    EXPECT_TRUE(CurrentReport().Blocks.empty());
    options.box = {};
    options.box[4] = true;
    PrintTabularUnits(options, {0, 11}, cancel);
    EXPECT_FALSE(cancel);
}

TEST_F(TabularTest, DayRangesNamesAndAbbreviations) {
    for (int p : {1, 2, 3}) s.lesson(1, 21, 1, p, 1);
    s.lesson(1, 21, 2, 4, 1);
    s.lesson(3, 21, 5, 9, 1);  // 5b is not chosen
    bool cancel = false;
    options.box = {};
    options.box[4] = options.box[6] = options.box[5] = true;
    PrintTabularUnits(options, {0, 11}, cancel);
    const ReportRow& days = headRow(0);
    EXPECT_TRUE(days.RepeatAsHeader);
    ASSERT_EQ(days.Columns.size(), 3u);
    EXPECT_EQ(cellLines(days.Columns[1]), QStringList{core::DayNames(1)});
    EXPECT_EQ(days.Columns[1].Width, 3000);
    EXPECT_EQ(cellLines(days.Columns[2]), QStringList{core::DayAbbreviations(2)});
    EXPECT_EQ(cellLines(headRow(1).Columns[4]), QStringList{"4."});
    // Subject above teacher in the cell; the object's row head in style 15.
    EXPECT_EQ(cellLines(objectRow(0).Columns[0]), QStringList{"5a"});
    EXPECT_EQ(objectRow(0).Columns[0].Lines[0].Items[0].TextStyle, 15);
    EXPECT_EQ(cellLines(objectRow(0).Columns[1]), (QStringList{"I", "MAT", "NOV"}));
    EXPECT_EQ(objectRow(0).Columns.size(), 5u);

    options.box[5] = false;  // no truncation: 16 periods a day
    PrintTabularUnits(options, {0, 11}, cancel);
    EXPECT_EQ(headRow(1).Columns.size(), 1u + 5 * 16);
    EXPECT_EQ(cellLines(headRow(0).Columns[3]), QStringList{core::DayNames(3)});
}

TEST_F(TabularTest, SizesOfTheNormalAndTheSmallFont) {
    s.lesson(1, 21, 1, 1, 1);
    s.lesson(2, 21, 1, 1, 2);
    struct Case {
        int page;
        bool small, wholeNames;
        int period, object, line;
    };
    const Case cases[] = {
        {kPageTabularUnits, false, false, 1000, 1000, 210},
        {kPageTabularUnits, true, false, 670, 670, 180},
        {kPageTabularTeachers, false, true, 1000, 3000, 210},
        {kPageTabularTeachers, true, true, 670, 2000, 180},
    };
    for (const Case& c : cases) {
        bool cancel = false;
        options.box = {};
        options.box[2] = c.small;
        options.box[4] = true;
        options.box[8] = c.wholeNames;  // units: subject groups; teachers: whole names
        if (c.page == kPageTabularUnits)
            PrintTabularUnits(options, {0, 11}, cancel);
        else
            PrintTabularTeachers(options, {0, 1}, cancel);
        EXPECT_EQ(headRow(1).Columns[1].Width, c.period) << c.small;
        EXPECT_EQ(headRow(0).Columns[0].Width, c.object) << c.small;
        EXPECT_EQ(objectRow(0).Columns[0].Width, c.object) << c.small;
        const ReportColumn& monday1 = objectRow(0).Columns[2];
        const ReportLine& subject = monday1.Lines.back();
        EXPECT_EQ(subject.Height, c.line) << c.small;
        EXPECT_EQ(objectRow(0).Columns[1].Lines[0].Height, c.line) << "empty cell " << c.small;
        if (c.page == kPageTabularUnits) {
            // Two lessons of one turn entry... here two turns: turn lines, no group line.
            EXPECT_EQ(cellLines(monday1), (QStringList{"I", "MAT", "II", "ENG"}));
        } else {
            EXPECT_EQ(cellLines(objectRow(0).Columns[0]), QStringList{"Novak Ana"});
        }
    }
    // The subject-group line stays 210 high in the small font.
    s.project.db().execute("DELETE FROM TERMINI");
    s.lesson(1, 21, 1, 1, 1);
    s.lesson(3, 21, 1, 1, 1);
    s.unitGroup(13, "5ab", {11, 12});
    bool cancel = false;
    options.box = {};
    options.box[2] = options.box[8] = true;  // small, subject groups, subjects off
    PrintTabularUnits(options, {0, 11}, cancel);
    const ReportColumn& monday1 = objectRow(0).Columns[2];
    EXPECT_EQ(cellLines(monday1), (QStringList{"I", "MAT|"}));
    EXPECT_EQ(monday1.Lines[1].Height, 210);
}

TEST_F(TabularTest, NewPageForEachDayBreaksBeforeTuesdayToFriday) {
    for (int d = 1; d <= 5; ++d) s.lesson(1, 21, d, 2, 1);
    bool cancel = false;
    options.box = {};
    options.box[1] = options.box[2] = options.box[4] = options.box[5] = true;
    PrintTabularUnits(options, {0, 11}, cancel);
    EXPECT_TRUE(CurrentReport().NoContinuationMarks);
    for (const ReportRow* row : {&headRow(0), &headRow(1), &objectRow(0)}) {
        ASSERT_EQ(row->Columns.size(), 6u);
        EXPECT_FALSE(row->Columns[0].PageBreakBefore);
        EXPECT_TRUE(row->Columns[0].RepeatFirstColumn);
        EXPECT_FALSE(row->Columns[1].PageBreakBefore);
        for (int d = 2; d <= 5; ++d) EXPECT_TRUE(row->Columns[size_t(d)].PageBreakBefore);
    }
}

// The names whole, each day's head over its periods, the data rows under the head's columns,
// and every sheet's columns within its page beside the names; a period without a lesson as
// narrow as its label.
TEST_F(TabularTest, ColumnsHoldEveryNameWholeAndEverySheetFitsItsPage) {
    // A printer of A4's printable width, every character half an em wide.
    RecordingSurface printer(11225, 16157);
    SetReportPrinter(&printer);
    s.teacher(3, "WWWWWWWWQ1");
    s.row(4, 12, 31, 3, 1);
    s.lesson(4, 21, 1, 0, 1);
    s.lesson(1, 21, 5, 15, 1);
    for (bool small : {false, true}) {
        for (bool newPageEachDay : {false, true}) {
            const std::string what =
                std::string(small ? "small" : "normal") + (newPageEachDay ? ", by days" : "");
            bool cancel = false;
            options.box = {};
            options.box[1] = newPageEachDay;
            options.box[2] = small;
            options.box[4] = options.box[6] = true;
            PrintTabularTeachers(options, {0, 1, 2, 3}, cancel);
            // The label at its least size (two thirds of 8 pt, or 5 pt) and its padding.
            const double least = small ? 5.0 : 8.0 * 2 / 3;
            const int object = headRow(0).Columns[0].Width;
            EXPECT_GE(object, 10 * 10 * least + 2 * (small ? 60 : 90)) << what;
            const ReportRow& periods = headRow(1);
            ASSERT_EQ(periods.Columns.size(), 1u + 5 * 16);
            int sheet = 0;
            for (size_t i = 1; i < periods.Columns.size(); ++i) {
                const ReportColumn& column = periods.Columns[i];
                for (int r = 0; r < 2; ++r) {  // NOV and WWWWWWWWQ1: KOS has no lesson
                    EXPECT_EQ(objectRow(r).Columns[0].Width, object);
                    EXPECT_EQ(objectRow(r).Columns[i].Width, column.Width) << what << " " << i;
                    EXPECT_EQ(objectRow(r).Columns[i].PageBreakBefore, column.PageBreakBefore);
                }
                if ((i - 1) % 16 == 0) {
                    int day = 0;
                    for (size_t p = i; p < i + 16; ++p) day += periods.Columns[p].Width;
                    EXPECT_EQ(headRow(0).Columns[1 + (i - 1) / 16].Width, day) << what;
                    EXPECT_EQ(headRow(0).Columns[1 + (i - 1) / 16].PageBreakBefore,
                              column.PageBreakBefore);
                }
                // By days a sheet begins only with a day.
                if (newPageEachDay && column.PageBreakBefore) EXPECT_EQ((i - 1) % 16, 0u) << what;
                if (column.PageBreakBefore) sheet = 0;
                sheet += column.Width;
                EXPECT_LE(object + sheet, 11225 - 2 * 400) << what << " " << i;
                const bool lesson = i == 1 || i == 80;
                if (!lesson) EXPECT_LT(column.Width, small ? 670 : 1000) << what << " " << i;
            }
        }
    }
    SetReportPrinter(nullptr);
}

// A day on a page of its own widens its period columns to what its widest text needs at its
// own size, as far as the page allows; a day whose texts fit keeps the kind's width.
TEST_F(TabularTest, ADayOnItsPageWidensItsColumnsForItsTexts) {
    RecordingSurface printer(11225, 16157);  // A4's printable width, 10 twips a character and pt
    SetReportPrinter(&printer);
    s.lesson(1, 21, 1, 1, 1);  // Monday: the subject of the case in periods 1 and 2
    s.lesson(1, 21, 1, 2, 1);
    s.lesson(2, 21, 2, 3, 2);  // Tuesday: ENG alone
    struct Case {
        QString subject;
        int monday;
    };
    // Small sizes: Courier 6 pt, 60 twips a character and 60 of padding a side; 0: the two
    // periods share the page beside the names.
    const Case cases[] = {
        {"MAT", 670},
        {"GEOGRAPHY12", 11 * 60 + 2 * 60},
        {QString(200, 'W'), 0},
    };
    for (const Case& c : cases) {
        s.project.db().execute("UPDATE PREDMETI SET OZNAKA = ? WHERE ID = 31", {c.subject});
        bool cancel = false;
        options.box = {};
        options.box[1] = options.box[2] = options.box[5] = true;  // by days, small, truncated
        options.box[4] = true;
        PrintTabularUnits(options, {0, 11}, cancel);
        ASSERT_EQ(headRow(1).Columns.size(), 4u);
        const int room = 11225 - 2 * 400 - headRow(1).Columns[0].Width;
        const int monday = c.monday ? c.monday : (room + 1) / 2;
        EXPECT_EQ(headRow(1).Columns[1].Width, monday) << c.subject.left(12).toStdString();
        EXPECT_EQ(headRow(0).Columns[1].Width, c.monday ? 2 * monday : room);
        EXPECT_EQ(objectRow(0).Columns[2].Width, headRow(1).Columns[2].Width);
        EXPECT_EQ(headRow(1).Columns[3].Width, 670) << "Tuesday keeps the kind's width";
    }
    SetReportPrinter(nullptr);
}

TEST_F(TabularTest, NoChosenObjectInTheRowsLeavesTitleAndHeadRowsOnly) {
    s.lesson(1, 21, 1, 1, 1);
    bool cancel = false;
    options.box = {};
    options.box[4] = true;
    PrintTabularRooms(options, {0, 22}, cancel);
    ASSERT_EQ(CurrentReport().Blocks.size(), 1u);
    EXPECT_EQ(block(0).Rows.size(), 4u);
    PrintTabularTeachers(options, {0, 2}, cancel);  // KOS has no lesson in the timetable
    EXPECT_EQ(block(0).Rows.size(), 4u);
}

}  // namespace
}  // namespace dd::printing
