#pragma once

#include "toolkit/core/dialog_engine.h"
#include "toolkit/core/widget.h"

// The container every screen is built from: a widget that holds other widgets
// and runs them with its engine. Subclasses add their widgets (usually their
// members) with Add, override HandleEvent to react to what the widgets report,
// and run with Execute or Popup. The widget's geometry and the engine's layer
// geometry are one: every position and size setter sets both.
//
// A dialog never owns its widgets: widgets still in it when it goes take back
// a private entry and keep their last geometry and flags.
class Dialog : public Widget, public DialogEngine {
public:
    // Room for n + 1 widgets; the dialog covers the whole screen.
    explicit Dialog(int n);
    ~Dialog() override;

    void SetX(int newX) override;
    void SetY(int newY) override;
    void SetW(int newW) override;
    void SetH(int newH) override;
    // Redraws every widget at once.
    void MarkDirty() override;
    void SetPos(int newX, int newY) override;
    void SetSize(int newW, int newH) override;
    // Stores the skin, has every widget (hidden ones too) re-read its skin
    // settings, selects the normal mouse cursor and redraws.
    void SetSkin(Skin* newSkin) override;

    using DialogEngine::Popup;
    // Execute with the screen under the dialog saved and restored.
    virtual Widget* Popup(Widget* focus);
    // Runs the dialog with the focus on a widget (null: the one under the
    // mouse); the widget that had the focus when Close was called, or null.
    virtual Widget* Execute(Widget* focus);
    // A new size for a dialog placed with AddWindow: a window overrides it
    // with its own resize (frame, minimum size, buttons); a plain dialog
    // takes the size as it is.
    virtual void Resize(int newW, int newH);

    void SetRect(int newX, int newY, int newW, int newH) override;
    // Passes events on to the embedded dialogs (D_SUBDIALOG entries).
    int HandleEvent(Widget* from, int msg, int arg) override;

    // Puts a widget into the dialog. KEEP keeps a current value; a negative
    // x or y counts from the dialog's right or bottom edge. A widget added
    // while the dialog runs gets MsgStart at once. When the array is full
    // the widget stays out of the dialog.
    void Add(Widget* widget, int x, int y, int width, int height);
    void Remove(Widget* widget);
    // Merges the entries of another dialog into this one, and splits them out.
    void AddSubDialog(Dialog* d);
    void RemoveSubDialog(Dialog* d);
    // Places a window (a dialog) inside this dialog as a layer above it, at
    // (x, y), sized w x h by its own Resize; KEEP keeps a current value, and
    // there is no negative rule. A full array refuses the window.
    void AddWindow(Dialog* win, int x, int y, int w, int h);

    // Index of the last slot held by the widget, -1 if none.
    int IndexOf(const Widget* widget) const;

private:
    // Takes the widget's slot out of the array; the widget detaches.
    void RemoveSlot(Widget* widget);
    // The widget of a slot, when the slot still has a live owner.
    static Widget* Owner(const DIALOG& slot) { return static_cast<Widget*>(slot.dp); }
};
