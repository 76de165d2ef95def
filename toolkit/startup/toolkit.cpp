#include "toolkit/startup/toolkit.h"

#include "fontlib/alfont.h"
#include "toolkit/runtime/allegro_start.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/runtime/screen.h"
#include "toolkit/skin/skin.h"
#include "toolkit/startup/settings.h"

#include <allegro.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

const char* const kBuiltinSkinName = "default";

// With hardware bitmaps the screen is replaced by a video bitmap of the
// requested size, and dialogs make their buffers in video memory too.
Error UseHardwareBitmaps(bool use, int width, int height)
{
    hardwareBitmaps = use;
    if (!use) return Error::None;
    BITMAP* video = create_video_bitmap(width, height);
    if (!video) return Error::OutOfMemory;
    StandInForScreen(video);
    return Error::None;
}

Error StartFontLibrary()
{
    return alfont_init() == ALFONT_OK ? Error::None : Error::FontLibrary;
}

// theSkin owns the skin from CreateSkin to DestroySkin. It is a plain
// pointer rather than a static owner on purpose: a process that ends without
// ExitToolkit (the fatal path) must not destroy pictures and fonts after
// Allegro and the font library are gone.
void DestroySkin()
{
    const std::unique_ptr<Skin> skin(theSkin);
    theSkin = nullptr;
}

// A new skin is the built-in one (its constructor draws the built-in
// pictures); the named skin file is loaded over it.
Error CreateSkin(const char* skinPath)
{
    DestroySkin();
    std::unique_ptr<Skin> skin(new (std::nothrow) Skin);
    if (!skin) return Error::OutOfMemory;
    theSkin = skin.release();
    if (!skinPath || std::strcmp(skinPath, kBuiltinSkinName) == 0) return Error::None;
    return theSkin->Load(skinPath);
}

}  // namespace

Error InitToolkit(const char* skinPath, int colorDepth, int width, int height, int gfxDriver, bool useHardwareBitmaps)
{
    Error result = SetGraphicsMode(gfxDriver, colorDepth, width, height) ? Error::None : Error::GraphicsMode;
    if (result == Error::None) result = UseHardwareBitmaps(useHardwareBitmaps, width, height);
    if (result == Error::None) result = StartFontLibrary();
    if (result == Error::None) result = CreateSkin(skinPath);
    return result;
}

Error InitToolkitFromSettings(const char* fileName)
{
    Settings settings(fileName);
    settings.Apply();
    return InitToolkit(settings.skin.c_str(), settings.colorDepth, settings.width, settings.height, settings.gfxDriver,
                       settings.hardwareBitmaps);
}

void ExitToolkit()
{
    DestroySkin();
    alfont_exit();
    RestoreAllegroScreen();
}
