// The automatic assignment of electives, timed phase by phase, and its write-out.
//
//   bench_electives [--students 1500,3000] [--seed N] [--repeat N] [--teachers]
//                   [--max-members N] [--max-groups N]
//
// For each number of students it writes a school of its own (ElectiveSchool.h), then runs
// the assignment --repeat times on it (3 by default), each run loading the working lists
// afresh, and prints for the loading, every phase and all phases together the fastest and
// the median wall and processor times. Then it saves the last run's groups into the project
// twice, as the Save of the automatic-assignment page does (the arrangement's elective groups
// deleted and the new ones written in one transaction): the first time into an arrangement
// without elective groups, the second time over the groups of the first. Last come the result
// counts of the run and the rows written, and, for every number of students after the first,
// how many times longer its phases took than those of the first.
// --teachers turns on "Use teachers assigned to subjects"; --max-members and --max-groups set
// the page's limits (no limit by default).
// Build it with -DCMAKE_BUILD_TYPE=Release in a build folder of its own before reading times.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "ElectiveSchool.h"
#include "platform/db/Connection.h"
#include "students/ElectiveAssignment.h"
#include "students/ElectiveGroupWriter.h"

namespace {

using dd::students::AssignmentOptions;
using dd::students::AssignmentResult;
using dd::students::ElectiveAssignment;
using dd::students::ElectiveWriteSummary;

struct Settings {
    QList<int> Students{1500, 3000};
    std::uint64_t Seed = 7;
    int Repeat = 3;
    AssignmentOptions Options;
};

struct Times {
    std::vector<double> WallMs, CpuMs;
};

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double WallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Time(Times& times, const std::function<void()>& fn) {
    const double wall = WallMs();
    const double cpu = CpuMs();
    fn();
    times.CpuMs.push_back(CpuMs() - cpu);
    times.WallMs.push_back(WallMs() - wall);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

void PrintTimes(int students, const char* step, const Times& t) {
    std::printf("%8d  %-28s wall ms %9.2f (median %9.2f)  cpu ms %9.2f (median %9.2f)\n",
                students, step, Fastest(t.WallMs), Median(t.WallMs), Fastest(t.CpuMs),
                Median(t.CpuMs));
}

// The phases in order, each with the name it is printed under.
const std::vector<std::pair<const char*, std::function<void(ElectiveAssignment&)>>>& Phases() {
    static const std::vector<std::pair<const char*, std::function<void(ElectiveAssignment&)>>>
        phases = {
            {"CreateInitialGroups", [](ElectiveAssignment& r) { r.CreateInitialGroups(); }},
            {"FillMembersToMinimum", [](ElectiveAssignment& r) { r.FillMembersToMinimum(); }},
            {"FillMembersToMaximum", [](ElectiveAssignment& r) { r.FillMembersToMaximum(); }},
            {"ReachMinimumByMoving(False)",
             [](ElectiveAssignment& r) { r.ReachMinimumByMoving(false); }},
            {"ReachMinimumByMoving(True)",
             [](ElectiveAssignment& r) { r.ReachMinimumByMoving(true); }},
            {"DissolveUnderfilledMembers",
             [](ElectiveAssignment& r) { r.DissolveUnderfilledMembers(); }},
            {"FillMembersToMaximum", [](ElectiveAssignment& r) { r.FillMembersToMaximum(); }},
            {"SplitOverfilledMembers", [](ElectiveAssignment& r) { r.SplitOverfilledMembers(); }},
            {"SplitGroupsByUnits", [](ElectiveAssignment& r) { r.SplitGroupsByUnits(); }},
        };
    return phases;
}

// Runs and saves the assignment on a school of that many students; the fastest processor
// time of all phases together.
double Measure(int students, const QString& folder, const Settings& s) {
    const QString path = folder + QString("/electives-%1.plr").arg(students);
    const dd::bench::ElectiveSchoolIds ids = dd::bench::WriteElectiveSchool(path, students, s.Seed);
    dd::db::Connection conn;
    conn.open(path);

    Times load, all;
    std::vector<Times> phases(Phases().size());
    AssignmentResult result;
    std::unique_ptr<ElectiveAssignment> run;
    for (int i = 0; i < s.Repeat; ++i) {
        run = std::make_unique<ElectiveAssignment>(s.Options);
        Time(load, [&] {
            if (const dd::core::Outcome answer = run->LoadAssignmentData(conn, ids.ArrangementId);
                answer.refused()) {
                std::fprintf(stderr, "%s\n", qPrintable(answer.text));
                std::exit(1);
            }
        });
        const double wall = WallMs();
        const double cpu = CpuMs();
        for (std::size_t p = 0; p < Phases().size(); ++p) {
            Time(phases[p], [&] { Phases()[p].second(*run); });
        }
        all.WallMs.push_back(WallMs() - wall);
        all.CpuMs.push_back(CpuMs() - cpu);
        result = run->Result();
    }
    PrintTimes(students, "LoadAssignmentData", load);
    for (std::size_t p = 0; p < Phases().size(); ++p) {
        PrintTimes(students, Phases()[p].first, phases[p]);
    }
    PrintTimes(students, "all phases", all);

    Times first, again;
    ElectiveWriteSummary written;
    Time(first, [&] {
        written = dd::students::ReplaceElectiveGroups(conn, ids.ArrangementId, *run);
    });
    Time(again, [&] {
        written = dd::students::ReplaceElectiveGroups(conn, ids.ArrangementId, *run);
    });
    PrintTimes(students, "write-out (no groups before)", first);
    PrintTimes(students, "write-out (over the groups)", again);

    std::printf(
        "%8d  school: %d units, %d subjects, %d choices; result: %d groups, %d members, "
        "%d assigned subjects, %d assigned reserves, %d unassigned, %d free periods\n",
        students, ids.Units, ids.Subjects, ids.Choices, result.Groups, result.Members,
        result.AssignedSubjects, result.AssignedReserves, result.Unassigned, result.FreePeriods());
    std::printf(
        "%8d  written: %d programs, %d cycles, %d member rows, %d unit rows, %d student rows; "
        "peak %.1f MiB\n",
        students, written.Groups, written.Cycles, written.MemberRows, written.UnitRows,
        written.StudentRows, PeakMiB());
    std::fflush(stdout);
    conn.close();
    return Fastest(all.CpuMs);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: bench_electives [--students N,...] [--seed N] [--repeat N] "
                 "[--teachers] [--max-members N] [--max-groups N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    Settings s;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--teachers") {
            s.Options.UseTeachers = true;
            continue;
        }
        if (i + 1 >= args.size()) return Usage();
        const QString value = args[++i];
        bool ok = true;
        if (a == "--students") {
            s.Students.clear();
            for (const QString& n : value.split(',', Qt::SkipEmptyParts)) {
                const int students = n.toInt(&ok);
                if (!ok || students < 1) return Usage();
                s.Students.push_back(students);
            }
        } else if (a == "--seed") {
            s.Seed = value.toULongLong(&ok);
        } else if (a == "--repeat") {
            s.Repeat = value.toInt(&ok);
            ok = ok && s.Repeat >= 1;
        } else if (a == "--max-members") {
            s.Options.MaxMembers = AssignmentOptions::LimitFromField(value);
        } else if (a == "--max-groups") {
            s.Options.MaxGroups = AssignmentOptions::LimitFromField(value);
        } else {
            return Usage();
        }
        if (!ok || s.Students.isEmpty()) return Usage();
    }
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    std::vector<double> cpu;
    for (int students : s.Students) cpu.push_back(Measure(students, folder.path(), s));
    for (std::size_t i = 1; i < cpu.size(); ++i) {
        std::printf("%8d  all phases took %.2f times the processor time of %d students\n",
                    s.Students[int(i)], cpu[i] / cpu[0], s.Students[0]);
    }
    return 0;
}
