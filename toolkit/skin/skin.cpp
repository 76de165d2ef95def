#include "toolkit/skin/skin.h"

#include "toolkit/runtime/files.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/runtime/text.h"
#include "toolkit/skin/builtin.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/picture_file.h"
#include "toolkit/skin/skin_keys.h"
#include "toolkit/skin/sound_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// The skin's slots with their ownership, its built-in state (Reset), the
// colour helpers and the tint. Reading a description file is in skin_load.cpp.

Skin* theSkin = nullptr;

const ColorKey kColorKeys[kColorCount] = {
    {"face", "210,210,210", &Skin::face},         {"fontface", " 16, 16, 16", &Skin::fontface},
    {"shad1", "255,255,255", &Skin::shad1},       {"shad2", " 80, 80, 80", &Skin::shad2},
    {"disable", "128,128,128", &Skin::disable},   {"select", "128,192,128", &Skin::select},
    {"deselect", "224,224,224", &Skin::deselect}, {"focus", "128,192,128", &Skin::focus},
    {"sunken", "232,232,232", &Skin::sunken},     {"back", "180,180,180", &Skin::back},
};

// clang-format off
const MetricKey kMetricKeys[kMetricCount] = {
    // section      key                  file   unit of the file value    built-in  field
    {"BOX",        "off_x",             6,     MetricUnit::Number,       10,       &Skin::boxOffX},
    {"BOX",        "off_y",             1,     MetricUnit::Number,       0,        &Skin::boxOffY},
    {"BOX",        "alignment",         0,     MetricUnit::Number,       0,        &Skin::boxAlignment},
    {"LIST",       "border_left",       2,     MetricUnit::Number,       2,        &Skin::listBorderLeft},
    {"LIST",       "border_right",      2,     MetricUnit::Number,       2,        &Skin::listBorderRight},
    {"LIST",       "border_top",        2,     MetricUnit::Number,       2,        &Skin::listBorderTop},
    {"LIST",       "border_bottom",     2,     MetricUnit::Number,       2,        &Skin::listBorderBottom},
    {"LIST",       "row_height",        10,    MetricUnit::Number,       16,       &Skin::listRowHeight},
    {"HLIST",      "animation_type",    0,     MetricUnit::Number,       0,        &Skin::hlistAnimationType},
    {"HLIST",      "animation_length",  0,     MetricUnit::AnimationMs,  1,        &Skin::hlistAnimationLength},
    {"WINDOW",     "text_x",            10,    MetricUnit::Number,       10,       &Skin::winTextX},
    {"WINDOW",     "text_y",            8,     MetricUnit::Number,       8,        &Skin::winTextY},
    {"WINDOW",     "alignment",         0,     MetricUnit::Number,       0,        &Skin::winAlignment},
    {"WINDOW",     "exit_x",            -22,   MetricUnit::Number,       -22,      &Skin::winExitX},
    {"WINDOW",     "exit_y",            6,     MetricUnit::Number,       6,        &Skin::winExitY},
    {"WINDOW",     "max_x",             -40,   MetricUnit::Number,       -40,      &Skin::winMaxX},
    {"WINDOW",     "max_y",             6,     MetricUnit::Number,       6,        &Skin::winMaxY},
    {"WINDOW",     "min_x",             -56,   MetricUnit::Number,       -56,      &Skin::winMinX},
    {"WINDOW",     "min_y",             6,     MetricUnit::Number,       6,        &Skin::winMinY},
    {"MENU",       "height",            -1,    MetricUnit::Number,       18,       &Skin::menuHeight},
    {"MENU",       "delay",             300,   MetricUnit::MenuDelayMs,  15,       &Skin::menuDelay},
    {"MENU",       "animation_type",    0,     MetricUnit::Number,       0,        &Skin::menuAnimationType},
    {"MENU",       "animation_length",  0,     MetricUnit::AnimationMs,  1,        &Skin::menuAnimationLength},
    {"BUTTON",     "animation_type",    0,     MetricUnit::Number,       0,        &Skin::buttonAnimationType},
    {"BUTTON",     "animation_length",  0,     MetricUnit::AnimationMs,  1,        &Skin::buttonAnimationLength},
    {"Skin",       "focus",             0,     MetricUnit::Number,       0,        &Skin::focusMode},
    {"Skin",       "dotted_rect",       0,     MetricUnit::Number,       0,        &Skin::dottedRect},
    {"CLEAR_BACK", "wallpaper_style",   3,     MetricUnit::Number,       3,        &Skin::wallpaperStyle},
};
// clang-format on

namespace {

constexpr int kNoColor = -1;
constexpr int kFullPan = 128;
constexpr int kNormalFrequency = 1000;
constexpr int kMaxChannel = 255;

// Palette entry 0, on the 0..63 scale: magenta, transparent in 8-bit pictures.
constexpr int kPaletteMax = 63;

bool InRange(int index, int slots)
{
    return index >= 0 && index < slots;
}

// The pointer is drawn with its hot spot at the mouse position: a hot spot
// off its picture would have Allegro draw the pointer from outside it. Held
// to the nearest pixel of the picture (left alone without one).
int HotSpotOn(const BITMAP* picture, int value, bool across)
{
    if (!picture) return value;
    const int size = across ? picture->w : picture->h;
    return std::clamp(value, 0, std::max(size - 1, 0));
}

void HoldHotSpot(CursorEntry& entry)
{
    entry.focusX = HotSpotOn(entry.image, entry.focusX, true);
    entry.focusY = HotSpotOn(entry.image, entry.focusY, false);
}

// ---- Copies of slot objects ----------------------------------------------

BitmapPtr CopyBitmap(BITMAP* source)
{
    BitmapPtr copy(create_bitmap(source->w, source->h));
    if (copy) blit(source, copy.get(), 0, 0, 0, 0, source->w, source->h);
    return copy;
}

// Null when no copy can be made: no memory, or more sample points than
// Allegro makes a sample of (its length is an int there).
SamplePtr CopySample(SAMPLE* source)
{
    if (source->len > static_cast<unsigned long>(std::numeric_limits<int>::max())) return nullptr;
    const bool stereo = source->stereo != 0;
    SamplePtr copy(create_sample(source->bits, stereo, source->freq, static_cast<int>(source->len)));
    if (copy) std::memcpy(copy->data, source->data, size_t(source->bits / 8) * (stereo ? 2 : 1) * source->len);
    return copy;
}

// Stores an object into a slot: with copy the slot owns a copy (and is empty
// when none can be made), without it borrows the object.
template <class Slot, class T, class Copy>
void Store(Slot& slot, T* object, bool copy, Copy makeCopy)
{
    if (!copy)
        slot.Borrow(object);
    else if (object)
        slot.Own(makeCopy(object));
    else
        slot.Clear();
}

// ---- Colour conversions ----------------------------------------------------

struct Hsv {
    float h, s, v;
};

constexpr float kNoHue = -1.0f;
constexpr float kTinyDelta = 0.000001f;
constexpr float kDegreesPerSector = 60.0f;
constexpr float kFullCircle = 360.0f;
constexpr float kChannelScale = 256.0f;

// A colour channel (or a tint amount) of 0..255 as a fraction of 256.
float Fraction(int channel)
{
    return static_cast<float>(channel) / kChannelScale;
}

Hsv RgbToHsv(float r, float g, float b)
{
    const float largest = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const float smallest = r < g ? (r < b ? r : b) : (g < b ? g : b);
    float delta = largest - smallest;
    if (delta == 0) delta = kTinyDelta;
    Hsv hsv{0, largest != 0 ? delta / largest : 0, largest};
    if (hsv.s == 0) {
        hsv.h = kNoHue;
        return hsv;
    }
    if (r == largest)
        hsv.h = (g - b) / delta;
    else if (g == largest)
        hsv.h = 2 + (b - r) / delta;
    else
        hsv.h = 4 + (r - g) / delta;
    hsv.h *= kDegreesPerSector;
    if (hsv.h < 0) hsv.h += kFullCircle;
    return hsv;
}

// Leaves r, g, b as they were for a hue-less colour with saturation.
void HsvToRgb(Hsv hsv, float& r, float& g, float& b)
{
    const float w = hsv.v, s = hsv.s;
    if (s == 0) {
        if (hsv.h == kNoHue) r = g = b = w;
        return;
    }
    float h = hsv.h == kFullCircle ? 0 : hsv.h;
    h /= kDegreesPerSector;
    const int i = int(h);
    const float f = h - static_cast<float>(i);
    const float p = w * (1 - s), q = w * (1 - s * f), u = w * (1 - s * (1 - f));
    switch (i) {
    case 0: r = w, g = u, b = p; break;
    case 1: r = q, g = w, b = p; break;
    case 2: r = p, g = w, b = u; break;
    case 3: r = p, g = q, b = w; break;
    case 4: r = u, g = p, b = w; break;
    case 5: r = w, g = p, b = q; break;
    default: break;
    }
}

Hsv PixelToHsv(int pixel)
{
    return RgbToHsv(Fraction(getr(pixel)), Fraction(getg(pixel)), Fraction(getb(pixel)));
}

void TintBitmap(BITMAP* bitmap, int tint, int amount)
{
    const int transparent = TransparentColor();
    for (int y = 0; y < bitmap->h; ++y)
        for (int x = 0; x < bitmap->w; ++x) {
            const int pixel = getpixel(bitmap, x, y);
            if (pixel != transparent) putpixel(bitmap, x, y, TintColor(pixel, tint, amount));
        }
}

// Splits at commas, spaces and semicolons, skipping empty pieces.
bool NextColorToken(const char*& text, std::string& token)
{
    static const char kSeparators[] = ", ;";
    text += std::strspn(text, kSeparators);
    if (!*text) return false;
    const size_t length = std::strcspn(text, kSeparators);
    token.assign(text, length);
    text += length;
    return true;
}

int ClampChannel(long value)
{
    return value < 0 ? 0 : value > kMaxChannel ? kMaxChannel : int(value);
}

}  // namespace

// ---- Colours ---------------------------------------------------------------

int ParseColor(const char* text)
{
    if (!text) return kNoColor;
    if (ustrcmp(text, AsciiText("-1")) == 0) return kNoColor;
    long rgb[3] = {0, 0, 0};
    std::string token;
    for (long& channel : rgb) {
        if (!NextColorToken(text, token)) break;
        channel = ustrtol(token.c_str(), nullptr, 10);
    }
    // An 8-bit colour is a palette lookup, whose tables must not be indexed
    // out of range; the other depths take the numbers as they are.
    if (get_color_depth() == 8) return makecol8(ClampChannel(rgb[0]), ClampChannel(rgb[1]), ClampChannel(rgb[2]));
    return makecol(int(rgb[0]), int(rgb[1]), int(rgb[2]));
}

int TintColor(int pixel, int tint, int amount)
{
    const float rp = Fraction(getr(pixel)), gp = Fraction(getg(pixel)), bp = Fraction(getb(pixel));
    const Hsv own = RgbToHsv(rp, gp, bp);
    const Hsv tintHsv = PixelToHsv(tint);
    float r = rp, g = gp, b = bp;
    HsvToRgb({tintHsv.h, own.s * tintHsv.s, own.v * tintHsv.v}, r, g, b);
    const float a = Fraction(amount);
    r = a * r + (1 - a) * rp;
    g = a * g + (1 - a) * gp;
    b = a * b + (1 - a) * bp;
    return makecol(int(r * kChannelScale), int(g * kChannelScale), int(b * kChannelScale));
}

// ---- Built-in pictures -----------------------------------------------------

Error BuildBuiltinBitmaps(Skin& skin)
{
    skin.ClearBitmaps();
    const BuiltinColors colors = {skin.face,   skin.fontface, skin.shad1, skin.shad2,  skin.disable,
                                  skin.select, skin.deselect, skin.focus, skin.sunken, skin.back};
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        BitmapPtr picture = DrawBuiltinElement(static_cast<SkinBitmap>(i), colors);
        if (!picture) return Error::OutOfMemory;
        skin.AdoptBitmap(picture.release(), i);
    }
    return Error::None;
}

// ---- Life ------------------------------------------------------------------

Skin::Skin()
{
    for (std::unique_ptr<Font>& slot : fonts) slot = NewChecked<Font>();
    for (auto& states : fontIndex)
        for (int& index : states) index = -1;
    Reset();
}

// The slots destroy what they own, the Font objects go with their slots.
Skin::~Skin() = default;

Error Skin::Reset()
{
    ClearBitmaps();
    ReleaseCursors();
    ReleaseSamples();
    for (const std::unique_ptr<Font>& slot : fonts) slot->Unload();

    RGB magenta = {kPaletteMax, 0, kPaletteMax, 0};
    set_color(0, &magenta);

    SetDefaultColors();
    SetDefaultTextStyles();
    SetDefaultMetrics();
    for (const std::unique_ptr<Font>& slot : fonts) slot->SetFace(font);
    return BuildBuiltinBitmaps(*this);
}

bool Skin::FocusFollowsMouse() const
{
    return focusMode != kFocusStaysPut;
}

Error Skin::Reload()
{
    if (!skinFile.empty() && ustrcmp(skinFile.c_str(), AsciiText("default")) != 0) return Load(skinFile.c_str());
    return Reset();
}

void Skin::SetDefaultColors()
{
    for (const ColorKey& color : kColorKeys) this->*color.field = ParseColor(AsciiText(color.defaultValue));
}

void Skin::SetDefaultTextStyles()
{
    for (int c = 0; c < TEXT_CLASS_COUNT; ++c) {
        fontColor[c][TS_NORMAL] = fontColor[c][TS_SELECTED] = fontColor[c][TS_FOCUSED] = fontface;
        fontColor[c][TS_DISABLED] = disable;
        shadowColor[c][TS_NORMAL] = shadowColor[c][TS_SELECTED] = shadowColor[c][TS_FOCUSED] = kNoColor;
        shadowColor[c][TS_DISABLED] = shad1;
    }
    fontColor[TC_HYPER][TS_NORMAL] = makecol(0, 0, 128);
    fontColor[TC_HYPER][TS_FOCUSED] = makecol(128, 0, 128);
}

void Skin::SetDefaultMetrics()
{
    for (const MetricKey& metric : kMetricKeys) this->*metric.field = metric.builtin;
    boxBackColor = face;
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) thickX[i] = thickY[i] = kAutomaticThickness;
}

// ---- Slots -----------------------------------------------------------------

void DestroyCursorImage::operator()(BITMAP* image) const
{
    if (image == mouse_sprite) {
        show_mouse(nullptr);
        set_mouse_sprite(nullptr);
        if (pointerShown && screen) show_mouse(screen);
    }
    destroy_bitmap(image);
}

BITMAP* Skin::GetBitmap(int index) const
{
    return InRange(index, kBitmapSlots) ? bitmaps[index].Get() : nullptr;
}

const CursorEntry& Skin::GetCursor(int index) const
{
    return cursors[InRange(index, kCursorSlots) ? index : CURSOR_NORMAL];
}

Font* Skin::GetFont(int index) const
{
    return fonts[InRange(index, kFontSlots) ? index : 0].get();
}

SAMPLE* Skin::GetSample(int index) const
{
    return InRange(index, kSampleSlots) ? samples[index].Get() : nullptr;
}

void Skin::SetBitmap(BITMAP* bitmap, int index, bool copy)
{
    if (InRange(index, kBitmapSlots)) Store(bitmaps[index], bitmap, copy, CopyBitmap);
}

void Skin::SetCursor(BITMAP* bitmap, int index, bool copy, int focusX, int focusY)
{
    if (!InRange(index, kCursorSlots)) return;
    CursorEntry& entry = cursors[index];
    Store(entry.image, bitmap, copy, CopyBitmap);
    if (entry.image) entry.focusX = focusX, entry.focusY = focusY;
    HoldHotSpot(entry);
}

void Skin::SetSample(SAMPLE* sample, int index, bool copy)
{
    if (InRange(index, kSampleSlots)) Store(samples[index], sample, copy, CopySample);
}

// Ownership passes with the call: a bitmap that has no slot to go to is destroyed.
void Skin::AdoptBitmap(BITMAP* bitmap, int index)
{
    BitmapPtr adopted(bitmap);
    if (InRange(index, kBitmapSlots)) bitmaps[index].Own(std::move(adopted));
}

void Skin::ClearBitmaps()
{
    for (auto& slot : bitmaps) slot.Clear();
}

void Skin::ReleaseCursors()
{
    for (CursorEntry& entry : cursors) {
        entry.image.Clear();
        entry.focusX = entry.focusY = 0;
    }
}

void Skin::ReleaseSamples()
{
    for (auto& slot : samples)
        if (slot.Owns()) slot.Clear();
}

void Skin::SetCursorFocus(int index, int x, int y)
{
    if (!InRange(index, kCursorSlots)) return;
    cursors[index].focusX = x;
    cursors[index].focusY = y;
    HoldHotSpot(cursors[index]);
}

// ---- Single files into slots ----------------------------------------------

namespace {

// The largest picture or sound file read into a slot.
constexpr long kMaxSlotFileBytes = 64L << 20;

// A regular file, named literally, of a sensible size.
Error CheckSlotFile(const char* file, int index, int slots)
{
    if (!InRange(index, slots)) return Error::WrongIndex;
    if (!IsRegularFileUpTo(file, kMaxSlotFileBytes)) return Error::FileNotFound;
    return Error::None;
}

}  // namespace

// Taken literally: Allegro's file_exists would match '*' and '?' as
// wildcards, in time exponential in their number (see files.h).
bool FileExists(const char* path)
{
    return path && RegularFileSize(path) >= 0;
}

// Allegro's picture readers allocate what the file's header claims: the
// header is checked first.
BitmapPtr LoadPictureFile(const char* file)
{
    if (!PictureFileIsSensible(file)) return nullptr;
    set_color_conversion(COLORCONV_TOTAL);
    return BitmapPtr(load_bitmap(file, nullptr));
}

Error Skin::LoadBitmap(const char* file, int index)
{
    const Error check = CheckSlotFile(file, index, kBitmapSlots);
    if (check != Error::None) return check;
    BitmapPtr bitmap = LoadPictureFile(file);
    if (!bitmap) return Error::OutOfMemory;
    bitmaps[index].Own(std::move(bitmap));
    return Error::None;
}

Error Skin::LoadCursor(const char* file, int index)
{
    const Error check = CheckSlotFile(file, index, kCursorSlots);
    if (check != Error::None) return check;
    BitmapPtr image = LoadPictureFile(file);
    if (!image) return Error::OutOfMemory;
    cursors[index].image.Own(std::move(image));
    HoldHotSpot(cursors[index]);
    return Error::None;
}

Error Skin::LoadSample(const char* file, int index)
{
    const Error check = CheckSlotFile(file, index, kSampleSlots);
    if (check != Error::None) return check;
    // Allegro's readers allocate what a sound file claims: it is checked first.
    SamplePtr sample(SoundFileIsSensible(file) ? load_sample(file) : nullptr);
    if (!sample) return Error::OutOfMemory;
    samples[index].Own(std::move(sample));
    return Error::None;
}

// ---- Fonts, pointer, sound -------------------------------------------------

void Skin::SetFontFace(int index, FONT* face)
{
    if (InRange(index, kFontSlots)) fonts[index]->SetFace(face);
}

void Skin::SetFontFace(int index, ALFONT_FONT* face)
{
    if (InRange(index, kFontSlots)) fonts[index]->SetFace(face);
}

// An index outside the slots selects MOUSE_NORMAL's entry, as GetCursor does.
void Skin::SelectCursor(int index)
{
    const CursorEntry& entry = GetCursor(index);
    show_mouse(nullptr);
    set_mouse_sprite(entry.image);
    // An empty slot shows Allegro's own arrow: the hot spot is held to it.
    set_mouse_sprite_focus(HotSpotOn(mouse_sprite, entry.focusX, true), HotSpotOn(mouse_sprite, entry.focusY, false));
    if (pointerShown) show_mouse(screen);
}

// An index outside the slots plays nothing.
void Skin::PlaySample(int index)
{
    SAMPLE* sample = GetSample(index);
    if (!sample) return;
    stop_sample(sample);
    play_sample(sample, sampleVolume, kFullPan, kNormalFrequency, 0);
}

// ---- Tint ------------------------------------------------------------------

void Skin::Colorize(int color, int amount)
{
    Reload();
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i)
        if (bitmaps[i]) TintBitmap(bitmaps[i].Get(), color, amount);
    if (boxBackColor != kNoColor) boxBackColor = TintColor(boxBackColor, color, amount);
    for (int Skin::*field : {&Skin::back, &Skin::deselect, &Skin::disable, &Skin::face, &Skin::focus, &Skin::fontface,
                             &Skin::select, &Skin::shad1, &Skin::shad2, &Skin::sunken})
        this->*field = TintColor(this->*field, color, amount);
    for (int c = 0; c < TEXT_CLASS_COUNT; ++c)
        for (int s = 0; s < TEXT_STATE_COUNT; ++s) {
            fontColor[c][s] = TintColor(fontColor[c][s], color, amount);
            if (shadowColor[c][s] != kNoColor) shadowColor[c][s] = TintColor(shadowColor[c][s], color, amount);
        }
}
