// The record sources of the printouts over a chosen set, at the example school and at a large
// one: the students' timetables (page 97, one a page) of 300, 1,000 and 3,000 students, from
// the record source to the built document, and the printed marks of the teachers' timetables
// (page 96) of a quarter, a half and all of the teachers.
//
// Each school is written by the example generator (the example school: medium, 744 lessons;
// the large school: large --scale 5, about 7,200 lessons), every lesson placed in the
// timetable (a simple round of the week: the record sources read lessons, whatever their
// periods), and given the same 3,000 students spread over its units. Each line gives the
// processor time of the process, the best of --runs R runs (3 unless given):
//
//   <school> students <n>: <ms> ms, <us> us a student
//   <school> marks of <n> teachers: <ms> ms, <us> us a teacher
//
// and at the end the large school's cost per student against the example school's (target:
// at most 2) and the time of all teachers' marks against a quarter's (target: at most 4, the
// marks linear in the objects; one statement per object, each reading the timetable's
// lessons, would make it 4 times the lessons' growth). --plans prints the statements whose query plan
// scans a whole table. --scale N makes the large school N times the large size (5 unless
// given). --memory measures instead, at the large school, three runs of the 3,000 students'
// timetables as the printout page runs them (record source and document, layout, print onto
// the recording surface, and the release that ends the run), with the peak memory of the
// process after each: a run that gives its document back leaves the next no higher peak
// (target: the third within a tenth of the first).
//
//   bench_printout_sources [--runs R] [--scale N] [--plans] [--memory]

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "PlanWatch.h"
#include "core/MBaza.h"
#include "examples/ExampleSchool.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/TimetableBuilder.h"
#include "printing/TimetablePrintouts.h"
#include "printing/ui/ReportPrinter.h"

namespace {

using namespace dd::printing;

constexpr int kStudents = 3000;
const int kStudentCounts[] = {300, 1000, 3000};

// Every lesson of the arrangement placed: as many rows of TERMINI as the program line has
// periods, over the five days and the periods 1 to 8 in turn, in a room of the row's group.
void placeLessons(dd::db::Connection& conn, const dd::examples::ExampleIds& ids) {
    dd::db::Transaction tx(conn);
    conn.execute(
        "INSERT INTO TERMINI (ID_URNIKA, ID_RAZPOREDA, ID_PROSTORA, DAN, URA, ID_TURNUSA)"
        " WITH RECURSIVE N(K) AS (SELECT 1 UNION ALL SELECT K + 1 FROM N WHERE K < 40),"
        " LESSONS AS (SELECT R.ID AS ID, N.K AS K,"
        " (SELECT MIN(S.ID_PROSTORA) FROM PROSTORI_V_SKUPINI S"
        "  WHERE S.ID_SKUPINE = R.ID_SKUPINE_PROSTOROV) AS ROOM"
        " FROM RAZPORED R JOIN PREDMETI_V_PROGRAMU P ON P.ID_PROGRAMA = R.ID_PROGRAMA"
        " AND P.ID_SKUPINE_PREDMETOV = R.ID_SKUPINE_PREDMETOV AND P.ID_TURNUSA = R.ID_TURNUSA"
        " JOIN N ON N.K <= P.STEVILO_UR WHERE R.ID_PREDMETNIKA = ?)"
        " SELECT ?, ID, ROOM, 1 + (ID + K) % 5, 1 + (ID * 7 + K) % 8, ? FROM LESSONS",
        QVariantList{ids.ArrangementId, ids.TimetableId, ids.TurnId});
    tx.commit();
}

// The same students at every school: student k in unit k modulo the units.
void addStudents(dd::db::Connection& conn, const dd::examples::ExampleIds& ids) {
    std::vector<int> units;
    dd::db::Recordset rs;
    dd::core::OpenRecordset(rs, "SELECT ID FROM ODDELKI ORDER BY ID", &conn);
    for (; !rs.eof(); rs.moveNext()) units.push_back(rs.value("ID").toInt());
    dd::db::Transaction tx(conn);
    for (int k = 1; k <= kStudents; ++k) {
        conn.execute("INSERT INTO KSV_UCENEC (ID, OZNAKA, PRIIMEK, IME) VALUES (?, ?, ?, ?)",
                     {k, QString("S%1").arg(k, 5, 10, QChar('0')), QString("Surname %1").arg(k),
                      QString("Name %1").arg(k % 97)});
        conn.execute(
            "INSERT INTO KSV_UCENCI_ODDELKA (ID, ID_UCENCA, ID_ODDELKA, ID_PREDMETNIKA)"
            " VALUES (?, ?, ?, ?)",
            {k, k, units[size_t(k) % units.size()], ids.ArrangementId});
    }
    tx.commit();
}

double cpuMs(const std::function<void()>& work, int runs) {
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        const std::clock_t start = std::clock();
        work();
        const double ms = 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
        best = run == 0 ? ms : std::min(best, ms);
    }
    return best;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Three runs of one print, each ended as the printout page ends it.
void runMemory(const PrintoutOptions& options) {
    ChosenIds chosen{0};
    for (int k = 1; k <= kStudents; ++k) chosen << k;
    double first = 0;
    for (int run = 1; run <= 3; ++run) {
        PrintStudentTimetables(options, chosen);
        PageState().PageCount = CountPages();
        if (!PrintDocument()) std::printf("printing failed\n");
        ReleasePrintedReport();
        const double peak = peakMegabytes();
        if (run == 1) first = peak;
        std::printf("memory: run %d of %d students, peak %.0f MB (%.2f times the first)\n", run,
                    kStudents, peak, peak / first);
    }
}

struct Costs {
    std::map<int, double> perStudent;  // us, by students
    std::map<int, double> perTeacher;  // us, by teachers
};

Costs measure(const char* name, dd::examples::SchoolSize size, int scale, int runs, bool plans,
              bool memory = false) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QString("%1.plr").arg(name));
    const dd::examples::ExampleIds ids = dd::examples::CreateExampleProject(path, size, 1, scale);
    dd::db::Connection& conn = dd::core::ProjectConnection();
    dd::core::OpenConnection(conn, path, true);
    placeLessons(conn, ids);
    addStudents(conn, ids);
    dd::core::CurrentContext& c = dd::core::current();
    c.arrangementId = ids.ArrangementId;
    c.timetableId = ids.TimetableId;
    c.turnId = ids.TurnId;
    const int lessons = conn.scalar("SELECT COUNT(*) FROM TERMINI").toInt();
    std::printf("%s: %d units, %d lessons, %d students\n", name, ids.Units, lessons, kStudents);

    PrintoutOptions options;
    for (int p = 0; p <= 15; ++p) {
        options.periodNames << QString::number(p);
        options.periodLabels << QString::number(p);
    }
    options.box[2] = true;  // one a page
    options.box[4] = true;  // teachers
    if (memory) {
        runMemory(options);
        dd::core::CloseConnection(conn);
        return {};
    }
    std::optional<dd::bench::PlanWatch> watch;
    if (plans) watch.emplace(conn);
    Costs costs;
    for (int n : kStudentCounts) {
        ChosenIds chosen{0};
        for (int k = 1; k <= n; ++k) chosen << k;
        const double ms = cpuMs([&] { PrintStudentTimetables(options, chosen); }, runs);
        costs.perStudent[n] = 1000.0 * ms / n;
        std::printf("%s students %d: %.0f ms, %.0f us a student (%zu blocks)\n", name, n, ms,
                    costs.perStudent[n], CurrentReport().Blocks.size());
    }
    std::vector<int> teachers;
    dd::db::Recordset rs;
    dd::core::OpenRecordset(rs, "SELECT ID FROM UCITELJI ORDER BY ID", &conn);
    for (; !rs.eof(); rs.moveNext()) teachers.push_back(rs.value("ID").toInt());
    for (size_t share : {size_t(4), size_t(2), size_t(1)}) {
        const int n = int(teachers.size() / share);
        ChosenIds chosen{0};
        for (int i = 0; i < n; ++i) chosen << teachers[size_t(i)];
        const double ms = cpuMs([&] { OznaciNatisnjene(conn, kPageTeachers, chosen); }, runs);
        costs.perTeacher[n] = 1000.0 * ms / n;
        std::printf("%s marks of %d teachers: %.1f ms, %.1f us a teacher\n", name, n, ms,
                    costs.perTeacher[n]);
    }
    if (watch) {
        const QStringList scans = watch->Scans();
        std::printf("%s: %lld statements scan a table\n", name, static_cast<long long>(scans.size()));
        for (const QString& line : scans) std::printf("%s\n", qPrintable(line));
    }
    watch.reset();
    dd::core::CloseConnection(conn);
    return costs;
}

// Takes "--name value" or the flag "--name" out of the arguments.
QString takeOption(int& argc, char** argv, const char* name, const QString& fallback,
                   bool flag = false) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0 || (!flag && i + 1 >= argc)) continue;
        const QString value = flag ? QStringLiteral("1") : QString::fromLocal8Bit(argv[i + 1]);
        const int taken = flag ? 1 : 2;
        for (int j = i; j + taken < argc; ++j) argv[j] = argv[j + taken];
        argc -= taken;
        return value;
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = std::max(1, takeOption(argc, argv, "--runs", "3").toInt());
    const int scale = std::max(1, takeOption(argc, argv, "--scale", "5").toInt());
    const bool plans = !takeOption(argc, argv, "--plans", QString(), true).isEmpty();
    const bool memory = !takeOption(argc, argv, "--memory", QString(), true).isEmpty();
    QCoreApplication app(argc, argv);
    InitReportStyles();
    RecordingSurface printer{11000, 15800, "A4"};
    printer.setRecording(false);
    SetReportPrinter(&printer);
    if (memory) {
        measure("large school", dd::examples::SchoolSize::Large, scale, runs, false, true);
        return 0;
    }
    const Costs example =
        measure("example school", dd::examples::SchoolSize::Medium, 1, runs, plans);
    const Costs large = measure("large school", dd::examples::SchoolSize::Large, scale, runs, plans);
    for (int n : kStudentCounts)
        std::printf("students %d: large school %.2f times the example's cost a student (at most 2)\n",
                    n, large.perStudent.at(n) / example.perStudent.at(n));
    // The time of all teachers' marks against a quarter's: 4 when the marks grow with the
    // objects, below when the statement's fixed cost weighs more.
    const auto growth = [](const std::map<int, double>& perTeacher) {
        const auto& [few, perFew] = *perTeacher.begin();
        const auto& [all, perAll] = *perTeacher.rbegin();
        return (perAll * all) / (perFew * few);
    };
    std::printf("marks: all teachers take %.2f (example) and %.2f (large) times a quarter's time"
                " (at most 4: linear in the objects)\n",
                growth(example.perTeacher), growth(large.perTeacher));
    return 0;
}
