#pragma once

#include "toolkit/widgets/button.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/window.h"

// The buttons of the game's dialogs: made with a placeholder caption, then
// given theirs, a Ctrl+letter shortcut, and closing their window.
constexpr const char* kDialogButtonPlaceholder = "WinButton";
constexpr int kCtrlO = 15;
constexpr int kCtrlC = 3;
void MakeExitButton(Button& button, const char* caption, int key);

// The game's small message window: one line of text with an OK button alone
// (a notice) or OK and Cancel (a question), sized to its text and centred on
// the screen. The caller makes the dialog underneath its parent
// (SetParentDialog) and asks.
class ConfirmDialog : public Window {
public:
    enum Buttons { NOTICE = 1, QUESTION = 2 };

    // buttons: 1 for OK alone, 2 for OK and Cancel.
    ConfirmDialog(const char* text, int buttons);

    // Shows the window modally with the focus on OK; yes only when the OK
    // button ended it (by its shortcut, a click, or Enter or Space while it
    // has the focus). Cancel, the close button and Escape answer no.
    bool Ask();
    // Lays the members out for a client area of w x h.
    void Resize(int w, int h) override;
    // Notes which button was activated: a shortcut activates its button
    // without moving the focus, so the focus cannot tell.
    int HandleEvent(Widget* from, int msg, int arg) override;

    Label message;
    Button okButton;
    Button cancelButton;
    int buttonCount;

private:
    Widget* chosen = nullptr;
};
