#pragma once

#include "toolkit/core/messages.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>

#include <functional>
#include <memory>

class Dialog;
class Font;

// The dialog procedure of every entry: turns a GUI message into a call of the
// owning widget's virtual operation and returns Allegro's result bits.
int WidgetProc(int msg, DIALOG* d, int c);

// Base of every visible element. A widget lives in an Allegro DIALOG record,
// its entry: a private one while it is in no dialog, a slot of the dialog's
// entry array while it is in one. dp of the entry is the widget, dp2 the
// holding dialog. What a widget does not handle itself it forwards to the
// HandleEvent of that dialog.
//
// Drawing: MsgDraw paints into the back buffer of the holding dialog
// (GetCanvas, null while that dialog does not run) at the entry coordinates
// and then queues the painted area with ShowSelf or ShowRect.
//
// Overriding. Each virtual operation below is marked with what an override
// owes the base class:
//   [replace]   the base only forwards the event to the dialog (or does
//               nothing); an override that handles the event replaces it and
//               calls the base only if the dialog should hear of it too.
//   [call base] the base keeps the widget's state; an override must call it.
// Work that must never be lost does not live in an overridable slot at all:
//   - WidgetProc clears the dirty bit after every MsgDraw and turns the
//     answers into result bits (D_WANTFOCUS for wantsFocus, D_USED_CHAR);
//   - GotFocus and LostFocus, which WidgetProc calls, play the focus sounds
//     and then call the hooks MsgGotFocus and MsgLostFocus;
//   - SetSkin stores the skin and then calls the hook ApplySkin, where a
//     control re-reads its fonts, colours, bitmap and samples.
// A control therefore overrides MsgGotFocus to redraw without losing its
// sound, and ApplySkin rather than SetSkin.
class Widget {
public:
    Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // The order of the virtual operations below is the widget's slot table.
    // [call base] an override that keeps more per entry copies it after the base.
    virtual void AttachEntry(DIALOG* slot);
    virtual void DetachEntry();  // [call base]
    virtual ~Widget();

    // Messages of the dialog loop, all [replace]: the base forwards the
    // message to the dialog (MsgIdle, MsgTick and MsgOther do nothing) and
    // the answers of the bool ones are false.
    virtual void MsgStart();
    virtual void MsgEnd();
    // Paints the widget; the dirty bit is cleared after it by WidgetProc.
    virtual void MsgDraw();
    virtual void MsgClick();
    virtual void MsgDClick();
    virtual void MsgKey();
    // True when the key was used: the dialog then offers it to nobody else.
    virtual bool MsgChar(int c);
    virtual bool MsgUChar(int c);
    virtual bool MsgXChar(int c);
    // True takes the focus when it is offered (wantsFocus does too).
    virtual bool MsgWantFocus();
    // Hooks of GotFocus and LostFocus: the sound has played already.
    virtual void MsgGotFocus();
    virtual void MsgLostFocus();
    virtual void MsgGotMouse();
    virtual void MsgLostMouse();
    virtual void MsgIdle();
    virtual void MsgRadio(int group);
    virtual void MsgWheel(int delta);
    virtual void MsgLPress();
    virtual void MsgMPress();
    virtual void MsgRPress();
    virtual void MsgLRelease();
    virtual void MsgMRelease();
    virtual void MsgRRelease();
    // The base reports (MSG_TIMER, 0) to the dialog: a class that needs the
    // slot number overrides this.
    virtual void MsgTimer(int slot);
    virtual void MsgTick();
    virtual void MsgOther(int msg);

    // The operations from here on keep the widget's state: every override
    // is [call base] (or calls the setter it stands for, as SetPos calls
    // SetX and SetY), unless marked otherwise.
    // Setters of the entry; all but Hide mark the widget dirty.
    virtual void SetX(int x);
    virtual void SetY(int y);
    virtual void SetW(int w);
    virtual void SetH(int h);
    virtual void SetFg(int fg);
    virtual void SetBg(int bg);
    virtual void SetKey(int key);
    virtual void SetFlag(int bits);
    virtual void ClearFlag(int bits);
    virtual void Enable();
    virtual void Disable();
    virtual void Hide();
    virtual void Show();
    virtual void SetExit();
    virtual void ClearExit();
    virtual void SetD1(int d1);
    virtual void SetD2(int d2);
    virtual void SetDp3(void* dp3);
    virtual void MarkDirty();
    // Draws at once and lets the holding dialog take one screen update step.
    virtual void DrawNow();
    virtual void ClearDirty();
    virtual void SetPos(int x, int y);
    virtual void SetSize(int w, int h);
    // Negative x and y count from the parent's right and bottom edges unless
    // absolute is set; the parent is the screen for a widget in no dialog.
    virtual void Place(int x, int y, int w, int h, bool absolute);
    virtual void Select();
    virtual void Deselect();
    virtual void Setup(int x, int y, int w, int h, int key, int flags);

    // Skin settings: per TextState a font slot, text and shadow colour.
    virtual void SetBackColor(int color);
    virtual void SetTextColor(int text, int shadow, int state);
    virtual void SetFont(int slot, int state);
    virtual Font* GetFont(int state);
    virtual int GetBackColor();
    virtual int GetTextColor(int state);
    virtual int GetShadowColor(int state);
    virtual void SetBitmap(int index);
    virtual BITMAP* GetBitmap();
    virtual void SetThickX(int thick);
    virtual void SetThickY(int thick);
    // Per sound event (SkinSample: activate, close, got focus, ...).
    virtual void SetSample(int sample, int event);
    virtual SAMPLE* GetSample(int event);
    // Takes the skin given, else (null) the holding dialog's, else keeps the
    // one held, and then has the widget re-read its settings (ApplySkin).
    // [call base]: Dialog overrides it to pass the change to its widgets.
    virtual void SetSkin(Skin* newSkin);
    virtual void ChangeSkin(Skin* newSkin);
    virtual Skin* GetSkin();

    // Queue an area of the holding dialog's back buffer for the screen with
    // a reveal animation type over length GUI clock ticks.
    virtual void ShowRect(int x1, int y1, int x2, int y2, int type, int length);
    virtual void ShowSelf(int type, int length);
    virtual bool Is(const Widget* other);  // [replace]: the base compares addresses

    // The entries WidgetProc calls for the focus messages: the got-focus or
    // lost-focus sample, then the hook MsgGotFocus or MsgLostFocus.
    void GotFocus();
    void LostFocus();

    int GetX() const { return entry->x; }
    int GetY() const { return entry->y; }
    int GetW() const { return entry->w; }
    int GetH() const { return entry->h; }
    int GetX2() const { return entry->x + entry->w; }
    int GetY2() const { return entry->y + entry->h; }
    int GetKey() const { return entry->key; }
    int GetFlags() const { return entry->flags; }
    int GetD1() const { return entry->d1; }
    int GetD2() const { return entry->d2; }
    void* GetDp3() const { return entry->dp3; }
    Dialog* GetParent() const { return static_cast<Dialog*>(entry->dp2); }
    bool IsExit() const { return entry->flags & D_EXIT; }
    bool IsSelected() const { return entry->flags & D_SELECTED; }
    bool HasFocus() const { return entry->flags & D_GOTFOCUS; }
    bool HasMouse() const { return entry->flags & D_GOTMOUSE; }
    bool IsHidden() const { return entry->flags & D_HIDDEN; }
    bool IsDisabled() const { return entry->flags & D_DISABLED; }
    bool IsDirty() const { return entry->flags & D_DIRTY; }
    void SetWantsFocus(bool wants) { wantsFocus = wants; }
    bool WantsFocus() const { return wantsFocus; }

    // The record the widget lives in now, and whether it is a dialog's slot.
    DIALOG* GetEntry() const { return entry; }
    bool IsEntryBorrowed() const { return !entry.Owns(); }
    // The back buffer to paint into: the holding dialog's while it runs,
    // else null (nothing to paint on).
    BITMAP* GetCanvas() const;
    // Plays the skin sample of a sound event; an index of -1 plays nothing.
    void PlaySample(int event);
    int GetBitmapIndex() const { return bitmapIndex; }
    int GetThickX() const { return thickX; }
    int GetThickY() const { return thickY; }
    int GetFontSlot(int state) const;
    int GetSampleIndex(int event) const;

    // The TextState a control draws in: Disabled when disabled, else
    // Selected when selected, else Focused with the focus, else Normal.
    int DrawState() const;

protected:
    // Hook of SetSkin, called after the skin was stored: re-read the skin
    // settings from GetSkin(), which may be null (then keep the current
    // ones). The base reads nothing. Constructors of controls call it too.
    virtual void ApplySkin();

    // Hands an event to the HandleEvent of the holding dialog, if any.
    void Forward(int msg, int arg);
    // What every control does when it is activated (a button pressed, Enter
    // in an edit box, a hot key): plays the activate sample, reports
    // MSG_ACTIVATE to the dialog and then, with D_EXIT, closes the dialog.
    void Activate();
    // Per TextState the skin's font slot, text and shadow colour of a class.
    void TakeTextStyle(int textClass);
    // Runs the holding dialog's Idle, then step (when given), for as long as
    // the left mouse button is held; nothing without a dialog, and the wait
    // ends if the widget leaves its dialog meanwhile.
    void IdleWhileLeftButtonHeld(const std::function<void()>& step = {});
    // The mouse position relative to the holding dialog (the screen when
    // there is none).
    int MouseXInDialog() const;
    int MouseYInDialog() const;
    // The mouse lies on the widget, right and bottom edges included.
    bool MouseOver() const;
    void SetDirtyBit() { entry->flags |= D_DIRTY; }
    // Stores a value of the entry and marks the widget dirty.
    template <typename T>
    void SetField(T& field, T value)
    {
        field = value;
        SetDirtyBit();
    }

private:
    static constexpr int kSoundEvents = SKIN_SAMPLE_COUNT;

    static std::unique_ptr<DIALOG> NewPrivateEntry(Widget* owner);
    static void CopyWidgetFields(const DIALOG& from, DIALOG& to);
    static bool ValidState(int state) { return state >= 0 && state < TEXT_STATE_COUNT; }
    static bool ValidEvent(int event) { return event >= 0 && event < kSoundEvents; }

    // Owned while the widget is in no dialog, borrowed from the dialog's
    // array while it is in one.
    MaybeOwned<DIALOG> entry;
    bool wantsFocus = false;
    int backColor = -1;
    int textColor[TEXT_STATE_COUNT];
    int shadowColor[TEXT_STATE_COUNT];
    int fontSlot[TEXT_STATE_COUNT];
    int bitmapIndex = -1;
    int thickX = -1;
    int thickY = -1;
    int sampleIndex[kSoundEvents];
    Skin* skin;
};
