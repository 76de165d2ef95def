#pragma once

#include <allegro.h>

// Allegro's load_datafile trusts the lengths inside a data file and crashes
// on a truncated one. Every data file the program opens is checked here
// first: the structure is walked through Allegro's packfile reading (packed
// files work) and a file whose chunks run past its end is refused.
bool IsSoundDatafile(const char* path);

// load_datafile of a file that passed the check, else null. Owns the result.
class Datafile {
public:
    explicit Datafile(const char* path);
    ~Datafile();
    Datafile(const Datafile&) = delete;
    Datafile& operator=(const Datafile&) = delete;

    DATAFILE* get() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }
    // The object of that name, or null.
    DATAFILE* Find(const char* name) const;
    // Number of objects before the end marker.
    int Count() const;

private:
    DATAFILE* data_;
};
