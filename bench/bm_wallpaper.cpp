// The wallpaper drawing the 640x480 background of a dialog in each style,
// from the default skin's picture, against one plain blit of a 640x480
// picture into the same back buffer.
#include "fontlib/alfont.h"
#include "toolkit/core/dialog.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/image.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A dialog with a back buffer to paint into and a wallpaper in it, over the
// default skin.
class Background {
public:
    Background()
    {
        alfont_init();
        const std::string ini = std::string(ZEMBRA_RUN_DIR) + "/skins/RODUdovu.ini";
        loaded = skin.Load(ini.c_str()) == Error::None;
        theSkin = &skin;
        dialog = std::make_unique<Dialog>(4);
        wallpaper = std::make_unique<Wallpaper>();
        dialog->MakeBuffer();
        dialog->SetBufferActive(true);
        dialog->Add(wallpaper.get(), 0, 0, KEEP, KEEP);
    }
    ~Background()
    {
        dialog->Remove(wallpaper.get());
        wallpaper.reset();
        dialog.reset();
        theSkin = nullptr;
    }
    void Draw()
    {
        wallpaper->MsgDraw();
        dialog->DiscardRects();
    }

    Skin skin;
    bool loaded = false;
    std::unique_ptr<Dialog> dialog;
    std::unique_ptr<Wallpaper> wallpaper;
};

void RunStyle(benchmark::State& state, int style)
{
    Background b;
    if (!b.loaded) state.SkipWithError("the default skin did not load");
    b.wallpaper->SetStyle(style);
    for ([[maybe_unused]] auto _ : state) b.Draw();
}

void BM_BlitScreen(benchmark::State& state)
{
    Background b;
    BitmapPtr picture(create_bitmap(SCREEN_W, SCREEN_H));
    clear_to_color(picture.get(), makecol(52, 66, 80));
    BITMAP* buffer = b.dialog->GetBuffer();
    for ([[maybe_unused]] auto _ : state) blit(picture.get(), buffer, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
}
BENCHMARK(BM_BlitScreen);

// BM_WallpaperFullScreen is the tiled style, the game's; the other styles
// under names of their own.
const bool registered = [] {
    const struct {
        const char* name;
        int style;
    } styles[] = {{"BM_WallpaperFullScreen", WALLPAPER_TILED},
                  {"BM_WallpaperCentred", WALLPAPER_CENTRED},
                  {"BM_WallpaperTopLeft", WALLPAPER_TOP_LEFT},
                  {"BM_WallpaperStretched", WALLPAPER_STRETCHED},
                  {"BM_WallpaperNinePatch", WALLPAPER_NINE_PATCH}};
    for (const auto& s : styles) benchmark::RegisterBenchmark(s.name, RunStyle, s.style);
    return true;
}();

}  // namespace
