#pragma once

#include <allegro.h>

class Widget;

// Painting helpers shared by the skinned controls.

// Cell (column, row) of a grid of columns x rows cells of a skin picture,
// tiled into (x, y, w, h) opaque or skipping transparent pixels. An empty
// rectangle paints nothing (the tiled drawer itself reads a width or height
// of 0 as the whole destination's).
void PaintCell(BITMAP* picture, BITMAP* canvas, int column, int row, int x, int y, int w, int h, int columns, int rows,
               int thickX, int thickY, bool transparent);

// A backdrop (wallpaper, panel, picture) has just painted over the rectangle
// (x1, y1)-(x2, y2) (right and bottom exclusive) of its dialog: marks the
// widgets after it in the dialog that overlap the rectangle for redrawing,
// so they reappear on top of it at the same sweep.
void RedrawWidgetsAbove(const Widget& backdrop, int x1, int y1, int x2, int y2);
