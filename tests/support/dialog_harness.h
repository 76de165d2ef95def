#pragma once

// Driving a dialog from a test: a fake mouse behind Allegro's GUI mouse
// accessors and the toolkit's, a skin of the test's own in place of the
// toolkit's, and a run of a dialog taken pass by pass with the GUI clock
// stopped, so that the test gives the ticks.
#include "toolkit/core/dialog.h"
#include "toolkit/core/widget.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>

#include <functional>

namespace testenv {

struct FakeMouse {
    int x = 630, y = 470, z = 0, b = 0;
};
// The state the fake accessors report.
extern FakeMouse mouse;

// Puts the mouse accessors (Allegro's GUI ones and the toolkit's) on the fake
// mouse, with the keyboard buffer empty, no tick pending and the focus not
// following the mouse; puts everything back when it goes.
class FakeInput {
public:
    FakeInput();
    ~FakeInput();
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

// Puts a skin of the test's own in place of the toolkit's, and back.
class SkinInPlace {
public:
    explicit SkinInPlace(Skin* skin) : old_(theSkin) { theSkin = skin; }
    ~SkinInPlace() { theSkin = old_; }
    SkinInPlace(const SkinInPlace&) = delete;
    SkinInPlace& operator=(const SkinInPlace&) = delete;

private:
    Skin* old_;
};

// A key press as the keyboard gives it: scan code and character.
void Key(int scan, int ascii);

// Pixels of a colour in the rectangle [x1, x2) x [y1, y2) of a bitmap.
int CountPixels(BITMAP* bmp, int x1, int y1, int x2, int y2, int color);

// One run of a dialog, pass by pass, with the GUI clock removed and no tick
// pending; shut down when it goes unless Stop came first.
class DialogRun {
public:
    explicit DialogRun(Dialog& dialog, Widget* focus = nullptr);
    ~DialogRun();
    DialogRun(const DialogRun&) = delete;
    DialogRun& operator=(const DialogRun&) = delete;

    // One pass of the loop; false when the dialog closes.
    bool Pass();
    // Passes, each after a GUI clock tick, until the keyboard buffer is
    // empty; false when a pass closed the dialog.
    bool PassUntilKeysAreRead();
    int Stop();
    PlayerState* Player() const { return player_; }
    BITMAP* Buffer() const { return dialog_.GetBuffer(); }

private:
    Dialog& dialog_;
    PlayerState* player_;
};

// An invisible widget that runs a function on every idle message: a test's
// hands and eyes while a control runs a loop of its own (a held button).
// A test that forgets to let go of the mouse fails instead of hanging.
class IdleProbe : public Widget {
public:
    static constexpr int kMaxIdles = 10000;
    std::function<void(int idles)> onIdle;
    int idles = 0;
    void MsgIdle() override;
};

}  // namespace testenv
