// A level file as the editor's Load button reads it, then saved again.

#include "game/level_file.h"
#include "support/fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzenv::UseDepth(16);
    const std::string folder = fuzzenv::FreshScratch();
    const std::string path = folder + "/level.bin";
    fuzzenv::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    // The grid starts zeroed and the start at (7, 9), before the load fills them.
    CellGrid grid{};
    int startX = 7, startY = 9;
    // A file the loader rejects ends the run; a file it takes may leave only walls and floors in
    // the grid.
    if (!LoadLevelFile(path.c_str(), grid, startX, startY)) return 0;
    for (const auto& column : grid)
        for (int cell : column) fuzzenv::Require(cell == CELL_WALL || cell == CELL_FLOOR, "cells are wall or floor");
    // The level is saved under a second name, so the input file stays as written, then loaded into
    // a fresh grid that must match cell for cell.
    const std::string saved = folder + "/saved.bin";
    fuzzenv::Require(SaveLevelFile(saved.c_str(), grid, startX, startY), "a loaded level saves");
    CellGrid again{};
    int x = 0, y = 0;
    fuzzenv::Require(LoadLevelFile(saved.c_str(), again, x, y), "a saved level loads");
    for (int gx = 0; gx < kGridSize; ++gx)
        for (int gy = 0; gy < kGridSize; ++gy)
            fuzzenv::Require(grid[gx][gy] == again[gx][gy], "saving keeps the cells");
    return 0;
}
