// The elective forms as they reach the document: the parts every form shares (subject
// labels with their type, wrapped lists, the directions, date and signature), the selection
// forms of page 90 printed and as a file, and the assignment and unassigned forms of pages
// 92 and 91.

#include <gtest/gtest.h>

#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "printing/ReportDocument.h"
#include "printing/ReportRowDrawing.h"
#include "reports/ArrangementReports.h"
#include "reports/ArrangementSchool.h"
#include "reports/ElectiveForms.h"
#include "reports/ReportPages.h"

namespace dd::reports::test {
namespace {

using S = ArrangementSchool;

class ElectiveFormsTest : public ::testing::Test {
  protected:
    // Unit 1A (mentor Eva Kos) is offered the set "Arts" with the subjects A, B, C (type X)
    // and D; each subject has one elective group member.
    void SetUp() override {
        unit = project.unit("1A");
        school.unitInArrangement(unit, 1, project.teacher("KOS", "Eva", "", "Kos"));
        set = school.electiveSet("Arts", {unit});
        program = school.program("IZB", "", 0, set);
        const int group = school.subjectGroup("ARTS", {}, program);
        for (const QString& label : {"A", "B", "C", "D"}) {
            const int subject = project.subject(label);
            if (label == "C")
                project.db().execute("UPDATE PREDMETI SET TIP = 'X' WHERE ID = ?", {subject});
            setSubjects[label] = school.setSubject(set, subject, 2);
            members[label] = school.member(group, subject, {}, setSubjects[label]);
        }
    }
    int student(const QString& label, const QString& surname) {
        const int id = school.student(label, surname, "Ana");
        memberships[label] = school.inUnit(id, unit);
        return id;
    }
    void choose(const QString& student, const QString& subject, const QString& type = "I") {
        school.choice(memberships[student], setSubjects[subject], type);
    }
    void assign(int studentId, const QString& subject) {
        school.inSubject(studentId, unit, program, members[subject], S::kTurnI);
    }
    void build(int page, int buttonType = core::kBtnPrint) {
        ArrangementReportRequest request;
        request.chosenIds = {"", QString::number(unit)};
        request.directions = directions;
        school.build(request, page, buttonType);
    }
    static QStringList allTexts() {
        QStringList out;
        for (const QStringList& row : documentRows()) out << row;
        return out;
    }
    // The rows of the section whose label is caption, as label and subjects.
    static QList<QStringList> rowsLabelled(const QString& caption) {
        QList<QStringList> out;
        for (const QStringList& row : documentRows())
            if (row.contains(caption)) out << row;
        return out;
    }
    static int pagesBegun() {
        int n = 0;
        for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
            n += block.NewPage ? 1 : 0;
        return n;
    }

    dd::test::SeededProject project;
    ArrangementSchool school{project};
    int unit = 0, set = 0, program = 0;
    QMap<QString, int> setSubjects, members, memberships;
    QString directions;
};

TEST_F(ElectiveFormsTest, ASubjectLabelCarriesItsType) {
    const QString sql = "SELECT " + TipInOznakaPredmeta() + " FROM PREDMETI WHERE OZNAKA = ?";
    project.subject("GEO");
    EXPECT_EQ(project.db().scalar(sql, {"GEO"}).toString(), "GEO");
    project.db().execute("UPDATE PREDMETI SET TIP = '' WHERE OZNAKA = 'GEO'");
    EXPECT_EQ(project.db().scalar(sql, {"GEO"}).toString(), "GEO");
    project.db().execute("UPDATE PREDMETI SET TIP = 'A' WHERE OZNAKA = 'GEO'");
    EXPECT_EQ(project.db().scalar(sql, {"GEO"}).toString(), "GEO (A)");
}

TEST_F(ElectiveFormsTest, ListsAndDirectionsWrapToTheirWidth) {
    // A list: the printed cell wraps at its width less 150; a file gets a cell per label.
    db::Recordset rs;
    rs.appendField("Oznaka", db::FieldType::VarWChar, 20);
    rs.openInMemory();
    for (const QString& label : {"AAAAA", "BBBBB", "CCCCC"}) {
        rs.addNew();
        rs.setValue("Oznaka", label);
        rs.update();
    }
    printing::BeginReport(false, false);
    printing::AddBlock(false, 0, false, -1, QString(), false);
    for (int width :
         {2050, 2000}) {  // "AAAAA, BBBBB, CCCCC" is 1900 twips wide, 150 less than 2050
        rs.moveFirst();
        DodajHeaderVrstice("L", core::kBtnPrint, 100);
        IzpisiSeznamPredmetov(rs, width, core::kBtnPrint);
    }
    rs.moveFirst();
    DodajHeaderVrstice("L", core::kBtnCsv, 100);
    IzpisiSeznamPredmetov(rs, 1850, core::kBtnCsv);
    db::Recordset none;
    none.appendField("Oznaka", db::FieldType::VarWChar, 20);
    none.openInMemory();
    DodajHeaderVrstice("L", core::kBtnPrint, 100);
    IzpisiSeznamPredmetov(none, 1850, core::kBtnPrint);
    EXPECT_EQ(documentRows(), (QList<QStringList>{{"L", "AAAAA, BBBBB, CCCCC"},
                                                  {"L", "AAAAA, BBBBB|CCCCC"},
                                                  {"", "L", "AAAAA", "BBBBB", "CCCCC"},
                                                  {"L", ""}}));

    // Directions: a paragraph too long for one line, an empty one, a short one.
    printing::BeginReport(false, false);
    printing::AddBlock(false, 0, false, -1, QString(), false);
    IzpisiNavodilo("one two three four\r\n\r\nfive", 1000);  // ten characters a line
    std::vector<std::pair<QString, int>> lines;
    for (const printing::ReportRow& row : printing::CurrentReport().Blocks[0].Rows)
        lines.emplace_back(rowTexts(row)[0], row.Columns[0].Lines[0].Height);
    EXPECT_EQ(lines, (std::vector<std::pair<QString, int>>{
                         {"", 240}, {"one two", 180}, {"three four", 270}, {"five", 270}}));
    // On paper the lines of a paragraph stand 180 twips apart and a paragraph ends 270 below
    // its last line; the empty row before them is a table row with its gaps (240 + 90).
    std::vector<int> tops;
    int y = 0;
    for (const printing::ReportRow& row : printing::CurrentReport().Blocks[0].Rows) {
        tops.push_back(y);
        printing::DrawRow(row, y, 0, true);
    }
    EXPECT_EQ(tops, (std::vector<int>{0, 330, 510, 780}));
    EXPECT_EQ(y, 1050);

    printing::BeginReport(false, false);
    printing::AddBlock(false, 0, false, -1, QString(), false);
    DodajDatumInPodpis(kFormWidth);
    const printing::ReportRow& last = printing::CurrentReport().Blocks[0].Rows.back();
    EXPECT_EQ(rowTexts(last), (QStringList{"Date:", "Signature:"}));
    EXPECT_EQ(last.Columns[0].Width, 7350);
    EXPECT_EQ(last.Columns[1].Width, 3000);
}

TEST_F(ElectiveFormsTest, SelectionFormsGiveEveryStudentAPageWithChoicesAndReserves) {
    student("S1", "Bor");
    student("S2", "Cof");
    choose("S1", "B");
    choose("S1", "A");
    choose("S1", "C", "R");
    directions = "Choose two.";
    build(kPageSelectionForms);
    // Each form's header begins a page (the document's first block stays on the first).
    EXPECT_EQ(pagesBegun(), 2);
    const QStringList texts = allTexts();
    EXPECT_EQ(texts.count("Selection of elective subjects"), 2);
    EXPECT_TRUE(texts.contains("Arrangement: 2026"));
    EXPECT_TRUE(texts.contains("Ana Bor - S1"));
    EXPECT_TRUE(texts.contains("Mentor: Eva Kos"));
    EXPECT_TRUE(texts.contains("Unit: 1A"));
    EXPECT_TRUE(texts.contains("Choose two."));
    EXPECT_EQ(rowsLabelled("Available").value(0), (QStringList{"Available", "A, B, C (X), D"}));
    EXPECT_EQ(rowsLabelled("Elective subjects"),
              (QList<QStringList>{{"Elective subjects", "A, B"}, {"Elective subjects", ""}}));
    EXPECT_EQ(rowsLabelled("Reserve subject"),
              (QList<QStringList>{{"Reserve subject", "C (X)"}, {"Reserve subject", ""}}));
    // Every form, the last one too, ends with the date and the signature.
    EXPECT_EQ(texts.count("Signature:"), 2);
    EXPECT_EQ(documentRows().last(), (QStringList{"Date:", "Signature:"}));
}

TEST_F(ElectiveFormsTest, SelectionFormsWithoutStudentsGiveTheHeaderAlone) {
    for (int type : {int(core::kBtnPrint), int(core::kBtnCsv), int(core::kBtnHtml)}) {
        build(kPageSelectionForms, type);
        const QList<QStringList> rows = documentRows();
        ASSERT_EQ(rows.size(), 2) << type;
        EXPECT_EQ(rows[1][0], "Selection of elective subjects") << type;
        EXPECT_EQ(rows[1][1], "Arrangement: 2026") << type;
    }
}

TEST_F(ElectiveFormsTest, TheSelectionFileListsOnlyTheSubjectsOfThisArrangement) {
    // A set of another arrangement offered to the same unit.
    const int other = school.electiveSet("Old", {unit}, project.arrangement("Other"));
    school.setSubject(other, project.subject("OLD"));
    student("S1", "Bor");
    choose("S1", "C");
    choose("S1", "D", "R");
    build(kPageSelectionForms, core::kBtnCsv);
    EXPECT_EQ(documentRows(), (QList<QStringList>{{"1A", "S1", "Ana Bor"},
                                                  {"", "Subjects in set", "A", "B", "C", "D"},
                                                  {"", "Elective subjects", "C (X)"},
                                                  {"", "Reserve subject", "D"}}));
}

TEST_F(ElectiveFormsTest, UnassignedFormsCountWhatIsMissingAndOfferWhatHasRoom) {
    const int partly = student("S1", "Bor");
    for (const QString& s : {"A", "B", "C"}) choose("S1", s);
    choose("S1", "D", "R");
    assign(partly, "A");
    const int fully = student("S2", "Cof");
    for (const QString& s : {"A", "B", "C"}) {
        choose("S2", s);
        assign(fully, s);
    }
    student("S3", "Dol");
    choose("S3", "B", "R");  // reserves only: no form
    // B is full (two students in its only member); A and C have room but S1 has A.
    assign(student("S4", "Eck"), "B");

    build(kPageUnassignedForms);
    QStringList texts = allTexts();
    EXPECT_EQ(texts.count("Selection completion"), 1);
    EXPECT_TRUE(texts.contains("Bor Ana - S1"));
    EXPECT_TRUE(texts.contains("Additional selection  - number of unassigned subjects: 2"));
    EXPECT_TRUE(texts.contains("Some selected subject were not assigned."));
    EXPECT_TRUE(texts.contains("You can choose from available subjects only."));
    EXPECT_EQ(rowsLabelled("Elective subjects"),
              (QList<QStringList>{{"Elective subjects", "A, B, C (X)"}}));
    EXPECT_EQ(rowsLabelled("Reserve subject"), (QList<QStringList>{{"Reserve subject", "D"}}));
    EXPECT_EQ(rowsLabelled("Assigned subjects"), (QList<QStringList>{{"Assigned subjects", "A"}}));
    EXPECT_EQ(rowsLabelled("Available"), (QList<QStringList>{{"Available", "C (X), D"}}));
    EXPECT_EQ(rowsLabelled("Selection"), (QList<QStringList>{{"Selection", ""}}));
    EXPECT_EQ(documentRows().last(), (QStringList{"Date:", "Signature:"}));

    directions = "Come to room 5.";
    build(kPageUnassignedForms);
    texts = allTexts();
    EXPECT_FALSE(texts.contains("Some selected subject were not assigned."));
    EXPECT_TRUE(texts.contains("Come to room 5."));

    directions.clear();
    build(kPageAssignmentForms);
    texts = allTexts();
    EXPECT_EQ(texts.count("Selection report"), 2);  // S1 and S2
    EXPECT_FALSE(texts.contains("Some selected subject were not assigned."));
    EXPECT_FALSE(texts.contains("Available"));
    EXPECT_TRUE(texts.contains("Cof Ana - S2"));
    EXPECT_FALSE(texts.contains("Dol Ana - S3"));
}

TEST_F(ElectiveFormsTest, TheUnassignedFileHasOneHeaderAndCompactRows) {
    const int s1 = student("S1", "Bor");
    choose("S1", "A");
    choose("S1", "B");
    assign(s1, "A");
    build(kPageUnassignedForms, core::kBtnCsv);
    const QList<QStringList> rows = documentRows();
    EXPECT_EQ(rows[1][0], "Arrangement: 2026");
    EXPECT_EQ(rows.mid(2), (QList<QStringList>{{"Selection completion"},
                                               {""},
                                               {""},
                                               {"1A", "S1", "Bor Ana"},
                                               {"", "Elective subjects", "A", "B"},
                                               {"", "Assigned subjects", "A"},
                                               {"", "Available", "B", "C (X)", "D"}}));
}

TEST_F(ElectiveFormsTest, AssignmentFormsWithoutStudentsGiveThePageHeaderAlone) {
    student("S1", "Bor");
    choose("S1", "A", "R");
    build(kPageAssignmentForms);
    const QList<QStringList> rows = documentRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][0], "Selection report");
}

}  // namespace
}  // namespace dd::reports::test
