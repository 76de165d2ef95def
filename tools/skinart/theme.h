#pragma once

// The look of the default skin: one palette (cool slate with a teal accent on
// light grey) and the few recurring pieces every element is made of.

#include "paint.h"

namespace skinart {

namespace theme {

// The skin's named colours; the [COLORS] section of the description file
// uses the same values.
constexpr Rgb kFace{228, 233, 238};      // panels, window client
constexpr Rgb kBack{52, 66, 80};         // wallpaper behind everything
constexpr Rgb kText{28, 38, 48};         // fontface
constexpr Rgb kLight{255, 255, 255};     // shad1
constexpr Rgb kShadow{120, 136, 152};    // shad2
constexpr Rgb kDimText{150, 160, 172};   // disable
constexpr Rgb kAccent{38, 140, 158};     // select
constexpr Rgb kDeselect{244, 247, 250};  // deselect
constexpr Rgb kFocus{64, 170, 190};      // focus
constexpr Rgb kField{252, 253, 254};     // sunken

// Shades that only the pictures use.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kOutline{132, 148, 164};
constexpr Rgb kSoftOutline{170, 182, 194};
constexpr Rgb kAccentDark{22, 96, 112};
constexpr Rgb kAccentPale{206, 232, 237};
constexpr Rgb kDanger{200, 68, 68};

// Cell states, in the order the pictures stack them.
enum State { kNormal, kSelected, kDisabled, kFocused, kStateCount };

// The colours of one rounded control in one state.
struct Look {
    Rgb outline;
    Rgb top;  // gradient of the face
    Rgb bottom;
    double highlight;  // strength of the white line under the top edge, 0 = none
    bool ring;         // a second, lighter ring inside the outline (focus)
    Rgb ringColor;
};

Look ControlLook(State state);  // buttons, grips, arrow buttons
Look FieldLook(State state);    // check boxes, radio buttons, text fields
Look AccentLook(State state);   // filled parts: bars, checked boxes

// Outline, optional focus ring, gradient face and top highlight of a rounded
// box; the face's gradient runs down, or across for upright controls.
enum class Gradient { kDown, kAcross };
void DrawControl(Canvas& canvas, Box box, double radius, const Look& look, Box clip, const Paint& matte,
                 Gradient gradient = Gradient::kDown);
// A soft shadow of the box, shifted down (and right) by the offsets.
void DrawShadow(Canvas& canvas, Box box, double radius, double dx, double dy, double strength, Box clip,
                const Paint& matte);

// Glyphs, anti-aliased like everything else.
Shape CrossGlyph(double cx, double cy, double half, double halfWidth);
Shape CheckGlyph(double x, double y, double size, double halfWidth);
enum Direction { kLeft, kRight, kUp, kDown };
Shape ArrowGlyph(double cx, double cy, double size, Direction direction);

// Vertical gradient of the window title bar, active or not, over its rows.
Paint TitlePaint(bool active, double titleHeight);

}  // namespace theme

}  // namespace skinart
