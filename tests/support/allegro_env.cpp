#include "support/allegro_env.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testenv {

bool SetMode(int depth)
{
    set_color_depth(depth);
    return set_gfx_mode(GFX_AUTODETECT_WINDOWED, kWidth, kHeight, 0, 0) == 0;
}

std::string TempDir(const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(ZEMBRA_TEST_TMP) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

class AllegroEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        set_uformat(U_ASCII);
        ASSERT_EQ(0, install_allegro(SYSTEM_AUTODETECT, &errno, atexit)) << "no X display: run under xvfb-run";
        install_keyboard();
        install_mouse();
        install_timer();
        ASSERT_TRUE(SetMode()) << allegro_error;
    }
};

}  // namespace
}  // namespace testenv

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Allegro runs threads of its own: a death test must start afresh rather
    // than fork a process that holds them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new testenv::AllegroEnvironment);
    return RUN_ALL_TESTS();
}
