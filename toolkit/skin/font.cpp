#include "toolkit/skin/font.h"

#include "toolkit/runtime/files.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/runtime/text.h"
#include "toolkit/skin/datafile.h"
#include "toolkit/skin/picture_file.h"

#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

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
// No font file of any format comes near this; a face of the font library
// is read whole by FreeType.
constexpr long kMaxFontFileBytes = 64L << 20;
// Font scripts: a few lines of text, naming fonts that may be scripts in
// turn, to this depth. Lines are read as Allegro's script reader reads
// them, at most this long; characters run from 1 to the last of Unicode.
constexpr long kMaxScriptBytes = 64L << 10;
constexpr int kMaxScriptDepth = 8;
constexpr size_t kMaxScriptLine = 1022;
constexpr long kLastCharacter = 0x10FFFF;
// Picture fonts: glyph boxes are ringed by this colour (8-bit pictures) or
// by yellow; the first box holds character 32.
constexpr int kBoxColor8 = 255;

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
// Glyphs of rows but no width are refused too: Allegro would draw their
// rows without end; so are glyphs whose sides do not fit in a short.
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
    if (width < 0 || rows <= 0 || rows > kMaxGlyphSide || first < 0 || last < first) return false;
    long body = 0;
    for (long c = first; c <= last; ++c) {
        long glyphWidth = width;
        if (!fixed && (glyphWidth = pack_igetw(in)) < 0) return false;
        if (glyphWidth == 0 || glyphWidth > kMaxGlyphSide) return false;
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

// ---- Picture fonts -----------------------------------------------------------

// Allegro's rule for the top-left corner of a glyph box in a picture font:
// a pixel of the ring colour with ring-coloured pixels right of it and
// below it and none diagonally inside (from such a corner Allegro always
// finds a box). grab_font_from_bitmap takes the height of the font from the
// first glyph even when there is none.
bool HasGlyphBox(BITMAP* picture)
{
    const int depth = bitmap_color_depth(picture);
    const int ring = _bitmap_has_alpha(picture) ? getpixel(picture, 0, 0)
                     : depth == 8               ? kBoxColor8
                                                : makecol_depth(depth, 255, 255, 0);
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x)
            if (getpixel(picture, x, y) == ring && getpixel(picture, x + 1, y) == ring &&
                getpixel(picture, x, y + 1) == ring && getpixel(picture, x + 1, y + 1) != ring)
                return true;
    return false;
}

// load_bitmap_font, with the picture's header and its glyph boxes checked
// before Allegro builds a font of it. 8-bit pictures stay 8-bit.
FONT* LoadPictureFont(const char* path)
{
    if (!PictureFileIsSensible(path)) return nullptr;
    const int conversion = get_color_conversion();
    set_color_conversion(COLORCONV_MOST | COLORCONV_KEEP_TRANS);
    const BitmapPtr picture(load_bitmap(path, nullptr));
    set_color_conversion(conversion);
    return picture && HasGlyphBox(picture.get()) ? grab_font_from_bitmap(picture.get()) : nullptr;
}

// The first font of a data file that passed the check, taken out of it.
FONT* LoadDatafileFont(const char* path)
{
    const Datafile data(path);
    if (!data) return nullptr;
    for (DATAFILE* object = data.get(); object->type != DAT_END; ++object)
        if (object->type == DAT_FONT) {
            FONT* taken = static_cast<FONT*>(object->dat);
            object->dat = nullptr;
            return taken;
        }
    return nullptr;
}

// ---- Font scripts --------------------------------------------------------------

FONT* LoadScriptedFont(const std::string& path, std::vector<std::string>& open);

// A font a script line names, by the formats Allegro's load_font knows:
// data files, GRX or BIOS, scripts, pictures.
FONT* LoadNamedFont(const std::string& path, std::vector<std::string>& open)
{
    if (!IsRegularFileUpTo(path.c_str(), kMaxFontFileBytes)) return nullptr;
    const char* file = path.c_str();
    if (HasExtension(file, "dat")) return LoadDatafileFont(file);
    if (HasExtension(file, "fnt")) return LoadFnt(file);
    if (HasExtension(file, "txt")) return LoadScriptedFont(path, open);
    for (const char* ext : {"bmp", "pcx", "lbm", "tga"})
        if (HasExtension(file, ext)) return LoadPictureFont(file);
    return nullptr;
}

// Allegro takes a script line's file name as it stands when such a file
// exists, else beside the script when it is relative.
std::string ScriptPath(const std::string& script, const char* name)
{
    if (RegularFileSize(name) >= 0) return name;
    if (!is_relative_filename(name)) return {};
    char path[kAsciiPathSize];
    replace_filename(path, script.c_str(), name, sizeof path);
    return path;
}

bool ReadScriptLines(const std::string& path, std::vector<std::string>& lines)
{
    if (!IsRegularFileUpTo(path.c_str(), kMaxScriptBytes)) return false;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxScriptLine) return false;
        lines.push_back(line);
    }
    return true;
}

// A character number of a script line, as strtol reads it.
bool ScriptNumber(const char* text, long& value)
{
    value = std::strtol(text, nullptr, 0);
    return value >= -1 && value <= kLastCharacter;
}

// The font a script builds, by the rules of Allegro's load_txt_font: every
// line "file first [last]" takes the next glyphs of the file (from its first
// glyph on, a file "-" going on in the previous one) for the characters
// first to last (to the end of the file's glyphs without a last), and they
// are merged into one font. Unlike Allegro's reader the named files are
// loaded by the checked loaders of this file, a script that names itself
// or one of the scripts that named it (or lies too deep) is refused rather
// than read again without end, and a line that yields no glyphs fails
// instead of dropping (and leaking) the font built so far.
FONT* LoadScriptedFont(const std::string& path, std::vector<std::string>& open)
{
    std::error_code error;
    const std::string self = std::filesystem::weakly_canonical(path, error).string();
    if (error || int(open.size()) >= kMaxScriptDepth || std::find(open.begin(), open.end(), self) != open.end())
        return nullptr;
    std::vector<std::string> lines;
    if (!ReadScriptLines(path, lines)) return nullptr;
    open.push_back(self);
    FontPtr built, source;
    long glyphAt = 0;
    bool failed = lines.empty();
    for (std::string& line : lines) {
        char* rest = nullptr;
        const char* name = ustrtok_r(line.data(), AsciiText(" \t"), &rest);
        const char* firstText = name ? ustrtok_r(nullptr, AsciiText(" \t"), &rest) : nullptr;
        const char* lastText = firstText ? ustrtok_r(nullptr, AsciiText(" \t"), &rest) : nullptr;
        long first = 0, last = -1;
        if (!firstText || !ScriptNumber(firstText, first) || (lastText && !ScriptNumber(lastText, last)) ||
            first <= 0 || (last > 0 && last < first)) {
            failed = true;
            break;
        }
        if (name[0] != '-') {
            const std::string file = ScriptPath(path, name);
            source.reset(file.empty() ? nullptr : LoadNamedFont(file, open));
            if (source) glyphAt = get_font_range_begin(source.get(), -1);
        }
        if (!source) {
            failed = true;
            break;
        }
        if (last == -1) last = first + get_font_range_end(source.get(), -1) - glyphAt;
        if (last < first || last > kLastCharacter) {
            failed = true;
            break;
        }
        FontPtr part(extract_font_range(source.get(), int(glyphAt), int(glyphAt + (last - first))));
        if (!part) {
            failed = true;
            break;
        }
        if (first != glyphAt) transpose_font(part.get(), int(first - glyphAt));
        glyphAt += last - first + 1;
        built.reset(built ? merge_fonts(part.get(), built.get()) : part.release());
        if (!built) {
            failed = true;
            break;
        }
    }
    open.pop_back();
    return failed ? nullptr : built.release();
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
    if (!IsRegularFileUpTo(path, kMaxFontFileBytes)) return nullptr;
    if (HasExtension(path, "txt")) {
        std::vector<std::string> open;
        return LoadScriptedFont(path, open);
    }
    if (HasExtension(path, "itf")) return IsBiosFile(path, false) ? load_bios_font(path, nullptr, nullptr) : nullptr;
    if (HasExtension(path, "fnt")) return LoadFnt(path);
    return LoadPictureFont(path);  // bmp, pcx, lbm, tga
}

ALFONT_FONT* LoadFace(const char* path)
{
    if (!IsRegularFileUpTo(path, kMaxFontFileBytes)) return nullptr;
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
