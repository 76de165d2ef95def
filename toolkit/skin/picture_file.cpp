#include "toolkit/skin/picture_file.h"

#include "toolkit/runtime/files.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/runtime/text.h"
#include "toolkit/skin/byte_cursor.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The first bytes of a file, enough for every header below.
constexpr size_t kHeaderBytes = 32;

// BMP: the file header, then the size of the information header: 40 for
// Windows (32-bit width and height, a negative height meaning top-down),
// 12 for OS/2 (16-bit width and height). Allegro reads no other.
constexpr long kBmpInfoSizeAt = 14;
constexpr long kBmpWindowsInfo = 40;
constexpr long kBmpOs2Info = 12;
constexpr long kBmpSizeAt = 18;
// PCX: xmin, ymin, xmax, ymax as 16-bit words.
constexpr long kPcxWindowAt = 4;
// TGA: width and height as 16-bit words.
constexpr long kTgaSizeAt = 12;
// LBM: "FORM", its length, "ILBM" or "PBM ", then the "BMHD" chunk with its
// length 20 and the big-endian width and height.
constexpr long kLbmHeaderAt = 12;
constexpr long kLbmHeaderLength = 20;
constexpr long kLbmSizeAt = 20;

struct Header {
    unsigned char bytes[kHeaderBytes];
    size_t size;

    long Little(long at, int count) const
    {
        uint32_t value = 0;
        for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
        return count == 4 ? long(int32_t(value)) : long(value);
    }
    long Big(long at, int count) const
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value = (value << 8) | bytes[at + i];
        return long(value);
    }
    bool Has(long at, const char* text) const { return std::memcmp(bytes + at, text, std::strlen(text)) == 0; }
};

bool ReadHeader(const char* path, Header& header)
{
    const FilePtr file(std::fopen(path, "rb"));
    if (!file) return false;
    header.size = std::fread(header.bytes, 1, sizeof header.bytes, file.get());
    return header.size > 0;  // bytes a short file lacks stay 0, which no size passes
}

// Width and height the header claims; false when Allegro would not read it.
bool ClaimedSize(const char* path, const Header& h, long& width, long& height)
{
    if (HasExtension(path, "bmp")) {
        const long info = h.Little(kBmpInfoSizeAt, 4);
        if (!h.Has(0, "BM") || (info != kBmpWindowsInfo && info != kBmpOs2Info)) return false;
        const int bytes = info == kBmpWindowsInfo ? 4 : 2;
        width = h.Little(kBmpSizeAt, bytes);
        height = h.Little(kBmpSizeAt + bytes, bytes);
        if (height < 0) height = -height;
        return true;
    }
    if (HasExtension(path, "pcx")) {
        width = h.Little(kPcxWindowAt + 4, 2) - h.Little(kPcxWindowAt, 2) + 1;
        height = h.Little(kPcxWindowAt + 6, 2) - h.Little(kPcxWindowAt + 2, 2) + 1;
        return true;
    }
    if (HasExtension(path, "tga")) {
        width = h.Little(kTgaSizeAt, 2);
        height = h.Little(kTgaSizeAt + 2, 2);
        return true;
    }
    if (HasExtension(path, "lbm")) {
        if (!h.Has(0, "FORM") || !(h.Has(8, "ILBM") || h.Has(8, "PBM ")) || !h.Has(kLbmHeaderAt, "BMHD")) return false;
        if (h.Big(kLbmHeaderAt + 4, 4) != kLbmHeaderLength) return false;
        width = h.Big(kLbmSizeAt, 2);
        height = h.Big(kLbmSizeAt + 2, 2);
        return true;
    }
    return false;
}

// TGA: Allegro reads the palette into an array of 256 entries on its stack
// whatever number of colours the header gives, and its run-length reader
// lets a run go past the end of a row (past the picture on the last one).
// A TGA file is read only when its palette fits and, compressed, every run
// of every row ends within the row.
constexpr long kTgaHeaderBytes = 18;
constexpr long kTgaMaxPaletteColors = 256;
constexpr int kTgaRunFlag = 0x80;

long TgaPixelBytes(int bits)
{
    switch (bits) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
    }
}

bool TgaIsSafe(const char* path)
{
    std::vector<unsigned char> b;
    if (!ReadSmallFile(path, kMaxPictureFileBytes, b) || long(b.size()) < kTgaHeaderBytes) return false;
    const long idLength = b[0], paletteType = b[1], imageType = b[2];
    const long colors = b[5] | (b[6] << 8), entryBits = b[7];
    const long width = b[12] | (b[13] << 8), height = b[14] | (b[15] << 8);
    if (paletteType == 1 && colors > kTgaMaxPaletteColors) return false;
    if (!(imageType & 8)) return true;  // uncompressed rows are read pixel by pixel
    const long pixel = TgaPixelBytes(b[16]);
    if (pixel == 0) return false;
    long at = kTgaHeaderBytes + idLength + (paletteType == 1 ? colors * ((entryBits + 7) / 8) : 0);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width;) {
            if (at >= long(b.size())) return false;
            const int count = b[at++];
            const long run = (count & ~kTgaRunFlag) + 1;
            if (run > width - x) return false;
            at += (count & kTgaRunFlag) ? pixel : run * pixel;
            x += run;
        }
    return at <= long(b.size());
}

// LBM: Allegro reads a "CMAP" chunk's colours into an array of 256 entries
// on its stack however long the chunk is, and passes over a chunk it does
// not know byte by byte, however far past the end of the file its length
// reaches (seconds for a few bytes claiming gigabytes). Chunks follow the
// 12-byte form header, each a 4-letter name, a big-endian length and its
// bytes, padded to an even length. An LBM file is read only when every
// chunk lies within the file and every colour map fits.
constexpr long kIffFormBytes = 12;
constexpr long kIffNameBytes = 4;
constexpr long kLbmMaxColorMapBytes = 256L * 3;

bool LbmIsSafe(const char* path)
{
    std::vector<unsigned char> b;
    if (!ReadSmallFile(path, kMaxPictureFileBytes, b) || long(b.size()) < kIffFormBytes) return false;
    ByteCursor chunks(b.data() + kIffFormBytes, long(b.size()) - kIffFormBytes);
    while (chunks.Left() > 0) {
        const unsigned char* name = nullptr;
        long length = 0;
        if (!chunks.Take(kIffNameBytes, name) || !chunks.Long(length) || !chunks.Skip(length)) return false;
        if (std::memcmp(name, "CMAP", kIffNameBytes) == 0 && length > kLbmMaxColorMapBytes) return false;
        if (length & 1) chunks.Skip(std::min(1L, chunks.Left()));  // the pad byte, when it is there
    }
    return true;
}

}  // namespace

bool PictureFileIsSensible(const char* path)
{
    if (!IsRegularFileUpTo(path, kMaxPictureFileBytes)) return false;
    Header header{};
    long width = 0, height = 0;
    if (!ReadHeader(path, header) || !ClaimedSize(path, header, width, height)) return false;
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPicturePixels)
        return false;
    if (HasExtension(path, "tga")) return TgaIsSafe(path);
    if (HasExtension(path, "lbm")) return LbmIsSafe(path);
    return true;
}
