#include "cells.h"

#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <algorithm>

namespace contactsheet {

namespace {

// How the controls draw an element: tiled both ways, stretched along one
// axis only (one full cell across the other), or copied as it is.
enum Rule { kTiled, kAlongX, kAlongY, kPicture };

// How the controls draw each element, in element order.
constexpr Rule kRules[SKIN_BITMAP_COUNT] = {
    kTiled,   kTiled,   kTiled,   kPicture,  // BOX .. CHECKBOX
    kTiled,   kPicture, kTiled,   kAlongX,   // CLEAR_BACK .. HSLIDER_BACK
    kPicture, kPicture, kPicture, kPicture,  // HSLIDER_GRIP .. ICONMIN
    kPicture, kTiled,   kTiled,   kTiled,    // ICONRESTORE .. MENU_BUTTON
    kTiled,   kTiled,   kTiled,   kTiled,    // MENU_ITEM .. PANEL_RIDGE
    kTiled,   kTiled,   kTiled,   kPicture,  // PANEL_SUNKEN .. RADIO
    kPicture, kTiled,   kTiled,   kTiled,    // SCROLL_ARROWS .. SCROLL_VBACK
    kTiled,   kAlongX,  kAlongY,  kTiled,    // SCROLL_VGRIP .. TAB_BUTTON
    kTiled,   kAlongY,  kPicture, kAlongX,   // TAB_WINDOW .. WINBOTTOM
    kTiled,   kAlongX,  kAlongY,  kAlongY,   // WINDOW .. WINRIGHT
    kAlongX,  kAlongX,                       // WINTEXT, WINTOP
};

// The cell grid the toolkit cuts an element into, and how it is drawn.
struct Layout {
    int columns;
    int rows;
    Rule rule;
};
constexpr Layout LayoutOf(int element)
{
    return {kSkinBitmapGrids[element].columns, kSkinBitmapGrids[element].rows, kRules[element]};
}

constexpr int kNameWidth = 130;
constexpr int kMaxCells = 8;  // more cells than this are not shown
constexpr int kCellGap = 10;
constexpr int kSizeGap = 4;
constexpr int kSideGap = 24;
constexpr int kBandGap = 8;
constexpr int kMinLong = 40;
constexpr int kMaxLong = 72;
constexpr int kMaxTall = 96;
constexpr int kZoom = 2;
constexpr int kSidePadding = 6;
constexpr int kRenderings = 3;

struct Size {
    int w;
    int h;
};

// The sizes one cell is shown at (unused ones are 0 x 0).
struct Renderings {
    Size sizes[kRenderings];
    int Width() const { return std::max({sizes[0].w, sizes[1].w, sizes[2].w}); }
    int Height() const { return sizes[0].h + sizes[1].h + sizes[2].h + (kRenderings - 1) * kSizeGap; }
};

Size CellSize(const BITMAP* picture, const Layout& layout)
{
    return {picture->w / layout.columns, picture->h / layout.rows};
}

Renderings RenderingsOf(const BITMAP* picture, const Layout& layout)
{
    const Size cell = CellSize(picture, layout);
    const int wide = std::clamp(3 * cell.w, kMinLong, kMaxLong);
    const int tall = std::max(cell.h, std::min(2 * cell.h, kMaxTall));
    switch (layout.rule) {
    case kAlongX: return {{cell, {wide, cell.h}, {0, 0}}};
    case kAlongY: return {{cell, {cell.w, tall}, {0, 0}}};
    case kPicture: return {{cell, {cell.w * kZoom, cell.h * kZoom}, {0, 0}}};
    default: return {{cell, {wide, cell.h}, {wide, tall}}};
    }
}

int ShownCells(const Layout& layout)
{
    return std::min(layout.columns * layout.rows, kMaxCells);
}

int SideWidth()
{
    return kMaxCells * (kMaxLong + kCellGap) + 2 * kSidePadding;
}

// The tile sizes the controls use: the skin's, or a whole cell across the
// axis an element is not stretched along.
void TileSizes(const Skin& skin, int element, Size cell, int& thickX, int& thickY)
{
    thickX = kRules[element] == kAlongY ? cell.w : skin.thickX[element];
    thickY = kRules[element] == kAlongX ? cell.h : skin.thickY[element];
}

void DrawCell(BITMAP* sheet, BITMAP* picture, int element, int column, int row, int x, int y, Size size,
              const Skin& skin)
{
    const Layout layout = LayoutOf(element);
    const Size cell = CellSize(picture, layout);
    if (layout.rule == kPicture) {
        const BitmapPtr frame(create_sub_bitmap(picture, column * cell.w, row * cell.h, cell.w, cell.h));
        if (frame) stretch_sprite(sheet, frame.get(), x, y, size.w, size.h);
        return;
    }
    int thickX = 0, thickY = 0;
    TileSizes(skin, element, cell, thickX, thickY);
    DrawTiledTransparent(picture, sheet, column, row, x, y, size.w, size.h, layout.columns, layout.rows, thickX,
                         thickY);
}

// One element of one skin: its cells side by side, each shown at its sizes
// top to bottom.
void DrawSide(BITMAP* sheet, int x, int y, const Skin& skin, int element, int height)
{
    BITMAP* picture = skin.GetBitmap(element);
    if (!picture) return;
    rectfill(sheet, x, y, x + SideWidth() - 1, y + height - 1, skin.face);
    const Layout layout = LayoutOf(element);
    const Renderings renderings = RenderingsOf(picture, layout);
    for (int i = 0; i < ShownCells(layout); ++i) {
        const int cx = x + kSidePadding + i * (renderings.Width() + kCellGap);
        int cy = y + kSidePadding;
        for (const Size& size : renderings.sizes) {
            if (size.w == 0) continue;
            DrawCell(sheet, picture, element, i % layout.columns, i / layout.columns, cx, cy, size, skin);
            cy += size.h + kSizeGap;
        }
    }
}

int BandHeight(const Skin& skin, const Skin& builtin, int element)
{
    const Layout layout = LayoutOf(element);
    return std::max(RenderingsOf(skin.GetBitmap(element), layout).Height(),
                    RenderingsOf(builtin.GetBitmap(element), layout).Height()) +
           2 * kSidePadding;
}

}  // namespace

int ElementTableWidth()
{
    return kNameWidth + 2 * SideWidth() + kSideGap;
}

int DrawElementTable(BITMAP* sheet, int x, int y, const Skin& skin, const Skin& builtin, const Font& labels)
{
    const int top = y;
    const int ink = makecol(40, 48, 56);
    DrawHotkeyText(sheet, &labels, "default skin", x + kNameWidth, y, ink, -1, -1, false);
    DrawHotkeyText(sheet, &labels, "built-in look", x + kNameWidth + SideWidth() + kSideGap, y, ink, -1, -1, false);
    y += labels.TextHeight() + kBandGap;
    for (int element = 0; element < SKIN_BITMAP_COUNT; ++element) {
        if (!skin.GetBitmap(element) || !builtin.GetBitmap(element)) continue;
        const int height = BandHeight(skin, builtin, element);
        DrawHotkeyText(sheet, &labels, kSkinBitmapNames[element], x, y + kSidePadding, ink, -1, -1, false);
        DrawSide(sheet, x + kNameWidth, y, skin, element, height);
        DrawSide(sheet, x + kNameWidth + SideWidth() + kSideGap, y, builtin, element, height);
        y += height + kBandGap;
    }
    return y - top;
}

}  // namespace contactsheet
