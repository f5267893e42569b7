// The automatic construction, timed round by round.
//
//   bench_construction [benchmark flags] [--sizes small,medium,large] [--seed N] [--copy]
//   bench_construction [benchmark flags] --project FILE [--arrangement N] [--timetable N]
//                      [--turn N] [--seed N] [--copy]
//
// Without --project it writes the example schools and constructs each of them; with it, any
// project (on a copy of the file: the first arrangement, its first timetable and the first
// real turn unless given). Each round is timed on its own, the earlier rounds being run
// untimed first; the counter "share" is the percentage constructed after the round.
// --copy adds round three with the model copied at every step instead of the undo log, and
// checks that both give the same timetable. A summary table follows the benchmark output.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>

#include "examples/ExampleSchool.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "timetable/Construction.h"

namespace {

using dd::timetable::Construction;
using dd::timetable::ConstructionOptions;
using dd::timetable::ThirdRoundRestore;
using dd::timetable::TimetableModel;

struct Target {
    std::string Name;
    QString Path;
    int ArrangementId = -1;
    int TimetableId = -1;
    int TurnId = -1;
};

struct Settings {
    std::uint64_t Seed = 1;
    bool Copy = false;
    QTemporaryDir Folder;
    std::vector<Target> Targets;
};

Settings& settings() {
    static Settings s;
    return s;
}

// One construction on a fresh copy of a target's file.
struct Run {
    QString Path;
    dd::db::Connection Conn;
    TimetableModel Model;
    std::unique_ptr<Construction> Engine;

    Run(const Target& target, int copyNumber, ThirdRoundRestore restore) {
        Path = settings().Folder.filePath(
            QString("%1-%2.plr").arg(target.Name.c_str()).arg(copyNumber));
        QFile::remove(Path);
        QFile::copy(target.Path, Path);
        Conn.open(Path);
        ConstructionOptions options;
        options.Seed = settings().Seed;
        options.Restore = restore;
        Engine = std::make_unique<Construction>(Conn, Model, target.ArrangementId,
                                                target.TimetableId, target.TurnId, options);
        Engine->Prepare();
        Engine->Begin();
    }
    ~Run() {
        Engine.reset();
        Conn.close();
        QFile::remove(Path);
    }
    double Share() const {
        const int total = Engine->TotalHours();
        return total > 0 ? 100.0 * Engine->Placed() / total : 0.0;
    }
};

struct Figure {
    double Ms = 0;
    double Share = 0;
    int Passes = 0;
};
std::map<std::string, Figure>& figures() {
    static std::map<std::string, Figure> f;
    return f;
}

int copies = 0;

void Record(benchmark::State& state, const std::string& key, const Run& run, qint64 started) {
    Figure& f = figures()[key];
    f.Ms = static_cast<double>(dd::sys::monotonicMs() - started);
    f.Share = run.Share();
    f.Passes = run.Engine->Passes();
    state.counters["share"] = f.Share;
    state.counters["placed"] = run.Engine->Placed();
    state.counters["total"] = run.Engine->TotalHours();
}

void RoundOne(benchmark::State& state, const Target& target) {
    for (auto _ : state) {
        state.PauseTiming();
        Run run(target, ++copies, ThirdRoundRestore::UndoLog);
        state.ResumeTiming();
        const qint64 started = dd::sys::monotonicMs();
        run.Engine->SestaviUrnik();
        state.PauseTiming();
        Record(state, target.Name + " round 1", run, started);
        state.ResumeTiming();
    }
}

void RoundTwo(benchmark::State& state, const Target& target) {
    for (auto _ : state) {
        state.PauseTiming();
        Run run(target, ++copies, ThirdRoundRestore::UndoLog);
        run.Engine->SestaviUrnik();
        state.ResumeTiming();
        const qint64 started = dd::sys::monotonicMs();
        run.Engine->UseGeneralRooms();
        state.PauseTiming();
        Record(state, target.Name + " round 2", run, started);
        state.ResumeTiming();
    }
}

// Round three after rounds one and two; returns the lessons as (block, day, period, rooms).
std::vector<std::vector<int>> RoundThreeOnce(benchmark::State* state, const Target& target,
                                             ThirdRoundRestore restore, const std::string& key) {
    Run run(target, ++copies, restore);
    run.Engine->SestaviUrnik();
    run.Engine->UseGeneralRooms();
    if (state) state->ResumeTiming();
    const qint64 started = dd::sys::monotonicMs();
    run.Engine->RunThirdRound();
    if (state) {
        state->PauseTiming();
        Record(*state, key, run, started);
        state->counters["passes"] = run.Engine->Passes();
    }
    std::vector<std::vector<int>> lessons;
    const auto& termini = run.Model.ModelTermini;
    for (int i = 1; i <= termini.Last(); ++i) {
        if (termini[i].Day == 0) continue;
        std::vector<int> lesson{termini[i].Block, termini[i].Day, termini[i].Period};
        for (const auto& row : termini[i].Rows) lesson.push_back(row.Room);
        lessons.push_back(std::move(lesson));
    }
    return lessons;
}

std::map<std::string, std::vector<std::vector<int>>>& timetables() {
    static std::map<std::string, std::vector<std::vector<int>>> t;
    return t;
}

void RoundThree(benchmark::State& state, const Target& target, ThirdRoundRestore restore) {
    const bool copying = restore == ThirdRoundRestore::CopyModel;
    const std::string key = target.Name + (copying ? " round 3 (copying)" : " round 3");
    for (auto _ : state) {
        state.PauseTiming();
        timetables()[key] = RoundThreeOnce(&state, target, restore, key);
        state.ResumeTiming();
    }
}

int FirstId(dd::db::Connection& conn, const QString& sql, const QVariantList& params = {}) {
    const QVariant v = conn.scalar(sql, params);
    return v.isNull() ? -1 : v.toInt();
}

// Fills in the ids that were not given: the first arrangement, its first timetable and the
// first turn other than 0.
void ResolveIds(Target& target) {
    dd::db::Connection conn;
    conn.open(target.Path);
    if (target.ArrangementId < 0)
        target.ArrangementId = FirstId(conn, "SELECT MIN(ID) FROM PREDMETNIKI");
    if (target.TimetableId < 0) {
        target.TimetableId = FirstId(conn, "SELECT MIN(ID) FROM URNIKI WHERE ID_PREDMETNIKA = ?",
                                     {target.ArrangementId});
    }
    if (target.TurnId < 0)
        target.TurnId = FirstId(conn, "SELECT MIN(ID) FROM TURNUSI WHERE ID <> 0");
}

int Usage() {
    std::fprintf(stderr,
                 "usage: bench_construction [--sizes small,medium,large] [--seed N] [--copy]\n"
                 "       bench_construction --project FILE [--arrangement N] [--timetable N] "
                 "[--turn N] [--seed N] [--copy]\n");
    return 2;
}

void PrintSummary() {
    std::printf("\n%-34s %12s %10s %8s\n", "school and round", "time (ms)", "share (%)", "passes");
    for (const auto& [key, f] : figures()) {
        std::printf("%-34s %12.0f %10.2f %8d\n", key.c_str(), f.Ms, f.Share, f.Passes);
    }
    for (const Target& t : settings().Targets) {
        const auto undo = timetables().find(t.Name + " round 3");
        const auto copy = timetables().find(t.Name + " round 3 (copying)");
        if (undo == timetables().end() || copy == timetables().end()) continue;
        std::printf("%s: undo log and copying give %s timetables\n", t.Name.c_str(),
                    undo->second == copy->second ? "the same" : "DIFFERENT");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    Settings& s = settings();
    QStringList sizes{"small", "medium", "large"};
    Target project;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--copy") {
            s.Copy = true;
            continue;
        }
        if (i + 1 >= args.size()) return Usage();
        const QString value = args[++i];
        if (a == "--sizes") {
            sizes = value.split(',', Qt::SkipEmptyParts);
        } else if (a == "--seed") {
            s.Seed = value.toULongLong();
        } else if (a == "--project") {
            project.Path = value;
            project.Name = "project";
        } else if (a == "--arrangement") {
            project.ArrangementId = value.toInt();
        } else if (a == "--timetable") {
            project.TimetableId = value.toInt();
        } else if (a == "--turn") {
            project.TurnId = value.toInt();
        } else {
            return Usage();
        }
    }

    try {
        if (!project.Path.isEmpty()) {
            if (!QFile::exists(project.Path)) {
                std::fprintf(stderr, "%s does not exist\n", qPrintable(project.Path));
                return 1;
            }
            s.Targets.push_back(project);
        } else {
            for (const QString& name : sizes) {
                dd::examples::SchoolSize size;
                if (!dd::examples::ParseSize(name, size)) return Usage();
                Target t;
                t.Name = name.toStdString();
                t.Path = s.Folder.filePath(name + ".plr");
                dd::examples::CreateExampleProject(t.Path, size, s.Seed);
                s.Targets.push_back(t);
            }
        }
        for (Target& t : s.Targets) ResolveIds(t);
    } catch (const dd::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }

    for (const Target& t : s.Targets) {
        benchmark::RegisterBenchmark((t.Name + "/round1").c_str(), RoundOne, t)
            ->Unit(benchmark::kMillisecond);
        // Round two takes a millisecond after a round one that it cannot time: left to
        // choose, the library would repeat that untimed round one a thousand times.
        benchmark::RegisterBenchmark((t.Name + "/round2").c_str(), RoundTwo, t)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark((t.Name + "/round3").c_str(), RoundThree, t,
                                     ThirdRoundRestore::UndoLog)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        if (s.Copy) {
            benchmark::RegisterBenchmark((t.Name + "/round3-copying").c_str(), RoundThree, t,
                                         ThirdRoundRestore::CopyModel)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    try {
        benchmark::RunSpecifiedBenchmarks();
    } catch (const dd::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
