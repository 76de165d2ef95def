#pragma once

// Bringing Allegro up the way every program of ours does: the game, its
// tools, the tests and the benchmarks.

// Selects 8-bit ASCII for Allegro's string functions, then starts Allegro
// (automatic system detection, the runtime's errno and atexit) with the
// keyboard, the mouse and the timers, in this order. False when Allegro
// itself cannot start (no display to run on); nothing else is installed then.
bool StartAllegro();

// Sets the colour depth and a graphics mode of the size with the driver (no
// virtual screen), putting Allegro's own screen back first when a video
// bitmap stands in for it. False when the mode cannot be set.
bool SetGraphicsMode(int driver, int colorDepth, int width, int height);
