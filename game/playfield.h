#pragma once

#include "game/level.h"
#include "toolkit/core/screen_layer.h"
#include "toolkit/core/widget.h"
#include "toolkit/runtime/ownership.h"

#include <allegro.h>

#include <array>

// Direction codes. A reversal is recognised by the product of the old and
// the new code; any other value is no movement.
constexpr int DIR_LEFT = 137;
constexpr int DIR_RIGHT = 371;
constexpr int DIR_UP = 149;
constexpr int DIR_DOWN = 263;
constexpr int kReversalLeftRight = DIR_LEFT * DIR_RIGHT;  // 50827
constexpr int kReversalUpDown = DIR_UP * DIR_DOWN;        // 39187

// The game's own sounds, in the skin's sample table after the skin's seven.
constexpr int SAMPLE_SLOT_CRASH = 7;
constexpr int SAMPLE_SLOT_EAT = 8;
constexpr int SAMPLE_SLOT_START = 9;
constexpr int SAMPLE_SLOT_LIFE = 10;
constexpr int SAMPLE_SLOT_WALL = 11;

// The sample pack, in the working directory.
constexpr const char* kSamplePackFile = "samples.dat";

// A cell is drawn as a 9 by 9 bevelled tile; the field is 450 by 450.
constexpr int kCellPixels = 9;
constexpr int kFieldPixels = kGridSize * kCellPixels;

// The snake's body holds at most this many points; it stops growing there.
constexpr int kMaxBody = 1000;

constexpr int kSpeedLevels = 8;

// The tail and the food fade in over this many GUI clock ticks.
constexpr int kFadeLength = 20;

struct BodyPoint {
    int x;
    int y;
};

// The widget the game is played in: the grid, the snake, the food, every
// game rule, and the level editor.
class Playfield : public Widget {
public:
    Playfield();
    ~Playfield() override;

    // Reads the "COLORS" section of the configuration file, writing every
    // key back.
    void LoadColors(const char* path);
    // Copies the game's five sounds from the sample pack into the skin.
    void LoadSamples();

    void NewGame();
    void SetUpLevel(int n);
    void Tick();

    bool CanMove();
    bool FinishMove();
    bool EatFood();
    // False when the field holds no floor cell: then no food is placed.
    bool PlaceFood();
    void DirectionVector(int& dx, int& dy) const;
    void LoseLife();
    void DrawCell(int x, int y, int fill, int light, int dark, int type, int length);

    // False when the file cannot be written, or opened for reading.
    bool SaveLevel(const char* fileName);
    bool LoadLevel(const char* fileName);

    // Widget messages.
    void MsgDraw() override;
    void MsgClick() override;
    bool MsgChar(int c) override;
    bool MsgWantFocus() override;
    void MsgTimer(int i) override;

    // Colours: fill, light edge and dark edge of a tile.
    int floorColor[3];
    int wallColor[3];
    int snakeColor[3];
    int foodColor[3];
    int borderColor;

    int bumpPauseTable[kSpeedLevels];
    CellGrid grid;
    // The start cell as the level record holds it: from a level file it may
    // lie off the grid (-1 for a missing byte); the snake is then laid out
    // from the nearest valid start cell.
    int startX = kMinStartX;
    int startY = 0;
    int foodX = -1;
    int foodY = -1;
    int length = kStartSegments;
    int direction = DIR_RIGHT;
    int previousDirection = 0;
    BodyPoint body[kMaxBody];
    int pendingGrowth = 0;
    int foodCountdown = 0;
    bool foodPresent = false;
    int stepsSinceFood = 0;
    bool turnAllowed = true;
    int bumpPause = -1;
    bool running = false;
    bool gameOver = false;
    int score = 0;
    int lives = 0;
    int speed = 1;
    int growth = 1;
    bool editMode = false;
    int level = 0;
    int pieces = 0;
    int piecesNeeded = 0;
    int timerId = -1;

private:
    // Pre-drawn tiles for the whole-field drawing, one per look.
    enum TileKind { TILE_FLOOR, TILE_WALL, TILE_SNAKE, TILE_FOOD, TILE_EDIT_FLOOR, TILE_EDIT_WALL, TILE_KINDS };

    void LaySnake();
    int HeadingOfLastMove() const;
    void PlayGameSample(int slot) const;
    int BumpPauseFor(int speedLevel) const;
    TileKind TileKindOf(int value) const;
    void DrawTile(BITMAP* bitmap, int x, int y, TileKind kind, int outline) const;
    int GridLineColor(int factorSteps) const;
    void Bump(int oldScore);
    void Eat(int oldScore);
    void FinishLevel();
    void MoveTail();
    void PlaceNewFood();
    void DrawHead(int dx, int dy);
    void DrawCellOfGrid(int cx, int cy, const int* colors, int type, int length);
    void ClearSnakeAndFood();
    void Edit(int cx, int cy, bool leftButton);
    bool IsStartCell(int cx, int cy) const;
    bool CanStartAt(int cx, int cy) const;
    void PrepareTiles(int depth);
    void DrawTiles(BITMAP* buffer);
    void DrawEditorMarks(BITMAP* buffer);

    // The tiles are drawn again when these colours or the depth change.
    using TileColors = std::array<int, 12>;
    std::array<BitmapPtr, TILE_KINDS> tiles_;
    TileColors tileColors_{};
    int tileDepth_ = 0;
};
