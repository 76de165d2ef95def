// How much processor time a dialog costs while nothing happens: runs a dialog
// with a few widgets and the GUI clock for five seconds and prints its own
// processor time as a percentage of one core, for the whole process (last
// line) and for the loop's own thread (Allegro's background and timer
// threads make the difference). With --yield the loop only yields its time
// slice when idle (the reference) instead of napping; with --baseline no
// dialog runs at all: the process only waits with a 20 ms timer installed,
// which is what Allegro itself costs.
#include "support/allegro_start.h"
#include "support/run_clock.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/widget.h"
#include "toolkit/runtime/globals.h"

#include <allegro.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr auto kRunTime = std::chrono::seconds(5);
constexpr int kWidgets = 4;
constexpr int kWidgetSize = 60;

// A widget that paints a filled square and reveals it.
class Square : public Widget {
public:
    void MsgDraw() override
    {
        if (BITMAP* canvas = GetCanvas()) {
            rectfill(canvas, GetX(), GetY(), GetX2() - 1, GetY2() - 1, makecol(40, 120, 200));
            ShowSelf(REVEAL_WIPE_DOWN, 8);
        }
        ClearDirty();
    }
};

volatile int baselineTicks = 0;
void CountBaselineTick()
{
    baselineTicks = baselineTicks + 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool yieldOnly = argc > 1 && std::strcmp(argv[1], "--yield") == 0;
    const bool baseline = argc > 1 && std::strcmp(argv[1], "--baseline") == 0;
    if (!StartAllegroForMeasuring()) return 1;
    DialogEngine::sleepWhenIdle = !yieldOnly;

    Dialog dialog(kWidgets + 1);
    Square squares[kWidgets];
    for (int i = 0; i < kWidgets; ++i)
        dialog.Add(&squares[i], 20 + i * (kWidgetSize + 20), 20, kWidgetSize, kWidgetSize);
    Stopwatch stopwatch{kRunTime};
    dialog.Add(&stopwatch, 0, 0, 0, 0);

    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    const double threadBefore = CpuSeconds(RUSAGE_THREAD);
    const auto wallBefore = std::chrono::steady_clock::now();
    if (baseline) {
        install_int(CountBaselineTick, guiInterval);
        rest(std::chrono::duration_cast<std::chrono::milliseconds>(kRunTime).count());
        remove_int(CountBaselineTick);
    } else {
        dialog.Execute(nullptr);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = CpuSeconds(RUSAGE_SELF) - cpuBefore;
    const double threadCpu = CpuSeconds(RUSAGE_THREAD) - threadBefore;

    std::printf("mode: %s\n", baseline ? "baseline" : yieldOnly ? "yield" : "sleep");
    std::printf("wall_seconds: %.2f\n", wall);
    std::printf("cpu_seconds: %.3f\n", cpu);
    std::printf("loop_thread_cpu_percent: %.1f\n", 100.0 * threadCpu / wall);
    std::printf("cpu_percent: %.1f\n", 100.0 * cpu / wall);
    return 0;
}
