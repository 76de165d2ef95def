#pragma once

#include "game/level.h"

// Reading levels from the level pack and reading and writing level files.

// The level pack the game plays, in the working directory.
constexpr const char* kLevelPackFile = "levels.dat";

// Level n of the pack: object n, in the pack's own order, a data object
// whose first 2502 bytes are a level record; the start bytes are signed. The
// pack is loaded (through the data-file check) and unloaded on every call. A
// pack that cannot be loaded, a level the pack does not hold, an object of
// another type or shorter than a record, or a start cell outside columns
// 3..49 / rows 0..49 is refused: false, and grid and start stay as they were.
bool LoadPackLevel(const char* packPath, int n, CellGrid& grid, int& startX, int& startY);

// Writes the level record: 1 for a wall cell, 0 for every other cell, then
// the start values' low 8 bits. False when the file cannot be written.
bool SaveLevelFile(const char* path, const CellGrid& grid, int startX, int startY);

// Reads a level record from a file: byte 1 is a wall, anything else floor;
// cells missing at the end of a short file are floor. The start bytes are
// unsigned, -1 when missing. False (nothing changed) when the file cannot be
// opened or is no regular file (a pipe, a device, a folder).
bool LoadLevelFile(const char* path, CellGrid& grid, int& startX, int& startY);
