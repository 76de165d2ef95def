// The reference for the start-up measurement: an Allegro program that does
// nothing but start Allegro as the game does and set the game's 640x480 mode.
#include "toolkit/runtime/allegro_start.h"

#include <allegro.h>

int main()
{
    if (!StartAllegro() || !SetGraphicsMode(GFX_AUTODETECT_WINDOWED, 16, 640, 480)) return 1;
    allegro_exit();
    return 0;
}
