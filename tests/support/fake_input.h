#pragma once

// Deterministic input for tests of running dialogs: a mouse of the test's own
// behind Allegro's GUI accessors and the toolkit's, an empty keyboard buffer
// and no pending clock or timer tick.
#include "toolkit/core/dialog_engine.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>

namespace testenv {

struct FakeMouse {
    int x = 630, y = 470, z = 0, b = 0;
};
// The state the accessors report while a FakeInput lives.
inline FakeMouse mouse;

// Puts the mouse accessors (Allegro's GUI ones and the toolkit's) on the fake
// mouse, with the keyboard buffer empty and no tick pending; the focus does
// not follow the mouse. Everything goes back as it was at the end.
class FakeInput {
public:
    FakeInput()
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
        mouse = FakeMouse{};
        gui_mouse_x = MouseX = [] { return mouse.x; };
        gui_mouse_y = MouseY = [] { return mouse.y; };
        gui_mouse_z = MouseZ = [] { return mouse.z; };
        gui_mouse_b = MouseButtons = [] { return mouse.b; };
        focusFollowsMouse = false;
        clear_keybuf();
        DialogEngine::pendingTicks = 0;
        for (auto& count : TimerSlots::tickCount) count = 0;
    }
    ~FakeInput()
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
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

private:
    int (*guiX)();
    int (*guiY)();
    int (*guiZ)();
    int (*guiB)();
    int (*x)();
    int (*y)();
    int (*z)();
    int (*b)();
    bool follows;
};

// A key press with its scancode and character into Allegro's key buffer.
inline void Key(int scan, int ascii)
{
    simulate_keypress((scan << 8) | ascii);
}

}  // namespace testenv
