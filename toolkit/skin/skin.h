#pragma once

#include "toolkit/runtime/error.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/font.h"
#include "toolkit/skin/skin_elements.h"

#include <allegro.h>

#include <memory>
#include <string>

// The one skin every control draws with and sounds like: bitmap, cursor,
// font and sample slots, ten named colours, a text style per control class
// and state, and the metrics of the skin description file.

enum TextClass {
    TC_BOX,
    TC_BUTTON,
    TC_CHECKBOX,
    TC_RADIO,
    TC_LIST,
    TC_HLIST,
    TC_WINDOW,
    TC_MENU,
    TC_TEXT,
    TC_PROGRESS,
    TC_HYPER,
    TC_TAB,
    TEXT_CLASS_COUNT
};

// Destroys a cursor image, taking it off the mouse pointer first when the
// pointer shows it, so the pointer never draws a destroyed picture.
struct DestroyCursorImage {
    void operator()(BITMAP* image) const;
};

// A cursor slot: its image, owned or borrowed (it reads as the BITMAP
// pointer), and the image's hot spot.
struct CursorEntry {
    MaybeOwned<BITMAP, DestroyCursorImage> image;
    int focusX = 0;
    int focusY = 0;
};

class Skin {
public:
    static constexpr int kBitmapSlots = 1024;
    static constexpr int kCursorSlots = 256;
    static constexpr int kFontSlots = 256;
    static constexpr int kSampleSlots = 256;
    static constexpr int kSkinFontSlots = 8;  // [FONT0] .. [FONT7]

    Skin();
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    // Loads a skin description file and the data files and fonts it names.
    // None, NoSkinDescription (nothing changed), NoSkinData or OutOfMemory.
    Error Load(const char* path);
    // Load of the last file again, or Reset for none or "default".
    Error Reload();
    // Back to the built-in skin; OutOfMemory when a built-in bitmap cannot be made.
    Error Reset();

    BITMAP* GetBitmap(int index) const;             // null outside 0..1023
    const CursorEntry& GetCursor(int index) const;  // MOUSE_NORMAL's entry outside 0..255
    Font* GetFont(int index) const;                 // slot 0 outside 0..255
    SAMPLE* GetSample(int index) const;             // null outside 0..255

    // Store into a slot, destroying an owned predecessor. With copy the slot
    // owns a copy (and stays empty if that cannot be made); without, it borrows.
    void SetBitmap(BITMAP* bitmap, int index, bool copy);
    void SetCursor(BITMAP* bitmap, int index, bool copy, int focusX, int focusY);
    void SetSample(SAMPLE* sample, int index, bool copy);
    // The slot takes ownership of a bitmap the caller made.
    void AdoptBitmap(BITMAP* bitmap, int index);
    // Empties every bitmap slot, destroying the owned bitmaps.
    void ClearBitmaps();

    // Load a file into a slot, owned: WrongIndex, FileNotFound, OutOfMemory or None.
    Error LoadBitmap(const char* file, int index);
    Error LoadCursor(const char* file, int index);
    Error LoadSample(const char* file, int index);
    void SetCursorFocus(int index, int x, int y);

    void SetFontFace(int index, FONT* face);         // borrowed
    void SetFontFace(int index, ALFONT_FONT* face);  // borrowed
    // A font file for a slot: the path, else the system font folders; sized.
    void LoadFontSlot(const char* path, int index, int size);

    void SelectCursor(int index);  // index 0..255
    void PlaySample(int index);    // index 0..255; at sampleVolume, centre, once

    // The skin lets the keyboard focus follow the mouse ([Skin] focus other
    // than 1). Only the dialogs drawn with this skin heed it; the program's
    // own choice, focusFollowsMouse, is never changed by a skin.
    bool FocusFollowsMouse() const;

    // Tints the reloaded skin towards a colour; amount 0..256 weighs the tint.
    void Colorize(int color, int amount);

    // The path last given to Load; null until then.
    const char* GetSkinFile() const { return skinFile.empty() ? nullptr : skinFile.c_str(); }

    // The named colours, pixel values of the screen's depth.
    int face, fontface, shad1, shad2, disable, select, deselect, focus, sunken, back;

    // Text styles per TextClass and TextState; fontIndex -1 stands for slot 0,
    // shadowColor -1 for no shadow.
    int fontIndex[TEXT_CLASS_COUNT][TEXT_STATE_COUNT];
    int fontColor[TEXT_CLASS_COUNT][TEXT_STATE_COUNT];
    int shadowColor[TEXT_CLASS_COUNT][TEXT_STATE_COUNT];

    // Metrics; animation lengths and the menu delay in GUI clock ticks.
    int wallpaperStyle;
    int boxOffX, boxOffY, boxBackColor, boxAlignment;
    int listBorderLeft, listBorderRight, listBorderTop, listBorderBottom, listRowHeight;
    int dottedRect;
    int winTextX, winTextY, winAlignment, winExitX, winExitY, winMaxX, winMaxY, winMinX, winMinY;
    int menuHeight, menuDelay, menuAnimationType, menuAnimationLength;
    int buttonAnimationType, buttonAnimationLength;
    int hlistAnimationType, hlistAnimationLength;
    int focusMode;
    int thickX[SKIN_BITMAP_COUNT];  // tile width per element, -1 automatic
    int thickY[SKIN_BITMAP_COUNT];  // tile height per element, -1 automatic

private:
    // Loading steps (skin_load.cpp): each data file gives None, NoSkinData
    // (missing or refused) or OutOfMemory.
    Error LoadPaletteFile(const char* path);
    Error LoadBitmapFile(const char* path, bool builtinPicturesCurrent);
    Error LoadCursorFile(const char* path);
    Error LoadSoundFile(const char* path);
    void ReadColors();
    void ReadFonts(const char* directory);
    void ReadTextStyles();
    void ReadMetrics();
    void ReadThickness();

    // Built-in values (skin.cpp).
    void SetDefaultColors();
    void SetDefaultTextStyles();
    void SetDefaultMetrics();
    // Every cursor slot emptied (focus 0, 0); every owned sample stopped and destroyed.
    void ReleaseCursors();
    void ReleaseSamples();

    // Each slot owns its object (loaded, copied or drawn by the skin) or
    // borrows it from the caller that stored it.
    MaybeOwned<BITMAP, BitmapPtr::deleter_type> bitmaps[kBitmapSlots];
    CursorEntry cursors[kCursorSlots];
    std::unique_ptr<Font> fonts[kFontSlots];
    MaybeOwned<SAMPLE, SamplePtr::deleter_type> samples[kSampleSlots];
    std::string skinFile;
};

// Empties every bitmap slot of the skin and draws the 42 built-in elements
// from its colours into slots 0..41. OutOfMemory (elements made so far stay)
// when a bitmap cannot be created.
Error BuildBuiltinBitmaps(Skin& skin);

// "r,g,b" (split at commas, spaces and semicolons; missing parts 0) as a
// pixel value of the screen's depth; exactly "-1" is -1, no colour.
int ParseColor(const char* text);
// The pixel tinted towards a colour with weight amount / 256, through HSV.
int TintColor(int pixel, int tint, int amount);

// A regular file exists at the path, named literally (no wildcards); what
// is inside is judged by the reader of each kind of file.
bool FileExists(const char* path);
// A picture file (any format Allegro reads) in the screen's colour depth;
// null when it does not load.
BitmapPtr LoadPictureFile(const char* file);

// The one skin of the program, made by InitToolkit; null before and after.
extern Skin* theSkin;
