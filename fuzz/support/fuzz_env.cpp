/*
 * Sets up the environment for a fuzz run. Allegro is started once with no display, and a memory
 * bitmap stands in for Allegro's global screen. SplitFiles cuts one fuzz input into named files at
 * each marker, JoinFiles joins them back into a seed, and WriteFiles puts them into the
 * per-process folder that FreshScratch returns. Touch and Keep make sure every byte of a loaded
 * block is read and the result is kept, and Require aborts with a message so that a broken
 * invariant ends the run as a crash.
 */
#include "support/fuzz_env.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fuzzenv {
namespace {

// Size of every memory bitmap that UseDepth installs as screen.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Characters kept past 64 are dropped, so names that differ only later collide, and the later file
// overwrites the earlier one on disk.
constexpr std::size_t kMaxNameLength = 64;
const char kFileMarker[] = "\n%%file ";

bool started = false;

void StartOnce()
{
    // Later calls return at once, so UseDepth can be called for every input.
    if (started) return;
    started = true;
    set_uformat(U_ASCII);
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
        std::fprintf(stderr, "fuzz harness: Allegro does not start\n");
        std::abort();
    }
    set_color_conversion(COLORCONV_TOTAL);
}

std::string CleanName(const std::string& raw)
{
    std::string name;
    for (char c : raw) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_' || c == '-';
        if (keep && name.size() < kMaxNameLength) name += c;
    }
    // For example "../a/b" keeps "..ab", which starts with a dot and becomes "x", as do "" and
    // ".hidden".
    if (name.empty() || name[0] == '.') name = "x";
    return name;
}

}  // namespace

void UseDepth(int depth)
{
    StartOnce();
    set_color_depth(depth);
    // The same depth keeps the current bitmap and its pixels. A change replaces it with a cleared
    // bitmap: 8 then 16 frees the 8-bit one.
    if (screen && bitmap_color_depth(screen) == depth) return;
    if (screen) destroy_bitmap(screen);
    screen = create_bitmap_ex(depth, kScreenWidth, kScreenHeight);
    if (!screen) std::abort();
    clear_bitmap(screen);
}

std::string FreshScratch()
{
    namespace fs = std::filesystem;
    // Computed once per process; the pid keeps parallel fuzz processes apart.
    static const fs::path folder = fs::temp_directory_path() / ("zembra-fuzz-" + std::to_string(getpid()));
    std::error_code ignored;
    // Failures to remove are ignored, but create_directories throws if the folder cannot be made.
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return folder.string();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<File> SplitFiles(const std::uint8_t* data, std::size_t size, const std::string& firstName)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string marker(kFileMarker);
    std::vector<File> files;
    std::string name = firstName;
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = input.find(marker, at);
        // For input "abc\n%%file b.txt\nxyz" with first name "a": the marker is found at 3, so
        // file a gets "abc", the name runs from 11 to the newline at 16, and b.txt gets "xyz" from
        // 17 on.
        files.push_back({name, input.substr(at, next == std::string::npos ? std::string::npos : next - at)});
        if (next == std::string::npos) break;
        const std::size_t nameStart = next + marker.size();
        std::size_t nameEnd = input.find('\n', nameStart);
        // A marker with no newline after it takes the rest of the input as the name, and the next
        // pass adds an empty file under that name.
        if (nameEnd == std::string::npos) nameEnd = input.size();
        name = CleanName(input.substr(nameStart, nameEnd - nameStart));
        at = nameEnd < input.size() ? nameEnd + 1 : input.size();
    }
    return files;
}

std::string JoinFiles(const std::vector<File>& files)
{
    std::string joined;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0) joined += kFileMarker + files[i].name + "\n";
        joined += files[i].bytes;
    }
    return joined;
}

std::string WriteFiles(const std::string& folder, const std::vector<File>& files)
{
    for (const File& file : files) WriteFile(folder + "/" + file.name, file.bytes);
    return folder + "/" + files.front().name;
}

unsigned Touch(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    unsigned sum = 0;
    // The sum wraps around unsigned; only the reads matter.
    for (std::size_t i = 0; i < size; ++i) sum += bytes[i];
    return sum;
}

// Volatile, so the store in Keep cannot be dropped.
volatile unsigned kept;

void Keep(unsigned value)
{
    kept = value;
}

void Require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "fuzz harness: invariant broken: %s\n", what);
    std::abort();
}

}  // namespace fuzzenv
