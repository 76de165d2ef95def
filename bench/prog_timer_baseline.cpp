// The reference for the game's processor load (bench/play_cpu.sh): Allegro
// started as the game starts it, the game's windowed 640x480 mode, and one
// 20 ms timer that only counts, for the given number of seconds (default 20).
// Whatever this costs is Allegro's own share, which the game cannot avoid.
#include "support/allegro_start.h"

#include <allegro.h>

#include <cstdlib>

namespace {

constexpr int kTimerPeriodMs = 20;
constexpr int kDefaultSeconds = 20;
constexpr int kMsPerSecond = 1000;

volatile int ticks = 0;
void CountTick()
{
    ticks = ticks + 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : kDefaultSeconds;
    if (!StartAllegroForMeasuring()) return 1;
    install_int(CountTick, kTimerPeriodMs);
    rest(seconds * kMsPerSecond);
    remove_int(CountTick);
    return ticks > 0 ? 0 : 1;
}
