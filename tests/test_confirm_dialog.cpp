// The confirmation dialog: its size from the text's width, its buttons, its
// place on the screen, and the answers of Ask over a running dialog, driven
// by keys and by the fake mouse through the window's own loop.

#include "game/confirm_dialog.h"
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "support/modal_parent.h"
#include "toolkit/core/dialog.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testenv::mouse;

// A font whose 95 glyphs (from the space on) are all kGlyphWidth pixels
// wide: a picture font of empty boxes ringed by colour 255.
constexpr int kGlyphWidth = 10;
constexpr int kGlyphHeight = 8;
constexpr int kGlyphs = 95;

FontPtr WideFont()
{
    const int cellW = kGlyphWidth + 1, cellH = kGlyphHeight + 1;
    // One spare row and column of colour 255 close the last glyph and the bottom edge. The picture
    // is 95 × 11 + 1 = 1046 pixels wide and 10 high.
    const BitmapPtr picture(create_bitmap_ex(8, kGlyphs * cellW + 1, cellH + 1));
    clear_to_color(picture.get(), 255);
    // Each glyph's inside is cleared to 0 and its ring of 255 is left in place. The grabbed glyph
    // is therefore exactly kGlyphWidth × kGlyphHeight.
    for (int i = 0; i < kGlyphs; ++i) {
        const int x = 1 + i * cellW;
        rectfill(picture.get(), x, 1, x + kGlyphWidth - 1, kGlyphHeight, 0);
    }
    // The font keeps nothing of the picture, so the picture can go when this returns.
    return FontPtr(grab_font_from_bitmap(picture.get()));
}

class ConfirmDialogTest : public testenv::ModalParentTest {
protected:
    // The client area's size, without the frame.
    static int ClientW(ConfirmDialog& d) { return d.GetW() - d.GetBorderLeft() - d.GetBorderRight(); }
    static int ClientH(ConfirmDialog& d)
    {
        return d.GetH() - d.GetBorderTop() - d.GetBorderBottom() - d.GetTitleHeight();
    }
};

// The client width is the text's width plus 20, but never less than 180. For example, 27 glyphs of
// 8 pixels give 216 + 20 = 236.
TEST_F(ConfirmDialogTest, SizedToItsTextAndCentred)
{
    const FontPtr wide = WideFont();
    ASSERT_TRUE(wide);
    struct Case {
        bool wideFont;
        const char* text;
        int buttons;
        int clientW, okW, cancelW;
    } cases[] = {
        {false, "Hi", 1, 180, 90, 0},
        {false, "Do you really want to stop?", 2, 27 * 8 + 20, 106, 106},  // (236 - 24) / 2
        {false, "Sorry, no highscore!", 1, 180, 90, 0},                    // 160 pixels: 160 + 20
        {false, "Short", 2, 180, 78, 78},
        {true, "abcdefghijklmnopqrstuvwxyz0123", 2, 320, 148, 148},  // 300 pixels
        {true, "abcdefghijklmnopqrstuvwxyz0123", 1, 320, 230, 0},
        {false, "", 2, 180, 78, 78},
    };
    // The skin is shared by every case. Each case sets its face-0 font before building the dialog,
    // because the dialog sizes itself from that font.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        skin.SetFontFace(0, c.wideFont ? wide.get() : font);
        ConfirmDialog d(c.text, c.buttons);
        EXPECT_EQ(c.clientW, ClientW(d));
        EXPECT_EQ(60, ClientH(d));
        EXPECT_EQ((SCREEN_W - d.GetW()) / 2, d.GetX());
        EXPECT_EQ((SCREEN_H - d.GetH()) / 2, d.GetY());
        EXPECT_STREQ("Zembra", d.GetFrame().GetText());

        // Places in the client area: (cx, cy) is at (cx + left, cy + top + title).
        const int left = d.GetBorderLeft(), top = d.GetBorderTop() + d.GetTitleHeight();
        EXPECT_EQ((std::vector<int>{8 + left, 8 + top, c.clientW - 8, 16}),
                  (std::vector<int>{d.message.GetX(), d.message.GetY(), d.message.GetW(), d.message.GetH()}));
        EXPECT_STREQ(c.text, d.message.GetText());
        // With two buttons, each is (clientW − 24) / 2 wide: 180 gives 78 and 320 gives 148. A
        // lone OK starts at 45 and is clientW − 90 wide: 180 gives 90 and 320 gives 230.
        const int okX = c.buttons == 1 ? 45 : 6;
        EXPECT_EQ((std::vector<int>{okX + left, 32 + top, c.okW, 24}),
                  (std::vector<int>{d.okButton.GetX(), d.okButton.GetY(), d.okButton.GetW(), d.okButton.GetH()}));
        EXPECT_STREQ("&OK", d.okButton.GetText());
        // The shortcut keys 15 and 3 are the control characters typed by Ctrl+O and Ctrl+C.
        EXPECT_EQ(15, d.okButton.GetKey());
        EXPECT_TRUE(d.okButton.IsExit());
        // In a one-button dialog, Cancel is never added, so its parent is some other widget.
        EXPECT_EQ(c.buttons == 2, d.cancelButton.GetParent() == &d) << "Cancel only in a question";
        if (c.buttons == 2) {
            // Cancel starts okW + 12 across. For a 180-wide client, OK ends at 84, Cancel runs
            // from 90 to 168, and 12 pixels are left on the right.
            EXPECT_EQ((std::vector<int>{c.okW + 12 + left, 32 + top, c.cancelW, 24}),
                      (std::vector<int>{d.cancelButton.GetX(), d.cancelButton.GetY(), d.cancelButton.GetW(),
                                        d.cancelButton.GetH()}));
            EXPECT_STREQ("&Cancel", d.cancelButton.GetText());
            EXPECT_EQ(3, d.cancelButton.GetKey());
            EXPECT_TRUE(d.cancelButton.IsExit());
        }
    }
    // The font is put back so that later tests in the fixture measure with the usual font.
    skin.SetFontFace(0, font);
}

TEST_F(ConfirmDialogTest, AskAnswersYesOnlyForOk)
{
    testenv::DialogRun run(parent);
    constexpr int kCtrlO = 15, kCtrlC = 3;
    enum Click { NONE, OK, CANCEL, CLOSE };
    struct Case {
        const char* what;
        int buttons;
        std::vector<std::pair<int, int>> keys;  // scan code, character
        Click click;
        bool want;
    } cases[] = {
        {"Ctrl+O", 2, {{KEY_O, kCtrlO}}, NONE, true},
        {"Ctrl+C, the focus on OK", 2, {{KEY_C, kCtrlC}}, NONE, false},
        {"Enter on OK", 2, {{KEY_ENTER, 13}}, NONE, true},
        {"Escape", 2, {{KEY_ESC, 27}}, NONE, false},
        {"a click on OK", 2, {}, OK, true},
        {"a click on Cancel", 2, {}, CANCEL, false},
        {"the close button", 2, {}, CLOSE, false},
        {"Ctrl+C does nothing with one button", 1, {{KEY_C, kCtrlC}, {KEY_O, kCtrlO}}, NONE, true},
        {"Escape, one button", 1, {{KEY_ESC, 27}}, NONE, false},
        {"the close button, one button", 1, {}, CLOSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfirmDialog d("Do you really want to exit?", c.buttons);
        d.SetParentDialog(&parent);
        // The parent's idle work runs after every pass of the window's loop:
        // the keys, a press and release of a button, and the end of a run
        // that hangs.
        probe.idles = 0;
        // The pressed point is the target's own place plus the dialog's screen position. Widget
        // places here are relative to the dialog's corner.
        Widget* target = c.click == OK       ? static_cast<Widget*>(&d.okButton)
                         : c.click == CANCEL ? &d.cancelButton
                         : c.click == CLOSE  ? &d.GetCloseButton()
                                             : nullptr;
        probe.onIdle = [&](int idles) {
            if (idles == 1) {
                for (const auto& [scan, ascii] : c.keys) testenv::Key(scan, ascii);
            }
            // The press starts three pixels inside the target's corner. The release waits until
            // the target shows itself selected, so a release cannot come before the press has been
            // taken.
            if (target && idles == 1) {
                mouse.x = d.GetX() + target->GetX() + 3;
                mouse.y = d.GetY() + target->GetY() + 3;
                mouse.b = 1;
            } else if (target && target->IsSelected()) {
                mouse.b = 0;
            } else if (idles > 500) {
                // Closing after 500 idle passes keeps a hung run from stopping the suite. The
                // check below still fails such a case.
                d.Close();
            }
        };
        // Case "Ctrl+C does nothing with one button": Ctrl+C must be ignored there. The Ctrl+O
        // that follows it then answers yes.
        EXPECT_EQ(c.want, d.Ask());
        EXPECT_LT(probe.idles, 500) << "the run did not end by itself";
        // Every queued key must have been read during Ask. Anything left over would leak into the
        // next case.
        EXPECT_FALSE(keypressed());
        EXPECT_FALSE(parent.HasLayer(&d));
        // The key buffer and the fake mouse are cleared so the next case starts with no keys
        // queued and no mouse button held.
        clear_keybuf();
        mouse = testenv::FakeMouse{};
    }
}

}  // namespace
