// The built-in skin pictures: sizes, empty application slots, and the pixels
// where a wrong box, bevel, glyph or copy would show.
#include "toolkit/skin/builtin.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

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

    int Pixel(SkinBitmap element, int x, int y) const { return getpixel(skin_.GetBitmap(element), x, y); }
    int M1() const { return Mix(skin_.shad1, skin_.shad2); }
    int M2() const { return Mix(skin_.shad2, skin_.shad1); }

    Skin skin_;
};

TEST_F(BuiltinBitmaps, EveryElementHasItsSizeAndOtherSlotsAreEmpty)
{
    BITMAP* borrowed = create_bitmap(4, 4);
    skin_.SetBitmap(borrowed, 500, false);
    skin_.SetBitmap(borrowed, SKIN_BITMAP_COUNT, true);
    ASSERT_EQ(Error::None, BuildBuiltinBitmaps(skin_));
    destroy_bitmap(borrowed);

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

// Row 1 (Selected) is sunken: the inner ring's light colour is shad2.
TEST_F(BuiltinBitmaps, ButtonLooksPressedWhenSelected)
{
    EXPECT_EQ(skin_.shad1, Pixel(SKIN_BUTTON, 1, 1));
    EXPECT_EQ(skin_.deselect, Pixel(SKIN_BUTTON, 8, 8));
    EXPECT_EQ(skin_.shad2, Pixel(SKIN_BUTTON, 17, 17));

    EXPECT_EQ(skin_.shad2, Pixel(SKIN_BUTTON, 1, 19));
    EXPECT_EQ(skin_.shad2, Pixel(SKIN_BUTTON, 8, 19));
    EXPECT_EQ(skin_.select, Pixel(SKIN_BUTTON, 8, 26));
    EXPECT_EQ(skin_.shad1, Pixel(SKIN_BUTTON, 17, 35));

    EXPECT_EQ(skin_.face, Pixel(SKIN_BUTTON, 8, 44));
    EXPECT_EQ(skin_.focus, Pixel(SKIN_BUTTON, 8, 62));
    EXPECT_EQ(skin_.shad1, Pixel(SKIN_BUTTON, 1, 55));
}

TEST_F(BuiltinBitmaps, CheckboxRows)
{
    // Normal: the cross in the on column only.
    EXPECT_EQ(skin_.fontface, Pixel(SKIN_CHECKBOX, 19, 6));
    EXPECT_EQ(skin_.sunken, Pixel(SKIN_CHECKBOX, 6, 6));
    // Disabled: boxes filled with shad1, the cross in the disable colour.
    EXPECT_EQ(skin_.disable, Pixel(SKIN_CHECKBOX, 19, 32));
    EXPECT_EQ(skin_.disable, Pixel(SKIN_CHECKBOX, 16, 29));
    EXPECT_EQ(skin_.shad1, Pixel(SKIN_CHECKBOX, 6, 32));
    // Selected and Focused repeat Normal.
    BITMAP* bmp = skin_.GetBitmap(SKIN_CHECKBOX);
    for (int copyRow : {1, 3})
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < bmp->w; ++x)
                ASSERT_EQ(getpixel(bmp, x, y), getpixel(bmp, x, copyRow * 13 + y))
                    << "row " << copyRow << " at (" << x << ", " << y << ")";
}

TEST_F(BuiltinBitmaps, WindowGripActiveAndInactive)
{
    for (int x : {0, 29}) {
        EXPECT_EQ(skin_.select, Pixel(SKIN_WINGRIP, x, 0));
        EXPECT_EQ(skin_.select, Pixel(SKIN_WINGRIP, x, 17));
        EXPECT_EQ(skin_.shad2, Pixel(SKIN_WINGRIP, x, 18));
        EXPECT_EQ(skin_.shad2, Pixel(SKIN_WINGRIP, x, 35));
    }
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

TEST_F(BuiltinBitmaps, ScrollArrowsInEveryStateColumn)
{
    for (int k = 0; k < 4; ++k) {
        const int ink = k == TS_DISABLED ? skin_.disable : skin_.fontface;
        const int button = k == TS_DISABLED ? skin_.face : skin_.deselect;
        const int x = 16 * k + 4;
        const std::string column = "column " + std::to_string(k);
        EXPECT_EQ(ink, Pixel(SKIN_SCROLL_ARROWS, x, 11)) << column;      // left arrow's tip
        EXPECT_EQ(button, Pixel(SKIN_SCROLL_ARROWS, x, 10)) << column;   // beside it
        EXPECT_EQ(ink, Pixel(SKIN_SCROLL_ARROWS, x + 3, 8)) << column;   // its base
        EXPECT_EQ(ink, Pixel(SKIN_SCROLL_ARROWS, x + 3, 25)) << column;  // right arrow's tip
        EXPECT_EQ(ink, Pixel(SKIN_SCROLL_ARROWS, x + 3, 54)) << column;  // up arrow's tip
        EXPECT_EQ(ink, Pixel(SKIN_SCROLL_ARROWS, x + 6, 57)) << column;  // its base
        EXPECT_EQ(ink, Pixel(SKIN_SCROLL_ARROWS, x + 3, 73)) << column;  // down arrow's tip
    }
    EXPECT_EQ(skin_.face, Pixel(SKIN_SCROLL_ARROWS, 44, 4));          // disabled button's face
    EXPECT_EQ(skin_.shad2, Pixel(SKIN_SCROLL_ARROWS, 33, 1));         // flat bevel of a disabled button
    EXPECT_EQ(skin_.shad2, Pixel(SKIN_SCROLL_ARROWS, 17, 17));        // pressed: light is shad2
    EXPECT_EQ(skin_.fontface, Pixel(SKIN_SCROLL_ARROWS, 39, 41));     // spare arrow in row 2
    EXPECT_EQ(skin_.disable, Pixel(SKIN_SCROLL_ARROWS, 39, 93));      // spare arrow in row 5
    EXPECT_EQ(TransparentColor(), Pixel(SKIN_SCROLL_ARROWS, 0, 32));  // rest of row 2
}

TEST_F(BuiltinBitmaps, NewColoursGiveNewPictures)
{
    skin_.face = makecol(0, 0, 200);
    skin_.select = makecol(200, 0, 0);
    skin_.back = makecol(0, 200, 0);
    skin_.shad2 = makecol(40, 0, 40);
    ASSERT_EQ(Error::None, BuildBuiltinBitmaps(skin_));
    EXPECT_EQ(skin_.face, Pixel(SKIN_WINDOW, 15, 15));
    EXPECT_EQ(skin_.back, Pixel(SKIN_CLEAR_BACK, 5, 5));
    EXPECT_EQ(skin_.select, Pixel(SKIN_BUTTON, 8, 26));
    EXPECT_EQ(skin_.shad2, Pixel(SKIN_WINGRIP, 5, 30));
    EXPECT_EQ(skin_.face, Pixel(SKIN_BUTTON, 8, 44));
}

}  // namespace
