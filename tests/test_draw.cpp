// Drawing primitives: tiled cells, bevels, glyphs and text with a shortcut
// marker, checked pixel by pixel on memory bitmaps.
#include "toolkit/runtime/globals.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/font.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// 32-bit pictures keep every channel exact.
constexpr int kDepth = 32;
// Colours are made at run time: the pixel format is known once Allegro is up.
int Sentinel()
{
    return makecol32(1, 2, 3);
}

BitmapPtr MakeBitmap(int w, int h, int fill, int depth = kDepth)
{
    BitmapPtr bmp(create_bitmap_ex(depth, w, h));
    clear_to_color(bmp.get(), fill);
    return bmp;
}

BitmapPtr MakeBitmap(int w, int h)
{
    return MakeBitmap(w, h, Sentinel());
}

// Every source pixel names its own coordinates: red = x, green = y.
constexpr int kSourceTag = 77;
BitmapPtr MakeCoordinateSource(int w, int h)
{
    BitmapPtr bmp = MakeBitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) putpixel(bmp.get(), x, y, makecol32(x, y, kSourceTag));
    return bmp;
}

// First differing pixel, or "" when the pictures are equal.
std::string FirstDifference(BITMAP* actual, BITMAP* expected)
{
    for (int y = 0; y < expected->h; ++y)
        for (int x = 0; x < expected->w; ++x)
            if (getpixel(actual, x, y) != getpixel(expected, x, y))
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

// ---------------------------------------------------------------------------
// Tiled drawing
// ---------------------------------------------------------------------------

// A run of destination coordinates [from, to) taken from source coordinates
// starting at source, repeating every period (0: no repetition).
struct Span {
    int from, to, source, period;
};

int SourceOf(const std::vector<Span>& spans, int d)
{
    for (const Span& r : spans)
        if (d >= r.from && d < r.to) return r.source + (r.period ? (d - r.from) % r.period : d - r.from);
    return -1;
}

// The 12 x 72 source of four 12 x 18 cells drawn into 102 x 30 with automatic
// tiles: 4 x 6 tiles and 4 x 6 corners.
constexpr int kCellHeight = 18;
const std::vector<Span> kColumns = {
    {0, 4, 0, 0},     // left corner
    {4, 96, 4, 4},    // full tiles at 4, 8, ..., 92
    {96, 98, 4, 0},   // the piece cut short
    {98, 102, 8, 0},  // right corner
};
std::vector<Span> RowsOfCell(int row)
{
    const int sy0 = row * kCellHeight;
    return {
        {0, 6, sy0, 0},         // top band
        {6, 24, sy0 + 6, 6},    // middle bands at 6, 12, 18; the extra band is empty
        {24, 30, sy0 + 12, 0},  // bottom band
    };
}

void ExpectTiledCell(BITMAP* dest, int row)
{
    const std::vector<Span> rows = RowsOfCell(row);
    for (int y = 0; y < dest->h; ++y)
        for (int x = 0; x < dest->w; ++x) {
            const int expected = makecol32(SourceOf(kColumns, x), SourceOf(rows, y), kSourceTag);
            ASSERT_EQ(expected, getpixel(dest, x, y)) << "destination (" << x << ", " << y << ")";
        }
}

TEST(DrawTiled, CutsTheCellIntoCornersEdgesAndTiles)
{
    BitmapPtr source = MakeCoordinateSource(12, 72);
    BitmapPtr dest = MakeBitmap(102, 30);
    DrawTiled(source.get(), dest.get(), 0, 2, 0, 0, 102, 30, 1, 4, -1, -1);
    ExpectTiledCell(dest.get(), 2);
}

TEST(DrawTiled, RowPastTheLastDrawsRowZero)
{
    BitmapPtr source = MakeCoordinateSource(12, 72);
    BitmapPtr dest = MakeBitmap(102, 30);
    DrawTiled(source.get(), dest.get(), 0, 4, 0, 0, 0, 0, 1, 4, -1, -1);  // w, h 0: the destination's size
    ExpectTiledCell(dest.get(), 0);
}

TEST(DrawTiled, TransparentSkipsMagenta)
{
    BitmapPtr source = MakeCoordinateSource(12, 72);
    constexpr int kHoleEvery = 5;
    for (int y = 0; y < source->h; ++y)
        for (int x = 0; x < source->w; ++x)
            if ((x + y) % kHoleEvery == 0) putpixel(source.get(), x, y, bitmap_mask_color(source.get()));
    BitmapPtr dest = MakeBitmap(102, 30);
    DrawTiledTransparent(source.get(), dest.get(), 0, 2, 0, 0, 102, 30, 1, 4, -1, -1);

    const std::vector<Span> rows = RowsOfCell(2);
    for (int y = 0; y < dest->h; ++y)
        for (int x = 0; x < dest->w; ++x) {
            const int sx = SourceOf(kColumns, x), sy = SourceOf(rows, y);
            const int expected = (sx + sy) % kHoleEvery == 0 ? Sentinel() : makecol32(sx, sy, kSourceTag);
            ASSERT_EQ(expected, getpixel(dest.get(), x, y)) << "destination (" << x << ", " << y << ")";
        }
}

// Opaque and transparent drawing of a source without magenta are the same
// algorithm and must give the same picture, whatever the placement, tile
// sizes and clipping of the destination.
struct TiledCase {
    int x, y, w, h, thickX, thickY;
    int clipX1, clipY1, clipX2, clipY2;
    int column = 0, row = 1;
};

// A background that differs from row to row, so that a band copied where it
// should not be shows.
BitmapPtr MakeStripedBitmap(int w, int h, int depth)
{
    BitmapPtr bmp = MakeBitmap(w, h, 0, depth);
    for (int y = 0; y < h; ++y) hline(bmp.get(), 0, y, w - 1, makecol_depth(depth, y % 256, 255 - y % 256, y / 256));
    return bmp;
}

TEST(DrawTiled, OpaqueAndTransparentDrawTheSamePixels)
{
    const TiledCase cases[] = {
        {0, 0, 640, 480, -1, -1, 0, 0, 639, 479},
        {13, 7, 301, 199, -1, -1, 0, 0, 639, 479},
        {-20, -9, 300, 200, 5, 7, 0, 0, 639, 479},
        {10, 10, 200, 150, 3, 2, 30, 25, 120, 90},       // clip cuts the first middle band
        {10, 10, 200, 150, -1, -1, 0, 12, 639, 479},     // clip starts inside the first middle band
        {600, 450, 100, 100, -1, -1, 0, 0, 639, 479},    // runs off the bitmap
        {5, 5, 7, 5, -1, -1, 0, 0, 639, 479},            // smaller than two corners
        {0, 0, 50, 50, 40, 40, 0, 0, 639, 479},          // tiles larger than the cell
        {0, 0, 50, 60, 40, -1, 0, 0, 639, 479},          // tiles wider than the cell, bands repeat
        {5, 5, 3, 60, -1, -1, 0, 0, 639, 479},           // narrower than one corner, bands repeat
        {30, 5, 50, 60, 4, 4, 0, 0, 639, 479, -1},       // column -1: the cell lies left of the source
        {10, 10, 50, 80, -1, 20, 0, 0, 639, 479, 0, 0},  // tiles taller than the cell: the source is cut
    };
    BitmapPtr source = MakeCoordinateSource(18, 72);
    for (int depth : {16, 32}) {
        BitmapPtr sourceInDepth = MakeBitmap(source->w, source->h, 0, depth);
        blit(source.get(), sourceInDepth.get(), 0, 0, 0, 0, source->w, source->h);
        for (const TiledCase& c : cases) {
            BitmapPtr opaque = MakeStripedBitmap(640, 480, depth);
            BitmapPtr masked = MakeStripedBitmap(640, 480, depth);
            for (BITMAP* b : {opaque.get(), masked.get()}) set_clip_rect(b, c.clipX1, c.clipY1, c.clipX2, c.clipY2);
            DrawTiled(sourceInDepth.get(), opaque.get(), c.column, c.row, c.x, c.y, c.w, c.h, 1, 4, c.thickX, c.thickY);
            DrawTiledTransparent(sourceInDepth.get(), masked.get(), c.column, c.row, c.x, c.y, c.w, c.h, 1, 4, c.thickX,
                                 c.thickY);
            EXPECT_EQ("", FirstDifference(opaque.get(), masked.get()))
                << "depth " << depth << ", rectangle " << c.x << "," << c.y << " " << c.w << "x" << c.h;
        }
    }
}

// A source too narrow for an automatic tile still draws (one-pixel tiles)
// instead of looping for ever.
TEST(DrawTiled, TinySourceUsesOnePixelTiles)
{
    BitmapPtr source = MakeCoordinateSource(2, 2);
    BitmapPtr dest = MakeBitmap(9, 7);
    DrawTiled(source.get(), dest.get(), 0, 0, 0, 0, 9, 7, 1, 1, -1, -1);
    const int corner = makecol32(0, 0, kSourceTag);
    for (int y = 0; y < dest->h; ++y)
        for (int x = 0; x < dest->w; ++x) ASSERT_EQ(corner, getpixel(dest.get(), x, y)) << x << ", " << y;
}

TEST(DrawTiled, NullBitmapsDrawNothing)
{
    BitmapPtr dest = MakeBitmap(10, 10);
    DrawTiled(nullptr, dest.get(), 0, 0, 0, 0, 10, 10, 1, 1, -1, -1);
    DrawTiledTransparent(dest.get(), nullptr, 0, 0, 0, 0, 10, 10, 1, 1, -1, -1);
    EXPECT_EQ(Sentinel(), getpixel(dest.get(), 5, 5));
}

// ---------------------------------------------------------------------------
// Bevels
// ---------------------------------------------------------------------------

struct Rgb {
    int r, g, b;
    int Pixel() const { return makecol32(r, g, b); }
};

struct BevelCase {
    Rgb light, dark, m1, m2;
};

// m1 = light + (dark - light) / 3 and m2 = dark - (dark - light) / 3 per
// channel, the division truncating towards zero.
const BevelCase kBevelCases[] = {
    {{255, 255, 255}, {80, 80, 80}, {197, 197, 197}, {138, 138, 138}},  // -175 / 3 is -58, not -59
    {{80, 80, 80}, {255, 255, 255}, {138, 138, 138}, {197, 197, 197}},
    {{10, 200, 100}, {20, 0, 101}, {13, 134, 100}, {17, 66, 101}},
    {{5, 5, 5}, {0, 0, 0}, {4, 4, 4}, {1, 1, 1}},
    {{0, 0, 0}, {1, 2, 4}, {0, 0, 1}, {1, 2, 3}},
};

// The colour each pixel of a bevelled box ends with, later lines over earlier ones.
int ExpectedBoxPixel(int x, int y, int x1, int y1, int x2, int y2, int face, const BevelCase& c)
{
    if (x < x1 || x > x2 || y < y1 || y > y2) return Sentinel();
    if (x == x2 || y == y2) return c.dark.Pixel();
    if (x == x1 || y == y1) return c.m1.Pixel();
    if (x == x2 - 1 || y == y2 - 1) return c.m2.Pixel();
    if (x == x1 + 1 || y == y1 + 1) return c.light.Pixel();
    return face < 0 ? Sentinel() : face;
}

TEST(Draw3DBox, DrawsTwoRingsInTheMixedColours)
{
    constexpr int x1 = 3, y1 = 2, x2 = 14, y2 = 10;
    const int kFace = makecol32(40, 50, 60);
    for (const BevelCase& c : kBevelCases)
        for (int face : {-1, kFace}) {
            BitmapPtr bmp = MakeBitmap(18, 14);
            Draw3DBox(bmp.get(), x1, y1, x2, y2, face, c.light.Pixel(), c.dark.Pixel());
            for (int y = 0; y < bmp->h; ++y)
                for (int x = 0; x < bmp->w; ++x)
                    ASSERT_EQ(ExpectedBoxPixel(x, y, x1, y1, x2, y2, face, c), getpixel(bmp.get(), x, y))
                        << "(" << x << ", " << y << ") light " << c.light.r << " dark " << c.dark.r << " face " << face;
        }
}

// The circle clips its own drawing, within the caller's clipping, and gives
// the caller's clipping back.
TEST(Draw3DCircle, KeepsTheCallersClipping)
{
    BitmapPtr bmp = MakeBitmap(40, 40);
    set_clip_rect(bmp.get(), 0, 0, 9, 9);
    Draw3DCircle(bmp.get(), 20, 20, 6, makecol32(9, 9, 9), makecol32(255, 255, 255), makecol32(80, 80, 80));
    int x1, y1, x2, y2;
    get_clip_rect(bmp.get(), &x1, &y1, &x2, &y2);
    EXPECT_EQ(0, x1);
    EXPECT_EQ(0, y1);
    EXPECT_EQ(9, x2);
    EXPECT_EQ(9, y2);
    set_clip_rect(bmp.get(), 0, 0, bmp->w - 1, bmp->h - 1);
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) ASSERT_EQ(Sentinel(), getpixel(bmp.get(), x, y)) << x << ", " << y;
}

TEST(Draw3DCircle, CallerWithoutClippingGetsTheSameCircle)
{
    BitmapPtr unclipped = MakeBitmap(40, 40);
    BitmapPtr clipped = MakeBitmap(40, 40);
    set_clip_state(unclipped.get(), FALSE);
    for (BITMAP* b : {unclipped.get(), clipped.get()})
        Draw3DCircle(b, 20, 20, 6, makecol32(9, 9, 9), makecol32(255, 255, 255), makecol32(80, 80, 80));
    EXPECT_EQ(0, get_clip_state(unclipped.get()));
    EXPECT_EQ("", FirstDifference(unclipped.get(), clipped.get()));
}

TEST(Draw3DCircle, LightTopLeftDarkBottomRight)
{
    const BevelCase& c = kBevelCases[0];
    BitmapPtr bmp = MakeBitmap(40, 40);
    Draw3DCircle(bmp.get(), 20, 20, 6, -1, c.light.Pixel(), c.dark.Pixel());
    EXPECT_EQ(c.m1.Pixel(), getpixel(bmp.get(), 14, 20));     // outer ring, left
    EXPECT_EQ(c.light.Pixel(), getpixel(bmp.get(), 20, 15));  // inner ring, top
    EXPECT_EQ(c.m2.Pixel(), getpixel(bmp.get(), 25, 20));     // inner ring, right
    EXPECT_EQ(c.dark.Pixel(), getpixel(bmp.get(), 20, 26));   // outer ring, bottom
    EXPECT_EQ(Sentinel(), getpixel(bmp.get(), 20, 20));       // no fill
}

// ---------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------

struct GlyphCase {
    int direction;
    std::vector<std::string> picture;  // '#' drawn, relative to the glyph's origin
};

TEST(DrawArrowGlyph, SolidTriangles)
{
    const GlyphCase cases[] = {
        {ARROW_LEFT, {"...#", "..##", ".###", "####", ".###", "..##", "...#"}},
        {ARROW_RIGHT, {"#...", "##..", "###.", "####", "###.", "##..", "#..."}},
        {ARROW_UP, {"...#...", "..###..", ".#####.", "#######"}},
        {ARROW_DOWN, {"#######", ".#####.", "..###..", "...#..."}},
        {4, {}},
        {-1, {}},
    };
    constexpr int kOx = 2, kOy = 3;
    const int ink = makecol32(200, 10, 10);
    for (const GlyphCase& c : cases) {
        BitmapPtr bmp = MakeBitmap(12, 12);
        DrawArrowGlyph(bmp.get(), kOx, kOy, ink, c.direction);
        for (int y = 0; y < bmp->h; ++y)
            for (int x = 0; x < bmp->w; ++x) {
                const int gx = x - kOx, gy = y - kOy;
                const bool drawn = gy >= 0 && gy < static_cast<int>(c.picture.size()) && gx >= 0 &&
                                   gx < static_cast<int>(c.picture[gy].size()) && c.picture[gy][gx] == '#';
                ASSERT_EQ(drawn ? ink : Sentinel(), getpixel(bmp.get(), x, y))
                    << "direction " << c.direction << " at (" << gx << ", " << gy << ")";
            }
    }
}

// ---------------------------------------------------------------------------
// Text with a shortcut marker, in Allegro's 8 x 8 font
// ---------------------------------------------------------------------------

constexpr int kGlyphWidth = 8;  // every character of Allegro's built-in font
int Ink()
{
    return makecol32(10, 20, 30);
}
int ShadowInk()
{
    return makecol32(200, 200, 200);
}
int Background()
{
    return makecol32(90, 90, 90);
}

struct HotkeyCase {
    const char* text;
    const char* drawn;
    int underlined;  // index of the underlined character of drawn, -1 for none
};

const HotkeyCase kHotkeyCases[] = {
    {"&File", "File", 0}, {"Fi&le", "File", 2},  {"&&Save", "&Save", -1},
    {"a&&b", "a&b", -1},  {"a&b&c", "abc", 2},    // the last marker counts
    {"&&&x", "&x", 1},    {"File&", "File", -1},  // a marker at the very end has nothing to underline
    {"&", "", -1},        {"", "", -1},
};

// The picture DrawHotkeyText should make, drawn with Allegro's own calls.
BitmapPtr ExpectedText(const HotkeyCase& c, int x, int y, int shadow, int background)
{
    BitmapPtr bmp = MakeBitmap(160, 40);
    if (shadow != -1) {
        textout_ex(bmp.get(), font, c.drawn, x + 1, y + 1, shadow, background);
        textout_ex(bmp.get(), font, c.drawn, x, y, Ink(), -1);
    } else {
        textout_ex(bmp.get(), font, c.drawn, x, y, Ink(), background);
    }
    if (c.underlined >= 0) {
        const int ux = x + c.underlined * kGlyphWidth;
        hline(bmp.get(), ux, y + text_height(font), ux + kGlyphWidth - 1, Ink());
    }
    return bmp;
}

class HotkeyText : public ::testing::TestWithParam<bool> {  // true: through a Font
protected:
    int Draw(BITMAP* bmp, const char* text, int x, int y, int shadow, int background, bool centre)
    {
        if (GetParam()) return DrawHotkeyText(bmp, &wrapped_, text, x, y, Ink(), shadow, background, centre);
        return DrawHotkeyTextRaw(bmp, font, text, x, y, Ink(), shadow, background, centre);
    }
    int Width(const char* text)
    {
        return GetParam() ? HotkeyTextWidth(text, &wrapped_) : HotkeyTextWidthRaw(text, font);
    }

    Font wrapped_{font};
};

TEST_P(HotkeyText, UnderlinesTheMarkedCharacter)
{
    constexpr int kX = 10, kY = 12;
    for (const HotkeyCase& c : kHotkeyCases)
        for (int shadow : {-1, ShadowInk()}) {
            BitmapPtr bmp = MakeBitmap(160, 40);
            const int width = Draw(bmp.get(), c.text, kX, kY, shadow, Background(), false);
            EXPECT_EQ(text_length(font, c.drawn), width) << c.text;
            EXPECT_EQ(width, Width(c.text)) << c.text;
            BitmapPtr expected = ExpectedText(c, kX, kY, shadow, Background());
            EXPECT_EQ("", FirstDifference(bmp.get(), expected.get())) << c.text << ", shadow " << shadow;
        }
}

TEST_P(HotkeyText, CentresOnX)
{
    const HotkeyCase c = {"O&k", "Ok", 1};
    BitmapPtr bmp = MakeBitmap(160, 40);
    EXPECT_EQ(16, Draw(bmp.get(), c.text, 50, 5, -1, -1, true));
    BitmapPtr expected = ExpectedText(c, 50 - 16 / 2, 5, -1, -1);
    EXPECT_EQ("", FirstDifference(bmp.get(), expected.get()));
}

TEST_P(HotkeyText, LongTextIsCutAtTheBuffer)
{
    const std::string text(2000, 'x');
    const int cut = (kHotkeyTextBuffer - 1) * kGlyphWidth;
    EXPECT_EQ(cut, Width(text.c_str()));
    BitmapPtr bmp = MakeBitmap(16, 16);
    EXPECT_EQ(cut, Draw(bmp.get(), text.c_str(), 0, 0, ShadowInk(), -1, false));
    // Doubled markers count once towards the buffer.
    std::string ampersands;
    for (int i = 0; i < 1500; ++i) ampersands += "&&";
    EXPECT_EQ(cut, Width(ampersands.c_str()));
}

INSTANTIATE_TEST_SUITE_P(FontAndRawFont, HotkeyText, ::testing::Bool());

// With smoothing on, a Font on an Allegro FONT still draws plain text.
TEST(HotkeyTextSmoothing, AllegroFacesAreNeverSmoothed)
{
    const bool saved = textSmoothing;
    Font wrapped(font);
    for (bool smooth : {false, true}) {
        SetTextSmoothing(smooth);
        EXPECT_EQ(smooth, textSmoothing);
        BitmapPtr bmp = MakeBitmap(160, 40);
        DrawHotkeyText(bmp.get(), &wrapped, "&File", 10, 12, Ink(), -1, -1, false);
        BitmapPtr expected = ExpectedText(kHotkeyCases[0], 10, 12, -1, -1);
        EXPECT_EQ("", FirstDifference(bmp.get(), expected.get())) << "smoothing " << smooth;
    }
    SetTextSmoothing(saved);
}

}  // namespace
