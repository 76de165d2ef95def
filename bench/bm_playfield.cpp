// The playfield's drawing: the whole field (2500 tiles) against 2500 plain
// rectfills of the same tiles, and one game tick (three cell draws) against
// one tile's rectfill. Every figure comes from the same run; compare ratios.
#include "game/level_file.h"
#include "game/playfield.h"
#include "toolkit/core/dialog.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// The playfield where the game places it, in a dialog that runs, so that it
// draws into a real back buffer. The level pack is read from the run
// directory.
class RunningField {
public:
    RunningField() : dialog(2)
    {
        std::filesystem::current_path(ZEMBRA_RUN_DIR);
        field = std::make_unique<Playfield>();
        dialog.Add(field.get(), 15, 15, kFieldPixels, kFieldPixels);
        player = dialog.InitDialog(-1);
    }
    ~RunningField()
    {
        dialog.ShutdownDialog(player);
        dialog.Remove(field.get());
    }
    RunningField(const RunningField&) = delete;
    RunningField& operator=(const RunningField&) = delete;

    Dialog dialog;
    std::unique_ptr<Playfield> field;
    PlayerState* player;
};

void BM_PlayfieldDraw(benchmark::State& state)
{
    RunningField run;
    for ([[maybe_unused]] auto _ : state) {
        run.field->MsgDraw();
        run.dialog.DiscardRects();
        benchmark::DoNotOptimize(run.dialog.GetBuffer()->line[20][20]);
    }
}
BENCHMARK(BM_PlayfieldDraw);

void BM_RectfillTiles(benchmark::State& state)
{
    RunningField run;
    BITMAP* buffer = run.dialog.GetBuffer();
    const int color = makecol(240, 240, 220);
    for ([[maybe_unused]] auto _ : state) {
        for (int y = 0; y < kGridSize; ++y) {
            for (int x = 0; x < kGridSize; ++x) {
                const int px = 15 + kCellPixels * x, py = 15 + kCellPixels * y;
                rectfill(buffer, px, py, px + kCellPixels - 1, py + kCellPixels - 1, color);
            }
        }
        benchmark::DoNotOptimize(buffer->line[20][20]);
    }
}
BENCHMARK(BM_RectfillTiles);

// One tick on level 0: the tail, a new piece of food and the head are drawn.
// The food is taken away again after each tick so that the snake never eats
// and runs along its row, wrapping at the edge, for ever.
void BM_PlayfieldTick(benchmark::State& state)
{
    RunningField run;
    Playfield& pf = *run.field;
    pf.running = true;
    for ([[maybe_unused]] auto _ : state) {
        pf.foodPresent = false;
        pf.foodCountdown = 1;
        pf.Tick();
        pf.grid[pf.foodX][pf.foodY] = pf.grid[pf.foodX][pf.foodY] == CELL_FOOD ? CELL_FLOOR : CELL_SNAKE;
        pf.foodX = pf.foodY = -1;
        run.dialog.DiscardRects();
    }
    if (pf.lives != 3 || pf.length != kStartSegments) {
        state.SkipWithError("the snake left its row");
    }
}
BENCHMARK(BM_PlayfieldTick);

void BM_RectfillTile(benchmark::State& state)
{
    RunningField run;
    BITMAP* buffer = run.dialog.GetBuffer();
    const int color = makecol(240, 240, 220);
    for ([[maybe_unused]] auto _ : state) {
        rectfill(buffer, 15, 15, 15 + kCellPixels - 1, 15 + kCellPixels - 1, color);
        benchmark::DoNotOptimize(buffer->line[20][20]);
    }
}
BENCHMARK(BM_RectfillTile);

}  // namespace
