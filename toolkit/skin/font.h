#pragma once

#include "fontlib/alfont.h"

#include <allegro.h>

// One font slot's face: an Allegro FONT (Allegro's built-in 8x8 font when
// nothing else is held) or a face of our font library, behind one set of
// text operations. The handle is never null.
class Font {
public:
    enum Kind { KIND_ALLEGRO = 0, KIND_FACE = 1 };

    Font();
    explicit Font(FONT* face);         // borrowed
    explicit Font(ALFONT_FONT* face);  // borrowed
    explicit Font(const char* path);   // loaded and owned
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Holds the given face, borrowed, after unloading the current one.
    void SetFace(FONT* face);
    void SetFace(ALFONT_FONT* face);
    // Destroys an owned face and returns to Allegro's font; a borrowed face stays held.
    void Unload();
    // Loads by extension (any case): bmp, pcx, lbm, tga bitmap fonts; txt
    // scripts; itf raw 8x8; fnt GRX or BIOS; anything else through the font
    // library. A file that cannot be loaded leaves Allegro's font, silently.
    void Load(const char* path);
    // Font library faces only: their result; -1 for an Allegro FONT.
    int SetSize(int size);

    void Textout(BITMAP* bmp, const char* text, int x, int y, int color, int background) const;
    void TextoutAA(BITMAP* bmp, const char* text, int x, int y, int color, int background) const;
    void TextoutCentre(BITMAP* bmp, const char* text, int x, int y, int color, int background) const;
    void TextoutCentreAA(BITMAP* bmp, const char* text, int x, int y, int color, int background) const;
    void TextoutRight(BITMAP* bmp, const char* text, int x, int y, int color, int background) const;
    void TextoutRightAA(BITMAP* bmp, const char* text, int x, int y, int color, int background) const;

    // The formatted forms: at most 511 characters after formatting.
    void TextoutPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const;
    void TextoutAAPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const;
    void TextoutCentrePrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const;
    void TextoutCentreAAPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const;
    void TextoutRightPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const;
    void TextoutRightAAPrintf(BITMAP* bmp, int x, int y, int color, int background, const char* format, ...) const;

    int TextHeight() const;
    int TextLength(const char* text) const;
    int IsFixed() const;
    int IsScalable() const;
    const int* GetAvailableFixedSizes() const;
    int GetNofAvailableFixedSizes() const;
    void SetCharExtraSpacing(int spacing);
    int GetCharExtraSpacing() const;

    int GetKind() const { return kind; }
    void* GetHandle() const { return handle; }
    bool IsOwned() const { return owned; }

private:
    int kind;
    void* handle;
    bool owned;
};
