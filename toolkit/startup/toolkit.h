#pragma once

#include "toolkit/runtime/error.h"

// Starts the toolkit: sets the graphics mode (optionally with a video bitmap
// as the screen), starts the font library, creates theSkin with the built-in
// skin and loads the skin file over it. A null path or "default" keeps the
// built-in skin. Returns the first failure, or the skin loader's result.
Error InitToolkit(const char* skinPath, int colorDepth, int width, int height, int gfxDriver, bool useHardwareBitmaps);

// Reads the "Tessary" settings of a configuration file, applies them, starts
// the toolkit with them and writes every key back to the file.
Error InitToolkitFromSettings(const char* fileName);

// Destroys theSkin and stops the font library; call before allegro_exit.
void ExitToolkit();
