// The level pack: levels taken from it by position, as every level set-up does.

#include "game/level_file.h"
#include "support/fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzenv::UseDepth(16);
    const std::string path = fuzzenv::FreshScratch() + "/levels.dat";
    fuzzenv::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    // Picks are the first, second and last levels, one chosen by the input's size, and two outside
    // the range, -1 and kLevelCount.
    const int picks[] = {0, 1, kLevelCount - 1, int(size % kLevelCount), -1, kLevelCount};
    for (int n : picks) {
        CellGrid grid{};
        // Each pick starts from a zeroed grid and a start of (-5, -5); a successful load must
        // leave a start that IsValidStart accepts.
        int startX = -5, startY = -5;
        // A pick that fails to load is skipped, so out-of-range picks only need to fail without
        // harm.
        if (!LoadPackLevel(path.c_str(), n, grid, startX, startY)) continue;
        fuzzenv::Require(IsValidStart(startX, startY), "a level from the pack starts on a valid cell");
        for (const auto& column : grid)
            for (int cell : column)
                fuzzenv::Require(cell == CELL_WALL || cell == CELL_FLOOR, "cells are wall or floor");
    }
    return 0;
}
