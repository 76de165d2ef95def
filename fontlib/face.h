#pragma once

// The inside of a loaded face: the FreeType face, its character map for
// 8-bit text, and one glyph cache per size it has been used at.

#include "fontlib/alfont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace fontlib {

// Text is 8-bit: one glyph slot per byte value.
constexpr int kCharCount = 256;

// A glyph's picture at one size. Coverage holds width x rows values from 0
// (untouched) to 255 (fully covered), top row first.
struct GlyphImage {
    int width = 0;
    int rows = 0;
    int left = 0;  // pen position to the first column
    int top = 0;   // baseline up to the first row
    std::vector<std::uint8_t> coverage;
};

// One character at one size: how far it moves the pen, and its anti-aliased
// image. Text is laid out by these advances whatever the output, so that a
// text measures the same plain and anti-aliased.
struct Glyph {
    int advance = 0;  // pixels the pen moves on after this glyph
    FT_UInt index = 0;
    GlyphImage image;
};

// Images from the monochrome rasteriser for plain output, made on the first
// plain draw at a size: faces drawn only anti-aliased never hold them.
struct PlainImages {
    GlyphImage images[kCharCount];
    bool rendered[kCharCount] = {};
};

// The glyphs of one size, each rendered on first use, and the kerning
// between pairs of characters, looked up on first use too.
struct GlyphSet {
    static constexpr std::int16_t kUnknownKerning = INT16_MIN;

    int ascender = 0;   // pixels above the baseline
    int descender = 0;  // pixels below the baseline
    Glyph glyphs[kCharCount];
    bool rendered[kCharCount] = {};
    std::unique_ptr<PlainImages> plain;
    std::vector<std::int16_t> kerning;  // kCharCount * kCharCount from the first pair looked up on
    std::size_t imageBytes = 0;         // coverage rasterised at this size

    int Height() const { return ascender + descender; }
};

// The FreeType library, shared by the library's start and every face loaded
// from it: faces stay usable after alfont_exit until they are destroyed.
class Library {
public:
    Library() = default;
    ~Library()
    {
        if (handle) FT_Done_FreeType(handle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    FT_Library handle = nullptr;
};

}  // namespace fontlib

struct ALFONT_FONT {
    ALFONT_FONT() = default;
    ~ALFONT_FONT()
    {
        if (face) FT_Done_Face(face);
    }
    ALFONT_FONT(const ALFONT_FONT&) = delete;
    ALFONT_FONT& operator=(const ALFONT_FONT&) = delete;

    std::shared_ptr<fontlib::Library> library;  // outlives the face
    FT_Face face = nullptr;
    FT_UInt charIndex[fontlib::kCharCount] = {};
    std::vector<int> fixedSizes;
    // Scalable faces key their sets by pixel height, fixed faces by strike.
    std::map<int, std::unique_ptr<fontlib::GlyphSet>> sets;
    fontlib::GlyphSet* current = nullptr;
    int extraSpacing = 0;
};

namespace fontlib {

// The glyph of a character at the face's current size.
const Glyph& GlyphOf(ALFONT_FONT* f, unsigned char c);

// The image plain output draws for a character at the current size: the
// monochrome rasteriser's for scalable faces, so that thin strokes keep at
// least one pixel; a fixed face's strike as it is.
const GlyphImage& PlainImageOf(ALFONT_FONT* f, unsigned char c);

// Pixels added between two characters at the current size (0 when the face
// has no kerning).
int KerningOf(ALFONT_FONT* f, unsigned char left, unsigned char right);

// Lays a text out from pen position 0: visit(c, glyph, pen) for every
// character c, with kerning and the extra spacing between characters.
// Returns the pen position after the last character.
template <class Visit>
long long LayOut(ALFONT_FONT* f, const char* text, Visit&& visit)
{
    long long pen = 0;
    unsigned char previous = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (previous) pen += KerningOf(f, previous, *p) + f->extraSpacing;
        const Glyph& glyph = GlyphOf(f, *p);
        visit(*p, glyph, pen);
        pen += glyph.advance;
        previous = *p;
    }
    return pen;
}

}  // namespace fontlib
