#pragma once

// Small painting kit for the skin artwork: colours, a canvas that owns its
// Allegro bitmap, shapes given as inside tests, and fills that blend the
// partly covered edge pixels so corners and glyphs look anti-aliased.

#include "toolkit/runtime/ownership.h"

#include <allegro.h>

#include <functional>
#include <string>
#include <vector>

namespace skinart {

struct Rgb {
    int r;
    int g;
    int b;
};

// The transparent colour of skin pictures.
constexpr Rgb kTransparent{255, 0, 255};

// a at t = 0, b at t = 1.
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // towards white
Rgb Darker(Rgb c, double t);   // towards black

// A colour for every point of a picture: solid colours and gradients.
using Paint = std::function<Rgb(double x, double y)>;
Paint Solid(Rgb c);
// Top colour at row y0, bottom colour at row y1 - 1 (pixel rows y0..y1-1).
Paint VerticalGradient(double y0, double y1, Rgb top, Rgb bottom);
Paint HorizontalGradient(double x0, double x1, Rgb left, Rgb right);

// An area: true for points inside. Pixel (i, j) covers [i, i+1) x [j, j+1).
using Shape = std::function<bool(double x, double y)>;

// A rectangle in pixel edges: x0 <= x < x1, y0 <= y < y1.
struct Box {
    double x0, y0, x1, y1;
    Box Inset(double d) const { return {x0 + d, y0 + d, x1 - d, y1 - d}; }
    Box Moved(double dx, double dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
};

Shape RoundRect(Box box, double radius);
Shape Circle(double cx, double cy, double radius);
// A line with round ends, halfWidth pixels to either side of its centre line.
Shape Stroke(double x0, double y0, double x1, double y1, double halfWidth);
Shape Triangle(double ax, double ay, double bx, double by, double cx, double cy);
struct Point {
    double x;
    double y;
};
// A closed polygon, its corners in order (even-odd rule).
Shape Polygon(std::vector<Point> corners);
// The shape grown by a distance in every direction (sampled around a circle).
Shape Grow(Shape shape, double distance);
// The band of the given width just inside a rounded rectangle's edge.
Shape Outline(Box box, double radius, double width = 1);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);

// An Allegro memory bitmap at 24 bits, cleared to the transparent colour,
// owned and destroyed by the canvas.
class Canvas {
public:
    Canvas(int width, int height);
    Canvas(Canvas&& other) noexcept = default;
    Canvas& operator=(Canvas&&) = delete;

    int Width() const;
    int Height() const;
    BITMAP* Bitmap() const { return bitmap_.get(); }

    Rgb At(int x, int y) const;
    bool IsTransparent(int x, int y) const;
    void Put(int x, int y, Rgb c);
    // Lays colour c over the pixel with weight a (0..1); a transparent pixel
    // is first taken to be the matte colour, the colour the picture is
    // expected to be drawn over.
    void Cover(int x, int y, Rgb c, double a, Rgb matte);
    void FillRect(int x0, int y0, int x1, int y1, Rgb c);  // inclusive corners
    // Fills the pixels of a box whose edges lie between pixels: x0 to
    // x1 - 1 across, y0 to y1 - 1 down.
    void FillBox(const Box& box, Rgb c);
    // Copies a w x h area of another canvas (or this one) to (dx, dy).
    void CopyFrom(const Canvas& source, int sx, int sy, int dx, int dy, int w, int h);

    // Writes a 24-bit BMP; false when the file cannot be written.
    bool Save(const std::string& path) const;

private:
    BitmapPtr bitmap_;
};

// Fraction of pixel (x, y) inside the shape, measured on a 4 x 4 grid of points.
double Coverage(const Shape& shape, int x, int y);

// Fills a shape inside the clip box with a paint. Each pixel's coverage is
// measured on a 4 x 4 grid of sample points, and partly covered pixels are
// blended over what is there (or over the matte where it is transparent).
void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, Box clip, const Paint& matte);
void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, Box clip, Rgb matte);

// The same at a fixed strength: every covered pixel gets weight alpha x coverage.
void Tint(Canvas& canvas, const Shape& shape, const Paint& paint, double alpha, Box clip, const Paint& matte);

}  // namespace skinart
