#pragma once

// A mouse of the test's own behind the replaceable mouse accessors (Allegro's
// GUI ones and the toolkit's), for tests that drive the dialog loop pass by
// pass: keys through simulate_keypress, the mouse through `mouse`, clock and
// timer ticks by adding to their counters.
#include "toolkit/core/dialog_engine.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>

namespace testenv {

struct FakeMouse {
    int x = 630, y = 470, z = 0, b = 0;
};

// The state the accessors read while a FakeInput lives.
inline FakeMouse mouse;

inline int FakeMouseX()
{
    return mouse.x;
}
inline int FakeMouseY()
{
    return mouse.y;
}
inline int FakeMouseZ()
{
    return mouse.z;
}
inline int FakeMouseButtons()
{
    return mouse.b;
}

// Puts the mouse accessors on the fake mouse (at rest in the bottom-right
// corner), with the keyboard buffer empty, no tick pending and the focus not
// following the mouse; puts everything back when it goes.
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
        gui_mouse_x = MouseX = FakeMouseX;
        gui_mouse_y = MouseY = FakeMouseY;
        gui_mouse_z = MouseZ = FakeMouseZ;
        gui_mouse_b = MouseButtons = FakeMouseButtons;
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

// A key press: scancode and character.
inline void Key(int scan, int ascii)
{
    simulate_keypress((scan << 8) | ascii);
}

}  // namespace testenv
