// The built-in skin pictures: sizes, empty application slots, and how the
// cells of one element relate: which state looks pressed, flat or like
// another, which mark a state adds and which way an arrow points. Cells are
// read in their own coordinates, through the element's cell grid.
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/builtin.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Size {
    int w, h;
};

// Width and height of every element, in slot order.
const Size kSizes[SKIN_BITMAP_COUNT] = {
    {12, 18}, {12, 12}, {18, 72}, {26, 52}, {12, 12}, {18, 80},  {12, 12}, {18, 88}, {11, 88}, {15, 56}, {15, 56},
    {15, 56}, {15, 56}, {6, 24},  {12, 12}, {18, 12}, {48, 126}, {12, 18}, {12, 12}, {12, 18}, {12, 12}, {12, 36},
    {36, 12}, {26, 52}, {64, 96}, {18, 64}, {18, 64}, {16, 64},  {16, 48}, {12, 2},  {2, 12},  {18, 72}, {12, 12},
    {22, 72}, {22, 44}, {30, 8},  {30, 30}, {30, 36}, {8, 72},   {8, 72},  {12, 12}, {30, 8},
};

// The bevel colour a third of the way from light to dark, as boxes mix it.
int Mix(int from, int to)
{
    return makecol(getr(from) + (getr(to) - getr(from)) / 3, getg(from) + (getg(to) - getg(from)) / 3,
                   getb(from) + (getb(to) - getb(from)) / 3);
}

// The ink of a cell: the pixel offsets, from the top-left of the ink's
// bounding box, where the cell shows one colour.
using Shape = std::vector<std::pair<int, int>>;

// Which end of a shape is its narrow tip.
enum Tip { TIP_NONE, TIP_LEFT, TIP_RIGHT, TIP_UP, TIP_DOWN };

// One cell of an element's grid, read in the cell's own coordinates.
class Cell {
public:
    Cell(BITMAP* bmp, SkinBitmap element, int column, int row)
        : w(bmp->w / kSkinBitmapGrids[element].columns),
          h(bmp->h / kSkinBitmapGrids[element].rows),
          bmp_(bmp),
          x0_(column * w),
          y0_(row * h)
    {}

    int At(int x, int y) const { return getpixel(bmp_, x0_ + x, y0_ + y); }
    int Centre() const { return At(w / 2, h / 2); }

    // A bevel's two sides, two pixels deep, across the middle of the cell:
    // left and top (the light side of a raised box), right and bottom.
    std::vector<int> LightSide() const { return {At(0, h / 2), At(1, h / 2), At(w / 2, 0), At(w / 2, 1)}; }
    std::vector<int> DarkSide() const
    {
        return {At(w - 2, h / 2), At(w - 1, h / 2), At(w / 2, h - 2), At(w / 2, h - 1)};
    }
    std::vector<int> Bevel() const { return Join(LightSide(), DarkSide()); }
    // The bevel pressed in: the light side where the dark one was, and the
    // other way round.
    std::vector<int> BevelTurnedOver() const { return Join(DarkSide(), LightSide()); }

    std::vector<int> Pixels() const
    {
        std::vector<int> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels.push_back(At(x, y));
        return pixels;
    }
    // Where the cell shows colour, as 1s in a w x h mask.
    std::vector<int> Where(int colour) const
    {
        std::vector<int> mask = Pixels();
        for (int& pixel : mask) pixel = pixel == colour;
        return mask;
    }
    // Where this cell and another of the same size differ.
    std::vector<int> DiffersFrom(const Cell& other) const
    {
        std::vector<int> mask = Pixels();
        const std::vector<int> theirs = other.Pixels();
        for (size_t i = 0; i < mask.size(); ++i) mask[i] = mask[i] != theirs[i];
        return mask;
    }
    Shape ShapeOf(int colour) const
    {
        Shape shape;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(x, y) == colour) shape.emplace_back(x, y);
        if (shape.empty()) return shape;
        int left = w, top = h;
        for (const auto& [x, y] : shape) {
            left = std::min(left, x);
            top = std::min(top, y);
        }
        for (auto& [x, y] : shape) {
            x -= left;
            y -= top;
        }
        return shape;
    }
    // The end of the ink with fewer pixels than the opposite end.
    Tip TipOf(int colour) const
    {
        const Shape shape = ShapeOf(colour);
        int right = 0, bottom = 0;
        for (const auto& [x, y] : shape) {
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
        auto count = [&shape](bool column, int at) {
            return std::count_if(shape.begin(), shape.end(),
                                 [&](const std::pair<int, int>& p) { return (column ? p.first : p.second) == at; });
        };
        if (count(true, 0) < count(true, right)) return TIP_LEFT;
        if (count(true, 0) > count(true, right)) return TIP_RIGHT;
        if (count(false, 0) < count(false, bottom)) return TIP_UP;
        if (count(false, 0) > count(false, bottom)) return TIP_DOWN;
        return TIP_NONE;
    }

    const int w, h;

private:
    static std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    BITMAP* bmp_;
    int x0_, y0_;
};

int Count(const std::vector<int>& mask)
{
    return static_cast<int>(std::count(mask.begin(), mask.end(), 1));
}

class BuiltinBitmaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ten colours that differ in the screen's 16 bits, select and focus included.
        skin_.face = makecol(210, 210, 210);
        skin_.fontface = makecol(16, 16, 16);
        skin_.shad1 = makecol(255, 255, 255);
        skin_.shad2 = makecol(80, 80, 80);
        skin_.disable = makecol(128, 128, 128);
        skin_.select = makecol(128, 192, 128);
        skin_.deselect = makecol(224, 224, 224);
        skin_.focus = makecol(96, 160, 224);
        skin_.sunken = makecol(240, 200, 160);
        skin_.back = makecol(180, 120, 60);
        ASSERT_EQ(Error::None, BuildBuiltinBitmaps(skin_));
    }

    Cell CellOf(SkinBitmap element, int column, int row) const
    {
        return Cell(skin_.GetBitmap(element), element, column, row);
    }
    int M1() const { return Mix(skin_.shad1, skin_.shad2); }
    int M2() const { return Mix(skin_.shad2, skin_.shad1); }

    Skin skin_;
};

TEST_F(BuiltinBitmaps, EveryElementHasItsSizeAndOtherSlotsAreEmpty)
{
    const BitmapPtr borrowed(create_bitmap(4, 4));
    skin_.SetBitmap(borrowed.get(), 500, false);
    skin_.SetBitmap(borrowed.get(), SKIN_BITMAP_COUNT, true);
    ASSERT_EQ(Error::None, BuildBuiltinBitmaps(skin_));

    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        BITMAP* bmp = skin_.GetBitmap(i);
        ASSERT_NE(nullptr, bmp) << kSkinBitmapNames[i];
        EXPECT_EQ(kSizes[i].w, bmp->w) << kSkinBitmapNames[i];
        EXPECT_EQ(kSizes[i].h, bmp->h) << kSkinBitmapNames[i];
        EXPECT_EQ(0, bmp->w % kSkinBitmapGrids[i].columns) << kSkinBitmapNames[i];
        EXPECT_EQ(0, bmp->h % kSkinBitmapGrids[i].rows) << kSkinBitmapNames[i];
        EXPECT_EQ(bitmap_color_depth(screen), bitmap_color_depth(bmp)) << kSkinBitmapNames[i];
    }
    for (int i = SKIN_BITMAP_COUNT; i < Skin::kBitmapSlots; ++i) ASSERT_EQ(nullptr, skin_.GetBitmap(i)) << i;
}

// The state rows of a pressable element: the face colour of each state,
// and its bevel: raised as Normal, pressed (Normal's sides swapped) or flat.
TEST_F(BuiltinBitmaps, PressedRowsTurnNormalsBevelOverAndEveryStateHasItsFace)
{
    enum Bevel { RAISED, PRESSED, FLAT };
    struct State {
        int Skin::*face;
        Bevel bevel;
    };
    // Normal, Selected, Disabled, Focused.
    const State button[TEXT_STATE_COUNT] = {
        {&Skin::deselect, RAISED}, {&Skin::select, PRESSED}, {&Skin::face, RAISED}, {&Skin::focus, RAISED}};
    const State scrollGrip[TEXT_STATE_COUNT] = {
        {&Skin::deselect, RAISED}, {&Skin::select, PRESSED}, {&Skin::face, FLAT}, {&Skin::select, RAISED}};
    const struct {
        SkinBitmap element;
        const State* states;
    } pressables[] = {{SKIN_BUTTON, button},
                      {SKIN_HSLIDER_GRIP, button},
                      {SKIN_VSLIDER_GRIP, button},
                      {SKIN_SCROLL_HGRIP, scrollGrip},
                      {SKIN_SCROLL_VGRIP, scrollGrip}};
    for (const auto& p : pressables) {
        const Cell normal = CellOf(p.element, 0, TS_NORMAL);
        // Normal is raised: shad1 at the top and left, shad2 at the bottom and right.
        EXPECT_EQ(skin_.shad1, normal.LightSide()[1]) << kSkinBitmapNames[p.element];
        EXPECT_EQ(skin_.shad2, normal.DarkSide()[1]) << kSkinBitmapNames[p.element];
        for (int state = 0; state < TEXT_STATE_COUNT; ++state) {
            const std::string where = std::string(kSkinBitmapNames[p.element]) + " row " + std::to_string(state);
            const Cell cell = CellOf(p.element, 0, state);
            EXPECT_EQ(skin_.*p.states[state].face, cell.Centre()) << where;
            switch (p.states[state].bevel) {
            case RAISED: EXPECT_EQ(normal.Bevel(), cell.Bevel()) << where; break;
            case PRESSED: EXPECT_EQ(normal.BevelTurnedOver(), cell.Bevel()) << where; break;
            case FLAT: EXPECT_EQ(std::vector<int>(normal.Bevel().size(), skin_.shad2), cell.Bevel()) << where; break;
            }
        }
    }
}

// Check boxes and radio buttons: the on column adds a mark to the off
// column's box; Disabled shows the same mark in the disable colour on a
// shad1 box; Selected and Focused repeat Normal.
TEST_F(BuiltinBitmaps, OnAddsTheMarkDisabledGreysItSelectedAndFocusedRepeatNormal)
{
    for (SkinBitmap element : {SKIN_CHECKBOX, SKIN_RADIO}) {
        SCOPED_TRACE(kSkinBitmapNames[element]);
        const Cell off = CellOf(element, 0, TS_NORMAL), on = CellOf(element, 1, TS_NORMAL);
        const Cell disabledOff = CellOf(element, 0, TS_DISABLED), disabledOn = CellOf(element, 1, TS_DISABLED);
        const std::vector<int> mark = on.DiffersFrom(off);
        EXPECT_GT(Count(mark), 4);
        EXPECT_EQ(mark, on.Where(skin_.fontface));
        EXPECT_EQ(mark, disabledOn.DiffersFrom(disabledOff));
        EXPECT_EQ(mark, disabledOn.Where(skin_.disable));
        EXPECT_EQ(skin_.sunken, off.Centre());
        EXPECT_EQ(skin_.shad1, disabledOff.Centre());
        for (int column = 0; column < 2; ++column)
            for (int copy : {TS_SELECTED, TS_FOCUSED})
                EXPECT_EQ(CellOf(element, column, TS_NORMAL).Pixels(), CellOf(element, column, copy).Pixels())
                    << "column " << column << ", row " << copy;
    }
}

// The window border pieces hold a cell for the active window and one for
// the others; they look alike except the grip, select for the active
// window and shad2 for the others.
TEST_F(BuiltinBitmaps, ActiveAndInactiveWindowCellsDifferOnlyInTheGrip)
{
    for (SkinBitmap element : {SKIN_WINTOP, SKIN_WINBOTTOM, SKIN_WINTEXT, SKIN_WINLEFT, SKIN_WINRIGHT}) {
        const bool columns = kSkinBitmapGrids[element].columns == 2;
        EXPECT_EQ(CellOf(element, 0, 0).Pixels(), CellOf(element, columns, !columns).Pixels())
            << kSkinBitmapNames[element];
    }
    const Cell active = CellOf(SKIN_WINGRIP, 0, 0), inactive = CellOf(SKIN_WINGRIP, 0, 1);
    EXPECT_EQ(active.w * active.h, Count(active.Where(skin_.select)));
    EXPECT_EQ(inactive.w * inactive.h, Count(inactive.Where(skin_.shad2)));
}

// Each of the two overlapping, clipped boxes gives one cell its bevel: the
// top edge for WINTOP and WINLEFT, the bottom or right edge for WINBOTTOM and WINRIGHT.
TEST_F(BuiltinBitmaps, WindowBorderCellsFromTwoClippedBoxes)
{
    enum Colour { F, L, A, B, D };  // face, light (shad1), m1, m2, dark (shad2)
    struct BorderCase {
        SkinBitmap element;
        bool acrossColumns;
        Colour cells[8];
    };
    const BorderCase cases[] = {
        {SKIN_WINTOP, false, {A, L, F, F, A, L, F, F}},
        {SKIN_WINBOTTOM, false, {F, F, B, D, F, F, B, D}},
        {SKIN_WINLEFT, true, {A, L, F, F, A, L, F, F}},
        {SKIN_WINRIGHT, true, {F, F, B, D, F, F, B, D}},
    };
    const int colours[] = {skin_.face, skin_.shad1, M1(), M2(), skin_.shad2};
    for (const BorderCase& c : cases)
        for (int i = 0; i < 8; ++i) {
            BITMAP* bmp = skin_.GetBitmap(c.element);
            const int pixel = c.acrossColumns ? getpixel(bmp, i, bmp->h / 2) : getpixel(bmp, bmp->w / 2, i);
            EXPECT_EQ(colours[c.cells[i]], pixel) << kSkinBitmapNames[c.element] << " line " << i;
        }
}

// SCROLL_ARROWS: a column per state, rows of buttons with the left, right,
// up and down arrow, and two spare down arrows in rows 2 and 5.
TEST_F(BuiltinBitmaps, ScrollArrowsKeepTheirShapeInEveryStateAndPointTheirWay)
{
    const struct {
        int row;
        Tip tip;
    } buttons[] = {{0, TIP_LEFT}, {1, TIP_RIGHT}, {3, TIP_UP}, {4, TIP_DOWN}};
    for (const auto& button : buttons) {
        const std::string row = "row " + std::to_string(button.row);
        const Cell normal = CellOf(SKIN_SCROLL_ARROWS, TS_NORMAL, button.row);
        const Cell selected = CellOf(SKIN_SCROLL_ARROWS, TS_SELECTED, button.row);
        const Cell disabled = CellOf(SKIN_SCROLL_ARROWS, TS_DISABLED, button.row);
        const Cell focused = CellOf(SKIN_SCROLL_ARROWS, TS_FOCUSED, button.row);
        EXPECT_EQ(button.tip, normal.TipOf(skin_.fontface)) << row;
        const Shape arrow = normal.ShapeOf(skin_.fontface);
        EXPECT_GT(arrow.size(), 4u) << row;
        EXPECT_EQ(normal.Where(skin_.fontface), selected.Where(skin_.fontface)) << row;
        EXPECT_EQ(normal.Where(skin_.fontface), disabled.Where(skin_.disable)) << row;
        EXPECT_EQ(normal.Pixels(), focused.Pixels()) << row;
        // Selected is pressed, Disabled flat (all shad2) on the face colour.
        EXPECT_EQ(normal.BevelTurnedOver(), selected.Bevel()) << row;
        EXPECT_EQ(std::vector<int>(normal.Bevel().size(), skin_.shad2), disabled.Bevel()) << row;
        EXPECT_EQ(skin_.deselect, normal.At(2, 2)) << row;  // just inside the bevel
        EXPECT_EQ(skin_.face, disabled.At(2, 2)) << row;
    }
    // The spare arrows are down arrows, in fontface in row 2 and in the
    // disable colour in row 5; nothing else is drawn in those rows.
    const Shape down = CellOf(SKIN_SCROLL_ARROWS, 0, 4).ShapeOf(skin_.fontface);
    const struct {
        int row;
        int ink;
    } spares[] = {{2, skin_.fontface}, {5, skin_.disable}};
    for (const auto& spare : spares) {
        int drawnCells = 0;
        for (int column = 0; column < 4; ++column) {
            const Cell cell = CellOf(SKIN_SCROLL_ARROWS, column, spare.row);
            const int transparent = Count(cell.Where(TransparentColor()));
            if (transparent == cell.w * cell.h) continue;
            ++drawnCells;
            EXPECT_EQ(down, cell.ShapeOf(spare.ink)) << "row " << spare.row;
            EXPECT_EQ(cell.w * cell.h, transparent + static_cast<int>(down.size())) << "row " << spare.row;
        }
        EXPECT_EQ(1, drawnCells) << "row " << spare.row;
    }
}

TEST_F(BuiltinBitmaps, NewColoursGiveNewPictures)
{
    skin_.face = makecol(0, 0, 200);
    skin_.select = makecol(200, 0, 0);
    skin_.back = makecol(0, 200, 0);
    skin_.shad2 = makecol(40, 0, 40);
    ASSERT_EQ(Error::None, BuildBuiltinBitmaps(skin_));
    EXPECT_EQ(skin_.face, CellOf(SKIN_WINDOW, 0, 0).Centre());
    EXPECT_EQ(skin_.back, CellOf(SKIN_CLEAR_BACK, 0, 0).Centre());
    EXPECT_EQ(skin_.select, CellOf(SKIN_BUTTON, 0, TS_SELECTED).Centre());
    EXPECT_EQ(skin_.shad2, CellOf(SKIN_WINGRIP, 0, 1).Centre());
    EXPECT_EQ(skin_.face, CellOf(SKIN_BUTTON, 0, TS_DISABLED).Centre());
}

}  // namespace
