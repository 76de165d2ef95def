/*
 * A panel tiles its one skin picture, masked, over its whole rectangle and shows itself at once.
 * It then has its dialog redraw the later widgets it painted over.
 */
#include "toolkit/widgets/panel.h"

#include "toolkit/core/screen_layer.h"
#include "toolkit/widgets/paint.h"

Panel::Panel(int bitmapIndex) : panelBitmap(bitmapIndex)
{
    Panel::ApplySkin();
}

void Panel::ApplySkin()
{
    SetBitmap(panelBitmap);
    if (Skin* skin = GetSkin()) {
        SetThickX(skin->thickX[SKIN_PANEL_RAISED]);
        SetThickY(skin->thickY[SKIN_PANEL_RAISED]);
    }
}

void Panel::MsgDraw()
{
    BITMAP* canvas = GetCanvas();
    BITMAP* surface = GetBitmap();
    if (!canvas || !surface) return;
    // A 1 x 1 grid: the whole picture is the one cell.
    PaintCell(surface, canvas, 0, 0, GetX(), GetY(), GetW(), GetH(), 1, 1, GetThickX(), GetThickY(), true);
    ShowSelf(REVEAL_IMMEDIATE, 1);
    RedrawWidgetsAbove(*this, GetX(), GetY(), GetX2(), GetY2());
}

RaisedPanel::RaisedPanel() : Panel(SKIN_PANEL_RAISED) {}
