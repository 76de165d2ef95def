#pragma once

#include <array>
#include <string>

// The level: a 50 by 50 grid of walls and floor plus the start cell of the
// snake's head, and its 2502-byte record (the same in the level pack and in a
// level file). Nothing here touches Allegro: the level compiler links it too.

constexpr int kGridSize = 50;
constexpr int kGridCells = kGridSize * kGridSize;
constexpr int kLevelCount = 36;

// Cell values of the playfield's grid.
enum Cell { CELL_FLOOR = 0, CELL_WALL = 1, CELL_SNAKE = 2, CELL_FOOD = 3 };

// The grid is indexed by column x, then row y.
using CellGrid = int[kGridSize][kGridSize];

// Record layout: cells row by row (byte 50 * y + x), then start x and y.
constexpr int kLevelRecordSize = kGridCells + 2;
constexpr int kStartXOffset = kGridCells;
constexpr int kStartYOffset = kGridCells + 1;
constexpr unsigned char kWallByte = 1;
constexpr unsigned char kFloorByte = 0;
using LevelRecord = std::array<unsigned char, kLevelRecordSize>;

// The snake is laid out from the start cell to the left; its four segments
// must lie inside the grid, so the start column is at least 3.
constexpr int kStartSegments = 4;
constexpr int kMinStartX = kStartSegments - 1;

// The grid wraps at its edges: any column or row, however far off, names
// the cell 0..49 it lands on.
constexpr int Wrap(int v)
{
    return (v % kGridSize + kGridSize) % kGridSize;
}

bool IsOnGrid(int x, int y);
bool IsValidStart(int x, int y);
// Moves a start cell outside the valid range to the nearest valid one.
void ClampStart(int& x, int& y);

// Reads the cells of a record: byte 1 is a wall, anything else floor.
void DecodeCells(const unsigned char* cells, CellGrid& grid);
// Writes 1 for a wall cell and 0 for every other cell, then the start
// values' low 8 bits.
LevelRecord EncodeRecord(const CellGrid& grid, int startX, int startY);

// What makes a level fair to play.
constexpr int kFreeCellsAhead = 5;    // the first moves to the right are free
constexpr int kMinFloorPercent = 40;  // share of floor cells in the field

// A level as drawn in a text file: 50 lines of 50 cells, '#' wall, '.' floor
// and one 'S', the start cell (a floor cell).
struct LevelDrawing {
    CellGrid grid;
    int startX = -1;
    int startY = -1;
};

constexpr char kDrawnWall = '#';
constexpr char kDrawnFloor = '.';
constexpr char kDrawnStart = 'S';

// Parses a drawing; on failure returns false and says why in `error`.
bool ParseDrawing(const std::string& text, LevelDrawing& level, std::string& error);

// Empty when the level is fair: valid start cell, the start cell and the
// three behind it floor, five free cells ahead to the right, at least 40%
// floor, every floor cell reachable from the start (moves wrap at the edges).
// Otherwise the first rule it breaks.
std::string FairnessProblem(const CellGrid& grid, int startX, int startY);
