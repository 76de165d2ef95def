// What the music costs: runs a dialog holding a MidiPlayer with sound
// installed for a number of seconds and prints the process's processor time
// as a percentage of one core. With --music the player plays the menu tune
// of music/zembra.pls (run it in the run directory), looped as on the idle
// screen; with --quiet the same dialog runs with the same player on an empty
// list. bench/music_cpu.sh runs both in turn and compares them.
//   music_load --music|--quiet [SECONDS]
#include "support/allegro_start.h"
#include "support/run_clock.h"
#include "toolkit/core/dialog.h"
#include "toolkit/widgets/music_player.h"

#include <allegro.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kDefaultSeconds = 10;
const char* const kPlaylist = "music/zembra.pls";

}  // namespace

int main(int argc, char** argv)
{
    const bool music = argc > 1 && std::strcmp(argv[1], "--music") == 0;
    const bool quiet = argc > 1 && std::strcmp(argv[1], "--quiet") == 0;
    if (!music && !quiet) {
        std::fprintf(stderr, "usage: music_load --music|--quiet [SECONDS]\n");
        return 2;
    }
    const int seconds = argc > 2 ? std::atoi(argv[2]) : kDefaultSeconds;
    if (!StartAllegroForMeasuring()) return 1;
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) {
        std::fprintf(stderr, "no sound: %s\n", allegro_error);
        return 1;
    }

    Dialog dialog(3);
    MidiPlayer player;
    if (music) player.ReadPlaylist(kPlaylist);
    player.SetRepeat(true);
    if (music && player.GetCount() == 0) {
        std::fprintf(stderr, "no playlist %s here: run in the run directory\n", kPlaylist);
        return 1;
    }
    Stopwatch stopwatch{std::chrono::seconds(seconds)};
    dialog.Add(&player, KEEP, KEEP, KEEP, KEEP);
    dialog.Add(&stopwatch, 0, 0, 0, 0);

    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    const auto wallBefore = std::chrono::steady_clock::now();
    dialog.Execute(nullptr);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = CpuSeconds(RUSAGE_SELF) - cpuBefore;

    std::printf("mode: %s\n", music ? "music" : "quiet");
    std::printf("drivers: %s / %s\n", digi_driver->name, midi_driver->name);
    std::printf("mixer: %d Hz, %d bits, %d channels, %d voices\n", get_mixer_frequency(), get_mixer_bits(),
                get_mixer_channels(), get_mixer_voices());
    std::printf("wall_seconds: %.2f\n", wall);
    std::printf("cpu_percent: %.2f\n", 100.0 * cpu / wall);
    return 0;
}
