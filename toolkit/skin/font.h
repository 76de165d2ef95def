#pragma once

#include "fontlib/alfont.h"
#include "toolkit/runtime/ownership.h"

#include <allegro.h>

#include <cstdarg>
#include <variant>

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

    int GetKind() const { return std::holds_alternative<FaceSlot>(face) ? KIND_FACE : KIND_ALLEGRO; }
    void* GetHandle() const;
    bool IsOwned() const;

private:
    enum class Align { Left, Centre, Right };

    // Every text output: the text at (x, y) with the alignment, anti-aliased
    // when smooth is asked for and the face is scalable. Nothing without a
    // bitmap or a text.
    void Output(BITMAP* bmp, const char* text, int x, int y, int color, int background, Align align, bool smooth) const;
    // Output of a formatted text, cut to the formatting buffer.
    void OutputFormatted(BITMAP* bmp, int x, int y, int color, int background, Align align, bool smooth,
                         const char* format, va_list args) const;
    // The font library face held, else null.
    ALFONT_FONT* Face() const;
    // The Allegro font held, else null.
    FONT* AllegroFont() const;
    // Holds Allegro's own font, borrowed, after destroying an owned face.
    void HoldAllegroFont(FONT* allegroFont);

    using AllegroFontSlot = MaybeOwned<FONT, FontPtr::deleter_type>;
    using FaceSlot = MaybeOwned<ALFONT_FONT, FacePtr::deleter_type>;
    std::variant<AllegroFontSlot, FaceSlot> face;
};
