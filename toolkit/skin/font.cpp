#include "toolkit/skin/font.h"

#include "toolkit/runtime/ownership.h"
#include "toolkit/runtime/text.h"

#include <algorithm>
#include <cstdarg>
#include <initializer_list>
#include <variant>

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
    if (!in || !HasBytes(in, 2L * 4)) return false;  // magic and bitmap size
    const long width = pack_igetw(in);
    const long rows = pack_igetw(in);
    const long first = pack_igetw(in);
    const long last = pack_igetw(in);
    const long fixed = pack_igetw(in);
    if (!HasBytes(in, 3L * 2 + kGrxNameBytes)) return false;  // reserved, baseline, underline, names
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

Font::Font()
{
    HoldAllegroFont(nullptr);
}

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

Font::~Font() = default;

// ---- The face held ---------------------------------------------------------

ALFONT_FONT* Font::Face() const
{
    const FaceSlot* held = std::get_if<FaceSlot>(&face);
    return held ? held->Get() : nullptr;
}

FONT* Font::AllegroFont() const
{
    const AllegroFontSlot* held = std::get_if<AllegroFontSlot>(&face);
    return held ? held->Get() : nullptr;
}

void* Font::GetHandle() const
{
    return std::visit([](const auto& held) -> void* { return held.Get(); }, face);
}

bool Font::IsOwned() const
{
    return std::visit([](const auto& held) { return held.Owns(); }, face);
}

void Font::HoldAllegroFont(FONT* allegroFont)
{
    face.emplace<AllegroFontSlot>().Borrow(allegroFont ? allegroFont : font);
}

void Font::SetFace(FONT* allegroFont)
{
    HoldAllegroFont(allegroFont);
}

void Font::SetFace(ALFONT_FONT* libraryFace)
{
    if (!libraryFace) {
        HoldAllegroFont(nullptr);
        return;
    }
    face.emplace<FaceSlot>().Borrow(libraryFace);
}

void Font::Unload()
{
    if (IsOwned()) HoldAllegroFont(nullptr);
}

void Font::Load(const char* path)
{
    HoldAllegroFont(nullptr);
    if (!path) return;
    if (IsAllegroFormat(path)) {
        if (FONT* loaded = LoadAllegroFormatFont(path)) std::get<AllegroFontSlot>(face).Own(loaded);
    } else if (ALFONT_FONT* loaded = LoadFace(path)) {
        face.emplace<FaceSlot>().Own(loaded);
    }
}

int Font::SetSize(int size)
{
    ALFONT_FONT* held = Face();
    return held ? alfont_set_font_size(held, size) : -1;
}

// ---- Output ----------------------------------------------------------------

void Font::Output(BITMAP* bmp, const char* text, int x, int y, int color, int background, Align align,
                  bool smooth) const
{
    if (!bmp || !text) return;
    using FaceOutput = void (*)(BITMAP*, ALFONT_FONT*, const char*, int, int, int, int);
    using AllegroOutput = void (*)(BITMAP*, const FONT*, const char*, int, int, int, int);
    // By Align: left, centre, right.
    static constexpr FaceOutput kPlain[] = {alfont_textout_ex, alfont_textout_centre_ex, alfont_textout_right_ex};
    static constexpr FaceOutput kSmooth[] = {alfont_textout_aa_ex, alfont_textout_centre_aa_ex,
                                             alfont_textout_right_aa_ex};
    static constexpr AllegroOutput kAllegro[] = {textout_ex, textout_centre_ex, textout_right_ex};
    const auto way = static_cast<int>(align);
    if (ALFONT_FONT* held = Face()) {
        const bool antialiased = smooth && alfont_is_scalable_font(held);
        (antialiased ? kSmooth : kPlain)[way](bmp, held, text, x, y, color, background);
    } else {
        kAllegro[way](bmp, AllegroFont(), text, x, y, color, background);
    }
}

void Font::OutputFormatted(BITMAP* bmp, int x, int y, int color, int background, Align align, bool smooth,
                           const char* format, va_list args) const
{
    const PrintfText text(format, args);
    Output(bmp, text, x, y, color, background, align, smooth);
}

void Font::Textout(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
{
    Output(bmp, text, x, y, color, background, Align::Left, false);
}

void Font::TextoutAA(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
{
    Output(bmp, text, x, y, color, background, Align::Left, true);
}

void Font::TextoutCentre(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
{
    Output(bmp, text, x, y, color, background, Align::Centre, false);
}

void Font::TextoutCentreAA(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
{
    Output(bmp, text, x, y, color, background, Align::Centre, true);
}

void Font::TextoutRight(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
{
    Output(bmp, text, x, y, color, background, Align::Right, false);
}

void Font::TextoutRightAA(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
{
    Output(bmp, text, x, y, color, background, Align::Right, true);
}

void Font::TextoutPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    OutputFormatted(bmp, x, y, color, background, Align::Left, false, format, args);
    va_end(args);
}

void Font::TextoutAAPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    OutputFormatted(bmp, x, y, color, background, Align::Left, true, format, args);
    va_end(args);
}

void Font::TextoutCentrePrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    OutputFormatted(bmp, x, y, color, background, Align::Centre, false, format, args);
    va_end(args);
}

void Font::TextoutCentreAAPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    OutputFormatted(bmp, x, y, color, background, Align::Centre, true, format, args);
    va_end(args);
}

void Font::TextoutRightPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    OutputFormatted(bmp, x, y, color, background, Align::Right, false, format, args);
    va_end(args);
}

void Font::TextoutRightAAPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    OutputFormatted(bmp, x, y, color, background, Align::Right, true, format, args);
    va_end(args);
}

// ---- Measures and face settings --------------------------------------------

int Font::TextHeight() const
{
    ALFONT_FONT* held = Face();
    return held ? alfont_text_height(held) : text_height(AllegroFont());
}

int Font::TextLength(const char* text) const
{
    if (!text) return 0;
    ALFONT_FONT* held = Face();
    return held ? alfont_text_length(held, text) : text_length(AllegroFont(), text);
}

int Font::IsFixed() const
{
    ALFONT_FONT* held = Face();
    return held ? alfont_is_fixed_font(held) : 0;
}

int Font::IsScalable() const
{
    ALFONT_FONT* held = Face();
    return held ? alfont_is_scalable_font(held) : 0;
}

const int* Font::GetAvailableFixedSizes() const
{
    ALFONT_FONT* held = Face();
    return held ? alfont_get_available_fixed_sizes(held) : nullptr;
}

int Font::GetNofAvailableFixedSizes() const
{
    ALFONT_FONT* held = Face();
    return held ? alfont_get_nof_available_fixed_sizes(held) : 0;
}

void Font::SetCharExtraSpacing(int spacing)
{
    if (ALFONT_FONT* held = Face()) alfont_set_char_extra_spacing(held, spacing);
}

int Font::GetCharExtraSpacing() const
{
    ALFONT_FONT* held = Face();
    return held ? alfont_get_char_extra_spacing(held) : 0;
}
