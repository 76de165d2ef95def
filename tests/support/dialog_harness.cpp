/*
 * Points every mouse accessor at a fake mouse that tests move by hand, and runs a dialog pass by
 * pass with the tick source in the test's control. FakeInput saves the eight accessor pointers and
 * the focus-follows-mouse flag, points the accessors at the four readers of the global mouse, and
 * restores all of them in its destructor. DialogRun initialises the dialog, removes the GUI clock
 * interrupt and clears pending ticks, so each tick comes from a call the test makes. Its
 * destructor shuts the dialog down only if Stop has not done so already.
 */
#include "support/dialog_harness.h"

#include "toolkit/core/dialog_engine.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/skin/draw.h"
#include "toolkit/timers/timer_slots.h"

#include <gtest/gtest.h>

namespace testenv {

FakeMouse mouse;

namespace {

int FakeX()
{
    return mouse.x;
}
int FakeY()
{
    return mouse.y;
}
int FakeZ()
{
    return mouse.z;
}
int FakeB()
{
    return mouse.b;
}

// Enough passes for the double-click wait to time out on the clock's ticks.
constexpr int kMaxKeyPasses = 32;

}  // namespace

FakeInput::FakeInput()
    : guiX(gui_mouse_x),
      guiY(gui_mouse_y),
      guiZ(gui_mouse_z),
      guiB(gui_mouse_b),
      x(MouseX),
      y(MouseY),
      z(MouseZ),
      b(MouseButtons),
      follows(focusFollowsMouse)
{
    // Each FakeInput starts the mouse at rest in the bottom-right corner with no button held,
    // whatever an earlier test left.
    mouse = FakeMouse{};
    gui_mouse_x = MouseX = FakeX;
    gui_mouse_y = MouseY = FakeY;
    gui_mouse_z = MouseZ = FakeZ;
    gui_mouse_b = MouseButtons = FakeB;
    focusFollowsMouse = false;
    clear_keybuf();
    DialogEngine::pendingTicks = 0;
    for (auto& count : TimerSlots::tickCount) count = 0;
}

FakeInput::~FakeInput()
{
    gui_mouse_x = guiX;
    gui_mouse_y = guiY;
    gui_mouse_z = guiZ;
    gui_mouse_b = guiB;
    MouseX = x;
    MouseY = y;
    MouseZ = z;
    MouseButtons = b;
    focusFollowsMouse = follows;
    clear_keybuf();
}

void Key(int scan, int ascii)
{
    // Scan code in the high byte and character in the low one: scan 30 with 'a' (97) gives 30 *
    // 256 + 97 = 7777.
    simulate_keypress((scan << 8) | ascii);
}

void IdleProbe::MsgIdle()
{
    if (onIdle) onIdle(++idles);
    // Only a probe that has reached kMaxIdles with a button still held goes on; letting the button
    // go ends the control's held-button loop instead of hanging the test.
    if (idles < kMaxIdles || !mouse.b) return;
    ADD_FAILURE() << "the mouse button was never let go";
    mouse.b = 0;
}

int CountPixels(BITMAP* bmp, int x1, int y1, int x2, int y2, int color)
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += getpixel(bmp, x, y) == color;
    return n;
}

DialogRun::DialogRun(Dialog& dialog, Widget* focus) : dialog_(dialog)
{
    dialog_.SetSkin(dialog_.GetSkin());
    player_ = dialog_.InitDialog(focus ? dialog_.IndexOf(focus) : -1);
    // The clock no longer ticks on its own, so a test gets a tick only by calling GuiClock.
    remove_int(DialogEngine::GuiClock);
    DialogEngine::pendingTicks = 0;
}

DialogRun::~DialogRun()
{
    if (player_) Stop();
}

bool DialogRun::Pass()
{
    return dialog_.UpdateDialog(player_);
}

bool DialogRun::PassUntilKeysAreRead()
{
    bool open = true;
    // Stops once the buffer is empty, or after kMaxKeyPasses passes so that an unread key cannot
    // loop forever.
    for (int i = 0; i < kMaxKeyPasses && keypressed(); ++i) {
        // While the loop waits for a second click it reads no keys.
        DialogEngine::GuiClock();
        // Pass is called before open is tested, so every pass runs; once any pass has closed the
        // dialog, the result stays false.
        open = Pass() && open;
    }
    EXPECT_FALSE(keypressed()) << "a key was left in the buffer";
    return open;
}

int DialogRun::Stop()
{
    const int r = dialog_.ShutdownDialog(player_);
    player_ = nullptr;
    return r;
}

}  // namespace testenv
