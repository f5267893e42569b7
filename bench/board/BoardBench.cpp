// The board's logic on a large school (2,000 lessons): a pick-up with the redraw of the 80
// cells against the carried lesson, a drop with its tests, and saving a chain of five moves.
// The board's window is left out: its view does nothing, and the redraw is the rendering of
// the 80 cell records that the grid applies.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "LargeSchool.h"
#include "board/BoardController.h"
#include "board/BoardRendering.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"

namespace {

using namespace dd::board;
using namespace dd::timetable;

// Every question answered "Yes".
class Yes : public dd::core::MessageHandler {
  public:
    int showModal(const QString&, int, const std::vector<int>&) override { return 0; }
    int showMessage(int, const QString&, const QVariant&, const QVariant&, bool) override {
        return 1;
    }
    void beep(int) override {}
};

struct Board {
    QTemporaryDir dir;
    QString path;
    TimetableModel m;
    BoardView view;
    BoardController c{dd::core::ProjectConnection(), m, view};
    Yes yes;
    Board() : path(QDir(dir.path()).filePath("large.plr")) {
        const dd::bench::LargeSchoolIds ids = dd::bench::WriteLargeSchool(path);
        dd::core::setMessageHandler(&yes);
        dd::core::OpenConnection(dd::core::ProjectConnection(), path, false);
        dd::core::CurrentContext& context = dd::core::current();
        context.arrangementId = ids.ArrangementId;
        context.timetableId = ids.TimetableId;
        context.turnId = ids.TurnId;
        c.PrikaziForm(kPageAllTimetables);
        std::printf("school: %d lessons\n", ids.Lessons);
    }
    // The lessons of the shown unit in week order, one per block.
    std::vector<int> lessons() const {
        std::vector<int> out;
        const auto& unit = m.ModelUnits[m.Board.ViewedIndex];
        for (int d = 1; d <= 5; ++d)
            for (int p = 0; p <= 15; ++p)
                if (unit.Occupancy(d, p) > 0) out.push_back(unit.Occupancy(d, p));
        return out;
    }
    bool pick(int t) {
        const ModelTermin& termin = m.ModelTermini[t];
        return c.Moves().TerminClick(termin.Day, termin.Period, t, termin.Block);
    }
    // A waiting chain of `moves` pending changes that rotates the shown unit's first lessons
    // (each goes where the next one stood, the last where the first stood), as the warning
    // bar holds it before F12. Built straight into the history: the drops that lead to such
    // a chain are measured by BM_DropWithTests.
    bool chain(int moves) {
        const std::vector<int> all = lessons();
        if (static_cast<int>(all.size()) < moves) return false;
        m.PendingChanges.resize(1);
        m.ChangeCount = 0;
        m.Board.CarriedPeriods = 1;
        for (int k = 0; k < moves; ++k) {
            const ModelTermin& t = m.ModelTermini[all[k]];
            const ModelTermin& next = m.ModelTermini[all[(k + 1) % moves]];
            PendingChange e;
            e.Block = t.Block;
            e.Termin = all[k];
            e.Day = next.Day;
            e.Period = next.Period;
            for (int r = 1; r <= LastPosition(t.Rows); ++r) e.Rooms.push_back(t.Rows[r].Room);
            m.AddPendingChange(e);
        }
        c.state().Carrying = false;
        c.Page().PrikaziOpozorilo(true, false);
        return true;
    }
};

Board& TheBoard() {
    static Board board;
    return board;
}

void BM_PickUpAndRedraw(benchmark::State& state) {
    Board& b = TheBoard();
    const int t = b.lessons().front();
    for (auto _ : state) {
        b.pick(t);
        benchmark::DoNotOptimize(RenderBoard(b.m));
        state.PauseTiming();
        b.c.History().RollBack(0, true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickUpAndRedraw)->Unit(benchmark::kMillisecond);

// A drop on a cell of the unit's next lesson: the obstruction, reservation and room tests,
// the chain pick-up of the displaced lesson and the redraw; then back.
void BM_DropWithTests(benchmark::State& state) {
    Board& b = TheBoard();
    const std::vector<int> all = b.lessons();
    for (auto _ : state) {
        state.PauseTiming();
        b.pick(all[0]);
        const ModelTermin& target = b.m.ModelTermini[all[1]];
        state.ResumeTiming();
        b.c.Moves().Drop(target.Day, target.Period);
        benchmark::DoNotOptimize(RenderBoard(b.m));
        state.PauseTiming();
        b.c.History().RollBack(0, true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DropWithTests)->Unit(benchmark::kMillisecond);

void BM_SaveChainOfFive(benchmark::State& state) {
    Board& b = TheBoard();
    for (auto _ : state) {
        state.PauseTiming();
        int tries = 0;
        while (!b.chain(5) && ++tries < 50) b.c.Commands().KeyDown(kKeyPgDn, 0);
        if (tries >= 50) {
            state.SkipWithError("no chain of five found");
            break;
        }
        state.ResumeTiming();
        b.c.History().PotrditevSprememb(true);
        if (b.m.ChangeCount != 0) state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveChainOfFive)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
