#include "elements.h"
#include "theme.h"

// A whole small window is drawn once for the active and once for the inactive
// look; the border pieces are then cut out of it. The pieces hold two cells:
// the active look first, then the inactive one.

namespace skinart {

using namespace theme;

namespace {

constexpr int kBorderLeft = 5;
constexpr int kBorderRight = 5;
constexpr int kBorderTop = 4;
constexpr int kBorderBottom = 5;
constexpr int kGrip = kTitleHeight - kBorderTop;
constexpr int kWindowSize = 72;  // also the height of WINLEFT and WINRIGHT
constexpr int kStripWidth = 32;  // width of the horizontal pieces
constexpr int kStripLeft = 20;   // where they are cut: far from the corners
constexpr double kTopRadius = 5;
constexpr double kBottomRadius = 4;
constexpr double kTitleShine = 0.35;
constexpr int kCells = 2;

Rgb FrameColor(bool active)
{
    return active ? Rgb{30, 116, 136} : Rgb{160, 171, 182};
}
Rgb FrameOutline(bool active)
{
    return active ? kAccentDark : Rgb{116, 128, 142};
}

// Rounder at the top than at the bottom, like most windows.
Shape WindowShape(Box box, double inset)
{
    const Box b = box.Inset(inset);
    const Shape top = RoundRect(b, kTopRadius - inset);
    const Shape bottom = RoundRect(b, kBottomRadius - inset);
    const double middle = (box.y0 + box.y1) / 2;
    return [=](double x, double y) { return y < middle ? top(x, y) : bottom(x, y); };
}

Canvas DrawWindow(bool active)
{
    Canvas canvas(kWindowSize, kWindowSize);
    const Box all{0, 0, kWindowSize, kWindowSize};
    const Paint title = TitlePaint(active, kTitleHeight);
    const Rgb frame = FrameColor(active);
    const Paint body = [=](double x, double y) { return y < kTitleHeight ? title(x, y) : frame; };
    const Paint matte = Solid(kFace);

    Fill(canvas, WindowShape(all, 0), Solid(FrameOutline(active)), all, matte);
    const Shape inner = WindowShape(all, 1);
    Fill(canvas, inner, body, all, matte);
    const Shape innerBelow = [inner](double x, double y) { return inner(x, y - 1); };
    Tint(canvas, Minus(inner, innerBelow), Solid(kLight), kTitleShine, all, matte);

    // A dark line frames the client area, which the window's client fills.
    const Box client{kBorderLeft, kTitleHeight, kWindowSize - kBorderRight, kWindowSize - kBorderBottom};
    canvas.FillBox(client.Inset(-1), Darker(frame, 0.25));
    canvas.FillBox(client, kFace);
    return canvas;
}

// Two cells stacked (rows) or side by side (columns), cut from both windows.
Canvas CutRows(int y, int height)
{
    Canvas piece(kStripWidth, height * kCells);
    for (int cell = 0; cell < kCells; ++cell) {
        const Canvas window = DrawWindow(cell == 0);
        piece.CopyFrom(window, kStripLeft, y, 0, cell * height, kStripWidth, height);
    }
    return piece;
}

Canvas CutColumns(int x, int width)
{
    Canvas piece(width * kCells, kWindowSize);
    for (int cell = 0; cell < kCells; ++cell) {
        const Canvas window = DrawWindow(cell == 0);
        piece.CopyFrom(window, x, 0, cell * width, 0, width, kWindowSize);
    }
    return piece;
}

}  // namespace

Canvas DrawWinTop()
{
    return CutRows(0, kBorderTop);
}
Canvas DrawWinGrip()
{
    return CutRows(kBorderTop, kGrip);
}
Canvas DrawWinBottom()
{
    return CutRows(kWindowSize - kBorderBottom, kBorderBottom);
}
Canvas DrawWinLeft()
{
    return CutColumns(0, kBorderLeft);
}
Canvas DrawWinRight()
{
    return CutColumns(kWindowSize - kBorderRight, kBorderRight);
}

// The title text sits straight on the title bar: the plate behind it is clear.
Canvas DrawWinText()
{
    constexpr int kPlateWidth = 12;
    return Canvas(kPlateWidth, kTitleHeight * kCells);
}

}  // namespace skinart
