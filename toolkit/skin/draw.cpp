#include "toolkit/skin/draw.h"

#include "toolkit/runtime/globals.h"
#include "toolkit/skin/font.h"

#include <algorithm>
#include <cstring>

bool pointerShown = true;

namespace {

// ---------------------------------------------------------------------------
// Tiled drawing
// ---------------------------------------------------------------------------

// blit and masked_blit share this signature: the tiling is one algorithm for both.
using CopyFunction = void (*)(BITMAP* source, BITMAP* dest, int sourceX, int sourceY, int destX, int destY, int width,
                              int height);

// An automatic tile is this fraction of a cell.
constexpr int kAutoTileParts = 3;
// A tile is at least one pixel, or the tiling loops would never advance.
constexpr int kMinTileSize = 1;

// Where the chosen cell lies in the source and how it is cut into corners
// (bw x bh) and tiles (tileW x tileH).
struct TileGeometry {
    int sx0, sy0;
    int bw, bh;
    int tileW, tileH;
};

int AutoTile(int thick, int sourceSize, int cells)
{
    if (thick <= 0) thick = sourceSize / (cells * kAutoTileParts);
    return std::max(thick, kMinTileSize);
}

// Corners take what the tile leaves of the cell, halved by an arithmetic
// shift so that an odd negative difference rounds towards minus infinity.
int CornerSize(int cellSize, int tile)
{
    return (cellSize - tile) >> 1;
}

TileGeometry CutCell(const BITMAP* source, int column, int row, int columns, int rows, int thickX, int thickY)
{
    if (column >= columns) column = 0;
    if (row >= rows) row = 0;
    TileGeometry g;
    g.tileW = AutoTile(thickX, source->w, columns);
    g.tileH = AutoTile(thickY, source->h, rows);
    const int cw = source->w / columns;
    const int ch = source->h / rows;
    g.sx0 = cw * column;
    g.sy0 = ch * row;
    g.bw = CornerSize(cw, g.tileW);
    g.bh = CornerSize(ch, g.tileH);
    return g;
}

// One horizontal band of the destination: left corner, tiles (the last one
// cut short where the right corner begins), right corner.
void DrawBand(CopyFunction copy, BITMAP* source, BITMAP* dest, const TileGeometry& g, int sy, int dy, int hh, int x,
              int w)
{
    const int xl = x + w - g.bw - g.tileW;
    const int tileX = g.sx0 + g.bw;
    copy(source, dest, g.sx0, sy, x, dy, g.bw, hh);
    int dx = x + g.bw;
    for (; dx <= xl; dx += g.tileW) copy(source, dest, tileX, sy, dx, dy, g.tileW, hh);
    copy(source, dest, tileX, sy, dx, dy, xl + g.tileW - dx, hh);
    copy(source, dest, tileX + g.tileW, sy, x + w - g.bw, dy, g.bw, hh);
}

// Copies of the first middle band can stand in for drawing the others when
// they give the same pixels: the copy is opaque, the band's source lies whole
// inside the source (nothing is trimmed), the band covers exactly its columns
// x .. x + w - 1 (corners no wider than the rectangle), and it sits, fully
// visible, in a memory bitmap that shares no memory with the source.
bool CanRepeatBand(CopyFunction copy, BITMAP* source, BITMAP* dest, const TileGeometry& g, int dy, int hh, int w)
{
    if (copy != &blit || is_same_bitmap(source, dest) || !is_memory_bitmap(dest)) return false;
    if (g.bw < 0 || g.bw > w) return false;
    const int sy = g.sy0 + g.bh;
    if (g.sx0 < 0 || g.sx0 + 2 * g.bw + g.tileW > source->w || sy < 0 || sy + hh > source->h) return false;
    if (get_clip_state(dest) == 0) return false;
    int cl, ct, cr, cb;
    get_clip_rect(dest, &cl, &ct, &cr, &cb);
    return dy >= ct && dy + hh - 1 <= cb;
}

// The middle bands: every full band is the same picture, the last is cut short.
void DrawMiddleBands(CopyFunction copy, BITMAP* source, BITMAP* dest, const TileGeometry& g, int x, int y, int w, int h)
{
    const int yl = y + h - g.bh - g.tileH;
    const int sy = g.sy0 + g.bh;
    int dy = y + g.bh;
    if (dy > yl) {
        DrawBand(copy, source, dest, g, sy, dy, yl + g.tileH - dy, x, w);
        return;
    }
    DrawBand(copy, source, dest, g, sy, dy, g.tileH, x, w);
    const int firstBand = dy;
    const bool repeat = CanRepeatBand(copy, source, dest, g, firstBand, g.tileH, w);
    for (dy += g.tileH; dy <= yl; dy += g.tileH) {
        if (repeat)
            blit(dest, dest, x, firstBand, x, dy, w, g.tileH);
        else
            DrawBand(copy, source, dest, g, sy, dy, g.tileH, x, w);
    }
    const int lastHeight = yl + g.tileH - dy;
    if (repeat)
        blit(dest, dest, x, firstBand, x, dy, w, lastHeight);
    else
        DrawBand(copy, source, dest, g, sy, dy, lastHeight, x, w);
}

void DrawTiledWith(CopyFunction copy, BITMAP* source, BITMAP* dest, int column, int row, int x, int y, int w, int h,
                   int columns, int rows, int thickX, int thickY)
{
    if (!source || !dest) return;
    if (columns == 0) columns = 1;
    if (rows == 0) rows = 1;
    if (w == 0) w = dest->w;
    if (h == 0) h = dest->h;
    const TileGeometry g = CutCell(source, column, row, columns, rows, thickX, thickY);
    DrawBand(copy, source, dest, g, g.sy0, y, g.bh, x, w);
    DrawMiddleBands(copy, source, dest, g, x, y, w, h);
    DrawBand(copy, source, dest, g, g.sy0 + g.bh + g.tileH, y + h - g.bh, g.bh, x, w);
}

// ---------------------------------------------------------------------------
// Bevels
// ---------------------------------------------------------------------------

// The two in-between bevel colours lie a third of the way from each end.
constexpr int kBevelMixParts = 3;

struct BevelColors {
    int m1;  // near the light colour: outer ring, top and left
    int m2;  // near the dark colour: inner ring, right and bottom
};

// Mixed channel by channel in the destination's depth; the division
// truncates towards zero, as C++ integer division does.
BevelColors MixBevel(BITMAP* bmp, int light, int dark)
{
    const int depth = bitmap_color_depth(bmp);
    const int lr = getr_depth(depth, light), lg = getg_depth(depth, light), lb = getb_depth(depth, light);
    const int dr = getr_depth(depth, dark), dg = getg_depth(depth, dark), db = getb_depth(depth, dark);
    const int sr = (dr - lr) / kBevelMixParts, sg = (dg - lg) / kBevelMixParts, sb = (db - lb) / kBevelMixParts;
    return {makecol_depth(depth, lr + sr, lg + sg, lb + sb), makecol_depth(depth, dr - sr, dg - sg, db - sb)};
}

// The caller's clipping, put back after drawing that clips on its own.
class ClipGuard {
public:
    explicit ClipGuard(BITMAP* bmp) : bmp_(bmp), on_(get_clip_state(bmp))
    {
        get_clip_rect(bmp, &x1_, &y1_, &x2_, &y2_);
    }
    ~ClipGuard() { Restore(); }
    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;

    // Clips to the rectangle within what the caller allowed.
    void Within(int x1, int y1, int x2, int y2)
    {
        Restore();
        set_clip_state(bmp_, TRUE);
        if (on_)
            add_clip_rect(bmp_, x1, y1, x2, y2);
        else
            set_clip_rect(bmp_, x1, y1, x2, y2);
    }

private:
    void Restore()
    {
        set_clip_rect(bmp_, x1_, y1_, x2_, y2_);
        set_clip_state(bmp_, on_);
    }

    BITMAP* bmp_;
    int on_;
    int x1_, y1_, x2_, y2_;
};

// ---------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------

struct Segment {
    int x1, y1, x2, y2;
};

// A tick seven pixels wide and high: a short stroke down, a long one up.
constexpr Segment kCheckStrokes[] = {
    {0, 2, 2, 4}, {0, 3, 2, 5}, {0, 4, 2, 6}, {3, 3, 6, 0}, {3, 4, 6, 1}, {3, 5, 6, 2},
};

// Arrows are solid triangles four lines deep; the line at distance d from
// the tip spans 2d + 1 pixels centred on the arrow's middle.
constexpr int kArrowDepth = 4;
constexpr int kArrowMiddle = 3;

// ---------------------------------------------------------------------------
// Text with a shortcut marker
// ---------------------------------------------------------------------------

constexpr int kHotkeyMarker = '&';

// The text as drawn: markers removed, "&&" as one "&", and the byte offset
// of the character the last single marker points at (-1 for none).
struct HotkeyCopy {
    char text[kHotkeyTextBuffer];
    int length = 0;  // bytes before the terminator
    int markPos = -1;
};

void CopyHotkeyText(const char* text, HotkeyCopy& copy)
{
    const int terminator = ucwidth(0);
    const char* s = text;
    for (int c = ugetxc(&s); c != 0; c = ugetxc(&s)) {
        if (c == kHotkeyMarker) {
            const char* after = s;
            if (ugetxc(&after) != kHotkeyMarker) {
                copy.markPos = copy.length;
                continue;
            }
            s = after;
        }
        if (copy.length + ucwidth(c) + terminator > kHotkeyTextBuffer) break;
        copy.length += usetc(copy.text + copy.length, c);
    }
    usetc(copy.text + copy.length, 0);
}

}  // namespace

int HotkeyChar(const char* text)
{
    HotkeyCopy copy;
    CopyHotkeyText(text ? text : "", copy);
    if (copy.markPos < 0 || copy.markPos >= copy.length) return 0;
    return ugetc(copy.text + copy.markPos);
}

namespace {

// Text operations of a Font: anti-aliased output when smoothing is on.
class FontTextOps {
public:
    explicit FontTextOps(const Font& font) : font_(font) {}
    int Length(const char* text) const { return font_.TextLength(text); }
    int Height() const { return font_.TextHeight(); }
    void Draw(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
    {
        if (textSmoothing)
            font_.TextoutAA(bmp, text, x, y, color, background);
        else
            font_.Textout(bmp, text, x, y, color, background);
    }

private:
    const Font& font_;
};

// Text operations of an Allegro FONT: never smoothed.
class AllegroTextOps {
public:
    explicit AllegroTextOps(FONT* face) : face_(face ? face : font) {}
    int Length(const char* text) const { return text_length(face_, text); }
    int Height() const { return text_height(face_); }
    void Draw(BITMAP* bmp, const char* text, int x, int y, int color, int background) const
    {
        textout_ex(bmp, face_, text, x, y, color, background);
    }

private:
    FONT* face_;
};

// The underline below the marked character, in the text colour. A marker
// at the very end of the text has no character to underline: nothing is drawn.
template <class TextOps>
void DrawHotkeyUnderline(BITMAP* bmp, const TextOps& ops, const HotkeyCopy& copy, int x, int y, int color)
{
    if (copy.markPos < 0 || copy.markPos >= copy.length) return;
    char part[kHotkeyTextBuffer];
    std::memcpy(part, copy.text, copy.markPos);
    usetc(part + copy.markPos, 0);
    const int xoff = ops.Length(part);
    const int marked = ugetc(copy.text + copy.markPos);
    usetc(part + usetc(part, marked), 0);
    const int cw = ops.Length(part);
    hline(bmp, x + xoff, y + ops.Height(), x + xoff + cw - 1, color);
}

template <class TextOps>
int DrawHotkeyTextWith(BITMAP* bmp, const TextOps& ops, const char* text, int x, int y, int color, int shadow,
                       int background, bool centre)
{
    HotkeyCopy copy;
    CopyHotkeyText(text ? text : "", copy);
    const int width = ops.Length(copy.text);
    if (centre) x -= width / 2;
    if (!bmp) return width;
    if (shadow != -1) {
        ops.Draw(bmp, copy.text, x + 1, y + 1, shadow, background);
        ops.Draw(bmp, copy.text, x, y, color, -1);
    } else {
        ops.Draw(bmp, copy.text, x, y, color, background);
    }
    DrawHotkeyUnderline(bmp, ops, copy, x, y, color);
    return width;
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------

void PollMouseIfNeeded()
{
    if (mouse_needs_poll()) poll_mouse();
}

int PolledMouseX()
{
    PollMouseIfNeeded();
    return mouse_x;
}

int PolledMouseY()
{
    PollMouseIfNeeded();
    return mouse_y;
}

int PolledMouseZ()
{
    PollMouseIfNeeded();
    return mouse_z;
}

int PolledMouseButtons()
{
    PollMouseIfNeeded();
    return mouse_b;
}

}  // namespace

int (*MouseX)() = &PolledMouseX;
int (*MouseY)() = &PolledMouseY;
int (*MouseZ)() = &PolledMouseZ;
int (*MouseButtons)() = &PolledMouseButtons;

void DrawTiled(BITMAP* source, BITMAP* dest, int column, int row, int x, int y, int w, int h, int columns, int rows,
               int thickX, int thickY)
{
    DrawTiledWith(&blit, source, dest, column, row, x, y, w, h, columns, rows, thickX, thickY);
}

void DrawTiledTransparent(BITMAP* source, BITMAP* dest, int column, int row, int x, int y, int w, int h, int columns,
                          int rows, int thickX, int thickY)
{
    DrawTiledWith(&masked_blit, source, dest, column, row, x, y, w, h, columns, rows, thickX, thickY);
}

void Draw3DBox(BITMAP* bmp, int x1, int y1, int x2, int y2, int face, int light, int dark)
{
    const BevelColors mix = MixBevel(bmp, light, dark);
    if (face >= 0) rectfill(bmp, x1, y1, x2, y2, face);
    vline(bmp, x1, y1, y2, mix.m1);
    hline(bmp, x1, y1, x2, mix.m1);
    vline(bmp, x1 + 1, y1 + 1, y2 - 1, light);
    hline(bmp, x1 + 1, y1 + 1, x2 - 1, light);
    vline(bmp, x2 - 1, y1 + 1, y2, mix.m2);
    hline(bmp, x1 + 1, y2 - 1, x2, mix.m2);
    hline(bmp, x1, y2, x2, dark);
    vline(bmp, x2, y1, y2, dark);
}

void Draw3DCircle(BITMAP* bmp, int x, int y, int r, int face, int light, int dark)
{
    const BevelColors mix = MixBevel(bmp, light, dark);
    if (face >= 0) circlefill(bmp, x, y, r, face);
    const int h = r / 2;
    ClipGuard clip(bmp);
    clip.Within(0, 0, x + h, y + h);
    circle(bmp, x, y, r, mix.m1);
    circle(bmp, x, y, r - 1, light);
    clip.Within(x - h, y - h, bmp->w - 1, bmp->h - 1);
    circle(bmp, x, y, r - 1, mix.m2);
    circle(bmp, x, y, r, dark);
}

void DrawCrossGlyph(BITMAP* bmp, int cx, int cy, int size, int color)
{
    const int h = size / 2;
    const int x1 = cx - h, x2 = cx + h, y1 = cy - h, y2 = cy + h;
    line(bmp, x1, y1, x2, y2, color);
    line(bmp, x1, y1 + 1, x2 - 1, y2, color);
    line(bmp, x1 + 1, y1, x2, y2 - 1, color);
    line(bmp, x1, y2, x2, y1, color);
    line(bmp, x1, y2 - 1, x2 - 1, y1, color);
    line(bmp, x1 + 1, y2, x2, y1 + 1, color);
}

void DrawCheckGlyph(BITMAP* bmp, int x, int y, int color)
{
    for (const Segment& s : kCheckStrokes) line(bmp, x + s.x1, y + s.y1, x + s.x2, y + s.y2, color);
}

void DrawArrowGlyph(BITMAP* bmp, int x, int y, int color, int direction)
{
    for (int d = 0; d < kArrowDepth; ++d) {
        const int from = kArrowMiddle - d, to = kArrowMiddle + d;
        const int tipFirst = d;                   // the tip at the arrow's left or top
        const int tipLast = kArrowDepth - 1 - d;  // the tip at its right or bottom
        switch (direction) {
        case ARROW_LEFT: vline(bmp, x + tipFirst, y + from, y + to, color); break;
        case ARROW_RIGHT: vline(bmp, x + tipLast, y + from, y + to, color); break;
        case ARROW_UP: hline(bmp, x + from, y + tipFirst, x + to, color); break;
        case ARROW_DOWN: hline(bmp, x + from, y + tipLast, x + to, color); break;
        default: return;
        }
    }
}

void DrawDottedRect(BITMAP* bmp, int x1, int y1, int x2, int y2, int color)
{
    constexpr int kDotStep = 2;
    for (int x = x1; x <= x2; x += kDotStep) {
        putpixel(bmp, x, y1, color);
        putpixel(bmp, x, y2, color);
    }
    for (int y = y1; y <= y2; y += kDotStep) {
        putpixel(bmp, x1, y, color);
        putpixel(bmp, x2, y, color);
    }
}

int DrawHotkeyText(BITMAP* bmp, const Font* font, const char* text, int x, int y, int color, int shadow, int background,
                   bool centre)
{
    if (!font) return DrawHotkeyTextRaw(bmp, nullptr, text, x, y, color, shadow, background, centre);
    return DrawHotkeyTextWith(bmp, FontTextOps(*font), text, x, y, color, shadow, background, centre);
}

int FontHeight(const Font* font)
{
    return font ? font->TextHeight() : text_height(::font);
}

int HotkeyTextWidth(const char* text, const Font* font)
{
    return DrawHotkeyText(nullptr, font, text, 0, 0, 0, -1, -1, false);
}

int DrawHotkeyTextRaw(BITMAP* bmp, FONT* face, const char* text, int x, int y, int color, int shadow, int background,
                      bool centre)
{
    return DrawHotkeyTextWith(bmp, AllegroTextOps(face), text, x, y, color, shadow, background, centre);
}

int HotkeyTextWidthRaw(const char* text, FONT* face)
{
    return DrawHotkeyTextRaw(nullptr, face, text, 0, 0, 0, -1, -1, false);
}

void ShowPointer()
{
    pointerShown = true;
    show_mouse(screen);
}

void HidePointer()
{
    pointerShown = false;
    show_mouse(nullptr);
}

void SetTextSmoothing(bool on)
{
    textSmoothing = on;
}

ClipScope::ClipScope(BITMAP* bmp, int x1, int y1, int x2, int y2) : bmp_(bmp)
{
    get_clip_rect(bmp_, &x1_, &y1_, &x2_, &y2_);
    set_clip_rect(bmp_, std::max(x1, x1_), std::max(y1, y1_), std::min(x2, x2_), std::min(y2, y2_));
}

ClipScope::~ClipScope()
{
    set_clip_rect(bmp_, x1_, y1_, x2_, y2_);
}
