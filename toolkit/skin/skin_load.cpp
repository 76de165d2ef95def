#include "toolkit/runtime/files.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/runtime/text.h"
#include "toolkit/skin/datafile.h"
#include "toolkit/skin/skin.h"
#include "toolkit/skin/skin_keys.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Reading a skin description file and the data files and fonts it names.

namespace {

// Paths are built in buffers of this size, terminator included.
constexpr int kPathBytes = 2048;
// The hot-spot text of a cursor file is read into a buffer of this size.
constexpr int kHotSpotTextBytes = 4096;

// A description is a page of text; anything far larger is no skin.
constexpr long kMaxDescriptionBytes = 1L << 20;

constexpr int kDefaultFontSize = 10;
constexpr int kNoMenuDelay = -1;

// ---- Configuration reading with ASCII names --------------------------------

int ConfigInt(const char* section, const char* key, int defaultValue)
{
    return get_config_int(AsciiText(section), AsciiText(key), defaultValue);
}

// The value, or the default; copied before the converted default goes away.
std::string ConfigString(const char* section, const char* key, const char* defaultValue)
{
    return get_config_string(AsciiText(section), AsciiText(key), AsciiText(defaultValue));
}

// Present keys only.
bool ConfigValue(const char* section, const char* key, std::string& value)
{
    const char* text = get_config_string(AsciiText(section), AsciiText(key), nullptr);
    if (!text) return false;
    value = text;
    return true;
}

int ConfigColor(const char* section, const char* key, const char* defaultValue)
{
    return ParseColor(ConfigString(section, key, defaultValue).c_str());
}

// ---- Time ------------------------------------------------------------------

// Milliseconds per GUI clock tick, never below one.
int TickMs()
{
    return guiInterval > 0 ? guiInterval : 1;
}

// Lengths shorter than a tick round down to 0; none or negative becomes 1.
int AnimationTicks(int milliseconds)
{
    return milliseconds > 0 ? milliseconds / TickMs() : 1;
}

int MenuDelayTicks(int milliseconds)
{
    return milliseconds >= 0 ? milliseconds / TickMs() : kNoMenuDelay;
}

int Converted(int value, MetricUnit unit)
{
    switch (unit) {
    case MetricUnit::AnimationMs: return AnimationTicks(value);
    case MetricUnit::MenuDelayMs: return MenuDelayTicks(value);
    case MetricUnit::Number: break;
    }
    return value;
}

// ---- Paths -----------------------------------------------------------------

struct PathBuffer {
    char text[kPathBytes];
};

// A file named in the description, relative to the skin's directory.
PathBuffer InDirectory(const char* directory, const char* name)
{
    PathBuffer path;
    append_filename(path.text, directory, name, sizeof path.text);
    return path;
}

// Font folders of this platform, searched through for a file of the name
// (compared without regard to case). Font files carry an extension: a name
// without one, such as the description file's "none", is not searched for.
bool FindInFontFolders(const char* name, std::string& found)
{
    namespace fs = std::filesystem;
    if (!*get_extension(name)) return false;
    std::vector<fs::path> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) {
        folders.push_back(fs::path(home) / ".fonts");
        folders.push_back(fs::path(home) / ".local/share/fonts");
    }
    for (const fs::path& folder : folders) {
        std::error_code error;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
        for (; !error && it != end; it.increment(error)) {
            if (ustricmp(it->path().filename().c_str(), name) != 0) continue;
            if (!FileExists(it->path().c_str())) continue;
            found = it->path().string();
            return true;
        }
    }
    return false;
}

// The system font folder: $WINDIR (or $windir) + "/fonts/" + name.
bool FindInSystemFontFolder(const char* name, std::string& found)
{
    const char* windows = std::getenv("WINDIR");
    if (!windows) windows = std::getenv("windir");
    if (!windows) return false;
    PathBuffer path;
    ustrzcpy(path.text, sizeof path.text, windows);
    ustrzcat(path.text, sizeof path.text, AsciiText("/fonts/"));
    ustrzcat(path.text, sizeof path.text, name);
    fix_filename_slashes(path.text);
    if (!FileExists(path.text)) return false;
    found = path.text;
    return true;
}

// ---- Hot spots -------------------------------------------------------------

// The numbers of a cursor file's "MOUSE_XY" text: the first ends at a comma
// or space, every later one at a comma, space or semicolon. Missing numbers
// read as 0.
class HotSpots {
public:
    explicit HotSpots(const DATAFILE* text)
    {
        text_[0] = 0;
        if (text && text->dat && text->size > 0) {
            const size_t size = size_t(text->size) < sizeof text_ - 1 ? size_t(text->size) : sizeof text_ - 1;
            std::memcpy(text_, text->dat, size);  // text objects carry no terminator
            text_[size] = 0;
        }
    }
    HotSpots(const HotSpots&) = delete;
    HotSpots& operator=(const HotSpots&) = delete;

    int Next()
    {
        const char* token = first_ ? ustrtok_r(text_, AsciiText(", "), &rest_)
                                   : (rest_ ? ustrtok_r(nullptr, AsciiText(", ;"), &rest_) : nullptr);
        first_ = false;
        if (!token) rest_ = nullptr;
        return token ? int(ustrtol(token, nullptr, 10)) : 0;
    }

private:
    char text_[kHotSpotTextBytes];
    char* rest_ = nullptr;
    bool first_ = true;
};

// ---- Description-file tables ----------------------------------------------

const char* const kTextClassSections[TEXT_CLASS_COUNT] = {
    "BOX", "BUTTON", "CHECKBOX", "RADIO", "LIST", "HLIST", "WINDOW", "MENU", "TEXT", "PROGRESS", "HYPER", "TAB",
};

const char* const kFontKeys[TEXT_STATE_COUNT] = {"font1", "font2", "font3", "font4"};
const char* const kFontColorKeys[TEXT_STATE_COUNT] = {"f_col1", "f_col2", "f_col3", "f_col4"};
const char* const kShadowColorKeys[TEXT_STATE_COUNT] = {"s_col1", "s_col2", "s_col3", "s_col4"};
const char* const kFontColorDefaults[TEXT_STATE_COUNT] = {"0,0,0", "0,0,0", "128,128,128", "0,0,0"};
const char* const kNoColorText = "-1";

// Where an element's tile sizes come from; no section for none (stays
// automatic).
struct ThicknessKey {
    const char* section;
    const char* key;
};
struct ThicknessKeys {
    ThicknessKey width;
    ThicknessKey height;
};

#define KEY(section, key) \
    ThicknessKey          \
    {                     \
#section, #key    \
    }
#define NO_KEY           \
    ThicknessKey         \
    {                    \
        nullptr, nullptr \
    }
#define THICKNESS_KEYS(name, columns, rows, drawn, widthKey, heightKey, ...) {widthKey, heightKey},
constexpr ThicknessKeys kThicknessKeys[SKIN_BITMAP_COUNT] = {SKIN_BITMAP_TABLE(THICKNESS_KEYS)};
#undef THICKNESS_KEYS
#undef KEY
#undef NO_KEY

int Thickness(const ThicknessKey& from)
{
    return from.section ? ConfigInt(from.section, from.key, kAutomaticThickness) : kAutomaticThickness;
}

// An object of the expected type, or null: a wrongly typed object of the
// right name is treated as missing rather than misread.
DATAFILE* FindObject(const Datafile& data, const char* name, int type)
{
    DATAFILE* object = data.Find(AsciiText(name));
    return object && object->type == type ? object : nullptr;
}

Error Worse(Error current, Error next)
{
    return next != Error::None ? next : current;
}

}  // namespace

// ---- Load ------------------------------------------------------------------

Error Skin::Load(const char* path)
{
    if (!path) return Error::None;
    if (!IsRegularFileUpTo(path, kMaxDescriptionBytes)) return Error::NoSkinDescription;
    set_config_file(path);
    // The built-in pictures Reset draws are the ones a bitmap file starts
    // from, as long as nothing changes how their colours are matched.
    bool builtinPicturesCurrent = Reset() == Error::None;
    if (path != skinFile.c_str()) skinFile = path;  // Reload passes skinFile itself
    char directory[kPathBytes];
    replace_filename(directory, skinFile.c_str(), AsciiText(""), sizeof directory);

    Error result = Error::None;
    std::string name;
    const bool hasBitmapFile = ConfigValue("Skin", "main_data", name);
    if (hasBitmapFile) {
        const PathBuffer file = InDirectory(directory, name.c_str());
        if (screen && bitmap_color_depth(screen) == 8) {
            const Error palette = LoadPaletteFile(file.text);
            if (palette != Error::None) return palette;
            builtinPicturesCurrent = false;  // black and magenta are matched in the new palette
        }
        result = LoadBitmapFile(file.text, builtinPicturesCurrent);
    }
    ReadColors();
    if (!hasBitmapFile) result = Worse(result, BuildBuiltinBitmaps(*this));

    ReleaseCursors();
    if (ConfigValue("Skin", "cursors", name))
        result = Worse(result, LoadCursorFile(InDirectory(directory, name.c_str()).text));
    ReleaseSamples();
    if (ConfigValue("Skin", "sounds", name))
        result = Worse(result, LoadSoundFile(InDirectory(directory, name.c_str()).text));

    ReadFonts(directory);
    ReadTextStyles();
    ReadMetrics();
    ReadThickness();
    return result;
}

// ---- Data files ------------------------------------------------------------

Error Skin::LoadPaletteFile(const char* path)
{
    if (!FileExists(path)) return Error::NoSkinData;
    Datafile data(path);
    if (!data) return Error::NoSkinData;
    // Palettes are kept as the bytes the file holds: a short one is no palette.
    DATAFILE* palette = FindObject(data, "XTRA_PALETTE", DAT_PALETTE);
    if (palette && palette->size >= long(sizeof(PALETTE))) set_palette(static_cast<RGB*>(palette->dat));
    return Error::None;
}

// Elements the file lacks keep the built-in pictures, drawn in the colours
// in force now (the built-in ones, as Load has just reset); they are drawn
// again unless the slots already hold exactly those pictures.
Error Skin::LoadBitmapFile(const char* path, bool builtinPicturesCurrent)
{
    if (!FileExists(path)) return Error::NoSkinData;
    if (!builtinPicturesCurrent && BuildBuiltinBitmaps(*this) != Error::None) return Error::OutOfMemory;
    set_color_conversion(COLORCONV_TOTAL);
    Datafile data(path);
    if (!data) return Error::NoSkinData;
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        DATAFILE* object = FindObject(data, kSkinBitmapNames[i], DAT_BITMAP);
        if (!object) continue;
        SetBitmap(static_cast<BITMAP*>(object->dat), i, true);
        if (!bitmaps[i]) return Error::OutOfMemory;
    }
    return Error::None;
}

// Hot-spot pairs go to the cursors the file holds, in table order.
Error Skin::LoadCursorFile(const char* path)
{
    if (!FileExists(path)) return Error::NoSkinData;
    ReleaseCursors();
    set_color_conversion(COLORCONV_TOTAL);
    Datafile data(path);
    if (!data) return Error::NoSkinData;
    HotSpots hotSpots(FindObject(data, "MOUSE_XY", DAT_DATA));
    for (int i = 0; i < SKIN_CURSOR_COUNT; ++i) {
        DATAFILE* object = FindObject(data, kSkinCursorNames[i], DAT_BITMAP);
        if (!object) continue;
        const int x = hotSpots.Next();
        const int y = hotSpots.Next();
        SetCursor(static_cast<BITMAP*>(object->dat), i, true, x, y);
        if (!cursors[i].image) return Error::OutOfMemory;
    }
    return Error::None;
}

Error Skin::LoadSoundFile(const char* path)
{
    if (!FileExists(path)) return Error::NoSkinData;
    ReleaseSamples();
    Datafile data(path);
    if (!data) return Error::NoSkinData;
    for (int i = 0; i < SKIN_SAMPLE_COUNT; ++i) {
        DATAFILE* object = FindObject(data, kSkinSampleNames[i], DAT_SAMPLE);
        if (!object) continue;
        SetSample(static_cast<SAMPLE*>(object->dat), i, true);
        if (!samples[i]) return Error::OutOfMemory;
    }
    return Error::None;
}

// ---- Fonts -----------------------------------------------------------------

void Skin::LoadFontSlot(const char* path, int index, int size)
{
    if (index < 0 || index >= kFontSlots || !path) return;
    std::string file;
    if (FileExists(path))
        file = path;
    else if (!FindInSystemFontFolder(get_filename(path), file) && !FindInFontFolders(get_filename(path), file))
        return;
    fonts[index]->Load(file.c_str());
    fonts[index]->SetSize(size);
}

void Skin::ReadFonts(const char* directory)
{
    for (int i = 0; i < kSkinFontSlots; ++i) {
        char section[] = "FONT0";
        section[4] = char('0' + i);
        const std::string file = ConfigString(section, "file", "none");
        const int size = ConfigInt(section, "size", kDefaultFontSize);
        LoadFontSlot(InDirectory(directory, file.c_str()).text, i, size);
    }
}

// ---- Colours, text styles, metrics ----------------------------------------

void Skin::ReadColors()
{
    for (const ColorKey& color : kColorKeys) this->*color.field = ConfigColor("COLORS", color.key, color.defaultValue);
}

// BOX has one font key and two colour pairs, for Normal and Disabled; the
// other classes have all four states.
void Skin::ReadTextStyles()
{
    const char* box = kTextClassSections[TC_BOX];
    boxBackColor = ConfigColor(box, "backcolor", "222,222,222");
    fontIndex[TC_BOX][TS_NORMAL] = ConfigInt(box, "font1", 0);
    fontColor[TC_BOX][TS_NORMAL] = ConfigColor(box, "f_col1", "32,32,32");
    fontColor[TC_BOX][TS_DISABLED] = ConfigColor(box, "f_col2", "128,128,128");
    shadowColor[TC_BOX][TS_NORMAL] = ConfigColor(box, "s_col1", kNoColorText);
    shadowColor[TC_BOX][TS_DISABLED] = ConfigColor(box, "s_col2", "255,255,255");

    for (int c = TC_BOX + 1; c < TEXT_CLASS_COUNT; ++c)
        for (int s = 0; s < TEXT_STATE_COUNT; ++s) {
            const char* section = kTextClassSections[c];
            fontIndex[c][s] = ConfigInt(section, kFontKeys[s], 0);
            fontColor[c][s] = ConfigColor(section, kFontColorKeys[s], kFontColorDefaults[s]);
            shadowColor[c][s] = ConfigColor(section, kShadowColorKeys[s], kNoColorText);
        }
}

void Skin::ReadMetrics()
{
    for (const MetricKey& metric : kMetricKeys)
        this->*metric.field = Converted(ConfigInt(metric.section, metric.key, metric.fileDefault), metric.unit);
}

void Skin::ReadThickness()
{
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        thickX[i] = Thickness(kThicknessKeys[i].width);
        thickY[i] = Thickness(kThicknessKeys[i].height);
    }
}
