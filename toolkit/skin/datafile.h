#pragma once

#include "toolkit/runtime/ownership.h"

#include <allegro.h>

#include <climits>

// Allegro's load_datafile trusts the lengths inside a data file and crashes
// on a truncated one, and on an object it cannot decode. Every data file the
// program opens is checked here first: the whole structure is read through
// Allegro's packfile reading (packed files work), and a file whose objects
// or properties run past its end, whose counts or lengths are absurd, whose
// pictures, samples, fonts or songs do not fit their own lengths, or that
// holds anything Allegro's loader would mis-build (an object type without a
// loader, a compressed object whose bytes do not decode to exactly its
// length, a font without ranges or of mixed kinds, an RLE sprite whose runs
// overrun it, a property with the end marker's id) is refused. Also false
// for a missing file, one that is not a regular file (a pipe would block),
// one over 64 MB, and a path with a '#' (Allegro's syntax for an object
// inside another data file).
bool DatafileIsWhole(const char* path);

// Allegro keeps a glyph's width and height in shorts: a larger side would
// turn negative there, and drawing would read far outside the glyph. No font
// check lets a larger glyph through.
constexpr long kMaxGlyphSide = SHRT_MAX;

// load_datafile of a file that passed the check, else null. Owns the result.
class Datafile {
public:
    explicit Datafile(const char* path);

    DATAFILE* get() const { return data_.get(); }
    explicit operator bool() const { return data_ != nullptr; }
    // The object of that name (in Allegro's current text format), or null.
    DATAFILE* Find(const char* name) const;
    // Number of objects before the end marker; 0 when nothing is loaded.
    int Count() const;

private:
    DatafilePtr data_;
};
