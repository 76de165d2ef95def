/*
 * Converts levels between a 50 by 50 CellGrid, the byte record and a text drawing, and checks
 * them. ParseDrawing turns text lines into a grid and a start cell. EncodeRecord and DecodeCells
 * map the grid to and from record bytes. FairnessProblem applies the play rules in a fixed order
 * and ends with a flood fill across the wrapping edges. The functions keep no state; the parser
 * and the checker return their first failure as text for the player.
 */
#include "game/level.h"

#include <algorithm>
#include <sstream>
#include <vector>

bool IsOnGrid(int x, int y)
{
    return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize;
}

bool IsValidStart(int x, int y)
{
    // The snake's four segments take columns startX - 3 to startX, so a start column of at least 3
    // keeps all of them on the grid.
    return IsOnGrid(x, y) && x >= kMinStartX;
}

void ClampStart(int& x, int& y)
{
    // For example, (0, 60) becomes (3, 49) and (-5, -1) becomes (3, 0).
    x = std::clamp(x, kMinStartX, kGridSize - 1);
    y = std::clamp(y, 0, kGridSize - 1);
}

void DecodeCells(const unsigned char* cells, CellGrid& grid)
{
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            // The record is row by row while the grid is indexed column first: byte 52 is x 2, y
            // 1. Any byte other than kWallByte becomes floor.
            grid[x][y] = cells[kGridSize * y + x] == kWallByte ? CELL_WALL : CELL_FLOOR;
        }
    }
}

LevelRecord EncodeRecord(const CellGrid& grid, int startX, int startY)
{
    LevelRecord record{};
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            // Snake and food cells are saved as floor, since only walls are tested.
            record[kGridSize * y + x] = grid[x][y] == CELL_WALL ? kWallByte : kFloorByte;
        }
    }
    // Start values 0..49 pass unchanged; the mask keeps only the low byte of anything larger.
    record[kStartXOffset] = static_cast<unsigned char>(startX & 0xFF);
    record[kStartYOffset] = static_cast<unsigned char>(startY & 0xFF);
    return record;
}

namespace {

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // Dropping a trailing carriage return lets files with CRLF line ends parse. A final
        // newline adds no line, but a blank line at the end counts as a 51st line.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::string CellName(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Number of floor cells reachable from (x, y), moving in four directions
// across the wrapping edges.
int ReachableFloor(const CellGrid& grid, int x, int y)
{
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<bool> seen(kGridCells, false);
    // The fill uses a stack. A cell is marked seen when it is pushed, so each reachable cell is
    // counted once.
    std::vector<int> pending{kGridSize * y + x};
    seen[kGridSize * y + x] = true;
    int count = 0;
    while (!pending.empty()) {
        const int cell = pending.back();
        pending.pop_back();
        ++count;
        for (const auto& step : kSteps) {
            // Wrap sends column 49 + 1 to 0 and column 0 - 1 to 49, so moves cross the edges as
            // play does.
            const int nx = Wrap(cell % kGridSize + step[0]);
            const int ny = Wrap(cell / kGridSize + step[1]);
            const int next = kGridSize * ny + nx;
            if (!seen[next] && grid[nx][ny] != CELL_WALL) {
                seen[next] = true;
                pending.push_back(next);
            }
        }
    }
    return count;
}

}  // namespace

bool ParseDrawing(const std::string& text, LevelDrawing& level, std::string& error)
{
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.size() != static_cast<size_t>(kGridSize)) {
        error = "expected " + std::to_string(kGridSize) + " lines, found " + std::to_string(lines.size());
        return false;
    }
    // The value -1 marks that no 'S' has been seen yet, for the duplicate check and the final
    // check.
    level.startX = level.startY = -1;
    for (int y = 0; y < kGridSize; ++y) {
        const std::string& line = lines[y];
        if (line.size() != static_cast<size_t>(kGridSize)) {
            error = "line " + std::to_string(y + 1) + " has " + std::to_string(line.size()) + " cells, expected " +
                    std::to_string(kGridSize);
            return false;
        }
        for (int x = 0; x < kGridSize; ++x) {
            const char c = line[x];
            if (c == kDrawnStart) {
                if (level.startX != -1) {
                    error = "a second start cell 'S' at " + CellName(x, y) + " (the first is at " +
                            CellName(level.startX, level.startY) + ")";
                    return false;
                }
                level.startX = x;
                level.startY = y;
            } else if (c != kDrawnWall && c != kDrawnFloor) {
                error = std::string("unknown cell '") + c + "' at " + CellName(x, y) + ": use '#', '.' or 'S'";
                return false;
            }
            // The 'S' cell itself is stored as floor.
            level.grid[x][y] = c == kDrawnWall ? CELL_WALL : CELL_FLOOR;
        }
    }
    if (level.startX == -1) {
        error = "no start cell 'S'";
        return false;
    }
    return true;
}

std::string FairnessProblem(const CellGrid& grid, int startX, int startY)
{
    // This check comes first because the loops below index startX - i and would go outside the
    // grid for a bad start.
    if (!IsValidStart(startX, startY)) {
        return "the start cell " + CellName(startX, startY) + " lies outside columns " + std::to_string(kMinStartX) +
               "..49 or rows 0..49";
    }
    for (int i = 0; i < kStartSegments; ++i) {
        // The loop checks the start cell (i = 0) and the three cells to its left. The i = 0 check
        // also makes sure the flood fill below starts on a floor cell.
        if (grid[startX - i][startY] == CELL_WALL) {
            return "the snake's start cells hold a wall at " + CellName(startX - i, startY);
        }
    }
    for (int i = 1; i <= kFreeCellsAhead; ++i) {
        // The cells ahead wrap: a start at column 47 checks columns 48, 49, 0, 1 and 2.
        const int x = Wrap(startX + i);
        if (grid[x][startY] == CELL_WALL) {
            return "a wall at " + CellName(x, startY) + " blocks the snake's first " + std::to_string(kFreeCellsAhead) +
                   " moves to the right";
        }
    }
    int floor = 0;
    for (int x = 0; x < kGridSize; ++x) {
        floor += static_cast<int>(std::count_if(grid[x], grid[x] + kGridSize, [](int c) { return c != CELL_WALL; }));
    }
    // Integer arithmetic with no division: 2500 × 40 = 100000, so the level needs at least 1000
    // floor cells.
    if (floor * 100 < kGridCells * kMinFloorPercent) {
        return "only " + std::to_string(floor) + " floor cells; at least " + std::to_string(kMinFloorPercent) +
               "% of the field must be floor";
    }
    const int reachable = ReachableFloor(grid, startX, startY);
    // The count includes the start cell, which is floor, so equal counts mean every floor cell is
    // connected to the start.
    if (reachable != floor) {
        return "only " + std::to_string(reachable) + " of " + std::to_string(floor) +
               " floor cells can be reached from the start cell";
    }
    return {};
}
