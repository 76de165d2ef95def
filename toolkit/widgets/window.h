#pragma once

#include "toolkit/core/dialog.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/window_frame.h"

// Window flags, bits of the window's own entry flags.
constexpr int W_RESIZABLE = 0x100;  // maximise and roll buttons; resizable by its edges
constexpr int W_MAXIMISED = 0x400;
constexpr int W_CLOSABLE = 0x800;   // the close button is enabled
constexpr int W_AUTOROLL = 0x1000;  // rolls up when it loses the focus, down when it gets it
// Rolled up to its title bar. Not 0x200: that bit marks the entries of
// embedded dialogs (D_SUBDIALOG), which the dialog passes events on to.
constexpr int W_ROLLED = 0x4000;

// What lies under the mouse on a window (HitTest). Corners reach
// kWindowCornerReach pixels along each edge.
enum WindowArea {
    AREA_OUTSIDE = 0,
    AREA_CLIENT = 1,
    AREA_LEFT = 2,
    AREA_RIGHT = 3,
    AREA_TOP = 4,
    AREA_BOTTOM = 5,
    AREA_TOP_LEFT = 6,
    AREA_TOP_RIGHT = 7,
    AREA_BOTTOM_LEFT = 8,
    AREA_BOTTOM_RIGHT = 9,
    AREA_TITLE = 10
};
constexpr int kWindowCornerReach = 16;
// The largest window, either way: far beyond any screen the toolkit sets,
// and a back buffer that can always be made.
constexpr int kWindowMaxSize = 4096;
// The smallest client area of a new window.
constexpr int kWindowMinClientWidth = 120;
constexpr int kWindowMinClientHeight = 0;

// A dialog dressed as a skinned window: a border and a title bar (the frame)
// with close, maximise/restore and roll buttons. It moves by its title bar,
// resizes by its edges and corners, rolls up to its title bar and down
// again, maximises to its parent's area, and closes. A window runs either
//
// - modally over its parent with ShowModal: a layer above the parent with a
//   loop of its own, while the parent's timers, idle work and animations go
//   on; or
// - as a child window placed in a dialog with AddWindow: it starts and ends
//   with that dialog and runs its own loop while it has the focus and the
//   mouse is over it.
//
// Its coordinates are those of its parent dialog. Sizes given to Resize are
// client sizes (the borders and the title bar are added), except on a child
// window, where they are the outer sizes.
class Window : public Dialog {
public:
    // Room for n widgets of the subclass besides the frame and the buttons.
    Window(const char* title, int n);
    ~Window() override;

    // The order of the virtual operations below continues the dialog's slots.
    // One step of a drag by the title bar or by an edge: false when the
    // mouse has not moved from (prevX, prevY), which take its new position.
    virtual bool DragMove(int* prevX, int* prevY);
    virtual bool DragResize(int* prevX, int* prevY, int area);
    // Buttons shown, hidden, enabled and disabled after a flag change.
    virtual void UpdateButtons();
    // The WindowArea under the mouse.
    virtual int HitTest();
    // The mouse cursor for an area; above AREA_TITLE changes nothing.
    virtual void SetAreaCursor(int area);
    // After a move or a resize: the parent shows again what the old
    // rectangle (parent coordinates) uncovered and the window redraws; a
    // resize also remakes the window's back buffer.
    virtual void MoveDone(int x, int y, int w, int h);
    virtual void ResizeDone(int x, int y, int w, int h);
    // A drag outline on the screen: the one at the given (previous)
    // rectangle comes off, the screen under the window's current rectangle
    // is kept and the outline is drawn there. EraseOutline puts the kept
    // screen back at the given rectangle.
    virtual void DrawOutline(int x, int y, int w, int h);
    virtual void EraseOutline(int x, int y, int w, int h);
    virtual void SetTitle(const char* text);
    virtual void AlignTitleLeft();
    virtual void AlignTitleRight();
    virtual void AlignTitleCentre();
    // Runs the window over its parent until it closes, placed at (x, y) with
    // the client size w x h unless one of them is KEEP. The widget that
    // ended the run (the one with the focus when it closed), or null.
    virtual Widget* ShowModal(Widget* focus, int x, int y, int w, int h);
    // Client coordinates: (0, 0) is the client area's top-left corner.
    virtual void PlaceInClient(Widget* widget, int x, int y, int w, int h);
    virtual void SetPosInClient(Widget* widget, int x, int y);
    virtual void ToggleRoll();
    virtual void ToggleMaximise();
    virtual void SetMinSize(int w, int h);
    virtual void SetupWindow(int x, int y, int w, int h, int key, int flags, const char* title);
    // The new size (client, or outer on a child window), raised to the
    // smallest the frame allows and held to kWindowMaxSize; the frame and
    // the buttons follow.
    void Resize(int w, int h) override;

    // The dialog the window shows over (ShowModal) without being one of its
    // widgets; a child window's parent is the dialog that holds it.
    void SetParentDialog(Dialog* parent);
    // Puts a subclass's widget into the window: KEEP keeps a current value,
    // a negative x or y counts back from the window's width or height, and
    // the position is in client coordinates.
    void Add(Widget* widget, int x, int y, int width, int height);

    // Child window: started and ended with the dialog that holds it.
    void MsgStart() override;
    void MsgEnd() override;
    // The border and the buttons, then the whole window to the screen.
    void MsgDraw() override;
    bool MsgWantFocus() override;
    // The child window becomes the active one and runs its own loop while
    // the mouse stays over it.
    void MsgGotFocus() override;
    void MsgLostFocus() override;
    void MsgGotMouse() override;
    // An inactive child window serves its widgets from the parent's loop.
    void MsgIdle() override;
    void MsgTimer(int slot) override;
    void MsgTick() override;
    void SetFlag(int bits) override;
    void ClearFlag(int bits) override;
    void SetSkin(Skin* newSkin) override;
    // A window runs with ShowModal or as a child window: nothing, null.
    Widget* Execute(Widget* focus) override;
    // Moving, resizing, rolling and maximising by the frame and the buttons.
    int HandleEvent(Widget* from, int msg, int arg) override;
    // Both drop the queued rectangles while an outline drag is under way.
    void StepUpdate() override;
    void Flush() override;
    void SetRect(int newX, int newY, int newW, int newH) override;

    bool IsRunning() const { return running; }
    bool InOutlineMode() const { return outlineMode; }
    WindowFrame& GetFrame() { return frame; }
    IconButton& GetCloseButton() { return closeButton; }
    IconButton& GetMaximiseButton() { return maximiseButton; }
    IconButton& GetRollButton() { return rollButton; }
    int GetBorderLeft() const { return borderLeft; }
    int GetBorderRight() const { return borderRight; }
    int GetBorderTop() const { return borderTop; }
    int GetBorderBottom() const { return borderBottom; }
    int GetTitleHeight() const { return titleHeight; }
    int GetMinWidth() const { return minWidth; }
    int GetMinHeight() const { return minHeight; }
    bool HasOutline() const { return outlineTop != nullptr; }

private:
    struct Rect {
        int x, y, w, h;
    };
    Rect Current() const { return {GetX(), GetY(), GetW(), GetH()}; }
    int FrameWidth() const { return borderLeft + borderRight; }
    int FrameHeight() const { return borderTop + borderBottom + titleHeight; }
    bool Has(int bits) const { return GetFlags() & bits; }

    // The frame across the window, the buttons at their skin places.
    void LayOut();
    void PlaceIcon(IconButton& button, int x, int y);
    // Resize to an outer size, whichever the window's own convention.
    void ResizeOuter(int w, int h);
    void DisableButtons();
    // The drags of a press on the frame, until the left button is let go.
    void Drag(int area);
    // The child window's own loop while the mouse stays over it.
    void RunWhileMouseOver();
    void SendToOwnWidgets(int msg, int arg);
    void DrawOutlineLines(const Rect& r);
    // The parent's width and height, or the screen's.
    Rect ParentArea() const;

    WindowFrame frame;
    IconButton closeButton;
    IconButton maximiseButton;
    IconButton rollButton;

    PlayerState* player = nullptr;
    bool running = false;
    bool outlineMode = false;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0, titleHeight = 0;
    int exitX = 0, exitY = 0, maxX = 0, maxY = 0, minX = 0, minY = 0;
    int rolledHeight = 0;
    Rect restore{0, 0, 0, 0};
    // The screen under the drag outline: rows w x 1, columns 1 x (h - 2).
    BitmapPtr outlineTop, outlineBottom, outlineLeft, outlineRight;
    int minWidth = kWindowMinClientWidth;
    int minHeight = kWindowMinClientHeight;
};
