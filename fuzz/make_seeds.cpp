// Makes the seed corpora of the fuzz harnesses from the game's own built
// data: make_seeds RUN_DIR LEVEL_RECORD_DIR OUT_DIR. Besides copies of the
// built files it draws small fonts of every format the font loader takes
// from Allegro's built-in font and small sound files, and packs a skin and
// its data files into one input the way the skin harness reads them.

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

// Sound files: WAV, 8-bit mono and 16-bit stereo, and VOC in both of its
// sound block kinds (8-bit; 16-bit). The input's first byte picks the
// extension (0 WAV, 1 VOC).
constexpr int kSoundFrames = 64;
constexpr int kSoundRate = 11025;
constexpr int kWavFormatBytes = 16;
constexpr int kWavPcm = 1;
constexpr int kVocHeaderBytes = 26;
constexpr int kVocVersion = 0x010A;
constexpr int kVocCheckBase = 0x1234;
constexpr int kVocPlainBlock = 1;
constexpr int kVocTypedBlock = 9;
constexpr int kVocTypedFields = 12;  // rate, bits, channels, format, reserved
constexpr int kVocFormat8 = 0, kVocFormat16 = 4;

// Allegro writes no sound files: the RIFF chunks are laid out here.
std::string WavSeed(int bits, bool stereo)
{
    const int channels = stereo ? 2 : 1;
    const int frameBytes = bits / 8 * channels;
    std::string sound;
    for (int i = 0; i < kSoundFrames * frameBytes; ++i) sound += char(i * 7);
    std::string bytes = "RIFF";
    Little(bytes, long(4 + 8 + kWavFormatBytes + 8 + sound.size()), 4);
    bytes += "WAVEfmt ";
    Little(bytes, kWavFormatBytes, 4);
    Little(bytes, kWavPcm, 2);
    Little(bytes, channels, 2);
    Little(bytes, kSoundRate, 4);
    Little(bytes, long{kSoundRate} * frameBytes, 4);
    Little(bytes, frameBytes, 2);
    Little(bytes, bits, 2);
    bytes += "data";
    Little(bytes, long(sound.size()), 4);
    return std::string(1, '\0') + bytes + sound;
}

std::string VocSeed(bool typed)
{
    std::string bytes = "Creative Voice File\x1a";
    Little(bytes, kVocHeaderBytes, 2);
    Little(bytes, kVocVersion, 2);
    Little(bytes, ~kVocVersion + kVocCheckBase, 2);
    const std::string sound(size_t{kSoundFrames} * (typed ? 2 : 1), '\x40');
    if (typed) {
        bytes += char(kVocTypedBlock);
        Little(bytes, long(kVocTypedFields + sound.size()), 3);
        Little(bytes, kSoundRate, 4);
        bytes += char(16);
        bytes += char(1);  // Allegro reads mono VOC files only
        Little(bytes, kVocFormat16, 2);
        Little(bytes, 0, 4);
    } else {
        bytes += char(kVocPlainBlock);
        Little(bytes, long(2 + sound.size()), 3);
        bytes += char(256 - 1000000 / kSoundRate);  // the rate as a time constant
        bytes += char(kVocFormat8);
    }
    bytes += sound;
    bytes += char(0);  // the end block
    return std::string(1, '\1') + bytes;
}

void SoundSeeds(const fs::path& folder)
{
    Put(folder, "wav-8-mono", WavSeed(8, false));
    Put(folder, "wav-16-stereo", WavSeed(16, true));
    Put(folder, "voc-plain", VocSeed(false));
    Put(folder, "voc-typed", VocSeed(true));
}

// Pictures in every format the picture harness takes, as Allegro writes
// them (BMP, PCX and TGA at 8 and 24 bits) and one small ILBM laid out here.
// The input's first byte picks the extension (0 BMP, 1 PCX, 2 TGA, 3 LBM)
// and, over four, the screen's colour depth (0: 16 bits, 1: 8 bits).
constexpr int kPictureSide = 6;
constexpr int kLbmExtension = 3;
constexpr int kEightBitScreen = 4;

std::string Big(long value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += char((value >> (8 * i)) & 0xFF);
    return out;
}

std::string IlbmSeed()
{
    std::string header = Big(kPictureSide, 2) + Big(kPictureSide, 2) + Big(0, 4);
    header += std::string{char(1), char(0), char(0), char(0)};  // one plane, no mask, no compression, pad
    header += Big(0, 2) + std::string{char(1), char(1)} + Big(kPictureSide, 2) + Big(kPictureSide, 2);
    const std::string colours = std::string("\0\0\0\xff\xff\xff", 6);
    std::string body;
    for (int row = 0; row < kPictureSide; ++row) body += std::string{char(row % 2 ? 0xA8 : 0x54), char(0)};
    std::string chunks = "ILBM";
    chunks += "BMHD" + Big(long(header.size()), 4) + header;
    chunks += "CMAP" + Big(long(colours.size()), 4) + colours;
    chunks += "BODY" + Big(long(body.size()), 4) + body;
    return "FORM" + Big(long(chunks.size()), 4) + chunks;
}

void PictureSeeds(const fs::path& folder)
{
    const char* const extensions[] = {"bmp", "pcx", "tga"};
    const fs::path scratch = fuzzenv::FreshScratch();
    for (int bits : {8, 24}) {
        BitmapPtr picture(create_bitmap_ex(bits, kPictureSide, kPictureSide));
        for (int y = 0; y < kPictureSide; ++y)
            for (int x = 0; x < kPictureSide; ++x)
                putpixel(picture.get(), x, y, bits == 8 ? (x + y) % 4 : makecol24(40 * x, 40 * y, 100));
        for (int index = 0; index < 3; ++index) {
            const fs::path file = scratch / (std::string("seed.") + extensions[index]);
            save_bitmap(file.string().c_str(), picture.get(), default_palette);
            const int selector = index + (bits == 8 ? kEightBitScreen : 0);
            Put(folder, extensions[index] + std::to_string(bits), std::string(1, char(selector)) + Read(file));
        }
    }
    Put(folder, "lbm", std::string(1, char(kLbmExtension)) + IlbmSeed());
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
    SoundSeeds(out / "sample_file");
    PictureSeeds(out / "picture");
    return 0;
}
