/*
 * Implements the widget base. WidgetProc is the dialog procedure of every record: it finds the
 * widget through dp, calls the matching virtual operation through Dispatch, redraws a widget left
 * dirty, and masks the result bits. A widget owns a private DIALOG record until AttachEntry
 * borrows a dialog's slot and copies the widget fields into it; DetachEntry copies them back into
 * a fresh private record. Setters write the current record through SetField, which sets D_DIRTY so
 * the next message redraws the widget. Most default handlers forward to the holding dialog's
 * HandleEvent, and the skin lookups treat -1 indices as none.
 */
#include "toolkit/core/widget.h"

#include "toolkit/core/dialog.h"
#include "toolkit/runtime/error.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/skin/draw.h"

namespace {

// Allegro keeps only the low 8 bits of a procedure's result meaningful.
constexpr int kResultMask = 0xFF;
// The left mouse button's bit in the button state.
constexpr int kLeftMouseButton = 1;

int UsedChar(bool used)
{
    return used ? D_USED_CHAR : D_O_K;
}
int WantFocus(bool wants)
{
    return wants ? D_WANTFOCUS : D_O_K;
}

// Calls the widget operation of a message and returns its result bits.
int Dispatch(Widget& owner, int msg, int c)
{
    // On MSG_DRAW the dirty bit is cleared here even if an override of MsgDraw never calls the
    // base. The wantsFocus field is turned into D_WANTFOCUS for MSG_KEY and MSG_LOSTFOCUS. For
    // MSG_WANTFOCUS, either the override's answer or the field is enough to take the focus.
    switch (msg) {
    case MSG_START: owner.MsgStart(); return D_O_K;
    case MSG_END: owner.MsgEnd(); return D_O_K;
    case MSG_DRAW:
        owner.MsgDraw();
        owner.ClearDirty();
        return D_O_K;
    case MSG_CLICK: owner.MsgClick(); return D_O_K;
    case MSG_DCLICK: owner.MsgDClick(); return D_O_K;
    case MSG_KEY: owner.MsgKey(); return WantFocus(owner.WantsFocus());
    case MSG_CHAR: return UsedChar(owner.MsgChar(c));
    case MSG_UCHAR: return UsedChar(owner.MsgUChar(c));
    case MSG_XCHAR: return UsedChar(owner.MsgXChar(c));
    case MSG_WANTFOCUS: {
        const bool wants = owner.MsgWantFocus();
        return WantFocus(wants || owner.WantsFocus());
    }
    case MSG_GOTFOCUS: owner.GotFocus(); return D_O_K;
    case MSG_LOSTFOCUS: owner.LostFocus(); return WantFocus(owner.WantsFocus());
    case MSG_GOTMOUSE: owner.MsgGotMouse(); return D_O_K;
    case MSG_LOSTMOUSE: owner.MsgLostMouse(); return D_O_K;
    case MSG_IDLE: owner.MsgIdle(); return D_O_K;
    case MSG_RADIO: owner.MsgRadio(c); return D_O_K;
    case MSG_WHEEL: owner.MsgWheel(c); return D_O_K;
    case MSG_LPRESS: owner.MsgLPress(); return D_O_K;
    case MSG_LRELEASE: owner.MsgLRelease(); return D_O_K;
    case MSG_MPRESS: owner.MsgMPress(); return D_O_K;
    case MSG_MRELEASE: owner.MsgMRelease(); return D_O_K;
    case MSG_RPRESS: owner.MsgRPress(); return D_O_K;
    case MSG_RRELEASE: owner.MsgRRelease(); return D_O_K;
    case MSG_TIMER: owner.MsgTimer(c); return D_O_K;
    case MSG_TICK: owner.MsgTick(); return D_O_K;
    // A null skin makes SetSkin adopt the holding dialog's skin, keeping the current one when
    // there is no dialog.
    case MSG_RESKIN: owner.SetSkin(nullptr); return D_O_K;
    default: owner.MsgOther(msg); return D_O_K;
    }
}

}  // namespace

int WidgetProc(int msg, DIALOG* d, int c)
{
    // A record whose dp was cleared by ~Widget reaches no widget and answers D_O_K.
    if (!d || !d->dp) return D_O_K;
    Widget& owner = *static_cast<Widget*>(d->dp);
    // The dialog's array was rebuilt or copied: follow the record we were given.
    if (owner.GetEntry() != d) owner.AttachEntry(d);
    const int result = Dispatch(owner, msg, c);
    // A setter's change reaches the screen at the end of the next message.
    // A hidden widget is not drawn: it stays dirty until it is shown.
    if (owner.IsDirty() && !owner.IsHidden()) {
        owner.MsgDraw();
        owner.ClearDirty();
    }
    return result & kResultMask;
}

Widget::Widget() : skin(theSkin)
{
    // The widget starts in a private record with proc already set to WidgetProc, so it can take
    // setters before it joins a dialog.
    entry.Own(NewPrivateEntry(this));
    const int black = makecol(0, 0, 0);
    // Every text state starts with black text and black shadow, and font slot -1 (no slot).
    for (int state = 0; state < TEXT_STATE_COUNT; ++state) {
        textColor[state] = black;
        shadowColor[state] = black;
        fontSlot[state] = -1;
    }
    // Sample index -1 makes PlaySample play nothing for that event.
    for (int& sample : sampleIndex) sample = -1;
}

std::unique_ptr<DIALOG> Widget::NewPrivateEntry(Widget* owner)
{
    std::unique_ptr<DIALOG> record = NewChecked<DIALOG>();
    record->proc = WidgetProc;
    record->fg = gui_fg_color;
    record->bg = gui_bg_color;
    // dp carries the widget, so WidgetProc can find it again from the record alone.
    record->dp = owner;
    return record;
}

// What a widget keeps when it moves between its own record and a slot. dp3
// belongs to the widget class, so it travels with the widget too.
void Widget::CopyWidgetFields(const DIALOG& from, DIALOG& to)
{
    // proc, fg, bg, dp and dp2 are not copied. The slot keeps its own procedure and colours, and
    // AttachEntry sets dp and dp2 itself.
    to.x = from.x;
    to.y = from.y;
    to.w = from.w;
    to.h = from.h;
    to.key = from.key;
    to.flags = from.flags;
    to.d1 = from.d1;
    to.d2 = from.d2;
    to.dp3 = from.dp3;
}

void Widget::AttachEntry(DIALOG* slot)
{
    // Attaching the record already in use would copy it onto itself, so it returns first.
    if (slot == entry) return;
    // Position, flags and data set while the widget was private survive the move into the slot.
    CopyWidgetFields(*entry, *slot);
    slot->dp = this;
    // The dialog link is taken from the record being left, not from the slot, so it must already
    // be set there.
    slot->dp2 = entry->dp2;
    entry.Borrow(slot);
}

void Widget::DetachEntry()
{
    // A widget that already owns its record has nothing to detach.
    if (entry.Owns()) return;
    std::unique_ptr<DIALOG> own = NewPrivateEntry(this);
    // Only the widget fields travel. dp2 is not copied, so the link to the old dialog is not
    // carried into the private record.
    CopyWidgetFields(*entry, *own);
    entry.Own(std::move(own));
}

Widget::~Widget()
{
    // A dialog's slot belongs to the dialog, which may outlive us (a dialog's
    // member widgets go before the dialog itself): leave it without an owner
    // so nothing reaches this widget through it any more.
    if (!entry.Owns() && entry->dp == this) entry->dp = nullptr;
}

void Widget::Forward(int msg, int arg)
{
    // Without a holding dialog the event is dropped.
    if (Dialog* parent = GetParent()) parent->HandleEvent(this, msg, arg);
}

void Widget::Activate()
{
    PlaySample(SAMPLE_ACTIVATE);
    // The handler may take the widget out of its dialog: the dialog to
    // close and the exit flag are the ones of the moment of activation.
    Dialog* const parent = GetParent();
    const bool exits = IsExit();
    Forward(MSG_ACTIVATE, 0);
    if (exits && parent) parent->Close();
}

void Widget::IdleWhileLeftButtonHeld(const std::function<void()>& step)
{
    while (MouseButtons() & kLeftMouseButton) {
        // The parent is read again on every pass, because Idle or step may take the widget out of
        // its dialog.
        Dialog* parent = GetParent();
        if (!parent) return;
        parent->Idle();
        if (step) step();
    }
}

int Widget::MouseXInDialog() const
{
    const Dialog* parent = GetParent();
    // The result is relative to the dialog: a mouse at screen x 150 over a dialog at x 100 gives
    // 50.
    return gui_mouse_x() - (parent ? parent->GetX() : 0);
}

int Widget::MouseYInDialog() const
{
    const Dialog* parent = GetParent();
    return gui_mouse_y() - (parent ? parent->GetY() : 0);
}

bool Widget::MouseOver() const
{
    const int mx = MouseXInDialog();
    const int my = MouseYInDialog();
    // GetX2 is x + w and the comparison is inclusive, so a widget at x 10 with width 20 is hit
    // from 10 to 30, which is 21 columns.
    return mx >= GetX() && mx <= GetX2() && my >= GetY() && my <= GetY2();
}

void Widget::MsgStart()
{
    Forward(MSG_START, 0);
}
void Widget::MsgEnd()
{
    Forward(MSG_END, 0);
}

void Widget::MsgDraw()
{
    Forward(MSG_DRAW, 0);
    ClearDirty();
}

void Widget::MsgClick()
{
    Forward(MSG_CLICK, 0);
}
void Widget::MsgDClick()
{
    Forward(MSG_DCLICK, 0);
}
void Widget::MsgKey()
{
    Forward(MSG_KEY, 0);
}

bool Widget::MsgChar(int c)
{
    Forward(MSG_CHAR, c);
    // The key is forwarded, but the answer stays false, so the dialog's HandleEvent cannot mark it
    // used.
    return false;
}

bool Widget::MsgUChar(int c)
{
    Forward(MSG_UCHAR, c);
    return false;
}

bool Widget::MsgXChar(int c)
{
    Forward(MSG_XCHAR, c);
    return false;
}

bool Widget::MsgWantFocus()
{
    // The base never asks for the focus itself; Dispatch still grants it when the wantsFocus field
    // is set.
    return false;
}

void Widget::GotFocus()
{
    // The sound plays before the hook, so an override of MsgGotFocus cannot lose it.
    PlaySample(SAMPLE_GOTFOCUS);
    MsgGotFocus();
}

void Widget::LostFocus()
{
    PlaySample(SAMPLE_LOSTFOCUS);
    MsgLostFocus();
}

void Widget::MsgGotFocus()
{
    Forward(MSG_GOTFOCUS, 0);
}

void Widget::MsgLostFocus()
{
    Forward(MSG_LOSTFOCUS, 0);
}

void Widget::MsgGotMouse()
{
    Forward(MSG_GOTMOUSE, 0);
}
void Widget::MsgLostMouse()
{
    Forward(MSG_LOSTMOUSE, 0);
}
void Widget::MsgIdle() {}
void Widget::MsgRadio(int group)
{
    Forward(MSG_RADIO, group);
}
void Widget::MsgWheel(int delta)
{
    Forward(MSG_WHEEL, delta);
}
void Widget::MsgLPress()
{
    Forward(MSG_LPRESS, 0);
}
void Widget::MsgMPress()
{
    Forward(MSG_MPRESS, 0);
}
void Widget::MsgRPress()
{
    Forward(MSG_RPRESS, 0);
}
void Widget::MsgLRelease()
{
    Forward(MSG_LRELEASE, 0);
}
void Widget::MsgMRelease()
{
    Forward(MSG_MRELEASE, 0);
}
void Widget::MsgRRelease()
{
    Forward(MSG_RRELEASE, 0);
}
void Widget::MsgTimer(int)
{
    // The slot number is dropped, and the dialog always hears 0.
    Forward(MSG_TIMER, 0);
}
void Widget::MsgTick() {}
void Widget::MsgOther(int) {}

void Widget::SetX(int x)
{
    // SetField also sets D_DIRTY, so the new value reaches the screen at the end of the next
    // message.
    SetField(entry->x, x);
}
void Widget::SetY(int y)
{
    SetField(entry->y, y);
}
void Widget::SetW(int w)
{
    SetField(entry->w, w);
}
void Widget::SetH(int h)
{
    SetField(entry->h, h);
}
void Widget::SetFg(int fg)
{
    SetField(entry->fg, fg);
}
void Widget::SetBg(int bg)
{
    SetField(entry->bg, bg);
}
void Widget::SetKey(int key)
{
    SetField(entry->key, key);
}
void Widget::SetFlag(int bits)
{
    SetField(entry->flags, entry->flags | bits);
}
void Widget::ClearFlag(int bits)
{
    SetField(entry->flags, entry->flags & ~bits);
}
void Widget::Enable()
{
    SetField(entry->flags, entry->flags & ~D_DISABLED);
}
void Widget::Disable()
{
    SetField(entry->flags, entry->flags | D_DISABLED);
}
// Hidden, the widget is not drawn: nothing to redraw.
void Widget::Hide()
{
    entry->flags |= D_HIDDEN;
}
void Widget::Show()
{
    SetField(entry->flags, entry->flags & ~D_HIDDEN);
}
void Widget::SetExit()
{
    SetField(entry->flags, entry->flags | D_EXIT);
}
void Widget::ClearExit()
{
    SetField(entry->flags, entry->flags & ~D_EXIT);
}
void Widget::SetD1(int d1)
{
    SetField(entry->d1, d1);
}
void Widget::SetD2(int d2)
{
    SetField(entry->d2, d2);
}
void Widget::SetDp3(void* dp3)
{
    SetField(entry->dp3, dp3);
}

void Widget::MarkDirty()
{
    SetDirtyBit();
}

void Widget::DrawNow()
{
    // The draw goes through WidgetProc rather than MsgDraw, so the record is rebound if needed and
    // the dirty bit is cleared. StepUpdate then moves the queued rectangles one animation step.
    WidgetProc(MSG_DRAW, entry, 0);
    if (Dialog* parent = GetParent()) parent->StepUpdate();
}

void Widget::ClearDirty()
{
    // A direct flag write, so clearing the bit never schedules a redraw.
    entry->flags &= ~D_DIRTY;
}

void Widget::SetPos(int x, int y)
{
    // Both setters mark the widget dirty, but the redraw happens once, at the next message.
    SetX(x);
    SetY(y);
}

void Widget::SetSize(int w, int h)
{
    SetW(w);
    SetH(h);
}

void Widget::Place(int x, int y, int w, int h, bool absolute)
{
    // Relative placement: with x -30 in a dialog 200 wide, the widget lands at 170; with absolute
    // it stays at -30. Width and height are never adjusted.
    const Dialog* parent = GetParent();
    const int parentW = parent ? parent->GetW() : SCREEN_W;
    const int parentH = parent ? parent->GetH() : SCREEN_H;
    if (!absolute) {
        if (x < 0) x += parentW;
        if (y < 0) y += parentH;
    }
    SetX(x);
    SetY(y);
    SetW(w);
    SetH(h);
}

void Widget::Select()
{
    SetField(entry->flags, entry->flags | D_SELECTED);
}
void Widget::Deselect()
{
    SetField(entry->flags, entry->flags & ~D_SELECTED);
}

void Widget::Setup(int x, int y, int w, int h, int key, int flags)
{
    Place(x, y, w, h, false);
    SetKey(key);
    // SetFlag ORs these bits into the flags already present; it does not replace them.
    SetFlag(flags);
}

void Widget::SetBackColor(int color)
{
    backColor = color;
}

void Widget::SetTextColor(int text, int shadow, int state)
{
    // A state out of range changes nothing.
    if (!ValidState(state)) return;
    textColor[state] = text;
    shadowColor[state] = shadow;
}

void Widget::SetFont(int slot, int state)
{
    if (ValidState(state)) fontSlot[state] = slot;
}

Font* Widget::GetFont(int state)
{
    // Without a skin there is no font to look up.
    if (!skin) return nullptr;
    return skin->GetFont(GetFontSlot(state));
}

int Widget::GetBackColor()
{
    return backColor;
}
int Widget::GetTextColor(int state)
{
    // A state out of range reads as -1.
    return ValidState(state) ? textColor[state] : -1;
}
int Widget::GetShadowColor(int state)
{
    return ValidState(state) ? shadowColor[state] : -1;
}
int Widget::GetFontSlot(int state) const
{
    return ValidState(state) ? fontSlot[state] : -1;
}
int Widget::GetSampleIndex(int event) const
{
    return ValidEvent(event) ? sampleIndex[event] : -1;
}

void Widget::SetBitmap(int index)
{
    bitmapIndex = index;
}
BITMAP* Widget::GetBitmap()
{
    return skin ? skin->GetBitmap(bitmapIndex) : nullptr;
}
void Widget::SetThickX(int thick)
{
    thickX = thick;
}
void Widget::SetThickY(int thick)
{
    thickY = thick;
}

void Widget::SetSample(int sample, int event)
{
    if (ValidEvent(event)) sampleIndex[event] = sample;
}

SAMPLE* Widget::GetSample(int event)
{
    return skin ? skin->GetSample(GetSampleIndex(event)) : nullptr;
}

void Widget::PlaySample(int event)
{
    const int index = GetSampleIndex(event);
    // Unlike GetSample, no skin call is made for index -1 or a missing skin.
    if (skin && index >= 0) skin->PlaySample(index);
}

void Widget::SetSkin(Skin* newSkin)
{
    Dialog* parent = GetParent();
    // A null argument takes the dialog's skin; if that is also missing, the held skin stays.
    // ApplySkin runs in every case.
    if (!newSkin && parent) newSkin = parent->GetSkin();
    if (newSkin) skin = newSkin;
    ApplySkin();
}

void Widget::ApplySkin() {}

void Widget::TakeTextStyle(int textClass)
{
    // Without a skin, or with a class out of range, the current settings stay.
    if (!skin || textClass < 0 || textClass >= TEXT_CLASS_COUNT) return;
    for (int state = 0; state < TEXT_STATE_COUNT; ++state) {
        SetTextColor(skin->fontColor[textClass][state], skin->shadowColor[textClass][state], state);
        SetFont(skin->fontIndex[textClass][state], state);
    }
}

int Widget::DrawState() const
{
    // The order sets priority: a widget that is both disabled and selected draws as disabled.
    if (IsDisabled()) return TS_DISABLED;
    if (IsSelected()) return TS_SELECTED;
    if (HasFocus()) return TS_FOCUSED;
    return TS_NORMAL;
}

void Widget::ChangeSkin(Skin* newSkin)
{
    SetSkin(newSkin);
}
Skin* Widget::GetSkin()
{
    return skin;
}

void Widget::ShowRect(int x1, int y1, int x2, int y2, int type, int length)
{
    // Passes noClip false; without a holding dialog nothing is queued.
    if (Dialog* parent = GetParent()) parent->QueueRect(x1, y1, x2, y2, type, length, false);
}

void Widget::ShowSelf(int type, int length)
{
    // The area runs from x to x + w and from y to y + h, matching the exclusive right and bottom
    // edges of queued rectangles.
    ShowRect(GetX(), GetY(), GetX2(), GetY2(), type, length);
}

bool Widget::Is(const Widget* other)
{
    return this == other;
}

BITMAP* Widget::GetCanvas() const
{
    const Dialog* parent = GetParent();
    // The buffer may exist while inactive; it is still withheld then.
    if (!parent || !parent->IsBufferActive()) return nullptr;
    return parent->GetBuffer();
}
