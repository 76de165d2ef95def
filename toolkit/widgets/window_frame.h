#pragma once

#include "toolkit/widgets/box.h"

class Dialog;

// The first widget of a window: paints the window's client background, its
// skinned border and its title bar with the title (the box's text), and lets
// the dialog underneath the window show through the transparent pixels of
// the border. While the window's own loop runs, the frame passes the timer,
// idle and tick messages it gets on to the dialog underneath, so that
// dialog's timers, idle work and animations keep going.
//
// Each border piece holds two cells: the active look (drawn while the frame
// is selected) and the inactive one. The piece sizes are half the pictures:
// L = WINLEFT width / 2, R = WINRIGHT width / 2, T = WINTOP height / 2,
// B = WINBOTTOM height / 2, G = WINGRIP height / 2; the title bar is T + G
// high.
class WindowFrame : public Box {
public:
    explicit WindowFrame(const char* text);

    // The order of the virtual operations below continues the box's slots.
    // The six border pieces' skin bitmap indices and the frame's own bitmap.
    virtual void SetFrameBitmaps(int left, int right, int top, int bottom, int grip, int title, int window);
    // L, R, T, B and G of the current pictures (0 for a missing one).
    virtual void GetFrameSizes(int* left, int* right, int* top, int* bottom, int* grip);
    // Paints the border and the title bar into the window's back buffer,
    // each piece over what lies behind the window; nothing without a canvas
    // or with a border picture missing.
    virtual void DrawFrame();

    // The window's look over the box's: the skin's WINDOW text style, the
    // title at the skin's [WINDOW] text_x, text_y and alignment, and no
    // background colour.
    void UseWindowLook();
    // The skin bitmap behind the client area (the WINDOW element at first).
    void SetClientBitmap(int index) { clientBitmap = index; }
    int GetClientBitmap() const { return clientBitmap; }
    // The window passes the next timer, idle or tick message to its own
    // widgets itself: the frame lets that one go by without relaying it.
    void SetSkipRelay() { skipRelay = true; }
    bool SkipsRelay() const { return skipRelay; }

    // The client background (opaque), then the border.
    void MsgDraw() override;
    void MsgIdle() override;
    void MsgTimer(int slot) override;
    void MsgTick() override;

protected:
    // The box's skin, then the border pictures and their tile sizes.
    void ApplySkin() override;

private:
    // The window that holds the frame and the dialog underneath it.
    Dialog* Underneath() const;
    // Has the other widgets of the window drawn again over the client area.
    void RedrawWindowWidgets();
    // One message for the dialog underneath, unless the window asked to skip it.
    void Relay(int msg, int arg);
    // The pieces of the border, each composed in a bitmap of its own.
    void DrawTitleStrip(BITMAP* canvas, int cell, int l, int r, int t, int g);
    void DrawBorderPiece(BITMAP* canvas, int bitmap, int column, int row, int columns, int rows, int px, int py, int pw,
                         int ph, int thickX, int thickY);
    // What lies behind the window at the piece (px, py, pw, ph), in frame
    // coordinates: the dialog underneath and the windows between it and this
    // one. The area outside them is left transparent.
    void PaintBehind(BITMAP* piece, int px, int py) const;

    int leftBitmap = SKIN_WINLEFT;
    int rightBitmap = SKIN_WINRIGHT;
    int topBitmap = SKIN_WINTOP;
    int bottomBitmap = SKIN_WINBOTTOM;
    int gripBitmap = SKIN_WINGRIP;
    int titleBitmap = SKIN_WINTEXT;
    int clientBitmap = SKIN_WINDOW;
    int topThickX = -1;
    int bottomThickX = -1;
    int gripThickX = -1;
    int titleThickX = -1;
    int clientThickX = -1;
    int leftThickY = -1;
    int rightThickY = -1;
    int clientThickY = -1;
    bool skipRelay = false;
};
