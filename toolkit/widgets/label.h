#pragma once

#include "toolkit/core/widget.h"

#include <optional>
#include <string>

// Number texts shared by every control that shows or edits a number.
// value zero-padded to at least width digits ("%0*d"); a negative width
// counts as 0 and widths above kMaxNumberWidth as that.
std::string FormatNumber(int value, int width);
// value with decimals digits after the point, zero-padded to at least width
// characters ("%0*.*f"); negative counts are 0, large ones are capped.
std::string FormatNumber(double value, int width, int decimals);
// The number a text starts with, read as floating point (Allegro's uatof);
// 0 for a null text or one that is no number.
double TextToFloat(const char* text);
// TextToFloat truncated toward zero and held to the range of int (NaN is 0).
int TextToInt(const char* text);

constexpr int kMaxNumberWidth = 256;
constexpr int kMaxNumberDecimals = 64;

// One line of skinned text in a rectangle, aligned left, right or centred,
// on the skin's TEXT style, optionally on a filled background. A single "&"
// marks the next character as the shortcut and shows as an underline.
// Text wider than the label is drawn in full, and the area shown on screen
// grows with it. The base of every captioned control.
class Label : public Widget {
public:
    enum Alignment { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTRE = 2 };

    // text, when given, is ASCII and is converted to the current text
    // format; 0 aligns left, 1 right, any other value centres.
    explicit Label(const char* text = nullptr, int alignment = ALIGN_LEFT);

    // The order of the virtual operations below continues the widget's
    // slot table.
    // The widget's Setup, then SetText, then the alignment 0, 1 or 2; any
    // other alignment leaves it as it is.
    virtual void Setup(int x, int y, int w, int h, int key, int flags, const char* text, int alignment);
    // Replaces the text (in the current text format); null is ignored.
    virtual void SetText(const char* text);
    virtual void SetNumber(double value, int width, int decimals);
    virtual void SetNumber(int value, int width);
    // The text; null until one was set.
    virtual const char* GetText();
    virtual int GetInt();
    virtual double GetFloat();
    virtual void AlignLeft();
    virtual void AlignRight();
    virtual void AlignCentre();

    using Widget::Setup;
    int GetAlignment() const { return alignment; }

    // Normal or, when disabled, Disabled: the text in that state's font and
    // colours, over the background colour when there is one.
    void MsgDraw() override;

protected:
    // The TEXT style of the skin.
    void ApplySkin() override;

private:
    void SetAlignment(int newAlignment);

    std::optional<std::string> text;
    int alignment = ALIGN_LEFT;
};
