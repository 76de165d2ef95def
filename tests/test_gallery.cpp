// The gallery's windows: the controls window holds every exhibit of the
// table inside its client area, none over another, and the windows tell
// what their title bar buttons did.
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "toolkit/skin/skin.h"
#include "tools/gallery/exhibits.h"
#include "tools/gallery/showcase_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The frame and the three title bar buttons come first in every window.
constexpr int kWindowMembers = 4;

struct Box {
    int x1, y1, x2, y2;
};

bool Overlap(const Box& a, const Box& b)
{
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

TEST(ControlsWindow, HoldsEveryExhibitInsideItsClientAreaAndApart)
{
    testenv::FakeInput input;
    Skin skin;
    testenv::SkinInPlace inPlace(&skin);
    ControlsWindow window{Reporter(false)};

    // None was left out for want of room.
    ASSERT_EQ(Exhibits().size(), static_cast<size_t>(window.GetCount() - kWindowMembers));
    const int left = window.GetBorderLeft();
    const int top = window.GetBorderTop() + window.GetTitleHeight();
    std::vector<Box> boxes;
    for (int i = kWindowMembers; i < window.GetCount(); ++i) {
        const auto* control = static_cast<const Widget*>(window.GetEntries()[i].dp);
        SCOPED_TRACE(Exhibits()[i - kWindowMembers].name);
        const Box box{control->GetX(), control->GetY(), control->GetX2(), control->GetY2()};
        EXPECT_GE(box.x1, left);
        EXPECT_GE(box.y1, top);
        EXPECT_LE(box.x2, left + window.GetClientWidth());
        EXPECT_LE(box.y2, top + window.GetClientHeight());
        for (const Box& other : boxes) EXPECT_FALSE(Overlap(box, other));
        boxes.push_back(box);
    }
}

TEST(ResizableWindow, ReportsWhatItsTitleBarButtonsDid)
{
    testenv::FakeInput input;
    Skin skin;
    testenv::SkinInPlace inPlace(&skin);
    ResizableWindow window{Reporter(true)};
    window.Resize(200, 100);
    auto press = [&window](IconButton& button) { window.HandleEvent(&button, MSG_ACTIVATE, 0); };

    testing::internal::CaptureStdout();
    press(window.GetRollButton());
    press(window.GetRollButton());
    press(window.GetMaximiseButton());
    press(window.GetMaximiseButton());
    const std::string reported = testing::internal::GetCapturedStdout();
    // Each change once, though a roll and a maximise also resize and move.
    EXPECT_EQ("rolled up resizable\nrolled down resizable\nmaximised resizable\nrestored resizable\n", reported);
}

}  // namespace
