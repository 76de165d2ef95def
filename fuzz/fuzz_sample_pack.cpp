// The game's sample pack "samples.dat", loaded by the playfield into the
// skin's sample slots from the working directory.

#include "game/playfield.h"
#include "support/fuzz_env.h"
#include "toolkit/skin/skin.h"

#include <filesystem>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzenv::UseDepth(16);
    const std::string folder = fuzzenv::FreshScratch();
    fuzzenv::WriteFile(folder + "/" + kSamplePackFile, std::string(reinterpret_cast<const char*>(data), size));
    // The playfield reads the pack from the working directory.
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    auto skin = std::make_unique<Skin>();
    theSkin = skin.get();
    {
        const auto field = std::make_unique<Playfield>();
        for (int slot = 0; slot < Skin::kSampleSlots; ++slot) {
            const SAMPLE* sample = skin->GetSample(slot);
            if (!sample) continue;
            const std::size_t bytes = std::size_t(sample->len) * (sample->bits == 8 ? 1 : 2) * (sample->stereo ? 2 : 1);
            fuzzenv::Touch(sample->data, bytes);
        }
    }
    theSkin = nullptr;
    std::filesystem::current_path(home);
    return 0;
}
