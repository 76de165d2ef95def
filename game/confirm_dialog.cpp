#include "game/confirm_dialog.h"

#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>

namespace {

constexpr const char* kTitle = "Zembra";
constexpr int kMembers = 6;

// The client area: text of t pixels gets t + 20, but at least 180.
constexpr int kTextMargin = 20;
constexpr int kNarrowestText = 160;
constexpr int kNarrowestWidth = 180;
constexpr int kHeight = 60;

// Member places in the client area.
constexpr int kMessageX = 8;
constexpr int kMessageY = 8;
constexpr int kMessageHeight = 16;
constexpr int kButtonY = 32;
constexpr int kButtonHeight = 24;
constexpr int kSingleButtonX = 45;  // and as far from the right edge
constexpr int kPairX = 6;
constexpr int kPairGaps = 24;  // left, between and right of the pair
constexpr int kPairSecondOffset = 12;

}  // namespace

void MakeExitButton(Button& button, const char* caption, int key)
{
    button.SetText(caption);
    button.SetKey(key);
    button.SetExit();
}

ConfirmDialog::ConfirmDialog(const char* text, int buttons)
    : Window(kTitle, kMembers),
      message(text),
      okButton(kDialogButtonPlaceholder),
      cancelButton(kDialogButtonPlaceholder),
      buttonCount(buttons == QUESTION ? QUESTION : NOTICE)
{
    MakeExitButton(okButton, "&OK", kCtrlO);
    MakeExitButton(cancelButton, "&Cancel", kCtrlC);
    Add(&message, KEEP, KEEP, KEEP, KEEP);
    if (buttonCount == QUESTION) {
        Add(&cancelButton, KEEP, KEEP, KEEP, KEEP);
    }
    Add(&okButton, KEEP, KEEP, KEEP, KEEP);

    // The text's width in the skin's font 0 (Allegro's font without a skin).
    Skin* skin = GetSkin();
    const int t = HotkeyTextWidth(text != nullptr ? text : "", skin != nullptr ? skin->GetFont(0) : nullptr);
    Resize(t >= kNarrowestText ? t + kTextMargin : kNarrowestWidth, kHeight);
    SetPos((SCREEN_W - GetW()) / 2, (SCREEN_H - GetH()) / 2);
}

void ConfirmDialog::Resize(int w, int h)
{
    Window::Resize(w, h);
    // The client width the window took, which the minimum may have raised.
    const int width = GetW() - GetBorderLeft() - GetBorderRight();
    PlaceInClient(&message, kMessageX, kMessageY, width - kMessageX, kMessageHeight);
    if (buttonCount == NOTICE) {
        PlaceInClient(&okButton, kSingleButtonX, kButtonY, width - 2 * kSingleButtonX, kButtonHeight);
        return;
    }
    const int bw = (width - kPairGaps) / 2;
    PlaceInClient(&okButton, kPairX, kButtonY, bw, kButtonHeight);
    PlaceInClient(&cancelButton, bw + kPairSecondOffset, kButtonY, bw, kButtonHeight);
}

int ConfirmDialog::HandleEvent(Widget* from, int msg, int arg)
{
    if (msg == MSG_ACTIVATE && (from == &okButton || from == &cancelButton)) {
        chosen = from;
    }
    return Window::HandleEvent(from, msg, arg);
}

bool ConfirmDialog::Ask()
{
    chosen = nullptr;
    ShowModal(&okButton, KEEP, KEEP, KEEP, KEEP);
    return chosen == &okButton;
}
