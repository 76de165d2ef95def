#pragma once

// A dialog for a modal window to run over, with the test's hands in it: a
// probe widget whose idle work runs after every pass of the window's loop
// (the window calls its parent's Idle), for typing, pressing the fake mouse
// and ending a run that would hang. The fake input and the built-in skin are
// in place while it lives, and Allegro's own pointer is off the screen.
#include "support/dialog_harness.h"
#include "toolkit/core/dialog.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <gtest/gtest.h>

namespace testenv {

class ModalParentTest : public ::testing::Test {
protected:
    ModalParentTest()
    {
        parent.Add(&probe, 0, 0, 0, 0);
        pointerShown = false;
        show_mouse(nullptr);
    }
    ~ModalParentTest() override
    {
        probe.onIdle = nullptr;
        pointerShown = savedPointer;
    }

    FakeInput input;
    Skin skin;
    SkinInPlace inPlace{&skin};
    Dialog parent{2};
    IdleProbe probe;
    bool savedPointer = pointerShown;
};

}  // namespace testenv
