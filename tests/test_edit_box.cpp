// The edit box in a running dialog: every key of its key table as a table
// of cases, typing and its limit, selection by mouse, activation on Enter,
// number texts, and what it draws (cursor, selection, visible part).
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "support/recording_widget.h"
#include "support/sound.h"
#include "toolkit/core/dialog.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/edit_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testenv::CountPixels;
using testenv::DialogRun;
using testenv::Key;
using testenv::mouse;

// Allegro's 8x8 font is the built-in skin's: character i of a box at x
// starts at x + 3 + 8i.
constexpr int kBoxX = 100, kBoxY = 100, kBoxW = 150, kBoxH = 20;

// Each test gets a fresh skin, input, sound probe, log and dialog. The constructor adds the probe
// before the box, so the box is the dialog's second widget and sits at kBoxX, kBoxY with the size
// kBoxW x kBoxH that CharX and the pixel checks rely on.
class EditBoxTest : public ::testing::Test {
public:
    EditBoxTest()
    {
        dialog.Add(&probe, 0, 0, 0, 0);
        dialog.Add(&box, kBoxX, kBoxY, kBoxW, kBoxH);
    }
    // key_shifts is Allegro's global modifier state, so it is cleared here; otherwise a test that
    // stops between Press's set and reset would leave Shift held for the next test.
    ~EditBoxTest() override { key_shifts = 0; }

    // Keys reach the box through the dialog, with Shift as given.
    void Press(DialogRun& run, int scan, int ascii, bool shift = false)
    {
        // Shift is set before the key is queued and cleared only after the dialog has read it, so
        // it applies to this key alone and never to a later Press.
        key_shifts = shift ? KB_SHIFT_FLAG : 0;
        Key(scan, ascii);
        run.PassUntilKeysAreRead();
        key_shifts = 0;
    }
    // The x where character i starts, for example CharX(4) = 100 + 3 + 32 = 135, so CharX(4) + 2
    // hits inside the fifth character.
    int CharX(int i) const { return kBoxX + 3 + 8 * i; }

    Skin skin;
    testenv::SkinInPlace inPlace{&skin};
    testenv::FakeInput input;  // after the skin, which lets the focus follow the mouse
    testenv::SampleProbe sounds{skin};
    testenv::EventLog log;
    testenv::RecordingDialog dialog{4, log};
    testenv::IdleProbe probe;
    EditBox box;
};

// selStart in KeyCase can never be -1 for a real selection, so -1 marks "none" and the table then
// ignores the selEnd fields.
constexpr int kNone = -1;  // no selection

// One row of kKeyTable: the limit, cursor and optional selection that are set up, the key pressed
// with or without Shift, and the text, cursor, selection and key sound that are expected after it.
struct KeyCase {
    const char* what;
    int limit;
    int cursor, selStart, selEnd;  // before; selStart kNone: no selection
    int scan, ascii;
    bool shift;
    const char* text;  // after
    int cursorAfter, selStartAfter, selEndAfter;
    bool keySound;
};

// "hello" in a box of 16 unless the limit says otherwise.
const KeyCase kKeyTable[] = {
    {"backspace", 16, 3, kNone, 0, KEY_BACKSPACE, 8, false, "helo", 2, kNone, 0, true},
    {"backspace at the start", 16, 0, kNone, 0, KEY_BACKSPACE, 8, false, "hello", 0, kNone, 0, false},
    {"backspace a selection", 16, 4, 1, 4, KEY_BACKSPACE, 8, true, "ho", 1, kNone, 0, true},
    {"delete", 16, 3, kNone, 0, KEY_DEL, 127, false, "helo", 3, kNone, 0, true},
    {"delete at the end", 16, 5, kNone, 0, KEY_DEL, 127, false, "hello", 5, kNone, 0, false},
    {"delete a selection", 16, 0, 0, 5, KEY_DEL, 127, false, "", 0, kNone, 0, true},
    {"home", 16, 3, 1, 4, KEY_HOME, 0, false, "hello", 0, kNone, 0, false},
    {"shift home", 16, 3, kNone, 0, KEY_HOME, 0, true, "hello", 0, 0, 3, false},
    {"shift home again", 16, 0, 0, 3, KEY_HOME, 0, true, "hello", 0, kNone, 0, false},
    {"end", 16, 1, kNone, 0, KEY_END, 0, false, "hello", 5, kNone, 0, false},
    {"shift end", 16, 2, kNone, 0, KEY_END, 0, true, "hello", 5, 2, 5, false},
    {"shift end again", 16, 5, 2, 5, KEY_END, 0, true, "hello", 5, kNone, 0, false},
    {"left", 16, 3, kNone, 0, KEY_LEFT, 0, false, "hello", 2, kNone, 0, false},
    {"left at the start", 16, 0, 0, 2, KEY_LEFT, 0, false, "hello", 0, kNone, 0, false},
    {"shift left", 16, 3, kNone, 0, KEY_LEFT, 0, true, "hello", 2, 2, 3, false},
    {"shift left grows", 16, 2, 2, 4, KEY_LEFT, 0, true, "hello", 1, 1, 4, false},
    {"shift left shrinks", 16, 4, 2, 4, KEY_LEFT, 0, true, "hello", 3, 2, 3, false},
    {"shift left at the start", 16, 0, kNone, 0, KEY_LEFT, 0, true, "hello", 0, kNone, 0, false},
    {"right", 16, 3, kNone, 0, KEY_RIGHT, 0, false, "hello", 4, kNone, 0, false},
    {"right at the end", 16, 5, 1, 3, KEY_RIGHT, 0, false, "hello", 5, kNone, 0, false},
    {"shift right", 16, 3, kNone, 0, KEY_RIGHT, 0, true, "hello", 4, 3, 4, false},
    {"shift right shrinks", 16, 2, 2, 4, KEY_RIGHT, 0, true, "hello", 3, 3, 4, false},
    {"type", 16, 2, kNone, 0, KEY_X, 'x', false, "hexllo", 3, kNone, 0, true},
    {"type over a selection", 16, 4, 1, 4, KEY_X, 'x', false, "hxo", 2, kNone, 0, true},
    {"type into a full box", 5, 5, kNone, 0, KEY_X, 'x', false, "hello", 5, kNone, 0, true},
    {"type over a selection of a full box", 5, 2, 0, 2, KEY_X, 'x', false, "xllo", 1, kNone, 0, true},
    {"type a character above ascii", 16, 0, kNone, 0, 0, 0xe9, false, "\xe9hello", 1, kNone, 0, true},
    {"a control character is no text", 16, 1, kNone, 0, KEY_A, 1, false, "hello", 1, kNone, 0, false},
};

// Every row starts again from "hello" with its own limit, cursor and selection. For example,
// "backspace a selection" removes "ell" from 1..4 and leaves "ho" with the cursor at 1. "type into
// a full box" keeps "hello" under limit 5 but still expects the key sound. No key in the table may
// activate the dialog.
TEST_F(EditBoxTest, EveryKeyOfTheKeyTable)
{
    // A missing sample makes the sound checks meaningless, so the test is skipped with the probe's
    // reason.
    if (!sounds.Error().empty()) GTEST_SKIP() << sounds.Error();
    DialogRun run(dialog, &box);
    ASSERT_TRUE(box.HasFocus());
    for (const KeyCase& c : kKeyTable) {
        SCOPED_TRACE(c.what);
        box.SetText("hello", c.limit);
        box.SetCursor(c.cursor);
        // The selection is set after the cursor, so a row such as "shift left grows" (cursor 2,
        // selection 2..4) starts with the cursor on the selection's start.
        if (c.selStart != kNone) box.SetSelection(c.selStart, c.selEnd);
        // Sounds and the log are reset for each row, so Played and Count only see the key pressed
        // by that row.
        sounds.Quiet();
        log.Clear();
        Press(run, c.scan, c.ascii, c.shift);
        EXPECT_STREQ(c.text, box.GetText());
        EXPECT_EQ(c.cursorAfter, box.GetCursor());
        EXPECT_EQ(c.selStartAfter != kNone, box.IsSelected());
        if (c.selStartAfter != kNone) {
            EXPECT_EQ(c.selStartAfter, box.GetSelStart());
            EXPECT_EQ(c.selEndAfter, box.GetSelEnd());
        }
        EXPECT_EQ(c.keySound, sounds.Played(SAMPLE_KEY));
        EXPECT_FALSE(sounds.Played(SAMPLE_ACTIVATE));
        EXPECT_EQ(0, log.Count(&dialog, MSG_ACTIVATE));
    }
}

// Enter must play the activate sound and not the key sound, send exactly one MSG_ACTIVATE, and
// drop the 0..2 selection. Without SetExit the dialog keeps running, so Pass still returns true.
TEST_F(EditBoxTest, EnterActivatesWithoutTheKeySoundAndAnExitBoxClosesItsDialog)
{
    if (!sounds.Error().empty()) GTEST_SKIP() << sounds.Error();
    {
        DialogRun run(dialog, &box);
        box.SetSelection(0, 2);
        sounds.Quiet();
        Press(run, KEY_ENTER, 13);
        EXPECT_EQ(1, log.Count(&dialog, MSG_ACTIVATE));
        EXPECT_TRUE(sounds.Played(SAMPLE_ACTIVATE));
        EXPECT_FALSE(sounds.Played(SAMPLE_KEY));
        EXPECT_FALSE(box.IsSelected());
        EXPECT_TRUE(run.Pass());
    }
    // Once SetExit is called, the same Enter ends Execute, which returns the box. The log is not
    // cleared, so the count now includes the first activation as well.
    box.SetExit();
    Key(KEY_ENTER, 13);
    EXPECT_EQ(&box, dialog.Execute(&box));
    EXPECT_EQ(2, log.Count(&dialog, MSG_ACTIVATE));
}

TEST_F(EditBoxTest, ABoxWithoutTextOrLimitTakesSixteenAndNumbersSetTheirOwnLimit)
{
    DialogRun run(dialog, &box);
    EXPECT_EQ(EditBox::kDefaultMaxLength, box.GetMaxLength());
    // Seventeen letters are typed into the default limit of 16, so the seventeenth, 'q', is
    // dropped.
    for (int i = 0; i < 17; ++i) Key(KEY_A, 'a' + i);
    run.PassUntilKeysAreRead();
    EXPECT_STREQ("abcdefghijklmnop", box.GetText());

    // SetNumber(5, 2) pads to two digits and sets the limit to 2, so typing '1' into "05" changes
    // nothing. SetNumber(2.5, 6, 2) gives six characters with two decimals, "002.50", whose
    // integer part is 2.
    box.SetNumber(5, 2);
    EXPECT_STREQ("05", box.GetText());
    EXPECT_EQ(2, box.GetMaxLength());
    Press(run, KEY_1, '1');
    EXPECT_STREQ("05", box.GetText());
    box.SetNumber(2.5, 6, 2);
    EXPECT_STREQ("002.50", box.GetText());
    EXPECT_EQ(2, box.GetInt());
    EXPECT_DOUBLE_EQ(2.5, box.GetFloat());

    // Limits of 0 and below, and texts longer than the limit.
    EditBox none("", 0), fromText("four", -1), empty(nullptr, -7), cut("abcdefgh", 3);
    // The expected results are: a limit of 0 stays 0, a negative limit with text takes the text's
    // length (4 for "four"), a null text with a negative limit falls back to the default, and a
    // text longer than its limit is cut, "abcdefgh" at 3 becoming "abc" with the cursor at its
    // end.
    EXPECT_EQ(0, none.GetMaxLength());
    EXPECT_EQ(4, fromText.GetMaxLength());
    EXPECT_EQ(EditBox::kDefaultMaxLength, empty.GetMaxLength());
    EXPECT_STREQ("abc", cut.GetText());
    EXPECT_EQ(3, cut.GetCursor());
    const std::string longText(5000, 'z');
    // SetText without a limit keeps the box's limit of 3. With a limit of 4000, only 4000 of the
    // 5000 characters are kept.
    cut.SetText(longText.c_str());
    EXPECT_STREQ("zzz", cut.GetText());
    cut.SetText(longText.c_str(), 4000);
    EXPECT_EQ(4000, cut.Length());
}

TEST_F(EditBoxTest, ANewTextLeavesNoCursorOrSelectionBeyondIt)
{
    box.SetText("a long text here");
    box.SetCursor(14);
    box.SetSelection(3, 12);
    // Shortening the text pulls the cursor from 14 back to 2 and drops the 3..12 selection. The
    // key presses below confirm this: Delete at the end does nothing and Backspace removes 'b',
    // leaving "a".
    box.SetText("ab");
    EXPECT_EQ(2, box.GetCursor());
    EXPECT_FALSE(box.IsSelected());
    DialogRun run(dialog, &box);
    Press(run, KEY_DEL, 127);
    Press(run, KEY_BACKSPACE, 8);
    EXPECT_STREQ("a", box.GetText());
}

TEST_F(EditBoxTest, DraggingSelectsFromWhereThePressWasAndADoubleClickSelectsAll)
{
    box.SetText("0123456789");
    DialogRun run(dialog, &box);
    // y = 110 is half way down the box. Each mouse x is 2 pixels into a character cell, so the
    // mouse always lands on that character.
    const int y = kBoxY + 10;
    mouse.x = CharX(4) + 2;
    mouse.y = y;
    run.Pass();
    // Two passes let the mouse position reach the dialog before the button is pressed.
    run.Pass();
    // Pressed on 4, dragged left to 1 and then right past the anchor to 7.
    probe.idles = 0;
    // The steps are timed by the probe's idle count, which is reset to 0 just above. The callback
    // drags to character 1, checks that the selection runs from there to the anchor at 4, drags
    // past the anchor to 7, and releases on the sixth idle.
    probe.onIdle = [&](int n) {
        if (n == 2) mouse.x = CharX(1) + 2;
        if (n == 4) {
            EXPECT_EQ(1, box.GetSelStart());
            EXPECT_EQ(4, box.GetSelEnd());
            mouse.x = CharX(7) + 2;
        }
        if (n == 6) mouse.b = 0;
    };
    mouse.b = 1;
    run.Pass();
    probe.onIdle = nullptr;
    EXPECT_TRUE(box.IsSelected());
    EXPECT_EQ(4, box.GetSelStart());
    EXPECT_EQ(7, box.GetSelEnd());
    EXPECT_EQ(7, box.GetCursor());
    run.Pass();

    // A click without a drag places the cursor and selects nothing.
    for (int i = 0; i < 14; ++i) DialogEngine::GuiClock(), run.Pass();
    mouse.x = CharX(2) + 2;
    run.Pass();
    probe.idles = 0;
    probe.onIdle = [&](int n) {
        if (n == 2) mouse.b = 0;
    };
    mouse.b = 1;
    run.Pass();
    EXPECT_FALSE(box.IsSelected());
    EXPECT_EQ(2, box.GetCursor());

    // The second click in time is a double click: everything is selected,
    // and a typed character replaces it all.
    DialogEngine::GuiClock();
    mouse.b = 1;
    DialogEngine::GuiClock();
    probe.idles = 0;
    run.Pass();
    probe.onIdle = nullptr;
    EXPECT_TRUE(box.IsSelected());
    EXPECT_EQ(0, box.GetSelStart());
    EXPECT_EQ(10, box.GetSelEnd());
    run.Pass();
    Press(run, KEY_Q, 'q');
    EXPECT_STREQ("q", box.GetText());
}

TEST_F(EditBoxTest, TheCursorTheSelectionAndTheVisiblePartAreDrawn)
{
    box.SetText("abc");
    DialogRun run(dialog, &box);
    run.Pass();
    BITMAP* buffer = run.Buffer();
    const int ink = skin.fontColor[TC_TEXT][TS_FOCUSED];
    // dy = 20 / 2 - 4 + 1 = 7, so the 8-pixel text row covers y 107 to 114 of the box.
    const int dy = kBoxH / 2 - 4 + 1;
    // The cursor after the last character: a line 8 pixels high at x + cx - 1.
    const int caretX = CharX(3) - 1;
    EXPECT_EQ(8, CountPixels(buffer, caretX, kBoxY + dy, caretX + 1, kBoxY + dy + 8, ink));
    // Moving the cursor to 1 must erase the old caret at 126 and draw a new one at CharX(1) - 1.
    box.SetCursor(1);
    box.DrawNow();
    EXPECT_EQ(0, CountPixels(buffer, caretX, kBoxY + dy, caretX + 1, kBoxY + dy + 8, ink));
    EXPECT_EQ(8, CountPixels(buffer, CharX(1) - 1, kBoxY + dy, CharX(1), kBoxY + dy + 8, ink));

    // The selection on the select colour while focused.
    box.SetSelection(1, 2);
    box.DrawNow();
    // More than 20 select-colour pixels lie in the cell of character 1, and none in character 2,
    // so only the 1..2 selection is highlighted.
    EXPECT_GT(CountPixels(buffer, CharX(1), kBoxY + dy, CharX(2), kBoxY + dy + 8, skin.select), 20);
    EXPECT_EQ(0, CountPixels(buffer, CharX(2), kBoxY + dy, CharX(3), kBoxY + dy + 8, skin.select));

    // A text wider than the box shows its end, where the cursor is.
    box.SetText("0123456789abcdefghij", 20);  // 160 pixels
    // Twenty characters need 160 pixels in a 150-pixel box. The scan from the right edge finds the
    // rightmost column with ink, which must lie within 12 pixels of the box's right edge, and no
    // ink may spill past the box.
    box.DrawNow();
    const int lastInk = [&] {
        for (int x = kBoxX + kBoxW - 1; x >= kBoxX; --x)
            if (CountPixels(buffer, x, kBoxY, x + 1, kBoxY + kBoxH, ink)) return x;
        return -1;
    }();
    EXPECT_GT(lastInk, kBoxX + kBoxW - 12);
    EXPECT_EQ(0, CountPixels(buffer, kBoxX + kBoxW, kBoxY, kBoxX + kBoxW + 20, kBoxY + kBoxH, ink));
}

TEST_F(EditBoxTest, ADisabledBoxIsAReadOutAndABoxOfNoWidthDrawsNothing)
{
    // The box is disabled before the dialog starts, so neither typing nor Tab reaches it and it
    // never takes focus. It draws its text only in the disabled colour.
    box.SetText("---");
    box.Disable();
    EditBox flat("text");
    // A box with zero width and height 20 at 300, 300 must leave every pixel of the 40 x 40 square
    // around it (290..329) in the buffer's magenta.
    dialog.Add(&flat, 300, 300, 0, 20);
    DialogRun run(dialog, &box);
    run.Pass();
    Press(run, KEY_X, 'x');
    Press(run, KEY_TAB, 9);
    EXPECT_STREQ("---", box.GetText());
    EXPECT_FALSE(box.HasFocus());
    box.DrawNow();
    EXPECT_GT(
        CountPixels(run.Buffer(), kBoxX, kBoxY, kBoxX + kBoxW, kBoxY + kBoxH, skin.fontColor[TC_TEXT][TS_DISABLED]), 0);
    EXPECT_EQ(
        0, CountPixels(run.Buffer(), kBoxX, kBoxY, kBoxX + kBoxW, kBoxY + kBoxH, skin.fontColor[TC_TEXT][TS_NORMAL]));
    EXPECT_EQ(40 * 40, CountPixels(run.Buffer(), 290, 290, 330, 330, makecol(255, 0, 255)));
}

}  // namespace
