/*
 * Initial values of the toolkit's settings; guiInterval starts at 1000 / 50 = 20 ms.
 */
#include "toolkit/runtime/globals.h"

bool fullDrag = true;
bool fullResize = false;
int guiInterval = kMillisecondsPerSecond / kDefaultFps;
int sampleVolume = 255;
bool textSmoothing = true;
bool hardwareBitmaps = false;
bool focusFollowsMouse = true;
