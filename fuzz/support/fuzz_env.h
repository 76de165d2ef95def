#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What every fuzz harness shares: Allegro started without a display (the
// loaders need no screen driver, only a colour depth and memory bitmaps), a
// scratch folder of its own for the files an input stands for, and the
// container in which one input carries several files.
namespace fuzzenv {

// Starts Allegro once per process with the "none" system driver, 8-bit text,
// and a 640x480 memory bitmap of the given depth standing for the screen
// (made again when the depth changes).
void UseDepth(int depth);

// A folder of this process's own, emptied by every call.
std::string FreshScratch();

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// One input may hold several files: the first file's bytes, then for every
// further file the marker "\n%%file NAME\n" and its bytes. Names keep only
// letters, digits, '.', '_' and '-' (a name left empty or starting with a
// dot becomes "x"), so every file lands inside the scratch folder.
struct File {
    std::string name;
    std::string bytes;
};
std::vector<File> SplitFiles(const std::uint8_t* data, std::size_t size, const std::string& firstName);
// The opposite, for making seeds.
std::string JoinFiles(const std::vector<File>& files);

// Writes the files into the folder; returns the path of the first.
std::string WriteFiles(const std::string& folder, const std::vector<File>& files);

// Reads every byte of a block so that a block shorter than it claims shows
// up under AddressSanitizer; the sum keeps the reads from being optimised out.
unsigned Touch(const void* data, std::size_t size);

// Keeps a value computed from loaded data, so that computing it is not
// optimised away.
void Keep(unsigned value);

// Ends the run as a finding when an invariant of the loaded result fails.
void Require(bool condition, const char* what);

}  // namespace fuzzenv
