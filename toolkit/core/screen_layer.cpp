#include "toolkit/core/screen_layer.h"

#include "toolkit/core/dialog.h"
#include "toolkit/runtime/error.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <algorithm>

namespace {

// Layer rectangles are compared only while all their coordinates lie
// strictly inside this range (KEEP and beyond never overlap anything).
constexpr int kCoordinateLimit = 32768;

// The blinds reveal every fourth line or column per step.
constexpr int kBlindsPeriod = 4;

// Fade opacity at full strength, and the most the blenders take.
constexpr int kFullAlpha = 256;
constexpr int kMaxAlpha = 255;

// Corners of a rectangle that lie inside a layer above it.
enum Corner { CORNER_TOP_LEFT = 1, CORNER_TOP_RIGHT = 2, CORNER_BOTTOM_LEFT = 4, CORNER_BOTTOM_RIGHT = 8 };
constexpr int kAllCorners = CORNER_TOP_LEFT | CORNER_TOP_RIGHT | CORNER_BOTTOM_LEFT | CORNER_BOTTOM_RIGHT;

bool InLimits(int v)
{
    return v > -kCoordinateLimit && v < kCoordinateLimit;
}

Dialog* AsDialog(Widget* layer)
{
    return dynamic_cast<Dialog*>(layer);
}

// Holds the screen for one batch of copies, with the mouse pointer out of the
// way. The pointer is put away before the screen is acquired and back after
// it is released: on X11 the pointer is drawn from the timer thread, which
// waits for the screen lock, while hiding it waits for the timer lock, so
// doing it the other way round can deadlock.
class ScreenBatch {
public:
    enum class Pointer { Scare, Hide };
    explicit ScreenBatch(Pointer how) : how_(how)
    {
        if (pointerShown) {
            if (how_ == Pointer::Scare)
                scare_mouse();
            else
                show_mouse(nullptr);
        }
        acquire_screen();
    }
    ~ScreenBatch()
    {
        release_screen();
        if (pointerShown) {
            if (how_ == Pointer::Scare)
                unscare_mouse();
            else
                show_mouse(screen);
        }
    }
    ScreenBatch(const ScreenBatch&) = delete;
    ScreenBatch& operator=(const ScreenBatch&) = delete;

private:
    Pointer how_;
};

}  // namespace

ScreenLayer::ScreenLayer() : w(SCREEN_W), h(SCREEN_H) {}

ScreenLayer::~ScreenLayer() = default;

bool ScreenLayer::HasLayer(Widget* p)
{
    return std::find(layers.begin(), layers.end(), p) != layers.end();
}

Widget* ScreenLayer::GetLayer(int index) const
{
    if (index < 0 || index >= GetLayerCount()) return nullptr;
    return layers[index];
}

ScreenLayer::ScreenRect ScreenLayer::LayerRect(const Widget* layer)
{
    const Dialog* parent = layer->GetParent();
    const int px = parent ? parent->GetX() : 0;
    const int py = parent ? parent->GetY() : 0;
    return {layer->GetX() + px, layer->GetY() + py, layer->GetX2() + px, layer->GetY2() + py};
}

bool ScreenLayer::IsUncovered(int x1, int y1, int x2, int y2, int* index)
{
    *index = -1;
    const ScreenRect r{x1 + x, y1 + y, x2 + x, y2 + y};
    for (int i = 0; i < GetLayerCount(); ++i) {
        const ScreenRect l = LayerRect(layers[i]);
        const bool comparable = InLimits(r.x1) && InLimits(r.y1) && InLimits(r.x2) && InLimits(r.y2) &&
                                InLimits(l.x1) && InLimits(l.y1) && InLimits(l.x2) && InLimits(l.y2);
        if (comparable && l.x1 < r.x2 && l.y1 < r.y2 && l.x2 > r.x1 && l.y2 > r.y1) {
            *index = i;
            return false;
        }
    }
    return true;
}

void ScreenLayer::StepLayersAbove()
{
    const std::vector<Widget*> above = layers;
    for (Widget* layer : above)
        if (Dialog* d = AsDialog(layer)) d->StepUpdate();
}

void ScreenLayer::FlushLayersAbove()
{
    const std::vector<Widget*> above = layers;
    for (Widget* layer : above)
        if (Dialog* d = AsDialog(layer)) d->Flush();
}

void ScreenLayer::StepUpdate()
{
    if (!bufferActive || queue.empty()) return;
    ScreenBatch batch(ScreenBatch::Pointer::Hide);
    for (auto it = queue.begin(); it != queue.end();) {
        Step(*it);
        if (it->step >= it->length)
            it = queue.erase(it);
        else
            ++it;
    }
}

void ScreenLayer::Flush()
{
    FlushLayersAbove();
    if (!bufferActive || queue.empty()) return;
    ScreenBatch batch(ScreenBatch::Pointer::Scare);
    while (!queue.empty()) {
        const UpdateRect& r = queue.front();
        CopyInPlace(r, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
        queue.pop_front();
    }
}

void ScreenLayer::DiscardRects()
{
    if (bufferActive) queue.clear();
}

void ScreenLayer::QueueRect(const UpdateRect& r)
{
    QueueRect(r.x1, r.y1, r.x2, r.y2, REVEAL_IMMEDIATE, 1, false);
}

void ScreenLayer::QueueRect(int x1, int y1, int x2, int y2, int type, int length, bool noClip)
{
    if (!bufferActive) return;
    int index = -1;
    if (!noClip && !IsUncovered(x1, y1, x2, y2, &index)) {
        ScreenRect l = LayerRect(layers[index]);
        l = {l.x1 - x, l.y1 - y, l.x2 - x, l.y2 - y};
        QueueAroundLayer(x1, y1, x2, y2, type, length, l);
        return;
    }
    UpdateRect r;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    // Every animated type divides by the length: fewer than one step is one.
    r.length = std::max(1, length);
    r.step = 0;
    r.type = type;
    queue.push_back(r);
}

// Queues the parts of the rectangle around a layer that overlaps it, by
// which of its corners lie under the layer (edges included). A part that
// still overlaps a layer is split again when it is queued.
void ScreenLayer::QueueAroundLayer(int x1, int y1, int x2, int y2, int type, int length, const ScreenRect& l)
{
    auto inside = [&l](int px, int py) { return px >= l.x1 && px <= l.x2 && py >= l.y1 && py <= l.y2; };
    int corners = 0;
    if (inside(x1, y1)) corners |= CORNER_TOP_LEFT;
    if (inside(x2, y1)) corners |= CORNER_TOP_RIGHT;
    if (inside(x1, y2)) corners |= CORNER_BOTTOM_LEFT;
    if (inside(x2, y2)) corners |= CORNER_BOTTOM_RIGHT;
    auto part = [&](int px1, int py1, int px2, int py2) { QueueRect(px1, py1, px2, py2, type, length, false); };
    switch (corners) {
    case 0: {
        // The layer crosses the rectangle: split it into quadrants.
        const int cx = (x1 + x2) >> 1;
        const int cy = (y1 + y2) >> 1;
        part(x1, y1, cx, cy);
        part(cx, y1, x2, cy);
        part(x1, cy, cx, y2);
        part(cx, cy, x2, y2);
        break;
    }
    case CORNER_TOP_LEFT:
        part(l.x2, y1, x2, y2);
        part(x1, l.y2, l.x2, y2);
        break;
    case CORNER_TOP_RIGHT:
        part(x1, y1, l.x1, y2);
        part(l.x1, l.y1, x2, y2);
        break;
    case CORNER_TOP_LEFT | CORNER_TOP_RIGHT: part(x1, l.y2, x2, y2); break;
    case CORNER_BOTTOM_LEFT:
        part(x1, y1, x2, l.y1);
        part(l.x1, l.y1, x2, y2);
        break;
    case CORNER_TOP_LEFT | CORNER_BOTTOM_LEFT: part(l.x2, y1, x2, y2); break;
    case CORNER_BOTTOM_RIGHT:
        part(x1, y1, l.x1, y2);
        part(l.x1, y1, x2, l.y1);
        break;
    case CORNER_TOP_RIGHT | CORNER_BOTTOM_RIGHT: part(x1, y1, l.x1, y2); break;
    case CORNER_BOTTOM_LEFT | CORNER_BOTTOM_RIGHT: part(x1, y1, x2, l.y1); break;
    case kAllCorners:  // fully covered
    default: break;
    }
}

void ScreenLayer::RemoveLayer(Widget* p)
{
    const std::vector<Widget*> above = layers;
    for (Widget* layer : above)
        if (Dialog* d = AsDialog(layer); d && d != this) d->RemoveLayer(p);
    layers.erase(std::remove(layers.begin(), layers.end(), p), layers.end());
}

void ScreenLayer::AddLayer(Widget* p)
{
    if (HasLayer(p)) return;
    const std::vector<Widget*> above = layers;
    for (Widget* layer : above)
        if (Dialog* d = AsDialog(layer); d && d != this) d->AddLayer(p);
    layers.insert(layers.begin(), p);
}

void ScreenLayer::ClearLayers()
{
    layers.clear();
}

void ScreenLayer::RedrawLayers(int, int, int, int, Widget* except)
{
    const std::vector<Widget*> above = layers;
    for (Widget* layer : above)
        if (layer != except) layer->MsgDraw();
}

void ScreenLayer::SetX(int newX)
{
    x = newX;
}
void ScreenLayer::SetY(int newY)
{
    y = newY;
}
void ScreenLayer::SetW(int newW)
{
    w = newW;
}
void ScreenLayer::SetH(int newH)
{
    h = newH;
}

void ScreenLayer::SetPos(int newX, int newY)
{
    SetX(newX);
    SetY(newY);
}

void ScreenLayer::SetSize(int newW, int newH)
{
    SetW(newW);
    SetH(newH);
}

void ScreenLayer::SetRect(int newX, int newY, int newW, int newH)
{
    SetPos(newX, newY);
    SetSize(newW, newH);
}

void ScreenLayer::MakeBuffer()
{
    if (buffer) return;
    const int bw = std::max(1, w);
    const int bh = std::max(1, h);
    buffer.reset(Checked(hardwareBitmaps ? create_video_bitmap(bw, bh) : create_bitmap(bw, bh)));
    clear_to_color(buffer.get(), TransparentColor());
}

void ScreenLayer::DestroyBuffer()
{
    bufferActive = false;
    buffer.reset();
}

void ScreenLayer::Copy(const UpdateRect& r, int sx, int sy, int cw, int ch, int dx, int dy)
{
    // A step never writes outside its own rectangle: only that area was
    // checked against the layers above.
    if (dx < r.x1) {
        cw -= r.x1 - dx;
        sx += r.x1 - dx;
        dx = r.x1;
    }
    if (dy < r.y1) {
        ch -= r.y1 - dy;
        sy += r.y1 - dy;
        dy = r.y1;
    }
    cw = std::min(cw, r.x2 - dx);
    ch = std::min(ch, r.y2 - dy);
    if (cw <= 0 || ch <= 0) return;
    masked_blit(buffer.get(), screen, sx, sy, x + dx, y + dy, cw, ch);
}

bool ScreenLayer::StepFade(UpdateRect& r)
{
    const int L = r.length;
    const int k = r.step + 1;
    // Allegro's blenders take an opacity of at most 255, which is already
    // the whole sprite; 256 overflows the 24- and 32-bit blenders.
    const int alpha = std::min(kMaxAlpha, (k * kFullAlpha) * k / (L * L));
    // An 8-bit screen blends through a colour map; without one there is
    // nothing to fade with: the rectangle appears whole on its last step.
    if (bitmap_color_depth(buffer.get()) == 8 && !color_map) {
        if (k >= L) CopyInPlace(r, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
        return true;
    }
    // Only the part inside the buffer has pixels to blend.
    const int x1 = std::max(r.x1, 0);
    const int y1 = std::max(r.y1, 0);
    const int x2 = std::min(r.x2, buffer->w);
    const int y2 = std::min(r.y2, buffer->h);
    if (x2 <= x1 || y2 <= y1) return true;
    BitmapPtr blend(create_bitmap(x2 - x1, y2 - y1));
    BitmapPtr source(create_sub_bitmap(buffer.get(), x1, y1, x2 - x1, y2 - y1));
    // Without the temporary bitmaps this step is skipped and tried again at
    // the next tick; Flush still shows the rectangle whole.
    if (!blend || !source) return false;
    blit(screen, blend.get(), x + x1, y + y1, 0, 0, x2 - x1, y2 - y1);
    set_trans_blender(0, 0, 0, alpha);
    draw_trans_sprite(blend.get(), source.get(), 0, 0);
    blit(blend.get(), screen, 0, 0, x + x1, y + y1, x2 - x1, y2 - y1);
    return true;
}

void ScreenLayer::StepBlinds(const UpdateRect& r, int q, bool horizontal)
{
    const int extent = horizontal ? r.y2 - r.y1 : r.x2 - r.x1;
    int j = 0;
    do {
        const int offset = q + kBlindsPeriod * j;
        if (horizontal)
            CopyInPlace(r, r.x1, r.y1 + offset, r.x2 - r.x1, 1);
        else
            CopyInPlace(r, r.x1 + offset, r.y1, 1, r.y2 - r.y1);
        ++j;
    } while (kBlindsPeriod * j < extent - q);
    // The line offsets of the steps need not cover every line of a period
    // (with a length of 1, 2 or 4 some lines are never among them): the last
    // step shows the rectangle whole.
    if (r.step + 1 >= r.length) CopyInPlace(r, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
}

void ScreenLayer::Step(UpdateRect& r)
{
    const int x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
    const int W = x2 - x1;
    const int H = y2 - y1;
    const int hx = W >> 1;
    const int hy = H >> 1;
    const int L = r.length;
    const int s = r.step;
    const int k = s + 1;
    const int rest = L - s - 1;  // steps still to come after this one
    switch (r.type) {
    case REVEAL_IMMEDIATE:
        CopyInPlace(r, x1, y1, W, H);
        r.step = L;
        return;
    case REVEAL_FADE:
        if (!StepFade(r)) return;
        break;
    case REVEAL_SLIDE_FROM_TOP: {
        const int a = y1 + rest * H / L;
        Copy(r, x1, a, W, y2 - a, x1, y1);
        break;
    }
    case REVEAL_SLIDE_FROM_BOTTOM: {
        const int b = rest * H / L;
        Copy(r, x1, y1, W, H - b, x1, y1 + b);
        break;
    }
    case REVEAL_SLIDE_FROM_RIGHT: {
        const int b = rest * W / L;
        Copy(r, x1, y1, W - b, H, x1 + b, y1);
        break;
    }
    case REVEAL_SLIDE_FROM_LEFT: {
        const int a = x1 + rest * W / L;
        Copy(r, a, y1, x2 - a, H, x1, y1);
        break;
    }
    case REVEAL_WIPE_DOWN: CopyInPlace(r, x1, y1, W, k * H / L); break;
    case REVEAL_WIPE_UP: {
        const int a = y1 + rest * H / L;
        CopyInPlace(r, x1, a, W, y2 - a);
        break;
    }
    case REVEAL_WIPE_LEFT: {
        const int a = x1 + rest * W / L;
        CopyInPlace(r, a, y1, x2 - a, H);
        break;
    }
    case REVEAL_WIPE_RIGHT: CopyInPlace(r, x1, y1, k * W / L, H); break;
    case REVEAL_BLINDS_H: StepBlinds(r, (kBlindsPeriod * s + kBlindsPeriod) / L, true); break;
    case REVEAL_BLINDS_H_REVERSE: StepBlinds(r, (kBlindsPeriod * (L - s) + kBlindsPeriod) / L, true); break;
    case REVEAL_BLINDS_V_REVERSE: StepBlinds(r, (kBlindsPeriod * (L - s) + kBlindsPeriod) / L, false); break;
    case REVEAL_BLINDS_V: StepBlinds(r, (kBlindsPeriod * s + kBlindsPeriod) / L, false); break;
    case REVEAL_OPEN_H_CENTRE: {
        const int g = k * hy / L;
        Copy(r, x1, y1, W, g, x1, y1 + hy - g);
        const int a = y1 + hy + rest * hy / L;
        Copy(r, x1, a, W, y2 - a, x1, y1 + hy);
        break;
    }
    case REVEAL_OPEN_V_CENTRE: {
        const int g = k * hx / L;
        Copy(r, x1, y1, g, H, x1 + hx - g, y1);
        const int a = x1 + hx + rest * hx / L;
        Copy(r, a, y1, x2 - a, H, x1 + hx, y1);
        break;
    }
    case REVEAL_OPEN_CENTRE: {
        const int gx = k * hx / L;
        const int gy = k * hy / L;
        const int ax = x1 + hx + rest * hx / L;
        const int ay = y1 + hy + rest * hy / L;
        Copy(r, x1, y1, gx, gy, x1 + hx - gx, y1 + hy - gy);
        Copy(r, x1, ay, gx, y2 - ay, x1 + hx - gx, y1 + hy);
        Copy(r, ax, y1, x2 - ax, gy, x1 + hx, y1 + hy - gy);
        Copy(r, ax, ay, x2 - ax, y2 - ay, x1 + hx, y1 + hy);
        break;
    }
    case REVEAL_BAND_H_CENTRE: {
        const int d = rest * hy / L;
        CopyInPlace(r, x1, y1 + d, W, H - 2 * d);
        break;
    }
    case REVEAL_BAND_V_CENTRE: {
        const int d = rest * hx / L;
        CopyInPlace(r, x1 + d, y1, W - 2 * d, H);
        break;
    }
    case REVEAL_BOX_CENTRE: {
        const int dx = rest * hx / L;
        const int dy = rest * hy / L;
        CopyInPlace(r, x1 + dx, y1 + dy, W - 2 * dx, H - 2 * dy);
        break;
    }
    case REVEAL_CLOSE_H_HALVES: {
        const int a = y1 + rest * hy / L;
        Copy(r, x1, a, W, ((y1 + y2) >> 1) - a, x1, y1);
        const int m = y1 + hy;
        const int b = rest * hy / L;
        Copy(r, x1, m, W, y2 - m - b, x1, m + b);
        break;
    }
    case REVEAL_CLOSE_V_HALVES: {
        const int a = x1 + rest * hx / L;
        Copy(r, a, y1, ((x1 + x2) >> 1) - a, H, x1, y1);
        const int m = x1 + hx;
        const int b = rest * hx / L;
        Copy(r, m, y1, x2 - m - b, H, m + b, y1);
        break;
    }
    case REVEAL_CLOSE_QUADRANTS: {
        const int ax = x1 + rest * hx / L;
        const int ay = y1 + rest * hy / L;
        const int mx = x1 + hx;
        const int my = y1 + hy;
        const int bx = rest * hx / L;
        const int by = rest * hy / L;
        const int cx = (x1 + x2) >> 1;
        const int cy = (y1 + y2) >> 1;
        Copy(r, ax, ay, cx - ax, cy - ay, x1, y1);
        Copy(r, ax, my, cx - ax, y2 - my - by, x1, my + by);
        Copy(r, mx, ay, x2 - mx - bx, cy - ay, mx + bx, y1);
        Copy(r, mx, my, x2 - mx - bx, y2 - my - by, mx + bx, my + by);
        break;
    }
    case REVEAL_BANDS_TOP_BOTTOM:
    case REVEAL_BANDS_LEFT_RIGHT:
    case REVEAL_BANDS_ALL_EDGES:
        if (r.type != REVEAL_BANDS_LEFT_RIGHT) {
            CopyInPlace(r, x1, y1, W, k * hy / L);
            const int a = y1 + hy + rest * hy / L;
            CopyInPlace(r, x1, a, W, y2 - a);
        }
        if (r.type != REVEAL_BANDS_TOP_BOTTOM) {
            CopyInPlace(r, x1, y1, k * hx / L, H);
            const int a = x1 + hx + rest * hx / L;
            CopyInPlace(r, a, y1, x2 - a, H);
        }
        break;
    case REVEAL_CORNERS: {
        const int g = k * hx / L;
        const int e = k * hy / L;
        const int ax = x1 + hx + rest * hx / L;
        const int ay = y1 + hy + rest * hy / L;
        CopyInPlace(r, x1, y1, g, e);
        CopyInPlace(r, x1, ay, g, y2 - ay);
        CopyInPlace(r, ax, y1, x2 - ax, e);
        CopyInPlace(r, ax, ay, x2 - ax, y2 - ay);
        break;
    }
    default:
        // No such animation: the rectangle waits for Flush or DiscardRects.
        return;
    }
    r.step = k;
}
