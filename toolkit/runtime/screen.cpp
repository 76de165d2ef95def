#include "toolkit/runtime/screen.h"

#include "toolkit/runtime/ownership.h"

namespace {

// The screen Allegro made, while a video bitmap stands in for it.
BITMAP* allegroScreen = nullptr;

}  // namespace

void StandInForScreen(BITMAP* video)
{
    RestoreAllegroScreen();
    allegroScreen = screen;
    screen = video;
}

void RestoreAllegroScreen()
{
    if (!allegroScreen) return;
    const BitmapPtr video(screen);
    screen = allegroScreen;
    allegroScreen = nullptr;
}
