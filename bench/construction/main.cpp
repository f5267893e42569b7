// The automatic construction, timed round by round.
//
//   bench_construction [--sizes small,medium,large] [--scale 2,4,8] [--seed N]
//                      [--budget SECONDS] [--searches N] [--brake] [--copy]
//                      [--repeat N] [--reopen] [--window]
//   bench_construction --project FILE [--arrangement N] [--timetable N] [--turn N]
//                      [--seed N] [--budget SECONDS] [--searches N] [--brake] [--copy]
//                      [--repeat N] [--reopen] [--window]
//
// Without --project it writes the example schools (--scale N adds the large school with N
// times its grades; given alone, only the scaled schools are measured) and constructs each
// of them once; with it, any project (on a copy of the file: the first arrangement, its
// first timetable and the first real turn unless given). One construction a school, on one
// model: the preparation, then rounds one, two and three, each timed once. Every line shows
// the wall time, the processor time of the process (the machine may be shared), the share
// placed after the round and the passes of round three; the line "construction" sums the
// three rounds, the line "total" the preparation and the rounds, with the process's peak
// memory so far.
// --budget stops round three after that many seconds, as the Finish key would; --searches
// stops it after that many searches (calls of the sink's Yield), the same point for any
// engine that searches alike, so that a stubborn school is measured on a fixed amount of work.
// --brake turns on the building brake. --copy constructs once more with round three
// copying the model at every step instead of keeping its undo log, and checks that both
// give the same timetable.
// --repeat N constructs each school N times, each on a fresh model, and prints instead of
// the lines of every run the fastest and the median processor time of each step, and of
// round three also the time per pass: a round of a few milliseconds is measured well only
// over many runs, and the fastest run is the one the other loads of the machine hurt least.
// The N constructions run one after the other on one open project, as the planner presses
// Construct again on the project he keeps open; the line "prepare, first" gives the
// preparation of the first of them, which prepares every query of the load anew. --reopen
// makes each of them the first: each runs on a fresh copy of the file, opened anew.
// --window runs the same construction through the construction page (offscreen): the page
// prepares it, and the rounds report to the page as they do for the planner (the progress
// bar, the yield to the message loop, the third round's progress window and its timer), on a
// main window disabled as a press of Construct disables it, so that the window's cost can be
// read beside the bare rounds. With --budget, Finish is pressed on the progress window when
// the budget is spent, and the line "finish" tells how long after that moment round three
// had stopped.

#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "controls/VoComndBar.h"
#include "core/Context.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "examples/ExampleSchool.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/gui/Fonts.h"
#include "platform/sys/Clock.h"
#include "shell/WindowHelpers.h"
#include "timetable/Construction.h"
#include "timetable/ui/FAvtomatskoTretjiKrog.h"
#include "timetable/ui/FUrnikAvtomatsko.h"

namespace {

using dd::timetable::Construction;
using dd::timetable::ConstructionOptions;
using dd::timetable::ConstructionSink;
using dd::timetable::ThirdRoundRestore;
using dd::timetable::TimetableModel;
using dd::timetable::ui::FUrnikAvtomatsko;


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
    bool Window = false;
    int Repeat = 1;  // constructions a school; more than one prints a summary only
    bool Reopen = false;  // repeated constructions each on a fresh copy, opened anew
};

// The processor times of the steps over repeated constructions of one school.
struct RoundTimes {
    static constexpr std::array<const char*, 6> kNames{"prepare", "round 1",      "round 2",
                                                       "round 3", "construction", "total"};
    std::array<std::vector<double>, 6> CpuMs;
    std::vector<double> PassUs;    // round three's processor time a pass, in microseconds
    std::vector<double> FinishMs;  // how long after Finish was due round three stopped
    double FirstPrepareMs = -1;    // the preparation of the first construction after opening
    int Passes = 0;
};

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double WallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Stops round three once its budget of searches is spent, and of time too unless the
// Finish key does that (--window).
class BudgetSink : public ConstructionSink {
  public:
    BudgetSink(double seconds, long searches, bool byTime)
        : budgetMs_(byTime ? static_cast<qint64>(seconds * 1000.0) : 0), searches_(searches) {}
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

// The construction page on a host window with the shared command bar, as the program
// shows it; one for the whole benchmark. The host stands for the main window.
class Window {
  public:
    Window() {
        dd::shell::ui::SetMainWindow(&host_);
        dd::controls::SetCommandBar(&bar_);
        host_.resize(15000 / 15, 9400 / 15);
        bar_.setParent(&host_);
        bar_.setGeometry(0, 7800 / 15, host_.width(), 1270 / 15);
        page_ = new FUrnikAvtomatsko(&host_);
        page_->setGeometry(0, 0, host_.width(), 7800 / 15);
        host_.show();
    }
    ~Window() {
        delete page_;
        dd::controls::SetCommandBar(nullptr);
        dd::shell::ui::SetMainWindow(nullptr);
    }
    FUrnikAvtomatsko& Page() { return *page_; }
    // A press of Construct shows the busy pointer, which lets the event loop run once if it
    // is due, and disables the main window while the preparation and the rounds run (round
    // three enables it again but for the page); both end when the press is over.
    void Constructing(bool on) {
        if (on) dd::core::SetBusy(true);
        host_.setEnabled(!on);
        if (!on) dd::core::SetBusy(false);
    }

  private:
    QWidget host_;
    dd::controls::VoComndBar bar_;
    FUrnikAvtomatsko* page_ = nullptr;
};

// Reports to the construction page and to the budget; with a time budget, presses Finish on
// the progress window when it is spent and notes when that was.
class WindowSink : public ConstructionSink {
  public:
    WindowSink(FUrnikAvtomatsko& page, BudgetSink& budget, double seconds)
        : page_(page), budget_(budget), budgetMs_(static_cast<int>(seconds * 1000.0)) {
        finish_.setSingleShot(true);
        finish_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&finish_, &QTimer::timeout, [this] { PressFinish(); });
    }
    void ShowProgress(int value, int total) override { page_.Sink().ShowProgress(value, total); }
    void Yield() override {
        page_.Sink().Yield();
        budget_.Yield();
    }
    void ThirdRoundStarted() override {
        page_.Sink().ThirdRoundStarted();
        budget_.ThirdRoundStarted();
        if (budgetMs_ <= 0) return;
        dueMs_ = WallMs() + budgetMs_;
        finish_.start(budgetMs_);
    }
    void ThirdRoundEnded() override {
        finish_.stop();
        endedMs_ = WallMs();
        budget_.ThirdRoundEnded();
        page_.Sink().ThirdRoundEnded();
    }
    // How long after Finish was due round three stopped; negative when it ended before.
    double FinishLatencyMs() const { return dueMs_ > 0 ? endedMs_ - dueMs_ : -1; }
    bool FinishPressed() const { return pressed_; }

  private:
    void PressFinish() {
        dd::timetable::ui::FAvtomatskoTretjiKrog* window = page_.ProgressWindow();
        if (!window) return;
        pressed_ = true;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &key);
    }

    FUrnikAvtomatsko& page_;
    BudgetSink& budget_;
    int budgetMs_;
    QTimer finish_;
    double dueMs_ = 0;
    double endedMs_ = 0;
    bool pressed_ = false;
};

ConstructionOptions OptionsOf(const Settings& s, ThirdRoundRestore restore) {
    ConstructionOptions options;
    options.Seed = s.Seed;
    options.Restore = restore;
    options.BuildingBrake = s.Brake;
    options.UseGeneralRooms = true;
    options.ContinueUntilStopped = true;
    return options;
}

// A fresh copy of a target's file, open as the planner keeps a project open between
// constructions: with a window as the program's project, else on a connection of its own.
// The constructions do not save, so every one on it starts from the same rows.
class Project {
  public:
    Project(const Target& target, const QString& folder, bool window)
        : path_(folder + "/run-" + QString::fromStdString(target.Name) + ".plr"), window_(window) {
        QFile::remove(path_);
        QFile::copy(target.Path, path_);
        if (window_)
            dd::core::OpenConnection(dd::core::ProjectConnection(), path_, true);
        else
            conn_.open(path_);
    }
    ~Project() {
        if (window_) dd::core::CloseConnection(dd::core::ProjectConnection());
        conn_.close();
        QFile::remove(path_);
    }
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;
    dd::db::Connection& Connection() { return window_ ? dd::core::ProjectConnection() : conn_; }
    // Whether the construction page has been shown on this project (with a window).
    bool PageShown() const { return pageShown_; }
    void SetPageShown() { pageShown_ = true; }

  private:
    QString path_;
    bool window_;
    bool pageShown_ = false;
    dd::db::Connection conn_;
};

// One construction on an open project: on a model of its own, or (with a window) on the
// page's.
class Run {
  public:
    Run(const Target& target, Project& project, const Settings& s, ThirdRoundRestore restore,
        Window* window)
        : target_(target),
          project_(project),
          options_(OptionsOf(s, restore)),
          window_(window),
          budget_(s.BudgetSeconds, s.Searches, window == nullptr) {
        if (window_) {
            windowSink_ = std::make_unique<WindowSink>(window_->Page(), budget_, s.BudgetSeconds);
            return;
        }
        engine_ = std::make_unique<Construction>(project.Connection(), model_,
                                                 target.ArrangementId, target.TimetableId,
                                                 target.TurnId, options_, &budget_);
        budget_.Attach(engine_.get());
    }
    ~Run() {
        engine_.reset();
        if (window_) window_->Constructing(false);
    }
    // With a window: shows the page on the open project the first time, as the planner
    // opens it once and presses Construct on it again and again; the page then stands
    // painted and idle until the press starts.
    void Open() {
        if (!window_) return;
        if (!project_.PageShown()) {
            dd::core::current() = {target_.ArrangementId, {}, target_.TimetableId, {},
                                   target_.TurnId,        {}};
            window_->Page().PrikaziForm(dd::core::page::kAutomatic);
            project_.SetPageShown();
        }
        Idle();
        window_->Constructing(true);
    }
    // Loads the model and builds the frames (through the page with a window).
    void Prepare() {
        if (!window_) {
            engine_->Prepare();
            return;
        }
        window_->Page().PripraviZaSestavljanje();
    }
    // Hands the engine the options; with a window the rounds follow the preparation at once,
    // as they do in the press.
    void Ready() {
        if (!window_) return;
        Construction* engine = window_->Page().Engine();
        engine->SetOptions(options_);
        engine->SetSink(windowSink_.get());
        budget_.Attach(engine);
    }
    Construction& Engine() { return window_ ? *window_->Page().Engine() : *engine_; }
    const WindowSink* Sink() const { return windowSink_.get(); }
    double Share() {
        const int total = Engine().TotalHours();
        return total > 0 ? 100.0 * Engine().Placed() / total : 0.0;
    }
    // The lessons on the timetable as (block, day, period, rooms...).
    std::vector<std::vector<int>> Lessons() {
        std::vector<std::vector<int>> lessons;
        const auto& termini = Engine().Model().ModelTermini;
        for (int i = 1; i <= termini.Last(); ++i) {
            if (termini[i].Day == 0) continue;
            std::vector<int> lesson{termini[i].Block, termini[i].Day, termini[i].Period};
            for (const auto& row : termini[i].Rows) lesson.push_back(row.Room);
            lessons.push_back(std::move(lesson));
        }
        return lessons;
    }

  private:
    static void Idle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    Target target_;
    Project& project_;
    ConstructionOptions options_;
    Window* window_;
    TimetableModel model_;
    BudgetSink budget_;
    std::unique_ptr<WindowSink> windowSink_;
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

// Wall and processor time of a step.
struct Times {
    double Wall = 0;
    double Cpu = 0;
    Times& operator+=(const Times& t) {
        Wall += t.Wall;
        Cpu += t.Cpu;
        return *this;
    }
};

template <class Fn>
Times Timed(Fn fn) {
    const double wall = WallMs();
    const double cpu = CpuMs();
    fn();
    return {WallMs() - wall, CpuMs() - cpu};
}

// Prepares and runs the three rounds on the project given, else on a fresh copy of the
// target's file; returns the timetable made. With times given, the lines are not printed
// but the processor times are added to them.
std::vector<std::vector<int>> Construct(const Target& t, const QString& folder, const Settings& s,
                                        ThirdRoundRestore restore, Window* window,
                                        RoundTimes* times = nullptr, Project* open = nullptr) {
    std::unique_ptr<Project> fresh;
    if (!open) {
        fresh = std::make_unique<Project>(t, folder, window != nullptr);
        open = fresh.get();
    }
    Run run(t, *open, s, restore, window);
    const std::string name = t.Name;
    const bool copying = restore == ThirdRoundRestore::CopyModel;
    const bool quiet = times != nullptr;
    const auto print = [&](const char* round, const Times& step) {
        if (!quiet) PrintLine(name, round, step.Wall, step.Cpu, run);
    };

    run.Open();
    const Times prepare = Timed([&] { run.Prepare(); });
    print("prepare", prepare);
    run.Ready();
    Construction& c = run.Engine();
    c.Begin();
    const Times one = Timed([&] { c.SestaviUrnik(); });
    print("round 1", one);
    const Times two = Timed([&] { c.UseGeneralRooms(); });
    print("round 2", two);
    const Times three = Timed([&] { c.RunThirdRound(); });
    print(copying ? "round 3 (copying)" : "round 3", three);
    Times rounds = one;
    rounds += two;
    rounds += three;
    print("construction", rounds);
    Times total = prepare;
    total += rounds;
    print("total", total);
    const WindowSink* sink = run.Sink();
    const bool finished = sink && sink->FinishPressed();
    if (finished && !quiet) {
        std::printf("%-16s %-20s round three stopped %.1f ms after Finish was due\n", name.c_str(),
                    "finish", sink->FinishLatencyMs());
    }
    if (times) {
        const std::array<double, 6> cpus{prepare.Cpu, one.Cpu,    two.Cpu,
                                         three.Cpu,   rounds.Cpu, total.Cpu};
        for (std::size_t i = 0; i < cpus.size(); ++i) times->CpuMs[i].push_back(cpus[i]);
        if (times->FirstPrepareMs < 0) times->FirstPrepareMs = prepare.Cpu;
        times->Passes = c.Passes();
        if (c.Passes() > 0) times->PassUs.push_back(1000.0 * three.Cpu / c.Passes());
        if (finished) times->FinishMs.push_back(sink->FinishLatencyMs());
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

// Constructs a school s.Repeat times, one construction after the other on one open project
// as the planner's presses of Construct do (with --reopen each on a fresh copy opened anew),
// and prints the fastest and the median of each step.
void ConstructRepeatedly(const Target& t, const QString& folder, const Settings& s,
                         Window* window) {
    RoundTimes times;
    std::unique_ptr<Project> open;
    if (!s.Reopen) open = std::make_unique<Project>(t, folder, window != nullptr);
    for (int i = 0; i < s.Repeat; ++i)
        Construct(t, folder, s, ThirdRoundRestore::UndoLog, window, &times, open.get());
    std::printf("%-16s %-20s cpu ms %9.3f  (the first construction after opening)\n",
                t.Name.c_str(), "prepare, first", times.FirstPrepareMs);
    for (std::size_t i = 0; i < RoundTimes::kNames.size(); ++i) {
        std::printf("%-16s %-20s cpu ms fastest %9.3f  median %9.3f  (%d runs)\n", t.Name.c_str(),
                    RoundTimes::kNames[i], Fastest(times.CpuMs[i]), Median(times.CpuMs[i]),
                    s.Repeat);
    }
    std::printf("%-16s %-20s cpu us fastest %9.2f  median %9.2f  (%d passes a run)\n",
                t.Name.c_str(), "round 3 a pass", Fastest(times.PassUs), Median(times.PassUs),
                times.Passes);
    if (!times.FinishMs.empty()) {
        std::printf("%-16s %-20s wall ms after Finish: median %.1f, longest %.1f\n",
                    t.Name.c_str(), "finish", Median(times.FinishMs),
                    *std::max_element(times.FinishMs.begin(), times.FinishMs.end()));
    }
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
                 "[--seed N] [--budget SECONDS] [--searches N] [--brake] [--copy] [--repeat N] "
                 "[--reopen] [--window]\n"
                 "       bench_construction --project FILE [--arrangement N] [--timetable N] "
                 "[--turn N] [--seed N] [--budget SECONDS] [--searches N] [--brake] [--copy] "
                 "[--repeat N] [--reopen] [--window]\n");
    return 2;
}

bool WindowAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // The page needs the widgets; without a display it shows on the offscreen platform.
    const bool window = WindowAsked(argc, argv);
    if (window && qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (window) {
        app = std::make_unique<QApplication>(argc, argv);
        dd::gui::installFontSubstitutions();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const QStringList args = app->arguments().mid(1);
    Settings s;
    s.Window = window;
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
        if (a == "--window") continue;
        if (a == "--reopen") {
            s.Reopen = true;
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
    std::unique_ptr<Window> page;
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
        if (window) page = std::make_unique<Window>();

        std::printf(
            "seed %llu%s%s%s%s\n", static_cast<unsigned long long>(s.Seed),
            s.Brake ? ", building brake" : "",
            s.BudgetSeconds > 0
                ? (", round three budget " + std::to_string(s.BudgetSeconds) + " s").c_str()
                : "",
            s.Searches > 0
                ? (", round three stops after " + std::to_string(s.Searches) + " searches").c_str()
                : "",
            window ? ", through the construction page" : "");
        if (s.Repeat == 1) PrintHeader();
        for (const Target& t : targets) {
            if (s.Repeat > 1) {
                ConstructRepeatedly(t, folder.path(), s, page.get());
                continue;
            }
            const auto undo =
                Construct(t, folder.path(), s, ThirdRoundRestore::UndoLog, page.get());
            if (!s.Copy) continue;
            const auto copy =
                Construct(t, folder.path(), s, ThirdRoundRestore::CopyModel, page.get());
            std::printf("%s: undo log and copying give %s timetables\n", t.Name.c_str(),
                        undo == copy ? "the same" : "DIFFERENT");
        }
    } catch (const dd::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
