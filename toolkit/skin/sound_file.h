#pragma once

// Allegro's sound readers (WAV and VOC, chosen by extension) allocate the
// sound their file claims before they read it: the 32-bit length of a WAV
// file's "data" chunk asks for up to 4 GB from a file of a few bytes. Before
// a sound file goes to load_sample it is checked here. (A VOC block's
// length has 24 bits: it claims at most 16 MB.)

// The largest sound file read.
constexpr long kMaxSoundFileBytes = 64L << 20;

// A regular file of at most kMaxSoundFileBytes; a WAV file also a RIFF file
// whose chunks, walked one after the other as Allegro walks them, have
// whole headers, lie within the file (a "data" chunk's claim is what Allegro
// allocates) and hold one "data" chunk (Allegro leaks the sample of every
// earlier one), and whose "fmt " chunk holds at least its 16 bytes of
// fields.
bool SoundFileIsSensible(const char* path);
