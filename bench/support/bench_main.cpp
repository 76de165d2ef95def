// Benchmarks run with Allegro up in a windowed 640x480 mode at 16 bits, as
// the game runs; start them under Xvfb (xvfb-run -a).
#include "support/allegro_start.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (!StartAllegroForMeasuring()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
