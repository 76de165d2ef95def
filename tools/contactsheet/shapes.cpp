/*
 * Draws the shape-control part of a contact sheet, two columns side by side: each control in the
 * given skin on the left and in the built-in look on the right, captioned, then the wallpaper in
 * every style beneath. Each picture is a Canvas, a dialog that never runs, whose widgets draw into
 * its back buffer when it is redrawn. The buffer is then blitted onto the sheet. Widgets take the
 * toolkit's global skin when they are constructed, so SkinForNewWidgets swaps that skin in before
 * any of them are made and puts the old one back at the end of the call.
 */
#include "shapes.h"

#include "toolkit/core/dialog.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/font.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/image.h"
#include "toolkit/widgets/panel.h"
#include "toolkit/widgets/slider.h"

#include <memory>
#include <vector>

namespace contactsheet {

namespace {

constexpr int kBandWidth = 640;
// Tall enough for the lowest widgets: the vertical controls at y 100 with height 116 end at 216,
// leaving room for the raised panel's 8-pixel inset.
constexpr int kBandHeight = 236;
constexpr int kGap = 24;
constexpr int kStyleWidth = 116;
constexpr int kStyleHeight = 72;
// Five strips of 116 with gaps of 15 span exactly 4 * 131 + 116 = 640, the band's width.
constexpr int kStyleGap = 15;
constexpr int kCaptionGap = 4;
// Indexed by wallpaper style, so its order must follow the style numbers.
const char* const kStyleNames[WALLPAPER_STYLE_COUNT] = {"centred", "top left", "stretched", "tiled", "one cell"};

// Widgets take the toolkit's skin when they are made: this one, for a while.
class SkinForNewWidgets {
public:
    // The previous skin is kept so that the destructor restores it, even when guards nest. Copying
    // is deleted so that only one object restores it.
    explicit SkinForNewWidgets(Skin& skin) : old_(theSkin) { theSkin = &skin; }
    ~SkinForNewWidgets() { theSkin = old_; }
    SkinForNewWidgets(const SkinForNewWidgets&) = delete;
    SkinForNewWidgets& operator=(const SkinForNewWidgets&) = delete;

private:
    Skin* old_;
};

// A dialog of the given size with a back buffer, not running: the widgets
// added to it draw into the buffer when it is redrawn.
class Canvas {
public:
    // widgets is the dialog's slot count, which must cover every Add.
    Canvas(int w, int h, int widgets) : dialog(widgets)
    {
        dialog.SetSize(w, h);
        dialog.MakeBuffer();
        dialog.SetBufferActive(true);
    }
    template <class W, class... Args>
    W& Add(int x, int y, int w, int h, Args... args)
    {
        widgets.push_back(std::make_unique<W>(args...));
        // back() holds the W just made, so the cast hands it back in its own type for calls such
        // as SetFlag.
        W& widget = static_cast<W&>(*widgets.back());
        dialog.Add(&widget, x, y, w, h);
        return widget;
    }
    // Draws every widget in order and copies the buffer to the sheet.
    void CopyTo(BITMAP* sheet, int x, int y)
    {
        dialog.RedrawAll();
        // The dialog never runs, so the rectangles the redraw marked are dropped rather than left
        // pending.
        dialog.DiscardRects();
        blit(dialog.GetBuffer(), sheet, 0, 0, x, y, dialog.GetW(), dialog.GetH());
    }

    Dialog dialog;

private:
    // Go before the dialog, leaving its slots without an owner.
    std::vector<std::unique_ptr<Widget>> widgets;
};

// Wallpaper, raised panel and the oriented controls in their states.
void DrawControlsBand(BITMAP* sheet, int x, int y, Skin& skin)
{
    const SkinForNewWidgets use(skin);
    // 32 slots for the 19 widgets added below.
    Canvas canvas(kBandWidth, kBandHeight, 32);
    canvas.Add<Wallpaper>(0, 0, kBandWidth, kBandHeight);
    canvas.Add<RaisedPanel>(8, 8, kBandWidth - 16, kBandHeight - 16);
    canvas.Add<Panel>(24, 24, 180, 60, SKIN_PANEL_SUNKEN);
    canvas.Add<Panel>(220, 24, 180, 60, SKIN_PANEL_GROOVE);
    canvas.Add<Panel>(416, 24, 180, 60, SKIN_PANEL_RIDGE);
    canvas.Add<Separator>(24, 96, 380, 2, ORIENTATION_HORIZONTAL);
    canvas.Add<Separator>(416, 96, 2, 120, ORIENTATION_VERTICAL);
    const int percents[] = {0, 35, 70, 100};
    // Bars at x 24, 120, 216 and 312, each 88 wide, showing 0, 35, 70 and 100 percent.
    for (int i = 0; i < 4; ++i) canvas.Add<ProgressBar>(24 + i * 96, 108, 88, 18, percents[i], ORIENTATION_HORIZONTAL);
    canvas.Add<ProgressBar>(432, 100, 18, 116, 60, ORIENTATION_VERTICAL);
    // The four slider states: normal, focused, disabled, dragged.
    const int flags[] = {0, D_GOTFOCUS, D_DISABLED, D_SELECTED};
    for (int i = 0; i < 4; ++i) {
        Slider& slider =
            canvas.Add<Slider>(24 + i * 96, 140 + (i % 2) * 30, 88, 22, 3, 10, 3 + i * 2, ORIENTATION_HORIZONTAL);
        slider.SetFlag(flags[i]);
    }
    canvas.Add<Slider>(464, 100, 22, 116, 0, 100, 30, ORIENTATION_VERTICAL).SetFlag(D_GOTFOCUS);
    // KEEP lets the image take its picture's size. Transparency lets the wallpaper show through.
    canvas.Add<Image>(504, 100, KEEP, KEEP, SKIN_CHECKBOX).SetTransparent(true);
    canvas.Add<Image>(546, 100, KEEP, KEEP, SKIN_RADIO).SetTransparent(true);
    canvas.CopyTo(sheet, x, y);
}

// The wallpaper in each of its five styles, on small dialogs.
int DrawWallpaperStyles(BITMAP* sheet, int x, int y, Skin& skin, const Font& labels, int ink)
{
    const SkinForNewWidgets use(skin);
    for (int style = 0; style < WALLPAPER_STYLE_COUNT; ++style) {
        // Style 2 starts at x + 262.
        const int sx = x + style * (kStyleWidth + kStyleGap);
        DrawHotkeyText(sheet, &labels, kStyleNames[style], sx, y, ink, -1, -1, false);
        Canvas canvas(kStyleWidth, kStyleHeight, 2);
        canvas.Add<Wallpaper>(0, 0, kStyleWidth, kStyleHeight).SetStyle(style);
        canvas.CopyTo(sheet, sx, y + labels.TextHeight() + kCaptionGap);
    }
    // The height of one row: its caption and its picture.
    return labels.TextHeight() + kCaptionGap + kStyleHeight;
}

}  // namespace

int DrawShapeControls(BITMAP* sheet, int x, int y, Skin& skin, Skin& builtin, const Font& labels)
{
    const int ink = makecol(40, 48, 56);
    // The built-in column starts 664 pixels to the right.
    const int second = x + kBandWidth + kGap;
    DrawHotkeyText(sheet, &labels, "separators, progress bars, sliders, panels and images in this skin", x, y, ink, -1,
                   -1, false);
    DrawHotkeyText(sheet, &labels, "and in the built-in look", second, y, ink, -1, -1, false);
    int height = labels.TextHeight() + kCaptionGap;
    DrawControlsBand(sheet, x, y + height, skin);
    DrawControlsBand(sheet, second, y + height, builtin);
    height += kBandHeight + kGap / 2;
    DrawHotkeyText(sheet, &labels, "the wallpaper's five styles in this skin", x, y + height, ink, -1, -1, false);
    DrawHotkeyText(sheet, &labels, "and in the built-in look", second, y + height, ink, -1, -1, false);
    height += labels.TextHeight() + kCaptionGap;
    // The return value is ignored because both calls use the same height, which the next line adds
    // once.
    DrawWallpaperStyles(sheet, x, y + height, skin, labels, ink);
    height += DrawWallpaperStyles(sheet, second, y + height, builtin, labels, ink);
    return height;
}

}  // namespace contactsheet
