/*
 * Maps each cell state to the skin's colour sets and builds its recurring pieces from the painting
 * kit. The Look functions give outline, face gradient ends, highlight strength and an optional
 * ring per State. DrawControl stacks outline, ring and face as rounded rectangles, each one pixel
 * further in, so each later fill paints over the earlier one except for a one-pixel band. The
 * glyph functions return shapes that callers fill themselves.
 */
#include "theme.h"

namespace skinart {

namespace theme {

namespace {

// Strength of the white top line on normal and focused controls.
constexpr double kHighlight = 0.85;

}  // namespace

Look ControlLook(State state)
{
    switch (state) {
    case kSelected: return {kAccentDark, {30, 114, 132}, {58, 156, 174}, 0.0, false, {}};
    case kDisabled: return {{194, 202, 210}, {240, 243, 246}, {232, 236, 240}, 0.0, false, {}};
    case kFocused: return {kAccent, {250, 253, 254}, {210, 230, 236}, kHighlight, true, {170, 218, 228}};
    // kNormal and any other value, kStateCount included, get the normal look.
    default: return {kOutline, {253, 254, 255}, {214, 222, 230}, kHighlight, false, {}};
    }
}

Look FieldLook(State state)
{
    switch (state) {
    case kSelected: return {kAccentDark, {214, 226, 232}, {236, 242, 246}, 0.0, false, {}};
    case kDisabled: return {{194, 202, 210}, {238, 241, 244}, {238, 241, 244}, 0.0, false, {}};
    case kFocused: return {kAccent, {236, 246, 248}, {255, 255, 255}, 0.0, true, {170, 218, 228}};
    default: return {kOutline, {232, 237, 242}, {255, 255, 255}, 0.0, false, {}};
    }
}

Look AccentLook(State state)
{
    switch (state) {
    case kSelected: return {kAccentDark, {26, 104, 120}, {48, 142, 160}, 0.0, false, {}};
    case kDisabled: return {{176, 186, 196}, {200, 208, 216}, {188, 198, 208}, 0.0, false, {}};
    case kFocused: return {kAccentDark, {88, 190, 206}, {38, 140, 158}, 0.5, true, {150, 214, 226}};
    default: return {kAccentDark, {84, 182, 200}, {34, 130, 148}, 0.5, false, {}};
    }
}

void DrawControl(Canvas& canvas, Box box, double radius, const Look& look, Box clip, const Paint& matte,
                 Gradient gradient)
{
    // The outline fills the whole box; the later layers cover all of it but its outer pixel band.
    Fill(canvas, RoundRect(box, radius), Solid(look.outline), clip, matte);
    Box inner = box.Inset(1);
    // Each layer's radius shrinks by one, keeping the curves concentric with the outline.
    double innerRadius = radius - 1;
    if (look.ring) {
        Fill(canvas, RoundRect(inner, innerRadius), Solid(look.ringColor), clip, matte);
        inner = inner.Inset(1);
        innerRadius -= 1;
    }
    const Shape face = RoundRect(inner, innerRadius);
    // With kAcross, look.top becomes the left colour and look.bottom the right one.
    const Paint facePaint = gradient == Gradient::kDown ? VerticalGradient(inner.y0, inner.y1, look.top, look.bottom)
                                                        : HorizontalGradient(inner.x0, inner.x1, look.top, look.bottom);
    Fill(canvas, face, facePaint, clip, matte);
    if (look.highlight > 0) {
        // The face minus itself shifted down one pixel leaves its top row, which follows the
        // rounded corners.
        const Shape topEdge = Minus(face, RoundRect(inner.Moved(0, 1), innerRadius));
        Tint(canvas, topEdge, Solid(kLight), look.highlight, clip, matte);
    }
}

void DrawShadow(Canvas& canvas, Box box, double radius, double dx, double dy, double strength, Box clip,
                const Paint& matte)
{
    // The same rounded box moved by the offsets, darkened towards black by strength times
    // coverage.
    Tint(canvas, RoundRect(box.Moved(dx, dy), radius), Solid(kBlack), strength, clip, matte);
}

Shape CrossGlyph(double cx, double cy, double half, double halfWidth)
{
    return Union(Stroke(cx - half, cy - half, cx + half, cy + half, halfWidth),
                 Stroke(cx - half, cy + half, cx + half, cy - half, halfWidth));
}

Shape CheckGlyph(double x, double y, double size, double halfWidth)
{
    // Example: size 10 at (0, 0) puts the knee at x = 3.8. The short stroke runs (0, 5.5) to (3.8,
    // 9), the long one up to (10, 1).
    const double knee = size * 0.38;
    return Union(Stroke(x, y + size * 0.55, x + knee, y + size * 0.9, halfWidth),
                 Stroke(x + knee, y + size * 0.9, x + size, y + size * 0.1, halfWidth));
}

Shape ArrowGlyph(double cx, double cy, double size, Direction direction)
{
    const double h = size / 2;    // half the base
    // Example: size 8, kRight at (8, 8) gives the tip at (10.4, 8) and a base at x = 5.6 from y =
    // 4 to 12.
    const double d = size * 0.3;  // half the depth
    switch (direction) {
    case kLeft: return Triangle(cx - d, cy, cx + d, cy - h, cx + d, cy + h);
    case kRight: return Triangle(cx + d, cy, cx - d, cy - h, cx - d, cy + h);
    case kUp: return Triangle(cx, cy - d, cx - h, cy + d, cx + h, cy + d);
    default: return Triangle(cx, cy + d, cx - h, cy - d, cx + h, cy - d);
    }
}

Paint TitlePaint(bool active, double titleHeight)
{
    // Light at row 0, darker at row titleHeight - 1.
    if (active) return VerticalGradient(0, titleHeight, {78, 172, 190}, {30, 116, 136});
    return VerticalGradient(0, titleHeight, {196, 204, 212}, {160, 171, 182});
}

}  // namespace theme

}  // namespace skinart
