// A sound file as a program puts it in a skin's sample slot
// (Skin::LoadSample): the first byte of the input picks the extension, the
// rest is the file. The sample's data is then read whole.

#include "support/fuzz_env.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>

#include <memory>

namespace {

const char* const kExtensions[] = {"wav", "voc"};
constexpr int kExtensionCount = sizeof kExtensions / sizeof kExtensions[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    fuzzenv::UseDepth(16);
    const std::string path = fuzzenv::FreshScratch() + "/sound." + kExtensions[data[0] % kExtensionCount];
    fuzzenv::WriteFile(path, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const auto skin = std::make_unique<Skin>();
    if (skin->LoadSample(path.c_str(), 0) != Error::None) return 0;
    const SAMPLE* sample = skin->GetSample(0);
    if (!sample) {
        fuzzenv::Require(false, "a loaded sample is in its slot");
        return 0;
    }
    fuzzenv::Require(sample->bits == 8 || sample->bits == 16, "8 or 16 bits a sample");
    const std::size_t bytes = std::size_t(sample->len) * (sample->bits / 8) * (sample->stereo ? 2 : 1);
    fuzzenv::Keep(fuzzenv::Touch(sample->data, bytes));
    return 0;
}
