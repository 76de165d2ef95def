// The reference for the start-up measurement: an Allegro program that does
// nothing but start Allegro and set the game's 640x480 mode.
#include <allegro.h>

#include <cerrno>
#include <cstdlib>

int main()
{
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) return 1;
    install_keyboard();
    install_mouse();
    install_timer();
    set_color_depth(16);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) return 1;
    allegro_exit();
    return 0;
}
