/*
 * Draws the skin's mouse cursors as small canvases and pairs each one with its hot spot. Each Draw
 * function builds a vector Shape and passes it to PaintCursor. PaintCursor lays down a hard-edged
 * white rim grown from the shape and then fills the shape over it. CursorOf maps every SkinCursor
 * value to its name, hot spot and draw function. SkinCursors builds that table once in enum order,
 * and HotSpotText serialises the hot spots in the same order.
 */
#include "cursors.h"

#include "theme.h"

#include <cmath>
#include <sstream>

// Cursors are shapes filled dark (or in a signal colour) inside a white rim,
// so they show on the light panels and the dark wallpaper alike. The rim's
// outer edge is hard (a pointer is drawn over anything); only the step from
// rim to fill is smoothed.

namespace skinart {

using namespace theme;

namespace {

// The distance passed to Grow to widen the shape into its rim.
constexpr double kRim = 1.1;
constexpr double kHardEdge = 0.5;  // coverage from which a rim pixel is drawn

// The rim is stamped pixel by pixel without blending, and only afterwards is the shape filled with
// kLight given as the background colour. Reversing these two steps would cover the fill with the
// rim.
Canvas PaintCursor(int width, int height, const Shape& shape, Rgb fill)
{
    Canvas canvas(width, height);
    const Shape rim = Grow(shape, kRim);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (Coverage(rim, x, y) >= kHardEdge) canvas.Put(x, y, kLight);
        }
    }
    // The clip box spans the whole canvas, so no part of the fill is cut off.
    const Box all{0, 0, static_cast<double>(width), static_cast<double>(height)};
    Fill(canvas, shape, Solid(fill), all, kLight);
    return canvas;
}

Shape ArrowShape()
{
    // The tip sits at (1, 1), which matches the hot spot that CursorOf gives both arrow cursors.
    return Polygon({{1, 1}, {1, 17}, {5, 13.5}, {8, 20}, {10.5, 19}, {7.6, 12.6}, {12.5, 12.6}});
}

Canvas DrawNormal()
{
    return PaintCursor(14, 22, ArrowShape(), kText);
}
Canvas DrawAlternative()
{
    return PaintCursor(14, 22, ArrowShape(), kAccentDark);
}

Canvas DrawCrosshair()
{
    // The hot spot (9, 9) is the pixel that contains this centre.
    constexpr double c = 9.5;  // centre of a 19 x 19 cursor
    constexpr double kGap = 2.5;
    constexpr double kArm = 8;
    constexpr double kHalf = 0.5;
    // A centre dot of radius 1 plus four arms that run from kGap to kArm away from the centre,
    // leaving a visible gap between the dot and each arm.
    Shape cross = Circle(c, c, 1.0);
    cross = Union(cross, Stroke(c, c - kArm, c, c - kGap, kHalf));
    cross = Union(cross, Stroke(c, c + kGap, c, c + kArm, kHalf));
    cross = Union(cross, Stroke(c - kArm, c, c - kGap, c, kHalf));
    cross = Union(cross, Stroke(c + kGap, c, c + kArm, c, kHalf));
    return PaintCursor(19, 19, cross, kText);
}

Canvas DrawHourglass()
{
    // A dark frame holding teal sand that runs into the lower half.
    constexpr int kWidth = 15;
    constexpr int kHeight = 21;
    const Shape bars = Union(RoundRect({1.5, 1.5, 13.5, 4}, 1), RoundRect({1.5, 17, 13.5, 19.5}, 1));
    const Shape glass = Union(Polygon({{2.5, 4}, {12.5, 4}, {8, 10.5}, {7, 10.5}}),
                              Polygon({{7, 10.5}, {8, 10.5}, {12.5, 17}, {2.5, 17}}));
    // The frame and glass are painted with their rim first; the sand is then filled over the dark
    // glass, using kText as the colour its edges blend against.
    Canvas canvas = PaintCursor(kWidth, kHeight, Union(bars, glass), kText);
    const Box all{0, 0, kWidth, kHeight};
    const Shape sand = Union(Polygon({{5, 6.5}, {10, 6.5}, {7.5, 9.5}}), Polygon({{7.5, 13}, {11, 16}, {4, 16}}));
    Fill(canvas, sand, Solid(kFocus), all, kText);
    return canvas;
}

// A straight double-headed arrow between two points.
Shape DoubleArrow(double x0, double y0, double x1, double y1)
{
    // (ux, uy) is the unit direction of the line. Each head's base point lies kHead back from its
    // tip, and its two corners are offset perpendicular by kHeadWidth. For the horizontal arrow
    // from (1.5, 5.5) to (19.5, 5.5), the right head has its base at (15.3, 5.5) and corners at
    // (15.3, 9.7) and (15.3, 1.3).
    constexpr double kHead = 4.2;
    constexpr double kHeadWidth = 4.2;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / length;
    const double uy = dy / length;
    // A sign of -1 turns the head at the start point so that it faces backward along the line.
    const auto head = [&](double tx, double ty, double sign) {
        const double bx = tx - sign * ux * kHead;
        const double by = ty - sign * uy * kHead;
        return Triangle(tx, ty, bx - uy * kHeadWidth, by + ux * kHeadWidth, bx + uy * kHeadWidth, by - ux * kHeadWidth);
    };
    return Union(Stroke(x0, y0, x1, y1, 0.75), Union(head(x0, y0, -1), head(x1, y1, 1)));
}

Canvas DrawMove()
{
    constexpr double c = 10.5;
    constexpr double kReach = 9;
    // Two crossing double arrows centred at (10.5, 10.5), each reaching from 1.5 to 19.5.
    const Shape arrows = Union(DoubleArrow(c, c - kReach, c, c + kReach), DoubleArrow(c - kReach, c, c + kReach, c));
    return PaintCursor(21, 21, arrows, kText);
}

Canvas DrawSizeDiagonal1()
{
    // Both diagonals span from 2 to 15 in a 17 × 17 canvas, so the hot spot (8, 8) lies next to
    // the centre at 8.5.
    return PaintCursor(17, 17, DoubleArrow(2, 2, 15, 15), kText);
}
Canvas DrawSizeDiagonal2()
{
    return PaintCursor(17, 17, DoubleArrow(15, 2, 2, 15), kText);
}
Canvas DrawSizeHorizontal()
{
    return PaintCursor(21, 11, DoubleArrow(1.5, 5.5, 19.5, 5.5), kText);
}
Canvas DrawSizeVertical()
{
    return PaintCursor(11, 21, DoubleArrow(5.5, 1.5, 5.5, 19.5), kText);
}

Canvas DrawSelect()
{
    // A pointing hand: index finger up, three fingers folded, thumb aside.
    constexpr double kFinger = 1.35;
    // The palm is a rounded box; the upright strokes are the index finger and the three folded
    // fingertips, and the slanted stroke is the thumb.
    Shape hand = RoundRect({4.5, 10, 15.5, 20}, 3);
    hand = Union(hand, Stroke(6.5, 2.5, 6.5, 11, kFinger));
    hand = Union(hand, Stroke(9.2, 8.5, 9.2, 11, kFinger));
    hand = Union(hand, Stroke(11.9, 9.2, 11.9, 11.5, kFinger));
    hand = Union(hand, Stroke(14.4, 10.2, 14.4, 12, kFinger));
    hand = Union(hand, Stroke(2.2, 11.5, 5.2, 15.5, kFinger));
    Canvas canvas = PaintCursor(18, 22, hand, kText);
    // Creases between the fingers, so the hand reads as a hand.
    const Box all{0, 0, 18, 22};
    // Each crease x lies roughly midway between two neighbouring finger strokes: 7.9 between 6.5
    // and 9.2, 10.6 between 9.2 and 11.9, and 13.2 between 11.9 and 14.4.
    for (double x : {7.9, 10.6, 13.2}) {
        Fill(canvas, Stroke(x, 10.5, x, 12.5, 0.3), Solid(kShadow), all, kText);
    }
    return canvas;
}

Canvas DrawTextSelect()
{
    constexpr double c = 4.5;
    // A vertical beam with serifs at the top and bottom, each serif drawn as two strokes on either
    // side of the beam's x.
    Shape beam = Stroke(c, 3, c, 16, 0.5);
    beam = Union(beam, Stroke(1.5, 1.5, c - 0.5, 1.5, 0.5));
    beam = Union(beam, Stroke(c + 0.5, 1.5, 7.5, 1.5, 0.5));
    beam = Union(beam, Stroke(1.5, 17.5, c - 0.5, 17.5, 0.5));
    beam = Union(beam, Stroke(c + 0.5, 17.5, 7.5, 17.5, 0.5));
    return PaintCursor(9, 19, beam, kText);
}

Canvas DrawUnavailable()
{
    constexpr double c = 9;
    // The ring is the difference of two circles; the bar runs from lower left to upper right
    // across it.
    const Shape ring = Minus(Circle(c, c, 7.5), Circle(c, c, 5.2));
    const Shape bar = Stroke(c - 4.6, c + 4.6, c + 4.6, c - 4.6, 1.2);
    return PaintCursor(18, 18, Union(ring, bar), kDanger);
}

Cursor CursorOf(SkinCursor cursor)
{
    const char* name = kSkinCursorNames[cursor];
    switch (cursor) {
    case CURSOR_ALTERNATIVE: return {name, 1, 1, DrawAlternative};
    case CURSOR_CROSSHAIR: return {name, 9, 9, DrawCrosshair};
    case CURSOR_HOURGLASS: return {name, 7, 10, DrawHourglass};
    case CURSOR_MOVE: return {name, 10, 10, DrawMove};
    case CURSOR_NORMAL: return {name, 1, 1, DrawNormal};
    case CURSOR_SELECT: return {name, 6, 1, DrawSelect};
    case CURSOR_SIZE_DIAGONAL1: return {name, 8, 8, DrawSizeDiagonal1};
    case CURSOR_SIZE_DIAGONAL2: return {name, 8, 8, DrawSizeDiagonal2};
    case CURSOR_SIZE_HORIZONTAL: return {name, 10, 5, DrawSizeHorizontal};
    case CURSOR_SIZE_VERTICAL: return {name, 5, 10, DrawSizeVertical};
    case CURSOR_TEXTSELECT: return {name, 4, 9, DrawTextSelect};
    case CURSOR_UNAVAILABLE: return {name, 9, 9, DrawUnavailable};
    case SKIN_CURSOR_COUNT: break;
    }
    // Any value without a case gets a null draw function and hot spot (0, 0).
    return {name, 0, 0, nullptr};
}

}  // namespace

const std::vector<Cursor>& SkinCursors()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe; later calls return the same vector.
    static const std::vector<Cursor> cursors = [] {
        std::vector<Cursor> all;
        // The entries follow the enum values 0 to SKIN_CURSOR_COUNT - 1, which fixes the order
        // that HotSpotText writes.
        for (int i = 0; i < SKIN_CURSOR_COUNT; ++i) all.push_back(CursorOf(static_cast<SkinCursor>(i)));
        return all;
    }();
    return cursors;
}

std::string HotSpotText(const std::vector<Cursor>& cursors)
{
    std::ostringstream text;
    for (size_t i = 0; i < cursors.size(); ++i) {
        // For example, two cursors with hot spots (1, 1) and (9, 9) give "1,1;9,9".
        if (i > 0) text << ";";
        text << cursors[i].hotX << "," << cursors[i].hotY;
    }
    return text.str();
}

}  // namespace skinart
