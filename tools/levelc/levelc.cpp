// levelc: turns one level drawing (50 lines of 50 cells: '#' wall, '.' floor,
// 'S' the start cell) into the 2502-byte level record the game reads. A
// drawing that is malformed or unfair to play is refused with the reason.

#include "game/level.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kExitFailure = 1;

int Refuse(const std::string& input, const std::string& why)
{
    std::fprintf(stderr, "levelc: %s: %s\n", input.c_str(), why.c_str());
    return kExitFailure;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: levelc DRAWING.txt RECORD\n");
        return kExitFailure;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        return Refuse(input, "cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();

    LevelDrawing level;
    std::string error;
    if (!ParseDrawing(text.str(), level, error)) {
        return Refuse(input, error);
    }
    error = FairnessProblem(level.grid, level.startX, level.startY);
    if (!error.empty()) {
        return Refuse(input, error);
    }

    const LevelRecord record = EncodeRecord(level.grid, level.startX, level.startY);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    out.close();
    if (!out) {
        std::remove(output.c_str());
        return Refuse(output, "cannot be written");
    }
    return 0;
}
