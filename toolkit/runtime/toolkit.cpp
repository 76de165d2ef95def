#include "toolkit/runtime/toolkit.h"

#include "toolkit/runtime/globals.h"
#include "toolkit/runtime/settings.h"

#include <allegro.h>

#include <cstring>

namespace {

const char* const kBuiltinSkinName = "default";

Error SetGraphicsMode(int colorDepth, int width, int height, int gfxDriver)
{
    set_color_depth(colorDepth);
    if (set_gfx_mode(gfxDriver, width, height, 0, 0) != 0) return Error::GraphicsMode;
    return Error::None;
}

// With hardware bitmaps the screen is replaced by a video bitmap of the
// requested size, and dialogs make their buffers in video memory too.
Error UseHardwareBitmaps(bool use, int width, int height)
{
    hardwareBitmaps = use;
    if (!use) return Error::None;
    BITMAP* video = create_video_bitmap(width, height);
    if (!video) return Error::OutOfMemory;
    screen = video;
    return Error::None;
}

Error StartFontLibrary()
{
    // Completed with the font library: alfont_init, FontLibrary on failure.
    return Error::None;
}

Error CreateSkin(const char* skinPath)
{
    // Completed with the skin: create theSkin, fill it with the built-in
    // skin, and load skinPath over it unless it is null or "default".
    (void)skinPath;
    (void)kBuiltinSkinName;
    return Error::None;
}

}  // namespace

Error InitToolkit(const char* skinPath, int colorDepth, int width, int height, int gfxDriver,
                  bool useHardwareBitmaps)
{
    Error result = SetGraphicsMode(colorDepth, width, height, gfxDriver);
    if (result == Error::None) result = UseHardwareBitmaps(useHardwareBitmaps, width, height);
    if (result == Error::None) result = StartFontLibrary();
    if (result == Error::None) result = CreateSkin(skinPath);
    return result;
}

Error InitToolkitFromSettings(const char* fileName)
{
    Settings settings(fileName);
    settings.Apply();
    return InitToolkit(settings.skin.c_str(), settings.colorDepth, settings.width, settings.height,
                       settings.gfxDriver, settings.hardwareBitmaps);
}

void ExitToolkit()
{
    // Completed with the skin and the font library: delete theSkin, alfont_exit.
}
