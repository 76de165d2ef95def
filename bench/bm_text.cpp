// Text output: a TrueType caption anti-aliased and plain against the same
// caption in Allegro's built-in font, all into a 16-bit memory bitmap.
#include "fontlib/alfont.h"
#include "toolkit/runtime/ownership.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kCaption = "High scores & Levels";  // 20 characters
constexpr int kPixelSize = 11;
constexpr int kWidth = 200;
constexpr int kHeight = 40;

BitmapPtr CaptionBitmap()
{
    BitmapPtr bmp(create_bitmap_ex(16, kWidth, kHeight));
    clear_to_color(bmp.get(), makecol16(212, 208, 200));
    return bmp;
}

using Textout = void (*)(BITMAP*, ALFONT_FONT*, const char*, int, int, int, int);

// The caption drawn over and over with one of the library's output forms;
// after the first pass every glyph comes from the cache.
void DrawTrueTypeCaption(benchmark::State& state, Textout textout)
{
    if (alfont_init() != ALFONT_OK) {
        state.SkipWithError("font library did not start");
        return;
    }
    FacePtr face(alfont_load_font(kDejaVu));
    if (!face) {
        state.SkipWithError("DejaVuSans.ttf did not load");
        return;
    }
    alfont_set_font_size(face.get(), kPixelSize);
    BitmapPtr bmp = CaptionBitmap();
    const int ink = makecol16(0, 0, 0);
    for ([[maybe_unused]] auto _ : state) {
        textout(bmp.get(), face.get(), kCaption, 4, 4, ink, -1);
        benchmark::ClobberMemory();
    }
    face.reset();
    alfont_exit();
}

void BM_TextTrueTypeAA(benchmark::State& state)
{
    DrawTrueTypeCaption(state, alfont_textout_aa_ex);
}
BENCHMARK(BM_TextTrueTypeAA);

void BM_TextTrueTypePlain(benchmark::State& state)
{
    DrawTrueTypeCaption(state, alfont_textout_ex);
}
BENCHMARK(BM_TextTrueTypePlain);

void BM_TextBuiltinFont(benchmark::State& state)
{
    BitmapPtr bmp = CaptionBitmap();
    const int ink = makecol16(0, 0, 0);
    for ([[maybe_unused]] auto _ : state) {
        textout_ex(bmp.get(), font, kCaption, 4, 4, ink, -1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextBuiltinFont);

}  // namespace
