// The data-file check: whole files (plain, compressed per object, compressed
// as a whole, nested) pass and load; every truncation and every header that
// would make load_datafile fail or crash is refused, never crashing.
#include "support/allegro_env.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/datafile.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs the data-file tool in dir; the fixture files are made there first.
void Dat(const std::string& dir, const std::string& args)
{
    const std::string command = "cd '" + dir + "' && dat " + args + " > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
}

void SaveBitmap(const std::string& path, int w, int h, int color)
{
    const BitmapPtr b(create_bitmap_ex(16, w, h));
    ASSERT_NE(nullptr, b);
    clear_to_color(b.get(), color);
    putpixel(b.get(), 0, 0, makecol16(1, 2, 3));
    save_bitmap(path.c_str(), b.get(), nullptr);
}

// A WAV file of n frames.
std::string WavBytes(int n, int bits = 8, int channels = 1)
{
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
        return s;
    };
    const int frameBytes = bits / 8 * channels;
    std::string data;
    for (int i = 0; i < n * frameBytes; ++i) data += char(i * 7);
    return "RIFF" + le(36 + data.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(channels, 2) + le(11025, 4) +
           le(11025 * frameBytes, 4) + le(frameBytes, 2) + le(bits, 2) + "data" + le(data.size(), 4) + data;
}

// Source files for the fixtures: two pictures, a text, a sound and a font.
void MakeSources(const std::string& dir, int pictureSize)
{
    SaveBitmap(dir + "/a.bmp", pictureSize, pictureSize / 2 + 1, makecol16(255, 0, 0));
    SaveBitmap(dir + "/b.bmp", 7, 9, makecol16(0, 255, 0));
    testenv::WriteFile(dir + "/x.txt", "1, 2; 3, 4");
    testenv::WriteFile(dir + "/s.wav", WavBytes(100));
    std::string glyphs;
    for (int i = 0; i < 2048; ++i) glyphs += char(i * 13);
    testenv::WriteFile(dir + "/f.fnt", glyphs);
}

// Builds name.dat of every kind of object; compression "" (none), "-c1"
// (per object) or "-c2" (whole file); nested puts it inside another file.
std::string MakeDatafile(const std::string& dir, const std::string& name, const std::string& compression, bool nested)
{
    const std::string inner = nested ? "inner.dat" : name;
    Dat(dir, inner + " -s1 -bpp 16 -t BMP -a a.bmp b.bmp");
    Dat(dir, inner + " -s1 -t DATA -a x.txt");
    Dat(dir, inner + " -s1 -a s.wav f.fnt");
    if (nested) {
        Dat(dir, name + " -s1 -a inner.dat");
        Dat(dir, name + " -s1 -t DATA -a x.txt");
    }
    if (!compression.empty()) Dat(dir, name + " -s1 " + compression);
    return dir + "/" + name;
}

struct Kind {
    const char* name;
    const char* compression;
    bool nested;
};
const Kind kKinds[] = {
    {"plain.dat", "", false}, {"objects.dat", "-c1", false},     {"whole.dat", "-c2", false},
    {"nested.dat", "", true}, {"nestedpacked.dat", "-c1", true}, {"nestedwhole.dat", "-c2", true},
};

TEST(DatafileTest, WholeFilesOfEveryKindPassAndLoad)
{
    const std::string dir = testenv::TempDir("datafile_whole");
    MakeSources(dir, 20);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::string path = MakeDatafile(dir, kind.name, kind.compression, kind.nested);
        EXPECT_TRUE(DatafileIsWhole(path.c_str()));
        Datafile data(path.c_str());
        ASSERT_TRUE(data);
        if (kind.nested) {
            EXPECT_EQ(2, data.Count());
            ASSERT_NE(nullptr, data.Find("INNER_DAT/A_BMP"));
            EXPECT_EQ(20, static_cast<BITMAP*>(data.Find("INNER_DAT/A_BMP")->dat)->w);
        } else {
            EXPECT_EQ(5, data.Count());
            ASSERT_NE(nullptr, data.Find("B_BMP"));
            EXPECT_EQ(9, static_cast<BITMAP*>(data.Find("B_BMP")->dat)->h);
            ASSERT_NE(nullptr, data.Find("S_WAV"));
            EXPECT_EQ(100u, static_cast<SAMPLE*>(data.Find("S_WAV")->dat)->len);
            EXPECT_EQ(10, data.Find("X_TXT")->size);
        }
        EXPECT_EQ(nullptr, data.Find("MISSING"));
    }
}

// Each depth stores its pixels in its own width (32-bit as 8.8.8); sounds
// of 16 bits and two channels are longer than their length in frames.
TEST(DatafileTest, PicturesAndSoundsOfEveryFormatPass)
{
    const std::string dir = testenv::TempDir("datafile_depths");
    MakeSources(dir, 20);
    testenv::WriteFile(dir + "/stereo.wav", WavBytes(50, 16, 2));
    Dat(dir, "sounds.dat -s1 -a s.wav stereo.wav");
    EXPECT_TRUE(DatafileIsWhole((dir + "/sounds.dat").c_str()));
    EXPECT_EQ(2, Datafile((dir + "/sounds.dat").c_str()).Count());
    for (const char* depth : {"8", "15", "16", "24", "32"}) {
        SCOPED_TRACE(depth);
        const std::string name = std::string("d") + depth + ".dat";
        Dat(dir, name + " -s1 -bpp " + depth + " -t BMP -a a.bmp");
        Dat(dir, name + " -s1 -bpp " + depth + " -t RLE -a b.bmp");
        EXPECT_TRUE(DatafileIsWhole((dir + "/" + name).c_str()));
        EXPECT_EQ(2, Datafile((dir + "/" + name).c_str()).Count());
    }
}

TEST(DatafileTest, MissingEmptyAndForeignFilesAreRefused)
{
    const std::string dir = testenv::TempDir("datafile_foreign");
    const std::string empty = dir + "/empty.dat", text = dir + "/text.dat", magic = dir + "/magic.dat";
    testenv::WriteFile(empty, "");
    testenv::WriteFile(text, "[Skin]\nmain_data = x.dat\n");
    testenv::WriteFile(magic, std::string("slh.ALL.") + std::string(4, '\0'));  // zero objects: whole
    EXPECT_FALSE(DatafileIsWhole((dir + "/none.dat").c_str()));
    EXPECT_FALSE(DatafileIsWhole(empty.c_str()));
    EXPECT_FALSE(DatafileIsWhole(text.c_str()));
    EXPECT_FALSE(DatafileIsWhole(nullptr));
    EXPECT_FALSE(Datafile(text.c_str()));
    EXPECT_EQ(0, Datafile(text.c_str()).Count());
    EXPECT_TRUE(DatafileIsWhole(magic.c_str()));
    EXPECT_EQ(0, Datafile(magic.c_str()).Count());
}

// load_datafile crashes on these; every cut is refused, the whole file passes.
void ExpectEveryCutRefused(const std::string& path, size_t stride)
{
    const std::string bytes = testenv::ReadFile(path);
    ASSERT_FALSE(bytes.empty());
    const std::string cut = path + ".cut";
    for (size_t length = 0; length < bytes.size(); length += stride) {
        testenv::WriteFile(cut, bytes.substr(0, length));
        ASSERT_FALSE(DatafileIsWhole(cut.c_str())) << "cut at " << length << " of " << bytes.size();
        ASSERT_FALSE(Datafile(cut.c_str()));
    }
    for (size_t length = bytes.size() - std::min<size_t>(bytes.size(), 8); length < bytes.size(); ++length) {
        testenv::WriteFile(cut, bytes.substr(0, length));
        ASSERT_FALSE(DatafileIsWhole(cut.c_str())) << "cut at " << length << " of " << bytes.size();
    }
    testenv::WriteFile(cut, bytes);
    EXPECT_TRUE(Datafile(cut.c_str()));
}

// Files of every kind are cut at every byte; the same kinds with bigger
// pictures (96 pixels wide) at every 37th byte.
TEST(DatafileTest, EveryTruncationIsRefused)
{
    const struct {
        const char* dir;
        int pictureSize;
        size_t stride;
    } sizes[] = {{"datafile_cut", 20, 1}, {"datafile_cut_big", 96, 37}};
    for (const auto& size : sizes) {
        const std::string dir = testenv::TempDir(size.dir);
        MakeSources(dir, size.pictureSize);
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(std::string(kind.name) + ", pictures of " + std::to_string(size.pictureSize));
            ExpectEveryCutRefused(MakeDatafile(dir, kind.name, kind.compression, kind.nested), size.stride);
        }
    }
}

// The data files the game ships pass whole and are refused when cut.
TEST(DatafileTest, TheGamesDataFilesPassAndTheirCutsAreRefused)
{
    const std::string run = ZEMBRA_RUN_DIR;
    const std::string dir = testenv::TempDir("datafile_game");
    int checked = 0;
    for (const char* name : {"/skins/RODUdovu.dat", "/skins/RODUdovu-cursors.dat", "/skins/RODUdovu-sounds.dat",
                             "/samples.dat", "/levels.dat", "/patches.dat"}) {
        const std::string bytes = testenv::ReadFile(run + name);
        if (bytes.empty()) continue;
        SCOPED_TRACE(name);
        ++checked;
        EXPECT_TRUE(DatafileIsWhole((run + name).c_str()));
        const std::string copy = dir + "/copy.dat";
        testenv::WriteFile(copy, bytes);
        ExpectEveryCutRefused(copy, bytes.size() / 150 + 1);
    }
    if (checked == 0) GTEST_SKIP() << "no data files built in " << run;
}

// Position of the first occurrence of text in bytes (the fixture is unpacked).
size_t Find(const std::string& bytes, const std::string& text)
{
    const size_t at = bytes.find(text);
    EXPECT_NE(std::string::npos, at) << text;
    return at;
}

void PutLong(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
}
void PutWord(std::string& bytes, size_t at, uint16_t value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value);
}

// Full-length files whose headers lie: each would make load_datafile fail
// (and crash while cleaning up) or allocate absurd amounts.
TEST(DatafileTest, LyingHeadersAreRefused)
{
    const std::string dir = testenv::TempDir("datafile_lies");
    MakeSources(dir, 20);
    const std::string path = MakeDatafile(dir, "plain.dat", "", false);
    const std::string good = testenv::ReadFile(path);
    // Objects sorted by name: A_BMP, B_BMP, F_FNT, S_WAV, X_TXT.
    const size_t count = 8;                          // after "slh." "ALL."
    const size_t bitmap = Find(good, "BMP ") + 4;    // csize, usize, bits, w, h
    const size_t nameSize = Find(good, "NAME") + 4;  // first property's size
    const size_t sample = Find(good, "SAMP") + 4;    // csize, usize, bits, freq, length
    const size_t font = Find(good, "FONT") + 4;      // csize, usize, format, ranges
    struct Lie {
        const char* what;
        void (*apply)(std::string&, size_t);
        size_t at;
    };
    const Lie lies[] = {
        {"object count beyond the objects", [](std::string& b, size_t at) { PutLong(b, at, 6); }, count},
        {"negative object count", [](std::string& b, size_t at) { PutLong(b, at, 0xFFFFFFFF); }, count},
        {"absurd property size", [](std::string& b, size_t at) { PutLong(b, at, 0x7FFFFFFF); }, nameSize},
        {"stored sizes that differ", [](std::string& b, size_t at) { PutLong(b, at + 4, 0x10); }, bitmap},
        {"absurd object size", [](std::string& b, size_t at) { PutLong(b, at, 0x7FFFFFF0); }, bitmap},
        {"bitmap depth 127", [](std::string& b, size_t at) { PutWord(b, at + 8, 127); }, bitmap},
        {"bitmap of 65535 x 65535", [](std::string& b, size_t at) { PutLong(b, at + 10, 0xFFFFFFFF); }, bitmap},
        {"sample of 12 bits", [](std::string& b, size_t at) { PutWord(b, at + 8, 12); }, sample},
        {"sample longer than its data", [](std::string& b, size_t at) { PutLong(b, at + 12, 0x7FFFFFFF); }, sample},
        {"font of an unknown format", [](std::string& b, size_t at) { PutWord(b, at + 8, 3); }, font},
        {"font range that ends before it starts", [](std::string& b, size_t at) { PutLong(b, at + 13, 0x100); }, font},
    };
    for (const Lie& lie : lies) {
        SCOPED_TRACE(lie.what);
        std::string bytes = good;
        lie.apply(bytes, lie.at);
        ASSERT_NE(good, bytes);
        const std::string bad = dir + "/bad.dat";
        testenv::WriteFile(bad, bytes);
        EXPECT_FALSE(DatafileIsWhole(bad.c_str()));
        EXPECT_FALSE(Datafile(bad.c_str()));
    }
}

// ---- Data files made byte by byte ------------------------------------------

std::string Long(uint32_t value)
{
    std::string bytes(4, '\0');
    PutLong(bytes, 0, value);
    return bytes;
}
std::string Word(uint16_t value)
{
    std::string bytes(2, '\0');
    PutWord(bytes, 0, value);
    return bytes;
}
std::string LittleWord(uint16_t value)
{
    return std::string{char(value & 0xFF), char(value >> 8)};
}

// An object stored as it is: its properties, its type, its two lengths.
std::string Object(const std::string& type, const std::string& contents, const std::string& properties = "")
{
    return properties + type + Long(uint32_t(contents.size())) + Long(uint32_t(contents.size())) + contents;
}
std::string Property(uint32_t id, const std::string& text)
{
    return "prop" + Long(id) + Long(uint32_t(text.size())) + text;
}
std::string DataFileOf(const std::vector<std::string>& objects)
{
    std::string bytes = "slh.ALL." + Long(uint32_t(objects.size()));
    for (const std::string& object : objects) bytes += object;
    return bytes;
}

// Bytes as Allegro's LZSS packer writes them (a whole packed file, less its
// magic).
std::string Packed(const std::string& dir, const std::string& plain)
{
    const std::string path = dir + "/packed.bin";
    {
        const PackfilePtr out(pack_fopen(path.c_str(), F_WRITE_PACKED));
        EXPECT_NE(nullptr, out);
        if (out) pack_fwrite(plain.data(), long(plain.size()), out.get());
    }
    return testenv::ReadFile(path).substr(4);
}

// A compressed object: stored bytes and the unpacked length, negated.
std::string PackedObject(const std::string& type, const std::string& stored, size_t unpacked)
{
    return type + Long(uint32_t(stored.size())) + Long(uint32_t(-int32_t(unpacked))) + stored;
}

// Fonts of Allegro 4: format 0, the ranges, each a kind byte, first and last
// character and its glyphs (width, height, rows).
std::string Range(int kind, uint32_t first, uint32_t last, const std::string& glyph)
{
    std::string bytes = std::string(1, char(kind)) + Long(first) + Long(last);
    for (uint32_t c = first; c <= last; ++c) bytes += glyph;
    return bytes;
}
const std::string kMonoGlyph = Word(8) + Word(2) + "\x81\x7E";
const std::string kColourGlyph = Word(1) + Word(1) + "\x05";

// RLE sprites: depth, width, height, size in memory, then the runs.
std::string Rle(int bits, int w, int h, uint32_t size, const std::string& runs)
{
    return Word(uint16_t(bits)) + Word(uint16_t(w)) + Word(uint16_t(h)) + Long(size) + runs;
}
const std::string kEnd16 = LittleWord(0xF81F);

// Objects whose structure is whole but which Allegro's loader would build
// wrongly: each file is refused, and the well-made file beside it passes and
// loads (under the sanitizers too).
TEST(DatafileTest, ObjectsAllegroCannotBuildAreRefused)
{
    const std::string dir = testenv::TempDir("datafile_misbuilt");
    const std::string plain = "level bytes, level bytes, level bytes, level bytes";
    const std::string packed = Packed(dir, plain);
    struct Case {
        const char* what;
        std::string refused;
        std::string accepted;
    };
    const Case cases[] = {
        {"an object of the end marker's type (no loader)", DataFileOf({Object(Long(0xFFFFFFFF), "abc")}),
         DataFileOf({Object("ABCD", "abc")})},
        {"a compressed object with bytes left over after it decodes",
         DataFileOf({PackedObject("DATA", packed + "DATA", plain.size()), Object("DATA", "x")}),
         DataFileOf({PackedObject("DATA", packed, plain.size()), Object("DATA", "x")})},
        {"a compressed object copying bytes the decoder never set (the heap's, different for every reader)",
         DataFileOf({PackedObject("DATA", std::string("\x00\xFA\xF0", 3), 3)}),
         DataFileOf({PackedObject("DATA", std::string("\x00\x00\x00", 3), 3)})},
        {"a file packed whole whose header is copied from bytes the decoder never set",
         "slh!" +
             std::string("\x0F"
                         "ALL."
                         "\xF2\xF0",
                         7) +
             std::string(40, '\xFF'),
         "slh!" + Packed(dir, DataFileOf({Object("DATA", "x")}).substr(4))},
        {"a font without ranges", DataFileOf({Object("FONT", Word(0) + Word(0))}),
         DataFileOf({Object("FONT", Word(0) + Word(1) + Range(1, 32, 33, kMonoGlyph))})},
        {"a font of a mono and a colour range",
         DataFileOf(
             {Object("FONT", Word(0) + Word(2) + Range(1, 32, 33, kMonoGlyph) + Range(8, 34, 34, kColourGlyph))}),
         DataFileOf(
             {Object("FONT", Word(0) + Word(2) + Range(8, 32, 33, kColourGlyph) + Range(8, 34, 34, kColourGlyph))})},
        {"a mono glyph of rows but no width (drawn without end)",
         DataFileOf({Object("FONT", Word(0) + Word(1) + Range(1, 32, 32, Word(0) + Word(2)))}),
         DataFileOf({Object("FONT", Word(0) + Word(1) + Range(1, 32, 32, Word(0) + Word(0)))})},
        {"a font range of depth 7", DataFileOf({Object("FONT", Word(0) + Word(1) + Range(7, 32, 32, kColourGlyph))}),
         DataFileOf({Object("FONT", Word(0) + Word(1) + Range(255, 32, 32, kMonoGlyph))})},
        {"an RLE sprite whose run is wider than the sprite",
         DataFileOf({Object("RLE ", Rle(16, 2, 1, 10, LittleWord(3) + std::string(6, '\1') + kEnd16))}),
         DataFileOf({Object("RLE ", Rle(16, 2, 1, 8, LittleWord(2) + std::string(4, '\1') + kEnd16))})},
        {"an RLE sprite whose runs overrun its memory",
         DataFileOf({Object("RLE ", Rle(16, 4, 1, 6, LittleWord(3) + std::string(6, '\1') + kEnd16))}),
         DataFileOf({Object("RLE ", Rle(16, 4, 1, 10, LittleWord(3) + std::string(6, '\1') + kEnd16))})},
        {"an 8-bit RLE sprite whose last line never ends",
         DataFileOf({Object("RLE ", Rle(8, 2, 2, 4, std::string("\x02\x07\x07\x00", 4)))}),
         DataFileOf({Object("RLE ", Rle(8, 2, 2, 5, std::string("\x02\x07\x07\x00\x00", 5)))})},
        {"a property with the end marker's id", DataFileOf({Object("DATA", "x", Property(0xFFFFFFFF, "lost"))}),
         DataFileOf({Object("DATA", "x", Property(DAT_ID('N', 'A', 'M', 'E'), "KEPT"))})},
    };
    const std::string path = dir + "/case.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::WriteFile(path, c.refused);
        EXPECT_FALSE(DatafileIsWhole(path.c_str()));
        testenv::WriteFile(path, c.accepted);
        EXPECT_TRUE(DatafileIsWhole(path.c_str()));
        const Datafile loaded(path.c_str());
        EXPECT_GT(loaded.Count(), 0);
    }
}

// Only regular files of a sensible size are read: a pipe without a writer
// would block the program for good, a file of gigabytes take seconds.
TEST(DatafileTest, PipesHugeFilesAndObjectPathsAreRefusedUnread)
{
    const std::string dir = testenv::TempDir("datafile_kinds");
    const std::string good = DataFileOf({Object("DATA", "x")});
    const std::string pipe = dir + "/pipe.dat";
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    EXPECT_FALSE(DatafileIsWhole(pipe.c_str()));
    EXPECT_FALSE(DatafileIsWhole(dir.c_str()));
    const std::string huge = dir + "/huge.dat";
    testenv::WriteFile(huge, good);
    ASSERT_EQ(0, truncate(huge.c_str(), (64L << 20) + 1));  // a sparse file: nothing is written
    EXPECT_FALSE(DatafileIsWhole(huge.c_str()));
    const std::string hashed = dir + "/a#b.dat";
    testenv::WriteFile(hashed, good);
    EXPECT_FALSE(DatafileIsWhole(hashed.c_str()));
    testenv::WriteFile(dir + "/ab.dat", good);
    EXPECT_TRUE(DatafileIsWhole((dir + "/ab.dat").c_str()));
}

// Random damage anywhere: whatever the check lets through must load (and
// unload) without a crash.
TEST(DatafileTest, DamagedFilesNeverCrashTheLoader)
{
    const std::string dir = testenv::TempDir("datafile_damage");
    MakeSources(dir, 12);
    std::mt19937 random(20240611);
    for (const char* name : {"plain.dat", "nested.dat"}) {
        const std::string good = testenv::ReadFile(MakeDatafile(dir, name, "", std::string(name) == "nested.dat"));
        const std::string bad = dir + "/bad.dat";
        int passed = 0;
        for (int round = 0; round < 600; ++round) {
            std::string bytes = good;
            const int damages = 1 + int(random() % 3);
            for (int d = 0; d < damages; ++d) bytes[random() % bytes.size()] = char(random());
            testenv::WriteFile(bad, bytes);
            Datafile data(bad.c_str());
            if (data) ++passed;
        }
        EXPECT_GT(passed, 0) << "damage inside pixel and text data keeps a file whole";
    }
}

}  // namespace
