/*
 * Dialog joins a widget and its engine so that a screen is one object. Its position and size
 * setters write both the Widget and the ScreenLayer copies of the geometry. Add, Remove and the
 * sub-dialog and window calls keep the engine's DIALOG array and each widget's attached entry in
 * step. RemoveSlot re-binds each widget whose slot shifts. Execute and Popup refresh the skins,
 * run the engine loop and map the index it returns back to a widget.
 */
#include "toolkit/core/dialog.h"

#include "toolkit/runtime/error.h"
#include "toolkit/skin/draw.h"

#include <algorithm>

namespace {

// A coordinate given to Add: KEEP keeps the current one, a negative one
// counts back from the far edge.
int AddCoordinate(int requested, int current, int extent)
{
    // KEEP is tested before the sign, so it never reaches the from-the-edge rule. Example:
    // requested -20 with extent 640 gives 620.
    if (requested == KEEP) return current;
    return requested < 0 ? extent + requested : requested;
}

int AddSize(int requested, int current)
{
    // Sizes have no negative rule: any value other than KEEP is taken as given.
    return requested == KEEP ? current : requested;
}

// Copies a screen area while the mouse pointer keeps out of the way.
void CopyScreenArea(BITMAP* from, int fx, int fy, BITMAP* to, int tx, int ty, int w, int h)
{
    // The pointer is hidden only while it is shown, so the blit neither copies it nor draws over
    // it.
    if (pointerShown) scare_mouse();
    blit(from, to, fx, fy, tx, ty, w, h);
    if (pointerShown) unscare_mouse();
}

}  // namespace

// Capacity comes from DialogEngine. The dialog's own entry is stretched to the full screen.
Dialog::Dialog(int n) : DialogEngine(n)
{
    GetEntry()->w = SCREEN_W;
    GetEntry()->h = SCREEN_H;
}

Dialog::~Dialog()
{
    // Widgets still here take their state back into a record of their own.
    for (int i = 0; i < count; ++i) {
        // A widget detaches only while its entry is still this slot. A slot merged in by
        // AddSubDialog points at a widget whose entry lives in the other dialog's array, so that
        // widget is left alone.
        Widget* widget = Owner(entries[i]);
        if (widget && widget->GetEntry() == &entries[i]) widget->DetachEntry();
    }
}

void Dialog::SetX(int newX)
{
    // Each base stores its own copy of the position; writing both keeps them equal.
    Widget::SetX(newX);
    ScreenLayer::SetX(newX);
}

void Dialog::SetY(int newY)
{
    Widget::SetY(newY);
    ScreenLayer::SetY(newY);
}

void Dialog::SetW(int newW)
{
    Widget::SetW(newW);
    ScreenLayer::SetW(newW);
}

void Dialog::SetH(int newH)
{
    Widget::SetH(newH);
    ScreenLayer::SetH(newH);
}

void Dialog::MarkDirty()
{
    // Draws every visible entry now instead of only flagging the dialog.
    RedrawAll();
}

void Dialog::SetPos(int newX, int newY)
{
    Widget::SetPos(newX, newY);
    ScreenLayer::SetPos(newX, newY);
}

void Dialog::SetSize(int newW, int newH)
{
    Widget::SetSize(newW, newH);
    ScreenLayer::SetSize(newW, newH);
}

void Dialog::SetRect(int newX, int newY, int newW, int newH)
{
    Place(newX, newY, newW, newH, true);
    ScreenLayer::SetRect(newX, newY, newW, newH);
}

void Dialog::SetSkin(Skin* newSkin)
{
    Widget::SetSkin(newSkin);
    // An entry whose dp is this dialog is skipped; only other entries get MSG_RESKIN. The loop
    // stops at the first null proc, which is the array's terminator.
    const Widget* self = this;
    for (int i = 0; entries[i].proc; ++i)
        if (entries[i].dp != self) entries[i].proc(MSG_RESKIN, &entries[i], 0);
    if (pointerShown && GetSkin()) GetSkin()->SelectCursor(CURSOR_NORMAL);
    MarkDirty();
}

Widget* Dialog::Popup(Widget* focus)
{
    // The bitmap never gets a zero size: a 0x0 dialog saves a 1x1 area.
    const int w = std::max(1, GetW());
    const int h = std::max(1, GetH());
    BitmapPtr saved(Checked(create_bitmap(w, h)));
    CopyScreenArea(screen, GetX(), GetY(), saved.get(), 0, 0, w, h);
    Widget* const result = Execute(focus);
    CopyScreenArea(saved.get(), 0, 0, screen, GetX(), GetY(), w, h);
    return result;
}

Widget* Dialog::Execute(Widget* focus)
{
    // A widget that is not in the dialog gives -1, the same as no wish: the engine then starts
    // with the entry under the mouse.
    const int index = focus ? IndexOf(focus) : -1;
    // Every widget re-reads its skin settings before the run.
    SetSkin(GetSkin());
    const int r = Run(index);
    // Run gives the index Close recorded, or -1. The range check turns any index with no slot into
    // null.
    return r >= 0 && r < count ? Owner(entries[r]) : nullptr;
}

void Dialog::Resize(int newW, int newH)
{
    SetSize(newW, newH);
}

int Dialog::HandleEvent(Widget* from, int msg, int arg)
{
    int r = D_O_K;
    for (int i = 0; i < count; ++i) {
        Widget* widget = Owner(entries[i]);
        // Only slots flagged D_SUBDIALOG whose owner is a Dialog get the event; their results are
        // ORed together.
        if (!widget || !(widget->GetFlags() & D_SUBDIALOG)) continue;
        if (Dialog* sub = dynamic_cast<Dialog*>(widget)) r |= sub->HandleEvent(from, msg, arg);
    }
    return r;
}

int Dialog::IndexOf(const Widget* widget) const
{
    for (int i = count - 1; i >= 0; --i)
        if (entries[i].dp == widget) return i;
    return -1;
}

void Dialog::Add(Widget* widget, int x, int y, int width, int height)
{
    // A full array refuses the widget: it stays as it is, in no dialog.
    if (!widget || widget == this || count >= capacity - 1) return;
    // Copied into the new slot so the widget keeps its key, flags and data there.
    const int key = widget->GetKey();
    const int flags = widget->GetFlags();
    const int d1 = widget->GetD1();
    const int d2 = widget->GetD2();
    // Example: x = -100 in a 640-wide dialog puts the widget at 540.
    widget->SetX(AddCoordinate(x, widget->GetX(), GetW()));
    widget->SetY(AddCoordinate(y, widget->GetY(), GetH()));
    widget->SetW(AddSize(width, widget->GetW()));
    widget->SetH(AddSize(height, widget->GetH()));
    Dialog* const self = this;
    widget->GetEntry()->dp2 = self;
    AddEntry(WidgetProc, widget->GetX(), widget->GetY(), widget->GetW(), widget->GetH(), 0, 0, key, flags, d1, d2,
             widget, self);
    // AddEntry has already raised count, so count - 1 is the slot just filled. From here on the
    // widget's setters write into that slot.
    widget->AttachEntry(&entries[count - 1]);
    // The buffer is made active by InitDialog, so this catches widgets added while the dialog
    // runs.
    if (IsBufferActive()) widget->MsgStart();
}

void Dialog::RemoveSlot(Widget* widget)
{
    int index = -1;
    // Stops at the first match, the lowest index. IndexOf, by contrast, finds the highest.
    for (int i = 0; i < count && index < 0; ++i)
        if (entries[i].dp == widget) index = i;
    if (index < 0) return;
    widget->DetachEntry();
    // Each later slot moves down one place, and its owner is re-attached to the new address.
    for (int i = index + 1; i < count; ++i) {
        entries[i - 1] = entries[i];
        if (Widget* moved = Owner(entries[i])) moved->AttachEntry(&entries[i - 1]);
    }
    // The freed last slot becomes the terminator.
    entries[count - 1] = DIALOG{};
    --count;
    // Indices kept by running loops are shifted to match.
    EntryRemoved(index);
}

void Dialog::Remove(Widget* widget)
{
    if (!widget || widget == this) return;
    // The bounds are read first: the uncovered rectangle is redrawn after the widget is gone.
    const int x1 = widget->GetX(), y1 = widget->GetY(), x2 = widget->GetX2(), y2 = widget->GetY2();
    widget->MsgEnd();
    // Cleared while the entry is still the slot, before RemoveSlot detaches the widget.
    widget->GetEntry()->flags &= ~D_GOTFOCUS;
    widget->GetEntry()->dp2 = nullptr;
    RemoveSlot(widget);
    RemoveLayer(widget);
    // Layers are redrawn over the area the widget covered. While the dialog runs, that area is
    // queued and revealed at once.
    RedrawLayers(x1, y1, x2, y2, nullptr);
    if (IsBufferActive()) {
        QueueRect(x1, y1, x2, y2, REVEAL_IMMEDIATE, 1, false);
        StepUpdate();
    }
}

void Dialog::AddSubDialog(Dialog* d)
{
    if (!d || d == this) return;
    // Set before Add so the flags copied into the slot include D_SUBDIALOG, which HandleEvent
    // looks for.
    d->SetFlag(D_SUBDIALOG);
    Add(d, KEEP, KEEP, KEEP, KEEP);
    // Add refused the dialog because the array is full, so the flag is taken back.
    if (IndexOf(d) < 0) {
        d->ClearFlag(D_SUBDIALOG);
        return;
    }
    Dialog* const self = this;
    for (int i = 0; i < d->count; ++i) {
        DIALOG& slot = d->entries[i];
        // Positions in d are relative to d and are rewritten in place into this dialog's
        // coordinates. RemoveSubDialog subtracts them again. Example: d at (100, 50) and an entry
        // at (10, 10) gives (110, 60).
        slot.x += d->GetX();
        slot.y += d->GetY();
        slot.dp2 = self;
        const int before = count;
        // dp3 is copied only when AddEntry actually added a slot, that is when count grew.
        if (AddEntry(slot.proc, slot.x, slot.y, slot.w, slot.h, slot.fg, slot.bg, slot.key, slot.flags, slot.d1,
                     slot.d2, slot.dp, slot.dp2) > before)
            entries[before].dp3 = slot.dp3;
        // Every entry of d gets MSG_START as it is merged.
        if (slot.proc) slot.proc(MSG_START, &slot, 0);
    }
    d->SetSkin(nullptr);
}

void Dialog::RemoveSubDialog(Dialog* d)
{
    if (!d || d == this) return;
    d->ClearFlag(D_SUBDIALOG);
    // d's own slot goes first, then each of its widgets. Each widget is moved back into d's
    // coordinates and re-attached to its slot in d.
    RemoveSlot(d);
    for (int i = 0; i < d->count; ++i) {
        Widget* widget = Owner(d->entries[i]);
        if (!widget) continue;
        RemoveSlot(widget);
        widget->SetX(widget->GetX() - d->GetX());
        widget->SetY(widget->GetY() - d->GetY());
        widget->GetEntry()->dp2 = d;
        widget->AttachEntry(&d->entries[i]);
    }
}

void Dialog::AddWindow(Dialog* win, int x, int y, int w, int h)
{
    // A full array refuses the window as Add refuses any widget: it is then
    // left as it was, and no layer of this dialog.
    if (!win || win == this || count >= capacity - 1) return;
    // Set before Add so the slot gets this flag with the other copied flags.
    win->SetFlag(D_CHILDWINDOW);
    if (x != KEEP) win->SetX(x);
    if (y != KEEP) win->SetY(y);
    // Resize is virtual: a window applies its own frame and minimum size here.
    win->Resize(AddSize(w, win->GetW()), AddSize(h, win->GetH()));
    // Made a layer before it is added, so FindMouseObject sees it as a layer above the dialog.
    AddLayer(win);
    Add(win, KEEP, KEEP, KEEP, KEEP);
    win->SetFlag(D_CHILDWINDOW);
    // MsgStart is sent here whether or not this dialog is running.
    win->MsgStart();
}
