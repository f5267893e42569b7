// Every page of the report window written to a file: one small school gives each page some
// rows, and the CSV, HTML and XML files of a page hold each of the school's names as often as
// the printed document of that page does. Each file is built as the window builds it, for
// its own output type, and its export ends with "Export is finished.".

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

#include "calendar/DayResolution.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "platform/text/Codepage.h"
#include "printing/ReportDocument.h"
#include "printing/ReportExport.h"
#include "reports/ArrangementReports.h"
#include "reports/ArrangementSchool.h"
#include "reports/BasicLists.h"
#include "reports/CalendarReports.h"
#include "reports/RealizationReports.h"
#include "reports/ReportDates.h"
#include "reports/ReportPages.h"
#include "reports/ReportSchool.h"
#include "support/TempDir.h"

namespace dd::reports::test {
namespace {

using S = ArrangementSchool;

const QDate kReportDay = D(2025, 11, 5);

// The names the school's rows carry; none is part of another or of a caption.
const QStringList kNames = {"BLDQ",   "RMQ",     "SUBQ",   "U7Q",     "Zorman", "Smolej",
                            "Pirnat", "ARTSETQ", "Feastq", "2025/26", "ELQ"};

int occurrences(const QString& text, const QString& name) {
    return static_cast<int>(text.count(name));
}

// How often each name stands in the item texts of the current document.
QMap<QString, int> namesInDocument() {
    QMap<QString, int> found;
    for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
        for (const printing::ReportRow& row : block.Rows)
            for (const printing::ReportColumn& cell : row.Columns)
                for (const printing::ReportLine& line : cell.Lines)
                    for (const printing::ReportItem& item : line.Items)
                        for (const QString& name : kNames)
                            found[name] += occurrences(item.Value.toString(), name);
    return found;
}

class ReportFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        school.arrangement = project.arrangementId;
        zorman = project.teacher("ZOR", "Iza", "", "Zorman");
        smolej = project.teacher("SMO", "Jan", "", "Smolej");
        unit = project.unit("U7Q");
        subject = project.subject("SUBQ", "Quantics");
        room = project.room("RMQ", "Quarry");
        basicData();
        arrangement();
        electives();
        day();
    }

    void basicData() {
        project.insert("STAVBE", {{"OZNAKA", "BLDQ"}, {"IME", "Hall"}});
        project.insert("SKUPINE_PROSTOROV", {{"ID", 901}, {"OZNAKA", "$LABS"}});
        project.insert("PROSTORI_V_SKUPINI", {{"ID_SKUPINE", 901}, {"ID_PROSTORA", room}});
        project.insert("PREDMET_PROSTOR",
                       {{"ID_PREDMETA", subject}, {"ID_SKUPINE_PROSTOROV", room}});
        project.insert("UCITELJ_PROSTOR",
                       {{"ID_UCITELJA", zorman}, {"ID_SKUPINE_PROSTOROV", room}});
        project.insert("UCITELJ_PREDMET", {{"ID_UCITELJA", zorman}, {"ID_PREDMETA", subject}});
    }

    // A program of the unit with SUBQ in turn I (on its own and in the group SGQ), taught by
    // Zorman in RMQ; Pirnat is in the unit and the subject.
    void arrangement() {
        program = school.program("GIM", "Gymnasium");
        school.programRow(program, subject, S::kTurnI, 4, 1);
        school.programRow(program, school.subjectGroup("SGQ", {subject}), S::kTurnI, 1, 1);
        school.follows(program, unit);
        school.unitGroup("UG1", {unit});
        member = school.ownMember(subject);
        school.placement(unit, program, subject, member, subject, S::kTurnI, zorman, room);
        // The mentor stands in the headings of the printed forms only, which their files
        // leave out: not one of the names.
        school.unitInArrangement(unit, 1, project.teacher("MEN", "Mia", "", "Mentor"));
        pirnat = school.student("STQ1", "Pirnat", "Tina");
        pirnatInUnit = school.inUnit(pirnat, unit);
        school.inSubject(pirnat, unit, program, member, S::kTurnI);
    }

    // The set ARTSETQ offers ELQ and ELR to the unit; Pirnat chose both and has ELQ.
    void electives() {
        const int set = school.electiveSet("ARTSETQ", {unit});
        const int elective = school.program("IZB", "", 0, set);
        const int group = school.subjectGroup("ARTG", {}, elective);
        for (const QString& label : {"ELQ", "ELR"}) {
            const int s = project.subject(label);
            const int offered = school.setSubject(set, s, 5);
            const int m = school.member(group, s, {}, offered);
            school.choice(pirnatInUnit, offered, "I");
            if (label == "ELQ") school.inSubject(pirnat, unit, elective, m, S::kTurnI);
        }
        school.programRow(elective, group, S::kTurnI, 2, 1);
        school.follows(elective, school.unitGroup("ART1", {unit}, elective));
    }

    // Wednesday 5 November 2025: Zorman is away at 1 and 2 and Smolej takes his lesson of
    // U7Q at 1 (whose room RMQ is taken too); U7Q is away at 5, which frees Smolej.
    void day() {
        const int lesson = project.lesson(project.row(zorman, unit, subject), 3, 1, room);
        project.lesson(project.row(smolej, unit, subject), 3, 5);
        project.teacherAbsence(zorman, kReportDay, 1, 2);
        project.roomAbsence(room, kReportDay, 1, 1);
        project.unitAbsence(unit, kReportDay, 5, 5);
        project.substitution(kReportDay, lesson, smolej, subject, 0);
        project.holiday(D(2025, 12, 24), D(2026, 1, 2), "Feastq");
    }

    // The objects a page's list would hold chosen.
    QStringList chosen(int page) const {
        const auto ids = [](std::initializer_list<int> list) {
            QStringList out{QString()};
            for (int id : list) out << QString::number(id);
            return out;
        };
        switch (page) {
            case kPageStudentsOfGroup:
                return {QString(), QStringList{QString::number(member), QString::number(unit),
                                               QString::number(program), QString::number(S::kTurnI)}
                                       .join('.')};
            case kPageRealizationTeachers:
            case kPageAbsencesTeachers:
                return ids({zorman});
            case kPageAbsencesRooms:
                return ids({room});
            default:
                return ids({unit});
        }
    }

    // The page's report for the output type, built as the report window builds it.
    void build(int page, int buttonType) {
        printing::BeginReport(false, false);
        db::Connection& conn = project.db();
        BuildBasicLists(conn, page, buttonType, "school.plr");
        CalendarReportInput day;
        day.pageId = page;
        day.from = D(2025, 9, 1);
        day.to = D(2026, 6, 30);
        day.reportDate = kReportDay;
        ResolveReportDate(conn, calendar::ReadTurnList(conn), kReportDay, day.resolution);
        day.projectFileName = "school.plr";
        BuildCalendarReports(conn, day);
        if (IsArrangementReportPage(page)) {
            ArrangementReportRequest request;
            request.chosenIds = chosen(page);
            request.individualStudents = true;
            request.reportTable = &table;
            school.build(request, page, buttonType);
        }
        RealizationInput period;
        period.pageId = page;
        period.from = D(2025, 11, 3);
        period.to = D(2025, 11, 7);
        period.turns = calendar::ReadTurnList(conn);
        period.chosenIds = chosen(page);
        period.projectFileName = "school.plr";
        BuildRealizationReports(conn, period, table);
    }

    static QString fileText(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? text::fromCp1250(file.readAll()) : QString();
    }

    ReportSchool project;
    ArrangementSchool school{project};
    printing::ReportArray table;
    dd::test::TempDir dir;
    int zorman = 0, smolej = 0, unit = 0, subject = 0, room = 0, program = 0, member = 0,
        pirnat = 0, pirnatInUnit = 0;
};

TEST_F(ReportFilesTest, EveryFileOfAPageHoldsTheRowsOfItsPrintedDocument) {
    const struct {
        const char* name;
        int buttonType;
        core::Outcome (*write)(const QString&);
    } formats[] = {{"report.csv", core::kBtnCsv, printing::ExportCsv},
                   {"report.html", core::kBtnHtml, printing::ExportHtml},
                   {"report.xml", core::kBtnXml, printing::ExportXml}};
    int pages = 0;
    for (int page = 0; page < core::kPageIdCount; ++page) {
        if (!IsReportPage(page)) continue;
        ++pages;
        SCOPED_TRACE(page);
        build(page, core::kBtnPrint);
        const QMap<QString, int> printed = namesInDocument();
        int rows = 0;
        for (int n : printed) rows += n;
        EXPECT_GT(rows, 0) << "the school gives the page no rows";
        for (const auto& format : formats) {
            SCOPED_TRACE(format.name);
            build(page, format.buttonType);
            const QString path = dir.file(QString::fromLatin1(format.name));
            const core::Outcome answer = format.write(path);
            EXPECT_TRUE(answer.stored());
            EXPECT_EQ(answer.text, "Export is finished.");
            const QString text = fileText(path);
            for (const QString& name : kNames)
                EXPECT_EQ(occurrences(text, name), printed.value(name)) << name.toStdString();
        }
    }
    EXPECT_EQ(pages, 39);
}

}  // namespace
}  // namespace dd::reports::test
