#include "toolkit/skin/datafile.h"

#include "toolkit/runtime/files.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/byte_cursor.h"
#include "toolkit/skin/memory_packfile.h"

#include <allegro/internal/aintern.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// The check reads the file's logical bytes (after Allegro's whole-file
// unpacking) into memory once and walks them with exact byte accounting:
// every count, length and header field is compared with the bytes that are
// really there before Allegro would act on it.

namespace {

using Bytes = std::vector<unsigned char>;
using Cursor = ByteCursor;

constexpr long kReadBlock = 1L << 16;
constexpr long kMaxFileBytes = 64L << 20;     // a data file, on disk and unpacked
constexpr long kMaxObjectBytes = 64L << 20;   // one object, unpacked
constexpr long kMaxObjects = 1L << 20;        // objects in one (nested) file
constexpr long kMaxPropertyBytes = 1L << 16;  // one property string
constexpr int kMaxNesting = 64;               // nested "FILE" objects

// Every object costs at least its type and two lengths.
constexpr long kObjectHeaderBytes = 12;

// Allegro's object layouts.
constexpr long kRleMemoryPerStoredByte = 2;
constexpr int kMidiTracks = 32;
constexpr long kOldFontGlyphs = 224;  // the fonts of Allegro 3: characters 32..255
constexpr int kOldFont8x8 = 8;
constexpr int kOldFont8x16 = 16;
constexpr int kOldFontProportional = -1;
constexpr int kNewFontFormat = 0;
constexpr int kMonoRange = 1;
constexpr int kMonoRangeToo = 255;
constexpr int kOldColourRange = 0;  // read as 8-bit
constexpr int kBitsPerByte = 8;

// ---- Reading the file ------------------------------------------------------

// Appends what read(buffer, n) yields, block by block, up to limit bytes;
// false when the source holds more than that or reading fails.
template <class ReadBlock>
bool ReadAll(ReadBlock read, long limit, Bytes& out)
{
    for (;;) {
        const size_t at = out.size();
        out.resize(at + kReadBlock);
        const long got = read(out.data() + at, kReadBlock);
        out.resize(at + (got > 0 ? got : 0));
        if (long(out.size()) > limit || got < 0) return false;
        if (got < kReadBlock) return true;
    }
}

enum class PlainRead { Done, Failed, NotPlain };

// A data file stored without packing is its magic and then its logical
// bytes: those are read straight from the file, which is many times faster
// than Allegro's packfile layer. Packed files, and paths only that layer
// understands (such as "file.dat#OBJECT"), are NotPlain.
PlainRead ReadPlainFile(const char* path, Bytes& out)
{
    const FilePtr file(std::fopen(path, "rb"));
    if (!file) return PlainRead::NotPlain;
    std::FILE* f = file.get();
    unsigned char magic[4];
    if (std::fread(magic, 1, sizeof magic, f) != sizeof magic) return PlainRead::NotPlain;
    const uint32_t value =
        (uint32_t(magic[0]) << 24) | (uint32_t(magic[1]) << 16) | (uint32_t(magic[2]) << 8) | magic[3];
    if (value != uint32_t(F_NOPACK_MAGIC)) return PlainRead::NotPlain;
    const bool whole = ReadAll(
        [f](unsigned char* buffer, long n) -> long {
            const size_t got = std::fread(buffer, 1, size_t(n), f);
            return std::ferror(f) ? -1 : long(got);
        },
        kMaxFileBytes, out);
    return whole ? PlainRead::Done : PlainRead::Failed;
}

// ---- Compressed bytes that decode alike for every reader ---------------------

// Allegro's LZSS decoder (lzss_read) copies earlier output from a ring of
// 4096 bytes, of which it clears all but the last 18, where its output
// begins: a stream that copies from those before it has written them
// decodes to whatever the heap held there, so one way for the check and
// another for Allegro's loader. This follows the decoder over the first
// `limit` bytes it would produce and is false when it would read such a
// byte.
bool LzssReadsOnlySetBytes(const unsigned char* in, long inSize, long limit)
{
    if (limit <= 0) return true;
    constexpr int kRing = 4096, kLongestMatch = 18, kShortestMatch = 3;
    std::vector<bool> set(kRing, true);
    std::fill(set.begin() + (kRing - kLongestMatch), set.end(), false);
    int r = kRing - kLongestMatch;
    unsigned flags = 0;
    long at = 0, made = 0;
    const auto next = [&](int& c) {
        if (at >= inSize) return false;
        c = in[at++];
        return true;
    };
    const auto put = [&] {
        set[r] = true;
        r = (r + 1) & (kRing - 1);
        return ++made < limit;
    };
    for (;;) {
        int c, i, j;
        if (((flags >>= 1) & 256) == 0) {
            if (!next(c)) return true;
            flags = unsigned(c) | 0xFF00;
        }
        if (flags & 1) {
            if (!next(c)) return true;
            if (!put()) return true;
            continue;
        }
        if (!next(i) || !next(j)) return true;
        i |= (j & 0xF0) << 4;
        const int length = (j & 0x0F) + kShortestMatch;
        for (int k = 0; k < length; ++k) {
            if (!set[(i + k) & (kRing - 1)]) return false;
            if (!put()) return true;
        }
    }
}

// A whole packed file's compressed bytes, checked as above.
bool PackedFileDecodesAlike(const char* path)
{
    std::vector<unsigned char> raw;
    if (!ReadSmallFile(path, kMaxFileBytes, raw) || raw.size() < 4) return false;
    const uint32_t magic = (uint32_t(raw[0]) << 24) | (uint32_t(raw[1]) << 16) | (uint32_t(raw[2]) << 8) | raw[3];
    return magic != uint32_t(F_PACK_MAGIC) ||
           LzssReadsOnlySetBytes(raw.data() + 4, long(raw.size()) - 4, kMaxFileBytes + 1);
}

// The file's bytes after the packing magic, unpacked when the file is
// packed. Only regular files of a sensible size are read, and no path with
// a '#', which Allegro's loader would take for an object inside another
// data file.
bool ReadLogicalBytes(const char* path, Bytes& out)
{
    if (std::strchr(path, '#') || !IsRegularFileUpTo(path, kMaxFileBytes)) return false;
    const PlainRead plain = ReadPlainFile(path, out);
    if (plain != PlainRead::NotPlain) return plain == PlainRead::Done;
    if (!PackedFileDecodesAlike(path)) return false;
    out.clear();
    const PackfilePtr file(pack_fopen(path, F_READ_PACKED));
    if (!file) return false;
    PACKFILE* f = file.get();
    return ReadAll([f](unsigned char* buffer, long n) { return pack_fread(buffer, n, f); }, kMaxFileBytes, out);
}

// ---- Unpacking one compressed object ---------------------------------------

using UnpackState = std::unique_ptr<LZSS_UNPACK_DATA, DestroyWith<free_lzss_unpack_data>>;

// Unpacks an object's compressed bytes; true when they yield all `size`
// bytes and the decoder took every compressed byte to make them. Allegro
// reads a compressed object on from its start for as long as the decoder
// asks, whatever length the object claims: compressed bytes left over would
// be read as the next object. Output grows with what really unpacks, not
// with the claimed size.
bool Unpack(const unsigned char* packed, long packedSize, long size, Bytes& out)
{
    if (!LzssReadsOnlySetBytes(packed, packedSize, size)) return false;
    MemoryStream stream{packed, packedSize, 0};
    const PackfilePtr file(OpenMemoryPackfile(&stream));
    if (!file) return false;
    PACKFILE* f = file.get();
    const UnpackState state(create_lzss_unpack_data());
    if (!state) return false;
    while (long(out.size()) < size) {
        const long want = size - long(out.size()) < kReadBlock ? size - long(out.size()) : kReadBlock;
        const size_t at = out.size();
        out.resize(at + want);
        const int got = lzss_read(f, state.get(), int(want), out.data() + at);
        out.resize(at + (got > 0 ? got : 0));
        if (got < want) return false;
    }
    return stream.pos == packedSize;
}

// ---- Object contents -------------------------------------------------------

// Bytes per stored pixel of a bitmap object; 0 for a depth Allegro refuses.
// 15/16-bit pixels are stored as 5.6.5, 24/32-bit as 8.8.8, -32 as RGBA.
long StoredPixelBytes(int bits)
{
    switch (bits) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24:
    case 32: return 3;
    case -32: return 4;
    default: return 0;
    }
}

// A picture: depth, width, height, then its pixels, of at most the given
// side (glyphs keep their size in shorts).
bool CheckPicture(Cursor& c, int bits, long maxSide)
{
    long width, height;
    if (!c.UnsignedWord(width) || !c.UnsignedWord(height)) return false;
    const long pixelBytes = StoredPixelBytes(bits);
    if (pixelBytes == 0 || width > maxSide || height > maxSide) return false;
    return c.Skip(width * height * pixelBytes);
}

bool CheckBitmap(Cursor c)
{
    int bits;
    return c.Word(bits) && CheckPicture(c, bits, LONG_MAX);
}

// ---- RLE sprites -------------------------------------------------------------

// The runs of an RLE sprite as Allegro reads them into memory: per line, a
// count that skips pixels (negative) or is followed by that many pixels
// (positive), until the line's end marker. Allegro writes them into a block
// of the size the object claims without looking, and draws them without
// looking either, so every line must end, fit the sprite's width and fit
// that block.
struct RleLayout {
    long countBytes;    // stored bytes of a count
    long pixelBytes;    // stored bytes of a pixel
    long memoryBytes;   // bytes of a count or pixel in memory
    uint32_t endMark;   // stored end of a line
    uint32_t drawnEnd;  // end of a line in memory, which no run may look like
};

bool ReadRleCount(Cursor& c, const RleLayout& layout, long& count, uint32_t& raw)
{
    const unsigned char* p;
    if (!c.Take(layout.countBytes, p)) return false;
    if (layout.countBytes == 1) {
        raw = p[0];
        count = int8_t(p[0]);  // NOLINT(bugprone-signed-char-misuse): a signed byte
    } else if (layout.countBytes == 2) {
        raw = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
        count = int16_t(uint16_t(raw));
    } else {
        raw = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        count = int32_t(raw);
    }
    return true;
}

bool CheckRleLines(Cursor c, const RleLayout& layout, long width, long height, long memory)
{
    long used = 0;
    for (long y = 0; y < height; ++y) {
        long x = 0;
        for (;;) {
            long count;
            uint32_t raw;
            if (!ReadRleCount(c, layout, count, raw)) return false;
            used += layout.memoryBytes;
            if (raw == layout.endMark) break;
            if (count >= 0 && raw == layout.drawnEnd) return false;
            const long pixels = count < 0 ? -count : count;
            if (pixels > width - x) return false;
            x += pixels;
            if (count > 0) {
                if (!c.Skip(pixels * layout.pixelBytes)) return false;
                used += pixels * layout.memoryBytes;
            }
            if (used > memory) return false;
        }
        if (used > memory) return false;
    }
    return true;
}

// The size is that of the sprite in memory, where 24- and 32-bit pixels take
// four bytes against three stored: it may exceed the stored bytes, but not
// absurdly. 8-bit sprites are stored as they lie in memory.
bool CheckRleSprite(Cursor c)
{
    int bits;
    long width, height, size;
    if (!c.Word(bits) || !c.UnsignedWord(width) || !c.UnsignedWord(height) || !c.Long(size)) return false;
    if (StoredPixelBytes(bits) == 0 || size < 0 || size / kRleMemoryPerStoredByte > c.Left()) return false;
    switch (bits) {
    case 8: {
        const unsigned char* stored;
        if (!c.Take(size, stored)) return false;
        return CheckRleLines(Cursor(stored, size), {1, 1, 1, MASK_COLOR_8, MASK_COLOR_8}, width, height, size);
    }
    case 15: return CheckRleLines(c, {2, 2, 2, MASK_COLOR_16, MASK_COLOR_15}, width, height, size);
    case 16: return CheckRleLines(c, {2, 2, 2, MASK_COLOR_16, MASK_COLOR_16}, width, height, size);
    // 24 and 32 bits mask the same colour, written as each depth names it.
    // NOLINTNEXTLINE(bugprone-branch-clone)
    case 24: return CheckRleLines(c, {4, 3, 4, MASK_COLOR_32, MASK_COLOR_24}, width, height, size);
    case 32: return CheckRleLines(c, {4, 3, 4, MASK_COLOR_32, MASK_COLOR_32}, width, height, size);
    default: return CheckRleLines(c, {4, 4, 4, MASK_COLOR_32, MASK_COLOR_32}, width, height, size);  // -32, RGBA
    }
}

// ---- Samples and songs ---------------------------------------------------------

// Negative bits mean stereo.
bool CheckSample(Cursor c)
{
    int bits;
    long frequency, length;
    if (!c.Word(bits) || !c.UnsignedWord(frequency) || !c.Long(length)) return false;
    const long channels = bits < 0 ? 2 : 1;
    const long sampleBits = bits < 0 ? -bits : bits;
    if (sampleBits != 8 && sampleBits != 16) return false;
    return length >= 0 && length <= c.Left() / (sampleBits / kBitsPerByte * channels);
}

bool CheckMidi(Cursor c)
{
    int divisions;
    if (!c.Word(divisions)) return false;
    for (int track = 0; track < kMidiTracks; ++track) {
        long length;
        if (!c.Long(length) || !c.Skip(length)) return false;
    }
    return true;
}

// ---- Fonts -----------------------------------------------------------------------

// Allegro draws a row of a mono glyph until it has drawn `width` pixels,
// counting from one: a glyph of rows but no width is drawn without end.
bool CheckMonoGlyph(Cursor& c)
{
    long width, height;
    if (!c.UnsignedWord(width) || !c.UnsignedWord(height)) return false;
    if (width > kMaxGlyphSide || height > kMaxGlyphSide || (width == 0 && height > 0)) return false;
    return c.Skip((width + kBitsPerByte - 1) / kBitsPerByte * height);
}

// The ranges of a font of Allegro 4: each a kind byte (mono, or the colour
// depth of its glyph pictures), its first and last character and a glyph
// per character. Allegro takes the font's kind from its last range and
// frees every range as that kind, and leaves a font without ranges with no
// kind at all: a font is one or more ranges of one kind (and one depth).
bool CheckFontRanges(Cursor& c)
{
    long ranges;
    if (!c.UnsignedWord(ranges) || ranges == 0) return false;
    int fontKind = -1;
    for (long r = 0; r < ranges; ++r) {
        int kind;
        long first, last;
        if (!c.Byte(kind) || !c.Long(first) || !c.Long(last)) return false;
        if (kind == kMonoRangeToo) kind = kMonoRange;
        if (kind == kOldColourRange) kind = 8;
        if (fontKind >= 0 && kind != fontKind) return false;
        fontKind = kind;
        const bool mono = kind == kMonoRange;
        if (!mono && StoredPixelBytes(kind) == 0) return false;
        if (first < 0 || last < first || last == INT32_MAX) return false;
        const long glyphs = last - first + 1;
        if (glyphs > c.Left() / 4) return false;  // every glyph has a 4-byte size
        for (long g = 0; g < glyphs; ++g)
            if (mono ? !CheckMonoGlyph(c) : !CheckPicture(c, kind, kMaxGlyphSide)) return false;
    }
    return true;
}

// The formats dat writes: a fixed font of Allegro 3 with 8 or 16 rows per
// glyph (Allegro reads 224 glyphs of them, characters 32..255), a
// proportional font of Allegro 3 (-1), whose 8-bit glyph pictures end where
// the object does, each whole; or the ranges of Allegro 4 (0).
bool CheckFont(Cursor c)
{
    int format;
    if (!c.Word(format)) return false;
    switch (format) {
    case kOldFont8x8:
    case kOldFont8x16: return c.Skip(long(kOldFontGlyphs) * format);
    case kOldFontProportional:
        for (int g = 0; g < kOldFontGlyphs && c.Left() > 0; ++g)
            if (!CheckPicture(c, 8, kMaxGlyphSide)) return false;
        return true;
    case kNewFontFormat: return CheckFontRanges(c);
    default: return false;
    }
}

bool WalkObjects(Cursor& c, int depth);

// The unpacked contents of one object, checked for what Allegro builds of it.
// Types Allegro keeps as plain bytes (DATA, palettes and any unknown type)
// need nothing beyond their length.
bool CheckContents(long type, const unsigned char* data, long size, int depth)
{
    Cursor c(data, size);
    switch (type) {
    case DAT_FILE: return WalkObjects(c, depth + 1);
    case DAT_BITMAP:
    case DAT_C_SPRITE:
    case DAT_XC_SPRITE: return CheckBitmap(c);
    case DAT_RLE_SPRITE: return CheckRleSprite(c);
    case DAT_SAMPLE: return CheckSample(c);
    case DAT_MIDI: return CheckMidi(c);
    case DAT_FONT: return CheckFont(c);
    default: return true;
    }
}

// ---- Structure -------------------------------------------------------------

// A property whose id is the end marker would end the object's property
// list early and leave the properties after it unfreed.
bool SkipProperty(Cursor& c)
{
    long id, size;
    return c.Long(id) && id != DAT_END && c.Long(size) && size >= 0 && size <= kMaxPropertyBytes && c.Skip(size);
}

// Allegro builds an object with the loader registered for its type and
// keeps an unknown type as plain bytes; but the unused entries of its table
// carry the end marker's type and no loader, so an object of that type
// (or of any type registered without a loader) would be built by calling
// nothing.
bool AllegroCanBuild(long type)
{
    if (type == DAT_END) return false;
    for (int i = 0; i < MAX_DATAFILE_TYPES; ++i)
        if (_datafile_type[i].type == type) return _datafile_type[i].load != nullptr;
    return true;
}

// One object: its properties, its type, its two lengths and its contents.
// A stored object has equal lengths; a compressed one a negative unpacked
// length and must unpack to exactly that many bytes.
bool WalkObject(Cursor& c, int depth)
{
    long type;
    if (!c.Long(type)) return false;
    while (type == DAT_PROPERTY) {
        if (!SkipProperty(c) || !c.Long(type)) return false;
    }
    long storedSize, size;
    if (!AllegroCanBuild(type) || !c.Long(storedSize) || !c.Long(size)) return false;
    if (storedSize < 0 || storedSize > kMaxObjectBytes) return false;
    const unsigned char* stored;
    if (!c.Take(storedSize, stored)) return false;
    if (size >= 0) return size == storedSize && CheckContents(type, stored, size, depth);
    const long unpackedSize = -size;
    if (unpackedSize > kMaxObjectBytes) return false;
    Bytes unpacked;
    return Unpack(stored, storedSize, unpackedSize, unpacked) &&
           CheckContents(type, unpacked.data(), unpackedSize, depth);
}

// An object count and that many objects; bytes after them are ignored, as
// Allegro ignores them.
bool WalkObjects(Cursor& c, int depth)
{
    if (depth > kMaxNesting) return false;
    long count;
    if (!c.Long(count) || count < 0 || count > kMaxObjects) return false;
    if (count > c.Left() / kObjectHeaderBytes) return false;
    for (long i = 0; i < count; ++i)
        if (!WalkObject(c, depth)) return false;
    return true;
}

}  // namespace

bool DatafileIsWhole(const char* path)
{
    if (!path) return false;
    Bytes bytes;
    if (!ReadLogicalBytes(path, bytes)) return false;
    Cursor c(bytes.data(), long(bytes.size()));
    long magic;
    return c.Long(magic) && magic == long(DAT_MAGIC) && WalkObjects(c, 0);
}

Datafile::Datafile(const char* path) : data_(DatafileIsWhole(path) ? load_datafile(path) : nullptr) {}

DATAFILE* Datafile::Find(const char* name) const
{
    return data_ && name ? find_datafile_object(data_.get(), name) : nullptr;
}

int Datafile::Count() const
{
    int count = 0;
    if (data_)
        while (data_.get()[count].type != DAT_END) ++count;
    return count;
}
