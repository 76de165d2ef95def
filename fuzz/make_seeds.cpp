// Makes the seed corpora of the fuzz harnesses from the game's own built
// data: make_seeds RUN_DIR LEVEL_RECORD_DIR OUT_DIR. Besides copies of the
// built files it draws small fonts of every format the font loader takes
// from Allegro's built-in font, and packs a skin and its data files into
// one input the way the skin harness reads them.

#include "game/high_scores.h"
#include "support/fuzz_env.h"
#include "toolkit/runtime/ownership.h"

#include <allegro.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFirstGlyph = 32;
constexpr int kGlyphCount = 95;
constexpr int kGlyphsPerRow = 16;
constexpr int kGlyphSize = 8;
constexpr int kCell = kGlyphSize + 2;  // a box and the line around it
constexpr int kBoxColor = 255;
constexpr int kInkColor = 1;
constexpr long kGrxMagic = 0x19590214;
constexpr int kGrxReservedBytes = 38;

std::string Read(const fs::path& path)
{
    return fuzzenv::ReadFile(path.string());
}

void Put(const fs::path& folder, const std::string& name, const std::string& bytes)
{
    fs::create_directories(folder);
    fuzzenv::WriteFile((folder / name).string(), bytes);
}

// The font harness's input: extension index, size index, then the file.
std::string FontInput(int extension, int size, const std::string& file)
{
    return std::string(1, char(extension)) + std::string(1, char(size)) + file;
}

// Rows of Allegro's built-in 8x8 font, one byte per row, for a character.
std::vector<unsigned char> GlyphRows(BITMAP* scratch, int c)
{
    clear_to_color(scratch, 0);
    const char text[2] = {char(c), 0};
    textout_ex(scratch, font, text, 0, 0, 1, -1);
    std::vector<unsigned char> rows(kGlyphSize, 0);
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x)
            if (getpixel(scratch, x, y)) rows[y] |= 0x80 >> x;
    return rows;
}

// An 8-bit picture font: every glyph in a box ringed by colour 255.
BitmapPtr PictureFont(BITMAP* scratch)
{
    const int rows = (kGlyphCount + kGlyphsPerRow - 1) / kGlyphsPerRow;
    BitmapPtr owned(create_bitmap_ex(8, kGlyphsPerRow * kCell + 1, rows * kCell + 1));
    BITMAP* image = owned.get();
    clear_to_color(image, kBoxColor);
    for (int i = 0; i < kGlyphCount; ++i) {
        const int x = (i % kGlyphsPerRow) * kCell + 1, y = (i / kGlyphsPerRow) * kCell + 1;
        rectfill(image, x, y, x + kGlyphSize - 1, y + kGlyphSize - 1, 0);
        const std::vector<unsigned char> glyph = GlyphRows(scratch, kFirstGlyph + i);
        for (int r = 0; r < kGlyphSize; ++r)
            for (int b = 0; b < kGlyphSize; ++b)
                if (glyph[r] & (0x80 >> b)) putpixel(image, x + b, y + r, kInkColor);
    }
    return owned;
}

std::string BiosFont(BITMAP* scratch, int rowsPerGlyph)
{
    std::string bytes;
    for (int c = 0; c < 256; ++c) {
        const std::vector<unsigned char> glyph = GlyphRows(scratch, c < kFirstGlyph || c > 126 ? '?' : c);
        for (int r = 0; r < rowsPerGlyph; ++r) bytes += char(glyph[r * kGlyphSize / rowsPerGlyph]);
    }
    return bytes;
}

void Little(std::string& out, long value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

std::string GrxFont(BITMAP* scratch, bool proportional)
{
    std::string bytes;
    Little(bytes, kGrxMagic, 4);
    Little(bytes, long{kGlyphCount} * kGlyphSize, 4);
    Little(bytes, kGlyphSize, 2);
    Little(bytes, kGlyphSize, 2);
    Little(bytes, kFirstGlyph, 2);
    Little(bytes, kFirstGlyph + kGlyphCount - 1, 2);
    Little(bytes, proportional ? 0 : 1, 2);
    bytes += std::string(kGrxReservedBytes, '\0');
    if (proportional)
        for (int i = 0; i < kGlyphCount; ++i) Little(bytes, kGlyphSize, 2);
    for (int i = 0; i < kGlyphCount; ++i)
        for (unsigned char row : GlyphRows(scratch, kFirstGlyph + i)) bytes += char(row);
    return bytes;
}

void FontSeeds(const fs::path& out, const fs::path& runDir)
{
    const fs::path seeds = out / "font";
    fs::create_directories(seeds);
    const BitmapPtr scratchBitmap(create_bitmap_ex(8, kGlyphSize, kGlyphSize));
    BITMAP* scratch = scratchBitmap.get();
    const BitmapPtr pictureBitmap = PictureFont(scratch);
    BITMAP* picture = pictureBitmap.get();
    PALETTE palette;
    get_palette(palette);
    // Extension indices as the font harness numbers them.
    const struct {
        int index;
        const char* extension;
    } kPictures[] = {{0, "bmp"}, {1, "pcx"}, {3, "tga"}};
    for (const auto& picture_kind : kPictures) {
        const fs::path file = seeds / (std::string("picture.") + picture_kind.extension);
        save_bitmap(file.string().c_str(), picture, palette);
        const std::string bytes = Read(file);
        fs::remove(file);
        Put(seeds, std::string("picture-") + picture_kind.extension, FontInput(picture_kind.index, 0, bytes));
        if (picture_kind.index == 1) {
            Put(out / "dat-work", "picture.pcx", bytes);  // dat grabs a font object from it
            // A font script naming the picture for two ranges, and itself.
            const std::string script = "picture.pcx 32 79\n- 80\n";
            Put(seeds, "script", FontInput(4, 0, fuzzenv::JoinFiles({{"font.txt", script}, {"picture.pcx", bytes}})));
        }
    }
    Put(seeds, "bios-itf", FontInput(5, 0, BiosFont(scratch, 8)));
    Put(seeds, "bios-fnt", FontInput(6, 0, BiosFont(scratch, 16)));
    Put(seeds, "grx-fixed", FontInput(6, 0, GrxFont(scratch, false)));
    Put(seeds, "grx-proportional", FontInput(6, 0, GrxFont(scratch, true)));
    Put(seeds, "truetype", FontInput(7, 1, Read(runDir / "skins" / "DejaVuSans.ttf")));
}

void CopySeeds(const fs::path& folder, const std::vector<fs::path>& files)
{
    fs::create_directories(folder);
    for (const fs::path& file : files) Put(folder, file.filename().string(), Read(file));
}

// A fresh table's file, one with a few entries (a name of 20 characters
// among them), and one cut short.
void HighScoreSeeds(const fs::path& folder)
{
    auto bytesOf = [](const HighScoreTable& table) {
        const HighScoreBytes bytes = table.Encode();
        return std::string(bytes.begin(), bytes.end());
    };
    HighScoreTable table;
    Put(folder, "fresh", bytesOf(table));
    table.Insert("Ann", 12000);
    table.Insert("ABCDEFGHIJKLMNOPQRST", 800);
    table.Insert("Bob", 800);
    Put(folder, "entries", bytesOf(table));
    Put(folder, "short", bytesOf(table).substr(0, 100));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_seeds RUN_DIR LEVEL_RECORD_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path run = argv[1], records = argv[2], out = argv[3];
    fuzzenv::UseDepth(8);
    const fs::path skins = run / "skins";
    const std::vector<fs::path> datafiles = {run / "levels.dat", run / "samples.dat", skins / "RODUdovu.dat",
                                             skins / "RODUdovu-cursors.dat", skins / "RODUdovu-sounds.dat"};
    CopySeeds(out / "datafile", datafiles);
    CopySeeds(out / "level_pack", {run / "levels.dat"});
    CopySeeds(out / "sample_pack", {run / "samples.dat"});
    CopySeeds(out / "level_file", {records / "LEVEL00", records / "LEVEL17", records / "LEVEL35"});
    CopySeeds(out / "playlist", {run / "music" / "zembra.pls"});
    std::vector<fs::path> songs;
    for (const auto& entry : fs::directory_iterator(run / "music"))
        if (entry.path().extension() == ".mid") songs.push_back(entry.path());
    CopySeeds(out / "midi", songs);
    Put(out / "skin", "RODUdovu",
        fuzzenv::JoinFiles({{"skin.ini", Read(skins / "RODUdovu.ini")},
                            {"RODUdovu.dat", Read(skins / "RODUdovu.dat")},
                            {"RODUdovu-cursors.dat", Read(skins / "RODUdovu-cursors.dat")},
                            {"RODUdovu-sounds.dat", Read(skins / "RODUdovu-sounds.dat")}}));
    Put(out / "config", "first-run", "[MAIN]\nfullscreen = 0\n\n[MUSIC]\nplaylist = music/zembra.pls\n");
    Put(out / "config", "full",
        "[MAIN]\nskin = skins/RODUdovu.ini\nfullscreen = 0\nrefresh = 60\n\n[MUSIC]\ndisable = 0\n"
        "sound_volume = 255\nmidi_volume = 200\nplaylist = music/zembra.pls\n\n[COLORS]\nwall1 = 10,20,30\n"
        "snake2 = 200;100;0\n\n[Tessary]\nskin = default\nFPS = 50\ncolor_depth = 16\ngfx_mode = AUTO\n");
    FontSeeds(out, run);
    HighScoreSeeds(out / "high_scores");
    return 0;
}
