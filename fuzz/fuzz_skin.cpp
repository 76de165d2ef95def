// A skin description and the data files and fonts it names: the input is
// the description ("skin.ini") followed by any files it may name. The loaded
// skin is then drawn with, its cursors placed and its fonts written with.

#include "support/fuzz_env.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>

#include <memory>

namespace {

constexpr int kDepths[] = {16, 8, 32};
constexpr int kCanvasWidth = 200;
constexpr int kCanvasHeight = 120;
const char kSample[] = "&Play Abc xyz 0123";

void DrawWith(const Skin& skin, BITMAP* canvas)
{
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        DrawTiled(skin.GetBitmap(i), canvas, 0, 0, 2, 2, 150, 90, 1, 1, skin.thickX[i], skin.thickY[i]);
        DrawTiledTransparent(skin.GetBitmap(i), canvas, 0, 0, 7, 5, 31, 17, 1, 1, skin.thickX[i], skin.thickY[i]);
    }
    // The pointer is drawn with its hot spot at the mouse position, so the
    // hot spot must lie on the cursor's own picture.
    for (int i = 0; i < SKIN_CURSOR_COUNT; ++i) {
        const CursorEntry& cursor = skin.GetCursor(i);
        if (!cursor.image) continue;
        fuzzenv::Require(cursor.focusX >= 0 && cursor.focusX < cursor.image->w, "cursor hot spot x on the picture");
        fuzzenv::Require(cursor.focusY >= 0 && cursor.focusY < cursor.image->h, "cursor hot spot y on the picture");
        draw_sprite(canvas, cursor.image, 50 - cursor.focusX, 50 - cursor.focusY);
    }
    for (int slot = 0; slot < Skin::kSkinFontSlots; ++slot) {
        const Font* font = skin.GetFont(slot);
        DrawHotkeyText(canvas, font, kSample, 3, 3, makecol(0, 0, 0), makecol(200, 200, 200), -1, false);
        font->TextoutAA(canvas, kSample, 100, 60, makecol(10, 20, 30), -1);
    }
    for (int i = 0; i < SKIN_SAMPLE_COUNT; ++i) {
        const SAMPLE* sample = skin.GetSample(i);
        if (!sample) continue;
        const std::size_t bytes = std::size_t(sample->len) * (sample->bits == 8 ? 1 : 2) * (sample->stereo ? 2 : 1);
        fuzzenv::Touch(sample->data, bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzenv::UseDepth(kDepths[size % (sizeof kDepths / sizeof kDepths[0])]);
    const std::string path = fuzzenv::WriteFiles(fuzzenv::FreshScratch(), fuzzenv::SplitFiles(data, size, "skin.ini"));
    auto skin = std::make_unique<Skin>();
    skin->Load(path.c_str());
    const BitmapPtr canvas(create_bitmap(kCanvasWidth, kCanvasHeight));
    if (canvas) DrawWith(*skin, canvas.get());
    return 0;
}
