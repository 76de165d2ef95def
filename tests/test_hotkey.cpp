// The hot key: one key combination becomes MSG_ACTIVATE for the dialog
// whichever control has the focus, unless that control used the key.
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "support/recording_widget.h"
#include "toolkit/core/dialog.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/hotkey.h"

#include <gtest/gtest.h>

namespace {

using testenv::DialogRun;
using testenv::Key;

class HotkeyTest : public ::testing::Test {
public:
    HotkeyTest()
    {
        // The edit box can take the focus. The two hot keys have no size and act only through the
        // keys they watch.
        dialog.Add(&box, 10, 10, 100, 20);
        dialog.Add(&escape, 0, 0, 0, 0);
        dialog.Add(&backspace, 0, 0, 0, 0);
    }
    // The shift state is global, so it is reset in case a failed assertion left it set.
    ~HotkeyTest() override { key_shifts = 0; }
    int From(const Widget* w)
    {
        int n = 0;
        for (size_t i = 0; i < log.events.size(); ++i)
            n += log.events[i].msg == MSG_ACTIVATE && dialog.forwardedFrom[i] == w;
        return n;
    }
    // False when the key closed the dialog.
    bool Press(DialogRun& run, int scan, int ascii, int shifts)
    {
        // The shift state must be set before the key goes in, since the dialog reads it when it
        // handles the key.
        key_shifts = shifts;
        Key(scan, ascii);
        const bool open = run.PassUntilKeysAreRead();
        key_shifts = 0;
        return open;
    }

    Skin skin;
    testenv::SkinInPlace inPlace{&skin};
    testenv::FakeInput input;
    testenv::EventLog log;
    testenv::RecordingDialog dialog{4, log};
    EditBox box{"text"};
    Hotkey escape{KEY_ESC, 0};
    Hotkey backspace{KEY_BACKSPACE, 0};
};

TEST_F(HotkeyTest, ItFiresWhileAnEditBoxHasTheFocusButNotForAKeyTheBoxUsed)
{
    EXPECT_EQ(KEY_ESC, escape.GetD1());
    EXPECT_EQ(0, escape.GetD2());
    DialogRun run(dialog, &box);
    ASSERT_TRUE(box.HasFocus());
    const struct {
        const char* what;
        int scan, ascii, shifts;
        int escapes, backspaces;
        bool open;  // an Escape no hot key took closes the dialog
    } cases[] = {
        {"escape", KEY_ESC, 27, 0, 1, 0, true},
        {"escape with caps lock", KEY_ESC, 27, KB_CAPSLOCK_FLAG | KB_NUMLOCK_FLAG, 1, 0, true},
        {"shift escape", KEY_ESC, 27, KB_SHIFT_FLAG, 0, 0, false},
        {"ctrl escape", KEY_ESC, 27, KB_CTRL_FLAG, 0, 0, false},
        {"backspace, used by the box", KEY_BACKSPACE, 8, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        dialog.forwardedFrom.clear();
        EXPECT_EQ(c.open, Press(run, c.scan, c.ascii, c.shifts));
        EXPECT_EQ(c.escapes, From(&escape));
        EXPECT_EQ(c.backspaces, From(&backspace));
    }
    // The one Backspace the box used removed the last character.
    EXPECT_STREQ("tex", box.GetText());
}

TEST_F(HotkeyTest, WithoutTheFocusOnTheBoxTheBoxKeyIsTheHotKeysAndExitCloses)
{
    // SetExit makes the hot key's activation close the dialog as well.
    backspace.SetExit();
    DialogRun run(dialog);
    ASSERT_FALSE(box.HasFocus());
    EXPECT_TRUE(Press(run, KEY_BACKSPACE, 8, 0));
    EXPECT_EQ(1, From(&backspace));
    EXPECT_TRUE(dialog.IsClosing());
    EXPECT_STREQ("text", box.GetText());

    // A hot key of no key never fires.
    Hotkey none;
    EXPECT_EQ(0, none.GetD1());
    // With a key of 0 the hot key does not take any character, 0 included.
    EXPECT_FALSE(none.MsgXChar(0));
    EXPECT_FALSE(none.MsgXChar('a'));
}

}  // namespace
