#include "toolkit/skin/sound_file.h"

#include "toolkit/runtime/files.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/runtime/text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// "RIFF", the length of the rest, "WAVE"; then chunks of a 4-letter name
// and a 32-bit little-endian length, not padded to even lengths.
constexpr long kRiffHeaderBytes = 12;
constexpr long kChunkIdBytes = 4;
constexpr long kChunkHeaderBytes = 8;
constexpr long kFormatFieldBytes = 16;

long LittleLong(const unsigned char* bytes)
{
    return long(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

bool WavChunksFit(std::FILE* file, long fileBytes)
{
    unsigned char header[kRiffHeaderBytes];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return false;
    long at = kRiffHeaderBytes;
    int dataChunks = 0;
    unsigned char chunk[kChunkHeaderBytes];
    while (at < fileBytes) {
        // A name cut from its length: Allegro reads the end of the file as a
        // length (a "data" chunk so made leaks its sample); up to three pad
        // bytes after the last chunk are no chunk.
        if (at + kChunkIdBytes > fileBytes) break;
        if (at + kChunkHeaderBytes > fileBytes) return false;
        if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk)
            return false;
        // A length past the end would have Allegro's walk and ours part ways
        // (one of 2 GB or more fails to skip, and Allegro reads on right
        // after it).
        const long length = LittleLong(chunk + 4);
        if (length > fileBytes - at - kChunkHeaderBytes) return false;
        // Allegro makes a sample for every "data" chunk and keeps the last.
        if (std::memcmp(chunk, "data", 4) == 0 && ++dataChunks > 1) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length < kFormatFieldBytes) return false;
        at += kChunkHeaderBytes + length;
    }
    return true;
}

}  // namespace

bool SoundFileIsSensible(const char* path)
{
    if (!IsRegularFileUpTo(path, kMaxSoundFileBytes)) return false;
    if (!HasExtension(path, "wav")) return true;
    const FilePtr file(std::fopen(path, "rb"));
    return file && WavChunksFit(file.get(), RegularFileSize(path));
}
