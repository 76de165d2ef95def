/*
 * Starts Allegro through the game's own start-up, then sets a windowed 640x480 mode at 16 bits,
 * saying on standard error which of the two steps failed.
 */
#include "support/allegro_start.h"

#include "toolkit/runtime/allegro_start.h"

#include <allegro.h>

#include <cstdio>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kDepth = 16;

}  // namespace

bool StartAllegroForMeasuring()
{
    if (!StartAllegro()) {
        std::fprintf(stderr, "no X display: run under xvfb-run -a\n");
        return false;
    }
    // Tried only once StartAllegro has succeeded; on failure Allegro's error text gives the
    // reason.
    if (!SetGraphicsMode(GFX_AUTODETECT_WINDOWED, kDepth, kWidth, kHeight)) {
        std::fprintf(stderr, "cannot set 640x480x16: %s\n", allegro_error);
        return false;
    }
    return true;
}
