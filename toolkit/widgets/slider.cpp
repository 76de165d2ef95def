/*
 * Three widgets, each built on the one before. A separator tiles a line picture and keeps the
 * thickness of that picture. A progress bar paints an empty cell, then a filled cell cut to a
 * percentage of its length. A slider replaces the bar's drawing with a track and a grip placed by
 * value between min and max. Each setter stores its field and marks the widget dirty, and
 * ApplySkin reads the pictures and tile sizes again. A slider's value changes by key (KeyTarget,
 * then Clamp) or by mouse (ValueAt inside the drag loop). Each change goes through ChangeTo, which
 * draws at once, plays a sound and forwards MSG_SCROLL.
 */
#include "toolkit/widgets/slider.h"

#include "toolkit/core/dialog.h"
#include "toolkit/core/screen_layer.h"
#include "toolkit/skin/draw.h"
#include "toolkit/widgets/paint.h"

#include <algorithm>

namespace {

constexpr int kPercent = 100;
// Page Up and Page Down move by this fraction of the range.
constexpr int kPageFraction = 10;
// Grids of the bar and slider pictures: the bar's empty and filled cells
// stacked (horizontal) or side by side (vertical); four state rows.
constexpr int kBarCells = 2;
constexpr int kEmptyCell = 0;
constexpr int kFilledCell = 1;
// One cell row per draw state: DrawState picks the row of track and grip, and one grip cell is
// grip->h / kSliderStates high.
constexpr int kSliderStates = TEXT_STATE_COUNT;
// Bit mask of the left button in MouseButtons().
constexpr int kLeftButton = 1;

bool IsHorizontalArgument(int orientation)
{
    return orientation == ORIENTATION_HORIZONTAL;
}

}  // namespace

// ---- Separator -------------------------------------------------------------

Separator::Separator(int orientation)
{
    Separator::SetOrientation(orientation);
}

void Separator::ApplySkin()
{
    SetBitmap(horizontal ? SKIN_SEPARATORH : SKIN_SEPARATORV);
    Skin* skin = GetSkin();
    if (!skin) return;
    // The tile width comes from the horizontal picture and the tile height from the vertical one,
    // whichever orientation is in use.
    SetThickX(skin->thickX[SKIN_SEPARATORH]);
    SetThickY(skin->thickY[SKIN_SEPARATORV]);
    // The line is as thick as its picture; without one the size stays.
    if (const BITMAP* line = GetBitmap()) {
        if (horizontal && GetH() != line->h) SetH(line->h);
        if (!horizontal && GetW() != line->w) SetW(line->w);
    }
}

void Separator::SetOrientation(int orientation)
{
    horizontal = IsHorizontalArgument(orientation);
    // The qualified call always applies the separator look, even when this runs for a derived
    // widget.
    Separator::ApplySkin();
    MarkDirty();
}

void Separator::Setup(int x, int y, int w, int h, int key, int flags, int orientation)
{
    Widget::Setup(x, y, w, h, key, flags);
    // SetOrientation is virtual here, so a progress bar or slider set up through this overload
    // takes its own orientation handling.
    SetOrientation(orientation);
}

void Separator::MsgDraw()
{
    BITMAP* canvas = GetCanvas();
    BITMAP* line = GetBitmap();
    if (!canvas || !line) return;
    // Along the line the picture is tiled, across it drawn whole.
    const int tileW = horizontal ? GetThickX() : line->w;
    const int tileH = horizontal ? line->h : GetThickY();
    // For example, a 200 x 3 horizontal line with thickX 16 is tiled in 16 x 3 pieces along its
    // 200 pixels.
    PaintCell(line, canvas, 0, 0, GetX(), GetY(), GetW(), GetH(), 1, 1, tileW, tileH, true);
    ShowSelf(REVEAL_IMMEDIATE, 1);
}

// ---- ProgressBar -----------------------------------------------------------

ProgressBar::ProgressBar(int value, int orientation) : Separator(orientation)
{
    ProgressBar::SetValue(value);
    // The separator base has already applied the separator look; this call replaces it with the
    // bar's picture and tile sizes.
    ProgressBar::SetOrientation(orientation);
}

void ProgressBar::ApplySkin()
{
    SetBitmap(horizontal ? SKIN_PROGRESSH : SKIN_PROGRESSV);
    Skin* skin = GetSkin();
    if (!skin) return;
    // All four tile sizes are kept, so each orientation draws with its own. SetThickX and
    // SetThickY are not called here.
    thickHX = skin->thickX[SKIN_PROGRESSH];
    thickHY = skin->thickY[SKIN_PROGRESSH];
    thickVX = skin->thickX[SKIN_PROGRESSV];
    thickVY = skin->thickY[SKIN_PROGRESSV];
}

void ProgressBar::SetOrientation(int orientation)
{
    horizontal = IsHorizontalArgument(orientation);
    ProgressBar::ApplySkin();
    MarkDirty();
}

void ProgressBar::SetValue(int newValue)
{
    value = newValue;
    MarkDirty();
}

int ProgressBar::GetValue()
{
    return value;
}

void ProgressBar::Setup(int x, int y, int w, int h, int key, int flags, int newValue, int orientation)
{
    Widget::Setup(x, y, w, h, key, flags);
    SetValue(newValue);
    SetOrientation(orientation);
}

int ProgressBar::FilledLength(int length, int percent)
{
    if (length <= 0 || percent < 0 || percent > kPercent) return 0;
    // The product is taken in long long, so a large length times 100 cannot overflow; for example,
    // length 150 at 40 percent gives 150 * 40 / 100 = 60.
    return static_cast<int>(static_cast<long long>(length) * percent / kPercent);
}

void ProgressBar::MsgDraw()
{
    BITMAP* canvas = GetCanvas();
    if (!canvas) return;
    if (horizontal) {
        DrawHorizontal(canvas);
    } else {
        DrawVertical(canvas);
    }
    ShowSelf(REVEAL_IMMEDIATE, 1);
}

void ProgressBar::DrawHorizontal(BITMAP* canvas)
{
    BITMAP* bar = GetBitmap();
    if (!bar) return;
    // The empty cell covers the whole bar first, then the filled cell covers the left part. A
    // filled width of 0 paints nothing because of the PaintCell guard.
    PaintCell(bar, canvas, 0, kEmptyCell, GetX(), GetY(), GetW(), GetH(), 1, kBarCells, thickHX, thickHY, true);
    const int filled = FilledLength(GetW(), value);
    PaintCell(bar, canvas, 0, kFilledCell, GetX(), GetY(), filled, GetH(), 1, kBarCells, thickHX, thickHY, true);
}

void ProgressBar::DrawVertical(BITMAP* canvas)
{
    BITMAP* bar = GetBitmap();
    if (!bar) return;
    PaintCell(bar, canvas, kEmptyCell, 0, GetX(), GetY(), GetW(), GetH(), kBarCells, 1, thickVX, thickVY, true);
    const int filled = FilledLength(GetH(), value);
    // The fill grows upwards and ends at GetY2(). For example, a bar 80 high at 25 percent fills
    // 20 pixels, starting at GetY2() - 20.
    PaintCell(bar, canvas, kFilledCell, 0, GetX(), GetY2() - filled, GetW(), filled, kBarCells, 1, thickVX, thickVY,
              true);
}

// ---- Slider ----------------------------------------------------------------

Slider::Slider(int minValue, int maxValue, int value, int orientation) : ProgressBar(value, orientation)
{
    Slider::SetRange(minValue, maxValue);
    SetWantsFocus(true);
    horizontal = IsHorizontalArgument(orientation);
    Slider::ApplySkin();
}

void Slider::ApplySkin()
{
    // horizontal holds 1 or 0, which equal ORIENTATION_HORIZONTAL and ORIENTATION_VERTICAL, so
    // this picks the track and grip of the current orientation again.
    SetOrientation(horizontal);
    Skin* skin = GetSkin();
    if (!skin) return;
    // The tile length along the slider comes from the horizontal track for X and from the vertical
    // track for Y. Drawing uses GetThickX for a horizontal slider and GetThickY for a vertical
    // one.
    SetThickX(skin->thickX[SKIN_HSLIDER_BACK]);
    SetThickY(skin->thickY[SKIN_VSLIDER_BACK]);
    // Each sample slot is given the sample of the same number.
    for (int event : {SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_SCROLL}) SetSample(event, event);
}

void Slider::SetOrientation(int orientation)
{
    horizontal = IsHorizontalArgument(orientation);
    if (horizontal) {
        // Only the track and grip indices change here; the tile sizes stay as ApplySkin last read
        // them.
        SetBitmaps(SKIN_HSLIDER_BACK, SKIN_HSLIDER_GRIP);
    } else {
        SetBitmaps(SKIN_VSLIDER_BACK, SKIN_VSLIDER_GRIP);
    }
}

void Slider::SetMin(int newMin)
{
    min = newMin;
    MarkDirty();
}

void Slider::SetMax(int newMax)
{
    max = newMax;
    MarkDirty();
}

void Slider::SetRange(int minValue, int maxValue)
{
    SetMin(minValue);
    SetMax(maxValue);
}

void Slider::SetBitmaps(int back, int grip)
{
    backBitmap = back;
    gripBitmap = grip;
    MarkDirty();
}

void Slider::Setup(int x, int y, int w, int h, int key, int flags, int minValue, int maxValue, int newValue,
                   int orientation)
{
    // ProgressBar::Setup calls the virtual SetValue and SetOrientation, so the slider's own track
    // and grip are chosen; the range is set last.
    ProgressBar::Setup(x, y, w, h, key, flags, newValue, orientation);
    SetRange(minValue, maxValue);
}

int Slider::DrawState() const
{
    if (IsSelected()) return TS_SELECTED;
    if (IsDisabled()) return TS_DISABLED;
    if (HasFocus()) return TS_FOCUSED;
    return TS_NORMAL;
}

int Slider::Clamp(long long v) const
{
    // The bounds are the lower and the higher of min and max, so a reversed range clamps the same
    // way: min 10, max 0 and v 15 give 10.
    return static_cast<int>(std::clamp<long long>(v, Lowest(), Highest()));
}

int Slider::GripOffset(int length, int gripLength) const
{
    const long long travel = static_cast<long long>(length) - gripLength;
    const long long span = static_cast<long long>(Highest()) - Lowest();
    // A grip as long as the track (travel <= 0) also stays at the start. The value is clamped
    // first, so the grip never leaves the track.
    if (travel <= 0 || span <= 0) return 0;
    // For example, length 200, grip 20, range 0..100 and value 50 give travel 180, span 100 and
    // offset 50 * 180 / 100 = 90.
    return static_cast<int>((Clamp(value) - static_cast<long long>(Lowest())) * travel / span);
}

BITMAP* Slider::SkinPicture(int index)
{
    Skin* skin = GetSkin();
    return skin ? skin->GetBitmap(index) : nullptr;
}

int Slider::GripLength()
{
    const BITMAP* grip = SkinPicture(gripBitmap);
    if (!grip) return 0;
    // A horizontal grip is its full width. A vertical grip is one state cell's height, because the
    // cells are stacked top to bottom.
    return horizontal ? grip->w : grip->h / kSliderStates;
}

void Slider::DrawHorizontal(BITMAP* canvas)
{
    DrawSliderHorizontal(canvas);
}

void Slider::DrawVertical(BITMAP* canvas)
{
    DrawSliderVertical(canvas);
}

void Slider::DrawSliderHorizontal(BITMAP* canvas)
{
    Skin* skin = GetSkin();
    BITMAP* track = SkinPicture(backBitmap);
    BITMAP* grip = SkinPicture(gripBitmap);
    if (!track || !grip) return;
    // The slider is as high as the taller of one track cell and one grip cell.
    const int height = std::max(track->h, grip->h) / kSliderStates;
    // Setting the height here makes it follow the skin at every draw, whatever Setup gave.
    if (GetH() != height) SetH(height);
    const int state = DrawState();
    PaintCell(track, canvas, 0, state, GetX(), GetY(), GetW(), GetH(), 1, kSliderStates, GetThickX(),
              track->h / kSliderStates, false);
    // skin is not null here, because both pictures came from it.
    if (skin->dottedRect && HasFocus())
        DrawDottedRect(canvas, GetX(), GetY(), GetX2() - 1, GetY2() - 1, skin->fontface);
    const int gw = grip->w;
    const int gh = grip->h / kSliderStates;
    // The grip cell in the same state row is centred across the track and moved along it by
    // GripOffset; masked_blit skips the mask colour.
    masked_blit(grip, canvas, 0, state * gh, GetX() + GripOffset(GetW(), gw), GetY() + (GetH() - gh) / 2, gw, gh);
}

void Slider::DrawSliderVertical(BITMAP* canvas)
{
    Skin* skin = GetSkin();
    BITMAP* track = SkinPicture(backBitmap);
    BITMAP* grip = SkinPicture(gripBitmap);
    if (!track || !grip) return;
    // Unlike the horizontal case, the widths are not divided by the state count, because the cells
    // stack in height.
    const int width = std::max(track->w, grip->w);
    if (GetW() != width) SetW(width);
    const int state = DrawState();
    // Track tiles keep the full track width across the slider and GetThickY along it.
    PaintCell(track, canvas, 0, state, GetX(), GetY(), GetW(), GetH(), 1, kSliderStates, track->w, GetThickY(), false);
    if (skin->dottedRect && HasFocus())
        DrawDottedRect(canvas, GetX(), GetY(), GetX2() - 1, GetY2() - 1, skin->fontface);
    const int gw = grip->w;
    const int gh = grip->h / kSliderStates;
    masked_blit(grip, canvas, 0, state * gh, GetX() + (GetW() - gw) / 2, GetY() + GripOffset(GetH(), gh), gw, gh);
}

bool Slider::MsgWantFocus()
{
    return true;
}

bool Slider::KeyTarget(int scan, long long* target) const
{
    // A tenth of the span, rounded towards zero: range 0..25 gives 2. A span under 10 gives 0, so
    // Page Up and Page Down then do not move the grip.
    const long long step = (static_cast<long long>(Highest()) - Lowest()) / kPageFraction;
    // Along the slider's axis: towards the maximum is +1, towards the minimum -1.
    const int forward = horizontal ? KEY_RIGHT : KEY_DOWN;
    const int backward = horizontal ? KEY_LEFT : KEY_UP;
    // Page Up raises a horizontal slider and lifts the grip of a vertical one.
    const long long pageUp = horizontal ? step : -step;
    if (scan == forward) {
        *target = static_cast<long long>(value) + 1;
    } else if (scan == backward) {
        *target = static_cast<long long>(value) - 1;
    } else if (scan == KEY_HOME) {
        *target = Lowest();
    } else if (scan == KEY_END) {
        *target = Highest();
    } else if (scan == KEY_PGUP) {
        *target = value + pageUp;
    } else if (scan == KEY_PGDN) {
        *target = value - pageUp;
    } else {
        // Other keys are left to the widget's own key handling through MsgChar.
        return false;
    }
    return true;
}

bool Slider::MsgChar(int c)
{
    // A disabled slider keeps the focus it had, but takes no keys.
    long long target = 0;
    // The scan code is taken from the bits above the low eight of c.
    if (IsDisabled() || !KeyTarget(c >> 8, &target)) return Widget::MsgChar(c);
    // Targets past either end are clamped, so on a reversed range Home still lands on the lower
    // value. When the value does not change, no sound plays and no message is sent.
    const int next = Clamp(target);
    if (next != value) ChangeTo(next);
    // Empties the keyboard buffer, dropping any presses that queued while the change was drawn.
    clear_keybuf();
    return true;
}

void Slider::ChangeTo(int newValue)
{
    SetValue(newValue);
    // The grip is on screen before the dialog is told of the change.
    DrawNow();
    PlaySample(SAMPLE_SCROLL);
    Forward(MSG_SCROLL, newValue);
}

bool Slider::ValueAt(int p, int* result)
{
    const int start = horizontal ? GetX() : GetY();
    const int length = horizontal ? GetW() : GetH();
    const int half = GripLength() / 2;
    // The grip's centre runs from lo to hi; the half grips at both ends of
    // the track stand for the minimum and the maximum.
    const long long lo = static_cast<long long>(start) + half;
    const long long hi = static_cast<long long>(start) + length - half;
    const long long end = static_cast<long long>(start) + length;
    long long v;
    // A press within the first half grip's length of the track gives the minimum. One from hi up
    // to the end gives the maximum.
    if (start <= p && p < lo && p < end) {
        v = Lowest();
    } else if (p < hi || p >= end) {
        // Outside the slider the proportion runs on past the ends, where the
        // values fall outside the range and are refused.
        if (hi <= lo) return false;
        // For example: track at 0, length 200, grip 20, range 0..100, so lo 10 and hi 190. A press
        // at p 100 gives 100 * 90 / 180 = 50. A press at p -20 gives 100 * -30 / 180 = -16, which
        // is refused. A press at p 250 gives 133, which is also refused.
        v = (static_cast<long long>(Highest()) - Lowest()) * (p - lo) / (hi - lo) + Lowest();
    } else {
        v = Highest();
    }
    if (v < Lowest() || v > Highest()) return false;
    *result = static_cast<int>(v);
    return true;
}

void Slider::MsgLPress()
{
    Dialog* parent = GetParent();
    if (!parent) return;
    // The current value is the starting point, so a press where the grip already is sends nothing.
    int remembered = value;
    // Selected for the drag, so DrawState draws the selected row meanwhile.
    Select();
    DrawNow();
    do {
        parent->Idle();
        // Subtracting the dialog's origin puts the mouse in the same coordinates as GetX() and
        // GetY().
        const int p = horizontal ? MouseX() - parent->GetX() : MouseY() - parent->GetY();
        int v = 0;
        // Only real changes go through ChangeTo, so holding the mouse still sends no repeated
        // MSG_SCROLL.
        if (ValueAt(p, &v) && v != remembered) {
            ChangeTo(v);
            remembered = v;
        }
    } while (MouseButtons() & kLeftButton);
    Deselect();
    DrawNow();
}
