// The screen layer's copies against the Allegro calls they are made of: one
// update step of a full-screen rectangle against one colour-keyed blit, and
// one fade step against one translucent sprite draw of the same area.
#include "toolkit/core/screen_layer.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

namespace {

// Half-way through a fade of two steps.
constexpr int kFadeLength = 2;
constexpr int kFadeAlpha = 64;  // (1 * 256) * 1 / (2 * 2)

// A running full-screen layer whose buffer holds a picture with transparent
// holes, over a screen of another colour; the mouse pointer is off.
class FullScreenLayer {
public:
    FullScreenLayer()
    {
        pointerShown = false;
        show_mouse(nullptr);
        clear_to_color(screen, makecol(0, 0, 128));
        layer.MakeBuffer();
        layer.SetBufferActive(true);
        BITMAP* buffer = layer.GetBuffer();
        for (int y = 0; y < buffer->h; ++y)
            for (int x = 0; x < buffer->w; ++x)
                putpixel(buffer, x, y, (x / 16 + y / 16) % 5 == 0 ? TransparentColor() : makecol(x & 255, y & 255, 90));
    }
    ScreenLayer layer;
};

void BM_StepUpdateFullScreen(benchmark::State& state)
{
    FullScreenLayer f;
    for ([[maybe_unused]] auto _ : state) {
        f.layer.QueueRect(0, 0, SCREEN_W, SCREEN_H, REVEAL_IMMEDIATE, 1, true);
        f.layer.StepUpdate();
    }
}
BENCHMARK(BM_StepUpdateFullScreen);

void BM_MaskedBlitFullScreen(benchmark::State& state)
{
    FullScreenLayer f;
    for ([[maybe_unused]] auto _ : state) masked_blit(f.layer.GetBuffer(), screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}
BENCHMARK(BM_MaskedBlitFullScreen);

void BM_FadeStepFullScreen(benchmark::State& state)
{
    FullScreenLayer f;
    for ([[maybe_unused]] auto _ : state) {
        f.layer.QueueRect(0, 0, SCREEN_W, SCREEN_H, REVEAL_FADE, kFadeLength, true);
        f.layer.StepUpdate();
        f.layer.DiscardRects();
    }
}
BENCHMARK(BM_FadeStepFullScreen);

void BM_TransSpriteFullScreen(benchmark::State& state)
{
    FullScreenLayer f;
    for ([[maybe_unused]] auto _ : state) {
        set_trans_blender(0, 0, 0, kFadeAlpha);
        draw_trans_sprite(screen, f.layer.GetBuffer(), 0, 0);
    }
}
BENCHMARK(BM_TransSpriteFullScreen);

}  // namespace
