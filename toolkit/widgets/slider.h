#pragma once

#include "toolkit/core/widget.h"

#include <allegro.h>

// Three oriented controls, each built on the one before: a skinned line, a
// bar that fills a percentage, and a slider whose value lies in a range and
// follows the keyboard and the mouse.

// The orientation argument: 1 is horizontal, any other value vertical.
constexpr int ORIENTATION_VERTICAL = 0;
constexpr int ORIENTATION_HORIZONTAL = 1;

// A horizontal or vertical line drawn from SEPARATORH or SEPARATORV. Its
// thickness is the picture's: a horizontal separator takes the height of
// SEPARATORH, a vertical one the width of SEPARATORV; the length is free.
class Separator : public Widget {
public:
    explicit Separator(int orientation);

    void MsgDraw() override;

    // The order of the virtual operations below continues the widget's slots.
    // Takes the picture, tile sizes and thickness of the orientation.
    virtual void SetOrientation(int orientation);
    using Widget::Setup;
    // The widget's Setup, then SetOrientation.
    virtual void Setup(int x, int y, int w, int h, int key, int flags, int orientation);

    bool IsHorizontal() const { return horizontal != 0; }

protected:
    unsigned char horizontal = 1;

    // The picture, tile sizes and thickness of the orientation.
    void ApplySkin() override;
};

// A bar that fills value percent of its length with the second cell of
// PROGRESSH (from the left) or PROGRESSV (from the bottom) over the empty
// bar of the first cell. A value below 0 or above 100 shows the empty bar.
class ProgressBar : public Separator {
public:
    ProgressBar(int value, int orientation);

    void MsgDraw() override;
    // Takes PROGRESSH or PROGRESSV; the size is the application's.
    void SetOrientation(int orientation) override;

    // The order of the virtual operations below continues the separator's.
    virtual void DrawHorizontal(BITMAP* canvas);
    virtual void DrawVertical(BITMAP* canvas);
    // Stores the value as given (a slider's value may lie outside 0..100).
    virtual void SetValue(int newValue);
    virtual int GetValue();
    using Separator::Setup;
    // The widget's Setup, then SetValue and SetOrientation.
    virtual void Setup(int x, int y, int w, int h, int key, int flags, int newValue, int orientation);

    // How many of length pixels a percentage fills: 0 outside 0..100.
    static int FilledLength(int length, int percent);

protected:
    int value = 0;
    // Tile sizes of the horizontal (PROGRESSH) and vertical (PROGRESSV) bar.
    int thickHX = -1, thickVX = -1, thickHY = -1, thickVY = -1;

    // The bar's picture and the tile sizes of both orientations; the
    // separator's look is not taken.
    void ApplySkin() override;
};

// A track with a grip that shows a value between min and max: the minimum
// at the left (horizontal) or at the top (vertical). The arrow keys of its
// orientation step by one, Page Up and Page Down by a tenth of the range,
// Home and End go to the ends; a press on the track moves the grip there and
// drags it while the left button is held, the dialog's idle work going on
// meanwhile. Each change made by key or mouse reaches the dialog as
// MSG_SCROLL with the new value; SetValue sends nothing.
//
// Ranges given the wrong way round (min above max) count from the lower to
// the higher end; a range of one value keeps the grip at the start.
class Slider : public ProgressBar {
public:
    Slider(int minValue, int maxValue, int value, int orientation);

    bool MsgChar(int c) override;
    bool MsgWantFocus() override;
    void MsgLPress() override;
    // Takes the track and grip of the orientation.
    void SetOrientation(int orientation) override;
    // A slider draws as a slider: track and grip.
    void DrawHorizontal(BITMAP* canvas) override;
    void DrawVertical(BITMAP* canvas) override;

    // The order of the virtual operations below continues the progress bar's.
    virtual void DrawSliderHorizontal(BITMAP* canvas);
    virtual void DrawSliderVertical(BITMAP* canvas);
    virtual void SetMin(int value);
    virtual void SetMax(int value);
    // SetMin, then SetMax.
    virtual void SetRange(int minValue, int maxValue);
    // Skin bitmap indices of the track and the grip.
    virtual void SetBitmaps(int back, int grip);
    using ProgressBar::Setup;
    // The progress bar's Setup with value and orientation, then SetRange.
    virtual void Setup(int x, int y, int w, int h, int key, int flags, int minValue, int maxValue, int newValue,
                       int orientation);

    int GetMin() const { return min; }
    int GetMax() const { return max; }
    int GetBackBitmap() const { return backBitmap; }
    int GetGripBitmap() const { return gripBitmap; }
    // Draw state (cell row of track and grip): selected while dragged, else
    // disabled, else focused, else normal.
    int DrawState() const;
    // Offset of the grip from the start of a track of the given length.
    int GripOffset(int length, int gripLength) const;
    // The value a press at p (dialog coordinate along the slider) asks for;
    // false when the place gives no value in the range.
    bool ValueAt(int p, int* result);

protected:
    int min = 0;
    int max = 0;
    int backBitmap = -1;
    int gripBitmap = -1;

    // Track and grip, their tile sizes and the slider's samples; the bar's
    // look is not taken.
    void ApplySkin() override;

private:
    int Lowest() const { return min < max ? min : max; }
    int Highest() const { return min < max ? max : min; }
    int Clamp(long long v) const;
    // The value a key asks for; false for keys the slider does not use.
    bool KeyTarget(int scan, long long* target) const;
    // SetValue, draw at once, the scroll sound, MSG_SCROLL to the dialog.
    void ChangeTo(int newValue);
    // A bitmap of the slider's skin; null without.
    BITMAP* SkinPicture(int index);
    // The grip's size along the slider (one of its four cells); 0 without one.
    int GripLength();
};
