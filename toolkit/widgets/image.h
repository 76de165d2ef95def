#pragma once

#include "toolkit/core/widget.h"
#include "toolkit/runtime/ownership.h"

#include <allegro.h>

// A picture shown at its own size: a bitmap the application lends, a picture
// file the image loads and owns, or a skin bitmap. It takes no focus and
// sends nothing. A skin bitmap is looked up again each time the image is
// drawn, so a reloaded skin never leaves it holding a destroyed picture.
class Image : public Widget {
public:
    Image();
    explicit Image(BITMAP* bitmap);
    explicit Image(const char* fileName);
    explicit Image(int skinIndex);

    void MsgDraw() override;

    // The order of the virtual operations below continues the widget's slots.
    // Width and height become the picture's; 0 x 0 without one.
    virtual void FitToPicture();
    // Shows a bitmap the caller keeps (not owned), and fits to it.
    virtual void SetPicture(BITMAP* bitmap);
    // Loads and owns a picture file, and fits to it. A missing file changes
    // nothing; a file that does not load leaves the image without a picture.
    virtual void LoadPicture(const char* fileName);
    // Pixels of the transparent colour are skipped when the picture is copied.
    virtual void SetTransparent(bool flag);
    using Widget::Setup;
    // The widget's Setup, then SetPicture, LoadPicture, or the skin bitmap of
    // an index (taken up when the image is drawn; the size stays as given).
    virtual void Setup(int x, int y, int w, int h, int key, int flags, BITMAP* bitmap);
    virtual void Setup(int x, int y, int w, int h, int key, int flags, const char* fileName);
    virtual void Setup(int x, int y, int w, int h, int key, int flags, int index);
    // Shows the skin bitmap of an index, and fits to it.
    virtual void UseSkinBitmap(int index);

    // The picture drawn now: the skin bitmap of the image's index when it has
    // one, else its own or lent picture; null for none.
    BITMAP* GetPicture();
    bool OwnsPicture() const { return picture.Owns(); }
    bool IsTransparent() const { return transparent != 0; }

protected:
    // Copies the top-left w x h pixels of a picture to (x, y) of the canvas,
    // skipping transparent pixels when the image is transparent.
    void CopyPicture(BITMAP* source, BITMAP* canvas, int sx, int sy, int x, int y, int w, int h);
    // Lets go of the picture (destroying one the image owns).
    void DropPicture();

    MaybeOwned<BITMAP, BitmapPtr::deleter_type> picture;
    unsigned char transparent = 0;
};

// Layouts of a wallpaper's picture over its dialog (W x H).
enum WallpaperStyle {
    WALLPAPER_CENTRED = 0,     // back colour, the picture in the middle
    WALLPAPER_TOP_LEFT = 1,    // back colour, the picture at the top-left corner
    WALLPAPER_STRETCHED = 2,   // the picture stretched to W x H
    WALLPAPER_TILED = 3,       // the picture repeated from (0, 0)
    WALLPAPER_NINE_PATCH = 4,  // the picture as one skin cell: corners fixed, edges and centre tiled
    WALLPAPER_STYLE_COUNT
};

// The background of a dialog: covers the whole dialog with the skin's
// CLEAR_BACK picture in the skin's wallpaper style, or with the back colour
// when the skin has no such picture. Add it first, so the other widgets lie
// on top of it; when it repaints, they are redrawn over it.
//
// The picture always comes from the skin: one set with SetPicture or
// LoadPicture gives way to CLEAR_BACK when the skin is applied again.
class Wallpaper : public Image {
public:
    // Covers the screen until it is drawn in a dialog.
    Wallpaper();

    void MsgDraw() override;
    using Image::Setup;
    // The widget's Setup, then SetStyle (in place of the image's index form).
    void Setup(int x, int y, int w, int h, int key, int flags, int newStyle) override;

    // The order of the virtual operations below continues the image's.
    // A style outside 0..4 paints nothing.
    virtual void SetStyle(int newStyle);
    virtual int GetStyle();

protected:
    int style = WALLPAPER_TILED;

    // CLEAR_BACK, its tile sizes and the skin's wallpaper style.
    void ApplySkin() override;

private:
    // The back colour of the skin.
    int BackColor();
    void PaintStyle(BITMAP* canvas, BITMAP* source, int w, int h);
};

// Fills (0, 0, w, h) of a bitmap with copies of a picture laid side by side
// from the top-left corner, the last column and row cut by the edge;
// transparent pixels of the picture are skipped when masked is set.
void TilePicture(BITMAP* source, BITMAP* dest, int w, int h, bool masked);
