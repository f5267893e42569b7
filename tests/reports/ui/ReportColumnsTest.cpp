// Columns of a printed report never overlap: every page of the report window is printed as
// the planner prints it (the normal sizes, the PDF printer's fonts and printable area), and
// no text may run across the edge of a cell's box into the next column. Headers of narrow
// columns ("Enrolment year" on page 74) are the texts that used to. Nor is a text made
// smaller or cut while its box and the page's unused width could hold it, drawn past the
// printable area, or left out.

#include <QMap>
#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/Context.h"
#include "core/MGlavni.h"
#include "core/ProjectFiles.h"
#include "platform/db/Reader.h"
#include "platform/db/Recordset.h"
#include "printing/DrawingSurface.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportRowDrawing.h"
#include "reports/ArrangementSchool.h"
#include "reports/ReportPages.h"
#include "reports/ui/ReportWindowFixture.h"
#include "support/PrintedRoom.h"

namespace dd::reports::test {
namespace {

// Lays out on the printer's metrics and keeps where each text and box went.
class MeasuringSurface : public printing::DrawingSurface {
  public:
    struct Text {
        int sheet;
        double x, y, width;
        QString text;
    };
    struct Box {
        int sheet;
        double x1, y1, x2, y2;
    };
    explicit MeasuringSurface(printing::DrawingSurface& metrics) : metrics_(metrics) {}

    double scaleWidth() const override { return metrics_.scaleWidth(); }
    double scaleHeight() const override { return metrics_.scaleHeight(); }
    QString deviceName() const override { return metrics_.deviceName(); }
    void setFont(const printing::SurfaceFont& font) override { metrics_.setFont(font); }
    void setForeColor(int) override {}
    double textWidth(const QString& text) override { return metrics_.textWidth(text); }
    double textHeight(const QString& text) override { return metrics_.textHeight(text); }
    void drawText(double x, double y, const QString& text) override {
        texts.push_back({sheet, x, y, metrics_.textWidth(text.trimmed()), text});
    }
    void drawLine(double, double, double, double, int, printing::PenStyle, int) override {}
    void drawBox(double x1, double y1, double x2, double y2, int, int, int) override {
        boxes.push_back({sheet, x1, y1, x2, y2});
    }
    void clear() override {}
    void newPage() override { ++sheet; }

    // The texts that run across a vertical edge of a box they stand in.
    QStringList crossings() const {
        QStringList out;
        for (const Text& t : texts) {
            if (t.text.trimmed().isEmpty()) continue;
            for (const Box& b : boxes) {
                if (b.sheet != t.sheet || t.y < b.y1 || t.y >= b.y2) continue;
                for (double edge : {b.x1, b.x2})
                    if (t.x < edge - 1 && t.x + t.width > edge + 1)
                        out << QString("\"%1\" (%2 to %3) across %4")
                                   .arg(t.text)
                                   .arg(t.x)
                                   .arg(t.x + t.width)
                                   .arg(edge);
            }
        }
        return out;
    }
    // The texts that stand in a box.
    QStringList boxedTexts() const {
        QStringList out;
        for (const Text& t : texts)
            for (const Box& b : boxes)
                if (b.sheet == t.sheet && t.y >= b.y1 && t.y < b.y2 && t.x >= b.x1 && t.x < b.x2) {
                    out << t.text.trimmed();
                    break;
                }
        return out;
    }

    std::vector<Text> texts;
    std::vector<Box> boxes;
    int sheet = 1;

  private:
    printing::DrawingSurface& metrics_;
};

class ReportColumnsTest : public ReportWindowTest {
  protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        school = std::make_unique<ArrangementSchool>(project);
        printing::SetReportPrinter(&printing::CurrentPrinter());
        core::current().arrangementId = school->arrangement;
        core::current().arrangementName = "2026";
        fillSchool();
    }
    void TearDown() override {
        school.reset();
        ReportWindowTest::TearDown();
    }

    // A little of everything the pages list, with names as long as schools give them.
    void fillSchool() {
        ArrangementSchool& s = *school;
        const int mentor = project.teacher("NOV", "Ana Marija", "", "Novak Kovačič");
        const int teacher = project.teacher("KOS", "Eva", "", "Kos");
        const int unit = project.unit("1A", "First grade A");
        const int other = project.unit("2B", "Second grade B");
        const int maths = project.subject("MAT", "Mathematics");
        const int arts = project.subject("ART", "Fine arts");
        const int room = project.room("R12", "Chemistry laboratory");
        project.insert("STAVBE", {{"OZNAKA", "MAIN"}, {"IME", "Main building"}});
        project.db().execute("UPDATE PROSTORI SET KABINET = -1 WHERE ID = ?", {room});
        s.unitInArrangement(unit, {}, mentor);
        s.unitInArrangement(other, {}, teacher);
        const int program = s.program("P1", "First grade");
        const int group = s.subjectGroup("MATG", {maths});
        s.programRow(program, group, ArrangementSchool::kTurnI, 4, 1);
        const int unitGroup = s.unitGroup("G1A", {unit});
        s.follows(program, unitGroup);
        project.arrangementRow(s.arrangement, teacher, unit, maths);
        // Labels as long as schools make them, beside short ones in the same columns.
        const int longTeacher =
            project.teacher("WWWWWWWWQ1", "Marija Terezija", "", "Novak-Kovačič Zupančič");
        const int longUnit = project.unit("WWWWWWWW3C", "Third grade C of the evening school");
        const int longSubject = project.subject("MMMMMMMMMM", "Mathematics and its didactics");
        s.unitInArrangement(longUnit, {}, longTeacher);
        project.arrangementRow(s.arrangement, longTeacher, longUnit, longSubject);
        const int longGroup = s.subjectGroup("$matematika+biológia~2", {maths, longSubject});
        s.programRow(program, longGroup, ArrangementSchool::kTurnI, 2, 1);
        const int set = s.electiveSet("Arts and crafts", {unit, other});
        const int electives = s.program("IZB", "", 0, set);
        const int artsGroup = s.subjectGroup("ARTS", {}, electives);
        const int setSubject = s.setSubject(set, arts, 2);
        const int member = s.member(artsGroup, arts, {}, setSubject);
        const QString directions =
            "Choose the elective subjects you would like to attend next year, in the order "
            "of your preference, and name a reserve subject for each of them.\r\n"
            "Return the form to your mentor.";
        for (int pageId : {kPageSelectionForms, kPageUnassignedForms, kPageAssignmentForms})
            SaveDirections(project.db(), pageId, s.arrangement, directions);
        for (int i = 1; i <= 3; ++i) {
            const int student =
                s.student(QString("S%1").arg(i), "Novak Kovačič", "Ana Marija", i % 2 ? "M" : "Z");
            project.db().execute(
                "UPDATE KSV_UCENEC SET LETOVPISA = 2024, PARALELKA = 'A', USMERITEV = 'GIM' "
                "WHERE ID = ?",
                {student});
            const int membership = s.inUnit(student, unit);
            s.choice(membership, setSubject, "I");
            if (i == 1)
                s.inSubject(student, unitGroup, electives, member, ArrangementSchool::kTurnI);
        }
    }

    // Draws every page and band of the current document on out.
    static void drawAll(printing::DrawingSurface& out) {
        printing::SetReportPrinter(&out);
        printing::ReportPageState& st = printing::PageState();
        st.PreviewMode = 0;
        st.OutputTarget = &out;
        st.HorizontalPageCount = 1;
        printing::CountHorizontalPages();
        const int pages = printing::CountPages();
        for (int n = 1; n <= pages; ++n)
            for (int h = 1; h <= st.HorizontalPageCount; ++h) {
                st.PageNumber = n;
                st.HorizontalPage = h;
                printing::RenderPage();
            }
    }

    // Prints the page to the measuring surface; the pages of chosen objects get all of them.
    // What the print owes the room of its paper is left in room, the texts printed in
    // printedTexts: the run gives its document back when it ends, so both are read while the
    // preview shows it.
    MeasuringSurface print(int pageId) {
        FIzpisOsnovnihNastavitve* page = show(pageId);
        MeasuringSurface out(printing::CurrentPrinter());
        page->setPreviewFunction([&](int) {
            drawAll(out);
            printing::RecordingSurface recorder(printing::CurrentPrinter());
            drawAll(recorder);
            room = dd::test::CheckPrintedRoom(recorder);
            printedTexts = recorder.texts();
            printing::SetReportPrinter(&printing::CurrentPrinter());
            // DADA_REPORT_PDF_DIR keeps each page's PDF, to be looked at.
            const QString folder = qEnvironmentVariable("DADA_REPORT_PDF_DIR");
            if (!folder.isEmpty()) {
                printing::CurrentPrinter().setOutputFile(folder +
                                                         QString("/page-%1.pdf").arg(pageId));
                printing::PrintDocument();
            }
            return false;
        });
        db::Recordset objects;
        OpenObjectList(project.db(), objects, pageId, school->arrangement);
        if (objects.isOpen())
            for (objects.moveFirst(); !objects.eof(); objects.moveNext()) {
                bool whole = false;
                const int id = objects.value(ObjectListOf(pageId)->idField).toInt(&whole);
                if (whole) page->IzborMTB()->AddItem(id);
            }
        key(Qt::Key_F5);
        return out;
    }

    std::unique_ptr<ArrangementSchool> school;
    dd::test::PrintedRoom room;
    std::vector<printing::RecordingSurface::Op> printedTexts;
};

TEST_F(ReportColumnsTest, NoTextOfAnyReportPageRunsIntoTheNextColumn) {
    QMap<int, QStringList> boxed;
    for (int pageId = 0; pageId < 200; ++pageId) {
        if (!IsReportPage(pageId)) continue;
        SCOPED_TRACE(testing::Message() << "page " << pageId);
        const MeasuringSurface out = print(pageId);
        EXPECT_EQ(out.crossings(), QStringList());
        EXPECT_TRUE(room.cutWithRoom.isEmpty()) << room.cutWithRoom.join("\n").toStdString();
        EXPECT_TRUE(room.pastArea.isEmpty()) << room.pastArea.join("\n").toStdString();
        EXPECT_TRUE(room.missing.isEmpty()) << room.missing.join("\n").toStdString();
        boxed[pageId] = out.boxedTexts();
    }
    // The test proves something only where tables were printed.
    EXPECT_TRUE(boxed[kPageStudents].contains("Enrolment year"));
    int withTables = 0;
    for (const QStringList& texts : boxed) withTables += texts.isEmpty() ? 0 : 1;
    EXPECT_GE(withTables, boxed.size() * 2 / 3) << boxed.keys().size() << " pages";
    QStringList empty;
    for (auto it = boxed.begin(); it != boxed.end(); ++it)
        if (it.value().isEmpty()) empty << QString::number(it.key());
    RecordProperty("pages without a table", empty.join(", ").toStdString());
}

// The units' arrangements lay out their columns for the texts they hold: a room group too
// long for the narrow Room column takes what the Teacher column's short names leave empty,
// and is written whole.
TEST_F(ReportColumnsTest, AUnitsArrangementsRoomTakesTheRoomItsTeacherLeaves) {
    const auto id = [this](const char* sql, const QString& label) {
        db::Reader r(project.db(), sql, {label});
        return r.next() ? r.toInt(0) : 0;
    };
    const int group = id("SELECT ID FROM SKUPINE_PREDMETOV WHERE OZNAKA = ?", "MATG");
    const int maths = id("SELECT ID FROM PREDMETI WHERE OZNAKA = ?", "MAT");
    const int member =
        id("SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = "
           "(SELECT ID FROM SKUPINE_PREDMETOV WHERE OZNAKA = ?)",
           "MATG");
    const QString rooms = "$tn1+tn2+tn3+tn4";
    project.insert("SKUPINE_PROSTOROV", {{"ID", 950}, {"OZNAKA", rooms}});
    school->placement(id("SELECT ID FROM SKUPINE_ODDELKOV WHERE OZNAKA = ?", "G1A"),
                      id("SELECT ID FROM PROGRAMI WHERE OZNAKA = ?", "P1"), group, member, maths,
                      ArrangementSchool::kTurnI,
                      id("SELECT ID FROM UCITELJI WHERE OZNAKA = ?", "KOS"), 950);
    const MeasuringSurface out = print(kPageUnitsArrangements);
    QStringList printed;
    for (const MeasuringSurface::Text& t : out.texts) printed << t.text.trimmed();
    EXPECT_TRUE(printed.contains(rooms)) << printed.join(" | ").toStdString();
    EXPECT_TRUE(printed.contains("Kos Eva")) << printed.join(" | ").toStdString();
    EXPECT_EQ(out.crossings(), QStringList());
}

// A subject group of 2,000 members: its list rows are taller than a page and go on over
// pages, and every member is printed, within the printable area.
TEST_F(ReportColumnsTest, EveryMemberOfAGroupTallerThanAPageIsPrinted) {
    QList<int> subjects;
    QStringList labels;
    project.db().execute("BEGIN");
    for (int i = 1; i <= 2000; ++i) {
        labels << QString("S%1").arg(i, 4, 10, QLatin1Char('0'));
        subjects << project.subject(labels.back());
    }
    project.db().execute("COMMIT");
    const int big = school->subjectGroup("BIG", subjects);
    db::Reader program(project.db(), "SELECT ID FROM PROGRAMI WHERE OZNAKA = ?", {"P1"});
    ASSERT_TRUE(program.next());
    school->programRow(program.toInt(0), big, ArrangementSchool::kTurnI, 1, 1);
    print(kPageSubjectGroups);
    EXPECT_TRUE(room.pastArea.isEmpty()) << room.pastArea.join("\n").toStdString();
    EXPECT_TRUE(room.missing.isEmpty()) << room.missing.join("\n").toStdString();
    QSet<QString> printed;
    int sheets = 0;
    for (const auto& t : printedTexts) {
        sheets = std::max(sheets, t.sheet);
        for (const QString& part : t.text.split(',')) printed.insert(part.trimmed());
    }
    QStringList lost;
    for (const QString& label : labels)
        if (!printed.contains(label)) lost << label;
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " of 2000 not printed";
    EXPECT_GT(sheets, 3) << "the list runs over pages";
}

}  // namespace
}  // namespace dd::reports::test
