// The playfield: every game rule against its arithmetic, the key handler, the
// level editor, colours and sounds, drawing into a running dialog, and a
// long random game that must keep the snake and the grid in step.

#include "game/level_file.h"
#include "game/playfield.h"
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "toolkit/core/dialog.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The level pack and the start cell of its level 0.
const std::string kBuiltPack = std::string(ZEMBRA_RUN_DIR) + "/levels.dat";
// Level 0 of the built pack starts at (20, 25); the tests that crash or change level expect the
// snake back at this cell.
constexpr int kLevel0StartX = 20;
constexpr int kLevel0StartY = 25;

int Key(int scancode, int ascii = 0)
{
    // Allegro's readkey layout: the scancode goes in the high byte and the character in the low
    // one, so Key(KEY_ESC, 27) is KEY_ESC * 256 + 27.
    return scancode << 8 | ascii;
}

// Runs a test in a fresh working directory holding a copy of the built
// level pack (or none), and goes back afterwards.
class WorkDir {
public:
    // old_ is taken in the initialiser list, before the working directory changes. The pack is
    // copied under kLevelPackFile, so a Playfield built afterwards finds it in the current
    // directory.
    explicit WorkDir(const std::string& name, bool withPack = true) : old_(fs::current_path())
    {
        dir_ = testenv::TempDir(name);
        if (withPack) {
            fs::copy_file(kBuiltPack, fs::path(dir_) / kLevelPackFile);
        }
        fs::current_path(dir_);
    }
    // Runs on every exit from the test, a failed ASSERT included, so later tests start in the old
    // directory.
    ~WorkDir() { fs::current_path(old_); }
    const std::string& Path() const { return dir_; }

private:
    fs::path old_;
    std::string dir_;
};

void FillGrid(Playfield& pf, int value)
{
    // grid is indexed [x][y]: each element is one column of kGridSize cells.
    for (auto& column : pf.grid) {
        std::fill(column, column + kGridSize, value);
    }
}

// n points from the head at (x, y) backwards against the direction of travel.
std::vector<BodyPoint> Straight(int x, int y, int direction, int n)
{
    // Any direction other than left, right and up steps down.
    int dx = 0, dy = 0;
    switch (direction) {
    case DIR_LEFT: dx = -1; break;
    case DIR_RIGHT: dx = 1; break;
    case DIR_UP: dy = -1; break;
    default: dy = 1; break;
    }
    std::vector<BodyPoint> points;
    for (int i = 0; i < n; ++i) {
        // The double modulo wraps negative coordinates. With the 50-cell grid these tests use,
        // Straight(0, 10, DIR_RIGHT, 4) gives x = 0, 49, 48, 47.
        points.push_back(
            {((x - i * dx) % kGridSize + kGridSize) % kGridSize, ((y - i * dy) % kGridSize + kGridSize) % kGridSize});
    }
    return points;
}

// An open field with a running snake laid along `points`, head first.
void LaySnake(Playfield& pf, const std::vector<BodyPoint>& points, int direction)
{
    // Every field the move rules read is reset, so cases run in a loop all start from the same
    // state: no pause, no growth, no food, ten ticks until food, and the turn free.
    FillGrid(pf, CELL_FLOOR);
    // Slots past the tail are set to (-1, -1).
    std::fill(pf.body, pf.body + kMaxBody, BodyPoint{-1, -1});
    for (size_t i = 0; i < points.size(); ++i) {
        pf.body[i] = points[i];
        pf.grid[points[i].x][points[i].y] = CELL_SNAKE;
    }
    pf.length = static_cast<int>(points.size());
    pf.direction = direction;
    pf.running = true;
    pf.turnAllowed = true;
    pf.bumpPause = -1;
    pf.pendingGrowth = 0;
    pf.foodPresent = false;
    pf.foodCountdown = 10;
    pf.foodX = pf.foodY = -1;
}

// The snake's cells on the grid are exactly body[0..length-1], and nothing
// beyond the tail was written.
void ExpectSnakeMatchesGrid(const Playfield& pf)
{
    ASSERT_GE(pf.length, kStartSegments);
    ASSERT_LE(pf.length, kMaxBody);
    // Each cell is keyed as kGridSize * y + x, one number per cell.
    std::set<int> onGrid, inBody;
    for (int x = 0; x < kGridSize; ++x) {
        for (int y = 0; y < kGridSize; ++y) {
            if (pf.grid[x][y] == CELL_SNAKE) {
                onGrid.insert(kGridSize * y + x);
            }
        }
    }
    for (int i = 0; i < pf.length; ++i) {
        const BodyPoint p = pf.body[i];
        ASSERT_TRUE(p.x >= 0 && p.x < kGridSize && p.y >= 0 && p.y < kGridSize) << "segment " << i;
        inBody.insert(kGridSize * p.y + p.x);
    }
    // Overlapping segments would give fewer distinct keys than the length.
    ASSERT_EQ(static_cast<size_t>(pf.length), inBody.size()) << "segments overlap";
    ASSERT_EQ(inBody, onGrid);
    // The food cell may hold the snake when the head has just entered it.
    if (pf.foodPresent && pf.foodX >= 0) {
        ASSERT_TRUE(pf.grid[pf.foodX][pf.foodY] == CELL_FOOD || pf.grid[pf.foodX][pf.foodY] == CELL_SNAKE);
    }
}

// ------------------------------------------------------------------ moving

TEST(PlayfieldMove, WrapsAtAllFourEdges)
{
    WorkDir dir("pf_wrap");
    Playfield pf;
    struct Case {
        int x, y, direction, wantX, wantY;
    } cases[] = {
        {49, 10, DIR_RIGHT, 0, 10},
        {0, 10, DIR_LEFT, 49, 10},
        {10, 0, DIR_UP, 10, 49},
        {10, 49, DIR_DOWN, 10, 0},
    };
    // Each head sits on an edge moving outward and must come out on the opposite edge.
    for (const Case& c : cases) {
        const auto points = Straight(c.x, c.y, c.direction, 4);
        LaySnake(pf, points, c.direction);
        pf.Tick();
        EXPECT_EQ(c.wantX, pf.body[0].x) << c.direction;
        EXPECT_EQ(c.wantY, pf.body[0].y) << c.direction;
        EXPECT_EQ(CELL_SNAKE, pf.grid[c.wantX][c.wantY]);
        // No growth is pending, so the old tail cell points[3] goes back to floor.
        EXPECT_EQ(CELL_FLOOR, pf.grid[points[3].x][points[3].y]) << "the tail moves on";
        ExpectSnakeMatchesGrid(pf);
    }
}

TEST(PlayfieldKeys, TurnsReversalsAndSwallowedKeys)
{
    WorkDir dir("pf_keys");
    Playfield pf;
    LaySnake(pf, Straight(20, 20, DIR_RIGHT, 4), DIR_RIGHT);

    // A reversal keeps the direction but uses up the turn of this move.
    EXPECT_TRUE(pf.MsgChar(Key(KEY_LEFT)));
    EXPECT_EQ(DIR_RIGHT, pf.direction);
    EXPECT_FALSE(pf.turnAllowed);
    // The turn of this move is already spent, so Up is used yet ignored.
    EXPECT_TRUE(pf.MsgChar(Key(KEY_UP)));
    EXPECT_EQ(DIR_RIGHT, pf.direction);
    // The move gives the turn back.
    pf.Tick();
    EXPECT_EQ(21, pf.body[0].x);
    EXPECT_TRUE(pf.turnAllowed);

    // Up, then Left within one tick: up only. Escape meanwhile is swallowed.
    EXPECT_TRUE(pf.MsgChar(Key(KEY_UP)));
    EXPECT_TRUE(pf.MsgChar(Key(KEY_LEFT)));
    EXPECT_TRUE(pf.MsgChar(Key(KEY_ESC, 27)));
    // Left came after Up within the same tick and was dropped. previousDirection still holds the
    // heading from before the turn.
    EXPECT_EQ(DIR_UP, pf.direction);
    EXPECT_EQ(DIR_RIGHT, pf.previousDirection);
    pf.Tick();
    EXPECT_EQ(21, pf.body[0].x);
    // Up from (21, 20) gives (21, 19).
    EXPECT_EQ(19, pf.body[0].y);

    // With the turn free, a key that is no arrow is not used.
    EXPECT_FALSE(pf.MsgChar(Key(KEY_ESC, 27)));
    EXPECT_TRUE(pf.turnAllowed);
}

TEST(PlayfieldKeys, WaitingForSpace)
{
    WorkDir dir("pf_space");
    Playfield pf;
    // A new Playfield waits for Space.
    ASSERT_FALSE(pf.running);
    EXPECT_TRUE(pf.MsgChar(Key(KEY_UP)));  // used, does nothing
    EXPECT_EQ(DIR_RIGHT, pf.direction);
    EXPECT_TRUE(pf.turnAllowed);
    EXPECT_FALSE(pf.MsgChar(Key(KEY_A, 'a')));
    EXPECT_FALSE(pf.running);

    EXPECT_FALSE(pf.MsgChar(Key(KEY_SPACE, ' ')));  // starts, but is not used
    EXPECT_TRUE(pf.running);
    EXPECT_TRUE(pf.turnAllowed);
    // Starting does not change the heading, and the first turn is free.
    EXPECT_EQ(DIR_RIGHT, pf.previousDirection);
    EXPECT_TRUE(pf.MsgChar(Key(KEY_DOWN)));
    EXPECT_EQ(DIR_DOWN, pf.direction);
}

// ----------------------------------------------------------------- scoring

TEST(PlayfieldScore, BumpPenaltyHoldsAReachedMultipleOf10000)
{
    WorkDir dir("pf_bump");
    Playfield pf;
    struct Case {
        int speed, growth, score, want;
    } cases[] = {
        {1, 1, 0, -40},                               // below the penalty at the start: negative
        {1, 1, 10020, 10000},                         // held at 10000, not 9980
        {1, 1, 10050, 10010},  {8, 8, 20000, 20000},  // penalty 320 would fall below 20000
        {4, 3, -100, -250},    {4, 3, 35000, 34850},
        {4, 3, -9950, -10100},  // below zero nothing is held (not lifted to 0)
        {4, 3, 10100, 10000},
    };
    // The expected scores show the rule. The penalties are 40 for speed 1 / growth 1, 150 for 4 /
    // 3 and 320 for 8 / 8. A score at or above a multiple of 10000 is not taken below it, so 10020
    // - 40 stops at 10000 while 10050 - 40 gives 10010, and 10100 - 150 stops at 10000. Below zero
    // the drop is not held.
    for (const Case& c : cases) {
        LaySnake(pf, Straight(20, 20, DIR_RIGHT, 4), DIR_RIGHT);
        // A wall right ahead of the head at (20, 20).
        pf.grid[21][20] = CELL_WALL;
        pf.speed = c.speed;
        pf.growth = c.growth;
        pf.score = c.score;
        pf.Tick();
        EXPECT_EQ(c.want, pf.score) << c.speed << "/" << c.growth << " from " << c.score;
        // The pause comes from bumpPauseTable, indexed by speed - 1.
        EXPECT_EQ(pf.bumpPauseTable[c.speed - 1], pf.bumpPause);
        EXPECT_EQ(20, pf.body[0].x) << "a bump does not move";
    }
}

TEST(PlayfieldScore, FoodBonusInSinglePrecision)
{
    WorkDir dir("pf_bonus");
    Playfield pf;
    struct Case {
        int speed, growth, steps, bonus;
    } cases[] = {
        {4, 3, 10, 206},                                    // 5.9 * 210 / 6 = 206.5
        {4, 3, 0, 210},  {1, 1, 599, 0},                    // 12 * 0.01 / 6 is below 1
        {1, 1, 600, 0},  {4, 3, 5000, 0}, {8, 8, 0, 1440},  // 9 * 10 * 16
        {2, 5, 300, 42},                                    // 3 * 4 * 7 * 300 / 600
    };
    // The bonus is cut to a whole number, so 206.5 gives 206. It falls as stepsSinceFood grows: at
    // speed 1, growth 1 it is already below one point after 599 steps.
    for (const Case& c : cases) {
        LaySnake(pf, Straight(20, 20, DIR_RIGHT, 4), DIR_RIGHT);
        pf.foodX = 20;  // the head entered the food cell on the last tick
        pf.foodY = 20;
        pf.foodPresent = true;
        pf.speed = c.speed;
        pf.growth = c.growth;
        pf.stepsSinceFood = c.steps;
        pf.score = 1000;
        pf.pieces = 0;
        pf.piecesNeeded = 20;
        // The eat happens on this tick: the piece counts, the step counter restarts, the length
        // goes from 4 to 5 and foodX is cleared to -1.
        pf.Tick();
        EXPECT_EQ(1000 + c.bonus, pf.score) << c.speed << "/" << c.growth << " after " << c.steps;
        EXPECT_EQ(1, pf.pieces);
        EXPECT_EQ(0, pf.stepsSinceFood);
        EXPECT_EQ(c.growth - 1, pf.pendingGrowth) << "one segment grown on this move";
        EXPECT_EQ(5, pf.length);
        EXPECT_EQ(-1, pf.foodX);
    }
}

TEST(PlayfieldScore, LevelBonusLevelChangeAndExtraLives)
{
    WorkDir dir("pf_level");
    Playfield pf;
    struct Case {
        int level, score, steps, pieces, piecesNeeded;
        int wantLevel, wantScore, wantNeeded, wantLives;
    } cases[] = {
        // speed 4, growth 3, 3 lives; the level bonus is 700
        {0, 1000, 10, 19, 20, 1, 1000 + 206 + 700, 20, 3},
        {35, 1000, 600, 29, 30, 0, 1700, 40, 3},  // after 35 comes 0, 10 more pieces
        {3, 9500, 600, 19, 20, 4, 10200, 20, 4},  // the level bonus crosses 10000
        {3, 19990, 600, 19, 20, 4, 20690, 20, 4},
        {3, 9900, 10, 5, 20, 3, 10106, 20, 4},  // the food bonus crosses 10000
        {3, 9000, 10, 5, 20, 3, 9206, 20, 3},
        {3, -10100, 10, 5, 20, 3, -9894, 20, 3},  // climbing back past -10000: no life
    };
    // Speed 4 and growth 3 give a level bonus of 700 in every case. With stepsSinceFood 600 the
    // food bonus is 0, and with 10 it is 206, so level 0 from 1000 ends at 1000 + 206 + 700 =
    // 1906. A life is added when a bonus takes the score across a positive multiple of 10000, as
    // in 9900 + 206 = 10106, but not on the way up from -10100 to -9894.
    for (const Case& c : cases) {
        LaySnake(pf, Straight(20, 20, DIR_RIGHT, 4), DIR_RIGHT);
        pf.foodX = 20;
        pf.foodY = 20;
        pf.foodPresent = true;
        pf.speed = 4;
        pf.growth = 3;
        pf.lives = 3;
        pf.level = c.level;
        pf.score = c.score;
        pf.stepsSinceFood = c.steps;
        pf.pieces = c.pieces;
        pf.piecesNeeded = c.piecesNeeded;
        pf.Tick();
        EXPECT_EQ(c.wantLevel, pf.level) << "from level " << c.level << " score " << c.score;
        EXPECT_EQ(c.wantScore, pf.score) << "from level " << c.level << " score " << c.score;
        EXPECT_EQ(c.wantNeeded, pf.piecesNeeded);
        EXPECT_EQ(c.wantLives, pf.lives) << "from level " << c.level << " score " << c.score;
        if (c.wantLevel != c.level) {
            // The new level waits for Space, its snake already one cell on.
            EXPECT_FALSE(pf.running);
            EXPECT_EQ(0, pf.pieces);
            EXPECT_EQ(4, pf.length);
            EXPECT_EQ(0, pf.pendingGrowth);
            EXPECT_EQ(pf.startX + 1, pf.body[0].x);
            EXPECT_EQ(pf.startY, pf.body[0].y);
            ExpectSnakeMatchesGrid(pf);
        }
    }
}

// -------------------------------------------------------------------- food

TEST(PlayfieldFood, AppearsTenTicksAfterANewGameAndNineAfterEating)
{
    WorkDir dir("pf_food");
    Playfield pf;
    pf.running = true;
    // A new Playfield counts ten ticks after the start before the food appears. The check before
    // each tick shows the food absent until the tenth has run.
    for (int tick = 1; tick <= 10; ++tick) {
        EXPECT_FALSE(pf.foodPresent) << "before tick " << tick;
        pf.Tick();
    }
    ASSERT_TRUE(pf.foodPresent);
    EXPECT_EQ(CELL_FOOD, pf.grid[pf.foodX][pf.foodY]);

    LaySnake(pf, Straight(20, 20, DIR_RIGHT, 4), DIR_RIGHT);
    pf.foodX = 20;
    pf.foodY = 20;
    pf.foodPresent = true;
    // Eating restarts the countdown, so the food comes back on the ninth tick after this one.
    pf.Tick();  // eats
    for (int tick = 1; tick <= 9; ++tick) {
        EXPECT_FALSE(pf.foodPresent) << tick << " ticks after eating";
        pf.Tick();
    }
    EXPECT_TRUE(pf.foodPresent);
}

TEST(PlayfieldFood, OnlyOnFloorAndNeverStuckOnAFullField)
{
    WorkDir dir("pf_food_floor");
    Playfield pf;
    // Only cell (31, 7) is floor, and the snake cell at (5, 5) must not be chosen.
    FillGrid(pf, CELL_WALL);
    pf.grid[31][7] = CELL_FLOOR;
    pf.grid[5][5] = CELL_SNAKE;
    ASSERT_TRUE(pf.PlaceFood());
    EXPECT_EQ(31, pf.foodX);
    EXPECT_EQ(7, pf.foodY);
    EXPECT_EQ(CELL_FOOD, pf.grid[31][7]);

    FillGrid(pf, CELL_WALL);
    pf.foodX = pf.foodY = -1;
    // With no floor at all, PlaceFood returns false and leaves foodX alone.
    EXPECT_FALSE(pf.PlaceFood());
    EXPECT_EQ(-1, pf.foodX);

    // Floor everywhere at random: the food lands on floor every time.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        for (auto& column : pf.grid) {
            for (int& cell : column) {
                cell = static_cast<int>(random() % 4);
            }
        }
        pf.foodX = pf.foodY = -1;
        ASSERT_TRUE(pf.PlaceFood());
        ASSERT_EQ(CELL_FOOD, pf.grid[pf.foodX][pf.foodY]);
    }
}

// ----------------------------------------------------- bumps and crashing

TEST(PlayfieldCrash, PauseThenCrashThenRegrowth)
{
    WorkDir dir("pf_crash");
    Playfield pf;
    pf.speed = 4;  // pause of 3 ticks
    pf.level = 0;
    LaySnake(pf, Straight(20, 20, DIR_RIGHT, 7), DIR_RIGHT);
    pf.grid[21][20] = CELL_WALL;
    pf.lives = 2;
    // The first tick bumps into the wall at (21, 20) and starts a pause of 3.
    pf.Tick();
    EXPECT_EQ(3, pf.bumpPause);
    // The pause counts down 2, 1, 0 while the head stays put and no life is lost.
    for (int pause = 2; pause >= 0; --pause) {
        pf.Tick();
        EXPECT_EQ(pause, pf.bumpPause);
        EXPECT_EQ(20, pf.body[0].x);
        EXPECT_EQ(2, pf.lives);
    }
    pf.Tick();  // the pause is over and the way still blocked
    EXPECT_EQ(1, pf.lives);
    EXPECT_FALSE(pf.running);
    EXPECT_FALSE(pf.gameOver);
    EXPECT_EQ(4, pf.length);
    // The snake comes back with 4 segments and the 3 it was longer by pending, heading right from
    // level 0's start.
    EXPECT_EQ(3, pf.pendingGrowth);
    EXPECT_EQ(DIR_RIGHT, pf.direction);
    EXPECT_EQ(kLevel0StartX, pf.body[0].x);
    EXPECT_EQ(kLevel0StartY, pf.body[0].y);
    ExpectSnakeMatchesGrid(pf);

    // Back after Space: food 10 ticks later, one segment more per move.
    pf.running = true;
    // The snake grows one segment per move until its old length of 7 is reached: 5, 6, 7, 7 and so
    // on.
    for (int tick = 1; tick <= 10; ++tick) {
        EXPECT_FALSE(pf.foodPresent);
        pf.Tick();
        EXPECT_EQ(std::min(4 + tick, 7), pf.length);
        ExpectSnakeMatchesGrid(pf);
    }
    EXPECT_TRUE(pf.foodPresent);
}

TEST(PlayfieldCrash, TurningAwayDuringThePauseStillWaitsItOut)
{
    WorkDir dir("pf_turn_away");
    Playfield pf;
    pf.speed = 8;  // pause of 6 ticks
    LaySnake(pf, Straight(20, 20, DIR_RIGHT, 4), DIR_RIGHT);
    pf.grid[21][20] = CELL_WALL;
    pf.lives = 2;
    // The bump starts a pause of 6. The turn pressed now is only taken once the pause ends, on the
    // seventh tick.
    pf.Tick();
    ASSERT_TRUE(pf.MsgChar(Key(KEY_UP)));
    for (int tick = 0; tick < 6; ++tick) {
        pf.Tick();
        EXPECT_EQ(20, pf.body[0].y);
    }
    pf.Tick();
    EXPECT_EQ(19, pf.body[0].y);
    EXPECT_EQ(2, pf.lives);
    EXPECT_TRUE(pf.running);
}

TEST(PlayfieldCrash, AfterABumpByATurnThePlayerMayTurnOnce)
{
    WorkDir dir("pf_turn_bump");
    Playfield pf;
    // Heading right at (20, 20) with a wall above; the turn up bumps.
    struct Case {
        const char* what;
        std::vector<int> keys;  // pressed during the pause
        int wantX, wantY;       // the head after the pause
        int wantLives;
    } cases[] = {
        {"no turn: the crash", {}, kLevel0StartX, kLevel0StartY, 1},
        {"back to the right", {KEY_RIGHT}, 21, 20, 2},
        {"down, away from the wall", {KEY_DOWN}, 20, 21, 2},
        {"left, into its own neck, is a reversal", {KEY_LEFT}, kLevel0StartX, kLevel0StartY, 1},
        {"one turn only", {KEY_RIGHT, KEY_DOWN}, 21, 20, 2},
    };
    // One Playfield is reused across cases, so speed and lives are set again before each bump.
    for (const Case& c : cases) {
        pf.speed = 4;  // pause of 3 ticks
        pf.lives = 2;
        LaySnake(pf, Straight(20, 20, DIR_RIGHT, 4), DIR_RIGHT);
        pf.grid[20][19] = CELL_WALL;
        // Up from (20, 20) meets the wall at (20, 19), so the turn itself bumps.
        ASSERT_TRUE(pf.MsgChar(Key(KEY_UP)));
        pf.Tick();
        ASSERT_EQ(3, pf.bumpPause) << c.what;
        // This is the first tick of the pause (3 down to 2). The keys go in, then two more ticks
        // run the pause out and the third makes the move, or the crash.
        pf.Tick();
        for (int key : c.keys) EXPECT_TRUE(pf.MsgChar(Key(key))) << c.what;
        for (int tick = 0; tick < 3; ++tick) pf.Tick();
        EXPECT_EQ(c.wantX, pf.body[0].x) << c.what;
        EXPECT_EQ(c.wantY, pf.body[0].y) << c.what;
        EXPECT_EQ(c.wantLives, pf.lives) << c.what;
        ExpectSnakeMatchesGrid(pf);
    }
}

TEST(PlayfieldCrash, TheFirstMoveOfANewLevelIsChecked)
{
    WorkDir dir("pf_level_wall", false);  // no pack: the edited level stays
    Playfield pf;
    LaySnake(pf, Straight(10, 10, DIR_RIGHT, 6), DIR_RIGHT);
    pf.startX = 20;
    pf.startY = 25;
    pf.grid[21][25] = CELL_WALL;  // right ahead of the start cell
    pf.foodX = 10;
    pf.foodY = 10;
    pf.foodPresent = true;
    // The food under the head is the 20th piece, which finishes level 0. With no pack, the edited
    // grid, wall included, is kept for level 1.
    pf.pieces = 19;
    pf.piecesNeeded = 20;
    pf.lives = 2;
    pf.Tick();
    EXPECT_EQ(1, pf.level);
    // The first move from the start hits the wall at once: a life is lost and the head stays at
    // the start.
    EXPECT_EQ(CELL_WALL, pf.grid[21][25]) << "the head must not cover the wall";
    EXPECT_EQ(1, pf.lives);
    EXPECT_EQ(20, pf.body[0].x);
    EXPECT_EQ(25, pf.body[0].y);
    EXPECT_FALSE(pf.running);
    ExpectSnakeMatchesGrid(pf);
}

TEST(PlayfieldCrash, TheLastLifeEndsTheGame)
{
    WorkDir dir("pf_game_over");
    Playfield pf;
    LaySnake(pf, Straight(20, 20, DIR_RIGHT, 4), DIR_RIGHT);
    pf.grid[20][19] = CELL_WALL;
    pf.direction = DIR_UP;
    pf.lives = 0;
    pf.bumpPause = 0;  // the pause has run out
    // Turning into the wall with no lives left ends the game instead of taking a life.
    pf.Tick();
    EXPECT_TRUE(pf.gameOver);
    EXPECT_EQ(0, pf.lives);
    EXPECT_TRUE(pf.running) << "so that the game window's next tick ends the game";
}

TEST(PlayfieldCrash, RunningIntoItselfCrashes)
{
    WorkDir dir("pf_self");
    Playfield pf;
    // A hook: the head at (20, 20) heads down into its own body at (20, 21).
    LaySnake(pf, {{20, 20}, {21, 20}, {21, 21}, {20, 21}, {19, 21}, {18, 21}}, DIR_DOWN);
    pf.lives = 3;
    pf.bumpPause = 0;
    pf.Tick();
    // The six segments come back as 4 with 2 pending, the difference in length.
    EXPECT_EQ(2, pf.lives);
    EXPECT_EQ(2, pf.pendingGrowth);
}

TEST(PlayfieldBody, StopsGrowingAtItsLastPoint)
{
    WorkDir dir("pf_body");
    Playfield pf;
    // 1000 segments winding through rows 0..19, the head at the end of row 19.
    std::vector<BodyPoint> points;
    // The rows run from 19 down to 0, odd rows right to left. The first point, the head, is (49,
    // 19), and the body fills kMaxBody cells exactly.
    for (int row = 19; row >= 0; --row) {
        for (int i = 0; i < kGridSize; ++i) {
            points.push_back({row % 2 == 1 ? kGridSize - 1 - i : i, row});
        }
    }
    ASSERT_EQ(static_cast<size_t>(kMaxBody), points.size());
    LaySnake(pf, points, DIR_DOWN);
    pf.pendingGrowth = 5;
    pf.timerId = -7;  // the field after the body must not be touched
    for (int tick = 0; tick < 3; ++tick) {
        pf.Tick();
        EXPECT_EQ(kMaxBody, pf.length);
        EXPECT_EQ(-7, pf.timerId);
        ExpectSnakeMatchesGrid(pf);
    }
    // Growth that cannot be added is dropped: the length stays at kMaxBody and the pending count
    // ends at 0.
    EXPECT_EQ(0, pf.pendingGrowth);
}

// ------------------------------------------------------------ level set-up

TEST(PlayfieldLevels, NewGameLaysLevelZeroFromThePack)
{
    WorkDir dir("pf_new_game");
    // The constructor starts a new game: level 0 laid from the pack, waiting for Space, with these
    // starting values.
    Playfield pf;
    EXPECT_EQ(0, pf.level);
    EXPECT_FALSE(pf.running);
    EXPECT_EQ(0, pf.score);
    EXPECT_EQ(3, pf.lives);
    EXPECT_EQ(20, pf.piecesNeeded);
    EXPECT_EQ(4, pf.speed);
    EXPECT_EQ(3, pf.growth);
    EXPECT_EQ(-1, pf.timerId);
    EXPECT_FALSE(pf.editMode);
    EXPECT_EQ(kLevel0StartX, pf.startX);
    EXPECT_EQ(kLevel0StartY, pf.startY);
    // Four segments run from the start cell leftwards; slot 4 is unused.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kLevel0StartX - i, pf.body[i].x);
    }
    EXPECT_EQ(-1, pf.body[4].x);
    EXPECT_EQ(kFieldPixels, pf.GetW());
    EXPECT_EQ(kFieldPixels, pf.GetH());
    ExpectSnakeMatchesGrid(pf);
}

TEST(PlayfieldLevels, WithoutAPackTheWallsStayAndTheOldSnakeGoes)
{
    WorkDir dir("pf_no_pack", false);
    Playfield pf;  // nothing to load: an open field, the start at (3, 0)
    ExpectSnakeMatchesGrid(pf);
    EXPECT_TRUE(IsValidStart(pf.startX, pf.startY));

    LaySnake(pf, Straight(30, 30, DIR_RIGHT, 6), DIR_RIGHT);
    // An edited wall and a food cell. Without a pack, SetUpLevel keeps the wall but clears the
    // food and lays a fresh snake.
    pf.grid[10][10] = CELL_WALL;
    pf.grid[11][11] = CELL_FOOD;
    pf.SetUpLevel(7);
    EXPECT_EQ(CELL_WALL, pf.grid[10][10]);
    EXPECT_EQ(CELL_FLOOR, pf.grid[11][11]);
    ExpectSnakeMatchesGrid(pf);
}

TEST(PlayfieldLevels, ALoadedLevelFileKeepsItsStartAndTheSnakeStaysOnTheGrid)
{
    WorkDir dir("pf_level_file", false);
    struct Case {
        std::string bytes;   // after 2500 floor cells
        int startX, startY;  // as read: unsigned, -1 when missing
        int headX, headY;    // where the snake is laid out
    } cases[] = {
        {"\x31\x0a", 49, 10, 49, 10},  // column 49: the first move enters column 0
        {"\x01\x0a", 1, 10, 3, 10},    // column 1 is no valid start
        {"\xc8\xc8", 200, 200, 49, 49},
        {"\x14", 20, -1, 20, 0},  // the row byte is missing
        {"", -1, -1, 3, 0},       // both start bytes missing
    };
    // The expected heads are the start held to columns 3..49 and rows 0..49, since columns below 3
    // would leave the tail off the grid. So 1 becomes 3, 200 becomes 49, and a missing -1 becomes
    // 3 or 0.
    for (const Case& c : cases) {
        // kGridCells zero bytes for the cells, followed by the case's start bytes.
        const std::string bytes = std::string(kGridCells, '\0') + c.bytes;
        testenv::WriteFile("level.bin", bytes);
        Playfield pf;
        pf.LoadLevel("level.bin");
        EXPECT_EQ(c.startX, pf.startX);
        EXPECT_EQ(c.startY, pf.startY);
        // Only a full record, with both start bytes, is saved back and compared byte for byte.
        if (bytes.size() == static_cast<size_t>(kLevelRecordSize)) {
            pf.SaveLevel("saved.bin");
            EXPECT_TRUE(bytes == testenv::ReadFile("saved.bin")) << "not saved as loaded, start " << c.startX;
        }

        pf.SetUpLevel(0);  // no pack here: the loaded level is played
        EXPECT_EQ(c.startX, pf.startX) << "the record's start is kept";
        EXPECT_EQ(c.startY, pf.startY);
        EXPECT_EQ(c.headX, pf.body[0].x);
        EXPECT_EQ(c.headY, pf.body[0].y);
        ExpectSnakeMatchesGrid(pf);
        pf.running = true;
        pf.Tick();
        // The head moves one column right with wrapping, so 49 becomes 0.
        EXPECT_EQ((c.headX + 1) % kGridSize, pf.body[0].x);
    }
}

// ----------------------------------------------------------------- editor

int fakeMouseX, fakeMouseY, fakeMouseButtons;

class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mouse readers are function pointers. The old ones are kept so TearDown can put them
        // back for the other tests.
        oldX = MouseX;
        oldY = MouseY;
        oldButtons = MouseButtons;
        // Captureless lambdas convert to plain function pointers, so the playfield reads the fake
        // globals.
        MouseX = [] { return fakeMouseX; };
        MouseY = [] { return fakeMouseY; };
        MouseButtons = [] { return fakeMouseButtons; };
    }
    void TearDown() override
    {
        MouseX = oldX;
        MouseY = oldY;
        MouseButtons = oldButtons;
    }

    // A press on cell (cx, cy) of a playfield at (15, 15).
    static void Click(Playfield& pf, int cx, int cy, int buttons)
    {
        // The + 4 aims inside a cell: with 9-pixel cells, cell 30 is pressed at 15 + 9 * 30 + 4 =
        // 289.
        fakeMouseX = 15 + kCellPixels * cx + 4;
        fakeMouseY = 15 + kCellPixels * cy + 4;
        fakeMouseButtons = buttons;
        pf.MsgClick();
    }

    int (*oldX)();
    int (*oldY)();
    int (*oldButtons)();
};

TEST_F(Editor, LeftButtonTogglesAnyCellButTheStartCells)
{
    WorkDir dir("pf_edit_left");
    Playfield pf;
    pf.SetPos(15, 15);
    // Button 1 is the left button; outside edit mode the press changes nothing.
    Click(pf, 30, 30, 1);
    EXPECT_EQ(CELL_FLOOR, pf.grid[30][30]) << "nothing outside the editor";

    pf.editMode = true;
    Click(pf, 30, 30, 1);
    EXPECT_EQ(CELL_WALL, pf.grid[30][30]);
    Click(pf, 30, 30, 1);
    EXPECT_EQ(CELL_FLOOR, pf.grid[30][30]);
    // The start cell and the three to its left hold the snake and do not toggle; the fifth cell
    // leftwards does.
    for (int i = 0; i < 4; ++i) {
        Click(pf, pf.startX - i, pf.startY, 1);
        EXPECT_EQ(CELL_SNAKE, pf.grid[pf.startX - i][pf.startY]);
    }
    Click(pf, pf.startX - 4, pf.startY, 1);
    EXPECT_EQ(CELL_WALL, pf.grid[pf.startX - 4][pf.startY]);

    // Move the start away: the old snake cells are no longer protected.
    Click(pf, 40, 40, 2);
    ASSERT_EQ(40, pf.startX);
    Click(pf, kLevel0StartX, kLevel0StartY, 1);
    // A press on the old start cell now gives floor rather than keeping it as snake.
    EXPECT_EQ(CELL_FLOOR, pf.grid[kLevel0StartX][kLevel0StartY]);

    // A press beside the field is on no cell.
    fakeMouseX = 15 - 3;
    fakeMouseY = 15 + 4;
    fakeMouseButtons = 1;
    pf.MsgClick();
    EXPECT_EQ(CELL_FLOOR, pf.grid[0][0]);
}

TEST_F(Editor, OtherButtonsMoveTheStartWhereTheSnakeFits)
{
    WorkDir dir("pf_edit_right");
    Playfield pf;
    pf.SetPos(15, 15);
    pf.editMode = true;
    const int row = 40;
    struct Case {
        int cx, wall, buttons;  // wall: a column of row 40 made a wall, -1 none
        int wantX;
    } cases[] = {
        {2, -1, 2, kLevel0StartX},  // column 2: the tail would leave the grid
        {3, -1, 2, 3},
        {3, 0, 2, kLevel0StartX},  // a wall where the tail would be
        {10, 7, 4, kLevel0StartX},
        {10, 6, 4, 10},
        {49, -1, 2, 49},
    };
    // A new start needs the four cells cx - 3..cx of row 40 to be floor. So cx 10 is refused with
    // a wall at 7 but taken with one at 6, and a refused move leaves level 0's start in place.
    for (const Case& c : cases) {
        // The row is rebuilt for each case so walls do not carry over.
        for (int x = 0; x < kGridSize; ++x) {
            pf.grid[x][row] = x == c.wall ? CELL_WALL : CELL_FLOOR;
        }
        pf.startX = kLevel0StartX;
        pf.startY = kLevel0StartY;
        Click(pf, c.cx, row, c.buttons);
        EXPECT_EQ(c.wantX, pf.startX) << "column " << c.cx << " wall " << c.wall;
        EXPECT_EQ(c.wantX == kLevel0StartX ? kLevel0StartY : row, pf.startY);
    }
}

// ------------------------------------------------------ colours and sounds

TEST(PlayfieldColors, ReadCutWrittenBackAndFlushed)
{
    WorkDir dir("pf_colors");
    // The values test the parser. Missing components read 0 (wall1 gives 10, 20, 0), ';' and
    // spaces separate (floor2 gives 1, 2, 3), fractions are cut (254.9 gives 254), text gives 0,
    // and out-of-range numbers are held to 0..255.
    testenv::WriteFile("game.ini",
                       "[COLORS]\nwall1 = 10 20\nfloor2 = 1;2 3.9\nsnake3 = 0,0,0,0000000000000000000000000000000999\n"
                       "food1 = 7\nfood2 = 300,-5,1e20\nfood3 = 254.9,x\n");
    Playfield pf;
    pf.LoadColors("game.ini");
    EXPECT_EQ(makecol(10, 20, 0), pf.wallColor[0]);
    EXPECT_EQ(makecol(100, 160, 200), pf.wallColor[1]);
    EXPECT_EQ(makecol(1, 2, 3), pf.floorColor[1]);
    EXPECT_EQ(makecol(7, 0, 0), pf.foodColor[0]);
    EXPECT_EQ(makecol(255, 0, 255), pf.foodColor[1]) << "components held to 0..255";
    EXPECT_EQ(makecol(254, 0, 0), pf.foodColor[2]);
    // Keys missing from the file take defaults, such as floor1's 240, 240, 220.
    EXPECT_EQ(makecol(0, 0, 0), pf.borderColor);
    EXPECT_EQ(makecol(240, 240, 220), pf.floorColor[0]);

    set_config_file("other.ini");  // the game file must already be written
    const std::string written = testenv::ReadFile("game.ini");
    // Every key, whether read or defaulted, is written back.
    for (const char* key : {"wall1", "wall2", "wall3", "floor1", "floor2", "floor3", "snake1", "snake2", "snake3",
                            "food1", "food2", "food3", "border"}) {
        EXPECT_NE(std::string::npos, written.find(std::string(key) + " = ")) << key;
    }
    // The over-long snake3 value is written back cut short, not as the three numbers it parsed to.
    EXPECT_NE(std::string::npos, written.find("snake3 = 0,0,0,0000000000000000000000000\n")) << written;
    EXPECT_NE(std::string::npos, written.find("floor1 = 240,240,220\n"));

    // A fresh file gets the keys in the order they are read.
    pf.LoadColors("fresh.ini");
    const std::string fresh = testenv::ReadFile("fresh.ini");
    // Positions must rise key by key.
    size_t last = 0;
    for (const char* key : {"wall1", "wall2", "wall3", "floor1", "floor2", "floor3", "snake1", "snake2", "snake3",
                            "food1", "food2", "food3", "border"}) {
        const size_t at = fresh.find(std::string(key) + " = ");
        ASSERT_NE(std::string::npos, at) << key;
        EXPECT_GT(at, last) << key << " out of order in\n" << fresh;
        last = at;
    }
    // The config is pointed away from fresh.ini before the directory is left.
    set_config_file("other.ini");
}

// A sample pack of WAV files under the names it is given, made with dat.
std::string MakeSamplePack(const std::string& dir, const std::vector<std::string>& samples,
                           const std::string& dataObject)
{
    // 8-bit mono PCM, 8000 Hz, 16 samples of silence.
    const std::string data(16, '\x80');
    // A minimal RIFF file. The RIFF size is 36 + data for the header fields after it, and the fmt
    // chunk gives PCM, one channel, 8000 Hz, 8000 bytes per second, 1-byte blocks and 8 bits.
    std::string wav = "RIFF";
    // Little-endian bytes, lowest first, as RIFF stores numbers.
    auto le32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    auto le16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    wav += le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(8000) + le16(1) +
           le16(8) + "data" + le32(data.size()) + data;
    const std::string pack = dir + "/" + kSamplePackFile;
    // One shell command chained with &&, so system returns 0 only if every dat step succeeds.
    std::string command = "cd '" + dir + "'";
    for (const std::string& name : samples) {
        // The same s.wav is added for each name and the object is then given that name, so every
        // sample is the same 16 bytes of silence.
        testenv::WriteFile(dir + "/s.wav", wav);
        command += " && dat " + std::string(kSamplePackFile) + " -s1 -a s.wav >/dev/null && dat " + kSamplePackFile +
                   " -s1 S_WAV NAME=" + name + " >/dev/null";
    }
    // Optionally adds an object of type DATA under a sample's name, to show that only samples are
    // taken.
    if (!dataObject.empty()) {
        testenv::WriteFile(dir + "/" + dataObject, "not a sample");
        command += " && dat " + std::string(kSamplePackFile) + " -s1 -t DATA -a " + dataObject + " >/dev/null";
    }
    EXPECT_EQ(0, std::system(command.c_str()));
    return pack;
}

using testenv::SkinInPlace;

TEST(PlayfieldSounds, SamplesAreCopiedIntoTheirSlotsByName)
{
    WorkDir dir("pf_samples");
    {
        // No sample pack is in the directory, and construction must still succeed.
        Playfield pf;  // no samples.dat: silent
    }
    MakeSamplePack(dir.Path(), {"SAMPLE_CRASH", "SAMPLE_EAT", "SAMPLE_START", "SAMPLE_WALL"}, "SAMPLE_LIFE");
    {
        SkinInPlace none(nullptr);
        Playfield pf;  // no skin to put them in: nothing happens
    }
    Skin skin;
    SkinInPlace ours(&skin);
    {
        Playfield pf;
    }
    // The slots hold the samples only after a Playfield is built with the skin installed. len 16
    // is the sample count of the WAV above.
    for (int slot : {SAMPLE_SLOT_CRASH, SAMPLE_SLOT_EAT, SAMPLE_SLOT_START, SAMPLE_SLOT_WALL}) {
        ASSERT_NE(nullptr, skin.GetSample(slot)) << slot;
        EXPECT_EQ(16UL, skin.GetSample(slot)->len) << "an owned copy, alive after the pack is gone";
    }
    EXPECT_EQ(nullptr, skin.GetSample(SAMPLE_SLOT_LIFE)) << "a data object is no sample";
}

TEST(PlayfieldSounds, TheBuiltSamplePackFillsAllFiveSlots)
{
    WorkDir dir("pf_built_samples");
    fs::copy_file(std::string(ZEMBRA_RUN_DIR) + "/" + kSamplePackFile, kSamplePackFile);
    Skin skin;
    SkinInPlace ours(&skin);
    Playfield pf;
    // Slot numbers from CRASH to WALL are taken as one contiguous range.
    for (int slot = SAMPLE_SLOT_CRASH; slot <= SAMPLE_SLOT_WALL; ++slot) {
        EXPECT_NE(nullptr, skin.GetSample(slot)) << slot;
    }
}

// ----------------------------------------------------------------- drawing

// The playfield in a dialog that runs (it has a back buffer) for the test.
class RunningField {
public:
    // field is declared before dialog, so it is built first. The player state from InitDialog is
    // kept for ShutdownDialog.
    RunningField() : dialog(4)
    {
        dialog.Add(&field, 15, 15, kFieldPixels, kFieldPixels);
        player = dialog.InitDialog(-1);
    }
    ~RunningField()
    {
        // The dialog is shut down before the field leaves it. The dialog is then destroyed before
        // field, in reverse declaration order.
        dialog.ShutdownDialog(player);
        dialog.Remove(&field);
    }
    BITMAP* Buffer() const { return dialog.GetBuffer(); }

    Playfield field;
    Dialog dialog;
    PlayerState* player;
};

// The 9 by 9 tile at (px, py) of the buffer equals a bevelled box of the
// colours (and, with outline >= 0, its one-pixel outline) drawn by itself.
void ExpectTile(BITMAP* buffer, int px, int py, const int* colors, int outline = -1)
{
    // The reference tile uses the buffer's colour depth so getpixel values compare directly; 0..8
    // inclusive is 9 pixels each way.
    const BitmapPtr tile(create_bitmap_ex(bitmap_color_depth(buffer), kCellPixels, kCellPixels));
    Draw3DBox(tile.get(), 0, 0, 8, 8, colors[0], colors[1], colors[2]);
    if (outline >= 0) {
        // The outline is drawn over the box's outermost pixels.
        rect(tile.get(), 0, 0, 8, 8, outline);
    }
    for (int y = 0; y < kCellPixels; ++y) {
        for (int x = 0; x < kCellPixels; ++x) {
            ASSERT_EQ(getpixel(tile.get(), x, y), getpixel(buffer, px + x, py + y)) << "tile at " << px << "," << py;
        }
    }
}

TEST(PlayfieldDraw, TheWholeFieldInPlayAndInTheEditor)
{
    WorkDir dir("pf_draw");
    RunningField run;
    Playfield& pf = run.field;
    pf.grid[0][0] = CELL_WALL;
    pf.grid[1][0] = CELL_FOOD;
    // Rects queued while the dialog started are dropped, so the queue holds only what this draw
    // adds.
    run.dialog.DiscardRects();
    pf.MsgDraw();
    BITMAP* buffer = run.Buffer();
    ASSERT_NE(nullptr, buffer);
    // One plain copy of the field with its border around it.
    ASSERT_EQ(1U, run.dialog.GetQueue().size());
    // A single immediate rect covers the field plus its one-pixel border, starting at 14 on each
    // axis.
    const UpdateRect shown = run.dialog.GetQueue().front();
    EXPECT_EQ(14, shown.x1);
    EXPECT_EQ(14, shown.y1);
    EXPECT_EQ(15 + kFieldPixels + 1, shown.x2);
    EXPECT_EQ(15 + kFieldPixels + 1, shown.y2);
    EXPECT_EQ(REVEAL_IMMEDIATE, shown.type);
    // Cell (x, y) starts at (15 + 9x, 15 + 9y). The wall is at (0, 0), the food at (1, 0), floor
    // at (2, 0) and the snake's head at the start.
    ExpectTile(buffer, 15, 15, pf.wallColor);
    ExpectTile(buffer, 24, 15, pf.foodColor);
    ExpectTile(buffer, 33, 15, pf.floorColor);
    ExpectTile(buffer, 15 + 9 * pf.startX, 15 + 9 * pf.startY, pf.snakeColor);
    EXPECT_EQ(pf.borderColor, getpixel(buffer, 14, 14));
    EXPECT_EQ(pf.borderColor, getpixel(buffer, 465, 465));
    // A full draw clears the dirty mark.
    EXPECT_FALSE(pf.IsDirty());

    pf.editMode = true;
    pf.MsgDraw();
    // The editor outlines each cell in the first floor colour scaled by 3/4, and scales by 3/4
    // again for the lines on every 5th cell. So a red of 240 gives 180 for outlines and 135 for
    // lines.
    const int outline =
        makecol(getr(pf.floorColor[0]) * 3 / 4, getg(pf.floorColor[0]) * 3 / 4, getb(pf.floorColor[0]) * 3 / 4);
    ExpectTile(buffer, 15 + 9 * 2, 15 + 9 * 1, pf.floorColor, outline);  // clear of the lines every 5th cell
    ExpectTile(buffer, 15 + 9 * 12, 15 + 9 * 1, pf.floorColor, outline);
    pf.grid[12][1] = CELL_WALL;
    pf.grid[13][1] = CELL_SNAKE;
    // In the editor a snake cell is drawn as floor.
    pf.MsgDraw();
    ExpectTile(buffer, 15 + 9 * 12, 15 + 9 * 1, pf.wallColor, outline);
    ExpectTile(buffer, 15 + 9 * 13, 15 + 9 * 1, pf.floorColor, outline);  // walls and floor only
    // x = 15 + 9 * 5 is the left edge of column 5, where one of those lines falls.
    const int mark = getpixel(buffer, 15 + 9 * 5, 15 + 9 * 1 + 4);
    const int r = getr(pf.floorColor[0]) * 3 / 4 * 3 / 4;
    EXPECT_EQ(makecol(r, getg(pf.floorColor[0]) * 3 / 4 * 3 / 4, getb(pf.floorColor[0]) * 3 / 4 * 3 / 4), mark);
    // The start marker: a bevelled box one pixel larger than a tile.
    EXPECT_EQ(pf.snakeColor[0], getpixel(buffer, 15 + 9 * pf.startX + 4, 15 + 9 * pf.startY + 4));
}

TEST(PlayfieldDraw, AStartOffTheGridIsNotMarkedBesideTheField)
{
    WorkDir dir("pf_draw_off_start", false);
    // A level without start bytes reads its start as (-1, -1).
    testenv::WriteFile("level.bin", std::string(kGridCells, '\0'));  // no start bytes: (-1, -1)
    RunningField run;
    Playfield& pf = run.field;
    BITMAP* buffer = run.Buffer();
    ASSERT_NE(nullptr, buffer);
    const int paper = makecol(10, 200, 30);
    // Paints a patch left of and above the border, where a marker for cell (-1, -1) would land.
    rectfill(buffer, 0, 0, 13, 13, paper);
    pf.editMode = true;
    // The buffer is checked after this load, with edit mode on.
    pf.LoadLevel("level.bin");
    ASSERT_EQ(-1, pf.startX);
    // The box of cell (-1, -1) would cover (6, 6) to (15, 15).
    EXPECT_EQ(paper, getpixel(buffer, 10, 10));
    EXPECT_EQ(pf.borderColor, getpixel(buffer, 14, 14));
}

TEST(PlayfieldDraw, ATickDrawsTheTailTheFoodAndTheHead)
{
    WorkDir dir("pf_draw_tick");
    RunningField run;
    Playfield& pf = run.field;
    pf.MsgDraw();
    // After a full draw the queue is emptied, so it holds just the rects of this tick.
    run.dialog.DiscardRects();
    pf.running = true;
    // The countdown runs out on this tick, so food is placed as well as the snake moving.
    pf.foodCountdown = 1;
    pf.Tick();
    BITMAP* buffer = run.Buffer();
    // No growth is pending, so the tail cell three left of the start becomes floor and the head
    // enters the cell right of the start.
    const int tailX = pf.startX - 3, headX = pf.startX + 1;
    ExpectTile(buffer, 15 + 9 * tailX, 15 + 9 * pf.startY, pf.floorColor);
    ExpectTile(buffer, 15 + 9 * headX, 15 + 9 * pf.startY, pf.snakeColor);
    ExpectTile(buffer, 15 + 9 * pf.foodX, 15 + 9 * pf.foodY, pf.foodColor);
    const auto& queue = run.dialog.GetQueue();
    ASSERT_EQ(3U, queue.size());
    const UpdateRect head = queue.back();
    EXPECT_EQ(15 + 9 * headX, head.x1);
    EXPECT_EQ(15 + 9 * headX + 9, head.x2);
    EXPECT_EQ(REVEAL_WIPE_RIGHT, head.type);
    // (10 - speed) >> 1 is 3 at the new game's speed of 4.
    EXPECT_EQ((10 - pf.speed) >> 1, head.length);
    EXPECT_EQ(REVEAL_FADE, queue.front().type);
    EXPECT_EQ(kFadeLength, queue.front().length);
}

TEST(PlayfieldDraw, TheHeadWipesInItsDirectionShorterAtHigherSpeeds)
{
    WorkDir dir("pf_draw_head");
    RunningField run;
    Playfield& pf = run.field;
    struct Case {
        int direction, speed, type, length;
        int headX, headY;
    } cases[] = {
        {DIR_RIGHT, 1, REVEAL_WIPE_RIGHT, 4, 21, 20}, {DIR_LEFT, 2, REVEAL_WIPE_LEFT, 4, 19, 20},
        {DIR_DOWN, 3, REVEAL_WIPE_DOWN, 3, 20, 21},   {DIR_UP, 6, REVEAL_WIPE_UP, 2, 20, 19},
        {DIR_UP, 8, REVEAL_WIPE_UP, 1, 20, 19},
    };
    // No food is due within LaySnake's ten-tick countdown, so only the tail and head rects are
    // queued. The lengths follow (10 - speed) >> 1: 4, 4, 3, 2, 1.
    for (const Case& c : cases) {
        LaySnake(pf, Straight(20, 20, c.direction, 4), c.direction);
        pf.speed = c.speed;
        run.dialog.DiscardRects();
        pf.Tick();
        ASSERT_EQ(2U, run.dialog.GetQueue().size()) << "the tail and the head";
        const UpdateRect head = run.dialog.GetQueue().back();
        EXPECT_EQ(15 + kCellPixels * c.headX, head.x1) << c.direction;
        EXPECT_EQ(15 + kCellPixels * c.headY, head.y1) << c.direction;
        EXPECT_EQ(c.type, head.type) << c.direction;
        EXPECT_EQ(c.length, head.length) << "speed " << c.speed;
    }
}

// A dialog that records what its widgets report.
class RecordingDialog : public Dialog {
public:
    RecordingDialog() : Dialog(2) {}
    // Records every report and answers D_O_K to each.
    int HandleEvent(Widget* from, int msg, int arg) override
    {
        events.push_back({from, msg, arg});
        return D_O_K;
    }
    struct Event {
        Widget* from;
        int msg, arg;
    };
    std::vector<Event> events;
};

TEST(PlayfieldMessages, OwnTimerReachesTheDialogAndFocusIsWanted)
{
    WorkDir dir("pf_timer");
    Playfield pf;
    RecordingDialog dialog;
    dialog.Add(&pf, 15, 15, kFieldPixels, kFieldPixels);
    // Timer ticks are matched against the playfield's own id. Arg 2 is ignored, while arg 3 is
    // passed on to the dialog as MSG_TIMER with arg 0.
    pf.timerId = 3;
    dialog.events.clear();
    WidgetProc(MSG_TIMER, pf.GetEntry(), 2);
    EXPECT_TRUE(dialog.events.empty());
    WidgetProc(MSG_TIMER, pf.GetEntry(), 3);
    ASSERT_EQ(1U, dialog.events.size());
    EXPECT_TRUE(pf.Is(dialog.events[0].from));
    EXPECT_EQ(MSG_TIMER, dialog.events[0].msg);
    EXPECT_EQ(0, dialog.events[0].arg);
    // Only the flag bits are compared, since the result may carry other bits.
    EXPECT_EQ(D_WANTFOCUS, WidgetProc(MSG_WANTFOCUS, pf.GetEntry(), 0) & D_WANTFOCUS);
    // The game is waiting for Space, so the arrow is used without effect.
    EXPECT_EQ(D_USED_CHAR, WidgetProc(MSG_CHAR, pf.GetEntry(), Key(KEY_LEFT)) & D_USED_CHAR);
    dialog.Remove(&pf);
}

// ------------------------------------------------------ a long random game

TEST(PlayfieldSoak, ARandomGameKeepsSnakeAndGridInStep)
{
    WorkDir dir("pf_soak");
    // During a game the mouse pointer is hidden, as the game window hides it.
    struct PointerHidden {
        // Default member initialisers run before the constructor body, so old holds the value from
        // before it is cleared.
        bool old = pointerShown;
        PointerHidden() { pointerShown = false; }
        ~PointerHidden() { pointerShown = old; }
    } hidden;
    RunningField run;  // drawing into a real buffer all the way
    Playfield& pf = run.field;
    // A fixed seed makes the 100000 ticks the same on every run.
    std::mt19937 random(2024);
    const int keys[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE, KEY_ESC};
    std::set<int> levelsSeen;
    int games = 0;
    int levelsFinished = 0;
    auto startGame = [&] {
        pf.NewGame();
        pf.speed = 1 + static_cast<int>(random() % 8);
        pf.growth = 1 + static_cast<int>(random() % 8);
        pf.piecesNeeded = 1 + static_cast<int>(random() % 3);  // levels change often
        pf.level = static_cast<int>(random() % kLevelCount);   // and every level is played
        pf.SetUpLevel(pf.level);
        pf.running = true;
        ++games;
    };
    startGame();
    for (int tick = 0; tick < 100000; ++tick) {
        // One tick in five presses a random key, Space and Escape included.
        if (random() % 5 == 0) {
            pf.MsgChar(Key(keys[random() % 6]));
        } else if (pf.foodPresent) {
            // Otherwise steer towards the food, so that the snake eats.
            const int dx = pf.foodX - pf.body[0].x, dy = pf.foodY - pf.body[0].y;
            const std::pair<int, int> ways[] = {{dx > 0 ? KEY_RIGHT : KEY_LEFT, dx > 0 ? DIR_RIGHT : DIR_LEFT},
                                                {dy > 0 ? KEY_DOWN : KEY_UP, dy > 0 ? DIR_DOWN : DIR_UP}};
            // Takes the first axis that still has a distance to close and whose direction does not
            // reverse the current one. The reversal test compares the product of the two direction
            // codes with kReversalLeftRight and kReversalUpDown.
            for (int axis = 0; axis < 2; ++axis) {
                const int product = ways[axis].second * pf.direction;
                if ((axis == 0 ? dx : dy) != 0 && product != kReversalLeftRight && product != kReversalUpDown) {
                    pf.MsgChar(Key(ways[axis].first));
                    break;
                }
            }
        }
        // The last life leaves running true with gameOver set, which is the cue for a new game.
        if (pf.running && pf.gameOver) {
            startGame();
        } else if (pf.running) {
            const int before = pf.level;
            pf.Tick();
            // Counts the ticks on which the level number changed.
            levelsFinished += pf.level != before;
        } else if (random() % 4 == 0) {
            pf.MsgChar(Key(KEY_SPACE, ' '));
        }
        levelsSeen.insert(pf.level);
        ExpectSnakeMatchesGrid(pf);
        // An ASSERT in the helper only returns from the helper, so the loop checks for a fatal
        // failure and stops with the tick number.
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "at tick " << tick;
        }
        run.dialog.DiscardRects();  // the GUI clock would have shown them
    }
    std::printf("%d games, %d levels finished, %zu levels seen\n", games, levelsFinished, levelsSeen.size());
    // With random start levels and 1..3 pieces per level, every level is expected to turn up and
    // more than 50 to be finished.
    EXPECT_EQ(static_cast<size_t>(kLevelCount), levelsSeen.size());
    EXPECT_GT(levelsFinished, 50);
    EXPECT_GT(games, 1);
}

}  // namespace
