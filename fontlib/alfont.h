#pragma once

// A small font library on FreeType 2: loads TrueType, OpenType, Type 1 and
// the bitmap formats FreeType reads, and draws text into Allegro bitmaps of
// any colour depth, plain or anti-aliased. Text is 8-bit: bytes 128..255
// stand for the Latin-1 code points of the same value.

#include <allegro.h>

// A loaded face at its current size, with its glyph cache.
struct ALFONT_FONT;

constexpr int ALFONT_OK = 0;
constexpr int ALFONT_ERROR = -1;

// Start and end of the library; alfont_init returns ALFONT_OK or ALFONT_ERROR.
// Faces still loaded at alfont_exit stay usable until they are destroyed.
int alfont_init();
void alfont_exit();

// A face from a file, or null when the file cannot be read or is no font.
ALFONT_FONT* alfont_load_font(const char* path);
void alfont_destroy_font(ALFONT_FONT* f);

// Pixel height of a scalable face; for a face of fixed sizes, the available
// size nearest to it. ALFONT_OK, or ALFONT_ERROR when the size cannot be set.
int alfont_set_font_size(ALFONT_FONT* f, int height);
int alfont_text_height(ALFONT_FONT* f);
int alfont_text_length(ALFONT_FONT* f, const char* text);

// Text at (x, y), the top of the text's box, in colour; a background other
// than -1 fills the text's box first. The plain forms set the pixels of the
// glyphs' monochrome images (thin strokes keep at least one pixel); the aa
// forms blend the glyphs' coverage over the bitmap. Both place characters
// alike, so alfont_text_length holds for either. Nothing is written outside
// the bitmap's clipping rectangle. A colour of -1 draws no glyphs (only the
// background, if any).
void alfont_textout_ex(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color, int background);
void alfont_textout_aa_ex(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color, int background);
void alfont_textout_centre_ex(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color, int background);
void alfont_textout_centre_aa_ex(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color,
                                 int background);
void alfont_textout_right_ex(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color, int background);
void alfont_textout_right_aa_ex(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color, int background);

int alfont_is_scalable_font(ALFONT_FONT* f);
int alfont_is_fixed_font(ALFONT_FONT* f);
// The pixel heights a face of fixed sizes offers (null for none).
const int* alfont_get_available_fixed_sizes(ALFONT_FONT* f);
int alfont_get_nof_available_fixed_sizes(ALFONT_FONT* f);

// Extra pixels put between characters (0 by default).
void alfont_set_char_extra_spacing(ALFONT_FONT* f, int spacing);
int alfont_get_char_extra_spacing(ALFONT_FONT* f);
