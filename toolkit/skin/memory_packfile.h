#pragma once

#include <allegro.h>

// A read-only packfile over bytes in memory, so that Allegro's readers (the
// LZSS decoder, load_midi_pf) work on bytes the program has already read and
// checked instead of opening the file a second time.
struct MemoryStream {
    const unsigned char* data;
    long size;
    long pos;
};

// A packfile reading the stream, which must outlive it; null on failure.
// Own it in a PackfilePtr.
PACKFILE* OpenMemoryPackfile(MemoryStream* stream);
