/*
 * Implements the painting kit: colour helpers, plus paints and shapes built as lambdas that
 * capture their parameters by value. Shapes are plain inside tests, and Union, Minus, Grow and
 * Outline wrap them into new closures. Tint walks the pixels of the clip box and asks Coverage how
 * many of 16 sample points lie in the shape. It then passes the paint colour, weighted by that
 * fraction, to Canvas::Cover. Cover blends it over the pixel, or over the matte where the pixel
 * still holds the transparent colour. Fill is Tint at full strength.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace skinart {

namespace {

// 4 x 4 = 16 samples, so coverage comes in steps of 1/16.
constexpr int kSamplesPerAxis = 4;
constexpr int kSamples = kSamplesPerAxis * kSamplesPerAxis;
constexpr int kDepth = 24;

int Channel(double v)
{
    // Rounds to nearest before clamping: 255.6 gives 255 and -0.4 gives 0.
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

double Lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

double Clamp01(double t)
{
    return std::clamp(t, 0.0, 1.0);
}

// Fraction of the pixel (x, y) that lies inside the shape.
}  // namespace

// Samples sit at x + 0.125, 0.375, 0.625 and 0.875, and likewise down. Example: for a shape
// holding every point with x < 2.5, pixel 2 gets 8/16 = 0.5.
double Coverage(const Shape& shape, int x, int y)
{
    int inside = 0;
    for (int j = 0; j < kSamplesPerAxis; ++j) {
        for (int i = 0; i < kSamplesPerAxis; ++i) {
            const double sx = x + (i + 0.5) / kSamplesPerAxis;
            const double sy = y + (j + 0.5) / kSamplesPerAxis;
            if (shape(sx, sy)) ++inside;
        }
    }
    return static_cast<double>(inside) / kSamples;
}

Rgb Mix(Rgb a, Rgb b, double t)
{
    // Each channel is interpolated and rounded on its own; a t outside 0..1 overshoots and is then
    // clamped by Channel.
    return {Channel(Lerp(a.r, b.r, t)), Channel(Lerp(a.g, b.g, t)), Channel(Lerp(a.b, b.b, t))};
}

Rgb Lighter(Rgb c, double t)
{
    return Mix(c, {255, 255, 255}, t);
}
Rgb Darker(Rgb c, double t)
{
    return Mix(c, {0, 0, 0}, t);
}

Paint Solid(Rgb c)
{
    return [c](double, double) { return c; };
}

Paint VerticalGradient(double y0, double y1, Rgb top, Rgb bottom)
{
    // span is the distance from the first to the last row, so row y1 - 1 gets t = 1. Example: y0 =
    // 0, y1 = 24 gives span 23, so row 11 gets t = 11/23 ≈ 0.48. floor makes every sample in a
    // pixel get its row's colour. The max keeps a one-row or empty range from dividing by zero or
    // by a negative number.
    const double span = std::max(1.0, y1 - y0 - 1);
    return [=](double, double y) { return Mix(top, bottom, Clamp01((std::floor(y) - y0) / span)); };
}

Paint HorizontalGradient(double x0, double x1, Rgb left, Rgb right)
{
    const double span = std::max(1.0, x1 - x0 - 1);
    return [=](double x, double) { return Mix(left, right, Clamp01((std::floor(x) - x0) / span)); };
}

Shape RoundRect(Box box, double radius)
{
    return [box, radius](double x, double y) {
        // Half-open bounds match the pixel convention, so a box 0..10 covers pixels 0 to 9.
        if (x < box.x0 || x >= box.x1 || y < box.y0 || y >= box.y1) return false;
        // Distance from the nearest corner centre, for points in a corner square.
        const double cx = std::clamp(x, box.x0 + radius, box.x1 - radius);
        const double cy = std::clamp(y, box.y0 + radius, box.y1 - radius);
        const double dx = x - cx;
        const double dy = y - cy;
        return dx * dx + dy * dy <= radius * radius;
    };
}

Shape Circle(double cx, double cy, double radius)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape Stroke(double x0, double y0, double x1, double y1, double halfWidth)
{
    return [=](double x, double y) {
        const double vx = x1 - x0;
        const double vy = y1 - y0;
        const double length2 = vx * vx + vy * vy;
        // t projects the point onto the segment and is clamped to its ends, which rounds the caps;
        // a zero-length segment becomes a disc around (x0, y0).
        const double t = length2 > 0 ? Clamp01(((x - x0) * vx + (y - y0) * vy) / length2) : 0.0;
        const double dx = x - (x0 + t * vx);
        const double dy = y - (y0 + t * vy);
        return dx * dx + dy * dy <= halfWidth * halfWidth;
    };
}

Shape Triangle(double ax, double ay, double bx, double by, double cx, double cy)
{
    return [=](double x, double y) {
        const auto side = [&](double px, double py, double qx, double qy) {
            // The sign of this cross product tells which side of edge p→q the point lies on. The
            // point is inside unless two signs disagree, so either winding works and points on an
            // edge count as inside.
            return (qx - px) * (y - py) - (qy - py) * (x - px);
        };
        const double d1 = side(ax, ay, bx, by);
        const double d2 = side(bx, by, cx, cy);
        const double d3 = side(cx, cy, ax, ay);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        return !(negative && positive);
    };
}

Shape Polygon(std::vector<Point> corners)
{
    return [corners = std::move(corners)](double x, double y) {
        bool inside = false;
        const size_t n = corners.size();
        // Ray casting: j trails i, starting at the last corner, so the closing edge is tested too.
        // crosses requires the edge to straddle y, which also keeps horizontal edges out of the
        // division.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = corners[i];
            const Point& b = corners[j];
            const bool crosses = (a.y > y) != (b.y > y);
            if (crosses && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    };
}

Shape Grow(Shape shape, double distance)
{
    // Only 16 points at exactly the given distance are tried, so the grown edge is a polygon
    // approximation of the true offset.
    constexpr int kDirections = 16;
    constexpr double kPi = 3.14159265358979323846;
    return [shape = std::move(shape), distance](double x, double y) {
        if (shape(x, y)) return true;
        for (int i = 0; i < kDirections; ++i) {
            const double angle = 2 * kPi * i / kDirections;
            if (shape(x + distance * std::cos(angle), y + distance * std::sin(angle))) return true;
        }
        return false;
    };
}

Shape Outline(Box box, double radius, double width)
{
    // The inner radius stops at zero, so a band wider than the radius gets square inner corners.
    return Minus(RoundRect(box, radius), RoundRect(box.Inset(width), std::max(0.0, radius - width)));
}

Shape Union(Shape a, Shape b)
{
    return [a, b](double x, double y) { return a(x, y) || b(x, y); };
}

Shape Minus(Shape a, Shape b)
{
    return [a, b](double x, double y) { return a(x, y) && !b(x, y); };
}

Canvas::Canvas(int width, int height) : bitmap_(create_bitmap_ex(kDepth, width, height))
{
    // Unpainted pixels stay transparent; if creation fails bitmap_ is null and Width and Height
    // report 0.
    if (bitmap_) clear_to_color(bitmap_.get(), makecol_depth(kDepth, kTransparent.r, kTransparent.g, kTransparent.b));
}

int Canvas::Width() const
{
    return bitmap_ ? bitmap_->w : 0;
}
int Canvas::Height() const
{
    return bitmap_ ? bitmap_->h : 0;
}

Rgb Canvas::At(int x, int y) const
{
    const int pixel = getpixel(bitmap_.get(), x, y);
    return {getr_depth(kDepth, pixel), getg_depth(kDepth, pixel), getb_depth(kDepth, pixel)};
}

bool Canvas::IsTransparent(int x, int y) const
{
    const Rgb c = At(x, y);
    return c.r == kTransparent.r && c.g == kTransparent.g && c.b == kTransparent.b;
}

void Canvas::Put(int x, int y, Rgb c)
{
    putpixel(bitmap_.get(), x, y, makecol_depth(kDepth, c.r, c.g, c.b));
}

void Canvas::Cover(int x, int y, Rgb c, double a, Rgb matte)
{
    // Off-canvas and zero-weight calls are ignored, so shapes may reach past the edges; weights
    // above 1 count as 1.
    if (x < 0 || y < 0 || x >= Width() || y >= Height() || a <= 0) return;
    // The matte is used only on transparent pixels, so edge pixels over empty areas blend towards
    // the intended background instead of the transparent colour.
    const Rgb under = IsTransparent(x, y) ? matte : At(x, y);
    Put(x, y, Mix(under, c, std::min(a, 1.0)));
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, Rgb c)
{
    rectfill(bitmap_.get(), x0, y0, x1, y1, makecol_depth(kDepth, c.r, c.g, c.b));
}

void Canvas::FillBox(const Box& box, Rgb c)
{
    // Edges are truncated toward zero, so fractional boxes lose their partial pixels.
    FillRect(static_cast<int>(box.x0), static_cast<int>(box.y0), static_cast<int>(box.x1) - 1,
             static_cast<int>(box.y1) - 1, c);
}

void Canvas::CopyFrom(const Canvas& source, int sx, int sy, int dx, int dy, int w, int h)
{
    blit(source.bitmap_.get(), bitmap_.get(), sx, sy, dx, dy, w, h);
}

bool Canvas::Save(const std::string& path) const
{
    // save_bitmap returns 0 on success; a canvas with no bitmap always reports failure.
    return bitmap_ && save_bitmap(path.c_str(), bitmap_.get(), nullptr) == 0;
}

void Tint(Canvas& canvas, const Shape& shape, const Paint& paint, double alpha, Box clip, const Paint& matte)
{
    // The clip is rounded outward to whole pixels, then clamped to the canvas.
    const int x0 = std::max(0, static_cast<int>(std::floor(clip.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(clip.y0)));
    const int x1 = std::min(canvas.Width(), static_cast<int>(std::ceil(clip.x1)));
    const int y1 = std::min(canvas.Height(), static_cast<int>(std::ceil(clip.y1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double coverage = Coverage(shape, x, y);
            // Uncovered pixels are skipped before the paint or matte is evaluated.
            if (coverage <= 0) continue;
            // Paint and matte are sampled at the pixel centre, not at the coverage samples.
            const double cx = x + 0.5;
            const double cy = y + 0.5;
            canvas.Cover(x, y, paint(cx, cy), alpha * coverage, matte(cx, cy));
        }
    }
}

void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, Box clip, const Paint& matte)
{
    Tint(canvas, shape, paint, 1.0, clip, matte);
}

void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, Box clip, Rgb matte)
{
    Fill(canvas, shape, paint, clip, Solid(matte));
}

}  // namespace skinart
