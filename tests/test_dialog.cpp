// The dialog engine's loop and the dialog container, driven pass by pass:
// keys through simulate_keypress, the mouse through the replaceable
// accessors, clock and timer ticks by adding to their counters.
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "support/recording_widget.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/dialog_engine.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using testenv::EventLog;
using testenv::RecordingDialog;
using testenv::RecordingWidget;

using testenv::FakeInput;
using testenv::FakeMouse;
using testenv::Key;
using testenv::mouse;

std::vector<int> Only(const std::vector<int>& messages, std::vector<int> wanted)
{
    std::vector<int> out;
    for (int m : messages)
        for (int w : wanted)
            if (m == w) out.push_back(m);
    return out;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.Add(&a, 10, 10, 50, 50);  // (10, 10) - (60, 60)
        dialog.Add(&b, 30, 30, 50, 50);  // (30, 30) - (80, 80)
        dialog.Add(&c, 200, 10, 50, 50);
    }
    void TearDown() override
    {
        if (player) dialog.ShutdownDialog(player);
    }
    // Starts a run with the GUI clock stopped: the test gives the ticks.
    void Start(int focus = -1)
    {
        player = dialog.InitDialog(focus);
        ASSERT_NE(nullptr, player);
        remove_int(DialogEngine::GuiClock);
        DialogEngine::pendingTicks = 0;
    }
    bool Pass() { return dialog.UpdateDialog(player); }
    int Stop()
    {
        const int r = dialog.ShutdownDialog(player);
        player = nullptr;
        return r;
    }

    FakeInput input;
    EventLog log;
    RecordingDialog dialog{10, log};
    RecordingWidget a{log}, b{log}, c{log};
    PlayerState* player = nullptr;
};

TEST_F(DialogTest, TheMouseGoesToTheLastEntryUnderItUnlessAnEarlierOneHasTheFocus)
{
    DIALOG* entries = dialog.GetEntries();
    mouse.x = mouse.y = 40;
    EXPECT_EQ(1, dialog.FindMouseObject(entries));
    entries[0].flags |= D_GOTFOCUS;
    EXPECT_EQ(0, dialog.FindMouseObject(entries));
    entries[0].flags &= ~D_GOTFOCUS;

    // Right and bottom edges belong to the widget.
    mouse.x = mouse.y = 80;
    EXPECT_EQ(1, dialog.FindMouseObject(entries));
    mouse.x = 81;
    EXPECT_EQ(-1, dialog.FindMouseObject(entries));
    mouse.x = mouse.y = 60;
    EXPECT_EQ(1, dialog.FindMouseObject(entries));
    b.Hide();
    EXPECT_EQ(0, dialog.FindMouseObject(entries));
    a.Disable();
    EXPECT_EQ(-1, dialog.FindMouseObject(entries));
}

TEST_F(DialogTest, EscapeClosesOnlyWhenTheDialogSaysSo)
{
    Start();
    Pass();
    Key(KEY_ESC, 27);
    EXPECT_FALSE(Pass());
    EXPECT_EQ(-1, player->obj);
    Stop();

    dialog.SetEscapeCloses(false);
    b.acceptsFocus = true;
    Start(1);
    ASSERT_EQ(1, player->focus_obj);
    Key(KEY_ESC, 27);
    EXPECT_TRUE(Pass());
    EXPECT_EQ(1, player->focus_obj);
    EXPECT_TRUE(Pass());
}

TEST_F(DialogTest, TabWalksToTheNextEntryThatTakesTheFocusAndBackwards)
{
    b.acceptsFocus = c.acceptsFocus = true;
    Start();
    ASSERT_EQ(-1, player->focus_obj);
    Key(KEY_TAB, 9);
    Pass();
    EXPECT_EQ(1, player->focus_obj);
    EXPECT_TRUE(b.HasFocus());
    EXPECT_EQ(1, log.Count(&a, MSG_WANTFOCUS));
    EXPECT_EQ(1, log.Count(&b, MSG_GOTFOCUS));

    // Tab with another character walks backwards, wrapping round past a.
    Key(KEY_TAB, 0);
    Pass();
    EXPECT_EQ(2, player->focus_obj);
    EXPECT_TRUE(c.HasFocus());
    EXPECT_FALSE(b.HasFocus());
    EXPECT_EQ(1, log.Count(&b, MSG_LOSTFOCUS));
}

// The focus asked for at the start goes to that entry if it takes it; from a
// hidden or disabled one it passes to the next one in array order that takes
// it (wrapping), or to none; one that never takes the focus means none.
TEST_F(DialogTest, TheStartingFocusSkipsEntriesThatCannotTakeIt)
{
    enum { USABLE, HIDDEN, DISABLED, REFUSES };
    const struct {
        const char* what;
        int asked;
        int state;    // of the entry asked for
        bool others;  // the other two take the focus
        int expected;
    } cases[] = {
        {"usable", 1, USABLE, true, 1},         {"hidden", 1, HIDDEN, true, 2},
        {"disabled", 1, DISABLED, true, 2},     {"refuses", 1, REFUSES, true, -1},
        {"last, wrapping", 2, HIDDEN, true, 0}, {"nobody else", 1, DISABLED, false, -1},
    };
    RecordingWidget* widgets[] = {&a, &b, &c};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        RecordingWidget& asked = *widgets[t.asked];
        for (RecordingWidget* w : widgets) w->acceptsFocus = t.others;
        asked.acceptsFocus = t.state != REFUSES;
        if (t.state == HIDDEN) asked.Hide();
        if (t.state == DISABLED) asked.Disable();
        Start(t.asked);
        EXPECT_EQ(t.expected, player->focus_obj);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(i == t.expected, widgets[i]->HasFocus()) << i;
        Stop();
        asked.Show();
        asked.Enable();
    }
}

TEST(DialogFocus, ArrowKeysPickTheNearestEntryWeighingSidewaysDistanceEightfold)
{
    FakeInput input;
    EventLog log;
    Dialog dialog(8);
    RecordingWidget from(log), right(log), nearRight(log), left(log), down(log), nearDown(log);
    dialog.Add(&from, 100, 100, 10, 10);
    dialog.Add(&right, 300, 100, 10, 10);      // right: 200
    dialog.Add(&nearRight, 150, 120, 10, 10);  // right: 50 + 8 * 20 = 210
    dialog.Add(&left, 50, 100, 10, 10);
    dialog.Add(&down, 100, 200, 10, 10);      // down: 100
    dialog.Add(&nearDown, 110, 150, 10, 10);  // down: 50 + 8 * 10 = 130
    for (RecordingWidget* w : {&from, &right, &nearRight, &left, &down, &nearDown}) w->acceptsFocus = true;
    PlayerState* player = dialog.InitDialog(0);
    ASSERT_EQ(0, player->focus_obj);
    const struct {
        int scan;
        const Widget* expected;
    } cases[] = {{KEY_RIGHT, &right}, {KEY_LEFT, &left}, {KEY_DOWN, &down}};
    for (const auto& c : cases) {
        EXPECT_EQ(0, dialog.SetFocus(0, false) & D_WANTFOCUS);
        ASSERT_TRUE(from.HasFocus());
        Key(c.scan, 0);
        dialog.UpdateDialog(player);
        ASSERT_GE(player->focus_obj, 0);
        EXPECT_EQ(c.expected, dialog.GetEntries()[player->focus_obj].dp) << c.scan;
    }
    // Forced, the focus may go to nobody.
    dialog.SetFocus(-1, true);
    EXPECT_EQ(-1, player->focus_obj);
    EXPECT_EQ(-1, dialog.FindFocus());
    dialog.ShutdownDialog(player);
    EXPECT_EQ(0, dialog.SetFocus(0, true));
}

TEST_F(DialogTest, TwoClicksCloseTogetherMakeADoubleClickNineApartDoNot)
{
    for (int distance : {8, 9}) {
        SCOPED_TRACE(distance);
        mouse = FakeMouse{};
        mouse.x = mouse.y = 20;
        Start();
        Pass();
        log.Clear();
        mouse.b = 1;
        Pass();
        ASSERT_TRUE(player->click_wait);
        mouse.b = 0;
        DialogEngine::GuiClock();
        Pass();
        mouse.x += distance;
        mouse.b = 1;
        DialogEngine::GuiClock();
        Pass();
        const std::vector<int> clicks = Only(log.Messages(&a), {MSG_LPRESS, MSG_LRELEASE, MSG_CLICK, MSG_DCLICK});
        if (distance <= 8)
            EXPECT_EQ((std::vector<int>{MSG_LPRESS, MSG_CLICK, MSG_LRELEASE, MSG_LPRESS, MSG_DCLICK}), clicks);
        else
            EXPECT_EQ((std::vector<int>{MSG_LPRESS, MSG_CLICK, MSG_LRELEASE, MSG_LPRESS}), clicks);
        EXPECT_FALSE(player->click_wait);
        Stop();
    }
}

TEST_F(DialogTest, ButtonChangesGoOutLeftMiddleRightAndAreRecorded)
{
    mouse.x = mouse.y = 20;
    Start();
    Pass();
    log.Clear();
    mouse.b = 7;
    Pass();
    mouse.b = 2;  // the right button stays down
    Pass();
    EXPECT_EQ((std::vector<int>{MSG_LPRESS, MSG_MPRESS, MSG_RPRESS, MSG_LRELEASE, MSG_MRELEASE}),
              Only(log.Messages(&a), {MSG_LPRESS, MSG_LRELEASE, MSG_MPRESS, MSG_MRELEASE, MSG_RPRESS, MSG_RRELEASE}));
    EXPECT_EQ(2, player->mouse_b);
}

// The clock gives up waiting for the second click on the twelfth tick: the
// one after the time count has passed ten.
TEST(DialogClock, TheDoubleClickDetectorGivesUpOnTheTickAfterTheTimeoutPasses)
{
    FakeInput input;
    const struct {
        const char* what;
        int buttons;
        int status;
    } cases[] = {
        {"still held after the click", 1, DialogEngine::DCLICK_START},
        {"released but not pressed again", 0, DialogEngine::DCLICK_RELEASED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogEngine::doubleClickStatus = c.status;
        DialogEngine::doubleClickTime = 0;
        mouse.b = c.buttons;
        for (int tick = 1; tick <= 11; ++tick) {
            DialogEngine::GuiClock();
            ASSERT_EQ(c.status, DialogEngine::doubleClickStatus) << tick;
        }
        DialogEngine::GuiClock();
        EXPECT_EQ(DialogEngine::DCLICK_NOT, DialogEngine::doubleClickStatus);
        mouse.b ^= 1;  // too late: the decision stands
        DialogEngine::GuiClock();
        EXPECT_EQ(DialogEngine::DCLICK_NOT, DialogEngine::doubleClickStatus);
    }
    // Released and pressed again in time, each restarting the time count.
    DialogEngine::doubleClickStatus = DialogEngine::DCLICK_START;
    DialogEngine::doubleClickTime = 5;
    mouse.b = 0;
    const int pending = DialogEngine::pendingTicks;
    DialogEngine::GuiClock();
    EXPECT_EQ(DialogEngine::DCLICK_RELEASED, DialogEngine::doubleClickStatus);
    EXPECT_EQ(0, DialogEngine::doubleClickTime);
    mouse.b = 1;
    DialogEngine::GuiClock();
    EXPECT_EQ(DialogEngine::DCLICK_AGAIN, DialogEngine::doubleClickStatus);
    EXPECT_EQ(pending + 2, DialogEngine::pendingTicks);
}

// A widget that wants the focus keeps it when the focus would go to nobody
// (the mouse leaving it with focus following the mouse), but not when
// another widget takes it.
TEST_F(DialogTest, AWidgetThatWantsTheFocusKeepsItFromNobodyOnly)
{
    focusFollowsMouse = true;
    for (bool wants : {true, false}) {
        SCOPED_TRACE(wants);
        a.acceptsFocus = true;
        a.SetWantsFocus(wants);
        mouse.x = mouse.y = 15;
        Start();
        ASSERT_EQ(0, player->focus_obj);
        mouse.x = mouse.y = 150;  // over nothing
        Pass();
        EXPECT_EQ(wants ? 0 : -1, player->focus_obj);
        EXPECT_EQ(wants, a.HasFocus());

        b.acceptsFocus = true;
        mouse.x = mouse.y = 75;  // over b only
        Pass();
        EXPECT_EQ(1, player->focus_obj);
        EXPECT_FALSE(a.HasFocus());
        Stop();
    }
}

TEST_F(DialogTest, WithNoWidgetUnderTheMouseAPressIsNeitherSentNorRecorded)
{
    Start();
    Pass();
    log.Clear();
    mouse.b = 1;
    Pass();
    Pass();
    for (const RecordingWidget* w : {&a, &b, &c}) EXPECT_TRUE(Only(log.Messages(w), {MSG_LPRESS, MSG_CLICK}).empty());
    EXPECT_EQ(0, player->mouse_b);
}

// A press goes to what lies under the pointer when it happens, even if the
// pointer got there since the last pass; a release over nothing is taken note
// of, so the next press on a widget is one.
TEST_F(DialogTest, APressGoesWhereThePointerIsAndAReleaseOverNothingCounts)
{
    mouse.x = mouse.y = 15;  // over a
    Start();
    Pass();
    log.Clear();
    mouse.x = 210;  // over c, pressed in the same pass
    mouse.y = 20;
    mouse.b = 1;
    Pass();
    EXPECT_EQ(0, log.Count(&a, MSG_LPRESS));
    EXPECT_EQ(1, log.Count(&c, MSG_LPRESS));

    mouse.x = mouse.y = 150;  // over nothing
    Pass();
    mouse.b = 0;
    Pass();
    EXPECT_EQ(0, player->mouse_b);
    log.Clear();
    mouse.x = mouse.y = 15;
    mouse.b = 1;
    Pass();
    EXPECT_EQ((std::vector<int>{MSG_LPRESS, MSG_CLICK}), Only(log.Messages(&a), {MSG_LPRESS, MSG_CLICK}));
}

int CloseOnClick(int msg, DIALOG*, int)
{
    return msg == MSG_CLICK ? D_CLOSE : D_O_K;
}

TEST(DialogRun, AClickThatClosesEndsRunWithTheLastCloseResult)
{
    FakeInput input;
    DialogEngine engine(2);
    engine.AddEntry(CloseOnClick, 0, 0, 100, 100, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    mouse.x = mouse.y = 50;
    mouse.b = 1;
    EXPECT_EQ(-1, engine.Run(-1));

    engine.GetEntries()[0].flags |= D_GOTFOCUS;
    engine.Close();
    EXPECT_EQ(0, engine.GetResult());
    EXPECT_EQ(0, engine.Run(-1));
    EXPECT_FALSE(engine.IsBufferActive());
    EXPECT_EQ(nullptr, engine.GetBuffer());
}

TEST_F(DialogTest, PendingTimerTicksAreAllBroadcastButNotToHiddenWidgets)
{
    b.Hide();
    Start();
    log.Clear();
    TimerSlots::tickCount[2] = 3;
    dialog.Idle();
    for (const RecordingWidget* w : {&a, &c}) {
        const std::vector<testenv::Event> timers = log.Of(w, MSG_TIMER);
        ASSERT_EQ(3u, timers.size());
        for (const auto& e : timers) EXPECT_EQ(2, e.arg);
    }
    EXPECT_EQ(0, log.Count(&b, MSG_TIMER));
    EXPECT_EQ(0, log.Count(&b, MSG_IDLE));
    // The base class tells the dialog, without the slot number.
    EXPECT_EQ(6, log.Count(&dialog, MSG_TIMER));
    EXPECT_EQ(0, log.Of(&dialog, MSG_TIMER)[0].arg);
    EXPECT_EQ(0, TimerSlots::tickCount[2]);

    // One GUI clock tick per Idle, with a tick message.
    DialogEngine::pendingTicks = 2;
    dialog.Idle();
    EXPECT_EQ(1, DialogEngine::pendingTicks);
    EXPECT_EQ(1, log.Count(&a, MSG_TICK));
    EXPECT_EQ(0, log.Count(&b, MSG_TICK));
}

TEST_F(DialogTest, TheClockRunsUntilTheLastNestedRunEndsWhichStopsAllTimers)
{
    TimerSlots timers;
    for (int slot = 0; slot < TimerSlots::kSlotCount; ++slot) ASSERT_EQ(slot, timers.Install(60000));
    RecordingDialog inner(2, log);
    PlayerState* outer = dialog.InitDialog(-1);
    EXPECT_EQ(1, DialogEngine::installCount);
    PlayerState* nested = inner.InitDialog(-1);
    EXPECT_EQ(2, DialogEngine::installCount);
    EXPECT_EQ(nested, DialogEngine::ActivePlayer());
    EXPECT_EQ(inner.GetEntries(), active_dialog);

    inner.ShutdownDialog(nested);
    EXPECT_EQ(1, DialogEngine::installCount);
    EXPECT_EQ(outer, DialogEngine::ActivePlayer());
    for (int slot = 0; slot < TimerSlots::kSlotCount; ++slot) EXPECT_NE(0, TimerSlots::period[slot]) << slot;
    int before = DialogEngine::guiClockCounter;
    rest(10 * guiInterval);
    EXPECT_GT(DialogEngine::guiClockCounter, before);

    dialog.ShutdownDialog(outer);
    EXPECT_EQ(0, DialogEngine::installCount);
    EXPECT_EQ(nullptr, DialogEngine::ActivePlayer());
    for (int slot = 0; slot < TimerSlots::kSlotCount; ++slot) EXPECT_EQ(0, TimerSlots::period[slot]) << slot;
    rest(2 * guiInterval);
    before = DialogEngine::guiClockCounter;
    rest(5 * guiInterval);
    EXPECT_EQ(before, DialogEngine::guiClockCounter);
}

TEST_F(DialogTest, KeysGoToTheFocusThenShortcutsThenEveryoneThenEnter)
{
    a.acceptsFocus = true;
    c.SetKey('k');
    Start(0);
    ASSERT_EQ(0, player->focus_obj);
    log.Clear();

    Key(KEY_K, 'K');
    Pass();
    EXPECT_EQ((std::vector<int>{MSG_CHAR, MSG_UCHAR}), Only(log.Messages(&a), {MSG_CHAR, MSG_UCHAR, MSG_XCHAR}));
    EXPECT_EQ((std::vector<int>{MSG_KEY}), Only(log.Messages(&c), {MSG_KEY, MSG_XCHAR}));
    EXPECT_EQ((KEY_K << 8) | 'K', log.Of(&a, MSG_CHAR)[0].arg);

    log.Clear();
    Key(KEY_ENTER, 13);
    Pass();
    EXPECT_EQ((std::vector<int>{MSG_CHAR, MSG_UCHAR, MSG_XCHAR, MSG_KEY}),
              Only(log.Messages(&a), {MSG_CHAR, MSG_UCHAR, MSG_XCHAR, MSG_KEY}));
    EXPECT_EQ(1, log.Count(&b, MSG_XCHAR));
    EXPECT_EQ(0, log.Count(&c, MSG_KEY));

    // A focused widget that uses the key keeps it from everyone else.
    log.Clear();
    a.usesChars = true;
    Key(KEY_K, 'k');
    Pass();
    EXPECT_EQ(0, log.Count(&c, MSG_KEY));
    EXPECT_EQ(0, log.Count(&b, MSG_XCHAR));
}

TEST_F(DialogTest, TheFocusFollowsTheMouseWhenTheSkinSaysSo)
{
    focusFollowsMouse = true;
    a.acceptsFocus = b.acceptsFocus = true;
    mouse.x = mouse.y = 15;
    Start();
    ASSERT_EQ(0, player->focus_obj);
    log.Clear();
    mouse.x = mouse.y = 75;
    Pass();
    EXPECT_EQ(1, player->mouse_obj);
    EXPECT_EQ(1, player->focus_obj);
    EXPECT_TRUE(b.HasMouse());
    EXPECT_FALSE(a.HasMouse());
    EXPECT_EQ((std::vector<int>{MSG_LOSTMOUSE, MSG_LOSTFOCUS}),
              Only(log.Messages(&a), {MSG_LOSTMOUSE, MSG_LOSTFOCUS, MSG_GOTFOCUS}));
    EXPECT_EQ((std::vector<int>{MSG_GOTMOUSE, MSG_GOTFOCUS}), Only(log.Messages(&b), {MSG_GOTMOUSE, MSG_GOTFOCUS}));

    mouse.z = 3;
    Pass();
    ASSERT_EQ(1, log.Count(&b, MSG_WHEEL));
    EXPECT_EQ(3, log.Of(&b, MSG_WHEEL)[0].arg);
}

// Either the program or the dialog's skin ([Skin] focus = 1) keeps the focus
// put; other skins made meanwhile change neither.
TEST_F(DialogTest, TheFocusStaysPutWhenTheProgramOrTheDialogsSkinSaysSo)
{
    Skin staysPut, follows;
    staysPut.focusMode = 1;
    const struct {
        bool program;
        Skin* skin;
    } cases[] = {{true, &staysPut}, {false, &follows}};
    a.acceptsFocus = b.acceptsFocus = true;
    for (const auto& t : cases) {
        SCOPED_TRACE(t.program);
        focusFollowsMouse = t.program;
        dialog.SetSkin(t.skin);
        Skin another;
        EXPECT_EQ(t.program, focusFollowsMouse);
        mouse.x = mouse.y = 15;
        Start();
        ASSERT_EQ(0, player->focus_obj);
        mouse.x = mouse.y = 75;
        Pass();
        EXPECT_EQ(1, player->mouse_obj);
        EXPECT_EQ(0, player->focus_obj);
        Stop();
    }
}

TEST_F(DialogTest, AddKeepsOrPlacesFromTheFarEdges)
{
    RecordingWidget kept(log), placed(log);
    kept.SetPos(5, 6);
    kept.SetSize(7, 8);
    dialog.Add(&kept, KEEP, KEEP, KEEP, KEEP);
    EXPECT_EQ((std::vector<int>{5, 6, 7, 8}), (std::vector<int>{kept.GetX(), kept.GetY(), kept.GetW(), kept.GetH()}));
    dialog.Add(&placed, -100, -30, 90, 20);
    EXPECT_EQ((std::vector<int>{540, 450, 90, 20}),
              (std::vector<int>{placed.GetX(), placed.GetY(), placed.GetW(), placed.GetH()}));
    const DIALOG& slot = dialog.GetEntries()[4];
    EXPECT_EQ(&placed, slot.dp);
    EXPECT_EQ(&dialog, slot.dp2);
    EXPECT_EQ(WidgetProc, slot.proc);
    EXPECT_EQ(540, slot.x);
    EXPECT_EQ(nullptr, dialog.GetEntries()[5].proc);
    // Not running: no start message yet.
    EXPECT_EQ(0, log.Count(&placed, MSG_START));
}

TEST_F(DialogTest, AWidgetAddedWhileRunningGetsStartFirst)
{
    Start();
    Pass();
    RecordingWidget late(log);
    late.acceptsFocus = true;
    dialog.Add(&late, 300, 300, 20, 20);
    mouse.x = mouse.y = 310;
    Pass();
    Pass();
    const std::vector<int> messages = log.Messages(&late);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(MSG_START, messages[0]);
    EXPECT_EQ(1, log.Count(&late, MSG_DRAW));
    Stop();
    EXPECT_EQ(1, log.Count(&late, MSG_END));
}

TEST_F(DialogTest, RemovingTheMiddleWidgetMovesTheLastOneDown)
{
    c.acceptsFocus = true;
    Start(2);
    ASSERT_EQ(2, player->focus_obj);
    dialog.Remove(&b);
    EXPECT_EQ(2, dialog.GetCount());
    EXPECT_EQ(1, log.Count(&b, MSG_END));
    EXPECT_EQ(nullptr, b.GetParent());
    EXPECT_FALSE(b.IsEntryBorrowed());
    DIALOG* entries = dialog.GetEntries();
    EXPECT_EQ(&entries[1], c.GetEntry());
    EXPECT_EQ(nullptr, entries[2].proc);
    c.SetX(77);
    EXPECT_EQ(77, entries[1].x);
    // The run follows the move: the focus stays on c.
    EXPECT_EQ(1, player->focus_obj);
    dialog.Remove(&c);
    EXPECT_EQ(-1, player->focus_obj);
    // Removing what is not there changes nothing in the array.
    dialog.Remove(&b);
    EXPECT_EQ(1, dialog.GetCount());
}

TEST_F(DialogTest, ExecuteStartsOnTheWidgetUnderTheMouseForAForeignFocus)
{
    Widget foreign;
    b.acceptsFocus = true;
    b.closeOnIdle = true;
    mouse.x = mouse.y = 70;
    EXPECT_EQ(&b, dialog.Execute(&foreign));

    // A run ended by Escape returns what Close stored last.
    b.closeOnIdle = false;
    Key(KEY_ESC, 27);
    EXPECT_EQ(&b, dialog.Execute(nullptr));

    RecordingDialog fresh(2, log);
    Key(KEY_ESC, 27);
    EXPECT_EQ(nullptr, fresh.Execute(nullptr));
}

// Closes its dialog on its first idle message and then, in the same pass,
// changes the dialog's widgets.
class CloseThenChange : public Widget {
public:
    explicit CloseThenChange(std::function<void()> change) : change_(std::move(change)) {}
    void MsgIdle() override
    {
        if (done_ || !GetParent()) return;
        done_ = true;
        GetParent()->Close();
        change_();
    }

private:
    std::function<void()> change_;
    bool done_ = false;
};

TEST(DialogRun, CloseRemembersTheFocusedWidgetWhileWidgetsComeAndGoInTheSamePass)
{
    FakeInput input;
    struct Case {
        const char* what;
        void (*change)(Dialog& dialog, Widget& earlier, Widget& focused, Widget& late);
        bool focusedIsTheResult;
    };
    const Case cases[] = {
        // The focused widget moves down a slot, and another takes the slot it left.
        {"an earlier widget goes, another comes",
         [](Dialog& dialog, Widget& earlier, Widget&, Widget& late) {
             dialog.Remove(&earlier);
             dialog.Add(&late, 0, 0, 5, 5);
         },
         true},
        {"the focused widget goes, another comes",
         [](Dialog& dialog, Widget&, Widget& focused, Widget& late) {
             dialog.Remove(&focused);
             dialog.Add(&late, 0, 0, 5, 5);
         },
         false},
    };
    for (const Case& test : cases) {
        EventLog log;
        Dialog dialog(5);
        Widget earlier, late;
        RecordingWidget focused(log);
        focused.acceptsFocus = true;
        CloseThenChange closer([&] { test.change(dialog, earlier, focused, late); });
        dialog.Add(&earlier, 0, 0, 5, 5);
        dialog.Add(&focused, 0, 0, 5, 5);
        dialog.Add(&closer, 0, 0, 5, 5);
        EXPECT_EQ(test.focusedIsTheResult ? &focused : nullptr, dialog.Execute(&focused)) << test.what;
    }
}

TEST_F(DialogTest, SetSkinReachesHiddenWidgetsToo)
{
    b.Hide();
    Skin skin;
    dialog.SetSkin(&skin);
    EXPECT_EQ(&skin, dialog.GetSkin());
    for (const RecordingWidget* w : {&a, &b, &c}) EXPECT_EQ(1, log.Count(w, testenv::kSetSkinCall));
    // Then everything visible redraws.
    EXPECT_EQ(0, log.Count(&b, MSG_DRAW));
    EXPECT_GE(log.Count(&a, MSG_DRAW), 1);
}

// Paints its rectangle into the back buffer and reveals it in two ticks; on
// the fourth tick (the tick message comes before that tick's update step,
// and the first pass draws after its tick) it notes what the screen shows
// and closes the dialog.
class Painter : public Widget {
public:
    void MsgDraw() override
    {
        if (BITMAP* canvas = GetCanvas()) {
            rectfill(canvas, GetX(), GetY(), GetX2() - 1, GetY2() - 1, makecol(255, 255, 0));
            ShowSelf(REVEAL_WIPE_DOWN, 2);
        }
        ClearDirty();
    }
    void MsgTick() override
    {
        if (++ticks < 4) return;
        const Dialog* parent = GetParent();
        shownWhileRunning = getpixel(screen, parent->GetX() + GetX() + 1, parent->GetY() + GetY2() - 1);
        GetParent()->Close();
    }
    int ticks = 0;
    int shownWhileRunning = -1;
};

TEST(DialogPopup, WidgetsReachTheScreenThroughTheBufferAndPopupPutsTheScreenBack)
{
    FakeInput input;
    const bool pointerWasShown = pointerShown;
    pointerShown = false;
    const int red = makecol(255, 0, 0);
    clear_to_color(screen, red);
    Dialog dialog(2);
    dialog.SetRect(100, 100, 200, 150);
    Painter painter;
    dialog.Add(&painter, 10, 10, 50, 40);
    EXPECT_EQ(nullptr, dialog.Popup(nullptr));
    // Drawn at (10, 10) of a dialog at (100, 100), revealed in two ticks.
    EXPECT_EQ(makecol(255, 255, 0), painter.shownWhileRunning);
    EXPECT_EQ(red, getpixel(screen, 111, 149));
    EXPECT_EQ(red, getpixel(screen, 150, 130));
    pointerShown = pointerWasShown;
}

TEST(DialogArray, AFullArrayRefusesTheWidget)
{
    Dialog dialog(1);
    Widget first, second, third;
    dialog.Add(&first, 0, 0, 1, 1);
    dialog.Add(&second, 0, 0, 1, 1);
    third.SetPos(3, 4);
    dialog.Add(&third, -10, -10, 5, 5);
    EXPECT_EQ(2, dialog.GetCount());
    EXPECT_FALSE(third.IsEntryBorrowed());
    EXPECT_EQ(nullptr, third.GetParent());
    EXPECT_EQ(3, third.GetX());
    EXPECT_EQ(&second, dialog.GetEntries()[1].dp);
    EXPECT_EQ(nullptr, dialog.GetEntries()[2].proc);
}

TEST(DialogWindow, AChildWindowIsALayerAndAnEntryAndTakesTheMouseOverItsArea)
{
    FakeInput input;
    EventLog log;
    RecordingDialog parent(2, log);
    Dialog win(1), second(1), third(1);
    win.SetRect(5, 5, 10, 10);
    parent.AddWindow(&win, 100, 80, 200, 150);
    EXPECT_EQ((std::vector<int>{100, 80, 200, 150}),
              (std::vector<int>{win.GetX(), win.GetY(), win.GetW(), win.GetH()}));
    EXPECT_TRUE(win.GetFlags() & D_CHILDWINDOW);
    EXPECT_TRUE(parent.HasLayer(&win));
    EXPECT_EQ(0, parent.IndexOf(&win));
    EXPECT_EQ(&parent, win.GetParent());
    EXPECT_EQ(1, log.Count(&parent, MSG_START));  // the window's start, passed on by the base class

    // Over the window the mouse belongs to it, even where a later entry lies on top.
    RecordingWidget under(log);
    parent.Add(&under, 150, 100, 50, 50);
    mouse.x = 160;
    mouse.y = 110;
    EXPECT_EQ(0, parent.FindMouseObject(parent.GetEntries()));
    parent.RemoveLayer(&win);
    EXPECT_EQ(1, parent.FindMouseObject(parent.GetEntries()));

    second.SetRect(1, 2, 3, 4);
    parent.AddWindow(&second, KEEP, 20, KEEP, 40);
    EXPECT_EQ((std::vector<int>{1, 20, 3, 40}),
              (std::vector<int>{second.GetX(), second.GetY(), second.GetW(), second.GetH()}));

    // The array is full: the window stays out of the dialog and off its layers.
    parent.AddWindow(&third, 0, 0, 50, 50);
    EXPECT_EQ(3, parent.GetCount());
    EXPECT_FALSE(parent.HasLayer(&third));
    EXPECT_FALSE(third.GetFlags() & D_CHILDWINDOW);
    EXPECT_EQ(nullptr, third.GetParent());
}

TEST(DialogArray, AWidgetThatGoesFirstLeavesNoOwnerBehind)
{
    Dialog dialog(2);
    {
        Widget member;
        dialog.Add(&member, 0, 0, 10, 10);
    }
    EXPECT_EQ(nullptr, dialog.GetEntries()[0].dp);
    // Nothing reaches the widget that went.
    dialog.Broadcast(MSG_IDLE, 0);
    dialog.SetSkin(nullptr);
    dialog.Remove(nullptr);
    EXPECT_EQ(1, dialog.GetCount());
}

TEST(DialogArray, AnEmbeddedDialogLendsItsWidgetsAndTakesThemBack)
{
    EventLog log;
    RecordingDialog outer(6, log);
    RecordingDialog sub(2, log);
    sub.SetRect(100, 50, 200, 100);
    RecordingWidget inner(log);
    sub.Add(&inner, 10, 20, 30, 40);

    outer.AddSubDialog(&sub);
    ASSERT_EQ(2, outer.GetCount());
    EXPECT_EQ(&sub, outer.GetEntries()[0].dp);
    EXPECT_TRUE(sub.GetFlags() & D_SUBDIALOG);
    EXPECT_EQ(&inner, outer.GetEntries()[1].dp);
    EXPECT_EQ(110, outer.GetEntries()[1].x);
    EXPECT_EQ(70, inner.GetY());
    EXPECT_EQ(&outer, inner.GetParent());
    EXPECT_EQ(1, log.Count(&inner, MSG_START));

    // An event of the lent widget reaches the outer dialog and, through it, the embedded one.
    log.Clear();
    WidgetProc(MSG_CLICK, &outer.GetEntries()[1], 1);
    EXPECT_EQ(&outer.GetEntries()[1], inner.GetEntry());
    EXPECT_EQ(1, log.Count(&outer, MSG_CLICK));
    EXPECT_EQ(1, log.Count(&sub, MSG_CLICK));

    outer.RemoveSubDialog(&sub);
    EXPECT_EQ(0, outer.GetCount());
    EXPECT_FALSE(sub.GetFlags() & D_SUBDIALOG);
    EXPECT_EQ(&sub.GetEntries()[0], inner.GetEntry());
    EXPECT_EQ(&sub, inner.GetParent());
    EXPECT_EQ(10, inner.GetX());
    EXPECT_EQ(20, inner.GetY());
}

TEST(DialogClock, AnIdlePassNapsUntilJustAfterTheNextTickAndNeverLongerThanFiveMilliseconds)
{
    struct Case {
        long long now, due, nap;
    };
    // Microseconds: a tick due soon, one due later than the longest nap, a
    // tick just due and one that is late (short naps until it is counted),
    // and nothing due at all.
    const Case cases[] = {
        {1000, 3000, 2100}, {1000, 20000, 5000}, {1000, 1000, 100}, {5000, 1000, 250}, {0, TimerSlots::kNever, 5000},
    };
    for (const Case& c : cases) EXPECT_EQ(c.nap, DialogEngine::IdleNap(c.now, c.due)) << c.now << " " << c.due;
}

}  // namespace
