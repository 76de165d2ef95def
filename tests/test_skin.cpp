// The skin: built-in state, loading of description files, data files and
// fonts with their failure codes, slots and their ownership, colours and tint.
#include "support/allegro_env.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/picture_file.h"
#include "toolkit/skin/skin.h"
#include "toolkit/skin/sound_file.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Absolute path of a TrueType font that must exist on the test machine; tests copy it into their
// folder or name it directly, and fail if it is absent.
const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One object of a fixture data file.
struct Object {
    // The kind picks which of the fields below MakeDatafile reads; the fields of the other kinds
    // stay at zero or empty.
    enum Kind { Picture, Text, Sound, Palette } kind;
    std::string name;
    // For a Picture, color is a 16-bit pixel value; for a Palette it is the palette entry made
    // magenta, so it must lie in 0..255.
    int w = 0, h = 0, color = 0;  // Picture
    std::string text;             // Text
    int frames = 0;               // Sound
};

// Aggregate initialisation in field order: kind, name, w, h, color, text, frames.
Object PictureObject(const std::string& name, int w, int h, int color)
{
    return {Object::Picture, name, w, h, color, "", 0};
}
Object TextObject(const std::string& name, const std::string& text)
{
    return {Object::Text, name, 0, 0, 0, text, 0};
}
Object SoundObject(const std::string& name, int frames)
{
    return {Object::Sound, name, 0, 0, 0, "", frames};
}
// A grey ramp with magenta at entry `color` only.
Object PaletteObject(const std::string& name, int color)
{
    return {Object::Palette, name, 0, 0, color, "", 0};
}

// Builds a whole mono 8-bit PCM WAV at 8000 Hz whose data chunk holds `frames` bytes, so a sample
// loaded from it has len equal to frames.
std::string WavBytes(int frames)
{
    // Writes v little-endian in `bytes` bytes, low byte first, as RIFF fields are stored.
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
        return s;
    };
    std::string data;
    // Sample bytes step by 5 and wrap through char, so the data is not one repeated value.
    for (int i = 0; i < frames; ++i) data += char(i * 5);
    // The RIFF length 36 + frames counts "WAVE" (4), the fmt chunk header and body (8 + 16) and
    // the data header (8); 50 frames give 86 and a 94-byte file. After "fmt " come length 16,
    // format 1 (PCM), 1 channel, 8000 samples and 8000 bytes per second, block align 1 and 8 bits.
    return "RIFF" + le(36 + frames, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
           le(1, 2) + le(8, 2) + "data" + le(frames, 4) + data;
}

// Runs the data-file tool inside dir with its output discarded; `dat` must be on the PATH. A
// nonzero exit status fails the test, and ASSERT_EQ returns from Dat alone.
void Dat(const std::string& dir, const std::string& args)
{
    const std::string command = "cd '" + dir + "' && dat " + args + " > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
}

class SkinTest : public ::testing::Test {
protected:
    // The TrueType library is started once for the suite, before any test loads a font.
    static void SetUpTestSuite() { alfont_init(); }

    void SetUp() override
    {
        // guiInterval is process-wide and the tick conversion reads it at load time;
        // TimesBecomeTicks changes it, so each test starts from the default and TearDown sets it
        // back.
        guiInterval = kMillisecondsPerSecond / kDefaultFps;
        // One temporary folder per test, named after it, so files of different tests never mix.
        dir = testenv::TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        skin = std::make_unique<Skin>();
    }
    void TearDown() override
    {
        // The skin goes first, so whatever it holds is released before the next test builds a new
        // one.
        skin.reset();
        guiInterval = kMillisecondsPerSecond / kDefaultFps;
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }

    // Writes any text, not only descriptions (WAV and LBM bytes too), and returns the full path
    // for Load.
    std::string WriteIni(const std::string& name, const std::string& text)
    {
        testenv::WriteFile(Path(name), text);
        return Path(name);
    }

    // A data file built with the data-file tool, objects renamed to their names.
    std::string MakeDatafile(const std::string& datName, const std::vector<Object>& objects)
    {
        // Each object is written as a source file o<i>, added to the archive, then given its real
        // name; e.g. object 0 as a picture becomes "o0.bmp".
        for (size_t i = 0; i < objects.size(); ++i) {
            const Object& o = objects[i];
            const std::string source = "o" + std::to_string(i);
            std::string file, grabbed;
            if (o.kind == Object::Picture) {
                file = source + ".bmp";
                // A 16-bit picture, so o.color is taken as a makecol16 value; "-bpp 16" keeps that
                // depth in the archive.
                const BitmapPtr b(create_bitmap_ex(16, o.w, o.h));
                clear_to_color(b.get(), o.color);
                save_bitmap(Path(file).c_str(), b.get(), nullptr);
                Dat(dir, datName + " -s1 -bpp 16 -t BMP -a " + file);
            } else if (o.kind == Object::Palette) {
                file = source + ".bmp";
                PALETTE palette;
                // A grey ramp: entry i gets i / 4, spanning 0..63, the 6-bit range of Allegro
                // palette components.
                for (int i = 0; i < PAL_SIZE; ++i) {
                    const unsigned char grey = static_cast<unsigned char>(i / 4);
                    palette[i] = {grey, grey, grey, 0};
                }
                // Full red and blue in 6-bit terms, i.e. magenta, at the one chosen entry.
                palette[o.color] = {63, 0, 63, 0};
                const BitmapPtr b(create_bitmap_ex(8, 4, 4));
                // The pixels themselves do not matter; only the palette saved with the picture is
                // grabbed.
                clear_to_color(b.get(), 1);
                save_bitmap(Path(file).c_str(), b.get(), palette);
                Dat(dir, datName + " -s1 -t PAL -a " + file);
            } else if (o.kind == Object::Text) {
                file = source + ".txt";
                testenv::WriteFile(Path(file), o.text);
                Dat(dir, datName + " -s1 -t DATA -a " + file);
            } else {
                file = source + ".wav";
                testenv::WriteFile(Path(file), WavBytes(o.frames));
                // No type is given for the sound; dat takes it from the file.
                Dat(dir, datName + " -s1 -a " + file);
            }
            std::string upper = file;
            // dat names a grabbed object after its file, upper-cased with the dot made an
            // underscore: "o0.bmp" becomes "O0_BMP", which the next line renames.
            for (char& c : upper) c = c == '.' ? '_' : char(std::toupper(c));
            Dat(dir, datName + " -s1 " + upper + " NAME=" + o.name);
        }
        return Path(datName);
    }

    Error Load(const std::string& path) { return skin->Load(path.c_str()); }

    std::string dir;
    std::unique_ptr<Skin> skin;
};

// getpixel gives -1 for a point outside the bitmap.
int Pixel(BITMAP* b, int x, int y)
{
    return getpixel(b, x, y);
}

// ---- Colours ---------------------------------------------------------------

TEST(ParseColorTest, SplitsAtCommasSpacesAndSemicolons)
{
    // A lone "-1" stays -1, a lone number is the red part, empty or non-numeric fields count as 0
    // (so "abc,7" is green 7), and runs of separators act as one.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"-1", -1},
        {"255", makecol(255, 0, 0)},
        {"16,16,16", makecol(16, 16, 16)},
        {" 16, 16, 16", makecol(16, 16, 16)},
        {"16;16;16", makecol(16, 16, 16)},
        {"1 , 2 ;; 3", makecol(1, 2, 3)},
        {"", makecol(0, 0, 0)},
        {"abc,7", makecol(0, 7, 0)},
        {"-1,0,0", makecol(-1, 0, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, ParseColor(c.text)) << '"' << c.text << '"';
    // "-1,0,0" is a colour with red -1, not the lone -1 value.
    EXPECT_NE(-1, ParseColor("-1,0,0"));
    // Fields past the third, however long, are ignored.
    EXPECT_EQ(makecol(9, 9, 9), ParseColor((std::string("9,9,9,") + std::string(5000, '7')).c_str()));
}

TEST(ParseColorTest, EightBitColoursStayInsideThePalette)
{
    // In 8-bit mode makecol gives a palette index; the mode is set back before the checks so a
    // failing check cannot leave later tests in 8-bit.
    ASSERT_TRUE(testenv::SetMode(8));
    const int red = ParseColor("255,0,0");
    const int absurd = ParseColor("999999,-5,2147483647");
    ASSERT_TRUE(testenv::SetMode());
    EXPECT_GE(red, 0);
    EXPECT_LT(red, 256);
    EXPECT_GE(absurd, 0);
    EXPECT_LT(absurd, 256);
}

TEST(TintColorTest, AmountZeroKeepsThePixel)
{
    // Amount 0 returns every one of these pixels unchanged, whatever the tint.
    for (int pixel : {makecol(0, 0, 0), makecol(200, 16, 40), makecol(248, 252, 248), makecol(128, 128, 128)})
        EXPECT_EQ(pixel, TintColor(pixel, makecol(0, 0, 255), 0));
    // Full weight of a pure blue tint turns a saturated red blue, keeping its value.
    const int tinted = TintColor(makecol(248, 0, 0), makecol(0, 0, 248), 256);
    // Red is gone entirely, and blue above 200 shows the brightness of the 248 red carried over.
    EXPECT_EQ(0, getr(tinted));
    EXPECT_GT(getb(tinted), 200);
}

// ---- Built-in skin ---------------------------------------------------------

TEST_F(SkinTest, ConstructorGivesTheBuiltinSkin)
{
    // A new skin has no description path until Load succeeds.
    EXPECT_EQ(nullptr, skin->GetSkinFile());
    EXPECT_EQ(makecol(210, 210, 210), skin->face);
    EXPECT_EQ(makecol(180, 180, 180), skin->back);
    EXPECT_EQ(skin->face, skin->boxBackColor);
    EXPECT_EQ(10, skin->boxOffX);
    EXPECT_EQ(0, skin->boxOffY);
    EXPECT_EQ(16, skin->listRowHeight);
    EXPECT_EQ(18, skin->menuHeight);
    EXPECT_EQ(15, skin->menuDelay);
    EXPECT_EQ(1, skin->buttonAnimationLength);
    EXPECT_EQ(makecol(0, 0, 128), skin->fontColor[TC_HYPER][TS_NORMAL]);
    EXPECT_EQ(skin->disable, skin->fontColor[TC_LIST][TS_DISABLED]);
    EXPECT_EQ(skin->shad1, skin->shadowColor[TC_LIST][TS_DISABLED]);
    // -1 is the value ParseColor gives for "-1"; a normal list text has it here while the disabled
    // one gets shad1.
    EXPECT_EQ(-1, skin->shadowColor[TC_LIST][TS_NORMAL]);
    EXPECT_EQ(-1, skin->fontIndex[TC_TAB][TS_FOCUSED]);
    EXPECT_TRUE(skin->FocusFollowsMouse());
    // Every element slot holds a built-in picture from the start, and no thickness is set.
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        EXPECT_NE(nullptr, skin->GetBitmap(i)) << i;
        EXPECT_EQ(-1, skin->thickX[i]);
    }
    EXPECT_EQ(18, skin->GetBitmap(SKIN_BUTTON)->w);
    EXPECT_EQ(72, skin->GetBitmap(SKIN_BUTTON)->h);
    // The count itself is already out of range.
    EXPECT_EQ(nullptr, skin->GetBitmap(SKIN_BITMAP_COUNT));
    // An unloaded font slot wraps Allegro's global font, even at the last index 255.
    EXPECT_EQ(Font::KIND_ALLEGRO, skin->GetFont(5)->GetKind());
    EXPECT_EQ(static_cast<void*>(font), skin->GetFont(255)->GetHandle());
}

TEST_F(SkinTest, OutOfRangeIndexesGiveTheDocumentedAnswers)
{
    // Font indexes out of range fall back to slot 0 and cursor indexes to CURSOR_NORMAL, while
    // bitmap and sample indexes give nullptr.
    EXPECT_EQ(skin->GetFont(0), skin->GetFont(-1));
    EXPECT_EQ(skin->GetFont(0), skin->GetFont(300));
    EXPECT_NE(skin->GetFont(0), skin->GetFont(1));
    EXPECT_EQ(&skin->GetCursor(CURSOR_NORMAL), &skin->GetCursor(-1));
    EXPECT_EQ(&skin->GetCursor(CURSOR_NORMAL), &skin->GetCursor(256));
    EXPECT_EQ(nullptr, skin->GetBitmap(1024));
    EXPECT_EQ(nullptr, skin->GetBitmap(-1));
    EXPECT_EQ(nullptr, skin->GetSample(256));
    EXPECT_EQ(nullptr, skin->GetSample(-1));
    // These calls with bad indexes must do nothing; the test passes if none of them crashes or
    // stores anything.
    skin->SelectCursor(-7);  // the normal entry: empty, Allegro's arrow
    skin->PlaySample(999);
    skin->SetCursorFocus(256, 1, 1);
    skin->SetBitmap(screen, 1024, false);
    EXPECT_EQ(nullptr, skin->GetBitmap(1024));
}

// ---- Slots -----------------------------------------------------------------

TEST_F(SkinTest, SlotsCopyOrBorrow)
{
    BITMAP* picture = create_bitmap(5, 6);
    clear_to_color(picture, makecol(1, 2, 3));
    // false borrows: the slot holds the caller's pointer and the caller keeps ownership.
    skin->SetBitmap(picture, 100, false);
    EXPECT_EQ(picture, skin->GetBitmap(100));
    // true copies: the slot gets its own bitmap with the same pixels.
    skin->SetBitmap(picture, 101, true);
    ASSERT_NE(nullptr, skin->GetBitmap(101));
    EXPECT_NE(picture, skin->GetBitmap(101));
    // (4, 5) is the bottom-right pixel of the 5 by 6 picture, so the whole area was copied.
    EXPECT_EQ(makecol(1, 2, 3), Pixel(skin->GetBitmap(101), 4, 5));
    // The slot's own picture given back stays owned; a copy of it replaces it.
    BITMAP* own = skin->GetBitmap(101);
    skin->SetBitmap(own, 101, false);
    EXPECT_EQ(own, skin->GetBitmap(101));
    skin->SetBitmap(own, 101, true);
    EXPECT_EQ(makecol(1, 2, 3), Pixel(skin->GetBitmap(101), 0, 0));
    // nullptr with copy set empties the slot.
    skin->SetBitmap(nullptr, 101, true);
    EXPECT_EQ(nullptr, skin->GetBitmap(101));

    // A copied cursor with hot spot (2, 4).
    skin->SetCursor(picture, 3, true, 2, 4);
    EXPECT_EQ(2, skin->GetCursor(3).focusX);
    skin->SetCursor(nullptr, 3, false, 9, 9);  // focus kept for an empty slot
    EXPECT_EQ(nullptr, skin->GetCursor(3).image);
    EXPECT_EQ(4, skin->GetCursor(3).focusY);
    skin->AdoptBitmap(create_bitmap(2, 2), 5000);  // no slot: destroyed, not leaked

    // 16 bits, stereo, 10 frames: 10 × 2 channels × 2 bytes = 40 bytes, which the loop fills with
    // 0..39.
    SAMPLE* sound = create_sample(16, true, 8000, 10);
    for (int i = 0; i < 40; ++i) static_cast<unsigned char*>(sound->data)[i] = static_cast<unsigned char>(i);
    skin->SetSample(sound, 9, true);
    ASSERT_NE(nullptr, skin->GetSample(9));
    EXPECT_EQ(10u, skin->GetSample(9)->len);
    // The last of the 40 bytes came over, so the copy holds the whole sample.
    EXPECT_EQ(39, static_cast<unsigned char*>(skin->GetSample(9)->data)[39]);
    skin->PlaySample(9);

    skin->Reset();  // borrowed pictures survive the skin
    EXPECT_EQ(nullptr, skin->GetBitmap(100));
    // The borrowed picture is still valid after Reset; the test frees it and the sound itself.
    EXPECT_EQ(makecol(1, 2, 3), Pixel(picture, 0, 0));
    EXPECT_EQ(nullptr, skin->GetSample(9));
    destroy_bitmap(picture);
    destroy_sample(sound);
}

// Allegro makes samples of at most INT_MAX points: a longer one is not
// copied (a cut length would copy past the copy's end).
TEST_F(SkinTest, ASampleTooLongToMakeLeavesItsSlotEmpty)
{
    unsigned char points[4] = {};
    // len is 2^32 while data points at four bytes only, so the refusal has to come from the length
    // before anything is read.
    SAMPLE huge{};
    huge.bits = 8;
    huge.freq = 8000;
    huge.len = 0x100000000UL;
    huge.data = points;
    skin->SetSample(&huge, 9, true);
    EXPECT_EQ(nullptr, skin->GetSample(9));
}

TEST_F(SkinTest, LoadingSingleFilesGivesTheDocumentedCodes)
{
    // A 7 by 3 blue picture at 16 bits.
    const BitmapPtr b(create_bitmap_ex(16, 7, 3));
    clear_to_color(b.get(), makecol16(0, 0, 255));
    save_bitmap(Path("p.bmp").c_str(), b.get(), nullptr);
    testenv::WriteFile(Path("bad.bmp"), "not a picture");
    testenv::WriteFile(Path("s.wav"), WavBytes(50));
    testenv::WriteFile(Path("bad.wav"), "not a sound");
    const std::string picture = Path("p.bmp"), badPicture = Path("bad.bmp"), missing = Path("none");
    const std::string sound = Path("s.wav"), badSound = Path("bad.wav");

    BITMAP* before = skin->GetBitmap(SKIN_BOX);
    // Member-function pointers let one loop try all three loaders: a bad index gives WrongIndex, a
    // missing file FileNotFound, unreadable content OutOfMemory.
    const struct {
        Error (Skin::*load)(const char*, int);
        const std::string& file;
        int index;
        Error expected;
    } cases[] = {
        {&Skin::LoadBitmap, picture, -1, Error::WrongIndex},    {&Skin::LoadBitmap, picture, 1024, Error::WrongIndex},
        {&Skin::LoadBitmap, missing, 0, Error::FileNotFound},   {&Skin::LoadBitmap, badPicture, 0, Error::OutOfMemory},
        {&Skin::LoadCursor, picture, 256, Error::WrongIndex},   {&Skin::LoadCursor, missing, 0, Error::FileNotFound},
        {&Skin::LoadCursor, badPicture, 0, Error::OutOfMemory}, {&Skin::LoadSample, sound, 256, Error::WrongIndex},
        {&Skin::LoadSample, missing, 0, Error::FileNotFound},   {&Skin::LoadSample, badSound, 0, Error::OutOfMemory},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, (skin.get()->*c.load)(c.file.c_str(), c.index)) << c.file;
    // None of the failed loads touched a slot.
    EXPECT_EQ(before, skin->GetBitmap(SKIN_BOX));
    EXPECT_EQ(nullptr, skin->GetCursor(0).image);
    EXPECT_EQ(nullptr, skin->GetSample(0));

    EXPECT_EQ(Error::None, skin->LoadBitmap(picture.c_str(), SKIN_BOX));
    EXPECT_EQ(7, skin->GetBitmap(SKIN_BOX)->w);
    EXPECT_EQ(makecol(0, 0, 255), Pixel(skin->GetBitmap(SKIN_BOX), 1, 1));
    // A hot spot set on an empty cursor slot is kept when LoadCursor fills it.
    skin->SetCursorFocus(2, 3, 1);
    EXPECT_EQ(Error::None, skin->LoadCursor(picture.c_str(), 2));
    EXPECT_EQ(3, skin->GetCursor(2).focusX);
    skin->SelectCursor(2);
    EXPECT_EQ(Error::None, skin->LoadCursor(picture.c_str(), 2));  // replaces the pointer's own picture
    skin->SelectCursor(CURSOR_NORMAL);
    EXPECT_EQ(Error::None, skin->LoadSample(sound.c_str(), 20));
    // 50 frames from WavBytes(50) give len 50.
    EXPECT_EQ(50u, skin->GetSample(20)->len);
}

// Allegro's WAV reader allocates what the "data" chunk claims: a claim past
// the end of the file (4 GB from a hundred bytes) is refused first, and so
// is a "fmt " chunk too short for its fields or any chunk past the end
// (Allegro would walk the file differently from the check).
TEST_F(SkinTest, SoundFilesClaimingMoreThanTheyHoldAreRefused)
{
    const std::string wav = WavBytes(50);
    // Byte offsets in the WavBytes layout: the fmt chunk length at 16, the data chunk at 36 and
    // its length field at 40.
    constexpr size_t kFormatLengthAt = 16, kDataAt = 36, kDataLengthAt = 40;
    std::string claim = wav, shortFormat = wav, listFirst = wav;
    claim.replace(kDataLengthAt, 4, std::string("\0\0\0\xf0", 4));
    // A fmt length of 2, shorter than the 16 bytes of fields that follow.
    shortFormat.replace(kFormatLengthAt, 4, std::string("\2\0\0\0", 4));
    listFirst.insert(kDataAt, std::string("LIST\3\0\0\0abc", 11));  // odd and unpadded, as Allegro reads it
    // A small file in another sound format, expected to load.
    std::string voc = "Creative Voice File\x1a\x1a";
    voc += std::string("\0\x0a\x01\x29\x11\x01\x22\0\0\xa6\0", 11) + std::string(32, '\x40') + '\0';
    // A named pipe with a sound name; it is no regular file and counts as not found.
    ASSERT_EQ(0, mkfifo(Path("sound-pipe.wav").c_str(), 0600));
    const struct {
        std::string file;
        Error result;
    } cases[] = {
        {WriteIni("whole.wav", wav), Error::None},
        {WriteIni("list.wav", listFirst), Error::None},
        {WriteIni("sound.voc", voc), Error::None},
        {WriteIni("claim.wav", claim), Error::OutOfMemory},
        {WriteIni("short.wav", wav.substr(0, wav.size() - 1)), Error::OutOfMemory},
        {WriteIni("format.wav", shortFormat), Error::OutOfMemory},
        {WriteIni("riff.wav", "RIFX" + wav.substr(4)), Error::OutOfMemory},
        // Found by fuzzing: Allegro leaks the sample of a "data" chunk made
        // again, or cut from its length, and reads on right after a chunk of
        // 2 GB or more that it fails to skip.
        {WriteIni("twice.wav", wav + wav.substr(kDataAt)), Error::OutOfMemory},
        {WriteIni("cutname.wav", wav + "data"), Error::OutOfMemory},
        {WriteIni("skip.wav", wav.substr(0, kDataAt) + std::string("junk\0\0\0\x80", 8) + wav.substr(kDataAt)),
         Error::OutOfMemory},
        {WriteIni("padded.wav", wav + '\0'), Error::None},
        {Path("sound-pipe.wav"), Error::FileNotFound},
    };
    // SoundFileIsSensible and LoadSample must agree on each file: a file loads exactly when the
    // check passes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const bool loads = c.result == Error::None;
        EXPECT_EQ(loads, SoundFileIsSensible(c.file.c_str()));
        EXPECT_EQ(c.result, skin->LoadSample(c.file.c_str(), 7));
        EXPECT_EQ(loads, skin->GetSample(7) != nullptr);
        // Slot 7 is emptied after each case so the next check sees only that case's result.
        skin->SetSample(nullptr, 7, false);
    }
}

// LBM pictures (found by fuzzing): Allegro reads a colour map into a
// 256-colour array on its stack whatever its length, and passes over a
// chunk it does not know byte by byte, however far past the end of the file
// it claims to reach (seconds for a hundred bytes). Chunks are padded to even
// lengths, as Allegro walks them.
TEST_F(SkinTest, LbmPicturesWhoseChunksOverrunAreRefused)
{
    // Big-endian four-byte fields, as IFF files use.
    auto big = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // A chunk is name, length field, bytes and one pad byte when the byte count is odd; the length
    // is given apart so a case can claim more than the chunk holds.
    auto chunk = [&](const std::string& name, const std::string& bytes, uint32_t length) {
        return name + big(length) + bytes + std::string(bytes.size() % 2, '\0');
    };
    auto ilbm = [&](const std::string& colorMap, const std::string& extra) {
        // The 20-byte BMHD begins with width and height 6, big-endian; the header lengths 4 + 4 +
        // 12 add up to the 20 claimed.
        std::string header = std::string("\0\6\0\6", 4) + big(0) + std::string("\1\0\0\0\0\0\1\1\0\6\0\6", 12);
        std::string body;
        // Six rows of two bytes make the 12 bytes that BODY claims.
        for (int row = 0; row < 6; ++row) body += std::string{char(row % 2 ? 0xA8 : 0x54), '\0'};
        const std::string chunks = "ILBM" + chunk("BMHD", header, 20) + extra +
                                   chunk("CMAP", colorMap, uint32_t(colorMap.size())) + chunk("BODY", body, 12);
        // The FORM length counts everything after its own length field.
        return "FORM" + big(uint32_t(chunks.size())) + chunks;
    };
    // Six bytes: two RGB entries.
    const std::string colors = std::string(6, '\x40');
    const struct {
        std::string file;
        bool loads;
    } cases[] = {
        {WriteIni("plain.lbm", ilbm(colors, "")), true},
        {WriteIni("note.lbm", ilbm(colors, chunk("ANNO", "abc", 3))), true},
        {WriteIni("colors.lbm", ilbm(std::string(size_t{3} * 300, '\x40'), "")), false},
        {WriteIni("skip.lbm", ilbm(colors, chunk("ANNO", "abc", 0x7fffff00))), false},
        {WriteIni("cut.lbm", ilbm(colors, "").substr(0, 70)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.loads, PictureFileIsSensible(c.file.c_str()));
        // Slot 900 is in range for LoadBitmap, unlike 1024.
        EXPECT_EQ(c.loads ? Error::None : Error::OutOfMemory, skin->LoadBitmap(c.file.c_str(), 900));
        if (c.loads) {
            // The width comes from the BMHD header.
            EXPECT_EQ(6, skin->GetBitmap(900)->w);
        }
    }
}

// ---- Description files -----------------------------------------------------

TEST_F(SkinTest, MissingDescriptionChangesNothing)
{
    // A sentinel value that only a successful load could replace.
    skin->face = 12345;
    EXPECT_EQ(Error::NoSkinDescription, Load(Path("none.ini")));
    EXPECT_EQ(12345, skin->face);
    EXPECT_EQ(nullptr, skin->GetSkinFile());
    // A null path loads nothing, reports success and changes nothing.
    EXPECT_EQ(Error::None, skin->Load(nullptr));
    EXPECT_EQ(12345, skin->face);
}

TEST_F(SkinTest, WithoutBitmapFileTheBuiltinPicturesTakeTheFileColours)
{
    const std::string ini = WriteIni("s.ini", "[Skin]\n[COLORS]\nface = 10, 20, 30\nback = 40;50;60\n");
    EXPECT_EQ(Error::None, Load(ini));
    EXPECT_EQ(makecol(10, 20, 30), skin->face);
    // With no data file, the built-in pictures are drawn again in the file's face and back
    // colours.
    EXPECT_EQ(skin->face, Pixel(skin->GetBitmap(SKIN_WINDOW), 15, 15));
    EXPECT_EQ(makecol(40, 50, 60), Pixel(skin->GetBitmap(SKIN_CLEAR_BACK), 5, 5));
    // These differ from the constructor's values (222 against 210, 6 against 10, 10 against 16, -1
    // against 18): a description sets its own defaults for keys it leaves out.
    EXPECT_EQ(makecol(222, 222, 222), skin->boxBackColor);
    EXPECT_EQ(6, skin->boxOffX);
    EXPECT_EQ(10, skin->listRowHeight);
    EXPECT_EQ(-1, skin->menuHeight);
    EXPECT_EQ(0, skin->fontIndex[TC_TAB][TS_FOCUSED]);
    EXPECT_EQ(makecol(0, 0, 0), skin->fontColor[TC_HYPER][TS_NORMAL]);
    EXPECT_STREQ(ini.c_str(), skin->GetSkinFile());
}

TEST_F(SkinTest, MissingBitmapFileGivesTwoAndDefaultPicturesWithTheFileSettings)
{
    // The font goes beside the description so the relative name in [FONT0] is found.
    fs::copy_file(kSystemFont, Path("face.ttf"));
    const std::string ini = WriteIni("s.ini",
                                     "[Skin]\nmain_data = missing.dat\n[COLORS]\nface = 10,20,30\n"
                                     "[FONT0]\nfile = face.ttf\nsize = 14\n[LIST]\nrow_height = 22\n"
                                     "[BOX]\nfont1 = 3\nfont2 = 4\nf_col2 = 1,2,3\ns_col2 = -1\n");
    // The data file is missing, yet the colours, list height and font settings of the description
    // are still applied.
    EXPECT_EQ(Error::NoSkinData, Load(ini));
    // Unlike the case without main_data, the pictures keep the default 210 grey rather than the
    // file's face.
    EXPECT_EQ(makecol(210, 210, 210), Pixel(skin->GetBitmap(SKIN_WINDOW), 15, 15));
    EXPECT_EQ(makecol(10, 20, 30), skin->face);
    EXPECT_EQ(22, skin->listRowHeight);
    EXPECT_EQ(Font::KIND_FACE, skin->GetFont(0)->GetKind());
    EXPECT_EQ(Font::KIND_ALLEGRO, skin->GetFont(1)->GetKind());
    // BOX: font1 only; f_col2 and s_col2 are the Disabled state.
    EXPECT_EQ(3, skin->fontIndex[TC_BOX][TS_NORMAL]);
    EXPECT_EQ(-1, skin->fontIndex[TC_BOX][TS_SELECTED]);
    EXPECT_EQ(makecol(1, 2, 3), skin->fontColor[TC_BOX][TS_DISABLED]);
    EXPECT_EQ(-1, skin->shadowColor[TC_BOX][TS_DISABLED]);
    // A state the file leaves unset gets the loaded default colour.
    EXPECT_EQ(makecol(32, 32, 32), skin->fontColor[TC_BOX][TS_NORMAL]);
    skin->Reset();  // the font slots of the text styles outlive a reset
    EXPECT_EQ(3, skin->fontIndex[TC_BOX][TS_NORMAL]);
    EXPECT_EQ(Font::KIND_ALLEGRO, skin->GetFont(0)->GetKind());
}

TEST_F(SkinTest, EightBitDepthStopsAtAMissingBitmapFile)
{
    ASSERT_TRUE(testenv::SetMode(8));
    {
        // A skin made while in 8-bit mode, so its colours are palette indexes; the block ends it
        // before the mode is set back.
        Skin eight;
        const std::string ini = WriteIni("s.ini",
                                         "[Skin]\nmain_data = missing.dat\n[COLORS]\nface = 10,20,30\n"
                                         "[LIST]\nrow_height = 22\n");
        EXPECT_EQ(Error::NoSkinData, eight.Load(ini.c_str()));
        // At 8 bits the missing data file stops the load before colours and list settings: both
        // keep their built-in values.
        EXPECT_EQ(ParseColor("210,210,210"), eight.face);
        EXPECT_EQ(16, eight.listRowHeight);
    }
    ASSERT_TRUE(testenv::SetMode());
}

// The palette of a bitmap file changes how black and magenta are matched:
// the built-in pictures the file lacks are drawn again in that palette.
TEST_F(SkinTest, EightBitPaletteOfTheBitmapFileHoldsTheBuiltinPictures)
{
    constexpr int kMagentaEntry = 77;
    ASSERT_TRUE(testenv::SetMode(8));
    {
        Skin eight;
        // The data file holds only a palette, with magenta at entry 77.
        MakeDatafile("p.dat", {PaletteObject("XTRA_PALETTE", kMagentaEntry)});
        ASSERT_EQ(Error::None, eight.Load(WriteIni("s.ini", "[Skin]\nmain_data = p.dat\n").c_str()));
        // The file's palette is now in use, so magenta matches entry 77.
        EXPECT_EQ(kMagentaEntry, makecol(255, 0, 255));
        // The built-in picture drawn again uses entry 77 for its magenta corner.
        EXPECT_EQ(kMagentaEntry, Pixel(eight.GetBitmap(SKIN_HLIST_BUTTON), 0, 0));
    }
    // The standard palette goes back before leaving 8-bit, so later tests do not inherit entry 77.
    set_palette(default_palette);
    ASSERT_TRUE(testenv::SetMode());
}

TEST_F(SkinTest, TimesBecomeTicks)
{
    // Milliseconds become ticks of guiInterval: 300 ms at 20 gives 15 and at 10 gives 30, 100 at
    // 20 gives 5, 45 at 20 gives 2. A negative delay gives -1 and 0 stays 0; a button animation of
    // 0 or below gives 1 while 10 ms gives 0.
    const struct {
        int interval;
        const char* section;
        const char* key;
        int milliseconds;
        int Skin::*field;
        int ticks;
    } cases[] = {
        {20, "MENU", "delay", 300, &Skin::menuDelay, 15},
        {20, "MENU", "delay", -5, &Skin::menuDelay, -1},
        {20, "MENU", "delay", 0, &Skin::menuDelay, 0},
        {10, "MENU", "delay", 300, &Skin::menuDelay, 30},
        {20, "BUTTON", "animation_length", 10, &Skin::buttonAnimationLength, 0},
        {20, "BUTTON", "animation_length", 0, &Skin::buttonAnimationLength, 1},
        {20, "BUTTON", "animation_length", -40, &Skin::buttonAnimationLength, 1},
        {20, "MENU", "animation_length", 100, &Skin::menuAnimationLength, 5},
        {20, "HLIST", "animation_length", 45, &Skin::hlistAnimationLength, 2},
    };
    for (const auto& c : cases) {
        // The interval is set before Load because the conversion happens while the file is read.
        guiInterval = c.interval;
        const std::string ini = WriteIni(
            "t.ini", std::string("[") + c.section + "]\n" + c.key + " = " + std::to_string(c.milliseconds) + "\n");
        ASSERT_EQ(Error::None, Load(ini));
        EXPECT_EQ(c.ticks, skin.get()->*c.field) << c.section << " " << c.key << " " << c.milliseconds;
    }
}

// The focus mode is the skin's own: making, loading or resetting a skin
// leaves the program's process-wide choice as the program set it.
TEST_F(SkinTest, FocusModeDecidesWhetherFocusFollowsTheMouseInTheSkinAlone)
{
    // Run once with the program's global choice off and once on, to show the skin never writes it.
    for (bool programChoice : {false, true}) {
        SCOPED_TRACE(programChoice);
        focusFollowsMouse = programChoice;
        skin = std::make_unique<Skin>();
        EXPECT_EQ(programChoice, focusFollowsMouse);
        // Only mode 1 turns following off; ending on 1 after 2 and 0 shows a later load switches
        // it back.
        for (int mode : {1, 2, 0, 1}) {
            ASSERT_EQ(Error::None, Load(WriteIni("f.ini", "[Skin]\nfocus = " + std::to_string(mode) + "\n")));
            EXPECT_EQ(mode, skin->focusMode);
            EXPECT_EQ(mode != 1, skin->FocusFollowsMouse()) << mode;
            EXPECT_EQ(programChoice, focusFollowsMouse) << mode;
        }
        skin->Reset();
        // Reset brings back the built-in focus mode, which follows the mouse.
        EXPECT_TRUE(skin->FocusFollowsMouse());
        EXPECT_EQ(programChoice, focusFollowsMouse);
    }
}

TEST_F(SkinTest, ThicknessKeysOfTheElementTable)
{
    // VPROGRESS swaps the keys (thick_x lands in thickY, thick_y in thickX), SLIDER sends thick_x
    // to the horizontal back and thick_y to the vertical one, SCROLLER thick_x reaches only the
    // horizontal back, and BOX maps straight.
    ASSERT_EQ(Error::None, Load(WriteIni("t.ini",
                                         "[VPROGRESS]\nthick_x = 5\nthick_y = 9\n"
                                         "[SLIDER]\nthick_x = 3\nthick_y = 4\n[SCROLLER]\nthick_x = 6\n"
                                         "[BOX]\nthick_x = 2\nthick_y = 8\n")));
    EXPECT_EQ(9, skin->thickX[SKIN_PROGRESSV]);
    EXPECT_EQ(5, skin->thickY[SKIN_PROGRESSV]);
    EXPECT_EQ(3, skin->thickX[SKIN_HSLIDER_BACK]);
    EXPECT_EQ(-1, skin->thickY[SKIN_HSLIDER_BACK]);
    EXPECT_EQ(4, skin->thickY[SKIN_VSLIDER_BACK]);
    EXPECT_EQ(-1, skin->thickX[SKIN_VSLIDER_BACK]);
    EXPECT_EQ(6, skin->thickX[SKIN_SCROLL_HBACK]);
    EXPECT_EQ(-1, skin->thickX[SKIN_SCROLL_VBACK]);
    EXPECT_EQ(2, skin->thickX[SKIN_BOX]);
    EXPECT_EQ(8, skin->thickY[SKIN_BOX]);
    EXPECT_EQ(-1, skin->thickX[SKIN_CHECKBOX]);
}

// ---- Data files ------------------------------------------------------------

TEST_F(SkinTest, BitmapFileReplacesTheElementsItHolds)
{
    // makecol16 because MakeDatafile saves pictures at 16 bits.
    MakeDatafile("b.dat",
                 {PictureObject("BOX", 30, 40, makecol16(0, 0, 255)),
                  PictureObject("WINTOP", 50, 8, makecol16(255, 0, 0)), TextObject("BUTTON", "not a picture")});
    const std::string ini = WriteIni("s.ini", "[Skin]\nmain_data = b.dat\n[COLORS]\nface = 10,20,30\n");
    ASSERT_EQ(Error::None, Load(ini));
    EXPECT_EQ(30, skin->GetBitmap(SKIN_BOX)->w);
    // The far corner (29, 39) shows the whole 30 by 40 picture arrived.
    EXPECT_EQ(makecol(0, 0, 255), Pixel(skin->GetBitmap(SKIN_BOX), 29, 39));
    EXPECT_EQ(50, skin->GetBitmap(SKIN_WINTOP)->w);
    EXPECT_EQ(18, skin->GetBitmap(SKIN_BUTTON)->w);  // a text of that name is no picture
    // Elements the file lacks are drawn in the default colours, not the file's.
    EXPECT_EQ(makecol(210, 210, 210), Pixel(skin->GetBitmap(SKIN_WINDOW), 15, 15));
    EXPECT_EQ(makecol(10, 20, 30), skin->face);
}

TEST_F(SkinTest, HotSpotsGoToTheCursorsTheFileHolds)
{
    // Each row gives MOUSE_XY text and the hot spots expected for the normal and select cursors; a
    // missing or non-numeric field counts as 0.
    const struct {
        const char* text;  // null: no MOUSE_XY object
        int normalX, normalY, selectX, selectY;
    } cases[] = {
        {"1, 2; 3, 4", 1, 2, 3, 4}, {"1,2;3,4", 1, 2, 3, 4},   {"7", 7, 0, 0, 0}, {" ;", 0, 0, 0, 0},
        {nullptr, 0, 0, 0, 0},      {"1;2, 3, 4", 1, 3, 4, 0},  // the first number ends at a comma or space only
        {"x, y; 5, 6", 0, 0, 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        // dat adds to an existing archive, so the previous round's file is removed or its MOUSE_XY
        // would stay.
        std::remove(Path("c.dat").c_str());
        std::vector<Object> objects = {PictureObject("MOUSE_NORMAL", 12, 16, makecol16(0, 0, 0)),
                                       PictureObject("MOUSE_SELECT", 10, 10, makecol16(255, 255, 255))};
        if (c.text) objects.push_back(TextObject("MOUSE_XY", c.text));
        MakeDatafile("c.dat", objects);
        ASSERT_EQ(Error::None, Load(WriteIni("s.ini", "[Skin]\ncursors = c.dat\n")));
        const CursorEntry& normal = skin->GetCursor(CURSOR_NORMAL);
        const CursorEntry& select = skin->GetCursor(CURSOR_SELECT);
        ASSERT_NE(nullptr, normal.image);
        ASSERT_NE(nullptr, select.image);
        EXPECT_EQ(12, normal.image->w);
        // The file has no alternative cursor, so that slot stays empty.
        EXPECT_EQ(nullptr, skin->GetCursor(CURSOR_ALTERNATIVE).image);
        EXPECT_EQ(c.normalX, normal.focusX);
        EXPECT_EQ(c.normalY, normal.focusY);
        EXPECT_EQ(c.selectX, select.focusX);
        EXPECT_EQ(c.selectY, select.focusY);
        skin->SelectCursor(CURSOR_NORMAL);
    }
    // Reset empties the cursors and zeroes their hot spots.
    skin->Reset();
    EXPECT_EQ(nullptr, skin->GetCursor(CURSOR_NORMAL).image);
    EXPECT_EQ(0, skin->GetCursor(CURSOR_NORMAL).focusX);
}

TEST_F(SkinTest, SoundFileFillsTheSampleSlots)
{
    MakeDatafile("s.dat", {SoundObject("SAMPLE_ACTIVATE", 80), SoundObject("SAMPLE_SCROLL", 30)});
    ASSERT_EQ(Error::None, Load(WriteIni("s.ini", "[Skin]\nsounds = s.dat\n")));
    ASSERT_NE(nullptr, skin->GetSample(SAMPLE_ACTIVATE));
    EXPECT_EQ(80u, skin->GetSample(SAMPLE_ACTIVATE)->len);
    EXPECT_EQ(30u, skin->GetSample(SAMPLE_SCROLL)->len);
    // A sample the file lacks stays empty, and playing an empty slot must do nothing.
    EXPECT_EQ(nullptr, skin->GetSample(SAMPLE_KEY));
    skin->PlaySample(SAMPLE_ACTIVATE);
    skin->PlaySample(SAMPLE_KEY);
}

TEST_F(SkinTest, LoadingTwiceAndReloadingGiveTheSameSkin)
{
    MakeDatafile("b.dat", {PictureObject("BOX", 30, 40, makecol16(0, 0, 255))});
    const std::string ini = WriteIni("s.ini",
                                     "[Skin]\nmain_data = b.dat\n[COLORS]\nface = 10,20,30\n"
                                     "[MENU]\ndelay = 100\n");
    ASSERT_EQ(Error::None, Load(ini));
    ASSERT_EQ(Error::None, Load(ini));
    EXPECT_STREQ(ini.c_str(), skin->GetSkinFile());
    // The pointer is kept so Reload can be checked for keeping the same string.
    const char* file = skin->GetSkinFile();
    ASSERT_EQ(Error::None, skin->Reload());
    EXPECT_EQ(file, skin->GetSkinFile());  // Reload reads the held path without replacing it
    EXPECT_EQ(30, skin->GetBitmap(SKIN_BOX)->w);
    EXPECT_EQ(makecol(10, 20, 30), skin->face);
    // 100 ms at the interval SetUp sets gives 5 ticks, the same after Reload.
    EXPECT_EQ(5, skin->menuDelay);
}

TEST_F(SkinTest, ColorizeTwiceEqualsOnce)
{
    MakeDatafile("b.dat", {PictureObject("BOX", 8, 8, makecol16(200, 40, 40))});
    ASSERT_EQ(Error::None, Load(WriteIni("s.ini", "[Skin]\nmain_data = b.dat\n")));
    // The snapshot takes four colours and every pixel of every element slot, so any change to a
    // picture shows.
    auto snapshot = [this] {
        std::vector<int> values = {skin->face, skin->back, skin->boxBackColor, skin->fontColor[TC_TEXT][TS_NORMAL]};
        for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
            BITMAP* b = skin->GetBitmap(i);
            for (int y = 0; y < b->h; ++y)
                for (int x = 0; x < b->w; ++x) values.push_back(getpixel(b, x, y));
        }
        return values;
    };
    const std::vector<int> plain = snapshot();
    // Amount 128 is half weight.
    skin->Colorize(makecol(0, 0, 255), 128);
    const std::vector<int> once = snapshot();
    skin->Colorize(makecol(0, 0, 255), 128);
    // The second call with the same tint gives the same values, so tints do not pile up.
    EXPECT_EQ(once, snapshot());
    EXPECT_NE(plain, once);
    EXPECT_EQ(makecol(255, 0, 255), Pixel(skin->GetBitmap(SKIN_HLIST_BUTTON), 0, 0));  // transparent stays
    // A -1 shadow stays -1 through the tint.
    EXPECT_EQ(-1, skin->shadowColor[TC_TEXT][TS_NORMAL]);
}

TEST_F(SkinTest, FontSlotsFromTheSkinFolderOrThePlatformFolders)
{
    // LoadFontSlot also searches a folder under WINDIR, so a value left in the environment would
    // change where fonts are found.
    const char* windowsBefore = std::getenv("WINDIR");
    ASSERT_EQ(nullptr, windowsBefore) << "the test expects no WINDIR";
    skin->LoadFontSlot(Path("DejaVuSans.ttf").c_str(), 3, 12);  // found among the system's fonts
    EXPECT_EQ(Font::KIND_FACE, skin->GetFont(3)->GetKind());
    skin->LoadFontSlot(Path("nothing-like-this.ttf").c_str(), 4, 12);
    EXPECT_EQ(Font::KIND_ALLEGRO, skin->GetFont(4)->GetKind());
    // Slots outside 0..255 are ignored.
    skin->LoadFontSlot(kSystemFont, 256, 12);  // no such slot
    skin->LoadFontSlot(kSystemFont, -1, 12);

    fs::create_directories(Path("win/fonts"));
    fs::copy_file(kSystemFont, Path("win/fonts/only-here.ttf"));
    // WINDIR points at a folder whose fonts subfolder holds the only copy of the font.
    setenv("WINDIR", Path("win").c_str(), 1);
    skin->LoadFontSlot(Path("only-here.ttf").c_str(), 5, 12);
    // Unset at once so no later call sees this folder.
    unsetenv("WINDIR");
    EXPECT_EQ(Font::KIND_FACE, skin->GetFont(5)->GetKind());

    testenv::WriteFile(Path("broken.ttf"), "no font");
    // A broken font file replaces slot 3 with Allegro's font rather than keeping the face loaded
    // earlier.
    skin->LoadFontSlot(Path("broken.ttf").c_str(), 3, 12);
    EXPECT_EQ(Font::KIND_ALLEGRO, skin->GetFont(3)->GetKind());
    skin->Reset();
    // Reset returns the font slots to Allegro's font.
    EXPECT_EQ(Font::KIND_ALLEGRO, skin->GetFont(5)->GetKind());
}

// ---- Bad input -------------------------------------------------------------

TEST_F(SkinTest, BadDescriptionsNeverCrash)
{
    // Fixed seed, so the noise is the same on each run.
    std::mt19937 random(7);
    std::string noise;
    for (int i = 0; i < 20000; ++i) noise += char(random());
    // Random bytes, inside or outside sections, still load without error.
    EXPECT_EQ(Error::None, Load(WriteIni("noise.ini", noise)));
    EXPECT_EQ(Error::None, Load(WriteIni("noise2.ini", "[Skin]\n" + noise + "\n[COLORS]\nface=" + noise)));

    const std::string absurd =
        "[MENU]\ndelay = -99999999999\nanimation_length = 99999999999\n"
        "[COLORS]\nface = 999999,-5,abc\nback = ;;;\n[VPROGRESS]\nthick_x = 1e99\n"
        "[FONT0]\nsize = -99999\nfile = " +
        std::string(kSystemFont) + "\n";
    EXPECT_EQ(Error::None, Load(WriteIni("absurd.ini", absurd)));
    // A huge negative delay ends at -1 like any negative one.
    EXPECT_EQ(-1, skin->menuDelay);
    // Only the leading 1 of "1e99" counts, and VPROGRESS thick_x lands in thickY.
    EXPECT_EQ(1, skin->thickY[SKIN_PROGRESSV]);

    const std::string longName(5000, 'x');
    // Names of 5000 characters find no data file.
    EXPECT_EQ(Error::NoSkinData, Load(WriteIni("long.ini", "[Skin]\nmain_data = " + longName + "\ncursors = " +
                                                               longName + "\nsounds = " + longName + "\n")));
    // Folders are no data files.
    EXPECT_EQ(Error::NoSkinData, Load(WriteIni("dirs.ini", "[Skin]\nmain_data = .\ncursors = ..\nsounds = /\n")));
}

TEST_F(SkinTest, TruncatedDataFilesGiveTwoAndNeverCrash)
{
    // Three complete archives are built and their bytes kept, to be cut to every third length.
    const std::string bitmaps = testenv::ReadFile(MakeDatafile("b.dat", {PictureObject("BOX", 9, 9, 0)}));
    const std::string cursors = testenv::ReadFile(
        MakeDatafile("c.dat", {PictureObject("MOUSE_NORMAL", 5, 5, 0), TextObject("MOUSE_XY", "1,1")}));
    const std::string sounds = testenv::ReadFile(MakeDatafile("s.dat", {SoundObject("SAMPLE_KEY", 40)}));
    const std::string ini = WriteIni("s.ini", "[Skin]\nmain_data = bc.dat\ncursors = cc.dat\nsounds = sc.dat\n");
    // Cursor and sound files are capped one byte short of whole, so every round reads only cut
    // files.
    for (size_t length = 0; length < bitmaps.size(); length += 3) {
        testenv::WriteFile(Path("bc.dat"), bitmaps.substr(0, length));
        testenv::WriteFile(Path("cc.dat"), cursors.substr(0, std::min(length, cursors.size() - 1)));
        testenv::WriteFile(Path("sc.dat"), sounds.substr(0, std::min(length, sounds.size() - 1)));
        // Each cut file gives NoSkinData and adds nothing: the built-in 12-wide BOX, no cursor and
        // no sample remain.
        ASSERT_EQ(Error::NoSkinData, Load(ini)) << length;
        ASSERT_EQ(12, skin->GetBitmap(SKIN_BOX)->w) << "the built-in BOX stays at " << length;
        ASSERT_EQ(nullptr, skin->GetCursor(CURSOR_NORMAL).image);
        ASSERT_EQ(nullptr, skin->GetSample(SAMPLE_KEY));
    }
    // The whole files load, which shows the cut ones failed for being cut.
    testenv::WriteFile(Path("bc.dat"), bitmaps);
    testenv::WriteFile(Path("cc.dat"), cursors);
    testenv::WriteFile(Path("sc.dat"), sounds);
    EXPECT_EQ(Error::None, Load(ini));
    EXPECT_EQ(9, skin->GetBitmap(SKIN_BOX)->w);
    EXPECT_EQ(1, skin->GetCursor(CURSOR_NORMAL).focusX);
    EXPECT_NE(nullptr, skin->GetSample(SAMPLE_KEY));
}

// Cursor files made to hurt: hot spots far off the picture or below zero are
// held to the picture, and a "MOUSE_XY" that is a picture is no hot-spot
// text (its size is that of the file's pixels, not of the picture in memory).
TEST_F(SkinTest, HotSpotsAreHeldToTheirPictures)
{
    MakeDatafile("c.dat", {PictureObject("MOUSE_NORMAL", 12, 16, 0), PictureObject("MOUSE_SELECT", 10, 10, 0),
                           TextObject("MOUSE_XY", "2147483647 2147483647, -5, -9")});
    ASSERT_EQ(Error::None, Load(WriteIni("s.ini", "[Skin]\ncursors = c.dat\n")));
    // Hot spots past the picture end at its last pixel: 11 and 15 for the 12 by 16 cursor; the
    // negative ones become 0.
    EXPECT_EQ(11, skin->GetCursor(CURSOR_NORMAL).focusX);
    EXPECT_EQ(15, skin->GetCursor(CURSOR_NORMAL).focusY);
    EXPECT_EQ(0, skin->GetCursor(CURSOR_SELECT).focusX);
    EXPECT_EQ(0, skin->GetCursor(CURSOR_SELECT).focusY);
    // SetCursorFocus holds to the picture too: -1 becomes 0 and 99 becomes 15.
    skin->SetCursorFocus(CURSOR_NORMAL, -1, 99);
    EXPECT_EQ(0, skin->GetCursor(CURSOR_NORMAL).focusX);
    EXPECT_EQ(15, skin->GetCursor(CURSOR_NORMAL).focusY);
    skin->SelectCursor(CURSOR_NORMAL);

    std::remove(Path("c.dat").c_str());
    // MOUSE_XY here is a picture, so its bytes are not read as hot-spot text and the hot spots
    // stay 0.
    MakeDatafile("c.dat", {PictureObject("MOUSE_NORMAL", 12, 16, 0), PictureObject("MOUSE_XY", 40, 40, 0x3131)});
    ASSERT_EQ(Error::None, Load(WriteIni("s.ini", "[Skin]\ncursors = c.dat\n")));
    EXPECT_EQ(0, skin->GetCursor(CURSOR_NORMAL).focusX);
    EXPECT_EQ(0, skin->GetCursor(CURSOR_NORMAL).focusY);
    skin->SelectCursor(CURSOR_NORMAL);
}

// A palette object shorter than a palette (Allegro keeps palettes as the
// bytes the file holds) leaves the palette alone in 8-bit depth.
TEST_F(SkinTest, ShortPaletteIsNoPalette)
{
    // A hand-built archive with one palette object named XTRA_PALETTE holding 12 bytes, far fewer
    // than a palette needs.
    auto big = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    const std::string name = "XTRA_PALETTE";
    const std::string bytes = "slh.ALL." + big(1) + "propNAME" + big(uint32_t(name.size())) + name + "PAL " + big(12) +
                              big(12) + std::string(12, '\x3F');
    testenv::WriteFile(Path("p.dat"), bytes);
    ASSERT_TRUE(testenv::SetMode(8));
    RGB before[PAL_SIZE];
    {
        Skin eight;
        // The palette in use before loading, compared below at entry 200.
        get_palette(before);
        EXPECT_EQ(Error::None, eight.Load(WriteIni("s.ini", "[Skin]\nmain_data = p.dat\n").c_str()));
        RGB after[PAL_SIZE];
        get_palette(after);
        EXPECT_EQ(before[200].r, after[200].r);
        EXPECT_EQ(before[200].g, after[200].g);
    }
    set_palette(default_palette);
    ASSERT_TRUE(testenv::SetMode());
}

// File names are taken literally: Allegro's existence test would match the
// stars as wildcards, in time exponential in their number. Pipes and files
// far larger than a skin are refused before anything reads them.
TEST_F(SkinTest, NamesAreLiteralAndOnlySensibleFilesAreRead)
{
    // Twenty-four stars, which a wildcard match would have to try in many ways.
    const std::string stars(24, '*');
    EXPECT_EQ(Error::NoSkinData,
              Load(WriteIni("s.ini", "[Skin]\nmain_data = " + stars + "x.dat\ncursors = " + stars + "\n")));
    EXPECT_EQ(Error::NoSkinDescription, Load(Path(stars + "s.ini")));
    // A star in a real file name is matched literally and the file loads.
    ASSERT_EQ(Error::None, Load(WriteIni("w*ld.ini", "[COLORS]\nface = 1,2,3\n")));
    EXPECT_EQ(makecol(1, 2, 3), skin->face);

    // A named pipe is refused as a description and as each data file, and as a font it is skipped.
    ASSERT_EQ(0, mkfifo(Path("pipe").c_str(), 0600));
    EXPECT_EQ(Error::NoSkinDescription, Load(Path("pipe")));
    EXPECT_EQ(
        Error::NoSkinData,
        Load(WriteIni("p.ini", "[Skin]\nmain_data = pipe\ncursors = pipe\nsounds = pipe\n[FONT0]\nfile = pipe\n")));
    const std::string huge = WriteIni("huge.ini", "[COLORS]\nface = 1,2,3\n");
    // A description of 1 MiB and one byte is refused as too large.
    ASSERT_EQ(0, truncate(huge.c_str(), (1L << 20) + 1));  // sparse: nothing is written
    EXPECT_EQ(Error::NoSkinDescription, Load(huge));
}

// ---- The game's default skin ----------------------------------------------

TEST_F(SkinTest, DefaultSkinLoadsWhole)
{
    // The build's default skin; the test is skipped when it has not been built.
    const std::string ini = std::string(ZEMBRA_RUN_DIR) + "/skins/RODUdovu.ini";
    if (!fs::exists(ini)) GTEST_SKIP() << ini << " is not built";
    // A skin left at its built-in state, to compare pictures against.
    Skin builtin;
    ASSERT_EQ(Error::None, Load(ini));
    int differing = 0;
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        BITMAP* own = skin->GetBitmap(i);
        BITMAP* plain = builtin.GetBitmap(i);
        ASSERT_NE(nullptr, own) << kSkinBitmapNames[i];
        // Sizes are compared first, then pixels until the first difference.
        bool same = own->w == plain->w && own->h == plain->h;
        for (int y = 0; same && y < own->h; ++y)
            for (int x = 0; same && x < own->w; ++x) same = getpixel(own, x, y) == getpixel(plain, x, y);
        EXPECT_FALSE(same) << kSkinBitmapNames[i] << " is the built-in picture";
        differing += same ? 0 : 1;
    }
    // Every element slot holds a picture of the skin's own.
    EXPECT_EQ(SKIN_BITMAP_COUNT, differing);
    int hotSpots = 0;
    for (int i = 0; i < SKIN_CURSOR_COUNT; ++i) {
        ASSERT_NE(nullptr, skin->GetCursor(i).image) << kSkinCursorNames[i];
        // At least one cursor has a hot spot other than (0, 0), so MOUSE_XY was read.
        hotSpots += skin->GetCursor(i).focusX != 0 || skin->GetCursor(i).focusY != 0;
    }
    EXPECT_GT(hotSpots, 0);
    for (int i = 0; i < SKIN_SAMPLE_COUNT; ++i) EXPECT_NE(nullptr, skin->GetSample(i)) << kSkinSampleNames[i];
    // Font slot 0 holds a TrueType face from the skin.
    EXPECT_EQ(Font::KIND_FACE, skin->GetFont(0)->GetKind());
}

}  // namespace
