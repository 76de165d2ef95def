// Renders the contact sheet of a skin: the game screen dressed in the skin
// beside the same screen in the built-in look, the text controls in their
// states in both looks, the skin's cursors, and every
// bitmap element cell by cell at three sizes beside its built-in picture.
// Needs a display (Xvfb serves): pictures are loaded in the screen's format.
//
//   contactsheet <skin description file> <output .bmp>

#include "cells.h"
#include "controls.h"
#include "mockup.h"
#include "shapes.h"

#include "fontlib/alfont.h"
#include "toolkit/runtime/allegro_start.h"
#include "toolkit/runtime/error.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kDepth = 16;
constexpr int kMargin = 16;
constexpr int kGap = 24;
constexpr int kMaxHeight = 8000;  // room for the table; the sheet is cut to what was drawn
constexpr int kCursorGap = 14;
constexpr int kCursorStrip = 34;

int Fail(const char* message)
{
    std::fprintf(stderr, "contactsheet: %s\n", message);
    return 1;
}

// The cursors on the panel colour and on the wallpaper colour.
int DrawCursors(BITMAP* sheet, int x, int y, const Skin& skin, const Font& labels)
{
    const int ink = makecol(40, 48, 56);
    DrawHotkeyText(sheet, &labels, "cursors", x, y, ink, -1, -1, false);
    y += labels.TextHeight() + 4;
    const int colors[] = {skin.face, skin.back};
    int cx = x;
    for (int background : colors) {
        const int width = SKIN_CURSOR_COUNT * (24 + kCursorGap) + kCursorGap;
        rectfill(sheet, cx, y, cx + width - 1, y + kCursorStrip - 1, background);
        for (int i = 0; i < SKIN_CURSOR_COUNT; ++i) {
            BITMAP* image = skin.GetCursor(i).image;
            if (image)
                draw_sprite(sheet, image, cx + kCursorGap + i * (24 + kCursorGap), y + (kCursorStrip - image->h) / 2);
        }
        cx += width + kGap;
    }
    return labels.TextHeight() + 4 + kCursorStrip;
}

int Render(const char* skinFile, const char* output)
{
    std::unique_ptr<Skin> builtin = std::make_unique<Skin>();
    std::unique_ptr<Skin> skin = std::make_unique<Skin>();
    if (skin->Load(skinFile) != Error::None) return Fail("the skin does not load completely");

    const int width = std::max(2 * contactsheet::kScreenWidth + kGap, contactsheet::ElementTableWidth()) + 2 * kMargin;
    BitmapPtr sheet(create_bitmap(width, kMaxHeight));
    if (!sheet) return Fail("out of memory");
    clear_to_color(sheet.get(), makecol(206, 211, 216));

    const Font& title = *skin->GetFont(1);
    const Font& labels = *skin->GetFont(0);
    const int ink = makecol(40, 48, 56);
    int y = kMargin;
    DrawHotkeyText(sheet.get(), &title, get_filename(skinFile), kMargin, y, ink, -1, -1, false);
    y += title.TextHeight() + kGap / 2;
    const int secondScreen = kMargin + contactsheet::kScreenWidth + kGap;
    DrawHotkeyText(sheet.get(), &labels, "the game screen in this skin", kMargin, y, ink, -1, -1, false);
    DrawHotkeyText(sheet.get(), &labels, "and in the built-in look", secondScreen, y, ink, -1, -1, false);
    y += labels.TextHeight() + 4;
    contactsheet::DrawGameScreen(sheet.get(), kMargin, y, *skin);
    contactsheet::DrawGameScreen(sheet.get(), secondScreen, y, *builtin);
    y += contactsheet::kScreenHeight + kGap;
    y += contactsheet::DrawShapeControls(sheet.get(), kMargin, y, *skin, *builtin, labels) + kGap;
    DrawHotkeyText(sheet.get(), &labels, "the text controls in their states", kMargin, y, ink, -1, -1, false);
    DrawHotkeyText(sheet.get(), &labels, "and in the built-in look", secondScreen, y, ink, -1, -1, false);
    y += labels.TextHeight() + 4;
    contactsheet::DrawControlStates(sheet.get(), kMargin, y, *skin, labels);
    y += contactsheet::DrawControlStates(sheet.get(), secondScreen, y, *builtin, labels) + kGap;
    y += DrawCursors(sheet.get(), kMargin, y, *skin, labels) + kGap;
    y += contactsheet::DrawElementTable(sheet.get(), kMargin, y, *skin, *builtin, labels);

    const int height = std::min(y + kMargin, kMaxHeight);
    BitmapPtr used(create_sub_bitmap(sheet.get(), 0, 0, width, height));
    PALETTE palette;
    get_palette(palette);
    if (!used || save_bitmap(output, used.get(), palette) != 0) return Fail("cannot write the sheet");
    used.reset();
    skin.reset();  // fonts go before the font library
    builtin.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: contactsheet <skin description file> <output .bmp>\n");
        return 2;
    }
    if (!StartAllegro()) return Fail("no display (run under xvfb-run)");
    if (!SetGraphicsMode(GFX_AUTODETECT_WINDOWED, kDepth, contactsheet::kScreenWidth, contactsheet::kScreenHeight)) {
        return Fail("cannot set a 640x480 mode at 16 bits");
    }
    if (alfont_init() != ALFONT_OK) return Fail("the font library does not start");
    const int result = Render(argv[1], argv[2]);
    alfont_exit();
    allegro_exit();
    return result;
}
