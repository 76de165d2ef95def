#pragma once

// Brings Allegro up as the game runs it: keyboard, mouse, timer and a
// windowed 640x480 mode at 16 bits. Says why on standard error and returns
// false when that cannot be done (no X display: run under xvfb-run -a).
bool StartAllegroForMeasuring();
