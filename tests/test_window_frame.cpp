// The box and the window frame: where the box puts its text, what the frame
// paints into its window's back buffer (border cells, client background,
// title plate, the dialog underneath through transparent border pixels),
// and the timer, idle and tick messages it passes on to the dialog
// underneath.
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "support/recording_widget.h"
#include "toolkit/core/dialog.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/box.h"
#include "toolkit/widgets/window_frame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testenv::CountPixels;
using testenv::DialogRun;
using testenv::EventLog;
using testenv::RecordingWidget;

// The built-in skin's border: WINLEFT and WINRIGHT 8 wide, WINTOP and
// WINBOTTOM 8 high, WINGRIP 36 high, each holding two cells.
constexpr int kL = 4, kR = 4, kT = 4, kB = 4, kG = 18;

// The leftmost and rightmost columns of a colour in a band of rows; -1 when
// the colour is not there.
std::pair<int, int> ColumnsOf(BITMAP* bmp, int y1, int y2, int color)
{
    int first = -1, last = -1;
    for (int x = 0; x < bmp->w; ++x) {
        if (!CountPixels(bmp, x, y1, x + 1, y2, color)) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

// Pixels of a rectangle that are not the transparent colour.
int Painted(BITMAP* bmp, int x1, int y1, int x2, int y2)
{
    return (x2 - x1) * (y2 - y1) - CountPixels(bmp, x1, y1, x2, y2, TransparentColor());
}

TEST(BoxText, PlacementFollowsTheOffsetsAndTheAlignment)
{
    testenv::FakeInput input;
    Skin skin;
    testenv::SkinInPlace inPlace(&skin);
    const int ink = skin.fontColor[TC_BOX][TS_NORMAL];
    // A box 100 wide at x = 50; the text "abcd" is 32 pixels wide.
    const struct {
        int alignment, d1;
        int first, last;  // columns of the text's ink
    } cases[] = {
        {Label::ALIGN_LEFT, 6, 56, 87},
        {Label::ALIGN_RIGHT, 6, 106, 137},  // ends 12 pixels left of the right edge
        {Label::ALIGN_CENTRE, 6, 84, 115},
        {7, 3, 53, 84},  // any other value: at the left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        Dialog dialog(2);
        Box box("abcd");
        box.SetBackColor(-1);
        dialog.Add(&box, 50, 40, 100, 20);
        DialogRun run(dialog);
        box.SetTextPlacement(c.d1, 5, c.alignment);
        EXPECT_EQ(c.d1, box.GetD1());
        EXPECT_EQ(5, box.GetD2());
        clear_to_color(run.Buffer(), TransparentColor());
        box.MsgDraw();
        const auto columns = ColumnsOf(run.Buffer(), 45, 53, ink);
        // Allegro's font leaves the last column of a glyph empty.
        EXPECT_EQ(c.first, columns.first);
        EXPECT_GE(columns.second, c.last - 2);
        EXPECT_LE(columns.second, c.last);
        // The text starts d2 rows down.
        EXPECT_EQ(0, CountPixels(run.Buffer(), 0, 40, 640, 45, ink));
    }
}

TEST(BoxSkin, TheBoxSectionOfTheSkinAndTheBoxPicture)
{
    Skin skin;
    skin.boxOffX = 9;
    skin.boxOffY = 2;
    skin.boxAlignment = Label::ALIGN_RIGHT;
    skin.boxBackColor = makecol(1, 2, 3);
    skin.fontColor[TC_BOX][TS_DISABLED] = makecol(4, 5, 6);
    skin.thickX[SKIN_BOX] = 3;
    testenv::SkinInPlace inPlace(&skin);
    Box box("x");
    EXPECT_EQ(9, box.GetD1());
    EXPECT_EQ(2, box.GetD2());
    EXPECT_EQ(Label::ALIGN_RIGHT, box.GetAlignment());
    EXPECT_EQ(makecol(1, 2, 3), box.GetBackColor());
    EXPECT_EQ(makecol(4, 5, 6), box.GetTextColor(TS_DISABLED));
    EXPECT_EQ(SKIN_BOX, box.GetBitmapIndex());
    EXPECT_EQ(3, box.GetThickX());
    // Setup keeps the alignment.
    box.Setup(1, 2, 30, 40, 0, 0, "y");
    EXPECT_EQ(Label::ALIGN_RIGHT, box.GetAlignment());
    EXPECT_STREQ("y", box.GetText());

    // The picture fills the box and nothing else; without it nothing is
    // drawn, and a box of no width draws no picture across its dialog.
    testenv::FakeInput input;
    Dialog dialog(3);
    Box empty(nullptr);
    dialog.Add(&box, 10, 10, 30, 20);
    dialog.Add(&empty, 100, 100, 0, 20);
    DialogRun run(dialog);
    clear_to_color(run.Buffer(), TransparentColor());
    box.MsgDraw();
    empty.MsgDraw();
    EXPECT_GT(Painted(run.Buffer(), 10, 10, 40, 30), 30 * 20 / 2);
    EXPECT_EQ(Painted(run.Buffer(), 10, 10, 40, 30), Painted(run.Buffer(), 0, 0, 640, 480));
    skin.SetBitmap(nullptr, SKIN_BOX, false);
    clear_to_color(run.Buffer(), TransparentColor());
    box.MsgDraw();
    EXPECT_EQ(0, Painted(run.Buffer(), 0, 0, 640, 480));
}

// A frame in a window of 200 x 150 at (100, 80) over a dialog whose back
// buffer is green; both run.
class FrameTest : public ::testing::Test {
protected:
    FrameTest()
    {
        under.Add(&counter, 0, 0, 10, 10);
        under.Add(&window, kX, kY, kW, kH);
        window.Add(&frame, 0, 0, kW, kH);
        underRun = std::make_unique<DialogRun>(under);
        windowRun = std::make_unique<DialogRun>(window);
        clear_to_color(under.GetBuffer(), green);
        frame.UseWindowLook();
    }
    ~FrameTest() override
    {
        windowRun.reset();
        underRun.reset();
    }
    BITMAP* Canvas() { return window.GetBuffer(); }
    void Redraw()
    {
        clear_to_color(Canvas(), TransparentColor());
        frame.MsgDraw();
    }

    static constexpr int kX = 100, kY = 80, kW = 200, kH = 150;
    testenv::FakeInput input;
    Skin skin;
    testenv::SkinInPlace inPlace{&skin};
    EventLog log;
    Dialog under{4};
    RecordingWidget counter{log};
    Dialog window{4};
    WindowFrame frame{"Title"};
    std::unique_ptr<DialogRun> underRun, windowRun;
    const int green = makecol(0, 200, 0);
};

TEST_F(FrameTest, SizesAreHalfThePicturesAndTheCellsFollowTheActiveLook)
{
    int l, r, t, b, g;
    frame.GetFrameSizes(&l, &r, &t, &b, &g);
    EXPECT_EQ((std::vector<int>{kL, kR, kT, kB, kG}), (std::vector<int>{l, r, t, b, g}));

    frame.Select();
    Redraw();
    // Active: the grip rows of the title bar in the select colour (the
    // title text takes rows 8 to 15).
    EXPECT_EQ((kW - kL - kR) * 4, CountPixels(Canvas(), kL, 18, kW - kR, kT + kG, skin.select));
    EXPECT_GT(CountPixels(Canvas(), kL, 8, kW - kR, 16, frame.GetTextColor(TS_SELECTED)), 0);
    // The client background is the WINDOW picture, opaque.
    EXPECT_EQ((kW - kL - kR) * (kH - kT - kG - kB), CountPixels(Canvas(), kL, kT + kG, kW - kR, kH - kB, skin.face));
    // Every pixel of the window is painted.
    EXPECT_EQ(kW * kH, Painted(Canvas(), 0, 0, kW, kH));

    frame.Deselect();
    Redraw();
    EXPECT_EQ(0, CountPixels(Canvas(), kL, kT, kW - kR, kT + kG, skin.select));
    EXPECT_GT(CountPixels(Canvas(), kL, kT, kW - kR, kT + kG, skin.shad2), (kW - kL - kR) * kG / 2);
}

TEST_F(FrameTest, TransparentBorderPixelsShowTheDialogUnderneath)
{
    // A left border whose outer half is transparent in both cells.
    BitmapPtr left(create_bitmap(8, 72));
    clear_to_color(left.get(), makecol(90, 90, 90));
    rectfill(left.get(), 0, 0, 1, 71, TransparentColor());
    rectfill(left.get(), 4, 0, 5, 71, TransparentColor());
    skin.SetBitmap(left.get(), SKIN_WINLEFT, true);
    // What lies under the window's left edge: two colours of the dialog.
    rectfill(under.GetBuffer(), kX, kY, kX + 1, kY + 49, makecol(200, 0, 0));
    Redraw();
    EXPECT_EQ(2 * 50, CountPixels(Canvas(), 0, 0, 2, 50, makecol(200, 0, 0)));
    EXPECT_EQ(2 * (kH - 50), CountPixels(Canvas(), 0, 50, 2, kH, green));
    EXPECT_EQ(2 * kH, CountPixels(Canvas(), 2, 0, 4, kH, makecol(90, 90, 90)));

    // Another window below this one shows through too, over the dialog.
    Dialog lower(1);
    lower.SetRect(kX - 10, kY + 100, 50, 50);
    under.AddLayer(&lower);
    under.AddLayer(&window);
    DialogRun lowerRun(lower);
    clear_to_color(lower.GetBuffer(), makecol(0, 0, 200));
    Redraw();
    EXPECT_EQ(2 * 50, CountPixels(Canvas(), 0, 100, 2, kH, makecol(0, 0, 200)));
    // What lies off the dialog underneath stays transparent.
    window.SetPos(-1, kY);
    Redraw();
    EXPECT_EQ(kH, CountPixels(Canvas(), 0, 0, 1, kH, TransparentColor()));
    EXPECT_EQ(kH, CountPixels(Canvas(), 1, 0, 2, kH, green));
    under.ClearLayers();
}

TEST_F(FrameTest, TheTitlePlateGrowsWithTheTitle)
{
    // A plate as high as the title bar, in a colour of its own.
    const int plateColor = makecol(250, 200, 0);
    BitmapPtr plate(create_bitmap(12, 2 * (kT + kG)));
    clear_to_color(plate.get(), plateColor);
    skin.SetBitmap(plate.get(), SKIN_WINTEXT, true);
    frame.AlignLeft();
    auto plateColumns = [&](const char* title) {
        frame.SetText(title);
        Redraw();
        // Below the text: only the plate.
        return ColumnsOf(Canvas(), kT + kG - 2, kT + kG - 1, plateColor);
    };
    // Left aligned at d1 = 10: the plate starts a third of the picture
    // (4 pixels) before the text and is the text, 8 and d1 wide.
    const auto shortPlate = plateColumns("ab");
    EXPECT_EQ(10 - 4, shortPlate.first);
    EXPECT_EQ(10 - 4 + 16 + 8 + 10 - 1, shortPlate.second);
    const auto longPlate = plateColumns("abcdef");
    EXPECT_EQ(shortPlate.first, longPlate.first);
    EXPECT_EQ(shortPlate.second + 32, longPlate.second);

    frame.AlignCentre();
    const auto centred = plateColumns("ab");
    EXPECT_EQ(kW / 2 - 4 - 8, centred.first);
}

TEST_F(FrameTest, AFrameLackingAnyOfItsPicturesDrawsNothing)
{
    const int pieces[] = {SKIN_WINLEFT, SKIN_WINRIGHT, SKIN_WINTOP, SKIN_WINBOTTOM, SKIN_WINGRIP, SKIN_WINTEXT};
    for (int piece : pieces) {
        SCOPED_TRACE(piece);
        Skin lacking;
        lacking.SetBitmap(nullptr, piece, false);
        frame.SetSkin(&lacking);
        frame.UseWindowLook();
        Redraw();
        EXPECT_EQ(kW * kH, CountPixels(Canvas(), 0, 0, kW, kH, TransparentColor()));
        frame.DrawFrame();
        EXPECT_EQ(kW * kH, CountPixels(Canvas(), 0, 0, kW, kH, TransparentColor()));
    }
    // Without the client picture the frame's own drawing paints nothing,
    // while the border is still drawn when asked for.
    frame.SetSkin(&skin);
    frame.SetClientBitmap(-1);
    Redraw();
    EXPECT_EQ(kW * kH, CountPixels(Canvas(), 0, 0, kW, kH, TransparentColor()));
    frame.DrawFrame();
    EXPECT_EQ((kW - kL - kR) * (kH - kT - kG - kB), CountPixels(Canvas(), 0, 0, kW, kH, TransparentColor()));
}

TEST_F(FrameTest, TimerIdleAndTickMessagesGoOnToTheDialogUnderneath)
{
    WidgetProc(MSG_TIMER, frame.GetEntry(), 3);
    WidgetProc(MSG_IDLE, frame.GetEntry(), 0);
    EXPECT_EQ((std::vector<testenv::Event>{{&counter, MSG_TIMER, 3}}), log.Of(&counter, MSG_TIMER));
    EXPECT_EQ(1, log.Count(&counter, MSG_IDLE));

    // A tick also takes one update step of the dialog underneath.
    under.QueueRect(0, 0, 10, 10, REVEAL_WIPE_DOWN, 2, true);
    log.Clear();
    WidgetProc(MSG_TICK, frame.GetEntry(), 0);
    EXPECT_EQ(1, log.Count(&counter, MSG_TICK));
    ASSERT_EQ(1, under.GetQueueSize());
    EXPECT_EQ(1, under.GetQueue().front().step);

    // The one message the window passes to its own widgets is not relayed.
    log.Clear();
    for (int msg : {MSG_TIMER, MSG_IDLE, MSG_TICK}) {
        frame.SetSkipRelay();
        WidgetProc(msg, frame.GetEntry(), 1);
        EXPECT_FALSE(frame.SkipsRelay());
        EXPECT_EQ(0, log.Count(&counter, msg));
    }
    WidgetProc(MSG_TIMER, frame.GetEntry(), 5);
    EXPECT_EQ(1, log.Count(&counter, MSG_TIMER));

    // A frame in no window, or in a window over nothing, relays nothing.
    WindowFrame alone("x");
    WidgetProc(MSG_TIMER, alone.GetEntry(), 1);
    Dialog top(2);
    top.Add(&alone, 0, 0, 10, 10);
    WidgetProc(MSG_TICK, alone.GetEntry(), 0);
    EXPECT_EQ(1, log.Count(&counter, MSG_TIMER));
}

}  // namespace
