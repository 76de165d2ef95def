// The passive controls: panels, images and the wallpaper, each against the
// pixels it must leave in its dialog's back buffer, and the widgets on top of
// a backdrop coming back after it repaints.
#include "support/allegro_env.h"
#include "support/recording_widget.h"
#include "support/skins.h"
#include "toolkit/core/dialog.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/image.h"
#include "toolkit/widgets/panel.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testenv::EventLog;
using testenv::RecordingDialog;
using testenv::RecordingWidget;
using testenv::SkinInPlace;

// A picture whose neighbouring pixels all differ (red counts columns, green
// rows, blue every 32 columns); never the transparent colour.
BitmapPtr Pattern(int w, int h)
{
    BitmapPtr picture(create_bitmap(w, h));
    // Red steps by 8 per column and repeats every 32 columns, green steps by 4 per row and repeats
    // every 64 rows, and blue rises by 8 with each block of 32 columns. Pixel (33, 2), for one,
    // gets makecol(8, 8, 8).
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) putpixel(picture.get(), x, y, makecol((x % 32) * 8, (y % 64) * 4, (x / 32) * 8));
    return picture;
}

// A dialog whose back buffer is there to paint into, filled with a ground
// colour, over a skin of the test's own (the built-in look unless changed).
class Backdrop : public ::testing::Test {
protected:
    // The buffer is made and switched on before it is cleared, and every widget in the tests
    // paints into it. Any pixel still reading kGround afterwards was left alone.
    Backdrop()
    {
        dialog.MakeBuffer();
        dialog.SetBufferActive(true);
        clear_to_color(Buffer(), kGround);
    }
    BITMAP* Buffer() const { return dialog.GetBuffer(); }
    int Pixel(int x, int y) const { return getpixel(Buffer(), x, y); }
    // Redraws what is dirty, in array order, as the loop's idle sweep does.
    void Sweep()
    {
        int obj = -1;
        dialog.DialogMessage(dialog.GetEntries(), MSG_IDLE, 0, &obj);
    }

    // Members are initialised before the constructor body runs, so the clear above already sees
    // this colour. The tests read it back as the sign that nothing was painted at a pixel.
    const int kGround = makecol(24, 48, 72);
    Skin skin;
    // Members are built in declaration order, so skin exists before inPlace takes its address and
    // outlives it, and the dialog comes last.
    SkinInPlace inPlace{&skin};
    EventLog log;
    // Shares log with the RecordingWidgets, so the tests can count the MSG_DRAW each widget
    // received.
    RecordingDialog dialog{8, log};
};

// ---- Panels ----------------------------------------------------------------

TEST_F(Backdrop, APanelTilesItsPictureWithTheRaisedPanelsTileSizes)
{
    // Each entry gets its own size so the reading shows its source. The sunken panel reports 3 and
    // 5 from the raised entry, not the 7 set for its own index.
    skin.thickX[SKIN_PANEL_RAISED] = 3;
    skin.thickY[SKIN_PANEL_RAISED] = 5;
    skin.thickX[SKIN_PANEL_SUNKEN] = 7;
    Panel sunken(SKIN_PANEL_SUNKEN);
    EXPECT_EQ(SKIN_PANEL_SUNKEN, sunken.GetBitmapIndex());
    EXPECT_EQ(3, sunken.GetThickX());
    EXPECT_EQ(5, sunken.GetThickY());
    RaisedPanel raised;
    EXPECT_EQ(SKIN_PANEL_RAISED, raised.GetBitmapIndex());
    // A skin given later brings its tile sizes.
    Skin other;
    other.thickX[SKIN_PANEL_RAISED] = 9;
    // The bitmap index stays sunken while the sizes are read again, this time from the other
    // skin's raised entry.
    sunken.SetSkin(&other);
    EXPECT_EQ(9, sunken.GetThickX());
    EXPECT_EQ(SKIN_PANEL_SUNKEN, sunken.GetBitmapIndex());
}

class PanelLook : public ::testing::TestWithParam<std::string> {};

// Every test of the suite runs once with a default-constructed Skin and once with the skin testenv
// loads.
INSTANTIATE_TEST_SUITE_P(Looks, PanelLook, ::testing::Values("builtin", "default"));

TEST_P(PanelLook, ARaisedPanelLeavesItsFrameAndLetsTransparentPixelsThrough)
{
    // The ASSERT below stops the case if the default skin could not be loaded.
    std::unique_ptr<Skin> skin = GetParam() == "default" ? testenv::LoadDefaultSkin() : std::make_unique<Skin>();
    ASSERT_NE(nullptr, skin);
    SkinInPlace inPlace(skin.get());
    Dialog dialog(4);
    dialog.MakeBuffer();
    dialog.SetBufferActive(true);
    BITMAP* buffer = dialog.GetBuffer();
    const int ground = makecol(24, 48, 72);
    clear_to_color(buffer, ground);
    RaisedPanel panel;
    // 624 x 464 at (8, 8) covers x 8..631 and y 8..471, leaving an 8-pixel band of ground on each
    // side of the 640 x 480 buffer.
    dialog.Add(&panel, 8, 8, 624, 464);
    panel.MsgDraw();
    BITMAP* frame = skin->GetBitmap(SKIN_PANEL_RAISED);
    // The four corners are the picture's corners, drawn with transparency.
    const int corners[][4] = {
        {0, 0, 8, 8}, {frame->w - 1, 0, 631, 8}, {0, frame->h - 1, 8, 471}, {frame->w - 1, frame->h - 1, 631, 471}};
    // Each row pairs a corner pixel of the skin picture with the buffer pixel where the panel's
    // matching corner lands. Where the picture holds the transparent colour, the ground must still
    // show.
    for (const auto& c : corners) {
        const int want = getpixel(frame, c[0], c[1]);
        EXPECT_EQ(want == TransparentColor() ? ground : want, getpixel(buffer, c[2], c[3])) << c[2] << "," << c[3];
    }
    EXPECT_EQ(getpixel(frame, frame->w / 2, frame->h / 2), getpixel(buffer, 320, 240)) << "the centre, tiled";
    EXPECT_EQ(ground, getpixel(buffer, 7, 240)) << "nothing outside the panel";
    EXPECT_EQ(ground, getpixel(buffer, 632, 240));
    // The panel is destroyed before the dialog, so it is taken out while both still exist.
    dialog.Remove(&panel);
}

TEST_F(Backdrop, WidgetsOnABackdropComeBackWhenItRepaints)
{
    RaisedPanel panel;
    RecordingWidget onPanel(log), beside(log);
    // The panel spans 10..209 by 10..109, so onPanel at (20, 20) lies on it and beside at (300,
    // 300) does not.
    dialog.Add(&panel, 10, 10, 200, 100);
    dialog.Add(&onPanel, 20, 20, 50, 20);
    dialog.Add(&beside, 300, 300, 50, 20);
    // A first sweep draws everything and the log is then cleared, so only what the repaint
    // triggers is counted.
    Sweep();
    log.Clear();
    panel.MarkDirty();
    Sweep();
    // Only the widget over the dirty panel is redrawn, and drawing clears its dirty mark.
    EXPECT_EQ(1, log.Count(&onPanel, MSG_DRAW));
    EXPECT_EQ(0, log.Count(&beside, MSG_DRAW));
    EXPECT_FALSE(onPanel.IsDirty());

    Wallpaper wallpaper;
    RecordingWidget later(log);
    // Everything is taken out and the wallpaper added first, so it comes before the widgets in the
    // array and the sweep draws it under them.
    dialog.Remove(&panel);
    dialog.Remove(&onPanel);
    dialog.Remove(&beside);
    dialog.Add(&wallpaper, 0, 0, 640, 480);
    dialog.Add(&beside, 300, 300, 50, 20);
    dialog.Add(&later, 0, 0, 10, 10);
    Sweep();
    log.Clear();
    // No MarkDirty here: the style change alone must cause the repaint.
    wallpaper.SetStyle(WALLPAPER_CENTRED);
    Sweep();
    EXPECT_EQ(1, log.Count(&beside, MSG_DRAW)) << "the wallpaper covers every widget";
    EXPECT_EQ(1, log.Count(&later, MSG_DRAW));
    dialog.Remove(&wallpaper);
    dialog.Remove(&beside);
    dialog.Remove(&later);
}

// ---- Images ----------------------------------------------------------------

TEST_F(Backdrop, AnImageFromAMissingFileHasNoSizeAndDrawsNothing)
{
    const std::string dir = testenv::TempDir("image_missing");
    // The temporary directory is never written to, so this file does not exist.
    Image image((dir + "/nothing.bmp").c_str());
    EXPECT_EQ(0, image.GetW());
    EXPECT_EQ(0, image.GetH());
    EXPECT_EQ(nullptr, image.GetPicture());
    dialog.Add(&image, 10, 10, 40, 40);
    // With no picture, the draw leaves even the image's top-left pixel at the ground colour.
    image.MsgDraw();
    EXPECT_EQ(kGround, Pixel(10, 10));
    dialog.Remove(&image);
}

TEST_F(Backdrop, AnImageLoadsAndOwnsAPictureFile)
{
    const std::string dir = testenv::TempDir("image_file");
    const std::string file = dir + "/picture.bmp";
    const BitmapPtr pattern = Pattern(30, 20);
    PALETTE palette;
    get_palette(palette);
    // Saved with the current palette; save_bitmap returns 0 on success.
    ASSERT_EQ(0, save_bitmap(file.c_str(), pattern.get(), palette));
    // A file with a picture's name but text inside, for a load that fails.
    testenv::WriteFile(dir + "/not-a-picture.bmp", "plain text");

    Image image(file.c_str());
    EXPECT_TRUE(image.OwnsPicture());
    EXPECT_EQ(30, image.GetW());
    EXPECT_EQ(20, image.GetH());
    // KEEP takes the size from the 30 x 20 picture, so the image covers 50..79 by 60..79. (79, 79)
    // shows picture pixel (29, 19), and (80, 60) is just past the right edge.
    dialog.Add(&image, 50, 60, KEEP, KEEP);
    image.MsgDraw();
    EXPECT_EQ(getpixel(pattern.get(), 0, 0), Pixel(50, 60));
    EXPECT_EQ(getpixel(pattern.get(), 29, 19), Pixel(79, 79));
    EXPECT_EQ(kGround, Pixel(80, 60));

    // A path that does not exist keeps the previous picture and size; a file that exists but does
    // not decode drops both.
    image.LoadPicture((dir + "/missing.bmp").c_str());
    EXPECT_TRUE(image.OwnsPicture()) << "a missing file changes nothing";
    EXPECT_EQ(30, image.GetW());
    image.LoadPicture((dir + "/not-a-picture.bmp").c_str());
    EXPECT_EQ(nullptr, image.GetPicture()) << "a file that does not load leaves no picture";
    EXPECT_EQ(0, image.GetW());
    dialog.Remove(&image);
}

TEST_F(Backdrop, AnImageShowsTheTopLeftOfItsPictureWithinItsSize)
{
    const BitmapPtr pattern = Pattern(40, 30);
    // Picture pixel (2, 3) lands on buffer (102, 103).
    putpixel(pattern.get(), 2, 3, TransparentColor());
    // A lent bitmap, which the image does not own.
    Image image(pattern.get());
    EXPECT_FALSE(image.OwnsPicture());
    dialog.Add(&image, 100, 100, 10, 10);  // smaller than the picture
    image.MsgDraw();
    // At 10 x 10 only picture pixels 0..9 show; (110, 100) and (100, 110) are the first pixels
    // outside.
    EXPECT_EQ(getpixel(pattern.get(), 9, 9), Pixel(109, 109));
    EXPECT_EQ(kGround, Pixel(110, 100));
    EXPECT_EQ(kGround, Pixel(100, 110));
    // Transparency is off by default, so the transparent colour is copied like any other.
    EXPECT_EQ(TransparentColor(), Pixel(102, 103)) << "a plain copy";

    clear_to_color(Buffer(), kGround);
    image.SetTransparent(true);
    image.SetSize(60, 60);  // larger than the picture: nothing past its edge
    image.MsgDraw();
    EXPECT_EQ(kGround, Pixel(102, 103)) << "transparent pixels skipped";
    // The picture's last pixel (39, 29) lands on (139, 129); the 60 x 60 size draws nothing past
    // it.
    EXPECT_EQ(getpixel(pattern.get(), 39, 29), Pixel(139, 129));
    EXPECT_EQ(kGround, Pixel(140, 129));
    EXPECT_EQ(kGround, Pixel(139, 130));
    dialog.Remove(&image);
}

TEST_F(Backdrop, ASkinImageFollowsTheSkinThroughAReset)
{
    Image image(SKIN_PANEL_SUNKEN);
    // Built from a skin index, the image takes its width from that skin bitmap.
    EXPECT_EQ(skin.GetBitmap(SKIN_PANEL_SUNKEN)->w, image.GetW());
    dialog.Add(&image, 10, 10, KEEP, KEEP);
    skin.sunken = makecol(200, 0, 0);
    // Rebuilding replaces the skin's bitmaps. The draw below must pick up the new sunken bitmap,
    // not the one the image had at construction.
    ASSERT_EQ(Error::None, BuildBuiltinBitmaps(skin));  // the old pictures are gone
    image.MsgDraw();
    BITMAP* now = skin.GetBitmap(SKIN_PANEL_SUNKEN);
    EXPECT_EQ(now, image.GetPicture());
    // Picture pixel (5, 5) lands at (15, 15) for an image at (10, 10).
    EXPECT_EQ(getpixel(now, 5, 5), Pixel(15, 15));

    // The index form of Setup lets an owned or lent picture go and keeps the
    // size it is given.
    const BitmapPtr pattern = Pattern(30, 20);
    // A lent picture sets the index to -1.
    image.SetPicture(pattern.get());
    EXPECT_EQ(-1, image.GetBitmapIndex());
    // The image switches back to the raised skin bitmap yet keeps the 5 x 6 size given here.
    image.Setup(10, 10, 5, 6, 0, 0, SKIN_PANEL_RAISED);
    EXPECT_EQ(skin.GetBitmap(SKIN_PANEL_RAISED), image.GetPicture());
    EXPECT_EQ(5, image.GetW());
    EXPECT_EQ(6, image.GetH());
    dialog.Remove(&image);
}

// ---- The wallpaper ---------------------------------------------------------

constexpr int kBack = -1;  // the skin's back colour
// Markers stored in Probe::sx; no probe reads a negative picture coordinate, so they cannot
// collide with one.
constexpr int kLeft = -2;  // left as it was

struct Probe {
    int x, y;    // in the buffer
    int sx, sy;  // in the picture, or kBack / kLeft in sx
};

struct StyleCase {
    const char* what;
    int style;
    std::vector<Probe> probes;
};

class WallpaperTest : public Backdrop {
protected:
    // The pixel a probe expects.
    int Expected(const Probe& p, BITMAP* picture) const
    {
        // The fixture's own skin supplies the back colour.
        if (p.sx == kBack) return skin.back;
        if (p.sx == kLeft) return kGround;
        return getpixel(picture, p.sx, p.sy);
    }
    void ExpectProbes(const std::vector<Probe>& probes, BITMAP* picture) const
    {
        // Each failure names the buffer position of the probe.
        for (const Probe& p : probes) EXPECT_EQ(Expected(p, picture), Pixel(p.x, p.y)) << "at " << p.x << "," << p.y;
    }
};

TEST_F(WallpaperTest, EachStyleLeavesItsPixels)
{
    // A 100 x 50 picture over the 640 x 480 dialog.
    const BitmapPtr picture = Pattern(100, 50);
    skin.SetBitmap(picture.get(), SKIN_CLEAR_BACK, false);
    // With these sizes the nine-patch probes expect 40 x 20 corners with 20 x 10 tiles between
    // them. Buffer (325, 247) reads 40 + (325 - 40) % 20 = 45 and 20 + (247 - 20) % 10 = 27.
    skin.thickX[SKIN_CLEAR_BACK] = 20;
    skin.thickY[SKIN_CLEAR_BACK] = 10;
    // Centred puts the 100 x 50 picture at ((640 - 100) / 2, (480 - 50) / 2) = (270, 215), ending
    // at (369, 264). Stretched maps 640 x 480 onto 100 x 50, so (320, 240) reads (50, 25). Tiled
    // repeats every 100 x 50, so (123, 77) reads (23, 27) and (639, 479) reads (39, 29). An
    // unknown style leaves every probe at ground.
    const StyleCase cases[] = {
        {"centred",
         WALLPAPER_CENTRED,
         {{270, 215, 0, 0},
          {369, 264, 99, 49},
          {320, 240, 50, 25},
          {269, 240, kBack, 0},
          {0, 0, kBack, 0},
          {639, 479, kBack, 0}}},
        {"top left", WALLPAPER_TOP_LEFT, {{0, 0, 0, 0}, {99, 49, 99, 49}, {100, 0, kBack, 0}, {0, 50, kBack, 0}}},
        {"stretched", WALLPAPER_STRETCHED, {{0, 0, 0, 0}, {639, 479, 99, 49}, {320, 240, 50, 25}}},
        // Seven columns and ten rows of copies, the last ones cut by the edge.
        {"tiled",
         WALLPAPER_TILED,
         {{0, 0, 0, 0}, {99, 49, 99, 49}, {100, 50, 0, 0}, {123, 77, 23, 27}, {600, 450, 0, 0}, {639, 479, 39, 29}}},
        // Corners 40 x 20 fixed, tiles 20 x 10 between them.
        {"one skin cell",
         WALLPAPER_NINE_PATCH,
         {{0, 0, 0, 0}, {639, 479, 99, 49}, {639, 0, 99, 0}, {0, 479, 0, 49}, {325, 247, 45, 27}}},
        {"no such style", WALLPAPER_STYLE_COUNT, {{0, 0, kLeft, 0}, {320, 240, kLeft, 0}}},
    };
    // A fresh wallpaper per case over a freshly cleared buffer, so a kLeft probe sees only what
    // this case drew.
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.what);
        clear_to_color(Buffer(), kGround);
        Wallpaper wallpaper;
        dialog.Add(&wallpaper, 0, 0, KEEP, KEEP);
        wallpaper.SetStyle(c.style);
        wallpaper.MsgDraw();
        ExpectProbes(c.probes, picture.get());
        dialog.Remove(&wallpaper);
    }
}

TEST_F(WallpaperTest, TransparentClippedAndOversizedPictures)
{
    BitmapPtr picture = Pattern(100, 50);
    // In tile (1, 1) this pixel sits at (105, 55), which must keep the ground colour while its
    // neighbour (106, 55) shows picture pixel (6, 5).
    putpixel(picture.get(), 5, 5, TransparentColor());
    skin.SetBitmap(picture.get(), SKIN_CLEAR_BACK, false);
    Wallpaper wallpaper;
    dialog.Add(&wallpaper, 0, 0, KEEP, KEEP);
    wallpaper.SetStyle(WALLPAPER_TILED);

    wallpaper.SetTransparent(true);
    wallpaper.MsgDraw();
    ExpectProbes({{105, 55, kLeft, 0}, {106, 55, 6, 5}, {639, 479, 39, 29}}, picture.get());

    // The back buffer clipped: tiles inside the clip only.
    clear_to_color(Buffer(), kGround);
    wallpaper.SetTransparent(false);
    // Tiles still start at the buffer origin. (150, 150) reads (150 % 100, 150 % 50) = (50, 0),
    // and (299, 199) reads (99, 49).
    set_clip_rect(Buffer(), 100, 100, 299, 199);
    wallpaper.MsgDraw();
    // The full clip comes back before anything else reads or draws.
    set_clip_rect(Buffer(), 0, 0, Buffer()->w - 1, Buffer()->h - 1);
    ExpectProbes({{150, 150, 50, 0}, {299, 199, 99, 49}, {50, 50, kLeft, 0}, {300, 150, kLeft, 0}}, picture.get());

    // Larger than the dialog and centred: at negative coordinates.
    picture = Pattern(800, 600);
    skin.SetBitmap(picture.get(), SKIN_CLEAR_BACK, false);
    wallpaper.SetStyle(WALLPAPER_CENTRED);
    wallpaper.MsgDraw();
    ExpectProbes({{0, 0, 80, 60}, {639, 479, 719, 539}}, picture.get());
    dialog.Remove(&wallpaper);
}

TEST_F(WallpaperTest, WithoutAPictureTheBackColourAndTheDialogsSize)
{
    skin.SetBitmap(nullptr, SKIN_CLEAR_BACK, false);
    Wallpaper wallpaper;
    dialog.Add(&wallpaper, 0, 0, KEEP, KEEP);
    // The dialog shrinks after the wallpaper was added. The draw below brings the wallpaper to 300
    // x 200, filled only with the back colour.
    dialog.SetSize(300, 200);
    wallpaper.MsgDraw();
    EXPECT_EQ(300, wallpaper.GetW());
    EXPECT_EQ(200, wallpaper.GetH());
    ExpectProbes({{0, 0, kBack, 0}, {299, 199, kBack, 0}, {300, 0, kLeft, 0}, {0, 200, kLeft, 0}}, nullptr);
    dialog.Remove(&wallpaper);
}

TEST_F(WallpaperTest, TheSkinGivesStyleAndTileSizes)
{
    // Style and tile size are read from the installed skin when the wallpaper is built. Before it
    // joins a dialog, its size is the screen's.
    skin.wallpaperStyle = WALLPAPER_TOP_LEFT;
    skin.thickX[SKIN_CLEAR_BACK] = 4;
    Wallpaper wallpaper;
    EXPECT_EQ(WALLPAPER_TOP_LEFT, wallpaper.GetStyle());
    EXPECT_EQ(4, wallpaper.GetThickX());
    EXPECT_EQ(SCREEN_W, wallpaper.GetW());
    EXPECT_EQ(SCREEN_H, wallpaper.GetH());
    // A picture of its own gives way to CLEAR_BACK when the skin comes again.
    const BitmapPtr picture = Pattern(10, 10);
    // SetPicture replaces the skin picture until the skin is applied again.
    wallpaper.SetPicture(picture.get());
    EXPECT_EQ(picture.get(), wallpaper.GetPicture());
    skin.wallpaperStyle = WALLPAPER_STRETCHED;
    // With null, the wallpaper goes back to the skin installed by the fixture, taking both its
    // CLEAR_BACK picture and its style, which was changed in between.
    wallpaper.SetSkin(nullptr);
    EXPECT_EQ(skin.GetBitmap(SKIN_CLEAR_BACK), wallpaper.GetPicture());
    EXPECT_EQ(WALLPAPER_STRETCHED, wallpaper.GetStyle());
    {
        // With no skin at all, the wallpaper falls back to tiling and has no picture.
        SkinInPlace none(nullptr);
        Wallpaper bare;
        EXPECT_EQ(WALLPAPER_TILED, bare.GetStyle());
        EXPECT_EQ(nullptr, bare.GetPicture());
    }
}

TEST_F(WallpaperTest, TheDefaultSkinTilesItsPicture)
{
    const std::unique_ptr<Skin> defaultSkin = testenv::LoadDefaultSkin();
    ASSERT_NE(nullptr, defaultSkin);
    SkinInPlace ours(defaultSkin.get());
    Wallpaper wallpaper;
    EXPECT_EQ(WALLPAPER_TILED, wallpaper.GetStyle());
    dialog.Add(&wallpaper, 0, 0, KEEP, KEEP);
    wallpaper.MsgDraw();
    BITMAP* picture = defaultSkin->GetBitmap(SKIN_CLEAR_BACK);
    const int pw = picture->w, ph = picture->h;
    // Tiling starts from the origin: (pw + 1, 5) is pixel (1, 5) of the second copy, and the far
    // corner wraps by the picture's size.
    ExpectProbes({{0, 0, 0, 0}, {pw + 1, 5, 1, 5}, {639, 479, 639 % pw, 479 % ph}}, picture);
    dialog.Remove(&wallpaper);
}

}  // namespace
