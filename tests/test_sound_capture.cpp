// Hears what the game plays. ALSA's default device is pointed, for this
// program only, at a file: a .asoundrc in a home directory of the test's own
// whose default PCM is a "file" plugin over the "null" device, so it works on
// a machine without a sound card. Allegro's ALSA driver mixes into it, and
// the test reads the mix back (unsigned 16-bit stereo) and measures it:
// a MidiPlayer in a running dialog on the game's playlist makes it loud,
// stopping makes it silent, and every interface and game sound reaches it.
#include "game/playfield.h"
#include "support/allegro_env.h"
#include "support/sound.h"
#include "toolkit/core/dialog.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/skin/skin.h"
#include "toolkit/widgets/music_player.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSilence = 0x8000;  // unsigned 16-bit samples
// Digital silence mixes to exactly 0; anything heard is far above this.
constexpr double kLoud = 300.0;
constexpr double kQuiet = 20.0;

std::string captureFile;
std::string soundError;  // why sound could not be started, empty when it runs

// Starts sound once for the program, into the capture file.
void StartCapturedSound()
{
    const std::string home = testenv::TempDir("sound_capture_" + std::to_string(getpid()));
    captureFile = home + "/mix.raw";
    const std::string config =
        "pcm.!default { type file; slave.pcm \"null\"; file \"" + captureFile + "\"; format \"raw\" }\n";
    // The instruments of the run directory: the game finds them beside its
    // executable; this test program lives elsewhere and names the directory
    // in the variable Allegro searches next (the configuration file may
    // change under the player: a playlist becomes the current one).
    setenv("ALLEGRO", ZEMBRA_RUN_DIR, 1);
    const int installed = testenv::InstallSoundWithAlsaConfig(home, config, MIDI_AUTODETECT);
    if (installed != 0)
        soundError = std::string("install_sound failed: ") + allegro_error;
    else if (digi_driver->id != DIGI_ALSA)
        soundError = std::string("digital driver is not ALSA: ") + digi_driver->name;
    else if (midi_driver->id != MIDI_DIGMID)
        soundError = std::string("MIDI driver is not DIGMID: ") + midi_driver->name;
}

long CaptureSize()
{
    struct stat info;
    return stat(captureFile.c_str(), &info) == 0 ? long(info.st_size) : 0;
}

// How loud the mix was: the root mean square of all its samples, and of its
// loudest stretch of kBlock samples (a short click is loud but brief).
struct Level {
    double rms = 0;
    double loudest = 0;
};
constexpr size_t kBlock = 882;  // 10 ms of 44.1 kHz stereo
// Windows are measured in bytes of the mix, not in time: the capture takes
// the mix as fast as the mixer makes it, in bursts, and later under load.
constexpr long kSecondOfMix = 44100L * 2 * 2;
constexpr auto kCaptureTimeout = std::chrono::seconds(10);

// Waits until the capture holds `size` bytes, or the time-out passes.
void WaitForCapture(long size)
{
    const auto end = std::chrono::steady_clock::now() + kCaptureTimeout;
    while (CaptureSize() < size && std::chrono::steady_clock::now() < end) rest(5);
}

Level LevelOf(long from, long to)
{
    std::ifstream in(captureFile, std::ios::binary);
    in.seekg(from & ~3L);
    std::vector<unsigned char> bytes(size_t(to - (from & ~3L)));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    const size_t samples = size_t(in.gcount()) / 2;
    Level level;
    double sum = 0, block = 0;
    for (size_t i = 0; i < samples; ++i) {
        const int value = bytes[2 * i] | (bytes[2 * i + 1] << 8);
        const double square = double(value - kSilence) * (value - kSilence);
        sum += square;
        block += square;
        if ((i + 1) % kBlock == 0) {
            level.loudest = std::max(level.loudest, std::sqrt(block / kBlock));
            block = 0;
        }
    }
    if (samples) level.rms = std::sqrt(sum / static_cast<double>(samples));
    return level;
}

// The level of the next `bytes` of mix after `act` has run: what was mixed
// before it (and still sits in ALSA's buffer) is a few kilobytes of that.
template <class Act>
Level LevelOfNext(long bytes, Act act)
{
    const long from = CaptureSize();
    act();
    WaitForCapture(from + bytes);
    return LevelOf(from, from + bytes);
}

Level LevelOfNext(long bytes)
{
    return LevelOfNext(bytes, [] {});
}

// Lets a stretch of mix go by unmeasured (the release of stopped notes).
void SkipMix(long bytes)
{
    WaitForCapture(CaptureSize() + bytes);
}

// Runs in the run directory: the playlist, the sample pack and the skin.
class SoundCaptureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartCapturedSound(); }
    void SetUp() override
    {
        ASSERT_EQ("", soundError);
        ASSERT_EQ(0, chdir(ZEMBRA_RUN_DIR));
    }
    void TearDown() override { ASSERT_EQ(0, chdir(ZEMBRA_TEST_TMP)); }
};

TEST_F(SoundCaptureTest, TheMenuTunePlaysInADialogAndStopsWithIt)
{
    const double before = LevelOfNext(kSecondOfMix).rms;
    EXPECT_LT(before, kQuiet) << "silence before the music";

    Dialog dialog(2);
    MidiPlayer music;
    music.ReadPlaylist("music/zembra.pls");
    music.SetRepeat(true);
    dialog.Add(&music, KEEP, KEEP, KEEP, KEEP);
    PlayerState* run = dialog.InitDialog(-1);
    ASSERT_NE(nullptr, run);
    const auto runFor = [&](int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) dialog.UpdateDialog(run);
    };
    runFor(500);  // past the first notes' attack
    const long from = CaptureSize();
    runFor(2500);
    const double playing = LevelOf(from, CaptureSize()).rms;
    EXPECT_EQ(0, music.GetCurrent());
    EXPECT_GT(playing, kLoud) << "the menu tune is heard";
    EXPECT_GT(playing, 10 * (before + 1.0));

    dialog.ShutdownDialog(run);  // the player stops with its dialog
    SkipMix(kSecondOfMix);       // the notes' release
    const double after = LevelOfNext(kSecondOfMix).rms;
    EXPECT_LT(after, kQuiet) << "silent after Stop";
}

TEST_F(SoundCaptureTest, EveryInterfaceAndGameSoundIsHeard)
{
    Skin skin;
    ASSERT_EQ(Error::None, skin.Load("skins/RODUdovu.ini"));
    Skin* const old = theSkin;
    theSkin = &skin;
    {
        Playfield field;  // copies the game's five sounds into slots 7 to 11
    }
    for (int slot = 0; slot <= SAMPLE_SLOT_WALL; ++slot) {
        ASSERT_NE(nullptr, skin.GetSample(slot)) << "slot " << slot;
        const double quiet = LevelOfNext(kSecondOfMix / 2).rms;
        const double heard = LevelOfNext(kSecondOfMix, [&] { skin.PlaySample(slot); }).loudest;
        EXPECT_LT(quiet, kQuiet) << "slot " << slot << " before";
        EXPECT_GT(heard, kLoud) << "slot " << slot;
        stop_sample(skin.GetSample(slot));
        SkipMix(kSecondOfMix / 4);
    }
    theSkin = old;
}

}  // namespace
