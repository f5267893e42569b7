// The automatic construction, timed round by round.
//
//   bench_construction [--sizes small,medium,large] [--scale 2,4,8] [--seed N]
//                      [--budget SECONDS] [--searches N] [--brake] [--copy]
//                      [--repeat N]
//   bench_construction --project FILE [--arrangement N] [--timetable N] [--turn N]
//                      [--seed N] [--budget SECONDS] [--searches N] [--brake] [--copy]
//                      [--repeat N]
//
// Without --project it writes the example schools (--scale N adds the large school with N
// times its grades; given alone, only the scaled schools are measured) and constructs each
// of them once; with it, any project (on a copy of the file: the first arrangement, its
// first timetable and the first real turn unless given). One construction a school, on one
// model: the preparation, then rounds one, two and three, each timed once. Every line shows
// the wall time, the processor time of the process (the machine may be shared), the share
// placed after the round and the passes of round three; the last line of a school is the
// whole construction and the process's peak memory so far.
// --budget stops round three after that many seconds, as the Finish key would; --searches
// stops it after that many searches (calls of the sink's Yield), the same point for any
// engine that searches alike, so that a stubborn school is measured on a fixed amount of work.
// --brake turns on the building brake. --copy constructs once more with round three
// copying the model at every step instead of keeping its undo log, and checks that both
// give the same timetable.
// --repeat N constructs each school N times, each on a fresh model, and prints instead of
// the lines of every run the fastest and the median processor time of each round, and of
// round three also the time per pass: a round of a few milliseconds is measured well only
// over many runs, and the fastest run is the one the other loads of the machine hurt least.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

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
    double BudgetSeconds = 0;  // 0: round three runs until it ends by itself
    long Searches = 0;         // 0: no limit on the searches of round three
    bool Brake = false;
    bool Copy = false;
    int Repeat = 1;  // constructions a school; more than one prints a summary only
};

// The processor times of the rounds over repeated constructions of one school.
struct RoundTimes {
    static constexpr std::array<const char*, 4> kNames{"round 1", "round 2", "round 3",
                                                       "construction"};
    std::array<std::vector<double>, 4> CpuMs;
    std::vector<double> PassUs;  // round three's processor time a pass, in microseconds
    int Passes = 0;
};

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Stops round three once its budget of time or searches is spent, the way the Finish key does.
class BudgetSink : public dd::timetable::ConstructionSink {
  public:
    BudgetSink(double seconds, long searches)
        : budgetMs_(static_cast<qint64>(seconds * 1000.0)), searches_(searches) {}
    void Attach(Construction* engine) { engine_ = engine; }
    void ThirdRoundStarted() override { startedMs_ = dd::sys::monotonicMs(); }
    void ThirdRoundEnded() override { startedMs_ = -1; }
    void Yield() override {
        if (startedMs_ < 0 || !engine_) return;
        if (searches_ > 0 && ++searched_ == searches_) engine_->Stop();
        if (budgetMs_ <= 0) return;
        if (dd::sys::monotonicMs() - startedMs_ >= budgetMs_) engine_->Stop();
    }

  private:
    qint64 budgetMs_;
    qint64 startedMs_ = -1;
    long searches_;
    long searched_ = 0;
    Construction* engine_ = nullptr;
};

// One construction on a fresh copy of a target's file.
class Run {
  public:
    Run(const Target& target, const QString& folder, const Settings& s, ThirdRoundRestore restore)
        : path_(folder + "/run-" + QString::fromStdString(target.Name) + ".plr"),
          sink_(s.BudgetSeconds, s.Searches) {
        QFile::remove(path_);
        QFile::copy(target.Path, path_);
        conn_.open(path_);
        ConstructionOptions options;
        options.Seed = s.Seed;
        options.Restore = restore;
        options.BuildingBrake = s.Brake;
        options.UseGeneralRooms = true;
        options.ContinueUntilStopped = true;
        engine_ =
            std::make_unique<Construction>(conn_, model_, target.ArrangementId, target.TimetableId,
                                           target.TurnId, options, &sink_);
        sink_.Attach(engine_.get());
    }
    ~Run() {
        engine_.reset();
        conn_.close();
        QFile::remove(path_);
    }
    Construction& Engine() { return *engine_; }
    double Share() const {
        const int total = engine_->TotalHours();
        return total > 0 ? 100.0 * engine_->Placed() / total : 0.0;
    }
    // The lessons on the timetable as (block, day, period, rooms...).
    std::vector<std::vector<int>> Lessons() const {
        std::vector<std::vector<int>> lessons;
        const auto& termini = model_.ModelTermini;
        for (int i = 1; i <= termini.Last(); ++i) {
            if (termini[i].Day == 0) continue;
            std::vector<int> lesson{termini[i].Block, termini[i].Day, termini[i].Period};
            for (const auto& row : termini[i].Rows) lesson.push_back(row.Room);
            lessons.push_back(std::move(lesson));
        }
        return lessons;
    }

  private:
    QString path_;
    dd::db::Connection conn_;
    TimetableModel model_;
    BudgetSink sink_;
    std::unique_ptr<Construction> engine_;
};

void PrintHeader() {
    std::printf("%-16s %-20s %10s %10s %13s %8s %7s %9s\n", "school", "round", "wall (ms)",
                "cpu (ms)", "placed", "share", "passes", "peak MiB");
}

void PrintLine(const std::string& school, const char* round, double wallMs, double cpuMs,
               Run& run) {
    Construction& c = run.Engine();
    const std::string placed = std::to_string(c.Placed()) + "/" + std::to_string(c.TotalHours());
    std::printf("%-16s %-20s %10.1f %10.1f %13s %7.2f%% %7d %9.1f\n", school.c_str(), round, wallMs,
                cpuMs, placed.c_str(), run.Share(), c.Passes(), PeakMiB());
    std::fflush(stdout);
}

// Times fn once and prints its line.
template <class Fn>
double Timed(const std::string& school, const char* round, Run& run, Fn fn, double* wallSum,
             double* cpuSum, bool quiet) {
    const qint64 wall = dd::sys::monotonicMs();
    const double cpu = CpuMs();
    fn();
    const double wallMs = static_cast<double>(dd::sys::monotonicMs() - wall);
    const double cpuMs = CpuMs() - cpu;
    if (wallSum) *wallSum += wallMs;
    if (cpuSum) *cpuSum += cpuMs;
    if (!quiet) PrintLine(school, round, wallMs, cpuMs, run);
    return cpuMs;
}

// Prepares and runs the three rounds; returns the timetable made. With times given, the
// lines are not printed but the processor times are added to them.
std::vector<std::vector<int>> Construct(const Target& t, const QString& folder, const Settings& s,
                                        ThirdRoundRestore restore, RoundTimes* times = nullptr) {
    Run run(t, folder, s, restore);
    Construction& c = run.Engine();
    const std::string name = t.Name;
    const bool copying = restore == ThirdRoundRestore::CopyModel;
    const bool quiet = times != nullptr;
    double wall = 0;
    double cpu = 0;
    Timed(
        name, "prepare", run, [&] { c.Prepare(); }, nullptr, nullptr, quiet);
    c.Begin();
    const double one = Timed(
        name, "round 1", run, [&] { c.SestaviUrnik(); }, &wall, &cpu, quiet);
    const double two = Timed(
        name, "round 2", run, [&] { c.UseGeneralRooms(); }, &wall, &cpu, quiet);
    const double three = Timed(
        name, copying ? "round 3 (copying)" : "round 3", run, [&] { c.RunThirdRound(); }, &wall,
        &cpu, quiet);
    if (!quiet) PrintLine(name, "construction", wall, cpu, run);
    if (times) {
        const std::array<double, 4> cpus{one, two, three, cpu};
        for (std::size_t i = 0; i < cpus.size(); ++i) times->CpuMs[i].push_back(cpus[i]);
        times->Passes = c.Passes();
        if (c.Passes() > 0) times->PassUs.push_back(1000.0 * three / c.Passes());
    }
    return run.Lessons();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Fastest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// Constructs a school s.Repeat times and prints the fastest and the median of each round.
void ConstructRepeatedly(const Target& t, const QString& folder, const Settings& s) {
    RoundTimes times;
    for (int i = 0; i < s.Repeat; ++i) Construct(t, folder, s, ThirdRoundRestore::UndoLog, &times);
    for (std::size_t i = 0; i < RoundTimes::kNames.size(); ++i) {
        std::printf("%-16s %-20s cpu ms fastest %9.3f  median %9.3f  (%d runs)\n", t.Name.c_str(),
                    RoundTimes::kNames[i], Fastest(times.CpuMs[i]), Median(times.CpuMs[i]),
                    s.Repeat);
    }
    std::printf("%-16s %-20s cpu us fastest %9.2f  median %9.2f  (%d passes a run)\n",
                t.Name.c_str(), "round 3 a pass", Fastest(times.PassUs), Median(times.PassUs),
                times.Passes);
    std::fflush(stdout);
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
                 "usage: bench_construction [--sizes small,medium,large] [--scale N,...] "
                 "[--seed N] [--budget SECONDS] [--searches N] [--brake] [--copy] [--repeat N]\n"
                 "       bench_construction --project FILE [--arrangement N] [--timetable N] "
                 "[--turn N] [--seed N] [--budget SECONDS] [--searches N] [--brake] [--copy] "
                 "[--repeat N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    Settings s;
    QStringList sizes;
    QList<int> scales;
    Target project;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--copy") {
            s.Copy = true;
            continue;
        }
        if (a == "--brake") {
            s.Brake = true;
            continue;
        }
        if (i + 1 >= args.size()) return Usage();
        const QString value = args[++i];
        bool ok = true;
        if (a == "--sizes") {
            sizes = value.split(',', Qt::SkipEmptyParts);
        } else if (a == "--scale") {
            for (const QString& n : value.split(',', Qt::SkipEmptyParts)) {
                const int scale = n.toInt(&ok);
                if (!ok || scale < 1) return Usage();
                scales.push_back(scale);
            }
        } else if (a == "--seed") {
            s.Seed = value.toULongLong(&ok);
        } else if (a == "--repeat") {
            s.Repeat = value.toInt(&ok);
            ok = ok && s.Repeat >= 1;
        } else if (a == "--searches") {
            s.Searches = value.toLong(&ok);
            ok = ok && s.Searches >= 1;
        } else if (a == "--budget") {
            s.BudgetSeconds = value.toDouble(&ok);
        } else if (a == "--project") {
            project.Path = value;
            project.Name = "project";
        } else if (a == "--arrangement") {
            project.ArrangementId = value.toInt(&ok);
        } else if (a == "--timetable") {
            project.TimetableId = value.toInt(&ok);
        } else if (a == "--turn") {
            project.TurnId = value.toInt(&ok);
        } else {
            return Usage();
        }
        if (!ok) return Usage();
    }
    if (sizes.isEmpty() && scales.isEmpty()) sizes = QStringList{"small", "medium", "large"};

    QTemporaryDir folder;
    std::vector<Target> targets;
    try {
        if (!project.Path.isEmpty()) {
            if (!QFile::exists(project.Path)) {
                std::fprintf(stderr, "%s does not exist\n", qPrintable(project.Path));
                return 1;
            }
            targets.push_back(project);
        } else {
            const auto add = [&](dd::examples::SchoolSize size, int scale) {
                Target t;
                t.Name = dd::examples::SizeName(size).toStdString();
                if (scale > 1) t.Name += " x" + std::to_string(scale);
                t.Path = folder.filePath(QString::fromStdString(t.Name) + ".plr");
                dd::examples::CreateExampleProject(t.Path, size, s.Seed, scale);
                targets.push_back(t);
            };
            for (const QString& name : sizes) {
                dd::examples::SchoolSize size;
                if (!dd::examples::ParseSize(name, size)) return Usage();
                add(size, 1);
            }
            for (int scale : scales) add(dd::examples::SchoolSize::Large, scale);
        }
        for (Target& t : targets) ResolveIds(t);

        std::printf(
            "seed %llu%s%s%s\n", static_cast<unsigned long long>(s.Seed),
            s.Brake ? ", building brake" : "",
            s.BudgetSeconds > 0
                ? (", round three budget " + std::to_string(s.BudgetSeconds) + " s").c_str()
                : "",
            s.Searches > 0
                ? (", round three stops after " + std::to_string(s.Searches) + " searches").c_str()
                : "");
        if (s.Repeat == 1) PrintHeader();
        for (const Target& t : targets) {
            if (s.Repeat > 1) {
                ConstructRepeatedly(t, folder.path(), s);
                continue;
            }
            const auto undo = Construct(t, folder.path(), s, ThirdRoundRestore::UndoLog);
            if (!s.Copy) continue;
            const auto copy = Construct(t, folder.path(), s, ThirdRoundRestore::CopyModel);
            std::printf("%s: undo log and copying give %s timetables\n", t.Name.c_str(),
                        undo == copy ? "the same" : "DIFFERENT");
        }
    } catch (const dd::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
