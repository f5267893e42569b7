// Columns of a printed report never overlap: every page of the report window is printed as
// the planner prints it (the normal sizes, the PDF printer's fonts and printable area), as it
// comes and with every option of the page ticked, and no text may run across the edge of a
// cell's box into the next column. Headers of narrow columns ("Enrolment year" on page 74)
// are the texts that used to. Nor is a text made smaller or cut while its box and the page's
// unused width could hold it, or while another column of its row is wider than its texts need
// (the units' arrangements of the fixture need more than the page), drawn past the printable
// area, or left out; and a table's heading bar, captions, rows and totals are equally wide.
// People of one name are told apart by their labels on every report that lists them.

#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/Context.h"
#include "core/MGlavni.h"
#include "core/ProjectFiles.h"
#include "core/WorkingDates.h"
#include "platform/db/Reader.h"
#include "platform/db/Recordset.h"
#include "printing/ColumnRoom.h"
#include "printing/DrawingSurface.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportBands.h"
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
        // Two teachers of one name: mentors, teachers of 1A with rooms and subjects, absent
        // on the working date and each taking the other's lesson, freed when 1A is away.
        const int shift = int(project.insert("IZMENE", {{"OZNAKA", "A"}}));
        for (const char* label : {"GM1", "GM2"}) {
            const int twin = project.teacher(label, "Marko", "", "Golob");
            twins << twin;
            s.unitInArrangement(project.unit(QString("U%1").arg(label)), shift, twin);
            project.insert("UCITELJ_PROSTOR",
                           {{"ID_UCITELJA", twin}, {"ID_SKUPINE_PROSTOROV", room}});
            project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", twin}, {"ID_PREDMETA", maths}});
        }
        const int mathsMember = memberOf(group, maths);
        const int longMember = memberOf(longGroup, longSubject);
        twinRows << s.placement(unitGroup, program, group, mathsMember, maths,
                                ArrangementSchool::kTurnI, twins[0], roomGroup());
        twinRows << s.placement(unitGroup, program, longGroup, longMember, longSubject,
                                ArrangementSchool::kTurnI, twins[1], roomGroup());
        // A teacher of a long name in 1A beside them: the units' arrangements need more than
        // the page's width, and their texts share it.
        s.placement(unitGroup, program, longGroup, memberOf(longGroup, maths), maths,
                    ArrangementSchool::kTurnI, longTeacher, roomGroup());
        dateTheTwins(unit);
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
            s.inSubject(student, unitGroup, program, i == 2 ? mathsMember : longMember,
                        ArrangementSchool::kTurnI);
        }
    }

    int memberOf(int group, int subject) {
        db::Reader r(project.db(),
                     "SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ? AND ID_PREDMETA = ?",
                     {group, subject});
        return r.next() ? r.toInt(0) : 0;
    }
    // A room group whose label is longer than its column asks.
    int roomGroup() {
        if (longRooms == 0)
            longRooms = int(
                project.insert("SKUPINE_PROSTOROV", {{"OZNAKA", "$laboratory+workshop+library"}}));
        return longRooms;
    }
    // The working date, Wednesday 26 February 2025 (in the realization pages' period up to the
    // clock's 4 March), in a timetable of the arrangement: each twin is away for the period of
    // a lesson and takes the other's; at 3 and 4, while 1A is away, they are freed.
    void dateTheTwins(int unit) {
        ArrangementSchool& s = *school;
        const QDate wednesday(2025, 2, 26);
        const int timetable = project.timetable(s.arrangement, "Main");
        project.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", timetable},
                                             {"VELJA_OD", QDate(2024, 9, 2)},
                                             {"VELJA_DO", QDate(2025, 6, 24)},
                                             {"STEVILO_TURNUSOV", 1},
                                             {"ZACETNI_TURNUS_IZMENE_A", 1}});
        const auto lesson = [&](int row, int period) {
            return int(project.insert("TERMINI", {{"ID_URNIKA", timetable},
                                                  {"ID_RAZPOREDA", row},
                                                  {"DAN", 3},
                                                  {"URA", period},
                                                  {"TIP", "a"},
                                                  {"ID_TURNUSA", 1}}));
        };
        for (int i = 0; i < 2; ++i) {
            const int own = lesson(twinRows[i], i + 1);
            lesson(twinRows[i], i + 3);
            project.insert("ODSOTNOSTI_UCITELJEV", {{"ID_UCITELJA", twins[i]},
                                                    {"OD_DNE", wednesday},
                                                    {"OD_URE", i + 1},
                                                    {"DO_URE", i + 1}});
            project.insert("SUPLENCE", {{"VELJA_OD", wednesday},
                                        {"DAN", 3},
                                        {"URA", i + 1},
                                        {"ID_TERMINA", own},
                                        {"ID_SKUPINE_ODDELKOV", unit},
                                        {"ID_UCITELJA", twins[1 - i]},
                                        {"ZASEDEN", 0},
                                        {"SPROSCEN", 0}});
        }
        project.insert("ODSOTNOSTI_ODDELKOV",
                       {{"ID_ODDELKA", unit}, {"OD_DNE", wednesday}, {"OD_URE", 3}, {"DO_URE", 4}});
        core::CurrentDate() = wednesday;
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
            horizontalPages = printing::PageState().HorizontalPageCount;
            boxesOffColumns = boxesOffTheirColumns(recorder);
            rowsOffTable = rowsNotEndingWithTheirTable(recorder);
            columnLayouts = layoutsOfTheFullestRows();
            unevenRows = rowsNotAsWideAsTheirTable(rowWidths);
            if (std::any_of(rowWidths.begin(), rowWidths.end(),
                            [](int w) { return w == printing::PageColumnRoom(); }))
                filledPages.insert(pageId);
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
        bool added = false;
        if (objects.isOpen())
            for (objects.moveFirst(); !objects.eof(); objects.moveNext()) {
                bool whole = false;
                const int id = objects.value(ObjectListOf(pageId)->idField).toInt(&whole);
                if (whole) page->IzborMTB()->AddItem(id);
                added = added || whole;
            }
        // A list whose items are not whole numbers (the groups of the students of groups)
        // is chosen whole, as the button that moves every available item does.
        if (objects.isOpen() && !added) page->IzborMTB()->OpMove(3);
        key(Qt::Key_F5);
        return out;
    }

    // Ticks every option box the page shows; false when it shows none.
    bool tickEveryOption(int pageId) {
        FIzpisOsnovnihNastavitve* page = show(pageId);
        bool any = false;
        for (controls::VoCheckBox* box :
             {page->PodrobnoCB(), page->CelUrnikCB(), page->LoceneSkupineCB(),
              page->IzpisiPosamezneUcenceCB()}) {
            if (!box || !box->isVisibleTo(page)) continue;
            any = true;
            if (box->Value() == 0) click(box);
        }
        return any;
    }

    // A table's rows stand under each other: in every block the rows with boxes (its
    // heading bar, captions, data, totals) are equally wide.
    // Keeps the widths of the boxed rows in widths.
    static QStringList rowsNotAsWideAsTheirTable(QList<int>& widths) {
        QStringList out;
        widths.clear();
        for (const printing::ReportBlock& block : printing::CurrentReport().Blocks) {
            std::vector<std::pair<int, QString>> rows;
            for (const printing::ReportRow& row : block.Rows) {
                int width = 0;
                bool boxedRow = false;
                QStringList texts;
                for (const printing::ReportColumn& cell : row.Columns) {
                    width += cell.Width;
                    boxedRow = boxedRow || cell.BoxStyle != 0;
                    for (const printing::ReportLine& line : cell.Lines)
                        for (const printing::ReportItem& item : line.Items)
                            texts << item.Value.toString();
                }
                if (!boxedRow) continue;
                rows.emplace_back(width, texts.join(" | "));
                widths << width;
            }
            for (const auto& [width, texts] : rows)
                if (width != rows.front().first)
                    out << QString("\"%1\" %2 wide under \"%3\" %4 wide")
                               .arg(texts)
                               .arg(width)
                               .arg(rows.front().second)
                               .arg(rows.front().first);
        }
        return out;
    }

    // A list stands at the edges it was laid out with on every sheet: every box drawn begins
    // and ends at an edge of the cells of the document.
    static QStringList boxesOffTheirColumns(const printing::RecordingSurface& out) {
        std::set<int> edges;
        for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
            for (const printing::ReportRow& row : block.Rows) {
                int x = printing::kRowLeft;
                edges.insert(x);
                for (const printing::ReportColumn& cell : row.Columns)
                    edges.insert(x += cell.Width);
            }
        const auto onEdge = [&edges](double x) {
            const auto near = edges.lower_bound(static_cast<int>(std::floor(x)) - 1);
            return near != edges.end() && *near <= x + 1;
        };
        QStringList off;
        for (const auto& b : out.boxes())
            if (!onEdge(b.x1) || !onEdge(b.x2))
                off << QString("box %1-%2 at %3 on sheet %4")
                           .arg(b.x1)
                           .arg(b.x2)
                           .arg(b.y1)
                           .arg(b.sheet);
        return off;
    }
    // The layouts of the columns in the document: the sets of widths of its boxed rows with
    // the most cells (a list's captions and data rows).
    static int layoutsOfTheFullestRows() {
        std::set<std::vector<int>> layouts;
        size_t most = 0;
        for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
            for (const printing::ReportRow& row : block.Rows) {
                std::vector<int> widths;
                bool boxed = false;
                for (const printing::ReportColumn& cell : row.Columns) {
                    widths.push_back(cell.Width);
                    boxed = boxed || cell.BoxStyle != 0;
                }
                if (!boxed || widths.size() < most) continue;
                if (widths.size() > most) layouts.clear();
                most = widths.size();
                layouts.insert(widths);
            }
        return static_cast<int>(layouts.size());
    }
    // Every row of a table on a sheet (its heading bar, captions, rows and totals: boxes of one
    // top and bottom, in a run of rows that touch) ends where the table ends.
    static QStringList rowsNotEndingWithTheirTable(const printing::RecordingSurface& out) {
        std::map<int, std::map<std::pair<int, int>, int>> rowEnds;  // sheet, top and bottom
        for (const auto& b : out.boxes()) {
            int& end = rowEnds[b.sheet][{int(std::lround(b.y1)), int(std::lround(b.y2))}];
            end = std::max(end, int(std::lround(b.x2)));
        }
        QStringList off;
        for (const auto& [sheet, rows] : rowEnds) {
            std::vector<std::vector<std::pair<int, int>>> tables;  // each row's top and end
            int bottom = -1000000;
            for (const auto& [row, end] : rows) {
                if (tables.empty() || row.first > bottom + 1) tables.emplace_back();
                tables.back().emplace_back(row.first, end);
                bottom = std::max(bottom, row.second);
            }
            for (const auto& table : tables) {
                int right = 0;
                for (const auto& row : table) right = std::max(right, row.second);
                for (const auto& [top, end] : table)
                    if (std::abs(end - right) > 1)
                        off << QString("row at %1 ends at %2, its table at %3 on sheet %4")
                                   .arg(top)
                                   .arg(end)
                                   .arg(right)
                                   .arg(sheet);
            }
        }
        return off;
    }

    std::unique_ptr<ArrangementSchool> school;
    int horizontalPages = 0;
    QStringList boxesOffColumns;
    QStringList rowsOffTable;
    int columnLayouts = 0;
    QStringList unevenRows;
    QList<int> rowWidths;
    QSet<int> filledPages;  // pages with a table as wide as the page's room
    QList<int> twins;
    QList<int> twinRows;
    int longRooms = 0;
    dd::test::PrintedRoom room;
    std::vector<printing::RecordingSurface::Op> printedTexts;
};

TEST_F(ReportColumnsTest, NoTextOfAnyReportPageRunsIntoTheNextColumn) {
    QMap<int, QStringList> boxed;
    QList<int> withOptions;
    for (int pageId = 0; pageId < 200; ++pageId) {
        if (!IsReportPage(pageId)) continue;
        // As the page comes, then with every option of the page ticked.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(testing::Message()
                         << "page " << pageId << (pass ? " with its options" : ""));
            if (pass == 1 && !tickEveryOption(pageId)) continue;
            if (pass == 1) withOptions << pageId;
            const MeasuringSurface out = print(pageId);
            EXPECT_EQ(out.crossings(), QStringList());
            EXPECT_TRUE(room.cutWithRoom.isEmpty()) << room.cutWithRoom.join("\n").toStdString();
            EXPECT_TRUE(room.cutBesideSpare.isEmpty())
                << room.cutBesideSpare.join("\n").toStdString();
            EXPECT_TRUE(room.pastArea.isEmpty()) << room.pastArea.join("\n").toStdString();
            EXPECT_TRUE(room.missing.isEmpty()) << room.missing.join("\n").toStdString();
            EXPECT_TRUE(unevenRows.isEmpty()) << unevenRows.join("\n").toStdString();
            // A list is one table on its page's width: no sheet beside another, its columns
            // at one set of edges on every sheet, each of its rows as wide as the table.
            EXPECT_EQ(horizontalPages, 1);
            EXPECT_TRUE(boxesOffColumns.isEmpty()) << boxesOffColumns.join("\n").toStdString();
            EXPECT_TRUE(rowsOffTable.isEmpty()) << rowsOffTable.join("\n").toStdString();
            boxed[pageId] << out.boxedTexts();
        }
    }
    // The test proves something only where tables were printed, one of them needing more
    // than the page, so that its texts had to share it.
    EXPECT_TRUE(boxed[kPageStudents].contains("Enrolment year"));
    EXPECT_TRUE(filledPages.contains(kPageUnitsArrangements));
    EXPECT_TRUE(withOptions.contains(kPageReplacementTeachers)) << withOptions.size();
    EXPECT_TRUE(withOptions.contains(kPageRealizationUnits)) << withOptions.size();
    int withTables = 0;
    for (const QStringList& texts : boxed) withTables += texts.isEmpty() ? 0 : 1;
    EXPECT_GE(withTables, boxed.size() * 2 / 3) << boxed.keys().size() << " pages";
    QStringList empty;
    for (auto it = boxed.begin(); it != boxed.end(); ++it)
        if (it.value().isEmpty()) empty << QString::number(it.key());
    RecordProperty("pages without a table", empty.join(", ").toStdString());
}

// Two teachers of one name (and three students of one name) are told apart by their labels
// on every report that lists them.
TEST_F(ReportColumnsTest, PeopleOfOneNameAreToldApartByTheirLabels) {
    const QStringList twins{"Golob Marko (GM1)", "Golob Marko (GM2)"};
    const QStringList twinsFirstLast{"Marko Golob (GM1)", "Marko Golob (GM2)"};
    QStringList students;
    for (int i = 1; i <= 3; ++i)
        students << QString::fromUtf8("Novak Kovačič Ana Marija (S%1)").arg(i);
    const struct {
        int page;
        QStringList names;
    } cases[] = {
        {kPageTeachers, twinsFirstLast},
        {kPageTeachersAndRooms, twinsFirstLast},
        {kPageTeachersAndSubjects, twinsFirstLast},
        {kPageMentorsAndShifts, twinsFirstLast},
        {kPageUnitsArrangements, twins},
        {kPageTeachersArrangements, twins},
        {kPageAbsentTeachers, twins},
        {kPageReplacementTeachers, twins},
        {kPageReplacementUnits, twins},
        {kPageFreedTeachers, twins},
        {kPageRealizationTeachers, twins},
        {kPageAbsencesTeachers, twins},
        {kPageStudents, students},
        {kPageStudentsOfUnit, students},
    };
    for (const auto& c : cases) {
        print(c.page);
        QStringList printed;
        for (const auto& t : printedTexts) printed << t.text.trimmed();
        for (const QString& name : c.names)
            EXPECT_TRUE(printed.contains(name)) << "page " << c.page << ": " << name.toStdString();
    }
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
// pages, and every member is printed, within the printable area, on one horizontal page; the
// groups' subjects after them stand on the groups' columns.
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
    EXPECT_EQ(columnLayouts, 1) << "the groups' subjects on the groups' columns";
    EXPECT_EQ(horizontalPages, 1);
    EXPECT_TRUE(boxesOffColumns.isEmpty()) << boxesOffColumns.join("\n").toStdString();
    EXPECT_TRUE(rowsOffTable.isEmpty()) << rowsOffTable.join("\n").toStdString();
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

// The students of several groups are one list: every group's table, as it comes and with
// the students listed, stands at the same edges, its title and count as wide as its columns.
TEST_F(ReportColumnsTest, TheGroupsOfTheStudentsOfGroupsShareOneLayout) {
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "with its options" : "as it comes");
        if (pass == 1) tickEveryOption(kPageStudentsOfGroup);
        print(kPageStudentsOfGroup);
        const auto groups =
            std::count_if(printedTexts.begin(), printedTexts.end(),
                          [](const auto& t) { return t.text.startsWith("Number of students:"); });
        EXPECT_GT(groups, 1) << "the groups of the fixture";
        EXPECT_EQ(columnLayouts, 1);
        EXPECT_TRUE(unevenRows.isEmpty()) << unevenRows.join("\n").toStdString();
        EXPECT_TRUE(boxesOffColumns.isEmpty()) << boxesOffColumns.join("\n").toStdString();
    }
}

// The units' arrangements of many units go on over several sheets, the long texts of the
// fixture's units on the first only and most units without an elective mark or a room: the
// columns are laid out once for every unit, and every sheet shows the list on one horizontal
// page, each unit's bar and totals as wide as its columns and nothing past the printable area.
TEST_F(ReportColumnsTest, AListOverSeveralSheetsIsLaidOutOnceOnItsPageWidth) {
    ArrangementSchool& s = *school;
    const auto id = [this](const char* sql, const QString& label) {
        db::Reader r(project.db(), sql, {label});
        return r.next() ? r.toInt(0) : 0;
    };
    const int kos = id("SELECT ID FROM UCITELJI WHERE OZNAKA = ?", "KOS");
    const int program = id("SELECT ID FROM PROGRAMI WHERE OZNAKA = ?", "P1");
    const int group = id("SELECT ID FROM SKUPINE_PREDMETOV WHERE OZNAKA = ?", "MATG");
    const int maths = id("SELECT ID FROM PREDMETI WHERE OZNAKA = ?", "MAT");
    const int member = memberOf(group, maths);
    project.db().execute("BEGIN");
    for (int i = 1; i <= 60; ++i) {
        const QString label = QString("Z%1").arg(i, 2, 10, QLatin1Char('0'));
        const int unit = project.unit(label);
        s.unitInArrangement(unit, {}, kos);
        const int unitGroup = s.unitGroup("G" + label, {unit});
        s.follows(program, unitGroup);
        s.placement(unitGroup, program, group, member, maths, ArrangementSchool::kTurnI, kos);
    }
    // A unit whose labels are so long that the columns' least widths add up to more than the
    // page: the list still stays on it, its texts sharing it.
    const int wide = project.unit("Z00");
    const int teacher = project.teacher("WWWWWWWWQ2", "Marija Terezija Ana Kristina", "",
                                        "Novak-Kovačič Zupančič Kovač");
    const int subject = project.subject("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    const int wideGroup =
        s.subjectGroup("$matematika+biológia+kemija+fizika+zgodovina~2", {subject});
    s.programRow(program, wideGroup, ArrangementSchool::kTurnI, 2, 1);
    const int wideUnits = s.unitGroup("GZ00", {wide});
    s.unitInArrangement(wide, {}, teacher);
    s.follows(program, wideUnits);
    s.placement(wideUnits, program, wideGroup, memberOf(wideGroup, subject), subject,
                ArrangementSchool::kTurnI, teacher,
                int(project.insert("SKUPINE_PROSTOROV",
                                   {{"OZNAKA", "$laboratory+workshop+library+gym+pool+hall"}})));
    project.db().execute("COMMIT");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "with its options" : "as it comes");
        if (pass == 1) tickEveryOption(kPageUnitsArrangements);
        print(kPageUnitsArrangements);
        int sheets = 0;
        for (const auto& t : printedTexts) sheets = std::max(sheets, t.sheet);
        EXPECT_GT(sheets, 2) << "the list runs over sheets";
        EXPECT_EQ(columnLayouts, 1) << "every unit's columns laid out alike";
        EXPECT_EQ(horizontalPages, 1);
        EXPECT_TRUE(boxesOffColumns.isEmpty()) << boxesOffColumns.join("\n").toStdString();
        EXPECT_TRUE(rowsOffTable.isEmpty()) << rowsOffTable.join("\n").toStdString();
        EXPECT_TRUE(room.pastArea.isEmpty()) << room.pastArea.join("\n").toStdString();
        EXPECT_TRUE(room.missing.isEmpty()) << room.missing.join("\n").toStdString();
    }
}

}  // namespace
}  // namespace dd::reports::test
