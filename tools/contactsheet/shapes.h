#pragma once

// The toolkit's own separators, progress bars, sliders, panels, images and
// wallpapers, drawn by the controls themselves in a dialog of their own, in
// their states: what the skin gives them and what the built-in look gives.

#include <allegro.h>

class Font;
class Skin;

namespace contactsheet {

// Draws the band from (x, y) down: the controls in the skin beside the same
// controls in the built-in look. Returns the height used.
int DrawShapeControls(BITMAP* sheet, int x, int y, Skin& skin, Skin& builtin, const Font& labels);

}  // namespace contactsheet
