// What opening a project costs before its data is read: SQLite's quick check alone, and the
// whole examination of the file (open, the project's tables, quick check, version), on the
// example schools.
//
//   bench_project_open [benchmark flags]

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

#include "core/ProjectFiles.h"
#include "examples/ExampleSchool.h"
#include "platform/db/Connection.h"

namespace {

using dd::examples::SchoolSize;

// One file a size for the whole run.
const QString& School(SchoolSize size) {
    static QTemporaryDir dir;
    static std::map<SchoolSize, QString> paths;
    auto it = paths.find(size);
    if (it != paths.end()) return it->second;
    const QString path = dir.filePath(dd::examples::SizeName(size) + ".plr");
    dd::examples::CreateExampleProject(path, size, 1);
    return paths.emplace(size, path).first->second;
}

void BM_QuickCheck(benchmark::State& state) {
    const QString& path = School(SchoolSize(state.range(0)));
    dd::db::Connection c;
    c.open(path);
    for (auto _ : state) benchmark::DoNotOptimize(c.scalar("PRAGMA quick_check(1)"));
    state.counters["KiB"] = double(QFileInfo(path).size()) / 1024.0;
    state.SetLabel(dd::examples::SizeName(SchoolSize(state.range(0))).toStdString());
}
BENCHMARK(BM_QuickCheck)
    ->Arg(int(SchoolSize::Small))
    ->Arg(int(SchoolSize::Medium))
    ->Arg(int(SchoolSize::Large))
    ->Unit(benchmark::kMillisecond);

void BM_ExamineDatabaseFile(benchmark::State& state) {
    const QString& path = School(SchoolSize(state.range(0)));
    for (auto _ : state) {
        dd::db::Connection c;
        benchmark::DoNotOptimize(dd::core::ExamineDatabaseFile(c, path));
    }
    state.SetLabel(dd::examples::SizeName(SchoolSize(state.range(0))).toStdString());
}
BENCHMARK(BM_ExamineDatabaseFile)
    ->Arg(int(SchoolSize::Small))
    ->Arg(int(SchoolSize::Large))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
