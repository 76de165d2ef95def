// Toggle, push and icon buttons in a running dialog: activation by mouse,
// shortcut and Enter or Space, press feedback on the screen while held, the
// dialog record's flags, the sounds they play, and the icon's picture.
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "support/recording_widget.h"
#include "support/sound.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/dialog_engine.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testenv::CountPixels;
using testenv::DialogRun;
using testenv::EventLog;
using testenv::Key;
using testenv::mouse;

// A button at (100, 100), 150 x 24, in a dialog that writes down the events
// it is told; a probe on the dialog's idle messages plays the hand that
// holds the mouse button.
class ButtonTest : public ::testing::Test {
public:
    ButtonTest() { dialog.Add(&probe, 0, 0, 0, 0); }

    // The probe lets go of the mouse button after `idles` idle passes, at
    // (releaseX, releaseY), and may look around before that.
    void LetGoAfter(int idles, int releaseX, int releaseY)
    {
        probe.idles = 0;
        probe.onIdle = [=](int n) {
            if (whileHeld) whileHeld(n);
            if (n < idles) return;
            mouse.x = releaseX;
            mouse.y = releaseY;
            mouse.b = 0;
        };
    }
    // Presses the left button over (x, y) and lets go as above.
    void Click(DialogRun& run, int x, int y, int releaseX, int releaseY, int idles = 2)
    {
        mouse.x = x;
        mouse.y = y;
        LetGoAfter(idles, releaseX, releaseY);
        mouse.b = 1;
        run.Pass();
        mouse.b = 0;
        run.Pass();
        probe.onIdle = nullptr;
    }
    void Click(DialogRun& run, int x, int y) { Click(run, x, y, x, y); }
    int Activations() { return log.Count(&dialog, MSG_ACTIVATE); }
    // The screen pixel just inside the top-left corner: the bevel's light.
    int Bevel(const Widget& w) { return getpixel(screen, w.GetX() + 1, w.GetY() + 1); }
    int Centre(const Widget& w) { return getpixel(screen, w.GetX() + 4, w.GetY() + w.GetH() / 2); }

    testenv::FakeInput input;
    Skin skin;
    testenv::SkinInPlace inPlace{&skin};
    EventLog log;
    testenv::RecordingDialog dialog{8, log};
    testenv::IdleProbe probe;
    std::function<void(int)> whileHeld;
};

TEST_F(ButtonTest, AButtonActivatesOnceByClickShortcutSpaceOrEnterAndNeverWhenDisabled)
{
    const struct {
        const char* how;
        std::function<void(ButtonTest&, DialogRun&)> act;
    } ways[] = {
        {"click", [](ButtonTest& t, DialogRun& run) { t.Click(run, 120, 110); }},
        {"shortcut", [](ButtonTest&, DialogRun& run) { Key(KEY_P, 16), run.PassUntilKeysAreRead(); }},
        {"space", [](ButtonTest&, DialogRun& run) { Key(KEY_SPACE, ' '), run.PassUntilKeysAreRead(); }},
        {"enter", [](ButtonTest&, DialogRun& run) { Key(KEY_ENTER, 13), run.PassUntilKeysAreRead(); }},
    };
    for (bool disabled : {false, true}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.how) + (disabled ? " disabled" : ""));
            Button button("&Play", 16);
            dialog.Add(&button, 100, 100, 150, 24);
            if (disabled) button.Disable();
            log.Clear();
            dialog.forwardedFrom.clear();
            {
                DialogRun run(dialog, &button);
                way.act(*this, run);
                run.Pass();
            }
            EXPECT_EQ(disabled ? 0 : 1, Activations());
            EXPECT_FALSE(button.IsSelected());
            for (size_t i = 0; i < log.events.size(); ++i)
                if (log.events[i].msg == MSG_ACTIVATE) {
                    EXPECT_EQ(&button, dialog.forwardedFrom[i]);
                }
            dialog.Remove(&button);
        }
    }
}

TEST_F(ButtonTest, TheHeldButtonShowsPressedUntilReleasedAndFiresOnceAsDoesEachPressOfADoubleClick)
{
    Button button("Hold");
    dialog.Add(&button, 100, 100, 150, 24);
    DialogRun run(dialog);
    run.Pass();
    run.Pass();
    ASSERT_EQ(skin.shad1, Bevel(button));
    int pressedBevel = -1, pressedFace = -1;
    // Held for 30 ticks of the GUI clock: the engine's click repeats do not
    // reach the button while it waits for the release.
    whileHeld = [&](int n) {
        DialogEngine::GuiClock();
        if (n == 1) pressedBevel = Bevel(button), pressedFace = Centre(button);
    };
    Click(run, 120, 110, 120, 110, 30);
    EXPECT_EQ(skin.shad2, pressedBevel);
    EXPECT_EQ(skin.select, pressedFace);
    EXPECT_EQ(skin.shad1, Bevel(button));
    for (int i = 0; i < 20; ++i) DialogEngine::GuiClock(), run.Pass();
    EXPECT_EQ(1, Activations());

    // A double click: press, release, press again in time.
    whileHeld = nullptr;
    log.Clear();
    Click(run, 120, 110);
    DialogEngine::GuiClock();
    LetGoAfter(2, 120, 110);
    mouse.b = 1;
    DialogEngine::GuiClock();
    for (int i = 0; i < 3; ++i) run.Pass();
    EXPECT_EQ(2, Activations());
    EXPECT_EQ(1, log.Count(&dialog, MSG_DCLICK));
}

// The mouse button was last let go over nothing, after the click that opened
// the dialog or after a drag that began on another widget: one press on the
// button is a press all the same.
TEST_F(ButtonTest, OneClickActivatesAfterTheMouseButtonWasLetGoOverNothing)
{
    testenv::RecordingWidget other(log);
    dialog.Add(&other, 300, 300, 40, 40);
    Button button("Once");
    dialog.Add(&button, 100, 100, 150, 24);
    const struct {
        const char* how;
        int heldAtStart;
        std::vector<testenv::FakeMouse> moves;
    } leadIns[] = {
        {"held as the dialog opened", 1, {{400, 400, 0, 0}}},
        {"dragged off another widget", 0, {{310, 310, 0, 1}, {400, 400, 0, 1}, {400, 400, 0, 0}}},
    };
    for (const auto& leadIn : leadIns) {
        SCOPED_TRACE(leadIn.how);
        mouse = {400, 400, 0, leadIn.heldAtStart};
        DialogRun run(dialog);
        run.Pass();
        for (const testenv::FakeMouse& move : leadIn.moves) mouse = move, run.Pass();
        log.Clear();
        Click(run, 120, 110);
        EXPECT_EQ(1, Activations());
    }
}

TEST_F(ButtonTest, ReleasedOffTheButtonNothingHappensAndTheEdgesCountAsOn)
{
    Button push("Push");
    ToggleButton toggle("Toggle");
    dialog.Add(&push, 100, 100, 150, 24);
    dialog.Add(&toggle, 100, 200, 150, 24);
    DialogRun run(dialog);
    const struct {
        ToggleButton* button;
        int releaseX, releaseY;
        bool activates;
    } cases[] = {
        {&push, 300, 300, false},   {&push, 250, 124, true},   {&push, 251, 110, false},
        {&toggle, 120, 260, false}, {&toggle, 250, 224, true}, {&toggle, 120, 225, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.releaseX) + "," + std::to_string(c.releaseY));
        log.Clear();
        const bool wasSelected = c.button->IsSelected();
        Click(run, c.button->GetX() + 10, c.button->GetY() + 10, c.releaseX, c.releaseY);
        EXPECT_EQ(c.activates ? 1 : 0, Activations());
        // A toggle button keeps its new state only when it activated.
        const bool expected = c.button == &toggle && (c.activates ? !wasSelected : wasSelected);
        EXPECT_EQ(expected, c.button->IsSelected());
    }
}

TEST_F(ButtonTest, AToggleButtonFlipsOnEveryActivationAndItsShortcutIsOneCharacter)
{
    // The low byte of the key is the shortcut, also above 127; 0 is none.
    ToggleButton toggle("\xe9t\xe9", 0x1e9);
    ToggleButton keyless("none", 0);
    dialog.Add(&toggle, 100, 100, 150, 24);
    dialog.Add(&keyless, 100, 200, 150, 24);
    EXPECT_EQ(0xe9, toggle.GetKey());
    DialogRun run(dialog);
    Key(0, 0xe9);
    run.PassUntilKeysAreRead();
    EXPECT_TRUE(toggle.IsSelected());
    Click(run, 110, 110);
    EXPECT_FALSE(toggle.IsSelected());
    Key(KEY_F1, 0);
    Key(0, 0);
    run.PassUntilKeysAreRead();
    EXPECT_FALSE(keyless.IsSelected());
    EXPECT_EQ(2, Activations());
}

// Closes the dialog after the activation was reported: the handler sees
// MSG_ACTIVATE while the dialog still runs.
class ExitDialog : public Dialog {
public:
    ExitDialog() : Dialog(2) {}
    int HandleEvent(Widget* from, int msg, int arg) override
    {
        if (msg == MSG_ACTIVATE) activatedWhileOpen = !IsClosing();
        return Dialog::HandleEvent(from, msg, arg);
    }
    bool activatedWhileOpen = false;
};

TEST_F(ButtonTest, AnExitButtonEndsExecuteAndIsTheWidgetReturned)
{
    ExitDialog exitDialog;
    Button ok("OK", 0, D_EXIT);
    Button other("Other");
    EXPECT_TRUE(ok.IsExit());
    exitDialog.Add(&other, 10, 10, 80, 24);
    exitDialog.Add(&ok, 10, 40, 80, 24);
    Key(KEY_ENTER, 13);
    EXPECT_EQ(&ok, exitDialog.Execute(&ok));
    EXPECT_TRUE(exitDialog.activatedWhileOpen);
}

TEST_F(ButtonTest, DisabledWinsOverPressedAndTheFocusRectangleAndTheSunkCaptionAreDrawn)
{
    skin.dottedRect = 1;
    Button button("X");
    dialog.Add(&button, 100, 100, 150, 24);
    DialogRun run(dialog, &button);
    run.Pass();
    ASSERT_TRUE(button.HasFocus());
    BITMAP* buffer = run.Buffer();
    const int focusInk = skin.fontColor[TC_BUTTON][TS_FOCUSED];
    // The dotted focus rectangle: every other pixel from (x + 2, y + 2).
    EXPECT_EQ(focusInk, getpixel(buffer, 102, 102));
    EXPECT_NE(focusInk, getpixel(buffer, 103, 102));
    EXPECT_EQ(focusInk, getpixel(buffer, 246, 121));
    EXPECT_EQ(focusInk, getpixel(buffer, 247, 120));
    // The caption (8 x 8 from (170, 107): centred, less one) sinks one pixel
    // when pressed; the rows of the focus rectangle are left out.
    const auto captionLeft = [&](int ink) {
        for (int x = 160; x < 190; ++x)
            if (CountPixels(buffer, x, 104, x + 1, 120, ink)) return x;
        return -1;
    };
    const int normalLeft = captionLeft(focusInk);
    button.Select();
    button.DrawNow();
    EXPECT_EQ(normalLeft + 1, captionLeft(skin.fontColor[TC_BUTTON][TS_SELECTED]));
    button.Disable();
    button.DrawNow();
    EXPECT_EQ(skin.face, Centre(button));
    EXPECT_EQ(normalLeft, captionLeft(skin.fontColor[TC_BUTTON][TS_DISABLED]));
}

TEST_F(ButtonTest, AButtonOfNoAreaDrawsNothingAndACaptionWiderThanTheButtonStaysInside)
{
    Button empty("empty"), narrow("a caption far wider than its button");
    dialog.Add(&empty, 50, 50, 0, 20);
    dialog.Add(&narrow, 200, 50, 40, 20);
    DialogRun run(dialog);
    run.Pass();
    BITMAP* buffer = run.Buffer();
    // Only the narrow button's own 40 x 20 pixels are painted.
    EXPECT_EQ(640 * 480 - 40 * 20, CountPixels(buffer, 0, 0, 640, 480, makecol(255, 0, 255)));
    EXPECT_EQ(0, CountPixels(buffer, 200, 50, 240, 70, makecol(255, 0, 255)));
}

TEST_F(ButtonTest, ButtonsPlayFocusAndActivateSoundsAndTellTheDialogNothingOfTheFocus)
{
    testenv::SampleProbe sounds(skin);
    if (!sounds.Error().empty()) GTEST_SKIP() << sounds.Error();
    Button first("1"), second("2");
    dialog.Add(&first, 100, 100, 50, 24);
    dialog.Add(&second, 200, 100, 50, 24);
    DialogRun run(dialog, &first);
    log.Clear();
    sounds.Quiet();
    Key(KEY_TAB, 9);
    run.PassUntilKeysAreRead();
    ASSERT_TRUE(second.HasFocus());
    EXPECT_TRUE(sounds.Played(SAMPLE_GOTFOCUS));
    EXPECT_TRUE(sounds.Played(SAMPLE_LOSTFOCUS));
    EXPECT_FALSE(sounds.Played(SAMPLE_ACTIVATE));
    EXPECT_EQ(0, log.Count(&dialog, MSG_GOTFOCUS) + log.Count(&dialog, MSG_LOSTFOCUS));
    sounds.Quiet();
    Click(run, 210, 110);
    EXPECT_TRUE(sounds.Played(SAMPLE_ACTIVATE));
    EXPECT_FALSE(sounds.Played(SAMPLE_KEY));
}

// --------------------------------------------------------------- IconButton

// A picture of four 12 x 10 frames, each filled with its own colour.
BitmapPtr FramePicture(const int (&colors)[4])
{
    BitmapPtr picture(create_bitmap(12, 40));
    for (int frame = 0; frame < 4; ++frame) rectfill(picture.get(), 0, frame * 10, 11, frame * 10 + 9, colors[frame]);
    return picture;
}

TEST_F(ButtonTest, AnIconButtonFitsToItsPictureAndShowsTheFrameOfItsState)
{
    const int colors[4] = {makecol(200, 0, 0), makecol(0, 200, 0), makecol(0, 0, 200), makecol(200, 200, 0)};
    BitmapPtr picture = FramePicture(colors);
    IconButton icon(picture.get());
    EXPECT_EQ(12, icon.GetW());
    EXPECT_EQ(10, icon.GetH());
    EXPECT_FALSE(icon.OwnsPicture());
    dialog.Add(&icon, 300, 300, KEEP, KEEP);
    DialogRun run(dialog);
    const struct {
        int set;  // flags
        int frame;
    } cases[] = {{0, 0}, {D_SELECTED, 1}, {D_DISABLED, 2}, {D_GOTFOCUS, 3}, {D_SELECTED | D_DISABLED, 1}};
    for (const auto& c : cases) {
        icon.ClearFlag(D_SELECTED | D_DISABLED | D_GOTFOCUS);
        icon.SetFlag(c.set);
        icon.DrawNow();
        EXPECT_EQ(colors[c.frame], getpixel(run.Buffer(), 305, 305)) << c.set;
    }
    // A sunken bevel while pressed, a raised one with the focus.
    icon.SetFrame3d(1);
    icon.ClearFlag(D_DISABLED);
    icon.DrawNow();
    EXPECT_EQ(skin.shad2, getpixel(run.Buffer(), 301, 301));
    icon.ClearFlag(D_SELECTED | D_GOTFOCUS);
    icon.SetFlag(D_GOTFOCUS);
    icon.DrawNow();
    EXPECT_EQ(skin.shad1, getpixel(run.Buffer(), 301, 301));
}

TEST_F(ButtonTest, AnIconButtonWithoutAPictureIsEmptyAndLoadingKeepsOrDropsAsTheFileSays)
{
    IconButton none;
    EXPECT_EQ(nullptr, none.GetPicture());
    EXPECT_EQ(0, none.GetW() + none.GetH());
    dialog.Add(&none, 10, 10, 20, 20);  // sized by hand: still nothing to draw
    {
        DialogRun run(dialog);
        none.DrawNow();
        EXPECT_EQ(20 * 20, CountPixels(run.Buffer(), 10, 10, 30, 30, makecol(255, 0, 255)));
    }

    const std::string dir = testenv::TempDir("icon_button");
    const int colors[4] = {makecol(1, 2, 3), makecol(4, 5, 6), makecol(7, 8, 9), makecol(10, 11, 12)};
    BitmapPtr picture = FramePicture(colors);
    PALETTE palette;
    get_palette(palette);
    ASSERT_EQ(0, save_bitmap((dir + "/icon.bmp").c_str(), picture.get(), palette));
    testenv::WriteFile(dir + "/broken.bmp", "not a picture");

    IconButton loaded((dir + "/icon.bmp").c_str());
    ASSERT_NE(nullptr, loaded.GetPicture());
    EXPECT_TRUE(loaded.OwnsPicture());
    EXPECT_EQ(10, loaded.GetH());
    loaded.LoadPicture((dir + "/missing.bmp").c_str());
    EXPECT_NE(nullptr, loaded.GetPicture());
    loaded.LoadPicture((dir + "/broken.bmp").c_str());
    EXPECT_EQ(nullptr, loaded.GetPicture());
    EXPECT_EQ(0, loaded.GetW());
}

TEST_F(ButtonTest, AnIconButtonOfASkinBitmapTakesItAgainWhenTheSkinChanges)
{
    IconButton close(SKIN_ICONEXIT);
    EXPECT_EQ(skin.GetBitmap(SKIN_ICONEXIT), close.GetPicture());
    EXPECT_EQ(SKIN_ICONEXIT, close.GetBitmapIndex());
    dialog.Add(&close, 10, 10, KEEP, KEEP);
    Skin other;
    dialog.SetSkin(&other);
    EXPECT_EQ(other.GetBitmap(SKIN_ICONEXIT), close.GetPicture());
    EXPECT_EQ(other.GetBitmap(SKIN_ICONEXIT)->h / 4, close.GetH());
    // A picture of the program's own is kept.
    const int colors[4] = {1, 2, 3, 4};
    BitmapPtr picture = FramePicture(colors);
    close.SetPicture(picture.get());
    EXPECT_EQ(-1, close.GetBitmapIndex());
    dialog.SetSkin(&skin);
    EXPECT_EQ(picture.get(), close.GetPicture());
    dialog.SetSkin(&other);
    dialog.Remove(&close);
}

}  // namespace
