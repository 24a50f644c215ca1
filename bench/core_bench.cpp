// What one player action costs the Qt-free core: a new game, a cell click with its completion
// scan, a palette click and a clock tick, each through the same pointer rules the window uses,
// in time and in heap allocations.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_count.h"
#include "empty_cells.h"
#include "game_fixture.h"
#include "puzzle/problems.h"

namespace {

// Form1 as the player finds it after start-up, with its handlers; the beep only counts.
using Game = jikaban::testing::StartedGame;

void BM_NewGame(benchmark::State& state) {
    Game g;
    const jikaban::bench::AllocationCounter allocs;
    for (auto _ : state) {
        g.NewGame("1");
    }
    allocs.Report(state);
}
BENCHMARK(BM_NewGame);

// A right placement: the cell takes the kanji and the whole board is scanned for empty cells.
// Whenever the board fills up, a new game is dealt outside the timing.
void BM_CellClick(benchmark::State& state) {
    const std::vector<int> cells = jikaban::bench::EmptyCellsBySlot();
    const jikaban::puzzle::Problem& p = jikaban::puzzle::kProblem1;
    Game g;
    g.NewGame("1");
    std::size_t next = 0;
    int chosen = -1;
    const jikaban::bench::AllocationCounter allocs;
    for (auto _ : state) {
        const int cell = cells[next];
        const int slot = p.solution[cell] - 1;
        if (slot != chosen) {
            state.PauseTiming();
            g.Choose(slot);
            chosen = slot;
            state.ResumeTiming();
        }
        g.ClickCell(cell);
        if (++next == cells.size()) {
            state.PauseTiming();
            g.NewGame("1");
            next = 0;
            chosen = -1;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(g.form.EmptyCount);
    allocs.Report(state);
}
BENCHMARK(BM_CellClick);

void BM_PaletteClick(benchmark::State& state) {
    Game g;
    g.NewGame("1");
    int slot = 0;
    const jikaban::bench::AllocationCounter allocs;
    for (auto _ : state) {
        g.Choose(slot);
        slot = (slot + 1) % 9;
    }
    allocs.Report(state);
}
BENCHMARK(BM_PaletteClick);

void BM_Tick(benchmark::State& state) {
    Game g;
    g.NewGame("1");
    const jikaban::bench::AllocationCounter allocs;
    for (auto _ : state) {
        g.form.Tick();
        if (g.form.ElapsedSeconds == 32767) {
            g.form.ElapsedSeconds = 0;  // keep measuring the running clock, not the held one
        }
    }
    allocs.Report(state);
}
BENCHMARK(BM_Tick);

}  // namespace

BENCHMARK_MAIN();
