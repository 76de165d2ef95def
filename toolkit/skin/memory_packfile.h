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
PACKFILE* OpenMemoryPackfile(MemoryStream* stream);

// Closes a packfile when it goes out of scope.
class PackfileCloser {
public:
    explicit PackfileCloser(PACKFILE* f) : f_(f) {}
    ~PackfileCloser()
    {
        if (f_) pack_fclose(f_);
    }
    PackfileCloser(const PackfileCloser&) = delete;
    PackfileCloser& operator=(const PackfileCloser&) = delete;

private:
    PACKFILE* f_;
};
