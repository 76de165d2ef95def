#include "support/allegro_env.h"

#include "toolkit/runtime/allegro_start.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace testenv {

bool SetMode(int depth)
{
    return SetGraphicsMode(GFX_AUTODETECT_WINDOWED, depth, kWidth, kHeight);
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

// The X server may drop a connection now and then: a server that resets when
// its last client leaves drops one that arrives at that moment. Allegro is
// started a few times, a short pause apart, before the display counts as
// missing.
constexpr int kStartTries = 5;
constexpr std::chrono::milliseconds kStartPause{200};

bool StartAllegroPatiently()
{
    for (int attempt = 1;; ++attempt) {
        if (StartAllegro()) return true;
        if (attempt == kStartTries) return false;
        std::this_thread::sleep_for(kStartPause);
    }
}

class AllegroEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(StartAllegroPatiently())
            << "no X display after " << kStartTries << " tries: run under xvfb-run " << allegro_error;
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
    // Google Test takes the environment over and deletes it at exit.
    ::testing::AddGlobalTestEnvironment(new testenv::AllegroEnvironment);  // NOLINT(cppcoreguidelines-owning-memory)
    return RUN_ALL_TESTS();
}
