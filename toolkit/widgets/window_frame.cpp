/*
 * Draws a window's skinned border, title bar and client background into the window's back buffer,
 * and passes timer, idle and tick messages from the window's loop on to the dialog underneath.
 * Each border piece is composed in a temporary bitmap of its own. PaintBehind first fills it with
 * what lies behind the window, the skin cell is then drawn over it with transparency, and the
 * result is copied to the canvas. MsgDraw paints the client tile, marks the window's other widgets
 * for redrawing, then calls DrawFrame. Piece sizes come from GetFrameSizes, which halves the
 * pictures chosen by SetFrameBitmaps.
 */
#include "toolkit/widgets/window_frame.h"

#include "toolkit/core/dialog.h"
#include "toolkit/runtime/error.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/paint.h"

namespace {

// Border pictures hold two cells: the active look, then the inactive one.
constexpr int kActiveCell = 0;
constexpr int kInactiveCell = 1;
constexpr int kCellCount = 2;
// The title plate reaches a third of the WINTEXT picture's width out on
// either side of the text.
constexpr int kPlateMarginDivisor = 3;

// One piece of a two-cell picture is half its width or height; a missing picture gives 0. For
// example, a WINLEFT picture 12 pixels wide gives L = 6.
int Half(BITMAP* picture, bool width)
{
    constexpr int kHalf = 2;
    if (!picture) return 0;
    return (width ? picture->w : picture->h) / kHalf;
}

}  // namespace

WindowFrame::WindowFrame(const char* text) : Box(text)
{
    WindowFrame::ApplySkin();
}

void WindowFrame::ApplySkin()
{
    Box::ApplySkin();
    SetFrameBitmaps(SKIN_WINLEFT, SKIN_WINRIGHT, SKIN_WINTOP, SKIN_WINBOTTOM, SKIN_WINGRIP, SKIN_WINTEXT, SKIN_WINDOW);
    Skin* skin = GetSkin();
    // Without a skin the tile sizes keep their -1 defaults.
    if (!skin) return;
    topThickX = skin->thickX[SKIN_WINTOP];
    bottomThickX = skin->thickX[SKIN_WINBOTTOM];
    gripThickX = skin->thickX[SKIN_WINGRIP];
    titleThickX = skin->thickX[SKIN_WINTEXT];
    clientThickX = skin->thickX[SKIN_WINDOW];
    leftThickY = skin->thickY[SKIN_WINLEFT];
    rightThickY = skin->thickY[SKIN_WINRIGHT];
    clientThickY = skin->thickY[SKIN_WINDOW];
}

void WindowFrame::UseWindowLook()
{
    Skin* skin = GetSkin();
    if (!skin) return;
    TakeTextStyle(TC_WINDOW);
    SetTextPlacement(skin->winTextX, skin->winTextY, skin->winAlignment);
    SetBackColor(-1);
}

void WindowFrame::SetFrameBitmaps(int left, int right, int top, int bottom, int grip, int title, int window)
{
    leftBitmap = left;
    rightBitmap = right;
    topBitmap = top;
    bottomBitmap = bottom;
    gripBitmap = grip;
    titleBitmap = title;
    SetBitmap(window);
}

void WindowFrame::GetFrameSizes(int* left, int* right, int* top, int* bottom, int* grip)
{
    Skin* skin = GetSkin();
    // With no skin every picture is null, so every size comes out 0.
    auto picture = [skin](int index) { return skin ? skin->GetBitmap(index) : nullptr; };
    *left = Half(picture(leftBitmap), true);
    *right = Half(picture(rightBitmap), true);
    *top = Half(picture(topBitmap), false);
    *bottom = Half(picture(bottomBitmap), false);
    *grip = Half(picture(gripBitmap), false);
}

Dialog* WindowFrame::Underneath() const
{
    const Dialog* window = GetParent();
    // The frame's parent is the window, and the window's parent is the dialog underneath; if
    // either is missing the result is null.
    return window ? window->GetParent() : nullptr;
}

void WindowFrame::Relay(int msg, int arg)
{
    // The flag covers a single message: the first one after SetSkipRelay is dropped and the flag
    // is cleared.
    if (skipRelay) {
        skipRelay = false;
        return;
    }
    Dialog* under = Underneath();
    if (!under) return;
    under->Broadcast(msg, arg);
    // Only a tick also steps the underneath dialog's screen updates, so its animations reach the
    // screen.
    if (msg == MSG_TICK) under->StepUpdate();
}

void WindowFrame::MsgIdle()
{
    Relay(MSG_IDLE, 0);
}

void WindowFrame::MsgTimer(int slot)
{
    Relay(MSG_TIMER, slot);
}

void WindowFrame::MsgTick()
{
    Relay(MSG_TICK, 0);
}

void WindowFrame::MsgDraw()
{
    BITMAP* canvas = GetCanvas();
    Skin* skin = GetSkin();
    if (!canvas || !skin) return;
    // If any one of the seven pictures is missing, nothing is drawn, not even the border.
    for (int index : {leftBitmap, rightBitmap, topBitmap, bottomBitmap, gripBitmap, titleBitmap, clientBitmap})
        if (!skin->GetBitmap(index)) return;
    int l, r, t, b, g;
    GetFrameSizes(&l, &r, &t, &b, &g);
    // With W = 200, L = R = 6, H = 150, T = 10, G = 12 and B = 6, the client area is 188 x 122,
    // starting 22 pixels below the frame's top.
    const int clientW = GetW() - l - r;
    const int clientH = GetH() - t - g - b;
    // A frame smaller than its borders skips the background and the widget redraw, but still draws
    // the border.
    if (clientW > 0 && clientH > 0) {
        DrawTiled(skin->GetBitmap(clientBitmap), canvas, 0, 0, GetX() + l, GetY() + t + g, clientW, clientH, 1, 1,
                  clientThickX, clientThickY);
        RedrawWindowWidgets();
    }
    DrawFrame();
    // A frame redrawn on its own (a new title) reaches the screen too.
    ShowSelf(REVEAL_IMMEDIATE, 1);
}

void WindowFrame::RedrawWindowWidgets()
{
    // The widgets lie on the client background just painted over them: each
    // draws again after the frame, within a full redraw or, when the frame
    // was redrawn on its own (a new title, a new skin), with its next message.
    Dialog* window = GetParent();
    if (!window) return;
    DIALOG* entries = window->GetEntries();
    for (int i = 0; i < window->GetCount(); ++i)
        if (entries[i].dp != this) entries[i].flags |= D_DIRTY;
}

void WindowFrame::DrawFrame()
{
    BITMAP* canvas = GetCanvas();
    Skin* skin = GetSkin();
    if (!canvas || !skin) return;
    for (int index : {leftBitmap, rightBitmap, topBitmap, bottomBitmap, gripBitmap, titleBitmap})
        if (!skin->GetBitmap(index)) return;
    int l, r, t, b, g;
    GetFrameSizes(&l, &r, &t, &b, &g);
    // Border pictures stack the active cell before the inactive one.
    const int cell = IsSelected() ? kActiveCell : kInactiveCell;
    DrawTitleStrip(canvas, cell, l, r, t, g);
    // Horizontal pieces hold their cells in rows (1 column, 2 rows) and vertical ones in columns
    // (2 columns, 1 row). The side pieces are drawn last at full height, so they cover the corners
    // of the strips.
    DrawBorderPiece(canvas, bottomBitmap, 0, cell, 1, kCellCount, l, GetH() - b, GetW() - l - r, b, bottomThickX, b);
    DrawBorderPiece(canvas, leftBitmap, cell, 0, kCellCount, 1, 0, 0, l, GetH(), l, leftThickY);
    DrawBorderPiece(canvas, rightBitmap, cell, 0, kCellCount, 1, GetW() - r, 0, r, GetH(), r, rightThickY);
}

void WindowFrame::PaintBehind(BITMAP* piece, int px, int py) const
{
    // Anything not covered below stays transparent.
    clear_to_color(piece, TransparentColor());
    const Dialog* window = GetParent();
    Dialog* under = Underneath();
    if (!under) return;
    // The piece in the coordinates of the dialog underneath.
    const int ux = window->GetX() + GetX() + px;
    const int uy = window->GetY() + GetY() + py;
    if (BITMAP* buffer = under->GetBuffer()) blit(buffer, piece, ux, uy, 0, 0, piece->w, piece->h);
    // Then the windows stacked between that dialog and this window, the
    // lowest first (the layer list holds the newest first).
    int self = -1;
    // Finds the window's place in the layer list. If it is not there, self stays -1 and every
    // other layer is painted.
    for (int i = 0; i < under->GetLayerCount() && self < 0; ++i)
        if (under->GetLayer(i) == window) self = i;
    // Indices above self are older layers, which lie lower; they are painted from the oldest up.
    for (int i = under->GetLayerCount() - 1; i > self; --i) {
        const Dialog* other = dynamic_cast<const Dialog*>(under->GetLayer(i));
        // Skips layers that are not dialogs, the window itself, and dialogs without a buffer.
        if (!other || other == window || !other->GetBuffer()) continue;
        // A masked blit lets the other window's transparent pixels keep what was already painted
        // there.
        masked_blit(other->GetBuffer(), piece, ux - other->GetX(), uy - other->GetY(), 0, 0, piece->w, piece->h);
    }
}

void WindowFrame::DrawBorderPiece(BITMAP* canvas, int bitmap, int column, int row, int columns, int rows, int px,
                                  int py, int pw, int ph, int thickX, int thickY)
{
    // An empty or negative piece draws nothing and creates no bitmap.
    if (pw <= 0 || ph <= 0) return;
    BitmapPtr piece(Checked(create_bitmap(pw, ph)));
    PaintBehind(piece.get(), px, py);
    DrawTiledTransparent(GetSkin()->GetBitmap(bitmap), piece.get(), column, row, 0, 0, pw, ph, columns, rows, thickX,
                         thickY);
    blit(piece.get(), canvas, 0, 0, GetX() + px, GetY() + py, pw, ph);
}

void WindowFrame::DrawTitleStrip(BITMAP* canvas, int cell, int l, int r, int t, int g)
{
    // The strip runs from x = 0 to W - R and is T + G high; the left border drawn afterwards
    // covers its first L columns.
    const int pw = GetW() - r;
    const int ph = t + g;
    if (pw <= 0 || ph <= 0) return;
    Skin* skin = GetSkin();
    BitmapPtr piece(Checked(create_bitmap(pw, ph)));
    PaintBehind(piece.get(), 0, 0);
    const int across = GetW() - l - r;
    // The top row is tiled between the side borders, and the grip row goes under it.
    PaintCell(skin->GetBitmap(topBitmap), piece.get(), 0, cell, l, 0, across, t, 1, kCellCount, topThickX, t, true);
    PaintCell(skin->GetBitmap(gripBitmap), piece.get(), 0, cell, l, t, across, g, 1, kCellCount, gripThickX, g, true);

    // The title plate follows the text: the longer the title, the wider.
    const char* text = GetText() ? GetText() : "";
    const int state = IsDisabled() ? TS_DISABLED : IsSelected() ? TS_SELECTED : TS_NORMAL;
    const Font* font = GetFont(state);
    const int m = HotkeyTextWidth(text, font);
    const int titleW = skin->GetBitmap(titleBitmap)->w;
    const int tx = TextPenX(0, GetW(), m);
    // The plate reaches a third of the WINTEXT width past each end of the text. For example, with
    // a WINTEXT width of 30, text width m = 60 and centred text at tx = 100, plateX is 100 - 10 -
    // 30 = 60 and plateW is 80 + GetD1().
    const int plateX = tx - titleW / kPlateMarginDivisor - (IsCentred() ? m / 2 : 0);
    const int plateW = m + 2 * titleW / kPlateMarginDivisor + GetD1();
    PaintCell(skin->GetBitmap(titleBitmap), piece.get(), 0, cell, plateX, 0, plateW, ph, 1, kCellCount, titleThickX, ph,
              true);
    // The text sits at tx and GetD2() within the strip, drawn over the plate.
    DrawHotkeyText(piece.get(), font, text, tx, GetD2(), GetTextColor(state), GetShadowColor(state), GetBackColor(),
                   IsCentred());
    blit(piece.get(), canvas, 0, 0, GetX(), GetY(), pw, ph);
}
