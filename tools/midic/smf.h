#pragma once

#include "score.h"

#include <vector>

// A standard MIDI file, format 1, of a compiled tune: a first track with the
// title, time signature and tempo, then one track per voice with its name,
// instrument, volume and pan and its notes. Every track ends exactly at the
// end of the tune, so a looped tune starts again on the beat.
std::vector<unsigned char> WriteSmf(const Score& score);
