// Drawing text into Allegro bitmaps: the glyphs' coverage either decides
// which pixels take the colour (plain output, from the monochrome images) or
// is blended over what the bitmap holds (anti-aliased output). Rows are
// reached directly for memory bitmaps and through Allegro's line switching
// for the others.

#include "fontlib/face.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace fontlib {
namespace {

constexpr int kNoColor = -1;
constexpr int kFullCoverage = 255;
// Plain output sets a pixel covered at least this much: every pixel of a
// monochrome image, and the stronger half of a grey strike's.
constexpr int kHalfCoverage = 128;

// 15- and 16-bit pixels spread over 32 bits so that the three channels can
// be blended in one multiplication, with 5 bits of coverage.
constexpr std::uint32_t kSpreadMask15 = 0x03E07C1F;
constexpr std::uint32_t kSpreadMask16 = 0x07E0F81F;
constexpr int kSpreadCoverageShift = 3;  // 8-bit coverage to 5 bits
constexpr int kSpreadBlendShift = 5;

// 24- and 32-bit pixels: red and blue blended together, green alone.
constexpr std::uint32_t kRedBlueMask = 0x00FF00FF;
constexpr std::uint32_t kGreenMask = 0x0000FF00;
constexpr int kByteBlendShift = 8;

// Palette blending caches its results for coverage quantised to 16 levels.
constexpr int kPaletteLevelShift = 4;
constexpr int kPaletteLevels = 1 << (8 - kPaletteLevelShift);
constexpr int kPaletteColors = 256;
constexpr int kPaletteLevelWeight = 17;  // level 15 * 17 = full coverage

// A rectangle with exclusive right and bottom edges.
struct Box {
    long long left, top, right, bottom;
    bool Empty() const { return left >= right || top >= bottom; }
    Box Intersect(const Box& o) const
    {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
};

// Where drawing may write: the clipping rectangle, never beyond the bitmap.
Box ClipOf(const BITMAP* bmp)
{
    Box box{0, 0, bmp->w, bmp->h};
    if (bmp->clip) box = box.Intersect({bmp->cl, bmp->ct, bmp->cr, bmp->cb});
    return box;
}

std::uint32_t Spread(std::uint32_t pixel, std::uint32_t mask)
{
    return (pixel | (pixel << 16)) & mask;
}
std::uint32_t Unspread(std::uint32_t spread)
{
    return (spread | (spread >> 16)) & 0xFFFF;
}

// A 24-bit pixel's place in its row: pixel x starts at byte 3 x.
constexpr std::ptrdiff_t kBytesPer24 = 3;

std::uint32_t Read24(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16);
}
void Write24(std::uint8_t* p, std::uint32_t c)
{
    p[0] = static_cast<std::uint8_t>(c);
    p[1] = static_cast<std::uint8_t>(c >> 8);
    p[2] = static_cast<std::uint8_t>(c >> 16);
}

// Blends two byte-aligned 24-bit colours; weight 0..256.
std::uint32_t BlendBytes(std::uint32_t dst, std::uint32_t src, std::uint32_t weight)
{
    std::uint32_t rb = dst & kRedBlueMask;
    std::uint32_t g = dst & kGreenMask;
    rb = (rb + ((((src & kRedBlueMask) - rb) * weight) >> kByteBlendShift)) & kRedBlueMask;
    g = (g + ((((src & kGreenMask) - g) * weight) >> kByteBlendShift)) & kGreenMask;
    return rb | g;
}

std::uint32_t ByteWeight(int coverage)
{
    return static_cast<std::uint32_t>(coverage + (coverage >> 7));
}

// Does this depth keep its three channels in whole bytes 0..2?
bool ByteAligned(int depth)
{
    int r = depth == 24 ? _rgb_r_shift_24 : _rgb_r_shift_32;
    int g = depth == 24 ? _rgb_g_shift_24 : _rgb_g_shift_32;
    int b = depth == 24 ? _rgb_b_shift_24 : _rgb_b_shift_32;
    auto byte = [](int shift) { return shift == 0 || shift == 8 || shift == 16; };
    return byte(r) && byte(g) && byte(b) && r != g && g != b && r != b;
}

int ReadPixel(int depth, const std::uint8_t* row, int x)
{
    switch (depth) {
    case 8: return row[x];
    case 15:
    case 16: return reinterpret_cast<const std::uint16_t*>(row)[x];
    case 24: return static_cast<int>(Read24(row + kBytesPer24 * x));
    default: return static_cast<int>(reinterpret_cast<const std::uint32_t*>(row)[x]);
    }
}

void WritePixel(int depth, std::uint8_t* row, int x, int color)
{
    switch (depth) {
    case 8: row[x] = static_cast<std::uint8_t>(color); break;
    case 15:
    case 16: reinterpret_cast<std::uint16_t*>(row)[x] = static_cast<std::uint16_t>(color); break;
    case 24: Write24(row + kBytesPer24 * x, static_cast<std::uint32_t>(color)); break;
    default: reinterpret_cast<std::uint32_t*>(row)[x] = static_cast<std::uint32_t>(color); break;
    }
}

// The text colour in the forms the span writers need.
struct Ink {
    int depth;
    int color;
    int r, g, b;
    std::uint32_t spread;
    // Palette results: index * kPaletteLevels + level, -1 until computed.
    std::array<std::int16_t, std::size_t{kPaletteColors} * kPaletteLevels> palette;
};

int BlendChannels(const Ink& ink, int dst, int coverage)
{
    int r = getr_depth(ink.depth, dst);
    int g = getg_depth(ink.depth, dst);
    int b = getb_depth(ink.depth, dst);
    r += (ink.r - r) * coverage / kFullCoverage;
    g += (ink.g - g) * coverage / kFullCoverage;
    b += (ink.b - b) * coverage / kFullCoverage;
    return makecol_depth(ink.depth, r, g, b);
}

// One row of a glyph: coverage for n pixels from column x. The source row
// is read for blending, the destination row written.
using SpanWriter = void (*)(const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* coverage, int x, int n,
                            Ink& ink);

template <typename Pixel>
void PlainSpan(const std::uint8_t*, std::uint8_t* dst, const std::uint8_t* coverage, int x, int n, Ink& ink)
{
    Pixel* out = reinterpret_cast<Pixel*>(dst) + x;
    const Pixel color = static_cast<Pixel>(ink.color);
    for (int i = 0; i < n; ++i) {
        if (coverage[i] >= kHalfCoverage) out[i] = color;
    }
}

void PlainSpan24(const std::uint8_t*, std::uint8_t* dst, const std::uint8_t* coverage, int x, int n, Ink& ink)
{
    for (int i = 0; i < n; ++i) {
        if (coverage[i] >= kHalfCoverage) Write24(dst + kBytesPer24 * (x + i), static_cast<std::uint32_t>(ink.color));
    }
}

template <std::uint32_t kMask>
void SpreadSpan(const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* coverage, int x, int n, Ink& ink)
{
    const std::uint16_t* in = reinterpret_cast<const std::uint16_t*>(src) + x;
    std::uint16_t* out = reinterpret_cast<std::uint16_t*>(dst) + x;
    const std::uint16_t color = static_cast<std::uint16_t>(ink.color);
    for (int i = 0; i < n; ++i) {
        const std::uint32_t a = coverage[i];
        if (a == 0) continue;
        if (a == kFullCoverage) {
            out[i] = color;
            continue;
        }
        const std::uint32_t weight = (a + 4) >> kSpreadCoverageShift;
        const std::uint32_t d = Spread(in[i], kMask);
        const std::uint32_t blended = (((ink.spread - d) * weight >> kSpreadBlendShift) + d) & kMask;
        out[i] = static_cast<std::uint16_t>(Unspread(blended));
    }
}

void BlendSpan32(const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* coverage, int x, int n, Ink& ink)
{
    const std::uint32_t* in = reinterpret_cast<const std::uint32_t*>(src) + x;
    std::uint32_t* out = reinterpret_cast<std::uint32_t*>(dst) + x;
    const std::uint32_t color = static_cast<std::uint32_t>(ink.color);
    for (int i = 0; i < n; ++i) {
        const int a = coverage[i];
        if (a == 0) continue;
        out[i] = a == kFullCoverage ? color : BlendBytes(in[i], color, ByteWeight(a));
    }
}

void BlendSpan24(const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* coverage, int x, int n, Ink& ink)
{
    const std::uint32_t color = static_cast<std::uint32_t>(ink.color);
    for (int i = 0; i < n; ++i) {
        const int a = coverage[i];
        if (a == 0) continue;
        const std::ptrdiff_t at = kBytesPer24 * (x + i);
        Write24(dst + at, a == kFullCoverage ? color : BlendBytes(Read24(src + at), color, ByteWeight(a)));
    }
}

// 8-bit: the blended RGB of the palette entry, matched back into the palette.
void PaletteSpan(const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* coverage, int x, int n, Ink& ink)
{
    for (int i = 0; i < n; ++i) {
        const int a = coverage[i];
        if (a == 0) continue;
        if (a == kFullCoverage) {
            dst[x + i] = static_cast<std::uint8_t>(ink.color);
            continue;
        }
        const int level = a >> kPaletteLevelShift;
        if (level == 0) continue;  // too faint to change the colour
        const int under = src[x + i];
        std::int16_t& cached = ink.palette[under * kPaletteLevels + level];
        if (cached < 0) cached = static_cast<std::int16_t>(BlendChannels(ink, under, level * kPaletteLevelWeight));
        dst[x + i] = static_cast<std::uint8_t>(cached);
    }
}

// Any other channel layout, one channel at a time.
void ChannelSpan(const std::uint8_t* src, std::uint8_t* dst, const std::uint8_t* coverage, int x, int n, Ink& ink)
{
    for (int i = 0; i < n; ++i) {
        const int a = coverage[i];
        if (a == 0) continue;
        int color = a == kFullCoverage ? ink.color : BlendChannels(ink, ReadPixel(ink.depth, src, x + i), a);
        WritePixel(ink.depth, dst, x + i, color);
    }
}

SpanWriter PlainWriter(int depth)
{
    switch (depth) {
    case 8: return PlainSpan<std::uint8_t>;
    case 15:
    case 16: return PlainSpan<std::uint16_t>;
    case 24: return PlainSpan24;
    default: return PlainSpan<std::uint32_t>;
    }
}

SpanWriter BlendWriter(int depth)
{
    switch (depth) {
    case 8: return PaletteSpan;
    case 15: return SpreadSpan<kSpreadMask15>;
    case 16: return SpreadSpan<kSpreadMask16>;
    case 24: return ByteAligned(depth) ? BlendSpan24 : ChannelSpan;
    default: return ByteAligned(depth) ? BlendSpan32 : ChannelSpan;
    }
}

enum class Output { Plain, Blended };

// Writes glyphs into one bitmap in one colour, inside its clipping
// rectangle. Holds the bitmap acquired while it lives.
class Painter {
public:
    Painter(BITMAP* bmp, int color, Output output)
        : bmp_(bmp), clip_(ClipOf(bmp)), direct_(is_memory_bitmap(bmp)), linear_(is_linear_bitmap(bmp))
    {
        const int depth = bitmap_color_depth(bmp);
        ink_.depth = depth;
        ink_.color = color;
        ink_.r = getr_depth(depth, color);
        ink_.g = getg_depth(depth, color);
        ink_.b = getb_depth(depth, color);
        ink_.spread = Spread(static_cast<std::uint32_t>(color), depth == 15 ? kSpreadMask15 : kSpreadMask16);
        if (depth == 8 && output == Output::Blended) ink_.palette.fill(-1);
        writer_ = output == Output::Plain ? PlainWriter(depth) : BlendWriter(depth);
        blended_ = output == Output::Blended;
        if (!direct_) acquire_bitmap(bmp_);
    }
    ~Painter()
    {
        if (direct_) return;
        if (linear_) bmp_unwrite_line(bmp_);
        release_bitmap(bmp_);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool CanDraw() const { return !clip_.Empty(); }

    // The image with its top-left pixel at (x, y).
    void Draw(const GlyphImage& image, long long x, long long y)
    {
        const Box part = Box{x, y, x + image.width, y + image.rows}.Intersect(clip_);
        if (part.Empty()) return;
        const int left = static_cast<int>(part.left);
        const int width = static_cast<int>(part.right - part.left);
        for (long long row = part.top; row < part.bottom; ++row) {
            const std::uint8_t* coverage = image.coverage.data() + (row - y) * image.width + (part.left - x);
            DrawRow(static_cast<int>(row), coverage, left, width);
        }
    }

private:
    void DrawRow(int y, const std::uint8_t* coverage, int x, int n)
    {
        if (direct_) {
            writer_(bmp_->line[y], bmp_->line[y], coverage, x, n, ink_);
        } else if (linear_) {
            const auto* src = blended_ ? reinterpret_cast<const std::uint8_t*>(bmp_read_line(bmp_, y)) : nullptr;
            auto* dst = reinterpret_cast<std::uint8_t*>(bmp_write_line(bmp_, y));
            writer_(src ? src : dst, dst, coverage, x, n, ink_);
        } else {
            DrawRowByPixel(y, coverage, x, n);
        }
    }

    // Bitmaps without linear rows go through Allegro's own pixel access.
    void DrawRowByPixel(int y, const std::uint8_t* coverage, int x, int n)
    {
        for (int i = 0; i < n; ++i) {
            const int a = coverage[i];
            if (blended_ ? a == 0 : a < kHalfCoverage) continue;
            const bool full = !blended_ || a == kFullCoverage;
            putpixel(bmp_, x + i, y, full ? ink_.color : BlendChannels(ink_, getpixel(bmp_, x + i, y), a));
        }
    }

    BITMAP* bmp_;
    Box clip_;
    bool direct_;
    bool linear_;
    bool blended_ = false;
    SpanWriter writer_ = nullptr;
    Ink ink_;
};

// The background box: the text's width by the line height at (x, y).
void FillBackground(BITMAP* bmp, long long x, long long y, long long width, int height, int background)
{
    const Box box = Box{x, y, x + width, y + height}.Intersect(ClipOf(bmp));
    if (box.Empty()) return;
    rectfill(bmp, static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right - 1),
             static_cast<int>(box.bottom - 1), background);
}

enum class Align { Left, Centre, Right };

void DrawText(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color, int background, Align align,
              Output output)
{
    if (!bmp || !f || !text) return;
    long long left = x;
    long long width = 0;
    if (align != Align::Left || background != kNoColor) width = alfont_text_length(f, text);
    if (align == Align::Centre) left -= width / 2;
    if (align == Align::Right) left -= width;
    if (background != kNoColor) FillBackground(bmp, left, y, width, f->current->Height(), background);
    if (color < 0) return;  // no ink: nothing but the background
    Painter painter(bmp, color, output);
    if (!painter.CanDraw()) return;
    const long long baseline = static_cast<long long>(y) + f->current->ascender;
    LayOut(f, text, [&](unsigned char c, const Glyph& glyph, long long pen) {
        const GlyphImage& image = output == Output::Plain ? PlainImageOf(f, c) : glyph.image;
        painter.Draw(image, left + pen + image.left, baseline - image.top);
    });
}

}  // namespace
}  // namespace fontlib

using fontlib::Align;
using fontlib::DrawText;
using fontlib::Output;

void alfont_textout_ex(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color, int background)
{
    DrawText(bmp, f, text, x, y, color, background, Align::Left, Output::Plain);
}

void alfont_textout_aa_ex(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color, int background)
{
    DrawText(bmp, f, text, x, y, color, background, Align::Left, Output::Blended);
}

void alfont_textout_centre_ex(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color, int background)
{
    DrawText(bmp, f, text, x, y, color, background, Align::Centre, Output::Plain);
}

void alfont_textout_centre_aa_ex(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color, int background)
{
    DrawText(bmp, f, text, x, y, color, background, Align::Centre, Output::Blended);
}

void alfont_textout_right_ex(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color, int background)
{
    DrawText(bmp, f, text, x, y, color, background, Align::Right, Output::Plain);
}

void alfont_textout_right_aa_ex(BITMAP* bmp, ALFONT_FONT* f, const char* text, int x, int y, int color, int background)
{
    DrawText(bmp, f, text, x, y, color, background, Align::Right, Output::Blended);
}
