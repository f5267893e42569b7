// Loading a large school's timetable into the model, and the obstruction test of the board
// over all 80 cells for every block.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "LargeSchool.h"
#include "platform/db/Connection.h"
#include "timetable/Occupancy.h"
#include "timetable/TimetableLoader.h"

namespace {

using namespace dd::timetable;

// Writes the data file once at construction. dir is declared before path because members are built
// in declaration order and path is made from dir.path(). QTemporaryDir removes the directory when
// the object is destroyed, so the object must outlive its connections.
struct School {
    QTemporaryDir dir;
    QString path;
    dd::bench::LargeSchoolIds ids;
    School() : path(QDir(dir.path()).filePath("large.plr")) {
        ids = dd::bench::WriteLargeSchool(path);
        std::printf("school: %d lessons, %d lesson rows\n", ids.Lessons, ids.LessonRows);
    }
    LoadContext Context() const {
        LoadContext c;
        c.ArrangementId = ids.ArrangementId;
        c.TimetableId = ids.TimetableId;
        c.TurnId = ids.TurnId;
        return c;
    }
};

// The function-local static writes the file on the first call and hands both benchmarks the same
// one. Each calls this before its timed loop, so the writing is not measured.
School& TheSchool() {
    static School school;
    return school;
}

// Connection and model are made once, outside the timed loop, so from the second iteration on a
// load goes into a model that is already filled.
void BM_LoadTimetable(benchmark::State& state) {
    School& school = TheSchool();
    dd::db::Connection conn;
    conn.open(school.path);
    TimetableModel m;
    for (auto _ : state) {
        const LoadResult r = LoadTimetable(conn, m, school.Context(), false);
        // The data holds no overlaps, so a load that reports some or does not finish in one pass
        // is marked as an error.
        if (r.Passes != 1 || !r.OverlapReport.isEmpty()) state.SkipWithError("overlaps found");
        benchmark::DoNotOptimize(m.ModelTermini.Last());
    }
    state.counters["blocks"] = LastPosition(m.ModelBlocks);
    state.counters["termini"] = m.ModelTermini.Last();
}
BENCHMARK(BM_LoadTimetable)->Unit(benchmark::kMillisecond);

// One sweep: for every block, the block carried (its first lesson picked up, or a lesson
// drawn from its unplaced hours) and FindObstructions at each of the 80 cells.
void BM_ObstructionsAllCellsEveryBlock(benchmark::State& state) {
    School& school = TheSchool();
    dd::db::Connection conn;
    conn.open(school.path);
    TimetableModel m;
    LoadTimetable(conn, m, school.Context(), false);
    std::vector<int> firstTermin(m.ModelBlocks.size(), kScratchTermin);
    // Counting down lets the lowest lesson number win: with lessons 3 and 9 in one block, 9 is
    // written first and 3 replaces it. A block with no placed lesson keeps kScratchTermin.
    for (int t = m.ModelTermini.Last(); t >= 1; --t) firstTermin[m.ModelTermini[t].Block] = t;
    long obstructed = 0;
    IndexList list;
    for (auto _ : state) {
        // Reset per sweep, so the counter reports one sweep however many iterations run.
        obstructed = 0;
        for (int b = 1; b <= LastPosition(m.ModelBlocks); ++b) {
            PendingChange carried;
            carried.Block = b;
            carried.Termin = firstTermin[b];
            const auto& rows = m.ModelBlocks[b].Rows;
            for (int r = 1; r <= LastPosition(rows); ++r) carried.Rooms.push_back(rows[r].Room);
            // Drops the previous block's change, so that one pending change stands during the 80
            // tests.
            m.TruncatePendingChanges(0);
            m.AddPendingChange(std::move(carried));
            for (int cell = 0; cell < kWeekCells; ++cell) {
                list.assign(1, 0);
                if (FindObstructions(m, CellDay(cell), CellPeriod(cell), list)) ++obstructed;
            }
        }
        benchmark::DoNotOptimize(obstructed);
    }
    state.counters["blocks"] = LastPosition(m.ModelBlocks);
    state.counters["obstructed_cells"] = obstructed;
}
BENCHMARK(BM_ObstructionsAllCellsEveryBlock)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
