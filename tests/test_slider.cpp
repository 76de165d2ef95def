// The oriented controls: separator, progress bar and slider. The slider's
// keys and presses as a table of cases, a drag through the dialog's own loop,
// and what each control leaves in the back buffer, in the built-in look and
// in the game's default skin.
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "support/recording_widget.h"
#include "support/skins.h"
#include "toolkit/core/dialog.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/slider.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using testenv::DialogRun;
using testenv::EventLog;
using testenv::FakeInput;
using testenv::IdleProbe;
using testenv::mouse;
using testenv::RecordingDialog;
using testenv::SkinInPlace;

constexpr int H = ORIENTATION_HORIZONTAL;
constexpr int V = ORIENTATION_VERTICAL;

// Where the tests put a slider: 110 pixels along its axis from 100 (x of a
// horizontal one, y of a vertical one). The built-in grips are 11 pixels
// along the axis, so the grip's centre runs from 105 to 205.
constexpr int kStart = 100;
constexpr int kAcross = 50;
constexpr int kLength = 110;

// A running dialog (it has a back buffer) over a skin, the built-in look or
// the default skin, that writes down what its widgets report.
class RunningDialog {
public:
    explicit RunningDialog(Skin* skin) : inPlace(skin), dialog(8, log), run(dialog) {}
    BITMAP* Buffer() const { return run.Buffer(); }
    // The values of the MSG_SCROLL events the dialog got, in order.
    std::vector<int> Scrolls() const
    {
        std::vector<int> values;
        for (const auto& e : log.Of(&dialog, MSG_SCROLL)) values.push_back(e.arg);
        return values;
    }

    SkinInPlace inPlace;
    EventLog log;
    RecordingDialog dialog;
    DialogRun run;
};

// Adds a slider along its axis at kStart, kLength long.
void Place(RunningDialog& run, Slider& slider, int length = kLength)
{
    if (slider.IsHorizontal()) {
        run.dialog.Add(&slider, kStart, kAcross, length, 22);
    } else {
        run.dialog.Add(&slider, kAcross, kStart, 22, length);
    }
}

class SliderInput : public ::testing::Test {
protected:
    FakeInput input;
    Skin skin;
};

struct KeyCase {
    const char* what;
    int min, max, start, orientation, scan;
    int expected;
    bool scrolls;
    bool used;
    bool disabled = false;
};

// A skin given later reaches the controls: they take its tile sizes.
TEST_F(SliderInput, ANewSkinGivesTheControlsItsTileSizes)
{
    Skin other;
    other.thickX[SKIN_SEPARATORH] = 5;
    other.thickX[SKIN_HSLIDER_BACK] = 6;
    other.thickY[SKIN_VSLIDER_BACK] = 9;
    Separator separator(H);
    Slider slider(0, 10, 5, V);
    separator.SetSkin(&other);
    slider.SetSkin(&other);
    EXPECT_EQ(5, separator.GetThickX());
    EXPECT_EQ((std::vector<int>{6, 9}), (std::vector<int>{slider.GetThickX(), slider.GetThickY()}));
    EXPECT_EQ(SKIN_VSLIDER_BACK, slider.GetBackBitmap());
}

TEST_F(SliderInput, KeysMoveTheValueWithinTheRange)
{
    const KeyCase cases[] = {
        {"Right steps up", 3, 10, 5, H, KEY_RIGHT, 6, true, true},
        {"Right at the maximum", 3, 10, 10, H, KEY_RIGHT, 10, false, true},
        {"Left steps down", 3, 10, 5, H, KEY_LEFT, 4, true, true},
        {"Home at the minimum", 3, 10, 3, H, KEY_HOME, 3, false, true},
        {"End", 3, 10, 5, H, KEY_END, 10, true, true},
        {"Page Up by a tenth of the range", 0, 100, 50, H, KEY_PGUP, 60, true, true},
        {"Page Down by a tenth of the range", 0, 100, 50, H, KEY_PGDN, 40, true, true},
        {"Page Up in a range of less than ten steps", 1, 8, 3, H, KEY_PGUP, 3, false, true},
        {"Up is no key of a horizontal slider", 0, 100, 50, H, KEY_UP, 50, false, false},
        {"Enter is no slider key", 0, 100, 50, H, KEY_ENTER, 50, false, false},
        {"Down on a vertical slider", 0, 100, 50, V, KEY_DOWN, 51, true, true},
        {"Up on a vertical slider", 0, 100, 50, V, KEY_UP, 49, true, true},
        {"Page Up lifts a vertical grip", 0, 100, 50, V, KEY_PGUP, 40, true, true},
        {"Page Down lowers a vertical grip", 0, 100, 50, V, KEY_PGDN, 60, true, true},
        {"Right is no key of a vertical slider", 0, 100, 50, V, KEY_RIGHT, 50, false, false},
        {"A value past the range comes back into it", 3, 10, 20, H, KEY_LEFT, 10, true, true},
        {"Reversed range: End goes to the higher end", 10, 3, 5, H, KEY_END, 10, true, true},
        {"Reversed range: Home goes to the lower end", 10, 3, 5, H, KEY_HOME, 3, true, true},
        {"A range of one value", 4, 4, 4, H, KEY_RIGHT, 4, false, true},
        {"Widest range: End", INT_MIN, INT_MAX, 0, H, KEY_END, INT_MAX, true, true},
        {"Widest range: Page Up near the top", INT_MIN, INT_MAX, INT_MAX - 1, H, KEY_PGUP, INT_MAX, true, true},
        {"Widest range: Right at the top", INT_MIN, INT_MAX, INT_MAX, H, KEY_RIGHT, INT_MAX, false, true},
        {"Widest range: Page Down near the bottom", INT_MIN, INT_MAX, INT_MIN + 1, H, KEY_PGDN, INT_MIN, true, true},
        {"A disabled slider takes no key, also with the focus", 3, 10, 5, H, KEY_RIGHT, 5, false, false, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunningDialog run(&skin);
        Slider slider(c.min, c.max, c.start, c.orientation);
        Place(run, slider);
        if (c.disabled) slider.Disable();
        simulate_keypress('x');  // waiting in the buffer
        const int result = WidgetProc(MSG_CHAR, slider.GetEntry(), c.scan << 8);
        EXPECT_EQ(c.expected, slider.GetValue());
        EXPECT_EQ(c.scrolls ? std::vector<int>{c.expected} : std::vector<int>{}, run.Scrolls());
        EXPECT_EQ(c.used ? D_USED_CHAR : D_O_K, result);
        EXPECT_EQ(!c.used, keypressed() != 0) << "a used key empties the keyboard buffer";
        clear_keybuf();
        run.dialog.Remove(&slider);
    }
}

struct PressCase {
    const char* what;
    int min, max, start, orientation, length;
    int p;  // the press along the axis, dialog coordinates
    int expected;
    bool scrolls;
};

TEST_F(SliderInput, APressOnTheTrackSetsTheValueThere)
{
    const PressCase cases[] = {
        {"the middle of the track", 0, 100, 50, H, kLength, 150, 45, true},
        {"the first pixel: the minimum", 0, 100, 50, H, kLength, 100, 0, true},
        {"within the first half grip: the minimum", 0, 100, 50, H, kLength, 104, 0, true},
        {"within the last half grip: the maximum", 0, 100, 50, H, kLength, 205, 100, true},
        {"the last pixel: the maximum", 0, 100, 50, H, kLength, 209, 100, true},
        {"just past the end: out of the range, refused", 0, 100, 50, H, kLength, 210, 50, false},
        {"far before the start: refused", 0, 100, 50, H, kLength, 20, 50, false},
        {"the value it has: no message", 0, 100, 45, H, kLength, 150, 45, false},
        {"just before a short range: rounds to its minimum", 1, 8, 5, H, kLength, 99, 1, true},
        {"a vertical slider's middle", 0, 100, 50, V, kLength, 150, 45, true},
        {"above a vertical slider: refused", 0, 100, 50, V, kLength, 40, 50, false},
        {"a range of one value", 5, 5, 5, H, kLength, 150, 5, false},
        {"a reversed range counts from its lower end", 100, 0, 50, H, kLength, 150, 45, true},
        {"a slider shorter than its grip: left half", 0, 100, 50, H, 8, 101, 0, true},
        {"a slider shorter than its grip: right half", 0, 100, 50, H, 8, 106, 100, true},
        {"a slider shorter than its grip: outside", 0, 100, 50, H, 8, 120, 50, false},
        {"a slider of no length", 0, 100, 50, H, 0, 100, 50, false},
        {"the widest range", INT_MIN, INT_MAX, 0, H, kLength, 205, INT_MAX, true},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunningDialog run(&skin);
        Slider slider(c.min, c.max, c.start, c.orientation);
        Place(run, slider, c.length);
        mouse.x = c.orientation == H ? c.p : kAcross + 5;
        mouse.y = c.orientation == H ? kAcross + 5 : c.p;
        mouse.b = 0;  // already up again: the slider's loop runs once
        WidgetProc(MSG_LPRESS, slider.GetEntry(), 1);
        EXPECT_EQ(c.expected, slider.GetValue());
        EXPECT_EQ(c.scrolls ? std::vector<int>{c.expected} : std::vector<int>{}, run.Scrolls());
        EXPECT_FALSE(slider.IsSelected());
        run.dialog.Remove(&slider);
    }
}

TEST_F(SliderInput, ADragThatLeavesTheSliderAndComesBack)
{
    RunningDialog run(&skin);
    Slider slider(0, 100, 50, H);
    Place(run, slider);
    IdleProbe hands;
    run.dialog.Add(&hands, 0, 0, 0, 0);
    // Over the track, then the button goes down: the engine's next pass
    // gives the slider the focus and the press, and the slider follows the
    // mouse, through the dialog's idle work, until the button is up. The
    // probe moves the mouse one point further at each idle message and lets
    // the button go at the last.
    mouse.x = 150;
    mouse.y = kAcross + 5;
    run.run.Pass();
    struct Point {
        int x, y;
    };
    const std::vector<Point> path = {
        {150, 60},   // 45
        {180, 60},   // 75
        {180, 300},  // far below the track: only the position along it counts
        {300, 60},   // far past the end: refused, the grip stays
        {20, 60},    // far before the start: refused too
        {180, 60},   // back at 75: no change, no message
        {130, 60},   // 25, and the button goes up
    };
    size_t next = 0;
    std::vector<bool> selectedMeanwhile;
    hands.onIdle = [&](int) {
        if (next == path.size()) return;
        selectedMeanwhile.push_back(slider.IsSelected());
        mouse.x = path[next].x;
        mouse.y = path[next].y;
        if (++next == path.size()) mouse.b = 0;
    };
    mouse.b = 1;
    run.run.Pass();

    EXPECT_EQ(path.size(), next);
    EXPECT_EQ(25, slider.GetValue());
    EXPECT_EQ((std::vector<int>{45, 75, 25}), run.Scrolls());
    EXPECT_TRUE(slider.HasFocus());
    EXPECT_FALSE(slider.IsSelected());
    EXPECT_EQ(std::vector<bool>(path.size(), true), selectedMeanwhile)
        << "the slider looks dragged while the button is held";
    run.dialog.Remove(&hands);
    run.dialog.Remove(&slider);
}

// ---- Drawing, in the built-in look and in the default skin ------------------

// The built-in skin, or the game's default skin as the build made it.
Skin* LookSkin(const std::string& look)
{
    static Skin builtin;
    static std::unique_ptr<Skin> fromFile = testenv::LoadDefaultSkin();
    return look == "builtin" ? &builtin : fromFile.get();
}

class OrientedLook : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        skin = LookSkin(GetParam());
        ASSERT_NE(nullptr, skin) << "the default skin does not load";
        run = std::make_unique<RunningDialog>(skin);
        clear_to_color(run->Buffer(), kGround);
    }
    BITMAP* Picture(int element) const { return skin->GetBitmap(element); }
    int Pixel(int x, int y) const { return getpixel(run->Buffer(), x, y); }

    // The pixel of a state cell (0..3) of a slider grip at (gx, gy) matches
    // the buffer wherever the grip is not transparent.
    void ExpectGripAt(int element, int state, int gx, int gy) const
    {
        BITMAP* grip = Picture(element);
        const int gh = grip->h / TEXT_STATE_COUNT;
        int compared = 0;
        for (int y = 0; y < gh; ++y) {
            for (int x = 0; x < grip->w; ++x) {
                const int want = getpixel(grip, x, state * gh + y);
                if (want == TransparentColor()) continue;
                ASSERT_EQ(want, Pixel(gx + x, gy + y)) << "grip pixel " << x << "," << y;
                ++compared;
            }
        }
        EXPECT_GT(compared, 0);
    }

    FakeInput input;
    Skin* skin = nullptr;
    std::unique_ptr<RunningDialog> run;
    const int kGround = makecol(24, 48, 72);
};

INSTANTIATE_TEST_SUITE_P(Looks, OrientedLook, ::testing::Values("builtin", "default"));

TEST_P(OrientedLook, ASeparatorIsAsThickAsItsPicture)
{
    Separator across(H);
    Separator upright(7);  // any value but 1 is vertical
    run->dialog.Add(&across, 20, 30, 100, 40);
    run->dialog.Add(&upright, 200, 30, 40, 100);
    across.SetOrientation(H);
    upright.SetOrientation(7);
    BITMAP* line = Picture(SKIN_SEPARATORH);
    BITMAP* column = Picture(SKIN_SEPARATORV);
    EXPECT_EQ(line->h, across.GetH());
    EXPECT_EQ(column->w, upright.GetW());
    EXPECT_EQ(100, across.GetW());
    EXPECT_EQ(100, upright.GetH());
    across.MsgDraw();
    upright.MsgDraw();
    for (int row = 0; row < line->h; ++row)
        EXPECT_EQ(getpixel(line, line->w / 2, row), Pixel(20 + 50, 30 + row)) << "row " << row;
    for (int col = 0; col < column->w; ++col)
        EXPECT_EQ(getpixel(column, col, column->h / 2), Pixel(200 + col, 30 + 50)) << "column " << col;
    EXPECT_EQ(kGround, Pixel(20 + 50, 30 + line->h)) << "nothing below the line";
}

TEST(ProgressBarLength, FilledPartOfTheLength)
{
    EXPECT_EQ(0, ProgressBar::FilledLength(200, 0));
    EXPECT_EQ(100, ProgressBar::FilledLength(200, 50));
    EXPECT_EQ(200, ProgressBar::FilledLength(200, 100));
    EXPECT_EQ(3, ProgressBar::FilledLength(7, 50)) << "truncated";
    EXPECT_EQ(0, ProgressBar::FilledLength(200, 101));
    EXPECT_EQ(0, ProgressBar::FilledLength(200, -1));
    EXPECT_EQ(0, ProgressBar::FilledLength(0, 50));
    EXPECT_EQ(INT_MAX, ProgressBar::FilledLength(INT_MAX, 100)) << "no overflow";
}

TEST_P(OrientedLook, AProgressBarFillsFromTheLeftOrFromTheBottom)
{
    // Bars as thick as one cell, so the middle row (column) of a bar shows
    // the middle row (column) of the cell's tiled centre.
    BITMAP* across = Picture(SKIN_PROGRESSH);
    BITMAP* upright = Picture(SKIN_PROGRESSV);
    const int ch = across->h / 2, cw = across->w;
    const int empty = getpixel(across, cw / 2, ch / 2);
    const int filled = getpixel(across, cw / 2, ch + ch / 2);
    ASSERT_NE(empty, filled);
    const int vw = upright->w / 2, vh = upright->h;
    const int vEmpty = getpixel(upright, vw / 2, vh / 2);
    const int vFilled = getpixel(upright, vw + vw / 2, vh / 2);

    struct Case {
        int value;
        int leftQuarter, rightQuarter;  // what a horizontal bar shows there
    } cases[] = {
        {0, empty, empty}, {50, filled, empty}, {100, filled, filled}, {101, empty, empty}, {-1, empty, empty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ProgressBar bar(c.value, H);
        ProgressBar column(c.value, V);
        run->dialog.Add(&bar, 50, 100, 200, ch);
        run->dialog.Add(&column, 300, 50, vw, 200);
        bar.MsgDraw();
        column.MsgDraw();
        EXPECT_EQ(c.leftQuarter, Pixel(50 + 50, 100 + ch / 2));
        EXPECT_EQ(c.rightQuarter, Pixel(50 + 200 - 20, 100 + ch / 2));
        EXPECT_EQ(c.leftQuarter == filled ? vFilled : vEmpty, Pixel(300 + vw / 2, 50 + 200 - 50));
        EXPECT_EQ(c.rightQuarter == filled ? vFilled : vEmpty, Pixel(300 + vw / 2, 50 + 20));
        run->dialog.Remove(&bar);
        run->dialog.Remove(&column);
    }
}

TEST_P(OrientedLook, AProgressBarOfNoWidthPaintsNothing)
{
    ProgressBar bar(50, H);
    run->dialog.Add(&bar, 50, 100, 0, 18);
    bar.MsgDraw();
    for (int x : {0, 50, 100, 639}) EXPECT_EQ(kGround, Pixel(x, 105)) << x;
}

struct GripCase {
    const char* what;
    int min, max, value, length;
    int offset;  // of the grip along a track of this length, given a grip of gripLength
};

TEST_P(OrientedLook, TheGripShowsTheValue)
{
    for (int orientation : {H, V}) {
        const int gripElement = orientation == H ? SKIN_HSLIDER_GRIP : SKIN_VSLIDER_GRIP;
        BITMAP* grip = Picture(gripElement);
        const int gw = grip->w, gh = grip->h / TEXT_STATE_COUNT;
        const int travel = kLength - (orientation == H ? gw : gh);
        const GripCase cases[] = {
            {"at the minimum", 3, 10, 3, kLength, 0},
            {"at the maximum", 3, 10, 10, kLength, travel},
            {"in between", 3, 10, 5, kLength, 2 * travel / 7},
            {"a value past the range shows at the end", 3, 10, 20, kLength, travel},
            {"a reversed range", 10, 3, 5, kLength, 2 * travel / 7},
            {"a range of one value", 4, 4, 4, kLength, 0},
            {"a slider shorter than its grip", 3, 10, 10, 4, 0},
        };
        for (const GripCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (orientation == H ? " (horizontal)" : " (vertical)"));
            clear_to_color(run->Buffer(), kGround);
            Slider slider(c.min, c.max, c.value, orientation);
            Place(*run, slider, c.length);
            slider.MsgDraw();
            if (orientation == H) {
                EXPECT_EQ(std::max(Picture(SKIN_HSLIDER_BACK)->h, grip->h) / 4, slider.GetH());
                ExpectGripAt(gripElement, TS_NORMAL, kStart + c.offset, kAcross + (slider.GetH() - gh) / 2);
            } else {
                EXPECT_EQ(std::max(Picture(SKIN_VSLIDER_BACK)->w, gw), slider.GetW());
                ExpectGripAt(gripElement, TS_NORMAL, kAcross + (slider.GetW() - gw) / 2, kStart + c.offset);
            }
            run->dialog.Remove(&slider);
        }
    }
}

TEST_P(OrientedLook, TheSliderDrawsItsState)
{
    // Dragging wins over disabled, disabled over focused.
    const struct {
        int flags;
        int state;
    } cases[] = {{0, TS_NORMAL},
                 {D_GOTFOCUS, TS_FOCUSED},
                 {D_DISABLED | D_GOTFOCUS, TS_DISABLED},
                 {D_SELECTED | D_DISABLED, TS_SELECTED}};
    BITMAP* track = Picture(SKIN_HSLIDER_BACK);
    const int th = track->h / TEXT_STATE_COUNT;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Slider slider(0, 10, 0, H);
        Place(*run, slider);
        slider.SetFlag(c.flags);
        EXPECT_EQ(c.state, slider.DrawState());
        slider.MsgDraw();
        BITMAP* grip = Picture(SKIN_HSLIDER_GRIP);
        ExpectGripAt(SKIN_HSLIDER_GRIP, c.state, kStart, kAcross + (slider.GetH() - grip->h / 4) / 2);
        // The track's last column, drawn opaque, from the state's cell.
        EXPECT_EQ(getpixel(track, track->w - 1, c.state * th + th / 2), Pixel(kStart + kLength - 1, kAcross + th / 2));
        run->dialog.Remove(&slider);
    }
}

}  // namespace
