// Tiled drawing of a whole screen against one plain blit of the same size:
// the price of skinning a full-screen surface.
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/draw.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kDepth = 16;
constexpr int kButtonW = 18;  // the built-in BUTTON element: one column of
constexpr int kButtonH = 72;  // four 18 x 18 state cells
constexpr int kButtonRows = 4;

BitmapPtr MakeBitmap(int w, int h)
{
    BitmapPtr bmp(create_bitmap_ex(kDepth, w, h));
    clear_to_color(bmp.get(), makecol_depth(kDepth, 210, 210, 210));
    return bmp;
}

// A bevelled button in every cell, so that corners, edges and centre differ.
BitmapPtr MakeButtonSource()
{
    BitmapPtr source = MakeBitmap(kButtonW, kButtonH);
    const int cellH = kButtonH / kButtonRows;
    for (int r = 0; r < kButtonRows; ++r)
        Draw3DBox(source.get(), 0, r * cellH, kButtonW - 1, (r + 1) * cellH - 1,
                  makecol_depth(kDepth, 200, 200, 200 + r), makecol_depth(kDepth, 255, 255, 255),
                  makecol_depth(kDepth, 80, 80, 80));
    return source;
}

void BM_DrawTiledScreen(benchmark::State& state)
{
    BitmapPtr source = MakeButtonSource();
    BitmapPtr dest = MakeBitmap(kScreenW, kScreenH);
    for ([[maybe_unused]] auto _ : state) {
        DrawTiled(source.get(), dest.get(), 0, 0, 0, 0, kScreenW, kScreenH, 1, kButtonRows, -1, -1);
        benchmark::DoNotOptimize(dest->line[0][0]);
    }
}
BENCHMARK(BM_DrawTiledScreen);

void BM_BlitScreen(benchmark::State& state)
{
    BitmapPtr source = MakeBitmap(kScreenW, kScreenH);
    BitmapPtr dest = MakeBitmap(kScreenW, kScreenH);
    for ([[maybe_unused]] auto _ : state) {
        blit(source.get(), dest.get(), 0, 0, 0, 0, kScreenW, kScreenH);
        benchmark::DoNotOptimize(dest->line[0][0]);
    }
}
BENCHMARK(BM_BlitScreen);

}  // namespace
