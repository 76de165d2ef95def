/*
 * Box is a Label painted on the skin's BOX picture. The constructor runs ApplySkin, which stores
 * the skin's text offsets in d1 and d2 through SetTextPlacement. MsgDraw paints the picture over
 * the whole box, then places the text with TextPenX and d2. Setup keeps whatever alignment the
 * skin gave.
 */
#include "toolkit/widgets/box.h"

#include "toolkit/core/screen_layer.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/paint.h"

Box::Box(const char* text) : Label(text, ALIGN_LEFT)
{
    // The qualified call runs Box's version; an override in a subclass does not run here.
    Box::ApplySkin();
}

void Box::SetTextPlacement(int offsetX, int offsetY, int alignment)
{
    SetD1(offsetX);
    SetD2(offsetY);
    // Box and frame draw every alignment but right and centre at the left.
    if (alignment == ALIGN_RIGHT)
        AlignRight();
    else if (alignment == ALIGN_CENTRE)
        AlignCentre();
    else
        AlignLeft();
}

void Box::Setup(int x, int y, int w, int h, int key, int flags, const char* text)
{
    // An alignment other than 0, 1 and 2 leaves the label's as it is.
    constexpr int kKeepAlignment = -1;
    Label::Setup(x, y, w, h, key, flags, text, kKeepAlignment);
}

void Box::ApplySkin()
{
    Skin* skin = GetSkin();
    // Without a skin, the label keeps its own placement, colours and picture.
    if (!skin) return;
    SetTextPlacement(skin->boxOffX, skin->boxOffY, skin->boxAlignment);
    SetBackColor(skin->boxBackColor);
    TakeTextStyle(TC_BOX);
    SetBitmap(SKIN_BOX);
    SetThickX(skin->thickX[SKIN_BOX]);
    SetThickY(skin->thickY[SKIN_BOX]);
}

int Box::TextPenX(int left, int w, int m) const
{
    switch (GetAlignment()) {
    // Take left 10, width 100, d1 4 and text 30 wide: the pen is at 72, so the text ends 8 pixels
    // (2 * d1) short of the right edge at 110.
    case ALIGN_RIGHT: return left + w - 2 * GetD1() - m;
    case ALIGN_CENTRE: return left + w / 2;
    default: return left + GetD1();
    }
}

void Box::MsgDraw()
{
    BITMAP* canvas = GetCanvas();
    BITMAP* picture = GetBitmap();
    if (!canvas || !picture) return;
    const int state = IsDisabled() ? TS_DISABLED : TS_NORMAL;
    PaintCell(picture, canvas, 0, 0, GetX(), GetY(), GetW(), GetH(), 1, 1, GetThickX(), GetThickY(), true);
    if (const char* text = GetText()) {
        const Font* font = GetFont(state);
        const int x = TextPenX(GetX(), GetW(), HotkeyTextWidth(text, font));
        // IsCentred makes the text centre on x, matching the middle that TextPenX returns.
        DrawHotkeyText(canvas, font, text, x, GetY() + GetD2(), GetTextColor(state), GetShadowColor(state),
                       GetBackColor(), IsCentred());
    }
    ShowSelf(REVEAL_IMMEDIATE, 1);
}
