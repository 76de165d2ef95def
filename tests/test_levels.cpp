// Levels: the drawings and their fairness rules, the level record, level
// files, and the level pack as built and as it may be found damaged.

#include "game/level.h"
#include "game/level_file.h"
#include "support/allegro_env.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/datafile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Pack written by the build into the run directory; the pack test checks each level in it against
// its source drawing.
const std::string kBuiltPack = std::string(ZEMBRA_RUN_DIR) + "/levels.dat";

// Drawing n lives in the source tree with a two-digit number, so n = 7 gives
// ".../data/levels/level07.txt" and level 0 is "level00.txt".
std::string DrawingPath(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "/data/levels/level%02d.txt", n);
    return std::string(ZEMBRA_SOURCE_DIR) + name;
}

// CellGrid iterates as columns of int cells; the tests index it as grid[x][y].
void FillGrid(CellGrid& grid, int value)
{
    for (auto& column : grid) {
        for (int& cell : column) {
            cell = value;
        }
    }
}

// Compares the whole array byte for byte, which works because CellGrid is a plain int array with
// no padding between cells.
bool SameGrid(const CellGrid& a, const CellGrid& b)
{
    return std::memcmp(a, b, sizeof(CellGrid)) == 0;
}

// Copies the record's bytes into a string, so a test can write it to a file or cut it short with
// substr.
std::string RecordBytes(const LevelRecord& record)
{
    return std::string(reinterpret_cast<const char*>(record.data()), record.size());
}

// A drawing: all floor, walls where `walls` says, the start at (sx, sy).
std::string Drawing(int sx, int sy, const std::vector<std::pair<int, int>>& walls = {})
{
    // Rows are indexed [y][x]. The start is written after the walls, so it wins over a wall listed
    // at the same cell.
    std::vector<std::string> rows(kGridSize, std::string(kGridSize, '.'));
    for (const auto& [x, y] : walls) {
        rows[y][x] = '#';
    }
    rows[sy][sx] = 'S';
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

// ---------------------------------------------------------------- drawings

TEST(LevelDrawing, MalformedDrawingsAreRefusedWithTheReason)
{
    const std::string good = Drawing(10, 20);
    std::string twoStarts = good;
    twoStarts[5] = 'S';
    std::string badCell = good;
    badCell[7] = 'x';
    std::string shortLine = good;
    shortLine.erase(3, 1);
    std::string noStart = good;
    noStart[(kGridSize + 1) * 20 + 10] = '.';
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"too few lines", good.substr(0, good.size() - 51), "expected 50 lines, found 49"},
        {"a short line", shortLine, "line 1 has 49 cells"},
        {"an unknown cell", badCell, "unknown cell 'x' at (7, 0)"},
        {"two start cells", twoStarts, "a second start cell"},
        {"no start cell", noStart, "no start cell"},
    };
    for (const Case& c : cases) {
        LevelDrawing level;
        std::string error;
        // The reason only has to appear somewhere in the error, so messages may carry more text
        // around it.
        EXPECT_FALSE(ParseDrawing(c.text, level, error)) << c.what;
        EXPECT_NE(std::string::npos, error.find(c.reason)) << c.what << ": " << error;
    }
}

TEST(LevelDrawing, ParsesCellsStartAndWindowsLineEnds)
{
    std::string text = Drawing(12, 30, {{0, 0}, {49, 49}, {7, 30}});
    // Inserting '\r' before a '\n' moves that newline to at + 1, so the next search starts at at +
    // 2; starting at at + 1 would find the same newline again and loop forever.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.insert(at, "\r");
    }
    LevelDrawing level;
    std::string error;
    ASSERT_TRUE(ParseDrawing(text, level, error)) << error;
    EXPECT_EQ(12, level.startX);
    EXPECT_EQ(30, level.startY);
    // The grid is indexed [x][y]: (7, 30) is a wall on the start's own row.
    EXPECT_EQ(CELL_WALL, level.grid[0][0]);
    EXPECT_EQ(CELL_WALL, level.grid[49][49]);
    EXPECT_EQ(CELL_WALL, level.grid[7][30]);
    // The start cell reads as floor; the start is held only in startX and startY.
    EXPECT_EQ(CELL_FLOOR, level.grid[12][30]);
    EXPECT_EQ(CELL_FLOOR, level.grid[49][0]);
}

TEST(LevelFairness, EachRuleIsEnforced)
{
    // The grid wraps left to right. One full wall column at x = 25 still leaves a single region,
    // joined across the edge, while adding column 0 cuts it in two. crowded fills columns 20..49
    // of every row, 30 of 50 cells, which leaves 40% floor.
    std::vector<std::pair<int, int>> splitTwice, splitOnce, crowded;
    for (int y = 0; y < kGridSize; ++y) {
        splitOnce.push_back({25, y});
        splitTwice.push_back({25, y});
        splitTwice.push_back({0, y});
        for (int x = 20; x < 50; ++x) {
            crowded.push_back({x, y});  // 60% wall
        }
    }
    crowded.push_back({0, 0});  // one more: 40% floor less one cell
    struct Case {
        const char* what;
        int sx, sy;
        std::vector<std::pair<int, int>> walls;
        const char* problem;  // empty: fair
    } cases[] = {
        {"open field", 10, 10, {}, ""},
        {"start column 2", 2, 10, {}, "outside columns 3..49"},
        {"wall three cells behind", 10, 10, {{7, 10}}, "start cells hold a wall at (7, 10)"},
        {"wall four cells behind is fine", 10, 10, {{6, 10}}, ""},
        {"wall five cells ahead", 10, 10, {{15, 10}}, "blocks the snake's first 5 moves"},
        {"wall six cells ahead is fine", 10, 10, {{16, 10}}, ""},
        {"wall ahead across the right edge", 47, 10, {{2, 10}}, "a wall at (2, 10)"},
        {"halves joined across the edge", 10, 10, splitOnce, ""},
        {"halves cut apart", 10, 10, splitTwice, "can be reached"},
        {"too little floor", 10, 10, crowded, "floor cells; at least 40%"},
    };
    for (const Case& c : cases) {
        LevelDrawing level;
        std::string error;
        ASSERT_TRUE(ParseDrawing(Drawing(c.sx, c.sy, c.walls), level, error)) << c.what << ": " << error;
        const std::string problem = FairnessProblem(level.grid, level.startX, level.startY);
        // An empty expected problem means the level must be fair; otherwise the problem text must
        // contain the expected words.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ("", problem) << c.what;
        } else {
            EXPECT_NE(std::string::npos, problem.find(c.problem)) << c.what << ": " << problem;
        }
    }
}

// ----------------------------------------------------------- the built pack

TEST(LevelPack, HoldsThe36DrawingsInOrderAndEveryLevelIsFair)
{
    // The pack must hold exactly kLevelCount objects. Object n must match drawing n in both grid
    // and start, and must pass the fairness rules.
    ASSERT_EQ(kLevelCount, Datafile(kBuiltPack.c_str()).Count());
    for (int n = 0; n < kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        CellGrid grid;
        // A start left at -1 would show a load that never wrote it.
        int sx = -1, sy = -1;
        ASSERT_TRUE(LoadPackLevel(kBuiltPack.c_str(), n, grid, sx, sy));
        EXPECT_EQ("", FairnessProblem(grid, sx, sy));

        LevelDrawing drawn;
        std::string error;
        ASSERT_TRUE(ParseDrawing(testenv::ReadFile(DrawingPath(n)), drawn, error)) << error;
        EXPECT_TRUE(SameGrid(drawn.grid, grid));
        EXPECT_EQ(drawn.startX, sx);
        EXPECT_EQ(drawn.startY, sy);
    }
}

// --------------------------------------------------- damaged or short packs

class DamagedPack : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test gets its own temporary directory. oldGrid, all wall except (9, 9), differs
        // from any grid Record encodes, so a partial write by a refused load would show.
        dir = testenv::TempDir("damaged_pack");
        FillGrid(oldGrid, CELL_WALL);
        oldGrid[9][9] = CELL_FLOOR;
    }

    // A pack of the given objects, named LEVEL00.., built with dat.
    std::string Pack(const std::vector<std::string>& objects)
    {
        // Each object goes into its own file named LEVEL00, LEVEL01 and so on. Any old pack is
        // removed so dat builds a new one rather than adding to it, and its exit status must be 0.
        std::string names;
        for (size_t i = 0; i < objects.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "LEVEL%02d", static_cast<int>(i));
            testenv::WriteFile(dir + "/" + name, objects[i]);
            names += std::string(" ") + name;
        }
        const std::string pack = dir + "/levels.dat";
        std::remove(pack.c_str());
        const std::string command = "cd '" + dir + "' && dat levels.dat -s1 -t DATA -a" + names + " >/dev/null";
        EXPECT_EQ(0, std::system(command.c_str()));
        return pack;
    }

    // Encodes a floor grid with one wall at (1, 1). The start is passed through unchecked, so
    // off-grid starts can be stored for the loader to refuse.
    static std::string Record(int sx, int sy)
    {
        CellGrid grid;
        FillGrid(grid, CELL_FLOOR);
        grid[1][1] = CELL_WALL;
        return RecordBytes(EncodeRecord(grid, sx, sy));
    }

    // Loading level n must be refused and leave grid and start alone.
    void ExpectRefused(const std::string& pack, int n)
    {
        // Grid and start are preset to known values; a refused load must leave every one of them
        // as it was.
        CellGrid grid;
        std::memcpy(grid, oldGrid, sizeof grid);
        int sx = 17, sy = 4;
        EXPECT_FALSE(LoadPackLevel(pack.c_str(), n, grid, sx, sy));
        EXPECT_TRUE(SameGrid(oldGrid, grid));
        EXPECT_EQ(17, sx);
        EXPECT_EQ(4, sy);
    }

    std::string dir;
    CellGrid oldGrid;
};

TEST_F(DamagedPack, RefusesLevelsItDoesNotHoldAndShortObjects)
{
    // The second object is one byte short of a full record.
    const std::string pack = Pack({Record(5, 5), Record(6, 6).substr(0, kLevelRecordSize - 1)});
    CellGrid grid;
    int sx = 0, sy = 0;
    EXPECT_TRUE(LoadPackLevel(pack.c_str(), 0, grid, sx, sy));
    // The wall at (1, 1) shows that the record's grid, not old contents, was loaded.
    EXPECT_EQ(CELL_WALL, grid[1][1]);
    ExpectRefused(pack, 1);  // one byte short
    ExpectRefused(pack, 2);  // no such object
    ExpectRefused(pack, -1);
    ExpectRefused(dir + "/missing.dat", 0);
}

TEST_F(DamagedPack, RefusesStartCellsOffTheGridReadAsSignedBytes)
{
    // Start bytes in a pack are read as signed. Record(200, 10) therefore gives column -56 and is
    // refused, while the same byte in a level file reads as 200. Column 3, the lowest allowed, and
    // row 0 and (49, 49) are the edges that must still load.
    const std::string pack =
        Pack({Record(2, 10), Record(3, 50), Record(200, 10), Record(10, 255), Record(49, 49), Record(3, 0)});
    ExpectRefused(pack, 0);  // column 2: the snake's tail would leave the grid
    ExpectRefused(pack, 1);  // row 50
    ExpectRefused(pack, 2);  // 200 reads as -56
    ExpectRefused(pack, 3);  // 255 reads as -1
    for (const auto& [n, x, y] : {std::tuple{4, 49, 49}, std::tuple{5, 3, 0}}) {
        CellGrid grid;
        int sx = 0, sy = 0;
        EXPECT_TRUE(LoadPackLevel(pack.c_str(), n, grid, sx, sy));
        EXPECT_EQ(x, sx);
        EXPECT_EQ(y, sy);
    }
}

TEST_F(DamagedPack, RefusesAnObjectThatIsNoPlainData)
{
    // A picture takes far more than a record in the file, but is handed over
    // as a BITMAP structure, not as its bytes.
    const BitmapPtr picture(create_bitmap_ex(24, 64, 64));
    ASSERT_NE(nullptr, picture);
    clear_to_color(picture.get(), makecol24(1, 1, 1));
    ASSERT_EQ(0, save_bmp((dir + "/PIC.bmp").c_str(), picture.get(), nullptr));
    const std::string pack = dir + "/levels.dat";
    std::remove(pack.c_str());
    // Stored as a BMP object of 16 bits per pixel rather than as plain DATA.
    const std::string command = "cd '" + dir + "' && dat levels.dat -s1 -t BMP -bpp 16 -a PIC.bmp >/dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
    {
        const Datafile loaded(pack.c_str());
        ASSERT_TRUE(loaded);
        ASSERT_GE(loaded.get()[0].size, kLevelRecordSize);
    }
    ExpectRefused(pack, 0);
}

TEST_F(DamagedPack, RefusesATruncatedPackWithoutLoadingIt)
{
    // Removes the last 100 bytes of a valid two-level pack. Even level 0 must then be refused and
    // leave grid and start alone.
    const std::string whole = testenv::ReadFile(Pack({Record(5, 5), Record(6, 6)}));
    const std::string cut = dir + "/cut.dat";
    testenv::WriteFile(cut, whole.substr(0, whole.size() - 100));
    ExpectRefused(cut, 0);
}

// -------------------------------------------------------------- level files

class LevelFile : public ::testing::Test {
protected:
    void SetUp() override { dir = testenv::TempDir("level_file"); }
    std::string dir;
};

TEST_F(LevelFile, SavingALoadedZeroOneFileGivesTheSameBytes)
{
    // Fills every cell byte with a pseudo-random 0 or 1, taking bit 16 of a linear congruential
    // state so the pattern is the same on each run. Saving what was loaded must give back these
    // exact bytes, so 0 and 1 map to floor and wall and back, and the start bytes round-trip as
    // unsigned.
    std::string bytes(kLevelRecordSize, '\0');
    unsigned state = 12345;
    for (int i = 0; i < kGridCells; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>((state >> 16) & 1);
    }
    bytes[kStartXOffset] = static_cast<char>(200);  // unsigned in a level file
    bytes[kStartYOffset] = 7;
    const std::string in = dir + "/in.bin", out = dir + "/out.bin";
    testenv::WriteFile(in, bytes);

    CellGrid grid;
    int sx = 0, sy = 0;
    ASSERT_TRUE(LoadLevelFile(in.c_str(), grid, sx, sy));
    EXPECT_EQ(200, sx);
    EXPECT_EQ(7, sy);
    ASSERT_TRUE(SaveLevelFile(out.c_str(), grid, sx, sy));
    EXPECT_EQ(bytes, testenv::ReadFile(out));
}

TEST_F(LevelFile, OnlyByteOneIsAWallAndOnlyWallsAreSaved)
{
    std::string bytes(kLevelRecordSize, '\0');
    // Bytes 2 and 255 load as floor: a cell is a wall only when its byte is exactly 1.
    bytes[0] = 2;
    bytes[1] = 1;
    bytes[2] = static_cast<char>(255);
    bytes[kStartXOffset] = 10;
    bytes[kStartYOffset] = 10;
    const std::string in = dir + "/in.bin", out = dir + "/out.bin";
    testenv::WriteFile(in, bytes);
    CellGrid grid;
    int sx = 0, sy = 0;
    ASSERT_TRUE(LoadLevelFile(in.c_str(), grid, sx, sy));
    EXPECT_EQ(CELL_FLOOR, grid[0][0]);
    EXPECT_EQ(CELL_WALL, grid[1][0]);
    EXPECT_EQ(CELL_FLOOR, grid[2][0]);

    // Snake and food cells are saved as 0 like floor, so the first five bytes come out as 0 1 0 0
    // 0.
    grid[3][0] = CELL_SNAKE;
    grid[4][0] = CELL_FOOD;
    ASSERT_TRUE(SaveLevelFile(out.c_str(), grid, sx, sy));
    const std::string saved = testenv::ReadFile(out);
    ASSERT_EQ(static_cast<size_t>(kLevelRecordSize), saved.size());
    EXPECT_EQ(std::string("\0\1\0\0\0", 5), saved.substr(0, 5));
}

TEST_F(LevelFile, AShortFileGivesFloorAndMissingStartBytes)
{
    const std::string in = dir + "/short.bin";
    struct Case {
        size_t length;
        int sx, sy;
    } cases[] = {{100, -1, -1}, {kStartXOffset + 1, 1, -1}, {0, -1, -1}};
    for (const Case& c : cases) {
        testenv::WriteFile(in, std::string(c.length, '\1'));
        CellGrid grid;
        // Prefilled with snake cells, so any cell the loader failed to write would show.
        FillGrid(grid, CELL_SNAKE);
        int sx = 0, sy = 0;
        ASSERT_TRUE(LoadLevelFile(in.c_str(), grid, sx, sy));
        const int walls = static_cast<int>(std::min<size_t>(c.length, kGridCells));
        for (int i = 0; i < kGridCells; ++i) {
            // File byte i is cell (i % kGridSize, i / kGridSize): the bytes run along each row in
            // turn.
            ASSERT_EQ(i < walls ? CELL_WALL : CELL_FLOOR, grid[i % kGridSize][i / kGridSize]) << c.length << " " << i;
        }
        EXPECT_EQ(c.sx, sx) << c.length;
        EXPECT_EQ(c.sy, sy) << c.length;
    }
}

TEST_F(LevelFile, FilesThatCannotBeOpenedChangeNothing)
{
    CellGrid grid;
    FillGrid(grid, CELL_WALL);
    int sx = 8, sy = 9;
    EXPECT_FALSE(LoadLevelFile((dir + "/missing.bin").c_str(), grid, sx, sy));
    // A pipe without a writer would block the game for good; a folder is no file.
    const std::string pipe = dir + "/pipe.bin";
    // mkfifo creates a named pipe with no writer.
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    EXPECT_FALSE(LoadLevelFile(pipe.c_str(), grid, sx, sy));
    // The test's own directory serves as the path that names a folder.
    EXPECT_FALSE(LoadLevelFile(dir.c_str(), grid, sx, sy));
    EXPECT_EQ(CELL_WALL, grid[20][20]);
    EXPECT_EQ(8, sx);
    EXPECT_EQ(9, sy);
    EXPECT_FALSE(SaveLevelFile((dir + "/no/such/dir/level.bin").c_str(), grid, sx, sy));
}

}  // namespace
