#pragma once

// Process-wide settings of the toolkit. The game runs with the initial
// values; other programs may set them from a Settings record. The one skin,
// theSkin, is declared with the Skin (toolkit/skin/skin.h).

extern bool fullDrag;         // windows are dragged with their contents
extern bool fullResize;       // windows are resized live with their contents
extern int guiInterval;       // period of the GUI clock in milliseconds
extern int sampleVolume;      // volume of skin samples, 0..255
extern bool textSmoothing;    // anti-aliased text
extern bool hardwareBitmaps;  // screen and dialog buffers are video bitmaps
// The keyboard focus may follow the mouse pointer into another control (the
// program's choice, on unless it says otherwise); a dialog whose skin keeps
// the focus put (Skin::FocusFollowsMouse) leaves it where it is all the same.
extern bool focusFollowsMouse;

// The GUI clock's default period: 50 frames per second.
constexpr int kDefaultFps = 50;
constexpr int kMillisecondsPerSecond = 1000;
