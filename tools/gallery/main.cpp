// gallery: every control of the toolkit on one screen, with a menu bar, a
// pop-up menu on the desk and windows, for people who build dialogs of their
// own with it.
//
//   gallery [--report] [SKIN]
//
// SKIN is a skin description file, by default the game's own skin
// "skins/RODUdovu.ini" (found from the run directory), or "default" for the
// built-in look.
// With --report the program writes what a person does to standard output,
// one line each, for scripts that drive it.

#include "toolkit/runtime/allegro_start.h"
#include "toolkit/runtime/error.h"
#include "toolkit/startup/toolkit.h"
#include "tools/gallery/gallery.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kColorDepth = 16;
constexpr const char* kDefaultSkin = "skins/RODUdovu.ini";
constexpr const char* kTitle = "Tessary gallery";

}  // namespace

int main(int argc, char** argv)
{
    bool report = false;
    const char* skin = kDefaultSkin;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--report") == 0)
            report = true;
        else
            skin = argv[i];
    }
    if (!StartAllegro()) {
        std::fprintf(stderr, "gallery: Allegro found no display to run on\n");
        return 1;
    }
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
    const Error started = InitToolkit(skin, kColorDepth, kScreenWidth, kScreenHeight, GFX_AUTODETECT_WINDOWED, false);
    if (started == Error::GraphicsMode || started == Error::OutOfMemory || started == Error::FontLibrary)
        ReportError(started);
    if (started != Error::None) std::fprintf(stderr, "gallery: skin %s: %s\n", skin, ErrorMessage(started));
    set_window_title(kTitle);
    {
        Gallery gallery(report);
        gallery.Execute(nullptr);
    }
    ExitToolkit();
    allegro_exit();
    return 0;
}
