// Configuration files read and written back: whatever the blank lines of a
// file written by hand, a start leaves the file as the next one finds it;
// pipes and oversized files are neither read nor written.
#include "game/startup.h"
#include "support/allegro_env.h"
#include "toolkit/runtime/config_file.h"
#include "toolkit/runtime/text.h"
#include "toolkit/startup/settings.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// What a start of the game does with its configuration file.
void Start(const std::string& path)
{
    UseConfigFile(path.c_str());
    ReadMainSection();
    ReadSoundSection();
    flush_config_file();
    Settings settings(path.c_str());
}

std::string Key(const char* section, const char* key)
{
    const char* value = get_config_string(AsciiText(section), AsciiText(key), nullptr);
    return value ? value : "(none)";
}

TEST(ConfigFile, KeysLandInTheirOwnSectionsWhateverTheBlankLines)
{
    const std::string dir = testenv::TempDir("config_sections");
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"no blank line between sections", "[MAIN]\nfullscreen = 0\n[MUSIC]\nplaylist = music/zembra.pls\n"},
        {"sections in another order", "[MUSIC]\ndisable = 1\n[Tessary]\nFPS = 60\n[MAIN]\nrefresh = 70\n"},
        {"an empty value before a section", "[MAIN]\nskin =\n[MUSIC]\n  \n[COLORS]\nwall1 = 1,2,3\n"},
        {"a header with more after it", "[MAIN] x\nfullscreen = 0\n[MUSIC]disable = 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/zembra.ini";
        testenv::WriteFile(path, c.text);
        Start(path);
        Start(path);
        const std::string second = testenv::ReadFile(path);
        Start(path);
        EXPECT_EQ(second, testenv::ReadFile(path)) << "the file grows or changes start after start";
        UseConfigFile(path.c_str());
        EXPECT_NE("(none)", Key("MAIN", "skin"));
        EXPECT_NE("(none)", Key("MAIN", "refresh"));
        EXPECT_NE("(none)", Key("MUSIC", "disable"));
        EXPECT_NE("(none)", Key("Tessary", "FPS"));
    }
}

TEST(ConfigFile, PipesAndHugeFilesAreNeitherReadNorWritten)
{
    const std::string dir = testenv::TempDir("config_kinds");
    const std::string pipe = dir + "/pipe.ini";
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    Start(pipe);  // returns: nothing opened the pipe
    EXPECT_EQ("skins/RODUdovu.ini", std::string(ReadMainSection().skinPath));

    const std::string huge = dir + "/huge.ini";
    testenv::WriteFile(huge, "[MAIN]\nskin = mine.ini\n");
    ASSERT_EQ(0, truncate(huge.c_str(), kMaxConfigFileBytes + 1));  // sparse: nothing is written
    Start(huge);
    struct stat info;
    ASSERT_EQ(0, stat(huge.c_str(), &info));
    EXPECT_EQ(kMaxConfigFileBytes + 1, long(info.st_size));
    EXPECT_EQ("skins/RODUdovu.ini", std::string(ReadMainSection().skinPath));

    const std::string fresh = dir + "/fresh.ini";
    Start(fresh);
    UseConfigFile(fresh.c_str());
    EXPECT_EQ("skins/RODUdovu.ini", Key("MAIN", "skin")) << "a missing file is made by the first start";
}

}  // namespace
