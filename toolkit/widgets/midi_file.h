#pragma once

#include "toolkit/runtime/files.h"
#include "toolkit/runtime/ownership.h"

#include <allegro.h>

#include <vector>

// Allegro's MIDI reader and player trust the file: a track without its end
// event, a meta or system event whose length runs past the track, a data
// byte with no status before it or a zero time division make the player (or
// get_midi_length) read past the track or divide by zero on the timer thread,
// and a file cut inside a track header makes load_midi ask for a huge
// allocation. Every MIDI file is therefore read into memory, checked here
// event by event, and only then handed to Allegro, from those same bytes.

// The largest MIDI file the program reads; songs are a few kilobytes.
constexpr long kMaxMidiFileBytes = 4L << 20;

// True when the bytes are a standard MIDI file, format 0 or 1, that Allegro
// can play safely: an "MThd" header of length 6, 1 to 32 tracks, a non-zero
// time division, then every announced "MTrk" chunk inside the bytes, each a
// sequence of well-formed events (delta times of at most four bytes, running
// status only after a channel message, meta and system-exclusive lengths
// inside the track, the fixed lengths of the meta events the player reads)
// that reaches its end-of-track event within the chunk. Bytes after the last
// track are ignored, as Allegro ignores them. A pure function of the bytes.
bool MidiIsSound(const std::vector<unsigned char>& bytes);
bool MidiIsSound(const unsigned char* data, long size);

// The MIDI file at path, loaded by Allegro from the bytes that passed the
// check; null for a missing, unreadable, oversized or unsound file.
MidiPtr LoadMidiFile(const char* path);
// The same for bytes already in memory.
MidiPtr LoadMidiBytes(const std::vector<unsigned char>& bytes);

// Allegro's sample-based MIDI driver reads its instruments, while music
// plays, with Allegro's data-file loader, which a damaged file crashes: from
// the file the "patches" key of the [sound] section names, or else from a
// "patches.dat" beside the program, in the folder the ALLEGRO environment
// variable names or in the one ULTRASND names. True when each of those that
// Allegro would read is missing, a folder (of GUS patches, left to Allegro)
// or a data file that passes the data-file check: start the MIDI driver only
// then.
bool PatchSetsAreWhole();
