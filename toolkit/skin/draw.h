#pragma once

#include <allegro.h>

// Drawing primitives every control and the built-in skin draw with, and the
// toolkit's mouse pointer and mouse accessors.

class Font;

// Nine-patch drawing of cell (column, row) of a grid of columns x rows cells
// into the rectangle (x, y, w, h): corners fixed, edges and centre tiled.
// thickX/thickY are the tile sizes; 0 or less means a third of the cell.
// A w or h of 0 means the destination's whole width or height: the controls
// paint through PaintCell (toolkit/widgets/paint.h), which draws nothing for
// an empty rectangle.
void DrawTiled(BITMAP* source, BITMAP* dest, int column, int row, int x, int y, int w, int h, int columns, int rows,
               int thickX, int thickY);
// The same, skipping the source's transparent (magenta) pixels.
void DrawTiledTransparent(BITMAP* source, BITMAP* dest, int column, int row, int x, int y, int w, int h, int columns,
                          int rows, int thickX, int thickY);

// Bevelled box (corners inclusive) and circle; face -1 leaves the inside alone.
void Draw3DBox(BITMAP* bmp, int x1, int y1, int x2, int y2, int face, int light, int dark);
void Draw3DCircle(BITMAP* bmp, int x, int y, int r, int face, int light, int dark);

// Small glyphs: an X three pixels thick, a 7x7 tick, a 4x7 or 7x4 arrow.
void DrawCrossGlyph(BITMAP* bmp, int cx, int cy, int size, int color);
void DrawCheckGlyph(BITMAP* bmp, int x, int y, int color);
enum ArrowDirection { ARROW_LEFT = 0, ARROW_RIGHT = 1, ARROW_UP = 2, ARROW_DOWN = 3 };
void DrawArrowGlyph(BITMAP* bmp, int x, int y, int color, int direction);

// Every other pixel of the rectangle's outline: the focus rectangle.
void DrawDottedRect(BITMAP* bmp, int x1, int y1, int x2, int y2, int color);

// Text with "&" marking the shortcut letter (underlined) and "&&" for a plain
// "&"; an optional one-pixel shadow; centred on x when centre is set. Returns
// the width of the text as drawn; a null bitmap only measures.
int DrawHotkeyText(BITMAP* bmp, const Font* font, const char* text, int x, int y, int color, int shadow, int background,
                   bool centre);
int HotkeyTextWidth(const char* text, const Font* font);
// The text height of a Font; of Allegro's font for null, as DrawHotkeyText draws.
int FontHeight(const Font* font);
// The character the text's shortcut marker points at (the one drawn
// underlined), 0 when it has none.
int HotkeyChar(const char* text);
int DrawHotkeyTextRaw(BITMAP* bmp, FONT* font, const char* text, int x, int y, int color, int shadow, int background,
                      bool centre);
int HotkeyTextWidthRaw(const char* text, FONT* font);

// Text copies are made in a buffer of this many bytes, terminator included.
constexpr int kHotkeyTextBuffer = 1024;

// The toolkit wants the mouse pointer shown on the screen.
extern bool pointerShown;
void ShowPointer();
void HidePointer();
void SetTextSmoothing(bool on);

// Mouse state after polling when the driver needs it. Replaceable: tests
// point them at functions of their own to drive the mouse.
extern int (*MouseX)();
extern int (*MouseY)();
extern int (*MouseZ)();
extern int (*MouseButtons)();

// Narrows a bitmap's clipping rectangle to its intersection with (x1, y1) -
// (x2, y2), corners inclusive, for as long as it lives; then puts the old one
// back. An empty intersection draws nothing.
class ClipScope {
public:
    ClipScope(BITMAP* bmp, int x1, int y1, int x2, int y2);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    BITMAP* bmp_;
    int x1_, y1_, x2_, y2_;
};
