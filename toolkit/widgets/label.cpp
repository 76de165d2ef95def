/*
 * Turns numbers into text and back for number controls, and draws a Label as one line of hotkey
 * text placed by its alignment. FormatNumber clamps its field counts and formats through Printed,
 * and TextToInt builds on TextToFloat. A Label keeps its text as an optional string and marks
 * itself dirty when its text or alignment changes. MsgDraw shows the union of its rectangle and
 * the text's, and fills that area when there is a background colour.
 */
#include "toolkit/widgets/label.h"

#include "toolkit/core/screen_layer.h"
#include "toolkit/runtime/text.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/font.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// snprintf into a string of exactly the length it needs.
template <typename... Args>
std::string Printed(const char* format, Args... args)
{
    // A first call with no buffer returns the length the output needs. A negative result (a format
    // error) or zero gives an empty string.
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) return std::string();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, args...);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

std::string FormatNumber(int value, int width)
{
    // For example, value 7 with width 3 gives "007", and width -5 counts as 0 and gives "7".
    return AsciiToCurrent(Printed("%0*d", std::clamp(width, 0, kMaxNumberWidth), value).c_str());
}

std::string FormatNumber(double value, int width, int decimals)
{
    // For example, 3.14159 with width 6 and 2 decimals gives "003.14": six characters, counting
    // the point.
    return AsciiToCurrent(
        Printed("%0*.*f", std::clamp(width, 0, kMaxNumberWidth), std::clamp(decimals, 0, kMaxNumberDecimals), value)
            .c_str());
}

double TextToFloat(const char* text)
{
    return text ? uatof(text) : 0.0;
}

int TextToInt(const char* text)
{
    // Truncation runs toward zero, so "-2.7" gives -2. Infinities and values such as "1e20" meet
    // the range checks and become INT_MIN or INT_MAX.
    const double value = std::trunc(TextToFloat(text));
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

Label::Label(const char* initialText, int initialAlignment)
{
    // Only the constructor converts from ASCII; SetText stores its text as given.
    if (initialText) text = AsciiToCurrent(initialText);
    alignment = initialAlignment == ALIGN_LEFT || initialAlignment == ALIGN_RIGHT ? initialAlignment : ALIGN_CENTRE;
    // The skin has no background for text: none until the program sets one,
    // which then outlives every change of skin.
    SetBackColor(-1);
    Label::ApplySkin();
}

void Label::Setup(int x, int y, int w, int h, int key, int flags, const char* newText, int newAlignment)
{
    Widget::Setup(x, y, w, h, key, flags);
    SetText(newText);
    SetAlignment(newAlignment);
}

void Label::SetAlignment(int newAlignment)
{
    switch (newAlignment) {
    case ALIGN_LEFT: AlignLeft(); break;
    case ALIGN_RIGHT: AlignRight(); break;
    case ALIGN_CENTRE: AlignCentre(); break;
    default: break;
    }
}

void Label::SetText(const char* newText)
{
    // A null text keeps the current one and marks nothing for redraw.
    if (!newText) return;
    text = newText;
    MarkDirty();
}

void Label::SetNumber(double value, int width, int decimals)
{
    SetText(FormatNumber(value, width, decimals).c_str());
}

void Label::SetNumber(int value, int width)
{
    SetText(FormatNumber(value, width).c_str());
}

const char* Label::GetText()
{
    return text ? text->c_str() : nullptr;
}

int Label::GetInt()
{
    return TextToInt(GetText());
}

double Label::GetFloat()
{
    return TextToFloat(GetText());
}

void Label::AlignLeft()
{
    alignment = ALIGN_LEFT;
    MarkDirty();
}

void Label::AlignRight()
{
    alignment = ALIGN_RIGHT;
    MarkDirty();
}

void Label::AlignCentre()
{
    alignment = ALIGN_CENTRE;
    MarkDirty();
}

void Label::ApplySkin()
{
    TakeTextStyle(TC_TEXT);
}

void Label::MsgDraw()
{
    BITMAP* canvas = GetCanvas();
    if (!text || !canvas) return;
    const int state = IsDisabled() ? TS_DISABLED : TS_NORMAL;
    const Font* font = GetFont(state);
    const int textWidth = HotkeyTextWidth(text->c_str(), font);
    const int fontHeight = FontHeight(font);

    // The pen position DrawHotkeyText takes, and where the text starts.
    int penX = GetX();
    int textLeft = GetX();
    if (alignment == ALIGN_RIGHT) {
        penX = textLeft = GetX2() - textWidth;
    } else if (alignment == ALIGN_CENTRE) {
        // For centring, the pen is the label's middle, and DrawHotkeyText, told to centre, puts
        // half the text on each side. With x 10, w 100 and a text 140 wide, penX is 60 and
        // textLeft is -10, so the fill starts at -10.
        penX = GetX() + GetW() / 2;
        textLeft = penX - textWidth / 2;
    }
    // The label's rectangle and the text's, together: a text wider than the
    // label is filled behind and shown on whichever side it overhangs.
    const int left = std::min(GetX(), textLeft);
    const int right = std::max(GetX2(), textLeft + textWidth);
    const int top = GetY();
    // The height is at least the font's, so a label lower than its text still has all of the text
    // filled and shown.
    const int bottom = GetY() + std::max(GetH(), fontHeight);
    const int background = GetBackColor();
    if (background != -1 && right > left && bottom > top)
        rectfill(canvas, left, top, right - 1, bottom - 1, background);
    DrawHotkeyText(canvas, font, text->c_str(), penX, GetY(), GetTextColor(state), GetShadowColor(state), background,
                   alignment == ALIGN_CENTRE);
    ShowRect(left, top, right, bottom, REVEAL_IMMEDIATE, 1);
}
