// A MIDI file: the check, then Allegro's reader on the bytes that passed.

#include "support/fuzz_env.h"
#include "toolkit/widgets/midi_file.h"

#include <allegro.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzenv::UseDepth(16);
    const std::vector<unsigned char> bytes(data, data + size);
    const MidiPtr midi = LoadMidiBytes(bytes);
    if (!midi) return 0;
    fuzzenv::Require(midi->divisions != 0, "a time division");
    for (const auto& track : midi->track) {
        if (!track.data || track.len <= 0) continue;
        fuzzenv::Touch(track.data, std::size_t(track.len));
    }
    return 0;
}
