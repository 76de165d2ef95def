#include "game/playfield.h"

#include "game/level_file.h"
#include "toolkit/runtime/config_file.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/runtime/text.h"
#include "toolkit/skin/datafile.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <algorithm>
#include <ctime>
#include <random>

namespace {

// ------------------------------------------------------------- game values

constexpr int kNewGameSpeed = 4;
constexpr int kNewGameGrowth = 3;
constexpr int kNewGameLives = 3;
constexpr int kNewGamePiecesNeeded = 20;
constexpr int kPiecesNeededPerRound = 10;  // added each time level 35 is done
constexpr int kLastLevel = kLevelCount - 1;
constexpr int kFoodDelay = 10;  // ticks until the next food
constexpr int kBumpPauses[kSpeedLevels] = {2, 2, 2, 3, 3, 4, 5, 6};

// Scoring.
constexpr int kLifeScore = 10000;  // every multiple crossed gives a life
constexpr int kBumpSpeedWeight = 3;
constexpr int kBumpPointFactor = 10;
constexpr int kLevelBonusFactor = 100;
constexpr int kBonusMoves = 600;  // no bonus after that many moves
constexpr double kMovesPerHundred = 100.0;
constexpr float kBonusDivisor = 6.0f;

// Reveal length of the head's wipe: (10 - speed) >> 1 GUI clock ticks.
constexpr int kHeadRevealBase = 10;

// A random search for a floor cell gives up after this many draws and takes
// a floor cell by count instead, so a nearly full field cannot stall a tick.
constexpr int kFoodSearchDraws = 100000;

// ------------------------------------------------------------------ colours

constexpr int kColorKeyLength = 31;  // characters kept of a colour value
constexpr int kColorComponents = 3;
constexpr int kMaxComponent = 255;
constexpr double kGridLineShade = 0.75;

struct ColorKey {
    const char* name;
    const char* fallback;
};

// In the order they are read and written back.
constexpr ColorKey kWallKeys[3] = {{"wall1", "60,120,140"}, {"wall2", "100,160,200"}, {"wall3", "40,80,100"}};
constexpr ColorKey kFloorKeys[3] = {{"floor1", "240,240,220"}, {"floor2", "244,244,224"}, {"floor3", "236,236,216"}};
constexpr ColorKey kSnakeKeys[3] = {{"snake1", "240,80,120"}, {"snake2", "248,120,140"}, {"snake3", "200,60,80"}};
constexpr ColorKey kFoodKeys[3] = {{"food1", "120,180,60"}, {"food2", "140,210,75"}, {"food3", "100,150,45"}};
constexpr ColorKey kBorderKey = {"border", "0,0,0"};

// A component cut to an integer. Values outside 0..255, or no number at
// all, are held to the range: makecol looks components up in tables at 8
// bits, and a huge value cannot be cut to an int.
int Component(double value)
{
    if (!(value > 0)) {
        return 0;
    }
    return value >= kMaxComponent ? kMaxComponent : static_cast<int>(value);
}

// "r,g,b" split at ',', ' ' and ';'; each of the first three pieces read as
// a decimal number and cut to an integer; missing pieces are 0.
int ParseGameColor(const char* text)
{
    char copy[kColorKeyLength + 1];
    ustrzcpy(copy, sizeof copy, text);
    int rgb[kColorComponents] = {0, 0, 0};
    char* last = nullptr;
    const AsciiText separators(", ;");
    char* piece = ustrtok_r(copy, separators, &last);
    for (int i = 0; i < kColorComponents && piece != nullptr; ++i) {
        rgb[i] = Component(uatof(piece));
        piece = ustrtok_r(nullptr, separators, &last);
    }
    return makecol(rgb[0], rgb[1], rgb[2]);
}

int ReadColorKey(const ColorKey& key)
{
    const AsciiText section("COLORS");
    const AsciiText name(key.name);
    char kept[kColorKeyLength + 1];
    ustrzcpy(kept, sizeof kept, get_config_string(section, name, AsciiText(key.fallback)));
    set_config_string(section, name, kept);
    return ParseGameColor(kept);
}

void ReadColorKeys(const ColorKey (&keys)[3], int (&colors)[3])
{
    for (int i = 0; i < 3; ++i) {
        colors[i] = ReadColorKey(keys[i]);
    }
}

void DefaultColors(const ColorKey (&keys)[3], int (&colors)[3])
{
    for (int i = 0; i < 3; ++i) {
        colors[i] = ParseGameColor(keys[i].fallback);
    }
}

constexpr struct {
    const char* name;
    int slot;
} kGameSamples[] = {
    {"SAMPLE_CRASH", SAMPLE_SLOT_CRASH}, {"SAMPLE_EAT", SAMPLE_SLOT_EAT},   {"SAMPLE_START", SAMPLE_SLOT_START},
    {"SAMPLE_LIFE", SAMPLE_SLOT_LIFE},   {"SAMPLE_WALL", SAMPLE_SLOT_WALL},
};

bool IsReversal(int from, int to)
{
    const int product = from * to;
    return product == kReversalLeftRight || product == kReversalUpDown;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

Playfield::Playfield()
{
    SetSize(kFieldPixels, kFieldPixels);
    DefaultColors(kWallKeys, wallColor);
    DefaultColors(kFloorKeys, floorColor);
    DefaultColors(kSnakeKeys, snakeColor);
    DefaultColors(kFoodKeys, foodColor);
    borderColor = ParseGameColor(kBorderKey.fallback);
    for (auto& column : grid) {
        std::fill(column, column + kGridSize, CELL_FLOOR);
    }
    NewGame();
    timerId = -1;
    std::copy(kBumpPauses, kBumpPauses + kSpeedLevels, bumpPauseTable);
    editMode = false;
    LoadSamples();
}

Playfield::~Playfield() = default;

void Playfield::LoadColors(const char* path)
{
    UseConfigFile(path);
    ReadColorKeys(kWallKeys, wallColor);
    ReadColorKeys(kFloorKeys, floorColor);
    ReadColorKeys(kSnakeKeys, snakeColor);
    ReadColorKeys(kFoodKeys, foodColor);
    borderColor = ReadColorKey(kBorderKey);
    flush_config_file();
}

void Playfield::LoadSamples()
{
    const Datafile pack(kSamplePackFile);
    if (!pack || theSkin == nullptr) {
        return;
    }
    for (const auto& sample : kGameSamples) {
        const DATAFILE* object = pack.Find(AsciiText(sample.name));
        if (object != nullptr && object->type == DAT_SAMPLE) {
            theSkin->SetSample(static_cast<SAMPLE*>(object->dat), sample.slot, true);
        }
    }
}

void Playfield::NewGame()
{
    gameOver = false;
    length = kStartSegments;
    score = 0;
    speed = kNewGameSpeed;
    lives = kNewGameLives;
    growth = kNewGameGrowth;
    level = 0;
    pieces = 0;
    bumpPause = -1;
    piecesNeeded = kNewGamePiecesNeeded;
    SetUpLevel(level);
}

void Playfield::SetUpLevel(int n)
{
    direction = DIR_RIGHT;
    previousDirection = 0;
    pendingGrowth = 0;
    length = kStartSegments;
    running = false;
    foodCountdown = kFoodDelay;
    foodPresent = false;
    foodX = foodY = -1;
    stepsSinceFood = 0;
    gameOver = false;

    std::fill(body, body + kMaxBody, BodyPoint{-1, -1});

    if (!LoadPackLevel(kLevelPackFile, n, grid, startX, startY)) {
        // The level stays as it was, without the old snake and food.
        ClearSnakeAndFood();
    }

    turnAllowed = true;
    LaySnake();

    if (GetCanvas() != nullptr) {
        DrawNow();
    }
}

// The head on the start cell, the body to its left, facing right. A start
// cell read from a level file may lie off the grid (-1 for a missing byte);
// startX and startY keep it as read, so that saving gives the file back, and
// the snake starts from the nearest cell where all of it fits.
void Playfield::LaySnake()
{
    int x = startX, y = startY;
    ClampStart(x, y);
    for (int i = 0; i < length; ++i) {
        body[i] = {x - i, y};
        grid[x - i][y] = CELL_SNAKE;
    }
}

void Playfield::ClearSnakeAndFood()
{
    for (auto& column : grid) {
        for (int& cell : column) {
            if (cell != CELL_WALL) {
                cell = CELL_FLOOR;
            }
        }
    }
}

// --------------------------------------------------------------- the rules

void Playfield::DirectionVector(int& dx, int& dy) const
{
    dx = dy = 0;
    switch (direction) {
    case DIR_LEFT: dx = -1; break;
    case DIR_RIGHT: dx = 1; break;
    case DIR_UP: dy = -1; break;
    case DIR_DOWN: dy = 1; break;
    default: break;
    }
}

bool Playfield::CanMove()
{
    if (!running) {
        return true;
    }
    int dx, dy;
    DirectionVector(dx, dy);
    const int cell = grid[Wrap(body[0].x + dx)][Wrap(body[0].y + dy)];
    return cell == CELL_FLOOR || cell == CELL_FOOD;
}

// The cell is tested even while the snake waits for Space: that is the
// first move of a freshly laid snake after a finished level, which must not
// cover a wall ahead of the start cell.
bool Playfield::FinishMove()
{
    body[0].x = Wrap(body[0].x);
    body[0].y = Wrap(body[0].y);
    const int cell = grid[body[0].x][body[0].y];
    return cell == CELL_FLOOR || cell == CELL_FOOD;
}

bool Playfield::EatFood()
{
    if (body[0].x != foodX || body[0].y != foodY) {
        return false;
    }
    foodX = foodY = -1;
    return true;
}

bool Playfield::PlaceFood()
{
    if (foodX != -1 && grid[foodX][foodY] == CELL_FOOD) {
        grid[foodX][foodY] = CELL_FLOOR;
    }
    int floorCells = 0;
    for (const auto& column : grid) {
        floorCells += static_cast<int>(std::count(column, column + kGridSize, CELL_FLOOR));
    }
    if (floorCells == 0) {
        foodX = foodY = -1;
        return false;
    }

    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    int x = -1, y = -1;
    for (int draw = 0; draw < kFoodSearchDraws; ++draw) {
        x = static_cast<int>(random() % kGridSize);
        y = static_cast<int>(random() % kGridSize);
        if (grid[x][y] == CELL_FLOOR) {
            break;
        }
    }
    if (grid[x][y] != CELL_FLOOR) {
        int chosen = static_cast<int>(random() % floorCells);
        for (int cell = 0; cell < kGridCells; ++cell) {
            x = cell % kGridSize;
            y = cell / kGridSize;
            if (grid[x][y] == CELL_FLOOR && chosen-- == 0) {
                break;
            }
        }
    }
    foodX = x;
    foodY = y;
    grid[x][y] = CELL_FOOD;
    return true;
}

void Playfield::LoseLife()
{
    const int oldLength = length;
    PlayGameSample(SAMPLE_SLOT_CRASH);
    SetUpLevel(level);
    pendingGrowth = oldLength - kStartSegments;
    length = kStartSegments;
    --lives;
    if (lives < 0) {
        lives = 0;
        gameOver = true;
        running = true;
    }
}

int Playfield::BumpPauseFor(int speedLevel) const
{
    return bumpPauseTable[std::clamp(speedLevel, 1, kSpeedLevels) - 1];
}

void Playfield::Tick()
{
    int dx, dy;
    DirectionVector(dx, dy);
    if (dx == 0 && dy == 0) {
        return;
    }
    const int oldScore = score;

    if (!CanMove() && bumpPause == -1) {
        Bump(oldScore);
        return;
    }
    if (bumpPause > 0) {
        --bumpPause;
        return;
    }
    bumpPause = -1;

    if (EatFood()) {
        Eat(oldScore);
    } else {
        ++stepsSinceFood;
    }

    MoveTail();
    for (int i = length - 1; i > 0; --i) {
        body[i] = body[i - 1];
    }
    // A level finished while eating has turned the new snake to the right.
    DirectionVector(dx, dy);
    body[0].x += dx;
    body[0].y += dy;

    PlaceNewFood();
    if (!FinishMove()) {
        LoseLife();
    }
    DrawHead(dx, dy);
    turnAllowed = true;
}

void Playfield::Bump(int oldScore)
{
    PlayGameSample(SAMPLE_SLOT_WALL);
    bumpPause = BumpPauseFor(speed);
    // The player may turn away once during the pause, also when the bump
    // came from a turn that used up the turn of this move.
    turnAllowed = true;
    score -= (kBumpSpeedWeight * speed + growth) * kBumpPointFactor;
    // A multiple of 10000 the score has reached is kept (C++ % takes the
    // dividend's sign). Below zero no multiple was reached: there the test
    // would lift a score that falls past -10000 to the multiple above it
    // (a bump at -9950 would give 0), so a negative score just falls.
    if (oldScore >= 0 && score % kLifeScore > oldScore % kLifeScore) {
        score = oldScore - oldScore % kLifeScore;
    }
}

void Playfield::Eat(int oldScore)
{
    PlayGameSample(SAMPLE_SLOT_EAT);
    pendingGrowth += growth;
    foodPresent = false;
    foodCountdown = kFoodDelay;

    const int a = (speed + 1) * (speed + 2) * (speed + growth);
    float v = static_cast<float>((kBonusMoves - stepsSinceFood) / kMovesPerHundred * a);
    v = static_cast<float>(v / kBonusDivisor);
    score += v < 1.0f ? 0 : static_cast<int>(v);

    stepsSinceFood = 0;
    ++pieces;
    if (pieces >= piecesNeeded) {
        FinishLevel();
    }
    // Passing a multiple of 10000 gives a life; climbing back towards zero
    // from below -10000 passes no such mark the player earned.
    if (oldScore >= 0 && score % kLifeScore < oldScore % kLifeScore) {
        PlayGameSample(SAMPLE_SLOT_LIFE);
        ++lives;
    }
}

void Playfield::FinishLevel()
{
    ++level;
    if (level > kLastLevel) {
        level = 0;
        piecesNeeded += kPiecesNeededPerRound;
    }
    pieces = 0;
    SetUpLevel(level);
    score += (speed + growth) * kLevelBonusFactor;
}

void Playfield::MoveTail()
{
    if (pendingGrowth > 0 && length < kMaxBody) {
        --pendingGrowth;
        ++length;
        return;
    }
    // A body at its full size stops growing.
    pendingGrowth = 0;
    const BodyPoint tail = body[length - 1];
    grid[tail.x][tail.y] = CELL_FLOOR;
    DrawCellOfGrid(tail.x, tail.y, floorColor, REVEAL_FADE, kFadeLength);
}

void Playfield::PlaceNewFood()
{
    if (foodPresent || --foodCountdown > 0) {
        return;
    }
    if (!PlaceFood()) {
        foodCountdown = 1;  // nowhere to put it: try again on the next tick
        return;
    }
    foodPresent = true;
    DrawCellOfGrid(foodX, foodY, foodColor, REVEAL_FADE, kFadeLength);
}

void Playfield::DrawHead(int dx, int dy)
{
    int type = REVEAL_IMMEDIATE;
    if (dx > 0) {
        type = REVEAL_WIPE_RIGHT;
    } else if (dx < 0) {
        type = REVEAL_WIPE_LEFT;
    } else if (dy > 0) {
        type = REVEAL_WIPE_DOWN;
    } else if (dy < 0) {
        type = REVEAL_WIPE_UP;
    }
    grid[body[0].x][body[0].y] = CELL_SNAKE;
    DrawCellOfGrid(body[0].x, body[0].y, snakeColor, type, (kHeadRevealBase - speed) >> 1);
}

// --------------------------------------------------------------------- keys

bool Playfield::MsgChar(int c)
{
    const int scancode = (c >> 8) & 0xFF;
    if (!turnAllowed) {
        return true;
    }
    const bool arrow = scancode == KEY_LEFT || scancode == KEY_RIGHT || scancode == KEY_UP || scancode == KEY_DOWN;
    if (!running) {
        if (scancode != KEY_SPACE) {
            return arrow;
        }
        PlayGameSample(SAMPLE_SLOT_START);
        running = true;
    }
    previousDirection = direction;
    switch (scancode) {
    case KEY_LEFT: direction = DIR_LEFT; break;
    case KEY_RIGHT: direction = DIR_RIGHT; break;
    case KEY_UP: direction = DIR_UP; break;
    case KEY_DOWN: direction = DIR_DOWN; break;
    default: return false;
    }
    // During a bump pause the direction may be a turn the snake has not made
    // yet: a reversal is then judged against the way it last moved, so that
    // it may turn away from the wall but not back into its own neck.
    const int from = bumpPause >= 0 ? HeadingOfLastMove() : previousDirection;
    if (IsReversal(from, direction)) {
        direction = previousDirection;
    }
    turnAllowed = false;
    return true;
}

// The direction from the second segment to the head, across the edges.
int Playfield::HeadingOfLastMove() const
{
    const int dx = Wrap(body[0].x - body[1].x + 1) - 1;
    const int dy = Wrap(body[0].y - body[1].y + 1) - 1;
    if (dx != 0) {
        return dx > 0 ? DIR_RIGHT : DIR_LEFT;
    }
    if (dy != 0) {
        return dy > 0 ? DIR_DOWN : DIR_UP;
    }
    return 0;
}

// ----------------------------------------------------------------- messages

bool Playfield::MsgWantFocus()
{
    return true;
}

void Playfield::MsgTimer(int i)
{
    if (i == timerId) {
        Forward(MSG_TIMER, 0);
    }
}

void Playfield::MsgClick()
{
    if (!editMode) {
        return;
    }
    const int px = MouseX() - GetX();
    const int py = MouseY() - GetY();
    // Integer division truncates towards zero: a pixel left of or above the
    // field must not count as cell 0.
    if (px >= 0 && py >= 0 && px < kFieldPixels && py < kFieldPixels) {
        Edit(px / kCellPixels, py / kCellPixels, (MouseButtons() & 1) != 0);
    }
    DrawNow();
}

void Playfield::Edit(int cx, int cy, bool leftButton)
{
    if (leftButton) {
        if (!IsStartCell(cx, cy)) {
            grid[cx][cy] = grid[cx][cy] == CELL_FLOOR ? CELL_WALL : CELL_FLOOR;
        }
    } else if (CanStartAt(cx, cy)) {
        startX = cx;
        startY = cy;
    }
}

bool Playfield::IsStartCell(int cx, int cy) const
{
    return cy == startY && cx >= startX - kMinStartX && cx <= startX;
}

bool Playfield::CanStartAt(int cx, int cy) const
{
    if (cx < kMinStartX) {
        return false;
    }
    for (int i = 0; i < kStartSegments; ++i) {
        if (grid[cx - i][cy] == CELL_WALL) {
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------------- level files

bool Playfield::SaveLevel(const char* fileName)
{
    return SaveLevelFile(fileName, grid, startX, startY);
}

bool Playfield::LoadLevel(const char* fileName)
{
    if (!LoadLevelFile(fileName, grid, startX, startY)) {
        return false;
    }
    if (GetCanvas() != nullptr) {
        DrawNow();
    }
    return true;
}

// ------------------------------------------------------------------ drawing

void Playfield::PlayGameSample(int slot) const
{
    if (theSkin != nullptr) {
        theSkin->PlaySample(slot);
    }
}

void Playfield::DrawCell(int x, int y, int fill, int light, int dark, int type, int length)
{
    BITMAP* buffer = GetCanvas();
    if (buffer == nullptr) {
        return;
    }
    Draw3DBox(buffer, x, y, x + kCellPixels - 1, y + kCellPixels - 1, fill, light, dark);
    ShowRect(x, y, x + kCellPixels, y + kCellPixels, type, length);
}

void Playfield::DrawCellOfGrid(int cx, int cy, const int* colors, int type, int length)
{
    DrawCell(GetX() + kCellPixels * cx, GetY() + kCellPixels * cy, colors[0], colors[1], colors[2], type, length);
}

// In play a cell shows its value; in the editor only walls and floor, each
// with a grid outline.
Playfield::TileKind Playfield::TileKindOf(int value) const
{
    if (editMode) {
        return value == CELL_WALL ? TILE_EDIT_WALL : TILE_EDIT_FLOOR;
    }
    switch (value) {
    case CELL_WALL: return TILE_WALL;
    case CELL_SNAKE: return TILE_SNAKE;
    case CELL_FOOD: return TILE_FOOD;
    default: return TILE_FLOOR;
    }
}

// The 9 by 9 tile of a kind with its top left corner at (x, y).
void Playfield::DrawTile(BITMAP* bitmap, int x, int y, TileKind kind, int outline) const
{
    const int* look = floorColor;
    switch (kind) {
    case TILE_WALL:
    case TILE_EDIT_WALL: look = wallColor; break;
    case TILE_SNAKE: look = snakeColor; break;
    case TILE_FOOD: look = foodColor; break;
    default: break;
    }
    const int x2 = x + kCellPixels - 1, y2 = y + kCellPixels - 1;
    Draw3DBox(bitmap, x, y, x2, y2, look[0], look[1], look[2]);
    if (kind == TILE_EDIT_FLOOR || kind == TILE_EDIT_WALL) {
        rect(bitmap, x, y, x2, y2, outline);
    }
}

// The floor fill with each component times 0.75, factorSteps times over.
int Playfield::GridLineColor(int factorSteps) const
{
    int r = getr(floorColor[0]), g = getg(floorColor[0]), b = getb(floorColor[0]);
    for (int i = 0; i < factorSteps; ++i) {
        r = static_cast<int>(r * kGridLineShade);
        g = static_cast<int>(g * kGridLineShade);
        b = static_cast<int>(b * kGridLineShade);
    }
    return makecol(r, g, b);
}

void Playfield::MsgDraw()
{
    BITMAP* buffer = GetCanvas();
    if (buffer == nullptr) {
        return;
    }
    DrawTiles(buffer);
    if (editMode) {
        DrawEditorMarks(buffer);
    }
    rect(buffer, GetX() - 1, GetY() - 1, GetX2(), GetY2(), borderColor);
    ClearDirty();
    // The border lies one pixel outside the widget: queue it with the field.
    ShowRect(GetX() - 1, GetY() - 1, GetX2() + 1, GetY2() + 1, REVEAL_IMMEDIATE, 1);
}

// Every tile is drawn by copying a pre-drawn 9 by 9 tile of its look: the
// same pixels as drawing the bevelled box (and, in the editor, its outline)
// cell by cell, at the cost of one blit per cell.
void Playfield::PrepareTiles(int depth)
{
    const TileColors colors = {floorColor[0], floorColor[1], floorColor[2], wallColor[0], wallColor[1], wallColor[2],
                               snakeColor[0], snakeColor[1], snakeColor[2], foodColor[0], foodColor[1], foodColor[2]};
    if (tiles_[0] && depth == tileDepth_ && colors == tileColors_) {
        return;
    }
    const int outline = GridLineColor(1);
    for (int kind = 0; kind < TILE_KINDS; ++kind) {
        tiles_[kind].reset(create_bitmap_ex(depth, kCellPixels, kCellPixels));
        if (!tiles_[kind]) {
            tiles_[0].reset();
            return;
        }
        DrawTile(tiles_[kind].get(), 0, 0, static_cast<TileKind>(kind), outline);
    }
    tileDepth_ = depth;
    tileColors_ = colors;
}

void Playfield::DrawTiles(BITMAP* buffer)
{
    PrepareTiles(bitmap_color_depth(buffer));
    const bool cached = static_cast<bool>(tiles_[0]);
    const int outline = GridLineColor(1);
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            const int px = GetX() + kCellPixels * x;
            const int py = GetY() + kCellPixels * y;
            const TileKind kind = TileKindOf(grid[x][y]);
            if (cached) {
                blit(tiles_[kind].get(), buffer, 0, 0, px, py, kCellPixels, kCellPixels);
            } else {
                DrawTile(buffer, px, py, kind, outline);  // no memory for the tiles
            }
        }
    }
}

void Playfield::DrawEditorMarks(BITMAP* buffer)
{
    const int left = GetX(), top = GetY();
    // A start cell off the grid (from a level file) has no cell to mark; its
    // box would land on whatever lies beside the field.
    if (IsOnGrid(startX, startY)) {
        Draw3DBox(buffer, left + kCellPixels * startX, top + kCellPixels * startY, left + kCellPixels * (startX + 1),
                  top + kCellPixels * (startY + 1), snakeColor[0], snakeColor[1], snakeColor[2]);
    }
    constexpr int kMarkEvery = 5;
    const int line = GridLineColor(2);
    for (int off = 0; off < kGridSize; off += kMarkEvery) {
        hline(buffer, left, top + kCellPixels * off, GetX2() - 1, line);
        vline(buffer, left + kCellPixels * off, top, GetY2() - 1, line);
    }
}
