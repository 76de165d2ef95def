// Loading faces, choosing their size, and the glyph cache.

#include "fontlib/face.h"

#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace fontlib {
namespace {

// Size a face has right after loading, so that it can draw before anyone sets one.
constexpr int kDefaultPixelSize = 10;
// Larger sizes are refused: one glyph alone would take megabytes.
constexpr int kMaxPixelSize = 1024;
// Symbol faces put their characters at this offset in their character map.
constexpr FT_ULong kSymbolCharBase = 0xF000;
constexpr int kFullCoverage = 255;
constexpr int kBitsPerByte = 8;

// What one glyph may cost. A face of a few hundred bytes can hold glyphs of
// any size and any number of points: rendered, one of them could take
// seconds and gigabytes. A glyph reaching further than three ems (and a
// margin) from its origin, of more pixels than this, or of more outline
// points than this is no glyph a text is written with: it is drawn as the
// face's missing-glyph box, or as nothing. What one size rasterises is
// bounded too: past that, further glyphs keep their advance and are drawn
// as nothing.
constexpr long kMaxGlyphEms = 3;
constexpr long kGlyphMarginPixels = 64;
constexpr long kMaxGlyphPixels = 1L << 20;
constexpr int kMaxOutlinePoints = 1 << 14;
constexpr std::size_t kMaxImageBytesPerSize = 16u << 20;

std::shared_ptr<Library> theLibrary;  // while the library is up

// 26.6 fixed point to whole pixels.
int RoundPixels(FT_Pos value)
{
    return static_cast<int>((value + 32) >> 6);
}
int CeilPixels(FT_Pos value)
{
    return static_cast<int>((value + 63) >> 6);
}

// The bytes of text that stand for printable characters: a character map
// is judged by how many of them it reaches.
constexpr int kFirstPrintable = 32;
// A Unicode map that reaches fewer printable bytes than this (as one built
// from a symbol face's glyph names does) gives way to the face's own map.
constexpr int kFewPrintable = (kCharCount - kFirstPrintable) / 2;

// The maps of a face's own encoding: symbol faces and the built-in
// encodings of Type 1 faces.
bool IsOwnEncoding(FT_Encoding encoding)
{
    switch (encoding) {
    case FT_ENCODING_MS_SYMBOL:
    case FT_ENCODING_ADOBE_CUSTOM:
    case FT_ENCODING_ADOBE_STANDARD:
    case FT_ENCODING_ADOBE_EXPERT:
    case FT_ENCODING_ADOBE_LATIN_1: return true;
    default: return false;
    }
}

// The glyph of a text byte through the face's selected map. A Unicode map
// takes the byte as its Latin-1 code point; any other map takes it as it
// is or, where symbol faces keep their characters, at the symbol offset.
FT_UInt IndexThrough(FT_Face face, int c, bool unicode)
{
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    if (index == 0 && !unicode) index = FT_Get_Char_Index(face, kSymbolCharBase + static_cast<FT_ULong>(c));
    return index;
}

int PrintableReach(FT_Face face, bool unicode)
{
    int reach = 0;
    for (int c = kFirstPrintable; c < kCharCount; ++c) {
        if (IndexThrough(face, c, unicode) != 0) ++reach;
    }
    return reach;
}

// With the Unicode map selected: selects the face's own map that reaches
// the most printable bytes, if it reaches more than the Unicode map.
// Returns whether it did.
bool PreferOwnMap(FT_Face face)
{
    FT_CharMap unicodeMap = face->charmap;
    FT_CharMap best = nullptr;
    int bestReach = PrintableReach(face, true);
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        if (!IsOwnEncoding(map->encoding) || FT_Set_Charmap(face, map) != 0) continue;
        const int reach = PrintableReach(face, false);
        if (reach > bestReach) {
            best = map;
            bestReach = reach;
        }
    }
    FT_Set_Charmap(face, best ? best : unicodeMap);
    return best != nullptr;
}

// Text bytes stand for Latin-1 code points. Symbol faces are reached
// through their own map: faces without a Unicode map always, faces whose
// Unicode map leaves most printable bytes without a glyph when their own
// map does better.
void MapCharacters(ALFONT_FONT* f)
{
    FT_Face face = f->face;
    bool unicode = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
    if (!unicode && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    if (unicode && PrintableReach(face, true) < kFewPrintable && PreferOwnMap(face)) unicode = false;
    for (int c = 1; c < kCharCount; ++c) {
        f->charIndex[c] = IndexThrough(face, c, unicode);  // 0: the face's missing-glyph box
    }
}

int StrikeSize(const FT_Bitmap_Size& strike)
{
    int size = RoundPixels(strike.y_ppem);
    return size > 0 ? size : strike.height;
}

void ListFixedSizes(ALFONT_FONT* f)
{
    for (int i = 0; i < f->face->num_fixed_sizes; ++i) f->fixedSizes.push_back(StrikeSize(f->face->available_sizes[i]));
}

bool IsScalable(const ALFONT_FONT* f)
{
    return FT_IS_SCALABLE(f->face);
}

int NearestStrike(const ALFONT_FONT* f, int height)
{
    int best = 0;
    for (int i = 1; i < static_cast<int>(f->fixedSizes.size()); ++i) {
        if (std::abs(f->fixedSizes[i] - height) < std::abs(f->fixedSizes[best] - height)) best = i;
    }
    return best;
}

// Line metrics of the size the FreeType face is set to.
void MeasureLine(FT_Face face, GlyphSet& set, int strikeHeight)
{
    const FT_Size_Metrics& metrics = face->size->metrics;
    set.ascender = CeilPixels(metrics.ascender);
    set.descender = CeilPixels(-metrics.descender);
    if (set.Height() <= 0) {
        set.ascender = strikeHeight;
        set.descender = 0;
    }
}

// Puts the FreeType face at the size of a set key and makes that set current.
bool UseSize(ALFONT_FONT* f, int key)
{
    FT_Face face = f->face;
    int strikeHeight = 0;
    if (IsScalable(f)) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(key)) != 0) return false;
    } else {
        if (FT_Select_Size(face, key) != 0) return false;
        strikeHeight = face->available_sizes[key].height;
    }
    auto& slot = f->sets[key];
    if (!slot) {
        slot = std::make_unique<GlyphSet>();
        MeasureLine(face, *slot, strikeHeight);
    }
    f->current = slot.get();
    return true;
}

// Row r of a FreeType bitmap, counted from the top whatever its flow.
const unsigned char* BitmapRow(const FT_Bitmap& bitmap, unsigned r)
{
    if (bitmap.pitch >= 0) return bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
    return bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - r) * -bitmap.pitch;
}

void CopyMono(const FT_Bitmap& bitmap, GlyphImage& image)
{
    for (unsigned r = 0; r < bitmap.rows; ++r) {
        const unsigned char* row = BitmapRow(bitmap, r);
        std::uint8_t* out = image.coverage.data() + std::size_t{r} * bitmap.width;
        for (unsigned c = 0; c < bitmap.width; ++c) {
            bool set = row[c / kBitsPerByte] & (0x80 >> (c % kBitsPerByte));
            out[c] = set ? kFullCoverage : 0;
        }
    }
}

// An 8-bit bitmap whose values run from 0 to levels - 1.
void CopyGray(const FT_Bitmap& bitmap, int levels, GlyphImage& image)
{
    const int top = std::max(levels - 1, 1);
    for (unsigned r = 0; r < bitmap.rows; ++r) {
        const unsigned char* row = BitmapRow(bitmap, r);
        std::uint8_t* out = image.coverage.data() + std::size_t{r} * bitmap.width;
        for (unsigned c = 0; c < bitmap.width; ++c) {
            out[c] = static_cast<std::uint8_t>(std::min(row[c], static_cast<unsigned char>(top)) * kFullCoverage / top);
        }
    }
}

void CopyCoverage(FT_Library library, const FT_Bitmap& bitmap, GlyphImage& image)
{
    image.width = static_cast<int>(bitmap.width);
    image.rows = static_cast<int>(bitmap.rows);
    image.coverage.assign(static_cast<size_t>(bitmap.width) * bitmap.rows, 0);
    if (image.coverage.empty() || !bitmap.buffer) return;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        CopyMono(bitmap, image);
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        CopyGray(bitmap, bitmap.num_grays, image);
    } else {
        // Rarer layouts (2 or 4 bits per pixel, colour) go through FreeType's converter.
        FT_Bitmap converted;
        FT_Bitmap_Init(&converted);
        if (FT_Bitmap_Convert(library, &bitmap, &converted, 1) == 0 && converted.width == bitmap.width &&
            converted.rows == bitmap.rows) {
            CopyGray(converted, converted.num_grays, image);
        }
        FT_Bitmap_Done(library, &converted);
    }
}

// The pixels a glyph of the face's current size would cover, before it is
// rasterised: its outline's control box, or its strike's bitmap.
bool GlyphIsBounded(FT_Face face)
{
    FT_GlyphSlot slot = face->glyph;
    const long reach = kMaxGlyphEms * face->size->metrics.y_ppem + kGlyphMarginPixels;
    long width = 0, rows = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (slot->outline.n_points > kMaxOutlinePoints) return false;
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        const auto far = [reach](FT_Pos v) { return (v < 0 ? -v : v) >> 6 >= reach; };
        if (far(box.xMin) || far(box.xMax) || far(box.yMin) || far(box.yMax)) return false;
        width = ((box.xMax + 63) >> 6) - (box.xMin >> 6);
        rows = ((box.yMax + 63) >> 6) - (box.yMin >> 6);
    } else if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        width = slot->bitmap.width;
        rows = slot->bitmap.rows;
    } else {
        return false;
    }
    return width <= reach && rows <= reach && width * rows <= kMaxGlyphPixels;
}

// Loads a glyph into the face's slot, hinted for the given target, and
// rasterises an outline in the matching mode (unless only its advance is
// wanted: no image). Strikes stay as they are. A glyph beyond the bounds
// above is refused before it is rasterised.
bool LoadImage(FT_Library library, FT_Face face, FT_UInt index, FT_Int32 target, FT_Render_Mode mode, GlyphImage* image)
{
    if (FT_Load_Glyph(face, index, target) != 0 || !GlyphIsBounded(face)) return false;
    if (!image) return true;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, mode) != 0) return false;
    image->left = slot->bitmap_left;
    image->top = slot->bitmap_top;
    CopyCoverage(library, slot->bitmap, *image);
    return true;
}

bool LoadSmooth(FT_Library library, FT_Face face, FT_UInt index, GlyphImage* image)
{
    return LoadImage(library, face, index, FT_LOAD_TARGET_NORMAL, FT_RENDER_MODE_NORMAL, image);
}

// A glyph with its anti-aliased image, or (withImage false) only its advance.
Glyph RenderGlyph(FT_Library library, FT_Face face, FT_UInt index, bool withImage)
{
    Glyph glyph;
    GlyphImage* image = withImage ? &glyph.image : nullptr;
    // A glyph the face cannot render shows as its missing-glyph box instead.
    if (!LoadSmooth(library, face, index, image)) {
        if (index == 0 || !LoadSmooth(library, face, 0, image)) return glyph;
        index = 0;
    }
    glyph.index = index;
    glyph.advance = RoundPixels(face->glyph->advance.x);
    return glyph;
}

// The monochrome image of a glyph, hinted for monochrome output; the
// anti-aliased image stands in if the rasteriser refuses the glyph.
GlyphImage RenderPlainImage(FT_Library library, FT_Face face, const Glyph& glyph)
{
    GlyphImage image;
    if (!LoadImage(library, face, glyph.index, FT_LOAD_TARGET_MONO, FT_RENDER_MODE_MONO, &image)) return glyph.image;
    return image;
}

}  // namespace

namespace {

// While the size has rasterised less than its bound, glyphs get images.
bool HasRoom(const GlyphSet& set)
{
    return set.imageBytes < kMaxImageBytesPerSize;
}

void Count(GlyphSet& set, const GlyphImage& image)
{
    set.imageBytes += image.coverage.size();
}

}  // namespace

const Glyph& GlyphOf(ALFONT_FONT* f, unsigned char c)
{
    GlyphSet& set = *f->current;
    if (!set.rendered[c]) {
        set.glyphs[c] = RenderGlyph(f->library->handle, f->face, f->charIndex[c], HasRoom(set));
        Count(set, set.glyphs[c].image);
        set.rendered[c] = true;
    }
    return set.glyphs[c];
}

const GlyphImage& PlainImageOf(ALFONT_FONT* f, unsigned char c)
{
    const Glyph& glyph = GlyphOf(f, c);
    if (!IsScalable(f)) return glyph.image;
    GlyphSet& set = *f->current;
    if (!set.plain) set.plain = std::make_unique<PlainImages>();
    if (!set.plain->rendered[c]) {
        if (HasRoom(set)) set.plain->images[c] = RenderPlainImage(f->library->handle, f->face, glyph);
        Count(set, set.plain->images[c]);
        set.plain->rendered[c] = true;
    }
    return set.plain->images[c];
}

int KerningOf(ALFONT_FONT* f, unsigned char left, unsigned char right)
{
    if (!FT_HAS_KERNING(f->face)) return 0;
    // The table is made on the first pair: a face loaded and never drawn
    // with (or only measured one character at a time) costs no table.
    GlyphSet& set = *f->current;
    if (set.kerning.empty()) set.kerning.assign(std::size_t{kCharCount} * kCharCount, GlyphSet::kUnknownKerning);
    std::int16_t& cached = set.kerning[std::size_t{left} * kCharCount + right];
    if (cached == GlyphSet::kUnknownKerning) {
        FT_Vector delta{0, 0};
        FT_UInt leftIndex = GlyphOf(f, left).index;
        FT_UInt rightIndex = GlyphOf(f, right).index;
        if (FT_Get_Kerning(f->face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta) != 0) delta.x = 0;
        cached = static_cast<std::int16_t>(std::clamp(RoundPixels(delta.x), -kMaxPixelSize, kMaxPixelSize));
    }
    return cached;
}

}  // namespace fontlib

using namespace fontlib;

int alfont_init()
{
    if (theLibrary) return ALFONT_OK;
    auto library = std::make_shared<Library>();
    if (FT_Init_FreeType(&library->handle) != 0) return ALFONT_ERROR;
    theLibrary = std::move(library);
    return ALFONT_OK;
}

// Faces still loaded keep the library alive until they are destroyed.
void alfont_exit()
{
    theLibrary.reset();
}

ALFONT_FONT* alfont_load_font(const char* path)
{
    if (!theLibrary || !path) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(theLibrary->handle, path, 0, &face) != 0) return nullptr;
    auto f = std::make_unique<ALFONT_FONT>();
    f->library = theLibrary;
    f->face = face;
    if (!FT_IS_SCALABLE(face) && !FT_HAS_FIXED_SIZES(face)) return nullptr;
    MapCharacters(f.get());
    ListFixedSizes(f.get());
    if (alfont_set_font_size(f.get(), kDefaultPixelSize) != ALFONT_OK) return nullptr;
    // From here the caller owns the face, and gives it back through
    // alfont_destroy_font.
    return f.release();
}

void alfont_destroy_font(ALFONT_FONT* f)
{
    std::default_delete<ALFONT_FONT>()(f);
}

int alfont_set_font_size(ALFONT_FONT* f, int height)
{
    if (!f || height <= 0 || height > kMaxPixelSize) return ALFONT_ERROR;
    int key = IsScalable(f) ? height : NearestStrike(f, height);
    return UseSize(f, key) ? ALFONT_OK : ALFONT_ERROR;
}

int alfont_text_height(ALFONT_FONT* f)
{
    return f ? f->current->Height() : 0;
}

int alfont_text_length(ALFONT_FONT* f, const char* text)
{
    if (!f || !text) return 0;
    long long length = LayOut(f, text, [](unsigned char, const Glyph&, long long) {});
    return static_cast<int>(std::clamp(length, 0LL, static_cast<long long>(INT_MAX)));
}

int alfont_is_scalable_font(ALFONT_FONT* f)
{
    return f && IsScalable(f) ? 1 : 0;
}

int alfont_is_fixed_font(ALFONT_FONT* f)
{
    return f && !IsScalable(f) ? 1 : 0;
}

const int* alfont_get_available_fixed_sizes(ALFONT_FONT* f)
{
    return f && !f->fixedSizes.empty() ? f->fixedSizes.data() : nullptr;
}

int alfont_get_nof_available_fixed_sizes(ALFONT_FONT* f)
{
    return f ? static_cast<int>(f->fixedSizes.size()) : 0;
}

void alfont_set_char_extra_spacing(ALFONT_FONT* f, int spacing)
{
    if (f) f->extraSpacing = spacing;
}

int alfont_get_char_extra_spacing(ALFONT_FONT* f)
{
    return f ? f->extraSpacing : 0;
}
