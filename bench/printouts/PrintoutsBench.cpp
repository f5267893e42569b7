// The timetable printouts of the large school (50 units, 80 teachers, 2,000 lessons): the
// individual timetables of every unit and of every teacher, and the tabular timetable of all
// teachers, each built from the database and laid out to its page count on the recording
// surface (an A4 sheet's printable area).
//
// Then a print of N and of 10 N pages, the students' timetables one a page (N students, 300
// unless --students N; each student's week is that of a unit of the school), onto the
// recording surface: the layout the preview makes and the print of every sheet, the best of
// --runs R runs (3 unless given). It prints both times and their ratio; the print of 10 N
// pages should take at most 12 times as long as that of N (a print whose cost grew with
// the square of its pages would take 100 times). --pdf FOLDER prints the same two documents
// to PDF files in FOLDER as well, with their times and ratio.
//
//   bench_printouts [google benchmark options] [--students N] [--runs R] [--pdf FOLDER]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "LargeSchool.h"
#include "core/MBaza.h"
#include "platform/db/Recordset.h"
#include "platform/gui/Fonts.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/TimetableBuilder.h"
#include "printing/ui/PrinterSurface.h"

namespace {

using namespace dd::printing;

struct School {
    QTemporaryDir dir;
    dd::bench::LargeSchoolIds ids;
    RecordingSurface printer{11000, 15800, "A4"};
    ChosenIds units{0};
    ChosenIds teachers{0};
    PrintoutOptions options;

    School() {
        const QString path = QDir(dir.path()).filePath("large.plr");
        ids = dd::bench::WriteLargeSchool(path);
        dd::core::OpenConnection(dd::core::ProjectConnection(), path, true);
        dd::core::CurrentContext& c = dd::core::current();
        c.arrangementId = ids.ArrangementId;
        c.arrangementName = "Large";
        c.timetableId = ids.TimetableId;
        c.timetableName = "Main";
        c.turnId = ids.TurnId;
        c.turnLabel = "I";
        InitReportStyles();
        SetReportPrinter(&printer);
        dd::db::Recordset rs;
        dd::core::OpenRecordset(rs, "SELECT ID FROM ODDELKI ORDER BY ID");
        for (; !rs.eof(); rs.moveNext()) units << rs.value("ID").toInt();
        dd::core::OpenRecordset(rs, "SELECT ID FROM UCITELJI ORDER BY ID");
        for (; !rs.eof(); rs.moveNext()) teachers << rs.value("ID").toInt();
        for (int p = 0; p <= 15; ++p) {
            options.periodNames << QString::number(p);
            options.periodLabels << QString::number(p);
        }
        options.box[1] = true;  // truncate empty periods
        options.box[4] = true;  // teachers / rooms / subjects
        std::printf("school: %d lesson rows, %d units, %d teachers\n", ids.LessonRows,
                    int(units.size()) - 1, int(teachers.size()) - 1);
    }
};

School& TheSchool() {
    static School school;
    return school;
}

void report(benchmark::State& state, int pages) {
    state.counters["pages"] = pages;
    state.counters["blocks"] = double(CurrentReport().Blocks.size());
}

void BM_UnitTimetables(benchmark::State& state) {
    School& s = TheSchool();
    int pages = 0;
    for (auto _ : state) {
        PrintUnitTimetables(s.options, s.units);
        pages = CountPages();
    }
    report(state, pages);
}
BENCHMARK(BM_UnitTimetables)->Unit(benchmark::kMillisecond);

void BM_TeacherTimetables(benchmark::State& state) {
    School& s = TheSchool();
    int pages = 0;
    for (auto _ : state) {
        PrintTeacherTimetables(s.options, s.teachers);
        pages = CountPages();
    }
    report(state, pages);
}
BENCHMARK(BM_TeacherTimetables)->Unit(benchmark::kMillisecond);

void BM_TabularTeachers(benchmark::State& state) {
    School& s = TheSchool();
    int pages = 0;
    for (auto _ : state) {
        bool cancel = false;
        PrintTabularTeachers(s.options, s.teachers, cancel);
        if (cancel) state.SkipWithError("nothing chosen");
        pages = CountPages();
    }
    report(state, pages);
}
BENCHMARK(BM_TabularTeachers)->Unit(benchmark::kMillisecond);

// --- A print of N and of 10 N pages ---------------------------------------------------------

// The lessons of the units, the week each student of a unit has.
std::vector<LessonRow> unitWeeks() {
    School& s = TheSchool();
    std::vector<LessonRow> rows;
    dd::db::Recordset rs;
    dd::core::OpenRecordset(
        rs,
        "SELECT O.ID AS ID, O.OZNAKA AS OZNAKA, T.DAN AS DAN, T.URA AS URA, P.OZNAKA AS PREDMET,"
        " U.OZNAKA AS UCITELJ, R.OZNAKA AS PROSTOR, R2.ID AS VRSTICA"
        " FROM TERMINI T JOIN RAZPORED R2 ON R2.ID = T.ID_RAZPOREDA"
        " JOIN ODDELKI_V_SKUPINI S ON S.ID_SKUPINE = R2.ID_SKUPINE_ODDELKOV"
        " JOIN ODDELKI O ON O.ID = S.ID_ODDELKA"
        " LEFT JOIN PREDMETI P ON P.ID = R2.ID_PREDMETA"
        " LEFT JOIN UCITELJI U ON U.ID = R2.ID_UCITELJA"
        " LEFT JOIN PROSTORI R ON R.ID = T.ID_PROSTORA"
        " WHERE T.ID_URNIKA = " +
            QString::number(s.ids.TimetableId) + " ORDER BY O.ID, T.DAN, T.URA");
    for (; !rs.eof(); rs.moveNext()) {
        LessonRow r;
        r.objectId = rs.value("ID").toLongLong();
        r.object = rs.value("OZNAKA").toString();
        r.day = rs.value("DAN").toInt();
        r.period = rs.value("URA").toInt();
        r.subject = rs.value("PREDMET").toString();
        r.subjectGroup = r.subject;
        r.teacher = rs.value("UCITELJ").toString();
        r.room = rs.value("PROSTOR").toString();
        r.arrangementRow = rs.value("VRSTICA").toLongLong();
        rows.push_back(r);
    }
    return rows;
}

// The students' timetables, one a page, as page 97 builds them with every student chosen.
void buildStudentTimetables(int students) {
    static const std::vector<LessonRow> weeks = unitWeeks();
    std::vector<std::vector<LessonRow>> byUnit;
    for (const LessonRow& r : weeks) {
        if (byUnit.empty() || byUnit.back().front().objectId != r.objectId) byUnit.emplace_back();
        byUnit.back().push_back(r);
    }
    std::vector<LessonRow> rows;
    ChosenIds ids{0};
    for (int k = 1; k <= students; ++k) {
        for (LessonRow r : byUnit[size_t(k) % byUnit.size()]) {
            r.mentor = r.object;
            r.object = QString("Student %1 (%2)").arg(k).arg(r.object);
            r.objectId = k;
            rows.push_back(r);
        }
        ids << k;
    }
    TimetableOptions o;
    o.periodNames = TheSchool().options.periodNames;
    o.periodLabels = TheSchool().options.periodLabels;
    o.newPage = true;
    o.teachers = true;
    o.rooms = true;
    BeginReport(false, false);
    UseNormalFont();
    BuildTimetables(o, rows, ids);
}

struct PrintTime {
    int pages = 0;
    double ms = 0;
};

// The layout the preview makes and the print of every sheet, best of runs.
PrintTime timePrint(int students, int runs, DrawingSurface& printer,
                    const std::function<void()>& beforeRun = {}) {
    SetReportPrinter(&printer);
    PrintTime best;
    for (int run = 0; run < runs; ++run) {
        buildStudentTimetables(students);
        if (beforeRun) beforeRun();
        QElapsedTimer timer;
        timer.start();
        best.pages = CountPages();
        PageState().PageCount = best.pages;
        if (!PrintDocument()) std::printf("printing failed\n");
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best.ms = run == 0 ? ms : std::min(best.ms, ms);
    }
    return best;
}

void printRatio(const char* device, int students, const PrintTime& n, const PrintTime& tenN) {
    std::printf(
        "%s: %d students %d pages %.0f ms, %d students %d pages %.0f ms, ratio %.2f"
        " (at most 12)\n",
        device, students, n.pages, n.ms, 10 * students, tenN.pages, tenN.ms, tenN.ms / n.ms);
}

void runRatios(int students, int runs, const QString& pdfFolder) {
    RecordingSurface recorder{11000, 15800, "A4"};
    recorder.setRecording(false);
    const PrintTime n = timePrint(students, runs, recorder);
    const PrintTime tenN = timePrint(10 * students, runs, recorder);
    printRatio("recording surface", students, n, tenN);
    if (pdfFolder.isEmpty()) return;
    dd::gui::installFontSubstitutions();
    PrinterSurface pdf(kPdfPrinterName);
    const auto to = [&](int count) {
        return [&pdf, &pdfFolder, count] {
            pdf.setOutputFile(QDir(pdfFolder).filePath(QString("students-%1.pdf").arg(count)));
        };
    };
    const PrintTime pdfN = timePrint(students, runs, pdf, to(students));
    const PrintTime pdfTenN = timePrint(10 * students, runs, pdf, to(10 * students));
    printRatio("PDF", students, pdfN, pdfTenN);
    SetReportPrinter(&TheSchool().printer);
}

// Takes "--name value" out of the arguments google benchmark sees.
QString takeOption(int& argc, char** argv, const char* name, const QString& fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        return value;
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int students = takeOption(argc, argv, "--students", "300").toInt();
    const int runs = std::max(1, takeOption(argc, argv, "--runs", "3").toInt());
    const QString pdfFolder = takeOption(argc, argv, "--pdf", QString());
    // The PDF printer's fonts need the window system (offscreen will do).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    runRatios(std::max(1, students), runs, pdfFolder);
    benchmark::Shutdown();
    return 0;
}
