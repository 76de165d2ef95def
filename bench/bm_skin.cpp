// Loading the default skin against Allegro's bare loading of its three data
// files (the check of every data file before loading should cost little),
// and the reset to the built-in skin.
#include "fontlib/alfont.h"
#include "toolkit/runtime/ownership.h"
#include "toolkit/skin/datafile.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kSkinDir = std::string(ZEMBRA_RUN_DIR) + "/skins/";

void BM_SkinLoadDefault(benchmark::State& state)
{
    alfont_init();
    Skin skin;
    const std::string ini = kSkinDir + "RODUdovu.ini";
    for ([[maybe_unused]] auto _ : state) {
        const Error result = skin.Load(ini.c_str());
        if (result != Error::None) state.SkipWithError("the default skin did not load");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_SkinLoadDefault)->Unit(benchmark::kMillisecond);

void BM_SkinDatafilesBare(benchmark::State& state)
{
    const std::string files[] = {kSkinDir + "RODUdovu.dat", kSkinDir + "RODUdovu-cursors.dat",
                                 kSkinDir + "RODUdovu-sounds.dat"};
    for ([[maybe_unused]] auto _ : state) {
        set_color_conversion(COLORCONV_TOTAL);
        for (const std::string& file : files) {
            const DatafilePtr data(load_datafile(file.c_str()));
            if (!data) state.SkipWithError("a data file did not load");
            benchmark::DoNotOptimize(data.get());
        }
    }
}
BENCHMARK(BM_SkinDatafilesBare)->Unit(benchmark::kMillisecond);

// The same three files through the checked wrapper every loader uses.
void BM_SkinDatafilesChecked(benchmark::State& state)
{
    const std::string files[] = {kSkinDir + "RODUdovu.dat", kSkinDir + "RODUdovu-cursors.dat",
                                 kSkinDir + "RODUdovu-sounds.dat"};
    for ([[maybe_unused]] auto _ : state) {
        set_color_conversion(COLORCONV_TOTAL);
        for (const std::string& file : files) {
            Datafile data(file.c_str());
            if (!data) state.SkipWithError("a data file was refused");
            benchmark::DoNotOptimize(data.get());
        }
    }
}
BENCHMARK(BM_SkinDatafilesChecked)->Unit(benchmark::kMillisecond);

void BM_SkinReset(benchmark::State& state)
{
    Skin skin;
    for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(skin.Reset());
}
BENCHMARK(BM_SkinReset)->Unit(benchmark::kMillisecond);

}  // namespace
