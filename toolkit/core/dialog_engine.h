#pragma once

#include "toolkit/core/messages.h"
#include "toolkit/core/screen_layer.h"
#include "toolkit/timers/timer_slots.h"

#include <allegro.h>

#include <atomic>
#include <list>
#include <memory>

class Widget;

// The state of one run of a dialog, in the field order of Allegro's
// DIALOG_PLAYER.
struct PlayerState {
    int obj;                 // entry whose message last returned non-zero; -1 after Escape
    int res;                 // accumulated result bits
    int mouse_obj;           // entry under the mouse, -1 for none
    int focus_obj;           // entry with the input focus, -1 for none
    bool joy_on;             // joystick emulation active
    bool click_wait;         // a click was sent, waiting for the double-click decision
    int mouse_ox, mouse_oy;  // mouse position at the last click
    int mouse_oz;            // last wheel position
    int mouse_b;             // last button state
    DIALOG* dialog;          // the entry array
};

// Runs a dialog: owns the null-terminated array of its widgets' entries and
// turns mouse, keyboard, joystick, timer and clock input into messages to
// them, tracks focus and mouse, redraws what is dirty, and decides when the
// dialog closes and with which result.
class DialogEngine : public ScreenLayer, public TimerSlots {
public:
    // Room for n + 1 entries and the terminating record.
    explicit DialogEngine(int n);
    ~DialogEngine() override;

    // The order of the virtual operations below continues the layer's slots.
    virtual PlayerState* InitDialog(int focus);
    // One pass of the loop; false when the dialog closes.
    virtual bool UpdateDialog(PlayerState* player);
    virtual int ShutdownDialog(PlayerState* player);
    virtual void CheckForRedraw(PlayerState* player);
    virtual int FindMouseObject(DIALOG* array);
    virtual int FindFocus();
    virtual int DialogMessage(DIALOG* array, int msg, int c, int* obj);
    virtual int Broadcast(int msg, int c);
    virtual int MoveFocus(DIALOG* array, int ascii, int scan, int* focus);
    // Offers the focus to entry obj of this dialog's current run (forced:
    // even to nobody); 0 when the dialog does not run.
    virtual int SetFocus(int obj, bool force);
    virtual int OfferFocus(DIALOG* array, int obj, int* focus, bool force);
    virtual int ObjectMessage(DIALOG* d, int msg, int c);
    virtual int AddEntry(DIALOG_PROC proc, int x, int y, int w, int h, int fg, int bg, int key, int flags, int d1,
                         int d2, void* dp, void* dp2);
    virtual int Run(int focus);
    // Run, with the screen under the entries saved and restored.
    virtual int Popup(int focus);
    virtual void RedrawAll();
    // Ends the run after the current pass; the focused entry becomes the result.
    virtual void Close();
    virtual bool IsClosing();
    // Events forwarded by the widgets of this dialog.
    virtual int HandleEvent(Widget* from, int msg, int arg);
    // Timer messages, idle messages, and one GUI clock tick with one screen
    // update step.
    virtual void Idle();

    int GetCount() const { return count; }
    int GetCapacity() const { return capacity; }
    DIALOG* GetEntries() const { return entries.get(); }
    int GetResult() const { return result; }
    void SetEscapeCloses(bool closes) { escapeCloses = closes; }
    bool EscapeCloses() const { return escapeCloses; }

    // The GUI clock's interval callback: counts a tick and drives the
    // double-click detector.
    static void GuiClock();
    // The display-switch callback: asks for a full redraw.
    static void SwitchIn();
    // The newest running player, or null.
    static PlayerState* ActivePlayer();

    // Process-wide state shared by every dialog. The GUI clock and the
    // display-switch callback write the atomics on Allegro's threads; the
    // loop consumes them.
    static std::atomic<int> guiClockCounter;    // GUI clock ticks ever
    static std::atomic<int> pendingTicks;       // ticks Idle has not consumed
    static std::atomic<int> doubleClickStatus;  // DCLICK_* below
    static std::atomic<int> doubleClickTime;    // ticks in the current status
    static std::atomic<bool> redrawRequest;
    static int installCount;  // running dialogs that use the GUI clock
    static int installStamp;  // Allegro's start count when the clock was installed
    // Idle naps until the next timer or GUI clock tick is due, at most 5 ms,
    // instead of only yielding when no input and no tick is pending (off:
    // the plain yield of a busy loop).
    static bool sleepWhenIdle;
    // When the GUI clock last ticked (or was installed), on Now's clock.
    static std::atomic<long long> lastClockTick;
    // How long an idle pass naps at `now` (microseconds on Now's clock) when
    // the next tick is due at `due` (kNever: none is due).
    static long long IdleNap(long long now, long long due);
    // The earliest tick due of the GUI clock and the timer slots.
    static long long NextTickDue();

    enum DoubleClickStatus { DCLICK_START = 0, DCLICK_RELEASED = 1, DCLICK_AGAIN = 2, DCLICK_NOT = 3 };

protected:
    std::unique_ptr<DIALOG[]> entries;
    int count = 0;
    int capacity;
    bool closing = false;
    bool escapeCloses = true;
    int result = -1;

    // Entry index left the array: running players of this dialog and the
    // result Close remembered follow the entries that moved down, and forget
    // the one that went.
    void EntryRemoved(int index);

private:
    // The running players of every dialog, the newest first.
    static std::list<PlayerState> players;

    // The widget this engine is, when it is one (a Dialog), else null.
    Widget* Self();
    // r = ObjectMessage to entry index; a non-zero r goes into res and obj.
    void Send(PlayerState* player, int index, int msg, int c);
    void InstallClock();
    // The entry is neither hidden nor disabled and answers MSG_WANTFOCUS
    // with D_WANTFOCUS.
    bool TakesFocus(int index);
    // The first entry after index `from`, in array order and wrapping, that
    // takes the focus; -1 for none.
    int NextToTakeFocus(int from);
    void HandleButtons(PlayerState* player, int buttons);
    // False while the double-click decision is still open (the pass ends
    // there); true once it is made (the pass goes to its end).
    bool HandleClickWait(PlayerState* player);
    // Focus wish, mouse, wheel and keyboard of a pass; true when the pass
    // ends without the idle tail.
    bool HandleInput(PlayerState* player, int buttons);
    void HandleMouseMove(PlayerState* player);
    // The program lets the focus follow the mouse, and so does the dialog's
    // skin (the toolkit's skin for an engine that is no widget).
    bool FocusFollowsMouse();
    void HandleClick(PlayerState* player, int buttons);
    void HandleWheel(PlayerState* player);
    // Joystick emulation; true with a key in ascii and scan.
    bool JoystickKey(PlayerState* player, int* ascii, int* scan);
    // The keyboard steps; true when the pass ends without the idle tail.
    bool HandleKey(PlayerState* player, int ascii, int scan);
    int ShortcutEntry(int ascii, int scan) const;
    bool InsideEntry(int index, int mx, int my) const;
    bool InputOrTickPending() const;
    void GiveUpTimeSlice();
};
