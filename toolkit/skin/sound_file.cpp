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
    unsigned char chunk[kChunkHeaderBytes];
    while (at + kChunkHeaderBytes <= fileBytes) {
        if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(chunk, 1, sizeof chunk, file) != sizeof chunk)
            return false;
        const long length = LittleLong(chunk + 4);
        const long left = fileBytes - at - kChunkHeaderBytes;
        if (std::memcmp(chunk, "data", 4) == 0 && length > left) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length < kFormatFieldBytes) return false;
        if (length >= left) break;  // the last chunk: Allegro reads no further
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
