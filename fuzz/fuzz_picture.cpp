// A picture file as a program puts it in a skin's bitmap slot or in an image
// control (Skin::LoadBitmap, through the header check before Allegro's
// readers): the first byte of the input picks the extension and the colour
// depth, the rest is the file. The picture is then drawn, plain, masked and
// stretched.

#include "support/fuzz_env.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>

#include <memory>

namespace {

const char* const kExtensions[] = {"bmp", "pcx", "tga", "lbm"};
constexpr int kExtensionCount = sizeof kExtensions / sizeof kExtensions[0];
constexpr int kDepths[] = {16, 8, 32, 24, 15};
constexpr int kDepthCount = sizeof kDepths / sizeof kDepths[0];
constexpr int kCanvasWidth = 64;
constexpr int kCanvasHeight = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    fuzzenv::UseDepth(kDepths[data[0] / kExtensionCount % kDepthCount]);
    const std::string path = fuzzenv::FreshScratch() + "/picture." + kExtensions[data[0] % kExtensionCount];
    fuzzenv::WriteFile(path, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const auto skin = std::make_unique<Skin>();
    if (skin->LoadBitmap(path.c_str(), 0) != Error::None) return 0;
    BITMAP* picture = skin->GetBitmap(0);
    if (!picture || picture->w <= 0 || picture->h <= 0) {
        fuzzenv::Require(false, "a loaded picture has pixels");
        return 0;
    }
    const BitmapPtr canvas(create_bitmap(kCanvasWidth, kCanvasHeight));
    if (!canvas) return 0;
    blit(picture, canvas.get(), 0, 0, 0, 0, picture->w, picture->h);
    masked_blit(picture, canvas.get(), 0, 0, 3, 2, picture->w, picture->h);
    stretch_blit(picture, canvas.get(), 0, 0, picture->w, picture->h, 0, 0, kCanvasWidth, kCanvasHeight);
    fuzzenv::Keep(unsigned(getpixel(canvas.get(), 1, 1)));
    return 0;
}
