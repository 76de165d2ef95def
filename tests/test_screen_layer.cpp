// The screen layer: update rectangles, clipping against the layers above,
// and the reveal animations, checked by reading the screen back.
#include "support/allegro_env.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/screen_layer.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Rect {
    int x1, y1, x2, y2;
};

int Background()
{
    return makecol(0, 0, 255);
}

// Magenta holes are scattered over the right half of the buffer only.
constexpr int kHolesFromX = 320;

// A buffer picture whose pixels differ along both axes (so a copy from the
// wrong place shows), with magenta holes in its right half.
void PaintPattern(BITMAP* bmp)
{
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) {
            const bool hole = x >= kHolesFromX && (x / 7 + y / 5) % 6 == 0;
            putpixel(bmp, x, y, hole ? TransparentColor() : makecol((x * 8) & 255, (y * 4) & 255, 0));
        }
}

// Animations whose frames move the picture: over transparent pixels the
// frames before the last one leave their pixels behind.
bool Moves(int type)
{
    switch (type) {
    case REVEAL_SLIDE_FROM_TOP:
    case REVEAL_SLIDE_FROM_BOTTOM:
    case REVEAL_SLIDE_FROM_RIGHT:
    case REVEAL_SLIDE_FROM_LEFT:
    case REVEAL_OPEN_H_CENTRE:
    case REVEAL_OPEN_V_CENTRE:
    case REVEAL_OPEN_CENTRE:
    case REVEAL_CLOSE_H_HALVES:
    case REVEAL_CLOSE_V_HALVES:
    case REVEAL_CLOSE_QUADRANTS: return true;
    default: return false;
    }
}

class ScreenLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pointerWasShown = pointerShown;
        pointerShown = false;
        show_mouse(nullptr);
        clear_to_color(screen, Background());
        layer.MakeBuffer();
        layer.SetBufferActive(true);
        PaintPattern(layer.GetBuffer());
    }
    void TearDown() override { pointerShown = pointerWasShown; }

    // What the screen should show at (x, y) once the rectangle is revealed.
    int Expected(const Rect& r, int x, int y) const
    {
        const bool inside = x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2;
        if (!inside) return Background();
        const int pixel = getpixel(layer.GetBuffer(), x, y);
        return pixel == TransparentColor() ? Background() : pixel;
    }

    // The first pixel that differs in the rectangle and a margin around it.
    // Under a transparent pixel, trails allows anything but magenta.
    std::string Mismatch(const Rect& r, int margin, bool trails = false) const
    {
        for (int y = r.y1 - margin; y < r.y2 + margin; ++y)
            for (int x = r.x1 - margin; x < r.x2 + margin; ++x) {
                const int shown = getpixel(screen, x, y);
                const bool hole = getpixel(layer.GetBuffer(), x, y) == TransparentColor();
                const bool ok = shown == Expected(r, x, y) || (trails && hole && shown != TransparentColor());
                if (!ok) return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        return "";
    }

    // Rows of the rectangle whose visible pixels already show the buffer.
    int RowsShown(const Rect& r) const
    {
        int rows = 0;
        for (int y = r.y1; y < r.y2; ++y) {
            bool shown = true;
            for (int x = r.x1; x < r.x2 && shown; ++x) shown = getpixel(screen, x, y) == Expected(r, x, y);
            rows += shown;
        }
        return rows;
    }

    void Queue(const Rect& r, int type, int length) { layer.QueueRect(r.x1, r.y1, r.x2, r.y2, type, length, false); }

    bool pointerWasShown = true;
    ScreenLayer layer;
};

TEST_F(ScreenLayerTest, WipeDownShowsAQuarterMorePerTickAndThenLeaves)
{
    const Rect r{10, 20, 70, 120};
    Queue(r, REVEAL_WIPE_DOWN, 4);
    for (int tick = 1; tick <= 4; ++tick) {
        ASSERT_EQ(1, layer.GetQueueSize());
        layer.StepUpdate();
        EXPECT_EQ(25 * tick, RowsShown(r)) << tick;
    }
    EXPECT_EQ(0, layer.GetQueueSize());
    EXPECT_EQ("", Mismatch(r, 4));
}

// Every animation, at several lengths, ends with the rectangle exactly as
// the buffer has it and nothing outside it touched; magenta never reaches
// the screen, and where the buffer has it the screen keeps what it showed
// (or, for moving frames, what an earlier frame left there).
TEST_F(ScreenLayerTest, EveryRevealEndsWithTheWholeRectangleAndNothingElse)
{
    const Rect plain{13, 17, 74, 60};
    const Rect holed{kHolesFromX + 13, 17, kHolesFromX + 74, 60};
    const Rect tiny{100, 100, 103, 102};
    for (int type = REVEAL_IMMEDIATE; type < REVEAL_TYPE_COUNT; ++type) {
        for (int length : {0, 1, 2, 4, 5}) {
            for (const Rect& r : {plain, holed, tiny}) {
                SCOPED_TRACE("type " + std::to_string(type) + " length " + std::to_string(length) + " at x " +
                             std::to_string(r.x1));
                rectfill(screen, r.x1 - 8, r.y1 - 8, r.x2 + 8, r.y2 + 8, Background());
                Queue(r, type, length);
                const int steps = type == REVEAL_IMMEDIATE || length < 1 ? 1 : length;
                for (int s = 0; s < steps; ++s) {
                    ASSERT_EQ(1, layer.GetQueueSize()) << "left early, step " << s;
                    layer.StepUpdate();
                }
                ASSERT_EQ(0, layer.GetQueueSize());
                ASSERT_EQ("", Mismatch(r, 8, Moves(type)));
            }
        }
    }
}

// The first step of each animation, length 4, over a 60 x 100 rectangle at
// (10, 20): screen pixel (dx, dy) shows buffer pixel (sx, sy), and (bx, by)
// still shows the background. W = 60, H = 100, hx = 30, hy = 50, k = 1, r = 3.
TEST_F(ScreenLayerTest, TheFirstStepOfEachRevealCopiesWhatItsArithmeticSays)
{
    const Rect r{10, 20, 70, 120};
    const struct {
        int type;
        int dx, dy, sx, sy;  // shown, and where it comes from
        int bx, by;          // not shown yet
    } cases[] = {
        {REVEAL_SLIDE_FROM_TOP, 15, 20, 15, 95, 15, 45},     // rows 95.. slide to the top
        {REVEAL_SLIDE_FROM_BOTTOM, 15, 95, 15, 20, 15, 94},  // rows 20..44 at 95
        {REVEAL_SLIDE_FROM_RIGHT, 55, 30, 10, 30, 54, 30},   // columns 10..24 at 55
        {REVEAL_SLIDE_FROM_LEFT, 10, 30, 55, 30, 25, 30},    // columns 55.. at 10
        {REVEAL_WIPE_DOWN, 15, 44, 15, 44, 15, 45},
        {REVEAL_WIPE_UP, 15, 95, 15, 95, 15, 94},
        {REVEAL_WIPE_LEFT, 55, 30, 55, 30, 54, 30},
        {REVEAL_WIPE_RIGHT, 24, 30, 24, 30, 25, 30},
        {REVEAL_BLINDS_H, 15, 21, 15, 21, 15, 20},          // q = 1: rows 21, 25, ...
        {REVEAL_BLINDS_H_REVERSE, 15, 25, 15, 25, 15, 21},  // q = 5: rows 25, 29, ...
        {REVEAL_BLINDS_V_REVERSE, 15, 30, 15, 30, 14, 30},  // q = 5: columns 15, 19, ...
        {REVEAL_BLINDS_V, 11, 30, 11, 30, 12, 30},          // q = 1: columns 11, 15, ...
        {REVEAL_OPEN_H_CENTRE, 15, 58, 15, 20, 15, 57},     // g = 12: rows 20..31 at 58
        {REVEAL_OPEN_H_CENTRE, 15, 70, 15, 107, 15, 83},    // rows 107.. at 70
        {REVEAL_OPEN_V_CENTRE, 33, 30, 10, 30, 32, 30},     // g = 7: columns 10..16 at 33
        {REVEAL_OPEN_V_CENTRE, 40, 30, 62, 30, 48, 30},     // columns 62.. at 40
        {REVEAL_OPEN_CENTRE, 33, 58, 10, 20, 32, 58},
        {REVEAL_OPEN_CENTRE, 40, 70, 62, 107, 48, 83},
        {REVEAL_BAND_H_CENTRE, 15, 57, 15, 57, 15, 56},  // d = 37
        {REVEAL_BAND_V_CENTRE, 32, 30, 32, 30, 31, 30},  // d = 22
        {REVEAL_BOX_CENTRE, 32, 57, 32, 57, 31, 57},
        {REVEAL_CLOSE_H_HALVES, 15, 20, 15, 57, 15, 33},    // rows 57..69 at the top
        {REVEAL_CLOSE_H_HALVES, 15, 107, 15, 70, 15, 106},  // rows 70..82 at the bottom
        {REVEAL_CLOSE_V_HALVES, 10, 30, 32, 30, 18, 30},    // columns 32..39 at the left
        {REVEAL_CLOSE_V_HALVES, 62, 30, 40, 30, 61, 30},    // columns 40..47 at the right
        {REVEAL_CLOSE_QUADRANTS, 10, 20, 32, 57, 18, 33},
        {REVEAL_CLOSE_QUADRANTS, 62, 107, 40, 70, 61, 106},
        {REVEAL_BANDS_TOP_BOTTOM, 15, 31, 15, 31, 15, 32},
        {REVEAL_BANDS_TOP_BOTTOM, 15, 107, 15, 107, 15, 106},
        {REVEAL_BANDS_LEFT_RIGHT, 16, 30, 16, 30, 17, 30},
        {REVEAL_BANDS_LEFT_RIGHT, 62, 30, 62, 30, 61, 30},
        {REVEAL_CORNERS, 16, 31, 16, 31, 17, 31},
        {REVEAL_CORNERS, 62, 107, 62, 107, 61, 106},
        {REVEAL_BANDS_ALL_EDGES, 16, 60, 16, 60, 17, 60},
        {REVEAL_BANDS_ALL_EDGES, 40, 31, 40, 31, 40, 32},
    };
    BITMAP* buffer = layer.GetBuffer();
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " at (" + std::to_string(c.dx) + ", " + std::to_string(c.dy) +
                     ")");
        clear_to_color(screen, Background());
        Queue(r, c.type, 4);
        layer.StepUpdate();
        layer.DiscardRects();
        ASSERT_TRUE((c.sx == c.dx && c.sy == c.dy) || getpixel(buffer, c.sx, c.sy) != getpixel(buffer, c.dx, c.dy))
            << "the source pixel must differ from the one in place";
        EXPECT_EQ(getpixel(buffer, c.sx, c.sy), getpixel(screen, c.dx, c.dy));
        EXPECT_EQ(Background(), getpixel(screen, c.bx, c.by));
    }
}

TEST_F(ScreenLayerTest, FlushShowsAHalfFinishedSlideWhole)
{
    const Rect r{100, 50, 180, 130};
    Queue(r, REVEAL_SLIDE_FROM_TOP, 4);
    layer.StepUpdate();
    layer.StepUpdate();
    EXPECT_NE("", Mismatch(r, 0));
    layer.Flush();
    EXPECT_EQ(0, layer.GetQueueSize());
    EXPECT_EQ("", Mismatch(r, 4));
}

TEST_F(ScreenLayerTest, UnknownTypesWaitForFlushOrDiscard)
{
    const Rect r{200, 200, 260, 240};
    Queue(r, 30, 2);
    for (int tick = 0; tick < 5; ++tick) layer.StepUpdate();
    ASSERT_EQ(1, layer.GetQueueSize());
    EXPECT_EQ(0, layer.GetQueue().front().step);
    EXPECT_EQ(0, RowsShown(r));
    layer.Flush();
    EXPECT_EQ("", Mismatch(r, 2));

    Queue(r, 27, 1);
    layer.DiscardRects();
    EXPECT_EQ(0, layer.GetQueueSize());
}

TEST_F(ScreenLayerTest, NothingIsQueuedOrCopiedWhileTheBufferIsInactive)
{
    layer.SetBufferActive(false);
    Queue({0, 0, 50, 50}, REVEAL_IMMEDIATE, 1);
    EXPECT_EQ(0, layer.GetQueueSize());
    layer.SetBufferActive(true);
    Queue({0, 0, 50, 50}, REVEAL_IMMEDIATE, 1);
    layer.SetBufferActive(false);
    layer.StepUpdate();
    layer.Flush();
    EXPECT_EQ(1, layer.GetQueueSize());
    EXPECT_EQ(0, RowsShown({0, 0, 50, 50}));
}

// The fade blends with Allegro's translucency at every depth the game may
// run at; its last step shows the buffer exactly, also where the screen was
// brighter than the buffer.
TEST(ScreenLayerDepths, TheFadeEndsWithTheBufferAtEveryDepth)
{
    const bool pointerWasShown = pointerShown;
    pointerShown = false;
    show_mouse(nullptr);
    for (int depth : {8, 15, 24, 32}) {
        SCOPED_TRACE(depth);
        ASSERT_TRUE(testenv::SetMode(depth));
        clear_to_color(screen, makecol(255, 255, 255));
        ScreenLayer layer;
        layer.MakeBuffer();
        layer.SetBufferActive(true);
        BITMAP* buffer = layer.GetBuffer();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) putpixel(buffer, x, y, makecol(x * 6, y * 6, 40));
        for (int length : {1, 3}) {
            layer.QueueRect(0, 0, 40, 40, REVEAL_FADE, length, false);
            for (int s = 0; s < length; ++s) layer.StepUpdate();
            ASSERT_EQ(0, layer.GetQueueSize());
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) ASSERT_EQ(getpixel(buffer, x, y), getpixel(screen, x, y)) << x << "," << y;
        }
    }
    ASSERT_TRUE(testenv::SetMode());
    pointerShown = pointerWasShown;
}

class LayersAboveTest : public ScreenLayerTest {
protected:
    void SetUp() override
    {
        ScreenLayerTest::SetUp();
        window.SetRect(200, 100, 100, 80);  // (200, 100) - (300, 180)
        layer.AddLayer(&window);
    }
    std::vector<Rect> Queued() const
    {
        std::vector<Rect> out;
        for (const UpdateRect& u : layer.GetQueue()) out.push_back({u.x1, u.y1, u.x2, u.y2});
        return out;
    }
    Dialog window{0};
};

TEST_F(LayersAboveTest, ARectangleUnderAWindowQueuesOnlyWhatShows)
{
    Queue({210, 110, 250, 150}, REVEAL_WIPE_DOWN, 3);
    EXPECT_EQ(0, layer.GetQueueSize());
    // Touching the window's edge is not being under it.
    Queue({300, 100, 340, 150}, REVEAL_IMMEDIATE, 1);
    EXPECT_EQ(1, layer.GetQueueSize());
    layer.DiscardRects();

    // The top-left corner under the window: the part to its right and the part below.
    Queue({250, 150, 400, 300}, REVEAL_FADE, 3);
    const std::vector<Rect> parts = Queued();
    ASSERT_EQ(2u, parts.size());
    EXPECT_EQ((std::vector<int>{300, 150, 400, 300}),
              (std::vector<int>{parts[0].x1, parts[0].y1, parts[0].x2, parts[0].y2}));
    EXPECT_EQ((std::vector<int>{250, 180, 300, 300}),
              (std::vector<int>{parts[1].x1, parts[1].y1, parts[1].x2, parts[1].y2}));
    for (const UpdateRect& u : layer.GetQueue()) {
        EXPECT_EQ(REVEAL_FADE, u.type);
        EXPECT_EQ(3, u.length);
    }
}

// Every row of the corner table, against the window (200, 100) - (300, 180).
// Where a part still lies partly under the window it is split again, so what
// is queued is always the uncovered rest of the rectangle.
TEST_F(LayersAboveTest, EachCombinationOfCoveredCornersQueuesTheUncoveredRest)
{
    const struct {
        const char* corners;
        Rect r;
        std::vector<Rect> parts;
    } cases[] = {
        {"top-left", {250, 150, 400, 300}, {{300, 150, 400, 300}, {250, 180, 300, 300}}},
        {"top-right", {100, 150, 250, 300}, {{100, 150, 200, 300}, {200, 180, 250, 300}}},
        {"top-left, top-right", {220, 150, 280, 300}, {{220, 180, 280, 300}}},
        {"bottom-left", {250, 50, 400, 120}, {{250, 50, 400, 100}, {300, 100, 400, 120}}},
        {"top-left, bottom-left", {250, 120, 400, 150}, {{300, 120, 400, 150}}},
        {"bottom-right", {100, 50, 250, 120}, {{100, 50, 200, 120}, {200, 50, 250, 100}}},
        {"top-right, bottom-right", {100, 120, 250, 150}, {{100, 120, 200, 150}}},
        {"bottom-left, bottom-right", {220, 50, 280, 120}, {{220, 50, 280, 100}}},
        {"all four", {200, 100, 300, 180}, {}},
        // A corner on the window's edge counts as under it: one part, not two.
        {"top-left, top-right on the edge", {250, 150, 300, 250}, {{250, 180, 300, 250}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corners);
        layer.DiscardRects();
        Queue(c.r, REVEAL_WIPE_DOWN, 3);
        const std::vector<Rect> parts = Queued();
        ASSERT_EQ(c.parts.size(), parts.size());
        for (size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ((std::vector<int>{c.parts[i].x1, c.parts[i].y1, c.parts[i].x2, c.parts[i].y2}),
                      (std::vector<int>{parts[i].x1, parts[i].y1, parts[i].x2, parts[i].y2}))
                << i;
    }
}

// Overlap is strict on every side, counts the layer's own position and the
// position of the dialog that holds the window, and is only judged while all
// coordinates lie strictly inside -32768 .. 32768.
TEST_F(LayersAboveTest, OverlapIsStrictAndOnlyJudgedWithinTheCoordinateRange)
{
    const struct {
        const char* what;
        Rect r;
        int layerX;
        bool uncovered;
    } cases[] = {
        {"left of the window, touching", {150, 120, 200, 150}, 0, true},
        {"one pixel in from the left", {150, 120, 201, 150}, 0, false},
        {"below the window, touching", {220, 180, 260, 220}, 0, true},
        {"one pixel in from below", {220, 179, 260, 220}, 0, false},
        {"right edge at 32767", {290, 120, 32767, 150}, 0, false},
        {"right edge at 32768", {290, 120, 32768, 150}, 0, true},
        {"left edge at -32768", {-32768, 120, 210, 150}, 0, true},
        {"moved onto the window by the layer's position", {50, 120, 90, 150}, 150, false},
        {"moved off the window by the layer's position", {210, 120, 250, 150}, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        layer.SetX(c.layerX);
        int index = 7;
        EXPECT_EQ(c.uncovered, layer.IsUncovered(c.r.x1, c.r.y1, c.r.x2, c.r.y2, &index));
        EXPECT_EQ(c.uncovered ? -1 : 0, index);
    }
    layer.SetX(0);

    // A window inside a dialog at (50, 40) lies at (250, 140) - (350, 220) on the screen.
    Dialog holder(2);
    holder.SetRect(50, 40, 400, 300);
    holder.Add(&window, KEEP, KEEP, KEEP, KEEP);
    int index = -1;
    EXPECT_TRUE(layer.IsUncovered(200, 100, 250, 140, &index));
    EXPECT_FALSE(layer.IsUncovered(200, 100, 251, 141, &index));
    holder.Remove(&window);
}

TEST_F(LayersAboveTest, AWindowCrossingTheRectangleLeavesDisjointUncoveredParts)
{
    const Rect r{150, 120, 400, 160};  // no corner under the window
    Queue(r, REVEAL_IMMEDIATE, 1);
    const std::vector<Rect> parts = Queued();
    ASSERT_FALSE(parts.empty());
    auto area = [](const Rect& a) { return (a.x2 - a.x1) * (a.y2 - a.y1); };
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
    };
    const Rect win{200, 100, 300, 180};
    int total = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Rect& p = parts[i];
        total += area(p);
        EXPECT_TRUE(p.x1 >= r.x1 && p.x2 <= r.x2 && p.y1 >= r.y1 && p.y2 <= r.y2) << i;
        EXPECT_FALSE(overlap(p, win)) << i;
        for (size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(overlap(p, parts[j])) << i << " " << j;
    }
    EXPECT_EQ(area(r) - 100 * 40, total);

    // And the window's pixels are left alone on the screen.
    layer.StepUpdate();
    for (int x = 200; x < 300; x += 7) EXPECT_EQ(Background(), getpixel(screen, x, 140)) << x;
    EXPECT_NE(Background(), getpixel(screen, 160, 121));
}

TEST_F(LayersAboveTest, LayersStackAndComeOffTogether)
{
    Dialog second(0);
    layer.AddLayer(&window);
    EXPECT_EQ(1, layer.GetLayerCount());
    layer.AddLayer(&second);
    ASSERT_EQ(2, layer.GetLayerCount());
    EXPECT_EQ(&second, layer.GetLayer(0));
    EXPECT_TRUE(window.HasLayer(&second));

    layer.RemoveLayer(&second);
    EXPECT_EQ(1, layer.GetLayerCount());
    EXPECT_FALSE(window.HasLayer(&second));
    layer.ClearLayers();
    EXPECT_EQ(0, layer.GetLayerCount());
}

}  // namespace

// The pointer is drawn from Allegro's timer thread while the loop copies to
// the screen; copying many batches with the pointer shown must never lock up.
TEST_F(ScreenLayerTest, CopiesWithThePointerShownNeverLockUp)
{
    pointerShown = true;
    show_mouse(screen);
    position_mouse(100, 100);
    constexpr int kBatches = 3000;
    for (int i = 0; i < kBatches; ++i) {
        const int x = (i * 37) % 600;
        position_mouse(x, 100);  // a moved pointer is redrawn by the timer thread
        layer.QueueRect(x, 80, x + 40, 120, REVEAL_IMMEDIATE, 1, true);
        if (i % 2)
            layer.StepUpdate();
        else
            layer.Flush();
    }
    EXPECT_EQ(0, layer.GetQueueSize());
    show_mouse(nullptr);
}
