// The widget base class: its entry, the message dispatch of WidgetProc,
// dirtiness, placing, and forwarding to the holding dialog.
#include "support/allegro_env.h"
#include "support/recording_widget.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/widget.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using testenv::EventLog;
using testenv::RecordingDialog;
using testenv::RecordingWidget;

TEST(Widget, StartsWithAPrivateEntryAndNoSkinSettings)
{
    // A lone widget owns its DIALOG entry. Its proc is WidgetProc and dp points back at the
    // widget, which is how WidgetProc finds the object from a record.
    Widget w;
    const DIALOG* e = w.GetEntry();
    EXPECT_FALSE(w.IsEntryBorrowed());
    EXPECT_EQ(WidgetProc, e->proc);
    EXPECT_EQ(&w, e->dp);
    EXPECT_EQ(nullptr, w.GetParent());
    EXPECT_EQ(nullptr, e->dp3);
    EXPECT_EQ(gui_fg_color, e->fg);
    EXPECT_EQ(gui_bg_color, e->bg);
    // Position, size, key, flags, d1 and d2 all start at zero; they are checked here as one sum.
    EXPECT_EQ(0, e->x + e->y + e->w + e->h + e->key + e->flags + e->d1 + e->d2);
    // -1 means the skin gave no back color or font slot. Text and shadow colors default to black.
    EXPECT_EQ(-1, w.GetBackColor());
    for (int state = 0; state < TEXT_STATE_COUNT; ++state) {
        EXPECT_EQ(makecol(0, 0, 0), w.GetTextColor(state));
        EXPECT_EQ(makecol(0, 0, 0), w.GetShadowColor(state));
        EXPECT_EQ(-1, w.GetFontSlot(state));
    }
    EXPECT_EQ(nullptr, w.GetBitmap());
    for (int event = 0; event < SKIN_SAMPLE_COUNT; ++event) EXPECT_EQ(nullptr, w.GetSample(event));
    // Out-of-range states and events change nothing and read as none.
    w.SetTextColor(1, 2, 4);
    w.SetSample(3, 7);
    // The setters above use indexes outside the valid range and are ignored. Getters asked for
    // such an index read -1.
    EXPECT_EQ(-1, w.GetTextColor(4));
    EXPECT_EQ(-1, w.GetSampleIndex(7));
}

TEST(Widget, EverySetterButHideMarksTheWidgetDirty)
{
    const struct {
        const char* name;
        std::function<void(Widget&)> call;
    } setters[] = {
        {"SetX", [](Widget& w) { w.SetX(1); }},
        {"SetY", [](Widget& w) { w.SetY(1); }},
        {"SetW", [](Widget& w) { w.SetW(1); }},
        {"SetH", [](Widget& w) { w.SetH(1); }},
        {"SetFg", [](Widget& w) { w.SetFg(1); }},
        {"SetBg", [](Widget& w) { w.SetBg(1); }},
        {"SetKey", [](Widget& w) { w.SetKey('a'); }},
        {"SetFlag", [](Widget& w) { w.SetFlag(D_EXIT); }},
        {"ClearFlag", [](Widget& w) { w.ClearFlag(D_EXIT); }},
        {"Enable", [](Widget& w) { w.Enable(); }},
        {"Disable", [](Widget& w) { w.Disable(); }},
        {"Show", [](Widget& w) { w.Show(); }},
        {"SetExit", [](Widget& w) { w.SetExit(); }},
        {"ClearExit", [](Widget& w) { w.ClearExit(); }},
        {"SetD1", [](Widget& w) { w.SetD1(1); }},
        {"SetD2", [](Widget& w) { w.SetD2(1); }},
        {"SetDp3", [](Widget& w) { w.SetDp3(&w); }},
        {"MarkDirty", [](Widget& w) { w.MarkDirty(); }},
        {"Select", [](Widget& w) { w.Select(); }},
        {"Deselect", [](Widget& w) { w.Deselect(); }},
        {"SetPos", [](Widget& w) { w.SetPos(1, 2); }},
        {"SetSize", [](Widget& w) { w.SetSize(1, 2); }},
    };
    // Each setter runs on a fresh widget, so dirtiness left by one setter cannot hide another that
    // fails to mark it.
    for (const auto& setter : setters) {
        Widget w;
        setter.call(w);
        EXPECT_TRUE(w.IsDirty()) << setter.name;
    }
    // Hide is the one exception: it sets the hidden flag and leaves the widget clean.
    Widget w;
    w.Hide();
    EXPECT_TRUE(w.IsHidden());
    EXPECT_FALSE(w.IsDirty());
}

TEST(WidgetProc, ADirtyWidgetRedrawsOnceAtTheEndOfItsNextMessage)
{
    EventLog log;
    RecordingWidget w(log);
    w.SetX(5);
    // The dirty widget handles the idle message once, is drawn once, and then is clean, so the
    // next message draws nothing.
    EXPECT_EQ(D_O_K, WidgetProc(MSG_IDLE, w.GetEntry(), 0));
    EXPECT_EQ((std::vector<int>{MSG_DRAW}), log.Messages(&w));
    EXPECT_EQ(1, log.Count(&w, MSG_IDLE));
    EXPECT_FALSE(w.IsDirty());

    // A hidden widget is not drawn; it stays dirty until it is shown.
    log.Clear();
    // While hidden the widget is not drawn, and its dirty mark stays so that showing it later
    // redraws it.
    w.Hide();
    w.SetY(3);
    WidgetProc(MSG_IDLE, w.GetEntry(), 0);
    EXPECT_EQ(0, log.Count(&w, MSG_DRAW));
    EXPECT_TRUE(w.IsDirty());
}

TEST(WidgetProc, ResultBitsFollowTheFocusWishAndTheUsedCharacter)
{
    EventLog log;
    RecordingWidget w(log);
    // A widget with wantsFocus keeps and takes the focus whatever MsgWantFocus says.
    for (bool wants : {false, true}) {
        w.SetWantsFocus(wants);
        const int expected = wants ? D_WANTFOCUS : D_O_K;
        EXPECT_EQ(expected, WidgetProc(MSG_WANTFOCUS, w.GetEntry(), 0)) << wants;
        EXPECT_EQ(expected, WidgetProc(MSG_KEY, w.GetEntry(), 0)) << wants;
        EXPECT_EQ(expected, WidgetProc(MSG_LOSTFOCUS, w.GetEntry(), 0)) << wants;
    }
    w.SetWantsFocus(false);
    // acceptsFocus on its own answers only the WANTFOCUS question. MSG_KEY still returns D_O_K,
    // unlike with wantsFocus.
    w.acceptsFocus = true;
    EXPECT_EQ(D_WANTFOCUS, WidgetProc(MSG_WANTFOCUS, w.GetEntry(), 0));
    EXPECT_EQ(D_O_K, WidgetProc(MSG_KEY, w.GetEntry(), 0));

    // usesChars alone decides D_USED_CHAR for all three character messages. MSG_CHAR reaches the
    // widget twice, once for each setting, with 'x' as its argument.
    for (int msg : {MSG_CHAR, MSG_UCHAR, MSG_XCHAR}) {
        w.usesChars = false;
        EXPECT_EQ(D_O_K, WidgetProc(msg, w.GetEntry(), 'x')) << msg;
        w.usesChars = true;
        EXPECT_EQ(D_USED_CHAR, WidgetProc(msg, w.GetEntry(), 'x')) << msg;
    }
    EXPECT_EQ(2, log.Count(&w, MSG_CHAR));
    EXPECT_EQ('x', log.Of(&w, MSG_CHAR)[0].arg);
}

TEST(WidgetProc, UnknownMessagesReachMsgOtherAndBadRecordsNothing)
{
    EventLog log;
    RecordingWidget w(log);
    // The dispatcher does not know 40, so it reaches the widget's MsgOther with the number
    // unchanged.
    EXPECT_EQ(D_O_K, WidgetProc(40, w.GetEntry(), 7));
    EXPECT_EQ((std::vector<int>{40}), log.Messages(&w));

    // A null record, or one with no widget in dp, returns D_O_K and touches no widget.
    EXPECT_EQ(D_O_K, WidgetProc(MSG_DRAW, nullptr, 0));
    DIALOG ownerless{};
    EXPECT_EQ(D_O_K, WidgetProc(MSG_DRAW, &ownerless, 0));
    // MSG_RESKIN has the widget re-read its skin.
    WidgetProc(MSG_RESKIN, w.GetEntry(), 0);
    EXPECT_EQ(1, log.Count(&w, testenv::kSetSkinCall));
}

TEST(WidgetProc, FollowsTheRecordItIsGivenWhenTheArrayWasCopied)
{
    Widget w;
    w.SetPos(7, 9);
    w.SetDp3(&w);
    // This record stands for an entry in a copied dialog array. WidgetProc adopts the record it is
    // called with as the widget's entry and writes the widget's position and dp3 into it.
    DIALOG copy{};
    copy.proc = WidgetProc;
    copy.dp = &w;
    WidgetProc(MSG_IDLE, &copy, 0);
    EXPECT_EQ(&copy, w.GetEntry());
    EXPECT_TRUE(w.IsEntryBorrowed());
    EXPECT_EQ(7, copy.x);
    EXPECT_EQ(9, copy.y);
    EXPECT_EQ(&w, copy.dp3);
    // DetachEntry gives the widget its own entry again before the copy on the stack goes out of
    // scope.
    w.DetachEntry();
}

TEST(Widget, BaseOperationsForwardToTheDialogWithTheirNumbers)
{
    EventLog log;
    RecordingDialog dialog(4, log);
    Widget w;
    dialog.Add(&w, 0, 0, 10, 10);
    w.ClearDirty();
    // The base handler forwards each message to the parent dialog. Character, radio and wheel
    // messages keep their argument; clicks, presses and the timer pass 0.
    const struct {
        int msg;
        int arg;
        int forwardedArg;
    } cases[] = {
        {MSG_START, 0, 0},
        {MSG_END, 0, 0},
        {MSG_CLICK, 1, 0},
        {MSG_DCLICK, 0, 0},
        {MSG_KEY, 0, 0},
        {MSG_CHAR, 'a', 'a'},
        {MSG_UCHAR, 'b', 'b'},
        {MSG_XCHAR, 'c', 'c'},
        {MSG_GOTFOCUS, 0, 0},
        {MSG_LOSTFOCUS, 0, 0},
        {MSG_GOTMOUSE, 0, 0},
        {MSG_LOSTMOUSE, 0, 0},
        {MSG_RADIO, 4, 4},
        {MSG_WHEEL, -2, -2},
        {MSG_LPRESS, 1, 0},
        {MSG_LRELEASE, 0, 0},
        {MSG_MPRESS, 4, 0},
        {MSG_MRELEASE, 0, 0},
        {MSG_RPRESS, 2, 0},
        {MSG_RRELEASE, 0, 0},
        // The timer number stays behind: a class that needs it overrides MsgTimer.
        {MSG_TIMER, 3, 0},
    };
    for (const auto& c : cases) {
        log.Clear();
        WidgetProc(c.msg, w.GetEntry(), c.arg);
        // Each message gives exactly one event, recorded at the dialog, and forwardedFrom names
        // the widget that sent it.
        ASSERT_EQ(1u, log.events.size()) << c.msg;
        EXPECT_EQ((testenv::Event{&dialog, c.msg, c.forwardedArg}), log.events[0]) << c.msg;
        EXPECT_EQ(&w, dialog.forwardedFrom.back());
    }
    // Idle, tick, focus questions and other numbers stay with the widget.
    log.Clear();
    // These messages give no event at the dialog.
    for (int msg : {MSG_IDLE, MSG_TICK, MSG_WANTFOCUS, 40}) WidgetProc(msg, w.GetEntry(), 0);
    EXPECT_TRUE(log.events.empty());
    dialog.Remove(&w);
}

TEST(Widget, WithoutAParentForwardingAndShowingDoNothing)
{
    Widget w;
    w.SetSize(10, 10);
    w.MsgClick();
    w.MsgTimer(1);
    // SetSize marked the widget dirty, and DrawNow still clears that mark although there is no
    // canvas to draw on.
    w.ShowSelf(0, 1);
    w.DrawNow();
    EXPECT_EQ(nullptr, w.GetCanvas());
    EXPECT_FALSE(w.IsDirty());
}

TEST(Widget, PlaceCountsNegativeCoordinatesFromTheParentsFarEdges)
{
    Dialog dialog(2);
    // The default dialog is 640 wide. Its height follows from 470 + 10 = 480.
    ASSERT_EQ(640, dialog.GetW());
    Widget w;
    dialog.Add(&w, 0, 0, 1, 1);
    // Negative coordinates count from the far edges: 640 - 20 = 620 and 480 - 10 = 470. When the
    // last argument is true, they are stored as given.
    w.Place(-20, -10, 16, 8, false);
    EXPECT_EQ(620, w.GetX());
    EXPECT_EQ(470, w.GetY());
    EXPECT_EQ(16, w.GetW());
    EXPECT_EQ(8, w.GetH());
    w.Place(-20, -10, 16, 8, true);
    EXPECT_EQ(-20, w.GetX());
    EXPECT_EQ(-10, w.GetY());

    dialog.SetSize(300, 200);
    // Setup places the widget the same way against the new 300×200 size, giving 270 and 160, and
    // also sets the key and flags.
    w.Setup(-30, -40, 5, 6, 'k', D_EXIT);
    EXPECT_EQ(270, w.GetX());
    EXPECT_EQ(160, w.GetY());
    EXPECT_EQ('k', w.GetKey());
    EXPECT_TRUE(w.IsExit());

    // Outside a dialog the screen is the parent.
    Widget alone;
    // Outside a dialog, SCREEN_W and SCREEN_H are the far edges.
    alone.Place(-20, -10, 16, 8, false);
    EXPECT_EQ(SCREEN_W - 20, alone.GetX());
    EXPECT_EQ(SCREEN_H - 10, alone.GetY());
    dialog.Remove(&w);
}

TEST(Widget, DetachingKeepsTheStateAndLeavesTheDialog)
{
    // Declared before the dialog, so the widget is destroyed after it.
    Widget w;  // outlives the dialog, whose slot still names it
    Dialog dialog(2);
    int data = 0;
    w.SetDp3(&data);
    dialog.Add(&w, 12, 34, 56, 78);
    // Adding the widget makes it borrow slot 0 of the dialog's entry array, so its setters write
    // straight into that slot.
    ASSERT_TRUE(w.IsEntryBorrowed());
    DIALOG* slot = w.GetEntry();
    EXPECT_EQ(&dialog.GetEntries()[0], slot);
    EXPECT_EQ(&dialog, w.GetParent());
    EXPECT_EQ(&data, slot->dp3);
    w.SetKey('q');
    w.SetD1(5);
    EXPECT_EQ('q', slot->key);

    // DetachEntry copies the state into a private entry and clears the parent. The slot keeps its
    // own values and still names the widget in dp.
    w.DetachEntry();
    EXPECT_FALSE(w.IsEntryBorrowed());
    EXPECT_NE(slot, w.GetEntry());
    EXPECT_EQ(nullptr, w.GetParent());
    EXPECT_EQ(12, w.GetX());
    EXPECT_EQ(34, w.GetY());
    EXPECT_EQ(56, w.GetW());
    EXPECT_EQ(78, w.GetH());
    EXPECT_EQ('q', w.GetKey());
    EXPECT_EQ(5, w.GetD1());
    EXPECT_EQ(&data, w.GetDp3());
    // The slot itself is left as it was.
    EXPECT_EQ(&w, slot->dp);
    EXPECT_EQ(12, slot->x);
}

}  // namespace
