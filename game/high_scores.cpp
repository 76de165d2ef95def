#include "game/high_scores.h"

#include "toolkit/runtime/ownership.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Name bytes are stored shifted by this much, modulo 256.
constexpr int kNameShift = 80;
// A name character of this code or above is stored as a space.
constexpr unsigned char kFirstWideCode = 128;
// Scores are stored with this added.
constexpr std::uint32_t kScoreShift = 12345;
// What a byte missing at the end of a short file counts as.
constexpr int kMissingByte = -1;
constexpr int kScoreBytes = 4;
constexpr int kBitsPerByte = 8;

// Byte i of a file of `count` bytes, or -1 past its end.
int ByteAt(const unsigned char* bytes, std::size_t count, std::size_t i)
{
    return i < count ? bytes[i] : kMissingByte;
}

unsigned char EncodeNameByte(char c)
{
    const auto code = static_cast<unsigned char>(c);
    const int stored = code >= kFirstWideCode ? ' ' : code;
    return static_cast<unsigned char>(stored + kNameShift);
}

char DecodeNameByte(int byte)
{
    // (byte - 80) modulo 256; a missing byte (-1) gives 175.
    return static_cast<char>(static_cast<unsigned char>(byte - kNameShift));
}

// The score plus 12345 as a big-endian 32-bit number. For every score the
// game enters (0 and up) this is the file's layout to the byte; below -12345
// it is the two's complement, which reads back as the same score.
void EncodeScore(int score, unsigned char* out)
{
    const std::uint32_t v = static_cast<std::uint32_t>(score) + kScoreShift;
    for (int i = 0; i < kScoreBytes; ++i) {
        out[i] = static_cast<unsigned char>(v >> (kBitsPerByte * (kScoreBytes - 1 - i)));
    }
}

// b0 * 2^24 + b1 * 2^16 + b2 * 256 + b3 - 12345 in 32-bit arithmetic, each
// b in 0..255, or -1 for a missing byte.
int DecodeScore(const int (&b)[kScoreBytes])
{
    std::uint32_t v = 0;
    for (int i = 0; i < kScoreBytes; ++i) {
        v = (v << kBitsPerByte) + static_cast<std::uint32_t>(b[i]);
    }
    return static_cast<std::int32_t>(v - kScoreShift);
}

// ------------------------------------------------------- replacing a file

// A new file made with mkstemp is private; it gets the old file's mode, or
// the mode a file made with fopen would have.
bool GiveModeOf(int fd, const char* path)
{
    struct stat old {};
    if (stat(path, &old) == 0) {
        return fchmod(fd, old.st_mode & 07777) == 0;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// Makes the rename itself last through a power cut; a folder that cannot
// be synced still holds the new file.
void SyncFolderOf(const char* path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Writes the bytes to a new file in the same folder, flushes it to the disk
// and renames it over `path`: a crash or a full disk at any moment leaves
// the old file or the new one, whole. On failure the new file is removed.
bool ReplaceFile(const char* path, const unsigned char* data, std::size_t size)
{
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    bool written = GiveModeOf(fd, path) && WriteAll(fd, data, size) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || std::rename(temp.c_str(), path) != 0) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

}  // namespace

HighScoreTable::HighScoreTable()
{
    for (int s = 0; s < kHighScoreEntries; ++s) {
        std::memset(names[s], 0, kHighScoreNameLength);
        std::memcpy(names[s], kNobodyName, std::strlen(kNobodyName));
        scores[s] = 0;
        order[s] = s;
    }
}

HighScoreTable::~HighScoreTable() = default;

int HighScoreTable::FindPlace(int score) const
{
    for (int p = 0; p < kHighScoreEntries; ++p) {
        if (scores[order[p]] < score) {
            return p;
        }
    }
    return -1;
}

bool HighScoreTable::Insert(std::string_view name, int score)
{
    const int place = FindPlace(score);
    if (place < 0) {
        return false;
    }
    const int slot = order[kHighScoreEntries - 1];
    std::memset(names[slot], 0, kHighScoreNameLength);
    std::memcpy(names[slot], name.data(), std::min<std::size_t>(name.size(), kHighScoreNameLength));
    scores[slot] = score;
    std::copy_backward(order + place, order + kHighScoreEntries - 1, order + kHighScoreEntries);
    order[place] = slot;
    return true;
}

std::string HighScoreTable::NameAt(int place) const
{
    const char* name = names[order[place]];
    return std::string(name, strnlen(name, kHighScoreNameLength));
}

int HighScoreTable::ScoreAt(int place) const
{
    return scores[order[place]];
}

HighScoreBytes HighScoreTable::Encode() const
{
    HighScoreBytes bytes{};
    for (int p = 0; p < kHighScoreEntries; ++p) {
        unsigned char* record = bytes.data() + static_cast<std::size_t>(p) * kHighScoreRecordSize;
        const int slot = order[p];
        for (int i = 0; i < kHighScoreNameLength; ++i) {
            record[i] = EncodeNameByte(names[slot][i]);
        }
        EncodeScore(scores[slot], record + kHighScoreNameLength);
    }
    return bytes;
}

void HighScoreTable::Decode(const unsigned char* bytes, std::size_t count)
{
    std::size_t at = 0;
    for (int p = 0; p < kHighScoreEntries; ++p) {
        order[p] = p;
        for (int i = 0; i < kHighScoreNameLength; ++i) {
            names[p][i] = DecodeNameByte(ByteAt(bytes, count, at++));
        }
        int b[kScoreBytes];
        for (int& byte : b) {
            byte = ByteAt(bytes, count, at++);
        }
        scores[p] = DecodeScore(b);
    }
}

bool HighScoreTable::Read(const char* path)
{
    const FilePtr file(std::fopen(path, "rb"));
    if (!file) {
        return false;
    }
    HighScoreBytes bytes{};
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A short file is read as it is; one that fails to read (a folder of
    // that name, a disk error) leaves the table as it was.
    if (std::ferror(file.get())) {
        return false;
    }
    Decode(bytes.data(), got);
    return true;
}

bool HighScoreTable::Write(const char* path) const
{
    const HighScoreBytes bytes = Encode();
    return ReplaceFile(path, bytes.data(), bytes.size());
}
