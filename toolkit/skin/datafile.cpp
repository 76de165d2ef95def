#include "toolkit/skin/datafile.h"

#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/byte_cursor.h"
#include "toolkit/skin/memory_packfile.h"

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
constexpr long kMaxFileBytes = 1L << 30;      // logical size of a whole data file
constexpr long kMaxObjectBytes = 1L << 28;    // one object, unpacked
constexpr long kMaxObjects = 1L << 20;        // objects in one (nested) file
constexpr long kMaxPropertyBytes = 1L << 16;  // one property string
constexpr int kMaxNesting = 64;               // nested "FILE" objects

// Every object costs at least its type and two lengths.
constexpr long kObjectHeaderBytes = 12;

// Allegro's object layouts.
constexpr long kRleMemoryPerStoredByte = 2;
constexpr int kMidiTracks = 32;
constexpr long kOldFontGlyphs = 95;
constexpr int kOldFont8x8 = 8;
constexpr int kOldFont8x16 = 16;
constexpr int kOldFontProportional = -1;
constexpr int kFontRanges = 0;
constexpr int kMonoGlyphs = 1;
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

// The file's bytes after the packing magic, unpacked when the file is packed.
bool ReadLogicalBytes(const char* path, Bytes& out)
{
    const PlainRead plain = ReadPlainFile(path, out);
    if (plain != PlainRead::NotPlain) return plain == PlainRead::Done;
    out.clear();
    const PackfilePtr file(pack_fopen(path, F_READ_PACKED));
    if (!file) return false;
    PACKFILE* f = file.get();
    return ReadAll([f](unsigned char* buffer, long n) { return pack_fread(buffer, n, f); }, kMaxFileBytes, out);
}

// ---- Unpacking one compressed object ---------------------------------------

using UnpackState = std::unique_ptr<LZSS_UNPACK_DATA, DestroyWith<free_lzss_unpack_data>>;

// Unpacks an object's compressed bytes; true when they yield all `size`
// bytes. Output grows with what really unpacks, not with the claimed size.
bool Unpack(const unsigned char* packed, long packedSize, long size, Bytes& out)
{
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
    return true;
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

bool CheckBitmap(Cursor c)
{
    int bits;
    long width, height;
    if (!c.Word(bits) || !c.UnsignedWord(width) || !c.UnsignedWord(height)) return false;
    const long pixelBytes = StoredPixelBytes(bits);
    return pixelBytes > 0 && width * height * pixelBytes <= c.Left();
}

// The size is that of the sprite in memory, where 24- and 32-bit pixels take
// four bytes against three stored: it may exceed the stored bytes, but not
// absurdly.
bool CheckRleSprite(Cursor c)
{
    int bits;
    long width, height, size;
    if (!c.Word(bits) || !c.UnsignedWord(width) || !c.UnsignedWord(height) || !c.Long(size)) return false;
    return StoredPixelBytes(bits) > 0 && size >= 0 && size / kRleMemoryPerStoredByte <= c.Left();
}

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

bool CheckGlyph(Cursor& c, bool mono)
{
    long width, height;
    if (!c.UnsignedWord(width) || !c.UnsignedWord(height)) return false;
    const long rowBytes = mono ? (width + kBitsPerByte - 1) / kBitsPerByte : width;
    if (height > 0 && rowBytes > c.Left() / height) return false;
    return c.Skip(rowBytes * height);
}

bool CheckFontRanges(Cursor& c)
{
    long ranges;
    if (!c.UnsignedWord(ranges)) return false;
    for (long r = 0; r < ranges; ++r) {
        int mono;
        long first, last;
        if (!c.Byte(mono) || !c.Long(first) || !c.Long(last) || last < first) return false;
        const long glyphs = last - first + 1;
        if (glyphs > c.Left() / 4) return false;  // every glyph has a 4-byte size
        for (long g = 0; g < glyphs; ++g)
            if (!CheckGlyph(c, mono == kMonoGlyphs)) return false;
    }
    return true;
}

bool CheckFont(Cursor c)
{
    int format;
    if (!c.Word(format)) return false;
    switch (format) {
    case kOldFont8x8: return c.Skip(kOldFontGlyphs * 8);
    case kOldFont8x16: return c.Skip(kOldFontGlyphs * 16);
    case kOldFontProportional:
        for (int g = 0; g < kOldFontGlyphs; ++g)
            if (!CheckGlyph(c, false)) return false;
        return true;
    case kFontRanges: return CheckFontRanges(c);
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

bool SkipProperty(Cursor& c)
{
    long id, size;
    return c.Long(id) && c.Long(size) && size >= 0 && size <= kMaxPropertyBytes && c.Skip(size);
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
    if (!c.Long(storedSize) || !c.Long(size)) return false;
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
