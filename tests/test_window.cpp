// The window dialog: its geometry (frame sizes, minimum, client area,
// buttons), modal runs over a parent whose timers and idle work go on, the
// title-bar drag live and as an outline, resizing by the edges, rolling,
// maximising, child windows started and ended with their dialog, and what
// reaches the screen (the area a window leaves is whole again). The mouse
// is the harness's fake one; a probe widget inside the window moves it and
// lets go of it while the window's loops run.
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "support/recording_widget.h"
#include "toolkit/core/dialog.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"
#include "toolkit/timers/timer_slots.h"
#include "toolkit/widgets/window.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace {

using testenv::CountPixels;
using testenv::DialogRun;
using testenv::EventLog;
using testenv::mouse;
using testenv::RecordingWidget;

// The built-in skin: borders of 4, a title bar of 4 + 18, icons 15 x 14 at
// (-22, 6), (-40, 6) and (-56, 6).
constexpr int kL = 4, kR = 4, kT = 4, kB = 4, kTitle = 18;
constexpr int kFrameW = kL + kR, kFrameH = kT + kB + kTitle;
constexpr int kLeftButton = 1;

// The parent's whole area in one colour, on the buffer and the screen.
class Backdrop : public Widget {
public:
    explicit Backdrop(int color) : color_(color) {}
    void MsgDraw() override
    {
        if (BITMAP* canvas = GetCanvas()) {
            rectfill(canvas, GetX(), GetY(), GetX2() - 1, GetY2() - 1, color_);
            ShowSelf(REVEAL_IMMEDIATE, 1);
        }
    }

private:
    int color_;
};

// A dialog that counts the calls of its Idle.
class CountingDialog : public Dialog {
public:
    explicit CountingDialog(int n) : Dialog(n) {}
    void Idle() override
    {
        ++idles;
        Dialog::Idle();
    }
    int idles = 0;
};

// Runs the next step of a script on an idle message once the step's
// condition holds: the test's hands while the window's loops run.
class Script : public Widget {
public:
    struct Step {
        std::function<bool()> when;
        std::function<void()> action;
    };
    void Then(std::function<void()> action)
    {
        steps.push_back({[] { return true; }, std::move(action)});
    }
    void When(std::function<bool()> when, std::function<void()> action)
    {
        steps.push_back({std::move(when), std::move(action)});
    }
    void MsgIdle() override
    {
        if (steps.empty() || !steps.front().when()) return;
        const Step step = steps.front();
        steps.pop_front();
        step.action();
    }
    bool Done() const { return steps.empty(); }

private:
    std::deque<Step> steps;
};

// A window of its own for the tests: a script, a button that closes it, and
// a count of the presses on its frame.
class TestWindow : public Window {
public:
    TestWindow() : Window("Test", 3)
    {
        ok.SetText("&OK");
        ok.SetKey(15);
        ok.SetExit();
        Add(&script, 0, 0, 0, 0);
        Add(&ok, 10, 10, 60, 20);
    }
    int HandleEvent(Widget* from, int msg, int arg) override
    {
        if (msg == MSG_LPRESS && from == &GetFrame()) ++framePresses;
        return Window::HandleEvent(from, msg, arg);
    }
    // A step for while the frame is being dragged.
    void WhileDragging(std::function<void()> action)
    {
        script.When([this] { return framePresses > 0; }, std::move(action));
    }
    Script script;
    Button ok;
    int framePresses = 0;
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest()
    {
        parent.Add(&backdrop, 0, 0, testenv::kWidth, testenv::kHeight);
        parent.Add(&counter, 0, 0, 0, 0);
        win.SetParentDialog(&parent);
        fullDrag = true;
        fullResize = true;
        // The skin made above turned it on; the game's skin keeps it off.
        focusFollowsMouse = false;
        // Allegro's own pointer would show in the screen's pixels.
        pointerShown = false;
        show_mouse(nullptr);
    }
    ~WindowTest() override
    {
        fullDrag = savedDrag;
        fullResize = savedResize;
        pointerShown = savedPointer;
    }
    // Runs the parent and shows its backdrop on the screen.
    void StartParent()
    {
        parentRun = std::make_unique<DialogRun>(parent);
        parentRun->Pass();
        parent.Flush();
    }
    void Press(int x, int y)
    {
        mouse.x = x;
        mouse.y = y;
        mouse.b = kLeftButton;
    }
    void Release() { mouse.b = 0; }
    // Closes the window from the script.
    void CloseLater()
    {
        win.script.Then([this] { win.Close(); });
    }
    int OnScreen(int x1, int y1, int x2, int y2, int color) { return CountPixels(screen, x1, y1, x2, y2, color); }

    testenv::FakeInput input;
    Skin skin;
    testenv::SkinInPlace inPlace{&skin};
    EventLog log;
    const int backColor = makecol(0, 128, 0);
    CountingDialog parent{4};
    Backdrop backdrop{backColor};
    RecordingWidget counter{log};
    TestWindow win;
    std::unique_ptr<DialogRun> parentRun;
    bool savedDrag = fullDrag, savedResize = fullResize, savedPointer = pointerShown;
};

// ------------------------------------------------------------ geometry

TEST_F(WindowTest, ClientSizesGainTheFrameAndTheMinimumHolds)
{
    EXPECT_EQ((std::vector<int>{kL, kR, kT, kB, kTitle}),
              (std::vector<int>{win.GetBorderLeft(), win.GetBorderRight(), win.GetBorderTop(), win.GetBorderBottom(),
                                win.GetTitleHeight()}));
    const struct {
        int flags, w, h;
        int outerW, outerH;
    } cases[] = {
        {0, 180, 60, 188, 60 + kFrameH},
        // Raised to the frame and the minimum client width first, then framed.
        {0, 50, 10, kFrameW + 120 + kFrameW, kFrameH + kFrameH},
        {0, -40, -5000, 2 * kFrameW + 120, 2 * kFrameH},
        {D_CHILDWINDOW, 50, 10, kFrameW + 120, kFrameH},
        {D_CHILDWINDOW, 300, 200, 300, 200},
        {W_ROLLED, 50, 10, 50 + kFrameW, 2 * kFrameH},
        // Far beyond any screen: held to the largest window.
        {D_CHILDWINDOW, 100000, 99999, kWindowMaxSize, kWindowMaxSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        win.ClearFlag(D_CHILDWINDOW | W_ROLLED);
        win.SetFlag(c.flags);
        win.Resize(c.w, c.h);
        EXPECT_EQ(c.outerW, win.GetW());
        EXPECT_EQ(c.outerH, win.GetH());
        // The frame covers the window, the close button sits at its skin place.
        EXPECT_EQ(c.outerW, win.GetFrame().GetW());
        EXPECT_EQ(c.outerW - 22, win.GetCloseButton().GetX());
        EXPECT_EQ(6, win.GetCloseButton().GetY());
        EXPECT_EQ(15, win.GetCloseButton().GetW());
        EXPECT_EQ(14, win.GetCloseButton().GetH());
    }
    win.ClearFlag(D_CHILDWINDOW | W_ROLLED);
    win.SetMinSize(10, 30);
    win.Resize(0, 0);
    EXPECT_EQ(2 * kFrameW + 10, win.GetW());
    EXPECT_EQ(2 * kFrameH + 30, win.GetH());
}

TEST_F(WindowTest, ClientCoordinatesAndSizesCutToTheClientArea)
{
    win.Resize(180, 60);  // 188 x 86
    Widget w;
    win.PlaceInClient(&w, 8, 8, 172, 16);
    EXPECT_EQ((std::vector<int>{12, 30, 172, 16}), (std::vector<int>{w.GetX(), w.GetY(), w.GetW(), w.GetH()}));
    win.PlaceInClient(&w, 100, 50, 500, 500);
    EXPECT_EQ(188 - kR - w.GetX(), w.GetW());
    EXPECT_EQ(86 - kB - w.GetY(), w.GetH());
    // The window's own Add: negative places count back from its size.
    Widget added;
    win.Add(&added, -50, -20, 5, 6);
    EXPECT_EQ((std::vector<int>{188 - 50 + kL, 86 - 20 + kT + kTitle, 5, 6}),
              (std::vector<int>{added.GetX(), added.GetY(), added.GetW(), added.GetH()}));
    EXPECT_EQ(&win, added.GetParent());
    // SetupWindow: flags, place, client size and title in one.
    win.SetupWindow(30, 40, 200, 100, 0, W_AUTOROLL, "New title");
    EXPECT_EQ((std::vector<int>{30, 40, 200 + kFrameW, 100 + kFrameH}),
              (std::vector<int>{win.GetX(), win.GetY(), win.GetW(), win.GetH()}));
    EXPECT_TRUE(win.GetFlags() & W_AUTOROLL);
    EXPECT_STREQ("New title", win.GetFrame().GetText());
    win.Remove(&added);
}

TEST_F(WindowTest, ButtonsFollowTheFlags)
{
    // A new window: closable, not resizable, all buttons disabled (inactive).
    EXPECT_TRUE(win.GetFlags() & W_CLOSABLE);
    EXPECT_TRUE(win.GetCloseButton().IsDisabled());
    EXPECT_TRUE(win.GetCloseButton().IsExit());
    EXPECT_TRUE(win.GetMaximiseButton().IsHidden());
    EXPECT_TRUE(win.GetRollButton().IsHidden());
    win.SetFlag(W_RESIZABLE);
    EXPECT_FALSE(win.GetMaximiseButton().IsHidden());
    EXPECT_FALSE(win.GetRollButton().IsDisabled());
    EXPECT_FALSE(win.GetCloseButton().IsDisabled());
    win.ClearFlag(W_CLOSABLE | W_RESIZABLE);
    EXPECT_TRUE(win.GetCloseButton().IsDisabled());
    EXPECT_TRUE(win.GetRollButton().IsHidden());
    EXPECT_TRUE(win.GetRollButton().IsDisabled());
    // The roll flag is a bit of its own, not the embedded dialog's.
    EXPECT_NE(W_ROLLED, D_SUBDIALOG);
    EXPECT_EQ(nullptr, win.Execute(nullptr));
}

// The edges and corners reach 16 pixels along; the title bar lies between
// the top border and the client area.
TEST_F(WindowTest, HitTestFindsTheAreaUnderTheMouse)
{
    win.SetRect(100, 100, 200, 100);  // 208 x 126
    const struct {
        int x, y, area;
    } cases[] = {
        {50, 50, AREA_CLIENT},         {50, 10, AREA_TITLE},          {207, 60, AREA_RIGHT}, {100, 125, AREA_BOTTOM},
        {207, 125, AREA_BOTTOM_RIGHT}, {195, 123, AREA_BOTTOM_RIGHT}, {1, 60, AREA_LEFT},    {100, 1, AREA_TOP},
        {1, 120, AREA_BOTTOM_LEFT},    {205, 2, AREA_TOP_RIGHT},      {2, 2, AREA_TOP_LEFT}, {10, 1, AREA_TOP_LEFT},
        {-1, 60, AREA_OUTSIDE},        {209, 60, AREA_OUTSIDE},
    };
    for (const auto& c : cases) {
        mouse.x = 100 + c.x;
        mouse.y = 100 + c.y;
        EXPECT_EQ(c.area, win.HitTest()) << c.x << "," << c.y;
    }
}

// ---------------------------------------------------------- modal runs

TEST_F(WindowTest, AModalRunKeepsTheParentsTimersAndIdleWorkGoing)
{
    StartParent();
    constexpr int kPasses = 12;
    constexpr int kSlot = 2;
    std::vector<int> seen;  // the parent's timer messages, pass by pass
    for (int i = 0; i < kPasses; ++i)
        win.script.Then([&] {
            TimerSlots::tickCount[kSlot] += 1;
            DialogEngine::pendingTicks += 1;
            seen.push_back(log.Count(&counter, MSG_TIMER));
        });
    CloseLater();
    const int idlesBefore = parent.idles;
    win.ShowModal(nullptr, 100, 100, 200, 100);

    // Every tick reached the dialog underneath, once.
    EXPECT_EQ(kPasses, log.Count(&counter, MSG_TIMER));
    for (const auto& e : log.Of(&counter, MSG_TIMER)) EXPECT_EQ(kSlot, e.arg);
    for (size_t i = 2; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 2]) << "the count stalled at pass " << i;
    EXPECT_GE(log.Count(&counter, MSG_TICK), kPasses);
    // The parent's Idle ran after each pass of the window (a pass runs two
    // steps of the script).
    EXPECT_GE(parent.idles - idlesBefore, kPasses / 2);
    EXPECT_FALSE(parent.HasLayer(&win));
    EXPECT_FALSE(win.IsRunning());
}

TEST_F(WindowTest, AModalRunReturnsTheWidgetThatEndedIt)
{
    StartParent();
    // The OK button's shortcut: the button ends the run.
    win.script.Then([] { testenv::Key(KEY_O, 15); });
    EXPECT_EQ(&win.ok, win.ShowModal(&win.ok, 100, 100, 200, 100));

    // The close button, pressed and let go over it: no OK, the close button.
    win.script.Then([this] {
        const IconButton& close = win.GetCloseButton();
        Press(win.GetX() + close.GetX() + 3, win.GetY() + close.GetY() + 3);
    });
    win.script.When([this] { return win.GetCloseButton().IsSelected(); }, [this] { Release(); });
    Widget* ended = win.ShowModal(&win.ok, KEEP, KEEP, KEEP, KEEP);
    EXPECT_EQ(&win.GetCloseButton(), ended);
    EXPECT_NE(&win.ok, ended);

    // Escape ends it with no widget, although an earlier run ended by Close.
    win.script.Then([] { testenv::Key(KEY_ESC, 27); });
    EXPECT_EQ(nullptr, win.ShowModal(&win.ok, KEEP, KEEP, KEEP, KEEP));

    // An Escape waiting before the window opens ends it in its first pass.
    bool scriptRan = false;
    win.script.Then([&] {
        scriptRan = true;
        win.Close();
    });
    testenv::Key(KEY_ESC, 27);
    EXPECT_EQ(nullptr, win.ShowModal(&win.ok, KEEP, KEEP, KEEP, KEEP));
    EXPECT_FALSE(scriptRan) << "the Escape was lost";
}

TEST_F(WindowTest, AWindowWithoutParentRunsOverTheScreen)
{
    TestWindow alone;
    alone.script.Then([] { testenv::Key(KEY_ESC, 27); });
    EXPECT_EQ(nullptr, alone.ShowModal(nullptr, 10, 10, 150, 80));
    EXPECT_FALSE(alone.IsRunning());
}

TEST_F(WindowTest, AModalRunTurnsOffResizingAndPutsTheFlagsBack)
{
    StartParent();
    win.SetFlag(W_RESIZABLE | W_AUTOROLL);
    int flagsDuring = 0;
    win.script.Then([&] {
        flagsDuring = win.GetFlags();
        win.Close();
    });
    win.ShowModal(nullptr, 100, 100, 200, 100);
    EXPECT_FALSE(flagsDuring & W_RESIZABLE);
    EXPECT_TRUE(flagsDuring & W_AUTOROLL);
    EXPECT_TRUE(win.GetFlags() & W_RESIZABLE);
}

TEST_F(WindowTest, TheWindowShowsOverTheParentAndTheAreaIsWholeAgainAfter)
{
    StartParent();
    const int area = 208 * 126;
    ASSERT_EQ(area, OnScreen(100, 100, 308, 226, backColor));
    int clientShown = 0, backShown = 0;
    for (int i = 0; i < 4; ++i) win.script.Then([] {});
    win.script.Then([&] {
        clientShown = OnScreen(100 + kL, 100 + kT + kTitle, 308 - kR, 226 - kB, skin.face);
        backShown = OnScreen(100, 100, 308, 226, backColor);
        // The parent's updates under the window are kept off the screen.
        parent.QueueRect(0, 0, 640, 480, REVEAL_IMMEDIATE, 1, false);
        parent.Flush();
        EXPECT_EQ(backShown, OnScreen(100, 100, 308, 226, backColor));
        win.Close();
    });
    win.ShowModal(nullptr, 100, 100, 200, 100);
    // The client background (less the OK button) and no backdrop showed.
    EXPECT_GT(clientShown, 200 * 100 / 2);
    EXPECT_EQ(0, backShown);
    EXPECT_EQ(area, OnScreen(100, 100, 308, 226, backColor));
}

// ---------------------------------------------------------------- drags

TEST_F(WindowTest, DraggingTheTitleBarMovesTheWindowAndUncoversWhatWasUnder)
{
    StartParent();
    win.script.Then([this] { Press(150, 110); });  // the title bar
    for (int i = 0; i < 4; ++i)
        win.WhileDragging([] {
            mouse.x += 10;
            mouse.y += 5;
        });
    win.WhileDragging([] {});
    win.WhileDragging([this] { Release(); });
    win.WhileDragging([this] {
        // Moved by the mouse's movement, drawn at the new place.
        EXPECT_EQ(140, win.GetX());
        EXPECT_EQ(120, win.GetY());
        EXPECT_GT(OnScreen(140 + kL, 120 + kT + kTitle, 348 - kR, 246 - kB, skin.face), 150 * 60);
        // The strips the window left show the parent again.
        EXPECT_EQ(40 * 126, OnScreen(100, 100, 140, 226, backColor));
        EXPECT_EQ(208 * 20, OnScreen(100, 100, 308, 120, backColor));
        win.Close();
    });
    win.ShowModal(nullptr, 100, 100, 200, 100);
    EXPECT_EQ(208 * 126, OnScreen(140, 120, 348, 246, backColor));
}

TEST_F(WindowTest, AnOutlineDragMovesTheWindowOnlyWhenLetGo)
{
    fullDrag = false;
    StartParent();
    const int ink = skin.fontface;
    int outlineInk = 0, windowMoved = 0;
    win.script.Then([this] { Press(150, 110); });
    win.WhileDragging([] { mouse.x += 30; });
    win.WhileDragging([&] {
        // The outline of the new place on the screen; the window still shows
        // at the old one.
        outlineInk = OnScreen(130, 100, 338, 101, ink);
        windowMoved = OnScreen(100 + kL, 100 + kT + kTitle, 130, 226 - kB, skin.face);
        EXPECT_TRUE(win.InOutlineMode());
        EXPECT_TRUE(win.HasOutline());
    });
    win.WhileDragging([this] { Release(); });
    win.WhileDragging([this] {
        EXPECT_FALSE(win.InOutlineMode());
        EXPECT_FALSE(win.HasOutline());
        EXPECT_EQ(130, win.GetX());
        EXPECT_EQ(30 * 126, OnScreen(100, 100, 130, 226, backColor));
        win.Close();
    });
    win.ShowModal(nullptr, 100, 100, 200, 100);
    EXPECT_EQ(208, outlineInk);
    EXPECT_GT(windowMoved, 0);
}

TEST_F(WindowTest, AWindowDraggedOffTheScreenComesBackWhole)
{
    StartParent();
    win.script.Then([this] { Press(110, 110); });
    win.WhileDragging([] { mouse.x = -5000; });
    win.WhileDragging([] { mouse.y = 5000; });
    win.WhileDragging([] { mouse.x = 700; });
    win.WhileDragging([] {
        mouse.x = 110;
        mouse.y = 110;
    });
    win.WhileDragging([this] { Release(); });
    win.WhileDragging([this] {
        EXPECT_EQ(100, win.GetX());
        EXPECT_EQ(100, win.GetY());
        win.Close();
    });
    win.ShowModal(nullptr, 100, 100, 200, 100);
    // Nothing of the window was left behind anywhere.
    EXPECT_EQ(640 * 480, OnScreen(0, 0, 640, 480, backColor));
}

// ------------------------------------------------------- child windows

class ChildWindowTest : public WindowTest {
protected:
    ChildWindowTest()
    {
        win.SetFlag(W_RESIZABLE);
        parent.AddWindow(&win, 100, 100, 208, 126);
    }
    // One pass of the parent with the left button pressed at (x, y): the
    // window takes the focus and runs its loop until the script moves the
    // mouse away.
    void PressInParent(int x, int y)
    {
        Press(x, y);
        parentRun->Pass();
    }
    void LeaveWindow()
    {
        win.script.Then([this] {
            Release();
            mouse.x = 630;
            mouse.y = 470;
        });
    }
    // The parent sees the button up and the mouse away from the window, and
    // the double-click wait of the last click is over (the GUI clock, which
    // would end it, is stopped).
    void Settle()
    {
        ASSERT_TRUE(win.script.Done());
        Release();
        mouse.x = 630;
        mouse.y = 470;
        DialogEngine::doubleClickStatus = DialogEngine::DCLICK_NOT;
        parentRun->Pass();
        parentRun->Pass();
        win.framePresses = 0;
    }
};

TEST_F(ChildWindowTest, StartsAndEndsWithItsDialog)
{
    // AddWindow sizes the outer window and starts it: the frame is added.
    EXPECT_TRUE(win.IsRunning());
    EXPECT_TRUE(win.GetFlags() & D_CHILDWINDOW);
    EXPECT_EQ(208 + kFrameW, win.GetW());
    EXPECT_TRUE(parent.HasLayer(&win));
    StartParent();
    EXPECT_TRUE(win.IsRunning());
    EXPECT_NE(nullptr, win.GetBuffer());
    parentRun.reset();
    // Ended with the parent; between runs it keeps its client size.
    EXPECT_FALSE(win.IsRunning());
    EXPECT_EQ(nullptr, win.GetBuffer());
    EXPECT_EQ(208, win.GetW());
    EXPECT_EQ(126, win.GetH());
    StartParent();
    EXPECT_TRUE(win.IsRunning());
    EXPECT_EQ(208 + kFrameW, win.GetW());
}

TEST_F(ChildWindowTest, ResizingByTheGripAndAnEdgeKeepsTheMinimum)
{
    StartParent();
    // The bottom-right corner, 30 right and 20 down.
    const int x2 = win.GetX2() - 1, y2 = win.GetY2() - 1;
    win.WhileDragging([] {
        mouse.x += 30;
        mouse.y += 20;
    });
    win.WhileDragging([this] { Release(); });
    LeaveWindow();
    PressInParent(x2, y2);
    Settle();
    EXPECT_EQ(216 + 30, win.GetW());
    EXPECT_EQ(152 + 20, win.GetH());
    EXPECT_EQ(win.GetW(), win.GetBuffer()->w);
    EXPECT_EQ(win.GetH(), win.GetFrame().GetH());
    // The close button follows the right edge.
    EXPECT_EQ(win.GetW() - 22, win.GetCloseButton().GetX());

    // The left edge far to the right: the window moves, it does not shrink
    // below its minimum.
    win.WhileDragging([] { mouse.x += 500; });
    win.WhileDragging([this] { Release(); });
    LeaveWindow();
    PressInParent(win.GetX() + 1, win.GetY() + 60);
    Settle();
    EXPECT_EQ(kFrameW + 120, win.GetW());
    EXPECT_EQ(100 + 500, win.GetX());
    // Whatever the window left shows the parent again.
    EXPECT_EQ(500 * 172, OnScreen(100, 100, 600, 272, backColor));
}

TEST_F(ChildWindowTest, RollingUpAndDownAndMaximising)
{
    StartParent();
    const int h = win.GetH();
    win.script.Then([this, h] {
        win.ToggleRoll();
        EXPECT_TRUE(win.GetFlags() & W_ROLLED);
        EXPECT_FALSE(win.GetFlags() & D_SUBDIALOG);
        EXPECT_EQ(kFrameH, win.GetH());
        EXPECT_EQ(kFrameH, win.GetBuffer()->h);
        // What the rolled window uncovered shows the parent.
        EXPECT_EQ(win.GetW() * (h - kFrameH), OnScreen(100, 100 + kFrameH, win.GetX2(), 100 + h, backColor));
        // A rolled window neither maximises nor resizes.
        win.ToggleMaximise();
        EXPECT_FALSE(win.GetFlags() & W_MAXIMISED);
        win.ToggleRoll();
        EXPECT_EQ(h, win.GetH());
        win.ToggleMaximise();
        EXPECT_EQ((std::vector<int>{0, 0, 640, 480}),
                  (std::vector<int>{win.GetX(), win.GetY(), win.GetW(), win.GetH()}));
        EXPECT_EQ(SKIN_ICONRESTORE, win.GetMaximiseButton().GetBitmapIndex());
    });
    // The title bar of a maximised window does not move it.
    win.script.Then([this] { Release(); });
    win.script.Then([this] { Press(110, 10); });
    win.script.Then([] { mouse.x += 40; });
    win.script.Then([this, h] {
        Release();
        EXPECT_EQ(0, win.GetX());
        win.ToggleMaximise();
        EXPECT_EQ((std::vector<int>{100, 100, 216, h}),
                  (std::vector<int>{win.GetX(), win.GetY(), win.GetW(), win.GetH()}));
        EXPECT_EQ(640 * 480 - 216 * h, OnScreen(0, 0, 640, 480, backColor));
        // The window, back at its place, has left the pointer: its loop ends.
    });
    // In the client area: the press starts no drag.
    PressInParent(300, 200);
    Settle();
}

TEST_F(ChildWindowTest, TheWidgetsStayOverTheClientBackgroundOfAnInactiveWindow)
{
    // A patch in the client area of a window that never gets the focus:
    // drawn when the dialog starts, and again whenever the frame alone is
    // redrawn (a new title, the skin taken up again) and paints the client
    // background over it.
    const int patchColor = makecol(0, 0, 200);
    Backdrop patch{patchColor};
    win.Add(&patch, 20, 40, 30, 10);
    mouse.x = 630;
    mouse.y = 470;
    StartParent();
    parentRun->Pass();
    auto patchPixels = [&] {
        return CountPixels(win.GetBuffer(), patch.GetX(), patch.GetY(), patch.GetX2(), patch.GetY2(), patchColor);
    };
    ASSERT_FALSE(win.HasFocus());
    EXPECT_EQ(30 * 10, patchPixels());
    win.SetTitle("Another title");
    parentRun->Pass();
    EXPECT_EQ(30 * 10, patchPixels());
    win.SetSkin(nullptr);
    parentRun->Pass();
    EXPECT_EQ(30 * 10, patchPixels());
}

TEST_F(ChildWindowTest, TheRollButtonAndAutomaticRolling)
{
    win.SetFlag(W_AUTOROLL);
    StartParent();
    EXPECT_TRUE(win.GetRollButton().IsDisabled());  // inactive
    EXPECT_FALSE(win.GetFrame().IsSelected());
    const int rollX = win.GetX() + win.GetRollButton().GetX() + 3;
    const int rollY = win.GetY() + win.GetRollButton().GetY() + 3;
    win.script.When([this] { return win.GetRollButton().IsSelected(); }, [this] { Release(); });
    LeaveWindow();
    PressInParent(rollX, rollY);
    Settle();
    EXPECT_TRUE(win.HasFocus());
    EXPECT_TRUE(win.GetFrame().IsSelected());
    EXPECT_TRUE(win.GetFlags() & W_ROLLED);
    EXPECT_EQ(kFrameH, win.GetH());

    // Back over the window, which kept the focus: it rolls down by itself.
    bool rolledInLoop = true;
    int heightInLoop = 0;
    win.script.Then([&] {
        rolledInLoop = win.GetFlags() & W_ROLLED;
        heightInLoop = win.GetH();
    });
    LeaveWindow();
    mouse.x = 150;
    mouse.y = 110;
    parentRun->Pass();
    EXPECT_FALSE(rolledInLoop);
    EXPECT_EQ(152, heightInLoop);

    // The focus goes with the mouse: inactive, rolled up again.
    focusFollowsMouse = true;
    Settle();
    EXPECT_FALSE(win.HasFocus());
    EXPECT_FALSE(win.GetFrame().IsSelected());
    EXPECT_TRUE(win.GetFlags() & W_ROLLED);
    EXPECT_TRUE(win.GetCloseButton().IsDisabled());
    EXPECT_TRUE(win.GetRollButton().IsDisabled());
}

}  // namespace
