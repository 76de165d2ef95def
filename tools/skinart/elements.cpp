/*
 * Paints each bitmap element of the default skin into a Canvas. DrawElement dispatches each
 * SkinBitmap value to one painter; the window-frame parts go to the DrawWin* functions. Most
 * painters lay cells out with CellBox, often through StateColumn, which stacks one cell per State
 * from top to bottom. Each cell is painted with the theme's DrawControl, DrawShadow and Fill,
 * usually with the panel face kOnFace as the backdrop the edges are blended against, and clipped
 * to its own cell so neighbouring cells stay separate.
 */
#include "elements.h"

#include "theme.h"

#include <algorithm>
#include <functional>

// Most elements are cut by the controls into a 3 x 3 grid: fixed corners and
// tiled edges and centre. The description file gives them tiles of two
// pixels, so everything that is not flat (rounded corners, the ends of a
// gradient) lies in the corner and edge bands and the tiles stay plain.

namespace skinart {

using namespace theme;

namespace {

using CellPainter = std::function<void(Canvas&, Box cell, State state)>;

// Passed as the backdrop Paint in most Fill and DrawControl calls below.
const Paint kOnFace = Solid(kFace);  // most controls sit on a panel

constexpr double kButtonRadius = 4;
constexpr double kFieldRadius = 3;
constexpr double kPanelRadius = 5;
// The opacity of the one-pixel drop shadow under raised faces and grips.
constexpr double kShadowStrength = 0.16;

// Cells are laid out on a grid of equal cells: column 1, row 2 of 16 × 16 cells is {16, 32, 32,
// 48}.
Box CellBox(int column, int row, int width, int height)
{
    return {static_cast<double>(column * width), static_cast<double>(row * height),
            static_cast<double>((column + 1) * width), static_cast<double>((row + 1) * height)};
}

// One column of cells, one per state, top to bottom.
Canvas StateColumn(int width, int height, const CellPainter& paint)
{
    // The row index is the State value, so the rows follow the enum order of State.
    Canvas canvas(width, height * kStateCount);
    for (int state = 0; state < kStateCount; ++state) {
        paint(canvas, CellBox(0, state, width, height), static_cast<State>(state));
    }
    return canvas;
}

// A pressed (kSelected) face is darker, so its glyph is drawn light; disabled glyphs are dimmed.
Rgb GlyphColor(State state)
{
    if (state == kDisabled) return kDimText;
    if (state == kSelected) return kLight;
    return kText;
}

// A push-button face: raised with a soft shadow, sunk by one pixel when pressed.
void PaintPushFace(Canvas& canvas, Box cell, State state, double radius)
{
    // A pressed face is drawn one pixel lower and without a shadow, so it appears to sink into the
    // row its shadow would occupy. Other faces stop one pixel short of the cell bottom so the (0,
    // 1) shadow has room.
    if (state == kSelected) {
        DrawControl(canvas, {cell.x0, cell.y0 + 1, cell.x1, cell.y1}, radius, ControlLook(state), cell, kOnFace);
        return;
    }
    const Box face{cell.x0, cell.y0, cell.x1, cell.y1 - 1};
    if (state != kDisabled) DrawShadow(canvas, face, radius, 0, 1, kShadowStrength, cell, kOnFace);
    DrawControl(canvas, face, radius, ControlLook(state), cell, kOnFace);
}

// ---- frames and panels ------------------------------------------------------

Canvas DrawBox()
{
    // An etched frame whose top line runs through the middle of the caption.
    constexpr int kWidth = 18;
    constexpr int kHeight = 24;
    constexpr int kLineY = 7;
    Canvas canvas(kWidth, kHeight);
    const Box all{0, 0, kWidth, kHeight};
    // Two outlines one pixel apart give an etched line: the light one is shifted down and right,
    // and the soft outline is drawn after it so it lies on top where they overlap. Placing the top
    // at kLineY lets the caption sit across the top line.
    Fill(canvas, Outline({1, kLineY + 1, kWidth, kHeight}, kButtonRadius), Solid(kLight), all, kOnFace);
    Fill(canvas, Outline({0, kLineY, kWidth - 1, kHeight - 1}, kButtonRadius), Solid(kSoftOutline), all, kOnFace);
    return canvas;
}

Canvas DrawBoxShadow()
{
    constexpr int kSize = 16;
    constexpr int kShadowOffset = 2;
    Canvas canvas(kSize, kSize);
    const Box all{0, 0, kSize, kSize};
    const Box panel{0, 0, kSize - kShadowOffset, kSize - kShadowOffset};
    // Shadows at offsets of 2 and 1 pixels are stacked, so the shadow is darkest next to the
    // panel; the panel is 14 × 14 to leave those 2 pixels free.
    DrawShadow(canvas, panel, kFieldRadius, kShadowOffset, kShadowOffset, 0.12, all, kOnFace);
    DrawShadow(canvas, panel, kFieldRadius, 1, 1, 0.12, all, kOnFace);
    DrawControl(canvas, panel, kFieldRadius, {kSoftOutline, kDeselect, kDeselect, 0.8, false, {}}, all, kOnFace);
    return canvas;
}

Canvas DrawClearBack()
{
    // A quiet diagonal weave on the wallpaper colour; 32 pixels repeat seamlessly.
    constexpr int kSize = 32;
    constexpr int kPeriod = 8;
    Canvas canvas(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            Rgb c = kBack;
            // Lighter pixels lie on the diagonals where x + y is a multiple of 8, and darker ones
            // on the anti-diagonals; at crossings the darker one wins because it is assigned
            // second. Adding kSize keeps x - y non-negative before %. Since 32 is a multiple of 8,
            // the pattern continues across tile edges.
            if ((x + y) % kPeriod == 0) c = Lighter(kBack, 0.05);
            if ((x - y + kSize) % kPeriod == 0) c = Darker(kBack, 0.08);
            canvas.Put(x, y, c);
        }
    }
    return canvas;
}

Canvas DrawPanelRaised()
{
    // The big panel of the game screen: it stands on the dark wallpaper.
    constexpr int kSize = 16;
    Canvas canvas(kSize, kSize);
    const Box all{0, 0, kSize, kSize};
    const Look look{{92, 108, 124}, kFace, kFace, 0.9, false, {}};
    // This panel stands on the wallpaper, so its backdrop is kBack rather than kOnFace.
    DrawControl(canvas, all, kPanelRadius, look, all, Solid(kBack));
    const Shape inside = RoundRect(all.Inset(1), kPanelRadius - 1);
    // The inner shape minus itself moved up one pixel leaves a one-pixel band along the inner
    // bottom edge, which is then tinted toward kShadow at 35%.
    const Shape bottomEdge = Minus(inside, RoundRect(all.Inset(1).Moved(0, -1), kPanelRadius - 1));
    Tint(canvas, bottomEdge, Solid(kShadow), 0.35, all, Solid(kBack));
    return canvas;
}

Canvas DrawEtched(bool groove)
{
    constexpr int kSize = 16;
    Canvas canvas(kSize, kSize);
    const Box all{0, 0, kSize, kSize};
    // A groove has its dark line up and left with the light line below and right; a ridge swaps
    // the two.
    const Rgb first = groove ? kSoftOutline : kLight;
    const Rgb second = groove ? kLight : kSoftOutline;
    Fill(canvas, Outline({1, 1, kSize, kSize}, kButtonRadius), Solid(second), all, kOnFace);
    Fill(canvas, Outline({0, 0, kSize - 1, kSize - 1}, kButtonRadius), Solid(first), all, kOnFace);
    return canvas;
}

Canvas DrawPanelGroove()
{
    return DrawEtched(true);
}
Canvas DrawPanelRidge()
{
    return DrawEtched(false);
}

// A sunken white field: edit boxes, read-outs, list panels.
Canvas DrawField()
{
    constexpr int kSize = 16;
    Canvas canvas(kSize, kSize);
    const Box all{0, 0, kSize, kSize};
    DrawControl(canvas, all, kFieldRadius, {kOutline, {226, 232, 238}, kField, 0.0, false, {}}, all, kOnFace);
    return canvas;
}

// A sunken panel and the hlist panel share the field's bitmap.
Canvas DrawPanelSunken()
{
    return DrawField();
}
Canvas DrawHlistPanel()
{
    return DrawField();
}

Canvas DrawPlainFace()
{
    constexpr int kSize = 16;
    Canvas canvas(kSize, kSize);
    canvas.FillRect(0, 0, kSize - 1, kSize - 1, kFace);
    return canvas;
}

Canvas DrawWindowClient()
{
    return DrawPlainFace();
}

Canvas DrawTabWindow()
{
    constexpr int kSize = 16;
    Canvas canvas(kSize, kSize);
    const Box all{0, 0, kSize, kSize};
    DrawControl(canvas, all, kFieldRadius, {kOutline, kFace, kFace, 0.9, false, {}}, all, kOnFace);
    return canvas;
}

// ---- buttons ----------------------------------------------------------------

Canvas DrawButton()
{
    constexpr int kSize = 24;
    // One 24 × 24 push face per state.
    return StateColumn(
        kSize, kSize, [](Canvas& canvas, Box cell, State state) { PaintPushFace(canvas, cell, state, kButtonRadius); });
}

Canvas DrawHlistButton()
{
    constexpr int kWidth = 18;
    constexpr int kHeight = 20;
    return StateColumn(kWidth, kHeight, [](Canvas& canvas, Box cell, State state) {
        // The face is inset one pixel inside the 18 × 20 cell; the down arrow is centred at (9,
        // 10) and drops one pixel with a pressed face.
        const Box face{cell.x0 + 1, cell.y0 + 1, cell.x1 - 1, cell.y1 - 1};
        PaintPushFace(canvas, face, state, kFieldRadius);
        const double sink = state == kSelected ? 1 : 0;
        Fill(canvas, ArrowGlyph(cell.x0 + 9, cell.y0 + 10 + sink, 7, kDown), Solid(GlyphColor(state)), cell, kOnFace);
    });
}

// Check boxes and radio buttons: column 0 off, column 1 on.
Canvas DrawToggles(double radius, const std::function<Shape(Box)>& mark)
{
    constexpr int kCell = 16;
    constexpr int kColumns = 2;
    // Two columns (off and on) by one row per state; each control is inset one pixel inside its
    // 16-pixel cell.
    Canvas canvas(kCell * kColumns, kCell * kStateCount);
    for (int state = 0; state < kStateCount; ++state) {
        for (int on = 0; on < kColumns; ++on) {
            const Box cell = CellBox(on, state, kCell, kCell);
            const Box box = cell.Inset(1);
            const State s = static_cast<State>(state);
            DrawControl(canvas, box, radius, on ? AccentLook(s) : FieldLook(s), cell, kOnFace);
            if (on) {
                // A disabled mark uses kDeselect instead of white.
                const Rgb markColor = s == kDisabled ? kDeselect : kLight;
                Fill(canvas, mark(box), Solid(markColor), cell, kOnFace);
            }
        }
    }
    return canvas;
}

Canvas DrawCheckbox()
{
    return DrawToggles(kFieldRadius, [](Box box) { return CheckGlyph(box.x0 + 3, box.y0 + 3.5, 8, 1.0); });
}

Canvas DrawRadio()
{
    constexpr double kCircle = 7;
    // The box is 16 - 2 = 14 pixels wide, so a radius of 7 rounds it into a full circle; the dot
    // sits at its centre with radius 2.6.
    return DrawToggles(kCircle, [](Box box) { return Circle((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2, 2.6); });
}

// ---- title bar icons ----------------------------------------------------------

// The icons sit on the title bar and take their colours from it: a glassy
// square, darker when pressed, brighter under focus; the close square turns
// red when pressed or focused. Disabled icons (inactive windows) show only
// their glyph, on the grey bar.
Canvas DrawIcon(const Shape& glyph, bool closes)
{
    constexpr int kSize = 16;
    return StateColumn(kSize, kSize, [&glyph, closes](Canvas& canvas, Box cell, State state) {
        const Paint title = TitlePaint(state != kDisabled, kTitleHeight);
        const double top = cell.y0;
        // Shifts each cell's y so that every row samples the same band of the title-bar gradient,
        // starting at kIconTop. For example, in row 2 (top = 32), pixel y = 40 reads the title at
        // 8 + kIconTop.
        const Paint bar = [title, top](double x, double y) { return title(x, y - top + kIconTop); };
        // The glyph is drawn in 0 to 16 coordinates; this moves it into the current row.
        const Shape placed = [glyph, top](double x, double y) { return glyph(x, y - top); };
        // Disabled icons get no square; the glyph is simply the bar colour darkened by 35%.
        if (state == kDisabled) {
            const Paint dim = [bar](double x, double y) { return Darker(bar(x, y), 0.35); };
            Fill(canvas, placed, dim, cell, bar);
            return;
        }
        const auto shade = [bar, state, closes](double x, double y) {
            // Disabled icons have already returned, so warn covers only the pressed and focused
            // states; pressed is drawn in a darker red.
            const bool warn = closes && state != kNormal;
            if (warn) return state == kSelected ? Darker(kDanger, 0.15) : kDanger;
            if (state == kSelected) return Darker(bar(x, y), 0.3);
            return Lighter(bar(x, y), state == kFocused ? 0.3 : 0.14);
        };
        const Paint edge = [bar](double x, double y) { return Darker(bar(x, y), 0.25); };
        // Three layers: a full rounded square darkened as the edge, the shaded square inset one
        // pixel, and then the white glyph.
        Fill(canvas, RoundRect(cell, kButtonRadius), edge, cell, bar);
        Fill(canvas, RoundRect(cell.Inset(1), kButtonRadius - 1), shade, cell, bar);
        Fill(canvas, placed, Solid(kLight), cell, bar);
    });
}

Shape SquareGlyph(Box box)
{
    // A window outline with a thicker top, as a title bar.
    return Minus(RoundRect(box, 1), RoundRect({box.x0 + 1, box.y0 + 2, box.x1 - 1, box.y1 - 1}, 0));
}

Canvas DrawIconExit()
{
    return DrawIcon(CrossGlyph(8, 8, 3.5, 1.0), true);
}
Canvas DrawIconMax()
{
    return DrawIcon(SquareGlyph({4, 4, 12, 12}), false);
}
Canvas DrawIconMin()
{
    return DrawIcon(Stroke(4.5, 11, 11.5, 11, 1.0), false);
}

Canvas DrawIconRestore()
{
    const Box back{6, 3, 13, 10};
    const Box front{3, 6, 10, 13};
    // The front window's area is cut out of the back window, so the back outline does not run
    // through the front one.
    const Shape glyph = Union(Minus(SquareGlyph(back), RoundRect(front, 0)), SquareGlyph(front));
    return DrawIcon(glyph, false);
}

// ---- lists and menus ---------------------------------------------------------

void PaintHighlight(Canvas& canvas, Box box, Box clip)
{
    // The accent look with its highlight turned off, used for open menu-bar items and selected
    // menu items.
    Look look = AccentLook(kNormal);
    look.highlight = 0;
    DrawControl(canvas, box, kFieldRadius, look, clip, kOnFace);
}

Canvas DrawList()
{
    // Rows: plain, selected, disabled, focused.
    constexpr int kCell = 8;
    constexpr double kRadius = 2;
    // The kNormal row is left blank, so unselected rows show whatever lies behind the list.
    return StateColumn(kCell, kCell, [](Canvas& canvas, Box cell, State state) {
        switch (state) {
        case kSelected:
            DrawControl(canvas, cell, kRadius, {kAccentDark, kFocus, kAccent, 0.0, false, {}}, cell, kOnFace);
            break;
        // A disabled row is the flat panel face, with no outline.
        case kDisabled: canvas.FillBox(cell, kFace); break;
        case kFocused:
            DrawControl(canvas, cell, kRadius, {kAccent, kAccentPale, kAccentPale, 0.0, false, {}}, cell, kOnFace);
            break;
        default: break;
        }
    });
}

Canvas DrawMenuBack()
{
    constexpr int kSize = 16;
    Canvas canvas(kSize, kSize);
    const Box all{0, 0, kSize, kSize};
    const Box panel{0, 0, kSize - 1, kSize - 1};
    DrawShadow(canvas, panel, kFieldRadius, 1, 1, 0.18, all, kOnFace);
    DrawControl(canvas, panel, kFieldRadius, {kSoftOutline, kField, kDeselect, 0.0, false, {}}, all, kOnFace);
    return canvas;
}

Canvas DrawMenuButton()
{
    // Rows: bar item, bar item open.
    constexpr int kWidth = 24;
    constexpr int kHeight = 18;
    Canvas canvas(kWidth, kHeight * 2);
    const Box open = CellBox(0, 1, kWidth, kHeight);
    // Row 0, the closed bar item, stays blank; the open row gets a highlight inset one pixel at
    // its top and bottom.
    PaintHighlight(canvas, {open.x0, open.y0 + 1, open.x1, open.y1 - 1}, open);
    return canvas;
}

Canvas DrawMenuItem()
{
    // Rows: item, item selected, separator, submenu, submenu selected,
    // checked, checked selected. Marks sit in the fixed corner columns.
    constexpr int kWidth = 48;
    constexpr int kHeight = 20;
    constexpr int kRows = 7;
    Canvas canvas(kWidth, kHeight * kRows);
    const auto row = [](int r) { return CellBox(0, r, kWidth, kHeight); };
    const auto highlight = [&canvas](Box cell) {
        PaintHighlight(canvas, {cell.x0 + 2, cell.y0 + 1, cell.x1 - 2, cell.y1 - 1}, cell);
    };
    const auto arrow = [&canvas](Box cell, Rgb c) {
        // Submenu arrows are centred 9 pixels from the right edge and check marks start 4 pixels
        // from the left, which keeps both inside the fixed corner columns.
        Fill(canvas, ArrowGlyph(cell.x1 - 9, cell.y0 + 10, 7, kRight), Solid(c), cell, kOnFace);
    };
    const auto check = [&canvas](Box cell, Rgb c) {
        Fill(canvas, CheckGlyph(cell.x0 + 4, cell.y0 + 6, 8, 1.0), Solid(c), cell, kOnFace);
    };
    highlight(row(1));
    const Box separator = row(2);
    // The separator is a dark line at rows 9 and a light line at row 10 of its cell, each inset 4
    // pixels from both sides.
    canvas.FillBox({4, separator.y0 + 9, kWidth - 4, separator.y0 + 10}, kSoftOutline);
    canvas.FillBox({4, separator.y0 + 10, kWidth - 4, separator.y0 + 11}, kLight);
    arrow(row(3), kText);
    highlight(row(4));
    arrow(row(4), kLight);
    check(row(5), kText);
    highlight(row(6));
    check(row(6), kLight);
    return canvas;
}

Canvas DrawTabButton()
{
    // The current tab (selected) is taller and has the panel's colour.
    constexpr int kSize = 24;
    return StateColumn(kSize, kSize, [](Canvas& canvas, Box cell, State state) {
        // Unselected tabs start 2 pixels lower, so the current tab stands 2 pixels taller.
        const double top = state == kSelected ? cell.y0 : cell.y0 + 2;
        // With kButtonRadius 4 the box extends 6 pixels below the cell, and the cell clip trims
        // away its rounded bottom.
        const Box tab{cell.x0, top, cell.x1, cell.y1 + kButtonRadius + 2};  // bottom corners cut off
        Look look{kOutline, {238, 242, 246}, {218, 225, 232}, 0.8, false, {}};
        if (state == kSelected) look = {kOutline, kField, kFace, 0.9, false, {}};
        if (state == kDisabled) look = {{194, 202, 210}, {236, 239, 242}, {232, 236, 240}, 0.0, false, {}};
        if (state == kFocused) look = {kAccent, {246, 252, 253}, {214, 230, 236}, 0.8, true, {170, 218, 228}};
        DrawControl(canvas, tab, kButtonRadius, look, cell, kOnFace);
    });
}

// ---- sliders, bars, scrollers ----------------------------------------------

Look GrooveLook(State state)
{
    // The groove colours for each state; only the default case covers kNormal.
    switch (state) {
    case kSelected: return {kAccentDark, {40, 128, 146}, {70, 166, 184}, 0.0, false, {}};
    case kDisabled: return {{200, 207, 214}, {226, 230, 234}, {234, 238, 242}, 0.0, false, {}};
    case kFocused: return {kAccent, {164, 210, 220}, {214, 236, 240}, 0.0, false, {}};
    default: return {kOutline, {194, 204, 214}, {228, 234, 240}, 0.0, false, {}};
    }
}

// Slider tracks are drawn opaque: the cell is the panel with a groove in it.
Canvas DrawHSliderBack()
{
    constexpr int kWidth = 24;
    constexpr int kHeight = 22;
    constexpr int kGroove = 6;
    return StateColumn(kWidth, kHeight, [](Canvas& canvas, Box cell, State state) {
        // The face is filled first, so no pixel of the track stays transparent.
        canvas.FillBox(cell, kFace);
        // The groove is centred: (22 - 6) / 2 = 8, so it spans rows 8 to 14 of the cell.
        const double top = cell.y0 + (kHeight - kGroove) / 2.0;
        DrawControl(canvas, {cell.x0, top, cell.x1, top + kGroove}, kFieldRadius, GrooveLook(state), cell, kOnFace);
    });
}

Canvas DrawVSliderBack()
{
    constexpr int kWidth = 22;
    constexpr int kHeight = 24;
    constexpr int kGroove = 6;
    return StateColumn(kWidth, kHeight, [](Canvas& canvas, Box cell, State state) {
        canvas.FillBox(cell, kFace);
        // It is centred the same way across the width, with the gradient running across.
        const double left = cell.x0 + (kWidth - kGroove) / 2.0;
        DrawControl(canvas, {left, cell.y0, left + kGroove, cell.y1}, kFieldRadius, GrooveLook(state), cell, kOnFace,
                    Gradient::kAcross);
    });
}

// Ridges across the middle of a grip: a dark line with a light one beside it.
void PaintRidges(Canvas& canvas, Box knob, State state, bool upright)
{
    constexpr int kRidges = 3;
    constexpr int kRidgeLength = 7;
    // A pressed grip is darker, so its light lines are weakened from 0.8 to 0.25.
    const double dark = state == kSelected ? 0.3 : 0.28;
    const double light = state == kSelected ? 0.25 : 0.8;
    const int cx = static_cast<int>((knob.x0 + knob.x1) / 2);
    const int cy = static_cast<int>((knob.y0 + knob.y1) / 2);
    for (int i = 0; i < kRidges; ++i) {
        // For i = 0, 1 and 2 the offset is -3, -1 and 1, and each light line lies one pixel beyond
        // its dark line, so the ridges fill offsets -3 to 2. The variable along runs from -3 to 3
        // for the length of 7.
        const int offset = 2 * (i - 1) - 1;
        for (int t = 0; t < kRidgeLength; ++t) {
            const int along = t - kRidgeLength / 2;
            const int x = upright ? cx + offset : cx + along;
            const int y = upright ? cy + along : cy + offset;
            canvas.Cover(x, y, kBlack, dark, kFace);
            canvas.Cover(upright ? x + 1 : x, upright ? y : y + 1, kLight, light, kFace);
        }
    }
}

Canvas DrawGrip(int width, int height, bool upright)
{
    return StateColumn(width, height, [upright](Canvas& canvas, Box cell, State state) {
        const Box knob{cell.x0 + 1, cell.y0 + 1, cell.x1 - 1, cell.y1 - 1};
        // The knob is inset one pixel in its cell, which leaves room for the (0, 1) shadow below
        // it; disabled grips get neither a shadow nor ridges.
        if (state != kDisabled) DrawShadow(canvas, knob, kButtonRadius, 0, 1, kShadowStrength, cell, kOnFace);
        DrawControl(canvas, knob, kButtonRadius, ControlLook(state), cell, kOnFace);
        if (state != kDisabled) PaintRidges(canvas, knob, state, upright);
    });
}

Canvas DrawHSliderGrip()
{
    // The horizontal slider's grip carries upright ridges; the vertical slider's grip carries
    // lying ones.
    return DrawGrip(15, 22, true);
}
Canvas DrawVSliderGrip()
{
    return DrawGrip(22, 15, false);
}

// Progress bars: the empty trough, then the filled bar.
void PaintTrough(Canvas& canvas, Box cell, Gradient gradient)
{
    DrawControl(canvas, cell, kButtonRadius, {kOutline, {206, 214, 222}, {234, 238, 242}, 0.0, false, {}}, cell,
                kOnFace, gradient);
}

void PaintBar(Canvas& canvas, Box cell, Gradient gradient)
{
    DrawControl(canvas, cell, kButtonRadius, AccentLook(kNormal), cell, kOnFace, gradient);
}

Canvas DrawProgressH()
{
    constexpr int kWidth = 16;
    constexpr int kHeight = 18;
    Canvas canvas(kWidth, kHeight * 2);
    // The horizontal bar stacks the trough and the filled bar as two rows; the vertical bar below
    // places them as two columns.
    PaintTrough(canvas, CellBox(0, 0, kWidth, kHeight), Gradient::kDown);
    PaintBar(canvas, CellBox(0, 1, kWidth, kHeight), Gradient::kDown);
    return canvas;
}

Canvas DrawProgressV()
{
    constexpr int kWidth = 18;
    constexpr int kHeight = 16;
    Canvas canvas(kWidth * 2, kHeight);
    PaintTrough(canvas, CellBox(0, 0, kWidth, kHeight), Gradient::kAcross);
    PaintBar(canvas, CellBox(1, 0, kWidth, kHeight), Gradient::kAcross);
    return canvas;
}

Canvas DrawScrollArrows()
{
    // Columns are the states; rows hold left, right, (spare), up, down,
    // (spare) buttons; the spare rows carry a small down arrow in column 2.
    constexpr int kCell = 16;
    constexpr int kColumns = 4;
    constexpr int kRows = 6;
    constexpr int kSpareA = 2;
    constexpr int kSpareB = 5;
    Canvas canvas(kCell * kColumns, kCell * kRows);
    const Direction directions[kRows] = {kLeft, kRight, kDown, kUp, kDown, kDown};
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const Box cell = CellBox(column, row, kCell, kCell);
            // Columns are cast straight to State, so they follow the enum order.
            const State state = static_cast<State>(column);
            const double cx = (cell.x0 + cell.x1) / 2;
            const double cy = (cell.y0 + cell.y1) / 2;
            if (row == kSpareA || row == kSpareB) {
                // The spare rows are painted only in the kDisabled column, with a dark arrow in
                // the first spare row and a dim arrow in the second.
                if (column != kDisabled) continue;
                const Rgb c = row == kSpareA ? kText : kDimText;
                Fill(canvas, ArrowGlyph(cx, cy, 7, kDown), Solid(c), cell, kOnFace);
                continue;
            }
            PaintPushFace(canvas, cell, state, kFieldRadius);
            const double sink = state == kSelected ? 1 : 0;
            // The arrow is raised half a pixel to centre it on a face that is one pixel short, and
            // it drops one pixel when pressed.
            Fill(canvas, ArrowGlyph(cx, cy + sink - 0.5, 7, directions[row]), Solid(GlyphColor(state)), cell, kOnFace);
        }
    }
    return canvas;
}

Rgb TroughColor(State state)
{
    if (state == kDisabled) return {238, 241, 244};
    if (state == kFocused) return kAccentPale;
    return {222, 228, 234};
}

Canvas DrawScrollBack(bool horizontal)
{
    constexpr int kLong = 18;
    constexpr int kShort = 16;
    const int width = horizontal ? kLong : kShort;
    return StateColumn(width, kShort, [horizontal](Canvas& canvas, Box cell, State state) {
        const Rgb c = TroughColor(state);
        canvas.FillBox(cell, c);
        const Rgb edge = Darker(c, 0.08);
        if (horizontal) {
            canvas.FillBox({cell.x0, cell.y0, cell.x1, cell.y0 + 1}, edge);
        } else {
            canvas.FillBox({cell.x0, cell.y0, cell.x0 + 1, cell.y1}, edge);
        }
    });
}

Canvas DrawScrollHBack()
{
    return DrawScrollBack(true);
}
Canvas DrawScrollVBack()
{
    return DrawScrollBack(false);
}

Canvas DrawScrollGrip(bool horizontal)
{
    // Scroll grips are tiled in thirds of their 18-pixel cells.
    constexpr int kCell = 18;
    return StateColumn(kCell, kCell, [horizontal](Canvas& canvas, Box cell, State state) {
        // The pill is inset 2 pixels across the track and fills the full cell along it.
        const Box pill = horizontal ? Box{cell.x0, cell.y0 + 2, cell.x1, cell.y1 - 2}
                                    : Box{cell.x0 + 2, cell.y0, cell.x1 - 2, cell.y1};
        DrawControl(canvas, pill, kFieldRadius, ControlLook(state), cell, kOnFace);
    });
}

Canvas DrawScrollHGrip()
{
    return DrawScrollGrip(true);
}
Canvas DrawScrollVGrip()
{
    return DrawScrollGrip(false);
}

// Separators fade in and out at their ends.
Canvas DrawSeparator(bool horizontal)
{
    constexpr int kLength = 16;
    constexpr double kFade = 6;
    Canvas canvas(horizontal ? kLength : 2, horizontal ? 2 : kLength);
    for (int t = 0; t < kLength; ++t) {
        // A symmetric ramp over 6 pixels at each end: t = 0 gives 0.5 / 6, about 0.08; t = 5 gives
        // about 0.92; t = 6 to 9 gives 1; and t = 15 is back to about 0.08.
        const double strength = std::min({1.0, (t + 0.5) / kFade, (kLength - t - 0.5) / kFade});
        const int x = horizontal ? t : 0;
        const int y = horizontal ? 0 : t;
        // Row or column 0 holds the dark line and 1 holds the light one, blended over kFace at the
        // ramp strength.
        canvas.Cover(x, y, kSoftOutline, strength, kFace);
        canvas.Cover(horizontal ? x : 1, horizontal ? 1 : y, kLight, strength, kFace);
    }
    return canvas;
}

Canvas DrawSeparatorH()
{
    return DrawSeparator(true);
}
Canvas DrawSeparatorV()
{
    return DrawSeparator(false);
}

}  // namespace

// Maps each element to its painter; SKIN_BITMAP_COUNT and any value without a case return an empty
// 0 × 0 canvas.
Canvas DrawElement(SkinBitmap element)
{
    switch (element) {
    case SKIN_BOX: return DrawBox();
    case SKIN_BOX_SHADDOW: return DrawBoxShadow();
    case SKIN_BUTTON: return DrawButton();
    case SKIN_CHECKBOX: return DrawCheckbox();
    case SKIN_CLEAR_BACK: return DrawClearBack();
    case SKIN_HLIST_BUTTON: return DrawHlistButton();
    case SKIN_HLIST_PANEL: return DrawHlistPanel();
    case SKIN_HSLIDER_BACK: return DrawHSliderBack();
    case SKIN_HSLIDER_GRIP: return DrawHSliderGrip();
    case SKIN_ICONEXIT: return DrawIconExit();
    case SKIN_ICONMAX: return DrawIconMax();
    case SKIN_ICONMIN: return DrawIconMin();
    case SKIN_ICONRESTORE: return DrawIconRestore();
    case SKIN_LIST: return DrawList();
    case SKIN_MENU_BACK: return DrawMenuBack();
    case SKIN_MENU_BUTTON: return DrawMenuButton();
    case SKIN_MENU_ITEM: return DrawMenuItem();
    case SKIN_PANEL_GROOVE: return DrawPanelGroove();
    case SKIN_PANEL_RAISED: return DrawPanelRaised();
    case SKIN_PANEL_RIDGE: return DrawPanelRidge();
    case SKIN_PANEL_SUNKEN: return DrawPanelSunken();
    case SKIN_PROGRESSH: return DrawProgressH();
    case SKIN_PROGRESSV: return DrawProgressV();
    case SKIN_RADIO: return DrawRadio();
    case SKIN_SCROLL_ARROWS: return DrawScrollArrows();
    case SKIN_SCROLL_HBACK: return DrawScrollHBack();
    case SKIN_SCROLL_HGRIP: return DrawScrollHGrip();
    case SKIN_SCROLL_VBACK: return DrawScrollVBack();
    case SKIN_SCROLL_VGRIP: return DrawScrollVGrip();
    case SKIN_SEPARATORH: return DrawSeparatorH();
    case SKIN_SEPARATORV: return DrawSeparatorV();
    case SKIN_TAB_BUTTON: return DrawTabButton();
    case SKIN_TAB_WINDOW: return DrawTabWindow();
    case SKIN_VSLIDER_BACK: return DrawVSliderBack();
    case SKIN_VSLIDER_GRIP: return DrawVSliderGrip();
    case SKIN_WINBOTTOM: return DrawWinBottom();
    case SKIN_WINDOW: return DrawWindowClient();
    case SKIN_WINGRIP: return DrawWinGrip();
    case SKIN_WINLEFT: return DrawWinLeft();
    case SKIN_WINRIGHT: return DrawWinRight();
    case SKIN_WINTEXT: return DrawWinText();
    case SKIN_WINTOP: return DrawWinTop();
    case SKIN_BITMAP_COUNT: break;
    }
    return Canvas(0, 0);
}

}  // namespace skinart
