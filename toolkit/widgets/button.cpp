/*
 * ToggleButton is a Label that flips its selection on a key or click. It draws the matching state
 * cell of the skin's BUTTON face tiled across itself, with a centred caption. Button overrides the
 * input so the press shows only while it is held. IconButton instead draws a picture of four
 * stacked state frames, which it owns or borrows through picture.
 */
#include "toolkit/widgets/button.h"

#include "toolkit/core/dialog.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/font.h"
#include "toolkit/skin/skin.h"

namespace {

// The face bitmap holds one cell per TextState, stacked.
constexpr int kFaceColumns = 1;
constexpr int kFaceRows = TEXT_STATE_COUNT;
// A shortcut given to a constructor is one character.
constexpr int kCharMask = 0xFF;
// Icon pictures stack the four state frames.
constexpr int kPictureFrames = TEXT_STATE_COUNT;

}  // namespace

// ------------------------------------------------------------ ToggleButton

ToggleButton::ToggleButton(const char* text, int key, int exitFlag) : Label(text, ALIGN_LEFT)
{
    // Only the low byte counts: an exitFlag of 0x100 leaves the button without exit.
    if (exitFlag & kCharMask)
        SetExit();
    else
        ClearExit();
    // The low byte as a character code: shortcuts 128..255 still match.
    SetKey(key & kCharMask);
    Deselect();
    ToggleButton::ApplySkin();
}

void ToggleButton::ApplySkin()
{
    TakeTextStyle(TC_BUTTON);
    SetBitmap(SKIN_BUTTON);
    if (Skin* skin = GetSkin()) {
        SetThickX(skin->thickX[SKIN_BUTTON]);
        SetThickY(skin->thickY[SKIN_BUTTON]);
    }
    TakeButtonSamples();
}

void ToggleButton::TakeButtonSamples()
{
    SetSample(SAMPLE_GOTFOCUS, SAMPLE_GOTFOCUS);
    SetSample(SAMPLE_LOSTFOCUS, SAMPLE_LOSTFOCUS);
    SetSample(SAMPLE_ACTIVATE, SAMPLE_ACTIVATE);
}

void ToggleButton::Setup(int x, int y, int w, int h, int key, int flags, const char* text)
{
    // Unlike Box, setup here always resets the alignment to left.
    Label::Setup(x, y, w, h, key, flags, text, ALIGN_LEFT);
}

void ToggleButton::Toggle()
{
    if (IsSelected())
        Deselect();
    else
        Select();
}

void ToggleButton::DrawButton(BITMAP* bitmap)
{
    BITMAP* canvas = GetCanvas();
    if (!canvas || !bitmap || GetW() <= 0 || GetH() <= 0) return;
    const ClipScope clip(canvas, GetX(), GetY(), GetX2() - 1, GetY2() - 1);
    const int state = DrawState();
    DrawTiledTransparent(bitmap, canvas, 0, state, GetX(), GetY(), GetW(), GetH(), kFaceColumns, kFaceRows, GetThickX(),
                         GetThickY());
    const Font* font = GetFont(state);
    if (const char* caption = GetText()) {
        // The caption sinks one pixel right and down while pressed.
        const int sink = state == TS_SELECTED ? 1 : 0;
        // At x 10 and width 80, with a caption 40 wide, the caption starts at 29, or at 30 while
        // pressed.
        const int x = GetX() + (GetW() - HotkeyTextWidth(caption, font)) / 2 - 1 + sink;
        const int y = GetY() + (GetH() - FontHeight(font)) / 2 - 1 + sink;
        DrawHotkeyText(canvas, font, caption, x, y, GetTextColor(state), GetShadowColor(state), GetBackColor(), false);
    }
    const Skin* skin = GetSkin();
    // The focus rectangle sits two pixels inside the edges and shows only when the skin asks for
    // it.
    if (skin && skin->dottedRect && HasFocus())
        DrawDottedRect(canvas, GetX() + 2, GetY() + 2, GetX2() - 3, GetY2() - 3, GetTextColor(state));
}

void ToggleButton::MsgDraw()
{
    BITMAP* bitmap = GetBitmap();
    const Skin* skin = GetSkin();
    // The skin supplies the reveal animation, so nothing is drawn without it.
    if (!GetCanvas() || !bitmap || !skin) return;
    DrawButton(bitmap);
    ShowSelf(skin->buttonAnimationType, skin->buttonAnimationLength);
}

void ToggleButton::MsgKey()
{
    if (IsDisabled()) return;
    Toggle();
    DrawNow();
    Activate();
}

void ToggleButton::MsgLPress()
{
    if (IsDisabled()) return;
    Toggle();
    DrawNow();
    IdleWhileLeftButtonHeld();
    // If the button is released away from it, the second toggle undoes the first, so the selection
    // ends where it began and nothing is activated.
    if (MouseOver()) {
        Activate();
    } else {
        Toggle();
        DrawNow();
    }
}

bool ToggleButton::MsgWantFocus()
{
    return true;
}

void ToggleButton::MsgGotFocus()
{
    // The button is redrawn so that the focused face and dotted rectangle appear or go at once.
    MsgDraw();
}

void ToggleButton::MsgLostFocus()
{
    MsgDraw();
}

// ------------------------------------------------------------------ Button

Button::Button(const char* text, int key, int exitFlag) : ToggleButton(text, key, exitFlag) {}

void Button::MsgKey()
{
    if (IsDisabled()) return;
    Select();
    DrawNow();
    // Nothing else runs while the press shows.
    rest(kKeyPressShowMs);
    Deselect();
    DrawNow();
    // Keys typed during the pause are dropped rather than handled afterwards.
    clear_keybuf();
    Activate();
}

void Button::MsgLPress()
{
    if (IsDisabled()) return;
    Select();
    DrawNow();
    IdleWhileLeftButtonHeld();
    Deselect();
    DrawNow();
    // The button is drawn released before this check, and Activate runs only when the mouse is let
    // go over it.
    if (MouseOver()) Activate();
}

// -------------------------------------------------------------- IconButton

IconButton::IconButton() : Button(" ")
{
    // Index -1 means no skin picture, and ApplySkin checks for it before replacing picture.
    SetBitmap(-1);
}

IconButton::IconButton(BITMAP* bitmap) : IconButton()
{
    SetPicture(bitmap);
}

IconButton::IconButton(const char* fileName) : IconButton()
{
    LoadPicture(fileName);
}

IconButton::IconButton(int skinBitmapIndex) : IconButton()
{
    UseSkinBitmap(skinBitmapIndex);
}

void IconButton::TakePicture(BITMAP* bitmap, bool owned)
{
    if (owned)
        picture.Own(bitmap);
    else
        picture.Borrow(bitmap);
    FitToPicture();
}

void IconButton::FitToPicture()
{
    // A frame is a quarter of the height: a 32 by 128 picture gives a 32 by 32 button.
    if (picture)
        SetSize(picture->w, picture->h / kPictureFrames);
    else
        SetSize(0, 0);
}

void IconButton::SetFrame3d(int flag)
{
    // The low byte decides, as it does for the exit flag, so 0x100 turns the frame off.
    frame3d = (flag & kCharMask) != 0;
    MarkDirty();
}

void IconButton::SetTransparent(int flag)
{
    transparent = (flag & kCharMask) != 0;
    MarkDirty();
}

void IconButton::SetPicture(BITMAP* bitmap)
{
    picture.Clear();
    // Clearing the skin index keeps a later ApplySkin from swapping this picture out.
    SetBitmap(-1);
    TakePicture(bitmap, false);
}

void IconButton::LoadPicture(const char* fileName)
{
    // A missing file keeps the current picture and size.
    if (!FileExists(fileName)) return;
    picture.Clear();
    SetBitmap(-1);
    TakePicture(LoadPictureFile(fileName).release(), true);
}

void IconButton::UseSkinBitmap(int index)
{
    picture.Clear();
    SetBitmap(index);
    const Skin* skin = GetSkin();
    // Without a skin, the picture is null and the button shrinks to 0 by 0.
    TakePicture(skin ? skin->GetBitmap(index) : nullptr, false);
}

void IconButton::Setup(int x, int y, int w, int h, int key, int flags, BITMAP* bitmap, int frame3dFlag)
{
    Widget::Setup(x, y, w, h, key, flags);
    // SetPicture resizes the button to the picture, which replaces the w and h just given.
    SetPicture(bitmap);
    SetFrame3d(frame3dFlag);
}

void IconButton::Setup(int x, int y, int w, int h, int key, int flags, const char* fileName, int frame3dFlag)
{
    Widget::Setup(x, y, w, h, key, flags);
    LoadPicture(fileName);
    SetFrame3d(frame3dFlag);
}

void IconButton::Setup(int x, int y, int w, int h, int key, int flags, int skinBitmapIndex, int frame3dFlag)
{
    Widget::Setup(x, y, w, h, key, flags);
    // Only the index is stored: picture and size stay as they were until ApplySkin takes the
    // skin's picture.
    SetBitmap(skinBitmapIndex);
    SetFrame3d(frame3dFlag);
}

void IconButton::ApplySkin()
{
    TakeTextStyle(TC_BUTTON);
    const Skin* skin = GetSkin();
    // Pictures set directly or loaded from a file have index -1, so they stay.
    if (skin && GetBitmapIndex() >= 0) TakePicture(skin->GetBitmap(GetBitmapIndex()), false);
    TakeButtonSamples();
}

void IconButton::MsgDraw()
{
    BITMAP* canvas = GetCanvas();
    if (!canvas || !picture || GetW() <= 0 || GetH() <= 0) return;
    // Pressed shows before disabled here, unlike the skinned face.
    int state = TS_NORMAL;
    if (IsSelected())
        state = TS_SELECTED;
    else if (IsDisabled())
        state = TS_DISABLED;
    else if (HasFocus())
        state = TS_FOCUSED;
    const int x = GetX(), y = GetY(), w = GetW(), h = GetH();
    if (transparent)
        masked_blit(picture, canvas, 0, state * h, x, y, w, h);
    else
        blit(picture, canvas, 0, state * h, x, y, w, h);
    const Skin* skin = GetSkin();
    if (frame3d && skin) {
        // Normal and disabled draw both edges in the face colour, while pressed and focused draw
        // them in the two shadow colours, swapped between the two states.
        int light = skin->face, dark = skin->face;
        if (state == TS_SELECTED) {
            light = skin->shad2;
            dark = skin->shad1;
        } else if (state == TS_FOCUSED) {
            light = skin->shad1;
            dark = skin->shad2;
        }
        Draw3DBox(canvas, x, y, x + w - 1, y + h - 1, -1, light, dark);
    }
    if (skin) ShowSelf(skin->buttonAnimationType, skin->buttonAnimationLength);
}
