#pragma once

// Every skin element, state cell by state cell, cut and tiled the way the
// controls draw it (nine-patch, with the skin's tile sizes) at three sizes:
// the cell's own, wider, and wider and taller.

#include <allegro.h>

class Font;
class Skin;

namespace contactsheet {

// Draws the table from (x, y) down: one band per element with its name,
// the skin's cells and the built-in cells. Returns the height used.
int DrawElementTable(BITMAP* sheet, int x, int y, const Skin& skin, const Skin& builtin, const Font& labels);

// The width the table needs.
int ElementTableWidth();

}  // namespace contactsheet
