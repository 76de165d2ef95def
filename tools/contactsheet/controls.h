#pragma once

// The text controls themselves (labels, buttons, toggle and icon buttons,
// edit boxes) in their states, drawn by their own code in a dialog's back
// buffer the way a running dialog draws them.

#include <allegro.h>

class Font;
class Skin;

namespace contactsheet {

constexpr int kControlsWidth = 640;

// Draws the controls in the skin from (x, y) down; returns the height used.
int DrawControlStates(BITMAP* sheet, int x, int y, Skin& skin, const Font& labels);

}  // namespace contactsheet
