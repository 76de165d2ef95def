// Data files: the check, Allegro's loader behind it, and every object used
// the way the program and its tools would use it.

#include "support/fuzz_env.h"
#include "toolkit/skin/datafile.h"

#include <allegro.h>

#include <cstring>

namespace {

// The input's size picks one of these five screen depths, so the same bytes get tried at more than
// one depth as the fuzzer grows or shrinks them.
constexpr int kDepths[] = {16, 8, 15, 24, 32};
constexpr int kCanvasSize = 256;

// Declared ahead because UseObjects and UseObject call each other when a DAT_FILE object nests
// another object list.
unsigned UseObject(const DATAFILE& object, BITMAP* canvas);

unsigned UseObjects(const DATAFILE* objects, BITMAP* canvas)
{
    unsigned sum = 0;
    // Walks the list up to its DAT_END entry, so the loader must end every object list with one.
    for (const DATAFILE* object = objects; object->type != DAT_END; ++object) sum += UseObject(*object, canvas);
    return sum;
}

unsigned UseFont(FONT* font, BITMAP* canvas)
{
    // One character and its terminator, which stays zero throughout.
    char text[2] = {0, 0};
    unsigned sum = unsigned(text_height(font));
    // Codes 1 to 255, since code 0 would end the string and draw nothing.
    for (int c = 1; c < 256; ++c) {
        text[0] = char(c);
        textout_ex(canvas, font, text, 3, 3, makecol(255, 255, 255), -1);
        sum += unsigned(text_length(font, text));
    }
    return sum;
}

unsigned UseSample(const SAMPLE* sample)
{
    // Bytes are frames times 1 or 2 bytes a value times channels; for example, 100 frames of
    // 16-bit stereo are 100 * 2 * 2 = 400 bytes.
    const std::size_t bytes = std::size_t(sample->len) * (sample->bits == 8 ? 1 : 2) * (sample->stereo ? 2 : 1);
    return fuzzenv::Touch(sample->data, bytes);
}

unsigned UseMidi(const MIDI* midi)
{
    unsigned sum = 0;
    // Tracks with no data or a length of zero or less are skipped.
    for (const auto& track : midi->track)
        if (track.data && track.len > 0) sum += fuzzenv::Touch(track.data, std::size_t(track.len));
    return sum;
}

unsigned UseObject(const DATAFILE& object, BITMAP* canvas)
{
    unsigned sum = 0;
    // An object may have no property list; a list ends at its DAT_END entry.
    for (const DATAFILE_PROPERTY* p = object.prop; p && p->type != DAT_END; ++p)
        sum += fuzzenv::Touch(p->dat, std::strlen(p->dat));
    switch (object.type) {
    // A nested datafile is used the same way, object by object.
    case DAT_FILE: return sum + UseObjects(static_cast<const DATAFILE*>(object.dat), canvas);
    case DAT_BITMAP:
    case DAT_C_SPRITE:
    case DAT_XC_SPRITE: {
        BITMAP* bitmap = static_cast<BITMAP*>(object.dat);
        blit(bitmap, canvas, 0, 0, 0, 0, bitmap->w, bitmap->h);
        masked_blit(bitmap, canvas, 0, 0, 5, 7, bitmap->w, bitmap->h);
        return sum + unsigned(getpixel(bitmap, bitmap->w / 2, bitmap->h / 2));
    }
    case DAT_RLE_SPRITE: {
        const RLE_SPRITE* sprite = static_cast<const RLE_SPRITE*>(object.dat);
        draw_rle_sprite(canvas, sprite, 0, 0);
        // The second copy sits at (-w/2, 256 - h/2), so it hangs off the left and bottom edges;
        // for example, a 20x10 sprite lands at (-10, 251).
        draw_rle_sprite(canvas, sprite, -sprite->w / 2, kCanvasSize - sprite->h / 2);
        return sum;
    }
    case DAT_FONT: return sum + UseFont(static_cast<FONT*>(object.dat), canvas);
    case DAT_SAMPLE: return sum + UseSample(static_cast<const SAMPLE*>(object.dat));
    case DAT_MIDI: return sum + UseMidi(static_cast<const MIDI*>(object.dat));
    // Any other type is read as raw bytes of the object's stored size.
    default: return sum + fuzzenv::Touch(object.dat, std::size_t(object.size));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // For example, an input of 7 bytes gives index 7 % 5 = 2 and a depth of 15 bits.
    const int depth = kDepths[size % (sizeof kDepths / sizeof kDepths[0])];
    fuzzenv::UseDepth(depth);
    const std::string path = fuzzenv::FreshScratch() + "/input.dat";
    fuzzenv::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    const Datafile loaded(path.c_str());
    // A file the check or the loader rejects ends the run.
    if (!loaded) return 0;
    const BitmapPtr canvas(create_bitmap(kCanvasSize, kCanvasSize));
    if (!canvas) return 0;
    // The sum of every object's reads and the object count go to Keep.
    fuzzenv::Keep(UseObjects(loaded.get(), canvas.get()) + unsigned(loaded.Count()));
    return 0;
}
