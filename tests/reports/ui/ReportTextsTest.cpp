// Every report page, printed as the PDF printer prints it (its printable area and its font
// metrics), from a school whose every label fills its column with wide letters and whose
// names (school, arrangement, timetable, teachers, students) fill theirs: on no sheet does a
// text stand over another, none is drawn below the least size of its style, and none reaches
// past the sheet except in a cell that the split over horizontal pages carries on to the
// next sheet. The report window's pages and the timetable printouts (individual, tabular
// with every option, free students, reservations) are all printed.

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <memory>
#include <vector>

#include "calendar/DayResolution.h"
#include "core/Context.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "platform/db/Field.h"
#include "platform/db/Reader.h"
#include "platform/text/TextFit.h"
#include "printing/PrintoutDocument.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportRowDrawing.h"
#include "printing/ReportStyles.h"
#include "printing/ReportTables.h"
#include "printing/TimetableBuilder.h"
#include "printing/ui/ReportPrinter.h"
#include "reports/ArrangementReports.h"
#include "reports/ArrangementSchool.h"
#include "reports/BasicLists.h"
#include "reports/CalendarReports.h"
#include "reports/RealizationReports.h"
#include "reports/ReportDates.h"
#include "reports/ReportPages.h"
#include "reports/ReportSchool.h"

namespace dd::reports::test {
namespace {

using printing::RecordingSurface;
using S = ArrangementSchool;

// A Wednesday. It lies inside the 3 to 7 November period that buildReportPage gives the
// realization reports, and it matches the lessons fill() puts on day 3, so the absences and the
// substitution of this date meet real lessons.
const QDate kReportDay = D(2025, 11, 5);
const QString kFileName = "School-10-Oradea-2007-2008.plr";

// A text as it stands on its sheet: from left to right and from its top down.
struct Placed {
    QString text;
    double left, right, top, bottom;
    // The font size of the recorded operation, compared in faults() with what leastSizeOf()
    // allows.
    double size;
};

// Each test runs the same path: build a document, print() it on the recorder, then let faults()
// read the recorded operations back. The document and the chosen report printer are global state,
// so a build has to be followed by its own print() and faults() before the next build.
class ReportTextsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        printing::InitReportStyles();
        // The PDF printer has to be current before the recorder is made from it below; faults()
        // later measures with this same printer, so drawing and checking agree on text widths.
        printing::ChoosePrinter(printing::kPdfPrinterName);
        printing::InstallReportPrinter();
        school.arrangement = project.arrangementId;
        fill();
        // Runs after fill() because it updates only rows that already exist; a row inserted later
        // would keep its short label and test nothing. It also runs before the context is set, so
        // the names read there are the widened ones.
        widen();
        recorder = std::make_unique<RecordingSurface>(printing::CurrentPrinter());
        printing::SetReportPrinter(recorder.get());
        core::CurrentContext& context = core::current();
        context.arrangementId = project.arrangementId;
        context.arrangementName = text("SELECT IME FROM PREDMETNIKI WHERE ID = ?", project.arrangementId);
        context.timetableId = project.timetableId;
        context.timetableName = text("SELECT IME FROM URNIKI WHERE ID = ?", project.timetableId);
        context.turnId = 0;
        // The empty braces make an invalid QVariant, which text() takes as a query without
        // parameters.
        context.turnLabel = text("SELECT OZNAKA FROM TURNUSI WHERE ID = 0", {});
        // The school's name is set here and not by widen(), which reaches only database columns;
        // an id of 0 gives fifty W's with no number.
        core::Project().schoolName = wide(50, 0);
        core::Project().projectFileName = kFileName;
    }
    // The recorder dies with the fixture, so the global report printer is pointed back at the
    // current printer first; otherwise it would keep a pointer to a destroyed object.
    void TearDown() override { printing::SetReportPrinter(&printing::CurrentPrinter()); }

    // Gives the first column of the first row, or an empty string when the query finds no row.
    QString text(const QString& sql, const QVariant& param) {
        db::Reader r(project.db(), sql, param.isValid() ? QVariantList{param} : QVariantList{});
        return r.next() ? r.text(0) : QString();
    }

    // A label or name of n wide letters, made unique by the number at its end.
    static QString wide(int n, qint64 id) {
        // The number takes its digits out of the n characters: n = 10 and id = 37 give eight W's
        // and "37". An id of 0 or less adds no number, so such labels are not unique.
        const QString number = id > 0 ? QString::number(id) : QString();
        return QString(n - number.size(), QLatin1Char('W')) + number;
    }

    // Two teachers, two units, two rooms, subjects and groups; lessons in every cell shape the
    // printouts know (one lesson, two turns, two lessons of one turn), absences and a
    // substitution on the report day, electives and students.
    void fill() {
        zorman = project.teacher("ZOR", "Iza", "Ana", "Zorman");
        smolej = project.teacher("SMO", "Jan", "", "Smolej");
        unit = project.unit("U7Q", "Seventh");
        other = project.unit("U8Q", "Eighth");
        subject = project.subject("SUBQ", "Quantics");
        second = project.subject("SUBR", "Rhetorics");
        room = project.room("RMQ", "Quarry");
        otherRoom = project.room("RMR", "Rookery");
        project.insert("STAVBE", {{"OZNAKA", "BLDQ"}, {"IME", "Hall"}});
        // The fixed id 901 ties the room group to its room, subject and teacher in the three
        // inserts that follow; the four have to change together.
        project.insert("SKUPINE_PROSTOROV", {{"ID", 901}, {"OZNAKA", "$LABS"}, {"IME", "Labs"}});
        project.insert("PROSTORI_V_SKUPINI", {{"ID_SKUPINE", 901}, {"ID_PROSTORA", room}});
        project.insert("PREDMET_PROSTOR", {{"ID_PREDMETA", subject}, {"ID_SKUPINE_PROSTOROV", 901}});
        project.insert("UCITELJ_PROSTOR", {{"ID_UCITELJA", zorman}, {"ID_SKUPINE_PROSTOROV", 901}});
        project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", zorman}, {"ID_PREDMETA", subject}});
        program = school.program("GIM", "Gymnasium");
        school.programRow(program, subject, S::kTurnI, 4, 1);
        const int group = school.subjectGroup("$SGQ", {subject, second});
        school.programRow(program, group, S::kTurnI, 1, 1);
        school.follows(program, unit);
        school.follows(program, other);
        const int both = school.unitGroup("UG1", {unit, other});
        // This member, with the unit, the program and the turn, is what buildReportPage later
        // joins into the key of the chosen student group, so the student placed below under the
        // same four belongs to it.
        member = school.ownMember(subject);
        school.placement(unit, program, subject, member, subject, S::kTurnI, zorman, room);
        school.unitInArrangement(unit, 1, zorman);
        school.unitInArrangement(other, 1, smolej);
        pirnat = school.student("STQ1", "Pirnat", "Tina");
        pirnatInUnit = school.inUnit(pirnat, unit);
        school.inSubject(pirnat, unit, program, member, S::kTurnI);
        const int set = school.electiveSet("ARTSETQ", {unit, other});
        const int elective = school.program("IZB", "", 0, set);
        const int artGroup = school.subjectGroup("ARTG", {}, elective);
        // Both subjects are offered and chosen by the student, but only the first also gets a
        // placement in a group, so the data hold a choice with a placement and one without.
        for (const QString& label : {"ELQ", "ELR"}) {
            const int s = project.subject(label);
            const int offered = school.setSubject(set, s, 5);
            const int m = school.member(artGroup, s, {}, offered);
            school.choice(pirnatInUnit, offered, "I");
            if (label == "ELQ") school.inSubject(pirnat, unit, elective, m, S::kTurnI);
        }
        school.programRow(elective, artGroup, S::kTurnI, 2, 1);
        school.follows(elective, school.unitGroup("ART1", {unit}, elective));
        const int maths = project.row(zorman, unit, subject);
        const int speech = project.row(smolej, unit, second, group);
        // Taught to the unit group holding both units, so lessons of this row belong to each of
        // them.
        const int shared = project.row(smolej, both, subject);
        // Kept for the substitution below: it is the first teacher's lesson in the first room, and
        // both are absent for it on the report day, so it moves to the second teacher and the
        // other room.
        const int lesson = project.lesson(maths, 3, 1, room);
        project.lesson(maths, 1, 1, room);
        project.lesson(maths, 1, 3, room);
        // This lesson and the next share day 1, period 2. The second belongs to both units, so the
        // first unit and the teacher of both rows have two lessons in one cell.
        project.lesson(speech, 1, 2, otherRoom);
        project.lesson(shared, 1, 2, room);
        project.lesson(shared, 2, 4, otherRoom);
        // The one lesson given no room.
        project.lesson(speech, 3, 5);
        project.teacherAbsence(zorman, kReportDay, 1, 2);
        project.roomAbsence(room, kReportDay, 1, 1);
        project.unitAbsence(unit, kReportDay, 5, 5);
        project.substitution(kReportDay, lesson, smolej, subject, otherRoom);
        // Lies within the 1 September to 30 June range of the calendar reports, and runs over the
        // turn of the year.
        project.holiday(D(2025, 12, 24), D(2026, 1, 2), "Feastq");
        // Bans run down a diagonal, three periods a day: day 1 has periods 1 to 3, day 5 has 5 to
        // 7. That makes 15 rows for each of the three tables.
        for (int day = 1; day <= 5; ++day)
            for (int period = day; period < day + 3; ++period) {
                project.insert("PREPOVEDI_ODDELKOV",
                               {{"ID_ODDELKA", unit}, {"DAN", day}, {"URA", period}});
                project.insert("PREPOVEDI_PROSTOROV",
                               {{"ID_PROSTORA", room}, {"DAN", day}, {"URA", period}});
                project.insert("PREPOVEDI_UCITELJEV",
                               {{"ID_UCITELJA", zorman}, {"DAN", day}, {"URA", period}});
            }
    }

    // Every label to its column's length in wide letters (a group's "$" kept), every name to
    // its column's length.
    void widen() {
        // Tables and columns are found from the schema, so a table that fill() starts to use is
        // widened without a change here, as long as its text columns bear one of the names below.
        db::Connection& conn = project.db();
        QStringList tables;
        {
            db::Reader r(conn, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                               "LIKE 'sqlite%'");
            while (r.next()) tables << r.text(0);
        }
        const QSet<QString> wideColumns = {"OZNAKA", "IME", "PRIIMEK", "VMESNOIME"};
        for (const QString& table : tables) {
            std::vector<std::pair<QString, int>> columns;
            {
                // In SQLite's table_info, field 1 is the column's name and field 2 its declared
                // type, from which the length is taken. Columns for which no positive length comes
                // back are left as they are.
                db::Reader r(conn, QString("PRAGMA table_info(\"%1\")").arg(table));
                while (r.next()) {
                    int size = 0;
                    db::fieldTypeFromDeclared(r.text(2), &size);
                    if (wideColumns.contains(r.text(1).toUpper()) && size > 0)
                        columns.emplace_back(r.text(1), size);
                }
            }
            for (const auto& [column, size] : columns) {
                // The old values are gathered first and the reader closed by its block, so no
                // query is still walking the table while its rows are updated. Null and empty
                // values are skipped and stay so.
                std::vector<std::pair<qint64, QString>> values;
                {
                    db::Reader r(conn, QString("SELECT rowid, \"%1\" FROM \"%2\" WHERE \"%1\" IS "
                                               "NOT NULL AND \"%1\" <> ''")
                                           .arg(column, table));
                    while (r.next()) values.emplace_back(r.value(0).toLongLong(), r.text(1));
                }
                for (const auto& [rowid, old] : values) {
                    const bool group = old.startsWith('$');
                    // The "$" counts towards the length: with size 10 and rowid 3, a group's label
                    // becomes "$", eight W's and "3", any other label nine W's and "3". The rowid
                    // keeps the labels of one table distinct.
                    const QString value = (group ? "$" : "") + wide(size - (group ? 1 : 0), rowid);
                    // Table and column names cannot be bound as parameters, so they are put into
                    // the SQL text; the value and the rowid are bound.
                    conn.execute(QString("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = ?")
                                     .arg(table, column),
                                 {value, rowid});
                }
            }
        }
    }

    // The page's report, built as the report window builds it for the printer.
    void buildReportPage(int page) {
        printing::BeginReport(false, false);
        db::Connection& conn = project.db();
        printing::UseNormalFont();
        // The basic, calendar and realization builders are called for every page and told its id;
        // only the arrangement reports are guarded by a test of the page here.
        BuildBasicLists(conn, page, core::kBtnPrint, kFileName);
        CalendarReportInput day;
        day.pageId = page;
        day.from = D(2025, 9, 1);
        day.to = D(2026, 6, 30);
        day.reportDate = kReportDay;
        // The report date is resolved against the turns in the database before the calendar
        // reports are built, as they take the result in their input.
        ResolveReportDate(conn, calendar::ReadTurnList(conn), kReportDay, day.resolution);
        day.projectFileName = kFileName;
        BuildCalendarReports(conn, day);
        // Units are the default choice, replaced below for the pages that choose something else.
        // Each list keeps the same shape, an empty first entry and then the ids, and a new page
        // kind has to follow it.
        QStringList chosen{QString(), QString::number(unit), QString::number(other)};
        if (page == kPageStudentsOfGroup)
            chosen = {QString(), QStringList{QString::number(member), QString::number(unit),
                                             QString::number(program), QString::number(S::kTurnI)}
                                     .join('.')};
        if (page == kPageRealizationTeachers || page == kPageAbsencesTeachers)
            chosen = {QString(), QString::number(zorman), QString::number(smolej)};
        if (page == kPageAbsencesRooms) chosen = {QString(), QString::number(room)};
        if (IsArrangementReportPage(page)) {
            ArrangementReportRequest request;
            request.pageId = page;
            request.buttonType = core::kBtnPrint;
            request.arrangementId = project.arrangementId;
            request.arrangementName = core::current().arrangementName;
            request.projectFileName = kFileName;
            request.chosenIds = chosen;
            request.individualStudents = true;
            // The request holds only a pointer, so the table is a member of the fixture and
            // outlives the call; the realization reports below are given the same table.
            request.reportTable = &table;
            BuildArrangementReport(conn, request);
        }
        RealizationInput period;
        period.pageId = page;
        // Monday to Friday of the week that holds the report day, so the absences and the
        // substitution fall inside the period.
        period.from = D(2025, 11, 3);
        period.to = D(2025, 11, 7);
        period.turns = calendar::ReadTurnList(conn);
        period.chosenIds = chosen;
        period.projectFileName = kFileName;
        BuildRealizationReports(conn, period, table);
    }

    // A timetable printout with the boxes given ticked, for every object of its kind.
    void buildPrintout(int page, std::initializer_list<int> ticked) {
        printing::PrintoutOptions options;
        options.pageId = page;
        // The numbers are indexes into the box array, so they must lie within it; boxes not listed
        // keep their default.
        for (int box : ticked) options.box[static_cast<size_t>(box)] = true;
        // A period whose name is null is shown by its label. An empty name is not null and would
        // stay empty.
        db::Reader periods(project.db(), "SELECT OZNAKA, COALESCE(IME, OZNAKA) FROM URE ORDER BY URA");
        while (periods.next()) {
            options.periodLabels << periods.text(0);
            options.periodNames << periods.text(1);
        }
        for (auto& row : options.cells) row.fill(true);
        // The ids start with a 0 entry ahead of the real ones, whatever the page.
        printing::ChosenIds ids{0};
        switch (page) {
            case printing::kPageTeachers:
            case printing::kPageTabularTeachers:
            case printing::kPageTeacherReservations:
                ids << zorman << smolej;
                break;
            case printing::kPageRooms:
            case printing::kPageTabularRooms:
            case printing::kPageRoomReservations:
                ids << room << otherRoom;
                break;
            case printing::kPageStudents:
                ids << pirnat;
                break;
            // Takes the unit printouts, timetable, tabular and reservations alike, and also the
            // free students, which are chosen by unit.
            default:
                ids << unit << other;
        }
        printing::BuildPrintoutDocument(options, ids);
    }

    // Prints the current document on the recorder as the PDF printer prints it; with
    // DADA_REPORT_PDF_DIR set, also to a PDF of that name there, to be looked at.
    void print(const QString& name) {
        // Counted before printing, so that the total is already set when the sheets are drawn.
        printing::PageState().PageCount = printing::CountPages();
        // A failed ASSERT leaves only this method, not the test that called it: the caller still
        // goes on to faults().
        ASSERT_TRUE(printing::PrintDocument());
        const QString folder = qEnvironmentVariable("DADA_REPORT_PDF_DIR");
        if (folder.isEmpty()) return;
        // The document is printed a second time, now on the real printer. The recorder is put back
        // afterwards, since the next page has to be recorded again.
        printing::SetReportPrinter(&printing::CurrentPrinter());
        printing::CurrentPrinter().setOutputFile(folder + "/" + name + ".pdf");
        printing::PrintDocument();
        printing::SetReportPrinter(recorder.get());
    }

    // The least size each text of the document may be drawn at: that of the smallest style
    // it is written in (a cut text matches the items it begins).
    double leastSizeOf(const QString& drawn) const {
        // The ellipsis is a single character, so chopping one character gives the text as it was
        // before the cut.
        const QString ellipsis(QChar(0x2026));
        const bool cut = drawn.endsWith(ellipsis);
        const QString begun = cut ? drawn.chopped(1) : drawn;
        double smallest = 0;
        for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
            for (const printing::ReportRow& row : block.Rows)
                for (const printing::ReportColumn& cell : row.Columns)
                    for (const printing::ReportLine& line : cell.Lines)
                        for (const printing::ReportItem& item : line.Items) {
                            const QString value = printing::PrintForm(item.Value).measured;
                            // A cut text may come from several items: "Mathem…" matches every item
                            // beginning with "Mathem", and the smallest of their styles decides,
                            // which makes the limit the most lenient one. An uncut text has to
                            // equal the item's printed form.
                            if (cut ? !value.startsWith(begun) : value != drawn) continue;
                            const double size = printing::TextStyleSize(item.TextStyle);
                            if (smallest == 0 || size < smallest) smallest = size;
                        }
        // Zero means that no item matched, as for a text drawn from outside the document's rows;
        // the general least readable size then stands in for the style's.
        return text::LeastTextSize(smallest == 0 ? text::kLeastReadableSize : smallest);
    }

    // What is wrong with the sheets printed: texts over texts, below their least size, or
    // past the sheet outside a cell that runs past it.
    QStringList faults() {
        QStringList out;
        printing::DrawingSurface& metrics = printing::CurrentPrinter();
        const double width = recorder->scaleWidth();
        // Everything is sorted by sheet first, so a text is compared with the boxes and texts of
        // its whole sheet, whatever the order of drawing.
        QMap<int, std::vector<Placed>> sheets;
        QMap<int, std::vector<RecordingSurface::Op>> boxes;
        for (const RecordingSurface::Op& op : recorder->ops()) {
            if (op.kind == RecordingSurface::Kind::Box) boxes[op.sheet].push_back(op);
            if (op.kind != RecordingSurface::Kind::Text) continue;
            const QString trimmed = op.text.trimmed();
            if (trimmed.isEmpty()) continue;
            // The font has to be set before measuring, as widths depend on it and each operation
            // carries its own.
            metrics.setFont(op.font);
            // Leading blanks are measured and skipped, so only visible ink counts: a text at 100
            // with blanks 6 wide in front starts at 106. Without this, padding would be reported
            // as an overlap.
            const double lead = metrics.textWidth(op.text.left(op.text.indexOf(trimmed)));
            const double left = op.x1 + lead;
            sheets[op.sheet].push_back({trimmed, left, left + metrics.textWidth(trimmed), op.y1,
                                        op.y1 + metrics.textHeight(trimmed), op.font.size});
        }
        for (auto sheet = sheets.begin(); sheet != sheets.end(); ++sheet) {
            const std::vector<Placed>& texts = sheet.value();
            for (size_t i = 0; i < texts.size(); ++i) {
                const Placed& a = texts[i];
                const QString where = QString("sheet %1: \"%2\"").arg(sheet.key()).arg(a.text);
                // The hundredth absorbs rounding: with a least size of 8, a text at 7.995 passes
                // and one at 7.98 is reported.
                if (a.size < leastSizeOf(a.text) - 0.01)
                    out << where + QString(" at %1 pt").arg(a.size);
                // The split over horizontal pages places a row's cells past the edges of a
                // sheet: what stands there in its cell stands on the sheet before or after.
                const auto carried = [&](bool left) {
                    // The box must itself cross the same edge and hold the text across, with one
                    // unit to spare. On a sheet 1000 wide, a text from 950 to 1050 is accepted in
                    // a box from 900 to 1100, but reported when its box ends at 1000.
                    for (const RecordingSurface::Op& b : boxes[sheet.key()])
                        if ((left ? b.x1 < 0 : b.x2 > width) && a.top >= b.y1 && a.top < b.y2 &&
                            a.left >= b.x1 - 1 && a.right <= b.x2 + 1)
                            return true;
                    return false;
                };
                // A text past both edges needs a box for each of them.
                if ((a.left < -1 && !carried(true)) || (a.right > width + 1 && !carried(false)))
                    out << where + QString(" from %1 to %2 past the sheet").arg(a.left).arg(a.right);
                // Starting after i compares each pair once and no text with itself.
                for (size_t j = i + 1; j < texts.size(); ++j) {
                    const Placed& b = texts[j];
                    // Two texts clash only when they overlap by more than one unit both across and
                    // down. Beside a text from 10 to 50, one starting at 49 is let through and one
                    // starting at 48 is reported if their heights also meet.
                    if (a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 &&
                        b.top < a.bottom - 1)
                        out << where + QString(" (%1 to %2) over \"%3\" (%4 to %5)")
                                           .arg(a.left)
                                           .arg(a.right)
                                           .arg(b.text)
                                           .arg(b.left)
                                           .arg(b.right);
                }
            }
        }
        return out;
    }

    // Declared before the school built on it, since members are constructed in this order and
    // destroyed in reverse.
    ReportSchool project;
    ArrangementSchool school{project};
    printing::ReportArray table;
    // Made in SetUp, because it needs the printer chosen there.
    std::unique_ptr<RecordingSurface> recorder;
    int zorman = 0, smolej = 0, unit = 0, other = 0, subject = 0, second = 0, room = 0,
        otherRoom = 0, program = 0, member = 0, pirnat = 0, pirnatInUnit = 0;
};

TEST_F(ReportTextsTest, NoTextOfAnyReportPageOverAnotherBelowItsLeastSizeOrPastTheSheet) {
    int printed = 0;
    for (int page = 0; page < core::kPageIdCount; ++page) {
        if (!IsReportPage(page)) continue;
        SCOPED_TRACE(testing::Message() << "report page " << page);
        buildReportPage(page);
        print(QString("page-%1").arg(page));
        // Sheets without text have no faults and would pass unnoticed, so pages on which text was
        // recorded are counted and checked at the end. A report page added or removed changes the
        // 39.
        printed += recorder->texts().empty() ? 0 : 1;
        // Comparing the joined faults with an empty string makes a failure show every fault of the
        // page, and the loop still goes on to the next.
        EXPECT_EQ(faults().join("\n").toStdString(), "");
    }
    EXPECT_EQ(printed, 39);
}

TEST_F(ReportTextsTest, NoTextOfAnyTimetablePrintoutOverAnotherBelowItsLeastSizeOrPastTheSheet) {
    // Each printout with every box ticked, and again with its layout boxes (truncation, small
    // font, new page for each day, whole names) the other way round.
    const struct {
        int page;
        std::initializer_list<int> ticked;
    } cases[] = {
        {printing::kPageUnits, {1, 2, 3, 4, 5}},
        {printing::kPageUnits, {3, 4}},
        {printing::kPageTeachers, {1, 2, 4}},
        {printing::kPageTeachers, {}},
        {printing::kPageStudents, {1, 2, 3, 4, 5}},
        {printing::kPageStudents, {3, 4}},
        {printing::kPageRooms, {1, 2, 4}},
        {printing::kPageFreeStudents, {3}},
        {printing::kPageFreeStudents, {}},
        {printing::kPageRoomReservations, {}},
        {printing::kPageUnitReservations, {}},
        {printing::kPageTeacherReservations, {}},
        {printing::kPageTabularUnits, {1, 2, 3, 4, 5, 6, 7, 8}},
        {printing::kPageTabularUnits, {4, 6, 7, 8}},
        {printing::kPageTabularTeachers, {1, 2, 3, 4, 5, 6, 7, 8}},
        {printing::kPageTabularTeachers, {4, 6, 7}},
        {printing::kPageTabularRooms, {1, 2, 3, 4, 5, 6, 7, 8}},
        {printing::kPageTabularRooms, {4, 6, 7}},
    };
    for (const auto& c : cases) {
        // The box numbers name the case twice: boxes 3 and 4 read "3,4" in the trace and "34" in
        // the file name, which keeps the PDFs of one page's cases apart.
        QStringList boxes;
        for (int box : c.ticked) boxes << QString::number(box);
        SCOPED_TRACE(testing::Message() << "printout page " << c.page << " boxes "
                                        << boxes.join(",").toStdString());
        buildPrintout(c.page, c.ticked);
        print(QString("printout-%1-%2").arg(c.page).arg(boxes.join("")));
        // A nearly empty printout would have no faults either, so at least eleven texts are
        // required.
        EXPECT_GT(recorder->texts().size(), 10u);
        EXPECT_EQ(faults().join("\n").toStdString(), "");
    }
}

// The free students' title row of a school whose arrangement and timetable share a long
// name: the title, the caption and the date stand apart, the caption whole.
TEST_F(ReportTextsTest, TitleCaptionAndDateOfTheFreeStudentsStandApart) {
    const QString name = "School-10-Oradea-2007-2008";
    // Replaces the wide names SetUp put into the context; the database keeps its own, so this
    // works only because it is done before the printout is built.
    core::current().arrangementName = name;
    core::current().timetableName = name;
    buildPrintout(printing::kPageFreeStudents, {3});
    print("free-students-title");
    EXPECT_EQ(faults().join("\n").toStdString(), "");
    const QString caption = "Time table: " + name + " - " + name;
    std::vector<RecordingSurface::Op> row;
    // Listed from left to right as they stand on the sheet, because the loop below compares each
    // text only with the next. A text that is not found ends the test before its pointer is used.
    for (const QString& text : {QString("Gaps in timetables"), caption, printing::PrintDateText()}) {
        const RecordingSurface::Op* op = recorder->findText(text);
        ASSERT_NE(op, nullptr) << text.toStdString();
        row.push_back(*op);
    }
    printing::DrawingSurface& metrics = printing::CurrentPrinter();
    for (size_t i = 0; i + 1 < row.size(); ++i) {
        // Each text is measured in the font it was drawn in, which may differ along the row.
        metrics.setFont(row[i].font);
        // One unit of rounding is allowed: if the gap were 10, a text ending at 200 would need the
        // next to start at 209 or later.
        EXPECT_LE(row[i].x1 + metrics.textWidth(row[i].text), row[i + 1].x1 - printing::kTextGap + 1)
            << row[i].text.toStdString() << " before " << row[i + 1].text.toStdString();
    }
}

}  // namespace
}  // namespace dd::reports::test
