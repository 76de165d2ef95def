/*
 * Reads and writes the toolkit's record in section kSection of a configuration file through
 * Allegro's config calls, each key falling back to its Defaults value. The constructor loads and
 * the destructor saves, so every key a Settings object read is written back when it goes. Load and
 * Save both select fileName first, because Allegro's config calls act on whichever file was set
 * last. Apply then pushes the record into the process-wide globals.
 */
#include "toolkit/startup/settings.h"

#include "toolkit/runtime/config_file.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/runtime/text.h"
#include "toolkit/skin/draw.h"

#include <allegro.h>

#include <algorithm>

namespace {

const char* const kSection = "Tessary";

struct Defaults {
    static constexpr const char* skin = "default";
    static constexpr int width = 640;
    static constexpr int height = 480;
    static constexpr int gfxDriver = 0;
    static constexpr int colorDepth = 16;
    static constexpr int refresh = 60;
    static constexpr int hardwareBitmaps = 0;
    static constexpr int fullDrag = 1;
    static constexpr int fullResize = 0;
    static constexpr int fps = kDefaultFps;
    static constexpr int volume = 255;
    static constexpr int smoothing = 1;
};

int ReadInt(const char* key, int fallback)
{
    return get_config_int(AsciiText(kSection), AsciiText(key), fallback);
}

bool ReadFlag(const char* key, int fallback)
{
    return ReadInt(key, fallback) != 0;
}

void WriteInt(const char* key, int value)
{
    set_config_int(AsciiText(kSection), AsciiText(key), value);
}

}  // namespace

int GuiIntervalForFps(int fps)
{
    // With kMillisecondsPerSecond at 1000, 60 fps gives 16 ms, while 2000 fps gives 0, which max
    // raises to 1.
    if (fps <= 0) fps = kDefaultFps;
    return std::max(1, kMillisecondsPerSecond / fps);
}

// A null name becomes the empty string, so fileName.c_str() is never null when Load and Save pass
// it on.
Settings::Settings(const char* name) : fileName(name ? name : "")
{
    Load();
}

Settings::~Settings()
{
    Save();
}

void Settings::Load()
{
    UseConfigFile(fileName.c_str());
    const char* text = get_config_string(AsciiText(kSection), AsciiText("skin"), AsciiText(Defaults::skin));
    skin.assign(text ? text : Defaults::skin);
    // A 1500-character value keeps only its first kMaxSkinLength characters.
    if (skin.size() > static_cast<size_t>(kMaxSkinLength)) skin.resize(kMaxSkinLength);
    width = ReadInt("width", Defaults::width);
    height = ReadInt("height", Defaults::height);
    // Any nonzero value counts as true: hw = 2 loads as true, and Save writes it back as 1.
    hardwareBitmaps = ReadFlag("hw", Defaults::hardwareBitmaps);
    refresh = ReadInt("refresh", Defaults::refresh);
    colorDepth = ReadInt("color_depth", Defaults::colorDepth);
    gfxDriver = get_config_id(AsciiText(kSection), AsciiText("gfx_mode"), Defaults::gfxDriver);
    fullResize = ReadFlag("fullresize", Defaults::fullResize);
    fullDrag = ReadFlag("fulldrag", Defaults::fullDrag);
    // The rate is not checked here: GuiIntervalForFps turns a rate of 0 or below into the default
    // when Apply runs.
    fps = ReadInt("FPS", Defaults::fps);
    volume = ReadInt("volume", Defaults::volume);
    smoothing = ReadFlag("smoothing", Defaults::smoothing);
}

void Settings::Save()
{
    UseConfigFile(fileName.c_str());
    set_config_string(AsciiText(kSection), AsciiText("skin"), skin.c_str());
    WriteInt("width", width);
    WriteInt("height", height);
    WriteInt("hw", hardwareBitmaps);
    WriteInt("refresh", refresh);
    WriteInt("color_depth", colorDepth);
    set_config_id(AsciiText(kSection), AsciiText("gfx_mode"), gfxDriver);
    WriteInt("fulldrag", fullDrag);
    WriteInt("fullresize", fullResize);
    WriteInt("FPS", fps);
    WriteInt("volume", volume);
    WriteInt("smoothing", smoothing);
    flush_config_file();
}

void Settings::Apply() const
{
    ::fullDrag = fullDrag;
    ::fullResize = fullResize;
    guiInterval = GuiIntervalForFps(fps);
    sampleVolume = volume;
    SetTextSmoothing(smoothing);
    // Allegro uses a requested rate at the next graphics mode set, so Apply has to run before
    // that, as InitToolkitFromSettings does.
    request_refresh_rate(refresh);
}
