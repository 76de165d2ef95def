// A font file by every extension the font loader tells apart: the first
// byte of the input picks the extension, the second the size the skin would
// ask for, and the rest is the file (a font script may be followed by the
// files it names). The face is then measured and written with, plain and
// anti-aliased.

#include "support/fuzz_env.h"
#include "toolkit/skin/font.h"

#include <allegro.h>

namespace {

// Allegro's formats, then formats of the font library.
const char* const kExtensions[] = {"bmp", "pcx", "lbm", "tga", "txt", "itf", "fnt",
                                   "ttf", "otf", "pfb", "pcf", "bdf", "fon", "dat"};
constexpr int kSizes[] = {10, 11, 16, 8, 24, 48, 100, 200, 1, 255};
constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 200;

template <class T, std::size_t N>
constexpr std::size_t Count(const T (&)[N])
{
    return N;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    static bool libraryUp = false;
    fuzzenv::UseDepth(16);
    if (!libraryUp) libraryUp = alfont_init() == ALFONT_OK;
    const std::string extension = kExtensions[data[0] % Count(kExtensions)];
    const int pixelSize = kSizes[data[1] % Count(kSizes)];
    const std::string path =
        fuzzenv::WriteFiles(fuzzenv::FreshScratch(), fuzzenv::SplitFiles(data + 2, size - 2, "font." + extension));

    Font font;
    font.Load(path.c_str());
    font.SetSize(pixelSize);
    const BitmapPtr canvas(create_bitmap(kCanvasWidth, kCanvasHeight));
    if (!canvas) return 0;
    char text[96];
    for (int i = 0; i < 95; ++i) text[i] = char(32 + i);
    text[95] = 0;
    font.Textout(canvas.get(), text, 0, 0, makecol(255, 255, 255), -1);
    font.TextoutAA(canvas.get(), text, 0, 50, makecol(255, 255, 0), makecol(0, 0, 80));
    char high[129];
    for (int i = 0; i < 128; ++i) high[i] = char(128 + i);
    high[128] = 0;
    font.TextoutCentre(canvas.get(), high, kCanvasWidth / 2, 100, makecol(0, 255, 0), -1);
    fuzzenv::Keep(unsigned(font.TextLength(text) + font.TextHeight()));
    return 0;
}
