/*
 * Paints a mock of the game screen in one skin into a screen-sized bitmap of its own and copies it
 * onto the sheet. Screen wraps that canvas and the skin and offers the drawing steps: wallpaper,
 * tiled panels, a 50 by 50 playfield, labels, buttons, edit boxes, sliders and framed windows.
 * Every step takes its pictures, fonts, colours and tile sizes from the skin. The free functions
 * place the controls, an inactive window and a centred exit question at fixed coordinates.
 * DrawGameScreen calls them in order, so later ones overdraw earlier ones and the question window
 * ends up on top.
 */
#include "mockup.h"

#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <memory>
#include <utility>

namespace contactsheet {

namespace {

// Pictures with a cell per text state are cut into this many rows, one state per row.
constexpr int kStates = TEXT_STATE_COUNT;

// The playfield's default colours (fill, light, dark) and its cell size.
constexpr int kCell = 9;
// Cells per side; 50 cells of 9 pixels make a 450-pixel field.
constexpr int kField = 50;
struct Tile {
    int fill[3];
    int light[3];
    int dark[3];
};
constexpr Tile kFloor{{240, 240, 220}, {244, 244, 224}, {236, 236, 216}};
constexpr Tile kWall{{60, 120, 140}, {100, 160, 200}, {40, 80, 100}};
constexpr Tile kSnake{{240, 80, 120}, {248, 120, 140}, {200, 60, 80}};
constexpr Tile kFood{{120, 180, 60}, {140, 210, 75}, {100, 150, 45}};

int Color(const int rgb[3])
{
    return makecol(rgb[0], rgb[1], rgb[2]);
}

// Draws one screen into a bitmap of its own (so controls clip at its edges)
// with the skin's pictures, fonts and metrics.
class Screen {
public:
    Screen(BITMAP* canvas, const Skin& skin) : canvas_(canvas), skin_(skin) {}

    void Wallpaper()
    {
        const BITMAP* tile = skin_.GetBitmap(SKIN_CLEAR_BACK);
        // Tiles from the top-left corner; the last row and column are cut off by the canvas edge.
        for (int y = 0; y < canvas_->h; y += tile->h)
            for (int x = 0; x < canvas_->w; x += tile->w)
                blit(const_cast<BITMAP*>(tile), canvas_, 0, 0, x, y, tile->w, tile->h);
    }

    void Panel(int element, int x, int y, int w, int h)
    {
        Tiled(element, 0, 0, 1, 1, x, y, w, h, skin_.thickX[SKIN_PANEL_RAISED], skin_.thickY[SKIN_PANEL_RAISED]);
    }

    void Playfield(int x, int y)
    {
        for (int row = 0; row < kField; ++row)
            for (int column = 0; column < kField; ++column) FieldCell(x, y, column, row, CellAt(column, row));
        // The black frame lies one pixel outside the cells, from x - 1 to x + 450.
        rect(canvas_, x - 1, y - 1, x + kField * kCell, y + kField * kCell, makecol(0, 0, 0));
    }

    void Label(const char* text, int x, int y) { Text(TC_TEXT, TS_NORMAL, text, x, y, false); }

    void Button(const char* caption, int x, int y, int w, int h, TextState state)
    {
        // The row of the button picture is the text state, out of kStates rows.
        Tiled(SKIN_BUTTON, 0, state, 1, kStates, x, y, w, h, skin_.thickX[SKIN_BUTTON], skin_.thickY[SKIN_BUTTON]);
        const Font* font = FontOf(TC_BUTTON, state);
        // A pressed button moves its caption one pixel right and down.
        const int sink = state == TS_SELECTED ? 1 : 0;
        // Centred minus one pixel: with w 150 and caption width 80 this gives x + 34, or x + 35
        // when pressed.
        const int tx = x + (w - HotkeyTextWidth(caption, font)) / 2 - 1 + sink;
        const int ty = y + (h - font->TextHeight()) / 2 - 1 + sink;
        Text(TC_BUTTON, state, caption, tx, ty, false);
    }

    // An edit box; disabled ones are the game's read-outs.
    void Edit(const char* text, int x, int y, int w, int h, TextState state, bool caret)
    {
        Tiled(SKIN_PANEL_SUNKEN, 0, 0, 1, 1, x, y, w, h, skin_.thickX[SKIN_PANEL_SUNKEN],
              skin_.thickY[SKIN_PANEL_SUNKEN]);
        const Font* font = FontOf(TC_TEXT, TS_NORMAL);
        // With h 18 and text height 10: 9 - 5 + 1 = 5 pixels down.
        const int dy = h / 2 - font->TextHeight() / 2 + 1;
        // The width returned by the text drawing puts the caret just after the last character.
        const int width = DrawHotkeyText(canvas_, font, text, x + 3, y + dy, skin_.fontColor[TC_TEXT][state],
                                         skin_.shadowColor[TC_TEXT][state], -1, false);
        if (caret)
            vline(canvas_, x + 3 + width - 1, y + dy, y + dy + font->TextHeight() - 1, skin_.fontColor[TC_TEXT][state]);
    }

    void Slider(int x, int y, int w, int h, int min, int max, int value, int state)
    {
        const BITMAP* track = skin_.GetBitmap(SKIN_HSLIDER_BACK);
        BITMAP* grip = skin_.GetBitmap(SKIN_HSLIDER_GRIP);
        // The track picture is cut into kStates rows, and one row's height is the tile height
        // across.
        DrawTiled(skin_.GetBitmap(SKIN_HSLIDER_BACK), canvas_, 0, state, x, y, w, h, 1, kStates,
                  skin_.thickX[SKIN_HSLIDER_BACK], track->h / kStates);
        const int gw = grip->w;
        const int gh = grip->h / kStates;
        // The grip moves over w - gw pixels: with value 5 in 3 to 10, w 110 and gw 10, x + 2 * 100
        // / 7 = x + 28 (integer division).
        masked_blit(grip, canvas_, 0, state * gh, x + (value - min) * (w - gw) / (max - min), y + (h - gh) / 2, gw, gh);
    }

    // The outer size of a window around a client area.
    int WindowWidth(int clientW) const { return clientW + Width(SKIN_WINLEFT) / 2 + Width(SKIN_WINRIGHT) / 2; }
    // Half of each frame picture is used because each holds two cells, active and inactive: top,
    // grip and bottom stacked, left and right side by side.
    int WindowHeight(int clientH) const
    {
        return clientH + Height(SKIN_WINTOP) / 2 + Height(SKIN_WINGRIP) / 2 + Height(SKIN_WINBOTTOM) / 2;
    }

    // A window at (wx, wy) with its frame pieces, title and close icon;
    // returns the top-left corner of its client area.
    std::pair<int, int> Window(const char* title, int wx, int wy, int clientW, int clientH, bool active)
    {
        // Cell 0 of each frame picture is the active look, cell 1 the inactive one.
        const int cell = active ? 0 : 1;
        const int l = Width(SKIN_WINLEFT) / 2, r = Width(SKIN_WINRIGHT) / 2;
        const int t = Height(SKIN_WINTOP) / 2, b = Height(SKIN_WINBOTTOM) / 2, g = Height(SKIN_WINGRIP) / 2;
        const int w = WindowWidth(clientW);
        const int h = WindowHeight(clientH);
        // The client area starts after the left piece and below both the top and the grip.
        Tiled(SKIN_WINDOW, 0, 0, 1, 1, wx + l, wy + t + g, clientW, clientH, skin_.thickX[SKIN_WINDOW],
              skin_.thickY[SKIN_WINDOW]);
        Tiled(SKIN_WINTOP, 0, cell, 1, 2, wx + l, wy, w - l - r, t, skin_.thickX[SKIN_WINTOP], t);
        Tiled(SKIN_WINGRIP, 0, cell, 1, 2, wx + l, wy + t, w - l - r, g, skin_.thickX[SKIN_WINGRIP], g);
        const TextState state = active ? TS_SELECTED : TS_NORMAL;
        const int m = HotkeyTextWidth(title, FontOf(TC_WINDOW, state));
        const int plate = Width(SKIN_WINTEXT);
        // The title plate begins a third of its picture's width before the title and covers the
        // title's width plus two thirds of that picture, over the height of top and grip together.
        Tiled(SKIN_WINTEXT, 0, cell, 1, 2, wx + skin_.winTextX - plate / 3, wy, m + 2 * plate / 3 + skin_.winTextX,
              t + g, skin_.thickX[SKIN_WINTEXT], t + g);
        Text(TC_WINDOW, state, title, wx + skin_.winTextX, wy + skin_.winTextY, false);
        Tiled(SKIN_WINBOTTOM, 0, cell, 1, 2, wx + l, wy + h - b, w - l - r, b, skin_.thickX[SKIN_WINBOTTOM], b);
        Tiled(SKIN_WINLEFT, cell, 0, 2, 1, wx, wy, l, h, l, skin_.thickY[SKIN_WINLEFT]);
        Tiled(SKIN_WINRIGHT, cell, 0, 2, 1, wx + w - r, wy, r, h, r, skin_.thickY[SKIN_WINRIGHT]);
        BITMAP* icon = skin_.GetBitmap(SKIN_ICONEXIT);
        // The exit icon has one row per text state; an inactive window shows the disabled row.
        const int ih = icon->h / kStates;
        const int iconState = active ? TS_NORMAL : TS_DISABLED;
        // winExitX is measured from the window's right edge, wx + w.
        masked_blit(icon, canvas_, 0, iconState * ih, wx + w + skin_.winExitX, wy + skin_.winExitY, icon->w, ih);
        return {wx + l, wy + t + g};
    }

    // Measures with font 0, which is what the exit question is sized by.
    int TextWidth(const char* text) const { return HotkeyTextWidth(text, skin_.GetFont(0)); }

private:
    enum CellKind { kFloorCell, kWallCell, kSnakeCell, kFoodCell };

    // A frame of walls, a short wall, a snake and a piece of food.
    static CellKind CellAt(int column, int row)
    {
        if (column == 0 || row == 0 || column == kField - 1 || row == kField - 1) return kWallCell;
        // Inner wall: row 25, columns 12 to 37, 26 cells.
        if (row == 25 && column >= 12 && column < 38) return kWallCell;
        // The snake is nine cells in row 12.
        if (row == 12 && column >= 20 && column < 29) return kSnakeCell;
        if (row == 18 && column == 33) return kFoodCell;
        return kFloorCell;
    }

    void FieldCell(int x, int y, int column, int row, CellKind kind)
    {
        const Tile& tile = kind == kWallCell ? kWall : kind == kSnakeCell ? kSnake : kind == kFoodCell ? kFood : kFloor;
        const int cx = x + column * kCell, cy = y + row * kCell;
        Draw3DBox(canvas_, cx, cy, cx + kCell - 1, cy + kCell - 1, Color(tile.fill), Color(tile.light),
                  Color(tile.dark));
    }

    // fontIndex gives the skin's font number for each text class and state.
    const Font* FontOf(int textClass, int state) const { return skin_.GetFont(skin_.fontIndex[textClass][state]); }

    void Text(int textClass, int state, const char* text, int x, int y, bool centre)
    {
        DrawHotkeyText(canvas_, FontOf(textClass, state), text, x, y, skin_.fontColor[textClass][state],
                       skin_.shadowColor[textClass][state], -1, centre);
    }

    void Tiled(int element, int column, int row, int columns, int rows, int x, int y, int w, int h, int thickX,
               int thickY)
    {
        // Reorders the arguments into DrawTiledTransparent's order: cell column and row,
        // destination box, then grid size and tile sizes.
        DrawTiledTransparent(skin_.GetBitmap(element), canvas_, column, row, x, y, w, h, columns, rows, thickX, thickY);
    }

    // Sizes of the whole picture, not of one cell.
    int Width(int element) const { return skin_.GetBitmap(element)->w; }
    int Height(int element) const { return skin_.GetBitmap(element)->h; }

    BITMAP* canvas_;
    const Skin& skin_;
};

void DrawControls(Screen& screen)
{
    const struct {
        const char* caption;
        const char* value;
        int y;
    } readouts[] = {{"score", "1250", 20}, {"lives", "3", 44}, {"level", "4/36", 68}, {"pieces", "7/20", 92}};
    for (const auto& readout : readouts) {
        screen.Label(readout.caption, 485, readout.y + 4);
        // Disabled edit boxes stand in for the game's read-outs.
        screen.Edit(readout.value, 525, readout.y, 75, 18, TS_DISABLED, false);
    }
    screen.Button("&High scores", 475, 116, 150, 24, TS_NORMAL);
    screen.Button("Load", 475, 150, 70, 24, TS_DISABLED);
    screen.Button("Save", 555, 150, 70, 24, TS_DISABLED);
    screen.Edit("level.bin", 475, 180, 150, 22, TS_FOCUSED, true);
    screen.Button("&Edit ON", 475, 210, 150, 24, TS_NORMAL);
    screen.Label("Choose your speed", 480, 270);
    screen.Slider(480, 296, 110, 22, 3, 10, 5, TS_FOCUSED);
    screen.Edit("3", 600, 294, 22, 22, TS_DISABLED, false);
    screen.Label("Choose growth level", 480, 324);
    screen.Slider(480, 350, 110, 22, 1, 8, 3, TS_NORMAL);
    screen.Edit("3", 600, 348, 22, 22, TS_DISABLED, false);
    screen.Button("&Play", 475, 380, 150, 24, TS_FOCUSED);
    screen.Button("&Stop", 475, 410, 150, 24, TS_SELECTED);
    screen.Button("E&xit", 475, 440, 150, 24, TS_NORMAL);
}

// The exit question, sized and centred as the game sizes it.
void DrawQuestion(Screen& screen)
{
    const char* question = "Do you really want to exit?";
    const int t = screen.TextWidth(question);
    // A text 150 wide gives a 180-wide client area; a text 200 wide gives 220.
    const int clientW = t >= 160 ? t + 20 : 180;
    const int clientH = 60;
    // Centred on the screen by the outer size, frame included.
    const int wx = (kScreenWidth - screen.WindowWidth(clientW)) / 2;
    const int wy = (kScreenHeight - screen.WindowHeight(clientH)) / 2;
    const auto [x, y] = screen.Window("Zembra", wx, wy, clientW, clientH, true);
    screen.Label(question, x + 8, y + 8);
    // With clientW 180: bw = 78, buttons at x + 6 and x + 90, the second ending 12 pixels from the
    // right edge.
    const int bw = (clientW - 24) / 2;
    screen.Button("OK", x + 6, y + 32, bw, 24, TS_FOCUSED);
    screen.Button("Cancel", x + bw + 12, y + 32, bw, 24, TS_NORMAL);
}

// A second, inactive window in the playfield's corner.
void DrawInactiveWindow(Screen& screen)
{
    // Placed at (36, 40), over the top-left corner of the playfield.
    const auto [x, y] = screen.Window("High scores", 36, 40, 170, 56, false);
    screen.Label(" 1   nobody       0", x + 6, y + 8);
    screen.Label(" 2   nobody       0", x + 6, y + 28);
}

}  // namespace

void DrawGameScreen(BITMAP* sheet, int x, int y, const Skin& skin)
{
    const BitmapPtr canvas(create_bitmap(kScreenWidth, kScreenHeight));
    // If the canvas cannot be made, nothing is drawn and the sheet stays as it was.
    if (!canvas) return;
    Screen screen(canvas.get(), skin);
    screen.Wallpaper();
    screen.Panel(SKIN_PANEL_RAISED, 8, 8, 624, 464);
    screen.Playfield(15, 15);
    DrawControls(screen);
    DrawInactiveWindow(screen);
    // Drawn last so the active question window lies over everything else.
    DrawQuestion(screen);
    blit(canvas.get(), sheet, 0, 0, x, y, kScreenWidth, kScreenHeight);
}

}  // namespace contactsheet
