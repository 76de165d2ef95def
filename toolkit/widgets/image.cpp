/*
 * Copies and tiles pictures, and builds the picture widgets on that. TilePicture fills a canvas
 * from its top-left corner with repeats of a picture, choosing one copy per tile, copies that
 * double the filled area, or a doubled strip laid over each row with transparency. Image shows a
 * picture that is borrowed, loaded from a file, or taken again from the skin by bitmap index on
 * every GetPicture call, and redraws the widgets above it after copying. Wallpaper uses Image's
 * picture and copying to cover its whole dialog in one of several styles, filling with the skin's
 * back colour where the picture does not reach.
 */
#include "toolkit/widgets/image.h"

#include "toolkit/core/dialog.h"
#include "toolkit/core/screen_layer.h"
#include "toolkit/widgets/paint.h"

#include <algorithm>

namespace {

// Copy of a part of a picture, plain or skipping transparent pixels.
void CopyArea(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w, int h, bool masked)
{
    if (masked) {
        masked_blit(source, dest, sx, sy, dx, dy, w, h);
    } else {
        blit(source, dest, sx, sy, dx, dy, w, h);
    }
}

// One copy per tile.
void TileEach(BITMAP* source, BITMAP* dest, int w, int h, bool masked)
{
    // The last column and row are cut: w 100 with a 32-wide picture copies widths 32, 32, 32 and
    // 4.
    for (int y = 0; y < h; y += source->h)
        for (int x = 0; x < w; x += source->w)
            CopyArea(source, dest, 0, 0, x, y, std::min(source->w, w - x), std::min(source->h, h - y), masked);
}

// The picture once, then what is filled copied beside itself and below
// itself, doubling each time: a few large copies instead of one per tile.
// The copies read the destination back, so its clipping must let every
// tile through.
void TileByDoubling(BITMAP* source, BITMAP* dest, int w, int h)
{
    const int tileW = std::min(source->w, w);
    const int tileH = std::min(source->h, h);
    blit(source, dest, 0, 0, 0, 0, tileW, tileH);
    // w 100 with a 32-wide tile: one copy of 32 at x 32, then min(64, 36) at x 64, filling 100 in
    // two copies.
    for (int done = tileW; done < w; done *= 2) blit(dest, dest, 0, 0, done, 0, std::min(done, w - done), tileH);
    for (int done = tileH; done < h; done *= 2) blit(dest, dest, 0, 0, 0, done, w, std::min(done, h - done));
}

bool ClipLetsThrough(const BITMAP* dest, int w, int h)
{
    // Doubling reads back the area written so far, so the clip rectangle must cover all of 0..w
    // and 0..h.
    return dest->cl <= 0 && dest->ct <= 0 && dest->cr >= w && dest->cb >= h;
}

// A strip of tiles one picture high, laid over each row with transparency.
void TileMasked(BITMAP* source, BITMAP* dest, int w, int h)
{
    // The strip uses the canvas's colour depth so it can be copied onto it. If the strip cannot be
    // made, each tile is copied separately.
    const BitmapPtr strip(create_bitmap_ex(bitmap_color_depth(dest), w, source->h));
    if (!strip) {
        TileEach(source, dest, w, h, true);
        return;
    }
    // The plain copy keeps the picture's transparent pixels as they are, so the masked copy below
    // still skips them.
    TileByDoubling(source, strip.get(), w, source->h);
    for (int y = 0; y < h; y += source->h) masked_blit(strip.get(), dest, 0, 0, 0, y, w, std::min(source->h, h - y));
}

}  // namespace

void TilePicture(BITMAP* source, BITMAP* dest, int w, int h, bool masked)
{
    // Nothing is drawn without both bitmaps or for an empty picture, and the area is held to the
    // canvas's size.
    if (!source || !dest || source->w <= 0 || source->h <= 0) return;
    w = std::min(w, dest->w);
    h = std::min(h, dest->h);
    if (w <= 0 || h <= 0) return;
    if (masked) {
        TileMasked(source, dest, w, h);
    } else if (ClipLetsThrough(dest, w, h)) {
        TileByDoubling(source, dest, w, h);
    } else {
        TileEach(source, dest, w, h, false);
    }
}

// ---- Image -----------------------------------------------------------------

Image::Image() = default;

Image::Image(BITMAP* bitmap)
{
    Image::SetPicture(bitmap);
}

Image::Image(const char* fileName)
{
    Image::LoadPicture(fileName);
}

Image::Image(int skinIndex)
{
    Image::UseSkinBitmap(skinIndex);
}

BITMAP* Image::GetPicture()
{
    // A skin index is looked up on every call, so a new skin's bitmap replaces the old one.
    // Without a skin, there is no picture.
    if (GetBitmapIndex() >= 0) {
        Skin* skin = GetSkin();
        picture.Borrow(skin ? skin->GetBitmap(GetBitmapIndex()) : nullptr);
    }
    return picture;
}

void Image::DropPicture()
{
    picture.Clear();
}

void Image::FitToPicture()
{
    const BITMAP* shown = GetPicture();
    SetSize(shown ? shown->w : 0, shown ? shown->h : 0);
}

void Image::SetPicture(BITMAP* bitmap)
{
    // The skin index becomes -1 so GetPicture will not replace the program's bitmap with a skin
    // bitmap.
    DropPicture();
    SetBitmap(-1);
    picture.Borrow(bitmap);
    FitToPicture();
}

void Image::LoadPicture(const char* fileName)
{
    // A missing file keeps the current picture and skin index.
    if (!FileExists(fileName)) return;
    DropPicture();
    picture.Own(LoadPictureFile(fileName));
    // The index is cleared so the loaded picture is not swapped for a skin bitmap.
    SetBitmap(-1);
    FitToPicture();
}

void Image::SetTransparent(bool flag)
{
    transparent = flag;
    MarkDirty();
}

void Image::Setup(int x, int y, int w, int h, int key, int flags, BITMAP* bitmap)
{
    Widget::Setup(x, y, w, h, key, flags);
    SetPicture(bitmap);
}

void Image::Setup(int x, int y, int w, int h, int key, int flags, const char* fileName)
{
    Widget::Setup(x, y, w, h, key, flags);
    LoadPicture(fileName);
}

void Image::Setup(int x, int y, int w, int h, int key, int flags, int index)
{
    Widget::Setup(x, y, w, h, key, flags);
    // Keeps the size passed in; UseSkinBitmap instead resizes to the picture.
    DropPicture();
    SetBitmap(index);
}

void Image::UseSkinBitmap(int index)
{
    DropPicture();
    SetBitmap(index);
    FitToPicture();
}

void Image::CopyPicture(BITMAP* source, BITMAP* canvas, int sx, int sy, int x, int y, int w, int h)
{
    // With transparency, pixels of the mask colour are skipped.
    CopyArea(source, canvas, sx, sy, x, y, w, h, transparent);
}

void Image::MsgDraw()
{
    BITMAP* canvas = GetCanvas();
    if (!canvas) return;
    BITMAP* shown = GetPicture();
    if (!shown) return;
    CopyPicture(shown, canvas, 0, 0, GetX(), GetY(), GetW(), GetH());
    ShowSelf(REVEAL_IMMEDIATE, 1);
    // The copy painted over any widget lying above the image, so those widgets are drawn again.
    RedrawWidgetsAbove(*this, GetX(), GetY(), GetX2(), GetY2());
}

// ---- Wallpaper -------------------------------------------------------------

Wallpaper::Wallpaper()
{
    Place(0, 0, SCREEN_W, SCREEN_H, true);
    Wallpaper::ApplySkin();
}

void Wallpaper::ApplySkin()
{
    SetBitmap(SKIN_CLEAR_BACK);
    GetPicture();  // takes CLEAR_BACK up now, letting a picture of its own go
    Skin* skin = GetSkin();
    if (!skin) return;
    SetThickX(skin->thickX[SKIN_CLEAR_BACK]);
    SetThickY(skin->thickY[SKIN_CLEAR_BACK]);
    // Each skin change resets the style to the skin's, replacing one set by SetStyle.
    style = skin->wallpaperStyle;
}

void Wallpaper::Setup(int x, int y, int w, int h, int key, int flags, int newStyle)
{
    Widget::Setup(x, y, w, h, key, flags);
    SetStyle(newStyle);
}

void Wallpaper::SetStyle(int newStyle)
{
    style = newStyle;
    MarkDirty();
}

int Wallpaper::GetStyle()
{
    return style;
}

int Wallpaper::BackColor()
{
    const Skin* skin = GetSkin();
    // Black without a skin.
    return skin ? skin->back : makecol(0, 0, 0);
}

void Wallpaper::PaintStyle(BITMAP* canvas, BITMAP* source, int w, int h)
{
    switch (style) {
    case WALLPAPER_CENTRED:
        // For example, a picture 800 wide on a canvas 640 wide is placed at x = (-160) >> 1 = -80.
        rectfill(canvas, 0, 0, w - 1, h - 1, BackColor());
        // Halved by an arithmetic shift: a larger picture lies centred at
        // negative coordinates.
        CopyPicture(source, canvas, 0, 0, (w - source->w) >> 1, (h - source->h) >> 1, source->w, source->h);
        break;
    case WALLPAPER_TOP_LEFT:
        rectfill(canvas, 0, 0, w - 1, h - 1, BackColor());
        CopyPicture(source, canvas, 0, 0, 0, 0, source->w, source->h);
        break;
    // Stretching covers the whole area, so no back colour is filled first.
    case WALLPAPER_STRETCHED:
        if (transparent) {
            masked_stretch_blit(source, canvas, 0, 0, source->w, source->h, 0, 0, w, h);
        } else {
            stretch_blit(source, canvas, 0, 0, source->w, source->h, 0, 0, w, h);
        }
        break;
    case WALLPAPER_TILED: TilePicture(source, canvas, w, h, transparent); break;
    case WALLPAPER_NINE_PATCH:
        // The picture's border thickness comes from the skin's CLEAR_BACK sizes taken in
        // ApplySkin.
        PaintCell(source, canvas, 0, 0, 0, 0, w, h, 1, 1, GetThickX(), GetThickY(), transparent);
        break;
    // An unknown style paints nothing and leaves the canvas as it was.
    default: break;
    }
}

void Wallpaper::MsgDraw()
{
    BITMAP* canvas = GetCanvas();
    if (!canvas) return;
    // The wallpaper covers its whole dialog, whatever size that has now.
    const Dialog* parent = GetParent();
    const int w = parent->GetW();
    const int h = parent->GetH();
    // The size is taken again on every draw, so a resized dialog is fully covered.
    if (GetW() != w || GetH() != h) SetSize(w, h);
    if (w <= 0 || h <= 0) return;
    BITMAP* source = GetPicture();
    if (source) {
        PaintStyle(canvas, source, w, h);
    } else {
        // Without any picture, the back colour alone covers the dialog.
        rectfill(canvas, 0, 0, w - 1, h - 1, BackColor());
    }
    ShowRect(0, 0, w, h, REVEAL_IMMEDIATE, 1);
    RedrawWidgetsAbove(*this, 0, 0, w, h);
}
