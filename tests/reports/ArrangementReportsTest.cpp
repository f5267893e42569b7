// The reports of the current arrangement as they reach the document: the grouped lists with
// their period sums per turn (pages 82, 85, 86), the subject-group blocks and list (81), the
// plain grouped lists (70, 79, 83), the mentors and shifts (84), and the CSV shape.

#include <gtest/gtest.h>

#include <QFile>

#include "core/Tables.h"
#include "printing/ReportExport.h"
#include "printing/ReportTables.h"
#include "reports/ArrangementLists.h"
#include "reports/ArrangementReports.h"
#include "reports/ArrangementSchool.h"
#include "reports/ReportPages.h"
#include "support/TempDir.h"

namespace dd::reports::test {
namespace {

using S = ArrangementSchool;

class ArrangementReportsTest : public ::testing::Test {
  protected:
    // A gymnasium program in the arrangement: MAT (turn I, 5/1, difficulty 2, taught by
    // Ana Novak in R1 for 1A) and ENG (turn 0, 3/1, difficulty 1, not placed), followed by
    // the units 1A and 2B; and an elective program for 1A with ART in two cycles.
    void SetUp() override {
        teacher = project.teacher("NOV", "Ana", "", "Novak");
        u1 = project.unit("1A");
        u2 = project.unit("2B");
        mat = project.subject("MAT");
        eng = project.subject("ENG");
        room = project.room("R1");
        gim = school.program("GIM", "Gymnasium");
        school.programRow(gim, mat, S::kTurnI, 5, 1, 2);
        school.programRow(gim, eng, S::kTurn0, 3, 1, 1);
        school.follows(gim, u1);
        school.follows(gim, u2);
        school.placement(u1, gim, mat, school.ownMember(mat), mat, S::kTurnI, teacher, room);

        const int set = int(project.insert(
            "IZBIRNI_NABORI", {{"IME", "Arts"}, {"ID_RAZ_PREDMETNIKA", school.arrangement}}));
        const int elective = school.program("IZB", "", 0, set);
        const int art = project.subject("ART");
        const int artGroup = school.subjectGroup("ARTG", {}, elective);
        const int first = school.member(artGroup, art);
        school.member(artGroup, art, first);
        school.programRow(elective, artGroup, S::kTurnI, 2, 1);
        school.follows(elective, school.unitGroup("ART1", {u1}, elective));
    }

    void build(int page, int buttonType = core::kBtnPrint) { school.build({}, page, buttonType); }

    dd::test::SeededProject project;
    ArrangementSchool school{project};
    int teacher = 0, u1 = 0, u2 = 0, mat = 0, eng = 0, room = 0, gim = 0;
};

TEST_F(ArrangementReportsTest, UnitsArrangementsListEachSubjectWithTeacherRoomAndTurnSums) {
    build(kPageUnitsArrangements);
    const QList<QStringList> rows = documentRows();
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[1][0], "Units' arrangements");
    EXPECT_EQ(rows[1][1], "Arrangement: 2026");
    EXPECT_EQ(printing::CurrentReport().FooterLeft, "school.plr");
    EXPECT_EQ(printing::CurrentReport().FooterRight, "Units' arrangements");

    const QList<QStringList> unit = blockStartingWith("Unit: 1A");
    ASSERT_EQ(unit.size(), 7);
    EXPECT_EQ(unit[1],
              (QStringList{"Ele.", "Group", "Subj", "Teacher", "Room", "Turn", "Ter/Len"}));
    // Turn "0" first; a subject without an arrangement row has no teacher and no room.
    EXPECT_EQ(unit[2], (QStringList{"", "", "ENG", "*****", "", "0", "3/1"}));
    EXPECT_EQ(unit[3], (QStringList{"", "", "MAT", "Novak Ana", "R1", "I", "5/1"}));
    // The elective group's subject: the first cycle "S", the later one "S+".
    QStringList marks{unit[4][0], unit[5][0]};
    marks.sort();
    EXPECT_EQ(marks, (QStringList{"S", "S+"}));
    EXPECT_EQ(unit[4].mid(1, 3), (QStringList{"ARTG", "ART", "*****"}));
    EXPECT_EQ(unit[6], (QStringList{"Total", "0|I", "3|9"}));
    EXPECT_EQ(blockStartingWith("Unit: 2B").size(), 5);  // ENG, MAT and the total
}

TEST_F(ArrangementReportsTest, SubjectsInProgramsListEachRowOnceWithItsTitleAndDifficulty) {
    // A program named as its label, and one whose rows add nothing to the sums: no periods,
    // and a turn that is no turn label.
    project.insert("TURNUSI", {{"ID", 5}, {"OZNAKA", "X"}});
    const int same = school.program("ZZ", "ZZ");
    school.programRow(same, eng, S::kTurn0, 0, 1);
    school.programRow(same, mat, 5, 4, 1);
    school.follows(same, u1);
    // Programs of another arrangement never appear.
    const int other = project.arrangement("Other");
    const int elsewhere = school.program("OLD", "", other);
    school.programRow(elsewhere, mat, S::kTurnI, 5, 1);
    school.follows(elsewhere, u1, other);

    build(kPageSubjectsInPrograms);
    EXPECT_EQ(blockStartingWith("Program: Gymnasium - GIM"),
              (QList<QStringList>{{"Program: Gymnasium - GIM"},
                                  {"Subject", "Difficulty", "Turn", "Ter/Len"},
                                  {"ENG", "1", "0", "3/1"},
                                  {"MAT", "2", "I", "5/1"},
                                  {"Total", "0|I", "3|5"}}));
    EXPECT_EQ(blockStartingWith("Program: ZZ").last(), (QStringList{"Total", "", ""}));
    EXPECT_TRUE(blockStartingWith("Program: OLD").isEmpty());
    EXPECT_TRUE(blockStartingWith("Program: IZB").isEmpty());
}

// Two teachers of one name are two groups, each told apart by its label.
TEST_F(ArrangementReportsTest, TeachersOfOneNameAreToldApartByTheirLabels) {
    const int twin = project.teacher("NOV2", "Ana", "", "Novak");
    school.placement(u2, gim, eng, school.ownMember(eng), eng, S::kTurn0, twin);
    build(kPageTeachersArrangements);
    EXPECT_EQ(blockStartingWith("Novak Ana (NOV)"),
              (QList<QStringList>{{"Novak Ana (NOV)"},
                                  {"Unit", "Subject", "Room", "Turn", "Ter/Len"},
                                  {"1A", "MAT", "R1", "I", "5/1"},
                                  {"Total", "I", "5"}}));
    EXPECT_EQ(blockStartingWith("Novak Ana (NOV2)"),
              (QList<QStringList>{{"Novak Ana (NOV2)"},
                                  {"Unit", "Subject", "Room", "Turn", "Ter/Len"},
                                  {"2B", "ENG", "", "0", "3/1"},
                                  {"Total", "0", "3"}}));
}

TEST_F(ArrangementReportsTest, AFileGetsPeriodsAndLengthInColumnsOfTheirOwn) {
    struct Case {
        int page;
        QString block;
        int matRow;
    };
    for (const Case& c : {Case{kPageSubjectsInPrograms, "Program: Gymnasium - GIM", 3},
                          Case{kPageUnitsArrangements, "Unit: 1A", 3},
                          Case{kPageTeachersArrangements, "Novak Ana", 2}}) {
        build(c.page, core::kBtnCsv);
        const QList<QStringList> rows = blockStartingWith(c.block);
        ASSERT_GT(rows.size(), c.matRow) << c.page;
        EXPECT_EQ(rows[1].mid(rows[1].size() - 2), (QStringList{"Periods", "Len"})) << c.page;
        EXPECT_EQ(rows[c.matRow].mid(rows[c.matRow].size() - 2), (QStringList{"5", "1"})) << c.page;
    }
    // The exported line of the row (numbers keep the blanks the export gives every number).
    dd::test::TempDir dir;
    const QString path = dir.file("teachers.csv");
    printing::ExportCsv(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList fields;
    for (const QString& line : QString::fromLatin1(file.readAll()).split("\r\n"))
        if (line.startsWith("1A;MAT")) fields = line.split(';');
    for (QString& field : fields) field = field.trimmed();
    EXPECT_EQ(fields, (QStringList{"1A", "MAT", "R1", "I", "5", "1"}));
}

TEST_F(ArrangementReportsTest, GroupsShowEachUseOfASubjectGroupThenTheGroupList) {
    const int phy = project.subject("PHY");
    const int che = project.subject("CHE");
    const int sci = school.subjectGroup("SCI", {phy, che});
    school.programRow(gim, sci, S::kTurnI, 3, 1, 2);
    // Eighteen subjects do not fit one line: the lists' column takes 8200 of the page's 10200
    // beside the 2000 of the labels (16 labels a line), and the list after them stands on the
    // same columns.
    QList<int> many;
    QStringList labels;
    for (int i = 1; i <= 18; ++i) {
        labels << QString("S%1").arg(i, 2, 10, QChar('0'));
        many << project.subject(labels.last());
    }
    const int big = school.subjectGroup("BIG", many);
    const int mixed = school.program("MIX");
    school.programRow(mixed, big, S::kTurn0, 1, 1);
    school.follows(mixed, u2);

    build(kPageSubjectGroups);
    const QList<QStringList> rows = documentRows();
    EXPECT_EQ(rows[1][0], "Groups");
    // One block per unit group that follows the program: 1A, then 2B.
    EXPECT_EQ(rows.mid(2, 6),
              (QList<QStringList>{{"BIG", "turn: 0, periods: 1/1, difficulty: 0"},
                                  {"subjects", labels.mid(0, 16).join(", ") + "|S17, S18"},
                                  {"units", "2B"},
                                  {"SCI", "turn: I, periods: 3/1, difficulty: 2"},
                                  {"subjects", "CHE, PHY"},
                                  {"units", "1A"}}));
    EXPECT_EQ(rows[8], (QStringList{"SCI", "turn: I, periods: 3/1, difficulty: 2"}));
    EXPECT_EQ(rows[10], (QStringList{"units", "2B"}));
    // Then the list of the arrangement's general subject groups; ARTG is an elective group's.
    EXPECT_EQ(rows.mid(11), (QList<QStringList>{{"Group", "Subjects"},
                                                {"BIG", labels.mid(0, 16).join(", ") + "|S17, S18"},
                                                {"SCI", "CHE, PHY"}}));
}

TEST_F(ArrangementReportsTest, MentorsAndShiftsLeaveOutUnitsWithoutAShift) {
    const int mentor = project.teacher("KOS", "Eva", "", "Kos");
    const int u3 = project.unit("3C");
    school.unitInArrangement(u1, 1, mentor);
    school.unitInArrangement(u2, 1);
    school.unitInArrangement(u3, QVariant(), mentor);
    build(kPageMentorsAndShifts);
    EXPECT_EQ(
        documentRows().mid(2),
        (QList<QStringList>{{"Unit", "Mentor", "Shift"}, {"1A", "Eva Kos", "A"}, {"2B", "", "A"}}));
}

TEST_F(ArrangementReportsTest, GroupedListsShowEachPairOnce) {
    school.unitGroup("1AB", {u1, u2});
    const QList<std::pair<int, QList<QStringList>>> cases = {
        {kPageUnitGroups, {{"Group", "Units"}, {"1AB", "1A, 2B"}}},
        {kPageSubjectsInUnits, {{"Unit", "Programs"}, {"1A", "GIM"}, {"2B", "GIM"}}},
        {kPageByProgram, {{"Program", "Units"}, {"GIM", "1A, 2B"}}},
    };
    for (const auto& [page, expected] : cases) {
        build(page);
        const QList<QStringList> rows = documentRows();
        EXPECT_EQ(rows[1][0], ArrangementReportTitle(page)) << page;
        EXPECT_EQ(rows.mid(2), expected) << page;
    }
}

TEST_F(ArrangementReportsTest, PagesOfOtherReportsAreLeftAlone) {
    for (int page : {int(kPageStudents), 80, int(kPageSchedule)}) {
        EXPECT_FALSE(IsArrangementReportPage(page));
        build(page);
        EXPECT_TRUE(printing::CurrentReport().Blocks.empty()) << page;
    }
}

}  // namespace
}  // namespace dd::reports::test
