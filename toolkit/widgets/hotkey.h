#pragma once

#include "toolkit/core/widget.h"

// An invisible widget that turns one key combination into MSG_ACTIVATE for
// its dialog (and closes the dialog with D_EXIT), whichever control has the
// focus, but never a key the focused control used. The entry keeps the key:
// d1 the scan code, d2 the modifiers (key_shifts bits: Shift 1, Ctrl 2, Alt 4,
// left and right Windows 8 and 16, Menu 32). The lock keys do not matter,
// any other modifier does. Added to its dialog with no size.
class Hotkey : public Widget {
public:
    // The modifier bits that count.
    static constexpr int kModifierMask = 63;

    // No key (scan code 0): fires for nothing until SetHotkey.
    Hotkey() = default;
    Hotkey(int scanCode, int modifiers);

    // The order of the virtual operations below continues the widget's slot
    // table.
    virtual void SetHotkey(int scanCode, int modifiers);

    int GetScanCode() const { return GetD1(); }
    int GetModifiers() const { return GetD2(); }

    // The dialog offers every key nobody else used: ours activates.
    bool MsgXChar(int c) override;
};
