#include "support/allegro_start.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

bool StartAllegroForMeasuring()
{
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        std::fprintf(stderr, "no X display: run under xvfb-run -a\n");
        return false;
    }
    install_keyboard();
    install_mouse();
    install_timer();
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) {
        std::fprintf(stderr, "cannot set 640x480x16: %s\n", allegro_error);
        return false;
    }
    return true;
}
