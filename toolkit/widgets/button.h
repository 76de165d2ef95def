#pragma once

#include "toolkit/runtime/ownership.h"
#include "toolkit/widgets/label.h"

// Clickable captioned controls, one drawing and activation scheme for three:
// Widget -> Label -> ToggleButton -> Button -> IconButton. The state lives in
// the entry: D_SELECTED is pressed, D_DISABLED disabled, D_GOTFOCUS focused,
// D_EXIT closes the dialog on activation; the entry's key is the shortcut.
// Every activation plays the activate sample, reports MSG_ACTIVATE to the
// dialog and, with D_EXIT, closes it. A disabled button never activates.

// Stays pressed until activated again; the program reads IsSelected().
class ToggleButton : public Label {
public:
    // key: an ASCII shortcut (its low byte; 0 for none); a non-zero low byte
    // of exitFlag sets D_EXIT.
    explicit ToggleButton(const char* text = nullptr, int key = 0, int exitFlag = 0);

    // The order of the virtual operations below continues the label's slot
    // table.
    // Paints the face: the bitmap's cell of the draw state, tiled into the
    // button, the caption centred on it (one pixel right and down while
    // pressed) and the dotted focus rectangle when the skin asks for one.
    virtual void DrawButton(BITMAP* bitmap);
    virtual void Toggle();
    // The label's Setup, aligned left.
    virtual void Setup(int x, int y, int w, int h, int key, int flags, const char* text);

    using Label::Setup;

    // The BUTTON element of the skin, tiled; nothing without a canvas, without
    // the element or for a button of no area.
    void MsgDraw() override;
    // Shortcut, or Enter or Space with the focus: toggles and activates.
    void MsgKey() override;
    // Toggles at once; on release over the button it activates, elsewhere
    // it toggles back.
    void MsgLPress() override;
    bool MsgWantFocus() override;
    // Redraw at once; the dialog is not told.
    void MsgGotFocus() override;
    void MsgLostFocus() override;

protected:
    // BUTTON text style, element, tile sizes; got-focus, lost-focus and
    // activate samples.
    void ApplySkin() override;
    // The got-focus, lost-focus and activate samples of the skin.
    void TakeButtonSamples();
};

// The push button of every dialog of the game: pressed while the mouse
// button is held on it, or for a moment after its key.
class Button : public ToggleButton {
public:
    // How long a key press shows the button pressed, in milliseconds.
    static constexpr int kKeyPressShowMs = 150;

    explicit Button(const char* text = nullptr, int key = 0, int exitFlag = 0);

    // Shows the press for kKeyPressShowMs, drops the keys typed meanwhile
    // and activates.
    void MsgKey() override;
    // Pressed while the left mouse button is held, even off the button;
    // activates when released over it. A double click is two presses, two
    // activations.
    void MsgLPress() override;
};

// A button showing a picture of four frames stacked top to bottom, in state
// order (normal, pressed, disabled, focused), instead of the skinned face:
// the window's title bar buttons. The picture is the program's (borrowed),
// loaded from a file (owned) or a skin bitmap (borrowed, taken again when the
// skin changes).
class IconButton : public Button {
public:
    IconButton();
    explicit IconButton(BITMAP* picture);
    explicit IconButton(const char* fileName);
    explicit IconButton(int skinBitmapIndex);

    // The order of the virtual operations below continues the button's slot
    // table.
    // Picture width by a quarter of its height; 0 by 0 without a picture.
    virtual void FitToPicture();
    virtual void SetFrame3d(int flag);
    // The program's bitmap, borrowed; the skin bitmap index becomes -1.
    virtual void SetPicture(BITMAP* bitmap);
    // A picture file, owned. A missing file changes nothing; a file that
    // does not load leaves no picture.
    virtual void LoadPicture(const char* fileName);
    virtual void SetTransparent(int flag);
    // The widget's Setup, then the picture, then SetFrame3d. The file form
    // takes the place of the label's Setup with text and alignment.
    virtual void Setup(int x, int y, int w, int h, int key, int flags, BITMAP* bitmap, int frame3dFlag);
    void Setup(int x, int y, int w, int h, int key, int flags, const char* fileName, int frame3dFlag) override;
    virtual void Setup(int x, int y, int w, int h, int key, int flags, int skinBitmapIndex, int frame3dFlag);
    // The skin's bitmap of that index becomes the picture, borrowed.
    virtual void UseSkinBitmap(int index);

    using ToggleButton::Setup;
    BITMAP* GetPicture() const { return picture; }
    bool OwnsPicture() const { return picture.Owns(); }
    bool IsTransparent() const { return transparent; }
    bool HasFrame3d() const { return frame3d; }

    // The frame of the state (pressed before disabled before focused) at the
    // button's height, copied with or without transparency, and a bevel
    // with frame3d: sunken while pressed, raised with the focus.
    void MsgDraw() override;

protected:
    // The skin bitmap again when the picture is one; the three samples.
    void ApplySkin() override;

private:
    // Takes a picture and fits the button to it.
    void TakePicture(BITMAP* bitmap, bool owned);

    MaybeOwned<BITMAP, BitmapPtr::deleter_type> picture;
    bool transparent = true;
    bool frame3d = false;
};
