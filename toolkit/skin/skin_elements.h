#pragma once

#include <allegro.h>

// The skin's elements, each list written once: the bitmap elements, the
// cursors and the interface sounds, in the alphabetical order of their
// data-file object names, which is the order Allegro's data-file tools give
// the objects of a file. The enums and name tables below, the skin's loader,
// the built-in pictures, the art tool, the contact sheet and the build
// (data/skin/CMakeLists.txt reads the names from these lines) all derive
// from the three tables; a program takes the columns it needs by defining
// ELEMENT, CURSOR or SOUND before expanding a table.

// A control draws Disabled when disabled, else Selected when selected or
// pressed, else Focused when it has the focus, else Normal; an element that
// holds the four states stacks their cells in this order.
enum TextState { TS_NORMAL, TS_SELECTED, TS_DISABLED, TS_FOCUSED, TEXT_STATE_COUNT };

// How the controls draw an element: tiled both ways (corners fixed, edges
// and centre tiled), stretched along one axis only (one whole cell across
// the other), or copied as a picture.
enum SkinDrawing { DRAWN_TILED, DRAWN_ALONG_X, DRAWN_ALONG_Y, DRAWN_AS_PICTURE };

// ELEMENT(name, columns, rows, drawn, tile width key, tile height key, built-in painter, built-in width, height)
//
// name: the data-file object name, SKIN_<name> the slot. columns x rows:
// the grid of equal cells the element is cut into, one TextState per row
// unless the element says otherwise. drawn: DRAWN_<drawn>. The tile sizes
// (thickX, thickY) come from KEY(section, key) of the description file, or
// stay automatic (NO_KEY); a vertical progress bar is described as a
// horizontal one. The built-in picture is width x height, drawn by the
// painter of that name in builtin.cpp.
// clang-format off
#define SKIN_BITMAP_TABLE(ELEMENT)                                                                                    \
    ELEMENT(BOX,           1, 1, TILED,      KEY(BOX, thick_x),          KEY(BOX, thick_y),          PaintBox,          12,  18) \
    ELEMENT(BOX_SHADDOW,   1, 1, TILED,      KEY(BOX_SHADDOW, thick_x),  KEY(BOX_SHADDOW, thick_y),  PaintBoxShadow,    12,  12) \
    ELEMENT(BUTTON,        1, 4, TILED,      KEY(BUTTON, thick_x),       KEY(BUTTON, thick_y),       PaintButtonStates, 18,  72) \
    ELEMENT(CHECKBOX,      2, 4, AS_PICTURE, NO_KEY,                     NO_KEY,                     PaintCheckbox,     26,  52) \
    ELEMENT(CLEAR_BACK,    1, 1, TILED,      KEY(CLEAR_BACK, thick_x),   KEY(CLEAR_BACK, thick_y),   PaintClearBack,    12,  12) \
    ELEMENT(HLIST_BUTTON,  1, 4, AS_PICTURE, NO_KEY,                     NO_KEY,                     PaintHlistButton,  18,  80) \
    ELEMENT(HLIST_PANEL,   1, 1, TILED,      KEY(HLIST, thick_x),        KEY(HLIST, thick_y),        PaintPlainRaised,  12,  12) \
    ELEMENT(HSLIDER_BACK,  1, 4, ALONG_X,    KEY(SLIDER, thick_x),       NO_KEY,                     PaintHsliderBack,  18,  88) \
    ELEMENT(HSLIDER_GRIP,  1, 4, AS_PICTURE, NO_KEY,                     NO_KEY,                     PaintButtonStates, 11,  88) \
    ELEMENT(ICONEXIT,      1, 4, AS_PICTURE, NO_KEY,                     NO_KEY,                     PaintIconExit,     15,  56) \
    ELEMENT(ICONMAX,       1, 4, AS_PICTURE, NO_KEY,                     NO_KEY,                     PaintIconMax,      15,  56) \
    ELEMENT(ICONMIN,       1, 4, AS_PICTURE, NO_KEY,                     NO_KEY,                     PaintIconMin,      15,  56) \
    ELEMENT(ICONRESTORE,   1, 4, AS_PICTURE, NO_KEY,                     NO_KEY,                     PaintIconMax,      15,  56) \
    ELEMENT(LIST,          1, 4, TILED,      KEY(LIST, thick_x),         KEY(LIST, thick_y),         PaintList,          6,  24) \
    ELEMENT(MENU_BACK,     1, 1, TILED,      KEY(MENU_BACK, thick_x),    KEY(MENU_BACK, thick_y),    PaintPlainRaised,  12,  12) \
    ELEMENT(MENU_BUTTON,   1, 2, TILED,      KEY(MENU_BUTTON, thick_x),  KEY(MENU_BUTTON, thick_y),  PaintMenuButton,   18,  12) \
    ELEMENT(MENU_ITEM,     1, 7, TILED,      KEY(MENU_ITEM, thick_x),    KEY(MENU_ITEM, thick_y),    PaintMenuItem,     48, 126) \
    ELEMENT(PANEL_GROOVE,  1, 1, TILED,      KEY(PANEL_GROOVE, thick_x), KEY(PANEL_GROOVE, thick_y), PaintPanelGroove,  12,  18) \
    ELEMENT(PANEL_RAISED,  1, 1, TILED,      KEY(PANEL_RAISED, thick_x), KEY(PANEL_RAISED, thick_y), PaintPlainRaised,  12,  12) \
    ELEMENT(PANEL_RIDGE,   1, 1, TILED,      KEY(PANEL_RIDGE, thick_x),  KEY(PANEL_RIDGE, thick_y),  PaintPanelRidge,   12,  18) \
    ELEMENT(PANEL_SUNKEN,  1, 1, TILED,      KEY(PANEL_SUNKEN, thick_x), KEY(PANEL_SUNKEN, thick_y), PaintPanelSunken,  12,  12) \
    ELEMENT(PROGRESSH,     1, 2, TILED,      KEY(HPROGRESS, thick_x),    KEY(HPROGRESS, thick_y),    PaintProgressH,    12,  36) \
    ELEMENT(PROGRESSV,     2, 1, TILED,      KEY(VPROGRESS, thick_y),    KEY(VPROGRESS, thick_x),    PaintProgressV,    36,  12) \
    ELEMENT(RADIO,         2, 4, AS_PICTURE, NO_KEY,                     NO_KEY,                     PaintRadio,        26,  52) \
    ELEMENT(SCROLL_ARROWS, 4, 6, AS_PICTURE, NO_KEY,                     NO_KEY,                     PaintScrollArrows, 64,  96) \
    ELEMENT(SCROLL_HBACK,  1, 4, TILED,      KEY(SCROLLER, thick_x),     NO_KEY,                     PaintFace,         18,  64) \
    ELEMENT(SCROLL_HGRIP,  1, 4, TILED,      NO_KEY,                     NO_KEY,                     PaintScrollGrip,   18,  64) \
    ELEMENT(SCROLL_VBACK,  1, 4, TILED,      NO_KEY,                     KEY(SCROLLER, thick_y),     PaintFace,         16,  64) \
    ELEMENT(SCROLL_VGRIP,  1, 4, TILED,      NO_KEY,                     NO_KEY,                     PaintScrollGrip,   16,  48) \
    ELEMENT(SEPARATORH,    1, 1, ALONG_X,    KEY(SEPARATOR, thick_x),    NO_KEY,                     PaintSeparatorH,   12,   2) \
    ELEMENT(SEPARATORV,    1, 1, ALONG_Y,    NO_KEY,                     KEY(SEPARATOR, thick_y),    PaintSeparatorV,    2,  12) \
    ELEMENT(TAB_BUTTON,    1, 4, TILED,      KEY(TAB_BUTTON, thick_x),   KEY(TAB_BUTTON, thick_y),   PaintTabButton,    18,  72) \
    ELEMENT(TAB_WINDOW,    1, 1, TILED,      KEY(TAB_WINDOW, thick_x),   KEY(TAB_WINDOW, thick_y),   PaintPlainRaised,  12,  12) \
    ELEMENT(VSLIDER_BACK,  1, 4, ALONG_Y,    NO_KEY,                     KEY(SLIDER, thick_y),       PaintVsliderBack,  22,  72) \
    ELEMENT(VSLIDER_GRIP,  1, 4, AS_PICTURE, NO_KEY,                     NO_KEY,                     PaintButtonStates, 22,  44) \
    ELEMENT(WINBOTTOM,     1, 2, ALONG_X,    KEY(WINBOTTOM, thick_x),    NO_KEY,                     PaintWinBottom,    30,   8) \
    ELEMENT(WINDOW,        1, 1, TILED,      KEY(WINDOW, thick_x),       KEY(WINDOW, thick_y),       PaintFace,         30,  30) \
    ELEMENT(WINGRIP,       1, 2, ALONG_X,    KEY(WINGRIP, thick_x),      NO_KEY,                     PaintWinGrip,      30,  36) \
    ELEMENT(WINLEFT,       2, 1, ALONG_Y,    NO_KEY,                     KEY(WINLEFT, thick_y),      PaintWinLeft,       8,  72) \
    ELEMENT(WINRIGHT,      2, 1, ALONG_Y,    NO_KEY,                     KEY(WINRIGHT, thick_y),     PaintWinRight,      8,  72) \
    ELEMENT(WINTEXT,       1, 2, ALONG_X,    KEY(WINTEXT, thick_x),      NO_KEY,                     PaintTransparent,  12,  12) \
    ELEMENT(WINTOP,        1, 2, ALONG_X,    KEY(WINTOP, thick_x),       NO_KEY,                     PaintWinTop,       30,   8)

// CURSOR(name): the slot CURSOR_<name>, the object MOUSE_<name>.
#define SKIN_CURSOR_TABLE(CURSOR) \
    CURSOR(ALTERNATIVE)           \
    CURSOR(CROSSHAIR)             \
    CURSOR(HOURGLASS)             \
    CURSOR(MOVE)                  \
    CURSOR(NORMAL)                \
    CURSOR(SELECT)                \
    CURSOR(SIZE_DIAGONAL1)        \
    CURSOR(SIZE_DIAGONAL2)        \
    CURSOR(SIZE_HORIZONTAL)       \
    CURSOR(SIZE_VERTICAL)         \
    CURSOR(TEXTSELECT)            \
    CURSOR(UNAVAILABLE)

// SOUND(name): the slot and the object SAMPLE_<name>; also the sound events
// of a widget (activate, close, got focus, ...).
#define SKIN_SAMPLE_TABLE(SOUND) \
    SOUND(ACTIVATE)              \
    SOUND(CLOSE)                 \
    SOUND(GOTFOCUS)              \
    SOUND(KEY)                   \
    SOUND(LOSTFOCUS)             \
    SOUND(OPEN)                  \
    SOUND(SCROLL)
// clang-format on

#define SKIN_ELEMENT_SLOT(name, ...) SKIN_##name,
#define SKIN_CURSOR_SLOT(name) CURSOR_##name,
#define SKIN_SAMPLE_SLOT(name) SAMPLE_##name,
enum SkinBitmap { SKIN_BITMAP_TABLE(SKIN_ELEMENT_SLOT) SKIN_BITMAP_COUNT };
enum SkinCursor { SKIN_CURSOR_TABLE(SKIN_CURSOR_SLOT) SKIN_CURSOR_COUNT };
enum SkinSample { SKIN_SAMPLE_TABLE(SKIN_SAMPLE_SLOT) SKIN_SAMPLE_COUNT };
#undef SKIN_ELEMENT_SLOT
#undef SKIN_CURSOR_SLOT
#undef SKIN_SAMPLE_SLOT

// Data-file object names ("BOX", "MOUSE_NORMAL", "SAMPLE_ACTIVATE", ...).
#define SKIN_ELEMENT_NAME(name, ...) #name,
#define SKIN_CURSOR_NAME(name) "MOUSE_" #name,
#define SKIN_SAMPLE_NAME(name) "SAMPLE_" #name,
inline constexpr const char* kSkinBitmapNames[SKIN_BITMAP_COUNT] = {SKIN_BITMAP_TABLE(SKIN_ELEMENT_NAME)};
inline constexpr const char* kSkinCursorNames[SKIN_CURSOR_COUNT] = {SKIN_CURSOR_TABLE(SKIN_CURSOR_NAME)};
inline constexpr const char* kSkinSampleNames[SKIN_SAMPLE_COUNT] = {SKIN_SAMPLE_TABLE(SKIN_SAMPLE_NAME)};
#undef SKIN_ELEMENT_NAME
#undef SKIN_CURSOR_NAME
#undef SKIN_SAMPLE_NAME

// The cell grid of each element and how the controls draw it.
struct SkinCellGrid {
    int columns;
    int rows;
};
#define SKIN_ELEMENT_GRID(name, columns, rows, ...) {columns, rows},
#define SKIN_ELEMENT_DRAWING(name, columns, rows, drawn, ...) DRAWN_##drawn,
inline constexpr SkinCellGrid kSkinBitmapGrids[SKIN_BITMAP_COUNT] = {SKIN_BITMAP_TABLE(SKIN_ELEMENT_GRID)};
inline constexpr SkinDrawing kSkinBitmapDrawing[SKIN_BITMAP_COUNT] = {SKIN_BITMAP_TABLE(SKIN_ELEMENT_DRAWING)};
#undef SKIN_ELEMENT_GRID
#undef SKIN_ELEMENT_DRAWING

// The transparent colour of skin pictures and back buffers.
inline int TransparentColor()
{
    return makecol(255, 0, 255);
}
