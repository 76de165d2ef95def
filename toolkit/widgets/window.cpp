/*
 * A framed window is a dialog whose first four entries are its frame and its close, maximise and
 * roll buttons; client widgets are shifted inside the borders and title. It runs either modally
 * through ShowModal, which loops UpdateDialog until the run ends or the close button is pressed,
 * or as a child window. A child window is started by MsgStart and run by RunWhileMouseOver while
 * it has focus and the mouse. A press on the frame is hit-tested into an area and dragged as a
 * move or a resize, either live or as an outline with the screen pixels under it saved and
 * restored. SetSkin reads the border sizes and icon places that LayOut and PlaceIcon use.
 */
#include "toolkit/widgets/window.h"

#include "toolkit/core/dialog_engine.h"
#include "toolkit/runtime/error.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <algorithm>

namespace {

// The frame and the three buttons take four entries of the window.
constexpr int kWindowMembers = 4;
// Bit mask of the left button in MouseButtons().
constexpr int kLeftMouseButton = 1;
// An icon picture holds four frames stacked top to bottom.
constexpr int kIconFrames = 4;

}  // namespace

Window::Window(const char* title, int n) : Dialog(n + kWindowMembers), frame(title)
{
    // Reads the border sizes, icon pictures, icon places and samples from whatever skin GetSkin()
    // then yields; without a skin, these stay as they are.
    SetSkin(nullptr);
    closeButton.SetExit();
    // Each flag change runs UpdateButtons: a window that is not resizable hides and disables
    // maximise and roll, and a closable one enables close.
    ClearFlag(W_RESIZABLE);
    SetFlag(W_CLOSABLE);
    ClearFlag(D_CHILDWINDOW);
    // The frame goes in first, then the three buttons, each at the place it already has.
    Dialog::Add(&frame, KEEP, KEEP, KEEP, KEEP);
    Dialog::Add(&closeButton, KEEP, KEEP, KEEP, KEEP);
    Dialog::Add(&maximiseButton, KEEP, KEEP, KEEP, KEEP);
    Dialog::Add(&rollButton, KEEP, KEEP, KEEP, KEEP);
    // A window never resized still has its frame across it.
    LayOut();
    // All the buttons start disabled; UpdateButtons enables them again when a child window gains
    // focus.
    DisableButtons();
}

Window::~Window()
{
    // A child window that goes before its dialog leaves no run and no layer
    // behind.
    if (player) ShutdownDialog(player);
    player = nullptr;
    // (A modal window is no layer once ShowModal returns.)
    if (Dialog* parent = GetParent(); parent && IsEntryBorrowed()) parent->RemoveLayer(this);
}

// ------------------------------------------------------------------ skin

void Window::SetSkin(Skin* newSkin)
{
    if (running) {
        Dialog::SetSkin(newSkin);
    } else {
        // Not yet the entries': they take up the skin when the window runs.
        Widget::SetSkin(newSkin);  // NOLINT(bugprone-parent-virtual-call)
        // The frame sizes below come from the frame's skin.
        frame.SetSkin(GetSkin());
    }
    Skin* skin = GetSkin();
    if (!skin) return;
    // The window look is applied before GetFrameSizes, so the sizes read are those of that look.
    frame.UseWindowLook();
    frame.GetFrameSizes(&borderLeft, &borderRight, &borderTop, &borderBottom, &titleHeight);
    exitX = skin->winExitX;
    exitY = skin->winExitY;
    maxX = skin->winMaxX;
    maxY = skin->winMaxY;
    minX = skin->winMinX;
    minY = skin->winMinY;
    closeButton.UseSkinBitmap(SKIN_ICONEXIT);
    rollButton.UseSkinBitmap(SKIN_ICONMIN);
    maximiseButton.UseSkinBitmap(Has(W_MAXIMISED) ? SKIN_ICONRESTORE : SKIN_ICONMAX);
    // Negative skin places count back from the right or bottom edge: exitX -20 on a window 300
    // wide puts the close button at x 280.
    PlaceIcon(closeButton, exitX, exitY);
    PlaceIcon(maximiseButton, maxX, maxY);
    PlaceIcon(rollButton, minX, minY);
    for (int event : {SAMPLE_CLOSE, SAMPLE_GOTFOCUS, SAMPLE_LOSTFOCUS, SAMPLE_OPEN}) SetSample(event, event);
}

// -------------------------------------------------------------- geometry

void Window::PlaceIcon(IconButton& button, int x, int y)
{
    // As Place does for a widget in the window, whether or not the button
    // is in the window yet: negative places count from the right and bottom.
    const BITMAP* picture = button.GetPicture();
    const int w = picture ? picture->w : 0;
    // The height is one of four stacked frames, so a 16 x 64 icon gives a 16 x 16 button.
    const int h = picture ? picture->h / kIconFrames : 0;
    button.Place(x < 0 ? GetW() + x : x, y < 0 ? GetH() + y : y, w, h, true);
}

void Window::LayOut()
{
    // The frame covers the whole outer rectangle, borders and title included.
    frame.Place(0, 0, GetW(), GetH(), true);
    PlaceIcon(closeButton, exitX, exitY);
    PlaceIcon(maximiseButton, maxX, maxY);
    PlaceIcon(rollButton, minX, minY);
}

void Window::Resize(int w, int h)
{
    const int smallestW = FrameWidth() + (Has(W_ROLLED) ? 0 : minWidth);
    const int smallestH = FrameHeight() + (Has(W_ROLLED) ? 0 : minHeight);
    // The size is clamped between the frame plus the client minimum (only the frame when rolled)
    // and kWindowMaxSize. A window that is not a child then has the frame added again. For
    // example, frame width 10, minWidth 100 and w 50 give 110, then 120.
    w = std::min(std::max(w, smallestW), kWindowMaxSize);
    h = std::min(std::max(h, smallestH), kWindowMaxSize);
    if (!Has(D_CHILDWINDOW)) {
        w += FrameWidth();
        h += FrameHeight();
    }
    SetSize(std::min(w, kWindowMaxSize), std::min(h, kWindowMaxSize));
    LayOut();
}

void Window::ResizeOuter(int w, int h)
{
    // A child window's size is passed on as given; for any other window the frame is taken off
    // first, to match what Resize adds back.
    if (Has(D_CHILDWINDOW))
        Resize(w, h);
    else
        Resize(w - FrameWidth(), h - FrameHeight());
}

void Window::SetRect(int newX, int newY, int newW, int newH)
{
    // The position is set first, then Resize applies its clamping and layout.
    SetPos(newX, newY);
    Resize(newW, newH);
}

void Window::SetMinSize(int w, int h)
{
    minWidth = w;
    minHeight = h;
}

void Window::SetPosInClient(Widget* widget, int x, int y)
{
    // Client coordinates start inside the left border and below the top border and the title: with
    // borderLeft 4, borderTop 4 and titleHeight 18, (0, 0) becomes (4, 22).
    if (widget) widget->SetPos(x + borderLeft, y + borderTop + titleHeight);
}

void Window::PlaceInClient(Widget* widget, int x, int y, int w, int h)
{
    if (!widget) return;
    SetPosInClient(widget, x, y);
    // The size is cut so the widget ends at the inner edge of the right and bottom borders.
    w = std::min(w, GetW() - borderRight - widget->GetX());
    h = std::min(h, GetH() - borderBottom - widget->GetY());
    widget->SetSize(w, h);
}

void Window::Add(Widget* widget, int x, int y, int width, int height)
{
    if (!widget) return;
    // KEEP keeps the widget's own coordinate, and a negative one counts back from the window's
    // width or height. The result is then shifted into the client area, and Dialog::Add gets KEEP
    // so it leaves the place alone.
    x = x == KEEP ? widget->GetX() : x < 0 ? GetW() + x : x;
    y = y == KEEP ? widget->GetY() : y < 0 ? GetH() + y : y;
    SetPosInClient(widget, x, y);
    Dialog::Add(widget, KEEP, KEEP, width, height);
}

void Window::SetupWindow(int x, int y, int w, int h, int key, int flags, const char* title)
{
    Setup(x, y, w, h, key, flags);
    SetFlag(flags);
    // SetRect applies the size again through Resize's clamping and lays out the frame and buttons.
    SetRect(x, y, w, h);
    SetTitle(title);
}

void Window::SetParentDialog(Dialog* parent)
{
    // A window in a dialog's array belongs to that dialog.
    if (!IsEntryBorrowed()) GetEntry()->dp2 = parent;
}

Window::Rect Window::ParentArea() const
{
    if (const Dialog* parent = GetParent()) return {parent->GetX(), parent->GetY(), parent->GetW(), parent->GetH()};
    // With no parent, the screen is the area a window maximises into.
    return {0, 0, SCREEN_W, SCREEN_H};
}

// ---------------------------------------------------------------- title

void Window::SetTitle(const char* text)
{
    frame.SetText(text);
}
void Window::AlignTitleLeft()
{
    frame.AlignLeft();
}
void Window::AlignTitleRight()
{
    frame.AlignRight();
}
void Window::AlignTitleCentre()
{
    frame.AlignCentre();
}

// -------------------------------------------------------------- buttons

void Window::SetFlag(int bits)
{
    Dialog::SetFlag(bits);
    // Every flag change refreshes the buttons, so a change to W_RESIZABLE or W_CLOSABLE shows on
    // them at once.
    UpdateButtons();
}

void Window::ClearFlag(int bits)
{
    Dialog::ClearFlag(bits);
    UpdateButtons();
}

void Window::UpdateButtons()
{
    for (IconButton* button : {&maximiseButton, &rollButton}) {
        if (Has(W_RESIZABLE)) {
            button->Enable();
            button->Show();
        } else {
            button->Hide();
            button->Disable();
        }
    }
    if (Has(W_CLOSABLE))
        closeButton.Enable();
    else
        closeButton.Disable();
}

void Window::DisableButtons()
{
    // Maximise and roll are disabled here only for a resizable window; otherwise UpdateButtons has
    // already hidden and disabled them.
    if (Has(W_RESIZABLE)) {
        maximiseButton.Disable();
        rollButton.Disable();
    }
    closeButton.Disable();
}

// --------------------------------------------------------------- drawing

void Window::MsgDraw()
{
    frame.DrawFrame();
    // In outline mode only the frame is drawn; the buttons and the flush are skipped.
    if (outlineMode) return;
    QueueRect(0, 0, GetW(), GetH(), REVEAL_IMMEDIATE, 1, false);
    for (IconButton* button : {&closeButton, &maximiseButton, &rollButton})
        if (!button->IsHidden()) button->MsgDraw();
    Flush();
}

void Window::StepUpdate()
{
    // While an outline drag runs, queued rectangles are thrown away, so nothing is revealed over
    // the outline.
    if (outlineMode)
        DiscardRects();
    else
        Dialog::StepUpdate();
}

void Window::Flush()
{
    if (outlineMode)
        DiscardRects();
    else
        Dialog::Flush();
}

// ------------------------------------------------------------ hit tests

int Window::HitTest()
{
    const int mx = MouseX() - GetX();
    const int my = MouseY() - GetY();
    const int w = GetW(), h = GetH();
    const int l = borderLeft, r = borderRight, t = borderTop, b = borderBottom, ti = titleHeight;
    constexpr int c = kWindowCornerReach;
    auto in = [mx, my](int x1, int y1, int x2, int y2) { return mx >= x1 && mx <= x2 && my >= y1 && my <= y2; };
    // Areas are tested in this order with inclusive bounds, so the client and the title win over
    // the borders, and a point on a shared edge goes to the first match. The side strips begin
    // kWindowCornerReach away from each corner.
    if (in(l, t + ti, w - r, h - b)) return AREA_CLIENT;
    if (in(l, t, w - r, t + ti)) return AREA_TITLE;
    if (in(w - r, c, w, h - c)) return AREA_RIGHT;
    if (in(c, h - b, w - c, h)) return AREA_BOTTOM;
    if (in(w - c, h - b, w - r, h) || in(w - r, h - c, w, h)) return AREA_BOTTOM_RIGHT;
    if (in(0, c, l, h - c)) return AREA_LEFT;
    if (in(c, 0, w - c, t)) return AREA_TOP;
    if (in(0, h - c, l, h) || in(l, h - b, c, h)) return AREA_BOTTOM_LEFT;
    if (in(w - c, 0, w, t) || in(w - r, t, w, c)) return AREA_TOP_RIGHT;
    if (in(0, 0, l, c) || in(l, 0, c, t)) return AREA_TOP_LEFT;
    return AREA_OUTSIDE;
}

void Window::SetAreaCursor(int area)
{
    static constexpr int kCursors[] = {
        CURSOR_NORMAL,         CURSOR_NORMAL,         CURSOR_SIZE_HORIZONTAL, CURSOR_SIZE_HORIZONTAL,
        CURSOR_SIZE_VERTICAL,  CURSOR_SIZE_VERTICAL,  CURSOR_SIZE_DIAGONAL1,  CURSOR_SIZE_DIAGONAL2,
        CURSOR_SIZE_DIAGONAL2, CURSOR_SIZE_DIAGONAL1, CURSOR_NORMAL,
    };
    // The table is indexed by the area value itself. Areas outside AREA_OUTSIDE..AREA_TITLE, or a
    // missing skin, leave the cursor as it is.
    if (area < AREA_OUTSIDE || area > AREA_TITLE || !GetSkin()) return;
    GetSkin()->SelectCursor(kCursors[area]);
}

// ---------------------------------------------------------------- drags

bool Window::DragMove(int* prevX, int* prevY)
{
    const int mx = MouseX();
    const int my = MouseY();
    // A step with no mouse movement returns false, so the caller redraws nothing.
    if (mx == *prevX && my == *prevY) return false;
    // The window moves by the distance the mouse travelled since the last step.
    SetPos(GetX() + mx - *prevX, GetY() + my - *prevY);
    *prevX = mx;
    *prevY = my;
    return true;
}

bool Window::DragResize(int* prevX, int* prevY, int area)
{
    const int mx = MouseX();
    const int my = MouseY();
    if (mx == *prevX && my == *prevY) return false;
    const int dx = mx - *prevX;
    const int dy = my - *prevY;
    const bool left = area == AREA_LEFT || area == AREA_TOP_LEFT || area == AREA_BOTTOM_LEFT;
    const bool right = area == AREA_RIGHT || area == AREA_TOP_RIGHT || area == AREA_BOTTOM_RIGHT;
    const bool top = area == AREA_TOP || area == AREA_TOP_LEFT || area == AREA_TOP_RIGHT;
    const bool bottom = area == AREA_BOTTOM || area == AREA_BOTTOM_LEFT || area == AREA_BOTTOM_RIGHT;
    Rect r = Current();
    // The left and top edges move the origin and shrink the size by the same amount, so the
    // opposite edge stays put: dragging the left edge 5 pixels right gives x + 5 and w - 5.
    if (left) {
        r.x += dx;
        r.w -= dx;
    }
    if (right) r.w += dx;
    if (top) {
        r.y += dy;
        r.h -= dy;
    }
    if (bottom) r.h += dy;
    // The position moves first; the minimum size then holds the size.
    SetPos(r.x, r.y);
    ResizeOuter(r.w, r.h);
    *prevX = mx;
    *prevY = my;
    return true;
}

void Window::Drag(int area)
{
    const bool moving = area == AREA_TITLE;
    // fullDrag (for moves) or fullResize (for resizes) chooses live redrawing at each step;
    // otherwise only an outline follows the mouse.
    const bool live = moving ? fullDrag : fullResize;
    auto step = [this, moving, area](int* px, int* py) { return moving ? DragMove(px, py) : DragResize(px, py, area); };
    auto done = [this, moving](const Rect& r) {
        if (moving)
            MoveDone(r.x, r.y, r.w, r.h);
        else
            ResizeDone(r.x, r.y, r.w, r.h);
    };
    int px = MouseX();
    int py = MouseY();
    const Rect start = Current();
    // outlineMode stops MsgDraw, StepUpdate and Flush from showing the window until the drag ends.
    if (!live) outlineMode = true;
    while (MouseButtons() & kLeftMouseButton) {
        Idle();
        // The rectangle from before the step is the one repainted when live, or the one whose
        // outline is erased in outline mode.
        const Rect before = Current();
        if (!step(&px, &py)) continue;
        if (live)
            done(before);
        else
            DrawOutline(before.x, before.y, before.w, before.h);
    }
    if (live) return;
    const Rect now = Current();
    EraseOutline(now.x, now.y, now.w, now.h);
    outlineMode = false;
    // The parent repaints the rectangle the drag started from, once, then the window draws at its
    // new place.
    done(start);
}

void Window::MoveDone(int x, int y, int w, int h)
{
    if (Dialog* parent = GetParent()) {
        // The corners passed to the parent are exclusive: x + w and y + h.
        parent->QueueRect(x, y, x + w, y + h, REVEAL_IMMEDIATE, 1, false);
        parent->StepUpdate();
        // The window draws itself below: the other windows over the old place.
        parent->RedrawLayers(x, y, x + w, y + h, this);
    }
    MsgDraw();
}

void Window::ResizeDone(int x, int y, int w, int h)
{
    if (Dialog* parent = GetParent()) {
        parent->QueueRect(x, y, x + w, y + h, REVEAL_IMMEDIATE, 1, false);
        parent->StepUpdate();
        parent->RedrawLayers(x, y, x + w, y + h, this);
    }
    // A window that runs gets a back buffer of its new size.
    if (IsBufferActive()) {
        DiscardRects();
        DestroyBuffer();
        MakeBuffer();
        SetBufferActive(true);
        // Every entry is told to draw into the new buffer.
        Broadcast(MSG_DRAW, 0);
    }
    MsgDraw();
}

// -------------------------------------------------------------- outline

void Window::DrawOutlineLines(const Rect& r)
{
    // The lines take the skin's font colour, or black without a skin.
    const int color = GetSkin() ? GetSkin()->fontface : makecol(0, 0, 0);
    const int x2 = r.x + r.w - 1;
    const int y2 = r.y + r.h - 1;
    hline(screen, r.x, r.y, x2, color);
    hline(screen, r.x, y2, x2, color);
    // The vertical lines skip the corner pixels the horizontal lines already drew.
    vline(screen, r.x, r.y + 1, y2 - 1, color);
    vline(screen, x2, r.y + 1, y2 - 1, color);
}

void Window::DrawOutline(int x, int y, int w, int h)
{
    // The pointer is hidden while the screen is read and written, so it is neither saved into the
    // strips nor drawn over.
    if (pointerShown) scare_mouse();
    // The previous outline's pixels are put back first, at the rectangle passed in, before the
    // pixels under the new outline are saved.
    EraseOutline(x, y, w, h);
    const Rect r = Current();
    if (r.w > 0 && r.h > 0) {
        // At least 1, so a window 1 or 2 pixels high still gets bitmaps with a height.
        const int side = std::max(1, r.h - 2);
        outlineTop.reset(Checked(create_bitmap(r.w, 1)));
        outlineBottom.reset(Checked(create_bitmap(r.w, 1)));
        outlineLeft.reset(Checked(create_bitmap(1, side)));
        outlineRight.reset(Checked(create_bitmap(1, side)));
        blit(screen, outlineTop.get(), r.x, r.y, 0, 0, r.w, 1);
        blit(screen, outlineBottom.get(), r.x, r.y + r.h - 1, 0, 0, r.w, 1);
        blit(screen, outlineLeft.get(), r.x, r.y + 1, 0, 0, 1, side);
        blit(screen, outlineRight.get(), r.x + r.w - 1, r.y + 1, 0, 0, 1, side);
        DrawOutlineLines(r);
    }
    if (pointerShown) unscare_mouse();
}

void Window::EraseOutline(int x, int y, int w, int h)
{
    // With nothing saved there is nothing to restore; this happens on the first DrawOutline of a
    // drag. The rectangle passed must be the one the outline was drawn at.
    if (!outlineTop) return;
    blit(outlineTop.get(), screen, 0, 0, x, y, w, 1);
    blit(outlineBottom.get(), screen, 0, 0, x, y + h - 1, w, 1);
    blit(outlineLeft.get(), screen, 0, 0, x, y + 1, 1, h - 2);
    blit(outlineRight.get(), screen, 0, 0, x + w - 1, y + 1, 1, h - 2);
    outlineTop.reset();
    outlineBottom.reset();
    outlineLeft.reset();
    outlineRight.reset();
}

// ------------------------------------------------------ roll and maximise

void Window::ToggleRoll()
{
    if (Has(W_ROLLED)) {
        PlaySample(SAMPLE_OPEN);
        // W_ROLLED is cleared before resizing, so Resize's minimum includes the client minimum
        // again. rolledHeight is the outer height from before rolling.
        ClearFlag(W_ROLLED);
        ResizeOuter(GetW(), rolledHeight);
        // An empty rectangle, so the parent repaints nothing; the unrolled window draws itself
        // over its area.
        ResizeDone(0, 0, 0, 0);
    } else {
        PlaySample(SAMPLE_CLOSE);
        rolledHeight = GetH();
        SetFlag(W_ROLLED);
        const Rect before = Current();
        // Rolled, the window is only as high as its frame. The old rectangle is repainted so that
        // what lay under the client shows again.
        ResizeOuter(GetW(), FrameHeight());
        ResizeDone(before.x, before.y, before.w, before.h);
    }
    // Without the mouse on it, the window keeps its buttons disabled after a roll.
    if (!HasMouse()) DisableButtons();
}

void Window::ToggleMaximise()
{
    if (Has(W_ROLLED)) return;
    if (Has(W_MAXIMISED)) {
        PlaySample(SAMPLE_CLOSE);
        ClearFlag(W_MAXIMISED);
        maximiseButton.UseSkinBitmap(SKIN_ICONMAX);
        // The size is restored first, then the position saved at maximise. The whole parent area,
        // where the maximised window lay, is repainted.
        ResizeOuter(restore.w, restore.h);
        SetPos(restore.x, restore.y);
        const Rect area = ParentArea();
        ResizeDone(area.x, area.y, area.w, area.h);
    } else {
        PlaySample(SAMPLE_OPEN);
        // restore keeps the outer rectangle to return to.
        restore = Current();
        SetFlag(W_MAXIMISED);
        maximiseButton.UseSkinBitmap(SKIN_ICONRESTORE);
        const Rect area = ParentArea();
        ResizeOuter(area.w, area.h);
        SetPos(area.x, area.y);
        ResizeDone(0, 0, 0, 0);
    }
}

// ---------------------------------------------------------------- events

int Window::HandleEvent(Widget* from, int msg, int arg)
{
    if (msg == MSG_LPRESS && from == &frame) {
        const int area = HitTest();
        // The title moves a window that is not maximised. Areas AREA_LEFT to AREA_BOTTOM_RIGHT
        // resize only a resizable window that is neither maximised nor rolled. Every press on the
        // frame is consumed.
        const bool resizing = area >= AREA_LEFT && area <= AREA_BOTTOM_RIGHT;
        const bool moving = area == AREA_TITLE && !Has(W_MAXIMISED);
        const bool sizing = resizing && Has(W_RESIZABLE) && !Has(W_MAXIMISED) && !Has(W_ROLLED);
        if (moving || sizing) Drag(area);
        return D_O_K;
    }
    if (msg == MSG_ACTIVATE) {
        if (from == &closeButton) {
            // The close is only recorded: ShowModal ends its loop on it, and RunWhileMouseOver
            // reports it to the parent.
            closing = true;
            return D_O_K;
        }
        // Without W_RESIZABLE these buttons fall through to the dialog's own handling.
        if (from == &rollButton && Has(W_RESIZABLE)) {
            ToggleRoll();
            return D_O_K;
        }
        if (from == &maximiseButton && Has(W_RESIZABLE)) {
            ToggleMaximise();
            return D_O_K;
        }
    }
    return Dialog::HandleEvent(from, msg, arg);
}

Widget* Window::Execute(Widget*)
{
    return nullptr;
}

// ----------------------------------------------------------- modal runs

Widget* Window::ShowModal(Widget* focus, int x, int y, int w, int h)
{
    // Cleared, so Resize treats the size as the client size and adds the frame.
    ClearFlag(D_CHILDWINDOW);
    if (x != KEEP && y != KEEP && w != KEEP && h != KEEP) SetRect(x, y, w, h);
    // Resizing, rolling and maximising are switched off for the run and their flags are restored
    // afterwards.
    const int remembered = GetFlags() & (W_RESIZABLE | W_ROLLED | W_MAXIMISED);
    ClearFlag(W_RESIZABLE | W_ROLLED | W_MAXIMISED);
    frame.Select();
    const int focusIndex = focus ? IndexOf(focus) : -1;
    Dialog* parent = GetParent();
    if (parent) {
        // The parent's pending rectangles are shown before the window becomes a layer over them.
        parent->Flush();
        parent->AddLayer(this);
    }
    // Escape ends a run without a widget, even after an earlier run that
    // Close ended.
    result = -1;
    PlayerState* run = InitDialog(focusIndex);
    if (!run) OnOutOfMemory();
    running = true;
    // running is already true here, so SetSkin passes the skin to every entry.
    SetSkin(nullptr);
    // The first pass draws the entries; a key already waiting may end the
    // run there.
    bool open = UpdateDialog(run);
    MsgDraw();
    while (open && !closing) {
        open = UpdateDialog(run);
        // The parent's idle work continues between passes.
        if (open && parent) parent->Idle();
    }
    const int r = ShutdownDialog(run);
    SetFlag(remembered);
    if (parent) {
        parent->RemoveLayer(this);
        ShowSelf(REVEAL_IMMEDIATE, 1);
        // With the layer removed, the parent redraws the windows over the area the window covered,
        // then updates the screen.
        parent->RedrawLayers(GetX(), GetY(), GetX2(), GetY2(), nullptr);
        parent->StepUpdate();
    }
    running = false;
    // The run's result is an entry index: a negative or too large one, as after Escape, yields
    // null; otherwise the result is that entry's widget.
    return r >= 0 && r < count ? static_cast<Widget*>(entries[r].dp) : nullptr;
}

// --------------------------------------------------------- child window

void Window::MsgStart()
{
    DisableButtons();
    // Only the first start sets the run up; a later MsgStart while running just disables the
    // buttons.
    if (running) return;
    if (Dialog* parent = GetParent()) parent->Flush();
    running = true;
    SetSkin(nullptr);
    // Between runs the size is the client size, because MsgEnd takes the frame off; this brings it
    // back to the outer size.
    if (!Has(W_ROLLED) && !Has(W_MAXIMISED)) Resize(GetW() + FrameWidth(), GetH() + FrameHeight());
    player = InitDialog(0);
    if (!player) OnOutOfMemory();
    MsgDraw();
    MarkDirty();
}

void Window::MsgEnd()
{
    if (!running) return;
    // Between runs a child window keeps its client size; the minimum
    // applies again at the next start.
    if (!Has(W_ROLLED) && !Has(W_MAXIMISED)) SetSize(GetW() - FrameWidth(), GetH() - FrameHeight());
    // player is cleared before ShutdownDialog, so the destructor and RunWhileMouseOver see no run.
    PlayerState* run = player;
    player = nullptr;
    ShutdownDialog(run);
    running = false;
}

bool Window::MsgWantFocus()
{
    Dialog* parent = GetParent();
    // A window refuses focus while its parent is closing.
    return !parent || !parent->IsClosing();
}

void Window::MsgGotFocus()
{
    Dialog* parent = GetParent();
    if (!parent || parent->IsClosing() || !player) return;
    // An autoroll window unrolls when it gains focus and rolls up again in MsgLostFocus.
    if (Has(W_AUTOROLL) && Has(W_ROLLED)) ToggleRoll();
    // Removing and adding the layer again places this window last among the parent's layers.
    parent->RemoveLayer(this);
    parent->AddLayer(this);
    ClearLayers();
    UpdateButtons();
    frame.Select();
    MarkDirty();
    MsgDraw();
    // The window's own loop runs here until the mouse leaves, or until it loses focus or its run
    // after a close.
    RunWhileMouseOver();
}

void Window::RunWhileMouseOver()
{
    int area = -1;
    // The button state the window last saw may be stale (let go while the
    // mouse was away): a button held now is a press on the window.
    player->mouse_b = 0;
    auto mouseOver = [this] {
        const int mx = MouseX() - GetX();
        const int my = MouseY() - GetY();
        // The bounds are inclusive, so the pixel just past the right or bottom edge still counts
        // as over the window.
        return mx >= 0 && mx <= GetW() && my >= 0 && my <= GetH();
    };
    while (player && mouseOver()) {
        if (Has(W_RESIZABLE) && !Has(W_MAXIMISED) && !Has(W_ROLLED)) {
            const int now = HitTest();
            if (now != area) SetAreaCursor(now);
            area = now;
        }
        UpdateDialog(player);
        if (!closing) continue;
        // The close is told once; the parent may end the window meanwhile.
        closing = false;
        if (Dialog* parent = GetParent()) parent->HandleEvent(this, MSG_CLOSE, 0);
        // The loop ends when the parent's handling of MSG_CLOSE took the focus away or ended the
        // run.
        if (!HasFocus() || !player) {
            frame.Deselect();
            break;
        }
    }
    // The normal cursor comes back once the mouse has left.
    SetAreaCursor(AREA_OUTSIDE);
}

void Window::MsgLostFocus()
{
    frame.Deselect();
    DisableButtons();
    MarkDirty();
    if (Has(W_AUTOROLL) && !Has(W_ROLLED)) ToggleRoll();
}

void Window::MsgGotMouse()
{
    // A window that already has focus handles the mouse coming back by calling GotFocus again.
    if (HasFocus()) GotFocus();
}

void Window::SendToOwnWidgets(int msg, int arg)
{
    // A focused window's entries are run by UpdateDialog in RunWhileMouseOver, so the relay is
    // only for a window without focus.
    if (HasFocus()) return;
    frame.SetSkipRelay();
    Broadcast(msg, arg);
}

void Window::MsgIdle()
{
    SendToOwnWidgets(MSG_IDLE, 0);
}

void Window::MsgTimer(int slot)
{
    SendToOwnWidgets(MSG_TIMER, slot);
}

void Window::MsgTick()
{
    SendToOwnWidgets(MSG_TICK, 0);
}
