#include "toolkit/runtime/allegro_start.h"

#include "toolkit/runtime/screen.h"

#include <allegro.h>

#include <cerrno>
#include <cstdlib>

bool StartAllegro()
{
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_AUTODETECT, &errno, std::atexit) != 0) return false;
    install_keyboard();
    install_mouse();
    install_timer();
    return true;
}

bool SetGraphicsMode(int driver, int colorDepth, int width, int height)
{
    RestoreAllegroScreen();
    set_color_depth(colorDepth);
    return set_gfx_mode(driver, width, height, 0, 0) == 0;
}
