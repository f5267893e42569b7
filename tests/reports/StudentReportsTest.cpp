// The student reports as they reach the document: the students of the chosen units in the
// order of their labels (page 88), the students of the chosen groups (87), the four count
// tables (89) and the summary of the elective choices (93).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/Tables.h"
#include "printing/ReportDocument.h"
#include "reports/ArrangementReports.h"
#include "reports/ArrangementSchool.h"
#include "reports/ReportPages.h"
#include "support/Scoped.h"

namespace dd::reports::test {
namespace {

using S = ArrangementSchool;

// Builds report pages from a small school in a seeded database and compares the finished document
// with the rows expected. Tests insert their units, students and groups first, then call build()
// with a page and the chosen ids, and read the result through bodyBlocks(). That helper reads the
// current report document, which the next build() replaces, so a result has to be checked before
// building again. The group tests extend this fixture with a group that is already filled.
class StudentReportsTest : public ::testing::Test {
  protected:
    // The value of individualStudents is copied into the request here, so a test sets it before
    // the call. Progress steps are appended and not cleared between builds; a test that compares
    // them does so after its first build.
    void build(int page, QStringList chosen = {}, int buttonType = core::kBtnPrint) {
        ArrangementReportRequest request;
        request.chosenIds = chosen;
        request.individualStudents = individualStudents;
        request.reportTable = &table;
        request.progress = [this](int value, int total) { progress << qMakePair(value, total); };
        school.build(request, page, buttonType);
    }
    static QString id(int n) { return QString::number(n); }
    // A group of page 87's list: member.unitGroup.program.turn.
    static QString groupId(int member, int unitGroup, int program, int turn) {
        return QStringList{id(member), id(unitGroup), id(program), id(turn)}.join('.');
    }
    // The blocks of the document after the header, each as its rows.
    static QList<QList<QStringList>> bodyBlocks() {
        QList<QList<QStringList>> out;
        const auto& blocks = printing::CurrentReport().Blocks;
        // Starting at 1 leaves out the header, so bodyBlocks()[i] is Blocks[i + 1] of the
        // document. A document with no blocks gives an empty list.
        for (size_t b = 1; b < blocks.size(); ++b) {
            QList<QStringList> rows;
            for (const printing::ReportRow& row : blocks[b].Rows) rows << rowTexts(row);
            out << rows;
        }
        return out;
    }

    dd::test::SeededProject project;
    // The school is built on project, so project has to be declared before it: members are
    // constructed in this order and destroyed in reverse.
    ArrangementSchool school{project};
    printing::ReportArray table;
    bool individualStudents = false;
    QList<QPair<int, int>> progress;
};

TEST_F(StudentReportsTest, StudentsOfUnitsComeByUnitLabelWithTheirSex) {
    const int u2 = project.unit("2B");
    const int u1 = project.unit("1A");
    const int empty = project.unit("3C");
    school.inUnit(school.student("S1", "Kos", "Eva", "Z"), u1);
    school.inUnit(school.student("S2", "Bor", "Jan", "M"), u1);
    // The sex is left empty on purpose: the expected rows show "female" for it, just as for Z, and
    // "male" only for M.
    school.inUnit(school.student("S3", "Zupan", "Ana", ""), u2);
    // Not of this arrangement.
    project.insert("KSV_UCENCI_ODDELKA", {{"ID_UCENCA", school.student("S4", "Old", "One")},
                                          {"ID_ODDELKA", u1},
                                          {"ID_PREDMETNIKA", project.arrangement("Other")}});
    // The id is fixed at 99 so that the row, inserted without the student() helper, can be put
    // into a unit below. Its label fills the name column too and sorts it before "Zupan Ana".
    project.insert("KSV_UCENEC", {{"ID", 99}, {"OZNAKA", "S9"}});  // no surname: the label
    school.inUnit(99, u2);

    // The choice is 2B, 3C, 1A, while the blocks come as 1A, 2B. Unit 3C has no students and gets
    // no block at all.
    build(kPageStudentsOfUnit, {"", id(u2), id(empty), id(u1)});
    EXPECT_EQ(bodyBlocks(), (QList<QList<QStringList>>{{{"Unit: 1A"},
                                                        {"Student", "ID", "Sex", "Field"},
                                                        {"Bor Jan", "S2", "male", ""},
                                                        {"Kos Eva", "S1", "female", ""}},
                                                       {{"Unit: 2B"},
                                                        {"Student", "ID", "Sex", "Field"},
                                                        {"S9", "S9", "female", ""},
                                                        {"Zupan Ana", "S3", "female", ""}}}));
    // One row more than the four students listed.
    EXPECT_EQ(table.size(), 5u);
}

// The lists of chosen units read them as a table: the statements, and so their plans, are
// the same for one unit as for three, and a unit's students are read once for all units.
TEST_F(StudentReportsTest, ListsOfChosenUnitsReadThemAsATable) {
    const int u1 = project.unit("1A");
    const int u2 = project.unit("2B");
    const int u3 = project.unit("3C");
    // Each unit gets a student, so none of them drops out of the lists for being empty.
    for (int unit : {u1, u2, u3})
        school.inUnit(school.student(QString("S%1").arg(unit), "Kos", "Eva"), unit);
    // Builds the page and returns the text of each statement on the student placements that ran
    // meanwhile, in the order they ran.
    const auto statements = [&](int page, const QStringList& chosen) {
        QStringList seen;
        // SQLite takes a plain C function pointer, and only a lambda without captures converts to
        // one; the list therefore travels through the context argument.
        const auto noted = [](unsigned, void* context, void* p, void*) {
            // sqlite3_sql gives the statement with its parameters unexpanded, so different bound
            // ids leave the text the same. Ids written into the SQL itself would show up as a
            // difference.
            const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(p)));
            if (sql.contains("KSV_UCENCI_ODDELKA")) static_cast<QStringList*>(context)->append(sql);
            return 0;
        };
        sqlite3_trace_v2(project.db().handle(), SQLITE_TRACE_STMT, noted, &seen);
        build(page, chosen);
        // The trace has to be switched off before seen goes out of scope, or later statements
        // would append to a list that no longer exists.
        sqlite3_trace_v2(project.db().handle(), 0, nullptr, nullptr);
        return seen;
    };
    for (int page : {kPageStudentsOfUnit, kPageSelectionForms, kPageUnassignedForms,
                     kPageAssignmentForms}) {
        const QStringList one = statements(page, {"", id(u2)});
        const QStringList three = statements(page, {"", id(u2), id(u3), id(u1)});
        // The comparison covers the number and order of the statements as well as their text: one
        // query per unit would make the second list longer than the first.
        EXPECT_EQ(three, one) << page;
    }
}

class StudentsOfGroupsTest : public StudentReportsTest {
  protected:
    void SetUp() override {
        unit = project.unit("1A");
        const int mat = project.subject("MAT");
        gim = school.program("GIM");
        school.programRow(gim, mat, S::kTurnI, 4, 1);
        school.follows(gim, unit);
        matMember = school.ownMember(mat);
        school.placement(unit, gim, mat, matMember, mat, S::kTurnI,
                         project.teacher("NOV", "Ana", "", "Novak"));
        for (int i = 1; i <= 12; ++i) {
            // Two digits keep the order of the texts equal to the order of the numbers: S02 comes
            // before S10, where S2 would come after it.
            const int s = school.student(QString("S%1").arg(i, 2, 10, QChar('0')),
                                         QString("Name%1").arg(i, 2, 10, QChar('0')), "X");
            school.inUnit(s, unit);
            school.inSubject(s, unit, gim, matMember, S::kTurnI);
        }
        // Placed in the group without a unit in the arrangement: neither listed nor counted.
        school.inSubject(school.student("S99", "Zz", "Out"), unit, gim, matMember, S::kTurnI);
    }
    int unit = 0, gim = 0, matMember = 0;
};

TEST_F(StudentsOfGroupsTest, AGroupShowsItsTitleTeacherAndNumberOfStudents) {
    const int eng = project.subject("ENG");
    school.programRow(gim, eng, S::kTurn0, 3, 1);
    const QString mat = groupId(matMember, unit, gim, S::kTurnI);
    // ENG has a program row but no students, so its group is expected to leave no block in the
    // document.
    const QString empty = groupId(school.ownMember(eng), unit, gim, S::kTurn0);
    // The empty entry in front is not counted, which makes the total 3. "bad.id" has two parts
    // instead of four and takes position 1, so the first step reported is 2 of 3.
    build(kPageStudentsOfGroup, {"", "bad.id", empty, mat});
    EXPECT_EQ(
        bodyBlocks(),
        (QList<QList<QStringList>>{{{"Group: MAT   Subject: MAT   Turn: I  Teacher: Novak Ana"},
                                    {"Number of students: 12"}}}));
    // One step per chosen item, the malformed one passed over.
    EXPECT_EQ(progress, (QList<QPair<int, int>>{{2, 3}, {3, 3}}));

    individualStudents = true;
    build(kPageStudentsOfGroup, {"", mat});
    const QList<QStringList> rows = bodyBlocks().value(0);
    // The title, the column headings, twelve students and the closing count make 15 rows, so the
    // students stand at indexes 2 to 13.
    ASSERT_EQ(rows.size(), 15);
    EXPECT_EQ(rows[1], (QStringList{"Unit", "Student", "ID"}));
    EXPECT_EQ(rows[2], (QStringList{"1A", "Name01 X", "S01"}));
    EXPECT_EQ(rows[14], (QStringList{"Number of students: 12"}));
}

// A system locale without a language (C, POSIX) lists the units and students of a group as
// Slovene sorts them: Č after C, before D.
TEST_F(StudentsOfGroupsTest, TheStudentsOfAGroupComeInSloveneOrderUnderACLocale) {
    dd::test::ScopedCollation c(QLocale::c());
    individualStudents = true;
    // Units and names are both inserted against the expected order, so the order of insertion
    // cannot pass for sorting. Comparing by code point would fail too: Č is U+010C and would come
    // after D.
    const int units[] = {project.unit("D1"), project.unit(QString::fromUtf8("Č1")),
                         project.unit("C1")};
    const char* names[] = {"Dolenc", "Čeh", "Cerar"};
    const QString group = groupId(matMember, unit, gim, S::kTurnI);
    // Removes the twelve placements made in SetUp, so that only the nine students below are in the
    // group.
    project.db().execute("DELETE FROM KSV_UCENCI_PREDMETA");
    for (int i = 0; i < 3; ++i) {
        for (const char* name : names) {
            // The label is the index of the unit and the name, which makes it unique: C1 has index
            // 2, so its Čeh is "2Čeh".
            const int s = school.student(QString("%1%2").arg(i).arg(QString::fromUtf8(name)),
                                         QString::fromUtf8(name), "X");
            school.inUnit(s, units[i]);
            // The students belong to three units but are placed through the same unit group, so
            // they all appear in the one group chosen.
            school.inSubject(s, unit, gim, matMember, S::kTurnI);
        }
    }
    build(kPageStudentsOfGroup, {"", group});
    QStringList order;
    // Skips the title and the headings and takes the nine student rows, leaving out the count
    // after them. The unit and the student cell are joined, as in "C1 Cerar X (2Cerar)".
    for (const QStringList& row : bodyBlocks().value(0).mid(2, 9)) order << row.mid(0, 2).join(' ');
    // Three students of each name, told apart by their labels.
    EXPECT_EQ(order, QString::fromUtf8("C1 Cerar X (2Cerar)|C1 Čeh X (2Čeh)|C1 Dolenc X (2Dolenc)|"
                                       "Č1 Cerar X (1Cerar)|Č1 Čeh X (1Čeh)|Č1 Dolenc X (1Dolenc)|"
                                       "D1 Cerar X (0Cerar)|D1 Čeh X (0Čeh)|D1 Dolenc X (0Dolenc)")
                         .split('|'));
}

TEST_F(StudentsOfGroupsTest, AnElectiveGroupNamesItsSetAndAMissingNameLeavesTheRest) {
    const int art = project.subject("ART");
    // The first round has a named set, the second one whose name is null.
    for (const QVariant& name : {QVariant("Arts"), QVariant()}) {
        const int set = school.electiveSet(name, {unit});
        const int program = school.program(name.isNull() ? "IZB2" : "IZB", "", 0, set);
        const int group = school.subjectGroup("ARTG", {}, program);
        const int member = school.member(group, art, {}, school.setSubject(set, art));
        const int unitGroup = school.unitGroup("ART1", {unit}, program);
        school.programRow(program, group, S::kTurnI, 2, 1);
        school.inSubject(school.student("E1", "Elec", "Tive"), unitGroup, program, member,
                         S::kTurnI);
        // The id of the student just inserted is read back as the highest one. Without this unit
        // the student would not count for the group, which would then have nobody to list.
        school.inUnit(int(project.db().scalar("SELECT MAX(ID) FROM KSV_UCENEC").toInt()), unit);
        build(kPageStudentsOfGroup, {"", groupId(member, unitGroup, program, S::kTurnI)});
        // With a null name the text between "Elective group: " and " - IZB2" is empty, which
        // leaves two spaces in a row. No teacher is placed for the group, so the title ends with
        // the turn.
        const QString expected = name.isNull()
                                     ? "Elective group:  - IZB2   Subject: ART   Turn: I"
                                     : "Elective group: Arts - IZB   Subject: ART   Turn: I";
        // value() returns an empty list when the block or row is missing, so the comparison fails
        // instead of reading out of range.
        EXPECT_EQ(bodyBlocks().value(0).value(0), QStringList{expected});
    }
}

class StudentCountTest : public StudentReportsTest {};

TEST_F(StudentCountTest, UnitsAndUnitGroupsCountStudentsBySex) {
    const int a = project.unit("1A");
    const int b = project.unit("1B");
    // 1A gets 12 female and 10 male students, 22 in all; 1B gets 3 without a sex, which the table
    // counts as female.
    for (int i = 0; i < 12; ++i) school.inUnit(school.student("F" + id(i), "F", id(i), "Z"), a);
    for (int i = 0; i < 10; ++i) school.inUnit(school.student("M" + id(i), "M", id(i), "M"), a);
    for (int i = 0; i < 3; ++i) school.inUnit(school.student("N" + id(i), "N", id(i), ""), b);
    // Groups inserted against the order of their labels; a student in both counts twice.
    school.unitGroup("ZG", {a});
    // AG holds both units: 22 + 3 = 25 students, of them 12 + 3 = 15 female and 10 male. ZG
    // repeats the numbers of 1A alone.
    school.unitGroup("AG", {a, b});
    build(kPageElectivesReport);
    const QList<QList<QStringList>> blocks = bodyBlocks();
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(blocks[0], (QList<QStringList>{{"Students of units"},
                                             {"Unit", "Num. of students", "Female", "Male"},
                                             {"1A", "22", "12", "10"},
                                             {"1B", "3", "3", "0"}}));
    EXPECT_EQ(blocks[1].mid(2),
              (QList<QStringList>{{"AG", "25", "15", "10"}, {"ZG", "22", "12", "10"}}));
    // These indexes include the header, so doc[1] is blocks[0]: the first two tables follow on
    // without a page break, while the third and fourth each begin a new page.
    const auto& doc = printing::CurrentReport().Blocks;
    EXPECT_FALSE(doc[1].NewPage);
    EXPECT_FALSE(doc[2].NewPage);
    EXPECT_TRUE(doc[3].NewPage);
    EXPECT_TRUE(doc[4].NewPage);
    EXPECT_EQ(blocks[2][0], QStringList{"Students of subjects in groups"});
    EXPECT_EQ(blocks[3][0], QStringList{"Students of elective groups"});

    // A file gets an empty first cell in each title row only.
    build(kPageElectivesReport, {}, core::kBtnCsv);
    EXPECT_EQ(bodyBlocks()[0][0], (QStringList{"", "Students of units"}));
    // The heading row keeps its four cells, so only the title moves one cell to the right.
    EXPECT_EQ(bodyBlocks()[0][1].size(), 4);
    EXPECT_EQ(bodyBlocks()[3][0], (QStringList{"", "Students of elective groups"}));
}

TEST_F(StudentCountTest, SubjectsAndElectiveGroupsCountTheirStudents) {
    const int unit = project.unit("1A");
    const int mat = project.subject("MAT");
    const int gim = school.program("GIM");
    school.programRow(gim, mat, S::kTurnI, 4, 1);
    // Three students with Z and two with M give the expected 5, 3 and 2. The sex also begins the
    // label, which keeps the labels of the two rounds apart.
    for (const auto& [count, sex] : {std::pair{3, "Z"}, std::pair{2, "M"}})
        for (int i = 0; i < count; ++i)
            school.inSubject(school.student(sex + id(i), sex, id(i), sex), unit, gim,
                             school.ownMember(mat), S::kTurnI);
    // Two members of one set subject in turn 0 with 2 and 1 students. The first group has a
    // second cycle, where its two students have a row each again: they and the group count
    // once, by the first cycle.
    const int art = project.subject("ART");
    const int set = school.electiveSet("Arts", {unit});
    const int artOfSet = school.setSubject(set, art, 20, 3);
    const int program = school.program("IZB", "", 0, set);
    const int group1 = school.subjectGroup("ART-1", {}, program);
    const int group1Cycle2 = school.subjectGroup("ART-1", {}, program);
    const int group2 = school.subjectGroup("ART-2", {}, program);
    const int m1 = school.member(group1, art, {}, artOfSet);
    // Passing m1 ties this member to the first cycle; the members that are first cycles themselves
    // pass an empty value there.
    const int m1Cycle2 = school.member(group1Cycle2, art, m1, artOfSet);
    const int m2 = school.member(group2, art, {}, artOfSet);
    for (int i = 0; i < 3; ++i) {
        const int s = school.student("E" + id(i), "E", id(i));
        // Students 0 and 1 go to the first group and student 2 to the second.
        school.inSubject(s, unit, program, i < 2 ? m1 : m2, S::kTurn0);
        // These two extra rows make five placements for three students. Counting rows would give 5
        // students, and counting members 3 groups, where the table has to show 3 and 2.
        if (i < 2) school.inSubject(s, unit, program, m1Cycle2, S::kTurn0);
    }
    build(kPageElectivesReport);
    const QList<QList<QStringList>> blocks = bodyBlocks();
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(blocks[2].mid(1), (QList<QStringList>{{"Units", "Subjects", "Subject", "Turn",
                                                     "Num. of students", "Female", "Male"},
                                                    {"1A", "MAT", "MAT", "I", "5", "3", "2"}}));
    EXPECT_EQ(blocks[3].mid(1), (QList<QStringList>{{"Set", "Subject", "Turn", "Num. of students",
                                                     "Nu. of groups", "Num. of periods"},
                                                    {"Arts", "ART", "0", "3", "2", "3"}}));
}

TEST_F(StudentReportsTest, TheSelectionSummaryCountsChoicesReservesGroupsAndAssignments) {
    const int unit = project.unit("1A");
    const int set = school.electiveSet("Arts", {unit});
    const int art = project.subject("ART");
    const int geo = project.subject("GEO");
    const int artOfSet = school.setSubject(set, art);
    // GEO gets neither a group nor a choice and must still appear, as a row of zeros.
    school.setSubject(set, geo);
    const int program = school.program("IZB", "", 0, set);
    // Two elective groups of two cycles each: four members, two first cycles.
    QList<int> firsts;
    for (const QString& label : {"ART-1", "ART-2"}) {
        const int group = school.subjectGroup(label, {}, program);
        const int first = school.member(group, art, {}, artOfSet);
        // The second cycle is a member of its own, and the Groups column of this summary counts
        // it: 2 groups with 2 cycles each give 4. The table of elective groups on page 89 counts
        // first cycles only.
        school.member(group, art, first, artOfSet);
        firsts << first;
    }
    for (int i = 0; i < 11; ++i) {
        const int s = school.student("S" + id(i), "S", id(i));
        // Students 0 to 7 choose with "I" and 8 to 10 with "R", which gives 8 selected and 3 in
        // reserve.
        school.choice(school.inUnit(s, unit), artOfSet, i < 8 ? "I" : "R");
        // Students 0, 2 and 4 go to ART-1 and 1 and 3 to ART-2, so the 5 assigned are the sum over
        // both groups.
        if (i < 5) school.inSubject(s, unit, program, firsts[i % 2], S::kTurnI);
    }
    build(kPageSelectionReport);
    EXPECT_EQ(bodyBlocks(),
              (QList<QList<QStringList>>{{{"Selection set: Arts"},
                                          {"Subject", "Selected", "Reserve", "Groups", "Assigned"},
                                          {"ART", "8", "3", "4", "5"},
                                          {"GEO", "0", "0", "0", "0"}}}));
    const printing::ReportBlock& block = printing::CurrentReport().Blocks[1];
    // Both the title and the column headings are marked for repeating, so a set that runs on to
    // another page keeps its name and its columns readable.
    EXPECT_TRUE(block.Rows[0].RepeatAsHeader);
    EXPECT_TRUE(block.Rows[1].RepeatAsHeader);
}

}  // namespace
}  // namespace dd::reports::test
