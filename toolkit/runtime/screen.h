#pragma once

#include <allegro.h>

// A video bitmap may stand in for Allegro's screen (hardware bitmaps): it is
// made `screen`, and Allegro's own screen is kept aside until it comes back.

// Makes video the screen; the stand-in is destroyed when Allegro's screen is
// put back. A stand-in already in place is replaced first.
void StandInForScreen(BITMAP* video);

// Puts Allegro's own screen back in place of a video bitmap that stands in
// for it (and destroys the stand-in); nothing when none does. Allegro frees
// `screen` and then every video bitmap when the mode changes, so this must
// come first whenever the graphics mode is set again.
void RestoreAllegroScreen();
