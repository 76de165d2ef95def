/*
 * Gives a skin its default bitmaps. BuildBuiltinBitmaps first clears the skin's bitmaps. It then
 * takes one Palette from the skin's colours, and for each entry of kElements creates a bitmap of
 * the listed size, paints it with the entry's painter and passes it to the skin at the entry's
 * index. Most painters lay out one cell per state, in rows or columns in the order of kStates,
 * with bevels drawn by Draw3DBox through Raised or Sunken. Several painters let later shapes cover
 * earlier ones, so the order of their drawing calls matters.
 */
#include "toolkit/skin/builtin.h"

#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>

// The built-in look: every skin element drawn from the skin's colours with
// plain bevels, in the cell layout the controls expect of any skin.

namespace {

// Used as the face of boxes drawn onto a bitmap already cleared, the slider tracks and the menu
// button.
constexpr int kNoFill = -1;

// The colours the pictures are drawn with.
struct Palette {
    // Copied from the skin's colours of the same names.
    int face, fontface, shad1, shad2, disable, select, deselect, focus, sunken, back;
    int black, transparent;
};

// Taken once per build, so every picture uses the skin's colours as they are when
// BuildBuiltinBitmaps runs. Black comes from makecol, in the current colour depth.
Palette PaletteOf(const Skin& skin)
{
    return {skin.face,     skin.fontface, skin.shad1,  skin.shad2, skin.disable,     skin.select,
            skin.deselect, skin.focus,    skin.sunken, skin.back,  makecol(0, 0, 0), TransparentColor()};
}

// Fill and bevel of a box: light/dark raised, dark/light sunken.
struct BoxStyle {
    // Raised and Sunken differ only in which of shad1 and shad2 is the light edge and which is the
    // dark one.
    int face, light, dark;
};

void Box(BITMAP* bmp, int x1, int y1, int x2, int y2, const BoxStyle& s)
{
    Draw3DBox(bmp, x1, y1, x2, y2, s.face, s.light, s.dark);
}

BoxStyle Raised(const Palette& p, int face)
{
    return {face, p.shad1, p.shad2};
}
BoxStyle Sunken(const Palette& p, int face)
{
    return {face, p.shad2, p.shad1};
}

// The four state rows of ButtonStates, ScrollGripStates and IconStates come in this order.
constexpr int kStates = TEXT_STATE_COUNT;  // rows or columns: Normal, Selected, Disabled, Focused

// A column of four state boxes, each the bitmap's width and a quarter of its height.
void StateBoxes(BITMAP* bmp, const BoxStyle (&styles)[kStates])
{
    // Integer division, so for the 72-high button each row is 18 lines. A height not divisible by
    // kStates leaves its last lines unpainted.
    const int rowHeight = bmp->h / kStates;
    for (int r = 0; r < kStates; ++r) Box(bmp, 0, r * rowHeight, bmp->w - 1, (r + 1) * rowHeight - 1, styles[r]);
}

// Push buttons and slider grips: pressed when selected, focus-coloured when focused.
void ButtonStates(BITMAP* bmp, const Palette& p)
{
    // One style per state in row order; the Disabled row is raised in the plain face colour.
    const BoxStyle styles[kStates] = {Raised(p, p.deselect), Sunken(p, p.select), Raised(p, p.face),
                                      Raised(p, p.focus)};
    StateBoxes(bmp, styles);
}

// Scroll bar grips: flat when disabled, raised in the select colour when focused.
void ScrollGripStates(BITMAP* bmp, const Palette& p)
{
    // The Disabled grip gets shad2 on both edges, so it looks neither raised nor sunken.
    const BoxStyle styles[kStates] = {
        Raised(p, p.deselect), Sunken(p, p.select), {p.face, p.shad2, p.shad2}, Raised(p, p.select)};
    StateBoxes(bmp, styles);
}

// The title-bar icons: a plain button, pressed when selected.
constexpr int kIconRow = 14;

// Icons are 56 high, so StateBoxes gives rows of 14, the kIconRow step the glyph loops use.
void IconStates(BITMAP* bmp, const Palette& p)
{
    const BoxStyle styles[kStates] = {Raised(p, p.face), Sunken(p, p.face), Raised(p, p.face), Raised(p, p.face)};
    StateBoxes(bmp, styles);
}

int GlyphColor(const Palette& p, int row)
{
    // Only the Disabled row changes colour; Selected and Focused keep fontface.
    return row == TS_DISABLED ? p.disable : p.fontface;
}

// CHECKBOX and RADIO: the Selected and Focused rows repeat the Normal row.
constexpr int kToggleRow = 13;
// Two toggle rows of 13 below the top, 2 × 13.
constexpr int kToggleDisabledY = 26;

void CopyNormalRowToSelectedAndFocused(BITMAP* bmp)
{
    // Copies the finished Normal row (y 0 to 12) to y 13 and to y 39. It must run after the Normal
    // and Disabled rows are drawn.
    blit(bmp, bmp, 0, 0, 0, kToggleRow, bmp->w, kToggleRow);
    blit(bmp, bmp, 0, 0, 0, kToggleRow * 3, bmp->w, kToggleRow);
}

// The window border pieces hold two cells (active, inactive); each of two
// overlapping, clipped boxes gives one cell its bevel.
void TwoBoxes(BITMAP* bmp, const Palette& p, int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2, int by2)
{
    // B is drawn after A and covers their overlap. Corners placed off the bitmap, such as −2 or 31
    // on a width of 30, clip away those edges, so each cell keeps only the bevels that fall inside
    // it.
    Box(bmp, ax1, ay1, ax2, ay2, Raised(p, p.face));
    Box(bmp, bx1, by1, bx2, by2, Raised(p, p.face));
}

// ---------------------------------------------------------------------------
// The elements, one painter each
// ---------------------------------------------------------------------------

void PaintBox(BITMAP* bmp, const Palette& p)
{
    clear_to_color(bmp, p.face);
    // The outlines are one pixel apart; the shad2 outline, drawn second, covers the shad1 one
    // where they cross.
    rect(bmp, 3, 5, 9, 16, p.shad1);
    rect(bmp, 2, 4, 8, 15, p.shad2);
}

void PaintBoxShadow(BITMAP* bmp, const Palette& p)
{
    clear_to_color(bmp, p.face);
    Box(bmp, 0, 0, 10, 10, Raised(p, p.face));
    // A black line along the bottom (y 11) and along the right (x 11) of the 12×12 bitmap, below
    // and right of the raised box 0..10.
    hline(bmp, 1, 11, 11, p.black);
    vline(bmp, 11, 1, 11, p.black);
}

void PaintButton(BITMAP* bmp, const Palette& p)
{
    ButtonStates(bmp, p);
}

void PaintCheckbox(BITMAP* bmp, const Palette& p)
{
    constexpr int kCrossSize = 6;
    const BoxStyle normal = Sunken(p, p.sunken);
    // Left column (x 0 to 12) unchecked, right column (x 13 to 25) checked, with the cross centred
    // at (19, 6).
    Box(bmp, 0, 0, 12, 12, normal);
    Box(bmp, 13, 0, 25, 12, normal);
    DrawCrossGlyph(bmp, 19, 6, kCrossSize, p.fontface);
    const BoxStyle disabled = {p.shad1, p.shad2, p.shad1};
    // The Disabled row starts at y 26 and is filled with shad1 in place of the sunken colour.
    Box(bmp, 0, kToggleDisabledY, 12, 38, disabled);
    Box(bmp, 13, kToggleDisabledY, 25, 38, disabled);
    DrawCrossGlyph(bmp, 19, 32, kCrossSize, p.disable);
    CopyNormalRowToSelectedAndFocused(bmp);
}

void PaintClearBack(BITMAP* bmp, const Palette& p)
{
    clear_to_color(bmp, p.back);
}

void PaintHlistButton(BITMAP* bmp, const Palette& p)
{
    constexpr int kRow = 20;
    clear_to_color(bmp, p.transparent);
    // Rows of 20 in the 80-high bitmap, with each arrow at y 9 + 20 × row.
    for (int r = 0; r < kStates; ++r) DrawArrowGlyph(bmp, 4, 9 + r * kRow, GlyphColor(p, r), ARROW_DOWN);
}

void PaintPlainRaised(BITMAP* bmp, const Palette& p)
{
    Box(bmp, 0, 0, bmp->w - 1, bmp->h - 1, Raised(p, p.face));
}

void PaintHsliderBack(BITMAP* bmp, const Palette& p)
{
    constexpr int kRow = 22;
    clear_to_color(bmp, p.face);
    // Rows of 22 in the 88-high bitmap; each track is the bevel alone, y 9 to 12 of its row.
    for (int r = 0; r < kStates; ++r) Box(bmp, 0, 9 + r * kRow, 17, 12 + r * kRow, Sunken(p, kNoFill));
}

void PaintHsliderGrip(BITMAP* bmp, const Palette& p)
{
    ButtonStates(bmp, p);
}

void PaintIconExit(BITMAP* bmp, const Palette& p)
{
    constexpr int kCrossSize = 6;
    IconStates(bmp, p);
    // Crosses centred at x 7, y 7 + 14 × row in the 15-wide icon.
    for (int r = 0; r < kStates; ++r) DrawCrossGlyph(bmp, 7, 7 + r * kIconRow, kCrossSize, GlyphColor(p, r));
}

// A window outline with its thick title edge: maximise and restore.
void PaintIconMax(BITMAP* bmp, const Palette& p)
{
    IconStates(bmp, p);
    for (int r = 0; r < kStates; ++r) {
        const int y0 = r * kIconRow;
        rect(bmp, 3, y0 + 3, 10, y0 + 10, GlyphColor(p, r));
        // A second line just under the top of the outline makes the title edge two pixels thick.
        hline(bmp, 3, y0 + 4, 10, GlyphColor(p, r));
    }
}

void PaintIconMin(BITMAP* bmp, const Palette& p)
{
    IconStates(bmp, p);
    for (int r = 0; r < kStates; ++r) {
        const int y0 = r * kIconRow;
        // A two-line bar at the bottom of each outline's space, y 9 to 10 of the row.
        rect(bmp, 3, y0 + 9, 10, y0 + 10, GlyphColor(p, r));
    }
}

void PaintList(BITMAP* bmp, const Palette& p)
{
    constexpr int kRow = 6;
    // Rows of 6 in the 24-high bitmap. The Normal row is transparent, so the list's own background
    // shows through.
    const int fills[kStates] = {p.transparent, p.select, p.face, p.sunken};
    for (int r = 0; r < kStates; ++r) rectfill(bmp, 0, r * kRow, bmp->w - 1, (r + 1) * kRow - 1, fills[r]);
}

void PaintMenuButton(BITMAP* bmp, const Palette& p)
{
    clear_to_color(bmp, p.transparent);
    // The bevel covers y 6 to 11 of the 12-high bitmap; the top half stays transparent.
    Box(bmp, 0, 6, 17, 11, Sunken(p, kNoFill));
}

// Rows of 18: plain, plain selected, separator, submenu, submenu selected,
// checked, checked selected.
void PaintMenuItem(BITMAP* bmp, const Palette& p)
{
    // Seven rows of 18 make up the 126-high bitmap; each fill spans x 2 to 45 and 14 lines
    // starting 2 below its row's top.
    clear_to_color(bmp, p.transparent);
    rectfill(bmp, 2, 2, 45, 15, p.face);
    rectfill(bmp, 2, 20, 45, 33, p.select);
    // The separator row (y 36 to 53) holds two lines at y 44 and 45, dark above light.
    hline(bmp, 4, 44, 43, p.shad2);
    hline(bmp, 4, 45, 43, p.shad1);
    rectfill(bmp, 2, 56, 45, 69, p.face);
    rectfill(bmp, 2, 74, 45, 87, p.select);
    rectfill(bmp, 2, 92, 45, 105, p.face);
    rectfill(bmp, 2, 110, 45, 123, p.select);
    DrawArrowGlyph(bmp, 40, 59, p.fontface, ARROW_RIGHT);
    // On selected rows the arrow and the check are drawn in the sunken colour.
    DrawArrowGlyph(bmp, 40, 77, p.sunken, ARROW_RIGHT);
    DrawCheckGlyph(bmp, 5, 95, p.fontface);
    DrawCheckGlyph(bmp, 5, 113, p.sunken);
}

// Groove and ridge: two offset outlines, dark over light or light over dark.
void PaintTwoOutlines(BITMAP* bmp, const Palette& p, int under, int over)
{
    clear_to_color(bmp, p.face);
    // The over outline is drawn second and covers the under one where they cross.
    rect(bmp, 3, 2, 9, 16, under);
    rect(bmp, 2, 1, 8, 15, over);
}

void PaintPanelGroove(BITMAP* bmp, const Palette& p)
{
    PaintTwoOutlines(bmp, p, p.shad2, p.shad1);
}
void PaintPanelRidge(BITMAP* bmp, const Palette& p)
{
    PaintTwoOutlines(bmp, p, p.shad1, p.shad2);
}

void PaintPanelSunken(BITMAP* bmp, const Palette& p)
{
    Box(bmp, 0, 0, 11, 11, Sunken(p, p.sunken));
}

// Trough and bar, one above the other.
void PaintProgressH(BITMAP* bmp, const Palette& p)
{
    clear_to_color(bmp, p.transparent);
    // Trough in y 0 to 17 and bar in y 20 to 33 of the 36-high bitmap; y 18 to 19 and 34 to 35
    // stay transparent.
    Box(bmp, 0, 0, 11, 17, Sunken(p, p.face));
    rectfill(bmp, 2, 20, 10, 33, p.select);
}

// Trough and bar, side by side.
void PaintProgressV(BITMAP* bmp, const Palette& p)
{
    clear_to_color(bmp, p.transparent);
    // The same layout turned sideways: trough in x 0 to 17, bar in x 20 to 34.
    Box(bmp, 0, 0, 17, 11, Sunken(p, p.face));
    rectfill(bmp, 20, 2, 34, 9, p.select);
}

void PaintRadio(BITMAP* bmp, const Palette& p)
{
    constexpr int kRadius = 6;
    constexpr int kDotRadius = 2;
    clear_to_color(bmp, p.face);
    // Circles centred at x 6 and 19 (the columns 0 and 13 of the checkbox). Only the second column
    // gets the dot.
    Draw3DCircle(bmp, 6, 6, kRadius, p.sunken, p.shad2, p.shad1);
    Draw3DCircle(bmp, 19, 6, kRadius, p.sunken, p.shad2, p.shad1);
    circlefill(bmp, 19, 6, kDotRadius, p.fontface);
    // Disabled row at y 32 (26 + 6), with the circles filled in shad1.
    Draw3DCircle(bmp, 6, 32, kRadius, p.shad1, p.shad2, p.shad1);
    Draw3DCircle(bmp, 19, 32, kRadius, p.shad1, p.shad2, p.shad1);
    circlefill(bmp, 19, 32, kDotRadius, p.disable);
    CopyNormalRowToSelectedAndFocused(bmp);
}

// Cells of 16, one column per state: rows 0, 1, 3, 4 are the left, right,
// up and down buttons; rows 2 and 5 hold only a spare down arrow.
BoxStyle ScrollButtonStyle(const Palette& p, int state)
{
    // Focused falls to the default and looks like Normal.
    switch (state) {
    case TS_SELECTED: return Sunken(p, p.deselect);
    case TS_DISABLED: return {p.face, p.shad2, p.shad2};
    default: return Raised(p, p.deselect);
    }
}

void PaintScrollArrows(BITMAP* bmp, const Palette& p)
{
    constexpr int kCell = 16;
    // Button rows at y 0, 16, 48 and 64; rows 2 and 5 get no box.
    constexpr int kButtonRows[] = {0, 1, 3, 4};
    constexpr int kArrowInset = 4;
    clear_to_color(bmp, p.transparent);
    for (int k = 0; k < kStates; ++k) {
        const BoxStyle style = ScrollButtonStyle(p, k);
        // Column k holds state k, 16 pixels wide, so four states fill the 64-wide bitmap.
        for (int row : kButtonRows) Box(bmp, kCell * k, kCell * row, kCell * k + 15, kCell * row + 15, style);
    }
    for (int k = 0; k < kStates; ++k) {
        const int x = kCell * k + kArrowInset;
        const int color = GlyphColor(p, k);
        // The arrows fall in button rows 0, 1, 3 and 4 (y 8, 22, 54, 70), inset 4 from each
        // column's left edge.
        DrawArrowGlyph(bmp, x, 8, color, ARROW_LEFT);
        DrawArrowGlyph(bmp, x, 22, color, ARROW_RIGHT);
        DrawArrowGlyph(bmp, x, 54, color, ARROW_UP);
        DrawArrowGlyph(bmp, x, 70, color, ARROW_DOWN);
    }
    // x 36 is column 2 (32) plus the inset; y 38 lies in row 2 and y 90 in row 5.
    DrawArrowGlyph(bmp, 36, 38, p.fontface, ARROW_DOWN);
    DrawArrowGlyph(bmp, 36, 90, p.disable, ARROW_DOWN);
}

void PaintFace(BITMAP* bmp, const Palette& p)
{
    clear_to_color(bmp, p.face);
}

void PaintScrollGrip(BITMAP* bmp, const Palette& p)
{
    ScrollGripStates(bmp, p);
}

void PaintSeparatorH(BITMAP* bmp, const Palette& p)
{
    // Dark line above light, the full 12 pixels.
    hline(bmp, 0, 0, 11, p.shad2);
    hline(bmp, 0, 1, 11, p.shad1);
}

void PaintSeparatorV(BITMAP* bmp, const Palette& p)
{
    vline(bmp, 0, 0, 11, p.shad2);
    vline(bmp, 1, 0, 11, p.shad1);
}

// Tabs open at the bottom in rows 0 and 2: later boxes cover earlier ones.
void PaintTabButton(BITMAP* bmp, const Palette& p)
{
    const BoxStyle tab = Raised(p, p.face);
    clear_to_color(bmp, p.transparent);
    // Each tab box is 20 high on an 18-line row, so its last two lines fall into the next row and
    // are covered by the next box. The clears at y 16 to 17 and 52 to 53 also make rows 0 and 2
    // transparent at their foot.
    Box(bmp, 0, 0, 17, 19, tab);
    rectfill(bmp, 0, 16, 17, 17, p.transparent);
    Box(bmp, 0, 18, 17, 37, tab);
    Box(bmp, 0, 36, 17, 55, tab);
    rectfill(bmp, 0, 52, 17, 53, p.transparent);
    Box(bmp, 0, 54, 17, 73, tab);
}

void PaintVsliderBack(BITMAP* bmp, const Palette& p)
{
    constexpr int kRow = 18;
    clear_to_color(bmp, p.face);
    // Rows of 18 in the 72-high bitmap; each track is the bevel alone, x 9 to 12.
    for (int r = 0; r < kStates; ++r) Box(bmp, 9, r * kRow, 12, r * kRow + 17, Sunken(p, kNoFill));
}

void PaintVsliderGrip(BITMAP* bmp, const Palette& p)
{
    ButtonStates(bmp, p);
}

void PaintWinBottom(BITMAP* bmp, const Palette& p)
{
    // B (y −2 to 3) is drawn second and covers A's upper half, with its own top edge off the
    // bitmap. This leaves two 4-line cells, y 0 to 3 and 4 to 7.
    TwoBoxes(bmp, p, -2, 0, 31, 7, -2, -2, 31, 3);
}

void PaintWinGrip(BITMAP* bmp, const Palette& p)
{
    // Two 18-line cells, one above the other, flat and with no bevel.
    rectfill(bmp, 0, 0, 29, 17, p.select);
    rectfill(bmp, 0, 18, 29, 35, p.shad2);
}

void PaintWinLeft(BITMAP* bmp, const Palette& p)
{
    // B (x 4 to 10) covers A from x 4, with its right edge beyond the width of 8. This leaves the
    // columns 0 to 3 and 4 to 7.
    TwoBoxes(bmp, p, 0, 0, 7, 71, 4, 0, 10, 71);
}
void PaintWinRight(BITMAP* bmp, const Palette& p)
{
    // B (x −2 to 3) covers A's left half, with its left edge clipped.
    TwoBoxes(bmp, p, 0, 0, 7, 71, -2, 0, 3, 71);
}
void PaintTransparent(BITMAP* bmp, const Palette& p)
{
    clear_to_color(bmp, p.transparent);
}
void PaintWinTop(BITMAP* bmp, const Palette& p)
{
    // B (y 4 to 10) covers A from y 4 and loses its bottom edge past y 7, leaving the cells y 0 to
    // 3 and 4 to 7.
    TwoBoxes(bmp, p, -2, 0, 31, 7, -2, 4, 31, 10);
}

// width and height are the size of the bitmap created; paint must fill it in its cell layout.
struct Element {
    SkinBitmap index;
    int width, height;
    void (*paint)(BITMAP*, const Palette&);
};

// In slot order.
constexpr Element kElements[] = {
    {SKIN_BOX, 12, 18, PaintBox},
    {SKIN_BOX_SHADDOW, 12, 12, PaintBoxShadow},
    {SKIN_BUTTON, 18, 72, PaintButton},
    {SKIN_CHECKBOX, 26, 52, PaintCheckbox},
    {SKIN_CLEAR_BACK, 12, 12, PaintClearBack},
    {SKIN_HLIST_BUTTON, 18, 80, PaintHlistButton},
    {SKIN_HLIST_PANEL, 12, 12, PaintPlainRaised},
    {SKIN_HSLIDER_BACK, 18, 88, PaintHsliderBack},
    {SKIN_HSLIDER_GRIP, 11, 88, PaintHsliderGrip},
    {SKIN_ICONEXIT, 15, 56, PaintIconExit},
    {SKIN_ICONMAX, 15, 56, PaintIconMax},
    {SKIN_ICONMIN, 15, 56, PaintIconMin},
    {SKIN_ICONRESTORE, 15, 56, PaintIconMax},
    {SKIN_LIST, 6, 24, PaintList},
    {SKIN_MENU_BACK, 12, 12, PaintPlainRaised},
    {SKIN_MENU_BUTTON, 18, 12, PaintMenuButton},
    {SKIN_MENU_ITEM, 48, 126, PaintMenuItem},
    {SKIN_PANEL_GROOVE, 12, 18, PaintPanelGroove},
    {SKIN_PANEL_RAISED, 12, 12, PaintPlainRaised},
    {SKIN_PANEL_RIDGE, 12, 18, PaintPanelRidge},
    {SKIN_PANEL_SUNKEN, 12, 12, PaintPanelSunken},
    {SKIN_PROGRESSH, 12, 36, PaintProgressH},
    {SKIN_PROGRESSV, 36, 12, PaintProgressV},
    {SKIN_RADIO, 26, 52, PaintRadio},
    {SKIN_SCROLL_ARROWS, 64, 96, PaintScrollArrows},
    {SKIN_SCROLL_HBACK, 18, 64, PaintFace},
    {SKIN_SCROLL_HGRIP, 18, 64, PaintScrollGrip},
    {SKIN_SCROLL_VBACK, 16, 64, PaintFace},
    {SKIN_SCROLL_VGRIP, 16, 48, PaintScrollGrip},
    {SKIN_SEPARATORH, 12, 2, PaintSeparatorH},
    {SKIN_SEPARATORV, 2, 12, PaintSeparatorV},
    {SKIN_TAB_BUTTON, 18, 72, PaintTabButton},
    {SKIN_TAB_WINDOW, 12, 12, PaintPlainRaised},
    {SKIN_VSLIDER_BACK, 22, 72, PaintVsliderBack},
    {SKIN_VSLIDER_GRIP, 22, 44, PaintVsliderGrip},
    {SKIN_WINBOTTOM, 30, 8, PaintWinBottom},
    {SKIN_WINDOW, 30, 30, PaintFace},
    {SKIN_WINGRIP, 30, 36, PaintWinGrip},
    {SKIN_WINLEFT, 8, 72, PaintWinLeft},
    {SKIN_WINRIGHT, 8, 72, PaintWinRight},
    {SKIN_WINTEXT, 12, 12, PaintTransparent},
    {SKIN_WINTOP, 30, 8, PaintWinTop},
};
// Checks the count only; each entry's own index decides its slot.
static_assert(sizeof kElements / sizeof kElements[0] == SKIN_BITMAP_COUNT, "one picture per skin element");

}  // namespace

Error BuildBuiltinBitmaps(Skin& skin)
{
    // If a bitmap cannot be created part way through, the elements made so far stay with the skin
    // and the later slots stay as ClearBitmaps left them.
    skin.ClearBitmaps();
    const Palette palette = PaletteOf(skin);
    for (const Element& e : kElements) {
        // Created in the current colour depth, the same depth the palette's colours were made for.
        BitmapPtr bmp(create_bitmap(e.width, e.height));
        if (!bmp) return Error::OutOfMemory;
        e.paint(bmp.get(), palette);
        // release empties the BitmapPtr, so it does not destroy the bitmap handed to AdoptBitmap.
        skin.AdoptBitmap(bmp.release(), e.index);
    }
    return Error::None;
}
