#include "game/level_file.h"

#include "toolkit/runtime/files.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/datafile.h"

#include <cstdio>

namespace {

// A byte missing at the end of a level file.
constexpr int kMissingByte = -1;

int SignedByte(unsigned char byte)
{
    return static_cast<signed char>(byte);
}

}  // namespace

bool LoadPackLevel(const char* packPath, int n, CellGrid& grid, int& startX, int& startY)
{
    const Datafile pack(packPath);
    if (!pack || n < 0 || n >= pack.Count()) {
        return false;
    }
    // Only a plain data object holds its bytes as they are: Allegro turns a
    // picture, sample or font into a structure of its own, much shorter than
    // the size the object had in the file.
    const DATAFILE& object = pack.get()[n];
    if (object.type != DAT_DATA || object.size < kLevelRecordSize || object.dat == nullptr) {
        return false;
    }
    const auto* record = static_cast<const unsigned char*>(object.dat);
    const int x = SignedByte(record[kStartXOffset]);
    const int y = SignedByte(record[kStartYOffset]);
    if (!IsValidStart(x, y)) {
        return false;
    }
    DecodeCells(record, grid);
    startX = x;
    startY = y;
    return true;
}

bool SaveLevelFile(const char* path, const CellGrid& grid, int startX, int startY)
{
    const FilePtr file(std::fopen(path, "wb"));
    if (!file) {
        return false;
    }
    const LevelRecord record = EncodeRecord(grid, startX, startY);
    const bool written = std::fwrite(record.data(), 1, record.size(), file.get()) == record.size();
    return written && std::fflush(file.get()) == 0;
}

bool LoadLevelFile(const char* path, CellGrid& grid, int& startX, int& startY)
{
    // Only a regular file is opened: opening a pipe would wait for a writer.
    if (RegularFileSize(path) < 0) {
        return false;
    }
    const FilePtr file(std::fopen(path, "rb"));
    if (!file) {
        return false;
    }
    LevelRecord record{};  // missing cells stay 0: floor
    const size_t got = std::fread(record.data(), 1, record.size(), file.get());
    DecodeCells(record.data(), grid);
    startX = got > static_cast<size_t>(kStartXOffset) ? record[kStartXOffset] : kMissingByte;
    startY = got > static_cast<size_t>(kStartYOffset) ? record[kStartYOffset] : kMissingByte;
    return true;
}
