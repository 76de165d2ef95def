#pragma once

#include "toolkit/runtime/ownership.h"

#include <allegro.h>

#include <list>
#include <vector>

class Widget;

// An area of a layer's back buffer waiting to reach the screen, with the
// reveal animation that brings it there. Corners in buffer coordinates; the
// right and bottom edges are exclusive.
struct UpdateRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int length = 1;  // animation steps
    int step = 0;    // steps done
    int type = 0;    // reveal animation, 0..26
};

// Reveal animations of update rectangles (UpdateRect::type).
enum RevealType {
    REVEAL_IMMEDIATE = 0,
    REVEAL_FADE = 1,
    REVEAL_SLIDE_FROM_TOP = 2,
    REVEAL_SLIDE_FROM_BOTTOM = 3,
    REVEAL_SLIDE_FROM_RIGHT = 4,
    REVEAL_SLIDE_FROM_LEFT = 5,
    REVEAL_WIPE_DOWN = 6,
    REVEAL_WIPE_UP = 7,
    REVEAL_WIPE_LEFT = 8,
    REVEAL_WIPE_RIGHT = 9,
    REVEAL_BLINDS_H = 10,
    REVEAL_BLINDS_H_REVERSE = 11,
    REVEAL_BLINDS_V_REVERSE = 12,
    REVEAL_BLINDS_V = 13,
    REVEAL_OPEN_H_CENTRE = 14,
    REVEAL_OPEN_V_CENTRE = 15,
    REVEAL_OPEN_CENTRE = 16,
    REVEAL_BAND_H_CENTRE = 17,
    REVEAL_BAND_V_CENTRE = 18,
    REVEAL_BOX_CENTRE = 19,
    REVEAL_CLOSE_H_HALVES = 20,
    REVEAL_CLOSE_V_HALVES = 21,
    REVEAL_CLOSE_QUADRANTS = 22,
    REVEAL_BANDS_TOP_BOTTOM = 23,
    REVEAL_BANDS_LEFT_RIGHT = 24,
    REVEAL_CORNERS = 25,
    REVEAL_BANDS_ALL_EDGES = 26,
    REVEAL_TYPE_COUNT = 27
};

// The screen side of a dialog: its back buffer, the queue of rectangles to
// copy from it to the screen (colour-keyed: magenta pixels leave the screen
// as it was), and the layers (windows) stacked above it, which clip what this
// layer may copy. Layers are dialogs, held as the widgets they are.
class ScreenLayer {
public:
    ScreenLayer();
    ScreenLayer(const ScreenLayer&) = delete;
    ScreenLayer& operator=(const ScreenLayer&) = delete;

    // The order of the virtual operations below is the layer's slot table.
    virtual bool HasLayer(Widget* p);
    // True when no layer above overlaps the rectangle; else false with index
    // the position of the first overlapping layer (-1 when uncovered).
    virtual bool IsUncovered(int x1, int y1, int x2, int y2, int* index);
    virtual void StepLayersAbove();
    virtual void FlushLayersAbove();
    virtual ~ScreenLayer();
    // One animation step of every queued rectangle.
    virtual void StepUpdate();
    // Every queued rectangle copied whole, now.
    virtual void Flush();
    virtual void DiscardRects();
    virtual void QueueRect(const UpdateRect& r);
    // Queues the uncovered parts of a rectangle (all of it with noClip).
    virtual void QueueRect(int x1, int y1, int x2, int y2, int type, int length, bool noClip);
    virtual void RemoveLayer(Widget* p);
    virtual void AddLayer(Widget* p);
    virtual void ClearLayers();
    virtual void RedrawLayers(int x1, int y1, int x2, int y2, Widget* except);
    virtual void SetX(int newX);
    virtual void SetY(int newY);
    virtual void SetW(int newW);
    virtual void SetH(int newH);
    virtual void SetPos(int newX, int newY);
    virtual void SetSize(int newW, int newH);
    virtual void SetRect(int newX, int newY, int newW, int newH);

    // The back buffer: made at the layer's size (a video bitmap under
    // hardwareBitmaps), cleared to the transparent colour; failure ends the
    // program through OnOutOfMemory. Nothing happens if one exists.
    void MakeBuffer();
    // Also deactivates the buffer: activate a remade one again.
    void DestroyBuffer();
    // While inactive, queueing, flushing and stepping do nothing.
    void SetBufferActive(bool active) { bufferActive = active; }
    bool IsBufferActive() const { return bufferActive; }
    BITMAP* GetBuffer() const { return buffer.get(); }

    int GetQueueSize() const { return static_cast<int>(queue.size()); }
    const std::list<UpdateRect>& GetQueue() const { return queue; }
    int GetLayerCount() const { return static_cast<int>(layers.size()); }
    Widget* GetLayer(int index) const;

protected:
    int x = 0;
    int y = 0;
    int w;
    int h;

private:
    // Screen rectangle of a layer widget: its own rectangle plus the position
    // of the dialog that holds it.
    struct ScreenRect {
        int x1, y1, x2, y2;
    };
    static ScreenRect LayerRect(const Widget* layer);
    void QueueAroundLayer(int x1, int y1, int x2, int y2, int type, int length, const ScreenRect& layer);
    // One animation step of a rectangle. A type without steps, or a fade
    // whose temporary bitmap cannot be made, leaves its step count as it was.
    void Step(UpdateRect& r);
    // False when the step could not be taken.
    bool StepFade(UpdateRect& r);
    void StepBlinds(const UpdateRect& r, int q, bool horizontal);
    // Colour-keyed copy of a buffer area to the screen at the layer position
    // plus (dx, dy), kept inside the rectangle r.
    void Copy(const UpdateRect& r, int sx, int sy, int cw, int ch, int dx, int dy);
    void CopyInPlace(const UpdateRect& r, int sx, int sy, int cw, int ch) { Copy(r, sx, sy, cw, ch, sx, sy); }

    std::list<UpdateRect> queue;
    std::vector<Widget*> layers;  // newest first
    bool bufferActive = false;
    BitmapPtr buffer;
};
