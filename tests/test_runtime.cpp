// The toolkit runtime: error messages, the fatal path and the settings record.
#include "support/allegro_env.h"
#include "toolkit/runtime/error.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/skin/skin.h"
#include "toolkit/startup/settings.h"
#include "toolkit/startup/toolkit.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace {

// Codes 0 to 7 each have their own text; anything outside that range, including 8, 9 and negative
// codes, shares the unknown-error text.
TEST(ErrorMessages, EveryCodeHasItsFixedText)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "Tessary has completed normally."},    {1, "The skin description file does not exist!"},
        {2, "The skin data file does not exist!"}, {3, "TYX has run out of memory!"},
        {4, "Error setting graphics mode!"},       {5, "Requested file was not found!"},
        {6, "Data structures: wrong index!"},      {7, "Error using alfont!"},
        {8, "An unknown error occured!"},          {9, "An unknown error occured!"},
        {-1, "An unknown error occured!"},
    };
    // EXPECT_STREQ compares the characters rather than the pointers, and the streamed code names
    // the failing row.
    for (const auto& c : cases) EXPECT_STREQ(c.text, ErrorMessage(c.code)) << c.code;
}

// Each death test runs its call in a child process. ReportError exits with status 1 even for code
// 0, whose text reports normal completion, so the status never depends on the code.
TEST(FatalPathDeathTest, ReportErrorEndsWithStatusOneAndTheMessage)
{
    EXPECT_EXIT(ReportError(9), ::testing::ExitedWithCode(1), "An unknown error occured!");
    EXPECT_EXIT(ReportError(0), ::testing::ExitedWithCode(1), "Tessary has completed normally.");
    // OnOutOfMemory takes the same fatal path with the text of code 3.
    EXPECT_EXIT(OnOutOfMemory(), ::testing::ExitedWithCode(1), "TYX has run out of memory!");
}

TEST(FatalPathDeathTest, CheckedPassesGoodPointersAndEndsOnNull)
{
    int value = 3;
    // A non-null pointer comes back unchanged, so Checked can wrap an allocation inline.
    EXPECT_EQ(&value, Checked(&value));
    // A null pointer ends like OnOutOfMemory; the pattern only needs to match part of that
    // message.
    EXPECT_EXIT(Checked(static_cast<int*>(nullptr)), ::testing::ExitedWithCode(1), "run out of memory");
}

// set_config_file loads the file again on every call, so each read sees what was last saved. An
// absent key becomes "<missing>", which fails the comparison instead of returning null.
std::string ReadKey(const std::string& file, const char* key)
{
    set_config_file(file.c_str());
    const char* value = get_config_string("Tessary", key, nullptr);
    return value ? value : "<missing>";
}

TEST(Settings, MissingFileGivesDefaultsAndSavingWritesEveryKey)
{
    const std::string file = testenv::TempDir("settings_defaults") + "/t.ini";
    {
        // The keys are only read after this scope ends, so by the time the Settings object is gone
        // it has written every key.
        Settings settings(file.c_str());
        EXPECT_EQ("default", settings.skin);
        EXPECT_EQ(640, settings.width);
        EXPECT_EQ(480, settings.height);
        EXPECT_EQ(0, settings.gfxDriver);
        EXPECT_EQ(16, settings.colorDepth);
        EXPECT_EQ(60, settings.refresh);
        EXPECT_FALSE(settings.hardwareBitmaps);
        EXPECT_TRUE(settings.fullDrag);
        EXPECT_FALSE(settings.fullResize);
        EXPECT_EQ(50, settings.fps);
        EXPECT_EQ(255, settings.volume);
        EXPECT_TRUE(settings.smoothing);
    }
    // The file names differ from the fields: hw is hardwareBitmaps, gfx_mode is gfxDriver and FPS
    // is upper case. Booleans are stored as 0 or 1.
    const struct {
        const char* key;
        const char* value;
    } written[] = {{"skin", "default"}, {"width", "640"},      {"height", "480"}, {"hw", "0"},
                   {"refresh", "60"},   {"color_depth", "16"}, {"gfx_mode", "0"}, {"fulldrag", "1"},
                   {"fullresize", "0"}, {"FPS", "50"},         {"volume", "255"}, {"smoothing", "1"}};
    for (const auto& w : written) EXPECT_EQ(w.value, ReadKey(file, w.key)) << w.key;
}

TEST(Settings, FlagsAreNormalisedAndOddValuesStaySafe)
{
    const std::string file = testenv::TempDir("settings_odd") + "/t.ini";
    testenv::WriteFile(file,
                       "[Tessary]\nfulldrag = 2\nsmoothing = -4\nFPS = 0\nskin = " + std::string(1500, 's') + "\n");
    {
        Settings settings(file.c_str());
        EXPECT_TRUE(settings.fullDrag);
        EXPECT_TRUE(settings.smoothing);
        // The 1500-character skin name is cut to 1023 characters.
        EXPECT_EQ(1023u, settings.skin.size());
        // Apply copies the settings into the globals. With FPS 0 the GUI interval must still come
        // out positive.
        settings.Apply();
        EXPECT_TRUE(fullDrag);
        EXPECT_GT(guiInterval, 0);
    }
    // Any nonzero flag, here 2 and -4, is saved back as "1".
    EXPECT_EQ("1", ReadKey(file, "fulldrag"));
    EXPECT_EQ("1", ReadKey(file, "smoothing"));
    EXPECT_EQ(std::string(1023, 's'), ReadKey(file, "skin"));
    // Apply changed the global interval, so it is reset to the default rate for the tests that
    // follow.
    guiInterval = GuiIntervalForFps(kDefaultFps);
}

TEST(Settings, GuiIntervalIsAlwaysPositive)
{
    // The interval is 1000 / fps, truncated, so 60 gives 16. At 5000 it would truncate to 0, so it
    // stays at 1. A zero or negative rate gives 20, the same as the 50 fps default.
    const struct {
        int fps, interval;
    } cases[] = {{50, 20}, {60, 16}, {1000, 1}, {5000, 1}, {0, 20}, {-7, 20}};
    for (const auto& c : cases) EXPECT_EQ(c.interval, GuiIntervalForFps(c.fps)) << c.fps;
}

TEST(InitToolkitFromSettings, WritesEveryKeyBackAlsoWhenTheModeFails)
{
    const std::string file = testenv::TempDir("settings_badmode") + "/t.ini";
    // "BAD!" cannot be used as a driver, so the start fails. Even so, every key is written back:
    // the bad value verbatim and defaults for the rest.
    testenv::WriteFile(file, "[Tessary]\ngfx_mode = BAD!\n");
    EXPECT_EQ(Error::GraphicsMode, InitToolkitFromSettings(file.c_str()));
    EXPECT_EQ("BAD!", ReadKey(file, "gfx_mode"));
    EXPECT_EQ("640", ReadKey(file, "width"));
    EXPECT_EQ("default", ReadKey(file, "skin"));
    EXPECT_EQ("1", ReadKey(file, "smoothing"));
    ASSERT_TRUE(testenv::SetMode());
}

TEST(InitToolkitFromSettings, MissingFileStartsTheToolkitAndCreatesTheFile)
{
    const std::string file = testenv::TempDir("settings_missing") + "/t.ini";
    // With no file, the start uses the defaults, 640 x 480 at depth 16, and then writes the file.
    EXPECT_EQ(Error::None, InitToolkitFromSettings(file.c_str()));
    EXPECT_EQ(640, SCREEN_W);
    EXPECT_EQ(480, SCREEN_H);
    EXPECT_EQ(16, bitmap_color_depth(screen));
    EXPECT_EQ("60", ReadKey(file, "refresh"));
    EXPECT_EQ("0", ReadKey(file, "gfx_mode"));
    ExitToolkit();
    ASSERT_TRUE(testenv::SetMode());
}

// Only the skin name and the hardware flag vary; the depth, size and windowed driver are fixed.
Error StartWindowed(const char* skin, bool hardware = false)
{
    return InitToolkit(skin, 16, 640, 480, GFX_AUTODETECT_WINDOWED, hardware);
}

TEST(InitToolkit, TheSkinNameChoosesBuiltinOrFile)
{
    const std::string dir = testenv::TempDir("init_skin_names");
    // Relative skin names are resolved in the temporary directory.
    ASSERT_EQ(0, chdir(dir.c_str()));
    // "default" (exactly) and null keep the built-in skin without a file.
    for (const char* name : {"default", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(Error::None, StartWindowed(name));
        ASSERT_NE(nullptr, theSkin);
        // A null skin file marks the built-in skin, which still provides the button bitmap.
        EXPECT_EQ(nullptr, theSkin->GetSkinFile());
        EXPECT_NE(nullptr, theSkin->GetBitmap(SKIN_BUTTON));
        ExitToolkit();
        // ExitToolkit clears theSkin.
        EXPECT_EQ(nullptr, theSkin);
    }
    // Any other name is a file, "Default" included; a missing one leaves the
    // built-in skin in place and says so.
    EXPECT_EQ(Error::NoSkinDescription, StartWindowed("Default"));
    // A missing skin file still leaves a usable built-in skin, so ExitToolkit is still needed.
    ASSERT_NE(nullptr, theSkin);
    EXPECT_NE(nullptr, theSkin->GetBitmap(SKIN_BUTTON));
    ExitToolkit();

    // A file named "Default" whose [COLORS] section sets face to 1,2,3 turns the face colour into
    // makecol(1, 2, 3).
    testenv::WriteFile(dir + "/Default", "[COLORS]\nface = 1,2,3\n");
    EXPECT_EQ(Error::None, StartWindowed("Default"));
    EXPECT_EQ(makecol(1, 2, 3), theSkin->face);
    ExitToolkit();
}

TEST(InitToolkit, HardwareBitmapsReplaceTheScreenOrReportMemory)
{
    // The original screen is kept to show that a failed hardware start leaves it in place.
    BITMAP* const original = screen;
    const Error result = StartWindowed("default", true);
    // X11 windows may have no video memory at all; then the start says so.
    if (result == Error::None) {
        EXPECT_TRUE(is_video_bitmap(screen));
        EXPECT_EQ(640, screen->w);
        EXPECT_EQ(480, screen->h);
        EXPECT_TRUE(hardwareBitmaps);
        ExitToolkit();
    } else {
        EXPECT_EQ(Error::OutOfMemory, result);
        EXPECT_EQ(original, screen);
    }
    // The global flag set by a hardware start is cleared so later starts use ordinary bitmaps.
    hardwareBitmaps = false;
    ASSERT_TRUE(testenv::SetMode());
}

// A start that fails after the video bitmap took the screen's place ends
// cleanly through the fatal path: the text mode replaces Allegro's own screen.
TEST(FatalPathDeathTest, ReportErrorAfterAHardwareStartThatFailedLater)
{
    // Either the video bitmap is made and loading the skin then fails, or the start stops earlier
    // for lack of video memory.
    const Error result = StartWindowed("no such skin.ini", true);
    if (result == Error::NoSkinDescription) {
        EXPECT_EXIT(ReportError(result), ::testing::ExitedWithCode(1), "The skin description file does not exist!");
        // Only the child process exited, so the parent still has to shut the toolkit down.
        ExitToolkit();
    } else {
        EXPECT_EQ(Error::OutOfMemory, result);  // no video memory at all
    }
    hardwareBitmaps = false;
    ASSERT_TRUE(testenv::SetMode());
}

}  // namespace
