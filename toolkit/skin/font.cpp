#include "toolkit/skin/font.h"

#include "toolkit/runtime/ownership.h"
#include "toolkit/runtime/text.h"

#include <algorithm>
#include <cstdarg>
#include <initializer_list>

namespace {

// Formatted output is cut to this buffer, terminator included.
constexpr int kPrintfBufferSize = 512;
// Longest path handed to the font library, terminator included.
constexpr int kAsciiPathSize = 2048;
// GRX font files: a header, then the widths of the characters of a
// proportional font, then each glyph's rows of whole bytes. The magic is
// stored little-endian (bytes 14 02 59 19); the other byte order is taken
// for GRX too and left to the GRX loader to judge.
constexpr long kGrxMagic = 0x19590214;
constexpr long kGrxMagicSwapped = 0x14025919;
constexpr int kGrxNameBytes = 32;  // font name and family after the numbers
// BIOS fonts hold 256 glyphs of 8 pixels' width, 8 or 16 rows of one byte.
constexpr long kBiosGlyphs = 256;
constexpr long kBiosShortRows = 8;
constexpr long kBiosTallRows = 16;
constexpr int kBitsPerByte = 8;
constexpr int kCopyChunk = 4096;

FONT* AsFont(void* handle)
{
    return static_cast<FONT*>(handle);
}
ALFONT_FONT* AsFace(void* handle)
{
    return static_cast<ALFONT_FONT*>(handle);
}

bool HasExtension(const char* path, const char* ascii)
{
    return ustricmp(get_extension(path), AsciiText(ascii)) == 0;
}

// A file opened for reading, closed when it goes.
PackfilePtr ReadFile(const char* path)
{
    return PackfilePtr(pack_fopen(path, F_READ));
}

// Reads on until `count` more bytes have come, or the file ends first.
bool HasBytes(PACKFILE* file, long count)
{
    char chunk[kCopyChunk];
    while (count > 0) {
        const long n = pack_fread(chunk, static_cast<long>(std::min<long>(count, sizeof chunk)), file);
        if (n <= 0) return false;
        count -= n;
    }
    return true;
}

long FileBytes(const char* path, long limit)
{
    const PackfilePtr file = ReadFile(path);
    if (!file) return 0;
    char chunk[kCopyChunk];
    long total = 0;
    long n = 0;
    while (total <= limit && (n = pack_fread(chunk, sizeof chunk, file.get())) > 0) total += n;
    return total;
}

bool BeginsWithGrxMagic(const char* path)
{
    const PackfilePtr file = ReadFile(path);
    if (!file) return false;
    const long first = pack_mgetl(file.get());
    return first == kGrxMagic || first == kGrxMagicSwapped;
}

long GlyphBytes(long width, long rows)
{
    return (width + kBitsPerByte - 1) / kBitsPerByte * rows;
}

// The GRX loader takes a cut file at its word: only whole files reach it.
bool IsWholeGrxFile(const char* path)
{
    const PackfilePtr file = ReadFile(path);
    PACKFILE* in = file.get();
    if (!in || !HasBytes(in, 2 * 4)) return false;  // magic and bitmap size
    const long width = pack_igetw(in);
    const long rows = pack_igetw(in);
    const long first = pack_igetw(in);
    const long last = pack_igetw(in);
    const long fixed = pack_igetw(in);
    if (!HasBytes(in, 3 * 2 + kGrxNameBytes)) return false;  // reserved, baseline, underline, names
    if (width < 0 || rows <= 0 || first < 0 || last < first) return false;
    long body = 0;
    for (long c = first; c <= last; ++c) {
        long glyphWidth = width;
        if (!fixed && (glyphWidth = pack_igetw(in)) < 0) return false;
        body += GlyphBytes(glyphWidth, rows);
    }
    return HasBytes(in, body);
}

// A BIOS font is exactly 256 glyphs of 8 or (unless only 8 is allowed) 16 rows.
bool IsBiosFile(const char* path, bool tallAllowed)
{
    const long bytes = FileBytes(path, kBiosGlyphs * kBiosTallRows);
    return bytes == kBiosGlyphs * kBiosShortRows || (tallAllowed && bytes == kBiosGlyphs * kBiosTallRows);
}

FONT* LoadFnt(const char* path)
{
    if (BeginsWithGrxMagic(path)) return IsWholeGrxFile(path) ? load_grx_font(path, nullptr, nullptr) : nullptr;
    return IsBiosFile(path, true) ? load_bios_font(path, nullptr, nullptr) : nullptr;
}

bool IsAllegroFormat(const char* path)
{
    for (const char* ext : {"bmp", "pcx", "lbm", "tga", "txt", "itf", "fnt"}) {
        if (HasExtension(path, ext)) return true;
    }
    return false;
}

// The Allegro loader the extension names; null when the file does not load.
FONT* LoadAllegroFormatFont(const char* path)
{
    if (HasExtension(path, "txt")) return load_txt_font(path, nullptr, nullptr);
    if (HasExtension(path, "itf")) return IsBiosFile(path, false) ? load_bios_font(path, nullptr, nullptr) : nullptr;
    if (HasExtension(path, "fnt")) return LoadFnt(path);
    return load_bitmap_font(path, nullptr, nullptr);  // bmp, pcx, lbm, tga
}

ALFONT_FONT* LoadFace(const char* path)
{
    // uconvert hands back the path itself when it is already plain ASCII.
    char buffer[kAsciiPathSize];
    return alfont_load_font(uconvert(path, U_CURRENT, buffer, U_ASCII, sizeof buffer));
}

// A formatted text, cut to the buffer.
class PrintfText {
public:
    PrintfText(const char* format, va_list args)
    {
        usetc(buffer_, 0);
        if (format) uvszprintf(buffer_, sizeof buffer_, format, args);
    }
    operator const char*() const { return buffer_; }

private:
    char buffer_[kPrintfBufferSize];
};

}  // namespace

Font::Font() : kind(KIND_ALLEGRO), handle(font), owned(false) {}

Font::Font(FONT* face) : Font()
{
    SetFace(face);
}

Font::Font(ALFONT_FONT* face) : Font()
{
    SetFace(face);
}

Font::Font(const char* path) : Font()
{
    Load(path);
}

Font::~Font()
{
    Unload();
}

void Font::SetFace(FONT* face)
{
    Unload();
    kind = KIND_ALLEGRO;
    handle = face ? face : font;
    owned = false;
}

void Font::SetFace(ALFONT_FONT* face)
{
    if (!face) {
        SetFace(static_cast<FONT*>(nullptr));
        return;
    }
    Unload();
    kind = KIND_FACE;
    handle = face;
    owned = false;
}

void Font::Unload()
{
    if (!owned) return;
    if (kind == KIND_FACE) {
        alfont_destroy_font(AsFace(handle));
    } else if (handle != font) {
        destroy_font(AsFont(handle));
    }
    kind = KIND_ALLEGRO;
    handle = font;
    owned = false;
}

void Font::Load(const char* path)
{
    Unload();
    kind = KIND_ALLEGRO;
    handle = font;
    owned = false;
    if (!path) return;
    if (IsAllegroFormat(path)) {
        if (FONT* loaded = LoadAllegroFormatFont(path)) {
            handle = loaded;
            owned = true;
        }
    } else if (ALFONT_FONT* face = LoadFace(path)) {
        kind = KIND_FACE;
        handle = face;
        owned = true;
    }
}

int Font::SetSize(int size)
{
    if (kind != KIND_FACE) return -1;
    return alfont_set_font_size(AsFace(handle), size);
}

void Font::Textout(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
{
    if (!bmp || !text) return;
    if (kind == KIND_FACE) {
        alfont_textout_ex(bmp, AsFace(handle), text, x, y, color, background);
    } else {
        textout_ex(bmp, AsFont(handle), text, x, y, color, background);
    }
}

void Font::TextoutAA(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
{
    if (!bmp || !text) return;
    if (kind == KIND_FACE && alfont_is_scalable_font(AsFace(handle))) {
        alfont_textout_aa_ex(bmp, AsFace(handle), text, x, y, color, background);
    } else {
        Textout(bmp, text, x, y, color, background);
    }
}

void Font::TextoutCentre(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
{
    if (!bmp || !text) return;
    if (kind == KIND_FACE) {
        alfont_textout_centre_ex(bmp, AsFace(handle), text, x, y, color, background);
    } else {
        textout_centre_ex(bmp, AsFont(handle), text, x, y, color, background);
    }
}

void Font::TextoutCentreAA(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
{
    if (!bmp || !text) return;
    if (kind == KIND_FACE && alfont_is_scalable_font(AsFace(handle))) {
        alfont_textout_centre_aa_ex(bmp, AsFace(handle), text, x, y, color, background);
    } else {
        TextoutCentre(bmp, text, x, y, color, background);
    }
}

void Font::TextoutRight(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
{
    if (!bmp || !text) return;
    if (kind == KIND_FACE) {
        alfont_textout_right_ex(bmp, AsFace(handle), text, x, y, color, background);
    } else {
        textout_right_ex(bmp, AsFont(handle), text, x, y, color, background);
    }
}

void Font::TextoutRightAA(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
{
    if (!bmp || !text) return;
    if (kind == KIND_FACE && alfont_is_scalable_font(AsFace(handle))) {
        alfont_textout_right_aa_ex(bmp, AsFace(handle), text, x, y, color, background);
    } else {
        TextoutRight(bmp, text, x, y, color, background);
    }
}

// The formatted forms format into a bounded buffer and call their plain form.
void Font::TextoutPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    const PrintfText text(format, args);
    va_end(args);
    Textout(bmp, text, x, y, color, background);
}

void Font::TextoutAAPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    const PrintfText text(format, args);
    va_end(args);
    TextoutAA(bmp, text, x, y, color, background);
}

void Font::TextoutCentrePrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    const PrintfText text(format, args);
    va_end(args);
    TextoutCentre(bmp, text, x, y, color, background);
}

void Font::TextoutCentreAAPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    const PrintfText text(format, args);
    va_end(args);
    TextoutCentreAA(bmp, text, x, y, color, background);
}

void Font::TextoutRightPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    const PrintfText text(format, args);
    va_end(args);
    TextoutRight(bmp, text, x, y, color, background);
}

void Font::TextoutRightAAPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    const PrintfText text(format, args);
    va_end(args);
    TextoutRightAA(bmp, text, x, y, color, background);
}

int Font::TextHeight() const
{
    return kind == KIND_FACE ? alfont_text_height(AsFace(handle)) : text_height(AsFont(handle));
}

int Font::TextLength(const char* text) const
{
    if (!text) return 0;
    return kind == KIND_FACE ? alfont_text_length(AsFace(handle), text) : text_length(AsFont(handle), text);
}

int Font::IsFixed() const
{
    return kind == KIND_FACE ? alfont_is_fixed_font(AsFace(handle)) : 0;
}

int Font::IsScalable() const
{
    return kind == KIND_FACE ? alfont_is_scalable_font(AsFace(handle)) : 0;
}

const int* Font::GetAvailableFixedSizes() const
{
    return kind == KIND_FACE ? alfont_get_available_fixed_sizes(AsFace(handle)) : nullptr;
}

int Font::GetNofAvailableFixedSizes() const
{
    return kind == KIND_FACE ? alfont_get_nof_available_fixed_sizes(AsFace(handle)) : 0;
}

void Font::SetCharExtraSpacing(int spacing)
{
    if (kind == KIND_FACE) alfont_set_char_extra_spacing(AsFace(handle), spacing);
}

int Font::GetCharExtraSpacing() const
{
    return kind == KIND_FACE ? alfont_get_char_extra_spacing(AsFace(handle)) : 0;
}
