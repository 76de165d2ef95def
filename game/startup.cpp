#include "game/startup.h"

#include "game/game_window.h"

#include "toolkit/runtime/allegro_start.h"
#include "toolkit/runtime/config_file.h"
#include "toolkit/runtime/error.h"
#include "toolkit/runtime/text.h"
#include "toolkit/startup/toolkit.h"
#include "toolkit/widgets/midi_file.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char* const kDefaultConfigFile = "zembra.ini";
const char* const kDefaultSkin = "skins/RODUdovu.ini";
constexpr int kDefaultFullscreen = 1;
constexpr int kDefaultRefresh = 60;
constexpr int kDefaultVolume = 255;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Colour depths tried in turn until a graphics mode can be set.
constexpr int kColorDepths[] = {16, 15, 32, 24, 8};

// Without a system driver every later Allegro call would crash, so a failed
// start ends the program here with a message of its own.
void StartAllegroOrExit()
{
    if (StartAllegro()) return;
    std::fprintf(stderr, "Zembra cannot start: Allegro found no display to run on%s%s\n", allegro_error[0] ? ": " : ".",
                 allegro_error);
    std::exit(1);
}

}  // namespace

MainSection ReadMainSection()
{
    MainSection main{};
    const char* skin = get_config_string(AsciiText("MAIN"), AsciiText("skin"), AsciiText(kDefaultSkin));
    std::strncpy(main.skinPath, skin ? skin : kDefaultSkin, kMaxSkinPath);
    const int fullscreen = get_config_int(AsciiText("MAIN"), AsciiText("fullscreen"), kDefaultFullscreen);
    main.gfxDriver = fullscreen == 0 ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT_FULLSCREEN;
    main.refresh = get_config_int(AsciiText("MAIN"), AsciiText("refresh"), kDefaultRefresh);

    set_config_string(AsciiText("MAIN"), AsciiText("skin"), main.skinPath);
    set_config_int(AsciiText("MAIN"), AsciiText("fullscreen"), fullscreen);
    set_config_int(AsciiText("MAIN"), AsciiText("refresh"), main.refresh);
    return main;
}

// The volume keys belong to a running sound system and are left alone
// without one.
SoundSection ReadSoundSection()
{
    SoundSection sound{};
    sound.on = get_config_int(AsciiText("MUSIC"), AsciiText("disable"), 0) == 0;
    set_config_int(AsciiText("MUSIC"), AsciiText("disable"), sound.on ? 0 : 1);
    if (!sound.on) return sound;
    sound.soundVolume = get_config_int(AsciiText("MUSIC"), AsciiText("sound_volume"), kDefaultVolume);
    sound.midiVolume = get_config_int(AsciiText("MUSIC"), AsciiText("midi_volume"), kDefaultVolume);
    set_config_int(AsciiText("MUSIC"), AsciiText("sound_volume"), sound.soundVolume);
    set_config_int(AsciiText("MUSIC"), AsciiText("midi_volume"), sound.midiVolume);
    return sound;
}

namespace {

void StartSound(const SoundSection& sound)
{
    if (!sound.on) return;
    // A damaged instrument file would crash Allegro while the music plays:
    // then no MIDI driver, and the music is silent.
    install_sound(DIGI_AUTODETECT, PatchSetsAreWhole() ? MIDI_AUTODETECT : MIDI_NONE, nullptr);
    set_volume(sound.soundVolume, sound.midiVolume);
}

// Tries the colour depths in turn while the graphics mode is what fails.
Error StartToolkit(const MainSection& main)
{
    Error result = Error::GraphicsMode;
    for (int depth : kColorDepths) {
        result = InitToolkit(main.skinPath, depth, kScreenWidth, kScreenHeight, main.gfxDriver, false);
        if (result != Error::GraphicsMode) break;
    }
    return result;
}

}  // namespace

int RunZembra(int argc, char** argv)
{
    StartAllegroOrExit();

    const char* configFile = argc > 1 ? argv[1] : kDefaultConfigFile;
    UseConfigFile(configFile);
    const MainSection main = ReadMainSection();
    StartSound(ReadSoundSection());
    flush_config_file();
    request_refresh_rate(main.refresh);

    const Error result = StartToolkit(main);
    if (result == Error::GraphicsMode || result == Error::OutOfMemory) ReportError(result);
    set_mouse_speed(1, 1);

    {
        // On the heap: the window and its members are far too big for the stack.
        const std::unique_ptr<GameWindow> window = NewChecked<GameWindow>(configFile);
        window->RunGame();
    }

    ExitToolkit();
    allegro_exit();
    return 0;
}
