#include "toolkit/widgets/hotkey.h"

namespace {

constexpr int kScanShift = 8;

}  // namespace

Hotkey::Hotkey(int scanCode, int modifiers)
{
    SetHotkey(scanCode, modifiers);
}

void Hotkey::SetHotkey(int scanCode, int modifiers)
{
    SetD1(scanCode);
    SetD2(modifiers);
}

bool Hotkey::MsgXChar(int c)
{
    // Scan code 0 is no key: keys made up without one (simulated, or typed
    // through an input method) are not ours.
    if (GetD1() == 0 || (c >> kScanShift) != GetD1()) return false;
    if ((key_shifts & kModifierMask) != GetD2()) return false;
    Activate();
    return true;
}
