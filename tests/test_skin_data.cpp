// The data the build makes for the game: the default skin's bitmap, cursor
// and sound data files and the game's sample pack are whole and complete,
// and the default skin loads from them without a fault.
#include "support/allegro_env.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every data path is built from the run directory that the build passes in as ZEMBRA_RUN_DIR, so
// the tests read the files the build made.
const std::string kRunDir = ZEMBRA_RUN_DIR;
const std::string kSkinFile = kRunDir + "/skins/RODUdovu.ini";
const std::string kBitmapFile = kRunDir + "/skins/RODUdovu.dat";
const std::string kCursorFile = kRunDir + "/skins/RODUdovu-cursors.dat";
const std::string kSoundFile = kRunDir + "/skins/RODUdovu-sounds.dat";
const std::string kSamplePack = kRunDir + "/samples.dat";

// Game samples are looked up only by name, so the pack may hold other objects, and unlike the skin
// sounds they are not counted.
const char* const kGameSamples[] = {"SAMPLE_CRASH", "SAMPLE_EAT", "SAMPLE_START", "SAMPLE_LIFE", "SAMPLE_WALL"};

constexpr double kLongestSound = 1.0;  // seconds
// A peak below this counts as silence; an 8-bit sample that never goes further than 3 from 0x80
// peaks at 768 and fails.
constexpr int kAudible = 1000;         // deviation from silence, of 32768

DatafilePtr Load(const std::string& path)
{
    // Bitmaps are converted to the current colour depth as they load, so their pixels can be
    // compared with what the skin draws; load_datafile returns null on failure, which each test
    // checks with ASSERT_TRUE.
    set_color_conversion(COLORCONV_TOTAL);
    return DatafilePtr(load_datafile(path.c_str()));
}

DATAFILE* Find(const DatafilePtr& data, const char* name)
{
    // Returns null when no object has that name, which callers check before reading the object.
    return find_datafile_object(data.get(), name);
}

int CountObjects(const DatafilePtr& data, int type)
{
    int count = 0;
    // Walks the object array up to its DAT_END entry, adding 1 for each match; the datafile must
    // already have loaded.
    for (const DATAFILE* object = data.get(); object->type != DAT_END; ++object) count += object->type == type;
    return count;
}

// "x,y;x,y;..." as pairs; the text object has no terminating zero.
std::vector<std::pair<int, int>> HotSpots(const DATAFILE* text)
{
    // Copying into a std::string adds the terminator that strtol needs.
    std::string pairs(static_cast<const char*>(text->dat), text->size);
    std::vector<std::pair<int, int>> spots;
    const char* p = pairs.c_str();
    // Parsing stops at the first malformed pair: "3,4;x" gives only (3,4), and a trailing ';' ends
    // cleanly.
    while (*p) {
        char* end = nullptr;
        const long x = std::strtol(p, &end, 10);
        if (end == p || *end != ',') break;
        p = end + 1;
        const long y = std::strtol(p, &end, 10);
        if (end == p) break;
        spots.emplace_back(static_cast<int>(x), static_cast<int>(y));
        p = *end == ';' ? end + 1 : end;
    }
    return spots;
}

// Largest distance of a sample value from the silent middle, on a 16-bit scale.
int Loudness(const SAMPLE* sample)
{
    // Stereo data interleaves two values per frame, so a stereo sample of len 100 has 200 values.
    const size_t count = static_cast<size_t>(sample->len) * (sample->stereo ? 2 : 1);
    int loudest = 0;
    for (size_t i = 0; i < count; ++i) {
        // Allegro stores samples unsigned, so silence is 0x8000 or 0x80; an 8-bit 0x84 scales to
        // 4*256 = 1024, which is just audible.
        const int value = sample->bits == 16 ? static_cast<const unsigned short*>(sample->data)[i] - 0x8000
                                             : (static_cast<const unsigned char*>(sample->data)[i] - 0x80) * 256;
        loudest = std::max(loudest, std::abs(value));
    }
    return loudest;
}

void ExpectShortAndAudible(const DATAFILE* object, const char* name)
{
    // An ASSERT here returns only from this helper, so the caller's loop goes on to the next name.
    ASSERT_NE(nullptr, object) << name;
    ASSERT_EQ(DAT_SAMPLE, object->type) << name;
    const auto* sample = static_cast<const SAMPLE*>(object->dat);
    // freq must be positive before it divides the length below.
    ASSERT_GT(sample->freq, 0) << name;
    EXPECT_GT(sample->len, 0UL) << name;
    // 22050 frames at 22050 Hz last exactly 1.0 s and fail, because the bound is strict.
    EXPECT_LT(static_cast<double>(sample->len) / sample->freq, kLongestSound) << name;
    EXPECT_GT(Loudness(sample), kAudible) << name << " is silent";
}

TEST(SkinData, BitmapFileHoldsEveryElementInItsCellGrid)
{
    const DatafilePtr data = Load(kBitmapFile);
    ASSERT_TRUE(data) << kBitmapFile;
    // Counting every bitmap also catches an extra bitmap that no name refers to.
    EXPECT_EQ(SKIN_BITMAP_COUNT, CountObjects(data, DAT_BITMAP));
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        const char* name = kSkinBitmapNames[i];
        const DATAFILE* object = Find(data, name);
        ASSERT_NE(nullptr, object) << name;
        ASSERT_EQ(DAT_BITMAP, object->type) << name;
        const auto* picture = static_cast<const BITMAP*>(object->dat);
        EXPECT_GT(picture->w, 0) << name;
        // Each picture must split into whole cells; a width of 90 over 4 columns fails.
        EXPECT_EQ(0, picture->w % kSkinBitmapGrids[i].columns) << name << " width " << picture->w;
        EXPECT_EQ(0, picture->h % kSkinBitmapGrids[i].rows) << name << " height " << picture->h;
    }
}

TEST(SkinData, CursorFileHoldsTwelveCursorsWithHotSpotsInside)
{
    const DatafilePtr data = Load(kCursorFile);
    ASSERT_TRUE(data) << kCursorFile;
    EXPECT_EQ(SKIN_CURSOR_COUNT, CountObjects(data, DAT_BITMAP));
    // The i-th "x,y" pair in this text is the hot spot of kSkinCursorNames[i].
    const DATAFILE* text = Find(data, "MOUSE_XY");
    ASSERT_NE(nullptr, text);
    const auto spots = HotSpots(text);
    ASSERT_EQ(static_cast<size_t>(SKIN_CURSOR_COUNT), spots.size())
        << std::string(static_cast<const char*>(text->dat), text->size);
    for (int i = 0; i < SKIN_CURSOR_COUNT; ++i) {
        const DATAFILE* object = Find(data, kSkinCursorNames[i]);
        ASSERT_NE(nullptr, object) << kSkinCursorNames[i];
        const auto* image = static_cast<const BITMAP*>(object->dat);
        EXPECT_GE(spots[i].first, 0) << kSkinCursorNames[i];
        EXPECT_GE(spots[i].second, 0) << kSkinCursorNames[i];
        EXPECT_LT(spots[i].first, image->w) << kSkinCursorNames[i];
        EXPECT_LT(spots[i].second, image->h) << kSkinCursorNames[i];
    }
}

TEST(SkinData, SoundFilesHoldShortAudibleSamples)
{
    const DatafilePtr skinSounds = Load(kSoundFile);
    ASSERT_TRUE(skinSounds) << kSoundFile;
    EXPECT_EQ(SKIN_SAMPLE_COUNT, CountObjects(skinSounds, DAT_SAMPLE));
    for (const char* name : kSkinSampleNames) ExpectShortAndAudible(Find(skinSounds, name), name);

    const DatafilePtr gameSounds = Load(kSamplePack);
    ASSERT_TRUE(gameSounds) << kSamplePack;
    for (const char* name : kGameSamples) ExpectShortAndAudible(Find(gameSounds, name), name);
}

// Everything the description file names is there: the skin loads without
// an error code, with pictures, cursors, sounds and scalable fonts in place.
TEST(SkinData, DefaultSkinLoadsCompletely)
{
    // The font library must be up before the skin loads its fonts.
    ASSERT_EQ(ALFONT_OK, alfont_init());
    std::unique_ptr<Skin> skin = std::make_unique<Skin>();
    ASSERT_EQ(Error::None, skin->Load(kSkinFile.c_str()));
    const DatafilePtr pictures = Load(kBitmapFile);
    ASSERT_TRUE(pictures);
    for (int i = 0; i < SKIN_BITMAP_COUNT; ++i) {
        // The skin's slots are compared with the datafile's pictures, so the sizes must survive
        // loading.
        const auto* original = static_cast<const BITMAP*>(Find(pictures, kSkinBitmapNames[i])->dat);
        const BITMAP* slot = skin->GetBitmap(i);
        ASSERT_NE(nullptr, slot) << kSkinBitmapNames[i];
        EXPECT_EQ(original->w, slot->w) << kSkinBitmapNames[i];
        EXPECT_EQ(original->h, slot->h) << kSkinBitmapNames[i];
    }
    for (int i = 0; i < SKIN_CURSOR_COUNT; ++i) EXPECT_NE(nullptr, skin->GetCursor(i).image) << kSkinCursorNames[i];
    for (int i = 0; i < SKIN_SAMPLE_COUNT; ++i) EXPECT_NE(nullptr, skin->GetSample(i)) << kSkinSampleNames[i];
    EXPECT_TRUE(skin->GetFont(0)->IsScalable());
    EXPECT_TRUE(skin->GetFont(1)->IsScalable());
    // The button's top-left corner must be the transparent colour, so what lies behind shows
    // through the rounded corner.
    EXPECT_EQ(TransparentColor(), getpixel(skin->GetBitmap(SKIN_BUTTON), 0, 0)) << "rounded corner shows through";
    skin.reset();  // its fonts go before the font library does
    alfont_exit();
}

}  // namespace
